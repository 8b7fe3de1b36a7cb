// A memory drawing context that stands in for a real one: everything drawn on it goes into an
// off-screen bitmap the size of one rectangle, and the finished picture reaches the real context in
// one block transfer (at Flush, or else at destruction), so nothing flickers. Coordinates are those
// of the real context. While the real context prints there is no bitmap: drawing goes straight
// through to the printer. On a window's paint context that can touch all of the rectangle there is
// no bitmap either: the paint already goes into the window's framebuffer, which reaches the screen
// only when the paint is over, so drawing goes straight into it (ui::CreatePaintThroughDC), held to
// the rectangle, with the same start and nothing drawn on the real context after Flush.
#pragma once

#include "afx/Dc.h"

class CMemDC : public CDC {
public:
    // pRect null: the real context's clip box. bCopyBackground: the picture starts as a copy of what
    // the real context shows; otherwise it is filled with the real context's background colour.
    explicit CMemDC(CDC* pDC, const CRect* pRect = nullptr, BOOL bCopyBackground = FALSE);
    ~CMemDC() override;

    // Copies the picture to the real context now; destruction then copies nothing more.
    void Flush();

    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }

private:
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CDC* m_pDC = nullptr;
    CRect m_rect;
    BOOL m_bMemDC = FALSE;
    BOOL m_bThrough = FALSE;  // drawing straight onto the window's paint
    BOOL m_bFlushed = FALSE;
};
