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
// Posted by the EQ graph to its owner at most every 50 ms while a drag changes a band; wParam =
// the band's index in the channel's band array, lParam = 768 + channel.
constexpr UINT WM_EQ_GRAPH_CHANGED = WM_USER + 100;  // 1124
// Posted by block dialogs to a slider: it takes the keyboard focus.
constexpr UINT WM_TAKE_FOCUS = WM_USER + 201;  // 1225
// Posted by the bitmap slider to its parent; wParam = control id, lParam = position.
constexpr UINT WM_SLIDER_CHANGING = WM_USER + 9425;  // 10449: while dragged, and on gaining the focus
constexpr UINT WM_SLIDER_CHANGED = WM_USER + 9426;   // 10450: release, key, wheel
