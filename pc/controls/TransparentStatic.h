// A label in the dialog's font and a colour of its own, drawn on the parent's skin without a
// background and laid out by its own static styles. A new text repaints the parent under it.
#pragma once

#include "afx/Dc.h"
#include "afx/Controls.h"

class CTransparentStatic : public CStatic {
    DECLARE_DYNAMIC(CTransparentStatic)

public:
    CTransparentStatic() = default;
    ~CTransparentStatic() override = default;

    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColour; }

    // The DrawText format its static styles ask for.
    static UINT FormatFromStyle(DWORD style);

protected:
    afx_msg void OnPaint();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_textColour = RGB(0, 0, 0);
};
