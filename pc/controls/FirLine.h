// The passive response plot of the FIR designer: one magnitude curve of up to 2049 frequency /
// level pairs over a logarithmic axis from 20 Hz to 20 kHz and a fixed decibel scale from +20 dB
// down to -105 dB. The owner writes the public arrays and the colour, then invalidates the control;
// the plot draws points 0..899. It takes no input and sends nothing.
#pragma once

#include "afx/Controls.h"
#include "afx/Dc.h"

class CFirLine : public CStatic {
public:
    static constexpr int kPoints = 2049;
    static constexpr int kDrawnPoints = 900;
    static constexpr int kColourCount = 13;

    CFirLine() = default;
    ~CFirLine() override = default;

    // 0..12; a value outside is held to the table.
    int ColourIndex = 0;
    double FreqPoints[kPoints] = {};
    double LevelPoints[kPoints] = {};

    static COLORREF CurveColour(int index);

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DrawFrame(CDC& window, const CRect& client, const CRect& plot, const int* gridX);
    void DrawPlot(CDC& window, const CRect& plot, const int* gridX);
};
