// The hand cursor of the skinned controls: the application's cursor resource 213.
#pragma once

#include "window/WindowApi.h"

constexpr UINT kHandCursorId = 213;

// A private copy of cursor 213, or null when the resource cannot be loaded (the controls then keep
// the arrow). The caller destroys it with DestroyCursor.
HCURSOR LoadHandCursor();
