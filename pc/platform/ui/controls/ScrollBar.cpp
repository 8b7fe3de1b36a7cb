// Scroll bars: the scroll-bar control ("ScrollBar", SBS_HORZ or SBS_VERT) and the bars of ordinary
// windows (WS_HSCROLL, WS_VSCROLL) with the functions that set and read them.
//
// A press on an arrow or on the track sends WM_HSCROLL/WM_VSCROLL (SB_LINEUP, SB_PAGEDOWN ...) at
// once and again while the button is held (after 400 ms, then every 50 ms); dragging the thumb
// sends SB_THUMBTRACK with the position under the pointer and SB_THUMBPOSITION at the release;
// every release ends with SB_ENDSCROLL. The control sends to its parent (lParam = the control);
// a window's own bar sends to the window (lParam = 0). The bar does not move by itself: the
// receiver sets the new position, as the application's scrolling code expects.
#include "controls/ControlCommon.h"
#include "controls/Controls.h"
#include "window/DeviceContext.h"

#include <QPainter>
#include <QPolygon>

#include <map>

namespace ui::ctl {

// Does the layout, drawing and mouse handling of scroll bars on one model, ScrollBarModel. The
// ScrollBar control owns its model; those of window bars live in a map reached through
// WindowScrollBar. ScrollDrag turns press, then move or timer, then release into scroll messages,
// using the same thumb layout that paint draws. FrameScrollBar drives it for a bar in a control's
// frame. The global functions at the end send SB_CTL requests to the control as messages and apply
// others to the map. With a page set, the highest position is max - page + 1, where the last page
// ends at max.
int ScrollBarModel::maxPos() const { return page > 0 ? max - static_cast<int>(page) + 1 : max; }

// Arrows are square until the bar gets too short for two of them: length 20 and thickness 16 give
// 10 each.
int ScrollBarModel::arrow(int length, int thickness) const { return std::min(thickness, length / 2); }

// Gives the thumb's start, counted from the start of the bar, and its size; size 0 means there is
// no thumb. Length 200, thickness 16, range 0..99, page 25 and position 30 give arrows of 16, a
// track of 168, a thumb of 168 * 25 / 100 = 42 and a start of 16 + 126 * 30 / 75 = 66.
std::pair<int, int> ScrollBarModel::thumb(int length, int thickness) const
{
    const int a = arrow(length, thickness);
    const int track = length - 2 * a;
    const int range = max - min + 1;
    if (!enabled || range <= 1 || track < 8 || maxPos() <= min) return {a, 0};
    int size = page > 0 ? static_cast<int>(static_cast<long long>(track) * page / range) : thickness;
    // A huge range would shrink the thumb to nothing, so it keeps 8 pixels. The track < 8 test
    // above also keeps these clamp bounds in order.
    size = std::clamp(size, 8, track);
    const int span = maxPos() - min;
    const int at = span > 0 ? static_cast<int>(static_cast<long long>(track - size) * (std::clamp(pos, min, maxPos()) - min) / span) : 0;
    return {a + at, size};
}

// The arrows are tested before the thumb, so they are found even when there is no thumb; the track
// then answers None.
ScrollBarModel::Part ScrollBarModel::hit(const QRect& bar, bool vertical, QPoint p) const
{
    if (!bar.contains(p)) return None;
    const int length = vertical ? bar.height() : bar.width();
    const int thickness = vertical ? bar.width() : bar.height();
    const int at = vertical ? p.y() - bar.top() : p.x() - bar.left();
    const int a = arrow(length, thickness);
    if (at < a) return LineUp;
    if (at >= length - a) return LineDown;
    const auto [start, size] = thumb(length, thickness);
    if (size == 0) return None;
    if (at < start) return PageUp;
    if (at >= start + size) return PageDown;
    return Thumb;
}

// The reverse of thumb: offset is where the thumb would start, counted from the start of the bar.
// Offsets beyond the track are held at its ends.
int ScrollBarModel::posForThumb(const QRect& bar, bool vertical, int offset) const
{
    const int length = vertical ? bar.height() : bar.width();
    const int thickness = vertical ? bar.width() : bar.height();
    const int a = arrow(length, thickness);
    const auto [start, size] = thumb(length, thickness);
    (void)start;
    const int room = length - 2 * a - size;
    // A thumb that fills the track has no room to move, and the division below would be by zero.
    if (room <= 0) return min;
    const int span = maxPos() - min;
    // Adding room / 2 rounds to the nearest position. In the example at thumb, offset 66 gives (50
    // * 75 + 63) / 126 = 30, the position it came from; plain division would give 29.
    const int p = min + static_cast<int>((static_cast<long long>(std::clamp(offset - a, 0, room)) * span + room / 2) / room);
    return std::clamp(p, min, maxPos());
}

// Parts without a code of their own fall to SB_THUMBTRACK. ScrollDrag asks only for arrows and
// track parts, having returned earlier for None and Thumb.
UINT ScrollBarModel::codeFor(Part part)
{
    switch (part) {
    case LineUp: return SB_LINEUP;
    case PageUp: return SB_PAGEUP;
    case PageDown: return SB_PAGEDOWN;
    case LineDown: return SB_LINEDOWN;
    default: return SB_THUMBTRACK;
    }
}

void ScrollBarModel::paint(QPainter& p, const QRect& bar, bool vertical, Part pressed) const
{
    const int length = vertical ? bar.height() : bar.width();
    const int thickness = vertical ? bar.width() : bar.height();
    const int a = arrow(length, thickness);
    p.fillRect(bar, SysColour(COLOR_SCROLLBAR));
    // Turns a stretch along the bar into a rectangle, so the layout below is written once for both
    // directions.
    auto along = [&](int from, int size) {
        return vertical ? QRect(bar.left(), bar.top() + from, bar.width(), size) : QRect(bar.left() + from, bar.top(), size, bar.height());
    };
    auto arrowBox = [&](const QRect& box, bool first, bool down) {
        p.fillRect(box, SysColour(COLOR_BTNFACE));
        if (down) {
            p.setPen(SysColour(COLOR_3DSHADOW));
            p.drawRect(box.adjusted(0, 0, -1, -1));
        } else {
            DrawEdge3D(p, box, false);
        }
        // The triangle of a pressed arrow moves one pixel right and down with its sunken box.
        const QPoint c = box.center() + (down ? QPoint(1, 1) : QPoint());
        const int s = std::max(2, std::min(box.width(), box.height()) / 4);
        QPolygon tri;
        // first turns the tip towards the start of the bar, up or left; the other arrow points
        // down or right.
        if (vertical) tri << QPoint(c.x() - s, first ? c.y() + s / 2 : c.y() - s / 2) << QPoint(c.x() + s, first ? c.y() + s / 2 : c.y() - s / 2)
                          << QPoint(c.x(), first ? c.y() - s / 2 - 1 : c.y() + s / 2 + 1);
        else tri << QPoint(first ? c.x() + s / 2 : c.x() - s / 2, c.y() - s) << QPoint(first ? c.x() + s / 2 : c.x() - s / 2, c.y() + s)
                 << QPoint(first ? c.x() - s / 2 - 1 : c.x() + s / 2 + 1, c.y());
        // The arrows also turn grey when an enabled bar has nowhere to scroll, as when the page
        // covers the whole range.
        const QColor ink = enabled && maxPos() > min ? SysColour(COLOR_BTNTEXT) : SysColour(COLOR_GRAYTEXT);
        p.setPen(ink);
        p.setBrush(ink);
        p.drawPolygon(tri);
        p.setBrush(Qt::NoBrush);
    };
    arrowBox(along(0, a), true, pressed == LineUp);
    arrowBox(along(length - a, a), false, pressed == LineDown);
    const auto [start, size] = thumb(length, thickness);
    // While the track is held, the stretch between the arrow and the thumb on the pressed side is
    // drawn dark. It is worked out from the current thumb, so it shrinks as the receiver scrolls.
    if (pressed == PageUp) p.fillRect(along(a, start - a), SysColour(COLOR_3DDKSHADOW));
    if (pressed == PageDown) p.fillRect(along(start + size, length - a - start - size), SysColour(COLOR_3DDKSHADOW));
    if (size > 0) {
        const QRect t = along(start, size);
        p.fillRect(t, SysColour(COLOR_BTNFACE));
        DrawEdge3D(p, t, false);
    }
}

// Writes only the fields named in fMask; the caller's other fields stay as they were.
void ScrollBarModel::get(SCROLLINFO& info) const
{
    if (info.fMask & SIF_RANGE) {
        info.nMin = min;
        info.nMax = max;
    }
    if (info.fMask & SIF_PAGE) info.nPage = page;
    if (info.fMask & SIF_POS) info.nPos = pos;
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = trackPos;
}

// The order matters: the page is capped by the new range, and clampPos runs when range, page and
// position are all in place. A page of 500 on 0..99 becomes 100, which leaves 0 as the only
// position. The result is the position after clampPos, which may differ from the one asked for.
int ScrollBarModel::set(const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        min = info.nMin;
        max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) page = std::min<UINT>(info.nPage, static_cast<UINT>(max - min + 1));
    if (info.fMask & SIF_POS) pos = info.nPos;
    clampPos();
    return pos;
}

