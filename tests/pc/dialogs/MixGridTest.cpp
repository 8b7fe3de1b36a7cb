// The mix grid window over the real model and its change poller, owned by the real main view: the
// cell arithmetic, which unit the poller sends after a move, typed levels, the Enter walk, levels
// from the device above 100, dragging, closing, and screenshots in both languages.
#include "LimiterDlg.h"

#include "ViewMessages.h"
#include "BlockWindowTestKit.h"
#include "ControlMessages.h"

namespace blocktest {
namespace {

// A level per channel and input that the test can tell apart, and a phase-filter record.
BYTE Pattern(int channel, int input) { return static_cast<BYTE>((channel * 7 + input * 3 + 1) % 100); }
// These four bytes follow the twenty levels in the mix array, at index 20 to 23, so the last unit
// of a channel carries them behind levels 16 to 19.
const BYTE kPhaseRecord[4] = {2, 50, 0xE8, 0x03};

// Fixture for the modeless mix grid of 12 channels by 20 inputs, where cell k is channel * 20 +
// input. A test moves a slider or types a level, the dialog stores it in the model, and
// DrainPoller returns the frames the change poller sends for it, which are compared with
// UnitFrame. Since DrainPoller also empties what is pending, tests call it before an action to
// discard older changes and after it to collect the result.
class MixGridTest : public BlockWindowTest {
protected:
    void SetUp() override
    {
        BlockWindowTest::SetUp();
        for (int c = 0; c < 12; ++c) {
            LinkGroupIds[c] = c;
            BYTE levels[kMixArrayBytes] = {};
            // Pattern stays below 100, so moving any cell to 100 is a real change.
            for (int j = 0; j < 20; ++j) levels[j] = Pattern(c, j);
            std::copy(std::begin(kPhaseRecord), std::end(kPhaseRecord), levels + 20);
            Out(c)->SetMixLevels1(levels);
            Out(c)->SetMixLevels2(levels);
            Out(c)->SetMixLevels3(levels);
            Out(c)->SetPhaseFilter(levels);
        }
        // Filling the model leaves units waiting to be sent; they are dropped here, so that the
        // frame counts in the tests cover only their own actions.
        DrainPoller();
    }
    void TearDown() override
    {
        // The window is destroyed before its C++ object is deleted, and both before the base
        // class's TearDown. The check covers a test that ended without a window.
        if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
        dlg.reset();
        for (int c = 0; c < 12; ++c) LinkGroupIds[c] = c;
        BlockWindowTest::TearDown();
    }
    void Open()
    {
        dlg = std::make_unique<CLimiterDlg>();
        // View, channel and model are handed over before Create, so the grid can be filled from
        // the model as the window comes up.
        dlg->SetView(View());
        dlg->SetCurrentChannel(0);
        dlg->SetModel(model);
        ASSERT_TRUE(dlg->Create(CLimiterDlg::IDD, View()));
        dlg->SetWindowPos(nullptr, 20, 20, dlg->GetWindowWidth(), dlg->GetWindowHeight(), SWP_NOZORDER);
        dlg->ShowWindow(SW_SHOW);
        env.pump();
    }
    void Slide(int k, int level)
    {
        dlg->m_sliders[k].SetValue(level);
        // The message is sent explicitly, as if the slider reported a move: the control id gives
        // the cell, the last argument the level.
        dlg->SendMessage(WM_SLIDER_CHANGED, CLimiterDlg::kSliderBase + k, level);
    }
    // The unit frame the poller should send for channel c: its eight bytes of the mix array, with
    // input `input` at `level`.
    static Bytes UnitFrame(int c, int unit, int input = -1, int level = 0)
    {
        Bytes data;
        // Units 33, 34 and 35 start at byte 0, 8 and 16. With unit 34, input 9 and level 64, the
        // bytes are those of inputs 8 to 15 and the second one is 64. The default input of -1
        // matches no byte, which gives the frame of an unchanged channel.
        const int first = (unit - 33) * 8;
        for (int j = first; j < first + 8; ++j) {
            if (j >= 20) data.push_back(kPhaseRecord[j - 20]);
            else data.push_back(j == input ? static_cast<BYTE>(level) : Pattern(c, j));
        }
        return DeviceFrame(0xB3, 0, 3, static_cast<BYTE>(c), static_cast<BYTE>(unit), 0, data);
    }

