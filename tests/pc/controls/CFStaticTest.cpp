// The EQ response graph: drags of a band point, a Q handle and both crossovers change the band as
// the filter's drag rules say and reach the owner at most once per 50 ms tick; the drawn plot by
// pixels (the curve, the handles, the hot band's Q handles, the logo); mode 0's empty plot; the
// plot composed from kept layers during drags, pixel for pixel the plot drawn anew.
#include "CFStatic.h"
#include "ControlMessages.h"
#include "ControlsTestKit.h"
#include "KTV_Data.h"
#include "ParameterImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace controls_test;

namespace {

// The graph's client area is 945 x 270, so the plot is 900 x 240 from (35, 10): 300 px a decade,
// 6 px a dB, 0 dB at y = 130.
constexpr int kPlotW = 900;
constexpr int kPlotH = 240;
constexpr UINT kGraphId = 1368;

// Client x of a frequency and y of a gain, from the scale's definition.
int XOf(double hz) { return 35 + static_cast<int>(std::log10(hz / 20) * (kPlotW / 3)); }
int YOf(double db) { return 10 + static_cast<int>(kPlotH / 40.0 * (20 - db) + 0.5); }
// The frequency of a plot position, from the scale's definition.
int HzAt(int plotX) { return static_cast<int>(20 * std::pow(10.0, plotX / static_cast<double>(kPlotW / 3))); }

bool Near(QRgb c, COLORREF want, int tolerance)
{
    return std::abs(qRed(c) - GetRValue(want)) <= tolerance && std::abs(qGreen(c) - GetGValue(want)) <= tolerance &&
           std::abs(qBlue(c) - GetBValue(want)) <= tolerance;
}

class CFStaticTest : public ::testing::Test {
protected:
    ui::test::UiTestEnv env;
    RecordingParent parent{env};
    std::unique_ptr<CKTV_Data> model;
    CCFStatic graph;

    CFStaticTest()
    {
        std::memset(&ParameterImage, 0, sizeof ParameterImage);
        for (int i = 0; i < kOutputChannels; ++i) LinkGroupIds[i] = i;
        DataSynced = 0;
        LanguageFlag = 0;
        InitData();
        std::fill(std::begin(CurveVisible), std::end(CurveVisible), 0);
        model = std::make_unique<CKTV_Data>();
        EXPECT_TRUE(parent.Open(1000, 320));
        EXPECT_TRUE(graph.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 955, 280), &parent, kGraphId));
        graph.SetOwner(&parent);
        graph.SetData(model.get());
        env.pump();
    }

    CKTV_OutData& Channel(int i) { return *model->GetOutput(i); }

    void Show(int channel)
    {
        graph.ShowOutputChannel(channel);
        graph.SetMode(4);
        env.pump();
        parent.Clear();
    }

    void Move(CPoint p)
    {
        env.mouseMove(graph.m_hWnd, p);
        env.pump();
    }

    std::vector<std::pair<WPARAM, LPARAM>> Reports()
    {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        for (const Received& r : parent.Of(WM_EQ_GRAPH_CHANGED)) out.emplace_back(r.wParam, r.lParam);
        parent.Clear();
        return out;
    }

    QRgb At(int x, int y) const { return env.pixel(graph.m_hWnd, {x, y}); }
};

TEST_F(CFStaticTest, DraggingABandPointMovesItsFrequencyAndGainAndReportsOncePerTick)
{
    Show(2);
    CFilter& band = *Channel(2).GetBand(17);  // 1000 Hz, 0 dB
    const CPoint centre = band.GetBandPointRect().CenterPoint();
    Move(centre);
    EXPECT_EQ(graph.GetHotBand(), &band);
    env.mouseDown(graph.m_hWnd, centre);
    env.pump();
    // Three steps inside one tick, ending on 2000 Hz and +6 dB.
    Move({XOf(3000), YOf(-3)});
    Move({XOf(500), YOf(10)});
    Move({XOf(2000), YOf(6)});
    EXPECT_EQ(band.GetFreq(), 2000);
    EXPECT_DOUBLE_EQ(band.GetGain(), 6.0);
    EXPECT_TRUE(Reports().empty());  // nothing before the tick
    env.advance(50);
    const auto first = Reports();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], std::make_pair(WPARAM{17}, LPARAM{768 + 2}));
    env.advance(50);
    EXPECT_TRUE(Reports().empty());  // no change since

    // Dragged off the top the band gets +20 dB; the drag goes on outside the handle.
    Move({XOf(2000), 0});
    EXPECT_DOUBLE_EQ(band.GetGain(), 20.0);
    env.mouseUp(graph.m_hWnd, {XOf(2000), 0});
    env.pump();
    env.advance(50);
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_FALSE(band.pointGrabbed);
    Move({XOf(5000), YOf(0)});
    env.advance(50);
    EXPECT_TRUE(Reports().empty());  // moving without a press changes nothing
    EXPECT_EQ(band.GetFreq(), 2000);
}

