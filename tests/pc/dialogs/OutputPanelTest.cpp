// The output EQ panel in the real main view: band edits and their reach into the link group,
// the bypass look, the keyboard walk, the EQ-mode switch, the crossover rule and clamps, the
// limiter entries, and the panel's pictures.
#include "OutputPanelFixture.h"

#include <QImage>

namespace {

using namespace outputpanel;

// ---------------------------------------------------------------- band columns

TEST_F(OutputPanelTest, BandEditsReachTheLinkGroupAndAGainOnlyBandsAtTheSameFrequency)
{
    ASSERT_TRUE(Start());
    Link({0, 1});
    Choose(0);
    // Channel 2 stands alone; channel 1's band 7 stands elsewhere on the axis.
    Band(1, 7).SetFreq(Band(0, 7).GetFreq() * 2, TRUE);
    // Read back rather than computed, so the later comparison holds whatever value the filter
    // settled on.
    const int band7Elsewhere = Band(1, 7).GetFreq();
    // Channel 2 is outside the link group. Its band 5 is recorded now, so that each edit below can
    // be shown to pass it by.
    const int alone5Freq = Band(2, 5).GetFreq(), alone5Q = Band(2, 5).GetBandwidthIndex();
    const int alone5Gain = Band(2, 5).GetGainCode();
    const BOOL alone5Bypassed = Band(2, 5).IsBypassed();

    Type(COutputDlg::kFreqEdit + 5, "1000");
    EXPECT_EQ(Band(0, 5).GetFreq(), 1000);
    EXPECT_EQ(Band(1, 5).GetFreq(), 1000);
    EXPECT_EQ(Band(2, 5).GetFreq(), alone5Freq);

    // The test does not fix which index "2.000" maps to. It asks that the index changes and that
    // the linked channel ends on the same one.
    const int q = Band(0, 5).GetBandwidthIndex();
    Type(COutputDlg::kQEdit + 5, "2.000");
    EXPECT_NE(Band(0, 5).GetBandwidthIndex(), q);
    EXPECT_EQ(Band(1, 5).GetBandwidthIndex(), Band(0, 5).GetBandwidthIndex());
    EXPECT_EQ(Band(2, 5).GetBandwidthIndex(), alone5Q);

    // A typed gain becomes 200 plus ten codes per dB: 6.0 gives 260, -12.5 gives 75 and 3.0 gives
    // 230. Band 5 stands at 1000 Hz in both channels by now, so its gain carries over. The second
    // row leaves it at 75, which the bypass check further down relies on.
    const struct {
        int band;
        const char* typed;
        int code;
        int linkedCode; // channel 1 afterwards
    } gains[] = {
        {5, "6.0", 260, 260},
        {5, "-12.5", 75, 75},
        {7, "3.0", 230, kFlatBandGainCode}, // channel 1's band 7 is elsewhere: untouched
    };
    for (const auto& g : gains) {
        Type(COutputDlg::kGainEdit + g.band, g.typed);
        EXPECT_EQ(Band(0, g.band).GetGainCode(), g.code) << g.typed;
        EXPECT_EQ(Band(1, g.band).GetGainCode(), g.linkedCode) << g.typed;
        EXPECT_EQ(Panel().m_gainSliders[g.band].GetValue(), g.code) << g.typed;
    }
    // The gain typed into band 7 must not pull the linked band to the same frequency either.
    EXPECT_EQ(Band(1, 7).GetFreq(), band7Elsewhere);
    EXPECT_EQ(Band(2, 5).GetGainCode(), alone5Gain);

    // The bypass button: both linked bands follow, channel 2 stays.
    env.advance(600);
    env.click(Item(COutputDlg::kBypassButton + 5), {4, 4});
    env.pump();
    EXPECT_TRUE(Band(0, 5).IsBypassed());
    EXPECT_TRUE(Band(1, 5).IsBypassed());
    EXPECT_EQ(Band(2, 5).IsBypassed(), alone5Bypassed);
    EXPECT_TRUE(Panel().m_bypassButtons[5].GetCheck());
    env.advance(600);
    env.click(Item(COutputDlg::kBypassButton + 5), {4, 4});
    env.pump();
    EXPECT_FALSE(Band(0, 5).IsBypassed());
    EXPECT_FALSE(Band(1, 5).IsBypassed());
    // The second click brings back the last typed gain, -12.5 dB, so bypassing hides the gain
    // without losing it.
    EXPECT_EQ(Band(0, 5).GetGainCode(), 75);
    EXPECT_EQ(Panel().m_gainSliders[5].GetValue(), 75);
}

TEST_F(OutputPanelTest, GainCode200FromEveryControlShowsTheBandBypassed)
{
    ASSERT_TRUE(Start());
    Choose(0);
    // Runs one control from code 201, a single step above flat, to code 200 and checks that the
    // model, the button, the edit and the slider all agree. A failed ASSERT inside the lambda
    // leaves the lambda alone, so the remaining controls are still tried.
    const auto flatFrom = [&](const char* control, int band, const std::function<void()>& act) {
        Band(0, band).SetGainCode(201);
        Panel().LoadCurrentChannel();
        env.pump();
        ASSERT_FALSE(Panel().m_bypassButtons[band].GetCheck()) << control;
        act();
        EXPECT_EQ(Band(0, band).GetGainCode(), kFlatBandGainCode) << control;
        EXPECT_TRUE(Band(0, band).IsBypassed()) << control;
        EXPECT_TRUE(Panel().m_bypassButtons[band].GetCheck()) << control;
        CString text;
        Panel().m_gainEdits[band].GetWindowText(text);
        EXPECT_EQ(std::string(text.GetString()), "0.0") << control;
        EXPECT_EQ(Panel().m_gainSliders[band].GetValue(), kFlatBandGainCode) << control;
    };
    flatFrom("edit", 2, [&] { Type(COutputDlg::kGainEdit + 2, "0"); });
    // With the focus in the gain edit, one Down press moves the value from 201 to 200.
    flatFrom("spin", 3, [&] {
        env.advance(600);
        env.click(Item(COutputDlg::kGainEdit + 3), {3, 3});
        env.pressKey(Qt::Key_Down);
        env.pump();
    });
    // The slider takes the focus directly, without a click, because a click on it could move the
    // thumb and spoil the starting code of 201.
    flatFrom("slider", 4, [&] {
        Panel().m_gainSliders[4].SetFocus();
        env.pump();
        env.pressKey(Qt::Key_Down);
        env.pump();
    });
}

TEST_F(OutputPanelTest, KeysWalkTheBandEditsAndSlidersRoundAndNeverCloseThePanel)
{
    ASSERT_TRUE(Start());
    Choose(0);
    // The edits form one ring of three rows: 4500 to 4530, 5000 to 5030 and 5200 to 5230, then
    // back to 4500. Enter and Right step forward, Left steps back, and the end of a row leads into
    // its neighbour. For example, Enter on 5230 lands on 4500 and Left on 4500 returns to 5230.
    const struct {
        int from;
        int key;
        int to;
    } walks[] = {
        {5205, Qt::Key_Return, 5206}, {5230, Qt::Key_Return, 4500}, {4530, Qt::Key_Return, 5000},
        {5030, Qt::Key_Return, 5200}, {5030, Qt::Key_Right, 5200}, {4510, Qt::Key_Right, 4511},
        {5000, Qt::Key_Left, 4530},   {4500, Qt::Key_Left, 5230},  {5200, Qt::Key_Left, 5030},
        {5010, Qt::Key_Left, 5009},
    };
    for (const auto& w : walks) {
        Panel().GetDlgItem(w.from)->SetFocus();
        env.pump();
        env.pressKey(w.key);
        env.pump();
        EXPECT_EQ(FocusId(), w.to) << w.from << " key " << w.key;
    }
    // Sliders pass the focus look sideways, round at both ends.
    const struct {
        int from;
        int key;
        int to;
    } slides[] = {{5100, Qt::Key_Left, 5130}, {5130, Qt::Key_Right, 5100}, {5110, Qt::Key_Right, 5111}};
    // Unlike the edits, the sliders stay in their own row: Left on 5100 wraps to 5130 instead of
    // entering another row.
    for (const auto& s : slides) {
        Panel().GetDlgItem(s.from)->SetFocus();
        env.pump();
        env.pressKey(s.key);
        env.pump();
        EXPECT_EQ(FocusId(), s.to) << s.from;
    }
    // Escape and Enter outside the band rows only hand the focus to the panel.
    Panel().GetDlgItem(5110)->SetFocus();
    env.pump();
    // By default an MFC dialog answers Escape through OnCancel, which would close the panel inside
    // the view.
    env.pressKey(Qt::Key_Escape);
    env.pump();
    // Either the panel itself or one of its children may hold the focus; what matters is that it
    // has not left the panel.
    EXPECT_TRUE(::GetFocus() == Panel().m_hWnd || ::IsChild(Panel().m_hWnd, ::GetFocus()));
    EXPECT_TRUE(Panel().IsWindowVisible());
    EXPECT_TRUE(asked.empty());
}

TEST_F(OutputPanelTest, LoadingAChannelLeavesNoHighlight)
{
    ASSERT_TRUE(Start());
    Choose(0);
    Type(COutputDlg::kGainEdit + 4, "1.0");
    // Proves that there is a highlight to lose. Without it the checks after the channel change
    // would pass even if nothing had ever been highlighted.
    EXPECT_EQ(Panel().m_bandLabels[4].GetTextColor(), COutputDlg::kLabelHighlight);
    // A click on a channel selector takes the focus to the view first.
    View()->SetFocus();
    env.pump();
    Choose(1);
    // Every column is checked, not just band 4, because loading fills all the edits and must not
    // mark any of them as changed by the user.
    for (int i = 0; i < COutputDlg::kBands; ++i) {
        EXPECT_FALSE(Panel().m_gainEdits[i].IsHighlighted()) << i;
        EXPECT_FALSE(Panel().m_freqEdits[i].IsHighlighted()) << i;
        EXPECT_EQ(Panel().m_bandLabels[i].GetTextColor(), COutputDlg::kLabelColour) << i;
    }
}

// ---------------------------------------------------------------- EQ mode

TEST_F(OutputPanelTest, GeqModeIsAskedWithOkCancelAndDisablesExactlyFrequencyAndQEdits)
{
    ASSERT_TRUE(Start());
    Choose(0);
    // Each step starts from the mode the step before it left: cancel keeps 0, OK gives 1, cancel
    // keeps 1, OK gives 0 and OK gives 1. The question names the direction of the switch, so it
    // depends on that mode as well as on the language. Both languages use OK and Cancel here,
    // unlike the bypass-all question.
    const struct {
        int language;
        int answer;
        const char* question;
        int mode;
    } steps[] = {
        {0, IDCANCEL, "Whether the PEQMode convert to GEQMode?", 0},
        {0, IDOK, "Whether the PEQMode convert to GEQMode?", 1},
        {1, IDCANCEL, "是否把图示均衡模式转换为参量均衡模式?", 1},
        {1, IDOK, "是否把图示均衡模式转换为参量均衡模式?", 0},
        {1, IDOK, "是否把参量均衡模式转换为图示均衡模式?", 1},
    };
    for (const auto& s : steps) {
        LanguageFlag = s.language;
        messageAnswer = s.answer;
        asked.clear();
        // The view's EQ-mode button posts the switch to the panel.
        Command(*View(), 2306, BN_CLICKED);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, s.question);
        EXPECT_EQ(asked[0].type, UINT{MB_OKCANCEL});
        EXPECT_EQ(Out(0).GetGeqMode(), s.mode) << s.question;
        EXPECT_EQ(Panel().m_eqModeButton.GetCheck(), s.mode == 1);
        // Mode 1 locks the frequency and Q edits of every band, while gain edits, sliders and
        // bypass buttons must stay usable in both modes.
        for (int i = 0; i < COutputDlg::kBands; ++i) {
            EXPECT_EQ(Panel().m_freqEdits[i].IsWindowEnabled(), s.mode == 0) << i;
            EXPECT_EQ(Panel().m_qEdits[i].IsWindowEnabled(), s.mode == 0) << i;
            EXPECT_TRUE(Panel().m_gainEdits[i].IsWindowEnabled()) << i;
            EXPECT_TRUE(Panel().m_gainSliders[i].IsWindowEnabled()) << i;
            EXPECT_TRUE(Panel().m_bypassButtons[i].IsWindowEnabled()) << i;
        }
    }
    // In GEQ mode the gains still edit.
    Type(COutputDlg::kGainEdit + 9, "4.0");
    // The last step left the channel in mode 1, so this shows a gain edit working there: 4.0 dB is
    // 200 plus 40.
    EXPECT_EQ(Band(0, 9).GetGainCode(), 240);
}

