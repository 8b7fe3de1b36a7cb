// The list box control: strings or owner-drawn fixed-height items, single or multiple selection,
// keyboard and wheel, and the vertical bar in its frame that shows when the items do not fit.
//
// Notices (WM_COMMAND to the parent): LBN_SETFOCUS and LBN_KILLFOCUS always; with LBS_NOTIFY,
// LBN_SELCHANGE at every release of the left button after a press on an item (also when the
// selection did not change) and at every key that changes the selection, and LBN_DBLCLK. Setting
// the selection by message sends nothing. Owner-drawn items are measured once (WM_MEASUREITEM when
// the list is made) and drawn with WM_DRAWITEM (ODT_LISTBOX).
#include "controls/ListBox.h"

#include "controls/Controls.h"
#include "window/DeviceContext.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstring>

namespace ui::ctl {

// Keeps a vector of items with a current index, a top index and one shared row height, and answers
// window messages from them. handle offers each message to the frame bar first, then changes the
// items or indexes and lets the helpers follow up: setCur moves the selection and scrolls to it,
// setTop clamps the scroll position, and invalidate asks for a repaint. Code that changes the item
// count or the row height calls updateScrollBar afterwards, so that the top index fits again.
// Sends to the parent and focus changes run foreign code that may destroy the window, hence the
// dead() tests.
ListBox::ListBox(HWND hwnd, HWND combo) : Control(hwnd), combo_(combo), frame_(hwnd) {}

// Owner-drawn items without LBS_HASSTRINGS carry just the caller's value in data; inserting,
// searching, typing and LB_GETTEXT branch on this.
bool ListBox::hasStrings() const { return !ownerDraw() || (style() & LBS_HASSTRINGS); }

// Counts whole rows, but at least one: 100 pixels at 16 a row give 6. The inner max keeps the
// division valid while itemHeight_ is still 0, before WM_CREATE has measured it.
int ListBox::visibleRows() const { return std::max(1, clientRect().height() / std::max(1, itemHeight_)); }

// An item above the top gets a negative y: with top_ 5 and 16-pixel rows, item 7 starts at 32 and
// item 4 at -16.
QRect ListBox::itemRect(int i) const { return QRect(0, (i - top_) * itemHeight_, clientRect().width(), itemHeight_); }

int ListBox::itemAt(QPoint p) const
{
    if (!clientRect().contains(p) || itemHeight_ <= 0) return -1;
    // With top_ 5 and 16-pixel rows, y 40 lies in the third row and gives item 7; below the last
    // item the index passes the end and becomes -1.
    const int i = top_ + p.y() / itemHeight_;
    return i < count() ? i : -1;
}

void ListBox::measureItems()
{
    // Also the height offered to the owner of an owner-drawn list, and it stays in force if the
    // owner answers 0.
    itemHeight_ = QFontMetrics(font()).height() + 1;
    if (!ownerDraw()) return;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = combo_ ? ODT_COMBOBOX : ODT_LISTBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(combo_ ? combo_ : hwnd()));
    mis.itemHeight = static_cast<UINT>(itemHeight_);
    mis.itemWidth = static_cast<UINT>(clientRect().width());
    // For a drop-down list the combo box stands in: its parent is asked, with the combo's id and
    // ODT_COMBOBOX.
    HWND to = combo_ ? GetParent(combo_) : parent();
    if (to) SendMessage(to, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    if (mis.itemHeight > 0) itemHeight_ = static_cast<int>(mis.itemHeight);
}

// Returns the index where the item landed, which in a sorted list of strings follows from its text
// and not from at. Otherwise an index out of range appends.
int ListBox::insert(int at, Item item)
{
    if (style() & LBS_SORT && hasStrings()) {
        // Passes items that compare less or equal, ignoring case, so an equal string lands behind
        // those already there: "b" added to "a", "B", "c" gets index 2.
        at = 0;
        while (at < count() && QString::compare(ToQ(items_[static_cast<std::size_t>(at)].text), ToQ(item.text), Qt::CaseInsensitive) <= 0) ++at;
    } else if (at < 0 || at > count()) {
        at = count();
    }
    items_.insert(items_.begin() + at, std::move(item));
    // Keeps cur_ on the same item when the new one goes in at or before it.
    if (cur_ >= at) ++cur_;
    updateScrollBar();
    invalidate();
    return at;
}

// An index out of range becomes -1, which clears a single selection. With multiple selection just
// the focus item moves and the selected flags stay as they are. Keys pass notice as true; presses,
// drags and the selection messages pass false.
void ListBox::setCur(int i, bool notice)
{
    if (i < -1 || i >= count()) i = -1;
    if (multiple()) {
        cur_ = i;
    } else {
        for (Item& it : items_) it.selected = false;
        cur_ = i;
        if (i >= 0) items_[static_cast<std::size_t>(i)].selected = true;
    }
    if (i >= 0) ensureVisible(i);
    invalidate();
    if (notice) selChange();
}

void ListBox::selChange()
{
    if (notifies()) command(LBN_SELCHANGE);
}

void ListBox::setTop(int top)
{
    top = FrameScrollBar::clampTop(top, count(), visibleRows());
    // Spares the bar update and the repaint when clamping leaves the top where it was, as with a
    // wheel turn at the end of the list.
    if (top == top_) return;
    top_ = top;
    SetScrollPos(hwnd(), SB_VERT, top_, TRUE);
    invalidate();
}

void ListBox::ensureVisible(int i) { setTop(FrameScrollBar::topShowing(i, top_, visibleRows())); }

void ListBox::updateScrollBar()
{
    frame_.setRows(count(), visibleRows(), top_, (style() & LBS_DISABLENOSCROLL) != 0);
    // Clamps the present top again, since it may lie too far down after items were removed or the
    // client area grew.
    setTop(top_);
}

// Searches in a circle from the item behind after, which is itself tried last: with 5 items and
// after 2 the order is 3, 4, 0, 1, 2. An index out of range, such as -1, starts at item 0.
// Comparison of strings ignores case.
int ListBox::find(int after, const char* text, bool exact) const
{
    if (count() == 0 || (!text && hasStrings())) return static_cast<int>(LB_ERR);
    const QString wanted = hasStrings() ? ToQ(text) : QString();
    const int start = (after < 0 || after >= count()) ? 0 : after + 1;
    for (int n = 0; n < count(); ++n) {
        const int i = (start + n) % count();
        const Item& it = items_[static_cast<std::size_t>(i)];
        // Without strings the argument is the value to look for and is compared with data, not
        // read as characters.
        if (!hasStrings()) {
            if (it.data == reinterpret_cast<ULONG_PTR>(text)) return i;
            continue;
        }
        const QString t = ToQ(it.text);
        if (exact ? t.compare(wanted, Qt::CaseInsensitive) == 0 : t.startsWith(wanted, Qt::CaseInsensitive)) return i;
    }
    return static_cast<int>(LB_ERR);
}

// A movement key returns true even when the index stays put at either end, so the caller does not
// go on to treat it as another key.
bool ListBox::moveKey(UINT vk)
{
    if (count() == 0) return false;
    int to;
    switch (vk) {
    case VK_UP: to = cur_ - 1; break;
    case VK_DOWN: to = cur_ + 1; break;
    // A page is one row less than fits, so a row of the old page stays in view: with 10 rows, Page
    // Down goes from item 2 to 11.
    case VK_PRIOR: to = cur_ - visibleRows() + 1; break;
    case VK_NEXT: to = cur_ + visibleRows() - 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count() - 1; break;
    default: return false;
    }
    // Without a current item cur_ is -1, so the targets counted from it can be negative; those
    // become item 0.
    if (cur_ < 0) to = vk == VK_UP || vk == VK_PRIOR ? 0 : std::max(0, to);
    to = std::clamp(to, 0, count() - 1);
    if (to != cur_) setCur(to, true);
    return true;
}

void ListBox::drawItem(HDC dc, int i, UINT action)
{
    const Item& it = items_[static_cast<std::size_t>(i)];
    const QRect r = itemRect(i);
    const bool focusItem = i == cur_ && focused();
    if (ownerDraw()) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = combo_ ? ODT_COMBOBOX : ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(combo_ ? combo_ : hwnd()));
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = action;
        // ODS_FOCUS follows cur_, so with multiple selection it can be set on an item that lacks
        // ODS_SELECTED.
        dis.itemState = (it.selected ? ODS_SELECTED : 0) | (focusItem ? ODS_FOCUS : 0) | (enabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = combo_ ? combo_ : hwnd();
        dis.hDC = dc;
        dis.rcItem = FromQ(r);
        dis.itemData = it.data;
        HWND to = combo_ ? GetParent(combo_) : parent();
        if (to) SendMessage(to, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    QPainter* p = DcPainter(dc);
    if (!p) return;
    p->save();
    p->setFont(font());
    if (it.selected) p->fillRect(r, SysColour(COLOR_HIGHLIGHT));
    p->setPen(it.selected ? SysColour(COLOR_HIGHLIGHTTEXT) : (enabled() ? TextColourOf(dc, SysColour(COLOR_WINDOWTEXT)) : SysColour(COLOR_GRAYTEXT)));
    p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQ(it.text));
    if (focusItem && !combo_) DrawFocus(*p, r);
    p->restore();
}

void ListBox::paint(HDC dc)
{
    if (!fillBackground(WM_CTLCOLORLISTBOX, dc)) return;
    // One row more than fits whole, to draw a row cut off at the bottom: 100 pixels at 16 a row
    // show 6 rows and part of a seventh.
    const int last = std::min(count(), top_ + visibleRows() + 1);
    for (int i = top_; i < last && !dead(); ++i) drawItem(dc, i, ODA_DRAWENTIRE);
}

LRESULT ListBox::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A press on the bar in the frame takes the focus as a press on the list would.
    if ((message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK) && wParam == static_cast<WPARAM>(HTVSCROLL) && !combo_ && !focused()) {
        SetFocus(hwnd());
        if (dead()) return 0;
    }
    if (LRESULT r = 0; frame_.handle(message, wParam, lParam, r)) return r;
    switch (message) {
    case WM_CREATE:
        // Must come before updateScrollBar, which needs the row height to work out how many rows
        // fit.
        measureItems();
        updateScrollBar();
        return defaultProc(message, wParam, lParam);
    case WM_SETFONT: {
        const LRESULT r = Control::handle(message, wParam, lParam);
        // Read after the base class has handled the message, so font() is the new one. An
        // owner-drawn list keeps the height its owner gave.
        if (!ownerDraw()) itemHeight_ = QFontMetrics(font()).height() + 1;
        updateScrollBar();
        return r;
    }
    case WM_SIZE:
        updateScrollBar();
        return defaultProc(message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
        setTop(FrameScrollBar::scrolledTop(wParam, top_, visibleRows(), count()));
        return 0;
    case WM_MOUSEWHEEL: {
        // The delta is signed, and turning towards the user is negative: -240 makes -2 notches,
        // which moves the top 6 rows down.
        const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
        setTop(top_ - 3 * notches);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!combo_ && !focused()) SetFocus(hwnd());
        if (dead()) return 0;
        const int i = itemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (i < 0) return 0;
        // A double click takes the other branch with multiple selection: its first press already
        // toggled the item, and toggling again would undo that.
        if (multiple() && message == WM_LBUTTONDOWN) {
            items_[static_cast<std::size_t>(i)].selected = !items_[static_cast<std::size_t>(i)].selected;
            cur_ = i;
            invalidate();
        } else {
            // Silent on purpose of order: selection during press and drag sends nothing, and the
            // release reports the result once through selChange.
            setCur(i, false);
        }
        tracking_ = true;
        SetCapture(hwnd());
        if (message == WM_LBUTTONDBLCLK && notifies()) command(LBN_DBLCLK);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (tracking_ && !multiple()) {
            const QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // x is held inside the client area, so a drag that strays sideways still follows the
            // rows. y is not, so above or below the list the selection stays where it was.
            const int i = itemAt({std::clamp(p.x(), 0, clientRect().width() - 1), p.y()});
            if (i >= 0 && i != cur_) setCur(i, false);
        }
        return 0;
    case WM_LBUTTONUP:
        if (tracking_) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this method.
            tracking_ = false;
            if (GetCapture() == hwnd()) ReleaseCapture();
            if (!dead() && count() > 0 && cur_ >= 0) selChange();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the drag without a notice, because the later
        // release finds tracking_ false.
        if (reinterpret_cast<HWND>(lParam) != hwnd()) {
            tracking_ = false;
            if (frame_.tracking()) frame_.release();
        }
        return 0;
    case WM_KEYDOWN:
        if (style() & LBS_WANTKEYBOARDINPUT) {
            const LRESULT r = SendMessage(parent(), WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(wParam), static_cast<WORD>(std::max(cur_, 0))),
                                          reinterpret_cast<LPARAM>(hwnd()));
            // -2 means the parent dealt with the key; an index from 0 up is the item to select;
            // other negative answers go on to the default handling below.
            if (dead() || r == -2) return 0;
            if (r >= 0) {
                setCur(static_cast<int>(r), true);
                return 0;
            }
        }
        // Space is no movement key, so moveKey returns false for it and the focus item can be
        // toggled here.
        if (!moveKey(static_cast<UINT>(wParam)) && wParam == VK_SPACE && multiple() && cur_ >= 0) {
            items_[static_cast<std::size_t>(cur_)].selected = !items_[static_cast<std::size_t>(cur_)].selected;
            invalidate();
            selChange();
        }
        return 0;
    case WM_CHAR: {
        if (wParam < 0x20 || !hasStrings()) return 0;
        const uint codePoint = static_cast<uint>(wParam);
        const std::string typed = FromQ(QString::fromUcs4(&codePoint, 1));
        // Starting behind the current item lets a repeated letter step through the items that
        // begin with it and wrap round to the first.
        const int i = find(cur_, typed.c_str(), false);
        if (i >= 0 && i != cur_) setCur(i, true);
        return 0;
    }
    case WM_SETFOCUS:
        invalidate();
        command(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        invalidate();
        command(LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        invalidate();
        return 0;

    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        Item it;
        if (hasStrings()) it.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        else it.data = static_cast<ULONG_PTR>(lParam);
        const int at = message == LB_ADDSTRING ? count() : static_cast<int>(static_cast<INT_PTR>(wParam));
        return insert(at < 0 ? count() : at, std::move(it));
    }
    case LB_DELETESTRING: {
        if (!ValidIndex(wParam, items_.size())) return LB_ERR;
        const int i = static_cast<int>(wParam);
        items_.erase(items_.begin() + i);
        // Deleting the current item leaves none current; deleting an earlier one shifts the index
        // so that it stays on the same item.
        if (cur_ == i) cur_ = -1;
        else if (cur_ > i) --cur_;
        updateScrollBar();
        invalidate();
        return count();
    }
    case LB_RESETCONTENT:
        items_.clear();
        cur_ = -1;
        top_ = 0;
        updateScrollBar();
        invalidate();
        return LB_OKAY;
    case LB_GETCOUNT:
        return count();
    case LB_SETCURSEL:
        if (multiple()) return LB_ERR;
        setCur(static_cast<int>(static_cast<INT_PTR>(wParam)), false);
        // Passing -1 clears the selection and therefore returns LB_ERR as well.
        return cur_ >= 0 ? cur_ : LB_ERR;
    case LB_GETCURSEL:
    case LB_GETCARETINDEX:
        return cur_ >= 0 ? cur_ : LB_ERR;
    case LB_SETCARETINDEX:
        if (!ValidIndex(wParam, items_.size())) return LB_ERR;
        cur_ = static_cast<int>(wParam);
        ensureVisible(cur_);
        invalidate();
        return LB_OKAY;
    case LB_GETTEXT: {
        if (!ValidIndex(wParam, items_.size())) return LB_ERR;
        const Item& it = items_[wParam];
        if (!hasStrings()) {
            if (lParam) std::memcpy(reinterpret_cast<void*>(lParam), &it.data, sizeof it.data);
            return sizeof it.data;
        }
        // The caller provides room for the text and its terminator; LB_GETTEXTLEN reports the
        // length without the terminator.
        if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), it.text.c_str(), it.text.size() + 1);
        return static_cast<LRESULT>(it.text.size());
    }
    case LB_GETTEXTLEN:
        if (!ValidIndex(wParam, items_.size())) return LB_ERR;
        return hasStrings() ? static_cast<LRESULT>(items_[wParam].text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_GETITEMDATA:
        if (!ValidIndex(wParam, items_.size())) return LB_ERR;
        return static_cast<LRESULT>(items_[wParam].data);
    case LB_SETITEMDATA:
        if (!ValidIndex(wParam, items_.size())) return LB_ERR;
        items_[wParam].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<const char*>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const int i = find(static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<const char*>(lParam), false);
        if (i >= 0) setCur(i, false);
        return i;
    }
    case LB_GETTOPINDEX:
        return top_;
    case LB_SETTOPINDEX:
        if (!ValidIndex(wParam, items_.size())) return LB_ERR;
        setTop(static_cast<int>(wParam));
        return LB_OKAY;
    case LB_GETITEMRECT:
        if (!ValidIndex(wParam, items_.size()) || !lParam) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = FromQ(itemRect(static_cast<int>(wParam)));
        return LB_OKAY;
    case LB_SETITEMHEIGHT:
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
        itemHeight_ = LOWORD(lParam);
        updateScrollBar();
        invalidate();
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        return itemHeight_;
    case LB_ITEMFROMPOINT: {
        const QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const int i = itemAt(p);
        if (i >= 0) return MAKELONG(static_cast<WORD>(i), 0);
        // Off the items, the nearest index is returned with a high word of 1: y 200 at 16 a row
        // from top 0 is row 12, which a list of 5 items brings down to 4.
        const int row = itemHeight_ > 0 ? top_ + std::max(0, p.y()) / itemHeight_ : 0;
        return MAKELONG(static_cast<WORD>(std::clamp(row, 0, std::max(0, count() - 1))), 1);
    }
    case LB_SETSEL: {
        if (!multiple()) return LB_ERR;
        const int i = static_cast<int>(static_cast<INT_PTR>(lParam));
        if (i == -1) {
            for (Item& it : items_) it.selected = wParam != 0;
        } else if (ValidIndex(static_cast<WPARAM>(i), items_.size())) {
            items_[static_cast<std::size_t>(i)].selected = wParam != 0;
        } else {
            return LB_ERR;
        }
        invalidate();
        return LB_OKAY;
    }
    case LB_GETSEL:
        if (!ValidIndex(wParam, items_.size())) return LB_ERR;
        return items_[wParam].selected ? 1 : 0;
    case LB_GETSELCOUNT:
        if (!multiple()) return LB_ERR;
        return std::count_if(items_.begin(), items_.end(), [](const Item& it) { return it.selected; });
    case LB_GETSELITEMS: {
        if (!multiple()) return LB_ERR;
        auto* out = reinterpret_cast<INT*>(lParam);
        int n = 0;
        // wParam is the room in the caller's array; indexes are written in ascending order until
        // it is full. A null array yields 0.
        for (int i = 0; i < count() && n < static_cast<int>(wParam); ++i)
            if (items_[static_cast<std::size_t>(i)].selected && out) out[n++] = i;
        return n;
    }
    default:
        return Control::handle(message, wParam, lParam);
    }
}

void RegisterListBoxClass() { RegisterControlClass(WC_LISTBOX, &ControlProc<ListBox>, CS_DBLCLKS); }

}  // namespace ui::ctl