namespace {

// One map for the whole process, made at first use and keyed by window and bar (SB_HORZ or
// SB_VERT).
std::map<std::pair<HWND, int>, ScrollBarModel>& windowBars()
{
    static std::map<std::pair<HWND, int>, ScrollBarModel> bars;
    return bars;
}

// Shared by the control and the bars a control draws in its own frame: the press on a part, the
// auto-repeat and the thumb drag.
class ScrollDrag {
public:
    // Anything but None means a press is in progress; move, timer and release test it first and do
    // nothing without one.
    ScrollBarModel::Part pressed = ScrollBarModel::None;
    int grab = 0;  // where in the thumb the pointer took it

    // target gets the scroll messages; from is the bar's handle for the control, else null.
    void press(HWND owner, HWND target, UINT message, HWND from, ScrollBarModel& m, const QRect& bar, bool vertical, QPoint p)
    {
        pressed = m.hit(bar, vertical, p);
        if (pressed == ScrollBarModel::None) return;
        // With the capture, moves and the release still reach the owner when the pointer leaves
        // the bar.
        SetCapture(owner);
        if (pressed == ScrollBarModel::Thumb) {
            const int length = vertical ? bar.height() : bar.width();
            const int thickness = vertical ? bar.width() : bar.height();
            // Keeps the thumb from jumping under the pointer: taken at 70 when the thumb starts at
            // 66, grab is 4, and move subtracts it again.
            grab = (vertical ? p.y() - bar.top() : p.x() - bar.left()) - m.thumb(length, thickness).first;
            // move compares against trackPos, so starting from the current position keeps a first
            // move without effect from sending anything.
            m.trackPos = m.pos;
            return;
        }
        send(target, message, from, ScrollBarModel::codeFor(pressed), 0);
        SetTimer(owner, kRepeatTimer, 400, nullptr);
    }
    void move(HWND target, UINT message, HWND from, ScrollBarModel& m, const QRect& bar, bool vertical, QPoint p)
    {
        if (pressed != ScrollBarModel::Thumb) return;
        const int at = (vertical ? p.y() - bar.top() : p.x() - bar.left()) - grab;
        const int np = m.posForThumb(bar, vertical, at);
        // Several pixels can stand for the same position; only a change of position is sent.
        if (np == m.trackPos) return;
        m.trackPos = np;
        send(target, message, from, SB_THUMBTRACK, np);
    }
    void timer(HWND owner, HWND target, UINT message, HWND from)
    {
        // A timer message still queued when the button was released ends here. A thumb drag starts
        // no timer.
        if (pressed == ScrollBarModel::None || pressed == ScrollBarModel::Thumb) return;
        // The same id replaces the 400 ms timer of the press. It is set before the send, so that
        // if the receiver ends the press, the KillTimer in release has the last word.
        SetTimer(owner, kRepeatTimer, 50, nullptr);
        send(target, message, from, ScrollBarModel::codeFor(pressed), 0);
    }
    void release(HWND owner, HWND target, UINT message, HWND from, const ScrollBarModel& m)
    {
        if (pressed == ScrollBarModel::None) return;
        const bool thumb = pressed == ScrollBarModel::Thumb;
        // Cleared before the capture is given up: ReleaseCapture sends WM_CAPTURECHANGED, and the
        // control answers that by calling release while a part is still pressed. Otherwise the
        // closing messages would go out twice.
        pressed = ScrollBarModel::None;
        KillTimer(owner, kRepeatTimer);
        // The capture may already belong to another window, which must keep it.
        if (GetCapture() == owner) ReleaseCapture();
        if (thumb) send(target, message, from, SB_THUMBPOSITION, m.trackPos);
        send(target, message, from, SB_ENDSCROLL, 0);
    }
    static constexpr UINT_PTR kRepeatTimer = 0xFEED;

private:
    static void send(HWND target, UINT message, HWND from, UINT code, int pos)
    {
        // The position travels in 16 bits, so 70000 arrives as 4464. A receiver with a larger
        // range can read the full value with SIF_TRACKPOS during the drag.
        if (target) SendMessage(target, message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(from));
    }
};

// The control's handling of input, messages and painting. Mouse and keys only notify the parent;
// the position in model_ changes through the SBM_ messages it sends back. Messages to the parent
// run its code, which may destroy the control, so dead() is asked before the control is used
// further.
class ScrollBar : public Control {
public:
    using Control::Control;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const bool vertical = (style() & SBS_VERT) != 0;
        const UINT scrollMsg = vertical ? WM_VSCROLL : WM_HSCROLL;
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (style() & WS_TABSTOP) SetFocus(hwnd());
            if (dead()) return 0;
            drag_.press(hwnd(), parent(), scrollMsg, hwnd(), model_, clientRect(), vertical, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (!dead()) invalidate();
            return 0;
        case WM_MOUSEMOVE:
            drag_.move(parent(), scrollMsg, hwnd(), model_, clientRect(), vertical, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_LBUTTONUP:
            drag_.release(hwnd(), parent(), scrollMsg, hwnd(), model_);
            if (!dead()) invalidate();
            return 0;
        case WM_CAPTURECHANGED:
            // lParam is the window that takes the capture. Losing it to another window ends the
            // press like a release, so the parent still gets its SB_ENDSCROLL and the timer stops.
            if (reinterpret_cast<HWND>(lParam) != hwnd() && drag_.pressed != ScrollBarModel::None) {
                drag_.release(hwnd(), parent(), scrollMsg, hwnd(), model_);
                if (!dead()) invalidate();
            }
            return 0;
        case WM_TIMER:
            if (wParam == ScrollDrag::kRepeatTimer) {
                drag_.timer(hwnd(), parent(), scrollMsg, hwnd());
                return 0;
            }
            return defaultProc(message, wParam, lParam);
        case WM_GETDLGCODE:
            // Keeps a dialog from using the arrow keys to move the focus, so they arrive as
            // WM_KEYDOWN.
            return DLGC_WANTARROWS;
        case WM_KEYDOWN: {
            // 0xFFFF marks a key that does not scroll. Both pairs of arrow keys work whichever way
            // the bar lies.
            UINT code = 0xFFFF;
            switch (wParam) {
            case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
            case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
            case VK_PRIOR: code = SB_PAGEUP; break;
            case VK_NEXT: code = SB_PAGEDOWN; break;
            case VK_HOME: code = SB_TOP; break;
            case VK_END: code = SB_BOTTOM; break;
            default: break;
            }
            if (code != 0xFFFF) {
                SendMessage(parent(), scrollMsg, code, reinterpret_cast<LPARAM>(hwnd()));
                if (!dead()) SendMessage(parent(), scrollMsg, SB_ENDSCROLL, reinterpret_cast<LPARAM>(hwnd()));
            }
            return 0;
        }
        case WM_ENABLE:
            model_.enabled = wParam != 0;
            invalidate();
            return 0;
        case SBM_SETPOS: {
            const int old = model_.pos;
            model_.pos = static_cast<int>(wParam);
            model_.clampPos();
            // Here lParam is the redraw flag; for the range there is a separate message,
            // SBM_SETRANGEREDRAW, instead.
            if (lParam) invalidate();
            return old;
        }
        case SBM_GETPOS:
            return model_.pos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
            const int old = model_.pos;
            model_.min = static_cast<int>(wParam);
            // A reversed range collapses to the single value min.
            model_.max = std::max(model_.min, static_cast<int>(lParam));
            model_.clampPos();
            if (message == SBM_SETRANGEREDRAW) invalidate();
            return old;
        }
        case SBM_GETRANGE:
            // Either pointer may be null when the caller wants just one limit.
            if (wParam) *reinterpret_cast<INT*>(wParam) = model_.min;
            if (lParam) *reinterpret_cast<INT*>(lParam) = model_.max;
            return 0;
        case SBM_SETSCROLLINFO: {
            const int p = model_.set(*reinterpret_cast<const SCROLLINFO*>(lParam));
            if (wParam) invalidate();
            return p;
        }
        case SBM_GETSCROLLINFO:
            model_.get(*reinterpret_cast<SCROLLINFO*>(lParam));
            return TRUE;
        case SBM_ENABLE_ARROWS:
            // The model has one flag for the whole bar, so only ESB_DISABLE_BOTH clears it.
            model_.enabled = wParam != ESB_DISABLE_BOTH;
            invalidate();
            return TRUE;
        default:
            return Control::handle(message, wParam, lParam);
        }
    }

