/*
 * Keeps a registry of live menus and shows them as popups. Each handle is the address of its menu
 * object, but calls look it up in the registry before using it, so a stale handle fails the lookup
 * instead of being dereferenced. Tracking first lets the owner update the menu through messages,
 * then copies the tree into plain descriptions, which go either to an installed driver or to a
 * QMenu run in a modal loop. The command that comes back is checked against the same copy before
 * it is returned or posted. Opening sub-menus on hover is handled by an event filter and one
 * shared pending timer.
 */
#include "dialogs/Menu.h"

#include "dialogs/ModalDrivers.h"
#include "Resources.h"
#include "window/WindowSystem.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct HMENU__ {
    struct Item {
        UINT flags = 0;        // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_DEFAULT
        UINT id = 0;
        // Non-null exactly when the item was made with MF_POPUP; the other functions test this
        // rather than the flag to recognise a sub-menu.
        HMENU subMenu = nullptr;
        std::string text;
    };
    bool popup = false;
    std::vector<Item> items;
};

namespace {

// The state bits an item keeps. Lookup bits such as MF_BYPOSITION arrive in the same flags
// argument and must not be stored, or GetMenuState would report them.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT;

std::map<HMENU, std::unique_ptr<HMENU__>>& menus()
{
    // Built on first use, so menus can be created even while other static objects are still being
    // initialised.
    static std::map<HMENU, std::unique_ptr<HMENU__>> m;
    return m;
}

// A single hook: setting another replaces it, and null turns it off.
void (*g_destroyHook)(HMENU) = nullptr;

HMENU__* find(HMENU h)
{
    const auto it = menus().find(h);
    return it == menus().end() ? nullptr : it->second.get();
}

HMENU makeMenu(bool popup)
{
    auto m = std::make_unique<HMENU__>();
    m->popup = popup;
    // The handle is taken before the move, since m is empty afterwards. The object stays at the
    // same address when its unique_ptr moves into the map.
    const HMENU h = m.get();
    menus().emplace(h, std::move(m));
    return h;
}

// A null menu means nothing was found; index is meaningful only when menu is set. The menu may be
// a sub-menu of the one searched.
struct Found {
    HMENU__* menu = nullptr;
    std::size_t index = 0;
};

// The item named by a command id (searched through the sub-menus too) or a position.
Found locate(HMENU h, UINT item, UINT flags)
{
    HMENU__* m = find(h);
    if (!m) return {};
    // A position counts only in the given menu and never descends; one past the last item or
    // beyond finds nothing.
    if (flags & MF_BYPOSITION) return item < m->items.size() ? Found{m, item} : Found{};
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const HMENU__::Item& it = m->items[i];
        // The search goes depth first and the first match wins. A sub-menu's own item is not
        // matched by id, and separators are skipped because their id is 0 and would otherwise
        // answer a search for 0.
        if (it.subMenu) {
            if (Found f = locate(it.subMenu, item, flags); f.menu) return f;
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
            return {m, i};
        }
    }
    return {};
}

HMENU__::Item makeItem(UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text)
{
    HMENU__::Item item;
    // Popups and separators keep id 0, and a separator's text is dropped, whatever the caller
    // passed.
    item.flags = flags & (kStateBits | MF_POPUP | MF_SEPARATOR);
    if (flags & MF_POPUP) item.subMenu = reinterpret_cast<HMENU>(idOrSubMenu);
    else if (!(flags & MF_SEPARATOR)) item.id = static_cast<UINT>(idOrSubMenu);
    if (text && !(flags & MF_SEPARATOR)) item.text = text;
    return item;
}

bool validItem(UINT flags, UINT_PTR idOrSubMenu)
{
    // A popup item needs a live menu handle; commands and separators are accepted with any value.
    return !(flags & MF_POPUP) || find(reinterpret_cast<HMENU>(idOrSubMenu));
}

