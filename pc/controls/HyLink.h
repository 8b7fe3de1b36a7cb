// A label that shows its window text as a link: black at rest, red while the pointer is over it
// (it holds the mouse capture meanwhile, to see the pointer leave), on a light grey field, with the
// hand cursor. A click opens the text with the shell. The template gives the label SS_NOTIFY.
#pragma once

#include "afx/Dc.h"
#include "afx/Controls.h"

class CHyLink : public CStatic {
public:
    CHyLink();
    ~CHyLink() override;

    BOOL IsHovered() const { return m_hovered; }
    // The DrawText format its static styles ask for.
    static UINT FormatFromStyle(DWORD style);

protected:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_hovered = FALSE;
    COLORREF m_textColour = RGB(0, 0, 0);
    COLORREF m_hoverColour = RGB(255, 0, 0);
    COLORREF m_bkColour = RGB(229, 229, 229);
    HCURSOR m_hCursor = nullptr;
};
