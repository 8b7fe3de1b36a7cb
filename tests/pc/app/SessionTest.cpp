// An installer's session against the simulated board, by injected mouse and keyboard input only:
// the start-up connects and reads the whole device, a channel is chosen, a band is dragged on the
// graph, a gain typed, a crossover dragged, and the program closes. The board's memory then holds
// exactly what the edits say, and nothing else has changed.
#include "OutputPanelFixture.h"

#include "CFStatic.h"
#include "MainFrm.h"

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

class Session : public OutputPanelTest {
protected:
    // A drag on the graph from a point by an offset, as a mouse does it.
    void Drag(POINT from, int dx, int dy)
    {
        HWND graph = View()->m_graph.m_hWnd;
        env.advance(600);
        env.mouseMove(graph, from);
        env.mouseDown(graph, from);
        env.mouseMove(graph, {from.x + dx, from.y + dy});
        env.advance(60);
        env.mouseUp(graph, {from.x + dx, from.y + dy});
        env.advance(60);
        env.pump();
    }
    static POINT Centre(const CRect& r) { return {r.CenterPoint().x, r.CenterPoint().y}; }
};

TEST_F(Session, AnInstallersEditsReachTheBoardExactlyAndTheProgramCloses)
{
    constexpr int kChannel = 3;
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    EXPECT_TRUE(messages.empty());
    Bytes before[kOutputChannels];
    for (int c = 0; c < kOutputChannels; ++c) before[c] = ChannelMemory(plugged->board, c);

    // The channel chosen by its selector.
    env.advance(600);
    env.click(View()->m_channelButtons[kChannel].m_hWnd, {6, 6});
    env.pump();
    ASSERT_EQ(CurrentChannel, kChannel);
    ASSERT_TRUE(Panel().IsWindowVisible());

    // Band 12 dragged up and to the right on the graph.
    Drag(Centre(Band(kChannel, 12).GetBandPointRect()), 25, -30);
    const int bandHz = Panel().m_freqSpins[12].GetPos();
    const int bandGain = Panel().m_gainSpins[12].GetPos();
    EXPECT_GT(bandGain, kFlatBandGainCode);
    EXPECT_EQ(Band(kChannel, 12).GetFreq(), bandHz);

    // A gain typed into band 5 of the panel: -3.5 dB.
    Type(COutputDlg::kGainEdit + 5, "-3.5");
    EXPECT_EQ(Band(kChannel, 5).GetGainCode(), 200 - 35);

    // The low-pass handle dragged to the left.
    Drag(Centre(Out(kChannel).GetLpf()->GetBandPointRect()), -80, 0);
    const int lpfHz = View()->m_lpfSpin.GetPos();
    EXPECT_LT(lpfHz, 20000);
    EXPECT_EQ(Out(kChannel).GetLpf()->GetFreq(), lpfHz);

    // What the board must hold: the channel's block with these fields, every other channel as it was.
    Bytes expected = before[kChannel];
    PutWord(expected, 12 * 8, bandHz);
    PutWord(expected, 12 * 8 + kBandGainOffset, bandGain + 400);
    PutWord(expected, 5 * 8 + kBandGainOffset, 200 - 35 + 400);
    PutWord(expected, offsetof(OutputChannelImage, crossover) + offsetof(CrossoverRecord, lpfFreq), lpfHz);
    EXPECT_TRUE(PumpUntil([&] { return ChannelMemory(plugged->board, kChannel) == expected; }));
    EXPECT_EQ(ChannelMemory(plugged->board, kChannel), expected);
    for (int c = 0; c < kOutputChannels; ++c)
        if (c != kChannel) EXPECT_EQ(ChannelMemory(plugged->board, c), before[c]) << c;
    env.saveSnapshots("session-after-edits");

    // Closed as the window manager's close box closes it: the frame goes, no box is asked.
    CFrameWnd* frame = Main();
    const HWND frameWnd = frame->m_hWnd;
    frame->PostMessage(WM_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameWnd); }));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
