// The background of the small picture dialogs: one skin bitmap copied to the client area's corner
// in its own size.
#pragma once

#include "afx/Dc.h"

inline void PaintDialogPicture(CDC& dc, CBitmap& picture)
{
    BITMAP bm{};
    if (!picture.m_hObject || !picture.GetBitmap(&bm))
        return;
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap* old = source.SelectObject(&picture);
    dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
}
