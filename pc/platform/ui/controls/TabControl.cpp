// The tab control ("SysTabControl32"): one row of tabs over a display area.
//
// A press on another tab asks the parent with TCN_SELCHANGING (nonzero keeps the old tab), then
// selects it and sends TCN_SELCHANGE; the release sends NM_CLICK. Left and Right with the focus send
// TCN_KEYDOWN and then change the tab the same way. TCM_SETCURSEL sends nothing.
#include "controls/CommonControls.h"
#include "controls/ControlCommon.h"
#include "window/DeviceContext.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstring>
#include <vector>

namespace ui::ctl {
namespace {

// Keeps a list of tabs and the index of the selected one, and lays out, paints and hit-tests them
// from that list. Geometry is not stored: tabRect works it out on each call, and painting, hit
// testing and the rectangle query all rely on it, so they agree after a change of font, text or
// width. Mouse and keyboard go through choose, which consults the parent, while the TCM_ messages
// write the selection directly. Inserting or deleting shifts the index so that it stays with the
// same tab.
constexpr int kPadding = 6;

// Notifications and owner drawing run parent code that may destroy the control or change its tabs,
// so members are used afterwards only once dead() has been tested.
class TabControl : public Control {
public:
    using Control::Control;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Item {
        std::string text;
        // Means nothing to the control: it goes back out through TCM_GETITEM and to the owner as
        // itemData when drawing.
        LPARAM param = 0;
        int image = -1;
    };
    int count() const { return static_cast<int>(items_.size()); }
    // With a font height of 16 the row is 24 high: tabs fill y 2 to 23 and the page starts at 24.
    int rowHeight() const { return QFontMetrics(font()).height() + 8; }
    QRect tabRect(int i) const;
    int tabAt(QPoint p) const;
    // Moves to tab i, asking the parent first; true when the tab changed.
    bool choose(int i);
    void paint(HDC dc) override;

