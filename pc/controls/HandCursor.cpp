#include "HandCursor.h"

namespace {
// The program's own module: resources are looked up there, not among the standard cursors.
HINSTANCE ProgramModule() { return reinterpret_cast<HINSTANCE>(1); }
}  // namespace

HCURSOR LoadHandCursor()
{
    HCURSOR shared = ::LoadCursor(ProgramModule(), MAKEINTRESOURCE(kHandCursorId));
    return shared ? ::CopyCursor(shared) : nullptr;
}
