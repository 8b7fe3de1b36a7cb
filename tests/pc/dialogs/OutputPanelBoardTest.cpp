// The output EQ panel against the simulated board: a band dragged on the graph, a gain typed into
// the panel and a crossover dragged on the graph reach the board's memory, and nothing else does.
#include "OutputPanelFixture.h"

#include "CFStatic.h"

namespace {

using namespace outputpanel;

Bytes ChannelMemory(const testsupport::UsbDspBoard& board, int channel)
{
    return board.PresetBytes(0, offsetof(PresetImage, outputs) + channel * sizeof(OutputChannelImage),
                             sizeof(OutputChannelImage));
}

void PutWord(Bytes& bytes, std::size_t at, int value)
{
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST_F(OutputPanelTest, BandDragTypedGainAndCrossoverDragReachTheBoardExactly)
{
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    Choose(0);
    Bytes channels[kOutputChannels];
    for (int c = 0; c < kOutputChannels; ++c) channels[c] = ChannelMemory(plugged->board, c);
    CCFStatic& graph = View()->m_graph;
    HWND graphWnd = graph.m_hWnd;

    // Band 10 dragged up and to the right.
    const CRect point = Band(0, 10).GetBandPointRect();
    const POINT from{point.CenterPoint().x, point.CenterPoint().y};
    env.mouseMove(graphWnd, from);
    env.mouseDown(graphWnd, from);
    env.mouseMove(graphWnd, {from.x + 30, from.y - 25});
    env.advance(60);
    env.mouseUp(graphWnd, {from.x + 30, from.y - 25});
    env.advance(60);
    env.pump();
    const int band10Hz = Panel().m_freqSpins[10].GetPos();
    const int band10Gain = Panel().m_gainSpins[10].GetPos();
    EXPECT_NE(band10Hz, channels[0][10 * 8] | channels[0][10 * 8 + 1] << 8);
    EXPECT_GT(band10Gain, kFlatBandGainCode);
    EXPECT_EQ(Band(0, 10).GetFreq(), band10Hz);
    EXPECT_EQ(Band(0, 10).GetGainCode(), band10Gain);

    // A gain typed into band 3.
    Type(COutputDlg::kGainEdit + 3, "4.5");

    // The high-pass handle dragged to the right.
    env.advance(600);
    const CRect hpf = Out(0).GetHpf()->GetBandPointRect();
    const POINT hpfFrom{hpf.CenterPoint().x, hpf.CenterPoint().y};
    env.mouseMove(graphWnd, hpfFrom);
    env.mouseDown(graphWnd, hpfFrom);
    env.mouseMove(graphWnd, {hpfFrom.x + 60, hpfFrom.y});
    env.advance(60);
    env.mouseUp(graphWnd, {hpfFrom.x + 60, hpfFrom.y});
    env.advance(60);
    env.pump();
    const int hpfHz = View()->m_hpfSpin.GetPos();
    EXPECT_GT(hpfHz, 20);
    EXPECT_EQ(Out(0).GetHpf()->GetFreq(), hpfHz);

    Bytes expected = channels[0];
    PutWord(expected, 10 * 8, band10Hz);
    PutWord(expected, 10 * 8 + kBandGainOffset, band10Gain + 400);
    PutWord(expected, 3 * 8 + kBandGainOffset, 245 + 400);
    PutWord(expected, offsetof(OutputChannelImage, crossover) + offsetof(CrossoverRecord, hpfFreq), hpfHz);
    EXPECT_TRUE(PumpUntil([&] { return ChannelMemory(plugged->board, 0) == expected; }));
    EXPECT_EQ(ChannelMemory(plugged->board, 0), expected);
    for (int c = 1; c < kOutputChannels; ++c) EXPECT_EQ(ChannelMemory(plugged->board, c), channels[c]) << c;
}

TEST_F(OutputPanelTest, ACrossoverDraggedOnTheGraphReachesTheWholeLinkGroup)
{
    ASSERT_TRUE(Start());
    for (int c = 0; c < kOutputChannels; ++c) LinkGroupIds[c] = 0;
    Choose(5);
    for (int c = 0; c < kOutputChannels; ++c) Out(c).GetHpf()->SetFreq(20, TRUE);
    View()->m_graph.Redraw(-1);
    env.pump();
    HWND graphWnd = View()->m_graph.m_hWnd;
    const CRect hpf = Out(5).GetHpf()->GetBandPointRect();
    const POINT from{hpf.CenterPoint().x, hpf.CenterPoint().y};
    env.mouseMove(graphWnd, from);
    env.mouseDown(graphWnd, from);
    env.mouseMove(graphWnd, {from.x + 80, from.y});
    env.advance(60);
    env.mouseUp(graphWnd, {from.x + 80, from.y});
    env.advance(60);
    env.pump();
    const int hz = Out(5).GetHpf()->GetFreq();
    EXPECT_GT(hz, 20);
    EXPECT_EQ(View()->m_hpfSpin.GetPos(), hz);
    for (int c = 0; c < kOutputChannels; ++c) EXPECT_EQ(Out(c).GetHpf()->GetFreq(), hz) << c;
}

// A bypassed band's gain controls show the flat look (code 200). Clicking its gain edit, tabbing
// through it and walking the gain sliders (each taking the focus) must not make that look the
// band's gain: un-bypassed, the band is back at +6 dB and the board gets the frame it had before.
// The same after a confirmed bypass-all: the walk leaves the gains, and restoring brings them back.
TEST_F(OutputPanelTest, BypassedBandsKeepTheirGainsThroughClicksTabAndTheSliderWalk)
{
    constexpr int kBand = 4, kOther = 9;
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    Choose(0);
    const auto lastWrite = [&](int unit) {
        Bytes frame;
        for (const testsupport::BoardRequest& r : plugged->board.Requests())
            if (r.type == kWrite && r.block == 3 && r.channel == 0 && r.unit == unit) frame = r.raw;
        return frame;
    };
    const auto settled = [&](const Bytes& memory) {
        return PumpUntil([&] { return ChannelMemory(plugged->board, 0) == memory && View()->Channel().GetCount() == 0; });
    };
    const auto gainField = [&](int band) {
        const Bytes m = ChannelMemory(plugged->board, 0);
        return m[band * 8 + kBandGainOffset] | m[band * 8 + kBandGainOffset + 1] << 8;
    };
    // Clicks into the band's gain edit, tabs from the one before through it, and walks every
    // gain slider from a click on the band's own (its thumb, at the flat look) with Right.
    const auto clickTabAndWalk = [&](int band) {
        env.advance(600);
        env.click(Item(COutputDlg::kGainEdit + band), {3, 3});
        env.pump();
        env.advance(600);
        env.click(Item(COutputDlg::kGainEdit + band - 1), {3, 3});
        env.pump();
        for (int k = 0; k < 2; ++k) {
            env.pressKey(Qt::Key_Tab);
            env.pump();
        }
        CRect slider;
        ::GetClientRect(Item(COutputDlg::kGainSlider + band), &slider);
        env.advance(600);
        env.click(Item(COutputDlg::kGainSlider + band), {slider.CenterPoint().x, slider.CenterPoint().y});
        env.pump();
        for (int k = 0; k < COutputDlg::kBands; ++k) {
            env.pressKey(Qt::Key_Right);
            env.pump();
        }
    };

    Type(COutputDlg::kGainEdit + kBand, "6.0");
    Type(COutputDlg::kGainEdit + kOther, "-3.0");
    ASSERT_TRUE(PumpUntil([&] { return gainField(kBand) == 260 + 400 && gainField(kOther) == 170 + 400; }));
    ASSERT_TRUE(settled(ChannelMemory(plugged->board, 0)));
    const Bytes beforeClicks = ChannelMemory(plugged->board, 0);
    const Bytes typedFrame = lastWrite(kBand);
    ASSERT_FALSE(typedFrame.empty());

    // One band bypassed by its button.
    env.advance(600);
    env.click(Item(COutputDlg::kBypassButton + kBand), {4, 4});
    env.pump();
    ASSERT_TRUE(Band(0, kBand).IsBypassed());
    ASSERT_TRUE(PumpUntil([&] { return gainField(kBand) == 600; }));
    clickTabAndWalk(kBand);
    EXPECT_TRUE(Band(0, kBand).IsBypassed());
    EXPECT_EQ(Panel().m_gainSpins[kBand].GetPos(), kFlatBandGainCode) << "the look stays";
    env.advance(600);
    env.click(Item(COutputDlg::kBypassButton + kBand), {4, 4});
    env.pump();
    EXPECT_FALSE(Band(0, kBand).IsBypassed());
    EXPECT_EQ(Band(0, kBand).GetGainCode(), 260);
    EXPECT_EQ(Panel().m_gainSpins[kBand].GetPos(), 260);
    EXPECT_FALSE(Panel().m_bypassButtons[kBand].GetCheck());
    EXPECT_TRUE(settled(beforeClicks));
    EXPECT_EQ(lastWrite(kBand), typedFrame);

    // Bypass-all confirmed, the same walk, then restored.
    messageAnswer = IDYES;
    ClickControl(*View(), 2388);
    ASSERT_TRUE(Out(0).IsAllBandsBypassed());
    ASSERT_TRUE(BatchDone());
    clickTabAndWalk(kOther);
    ClickControl(*View(), 2388);
    EXPECT_FALSE(Out(0).IsAllBandsBypassed());
    EXPECT_EQ(Band(0, kBand).GetGainCode(), 260);
    EXPECT_EQ(Band(0, kOther).GetGainCode(), 170);
    EXPECT_EQ(Panel().m_gainSpins[kOther].GetPos(), 170);
    EXPECT_TRUE(BatchDone());
    EXPECT_TRUE(settled(beforeClicks));
}

}  // namespace
