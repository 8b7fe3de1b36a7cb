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

}  // namespace