void addResourceItems(HMENU h, const std::vector<res::MenuItem>& items)
{
    for (const res::MenuItem& r : items) {
        UINT flags = (r.grayed ? MF_GRAYED : 0) | (r.disabled ? MF_DISABLED : 0) | (r.checked ? MF_CHECKED : 0);
        switch (r.kind) {
        case res::MenuItem::Kind::Separator:
            AppendMenu(h, MF_SEPARATOR, 0, nullptr);
            break;
        case res::MenuItem::Kind::Popup: {
            // The sub-menu is registered before it is appended because AppendMenu refuses a popup
            // whose handle is not live. From then on it is reached through the parent, and
            // DestroyMenu on the parent ends it too.
            const HMENU sub = CreatePopupMenu();
            addResourceItems(sub, r.items);
            AppendMenu(h, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), r.text.c_str());
            break;
        }
        case res::MenuItem::Kind::Command:
            AppendMenu(h, flags, r.id, r.text.c_str());
            break;
        }
    }
}

// Sends WM_INITMENUPOPUP for the menu and, before they are described, for each of its sub-menus.
void initMenus(HWND owner, HMENU h, int index)
{
    // The owner's handler may add, remove or destroy items while this call runs, so the menu is
    // looked up only after it returns.
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(h), MAKELPARAM(static_cast<WORD>(index), FALSE));
    HMENU__* m = find(h);
    if (!m) return;
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].subMenu && (m = find(h)) && i < m->items.size())
            initMenus(owner, m->items[i].subMenu, static_cast<int>(i));
}

std::vector<ui::PopupMenuItem> describe(HMENU h)
{
    std::vector<ui::PopupMenuItem> out;
    const HMENU__* m = find(h);
    if (!m) return out;
    for (const HMENU__::Item& it : m->items) {
        ui::PopupMenuItem d;
        // A sub-menu gets id 0, so it cannot be taken for a command even when it has no items.
        d.id = it.subMenu ? 0 : it.id;
        d.text = it.text;
        d.separator = (it.flags & MF_SEPARATOR) != 0;
        // Grayed and disabled become one state here: either one makes the item impossible to
        // choose.
        d.grayed = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        d.checked = (it.flags & MF_CHECKED) != 0;
        if (it.subMenu) d.items = describe(it.subMenu);
        out.push_back(std::move(d));
    }
    return out;
}

// True when `id` is a command the user could choose in this menu.
bool offers(const std::vector<ui::PopupMenuItem>& items, UINT id, bool grayedAbove = false)
{
    // Graying is inherited: command 5, itself enabled, is not offered when the sub-menu holding it
    // is grayed. Id 0 is refused because it stands for "nothing chosen".
    for (const ui::PopupMenuItem& it : items) {
        if (!it.items.empty() && offers(it.items, id, grayedAbove || it.grayed)) return true;
        if (it.items.empty() && !it.separator && it.id == id && !it.grayed && !grayedAbove && id != 0) return true;
    }
    return false;
}

// How long the pointer rests on a sub-menu's item before the sub-menu opens, as the system's menu
// show delay.
constexpr UINT kSubMenuDelayMs = 400;

// The sub-menu item the pointer rests on, and the window system's timer that opens it.
struct PendingSubMenu {
    // QPointer turns null when Qt deletes the menu or the action, so a timer that fires late finds
    // null instead of a dangling pointer.
    QPointer<QMenu> menu;
    QPointer<QAction> item;
    UINT_PTR timer = 0;
};
PendingSubMenu g_pending;

void forgetPendingSubMenu()
{
    // The timer has no window and repeats until killed, so it must be killed before its id is
    // cleared.
    if (g_pending.timer) KillTimer(nullptr, g_pending.timer);
    g_pending = PendingSubMenu{};
}

