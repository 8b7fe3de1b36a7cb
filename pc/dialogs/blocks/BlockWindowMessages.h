// The notices the block editor windows send to the main view, with their fixed numbers.
#pragma once

#include "window/WindowDefs.h"

// Posted by the mix grid window's close button; wParam 0, lParam 0.
constexpr UINT WM_LIMITER_WINDOW_CLOSED = WM_USER + 303;  // 1327
// Posted by the delay window's close button; wParam 0, lParam 0.
constexpr UINT WM_DELAY_WINDOW_CLOSED = WM_USER + 305;  // 1329
// Posted by the delay window after every delay it applied; wParam 0, lParam 0.
constexpr UINT WM_DELAY_CHANGED = WM_USER + 309;  // 1333
// Posted by the phase window on WM_CLOSE; wParam 0, lParam 0.
constexpr UINT WM_PHASE_WINDOW_CLOSED = WM_USER + 500;  // 1524
// Posted by the noise suppression window on WM_CLOSE; wParam 0, lParam 0.
constexpr UINT WM_NOISE_WINDOW_CLOSED = WM_USER + 502;  // 1526
