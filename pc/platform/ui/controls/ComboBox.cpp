// The combo box as a drop-down list (CBS_DROPDOWNLIST; the other kinds behave the same, without an
// edit field): a selection field with a button, and a list box in combo mode ("ComboLBox") that
// drops down below it (above it when the work area ends) as a top-most popup that never takes the
// activation.
//
// Notices (WM_COMMAND to the parent): CBN_SETFOCUS, CBN_KILLFOCUS; CBN_DROPDOWN before the list
// shows; a pick with the mouse or Enter gives CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE when the
// selection changed; Escape, a press outside the list or losing the focus gives CBN_SELENDCANCEL
// and CBN_CLOSEUP with the old selection back. Keys (Up, Down, Page Up, Page Down, Home, End, a
// letter) and the wheel change the selection of the closed box with CBN_SELCHANGE. CB_SETCURSEL
// sends nothing. Owner-drawn boxes get WM_MEASUREITEM and WM_DRAWITEM with ODT_COMBOBOX (the
// selection field with ODS_COMBOBOXEDIT).
#include "controls/Controls.h"
#include "controls/ListBox.h"
#include "window/DeviceContext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace ui::ctl {
namespace {

constexpr const char* kComboListClass = "ComboLBox";
constexpr int kButtonWidth = 17;

class ComboBox;
// Declared early because the list's handler calls back into the box.
ComboBox* comboOf(HWND combo);

// The popup half of the combo box. It holds the items and the selection and, while open, the mouse
// capture; the keyboard focus stays with the box, which forwards keys through key().
class ComboListBox : public ListBox {
public:
    explicit ComboListBox(HWND hwnd) : ListBox(hwnd) {}
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Called by drop() before the list is shown. Without a selection (-1) it scrolls to the first
    // item.
    void opened()
    {
        tracking_ = false;
        ensureVisible(std::max(cur_, 0));
    }
    // Keys of the combo box: move the selection as a list box does.
    bool key(UINT vk) { return moveKey(vk); }
    int itemHeight() const { return itemHeight_; }
    void drawField(HDC dc, const QRect& r, bool focus);

private:
    // Set while frame_.release() runs, so that a capture change during it does not close the list.
    bool releasingFrame_ = false;
};

// The visible half. Items and selection are kept in the list window alone; the box asks for them
// with LB_ messages and keeps a copy of the selected text as its window text.
class ComboBox : public Control {
public:
    using Control::Control;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void drop();
    void closeUp(bool ok);
    bool dropped() const { return dropped_; }

private:
    // Slot 0 of the window's extra bytes holds the control object. The result is null before the
    // list exists and after it is destroyed, so callers that can run then must test it.
    ComboListBox* list() const
    {
        return list_ ? dynamic_cast<ComboListBox*>(reinterpret_cast<Control*>(GetWindowLongPtr(list_, 0))) : nullptr;
    }
    int cur() const { return list_ ? static_cast<int>(SendMessage(list_, LB_GETCURSEL, 0, 0)) : -1; }
    // The 6 is the frame that paint() leaves around the item: 2 for the edge and 1 inside it,
    // above and below. Rows of 16 give a box of 22.
    int fieldHeight() const { return (list() ? list()->itemHeight() : QFontMetrics(font()).height()) + 6; }
    void takeText();
    void paint(HDC dc) override;

