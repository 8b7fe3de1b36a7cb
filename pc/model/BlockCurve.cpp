/*
 * Lays an equaliser's summed response out as screen points: the x values are fixed when the plot
 * size is set, and each update rewrites only the y values from the equaliser's own points.
 */
#include "BlockCurve.h"

#include <algorithm>

void BlockCurve::SetGraphRect(CKTVEQ& eq, const CRect& plot)
{
    height_ = std::max(0, plot.Height());
    width_ = std::max(0, plot.Width());
    for (int i = 0; i < kFrequencyPoints; ++i) {
        points_[i].x = FreqToSliderPos(FrequencyGrid[i], width_) + kPlotLeft;
        points_[i].y = height_ / 2;
        pointsExact_[i].X = static_cast<float>(FreqToSliderPosExact(FrequencyGrid[i], width_) + kPlotLeft);
        pointsExact_[i].Y = static_cast<float>(height_ / 2);
    }
    // The equaliser needs the new rectangle first, since Update copies y values computed for that
    // size.
    eq.SetGraphRect(plot);
    Update(eq);
}

void BlockCurve::Update(CKTVEQ& eq)
{
    zeroLine_ = GainToSliderPos(0, height_) + 10;
    eq.UpdateSumCurve();
    const CPoint* sum = eq.GetSumPoints();
    const CurvePointF* sumExact = eq.GetSumPointsExact();
    for (int i = 0; i < kFrequencyPoints; ++i) {
        points_[i].y = sum[i].y;
        pointsExact_[i].Y = sumExact[i].Y;
    }
}
