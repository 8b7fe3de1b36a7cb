// Menus: menu handles built from the menu resources or item by item, and popup menus tracked over
// QMenu. TrackPopupMenu sends WM_INITMENUPOPUP to the owner before a menu opens (so handlers can
// grey and check items), shows greyed items that cannot be chosen and checked items with their
// mark, and delivers the chosen command to the owner as a posted WM_COMMAND (wParam = the command,
// lParam = 0) after the menu has closed; with TPM_RETURNCMD it returns the command instead. A test
// picks the item through ui::ModalDrivers::popupMenu.
#pragma once

#include "window/WindowApi.h"

// A menu handle names a live menu; a destroyed or unknown one is simply not found.
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);  // sub-menus go with it
BOOL IsMenu(HMENU menu);
// A menu resource (MAKEINTRESOURCE(id)): the menu bar; GetSubMenu(n) is its n-th popup.
HMENU LoadMenu(HINSTANCE instance, LPCTSTR name);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position); // -1 for a sub-menu, 0 for a separator
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int size, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCTSTR text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // a removed sub-menu stays alive
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // a deleted sub-menu is destroyed
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);   // previous state, or -1
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);  // previous state, or -1
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

namespace ui {
// Called with each menu DestroyMenu ends (sub-menus included), before its handle is reused.
void SetMenuDestroyHook(void (*hook)(HMENU menu));
}  // namespace ui
