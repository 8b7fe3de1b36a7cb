// What the standard controls share: the per-window state object behind each control, the window
// procedure that owns it, the notices to the parent and the painting helpers. Internal to the
// platform layer; application code uses the class-library wrappers (Controls.h, CommonControls.h).
//
// Each control window keeps a pointer to its state in its first extra bytes. The state is made at
// WM_NCCREATE and freed after WM_NCDESTROY; when a handler of the parent destroys the control while
// the control is still inside one of its own messages, freeing waits until that message returns
// (check dead() after sending anything to the parent).
#pragma once

#include "window/WindowApi.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

class QPainter;

namespace ui::gdi {
struct Font;
}

namespace ui::ctl {

class Control {
public:
    explicit Control(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Handles one message; the base answers the font messages, paints through paint() (a control
    // fills its whole client area, so nothing is erased first) and passes the rest to DefWindowProc.
    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void paint(HDC) {}

    HWND hwnd() const { return hwnd_; }
    bool dead() const { return dead_; }
    DWORD style() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd_, GWL_STYLE)); }
    int id() const { return GetDlgCtrlID(hwnd_); }
    HWND parent() const { return GetParent(hwnd_); }
    // Where command(), notify() and ctlColor() go: the parent.
    virtual HWND noticeTarget() const { return parent(); }
    QRect clientRect() const;
    QFont font() const;
    HFONT fontHandle() const { return font_; }
    // The drawing layer's font behind font() (null when there is none at all).
    const gdi::Font* gdiFont() const;
    // One line of text in the control's font as QPainter::drawText(r, flags, text) draws it, from
    // a layout kept for the font and text (see gdi::DrawTextLine), and its bounds and advance.
    void drawTextLine(QPainter& p, const QRect& r, int flags, const QString& text) const;
    QRect textLineBounds(QPainter& p, const QRect& r, int flags, const QString& text) const;
    int textAdvance(const QString& text) const;
    bool focused() const { return GetFocus() == hwnd_; }
    bool enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
    std::string text() const;
    void invalidate() { InvalidateRect(hwnd_, nullptr, TRUE); }

    // WM_COMMAND (id, code) sent to the parent.
    void command(WORD code);
    // WM_NOTIFY to the parent with hdr filled in; returns the parent's answer.
    LRESULT notify(NMHDR& hdr, UINT code);
    // Asks the parent for the colours of a WM_CTLCOLOR* kind; falls back on the default answer.
    HBRUSH ctlColor(UINT message, HDC dc);
    // Asks for the colours and fills the client area with the brush; false when the parent's
    // handler destroyed the control.
    bool fillBackground(UINT message, HDC dc);

    LRESULT defaultProc(UINT message, WPARAM wParam, LPARAM lParam) { return ::DefWindowProc(hwnd_, message, wParam, lParam); }

private:
    template <class T> friend LRESULT CALLBACK ControlProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT dispatch(Control* c, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_;
    HFONT font_ = nullptr;
    int depth_ = 0;
    bool dead_ = false;
};

// Runs one message on the control's state, freeing it after WM_NCDESTROY once no message of the
// control is running any more.
LRESULT dispatch(Control* c, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

template <class T>
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE && GetWindowLongPtr(hwnd, 0) == 0)
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(static_cast<Control*>(new T(hwnd))));
    auto* c = reinterpret_cast<Control*>(GetWindowLongPtr(hwnd, 0));
    if (!c) return ::DefWindowProc(hwnd, message, wParam, lParam);
    return dispatch(c, hwnd, message, wParam, lParam);
}

// Registers one control class (extra bytes for the state pointer); a second call does nothing.
void RegisterControlClass(const char* name, WNDPROC proc, UINT classStyle, LPCTSTR cursor = IDC_ARROW);

QColor FromColorRef(COLORREF c);
QColor SysColour(int index);
// The text colour a WM_CTLCOLOR* answer left in dc (fallback when the parent set none).
QColor TextColourOf(HDC dc, const QColor& fallback);
QString ToQ(const std::string& utf8);
inline QString ToQ(const char* utf8) { return QString::fromUtf8(utf8 ? utf8 : ""); }
std::string FromQ(const QString& s);
QRect ToQ(const RECT& r);
RECT FromQ(const QRect& r);