    std::unique_ptr<CLimiterDlg> dlg;
};

TEST_F(MixGridTest, EveryControlOfACellFollowsFromItsIndexAndAMoveSendsItsGroupOnce)
{
    // The ids are 6500 + k, 7300 + k and 6900 + k, and the unit is 33 + input / 8. Cell 239 is 11
    // * 20 + 19, so channel 11, input 19, unit 33 + 2 = 35. The chosen cells lie on both sides of
    // each change of unit or channel (7/8, 15/16, 19/20) and at the two ends of the grid.
    const struct {
        int k;
        UINT slider, edit, spin;
        int channel, input, unit;
    } cells[] = {
        {0, 6500, 7300, 6900, 0, 0, 33},     {7, 6507, 7307, 6907, 0, 7, 33},     {8, 6508, 7308, 6908, 0, 8, 34},
        {15, 6515, 7315, 6915, 0, 15, 34},   {16, 6516, 7316, 6916, 0, 16, 35},  {19, 6519, 7319, 6919, 0, 19, 35},
        {20, 6520, 7320, 6920, 1, 0, 33},    {239, 6739, 7539, 7139, 11, 19, 35},
    };
    Open();
    for (const auto& c : cells) {
        EXPECT_EQ(dlg->GetDlgItem(c.slider)->m_hWnd, dlg->m_sliders[c.k].m_hWnd) << c.k;
        EXPECT_EQ(dlg->GetDlgItem(c.edit)->m_hWnd, dlg->m_edits[c.k].m_hWnd) << c.k;
        EXPECT_EQ(dlg->GetDlgItem(c.spin)->m_hWnd, dlg->m_spins[c.k].m_hWnd) << c.k;
        EXPECT_FALSE(dlg->m_spins[c.k].IsWindowVisible()) << c.k;
        for (UINT id : {c.slider, c.edit, c.spin}) EXPECT_EQ(CLimiterDlg::CellOf(id), c.k) << id;
        EXPECT_EQ(CLimiterDlg::ChannelOfCell(c.k), c.channel);
        EXPECT_EQ(CLimiterDlg::InputOfCell(c.k), c.input);

        Slide(c.k, 100);
        const std::vector<Bytes> sent = DrainPoller();
        // One move must give exactly one frame, the eight bytes of the group the cell belongs to.
        ASSERT_EQ(sent.size(), 1u) << c.k;
        EXPECT_EQ(sent[0], UnitFrame(c.channel, c.unit, c.input, 100)) << c.k;
        EXPECT_EQ(Text(dlg->m_edits[c.k]), "100");
        // Back to where it was, for the next cell of the same channel.
        Slide(c.k, Pattern(c.channel, c.input));
        // Moving the slider back queues the group once more; that frame is dropped, or the next
        // cell would find two.
        DrainPoller();
    }
}

TEST_F(MixGridTest, MovingInput9OfCh3SendsUnit34OfThatChannelOnlyAndNothingForLinkedChannels)
{
    LinkGroupIds[3] = 2;  // CH4 edited with CH3
    Open();
    const int k = 20 * 2 + 9;
    Slide(k, 64);
    // Each group of eight inputs has its own mark. Input 9 belongs to the second group, so only
    // that mark may be set; they are read before the poller is drained.
    EXPECT_EQ(Out(2)->GetMark(CKTV_OutData::kMarkMix2), 1);
    EXPECT_EQ(Out(2)->GetMark(CKTV_OutData::kMarkMix1), 0);
    EXPECT_EQ(Out(2)->GetMark(CKTV_OutData::kMarkMix3), 0);
    const std::vector<Bytes> sent = DrainPoller();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], UnitFrame(2, 34, 9, 64));
    // Unlike the limiter dialog, the mix grid does not pass a change on to the link group, neither
    // in the model nor in the sliders on screen.
    EXPECT_EQ(Out(3)->GetMixLevels()[9], Pattern(3, 9)) << "the linked channel keeps its level";
    EXPECT_EQ(dlg->m_sliders[20 * 3 + 9].GetValue(), Pattern(3, 9));
}

