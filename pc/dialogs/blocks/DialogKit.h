// Small helpers the small modal dialogs share.
#pragma once

#include "afx/Dc.h"
#include "afx/Wnd.h"

// Sets the window's title only when it differs, so a title set from a paint handler does not
// bring another paint.
void SetTitleIfChanged(CWnd& wnd, const char* title);
// Copies a whole bitmap to (0, 0) of dc; nothing when the bitmap is not loaded.
void PaintBackground(CDC& dc, CBitmap& bitmap);
