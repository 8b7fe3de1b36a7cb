// A progress bar painted as a solid bar in its start colour, grown band by band, optionally with a
// centred completion text ("已完成" / "Complete" and the percentage).
#pragma once

#include "afx/Dc.h"
#include "afx/CommonControls.h"

class CGradientProgressCtrl : public CProgressCtrl {
public:
    CGradientProgressCtrl() = default;
    ~CGradientProgressCtrl() override = default;

    // Stores both bounds and moves the position to lower.
    void SetRange(int lower, int upper);
    // Lowered to the upper bound when greater; repaints.
    int SetPos(int pos);
    int GetPos() const { return m_position; }
    int GetRangeUpper() const { return m_upper; }
    void ShowPercent(BOOL show = TRUE) { m_showPercent = show; }
    void SetStartColor(COLORREF c) { m_startColour = c; }
    void SetEndColor(COLORREF c) { m_endColour = c; }
    void SetBkColor(COLORREF c) { m_bkColour = c; }
    void SetTextColor(COLORREF c) { m_textColour = c; }

    // The number of bands the bar is drawn in for these two colours.
    static int BandCount(COLORREF start, COLORREF end);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CString m_label;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_position = 0;
    COLORREF m_startColour = RGB(113, 210, 49);
    COLORREF m_endColour = RGB(0, 0, 255);
    COLORREF m_bkColour = RGB(255, 255, 255);
    COLORREF m_textColour = RGB(0, 0, 0);
    BOOL m_showPercent = FALSE;
};
