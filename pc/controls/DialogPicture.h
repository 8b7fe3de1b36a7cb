// The background of the picture dialogs: one skin bitmap copied to the client area's corner in its
// own size; the pair of them a window loads by language; and the strip along the picture's top, the
// window's title, by which the window is dragged.
#pragma once

#include "SkinPaint.h"

#include "afx/Dc.h"
#include "afx/Wnd.h"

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

// Whether the picture, copied to the client area's corner, covers all of the window's client area.
inline bool PictureCoversClient(CWnd& wnd, CBitmap& picture)
{
    BITMAP bm{};
    if (!picture.m_hObject || !picture.GetBitmap(&bm))
        return false;
    CRect client;
    wnd.GetClientRect(&client);
    return bm.bmWidth >= client.Width() && bm.bmHeight >= client.Height();
}

// Makes the client area of a picture dialog exactly its background picture, whatever its template's
// units come to (they fall a few pixels short of some pictures), keeping the window's centre where it
// was. Called from the dialog's set-up, before the dialog is first shown.
inline void FitClientToPicture(CWnd& dialog, CBitmap& picture)
{
    BITMAP bm{};
    if (!picture.m_hObject || !picture.GetBitmap(&bm))
        return;
    CRect window, client;
    dialog.GetWindowRect(&window);
    dialog.GetClientRect(&client);
    const int cx = bm.bmWidth + window.Width() - client.Width();
    const int cy = bm.bmHeight + window.Height() - client.Height();
    if (cx == window.Width() && cy == window.Height())
        return;
    const CPoint centre = window.CenterPoint();
    CPoint at(centre.x - cx / 2, centre.y - cy / 2);
    if (dialog.GetStyle() & WS_CHILD)
        dialog.GetParent()->ScreenToClient(&at);
    dialog.SetWindowPos(nullptr, at.x, at.y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives a picture button its picture's size before the first paint: a button that takes that size
// while painting leaves rows its first paint did not cover until the next one.
inline void SizeToPicture(CWnd& control, UINT bitmapId)
{
    BITMAP bm{};
    CBitmap* picture = skin::SkinBitmap(bitmapId);
    if (!picture || !picture->GetBitmap(&bm))
        return;
    control.SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Loads both background pictures; the Chinese one's size becomes the window's (left as it is when
// that picture is missing).
inline void LoadDialogPictures(CBitmap& chinese, UINT chineseId, CBitmap& english, UINT englishId, int& width,
                               int& height)
{
    chinese.LoadBitmap(chineseId);
    english.LoadBitmap(englishId);
    BITMAP bm{};
    if (chinese.m_hObject && chinese.GetBitmap(&bm)) {
        width = bm.bmWidth;
        height = bm.bmHeight;
    }
}

// A press in the top 30 pixels of the client area captures the mouse; the window then follows it
// (size, z-order and activation unchanged) until the button is released. The window's own button
// handlers call Press, Move and Release and then the default handling.
class CDragStrip {
public:
    static constexpr int kHeight = 30;

    // followOnlyWithCapture: a move moves the window only while the window still holds the capture
    // (else for as long as the drag it started has not seen the button go up).
    explicit CDragStrip(bool followOnlyWithCapture = false) : m_followOnlyWithCapture(followOnlyWithCapture) {}

    // At set-up, once the window has its size: the strip from the client rectangle, no drag.
    void Reset(CWnd& wnd)
    {
        wnd.GetClientRect(&m_strip);
        m_strip.bottom = m_strip.top + kHeight;
        m_dragging = FALSE;
    }

    void Press(CWnd& wnd, CPoint point)
    {
        if (!m_strip.PtInRect(point))
            return;
        wnd.SetCapture();
        m_grab = point;
        m_dragging = TRUE;
    }

    void Move(CWnd& wnd, CPoint point) const
    {
        if (!m_dragging || (m_followOnlyWithCapture && CWnd::GetCapture() != &wnd))
            return;
        wnd.ClientToScreen(&point);
        wnd.SetWindowPos(nullptr, point.x - m_grab.x, point.y - m_grab.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void Release()
    {
        if (!m_dragging)
            return;
        m_dragging = FALSE;
        ::ReleaseCapture();
    }

private:
    bool m_followOnlyWithCapture;
    CRect m_strip;
    BOOL m_dragging = FALSE;
    CPoint m_grab;
};
