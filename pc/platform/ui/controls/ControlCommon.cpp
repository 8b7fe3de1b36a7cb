// The state behind every standard control and the helpers the controls share.
#include "controls/ControlCommon.h"

#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "window/DeviceContext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace ui::ctl {

// Runs the messages of a standard control on its state object and gives the controls their shared
// answers, parent notices, text measuring and drawing helpers. A message enters dispatch(), which
// counts nesting and calls the virtual handle(); the base version stores the font and turns
// WM_PAINT into a paint() call. While painting, a control asks its parent for colours through
// fillBackground(), then draws with its own font or the default one. Notices are sent
// synchronously, so parent code can run, and even destroy the control, in the middle of these
// calls.
LRESULT dispatch(Control* c, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages nest: when a WM_CHAR sends a notice whose handler destroys the window, WM_NCDESTROY
    // arrives at depth 2. That inner call drops the count to 1 and leaves the object alone; the
    // delete comes when the outer message brings it to 0.
    ++c->depth_;
    LRESULT r;
    if (message == WM_NCDESTROY) {
        r = ::DefWindowProc(hwnd, message, wParam, lParam);
        // With the slot cleared, ControlProc passes later messages of this window straight to
        // DefWindowProc instead of to an object about to go.
        SetWindowLongPtr(hwnd, 0, 0);
        c->dead_ = true;
    } else {
        r = c->handle(message, wParam, lParam);
    }
    if (--c->depth_ == 0 && c->dead_) delete c;
    return r;
}

LRESULT Control::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        paint(dc);
        // Reached even when paint() gave up on a destroyed control; hwnd_ can still be read
        // because dispatch() holds the object until this message returns.
        EndPaint(hwnd_, &ps);
        return 0;
    }
    default:
        return defaultProc(message, wParam, lParam);
    }
}

QRect Control::clientRect() const
{
    RECT r;
    GetClientRect(hwnd_, &r);
    return ToQ(r);
}

namespace {

// The font given with WM_SETFONT, else the default GUI font (Arial 8 at 96 DPI).
const gdi::Font* fontOf(HFONT given)
{
    HGDIOBJ__* o = given ? gdi::lookup(given) : nullptr;
    // A handle that finds nothing, or finds another kind of object, falls back like a null one.
    if (!o || o->kind != gdi::Kind::Font) o = gdi::lookup(GetStockObject(DEFAULT_GUI_FONT));
    return o && o->kind == gdi::Kind::Font ? static_cast<const gdi::Font*>(o) : nullptr;
}

}  // namespace

const gdi::Font* Control::gdiFont() const { return fontOf(font_); }

QFont Control::font() const
{
    if (const gdi::Font* f = fontOf(font_)) return f->qfont;
    return QFont(QStringLiteral("Arial"));
}

void Control::drawTextLine(QPainter& p, const QRect& r, int flags, const QString& text) const
{
    if (const gdi::Font* f = fontOf(font_)) {
        gdi::DrawTextLine(p, *f, r, flags, text);
        return;
    }
    p.setFont(font());
    p.drawText(r, flags, text);
}

QRect Control::textLineBounds(QPainter& p, const QRect& r, int flags, const QString& text) const
{
    if (const gdi::Font* f = fontOf(font_)) return gdi::TextLineBounds(p, *f, r, flags, text);
    p.setFont(font());
    return p.boundingRect(r, flags, text);
}

int Control::textAdvance(const QString& text) const
{
    if (const gdi::Font* f = fontOf(font_)) return gdi::TextAdvance(*f, text);
    return QFontMetrics(font()).horizontalAdvance(text);
}

