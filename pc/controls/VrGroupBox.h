// A group frame drawn as two one-pixel lines (a shadow line and a highlight line inside it) with
// its caption set into a gap of the top line, in 10-point bold Arial. A disabled frame shows its
// lines but no caption. Caption, alignment and frame are taken at subclassing; later captions come
// through SetText.
#pragma once

#include "afx/Dc.h"
#include "afx/Controls.h"

class CVrGroupBox : public CButton {
public:
    CVrGroupBox();
    ~CVrGroupBox() override;

    void SetText(CString text, BOOL redraw = TRUE);
    const CString& GetText() const { return m_caption; }
    CFont* GetCaptionFont() { return m_font; }

    enum Alignment { AlignLeft = 0x100, AlignRight = 0x200, AlignCentre = 0x300 };

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_shadow;
    COLORREF m_highlight;
    COLORREF m_disabledShadow;
    COLORREF m_disabledHighlight;
    int m_lineWidth = 1;
    COLORREF m_captionColour = RGB(0, 0, 0);
    CFont* m_font = nullptr;
    CString m_caption;
    int m_alignment = AlignLeft;
    int m_margin = 8;
    int m_lift = 0;
    CRect m_frame;
    CBrush m_fill;
};