TEST_F(CFStaticTest, DraggingAQHandleSetsTheBandwidth)
{
    CFilter& band = *Channel(0).GetBand(17);
    band.SetGainCode(300);  // +10 dB, so the band shows its Q handles below the point
    Show(0);
    Move(band.GetBandPointRect().CenterPoint());
    const CPoint q = band.GetRightQRect().CenterPoint();
    Move(q);
    EXPECT_TRUE(band.rightQHot);
    env.mouseDown(graph.m_hWnd, q);
    env.pump();
    EXPECT_TRUE(band.rightQGrabbed);
    // Two octaves above the centre frequency.
    Move({XOf(4000), q.y});
    Move({XOf(4000), q.y + 30});
    const double expected = std::log2(HzAt(XOf(4000) - 35) / 1000.0);
    EXPECT_NEAR(band.GetBandwidth(), expected, 0.011);
    EXPECT_EQ(band.GetFreq(), 1000);
    env.advance(50);
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(WPARAM{17}, LPARAM{768}));

    // The left handle, dragged onto the centre, gives the narrowest band.
    env.mouseUp(graph.m_hWnd, {XOf(4000), q.y});
    env.pump();
    Move(band.GetBandPointRect().CenterPoint());
    const CPoint left = band.GetLeftQRect().CenterPoint();
    Move(left);
    env.mouseDown(graph.m_hWnd, left);
    env.pump();
    Move({XOf(1000), left.y});
    EXPECT_NEAR(band.GetBandwidth(), 0.09, 1e-9);
    env.mouseUp(graph.m_hWnd, {XOf(1000), left.y});
    env.pump();
}

TEST_F(CFStaticTest, DraggingTheCrossoversMovesThemWithinEachOther)
{
    Show(1);  // drag mode 8
    CKTV_OutData& out = Channel(1);
    CFilter& hpf = *out.GetHpf();
    CFilter& lpf = *out.GetLpf();
    ASSERT_EQ(out.GetHpfIndex(), 31);

    const auto drag = [&](CFilter& f, int toX) {
        const CPoint from = f.GetBandPointRect().CenterPoint();
        Move(from);  // leaves the crossover that was hot before
        Move(from);
        ASSERT_EQ(graph.GetHotBand(), &f);
        env.mouseDown(graph.m_hWnd, from);
        env.pump();
        Move({toX, from.y});
        env.mouseUp(graph.m_hWnd, {toX, from.y});
        env.pump();
        env.advance(50);
    };

    drag(hpf, 35 + 300);
    EXPECT_EQ(hpf.GetFreq(), 200);
    EXPECT_EQ(Reports(), (std::vector<std::pair<WPARAM, LPARAM>>{{31, 769}}));

    // Pressed again where it was let go, without a move in between, it drags again.
    env.mouseDown(graph.m_hWnd, {35 + 300, hpf.GetBandPointRect().CenterPoint().y});
    env.pump();
    EXPECT_TRUE(hpf.pointGrabbed);
    Move({35 + 450, hpf.GetBandPointRect().CenterPoint().y});
    env.mouseUp(graph.m_hWnd, {35 + 450, hpf.GetBandPointRect().CenterPoint().y});
    env.pump();
    env.advance(50);
    EXPECT_EQ(hpf.GetFreq(), HzAt(450));
    EXPECT_EQ(Reports(), (std::vector<std::pair<WPARAM, LPARAM>>{{31, 769}}));

    drag(lpf, 35 + 719);
    EXPECT_EQ(lpf.GetFreq(), HzAt(719));
    EXPECT_EQ(Reports(), (std::vector<std::pair<WPARAM, LPARAM>>{{32, 769}}));

    // The high-pass is handed the low-pass frequency and stops there.
    drag(hpf, 35 + 850);
    EXPECT_EQ(hpf.GetFreq(), lpf.GetFreq());
    EXPECT_EQ(Reports(), (std::vector<std::pair<WPARAM, LPARAM>>{{31, 769}}));
    drag(lpf, 35 + 100);
    EXPECT_EQ(lpf.GetFreq(), hpf.GetFreq());

    // Leaving a crossover handle without a press lets it go.
    Move(hpf.GetBandPointRect().CenterPoint());
    Move({600, 40});
    EXPECT_EQ(graph.GetHotBand(), nullptr);
}

