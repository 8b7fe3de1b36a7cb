/*
 * Wraps menu handles in two kinds of object: a CMenu that owns its handle and destroys it in its
 * destructor, and a temporary one that FromHandle keeps in a static map, one per handle.
 * GetSubMenu uses the same map, so its callers must not delete the result. A hook takes the
 * temporary object out of the map when its menu is destroyed.
 */
#include "afx/Menu.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// Temporary objects never destroy the menu they stand for.
struct TempMenuDeleter {
    void operator()(CMenu* m) const
    {
        // Without this, ~CMenu would destroy the handle.
        m->Detach();
        delete m;
    }
};
using TempMenu = std::unique_ptr<CMenu, TempMenuDeleter>;

std::map<HMENU, TempMenu>& tempMenus()
{
    static std::map<HMENU, TempMenu> m;
    return m;
}

void forgetTempMenu(HMENU h) { tempMenus().erase(h); }

} // namespace

// ---- CMenu ---------------------------------------------------------------------------------------

CMenu::~CMenu()
{
    if (m_hMenu) ::DestroyMenu(m_hMenu);
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!IsMenu(hMenu)) return nullptr;
    ui::SetMenuDestroyHook(forgetTempMenu);
    auto& temp = tempMenus();
    auto it = temp.find(hMenu);
    if (it == temp.end()) {
        TempMenu m(new CMenu);
        m->m_hMenu = hMenu;
        it = temp.emplace(hMenu, std::move(m)).first;
    }
    return it->second.get();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (m_hMenu || !IsMenu(hMenu)) return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach() { return std::exchange(m_hMenu, nullptr); }

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const HMENU h = ::LoadMenu(nullptr, MAKEINTRESOURCE(nIDResource));
    if (!h) return FALSE;
    if (Attach(h)) return TRUE;
    ::DestroyMenu(h);
    return FALSE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    // The handle is detached first, so the destructor can't destroy it a second time. No member is
    // touched after the call, since the hook may delete a temporary object meanwhile.
    return ::DestroyMenu(Detach());
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // Measures only: "Open" gives 4, so the buffer takes 5 with the terminator.
    const int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    ::GetMenuString(m_hMenu, nIDItem, buf.data(), n + 1, nFlags);
    buf.resize(static_cast<std::size_t>(n));
    rString = buf;
    return n;
}
