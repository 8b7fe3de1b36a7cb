// The delay window over the real model, owned by the real main view: linked rows, the three units
// typed and read back, keys, the speaker picture by role, the refresh the view calls, dragging and
// closing, and screenshots in both languages.
#include "DelayDlg.h"

#include "ViewMessages.h"
#include "BlockWindowTestKit.h"
#include "ControlMessages.h"

#include <set>

namespace blocktest {
namespace {

// Drives the delay window through its controls and messages, then checks the result on both sides:
// the delay in the model and what the controls show. SetUp clears the twelve role bytes, so a test
// writes the roles and delays it needs before Open(), which creates the window over them. A later
// direct write to the model or the role bytes has to be followed by RefreshChannelDelay() or
// UpdateSpeakerPositions() before the controls are checked. Posted change messages are counted by
// TakePosted(), which also removes them, so a count covers the time since the previous take.
class DelayWindowTest : public BlockWindowTest {
protected:
    void SetUp() override
    {
        BlockWindowTest::SetUp();
        for (int i = 0; i < 12; ++i) SystemBlock[kSysRoles + i] = 0;
    }
    void TearDown() override
    {
        // The handle is tested because a test may end with no window open. The window goes before
        // the base class cleans up, as it was given the view and the model.
        if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
        dlg.reset();
        BlockWindowTest::TearDown();
    }
    void Open()
    {
        dlg = std::make_unique<CDelayDlg>();
        // View and model are handed over before Create, so the window has both while it sets up
        // its controls.
        dlg->SetView(View());
        dlg->SetModel(model);
        // A failed ASSERT leaves Open() alone, not the test that called it.
        ASSERT_TRUE(dlg->Create(CDelayDlg::IDD, View()));
        dlg->ShowWindow(SW_SHOW);
        env.pump();
        // Drops changes posted while the window opened and took the focus, so that tests count
        // from zero.
        TakePosted(WM_DELAY_CHANGED);
    }
    // A slider moved to a position, as its drag, key or wheel reports it.
    void Slide(int channel, int position)
    {
        // The message is sent by hand after SetPos. SendMessage returns once the window has
        // handled it, so the model can be checked straight away without pumping.
        dlg->m_sliders[channel].SetPos(position);
        dlg->SendMessage(WM_SLIDER_CHANGED, CDelayDlg::kSliderBase + channel, position);
    }
    // The slider and the three unit spins of a row share one scale, steps from 0 to 2646, so a
    // single number must match all four whatever unit was used.
    void ExpectShows(int channel, int steps)
    {
        EXPECT_EQ(dlg->m_sliders[channel].GetPos(), steps) << "CH" << channel + 1;
        EXPECT_EQ(dlg->m_msSpins[channel].GetPos(), steps) << "CH" << channel + 1;
        EXPECT_EQ(dlg->m_cmSpins[channel].GetPos(), steps) << "CH" << channel + 1;
        EXPECT_EQ(dlg->m_inchSpins[channel].GetPos(), steps) << "CH" << channel + 1;
    }
    // Returns control ids, not indices. IsWindowVisible is also false while the parent is hidden,
    // so the window must be shown first.
    std::set<int> VisibleIcons() const
    {
        std::set<int> shown;
        for (int k = 0; k < CDelayDlg::kIcons; ++k)
            if (dlg->m_icons[k].IsWindowVisible()) shown.insert(CDelayDlg::kIconBase + k);
        return shown;
    }
    // Independent of visibility: an icon can be checked while no channel has its role.
    std::set<int> CheckedIcons() const
    {
        std::set<int> checked;
        for (int k = 0; k < CDelayDlg::kIcons; ++k)
            if (dlg->m_icons[k].GetCheck()) checked.insert(CDelayDlg::kIconBase + k);
        return checked;
    }
    // Cells are numbered row by row, six groups to a row: channel 2, group 2 is cell 6 * 2 + 2 =
    // 14. A click toggles, so a second one on the same cell unlinks the row.
    void ClickCell(int channel, int group) { Command(*dlg, CDelayDlg::kLinkCellBase + 6 * channel + group); }