    // Created in WM_CREATE and destroyed in WM_DESTROY.
    HWND list_ = nullptr;
    // An upper limit; drop() makes the list shorter when it has few items.
    int droppedHeight_ = 100;
    // Zero, or any value below the box's width, gives a list as wide as the box.
    int droppedWidth_ = 0;
    bool dropped_ = false;
    // The selection that closeUp(false) puts back.
    int selAtOpen_ = -1;
    int notifiedSel_ = -1;  // the selection the parent last heard of while the list was down
};

ComboBox* comboOf(HWND combo)
{
    return combo ? dynamic_cast<ComboBox*>(reinterpret_cast<Control*>(GetWindowLongPtr(combo, 0))) : nullptr;
}

LRESULT ComboListBox::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The box passes its own handle as the creation parameter. It is stored at this first step
    // because the messages that follow look the box up through it.
    if (message == WM_NCCREATE) combo_ = static_cast<HWND>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams);
    ComboBox* box = comboOf(combo_);
    const bool open = box && box->dropped();
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!open) return 0;
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // With the capture, presses anywhere on the screen arrive here in client coordinates. They
        // are compared with the whole window rectangle, so the border and the scroll bar count as
        // inside.
        ClientToScreen(hwnd(), &screen);
        RECT w;
        GetWindowRect(hwnd(), &w);
        if (screen.x < w.left || screen.x >= w.right || screen.y < w.top || screen.y >= w.bottom) {
            box->closeUp(false);
            return 0;
        }
        const int i = itemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (i >= 0) {
            // The press only moves the selection; the button-up over an item confirms it.
            setCur(i, false);
            tracking_ = true;
        } else if (style() & WS_VSCROLL) {
            // The capture turns presses on the scroll bar into client messages, so they are handed
            // to frame_ in screen coordinates.
            frame_.press(MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (frame_.tracking()) {
            frame_.move(lParam);
            return 0;
        }
        const int i = itemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // The selection follows the pointer even with no button down, and stays where it was when
        // the pointer is over no item.
        if (open && i >= 0 && i != cur_) setCur(i, false);
        return 0;
    }
    case WM_LBUTTONUP:
        if (frame_.tracking()) {
            releasingFrame_ = true;
            frame_.release();
            releasingFrame_ = false;
            // The list needs the capture to notice presses outside it, so it takes it back after
            // the scroll bar is let go, provided the window still exists.
            if (open && IsWindow(hwnd())) SetCapture(hwnd());
            return 0;
        }
        // No earlier press in the list is required, so one can press on the box, drag to an item
        // and let go. Where itemAt finds no item, the list stays open.
        if (open && itemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) >= 0) box->closeUp(true);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window taking the capture cancels the choice. When closeUp() itself releases it,
        // dropped_ is already false and this does nothing.
        if (open && !releasingFrame_ && reinterpret_cast<HWND>(lParam) != hwnd()) box->closeUp(false);
        return 0;
    case WM_MOUSEACTIVATE:
        // Keeps the activation, and with it the keyboard focus, where it was when the list is
        // clicked.
        return MA_NOACTIVATE;
    default:
        return ListBox::handle(message, wParam, lParam);
    }
}

// Draws the closed box's field. It is done here because the list has the items and knows whether
// they are owner-drawn.
void ComboListBox::drawField(HDC dc, const QRect& r, bool focus)
{
    const Item* it = cur_ >= 0 ? &items_[static_cast<std::size_t>(cur_)] : nullptr;
    if (ownerDraw()) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(combo_));
        // Without a selection this is -1 as an unsigned number, and the parent is still asked to
        // draw the empty field.
        dis.itemID = static_cast<UINT>(cur_);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_COMBOBOXEDIT | (focus ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(combo_) ? 0 : ODS_DISABLED);
        // The parent sees the box as the sender, not the popup list.
        dis.hwndItem = combo_;
        dis.hDC = dc;
        dis.rcItem = FromQ(r);
        dis.itemData = it ? it->data : 0;
        if (HWND p = GetParent(combo_)) SendMessage(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    QPainter* p = DcPainter(dc);
    if (!p) return;
    p->save();
    p->setFont(font());
    if (focus) p->fillRect(r, SysColour(COLOR_HIGHLIGHT));
    p->setPen(focus ? SysColour(COLOR_HIGHLIGHTTEXT)
                    : (IsWindowEnabled(combo_) ? TextColourOf(dc, SysColour(COLOR_WINDOWTEXT)) : SysColour(COLOR_GRAYTEXT)));
    if (it) p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQ(it->text));
    if (focus) DrawFocus(*p, r);
    p->restore();
}