    void paint(HDC dc) override
    {
        // The parent is asked as usual, but the answer is not used: the model paints with the
        // system colours.
        ctlColor(WM_CTLCOLORSCROLLBAR, dc);
        if (dead()) return;
        if (QPainter* p = DcPainter(dc)) {
            p->save();
            model_.paint(*p, clientRect(), (style() & SBS_VERT) != 0, drag_.pressed);
            p->restore();
        }
    }

private:
    ScrollBarModel model_;
    ScrollDrag drag_;
};

}  // namespace

// Returns the model of a window's bar, creating a default one at the first request. The reference
// survives later insertions, as std::map does not move its entries, but not the first call made
// after its window is gone.
ScrollBarModel& WindowScrollBar(HWND hwnd, int bar)
{
    auto& bars = windowBars();
    // Bars of windows that are gone are dropped as new ones are asked for.
    for (auto it = bars.begin(); it != bars.end();) it = IsWindow(it->first.first) ? std::next(it) : bars.erase(it);
    return bars[{hwnd, bar}];
}

// The vertical bar a control draws in its own frame (WS_VSCROLL), driven through the same drag.
struct FrameScrollBar::Impl {
    ScrollDrag drag;
};

FrameScrollBar::FrameScrollBar(HWND hwnd) : hwnd_(hwnd), impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
FrameScrollBar::~FrameScrollBar() = default;