    std::unique_ptr<CDelayDlg> dlg;
};

TEST_F(DelayWindowTest, ALinkedRowMovesByTheSameAmountAndClampsAtTheEnds)
{
    Out(0)->SetDelay(100);
    Out(2)->SetDelay(2600);
    Open();
    ExpectShows(0, 100);
    ExpectShows(2, 2600);
    ClickCell(0, 2);
    ClickCell(2, 2);
    EXPECT_TRUE(dlg->m_linkCells[2].GetCheck());
    EXPECT_TRUE(dlg->m_linkCells[14].GetCheck());

    // The group moves by the difference, 200 - 100 = 100, not to the slider's position.
    Slide(0, 200);
    EXPECT_EQ(Out(0)->GetDelay(), 200);
    EXPECT_EQ(Out(2)->GetDelay(), 2646) << "2600 + 100 is held at the top";
    ExpectShows(2, 2646);
    // Two channels moved, but the view is told once.
    EXPECT_EQ(TakePosted(WM_DELAY_CHANGED), 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dlg->m_labels[i].GetTextColor(), i == 0 || i == 2 ? CDelayDlg::kMovedLabel : CDelayDlg::kPlainLabel);

    // The step back is taken from the clamped value: 2646 - 100 = 2546, not the 2600 it started
    // from.
    Slide(0, 100);
    EXPECT_EQ(Out(2)->GetDelay(), 2546) << "the clamped member lost its distance";
    ExpectShows(2, 2546);
    EXPECT_EQ(Out(1)->GetDelay(), 0) << "channels outside the group stay";
    EXPECT_EQ(Out(0)->GetMark(CKTV_OutData::kMarkMain), 1);
    EXPECT_EQ(Out(2)->GetMark(CKTV_OutData::kMarkMain), 1);
    EXPECT_EQ(Out(1)->GetMark(CKTV_OutData::kMarkMain), 0);

    // A member moved down past 0 stops there.
    Out(4)->SetDelay(50);
    // SetDelay changes the model alone; the refresh brings the row's controls to 50 before it
    // joins the group.
    dlg->RefreshChannelDelay(4);
    ClickCell(4, 2);
    // The difference is now -100: channel 4 would reach -50 and is held at 0, channel 2 goes from
    // 2546 to 2446.
    Slide(0, 0);
    EXPECT_EQ(Out(4)->GetDelay(), 0);
    EXPECT_EQ(Out(2)->GetDelay(), 2446);
}

TEST_F(DelayWindowTest, AClearRowMovesNobodyElseAndLightsOnlyItsOwnLabel)
{
    Open();
    Slide(5, 480);
    EXPECT_EQ(Out(5)->GetDelay(), 480);
    for (int i = 0; i < 12; ++i) {
        if (i != 5) EXPECT_EQ(Out(i)->GetDelay(), 0);
        EXPECT_EQ(dlg->m_labels[i].GetTextColor(), i == 5 ? CDelayDlg::kMovedLabel : CDelayDlg::kPlainLabel);
    }
    ExpectShows(5, 480);
    // 480 steps of 1/48 ms are 10 ms.
    EXPECT_EQ(Text(dlg->m_msEdits[5]), "10.000");
}

TEST_F(DelayWindowTest, ASliderThatOnlyGainsTheFocusColoursItsChannelAndMovesNothing)
{
    SystemBlock[kSysRoles + 3] = 8;
    Out(3)->SetDelay(600);
    Open();
    model->ClearChangedFlags();
    dlg->m_sliders[3].SetFocus();
    env.pump();
    // Gaining the focus posts a change even though the delay stays at 600.
    EXPECT_EQ(TakePosted(WM_DELAY_CHANGED), 1);
    EXPECT_EQ(Out(3)->GetDelay(), 600);
    EXPECT_EQ(dlg->m_labels[3].GetTextColor(), CDelayDlg::kMovedLabel);
    EXPECT_EQ(CheckedIcons(), std::set<int>{2904}) << "FR-Midrange";
}

TEST_F(DelayWindowTest, LinkCellsKeepOneGroupPerRowAndClearButtonsClearTheirRow)
{
    Open();
    ClickCell(4, 3);
    // Choosing group 1 must drop group 3, since a row belongs to one group at most.
    ClickCell(4, 1);
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(dlg->GetLinkFlag(4, j), j == 1) << j;
        EXPECT_EQ(dlg->m_linkCells[24 + j].GetCheck(), j == 1) << j;
    }
    ClickCell(4, 1);
    for (int j = 0; j < 6; ++j) EXPECT_FALSE(dlg->GetLinkFlag(4, j));