// Classic 3D edges inside r: raised (button at rest) or sunken (pressed, edit field).
void DrawEdge3D(QPainter& p, const QRect& r, bool sunken);
// Dotted focus rectangle.
void DrawFocus(QPainter& p, const QRect& r);
// Draws a bitmap (HBITMAP of the drawing layer) into dc with its top-left corner at (x, y); returns
// its size (empty for no bitmap).
QSize DrawBitmap(HDC dc, HGDIOBJ bitmap, QPoint at, bool centreIn = false, const QRect& box = {});
QSize BitmapSize(HGDIOBJ bitmap);
// Removes single '&' markers (a doubled one stays as '&'); the marked letter is not underlined.
QString StripMnemonic(const QString& s);

// Shared by list boxes and combo boxes: index checks and the answer for a missing item.
inline bool ValidIndex(WPARAM i, std::size_t count) { return static_cast<std::size_t>(static_cast<int>(i)) < count && static_cast<int>(i) >= 0; }

}  // namespace ui::ctl

namespace ui::ctl {

// The geometry and state of one scroll bar (the control, or a window's own bar): the parts a
// point falls on, the thumb's place for a position and the position for a thumb place.
struct ScrollBarModel {
    enum Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool enabled = true;

    int maxPos() const;  // the highest position the thumb can take
    void clampPos() { pos = std::clamp(pos, min, std::max(min, maxPos())); }
    // Arrow length, thumb start and thumb length along a bar of the given length.
    int arrow(int length, int thickness) const;
    std::pair<int, int> thumb(int length, int thickness) const;
    Part hit(const QRect& bar, bool vertical, QPoint p) const;
    // The position for a thumb whose start is at offset along the bar.
    int posForThumb(const QRect& bar, bool vertical, int offset) const;
    void paint(QPainter& p, const QRect& bar, bool vertical, Part pressed) const;
    // The WM_HSCROLL/WM_VSCROLL code for a press on a part.
    static UINT codeFor(Part part);
    void get(SCROLLINFO& info) const;
    // Takes the fields of info its mask names; returns the new position.
    int set(const SCROLLINFO& info);
};

// The bars of ordinary windows (WS_HSCROLL, WS_VSCROLL): kept per window and bar.
ScrollBarModel& WindowScrollBar(HWND hwnd, int bar);

// The vertical bar (WS_VSCROLL) a control draws in its own frame and drives itself: the control
// calls paint() after the default WM_NCPAINT, press() for WM_NCLBUTTONDOWN on HTVSCROLL, and
// move(), release() and timer() while tracking(). The bar sends WM_VSCROLL to the control.
class FrameScrollBar {
public:
    explicit FrameScrollBar(HWND hwnd);
    ~FrameScrollBar();
    FrameScrollBar(const FrameScrollBar&) = delete;
    FrameScrollBar& operator=(const FrameScrollBar&) = delete;
    QRect rect() const;  // window coordinates
    // The frame and mouse messages of the bar (WM_NCPAINT, WM_NCLBUTTONDOWN on HTVSCROLL, its timer,
    // moves and the release while tracking); true with the result when the bar took the message.
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The first visible row after a WM_VSCROLL code (top clamping is the caller's).
    static int scrolledTop(WPARAM code, int top, int page, int count);
    // Rows of a list behind the bar: the first visible row kept inside [0, count - page], the row
    // to start at so that row i shows, and the bar set to the rows (shown only when they do not
    // all fit, unless always).
    static int clampTop(int top, int count, int page) { return std::clamp(top, 0, std::max(0, count - page)); }
    static int topShowing(int i, int top, int page) { return i < top ? i : i >= top + page ? i - page + 1 : top; }
    void setRows(int count, int page, int top, bool always);
    void paint();
    bool press(LPARAM screenPoint);
    bool tracking() const;
    void move(LPARAM clientPoint);
    void release();
    void timer();
    static UINT_PTR timerId();

private:
    struct Impl;
    HWND hwnd_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui::ctl