// ---------------------------------------------------------------- crossovers

TEST_F(OutputPanelTest, CrossoversReachChannelsOneToElevenOfTheGroupButNothingLeavesTheSixth)
{
    ASSERT_TRUE(Start());
    for (int c = 0; c < kOutputChannels; ++c) LinkGroupIds[c] = 0;
    // Channels are counted from 0 here, and the lists name the others that must follow; the
    // current channel is added by the self test below. Index 11 is missing from the first list
    // because it does not follow channel 0, yet as the current channel it reaches 0 to 10. Index 5
    // passes nothing on, though it follows the others.
    const struct {
        int current;
        std::vector<int> reached;
    } cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {5, {}},
        {11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    // The cases type 50, 60 and 70 Hz. All stay under the 100 Hz limit of the channel at index 5,
    // so that limit cannot be mistaken for a missing link.
    int hz = 40;
    for (const auto& c : cases) {
        Choose(c.current);
        // Every channel goes back to values that differ from those entered below, so an unreached
        // channel is recognised by its 20 Hz, 20000 Hz, slope 1 and family 0.
        for (int j = 0; j < kOutputChannels; ++j) {
            Out(j).GetHpf()->SetFreq(20, TRUE);
            Out(j).GetLpf()->SetFreq(20000, TRUE);
            Out(j).GetHpf()->SetSlope(1, TRUE);
            Out(j).GetLpf()->SetFamily(0, TRUE);
        }
        hz += 10;
        // Setting the position alone does not count as an entry here; the command sent after it
        // makes the panel take the value over.
        Panel().m_hpfSpin.SetPos(hz);
        Command(Panel(), COutputDlg::kHpfSpin);
        Panel().m_lpfSpin.SetPos(5000);
        Command(Panel(), COutputDlg::kLpfEdit);
        Panel().m_hpfSlope.SetCurSel(7);
        Command(Panel(), COutputDlg::kHpfSlope, CBN_SELCHANGE);
        Panel().m_lpfFamily.SetCurSel(2);
        Command(Panel(), COutputDlg::kLpfFamily, CBN_SELCHANGE);
        for (int j = 0; j < kOutputChannels; ++j) {
            const bool self = j == c.current;
            const bool reached = self || std::find(c.reached.begin(), c.reached.end(), j) != c.reached.end();
            EXPECT_EQ(Out(j).GetHpf()->GetFreq(), reached ? hz : 20) << "current " << c.current << " channel " << j;
            EXPECT_EQ(Out(j).GetLpf()->GetFreq(), reached ? 5000 : 20000) << c.current << "/" << j;
            EXPECT_EQ(Out(j).GetHpf()->GetSlope(), reached ? 7 : 1) << c.current << "/" << j;
            EXPECT_EQ(Out(j).GetLpf()->GetFamily(), reached ? 2 : 0) << c.current << "/" << j;
        }
    }
}

TEST_F(OutputPanelTest, CrossoverEntriesAreHeldByTheChannelsOtherEdgeAndTheSixthOutputsCap)
{
    ASSERT_TRUE(Start());
    // A typed high-pass is held by the channel's low-pass, and at index 5 by 100 Hz as well,
    // whichever is lower: 150 becomes 100 under a low-pass of 2000, but 80 under one of 80.
    // Channel 0 has no such cap and keeps 150. A typed low-pass is held from below by the
    // high-pass, so 100 becomes 300. The last row has a high-pass of 300 at index 5, and a
    // low-pass entry leaves it there despite the cap.
    const struct {
        int channel;
        int hpf, lpf; // the channel's crossovers before
        int typedHpf; // 0: the low-pass is typed
        int typedLpf;
        int hpfAfter, lpfAfter;
    } cases[] = {
        {5, 20, 2000, 150, 0, 100, 2000},
        {5, 20, 80, 150, 0, 80, 80},
        {5, 20, 2000, 90, 0, 90, 2000},
        {0, 20, 2000, 150, 0, 150, 2000},
        {0, 20, 2000, 3000, 0, 2000, 2000},
        {0, 300, 20000, 0, 100, 300, 300},
        {5, 300, 20000, 0, 200, 300, 300},
    };
    for (const auto& c : cases) {
        Choose(c.channel);
        // Written to the model after the channel is chosen, so the panel has not loaded these
        // values and its controls stay out of step on purpose.
        Out(c.channel).GetHpf()->SetFreq(c.hpf, TRUE);
        Out(c.channel).GetLpf()->SetFreq(c.lpf, TRUE);
        // The controls show another channel's values: the clamp must not compare with them.
        Panel().m_hpfSpin.SetPos(20);
        // With 20 and 20000 on display, a clamp that compared with the controls would let a typed
        // high-pass of 3000 through, where the channel's own low-pass demands 2000.
        Panel().m_lpfSpin.SetPos(20000);
        if (c.typedHpf) {
            Panel().m_hpfSpin.SetPos(c.typedHpf);
            Command(Panel(), COutputDlg::kHpfEdit);
        } else {
            Panel().m_lpfSpin.SetPos(c.typedLpf);
            Command(Panel(), COutputDlg::kLpfEdit);
        }
        EXPECT_EQ(Out(c.channel).GetHpf()->GetFreq(), c.hpfAfter) << c.channel << " " << c.typedHpf << "/" << c.typedLpf;
        EXPECT_EQ(Out(c.channel).GetLpf()->GetFreq(), c.lpfAfter) << c.channel << " " << c.typedHpf << "/" << c.typedLpf;
        // The control that was typed into must show the clamped value too, not the one that was
        // entered.
        if (c.typedHpf)
            EXPECT_EQ(Panel().m_hpfSpin.GetPos(), c.hpfAfter);
        else
            EXPECT_EQ(Panel().m_lpfSpin.GetPos(), c.lpfAfter);
    }
}

TEST_F(OutputPanelTest, CrossoverAndLimiterControlsShowTheChosenChannel)
{
    ASSERT_TRUE(Start());
    // All values are set before the channel is chosen, so the checks below show what loading alone
    // puts into the controls.
    Out(3).GetHpf()->SetFreq(120, TRUE);
    Out(3).GetLpf()->SetFreq(3500, TRUE);
    Out(3).GetHpf()->SetFamily(1, TRUE);
    Out(3).GetLpf()->SetSlope(6, TRUE);
    Out(3).SetLimitThreshold(250);
    Out(3).SetLimitAttack(12);
    Out(3).SetLimitRelease(2);
    Out(3).SetGain(100);
    Choose(3);
    EXPECT_EQ(Panel().m_hpfSpin.GetPos(), 120);
    EXPECT_EQ(Panel().m_lpfSpin.GetPos(), 3500);
    EXPECT_EQ(Panel().m_hpfFamily.GetCurSel(), 1);
    EXPECT_EQ(Panel().m_lpfSlope.GetCurSel(), 6);
    EXPECT_EQ(Panel().m_thresholdSpin.GetPos(), 250);
    EXPECT_EQ(Panel().m_attackSpin.GetPos(), 12);
    EXPECT_EQ(Panel().m_releaseList.GetCurSel(), 2);
    EXPECT_EQ(Panel().m_channelGainSpin.GetPos(), 100);

    // The limiter entries reach the channel; the limiter setters carry them to its group.
    Link({3, 4});
    // The group was formed after loading, so channel 4 can have the threshold of 330 only through
    // this entry.
    Panel().m_thresholdSpin.SetPos(330);
    Command(Panel(), COutputDlg::kThresholdSpin);
    Panel().m_releaseList.SetCurSel(4);
    Command(Panel(), COutputDlg::kReleaseList, CBN_SELCHANGE);
    EXPECT_EQ(Out(3).GetLimitThreshold(), 330);
    EXPECT_EQ(Out(4).GetLimitThreshold(), 330);
    EXPECT_EQ(Out(3).GetLimitRelease(), 4);
    Panel().m_channelGainSpin.SetPos(110);
    Command(Panel(), COutputDlg::kChannelGainEdit);
    EXPECT_EQ(Out(3).GetGain(), 110);

    // Codes beyond the controls' ranges (a file's limiter, a device's gain) show at the range's end
    // without an error box.
    Out(7).SetLimitThreshold(1000);
    // Together with the threshold of 1000 above, these lie past the ends of the controls. Loading
    // must show 360, 106 and 120 instead.
    Out(7).SetLimitAttack(200);
    Out(7).SetGain(300);
    // Cleared before the load, so an empty list afterwards means that showing the out-of-range
    // codes raised no box.
    asked.clear();
    Choose(7);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Panel().m_thresholdSpin.GetPos(), 360);
    EXPECT_EQ(Panel().m_attackSpin.GetPos(), 106);
    EXPECT_EQ(Panel().m_channelGainSpin.GetPos(), 120);
}

}  // namespace

