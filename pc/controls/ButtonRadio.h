// A radio or check button whose caption is drawn in a colour of its own on a transparent
// background, so the dialog's skin shows around and behind it. Painting is the standard button's.
#pragma once

#include "afx/Dc.h"
#include "afx/Controls.h"

class CButtonRadio : public CButton {
public:
    CButtonRadio() = default;
    ~CButtonRadio() override = default;

    // Takes effect at the next paint.
    void SetTextColor(COLORREF colour) { m_textColour = colour; }

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_textColour = RGB(0, 0, 0);
};