std::string Control::text() const
{
    const int n = GetWindowTextLength(hwnd_);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    const int got = GetWindowText(hwnd_, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
    return s;
}

void Control::command(WORD code)
{
    HWND p = noticeTarget();
    if (p) SendMessage(p, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id()), code), reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT Control::notify(NMHDR& hdr, UINT code)
{
    hdr.hwndFrom = hwnd_;
    hdr.idFrom = static_cast<UINT_PTR>(id());
    hdr.code = code;
    HWND p = noticeTarget();
    // No parent counts as the answer 0, which vetoes nothing. hdr may be the head of a larger
    // structure that the handler reads or fills through the same pointer.
    return p ? SendMessage(p, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

HBRUSH Control::ctlColor(UINT message, HDC dc)
{
    HWND p = noticeTarget();
    LRESULT r = p ? SendMessage(p, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)) : 0;
    // The handler may have destroyed the window, so the default is asked only while it still
    // exists; otherwise the brush stays null.
    if (!r && IsWindow(hwnd_)) r = ::DefWindowProc(hwnd_, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_));
    return reinterpret_cast<HBRUSH>(r);
}

bool Control::fillBackground(UINT message, HDC dc)
{
    HBRUSH brush = ctlColor(message, dc);
    if (dead()) return false;
    RECT whole = FromQ(clientRect());
    FillRect(dc, &whole, brush);
    return true;
}

void RegisterControlClass(const char* name, WNDPROC proc, UINT classStyle, LPCTSTR cursor)
{
    WNDCLASS probe;
    if (GetClassInfo(nullptr, name, &probe)) return;
    WNDCLASS wc;
    wc.style = classStyle | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

QColor FromColorRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
QColor SysColour(int index) { return FromColorRef(GetSysColor(index)); }

QColor TextColourOf(HDC dc, const QColor& fallback)
{
    const COLORREF c = GetTextColor(dc);
    return c == CLR_INVALID ? fallback : FromColorRef(c);
}


QString ToQ(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }
std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }
// A RECT ends one past its last pixel while QRect::right() and bottom() name the last pixel: {0,
// 0, 10, 5} becomes right 9, bottom 4, still 10 wide and 5 high. FromQ adds the 1 back.
QRect ToQ(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
RECT FromQ(const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

void DrawEdge3D(QPainter& p, const QRect& r, bool sunken)
{
    if (r.width() < 2 || r.height() < 2) return;
    const QColor light = SysColour(COLOR_3DHIGHLIGHT), shadow = SysColour(COLOR_3DSHADOW);
    const QColor dark = SysColour(COLOR_3DDKSHADOW), face = SysColour(COLOR_3DLIGHT);
    auto frame = [&p](const QRect& q, const QColor& topLeft, const QColor& bottomRight) {
        // The top and left strips stop one pixel short, leaving the top-right and bottom-left
        // corners to the other two strips: at width 10 the top covers columns 0 to 8.
        p.fillRect(QRect(q.left(), q.top(), q.width() - 1, 1), topLeft);
        p.fillRect(QRect(q.left(), q.top(), 1, q.height() - 1), topLeft);
        p.fillRect(QRect(q.left(), q.bottom(), q.width(), 1), bottomRight);
        p.fillRect(QRect(q.right(), q.top(), 1, q.height()), bottomRight);
    };
    if (sunken) {
        frame(r, shadow, light);
        frame(r.adjusted(1, 1, -1, -1), dark, face);
    } else {
        frame(r, light, dark);
        frame(r.adjusted(1, 1, -1, -1), face, shadow);
    }
}

void DrawFocus(QPainter& p, const QRect& r)
{
    p.save();
    QPen pen(SysColour(COLOR_WINDOWTEXT));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

QSize BitmapSize(HGDIOBJ bitmap)
{
    BITMAP bm;
    if (!bitmap || GetObject(bitmap, sizeof bm, &bm) == 0) return {};
    return QSize(bm.bmWidth, bm.bmHeight);
}

QSize DrawBitmap(HDC dc, HGDIOBJ bitmap, QPoint at, bool centreIn, const QRect& box)
{
    const QSize size = BitmapSize(bitmap);
    if (size.isEmpty()) return size;
    // Centring replaces the point passed in. In a 20-wide box starting at 5, a 16-wide bitmap
    // lands at 7 and a 22-wide one at 4, outside the box.
    if (centreIn) at = QPoint(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, at.x(), at.y(), size.width(), size.height(), memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    return size;
}

QString StripMnemonic(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            // Both characters of a pair are consumed, so "A&&B&C" gives "A&BC"; a lone marker at
            // the very end is dropped.
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

}  // namespace ui::ctl