    std::vector<Item> items_;
    // -1 means that no tab is selected.
    int cur_ = -1;
    // The width counts only with TCS_FIXEDWIDTH and when above zero; otherwise tabs are as wide as
    // their text.
    QSize fixed_;  // TCM_SETITEMSIZE
    // Set by a press on a tab, so that a release without one sends no NM_CLICK.
    bool pressed_ = false;
};

// Adds up the widths of the tabs before i, starting at x = 2. With text widths of 40 and 50, tab 0
// is at x 2 and 52 wide, and tab 1 is at x 54 and 62 wide. An index out of range gives an empty
// rectangle.
QRect TabControl::tabRect(int i) const
{
    const QFontMetrics fm(font());
    int x = 2;
    for (int k = 0; k <= i && k < count(); ++k) {
        const int w = (style() & TCS_FIXEDWIDTH) && fixed_.width() > 0 ? fixed_.width()
                                                                         : fm.horizontalAdvance(ToQ(items_[static_cast<std::size_t>(k)].text)) + 2 * kPadding;
        if (k == i) return QRect(x, 2, w, rowHeight() - 2);
        x += w;
    }
    return {};
}

// Uses the plain rectangles, not the enlarged one that paint gives the selected tab. They do not
// overlap, so the first match is the only one.
int TabControl::tabAt(QPoint p) const
{
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(p)) return i;
    return -1;
}

bool TabControl::choose(int i)
{
    // Also stops the arrow keys at both ends: Left on tab 0 asks for -1 and is refused before the
    // parent hears of it.
    if (i < 0 || i >= count() || i == cur_) return false;
    NMHDR hdr;
    if (notify(hdr, TCN_SELCHANGING) != 0 || dead()) return false;
    // Set between the two notifications, so TCM_GETCURSEL gives the old tab during TCN_SELCHANGING
    // and the new one during TCN_SELCHANGE. Nothing here uses the control after the second.
    cur_ = i;
    invalidate();
    NMHDR done;
    notify(done, TCN_SELCHANGE);
    return true;
}

void TabControl::paint(HDC dc)
{
    if (!fillBackground(WM_CTLCOLORDLG, dc)) return;
    const QRect r = clientRect();
    QPainter* p = DcPainter(dc);
    if (!p) return;
    p->save();
    p->setFont(font());
    const QRect page(0, rowHeight(), r.width(), r.height() - rowHeight());
    // Drawn before the tabs so that the selected one can cover part of the page's top edge.
    DrawEdge3D(*p, page, false);
    // count() is read again on each pass, as the owner may remove tabs while drawing one.
    for (int i = 0; i < count(); ++i) {
        QRect t = tabRect(i);
        const bool sel = i == cur_;
        // Grows the selected tab over its neighbours and one pixel down into the page: with a row
        // height of 24 its bottom line moves from y 23 to 24, the page's first line, and the two
        // look joined.
        if (sel) t.adjust(-2, -2, 2, 1);
        p->fillRect(t, SysColour(COLOR_BTNFACE));
        p->setPen(SysColour(COLOR_3DHIGHLIGHT));
        p->drawLine(t.topLeft(), t.bottomLeft());
        p->drawLine(t.topLeft(), t.topRight());
        p->setPen(SysColour(COLOR_3DDKSHADOW));
        p->drawLine(t.topRight(), t.bottomRight());
        if (style() & TCS_OWNERDRAWFIXED) {
            // The owner draws the inside of each tab.
            p->restore();
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_TAB;
            dis.CtlID = static_cast<UINT>(id());
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = sel ? ODS_SELECTED : 0;
            dis.hwndItem = hwnd();
            dis.hDC = dc;
            dis.rcItem = FromQ(t.adjusted(1, 1, -1, 0));
            dis.itemData = static_cast<ULONG_PTR>(items_[static_cast<std::size_t>(i)].param);
            if (HWND to = parent()) SendMessage(to, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            // The painter is fetched again because parent code has run. Returning here is
            // balanced, since the save was already undone; otherwise the new save pairs with the
            // next restore.
            if (dead() || !(p = DcPainter(dc))) return;
            p->save();
            p->setFont(font());
            continue;
        }
        p->setPen(enabled() ? TextColourOf(dc, SysColour(COLOR_BTNTEXT)) : SysColour(COLOR_GRAYTEXT));
        p->drawText(t, Qt::AlignCenter | Qt::TextSingleLine, ToQ(items_[static_cast<std::size_t>(i)].text));
        if (sel && focused()) DrawFocus(*p, t.adjusted(3, 3, -3, -3));
    }
    p->restore();
}

LRESULT TabControl::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle is drawn only while focused, so both changes need a repaint.
        invalidate();
        return 0;
    case WM_LBUTTONDOWN: {
        const int i = tabAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (i < 0) return 0;
        if (!(style() & TCS_FOCUSNEVER) && !focused()) SetFocus(hwnd());
        // SetFocus sends messages at once, and their handlers may destroy the control.
        if (dead()) return 0;
        pressed_ = true;
        choose(i);
        return 0;
    }
    case WM_LBUTTONUP:
        if (pressed_) {
            // Cleared before the notification, after which the control may be gone.
            pressed_ = false;
            NMHDR hdr;
            notify(hdr, NM_CLICK);
        }
        return 0;
    case WM_KEYDOWN: {
        if (wParam != VK_LEFT && wParam != VK_RIGHT) return defaultProc(message, wParam, lParam);
        NMKEY key;
        key.wVKey = static_cast<WORD>(wParam);
        key.flags = static_cast<UINT>(HIWORD(lParam));
        notify(key.hdr, TCN_KEYDOWN);
        // cur_ is read after TCN_KEYDOWN, so a selection the parent changed there is the starting
        // point.
        if (!dead()) choose(cur_ + (wParam == VK_RIGHT ? 1 : -1));
        return 0;
    }
    case TCM_GETITEMCOUNT:
        return count();
    case TCM_INSERTITEM: {
        const auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (!item) return -1;
        Item it;
        if ((item->mask & TCIF_TEXT) && item->pszText) it.text = item->pszText;
        if (item->mask & TCIF_PARAM) it.param = item->lParam;
        if (item->mask & TCIF_IMAGE) it.image = item->iImage;
        // Out of range positions are pulled in: with three tabs, -1 becomes 0 and 99 becomes 3.
        const int at = std::clamp(static_cast<int>(static_cast<INT_PTR>(wParam)), 0, count());
        items_.insert(items_.begin() + at, std::move(it));
        // With nothing selected, tab 0 becomes current wherever the new tab went, and the parent
        // is not told. Otherwise a tab inserted at or before the current one pushes it along:
        // current 2, insert at 1, gives 3.
        if (cur_ < 0) cur_ = 0;
        else if (cur_ >= at && count() > 1) ++cur_;
        invalidate();
        return at;
    }
    case TCM_SETITEM:
    case TCM_GETITEM: {
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        if (!item || !ValidIndex(wParam, items_.size())) return FALSE;
        Item& it = items_[wParam];
        if (message == TCM_SETITEM) {
            if ((item->mask & TCIF_TEXT) && item->pszText) it.text = item->pszText;
            if (item->mask & TCIF_PARAM) it.param = item->lParam;
            if (item->mask & TCIF_IMAGE) it.image = item->iImage;
            invalidate();
            return TRUE;
        }
        // Copies at most cchTextMax - 1 bytes to leave room for the terminator: a 10 byte text
        // with cchTextMax 5 gives 4 bytes and a null.
        if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
            const std::size_t n = std::min(it.text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
            std::memcpy(item->pszText, it.text.data(), n);
            item->pszText[n] = '\0';
        }
        if (item->mask & TCIF_PARAM) item->lParam = it.param;
        if (item->mask & TCIF_IMAGE) item->iImage = it.image;
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (!ValidIndex(wParam, items_.size())) return FALSE;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(wParam));
        // Deleting the current tab leaves none selected. Deleting an earlier one moves the index
        // down: current 3, delete 1, gives 2.
        if (cur_ == static_cast<int>(wParam)) cur_ = -1;
        else if (cur_ > static_cast<int>(wParam)) --cur_;
        invalidate();
        return TRUE;
    case TCM_DELETEALLITEMS:
        items_.clear();
        cur_ = -1;
        invalidate();
        return TRUE;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
        return cur_;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        // A bad index keeps the selection. The -1 returned is also what a valid call gives when no
        // tab was selected before.
        if (!ValidIndex(wParam, items_.size())) return -1;
        const int old = cur_;
        cur_ = static_cast<int>(wParam);
        invalidate();
        return old;
    }
    case TCM_GETITEMRECT:
        if (!ValidIndex(wParam, items_.size()) || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = FromQ(tabRect(static_cast<int>(wParam)));
        return TRUE;
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!info) return -1;
        const int i = tabAt({info->pt.x, info->pt.y});
        info->flags = i < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
        return i;
    }
    case TCM_SETITEMSIZE: {
        const LRESULT old = MAKELONG(static_cast<WORD>(fixed_.width()), static_cast<WORD>(fixed_.height()));
        // lParam packs the width in the low word and the height in the high word. A width of 0
        // brings back text-sized tabs.
        fixed_ = QSize(LOWORD(lParam), HIWORD(lParam));
        invalidate();
        return old;
    }
    case TCM_ADJUSTRECT: {
        // FALSE: from the window rectangle to the display area; TRUE: the other way round.
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect) return 0;
        // The tab row plus the same 2 pixel margin as on the other sides. With a row height of 24,
        // the rectangle 0, 0, 200, 100 becomes 2, 26, 198, 98, and TRUE turns that back exactly.
        const int top = rowHeight() + 2;
        if (wParam) {
            rect->left -= 2;
            rect->right += 2;
            rect->top -= top;
            rect->bottom += 2;
        } else {
            rect->left += 2;
            rect->right -= 2;
            rect->top += top;
            rect->bottom -= 2;
        }
        return 0;
    }
    default:
        return Control::handle(message, wParam, lParam);
    }
}

}  // namespace

// The class is local to this source, so other code reaches it only by creating a window of the
// registered class.
void RegisterTabControlClass() { RegisterControlClass(WC_TABCONTROL, &ControlProc<TabControl>, CS_DBLCLKS); }

}  // namespace ui::ctl
