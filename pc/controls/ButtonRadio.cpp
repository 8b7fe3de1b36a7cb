/*
 * Colours the caption each time the parent reflects its colour message back.
 */
#include "ButtonRadio.h"

BEGIN_MESSAGE_MAP(CButtonRadio, CButton)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

HBRUSH CButtonRadio::CtlColor(CDC* pDC, UINT)
{
    pDC->SetTextColor(m_textColour);
    pDC->SetBkMode(TRANSPARENT);
    // A stock brush needs no deleting.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}
