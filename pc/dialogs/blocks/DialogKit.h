// Small helpers the small modal dialogs share.
#pragma once

#include "afx/Dc.h"
#include "afx/Wnd.h"

#include "DialogPicture.h"

// Sets the window's title only when it differs, so a title set from a paint handler does not
// bring another paint.
void SetTitleIfChanged(CWnd& wnd, const char* title);
