// The simple memory drawing context: it covers the real context's clip box, and its bitmap starts
// with no defined picture, so the user paints every pixel. The picture reaches the real context in
// one block transfer at destruction. While the real context prints, drawing goes straight through.
#pragma once

#include "afx/Dc.h"

class CMYMemDC : public CDC {
public:
    explicit CMYMemDC(CDC* pDC);
    ~CMYMemDC() override;

    CMYMemDC* operator->() { return this; }
    operator CMYMemDC*() { return this; }

private:
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CDC* m_pDC = nullptr;
    CRect m_rect;
    BOOL m_bMemDC = FALSE;
};