    // 2706 sits in CH8's row and 2707 in CH7's.
    const struct {
        UINT button;
        int channel;
    } rows[] = {{2700, 0}, {2705, 5}, {2706, 7}, {2707, 6}, {2708, 8}, {2711, 11}};
    // Each round links all rows to group 5, clears one by its button and toggles the others off
    // again. The cleared row is skipped at the end, because a click would link it again and spoil
    // the next round.
    for (const auto& row : rows) {
        for (int i = 0; i < 12; ++i) ClickCell(i, 5);
        Command(*dlg, row.button);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(dlg->GetLinkFlag(i, 5), i != row.channel) << row.button << " row " << i;
        for (int i = 0; i < 12; ++i)
            if (i != row.channel) ClickCell(i, 5);
    }
}

TEST_F(DelayWindowTest, EveryMillisecondTextReadsBackToItsOwnStep)
{
    Open();
    CNumEdit& ms = dlg->m_msEdits[1];
    // Three decimals are finer than a step of about 0.021 ms, so no two steps share a text.
    for (int i = 0; i <= CDelayDlg::kMaxDelay; ++i) {
        const CString text = ms.FormatIndex(i);
        // Puts the spin 1000 steps away, wrapping at the top (2000 becomes 3000 - 2647 = 353), so
        // it never already stands at the step the text must give.
        dlg->m_msSpins[1].SetPos((i + 1000) % (CDelayDlg::kMaxDelay + 1));
        Type(*dlg, ms, text.GetString());
        // ASSERT stops at the first wrong step instead of reporting thousands.
        ASSERT_EQ(Out(1)->GetDelay(), i) << text.GetString();
        ASSERT_EQ(dlg->m_sliders[1].GetPos(), i);
        ASSERT_EQ(dlg->m_cmSpins[1].GetPos(), i);
        ASSERT_EQ(dlg->m_inchSpins[1].GetPos(), i);
    }
    // One message per typed text, step 0 included; moving the spin by SetPos adds none.
    EXPECT_EQ(TakePosted(WM_DELAY_CHANGED), CDelayDlg::kMaxDelay + 1);
}

TEST_F(DelayWindowTest, CentimetreAndInchTextsGiveTheirStepInEveryUnit)
{
    // Sound covers 0.346 m a millisecond; a step is 1/48 ms; whole units, rounded to the nearest step.
    const struct {
        bool inch;
        const char* text;
        // For 35 cm: 0.35 / 0.346 * 48 = 48.55, so 49. For 1 inch: 0.0254 / 0.346 * 48 = 3.52, so
        // 4. Values beyond either end are clamped, and text without a number counts as 0.
        int steps;
    } cases[] = {
        {false, "35", 49},     {false, "1907", 2646}, {false, "5000", 2646}, {false, "-5", 0},
        {false, "100", 139},   {false, "0", 0},       {true, "1", 4},        {true, "100", 352},
        {true, "751", 2646},   {true, "5000", 2646},  {true, "-5", 0},       {true, "abc", 0},
    };
    Open();
    for (const auto& c : cases) {
        // Starting from 1000 makes the cases that expect 0 a real change.
        Out(4)->SetDelay(1000);
        dlg->RefreshChannelDelay(4);
        CNumEdit& edit = c.inch ? dlg->m_inchEdits[4] : dlg->m_cmEdits[4];
        Type(*dlg, edit, c.text);
        EXPECT_EQ(Out(4)->GetDelay(), c.steps) << c.text << (c.inch ? " inch" : " cm");
        ExpectShows(4, c.steps);
        // After the commit the edits show the text of the step reached, so an entry such as 5000
        // does not stay as typed.
        EXPECT_EQ(Text(dlg->m_msEdits[4]), dlg->m_msEdits[4].FormatIndex(c.steps));
        EXPECT_EQ(Text(dlg->m_cmEdits[4]), dlg->m_cmEdits[4].FormatIndex(c.steps));
        EXPECT_EQ(Text(dlg->m_inchEdits[4]), dlg->m_inchEdits[4].FormatIndex(c.steps));
    }
}

TEST_F(DelayWindowTest, EnterCommitsATypedValueAndRightKeysStepOnePerPress)
{
    Open();
    HWND cm = dlg->m_cmEdits[0].m_hWnd;
    env.click(cm, {5, 5});
    env.pump();
    env.pressKey(Qt::Key_3, "3");
    env.pressKey(Qt::Key_5, "5");
    env.pump();
    // The typed digits replace the old text, and the focus stays in the edit until Enter commits.
    EXPECT_EQ(Text(dlg->m_cmEdits[0]), "35");
    EXPECT_EQ(::GetFocus(), cm);
    env.pressKey(Qt::Key_Return);
    env.pump();
    EXPECT_EQ(Out(0)->GetDelay(), 49);
    EXPECT_TRUE(dlg->IsWindowVisible()) << "Enter closes nothing";
    env.pressKey(Qt::Key_Escape);
    env.pump();
    EXPECT_TRUE(dlg->IsWindowVisible()) << "Escape closes nothing";
    TakePosted(WM_DELAY_CHANGED);

    env.advance(600);
    env.click(dlg->m_msEdits[1].m_hWnd, {5, 5});
    env.pump();
    // Takes away what the click into the edit posted, so the loop counts key presses alone.
    TakePosted(WM_DELAY_CHANGED);
    for (int i = 0; i < 3; ++i) {
        env.pressKey(Qt::Key_Right);
        env.pump();
        EXPECT_EQ(Out(1)->GetDelay(), i + 1);
        EXPECT_EQ(TakePosted(WM_DELAY_CHANGED), 1) << "one change per key";
    }
    env.pressKey(Qt::Key_Left);
    env.pump();
    EXPECT_EQ(Out(1)->GetDelay(), 2);
    ExpectShows(1, 2);
}

// The icon each role code shows and lights.
TEST_F(DelayWindowTest, EachRoleShowsAndLightsItsIcon)
{
    // Indexed by role code. Several roles share an icon (1 and 4 both give 2900), and codes 20 and
    // 21 map to 2914 and 2913, against the numeric order. Entry 0 is a filler, as role 0 shows no
    // icon.
    const int iconOfRole[27] = {0,    2900, 2901, 2902, 2900, 2902, 2902, 2903, 2904, 2905, 2903, 2905, 2905, 2906,
                                2908, 2908, 2909, 2911, 2911, 2912, 2914, 2913, 2915, 2916, 2917, 2918, 2919};
    Open();
    for (int role = 0; role <= 26; ++role) {
        SystemBlock[kSysRoles + 6] = static_cast<BYTE>(role);
        // The role byte is written directly, so the window has to be told to choose its icons
        // again.
        dlg->UpdateSpeakerPositions();
        const std::set<int> expected = role ? std::set<int>{iconOfRole[role]} : std::set<int>{};
        EXPECT_EQ(VisibleIcons(), expected) << "role " << role;
        // The position is arbitrary here; moving the slider is what makes channel 6 light its
        // icon.
        Slide(6, role);
        EXPECT_EQ(CheckedIcons(), expected) << "role " << role;
    }
    SystemBlock[kSysRoles + 6] = 0;
    SystemBlock[kSysRoles + 0] = 22;
    SystemBlock[kSysRoles + 1] = 23;
    dlg->UpdateSpeakerPositions();
    EXPECT_EQ(VisibleIcons(), (std::set<int>{2915, 2916}));
}

TEST_F(DelayWindowTest, ASpeakerIconHighlightsTheLastChannelOfItsRoles)
{
    SystemBlock[kSysRoles + 2] = 3;
    SystemBlock[kSysRoles + 7] = 3;
    SystemBlock[kSysRoles + 9] = 24;
    SystemBlock[kSysRoles + 11] = 24;
    Open();
    // Icon 2902 stands for role 3, held by channels 2 and 7; the later one gets the highlight.
    Command(*dlg, 2902);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dlg->m_labels[i].GetTextColor(), i == 7 ? CDelayDlg::kRoleLabel : CDelayDlg::kOtherRoleLabel) << i;
    EXPECT_EQ(CheckedIcons(), std::set<int>{2902});
    Command(*dlg, 2917);
    EXPECT_EQ(dlg->m_labels[11].GetTextColor(), CDelayDlg::kRoleLabel);
    EXPECT_EQ(dlg->m_labels[7].GetTextColor(), CDelayDlg::kOtherRoleLabel);
    EXPECT_EQ(CheckedIcons(), std::set<int>{2917});
    // An icon whose roles no channel has changes no colour, and is still checked.
    Command(*dlg, 2912);
    // Channel 11 keeps the colour from the icon before, while the check mark moves on to 2912.
    EXPECT_EQ(dlg->m_labels[11].GetTextColor(), CDelayDlg::kRoleLabel);
    EXPECT_EQ(CheckedIcons(), std::set<int>{2912});
}

