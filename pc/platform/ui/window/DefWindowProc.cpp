// What a window does with a message its own procedure leaves alone.
#include "gdi/Gdi.h"
#include "window/DeviceContext.h"
#include "window/HostWidget.h"
#include "window/WindowSystem.h"

#include <cstring>

namespace ui {

namespace {

// Copies at most size - 1 bytes without cutting a UTF-8 character in two.
int copyText(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    // When the text is cut, n moves back while the first byte left out is a continuation byte.
    // With the bytes 61 C3 A9 and size 3, n starts at 2, finds A9, drops to 1, finds C3 and stops,
    // so only 61 is copied.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    // The count leaves out the terminating zero.
    return static_cast<int>(n);
}

QColor sysColour(int index)
{
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Edges, frames and a child window's caption bar.
void paintNonClient(Window* w)
{
    WindowSystem& s = ws();
    const QMargins m = s.insets(w);
    if (m.isNull()) return;
    HDC dc = GetWindowDC(w->handle);
    QPainter* p = DcPainter(dc);
    if (p) {
        // What is left to paint, in window coordinates. Each step below takes its strip off r, so
        // the order runs from the outer edge inwards.
        QRect r(0, 0, w->rect.width(), w->rect.height());
        const QRect client = s.clientRectLocal(w);
        // Draws width nested one-pixel rings, top and left in tl, bottom and right in br,
        // shrinking r after each. It stops once r is too small to hold a ring.
        auto frame = [&](int width, const QColor& tl, const QColor& br) {
            for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
                p->setPen(tl);
                p->drawLine(r.left(), r.top(), r.right() - 1, r.top());
                p->drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
                p->setPen(br);
                p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
                p->drawLine(r.right(), r.top(), r.right(), r.bottom());
                r.adjust(1, 1, -1, -1);
            }
        };
        // WS_CAPTION consists of two bits, one of them WS_BORDER, so both must be compared. A
        // top-level window with a caption gets its frame from the host, and only the inner edges
        // are painted here.
        const bool hostFrame = !w->parent && (w->style & WS_CAPTION) == WS_CAPTION;
        if (!hostFrame) {
            if (w->style & (WS_THICKFRAME | WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
                // The two edge rings take 2 pixels and the face colour fills the rest: 4 gives 1 +
                // 1 + 2, 3 gives 1 + 1 + 1.
                const int width = (w->style & WS_THICKFRAME) ? 4 : 3;
                frame(1, sysColour(COLOR_3DLIGHT), sysColour(COLOR_3DDKSHADOW));
                frame(1, sysColour(COLOR_BTNHIGHLIGHT), sysColour(COLOR_BTNSHADOW));
                frame(width - 2, sysColour(COLOR_BTNFACE), sysColour(COLOR_BTNFACE));
            } else if (w->style & WS_BORDER) {
                frame(1, sysColour(COLOR_WINDOWFRAME), sysColour(COLOR_WINDOWFRAME));
            }
            if ((w->style & WS_CAPTION) == WS_CAPTION) {
                const QRect bar(r.left(), r.top(), r.width(), 19);
                // The active window is a top-level one, so a child's caption is coloured by
                // whether its top-level window is active.
                p->fillRect(bar, sysColour(s.active == s.topOf(w)->handle ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
                p->setPen(sysColour(COLOR_CAPTIONTEXT));
                p->drawText(bar.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(w->text));
                // Moves r below the caption so that the client edge is drawn under the bar and not
                // around it.
                r.setTop(r.top() + 19);
            }
        }
        if (w->exStyle & WS_EX_CLIENTEDGE) {
            frame(1, sysColour(COLOR_BTNSHADOW), sysColour(COLOR_BTNHIGHLIGHT));
            frame(1, sysColour(COLOR_3DDKSHADOW), sysColour(COLOR_3DLIGHT));
        }
        if (w->exStyle & WS_EX_STATICEDGE) frame(1, sysColour(COLOR_BTNSHADOW), sysColour(COLOR_BTNHIGHLIGHT));
        // Scroll bar areas belong to the scroll bar code; until it paints them they show the face colour.
        if (w->style & WS_VSCROLL) p->fillRect(QRect(client.right() + 1, client.top(), 17, client.height()), sysColour(COLOR_SCROLLBAR));
        if (w->style & WS_HSCROLL) p->fillRect(QRect(client.left(), client.bottom() + 1, client.width(), 17), sysColour(COLOR_SCROLLBAR));
    }
    ReleaseDC(w->handle, dc);
}

LRESULT hitTestDefault(Window* w, LPARAM lParam)
{
    WindowSystem& s = ws();
    const QPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Turns the screen point into one measured from the window's own corner, the system
    // clientRectLocal answers in.
    const QPoint p = screen - s.surfaceOrigin(w) - s.surfaceRect(w).topLeft();
    const QRect all(0, 0, w->rect.width(), w->rect.height());
    if (!all.contains(p)) return HTNOWHERE;
    const QRect client = s.clientRectLocal(w);
    if (client.contains(p)) return HTCLIENT;
    // Each bar reaches only as far as the client area does along its length, so the corner where
    // two bars meet matches neither and ends as HTBORDER.
    if ((w->style & WS_VSCROLL) && p.x() > client.right() && p.y() >= client.top() && p.y() <= client.bottom()) return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && p.y() > client.bottom() && p.x() >= client.left() && p.x() <= client.right()) return HTHSCROLL;
    // Only child windows have a caption painted here; everything above their client area counts as
    // caption, the border included.
    if ((w->style & WS_CAPTION) == WS_CAPTION && w->parent && p.y() < client.top()) return HTCAPTION;
    return HTBORDER;
}

}  // namespace

}  // namespace ui

using namespace ui;

// Handles one message for a live window and answers 0 for an unknown handle. Messages sent from
// here run application code that may destroy the window, so w must be looked up again before it is
// used after such a call.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A name can be a resource number packed into the pointer, which must not be read as a
        // string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        if (w->top && w->top->widget) w->top->widget->syncFromWindow();
        // Zero would make the creation fail.
        return TRUE;
    }
    case WM_SETTEXT: {
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (w->top && w->top->widget) w->top->widget->syncFromWindow();
        // A child's caption is painted by paintNonClient, so new text needs a frame redraw; a
        // top-level title reaches the host through the sync above.
        if (w->parent && (w->style & WS_CAPTION) == WS_CAPTION) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        return TRUE;
    }
    case WM_GETTEXT:
        return copyText(w->text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        // Counts bytes of UTF-8, not characters, and leaves out the terminator.
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETICON: {
        // A reference, so the old icon has to be read before the slot is overwritten. Any wParam
        // other than ICON_BIG means the small icon.
        HICON& slot = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
        const HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        if (w->top && w->top->widget) w->top->widget->syncFromWindow();
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF063 is handled as 0xF060, SC_CLOSE.
        switch (wParam & 0xFFF0) {
        // Sent as a message, so the window's own procedure can turn the close down before the
        // default destroys it.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // 0x2000 in the high word is bit 29 of lParam, set while Alt is held. The close goes to
        // the root window, so Alt+F4 works with the focus in a child.
        if (wParam == VK_F4 && (HIWORD(lParam) & 0x2000))
            SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls->background;
        // Zero reports that the background was not erased.
        if (!brush) return 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Beginning and ending the paint with nothing between validates the update region; without
        // it the window would be asked to paint again and again.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCPAINT:
        paintNonClient(w);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;  // the host draws top-level captions; nothing of ours changes with activation
    case WM_NCHITTEST:
        return hitTestDefault(w, lParam);
    case WM_SETCURSOR:
        // Parents are asked first, up the chain, and a nonzero answer from one ends the search.
        if (w->isChild() && SendMessage(w->parent->handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
        // Asked on behalf of a child under the pointer: the child's own class cursor decides (an
        // edit's text cursor), unless a parent chose one itself.
        if (reinterpret_cast<HWND>(wParam) != hwnd) return FALSE;
        if (LOWORD(lParam) == HTCLIENT) {
            // The parent's handler may have destroyed this window, so it is looked up again.
            w = s.find(hwnd);
            if (w && w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
            return FALSE;
        }
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return FALSE;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // Climbs from parent to parent until a procedure handles the wheel or a window that is no
        // child is reached.
        if (w->isChild()) return SendMessage(w->parent->handle, message, wParam, lParam);
        return 0;
    case WM_MOUSEACTIVATE:
        if (w->isChild()) {
            const LRESULT r = SendMessage(w->parent->handle, message, wParam, lParam);
            // A parent's nonzero answer wins; zero leaves the default, which is to activate.
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // A nonzero high word means the window is minimized, and then it takes no focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            const HWND f = GetFocus();
            // Focus already on the window or inside it stays put, so activation does not pull it
            // from a child control.
            if (f != hwnd && !IsChild(hwnd, f)) SetFocus(hwnd);
        }
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp) return 0;
        const QRect client = s.clientRectLocal(w);
        // The flags are negative: SWP_NOSIZE missing means the size changed. A changed frame can
        // alter the client area at an unchanged window size, so it sends WM_SIZE too.
        if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED)) {
            const WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
        }
        // The WM_SIZE handler may have destroyed the window.
        w = s.find(hwnd);
        if (w && !(wp->flags & SWP_NOMOVE)) {
            const QPoint o = w->rect.topLeft() + client.topLeft();
            // The WORD casts keep negative positions intact within 16 bits: -5 travels as 0xFFFB
            // and GET_X_LPARAM reads it back as -5.
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(o.x()), static_cast<WORD>(o.y())));
        }
        return 0;
    }
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The button message carries client coordinates, WM_CONTEXTMENU screen coordinates.
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        return 0;
    }
    case WM_CONTEXTMENU:
        // wParam is passed on unchanged, so a parent still learns which window was clicked.
        if (w->isChild()) SendMessage(w->parent->handle, message, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        // The brush matches the background colour set on the context, so the cells behind the text
        // blend with the filled area.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_SETREDRAW:
        // Redrawing off takes the window out of painting without hiding it from the application's
        // point of view; the caller invalidates when it turns redrawing back on.
        if (wParam) w->style |= WS_VISIBLE;
        else w->style &= ~WS_VISIBLE;
        // Visibility decides what each window covers, so areas worked out before the style changed
        // no longer hold.
        s.touchGeometry();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null procedure falls back to the default handling.
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}