TEST_F(MixGridTest, TypedLevelsAreHeldToTheRangeAndTruncated)
{
    // 37.9 becomes 37, not 38, and text without a number counts as 0.
    const struct {
        const char* text;
        int level;
    } cases[] = {{"150", 100}, {"37.9", 37}, {"abc", 0}, {"-4", 0}, {"55", 55}};
    Open();
    const int k = 20 * 5 + 12;  // CH6, BT-L
    for (const auto& c : cases) {
        Type(*dlg, dlg->m_edits[k], c.text);
        EXPECT_EQ(Out(5)->GetMixLevels()[12], c.level) << c.text;
        EXPECT_EQ(dlg->m_sliders[k].GetValue(), c.level) << c.text;
        EXPECT_EQ(Text(dlg->m_edits[k]), std::to_string(c.level).c_str()) << c.text;
        const std::vector<Bytes> sent = DrainPoller();
        // "-4" follows "abc", so the level is 0 before and after it, and still one frame is
        // expected: storing a level sends its group even if the value stays the same.
        ASSERT_EQ(sent.size(), 1u) << c.text;
        EXPECT_EQ(sent[0], UnitFrame(5, 34, 12, c.level)) << c.text;
    }
}

TEST_F(MixGridTest, EnterWalksTheFieldsAndCommitsWhileEscapeAndTabDoNothing)
{
    Open();
    env.click(dlg->m_edits[0].m_hWnd, {5, 4});
    env.pump();
    DrainPoller();  // a click re-stores the cell's group
    env.pressKey(Qt::Key_4, "4");
    env.pressKey(Qt::Key_2, "2");
    env.pressKey(Qt::Key_Return);
    env.pump();
    // The field held Pattern(0, 0) = 1. The result is 42 only if the typed digits replace that
    // text; added to it they would give 142 or 421, which are held to 100.
    EXPECT_EQ(Out(0)->GetMixLevels()[0], 42);
    EXPECT_EQ(::GetFocus(), dlg->m_edits[1].m_hWnd) << "down the channel's column";
    // In a standard dialog Escape cancels and Tab moves the focus on; here both must leave the
    // window and the focus as they are.
    for (int key : {Qt::Key_Escape, Qt::Key_Tab}) {
        env.pressKey(key);
        env.pump();
        EXPECT_TRUE(dlg->IsWindowVisible());
        EXPECT_EQ(::GetFocus(), dlg->m_edits[1].m_hWnd);
    }
    // Enter goes from cell k to k + 1, and from 239 to 0. The last cell of a column and the last
    // of the grid are tried directly instead of walking all 240.
    dlg->m_edits[19].SetFocus();
    env.pressKey(Qt::Key_Return);
    env.pump();
    EXPECT_EQ(::GetFocus(), dlg->m_edits[20].m_hWnd) << "then on to the next channel";
    dlg->m_edits[239].SetFocus();
    env.pressKey(Qt::Key_Return);
    env.pump();
    EXPECT_EQ(::GetFocus(), dlg->m_edits[0].m_hWnd) << "from CH12 USB-R back to CH1 High Level1";
}

TEST_F(MixGridTest, AClickOnAFieldStoresItsGroupAgain)
{
    Open();
    env.click(dlg->m_edits[20 * 7 + 17].m_hWnd, {5, 4});
    env.pump();
    const std::vector<Bytes> sent = DrainPoller();
    ASSERT_EQ(sent.size(), 1u);
    // Cell 157 is channel 7, input 17, so unit 35. The frame holds the unchanged levels: the click
    // sends the group again without altering it.
    EXPECT_EQ(sent[0], UnitFrame(7, 35));
}