// The bar's place relative to the window's top left corner, not the client area's: directly right
// of the client area and equally high. A client area of 100 x 80 starting at (2, 2) with a bar
// width of 17 gives x 102, y 2, 17 x 80.
QRect FrameScrollBar::rect() const
{
    RECT w, c;
    GetWindowRect(hwnd_, &w);
    GetClientRect(hwnd_, &c);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    const int cx = origin.x - w.left, cy = origin.y - w.top;
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    return QRect(cx + c.right, cy, width, c.bottom);
}

void FrameScrollBar::paint()
{
    if (!(GetWindowLongPtr(hwnd_, GWL_STYLE) & WS_VSCROLL)) return;
    // The bar lies outside the client area, so it needs the DC of the whole window, whose origin
    // matches rect.
    HDC dc = GetWindowDC(hwnd_);
    if (QPainter* p = DcPainter(dc)) {
        p->save();
        WindowScrollBar(hwnd_, SB_VERT).paint(*p, rect(), true, impl_->drag.pressed);
        p->restore();
    }
    ReleaseDC(hwnd_, dc);
}

// Takes screen coordinates, as WM_NCLBUTTONDOWN delivers them, and moves them to the window's
// corner to match rect. The window is both owner and target. Returns whether a part that reacts
// was hit.
bool FrameScrollBar::press(LPARAM screenPoint)
{
    RECT w;
    GetWindowRect(hwnd_, &w);
    const QPoint p(GET_X_LPARAM(screenPoint) - w.left, GET_Y_LPARAM(screenPoint) - w.top);
    impl_->drag.press(hwnd_, hwnd_, WM_VSCROLL, nullptr, WindowScrollBar(hwnd_, SB_VERT), rect(), true, p);
    paint();
    return impl_->drag.pressed != ScrollBarModel::None;
}

