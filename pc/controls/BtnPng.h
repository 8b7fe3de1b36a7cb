// The push button whose pictures are PNG images with alpha. At its first paint it composes each
// state's picture once over the parent's pixels under it (so transparent parts show the parent's
// skin) and keeps them; every later paint is one copy. A checked flag that only its owner changes,
// a hover look and the hand cursor. A click reaches the parent as the standard BN_CLICKED.
#pragma once

#include "PngResource.h"

#include "afx/Dc.h"
#include "afx/Controls.h"

#include <memory>

class CBtnPng : public CButton {
public:
    CBtnPng();
    ~CBtnPng() override;

    // Loads the unchecked trio and sizes the button to the normal picture, keeping its position.
    void LoadPng(UINT normal, UINT hover, UINT pressed);
    void LoadPngChecked(UINT normal, UINT hover, UINT pressed);
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    virtual BOOL ShowWindow(int nCmdShow);

protected:
    void PreSubclassWindow() override;
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    enum State { Normal, Hover, Pressed, CheckedNormal, CheckedHover, CheckedPressed, StateCount };
    void Compose(CDC* dc);
    CDC* ContextOfState(BOOL disabled);

    std::unique_ptr<CPngResource> m_pictures[StateCount];
    BOOL m_hovered = FALSE;
    BOOL m_pressed = FALSE;
    BOOL m_checked = FALSE;
    int m_drawMode = 0;
    LPDRAWITEMSTRUCT m_pDrawItem = nullptr;
    HCURSOR m_hCursor = nullptr;
    CDC m_background;
    CBitmap m_backgroundBitmap;
    CDC m_states[StateCount];
    CBitmap m_stateBitmaps[StateCount];
    CBitmap* m_oldBitmaps[StateCount + 1] = {};
    CDC* m_current = nullptr;
    int m_height = 0;
    int m_width = 0;
};
