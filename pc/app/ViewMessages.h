// Private window messages between the main view and the windows it opens. The modeless block
// windows post (or send) their close notice to the view from their own close handling; the view
// then destroys the window once that handling has returned (see CTarselView::OpenModelessWindow).
#pragma once

#include "window/WindowDefs.h"

constexpr UINT WM_LIMITER_WINDOW_CLOSED = WM_USER + 303; // 1327: the mix/limiter window closes
constexpr UINT WM_FIR_WINDOW_CLOSED = WM_USER + 304;     // 1328: the FIR designer closes
constexpr UINT WM_DELAY_WINDOW_CLOSED = WM_USER + 305;   // 1329: the delay window closes
constexpr UINT WM_SOURCE_WINDOW_CLOSED = WM_USER + 306;  // 1330: the genre preset window closes
constexpr UINT WM_DELAY_CHANGED = WM_USER + 309;         // 1333: the delay window changed a delay
// The view's button 2299 to the output EQ panel: run the bypass-all toggle (parameters ignored).
constexpr UINT WM_SKIN_BUTTON_TIMER = WM_USER + 300;     // 1324
constexpr UINT WM_PHASE_WINDOW_CLOSED = WM_USER + 500;   // 1524: the phase window closes
constexpr UINT WM_NOISE_WINDOW_CLOSED = WM_USER + 502;   // 1526: the noise suppression window closes

// The view to itself: destroy the windows whose close notices came in.
constexpr UINT WM_DESTROY_CLOSED_WINDOWS = WM_USER + 320; // 1344