bool FrameScrollBar::tracking() const { return impl_->drag.pressed != ScrollBarModel::None; }

// Under the capture, WM_MOUSEMOVE brings client coordinates, unlike the press; they go through
// screen coordinates to reach the same origin as rect.
void FrameScrollBar::move(LPARAM clientPoint)
{
    RECT w;
    GetWindowRect(hwnd_, &w);
    POINT pt{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
    ClientToScreen(hwnd_, &pt);
    impl_->drag.move(hwnd_, WM_VSCROLL, nullptr, WindowScrollBar(hwnd_, SB_VERT), rect(), true, QPoint(pt.x - w.left, pt.y - w.top));
}

void FrameScrollBar::timer() { impl_->drag.timer(hwnd_, hwnd_, WM_VSCROLL, nullptr); }

void FrameScrollBar::release()
{
    impl_->drag.release(hwnd_, hwnd_, WM_VSCROLL, nullptr, WindowScrollBar(hwnd_, SB_VERT));
    // Code run by the closing messages may have destroyed the window. Otherwise the bar is painted
    // again without its pressed look.
    if (IsWindow(hwnd_)) paint();
}

UINT_PTR FrameScrollBar::timerId() { return ScrollDrag::kRepeatTimer; }

// Returns true when the message is used up, with its answer in result. On false the caller goes on
// with its own handling; result has been set to 0 even then.
bool FrameScrollBar::handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_NCPAINT:
        // The default handling draws the frame first, so that the bar ends up on top of it.
        result = DefWindowProc(hwnd_, message, wParam, lParam);
        paint();
        return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (wParam != static_cast<WPARAM>(HTVSCROLL)) return false;
        press(lParam);
        return true;
    case WM_TIMER:
        if (wParam != timerId()) return false;
        timer();
        return true;
    case WM_MOUSEMOVE:
        // Without a press in progress, moves and releases belong to the control's own mouse
        // handling.
        if (!tracking()) return false;
        move(lParam);
        return true;
    case WM_LBUTTONUP:
        if (!tracking()) return false;
        release();
        return true;
    default:
        return false;
    }
}

