// The owner-drawn push button of channel, page, slot and command buttons: one skin bitmap per state
// (three unchecked, three checked), the caption over it in a colour and font per state, a hover
// look, a checked flag that only its owner changes, and the hand cursor. A right press on a preset
// slot button asks the open load or save dialog for the slot's menu.
//
// A click reaches the parent as the standard BN_CLICKED; the owner calls SetCheck to show a choice.
// The pressed look shows only while the pointer is over the button. Fonts are borrowed.
#pragma once

#include "afx/Dc.h"
#include "afx/Controls.h"

class CBitButton : public CButton {
public:
    CBitButton();
    ~CBitButton() override;

    // A zero checked id takes the matching unchecked one.
    void SetBitmaps(UINT normal, UINT hover, UINT pressed, UINT checkedNormal = 0, UINT checkedHover = 0,
                    UINT checkedPressed = 0);
    void SetTextColors(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF checkedNormal,
                       COLORREF checkedHover, COLORREF checkedPressed);
    // A null checked font takes the matching unchecked one.
    void SetFonts(CFont* normal, CFont* hover, CFont* pressed, CFont* checkedNormal = nullptr,
                  CFont* checkedHover = nullptr, CFont* checkedPressed = nullptr);
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    virtual BOOL ShowWindow(int nCmdShow) { return CButton::ShowWindow(nCmdShow); }

    // The preset slot (1..6) of a load or save dialog button id, else 0.
    static int SlotOfButton(int id);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    struct Look {
        UINT bitmap = 0;
        COLORREF colour = 0;
        CFont* font = nullptr;
    };
    void Paint(CDC* dc, UINT itemState);

    int m_drawMode = 0;
    LPDRAWITEMSTRUCT m_pDrawItem = nullptr;
    // normal, hover, pressed, then the checked three
    Look m_looks[6];
    BOOL m_checked = FALSE;
    BOOL m_hovered = FALSE;
    BOOL m_pressed = FALSE;
    HCURSOR m_hCursor = nullptr;
};