TEST_F(MixGridTest, LevelsAbove100FromTheDeviceShowAs100WithoutAMessage)
{
    BYTE levels[kMixArrayBytes] = {};
    // Only input 3 is out of range; its neighbours hold 10 * j, which shows that the limit applies
    // to that one cell.
    for (int j = 0; j < 8; ++j) levels[j] = static_cast<BYTE>(j == 3 ? 200 : 10 * j);
    Out(4)->SetMixLevels1(levels);
    // Drained before Open, so that the empty result further down speaks for the loading alone.
    DrainPoller();
    Open();
    EXPECT_EQ(dlg->m_sliders[20 * 4 + 3].GetValue(), 100);
    EXPECT_EQ(Text(dlg->m_edits[20 * 4 + 3]), "100");
    EXPECT_EQ(Text(dlg->m_edits[20 * 4 + 2]), "20");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(DrainPoller().empty()) << "loading sends nothing";

    // The view reloads after a bulk change.
    levels[3] = 33;
    Out(4)->SetMixLevels1(levels);
    // The open grid is filled from the model again by this call, and the cell that showed 100 now
    // shows 33.
    dlg->LoadMixGrid();
    EXPECT_EQ(Text(dlg->m_edits[20 * 4 + 3]), "33");
}

TEST_F(MixGridTest, TheTitleStripDragsTheWindowAndTheCloseButtonTellsTheView)
{
    Open();
    CRect before;
    dlg->GetWindowRect(&before);
    EXPECT_EQ(before.Width(), 1268);
    EXPECT_EQ(before.Height(), 639);
    env.mouseDown(dlg->m_hWnd, {600, 12});
    env.mouseMove(dlg->m_hWnd, {630, 40});
    env.mouseUp(dlg->m_hWnd, {630, 40});
    env.pump();
    CRect after;
    dlg->GetWindowRect(&after);
    // The window has to follow the pointer exactly: 630 - 600 = 30 across and 40 - 12 = 28 down.
    // Comparing the two rectangles keeps the check independent of where the window stood.
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 28);
    env.click(dlg->m_close.m_hWnd, {3, 3});
    env.pump();
    // The button reports to the view with one posted message; the window itself is destroyed
    // later, in TearDown.
    EXPECT_EQ(TakePosted(WM_LIMITER_WINDOW_CLOSED), 1);
}

// The close button is drawn whole as the window comes up, as a full repaint draws it.
TEST_F(MixGridTest, TheCloseButtonIsDrawnWholeWhenTheWindowOpens)
{
    Open();
    CRect button;
    dlg->m_close.GetWindowRect(&button);
    // The snapshot is of the dialog, so the button's screen rectangle is converted to the dialog's
    // coordinates before it is cut out.
    dlg->ScreenToClient(&button);
    const QRect area(button.left, button.top, button.Width(), button.Height());
    // Must be taken before RedrawWindow, because the forced repaint would hide anything left
    // undrawn when the window opened.
    const QImage shown = env.snapshot(dlg->m_hWnd).copy(area);
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    env.pump();
    EXPECT_EQ(env.snapshot(dlg->m_hWnd).copy(area), shown);
}

TEST_F(MixGridTest, ScreenshotsInBothLanguages)
{
    Open();
    // The cells line up with the picture's rows and columns.
    CRect first, last;
    dlg->m_sliders[0].GetWindowRect(&first);
    // The field of cell 239 is in the last row and column, so if its right and bottom edges fit
    // into 1268 by 639, the grid does not run past the window there.
    dlg->m_edits[239].GetWindowRect(&last);
    dlg->ScreenToClient(&first);
    dlg->ScreenToClient(&last);
    EXPECT_EQ(first.Width(), 51);
    EXPECT_LE(last.right, 1268);
    EXPECT_LE(last.bottom, 639);
    for (int language : {1, 0}) {
        // The window stays open here: a repaint alone must be enough to switch the picture to the
        // other language.
        LanguageFlag = language;
        dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        env.pump();
        const QImage shot = env.snapshot(dlg->m_hWnd);
        const QImage picture = testsupport::SkinPicture(language ? 737 : 838);
        // One pixel of the title strip is compared with the picture for the language; the mask
        // drops the alpha byte, so only the colour counts.
        EXPECT_EQ(shot.pixel(600, 15) & 0xFFFFFF, picture.pixel(600, 15) & 0xFFFFFF);
        shot.save(QString::fromStdString(SnapshotPath(std::string("MixGridWindow-") + (language ? "zh" : "en"))));
    }
    // This fixture's own TearDown does not reset the language, so the test does it.
    LanguageFlag = 1;
}

}  // namespace
}  // namespace blocktest
