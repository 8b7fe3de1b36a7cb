// A progress bar painted from two skin bitmaps: the background, and the bar cut to the position.
#pragma once

#include "afx/Dc.h"
#include "afx/CommonControls.h"

class CMyProgressCtrl : public CProgressCtrl {
public:
    CMyProgressCtrl() = default;
    ~CMyProgressCtrl() override = default;

    BOOL SetBackBitmap(UINT id);
    BOOL SetBarBitmap(UINT id);
    // Stores the position and repaints.
    int SetPos(int pos);
    int GetPos() const { return m_position; }
    // Position 0 without a repaint.
    virtual BOOL Reset();

    // The width of the bar for a position in a range: measured from the lower end, nothing for an
    // empty range, never wider than the bar picture.
    static int BarWidth(int barPictureWidth, int pos, int lower, int upper);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_back;
    CBitmap m_bar;
    int m_position = 0;
};
