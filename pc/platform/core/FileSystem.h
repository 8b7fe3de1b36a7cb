// The process's current folder, folder creation and file deletion in the shape of the Windows API,
// and the one way saves replace a user's file.
// Paths are UTF-8 and taken as they are ('/' separates folders); a relative path is relative to the
// current folder. Failures answer 0 (FALSE) and change nothing.
#pragma once

#include "WinTypes.h"

#include <functional>
#include <string_view>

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

// Saves `content` as the file `target` names, so that the file the user chose is the one that
// changes: a symbolic link stays and its target gets the content; hard links keep sharing it;
// owner, group, permissions and extended attributes stay the file's own.
// Where it can keep all of that (a plain file with one link, in a folder the process may add
// files to, whose owner, group and extended attributes a new file can be given) the content goes
// into a new file beside the target, which is synced and renamed over it: any failure removes
// that file and leaves the target as it was. Elsewhere the file is written in place from the
// whole content (its room reserved first, so a full disk is found before a byte changes).
// A file the process may not write, or one without a write bit for anybody (a read-only file,
// which even a process that could write it leaves alone), is refused and left unchanged, as is
// anything that is not a plain file. A new file gets a new file's usual permissions.
bool ReplaceFileContents(const char* target, std::string_view content);

// The same for content that only a writer to a named file can make: `write` fills a private file
// in the temporary folder; only when it reports success is that content saved as above. The
// private file is removed in every case; an exception from `write` is passed on after that.
bool ReplaceFileWith(const char* target, const std::function<bool(const char* temporary)>& write);
