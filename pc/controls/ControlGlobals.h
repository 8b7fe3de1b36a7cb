// Process-wide values that the skinned controls read and the application sets.
#pragma once

#include "window/WindowDefs.h"

class CWnd;

// The open sound-effect load and save dialogs (null while closed); the slot buttons post their
// right-press menu requests to them.
extern CWnd* ActiveSourceLoadWnd;
extern CWnd* ActiveSourceSaveWnd;
// The open preset-group dialog (null while none is open); the transfer window disables it.
extern CWnd* ActiveProgramWnd;
// The shared dialog background brush (solid 0xEEE4E3), made once at start-up.
extern HBRUSH DialogBrush;
