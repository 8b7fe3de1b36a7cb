// A horizontal level meter: 1-pixel columns from green through yellow to red up to the level, on
// dark grey, with a peak mark that falls one level unit at each drawing. The visible scale is 4..40.
#pragma once

#include "afx/Dc.h"
#include "afx/Controls.h"

class CSLamp : public CStatic {
public:
    CSLamp() = default;
    ~CSLamp() override = default;

    // Takes the client area as the meter; level and peak 0. Called once before use.
    void InitMeter();
    // Updates level and peak and draws at once.
    void SetLevel(int level);
    int GetLevel() const { return m_level; }
    int GetPeak() const { return m_peak; }

    // The colour of column x on a meter w pixels wide.
    static COLORREF ColumnColour(int x, int w);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void DrawMeter();

    CRect m_meter;
    int m_level = 0;
    int m_peak = 0;
};
