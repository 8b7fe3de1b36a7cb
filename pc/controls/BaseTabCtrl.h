// The generic part of the program-drawn tab control: the draw mode (0 the system paints, 1 the
// system paints with owner-drawn tabs, 2 the program paints everything), the background strips
// around the tabs, the order in which the border, the tabs and their borders are painted, and the
// hand cursor over tabs that can be chosen. The look is left to the derived class.
#pragma once

#include "afx/Dc.h"
#include "afx/CommonControls.h"

class CBaseTabCtrl : public CTabCtrl {
public:
    explicit CBaseTabCtrl(int drawMode = 0);
    ~CBaseTabCtrl() override;

    // -1 is the system's button face.
    void SetBkgndColor(COLORREF colour);
    // Modes outside 0..2 are refused.
    BOOL EnableDraw(int mode);
    int GetDrawMode() const { return m_drawMode; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    virtual void DrawMainBorder(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void DrawItemBorder(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual COLORREF GetTabColor(BOOL current = FALSE);
    virtual COLORREF GetTabTextColor(BOOL current = FALSE);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    COLORREF BackgroundColour() const;

    COLORREF m_bkColour = static_cast<COLORREF>(-1);
    int m_drawMode = 0;
    HCURSOR m_hCursor = nullptr;
    BOOL m_hover = FALSE;
};
