// An installer's session against the simulated board, by injected mouse and keyboard input only:
// the start-up connects and reads the whole device, a channel is chosen, a band is dragged on the
// graph, a gain typed, a crossover dragged, a delay set in the delay window, a mix level typed in
// the mix grid, a FIR filter designed and applied, and the program closes. The board's memory then
// holds exactly what the edits say, and nothing else has changed.
#include "OutputPanelFixture.h"

#include "CFStatic.h"
#include "DelayDlg.h"
#include "LimiterDlg.h"
#include "MainFrm.h"
#include "TestDlg.h"
#include "WindowShot.h"

namespace {

using namespace outputpanel;

Bytes ChannelMemory(const testsupport::UsbDspBoard& board, int channel)
{
    return board.PresetBytes(0, offsetof(PresetImage, outputs) + channel * sizeof(OutputChannelImage),
                             sizeof(OutputChannelImage));
}

constexpr std::size_t kFirUnit = 36 * 8;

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

    // A view button clicked as the user clicks it.
    void ClickView(int id)
    {
        env.advance(600);
        env.click(View()->m_hWnd, ViewPoint(id));
        env.pump();
    }
    // Clicks into an edit of a window, selects its text with Ctrl+A, types over it and leaves it with Enter.
    void TypeInto(CWnd& window, UINT edit, const std::string& text)
    {
        ClickControl(window, edit);
        env.pressKey(Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        TypeKeys(text);
        env.pressKey(Qt::Key_Return);
        env.pump();
    }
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
    TypeInto(Panel(), COutputDlg::kGainEdit + 5, "-3.5");
    EXPECT_EQ(Band(kChannel, 5).GetGainCode(), 200 - 35);

    // The low-pass handle dragged to the left.
    Drag(Centre(Out(kChannel).GetLpf()->GetBandPointRect()), -80, 0);
    const int lpfHz = View()->m_lpfSpin.GetPos();
    EXPECT_LT(lpfHz, 20000);
    EXPECT_EQ(Out(kChannel).GetLpf()->GetFreq(), lpfHz);

    // A delay of 5 ms typed for the channel in the delay window, which is then closed.
    ClickView(3416);
    CDelayDlg* delay = View()->DelayWindow;
    ASSERT_NE(delay, nullptr);
    TypeInto(*delay, CDelayDlg::kMsEditBase + kChannel, "5");
    EXPECT_EQ(Out(kChannel).GetDelay(), 5 * 48);
    SaveWindowShot(env, delay->m_hWnd, "session-delay");
    ClickControl(*delay, CDelayDlg::kCloseId);
    EXPECT_EQ(View()->DelayWindow, nullptr);

    // Level 55 typed for the channel's fourth low-level input (input 10) in the mix grid, which is then closed.
    constexpr int kMixInput = 9;
    ClickView(3418);
    CLimiterDlg* mix = View()->MixWindow;
    ASSERT_NE(mix, nullptr);
    TypeInto(*mix, CLimiterDlg::kEditBase + CLimiterDlg::kInputs * kChannel + kMixInput, "55");
    EXPECT_EQ(Out(kChannel).GetMixLevels()[kMixInput], 55);
    SaveWindowShot(env, mix->m_hWnd, "session-mix");
    ClickControl(*mix, CLimiterDlg::kCloseId);
    EXPECT_EQ(View()->MixWindow, nullptr);

    // A low-pass FIR filter at 8000 Hz designed for the channel and applied, then the window closed.
    ClickView(5714);
    CTestDlg* fir = View()->FirWindow;
    ASSERT_NE(fir, nullptr);
    ClickControl(*fir, CTestDlg::kFirstChannelId + kChannel);
    Pick(fir->m_type, 1);
    TypeInto(*fir, CTestDlg::kLowPassEditId, "8000");
    ClickControl(*fir, CTestDlg::kApplyId);
    SaveWindowShot(env, fir->m_hWnd, "session-fir");
    ClickControl(*fir, CTestDlg::kCloseId);
    EXPECT_EQ(View()->FirWindow, nullptr);

    // What the board must hold: the channel's block with these fields, every other channel as it was.
    Bytes expected = before[kChannel];
    PutWord(expected, 12 * 8, bandHz);
    PutWord(expected, 12 * 8 + kBandGainOffset, bandGain + 400);
    PutWord(expected, 5 * 8 + kBandGainOffset, 200 - 35 + 400);
    PutWord(expected, offsetof(OutputChannelImage, crossover) + offsetof(CrossoverRecord, lpfFreq), lpfHz);
    PutWord(expected, offsetof(OutputChannelImage, delay), 5 * 48);
    expected[offsetof(OutputChannelImage, mix) + kMixInput] = 55;
    expected[kFirUnit] = 1;            // low-pass
    PutWord(expected, kFirUnit + 4, 8000);
    EXPECT_TRUE(PumpUntil([&] { return ChannelMemory(plugged->board, kChannel) == expected; }));
    EXPECT_EQ(ChannelMemory(plugged->board, kChannel), expected);
    for (int c = 0; c < kOutputChannels; ++c)
        if (c != kChannel) EXPECT_EQ(ChannelMemory(plugged->board, c), before[c]) << c;
    SaveWindowShot(env, Main()->m_hWnd, "session-after-edits");

    // Closed as the window manager's close box closes it: the frame goes, no box is asked.
    const HWND frameWnd = Main()->m_hWnd;
    env.requestClose(frameWnd);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameWnd); }));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