TEST_F(DelayWindowTest, TheViewsRefreshMovesOneChannelAndNoGroupOrColour)
{
    Open();
    ClickCell(3, 0);
    ClickCell(8, 0);
    Out(3)->SetDelay(777);
    dlg->RefreshChannelDelay(3);
    ExpectShows(3, 777);
    // Channel 8 shares group 0 with channel 3, yet a refresh from the view is not a user's move
    // and does not carry over to it.
    ExpectShows(8, 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(dlg->m_labels[i].GetTextColor(), CDelayDlg::kPlainLabel);
    // A refresh must not report back to the view that asked for it.
    EXPECT_EQ(TakePosted(WM_DELAY_CHANGED), 0);
    // A delay from the device beyond the range is shown at the top, without a message.
    Out(3)->SetDelay(3000);
    dlg->RefreshChannelDelay(3);
    ExpectShows(3, 2646);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DelayWindowTest, TheTitleStripDragsTheWindowAndTheCloseButtonTellsTheView)
{
    Open();
    CRect before;
    dlg->GetWindowRect(&before);
    EXPECT_EQ(before.Width(), 938);
    EXPECT_EQ(before.Height(), 665);
    env.mouseDown(dlg->m_hWnd, {300, 10});
    env.mouseMove(dlg->m_hWnd, {340, 30});
    env.mouseUp(dlg->m_hWnd, {340, 30});
    env.pump();
    CRect after;
    dlg->GetWindowRect(&after);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 20);
    // Below the strip nothing moves.
    env.advance(600);
    env.mouseDown(dlg->m_hWnd, {300, 40});
    env.mouseMove(dlg->m_hWnd, {350, 80});
    env.mouseUp(dlg->m_hWnd, {350, 80});
    env.pump();
    CRect still;
    dlg->GetWindowRect(&still);
    EXPECT_EQ(still, after);

    // Nothing was posted by the dragging, so the one message below comes from the close button.
    EXPECT_EQ(TakePosted(WM_DELAY_WINDOW_CLOSED), 0);
    env.click(dlg->m_close.m_hWnd, {3, 3});
    env.pump();
    EXPECT_EQ(TakePosted(WM_DELAY_WINDOW_CLOSED), 1);
}