// Sets the bar for a list of count rows with page of them visible and top as the first. With 50
// rows and a page of 10 the highest top is 49 - 10 + 1 = 40, which shows the last row at the
// bottom.
void FrameScrollBar::setRows(int count, int page, int top, bool always)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = std::max(0, count - 1);
    info.nPage = static_cast<UINT>(page);
    info.nPos = top;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    // Rows that exactly fill the page need no bar, unless always keeps it there.
    const bool needed = always || count > page;
    if (needed != ((GetWindowLongPtr(hwnd_, GWL_STYLE) & WS_VSCROLL) != 0)) ShowScrollBar(hwnd_, SB_VERT, needed);
}

// Works out the new first row from a WM_VSCROLL wParam without limiting it: SB_LINEUP at 0 gives
// -1, and SB_BOTTOM gives count, beyond the last full page. The caller has to bring it back into
// range.
int FrameScrollBar::scrolledTop(WPARAM code, int top, int page, int count)
{
    switch (LOWORD(code)) {
    case SB_LINEUP: return top - 1;
    case SB_LINEDOWN: return top + 1;
    case SB_PAGEUP: return top - page;
    case SB_PAGEDOWN: return top + page;
    case SB_THUMBTRACK:
    // The cast restores the sign of the 16-bit position, so rows up to 32767 come through
    // unchanged.
    case SB_THUMBPOSITION: return static_cast<short>(HIWORD(code));
    case SB_TOP: return 0;
    case SB_BOTTOM: return count;
    default: return top;
    }
}

