#include "DialogKit.h"

#include <cstring>

void SetTitleIfChanged(CWnd& wnd, const char* title)
{
    CString now;
    wnd.GetWindowText(now);
    if (std::strcmp(static_cast<const char*>(now), title) != 0)
        wnd.SetWindowText(title);
}

void PaintBackground(CDC& dc, CBitmap& bitmap)
{
    BITMAP bm{};
    if (!bitmap.m_hObject || !bitmap.GetBitmap(&bm))
        return;
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap* old = source.SelectObject(&bitmap);
    dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
}
