/*
 * Draws a frequency response as a curve over a labelled grid. OnPaint works out the plot rectangle
 * and the grid columns, then calls DrawFrame and DrawPlot in that order, because the frame fills
 * the whole client area and would cover a plot drawn before it. Grid and labels follow the
 * window's size, while the curve keeps a fixed scale in pixels.
 */
#include "FirLine.h"

#include "MemDC.h"
#include "ValueCodes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kGridFrequencies[27] = {20,  30,  40,  50,  60,  70,  80,  90,  100,  200,  300,  400,  500, 600,
                                      700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};
constexpr COLORREF kBackground = RGB(28, 28, 30);
constexpr COLORREF kGridLine = RGB(62, 62, 65);
constexpr COLORREF kAxisText = RGB(100, 100, 100);
constexpr COLORREF kColours[CFirLine::kColourCount] = {
    RGB(255, 140, 0),  RGB(220, 20, 60),  RGB(255, 255, 0),   RGB(138, 43, 226), RGB(106, 90, 205),
    RGB(65, 105, 255), RGB(30, 144, 255), RGB(176, 224, 230), RGB(0, 128, 128),  RGB(144, 238, 144),
    RGB(255, 69, 0),   RGB(255, 215, 0),  RGB(50, 205, 50),
};
// The curve's own scale: three decades over 918 px from x = 35, two pixels per dB from +20 dB at y = 0.
constexpr int kCurveWidth = 918;
// Far beyond any window; keeps a wild level from overflowing the pixel type.
constexpr double kPixelLimit = 1e6;

}  // namespace

BEGIN_MESSAGE_MAP(CFirLine, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

COLORREF CFirLine::CurveColour(int index) { return kColours[std::clamp(index, 0, kColourCount - 1)]; }

void CFirLine::OnPaint()
{
    // Drawing goes through a client DC, which does not clear the update region; without this call
    // Windows would keep sending paint messages.
    ValidateRect(nullptr);
    CRect client;
    GetClientRect(&client);
    CRect plot = client;
    // The margins hold the level labels at the left and the frequency labels below. A client area
    // of 963 by 280 leaves a plot of 918 by 250, where grid and curve share one frequency scale.
    plot.DeflateRect(35, 10, 10, 20);
    int gridX[27];
    for (int i = 0; i < 27; ++i) gridX[i] = FreqToSliderPos(kGridFrequencies[i], plot.Width()) + 35;
    CClientDC window(this);
    DrawFrame(window, client, plot, gridX);
    DrawPlot(window, plot, gridX);
}

void CFirLine::DrawFrame(CDC& window, const CRect& client, const CRect& plot, const int*)
{
    CMemDC dc(&window, &client, TRUE);
    CBrush fill(kBackground);
    CPen edge(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&fill);
    CPen* oldPen = dc.SelectObject(&edge);
    dc.RoundRect(&client, CPoint(8, 8));
    // The old objects go back before the local pen and brush are destroyed, as a GDI object must
    // not be deleted while selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);

    CFont font;
    // The size is in tenths of a point, so this is 8 point.
    font.CreatePointFont(80, "Arial");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(kAxisText);
    dc.SetBkColor(kBackground);
    const int e = plot.Height() / 8;
    static const char* const kLevels[] = {"0dB", "-15", "-30", "-45", "-60", "-75", "-90"};
    dc.TextOut(6, client.top + 5, CString("+20"));
    // Starts each label a little above its grid line: at a plot height of 250, e is 31, so "0dB"
    // starts at y = 34 and its line lies at 41.
    for (int k = 0; k < 7; ++k) dc.TextOut(6, (k + 1) * e + 3, CString(kLevels[k]));
    dc.TextOut(6, plot.Height(), CString("-105"));
    const auto x = [&](int hz) { return FreqToSliderPos(hz, plot.Width()) + 35; };
    dc.TextOut(40, plot.bottom, CString("20"));
    dc.TextOut(x(100) - 10, plot.bottom, CString("100"));
    dc.TextOut(x(1000) - 8, plot.bottom, CString("1K"));
    dc.TextOut(x(10000) - 10, plot.bottom, CString("10K"));
    dc.TextOut(x(20000) - 15, plot.bottom, CString("20K"));
    dc.SelectObject(oldFont);
}

void CFirLine::DrawPlot(CDC& window, const CRect& plot, const int* gridX)
{
    CMemDC dc(&window, &plot);
    CPen grid(PS_DOT, 1, kGridLine);
    CBrush fill(kBackground);
    CPen* oldPen = dc.SelectObject(&grid);
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kBackground);
    dc.Rectangle(&plot);
    // Column 0, 20 Hz, is skipped because the rectangle's left edge already marks it.
    for (int i = 1; i < 27; ++i) {
        dc.MoveTo(gridX[i], plot.top);
        dc.LineTo(gridX[i], plot.bottom);
    }
    for (int k = 1; k <= 8; ++k) {
        const int y = plot.top + static_cast<int>(plot.Height() / 8.0 * k);
        dc.MoveTo(plot.left, y);
        dc.LineTo(plot.right, y);
    }

    CPen curve(PS_SOLID, 2, CurveColour(ColourIndex));
    dc.SelectObject(&curve);
    // Points that are not numbers, and frequencies at or below 0 Hz (the first point of a FIR
    // response is 0 Hz), have no place on the axis: the line goes on from the next good point.
    std::vector<POINT> run;
    run.reserve(kDrawnPoints);
    // The extra pass past the last point counts as unusable and so draws the final run; the index
    // is tested first, so the arrays are not read there.
    for (int i = 0; i <= kDrawnPoints; ++i) {
        const bool usable = i < kDrawnPoints && std::isfinite(FreqPoints[i]) && std::isfinite(LevelPoints[i]) && FreqPoints[i] > 0;
        if (usable) {
            const double x = std::clamp(FreqToSliderPosExact(FreqPoints[i], kCurveWidth), -kPixelLimit, kPixelLimit);
            // 0 dB gives y = 40 and -105 dB gives y = 250. The clamp must come before the
            // conversion to LONG, which is undefined for values out of range.
            const double y = std::clamp(2 * (20 - LevelPoints[i]), -kPixelLimit, kPixelLimit);
            run.push_back({static_cast<LONG>(std::trunc(x)) + 35, static_cast<LONG>(std::trunc(y))});
            continue;
        }
        // A line needs two points, so a single good point between bad ones is not drawn.
        if (run.size() > 1) dc.Polyline(run.data(), static_cast<int>(run.size()));
        run.clear();
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}
