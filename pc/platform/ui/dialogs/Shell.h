// The shell's open: a document or link is handed to the desktop's handler for it (QDesktopServices).
// Only the "open" verb (or none) is understood, and nothing is ever run as a command here: the
// desktop decides what opens the file. A test answers through ui::ModalDrivers::shellOpen.
#pragma once

#include "window/WindowApi.h"

// Returns a value above 32 when the handler took the file, else an SE_ERR_* code.
HINSTANCE ShellExecute(HWND owner, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, INT showCommand);
