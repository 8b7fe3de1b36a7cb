// The bitmap-only toggle button (mute and "Line" switches, group selectors, listening positions,
// the window's own minimise and close buttons): one bitmap per state from a checked and an unchecked
// trio, no caption, a checked flag that starts TRUE and that only its owner changes, the hand
// cursor, and optional repeat messages while held. It paints itself at once when its bitmaps or
// its checked flag change.
#pragma once

#include "afx/Dc.h"
#include "afx/Controls.h"

class CXPButton : public CButton {
public:
    CXPButton();
    ~CXPButton() override;

    // The checked trio comes first.
    void SetBitmaps(UINT checkedNormal, UINT checkedHover, UINT checkedPressed, UINT normal, UINT hover, UINT pressed);
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }
    void SetAutoRepeat(BOOL on) { m_autoRepeat = on; }
    int GetRepeatCount() const { return m_repeatCount; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    static constexpr UINT_PTR kRepeatTimer = 7;
    static constexpr UINT kRepeatMs = 80;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    void Paint();
    void Paint(CDC& dc);

    UINT m_normal = 0, m_hover = 0, m_pressedId = 0;
    UINT m_checkedNormal = 0, m_checkedHover = 0, m_checkedPressed = 0;
    BOOL m_checked = TRUE;
    HCURSOR m_hCursor = nullptr;
    BOOL m_hovered = FALSE;
    BOOL m_pressed = FALSE;
    BOOL m_autoRepeat = FALSE;
    int m_repeatCount = 0;
};