TEST_F(CFStaticTest, TheChannelPlotShowsTheCurveHandlesAndLogo)
{
    CFilter& band = *Channel(0).GetBand(17);
    band.SetGainCode(320);       // +12 dB at 1000 Hz
    band.SetBandwidthIndex(295);  // three octaves wide
    CurveVisible[3] = 1;
    Show(0);
    const COLORREF colour = RGB(255, 14, 198);  // channel 1's curve colour

    // Near the centre of a wide +12 dB band the curve is within a pixel or two of +12 dB, just
    // right of the handle that sits on the peak.
    const int x = XOf(1150);
    bool onCurve = false;
    for (int y = YOf(12) - 2; y <= YOf(11.5) + 2; ++y) onCurve = onCurve || Near(At(x, y), colour, 60);
    EXPECT_TRUE(onCurve);
    // Channel 4's flat curve lies in grey on the 0 dB line, between two handles.
    bool grey = false;
    for (int y = YOf(0) - 2; y <= YOf(0) + 2; ++y) grey = grey || Near(At(XOf(180), y), RGB(83, 83, 83), 20);
    EXPECT_TRUE(grey);

    // Band 11 (200 Hz) has its filled handle on the 0 dB line.
    EXPECT_TRUE(Near(At(XOf(200) - 9, YOf(0)), RGB(249, 185, 85), 0));
    // The background, the logo picture at (220, 15).
    EXPECT_TRUE(Near(At(64, 235), RGB(27, 27, 27), 0));
    CBitmap logo;
    ASSERT_TRUE(logo.LoadBitmap(884));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&logo);
    EXPECT_TRUE(Near(At(223, 18), dc.GetPixel(3, 3), 0));
    dc.SelectObject(old);

    // The band under the mouse stays hot when the mouse moves on: its Q handles stay drawn.
    Move(band.GetBandPointRect().CenterPoint());
    Move({700, 240});
    EXPECT_EQ(graph.GetHotBand(), &band);
    EXPECT_TRUE(Near(At(band.GetRightQRect().CenterPoint().x, band.GetRightQRect().CenterPoint().y), RGB(254, 168, 18), 0));
    env.saveSnapshots("eq-graph");
}

TEST_F(CFStaticTest, ModeZeroDrawsTheEmptyPlot)
{
    CurveVisible[0] = 1;
    graph.Redraw(-1);
    env.pump();
    EXPECT_EQ(graph.GetMode(), 0);
    EXPECT_TRUE(Near(At(64, 235), RGB(0, 0, 0), 0));                   // inside, between lines
    EXPECT_TRUE(Near(At(36, 130 + 15), RGB(255, 0, 0), 0));            // the thick red edge
    EXPECT_TRUE(Near(At(XOf(200), 235), RGB(21, 100, 21), 0));         // a vertical grid line
    EXPECT_TRUE(Near(At(XOf(550), 10 + 240 / 12 * 3), RGB(21, 100, 21), 0));  // twelfths, not eighths
    EXPECT_TRUE(Near(At(XOf(550), 10 + 240 / 8 * 3), RGB(0, 0, 0), 0));
    // No handles; the grey curve of channel 1 on the 0 dB line.
    EXPECT_FALSE(Near(At(XOf(200) - 9, YOf(0)), RGB(249, 185, 85), 30));
    bool grey = false;
    for (int y = YOf(0) - 2; y <= YOf(0) + 2; ++y) grey = grey || Near(At(XOf(180), y), RGB(83, 83, 83), 20);
    EXPECT_TRUE(grey);
    // The mouse does nothing in mode 0.
    Move(Channel(0).GetBand(17)->GetBandPointRect().CenterPoint());
    EXPECT_EQ(graph.GetHotBand(), nullptr);
    env.saveSnapshots("eq-graph-empty");
}

