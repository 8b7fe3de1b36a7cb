// A text label drawn straight onto the parent's skin: its own font height, its own colour, left,
// right or centred, optionally on a solid background. Its setters repaint the parent's area under
// the label, so the skin behind the old text comes back.
#pragma once

#include "afx/Dc.h"
#include "afx/Controls.h"

class CFontStatic : public CStatic {
public:
    CFontStatic() = default;
    ~CFontStatic() override = default;

    // flags: 1 bold off, 2 italic, 4 underline, 8 strike-out, 0x10 the extra style; alignment
    // 0x20 centre, else 0x80 right, else 0x40 left.
    void SetFont(CString face, int height, COLORREF textColour, DWORD flags);
    void SetFontHeight(int height);
    void SetTextColor(COLORREF colour);
    void SetBkColor(COLORREF colour);
    void SetText(CString text);
    void SetAlignLeft(BOOL on) { m_left = on; }
    void SetAlignRight(BOOL on) { m_right = on ? 1 : 0; }
    void InvalidateParentArea();

    // What the label holds, for its owners and tests.
    int GetFontHeight() const { return m_fontHeight; }
    COLORREF GetTextColor() const { return m_textColour; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    // Invalidates the parent under the label, widened by `widen` pixels to each side.
    void InvalidateParentUnder(int widen);
    DECLARE_MESSAGE_MAP()

private:
    BYTE m_bold = 1;
    BYTE m_italic = 0;
    BYTE m_underline = 0;
    BYTE m_strikeOut = 0;
    BYTE m_extra = 0;
    BYTE m_solidBackground = 0;
    int m_centre = 1;
    int m_left = 0;
    BYTE m_right = 0;
    CString m_face = "Arial";
    COLORREF m_textColour = RGB(0, 0, 0);
    COLORREF m_bkColour = RGB(255, 255, 255);
    int m_fontHeight = 14;
};
