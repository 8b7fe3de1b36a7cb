// The button control: push, default push, check box, radio button, three-state, group box and
// owner-drawn buttons.
//
// Mouse: a press takes the focus and the capture and shows the button pushed while the pointer is
// over it; BN_CLICKED comes only for a release inside (after the capture is released and, for the
// automatic kinds, after the check state changed). The space bar does the same from the keyboard.
// Owner-drawn buttons ask the parent for colours (WM_CTLCOLORBTN) and then send WM_DRAWITEM with
// their state: ODA_DRAWENTIRE when painted, ODA_SELECT when pushed or released, ODA_FOCUS when
// the focus comes or goes.
#include "controls/ControlCommon.h"
#include "controls/Controls.h"
#include "window/DeviceContext.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace ui::ctl {
namespace {

// The kinds are numbers packed in the low style bits, not flags, so they are masked out and
// compared whole.
DWORD kindOf(DWORD style) { return style & BS_TYPEMASK; }
bool isRadio(DWORD k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }
bool isPush(DWORD k) { return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_USERBUTTON || k == BS_PUSHBOX; }

// Input handlers decide whether the button is held (tracking_ or spaceDown_), setPushed() changes
// the look, and click() changes the check state and tells the parent. Parent code run by a notice
// or an owner-draw message may destroy the window, so dead() is tested before work goes on.
class Button : public Control {
public:
    using Control::Control;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Read from the window style at each call, so a BM_SETSTYLE takes effect without any copy to
    // update.
    DWORD kind() const { return kindOf(style()); }
    void setPushed(bool on);
    void release(bool click);
    void click();
    void uncheckGroupSiblings();
    void paint(HDC dc) override { paintAs(dc, ODA_DRAWENTIRE); }
    void paintAs(HDC dc, UINT action);
    void paintPush(QPainter& p, const QRect& r, const QString& text);
    void paintCheck(QPainter& p, const QRect& r, const QString& text, const QColor& textColour);
    void paintGroup(QPainter& p, const QRect& r, const QString& text, const QColor& textColour, HDC dc, HBRUSH brush);
    void drawNow(UINT action);
    UINT ownerState() const;

