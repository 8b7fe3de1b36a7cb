// The response plot by pixels: the curve on its fixed scale (918 px for three decades from x = 35,
// two pixels a dB from +20 dB at y = 0), only points 0..899, points without a place left out.
#include "ControlsTestKit.h"
#include "FirLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace controls_test;

namespace {

// x of a frequency and y of a level on the curve's own scale, from its definition.
int XOf(double hz) { return 35 + static_cast<int>(std::log10(hz / 20) * 306); }
int YOf(double db) { return static_cast<int>(2 * (20 - db)); }

bool Near(QRgb c, COLORREF want, int tolerance)
{
    return std::abs(qRed(c) - GetRValue(want)) <= tolerance && std::abs(qGreen(c) - GetGValue(want)) <= tolerance &&
           std::abs(qBlue(c) - GetBValue(want)) <= tolerance;
}

class FirLineTest : public ::testing::Test {
protected:
    ui::test::UiTestEnv env;
    RecordingParent parent{env};
    CFirLine plot;

    FirLineTest()
    {
        EXPECT_TRUE(parent.Open(1040, 340));
        EXPECT_TRUE(plot.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 1010, 310), &parent, 2500));
        // A flat -6 dB line over the three decades in the first 900 points; the rest far off.
        for (int i = 0; i < CFirLine::kPoints; ++i) {
            plot.FreqPoints[i] = i < 900 ? 20 * std::pow(1000.0, i / 899.0) : 100;
            plot.LevelPoints[i] = i < 900 ? -6 : -90;
        }
        plot.ColourIndex = 5;
    }

    bool CurveAt(int x, int y, COLORREF colour) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            if (Near(env.pixel(plot.m_hWnd, {x, y + dy}), colour, 0)) return true;
        return false;
    }
};

TEST_F(FirLineTest, DrawsTheFirst900PointsOnItsFixedScale)
{
    plot.Invalidate();
    env.pump();
    const COLORREF blue = RGB(65, 105, 255);
    EXPECT_TRUE(CurveAt(XOf(1000), YOf(-6), blue));
    EXPECT_TRUE(CurveAt(XOf(25), YOf(-6), blue));
    EXPECT_TRUE(CurveAt(XOf(19000), YOf(-6), blue));
    EXPECT_FALSE(CurveAt(XOf(1000), YOf(-6) + 10, blue));
    // Points 900 on (at 100 Hz, -90 dB) are not drawn.
    EXPECT_FALSE(CurveAt(XOf(100), YOf(-90), blue));
    // The plot's background and a dotted grid line (a dot or its gap).
    EXPECT_TRUE(Near(env.pixel(plot.m_hWnd, {XOf(25), 200}), RGB(28, 28, 30), 0));
    const int gridX = 35 + static_cast<int>(std::log10(100 / 20.0) * (955 / 3));
    const QRgb grid = env.pixel(plot.m_hWnd, {gridX, 201});
    EXPECT_TRUE(Near(grid, RGB(62, 62, 65), 0) || Near(grid, RGB(28, 28, 30), 0));
    env.saveSnapshots("response-plot");
}

TEST_F(FirLineTest, TheColourIndexPicksTheCurveColour)
{
    const COLORREF table[] = {RGB(255, 140, 0), RGB(220, 20, 60),   RGB(255, 255, 0), RGB(138, 43, 226), RGB(106, 90, 205),
                              RGB(65, 105, 255), RGB(30, 144, 255), RGB(176, 224, 230), RGB(0, 128, 128), RGB(144, 238, 144),
                              RGB(255, 69, 0),   RGB(255, 215, 0),  RGB(50, 205, 50)};
    for (int i = 0; i < 13; ++i) {
        plot.ColourIndex = i;
        plot.Invalidate();
        env.pump();
        EXPECT_TRUE(CurveAt(XOf(1000), YOf(-6), table[i])) << i;
    }
}

// A FIR response starts at 0 Hz; points there, and points that are not numbers, are left out and
// the line goes on from the next one. Levels above +20 dB fall off the top.
TEST_F(FirLineTest, PointsWithoutAPlaceAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    plot.FreqPoints[0] = 0;
    plot.FreqPoints[1] = -5;
    plot.LevelPoints[300] = nan;
    plot.FreqPoints[400] = inf;
    plot.LevelPoints[500] = -inf;
    plot.LevelPoints[600] = 1e300;
    for (int i = 700; i < 720; ++i) plot.LevelPoints[i] = 40;
    plot.Invalidate();
    env.pump();
    const COLORREF blue = RGB(65, 105, 255);
    EXPECT_TRUE(CurveAt(XOf(1000), YOf(-6), blue));
    EXPECT_TRUE(CurveAt(XOf(21), YOf(-6), blue));
    // A point drawn where it has no place would pull the line off the -6 dB row: at 0 Hz from the
    // plot's left edge, at the points that are not numbers or infinite up or down across the plot.
    const int height = 300, row = YOf(-6);
    auto pointX = [](int i) { return XOf(20 * std::pow(1000.0, i / 899.0)); };
    for (int x : {5, 20}) EXPECT_FALSE(CurveAt(x, row, blue)) << "a line from 0 Hz at x " << x;
    for (int i : {300, 400, 500})
        for (int x = pointX(i - 1); x <= pointX(i + 1); ++x)
            for (int y = 0; y < height; ++y)
                if (std::abs(y - row) > 2)
                    EXPECT_FALSE(Near(env.pixel(plot.m_hWnd, {x, y}), blue, 0)) << "point " << i << " at " << x << "," << y;
    // Point 600 and points 700..719 lie above the top: between 700 and 719 nothing of the curve shows.
    for (int y = 0; y < height; ++y) EXPECT_FALSE(Near(env.pixel(plot.m_hWnd, {pointX(710), y}), blue, 0)) << y;
    env.saveSnapshots("response-plot-bad-points");
}

}  // namespace
