// Where a filter's handles sit on the EQ graph and what a mouse path does to it. The plot is
// 600 x 400 pixels at (35, 10): 20 Hz, 200 Hz, 2 kHz and 20 kHz at x = 0, 200, 400, 600; +20 dB,
// 0 dB and -20 dB at y = 0, 200, 400. Expected positions are worked out by hand from those scales.
#include "Filter.h"
#include "ModelFixture.h"

#include <cmath>
#include <vector>

namespace {

// Three decades across 600 pixels make 200 pixels per decade, and positions are truncated: 1 kHz
// is log10(50) * 200 = 339.8, so 339 + 35 = 374 in client pixels.
const CRect kPlot(35, 10, 635, 410);

class FilterDrag : public ModelTest {
protected:
    // DataSynced is shared by all tests and supplies the change stamp of a drag, so a value left
    // behind would reach the stamps of the next test.
    void TearDown() override { DataSynced = 0; }
};

// Keeps each value in order of arrival, so a test can check how often the slider was told as well
// as what it was told last.
struct RecordingSlider : CLinkedSlider {
    std::vector<int> values;
    void SetValue(int value) override { values.push_back(value); }
    void SetFrequency(int) override {}
};

// A band laid out on the plot, grabbed at the centre of its band point.
struct Band {
    CFilter f;
    // The order matters: the band point has a position only once the graph rectangle is set, and
    // BeginDrag needs that position. Grabbing at the exact centre makes the grab offset zero, so
    // later mouse points are where the centre should go.
    explicit Band(int kind = kKindPeq, int hz = 1000, int gainCode = 200, int index = 17)
    {
        f.SetKind(kind);
        f.SetSlope(0, FALSE);
        f.SetBandIndex(index);
        f.SetFreq(hz, FALSE);
        f.SetGainCode(gainCode);
        f.SetGraphRect(kPlot);
        f.StepSentFreq(0);
        f.BeginDrag(f.GetBandPointRect().CenterPoint());
    }
};

// Prints the four edges of the actual rectangle, so a mismatch can be read directly in pixels.
void ExpectRect(const CRect& r, int l, int t, int rt, int b, const char* what)
{
    EXPECT_EQ(r, CRect(l, t, rt, b)) << what << ": got (" << r.left << ", " << r.top << ", " << r.right << ", "
                                     << r.bottom << ")";
}

TEST_F(FilterDrag, BandPointAndLabel)
{
    // The point is a 16 pixel square: 1 kHz at 0 dB has its centre at (374, 210), giving 366..382
    // by 202..218. Labels start 9 pixels below the point, or end 9 above it when there is no room
    // underneath, and move left to stop at x = 635.
    const struct {
        const char* what;
        int kind, hz, gainCode, index;
        CRect point, label;
    } rows[] = {
        {"1 kHz, 0 dB", kKindPeq, 1000, 200, 17, {366, 202, 382, 218}, {366, 227, 592, 243}},
        {"20 Hz, first bands may stand half outside", kKindPeq, 20, 200, 8, {27, 202, 43, 218}, {27, 227, 253, 243}},
        {"20 Hz, later bands stop at the edge", kKindPeq, 20, 200, 9, {35, 202, 51, 218}, {35, 227, 261, 243}},
        {"20 kHz kept inside on the right", kKindPeq, 20000, 200, 30, {619, 202, 635, 218}, {435, 227, 635, 243}},
        {"+20 dB kept inside at the top", kKindPeq, 1000, 400, 17, {366, 10, 382, 26}, {366, 35, 592, 51}},
        {"-20 dB kept inside, label above", kKindPeq, 1000, 0, 17, {366, 394, 382, 410}, {366, 369, 592, 385}},
        {"low shelf", kKindLowShelf, 1000, 200, 0, {366, 202, 382, 218}, {366, 227, 472, 243}},
        {"high shelf near the right", kKindHighShelf, 10000, 200, 8, {566, 202, 582, 218}, {519, 227, 635, 243}},
    };
    for (const auto& r : rows) {
        Band b(r.kind, r.hz, r.gainCode, r.index);
        ExpectRect(b.f.GetBandPointRect(), r.point.left, r.point.top, r.point.right, r.point.bottom, r.what);
        ExpectRect(b.f.GetLabelRect(), r.label.left, r.label.top, r.label.right, r.label.bottom, r.what);
    }
}

TEST_F(FilterDrag, QHandlesMarkOneBandwidthEachSide)
{
    Band b; // 1 kHz, 0.2 octaves: 870.6 Hz at x 327, 1148.7 Hz at x 351; centre (374, 210) + 10 down
    // Each handle is 13 by 12 pixels. Their inner edges, 358 and 390, are both 8 pixels clear of
    // the band point at 366..382.
    ExpectRect(b.f.GetLeftQRect(), 345, 214, 358, 226, "left");
    ExpectRect(b.f.GetRightQRect(), 390, 214, 403, 226, "right");

    Band cut(kKindPeq, 1000, 140); // -6 dB: point at y 252..268 + 10, handles 10 up from its centre
    ExpectRect(cut.f.GetBandPointRect(), 366, 262, 382, 278, "cut point");
    ExpectRect(cut.f.GetLeftQRect(), 345, 254, 358, 266, "cut left");
}

TEST_F(FilterDrag, CrossoverHandleAndLabel)
{
    CFilter hp;
    hp.SetKind(kKindHighPass);
    hp.SetBandHandles(FALSE);
    hp.SetFreq(100, FALSE);
    hp.SetGraphRect(kPlot);
    // The line marks the top of the handle, not its centre: -12 dB is 320 pixels down, plus the
    // plot's top of 10, which is 330. Horizontally 100 Hz is 139 + 35 = 174, the centre of
    // 166..182.
    ExpectRect(hp.GetBandPointRect(), 166, 330, 182, 346, "high-pass at 100 Hz, -12 dB line");
    ExpectRect(hp.GetLabelRect(), 166, 345, 232, 371, "high-pass label");

    CFilter lp;
    lp.SetKind(kKindLowPass);
    lp.SetBandHandles(FALSE);
    lp.SetFreq(20000, FALSE);
    lp.SetGraphRect(kPlot);
    // Unlike a band point, a crossover handle may stand half outside the plot: its centre is at
    // 635 and its right edge at 643. The label is still kept inside.
    ExpectRect(lp.GetBandPointRect(), 627, 360, 643, 376, "low-pass at 20 kHz, -15 dB line");
    ExpectRect(lp.GetLabelRect(), 569, 345, 635, 396, "low-pass label");
}

TEST_F(FilterDrag, PolygonClosesAlongTheZeroLine)
{
    Band b(kKindPeq, 1000, 260);
    const CPoint* poly = b.f.GetPolygon();
    EXPECT_EQ(poly[0], CPoint(35, 210));
    EXPECT_EQ(poly[kPolygonPoints - 1], CPoint(635, 210));
    // Curve points start at index 1, since index 0 is the closing point on the 0 dB line. The cast
    // truncates just as the drawing does, so rounding here would be off by one pixel at many
    // points.
    for (int i = 0; i < kFrequencyPoints; ++i)
        ASSERT_EQ(poly[i + 1].x, static_cast<int>(std::log10(FrequencyGrid[i] / 20) * 200) + 35) << i;
    EXPECT_EQ(poly[1 + 136].y, 140 + 10); // +6 dB at the centre: 14 dB below the top
}

// Each row: a band, then mouse points in client pixels (grabbed at the band point's centre, or
// off it by an offset); the band's frequency, gain and bypass after the last point and what the last
// drag step reported.
TEST_F(FilterDrag, BandPointDrags)
{
    // Client point (435, 110) is plot (400, 100): 20 * 10^(400 / 200) = 2000 Hz and 20 - 100 / 10
    // = +10 dB. Gains go to whole dB and frequencies are cut to whole hertz, so x = 339 reads back
    // as 990.9 and becomes 990, not 1000.
    const struct Row {
        const char* what;
        int kind, hz;
        BOOL geq;
        CPoint grabOffset;
        std::vector<CPoint> path;
        int freq;
        double gain;
        BOOL bypassed, changed;
    } rows[] = {
        {"to 2 kHz, +10 dB", kKindPeq, 1000, FALSE, {0, 0}, {{435, 110}}, 2000, 10, FALSE, TRUE},
        {"grabbed off centre", kKindPeq, 1000, FALSE, {3, -2}, {{438, 108}}, 2000, 10, FALSE, TRUE},
        {"onto the 0 dB line: bypassed", kKindPeq, 1000, FALSE, {0, 0}, {{435, 110}, {435, 210}}, 2000, 0, TRUE, TRUE},
        {"back to the start: the scale truncates", kKindPeq, 1000, FALSE, {0, 0}, {{374, 210}}, 990, 0, TRUE, TRUE},
        {"top edge +20 dB", kKindPeq, 1000, FALSE, {0, 0}, {{435, 0}}, 2000, 20, FALSE, TRUE},
        {"below the plot -20 dB", kKindPeq, 1000, FALSE, {0, 0}, {{435, 500}}, 2000, -20, FALSE, TRUE},
        {"half a dB up rounds away from zero", kKindPeq, 1000, FALSE, {0, 0}, {{435, 205}}, 2000, 1, FALSE, TRUE},
        {"half a dB down rounds away from zero", kKindPeq, 1000, FALSE, {0, 0}, {{435, 215}}, 2000, -1, FALSE, TRUE},
        {"left of the plot: 20 Hz", kKindPeq, 1000, FALSE, {0, 0}, {{0, 110}}, 20, 10, FALSE, TRUE},
        {"right of the plot: 20 kHz", kKindPeq, 1000, FALSE, {0, 0}, {{1000, 110}}, 20000, 10, FALSE, TRUE},
        {"same place twice: no change", kKindPeq, 1000, FALSE, {0, 0}, {{435, 110}, {435, 110}}, 2000, 10, FALSE, FALSE},
        {"top edge twice still reports", kKindPeq, 1000, FALSE, {0, 0}, {{435, 10}, {435, 10}}, 2000, 20, FALSE, TRUE},
        {"GEQ band keeps its frequency", kKindPeq, 1000, TRUE, {0, 0}, {{435, 110}}, 1000, 10, FALSE, TRUE},
        {"low shelf stops at 2 kHz", kKindLowShelf, 100, FALSE, {0, 0}, {{515, 110}}, 2000, 10, FALSE, TRUE},
        {"high shelf stops at 2 kHz", kKindHighShelf, 10000, FALSE, {0, 0}, {{314, 110}}, 2000, 10, FALSE, TRUE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The band is set up with 0 here and dragged with 1, so a stamp of 1 at the end can only
        // come from the drag.
        DataSynced = 0;
        Band b(r.kind, r.hz);
        b.f.SetGeq(r.geq);
        RecordingSlider slider;
        b.f.SetLinkedSlider(&slider);
        const CPoint centre = b.f.GetBandPointRect().CenterPoint();
        // Replaces the grab made in Band's constructor. An offset of (3, -2) must be taken off
        // each mouse point, so (438, 108) acts like (435, 110).
        b.f.BeginDrag(centre + r.grabOffset);
        DataSynced = 1;
        // Overwritten on each step, so only the report of the last step is compared; that is how
        // the repeated points show whether a drag without movement counts as a change.
        BOOL changed = FALSE;
        for (CPoint p : r.path)
            changed = b.f.DragBandPoint(p);
        EXPECT_EQ(b.f.GetFreq(), r.freq);
        EXPECT_DOUBLE_EQ(b.f.GetGain(), r.gain);
        EXPECT_EQ(b.f.IsBandBypassed(), r.bypassed);
        EXPECT_EQ(changed, r.changed);
        const int code = static_cast<int>(r.gain * 10 + 200);
        // The slider is told on every step, even one that reports no change. This has to be an
        // ASSERT, because back() on an empty vector is undefined.
        ASSERT_EQ(slider.values.size(), r.path.size());
        EXPECT_EQ(slider.values.back(), code);
        EXPECT_EQ(b.f.GetChangeStamp(), 1); // every row changed something on its first step
    }
}

TEST_F(FilterDrag, BandPointDragStampsAndStepsTheSentFrequency)
{
    Band b;
    DataSynced = 1;
    b.f.DragBandPoint({435, 110}); // 1 kHz -> 2 kHz: an octave waits for the poller
    // The band itself is already at 2 kHz; the frequency sent to the device only moves when
    // StepSentFreq is called.
    EXPECT_EQ(b.f.GetSentFreq(), 1000);
    EXPECT_EQ(b.f.GetChangeStamp(), 1);
    b.f.StepSentFreq(0);
    EXPECT_EQ(b.f.GetSentFreq(), 2000);
    // The band point follows the band.
    EXPECT_EQ(b.f.GetBandPointRect().CenterPoint(), CPoint(435, 110));
}

TEST_F(FilterDrag, CrossoversCannotBeDraggedAsBands)
{
    // The two kinds of drag refuse each other's filters: a crossover rejects DragBandPoint, a
    // peaking band rejects TrackMouse, and a band without a graph rejects the drag as well.
    CFilter hp;
    hp.SetKind(kKindHighPass);
    hp.SetBandHandles(FALSE);
    hp.SetGraphRect(kPlot);
    EXPECT_FALSE(hp.DragBandPoint({435, 110}));
    Band peq;
    EXPECT_FALSE(peq.f.TrackMouse({435, 110}, 20000));
    CFilter unlaid; // no graph yet
    EXPECT_FALSE(unlaid.DragBandPoint({435, 110}));
}

TEST_F(FilterDrag, QHandleDrags)
{
    // The bandwidth is the distance from the 1 kHz centre in octaves, to two decimals and held
    // between 0.09 and 3.00. For 200 Hz it is log2(1000 / 200) = 2.32. A handle dragged past the
    // centre gets the minimum rather than a negative width.
    const struct {
        const char* what;
        bool left, right;
        int x;
        double octaves;
    } rows[] = {
        {"left onto the centre", true, false, 35 + 339, 0.09},
        {"left to 200 Hz", true, false, 35 + 200, 2.32},
        {"left three octaves and more", true, false, 35 + 0, 3.00},
        {"right to 2 kHz", false, true, 35 + 400, 1.00},
        {"right to 20 kHz", false, true, 35 + 600, 3.00},
        {"right below the centre", false, true, 35 + 100, 0.09},
        {"neither grabbed", false, false, 35 + 400, 0.20},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Band b;
        // A value other than 1 shows that the stamp copies DataSynced instead of being a plain
        // flag. With no handle grabbed the call still returns true, but the stamp stays 0.
        DataSynced = 6;
        b.f.leftQGrabbed = r.left;
        b.f.rightQGrabbed = r.right;
        EXPECT_TRUE(b.f.DragQHandle(r.x));
        EXPECT_NEAR(b.f.GetBandwidth(), r.octaves, 1e-9);
        EXPECT_EQ(b.f.GetChangeStamp(), r.left || r.right ? 6 : 0);
        // The next Band is built before DataSynced is set again, so it has to be back at 0 here
        // for the stamp to start from 0.
        DataSynced = 0;
    }
}

TEST_F(FilterDrag, QHandleGrabOffsets)
{
    Band b;
    b.f.leftQGrabbed = TRUE;
    b.f.SetQHandleOffset(350);
    // Offsets are measured from the inner edge of each handle, the one facing the band point: 358
    // for the left and 390 for the right, giving -8 and 5.
    EXPECT_EQ(b.f.GetLeftQGrabOffset(), 350 - 358);
    b.f.leftQGrabbed = FALSE;
    b.f.rightQGrabbed = TRUE;
    b.f.SetQHandleOffset(395);
    EXPECT_EQ(b.f.GetRightQGrabOffset(), 395 - 390);
}

// Each row: drag mode, which crossover, where it starts, the plot x the mouse reaches, the other
// crossover's frequency, then the new frequency and the reported change.
TEST_F(FilterDrag, CrossoverDrags)
{
    // The mouse frequency is 20 * 10^(x / 200), then limited by the mode and the other crossover.
    // In mode 6 x = 520 gives 7962 Hz, which stands, while x = 400 gives 2000 Hz, which a low-pass
    // there raises to 5000. Left of the plot, modes 0, 6 and 7 snap a high-pass to 20 Hz, while
    // modes 8 and 9 reach it through the scale and report no change if already there.
    const struct Row {
        int mode;
        bool highPass;
        int from, x, other, to;
        BOOL changed;
        const char* what;
    } rows[] = {
        {0, true, 100, 400, 20000, 2000, TRUE, "free move"},
        {0, true, 100, 500, 5000, 5000, TRUE, "not above the low-pass"},
        {0, true, 100, -5, 20000, 20, TRUE, "left of the plot snaps to 20 Hz"},
        {0, true, 20, -5, 20000, 20, TRUE, "the snap reports even at 20 Hz"},
        {0, true, 2000, 400, 20000, 2000, FALSE, "same frequency"},
        {0, false, 20000, 200, 1000, 1000, TRUE, "low-pass not below the high-pass"},
        {0, false, 1000, 600, 20, 20000, TRUE, "low-pass to the top"},
        {0, false, 5000, 700, 20, 20000, TRUE, "right of the plot"},
        {6, true, 20, 400, 20000, 1000, TRUE, "effect high-pass at most 1 kHz"},
        {6, true, 20, 200, 20000, 200, TRUE, "effect high-pass below 1 kHz"},
        {6, true, 20, 300, 500, 500, TRUE, "effect high-pass above the low-pass"},
        {6, true, 100, -3, 20000, 20, TRUE, "effect high-pass snaps to 20 Hz"},
        {6, false, 20000, 400, 20, 5000, TRUE, "effect low-pass at least 5 kHz"},
        {6, false, 20000, 520, 20, 7962, TRUE, "effect low-pass above 5 kHz"},
        {6, false, 20000, 400, 3000, 5000, TRUE, "effect low-pass below the high-pass"},
        {7, true, 20, 400, 1000, 1000, TRUE, "mode 7 high-pass stops at the low-pass"},
        {7, true, 100, -1, 1000, 20, TRUE, "mode 7 snaps"},
        {7, false, 20000, 200, 1000, 1000, TRUE, "mode 7 low-pass stops at the high-pass"},
        {8, true, 20, -20, 20000, 20, FALSE, "mode 8 no snap: no change at 20 Hz"},
        {8, true, 100, -20, 20000, 20, TRUE, "mode 8 the scale gives 20 Hz"},
        {8, true, 100, 400, 1000, 1000, TRUE, "mode 8 high-pass stops at the low-pass"},
        {9, true, 100, 400, 1000, 1000, TRUE, "mode 9 high-pass stops at the low-pass"},
        {9, true, 100, 600, 1000, 20000, TRUE, "mode 9 high-pass passes only at 20 kHz"},
        {9, false, 20000, 200, 1000, 1000, TRUE, "mode 9 low-pass stops at the high-pass"},
        {9, true, 20, -5, 20000, 20, FALSE, "mode 9 no snap"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DataSynced = 0;
        CFilter f;
        f.SetKind(r.highPass ? kKindHighPass : kKindLowPass);
        f.SetBandHandles(FALSE);
        f.SetDragMode(r.mode);
        // Code 3 is a real slope, so the low-pass has a curve that is not flat until it reaches 20
        // kHz.
        f.SetSlope(3, FALSE);
        f.SetFreq(r.from, FALSE);
        f.SetGraphRect(kPlot);
        // Grabbed at its centre, so the mouse's plot x is the handle's.
        const CPoint grab = f.GetBandPointRect().CenterPoint();
        f.BeginDrag(grab);
        DataSynced = 1;
        // The mouse keeps the height it grabbed at, so only the horizontal movement is tested.
        EXPECT_EQ(f.TrackMouse({35 + r.x, grab.y}, r.other), r.changed);
        EXPECT_EQ(f.GetFreq(), r.to);
        EXPECT_EQ(f.GetChangeStamp(), r.changed ? 1 : 0);
        // A low-pass at 20 kHz is flat. The rows that end there start at 1000 or 5000 Hz, so zeros
        // at every point show that the drag recalculated the response.
        if (!r.highPass && r.to == 20000) {
            for (int i = 0; i < kFrequencyPoints; ++i)
                ASSERT_EQ(f.GetResponse()[i], 0.0) << i;
        }
    }
}

} // namespace
