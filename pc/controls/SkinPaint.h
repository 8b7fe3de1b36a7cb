// Painting steps the skinned buttons share.
#pragma once

#include "afx/Dc.h"

namespace skin {

// The drawing mode a button's type asks for at subclassing: 0 drawn by the class, 2 left to the
// control, 4 not drawn.
int DrawModeOfButtonType(DWORD style);

// The skin bitmap of id, decoded once for the whole run (skin pictures never change), or null
// when there is no such bitmap. User-interface thread only.
CBitmap* SkinBitmap(UINT id);

// Loads bitmap id, resizes the window to it (position and z-order kept), and copies it stretched
// at (0, 0) of dc: to the window's width and client height read after the resize, or, with
// keepOldSize, to the client size the window had before it. FALSE when there is no such bitmap.
BOOL PaintSkinBitmap(CWnd* wnd, CDC* dc, UINT id, BOOL keepOldSize = FALSE);

// Draws a one-line caption into rect (DrawText's format; DT_SINGLELINE is added) in font, or in the
// context's own font when font is null. A caption wider than room pixels is drawn in a smaller copy
// of the font, down to 7 pixels high, so that it shows whole instead of losing its ends.
void DrawFittingCaption(CDC* dc, const CString& caption, CRect rect, UINT format, CFont* font, int room);

// Follows the pointer for hover and leave notices (hover time 1 ms).
void TrackHoverAndLeave(HWND hwnd);

// Sets the hand cursor, or the arrow when it was not loaded.
void ShowHandCursor(HCURSOR hand);

}  // namespace skin