// CS_DBLCLKS turns a quick second click into WM_LBUTTONDBLCLK, which the control treats as another
// press.
void RegisterScrollBarClass() { RegisterControlClass(WC_SCROLLBAR, &ControlProc<ScrollBar>, CS_DBLCLKS); }

}  // namespace ui::ctl

using ui::ctl::WindowScrollBar;

namespace {

// With SB_CTL the handle is the scroll-bar control itself, not the window that contains it.
bool isControl(HWND hwnd, int bar) { return bar == SB_CTL && IsWindow(hwnd); }

void redrawBar(HWND hwnd)
{
    // A window's own bar lives in its frame: the frame is drawn again.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

}  // namespace

// Returns the position actually in force after the limits are applied, or 0 when info is null or
// the window does not exist.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info || !IsWindow(hwnd)) return 0;
    if (isControl(hwnd, bar)) return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(info)));
    const int pos = WindowScrollBar(hwnd, bar).set(*info);
    if (redraw) redrawBar(hwnd);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!info || !IsWindow(hwnd)) return FALSE;
    if (isControl(hwnd, bar)) return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    // Asking about a bar that was never set creates its model and reports the defaults.
    WindowScrollBar(hwnd, bar).get(*info);
    return TRUE;
}

// The old position is read before the change, because SetScrollInfo returns the new one.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    SCROLLINFO get;
    get.fMask = SIF_POS;
    GetScrollInfo(hwnd, bar, &get);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return get.nPos;
}

// 0 also stands for failure; GetScrollInfo tells the two apart.
int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

// Only the range is named in the mask, so the page stays unless the position limits require a
// change to pos, which clampPos makes in set.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return IsWindow(hwnd);
}

// On failure neither output is written; on success either pointer may be null.
BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!GetScrollInfo(hwnd, bar, &info)) return FALSE;
    if (minPos) *minPos = info.nMin;
    if (maxPos) *maxPos = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (!IsWindow(hwnd)) return FALSE;
    // The control is a window of its own and is shown or hidden as such; the bars of a window are
    // style bits.
    if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    DWORD bits = 0;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    const DWORD next = show ? (style | bits) : (style & ~bits);
    // An unchanged style skips the frame update. After a change, SWP_FRAMECHANGED makes the window
    // work out its client area again, since the bar takes or returns space; the other flags leave
    // size, place, order and activation alone.
    if (next != style) {
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(next));
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

// SB_BOTH changes both models. The flag only affects layout and colours held there, so the frame
// is redrawn to show it.
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    if (!IsWindow(hwnd)) return FALSE;
    if (static_cast<int>(bar) == SB_CTL) return static_cast<BOOL>(SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
    if (bar == SB_VERT || bar == SB_BOTH) WindowScrollBar(hwnd, SB_VERT).enabled = arrows != ESB_DISABLE_BOTH;
    if (bar == SB_HORZ || bar == SB_BOTH) WindowScrollBar(hwnd, SB_HORZ).enabled = arrows != ESB_DISABLE_BOTH;
    redrawBar(hwnd);
    return TRUE;
}
