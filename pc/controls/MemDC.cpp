#include "MemDC.h"

#include "window/DeviceContext.h"

#include <cassert>

CMemDC::CMemDC(CDC* pDC, const CRect* pRect, BOOL bCopyBackground)
{
    assert(pDC != nullptr);
    m_pDC = pDC;
    m_bMemDC = !pDC->IsPrinting();
    if (pRect) m_rect = *pRect;
    else pDC->GetClipBox(&m_rect);

    if (m_bMemDC) {
        if (HDC through = ui::CreatePaintThroughDC(pDC->m_hDC, m_rect)) {
            Attach(through);
            m_bThrough = TRUE;
            // A copy of the screen would be what the window shows there already.
            if (!bCopyBackground) FillSolidRect(&m_rect, pDC->GetBkColor());
            return;
        }
        CreateCompatibleDC(pDC);
        pDC->LPtoDP(&m_rect);
        m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
        m_oldBitmap = SelectObject(&m_bitmap);
        SetMapMode(pDC->GetMapMode());
        const CSize windowExt = pDC->GetWindowExt();
        SetWindowExt(windowExt.cx, windowExt.cy);
        const CSize viewportExt = pDC->GetViewportExt();
        SetViewportExt(viewportExt.cx, viewportExt.cy);
        pDC->DPtoLP(&m_rect);
        SetWindowOrg(m_rect.left, m_rect.top);
    } else {
        m_bPrinting = pDC->m_bPrinting;
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
    }

    if (bCopyBackground)
        BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), pDC, m_rect.left, m_rect.top, SRCCOPY);
    else
        FillSolidRect(&m_rect, pDC->GetBkColor());
}

void CMemDC::Flush()
{
    if (m_bFlushed) return;
    m_bFlushed = TRUE;
    if (m_bThrough) {
        // The picture is on the window already; what is drawn from now on reaches nothing, as it
        // would reach only the buffer.
        ui::LimitWindowDc(m_hDC, QRegion());
        return;
    }
    if (!m_bMemDC) return;
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
}

CMemDC::~CMemDC()
{
    Flush();
    if (m_bThrough) ::ReleaseDC(nullptr, Detach());
    if (!m_bMemDC) {
        // Borrowed from the printer context: hand them back so they are not released twice.
        m_hDC = m_hAttribDC = nullptr;
        m_bPrinting = FALSE;
    }
}
