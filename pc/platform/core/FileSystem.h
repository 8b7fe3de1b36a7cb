// The process's current folder, folder creation and file deletion in the shape of the Windows API.
// Paths are UTF-8 and taken as they are ('/' separates folders); a relative path is relative to the
// current folder. Failures answer 0 (FALSE) and change nothing.
#pragma once

#include "WinTypes.h"

#include <functional>

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Copies the current folder (absolute, no trailing '/') with its terminating zero into buffer and
// returns its length without the zero. When size is too small (or buffer is null) nothing is
// copied and the size needed, zero included, is returned. 0 when the folder cannot be read.
DWORD GetCurrentDirectory(DWORD size, LPTSTR buffer);
BOOL SetCurrentDirectory(LPCTSTR path);
// One folder; its parent must exist. FALSE when anything (folder or file) already has the name.
// The attributes are ignored: the folder gets the user's default permissions.
BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES attributes = nullptr);
// A file (never a folder).
BOOL DeleteFile(LPCTSTR path);

// Writes a file so that a failure never costs the one it replaces: `write` fills a new file of our
// own beside target (in its folder, so that the rename stays on one file system), and only when it
// reports success and the data are on the disk is that file renamed over target. Otherwise target
// stays as it was and the new file is removed; an exception from `write` is passed on after that.
// The new file takes the old one's permissions, or a new file's usual ones when there was none.
bool ReplaceFileWith(const char* target, const std::function<bool(const char* temporary)>& write);