    // Holds 0 unchecked, 1 checked or 2 indeterminate; click() and BM_GETSTATE rely on these
    // numbers.
    UINT check_ = BST_UNCHECKED;
    // Assigned in setPushed() alone, so each change is also redrawn.
    bool pushed_ = false;
    bool tracking_ = false;  // left button held on the button (capture)
    // The space bar went down here and its release is still awaited. Losing the focus clears it,
    // so a key-up that arrives later does not click.
    bool spaceDown_ = false;
    // Handle from BM_SETIMAGE. The button does not delete it; the previous one goes back to the
    // caller.
    HGDIOBJ image_ = nullptr;
    QRect bitmapAt_;  // where a BS_BITMAP push button shows its bitmap
};

LRESULT Button::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE: {
        const DWORD k = kind();
        if (k == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (k == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        // uncheckGroupSiblings() asks its siblings for this flag to find the radio buttons among
        // them.
        if (isRadio(k)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (k == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    case WM_NCHITTEST:
        // Lets the mouse reach the controls that lie under the frame's rectangle.
        if (kind() == BS_GROUPBOX) return HTTRANSPARENT;
        return defaultProc(message, wParam, lParam);
    case WM_ENABLE:
        invalidate();
        return 0;
    case WM_SETTEXT: {
        LRESULT r = defaultProc(message, wParam, lParam);
        invalidate();
        return r;
    }
    case WM_LBUTTONDBLCLK:
        // The second press of a quick pair arrives as a double-click. These kinds report it and do
        // not start tracking, so the button-up that follows gives no BN_CLICKED. The others fall
        // through and treat it as a normal press, so each quick click counts.
        if (isRadio(kind()) || kind() == BS_OWNERDRAW || (style() & BS_NOTIFY)) {
            command(BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (kind() == BS_GROUPBOX) return 0;
        if (!focused()) SetFocus(hwnd());
        // SetFocus runs the focus handlers of both windows, and their notices may have destroyed
        // this button.
        if (dead()) return 0;
        SetCapture(hwnd());
        tracking_ = true;
        setPushed(true);
        return 0;
    case WM_MOUSEMOVE:
        // With the capture, positions outside the client area arrive too, and the signed macros
        // keep them negative: at x = -3 the button pops up, and it goes down again when the
        // pointer returns.
        if (tracking_) setPushed(clientRect().contains(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
        if (tracking_) release(clientRect().contains(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. Losing it to another window cancels the
        // press without a click.
        if (tracking_ && reinterpret_cast<HWND>(lParam) != hwnd()) {
            tracking_ = false;
            setPushed(false);
        }
        return 0;
    case WM_KEYDOWN:
        // The space bar is ignored while the mouse holds the button. Auto-repeat does no harm,
        // since setPushed() returns when nothing changes.
        if (wParam == VK_SPACE && !tracking_ && kind() != BS_GROUPBOX) {
            spaceDown_ = true;
            setPushed(true);
            return 0;
        }
        return defaultProc(message, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && spaceDown_) {
            spaceDown_ = false;
            // Read before setPushed(false) clears it. If BM_SETSTATE has popped the button up in
            // the meantime, the release does not click.
            const bool wasPushed = pushed_;
            setPushed(false);
            if (wasPushed && !dead()) click();
            return 0;
        }
        return defaultProc(message, wParam, lParam);
    case WM_SETFOCUS:
        if (kind() == BS_OWNERDRAW) drawNow(ODA_FOCUS);
        else invalidate();
        if (style() & BS_NOTIFY) command(BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        spaceDown_ = false;
        if (tracking_) {
            // Cleared before ReleaseCapture so that the WM_CAPTURECHANGED it causes finds nothing
            // to cancel.
            tracking_ = false;
            if (GetCapture() == hwnd()) ReleaseCapture();
        }
        if (pushed_) setPushed(false);
        if (kind() == BS_OWNERDRAW) drawNow(ODA_FOCUS);
        else invalidate();
        if (style() & BS_NOTIFY) command(BN_KILLFOCUS);
        return 0;
    case BM_GETCHECK:
        return check_;
    case BM_SETCHECK: {
        UINT v = static_cast<UINT>(wParam) & 3;
        // Kinds without a third state store indeterminate as checked: a wParam of 2 on a plain
        // check box becomes 1. No notice is sent and no sibling is unchecked here.
        if (v == BST_INDETERMINATE && kind() != BS_3STATE && kind() != BS_AUTO3STATE) v = BST_CHECKED;
        if (v != check_) {
            check_ = v;
            invalidate();
        }
        return 0;
    }
    case BM_GETSTATE:
        // The check state fills the low two bits and the flags lie above: checked, pushed and
        // focused gives 1 + 4 + 8 = 13.
        return check_ | (pushed_ ? BST_PUSHED : 0) | (focused() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        setPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // The button's own styles are in the low word, and the high word keeps the window's WS_
        // bits: 0x50010000 with wParam 1 becomes 0x50010001, a default push button.
        const DWORD s = (style() & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
        SetWindowLongPtr(hwnd(), GWL_STYLE, static_cast<LONG_PTR>(s));
        if (LOWORD(lParam)) invalidate();
        return 0;
    }
    case BM_CLICK:
        // Clicks directly, without showing the button pushed. A disabled button ignores it.
        if (enabled()) click();
        return 0;
    case BM_SETIMAGE: {
        HGDIOBJ old = image_;
        image_ = reinterpret_cast<HGDIOBJ>(lParam);
        invalidate();
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(image_);
    default:
        return Control::handle(message, wParam, lParam);
    }
}

// Single gate for the pushed look. Returning early on no change means an owner-drawn button gets
// one ODA_SELECT per change, however many mouse moves arrive. That drawing runs parent code at
// once, so callers must test dead() afterwards.
void Button::setPushed(bool on)
{
    if (on == pushed_) return;
    pushed_ = on;
    if (kind() == BS_OWNERDRAW) drawNow(ODA_SELECT);
    else invalidate();
}

void Button::release(bool inside)
{
    // Must come before ReleaseCapture, or WM_CAPTURECHANGED would treat this normal release as a
    // cancelled press.
    tracking_ = false;
    const bool wasPushed = pushed_;
    setPushed(false);
    if (GetCapture() == hwnd()) ReleaseCapture();
    if (dead()) return;
    if (inside && wasPushed) click();
}

// Changes the check state first, so a parent that sends BM_GETCHECK from its BN_CLICKED handler
// reads the new value. The notice comes last because the parent may destroy the button in it.
void Button::click()
{
    switch (kind()) {
    case BS_AUTOCHECKBOX:
        check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        invalidate();
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
        check_ = (check_ + 1) % 3;
        invalidate();
        break;
    case BS_AUTORADIOBUTTON:
        // A radio button that is already checked skips the repaint but still clears its siblings
        // and sends BN_CLICKED.
        if (check_ != BST_CHECKED) {
            check_ = BST_CHECKED;
            invalidate();
        }
        uncheckGroupSiblings();
        break;
    default:
        break;
    }
    command(BN_CLICKED);
}

// The group of a radio button: from the nearest sibling at or before it with WS_GROUP up to the
// next sibling with WS_GROUP.
void Button::uncheckGroupSiblings()
{
    HWND p = parent();
    if (!p) return;
    // The handles are collected before any message is sent, so the walk does not depend on the
    // sibling links staying as they are while other windows run code.
    std::vector<HWND> siblings;
    for (HWND h = GetWindow(p, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) siblings.push_back(h);
    auto self = std::find(siblings.begin(), siblings.end(), hwnd());
    if (self == siblings.end()) return;
    auto first = self;
    while (first != siblings.begin() && !(GetWindowLongPtr(*first, GWL_STYLE) & WS_GROUP)) --first;
    // The first window may carry WS_GROUP itself, so the stop test skips it. With siblings A
    // (WS_GROUP), B, C, D (WS_GROUP) and C clicked, the walk starts at A, clears A and B, passes
    // over C and stops at D.
    for (auto it = first; it != siblings.end(); ++it) {
        if (it != first && (GetWindowLongPtr(*it, GWL_STYLE) & WS_GROUP)) break;
        if (*it == hwnd()) continue;
        // Other controls in the group, such as check boxes, do not answer with this flag and keep
        // their state.
        if ((SendMessage(*it, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) && SendMessage(*it, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
            SendMessage(*it, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

UINT Button::ownerState() const
{
    UINT s = 0;
    if (pushed_) s |= ODS_SELECTED;
    if (focused()) s |= ODS_FOCUS;
    if (!enabled()) s |= ODS_DISABLED;
    // The indeterminate state is not reported as checked.
    if (check_ == BST_CHECKED) s |= ODS_CHECKED;
    return s;
}

// Paints at once, outside WM_PAINT, so the owner learns which action caused the drawing. A hidden
// window is skipped.
void Button::drawNow(UINT action)
{
    if (!IsWindowVisible(hwnd())) return;
    HDC dc = GetDC(hwnd());
    paintAs(dc, action);
    ReleaseDC(hwnd(), dc);
}

void Button::paintAs(HDC dc, UINT action)
{
    const QRect r = clientRect();
    const DWORD k = kind();
    if (k == BS_OWNERDRAW) {
        // Sent for its effect on the DC: the colours the parent sets there are in place when it
        // draws. The brush is not used for this kind.
        ctlColor(WM_CTLCOLORBTN, dc);
        if (dead()) return;
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(id());
        dis.itemID = 0;
        dis.itemAction = action;
        dis.itemState = ownerState();
        dis.hwndItem = hwnd();
        dis.hDC = dc;
        dis.rcItem = FromQ(r);
        if (HWND p = parent()) SendMessage(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    // Check boxes and radio buttons with BS_PUSHLIKE are drawn as push buttons, but click() still
    // treats them by their kind.
    const bool pushLook = isPush(k) || (style() & BS_PUSHLIKE);
    HBRUSH brush = ctlColor(pushLook ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, dc);
    if (dead()) return;
    const QColor textColour = enabled() ? TextColourOf(dc, SysColour(COLOR_BTNTEXT)) : SysColour(COLOR_GRAYTEXT);
    const QString text = StripMnemonic(ToQ(this->text()));
    // Returns before the background fill, so the inside of the frame is left unpainted and the
    // controls there are not covered.
    if (k == BS_GROUPBOX) {
        QPainter* p = DcPainter(dc);
        if (p) paintGroup(*p, r, text, textColour, dc, brush);
        return;
    }
    if (!pushLook) {
        RECT whole = FromQ(r);
        FillRect(dc, &whole, brush);
    }
    QPainter* p = DcPainter(dc);
    if (!p) return;
    p->save();
    p->setFont(font());
    // paintPush() sets this when a bitmap is to be shown. The bitmap is drawn through the DC after
    // the painter's state is restored.
    bitmapAt_ = QRect();
    if (pushLook) paintPush(*p, r, text);
    else paintCheck(*p, r, text, textColour);
    p->restore();
    if (!bitmapAt_.isNull()) DrawBitmap(dc, image_, {}, true, bitmapAt_);
}

void Button::paintPush(QPainter& p, const QRect& r, const QString& text)
{
    // A push-like check box or radio button stays down while it is checked.
    const bool down = pushed_ || ((style() & BS_PUSHLIKE) && check_ == BST_CHECKED);
    p.fillRect(r, SysColour(COLOR_BTNFACE));
    QRect body = r;
    if (kind() == BS_DEFPUSHBUTTON) {
        // The default button gives its outermost pixel to a dark frame, and the rest is drawn one
        // pixel further in. drawRect covers one pixel more than the given width, hence the -1: for
        // 75 pixels it gets 74.
        p.setPen(SysColour(COLOR_WINDOWFRAME));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        body = r.adjusted(1, 1, -1, -1);
    }
    if (down) {
        p.setPen(SysColour(COLOR_3DSHADOW));
        p.drawRect(body.adjusted(0, 0, -1, -1));
    } else {
        DrawEdge3D(p, body, false);
    }
    QRect textRect = body.adjusted(3, 3, -3, -3);
    if (down) textRect.translate(1, 1);
    const DWORD s = style();
    int align = Qt::AlignVCenter | Qt::TextSingleLine;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so both bits are compared; none or both set
    // means centred.
    if ((s & BS_CENTER) == BS_LEFT) align |= Qt::AlignLeft;
    else if ((s & BS_CENTER) == BS_RIGHT) align |= Qt::AlignRight;
    else align |= Qt::AlignHCenter;
    if (s & BS_MULTILINE) align = (align & ~Qt::TextSingleLine) | Qt::TextWordWrap;
    if ((s & BS_BITMAP) && image_) {
        bitmapAt_ = textRect;
    } else {
        p.setPen(enabled() ? SysColour(COLOR_BTNTEXT) : SysColour(COLOR_GRAYTEXT));
        p.drawText(textRect, align, text);
    }
    if (focused()) DrawFocus(p, body.adjusted(3, 3, -3, -3));
}

void Button::paintCheck(QPainter& p, const QRect& r, const QString& text, const QColor& textColour)
{
    constexpr int box = 13;
    const bool right = (style() & BS_LEFTTEXT) != 0;
    const int top = r.top() + (r.height() - box) / 2;
    // QRect::right() is the last pixel inside, hence the +1: in a width of 100 the box takes 87 to
    // 99.
    const QRect b(right ? r.right() - box + 1 : r.left(), top, box, box);
    const bool radio = isRadio(kind());
    p.setRenderHint(QPainter::Antialiasing, radio);
    const QColor field = pushed_ || !enabled() ? SysColour(COLOR_BTNFACE) : SysColour(COLOR_WINDOW);
    const QColor mark = enabled() ? SysColour(COLOR_WINDOWTEXT) : SysColour(COLOR_GRAYTEXT);
    if (radio) {
        p.setPen(SysColour(COLOR_3DSHADOW));
        p.setBrush(field);
        // Half a pixel inwards puts the one-pixel pen on pixel centres, which keeps the smoothed
        // circle inside the box.
        p.drawEllipse(QRectF(b).adjusted(0.5, 0.5, -0.5, -0.5));
        if (check_ == BST_CHECKED) {
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawEllipse(QRectF(b).adjusted(4, 4, -4, -4));
        }
    } else {
        p.fillRect(b, field);
        DrawEdge3D(p, b, true);
        if (check_ != BST_UNCHECKED) {
            QPainterPath tick;
            tick.moveTo(b.left() + 3, b.top() + 6);
            tick.lineTo(b.left() + 5, b.top() + 9);
            tick.lineTo(b.left() + 10, b.top() + 3);
            QPen pen(check_ == BST_INDETERMINATE ? SysColour(COLOR_GRAYTEXT) : mark);
            pen.setWidth(2);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    // Leaves four pixels between box and text. In a width of 100 the text takes 17 to 99 with the
    // box on the left, or 0 to 82 with it on the right.
    const QRect textRect = right ? QRect(r.left(), r.top(), r.width() - box - 4, r.height())
                                 : QRect(b.right() + 5, r.top(), r.right() - b.right() - 4, r.height());
    p.setPen(textColour);
    const int align = Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft) |
                      ((style() & BS_MULTILINE) ? Qt::TextWordWrap : Qt::TextSingleLine);
    // Measured so that the focus frame fits the text itself; it is then clipped to the control.
    QRect used = p.boundingRect(textRect, align, text);
    p.drawText(textRect, align, text);
    if (focused() && !text.isEmpty()) DrawFocus(p, used.adjusted(-1, 0, 1, 1) & r);
}

void Button::paintGroup(QPainter& p, const QRect& r, const QString& text, const QColor& textColour, HDC dc, HBRUSH brush)
{
    p.save();
    p.setFont(font());
    const QFontMetrics fm(p.font());
    // The top line runs through the middle of the caption: with a font height of 16 it lies 8
    // pixels down.
    const int lineY = r.top() + fm.height() / 2;
    const QRect frame(r.left(), lineY, r.width(), r.bottom() - lineY + 1);
    p.setPen(SysColour(COLOR_3DSHADOW));
    // The dark and the light rectangle are one pixel apart, which makes the line look engraved.
    p.drawRect(frame.adjusted(0, 0, -2, -2));
    p.setPen(SysColour(COLOR_3DHIGHLIGHT));
    p.drawRect(frame.adjusted(1, 1, -1, -1));
    if (!text.isEmpty()) {
        const QRect label(r.left() + 8, r.top(), fm.horizontalAdvance(text) + 4, fm.height());
        // The painter's state is restored before FillRect works on the DC, which wipes the line
        // behind the caption. The painter is then fetched again for the text.
        p.restore();
        RECT lr = FromQ(label);
        FillRect(dc, &lr, brush);
        QPainter* q = DcPainter(dc);
        if (!q) return;
        q->save();
        q->setFont(font());
        q->setPen(textColour);
        q->drawText(label, Qt::AlignCenter | Qt::TextSingleLine, text);
        q->restore();
        return;
    }
    p.restore();
}

}  // namespace

// CS_DBLCLKS is needed for the WM_LBUTTONDBLCLK branch to be reached.
void RegisterButtonClass() { RegisterControlClass(WC_BUTTON, &ControlProc<Button>, CS_DBLCLKS); }

}  // namespace ui::ctl