namespace {

TEST_F(OutputPanelTest, ScreenshotsOfTheMainWindowWithThePanelInBothLanguages)
{
    ASSERT_TRUE(Start());
    Choose(2);
    // Two bands are moved well off flat, to +12.0 and -11.0 dB, so the pictures show both
    // directions. Band 4 also serves the button check below, while band 0 stays flat.
    Band(2, 4).SetGainCode(320);
    Band(2, 9).SetGainCode(90);
    const struct {
        int language;
        UINT background;
        const char* name;
    } cases[] = {{1, 287, "output-panel-chinese"}, {0, 286, "output-panel-english"}};
    for (const auto& c : cases) {
        // The flag alone repaints nothing: the texts are set again, the channel is reloaded and
        // the view is invalidated, and the pump lets the painting happen before any pixel is read.
        LanguageFlag = c.language;
        Panel().SetLanguageTexts();
        Panel().LoadCurrentChannel();
        View()->Invalidate(FALSE);
        env.pump();
        // The panel's own picture shows at its left edge, below the band number row.
        const QImage picture = testsupport::SkinPicture(c.background);
        ASSERT_FALSE(picture.isNull());
        // The mask drops the alpha byte that QImage::pixel returns, so the colours alone are
        // compared.
        EXPECT_EQ(env.pixel(Panel().m_hWnd, {1, 240}) & 0xFFFFFF, picture.pixel(1, 240) & 0xFFFFFF) << c.name;
        // A flat band shows its bypass button checked, a raised one unchecked.
        EXPECT_EQ(env.pixel(Item(COutputDlg::kBypassButton + 0), {2, 2}) & 0xFFFFFF,
                  testsupport::SkinPicture(8832).pixel(2, 2) & 0xFFFFFF);
        // Band 4 stands at code 320, so its button must show the unchecked picture, a different
        // one from that of flat band 0.
        EXPECT_EQ(env.pixel(Item(COutputDlg::kBypassButton + 4), {2, 2}) & 0xFFFFFF,
                  testsupport::SkinPicture(8830).pixel(2, 2) & 0xFFFFFF);
        env.saveSnapshots(c.name);
    }
}

}  // namespace