void CALLBACK openPendingSubMenu(HWND, UINT, UINT_PTR, DWORD)
{
    // Copied first because forgetPendingSubMenu clears the shared record; clearing it also makes
    // the repeating timer fire only once.
    const PendingSubMenu p = g_pending;
    forgetPendingSubMenu();
    // Still the item under the pointer (Qt highlights it): its sub-menu opens now.
    if (p.menu && p.item && p.menu->isVisible() && p.menu->activeAction() == p.item && p.item->menu() &&
        !p.item->menu()->isVisible())
        p.menu->setActiveAction(p.item);
}

// Qt highlights the item under the pointer; the style leaves sub-menus shut, and this opens one when
// the pointer has rested on its item for the delay (at once when it is clicked).
class SubMenuOpener : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(object);
        if (!menu) return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            QAction* a = menu->actionAt(static_cast<QMouseEvent*>(event)->pos());
            // Moving within the same item leaves the timer running, so the delay counts from
            // entering the item and not from the last small movement.
            if (g_pending.menu == menu && g_pending.item == a) break;
            forgetPendingSubMenu();
            // A disabled item or an already open sub-menu starts no timer. Only one item waits at
            // a time, since the previous one was forgotten just above.
            if (a && a->menu() && a->isEnabled() && !a->menu()->isVisible())
                g_pending = {menu, a, SetTimer(nullptr, 0, kSubMenuDelayMs, openPendingSubMenu)};
            break;
        }
        case QEvent::MouseButtonPress:
            if (QAction* a = menu->actionAt(static_cast<QMouseEvent*>(event)->pos()); a && a->menu() && a->isEnabled()) {
                // The click replaces the wait; a timer left running would act on the item a second
                // time.
                forgetPendingSubMenu();
                menu->setActiveAction(a);
            }
            break;
        case QEvent::Hide:
            // Only the menu that owns the wait cancels it; hiding another menu leaves it alone.
            if (g_pending.menu == menu) forgetPendingSubMenu();
            break;
        default:
            break;
        }
        // The event is only observed: QMenu must still receive it to highlight items and trigger
        // actions.
        return false;
    }
};

// Builds the QMenu tree recursively. Every level writes to the same `chosen`, which must outlive
// the menu because the connected lambdas keep the pointer.
void fillQMenu(QMenu& menu, const std::vector<ui::PopupMenuItem>& items, UINT* chosen)
{
    // The filter is a child of the menu and is deleted with it.
    menu.installEventFilter(new SubMenuOpener(&menu));
    for (const ui::PopupMenuItem& it : items) {
        if (it.separator) {
            // An item with id 0 and no children is an empty sub-menu as describe reports it, so it
            // is still shown as a sub-menu.
            menu.addSeparator();
        } else if (!it.items.empty() || it.id == 0) {
            QMenu* sub = menu.addMenu(QString::fromStdString(it.text));
            sub->setEnabled(!it.grayed);
            fillQMenu(*sub, it.items, chosen);
        } else {
            QAction* a = menu.addAction(QString::fromStdString(it.text));
            a->setEnabled(!it.grayed);
            // Only checked items are made checkable, to show the mark. Qt may toggle it on a
            // click, but that changes the QAction alone; the stored MF_CHECKED flag changes only
            // through the menu functions.
            a->setCheckable(it.checked);
            a->setChecked(it.checked);
            const UINT id = it.id;
            QObject::connect(a, &QAction::triggered, [chosen, id] { *chosen = id; });
        }
    }
}

