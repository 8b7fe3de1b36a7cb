/*
 * Collects drawing in a bitmap and copies it out in the destructor, or borrows the real context's
 * handles while printing.
 */
#include "MYMemDC.h"

#include <cassert>

CMYMemDC::CMYMemDC(CDC* pDC)
{
    assert(pDC != nullptr);
    m_pDC = pDC;
    m_bMemDC = !pDC->IsPrinting();
    if (m_bMemDC) {
        pDC->GetClipBox(&m_rect);
        CreateCompatibleDC(pDC);
        m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
        m_oldBitmap = SelectObject(&m_bitmap);
        // Keeps the caller's coordinates valid: with a clip box starting at x = 30, drawing at 30
        // lands in bitmap column 0.
        SetWindowOrg(m_rect.left, m_rect.top);
    } else {
        m_bPrinting = pDC->m_bPrinting;
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
    }
}

CMYMemDC::~CMYMemDC()
{
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
        // GDI cannot delete a bitmap that is still selected.
        SelectObject(m_oldBitmap);
    } else {
        // Borrowed handles, cleared so the base class does not release them.
        m_hDC = m_hAttribDC = nullptr;
        m_bPrinting = FALSE;
    }
}
