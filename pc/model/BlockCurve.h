// What every block of the model keeps for the EQ graph: the colours it is drawn in and the 241
// screen points of its equaliser's summed response, laid out for the graph's plot area.
#pragma once

#include "Geometry.h"
#include "KTVEQ.h"
#include "WinTypes.h"

// A colour with alpha, as the graph's anti-aliased drawing takes it.
struct ArgbColor {
    BYTE a = 255;
    BYTE r = 0;
    BYTE g = 0;
    BYTE b = 0;
    friend bool operator==(const ArgbColor&, const ArgbColor&) = default;
};

class BlockCurve {
public:
    // Keeps the plot size, puts point i at the x of grid frequency i (+ the plot's left margin) on
    // the middle line, hands the rectangle to the equaliser and recomputes the curve.
    void SetGraphRect(CKTVEQ& eq, const CRect& plot);
    // Recomputes the equaliser's summed response and takes its y values.
    void Update(CKTVEQ& eq);

    const CPoint* GetPoints() const { return points_; }
    const CurvePointF* GetPointsExact() const { return pointsExact_; }
    int GetHeight() const { return height_; }
    int GetWidth() const { return width_; }
    // y of 0 dB in the graph, + 10.
    int GetZeroLine() const { return zeroLine_; }

private:
    CPoint points_[kFrequencyPoints];
    CurvePointF pointsExact_[kFrequencyPoints];
    int height_ = 0;
    int width_ = 0;
    int zeroLine_ = 0;
};