UINT trackWithQt(const ui::PopupMenuRequest& request)
{
    QMenu menu(ui::HostWidgetOf(request.owner));
    UINT chosen = 0;
    fillQMenu(menu, request.items, &chosen);
    bool closed = false;
    // A click hides the menu before it reports the action, in the same call; the loop looks at
    // `closed` only after that call is over, so the choice is known by then.
    QObject::connect(&menu, &QMenu::aboutToHide, [&] {
        closed = true;
        ui::WakeModalLoop();
    });
    QPoint at(request.at.x, request.at.y);
    // The size is needed before the menu is shown, to turn the requested anchor into a top-left
    // corner. With x = 300 and a width of 120, right alignment gives 180 and centring gives 240.
    const QSize size = menu.sizeHint();
    if (request.flags & TPM_RIGHTALIGN) at.rx() -= size.width();
    else if (request.flags & TPM_CENTERALIGN) at.rx() -= size.width() / 2;
    if (request.flags & TPM_BOTTOMALIGN) at.ry() -= size.height();
    else if (request.flags & TPM_VCENTERALIGN) at.ry() -= size.height() / 2;
    menu.popup(at);
    ui::RunModalService([&] { return closed; });
    // Drops a wait that may still be pending, so no timer outlives the tracking.
    forgetPendingSubMenu();
    return chosen;
}

} // namespace

HMENU CreateMenu() { return makeMenu(false); }
HMENU CreatePopupMenu() { return makeMenu(true); }

BOOL DestroyMenu(HMENU h)
{
    const auto it = menus().find(h);
    if (it == menus().end()) return FALSE;
    // The object is held until the function returns, so its address cannot be given to a new menu
    // while the hook runs. Erasing the entry first makes the handle already unknown to the hook,
    // and ends the recursion if a sub-menu leads back to this menu.
    std::unique_ptr<HMENU__> m = std::move(it->second);
    menus().erase(it);
    if (g_destroyHook) g_destroyHook(h);
    for (const HMENU__::Item& item : m->items)
        if (item.subMenu) DestroyMenu(item.subMenu);
    return TRUE;
}

BOOL IsMenu(HMENU h) { return find(h) != nullptr; }

void ui::SetMenuDestroyHook(void (*hook)(HMENU)) { g_destroyHook = hook; }