void ComboBox::takeText()
{
    // The window text of a drop-down list is the text of its selected item.
    std::string text;
    const int i = cur();
    const auto listStyle = static_cast<DWORD>(GetWindowLongPtr(list_, GWL_STYLE));
    // Owner-drawn items without LBS_HASSTRINGS carry only a data value, so there is no text to
    // fetch and the window text becomes empty.
    const bool strings = !(listStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (listStyle & LBS_HASSTRINGS);
    if (i >= 0 && strings) {
        const LRESULT n = SendMessage(list_, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (n > 0) {
            // One byte more for the terminating zero, cut off again afterwards: "Blue" needs 5
            // bytes and ends as 4.
            text.assign(static_cast<std::size_t>(n) + 1, '\0');
            SendMessage(list_, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<std::size_t>(n));
        }
    }
    // Goes straight to the default procedure to store the text, without passing through handle().
    defaultProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    invalidate();
}

void ComboBox::drop()
{
    if (dropped_ || !list_) return;
    // Sent before the items are counted, so a parent that fills the list in this notice gets a
    // list of the right height.
    command(CBN_DROPDOWN);
    if (dead()) return;
    RECT wr;
    GetWindowRect(hwnd(), &wr);
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int n = static_cast<int>(SendMessage(list_, LB_GETCOUNT, 0, 0));
    // The 2 is the border, and an empty list still gets one row. With rows of 16 and a limit of
    // 100, 5 items give 82 and 10 items give 100.
    const int h = std::min(droppedHeight_, std::max(1, n) * list()->itemHeight() + 2);
    const int w = std::max<int>(droppedWidth_, wr.right - wr.left);
    int top = wr.bottom;
    if (top + h > work.bottom) top = wr.top - h;
    selAtOpen_ = notifiedSel_ = cur();
    // Set before the list is shown and given the capture, since the list's handler acts on presses
    // only while dropped() is true.
    dropped_ = true;
    list()->opened();
    SetWindowPos(list_, HWND_TOPMOST, wr.left, top, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetCapture(list_);
    invalidate();
}

// Clearing dropped_ first makes a nested call return at once, such as one caused by the capture
// change below. The list is hidden and the selection settled before the parent hears anything.
void ComboBox::closeUp(bool ok)
{
    if (!dropped_) return;
    dropped_ = false;
    if (GetCapture() == list_) ReleaseCapture();
    ShowWindow(list_, SW_HIDE);
    if (!ok) SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(selAtOpen_), 0);
    // Compared with what the parent last heard, not with the selection at opening. Opened at 2,
    // moved by key to 3 and reported, then cancelled: the selection is 2 again, differs from 3,
    // and CBN_SELCHANGE is sent once more.
    const bool changed = cur() != notifiedSel_;
    if (changed) takeText();
    invalidate();
    command(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    // Each notice may destroy the box, so it is tested before the next one.
    if (dead()) return;
    command(CBN_CLOSEUP);
    if (dead()) return;
    if (changed) command(CBN_SELCHANGE);
}

void ComboBox::paint(HDC dc)
{
    if (!fillBackground(WM_CTLCOLORLISTBOX, dc)) return;
    const QRect r = clientRect();
    QRect field = r.adjusted(2, 2, -2, -2);
    // QRect::right() is the last pixel inside, hence the +1. In a box 120 wide the button takes
    // 101 to 117 and the field ends at 100.
    QRect button(field.right() - kButtonWidth + 1, field.top(), kButtonWidth, field.height());
    field.setRight(button.left() - 1);
    if (QPainter* p = DcPainter(dc)) {
        p->save();
        DrawEdge3D(*p, r, true);
        p->fillRect(button, SysColour(COLOR_BTNFACE));
        if (dropped_) {
            p->setPen(SysColour(COLOR_3DSHADOW));
            p->drawRect(button.adjusted(0, 0, -1, -1));
        } else {
            DrawEdge3D(*p, button, false);
        }
        const QPoint c = button.center() + (dropped_ ? QPoint(1, 1) : QPoint());
        const QColor ink = enabled() ? SysColour(COLOR_BTNTEXT) : SysColour(COLOR_GRAYTEXT);
        p->setPen(ink);
        p->setBrush(ink);
        p->drawPolygon(QPolygon({QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)}));
        p->restore();
    }
    // While the list is down the field loses its highlight, as the list shows the selection.
    if (ComboListBox* l = list()) l->drawField(dc, field.adjusted(1, 1, -1, -1), focused() && !dropped_);
}

LRESULT ComboBox::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // Scroll bars named in the box's style belong to its list.
        SetWindowLongPtr(hwnd(), GWL_STYLE, static_cast<LONG_PTR>(style() & ~(WS_VSCROLL | WS_HSCROLL)));
        return defaultProc(message, wParam, lParam);
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const DWORD s = style();
        // LBS_NOTIFY is needed: the WM_COMMAND branch below learns of key moves through the
        // LBN_SELCHANGE it enables.
        DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
        if (s & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
        if (s & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
        if (s & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
        if (s & CBS_SORT) listStyle |= LBS_SORT;
        // The last argument is what ComboListBox reads in WM_NCCREATE to find its box.
        list_ = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kComboListClass, "", listStyle, 0, 0,
                               std::max(cs->cx, 10), std::max(cs->cy, 10), hwnd(), nullptr, nullptr, hwnd());
        if (!list_) return -1;
        // The font goes to the list first, because the heights computed next come from its row
        // height.
        if (fontHandle()) SendMessage(list_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle()), FALSE);
        // The height the template gives is the height with the list dropped; the box itself is
        // one field high.
        droppedHeight_ = std::max(cs->cy - fieldHeight(), list()->itemHeight() + 2);
        // For a template height of 200 and rows of 16, the box becomes 22 high and the list may
        // take 178.
        SetWindowPos(hwnd(), nullptr, 0, 0, cs->cx, fieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return defaultProc(message, wParam, lParam);
    }
    case WM_DESTROY:
        if (list_) DestroyWindow(list_);
        list_ = nullptr;
        return defaultProc(message, wParam, lParam);
    case WM_SETFONT: {
        const LRESULT r = Control::handle(message, wParam, lParam);
        if (list_) SendMessage(list_, WM_SETFONT, wParam, lParam);
        return r;
    }
    case WM_GETDLGCODE:
        // While the list is down the box claims all keys, so a dialog does not take Enter and
        // Escape for its own buttons.
        return dropped_ ? DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE:
        invalidate();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!focused()) SetFocus(hwnd());
        if (dead()) return 0;
        // While the list is open it has the capture, so a press on the box normally reaches the
        // list first and closes it there as an outside press.
        if (dropped_) closeUp(false);
        else drop();
        return 0;
    case WM_MOUSEWHEEL:
        if (!dropped_ && focused() && list()) {
            // Part steps are dropped: a delta of 60 gives 0 notches, -240 gives two moves down.
            // Each move may notify the parent, hence the dead() test in the loop.
            const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
            for (int n = 0; n < std::abs(notches) && !dead(); ++n) list()->key(notches > 0 ? VK_UP : VK_DOWN);
        }
        return 0;
    case WM_SETFOCUS:
        invalidate();
        command(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Closes first, so the cancel notices reach the parent before CBN_KILLFOCUS.
        if (dropped_) closeUp(false);
        if (dead()) return 0;
        invalidate();
        command(CBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_F4) {
            if (dropped_) closeUp(true);
            else drop();
        } else if (dropped_ && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            closeUp(wParam == VK_RETURN);
        } else if (list()) {
            // Moves the list's selection whether it is open or closed; the parent is told through
            // the list's WM_COMMAND below.
            list()->key(static_cast<UINT>(wParam));
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (dropped_) closeUp(true);
            else drop();
            return 0;
        }
        return defaultProc(message, wParam, lParam);
    case WM_CHAR:
        // Control characters, such as those of Enter and Escape, are kept from the list.
        if (list_ && wParam >= 0x20) SendMessage(list_, WM_CHAR, wParam, lParam);
        return 0;
    case WM_COMMAND:
        // From the list: a selection moved by a key.
        if (reinterpret_cast<HWND>(lParam) == list_ && HIWORD(wParam) == LBN_SELCHANGE) {
            // Recorded so that closeUp() does not report the same selection again. The text is
            // updated before the notice, so the parent can read the new one in its handler.
            notifiedSel_ = cur();
            takeText();
            if (!dead()) command(CBN_SELCHANGE);
        }
        return 0;
    case WM_CTLCOLORLISTBOX:
        // The list sends its colour request to the box, which passes it on to the parent.
        return SendMessage(parent(), message, wParam, lParam);

    case CB_ADDSTRING: return SendMessage(list_, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return SendMessage(list_, LB_INSERTSTRING, wParam, lParam);
    case CB_GETCOUNT: return SendMessage(list_, LB_GETCOUNT, wParam, lParam);
    case CB_GETCURSEL: return SendMessage(list_, LB_GETCURSEL, wParam, lParam);
    case CB_GETLBTEXT: return SendMessage(list_, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessage(list_, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return SendMessage(list_, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return SendMessage(list_, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return SendMessage(list_, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return SendMessage(list_, LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX: return SendMessage(list_, LB_GETTOPINDEX, wParam, lParam);
    case CB_SETTOPINDEX: return SendMessage(list_, LB_SETTOPINDEX, wParam, lParam);
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_SETCURSEL:
    case CB_SELECTSTRING: {
        // These four can change the selection, so the window text is fetched again afterwards. The
        // parent gets no CBN_SELCHANGE from here.
        static constexpr std::pair<UINT, UINT> toList[] = {
            {CB_DELETESTRING, LB_DELETESTRING}, {CB_RESETCONTENT, LB_RESETCONTENT}, {CB_SETCURSEL, LB_SETCURSEL}, {CB_SELECTSTRING, LB_SELECTSTRING}};
        UINT lb = 0;
        for (const auto& [cb, l] : toList)
            if (cb == message) lb = l;
        const LRESULT r = SendMessage(list_, lb, wParam, lParam);
        takeText();
        return r;
    }
    case CB_SHOWDROPDOWN:
        if (wParam) drop();
        else closeUp(false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return dropped_ ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
            GetWindowRect(hwnd(), r);
            r->bottom += droppedHeight_;
        }
        return TRUE;
    case CB_SETITEMHEIGHT:
        // A wParam of -1 means the selection field, whose height follows the list's rows, so
        // nothing is stored.
        if (static_cast<INT_PTR>(wParam) == -1) return CB_OKAY;
        return SendMessage(list_, LB_SETITEMHEIGHT, 0, lParam);
    case CB_GETITEMHEIGHT:
        return static_cast<INT_PTR>(wParam) == -1 ? fieldHeight() - 6 : SendMessage(list_, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETDROPPEDWIDTH:
        droppedWidth_ = static_cast<int>(wParam);
        return droppedWidth_;
    case CB_GETDROPPEDWIDTH:
        return droppedWidth_;
    default:
        return Control::handle(message, wParam, lParam);
    }
}

}  // namespace

void RegisterComboBoxClass()
{
    RegisterControlClass(WC_COMBOBOX, &ControlProc<ComboBox>, CS_DBLCLKS);
    // The list class must be registered as well, since each combo box creates such a window in
    // WM_CREATE and fails without it.
    RegisterControlClass(kComboListClass, &ControlProc<ComboListBox>, CS_DBLCLKS);
}

}  // namespace ui::ctl
