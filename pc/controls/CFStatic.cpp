#include "CFStatic.h"

#include "ControlMessages.h"
#include "KTV_Data.h"
#include "MemDC.h"
#include "ParameterImage.h"
#include "ValueCodes.h"
#include "gdi/GdiPlus.h"

#include <algorithm>
#include <cmath>
#include <vector>

int CurveVisible[12] = {};

namespace {

constexpr int kGridFrequencies[27] = {20,  30,  40,  50,  60,  70,  80,  90,  100,  200,  300,  400,  500, 600,
                                      700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};
constexpr COLORREF kBackground = RGB(27, 27, 27);
constexpr COLORREF kAxisText = RGB(100, 100, 100);
constexpr COLORREF kGridLine = RGB(62, 62, 65);
constexpr COLORREF kGridGap = RGB(89, 91, 90);
constexpr COLORREF kBandArea = RGB(68, 86, 98);
constexpr COLORREF kGreyCurve = RGB(83, 83, 83);
constexpr COLORREF kHandle = RGB(249, 185, 85);
constexpr COLORREF kQHandle = RGB(254, 168, 18);
constexpr COLORREF kEmptyGrid = RGB(21, 100, 21);
constexpr UINT kLogoBitmap = 884;

bool DrawsChannelPlot() { return LayoutVariant == 1 || LayoutVariant == 2; }

// The vertical grid lines at x[1..26] and eight horizontal lines at top + trunc(height / parts x k).
void DrawGrid(CDC& dc, const CRect& plot, const int* gridX, double parts)
{
    for (int i = 1; i < 27; ++i) {
        dc.MoveTo(gridX[i], plot.top);
        dc.LineTo(gridX[i], plot.bottom);
    }
    for (int k = 1; k <= 8; ++k) {
        const int y = plot.top + static_cast<int>(plot.Height() / parts * k);
        dc.MoveTo(plot.left, y);
        dc.LineTo(plot.right, y);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CCFStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CCFStatic::CCFStatic()
{
    handCursor_ = ::LoadCursor(nullptr, IDC_HAND);
    // The axis texts keep to the 35-px left and 20-px bottom margins.
    axisFont_.CreatePointFont(80, "Arial");
    markFont_.CreatePointFont(90, "Arial");
    logo_.LoadBitmap(kLogoBitmap);
}

CCFStatic::~CCFStatic() { owner_ = nullptr; }

// ---------------------------------------------------------------- set-up

void CCFStatic::LayoutGrid()
{
    GetClientRect(&client_);
    plot_ = client_;
    plot_.DeflateRect(kPlotLeft, kPlotTop, 10, 20);
    for (int i = 0; i < 27; ++i) gridX_[i] = FreqToSliderPos(kGridFrequencies[i], plot_.Width()) + kPlotLeft;
}

void CCFStatic::SetData(CKTV_Data* data)
{
    model_ = data;
    LayoutGrid();
    if (model_) model_->LayoutCurves(plot_.left, plot_.top, plot_.right, plot_.bottom);
    SetTimer(kReportTimer, kReportMs);
}

void CCFStatic::ShowOutputChannel(int channel)
{
    channel_ = model_ ? model_->GetOutput(channel) : nullptr;
    bands_ = channel_ ? &channel_->GetEq() : nullptr;
    hot_ = nullptr;
    curveId_ = kCurveIdBase + channel;
    mode_ = 4;
    Redraw(-1);
}

void CCFStatic::SetMode(int mode)
{
    mode_ = mode;
    Redraw(-1);
}

void CCFStatic::Redraw(int selected)
{
    selected_ = selected;
    if (!m_hWnd) return;
    if (mode_ == 0) DrawEmpty();
    else if (mode_ == 4 && DrawsChannelPlot()) DrawOutput();
}

// ---------------------------------------------------------------- drawing

void CCFStatic::OnPaint()
{
    {
        CPaintDC dc(this);
        DrawFrame(&dc);
    }
    Redraw(selected_);
}

void CCFStatic::DrawFrame(CDC* pDC)
{
    CMemDC dc(pDC, &client_, TRUE);
    CBrush fill(kBackground);
    CPen edge(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&fill);
    CPen* oldPen = dc.SelectObject(&edge);
    dc.RoundRect(&client_, CPoint(8, 8));
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);

    CFont* oldFont = dc.SelectObject(&axisFont_);
    dc.SetTextColor(kAxisText);
    dc.SetBkColor(kBackground);
    const int e = plot_.Height() / 8;
    static const char* const kGains[] = {"+15", "+10", "+5", "0dB", "-5", "-10", "-15"};
    dc.TextOut(6, 5, CString("+20"));
    for (int k = 0; k < 7; ++k) dc.TextOut(6, (k + 1) * e + 3, CString(kGains[k]));
    dc.TextOut(6, plot_.Height(), CString("-20"));
    const auto x = [&](int hz) { return FreqToSliderPos(hz, plot_.Width()) + kPlotLeft; };
    dc.TextOut(30, plot_.bottom, CString("20"));
    dc.TextOut(x(100) - 10, plot_.bottom, CString("100"));
    dc.TextOut(x(1000) - 8, plot_.bottom, CString("1K"));
    dc.TextOut(x(10000) - 10, plot_.bottom, CString("10K"));
    dc.TextOut(x(20000) - 15, plot_.bottom, CString("20K"));
    dc.SelectObject(oldFont);
}

void CCFStatic::DrawCurve(CDC& dc, const CKTV_OutData& channel, COLORREF colour)
{
    const CurvePointF* points = channel.GetCurve().GetPointsExact();
    const int oldRop = dc.SetROP2(R2_COPYPEN);
    Gdiplus::Graphics graphics(dc.m_hDC);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    graphics.SetClip(Gdiplus::Rect(plot_.left, plot_.top, plot_.Width(), plot_.Height()));
    Gdiplus::Color penColour;
    penColour.SetFromCOLORREF(colour);
    const Gdiplus::Pen pen(penColour, 2.0f);
    // Runs of finite points; a point that is not a number is left out.
    std::vector<Gdiplus::PointF> run;
    run.reserve(kFrequencyPoints);
    for (int i = 0; i <= kFrequencyPoints; ++i) {
        if (i < kFrequencyPoints && std::isfinite(points[i].X) && std::isfinite(points[i].Y)) {
            run.emplace_back(points[i].X, points[i].Y);
            continue;
        }
        if (run.size() > 1) graphics.DrawLines(&pen, run.data(), static_cast<INT>(run.size()));
        run.clear();
    }
    dc.SetROP2(oldRop);
}

void CCFStatic::DrawDottedGrid(CDC& dc, CDC& window)
{
    // Every grid line starts its dots at the plot's edge, so one column and one row of dots,
    // drawn once with the dotted pen, give every line in a block transfer.
    const int w = plot_.Width(), h = plot_.Height();
    CDC strip;
    strip.CreateCompatibleDC(&window);
    if (gridStripSize_ != CSize(w, h)) {
        gridColumn_.DeleteObject();
        gridRow_.DeleteObject();
        gridColumn_.CreateCompatibleBitmap(&window, 1, std::max(1, h));
        gridRow_.CreateCompatibleBitmap(&window, std::max(1, w), 1);
        CPen dots(PS_DOT, 1, kGridLine);
        CPen* oldPen = strip.SelectObject(&dots);
        strip.SetBkMode(OPAQUE);
        strip.SetBkColor(kGridGap);
        CBitmap* old = strip.SelectObject(&gridColumn_);
        strip.MoveTo(0, 0);
        strip.LineTo(0, h);
        strip.SelectObject(&gridRow_);
        strip.MoveTo(0, 0);
        strip.LineTo(w, 0);
        strip.SelectObject(old);
        strip.SelectObject(oldPen);
        gridStripSize_ = CSize(w, h);
    }
    CBitmap* old = strip.SelectObject(&gridColumn_);
    for (int i = 1; i < 27; ++i) dc.BitBlt(gridX_[i], plot_.top, 1, h, &strip, 0, 0, SRCCOPY);
    strip.SelectObject(&gridRow_);
    for (int k = 1; k <= 8; ++k) dc.BitBlt(plot_.left, plot_.top + static_cast<int>(h / 8.0 * k), w, 1, &strip, 0, 0, SRCCOPY);
    strip.SelectObject(old);
}

void CCFStatic::DrawGreyCurves(CDC& dc)
{
    if (!model_) return;
    for (int i = 0; i < 12; ++i) {
        CKTV_OutData* out = CurveVisible[i] ? model_->GetOutput(i) : nullptr;
        if (!out) continue;
        out->UpdateCurve();
        DrawCurve(dc, *out, kGreyCurve);
    }
}

bool CCFStatic::IsCrossover(const CFilter* band) const
{
    return bands_ && band && (band == bands_->GetHighPass() || band == bands_->GetLowPass());
}

CFilter* CCFStatic::SelectedOrHot() const
{
    if (bands_ && selected_ >= 0 && selected_ < bands_->GetSize()) return bands_->At(selected_);
    return hot_;
}

void CCFStatic::DrawHandles(CDC& dc)
{
    CPen outline(PS_DOT, 1, kGridLine);
    CBrush fill(kHandle);
    CPen* oldPen = dc.SelectObject(&outline);
    CBrush* oldBrush = dc.SelectObject(&fill);
    CFont* oldFont = dc.SelectObject(&markFont_);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    const INT_PTR count = bands_->GetSize();
    for (INT_PTR k = count - 1; k >= 0; --k) {
        CFilter* band = bands_->At(k);
        CRect r = band->GetBandPointRect();
        CRect circle = r;
        circle.InflateRect(3, 3);
        dc.Ellipse(&circle);
        CString mark;
        if (band == bands_->GetHighPass()) mark = "Hi";
        else if (band == bands_->GetLowPass()) mark = "Lo";
        else mark.Format("%d", static_cast<int>(k) + 1);
        UINT align = DT_CENTER;
        if (r.right == plot_.right) align = DT_LEFT;
        else if (band->GetFreq() <= 20) align = DT_RIGHT;
        else if (band->GetFreq() >= 20000) align = DT_LEFT;
        dc.DrawText(mark, &r, align | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    }
    if (hot_ && hot_->GetKind() == kKindPeq && !hot_->IsGeq()) {
        CBrush qFill(kQHandle);
        CPen qEdge(PS_SOLID, 1, kQHandle);
        dc.SelectObject(&qFill);
        dc.SelectObject(&qEdge);
        dc.Ellipse(&hot_->GetLeftQRect());
        dc.Ellipse(&hot_->GetRightQRect());
        dc.SelectObject(&outline);
        dc.SelectObject(&fill);
    }
    if (CFilter* shown = SelectedOrHot()) {
        CRect label = shown->GetLabelRect();
        dc.DrawText(shown->GetInfoText(), &label, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    }
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CCFStatic::DrawOutput()
{
    if (!channel_ || !bands_) return;
    CClientDC window(this);
    {
        CMemDC dc(&window, &plot_);
        CPen grid(PS_DOT, 1, kGridLine);
        CBrush fill(kBackground);
        CPen* oldPen = dc.SelectObject(&grid);
        CBrush* oldBrush = dc.SelectObject(&fill);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kGridGap);
        dc.Rectangle(&plot_);

        if (logo_.GetSafeHandle()) {
            CDC picture;
            picture.CreateCompatibleDC(&dc);
            CBitmap* old = picture.SelectObject(&logo_);
            dc.BitBlt(220, 15, 567, 198, &picture, 0, 0, SRCCOPY);
            picture.SelectObject(old);
        }

        if (CFilter* shown = SelectedOrHot()) {
            CPen areaEdge(PS_SOLID, 1, kBandArea);
            CBrush areaFill(kBandArea);
            dc.SelectObject(&areaEdge);
            dc.SelectObject(&areaFill);
            dc.Polygon(shown->GetPolygon(), kPolygonPoints);
            dc.SelectObject(&grid);
        }

        DrawDottedGrid(dc, window);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);

        DrawGreyCurves(dc);
        channel_->UpdateCurve();
        const ArgbColor c = channel_->GetCurveColor();
        DrawCurve(dc, *channel_, RGB(c.r, c.g, c.b));
        DrawHandles(dc);
        dc.Flush();
    }
}

void CCFStatic::DrawEmpty()
{
    CClientDC window(this);
    {
        CMemDC dc(&window, &plot_);
        CPen edge(PS_SOLID, 10, RGB(255, 0, 0));
        CBrush fill(RGB(0, 0, 0));
        CPen* oldPen = dc.SelectObject(&edge);
        CBrush* oldBrush = dc.SelectObject(&fill);
        dc.Rectangle(&plot_);
        CPen grid(PS_SOLID, 1, kEmptyGrid);
        dc.SelectObject(&grid);
        DrawGrid(dc, plot_, gridX_, 12.0);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
        DrawGreyCurves(dc);
        dc.Flush();
    }
}

// ---------------------------------------------------------------- mouse

BOOL CCFStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    ::SetCursor(hover_ && handCursor_ ? handCursor_ : ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CCFStatic::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (mode_ == 4) {
        SetFocus();
        SetCapture();
        // The release clears the handle's hover; a crossover pressed again where it was let go
        // (no move in between) is still under the pointer and is taken again.
        if (hot_ && IsCrossover(hot_) && hot_->GetBandPointRect().PtInRect(point)) {
            hot_->pointHot = TRUE;
            hover_ = TRUE;
        }
        if (hover_ && hot_) {
            if (hot_->pointHot) {
                hot_->pointGrabbed = TRUE;
                hot_->BeginDrag(point);
            } else if (hot_->GetKind() == kKindPeq) {
                if (hot_->leftQHot) hot_->leftQGrabbed = TRUE;
                else if (hot_->rightQHot) hot_->rightQGrabbed = TRUE;
                if (hot_->leftQGrabbed || hot_->rightQGrabbed) hot_->SetQHandleOffset(point.x);
            }
        }
    }
    Default();
}

void CCFStatic::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (mode_ == 4) {
        ::ReleaseCapture();
        if (hot_) {
            hot_->pointHot = hot_->leftQHot = hot_->rightQHot = FALSE;
            hot_->pointGrabbed = hot_->leftQGrabbed = hot_->rightQGrabbed = FALSE;
            hover_ = FALSE;
        }
    }
    Default();
}

void CCFStatic::OnMouseMove(UINT nFlags, CPoint point)
{
    if (mode_ == 4 && DrawsChannelPlot() && bands_) TrackHover(point);
    Default();
}

void CCFStatic::Changed(BOOL changed)
{
    lastDrag_ = changed;
    if (changed) pending_ = TRUE;
    Redraw(-1);
}

void CCFStatic::PickUp(CPoint point)
{
    for (INT_PTR k = 0; k < bands_->GetSize(); ++k) {
        CFilter* band = bands_->At(k);
        if (!band->GetBandPointRect().PtInRect(point)) continue;
        hot_ = band;
        hot_->pointHot = TRUE;
        reportedItem_ = static_cast<int>(k);
        hover_ = TRUE;
        Redraw(-1);
        return;
    }
    hover_ = FALSE;
}

void CCFStatic::TrackHover(CPoint point)
{
    if (!hot_) {
        PickUp(point);
        return;
    }
    if (IsCrossover(hot_)) {
        TrackCrossover(point);
        return;
    }
    const bool inPoint = hot_->GetBandPointRect().PtInRect(point) != 0;
    if (!inPoint && hot_->pointGrabbed) {
        // A fast drag leaves the handle behind; the band still follows until the release.
        Changed(hot_->DragBandPoint(point));
        hover_ = FALSE;
        return;
    }
    if (inPoint) {
        hot_->pointHot = TRUE;
        hot_->leftQHot = hot_->rightQHot = FALSE;
        if (hot_->pointGrabbed) Changed(hot_->DragBandPoint(point));
        hover_ = hot_->GetBandPointRect().PtInRect(point) ? TRUE : FALSE;
        return;
    }
    if (hot_->IsGeq()) {
        PickUp(point);
        return;
    }
    // The Q handles, left then right.
    struct Side {
        const CRect& (CFilter::*rect)() const;
        BOOL CFilter::*hot;
        BOOL CFilter::*grabbed;
        BOOL CFilter::*otherHot;
        BOOL CFilter::*otherGrabbed;
    };
    const Side sides[] = {
        {&CFilter::GetLeftQRect, &CFilter::leftQHot, &CFilter::leftQGrabbed, &CFilter::rightQHot, &CFilter::rightQGrabbed},
        {&CFilter::GetRightQRect, &CFilter::rightQHot, &CFilter::rightQGrabbed, &CFilter::leftQHot, &CFilter::leftQGrabbed},
    };
    for (const Side& side : sides) {
        const bool inside = (hot_->*side.rect)().PtInRect(point) != 0;
        if (!inside && hot_->*side.grabbed) {
            Changed(hot_->DragQHandle(point.x));
            hover_ = FALSE;
            return;
        }
        if (inside) {
            hot_->*side.hot = TRUE;
            hot_->pointHot = FALSE;
            hot_->*side.otherHot = FALSE;
            hot_->*side.otherGrabbed = FALSE;
            if (hot_->*side.grabbed) Changed(hot_->DragQHandle(point.x));
            hover_ = (hot_->*side.rect)().PtInRect(point) ? TRUE : FALSE;
            return;
        }
    }
    PickUp(point);
}

void CCFStatic::TrackCrossover(CPoint point)
{
    CFilter* other = hot_ == bands_->GetHighPass() ? bands_->GetLowPass() : bands_->GetHighPass();
    const int otherHz = other ? other->GetFreq() : 0;
    const bool inside = hot_->GetBandPointRect().PtInRect(point) != 0;
    if (!inside && !hot_->pointGrabbed) {
        hot_ = nullptr;
        hover_ = FALSE;
        return;
    }
    if (hot_->pointGrabbed) {
        const BOOL changed = hot_->TrackMouse(point, otherHz);
        if (changed || !inside) Changed(changed);
    }
    // Over the handle it can be pressed, also after a release cleared its hover.
    if (inside) hot_->pointHot = TRUE;
    hover_ = TRUE;
}

void CCFStatic::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kReportTimer) return;
    if (owner_ && owner_->m_hWnd && pending_) {
        pending_ = FALSE;
        owner_->PostMessage(WM_EQ_GRAPH_CHANGED, static_cast<WPARAM>(reportedItem_), curveId_);
    }
}
