// The private window messages of the skinned controls, with their fixed numbers.
#pragma once

#include "window/WindowDefs.h"

// Posted by a bitmap button of a preset slot on a right press to the open load and save dialogs;
// wParam = slot 1..6, lParam 0.
constexpr UINT WM_SLOT_BUTTON_MENU = WM_USER + 156;  // 1180
// Posted by a held XP button with auto-repeat to its parent; wParam = control id, lParam = ticks.
constexpr UINT WM_BUTTON_REPEAT = WM_USER + 301;  // 1325
// Sent by the drop window to its combo button after a pick (wParam index), and posted by the combo
// button to its parent after a pick or a wheel step (wParam tag, lParam index).
constexpr UINT WM_DROPLIST_SELECT = WM_USER + 802;  // 1826
