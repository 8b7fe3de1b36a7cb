/*
 * Compares the current title with the wanted one before setting it.
 */
#include "DialogKit.h"

#include <cstring>

void SetTitleIfChanged(CWnd& wnd, const char* title)
{
    CString now;
    wnd.GetWindowText(now);
    if (std::strcmp(static_cast<const char*>(now), title) != 0)
        wnd.SetWindowText(title);
}