TEST_F(DelayWindowTest, ScreenshotsInBothLanguages)
{
    // These five roles give five different icons, so the picture in the screenshots is well
    // filled.
    SystemBlock[kSysRoles + 0] = 1;
    SystemBlock[kSysRoles + 1] = 7;
    SystemBlock[kSysRoles + 2] = 22;
    SystemBlock[kSysRoles + 3] = 23;
    SystemBlock[kSysRoles + 4] = 20;
    Out(0)->SetDelay(100);
    Out(1)->SetDelay(2646);
    Open();
    ClickCell(0, 0);
    ClickCell(1, 0);
    for (int language : {1, 0}) {
        LanguageFlag = language;
        // The language is a global flag that sends no notice, so the window and its children are
        // redrawn to take it up.
        dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        env.pump();
        const QImage shot = env.snapshot(dlg->m_hWnd);
        const QImage picture = testsupport::SkinPicture(language ? 841 : 842);
        // Compares a point of the title strip with the background of that language; the mask
        // leaves out the alpha byte.
        EXPECT_EQ(shot.pixel(400, 15) & 0xFFFFFF, picture.pixel(400, 15) & 0xFFFFFF);
        shot.save(QString::fromStdString(SnapshotPath(std::string("DelayWindow-") + (language ? "zh" : "en"))));
    }
    // The flag outlives the window, so it is set back for the tests that follow.
    LanguageFlag = 1;
}

}  // namespace
}  // namespace blocktest
