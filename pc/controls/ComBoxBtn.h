// A bitmap button that works as a drop-down list: its caption is the selected item's text, a left
// click opens the list under it (above it near the bottom of the work area), and a pick or a wheel
// step posts WM_DROPLIST_SELECT (wParam = the tag, lParam = the index) to the parent.
//
// CreateDropList comes after subclassing and before the first AddString. Without a drop window
// (it could not be made) the list calls do nothing and GetCurSel answers LB_ERR.
#pragma once

#include "DropWnd.h"

#include "afx/Dc.h"
#include "afx/Controls.h"

#include <memory>

class CComBoxBtn : public CButton {
public:
    CComBoxBtn();
    ~CComBoxBtn() override;

    void SetBitmaps(UINT normal, UINT hover);
    // Called again (each language switch does), it keeps its window, owner and tag.
    BOOL CreateDropList(CWnd* owner, int tag);
    void AddString(LPCTSTR text);
    void ResetContent();
    void SetHoverFocus(BOOL on) { m_hoverFocus = on; }
    // Selects without telling anyone.
    void SetCurSel(int index);
    int GetCurSel() const;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CDropWnd* GetDropWnd() { return m_pDropWnd.get(); }
    // The list lost the keyboard focus with the pointer over this button: to a press on it that the
    // button has not seen yet (the activation of the window comes first).
    void ListClosedUnderPointer();
    static constexpr int kMaxListHeight = 130;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg LRESULT OnDropListSelect(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void OpenList();
    void Pick(int index);
    CDropListBox* List() const { return m_pDropWnd ? m_pDropWnd->GetListBox() : nullptr; }

    int m_drawMode = 0;
    UINT m_normalBitmap = 0, m_hoverBitmap = 0;
    COLORREF m_normalText = RGB(255, 255, 255);
    COLORREF m_hoverText = RGB(255, 255, 255);
    COLORREF m_disabledText = RGB(155, 155, 155);
    CFont* m_pNormalFont = nullptr;
    CFont* m_pHoverFont = nullptr;
    BOOL m_ownFonts = TRUE;
    BOOL m_hovered = FALSE;
    HCURSOR m_hCursor = nullptr;
    std::unique_ptr<CDropWnd> m_pDropWnd;
    int m_listWidth = 0;
    int m_maxListHeight = kMaxListHeight;
    CWnd* m_pOwner = nullptr;
    int m_tag = 0;
    CRect m_client;
    CRect m_listRect;
    int m_wheel = 0;
    BOOL m_hoverFocus = FALSE;
    CPoint m_lastPoint;
    int m_marginLeft = 5, m_marginRight = 10;
    UINT m_format = DT_CENTER;
    BOOL m_justOpened = FALSE;
    BOOL m_closedUnderPointer = FALSE;
    DWORD m_closedAt = 0;
};
