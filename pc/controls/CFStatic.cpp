#include "CFStatic.h"

#include "ControlMessages.h"
#include "KTV_Data.h"
#include "MemDC.h"
#include "ParameterImage.h"
#include "ValueCodes.h"
#include "gdi/GdiPlus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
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

// ---------------------------------------------------------------- kept layers

// A drag step changes the dragged band's area, handle, Q handles and info text and the current
// channel's curve (its grey copy too when it is shown); the rest of the plot is kept between steps:
//   s0, s1  the plot without the current channel's curves and the handles: background, logo, grid
//           and the other grey curves, once without the band area and once with the whole plot
//           in the area's colour (the area takes its pixels from the second);
//   p0, p1  the same with only the grey curves drawn before the current channel's;
//   above   the coverage of each grey curve drawn after the current channel's, which is blended
//           again over the current channel's grey curve where that one lies;
//   handles the opaque pixels of the handles drawn before and after the live (hot) band's.
// The pixels of an anti-aliased curve are its colour blended over what lies under it by the
// coverage the rasterizer gives each pixel; a curve drawn white on black gives that coverage.
// Whenever a layer is made anew, a plot composed from the layers is checked against the plot drawn
// directly; should they differ, the graph draws directly from then on.

namespace {

BOOL useKeptLayers = TRUE;

// Colour x coverage / 255 on each of the four bytes, rounded as the raster blending rounds.
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint64_t t = ((static_cast<std::uint64_t>(x) | (static_cast<std::uint64_t>(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
}

// An opaque colour drawn over pixel with the given coverage.
inline std::uint32_t Blend(std::uint32_t pixel, std::uint32_t colour, std::uint32_t cover)
{
    return cover == 255 ? colour : ByteMul(colour, cover) + ByteMul(pixel, 255 - cover);
}

constexpr std::uint32_t Pixel(COLORREF c) { return 0xff000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
constexpr std::uint32_t kBlack = 0xff000000u;
constexpr std::uint32_t kWhite = 0xffffffffu;

// An off-screen picture of the plot whose pixels can be read and written, drawn on in client
// coordinates.
struct Picture {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    std::uint32_t* bits = nullptr;

    bool Make(CDC& window, const CRect& plot)
    {
        BITMAPINFO info{};
        info.bmiHeader.biWidth = plot.Width();
        info.bmiHeader.biHeight = -plot.Height();
        info.bmiHeader.biBitCount = 32;
        void* pixels = nullptr;
        if (!bitmap.Attach(::CreateDIBSection(window.m_hDC, &info, DIB_RGB_COLORS, &pixels, nullptr, 0))) return false;
        bits = static_cast<std::uint32_t*>(pixels);
        dc.CreateCompatibleDC(&window);
        old = dc.SelectObject(&bitmap);
        dc.SetWindowOrg(plot.left, plot.top);
        return true;
    }
    ~Picture()
    {
        if (old) dc.SelectObject(old);
    }
};

// Where a handle of the kept layers stands and what it shows.
struct HandleKey {
    CRect rect;
    int freq;
    bool operator==(const HandleKey& o) const { return rect == o.rect && freq == o.freq; }
};

}  // namespace

struct CCFStatic::Layers {
    int w = 0, h = 0;
    bool broken = false;
    Picture back;   // the composed plot
    Picture work;   // for making layers and for the direct check
    Picture cover;  // the current channel's curve, white on black
    std::vector<std::uint32_t> s0, s1, p0, p1;
    std::vector<std::vector<std::uint8_t>> above;
    // The last pixel blended with the above curves and what came out (0: none; a pixel is opaque).
    std::vector<std::uint32_t> aboveIn, aboveOut;
    std::vector<std::uint8_t> area;  // the shown band's area as the graph fills it, inside areaBox
    CRect areaBox;
    // What the grey layers were made for.
    bool greysMade = false;
    const CKTV_OutData* channel = nullptr;
    int visible[12] = {};
    std::vector<std::vector<CurvePointF>> greyPoints;
    // The handle layers.
    bool handlesMade = false;
    bool handlesKept = false;
    const CFilter* live = nullptr;
    std::vector<HandleKey> handleKeys;
    struct Dot {
        int at;
        std::uint32_t colour;
    };
    std::vector<Dot> before, after;  // drawn before and after the live band's handle
    // The rows of back (plot coordinates, half-open) the last composing changed, and whether the
    // window still shows back: a drag step then composes and shows only what it changes.
    std::vector<int> changedTop, changedBottom;  // per strip of 32 columns
    bool onScreen = false;
    bool composed = false;  // back holds a whole composition from these layers

    std::uint32_t* Row(std::vector<std::uint32_t>& v, int y) { return v.data() + static_cast<std::size_t>(y) * w; }
    void Take(std::vector<std::uint32_t>& into) { into.assign(work.bits, work.bits + static_cast<std::size_t>(w) * h); }
};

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

bool CCFStatic::PaintsPlot() const { return mode_ == 0 || (mode_ == 4 && DrawsChannelPlot() && channel_ && bands_); }

BOOL CCFStatic::GetCoveredRect(CRect* rect) const
{
    if (!m_hWnd || !PaintsPlot() || plot_.IsRectEmpty()) return FALSE;
    *rect = plot_;
    return TRUE;
}

void CCFStatic::OnPaint()
{
    // The frame covers the plot.
    if (layers_) layers_->onScreen = false;
    {
        CPaintDC dc(this);
        // The plot drawn next covers all of its rectangle: the frame leaves it out.
        if (PaintsPlot()) dc.ExcludeClipRect(&plot_);
        DrawFrame(&dc);
    }
    Redraw(selected_);
}

void CCFStatic::DrawFrame(CDC* pDC)
{
    // Straight into the paint context: nothing reaches the screen before the paint ends, so a
    // buffer the size of the control would only be copied in and out again.
    CDC& dc = *pDC;
    const int saved = dc.SaveDC();
    dc.SetBkMode(OPAQUE);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetROP2(R2_COPYPEN);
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
    dc.RestoreDC(saved);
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
    DrawMarks(dc, 0, bands_->GetSize() - 1);
    DrawHotParts(dc);
}

void CCFStatic::DrawMarks(CDC& dc, INT_PTR first, INT_PTR last)
{
    CPen outline(PS_DOT, 1, kGridLine);
    CBrush fill(kHandle);
    CPen* oldPen = dc.SelectObject(&outline);
    CBrush* oldBrush = dc.SelectObject(&fill);
    CFont* oldFont = dc.SelectObject(&markFont_);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    for (INT_PTR k = last; k >= first; --k) {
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
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CCFStatic::DrawHotParts(CDC& dc)
{
    CFont* oldFont = dc.SelectObject(&markFont_);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    if (hot_ && hot_->GetKind() == kKindPeq && !hot_->IsGeq()) {
        CBrush qFill(kQHandle);
        CPen qEdge(PS_SOLID, 1, kQHandle);
        CBrush* oldBrush = dc.SelectObject(&qFill);
        CPen* oldPen = dc.SelectObject(&qEdge);
        dc.Ellipse(&hot_->GetLeftQRect());
        dc.Ellipse(&hot_->GetRightQRect());
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    if (CFilter* shown = SelectedOrHot()) {
        CRect label = shown->GetLabelRect();
        dc.DrawText(shown->GetInfoText(), &label, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    }
    dc.SelectObject(oldFont);
}

void CCFStatic::DrawBackground(CDC& dc, CDC& window, Area area)
{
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

    CFilter* shown = SelectedOrHot();
    if (area == Area::All) {
        dc.FillSolidRect(&plot_, kBandArea);
        dc.SetBkColor(kGridGap);
    } else if (area == Area::Shown && shown) {
        CPen areaEdge(PS_SOLID, 1, kBandArea);
        CBrush areaFill(kBandArea);
        dc.SelectObject(&areaEdge);
        dc.SelectObject(&areaFill);
        dc.Polygon(shown->GetPolygon(), kPolygonPoints);
        dc.SelectObject(&grid);
        dc.SelectObject(&fill);
    }

    DrawDottedGrid(dc, window);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CCFStatic::DrawPlot(CDC& dc, CDC& window)
{
    DrawBackground(dc, window, Area::Shown);
    DrawGreyCurves(dc);
    channel_->UpdateCurve();
    const ArgbColor c = channel_->GetCurveColor();
    DrawCurve(dc, *channel_, RGB(c.r, c.g, c.b));
    DrawHandles(dc);
}

void CCFStatic::DrawOutput()
{
    if (!channel_ || !bands_) return;
    CClientDC window(this);
    if (DrawKept(window)) return;
    if (layers_) layers_->onScreen = false;
    CMemDC dc(&window, &plot_);
    DrawPlot(dc, window);
    dc.Flush();
}

void CCFStatic::DrawEmpty()
{
    if (layers_) layers_->onScreen = false;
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
    dragStep_ = TRUE;
    Redraw(-1);
    dragStep_ = FALSE;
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

// ---------------------------------------------------------------- composing from the kept layers

void CCFStatic::UseKeptLayers(BOOL use) { useKeptLayers = use; }

BOOL CCFStatic::KeepsLayers() const { return useKeptLayers && layers_ && !layers_->broken; }

BOOL CCFStatic::DrawKept(CDC& window)
{
    if (!useKeptLayers || !model_ || plot_.Width() <= 0 || plot_.Height() <= 0) return FALSE;
    if (layers_ && (layers_->w != plot_.Width() || layers_->h != plot_.Height())) layers_.reset();
    if (!layers_) {
        layers_ = std::make_unique<Layers>();
        layers_->w = plot_.Width();
        layers_->h = plot_.Height();
        if (!layers_->back.Make(window, plot_) || !layers_->work.Make(window, plot_) || !layers_->cover.Make(window, plot_)) {
            layers_->broken = true;
        }
        layers_->area.assign(static_cast<std::size_t>(layers_->w) * layers_->h, 0);
    }
    Layers& L = *layers_;
    if (L.broken) return FALSE;
    const int W = L.w, H = L.h;
    const std::size_t count = static_cast<std::size_t>(W) * H;
    const int current = curveId_ - kCurveIdBase;
    const bool shownGrey = current >= 0 && current < 12 && CurveVisible[current] && model_->GetOutput(current) == channel_;

    // The curves: a drag step changes the current channel only; any other redraw may follow a
    // change anywhere.
    std::vector<CKTV_OutData*> greys(12, nullptr);
    for (int i = 0; i < 12; ++i) greys[i] = CurveVisible[i] ? model_->GetOutput(i) : nullptr;
    if (!dragStep_)
        for (CKTV_OutData* out : greys)
            if (out) out->UpdateCurve();
    channel_->UpdateCurve();

    // The grey layers, made anew when the curves behind the current one changed.
    bool greysSame = L.greysMade && L.channel == channel_ && std::equal(std::begin(L.visible), std::end(L.visible), std::begin(CurveVisible));
    std::vector<std::vector<CurvePointF>> points(12);
    if (!dragStep_ || !greysSame) {
        for (int i = 0; i < 12; ++i)
            if (greys[i] && greys[i] != channel_) {
                const CurvePointF* p = greys[i]->GetCurve().GetPointsExact();
                points[i].assign(p, p + kFrequencyPoints);
            }
        greysSame = greysSame && L.greyPoints.size() == 12;
        for (int i = 0; greysSame && i < 12; ++i)
            greysSame = points[i].size() == L.greyPoints[i].size() &&
                        (points[i].empty() || std::memcmp(points[i].data(), L.greyPoints[i].data(), points[i].size() * sizeof(CurvePointF)) == 0);
    }
    bool made = false;
    if (!greysSame) {
        for (Area area : {Area::None, Area::All}) {
            DrawBackground(L.work.dc, window, area);
            for (int i = 0; i < current && i < 12; ++i)
                if (greys[i] && greys[i] != channel_) DrawCurve(L.work.dc, *greys[i], kGreyCurve);
            L.Take(area == Area::None ? L.p0 : L.p1);
            for (int i = std::max(current + 1, 0); i < 12; ++i)
                if (greys[i] && greys[i] != channel_) DrawCurve(L.work.dc, *greys[i], kGreyCurve);
            L.Take(area == Area::None ? L.s0 : L.s1);
        }
        L.above.clear();
        if (shownGrey)
            for (int i = current + 1; i < 12; ++i) {
                if (!greys[i] || greys[i] == channel_) continue;
                L.work.dc.FillSolidRect(&plot_, RGB(0, 0, 0));
                DrawCurve(L.work.dc, *greys[i], RGB(255, 255, 255));
                std::vector<std::uint8_t> c(count);
                for (std::size_t k = 0; k < count; ++k) c[k] = static_cast<std::uint8_t>(L.work.bits[k]);
                L.above.push_back(std::move(c));
            }
        L.aboveIn.assign(L.above.empty() ? 0 : count, 0);
        L.aboveOut.assign(L.above.empty() ? 0 : count, 0);
        L.channel = channel_;
        std::copy(std::begin(CurveVisible), std::end(CurveVisible), std::begin(L.visible));
        L.greyPoints = std::move(points);
        L.greysMade = true;
        made = true;
    }

    // The handle layers, made anew when a handle other than the live one moved.
    const INT_PTR bands = bands_->GetSize();
    std::vector<HandleKey> keys;
    keys.reserve(static_cast<std::size_t>(bands));
    INT_PTR liveIndex = -1;
    for (INT_PTR k = 0; k < bands; ++k) {
        CFilter* band = bands_->At(k);
        if (band == hot_) liveIndex = k;
        keys.push_back(band == hot_ ? HandleKey{} : HandleKey{band->GetBandPointRect(), band->GetFreq()});
    }
    if (!L.handlesMade || L.live != hot_ || keys != L.handleKeys) {
        L.handlesKept = true;
        for (auto [first, last, dots] : {std::tuple{liveIndex + 1, bands - 1, &L.before}, std::tuple{INT_PTR{0}, liveIndex - 1, &L.after}}) {
            dots->clear();
            if (first > last) continue;
            L.work.dc.FillSolidRect(&plot_, RGB(0, 0, 0));
            DrawMarks(L.work.dc, first, last);
            std::vector<std::uint32_t> onBlack;
            L.Take(onBlack);
            L.work.dc.FillSolidRect(&plot_, RGB(255, 255, 255));
            DrawMarks(L.work.dc, first, last);
            for (std::size_t k = 0; k < count; ++k) {
                const std::uint32_t b = onBlack[k], w = L.work.bits[k];
                if (b == w) dots->push_back({static_cast<int>(k), b});
                else if (b != kBlack || w != kWhite) L.handlesKept = false;  // a pixel that lets some of the plot through
            }
        }
        L.live = hot_;
        L.handleKeys = std::move(keys);
        L.handlesMade = true;
        made = true;
    }

    // What this step changes: the shown band's area, the current channel's curve, the live
    // handle with its mark, the hot band's Q handles and the info text, all in whole rows.
    CFilter* shown = SelectedOrHot();
    CRect areaBox;
    if (shown) {
        const CPoint* polygon = shown->GetPolygon();
        areaBox = CRect(polygon[0], polygon[0]);
        for (int i = 1; i < kPolygonPoints; ++i) {
            areaBox.left = std::min(areaBox.left, polygon[i].x);
            areaBox.right = std::max(areaBox.right, polygon[i].x);
            areaBox.top = std::min(areaBox.top, polygon[i].y);
            areaBox.bottom = std::max(areaBox.bottom, polygon[i].y);
        }
        areaBox.InflateRect(2, 2);
        areaBox.OffsetRect(-plot_.left, -plot_.top);
        areaBox.IntersectRect(&areaBox, CRect(0, 0, W, H));
    }
    CRect curveBox;
    {
        const CurvePointF* p = channel_->GetCurve().GetPointsExact();
        float top = 1e30f, bottom = -1e30f;
        for (int i = 0; i < kFrequencyPoints; ++i)
            if (std::isfinite(p[i].X) && std::isfinite(p[i].Y)) {
                top = std::min(top, p[i].Y);
                bottom = std::max(bottom, p[i].Y);
            }
        // The stroke reaches a pixel past the pen's half width, and a mitred corner no more than
        // the width again.
        if (top <= bottom) curveBox = CRect(0, static_cast<int>(std::floor(top)) - 6 - plot_.top, W, static_cast<int>(std::ceil(bottom)) + 7 - plot_.top);
        curveBox.IntersectRect(&curveBox, CRect(0, 0, W, H));
    }
    // The rows each column of the curve can reach: its segments' spans with the stroke's reach
    // around them.
    std::vector<int> low(static_cast<std::size_t>(W), H), high(static_cast<std::size_t>(W), -1);
    if (!curveBox.IsRectEmpty()) {
        const CurvePointF* p = channel_->GetCurve().GetPointsExact();
        for (int i = 0; i + 1 < kFrequencyPoints; ++i) {
            const CurvePointF& a = p[i];
            const CurvePointF& b = p[i + 1];
            if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y)) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.X, b.X))) - 6 - plot_.left);
            const int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max(a.X, b.X))) + 7 - plot_.left);
            const int y0 = std::max(curveBox.top, static_cast<int>(std::floor(std::min(a.Y, b.Y))) - 6 - plot_.top);
            const int y1 = std::min(curveBox.bottom - 1, static_cast<int>(std::ceil(std::max(a.Y, b.Y))) + 7 - plot_.top);
            for (int x = x0; x <= x1; ++x) {
                low[static_cast<std::size_t>(x)] = std::min(low[static_cast<std::size_t>(x)], y0);
                high[static_cast<std::size_t>(x)] = std::max(high[static_cast<std::size_t>(x)], y1);
            }
        }
    }
    // What changes, as rows of 32-column strips.
    constexpr int kStrip = 32;
    const int strips = (W + kStrip - 1) / kStrip;
    std::vector<int> changedTop(static_cast<std::size_t>(strips), H), changedBottom(static_cast<std::size_t>(strips), 0);
    const auto add = [&](int left, int right, int top, int bottom) {  // plot coordinates, half-open
        left = std::max(left, 0);
        right = std::min(right, W);
        top = std::max(top, 0);
        bottom = std::min(bottom, H);
        if (left >= right || top >= bottom) return;
        for (int k = left / kStrip; k <= (right - 1) / kStrip; ++k) {
            changedTop[static_cast<std::size_t>(k)] = std::min(changedTop[static_cast<std::size_t>(k)], top);
            changedBottom[static_cast<std::size_t>(k)] = std::max(changedBottom[static_cast<std::size_t>(k)], bottom);
        }
    };
    if (!areaBox.IsRectEmpty()) add(areaBox.left, areaBox.right, areaBox.top, areaBox.bottom);
    for (int x = 0; x < W; ++x)
        if (low[static_cast<std::size_t>(x)] <= high[static_cast<std::size_t>(x)]) add(x, x + 1, low[static_cast<std::size_t>(x)], high[static_cast<std::size_t>(x)] + 1);
    // Texts are drawn from the top of their rectangles, a line (at most 20 px) high, and may reach
    // past their rectangles' sides.
    const auto around = [&](const CRect& r, int margin, int sides) {
        add(r.left - sides - plot_.left, r.right + sides - plot_.left, r.top - margin - plot_.top, std::max(r.bottom, r.top + 20) + margin - plot_.top);
    };
    if (hot_) {
        around(hot_->GetBandPointRect(), 4, 24);
        around(hot_->GetLeftQRect(), 1, 1);
        around(hot_->GetRightQRect(), 1, 1);
    }
    if (shown) around(shown->GetLabelRect(), 1, 120);
    // Back holds the last composition: unless layers were made anew, composing again changes only
    // the rows of what changed now and what changed then (any redraw: what is not on a layer is
    // the current channel's curve, the shown band's area, the live handle and the hot parts). A
    // drag step shows only those; any other redraw shows the whole plot (the frame may have
    // covered it).
    const bool partly = L.composed && !made && L.handlesKept && L.changedTop.size() == changedTop.size();
    const bool showPartly = partly && dragStep_ && L.onScreen;
    std::vector<int> top(static_cast<std::size_t>(strips), 0), bottom(static_cast<std::size_t>(strips), H);
    if (partly)
        for (std::size_t k = 0; k < top.size(); ++k) {
            top[k] = std::min(changedTop[k], L.changedTop[k]);
            bottom[k] = std::max(changedBottom[k], L.changedBottom[k]);
        }
    L.changedTop = std::move(changedTop);
    L.changedBottom = std::move(changedBottom);

    // Composing: the kept plot, the shown band's area from the second picture.
    for (int k = 0; k < strips; ++k) {
        const int left = k * kStrip, width = std::min(kStrip, W - left);
        for (int y = top[static_cast<std::size_t>(k)]; y < bottom[static_cast<std::size_t>(k)]; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * W + left;
            std::memcpy(L.back.bits + at, L.s0.data() + at, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        }
    }
    for (int y = L.areaBox.top; y < L.areaBox.bottom; ++y)
        std::memset(L.area.data() + static_cast<std::size_t>(y) * W + L.areaBox.left, 0, static_cast<std::size_t>(L.areaBox.Width()));
    L.areaBox = areaBox;
    if (!areaBox.IsRectEmpty()) {
        CRect onPlot = areaBox;
        onPlot.OffsetRect(plot_.left, plot_.top);
        L.work.dc.FillSolidRect(&onPlot, RGB(0, 0, 0));
        CPen edge(PS_SOLID, 1, RGB(255, 255, 255));
        CBrush fill(RGB(255, 255, 255));
        CPen* oldPen = L.work.dc.SelectObject(&edge);
        CBrush* oldBrush = L.work.dc.SelectObject(&fill);
        L.work.dc.Polygon(shown->GetPolygon(), kPolygonPoints);
        L.work.dc.SelectObject(oldBrush);
        L.work.dc.SelectObject(oldPen);
        for (int y = areaBox.top; y < areaBox.bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * W + areaBox.left;
            const std::uint32_t* mask = L.work.bits + row;
            const std::uint32_t* inArea = L.s1.data() + row;
            std::uint32_t* out = L.back.bits + row;
            std::uint8_t* marks = L.area.data() + row;
            for (int x = 0, n = areaBox.Width(); x < n; ++x) {
                const bool in = mask[x] != kBlack;
                marks[x] = in;
                out[x] = in ? inArea[x] : out[x];
            }
        }
    }

    // The current channel's curve; with its grey copy shown, that one and the grey curves drawn
    // after it are blended anew where the curve lies.
    const ArgbColor c = channel_->GetCurveColor();
    const COLORREF colour = RGB(c.r, c.g, c.b);
    if (shownGrey) {
        if (!curveBox.IsRectEmpty()) {
            CRect onPlot = curveBox;
            onPlot.OffsetRect(plot_.left, plot_.top);
            L.cover.dc.FillSolidRect(&onPlot, RGB(0, 0, 0));
            DrawCurve(L.cover.dc, *channel_, RGB(255, 255, 255));
            const std::uint32_t grey = Pixel(kGreyCurve), own = Pixel(colour);
            for (int x = 0; x < W; ++x)
                for (int y = low[static_cast<std::size_t>(x)]; y <= high[static_cast<std::size_t>(x)]; ++y) {
                    const std::size_t at = static_cast<std::size_t>(y) * W + x;
                    const std::uint32_t cov = L.cover.bits[at] & 0xff;
                    if (!cov) continue;
                    std::uint32_t v = Blend(L.area[at] ? L.p1[at] : L.p0[at], grey, cov);
                    if (!L.above.empty()) {
                        // Where the curve stayed, the same pixel went through the same curves
                        // before.
                        if (L.aboveIn[at] == v) {
                            v = L.aboveOut[at];
                        } else {
                            L.aboveIn[at] = v;
                            for (const auto& layer : L.above)
                                if (const std::uint32_t a = layer[at]) v = Blend(v, grey, a);
                            L.aboveOut[at] = v;
                        }
                    }
                    L.back.bits[at] = Blend(v, own, cov);
                }
        }
    } else {
        DrawCurve(L.back.dc, *channel_, colour);
    }

    // The handles, the live one between the kept ones, then the hot band's parts.
    if (L.handlesKept) {
        // Outside what was composed anew the dots are there already; putting them again is
        // cheaper than asking.
        const auto put = [&](const std::vector<Layers::Dot>& dots) {
            for (const Layers::Dot& d : dots) L.back.bits[d.at] = d.colour;
        };
        put(L.before);
        if (liveIndex >= 0) DrawMarks(L.back.dc, liveIndex, liveIndex);
        put(L.after);
    } else {
        DrawMarks(L.back.dc, 0, bands - 1);
    }
    DrawHotParts(L.back.dc);

    if (made) {
        // The layers are new: the plot drawn directly must come out the same.
        DrawPlot(L.work.dc, window);
        if (std::memcmp(L.work.bits, L.back.bits, count * sizeof(std::uint32_t)) != 0) {
            L.broken = true;
            return FALSE;
        }
    }
    if (!showPartly) {
        window.BitBlt(plot_.left, plot_.top, W, H, &L.back.dc, plot_.left, plot_.top, SRCCOPY);
    } else {
        // Neighbouring strips with the same rows go in one copy.
        for (int k = 0; k < strips;) {
            const int t = top[static_cast<std::size_t>(k)], b = bottom[static_cast<std::size_t>(k)];
            int end = k + 1;
            while (end < strips && top[static_cast<std::size_t>(end)] == t && bottom[static_cast<std::size_t>(end)] == b) ++end;
            const int left = k * kStrip, width = std::min(end * kStrip, W) - left;
            if (b > t) window.BitBlt(plot_.left + left, plot_.top + t, width, b - t, &L.back.dc, plot_.left + left, plot_.top + t, SRCCOPY);
            k = end;
        }
    }
    L.onScreen = true;
    L.composed = true;
    return TRUE;
}