TEST_F(CFStaticTest, OtherLayoutsDrawNoChannelPlot)
{
    LayoutVariant = 3;
    Show(0);
    EXPECT_FALSE(Near(At(64, 235), RGB(27, 27, 27), 0));
    Move(Channel(0).GetBand(17)->GetBandPointRect().CenterPoint());
    EXPECT_EQ(graph.GetHotBand(), nullptr);
    LayoutVariant = 1;
}

}  // namespace

TEST_F(CFStaticTest, DragStepsShowThePixelsOfAPlotDrawnAnew)
{
    // The current channel in the middle, so that grey curves lie before and after its own; its
    // grey copy shown and not; a linked channel that takes the band at each report, as the view's
    // linking does; the band dragged up and down, sideways, and by a Q handle.
    struct Case {
        const char* name;
        bool ownGrey;
        int band;
    };
    const Case cases[] = {{"own grey curve shown", true, 17}, {"own grey curve not shown", false, 17}, {"first band", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 12; ++i) CurveVisible[i] = i == 5 ? c.ownGrey : (i % 3 != 1);
        Channel(3).GetBand(c.band)->SetGainCode(300);
        Channel(9).GetBand(4)->SetGainCode(100);
        Show(5);
        CFilter& band = *Channel(5).GetBand(c.band);
        CFilter& linked = *Channel(7).GetBand(c.band);
        const auto check = [&](const char* step) {
            ASSERT_TRUE(graph.KeepsLayers()) << step;
            const QImage kept = env.snapshot(graph.m_hWnd);
            CCFStatic::UseKeptLayers(FALSE);
            graph.Redraw(-1);
            const QImage drawn = env.snapshot(graph.m_hWnd);
            CCFStatic::UseKeptLayers(TRUE);
            EXPECT_TRUE(kept == drawn) << step;
            if (kept != drawn) env.saveSnapshots(std::string("kept-") + step);
            // Shown from the layers again, so that the next step changes only its own rows.
            graph.Redraw(-1);
        };
        const CPoint centre = band.GetBandPointRect().CenterPoint();
        Move(centre);
        env.mouseDown(graph.m_hWnd, centre);
        env.pump();
        const CPoint steps[] = {{centre.x + 30, YOf(6)}, {centre.x + 30, YOf(-7)}, {centre.x - 50, YOf(12)}, {centre.x + 90, YOf(3)}};
        for (const CPoint& p : steps) {
            Move(p);
            check("drag");
            env.advance(50);
            if (!Reports().empty()) {
                // The owner's answer to the report: the linked band follows and the graph redraws.
                linked.SetFreq(band.GetFreq(), TRUE);
                linked.SetGainCode(band.GetGainCode());
                graph.Redraw(-1);
                check("report");
            }
        }
        // Steps in a row, each composing only what it changes over the one before, checked at the
        // end.
        for (const CPoint& p : {CPoint{centre.x + 10, YOf(9)}, CPoint{centre.x + 40, YOf(-4)}, CPoint{centre.x - 20, YOf(1)}})
            Move(p);
        check("steps in a row");
        env.mouseUp(graph.m_hWnd, steps[3]);
        env.pump();
        // The right Q handle, dragged out and back.
        const CPoint q = band.GetRightQRect().CenterPoint();
        Move(q);
        env.mouseDown(graph.m_hWnd, q);
        env.pump();
        for (int dx : {25, 60, -10}) {
            Move({q.x + dx, q.y});
            check("Q handle");
        }
        env.mouseUp(graph.m_hWnd, {q.x - 10, q.y});
        env.pump();
        // Values set elsewhere (the view's boxes) and the graph redrawn: the band's width, which
        // moves no handle, then its gain.
        band.SetBandwidthIndex(band.GetBandwidthIndex() + 3);
        graph.Redraw(-1);
        check("width set");
        band.SetGainCode(band.GetGainCode() + 30);
        graph.Redraw(-1);
        check("gain set");
        // Another band picked up, and the grey curves shown changed by the view.
        Move(Channel(5).GetBand(3)->GetBandPointRect().CenterPoint());
        check("pick-up");
        CurveVisible[2] = !CurveVisible[2];
        graph.Redraw(-1);
        check("display flags");
    }
    env.saveSnapshots("graph-after-drags");
}