HMENU LoadMenu(HINSTANCE, LPCTSTR name)
{
    // Only integer resource names are supported; a string name yields null.
    if (!name || !IS_INTRESOURCE(name)) return nullptr;
    const res::Menu* r = res::FindMenu(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    if (!r) return nullptr;
    const HMENU h = CreateMenu();
    addResourceItems(h, r->items);
    return h;
}

HMENU GetSubMenu(HMENU h, int position)
{
    const HMENU__* m = find(h);
    // The sign is tested before the cast, since a negative position would become a huge index. A
    // valid position holding a plain command also answers null.
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return nullptr;
    return m->items[static_cast<std::size_t>(position)].subMenu;
}

int GetMenuItemCount(HMENU h)
{
    const HMENU__* m = find(h);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU h, int position)
{
    const HMENU__* m = find(h);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
    const HMENU__::Item& it = m->items[static_cast<std::size_t>(position)];
    return it.subMenu ? static_cast<UINT>(-1) : it.id;
}

UINT GetMenuState(HMENU h, UINT item, UINT flags)
{
    const Found f = locate(h, item, flags);
    if (!f.menu) return static_cast<UINT>(-1);
    const HMENU__::Item& it = f.menu->items[f.index];
    if (it.subMenu) {
        // Sub-menus answer their item count in the high byte, as the system does.
        const HMENU__* sub = find(it.subMenu);
        // A sub-menu with 3 items and no other flags gives 0x310: the count 3 shifted up by 8
        // bits, plus MF_POPUP (0x10). A sub-menu already destroyed counts as 0 items.
        return (it.flags | MF_POPUP) | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
    }
    return it.flags;
}

int GetMenuString(HMENU h, UINT item, LPTSTR buffer, int size, UINT flags)
{
    const Found f = locate(h, item, flags);
    if (!f.menu) return 0;
    const std::string& text = f.menu->items[f.index].text;
    // Without a usable buffer the full length is returned, so a caller can ask for the size first;
    // that length leaves out the terminator.
    if (!buffer || size <= 0) return static_cast<int>(text.size());
    // One place is kept for the terminator: "Paste" with size 4 is copied as "Pas" and returns 3.
    const auto n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    text.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

BOOL AppendMenu(HMENU h, UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text)
{
    HMENU__* m = find(h);
    if (!m || !validItem(flags, idOrSubMenu)) return FALSE;
    m->items.push_back(makeItem(flags, idOrSubMenu, text));
    return TRUE;
}

BOOL InsertMenu(HMENU h, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text)
{
    if (!validItem(flags, idOrSubMenu)) return FALSE;
    // Position -1 means the end of the menu.
    if ((flags & MF_BYPOSITION) && position == static_cast<UINT>(-1)) return AppendMenu(h, flags, idOrSubMenu, text);
    const Found f = locate(h, position, flags);
    if (!f.menu) {
        // By position past the end appends, as the system does.
        HMENU__* m = find(h);
        if (!m || !(flags & MF_BYPOSITION)) return FALSE;
        m->items.push_back(makeItem(flags, idOrSubMenu, text));
        return TRUE;
    }
    // When the position names a command id, the new item lands in front of that command in
    // whichever sub-menu holds it, not necessarily in h itself.
    f.menu->items.insert(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index), makeItem(flags, idOrSubMenu, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU h, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text)
{
    const Found f = locate(h, position, flags);
    if (!f.menu || !validItem(flags, idOrSubMenu)) return FALSE;
    // The whole item is replaced, so state not given again in flags, such as a check mark, is
    // lost.
    f.menu->items[f.index] = makeItem(flags, idOrSubMenu, text);
    return TRUE;
}

BOOL RemoveMenu(HMENU h, UINT position, UINT flags)
{
    const Found f = locate(h, position, flags);
    if (!f.menu) return FALSE;
    f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
    return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT position, UINT flags)
{
    const Found f = locate(h, position, flags);
    if (!f.menu) return FALSE;
    // The handle is read before the erase, which destroys the item. The item goes first, so the
    // parent no longer refers to the sub-menu when the destroy hook runs.
    const HMENU sub = f.menu->items[f.index].subMenu;
    f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
    if (sub) DestroyMenu(sub);
    return TRUE;
}

DWORD CheckMenuItem(HMENU h, UINT item, UINT check)
{
    // `check` carries both the lookup mode (MF_BYPOSITION) and the new state; without MF_CHECKED
    // the mark is cleared.
    const Found f = locate(h, item, check);
    if (!f.menu) return static_cast<DWORD>(-1);
    UINT& flags = f.menu->items[f.index].flags;
    const DWORD previous = flags & MF_CHECKED;
    flags = (flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU h, UINT item, UINT enable)
{
    const Found f = locate(h, item, enable);
    if (!f.menu) return -1;
    UINT& flags = f.menu->items[f.index].flags;
    const UINT previous = flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so passing neither enables the item. A previous state of 0
    // means it was enabled, which differs from the -1 for an item not found.
    flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

BOOL TrackPopupMenu(HMENU h, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!find(h) || !IsWindow(owner)) return FALSE;
    if (!(flags & TPM_NONOTIFY)) initMenus(owner, h, 0);
    // Checked again because the owner's WM_INITMENUPOPUP handlers may have destroyed the menu or
    // the window.
    if (!find(h) || !IsWindow(owner)) return FALSE;

    ui::PopupMenuRequest request;
    request.owner = owner;
    request.at = {x, y};
    request.flags = flags;
    // The snapshot is taken after those handlers ran, so it shows their changes; later changes to
    // the menu do not affect this tracking.
    request.items = describe(h);

    const auto& driver = ui::CurrentModalDrivers().popupMenu;
    UINT chosen = driver ? driver(request) : trackWithQt(request);
    // Only an item the user could click counts; anything else is a dismissed menu.
    if (!offers(request.items, chosen)) chosen = 0;
    // A dismissed menu returns 0 here, and nothing is posted in this mode.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (!chosen) return FALSE;
    PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return TRUE;
}
