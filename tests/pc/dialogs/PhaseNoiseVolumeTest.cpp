// The phase window, the noise suppression window and the source volume dialog, opened through the
// real main view over the real model, its poller and (for the noise level) the simulated board.
#include "SoungPhase.h"
#include "SvolumeDLG.h"
#include "mNosieDialog.h"

#include "BlockWindowTestKit.h"
#include "ControlMessages.h"
#include "ViewMessages.h"
#include "XPButton.h"

#include "LinkState.h"
#include "UsbDspBoard.h"

#include <chrono>
#include <thread>

namespace blocktest {
namespace {

// ---------------------------------------------------------------- phase window

class PhaseWindowTest : public BlockWindowTest {
protected:
    void SetUp() override
    {
        BlockWindowTest::SetUp();
        // Twelve different ids, so no two channels share a link group and an edit to one channel
        // stays on that channel.
        for (int c = 0; c < 12; ++c) LinkGroupIds[c] = c;
    }
    void TearDown() override
    {
        // The flag is a global, and the screenshot test ends with it at 0, so it is put back to 1
        // before the next test runs.
        LanguageFlag = 1;
        BlockWindowTest::TearDown();
    }
    // The channel's phase-filter record as the model holds it.
    void SetRecord(int c, BYTE type, BYTE q, int hz)
    {
        // Only bytes 20 to 23 are filled in; the rest of the record is zero.
        BYTE record[kMixArrayBytes] = {};
        record[20] = type;
        record[21] = q;
        // The frequency is stored low byte first: 1000 Hz is 0x03E8 and becomes E8 03, 800 Hz is
        // 0x0320 and becomes 20 03.
        record[22] = static_cast<BYTE>(hz & 0xFF);
        record[23] = static_cast<BYTE>(hz >> 8);
        Out(c)->SetPhaseFilter(record);
        // Whatever this setup queued is drained here, so a later DrainPoller returns only the
        // frames caused by the test's own steps.
        DrainPoller();
    }
    // The four bytes SetRecord writes, in the same order: type, Q index, frequency low byte,
    // frequency high byte.
    Bytes Record(int c) { return Bytes(Out(c)->GetMixLevels() + 20, Out(c)->GetMixLevels() + 24); }
    CSoungPhase* Open(int channel)
    {
        // The button ids run upwards from 1944 by channel index, so channel 2 is opened by command
        // 1946. The result is whatever window the view holds afterwards, which is the earlier one
        // if a window was already open.
        Command(*View(), 1944 + channel);
        env.pump();
        return View()->PhaseWindow;
    }
    void Close(CSoungPhase* w)
    {
        // The view clears its pointer and the window is destroyed while the messages are pumped,
        // so w must not be used after this call. A test that still needs the handle copies it
        // first.
        env.requestClose(w->m_hWnd);
        env.pump();
        env.pump();
    }
};

TEST_F(PhaseWindowTest, TypeFrequencyAndQMakeTheRecordThePollerSends)
{
    // The starting type, Q and frequency all differ from the values entered below, so each of the
    // three edits shows in the record.
    SetRecord(2, 0, 27, 20);
    CSoungPhase* w = Open(2);
    ASSERT_NE(w, nullptr);
    w->SendMessage(WM_DROPLIST_SELECT, CSoungPhase::kTypeListTag, 2);
    Type(*w, w->m_freqEdit, "1000");
    EXPECT_EQ(w->m_freqSlider.GetValue(), 1000);
    // The spin's position is set first and its command is then delivered by hand, because the
    // window reads the position when the command arrives.
    w->m_qSpin.SetPos(50);
    Command(*w, CSoungPhase::kQSpinId);
    // Type 2, Q index 50 (0x32) and 1000 Hz (0x03E8, low byte first).
    EXPECT_EQ(Record(2), (Bytes{0x02, 0x32, 0xE8, 0x03}));
    const std::vector<Bytes> sent = DrainPoller();
    // Three separate edits must end up as a single frame that carries the final state, not as one
    // frame per edit.
    ASSERT_EQ(sent.size(), 1u);
    // The payload is eight bytes: bytes 16 to 19 of the mix levels as they stand, followed by the
    // four bytes of the new record. The edit therefore has to leave those neighbours intact.
    Bytes data(Out(2)->GetMixLevels() + 16, Out(2)->GetMixLevels() + 20);
    data.insert(data.end(), {0x02, 0x32, 0xE8, 0x03});
    EXPECT_EQ(sent[0], DeviceFrame(0xB3, 0, 3, 2, 35, 0, data)) << "mix unit 35 of the channel";

    // The slider moves the field as well.
    w->m_freqSlider.SetValue(250);
    // 250 is 0x00FA, so the last two bytes of the record become FA 00 while type and Q stay as
    // they were.
    w->SendMessage(WM_SLIDER_CHANGED, CSoungPhase::kFreqSliderId, 250);
    EXPECT_EQ(Text(w->m_freqEdit), "250Hz");
    EXPECT_EQ(Record(2), (Bytes{0x02, 0x32, 0xFA, 0x00}));
}

TEST_F(PhaseWindowTest, TheStoredTypeSelectsAnEntryAndOnlySecondOrderShowsQ)
{
    // Stored types above 2 are shown as entry 2, yet opening must not write that entry back: a
    // stored 3 or 255 is still there afterwards.
    const struct {
        BYTE stored;
        int shown;
    } types[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {255, 2}};
    for (const auto& t : types) {
        SetRecord(4, t.stored, 60, 800);
        CSoungPhase* w = Open(4);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_type.GetCurSel(), t.shown) << int(t.stored);
        EXPECT_EQ(w->m_qEdit.IsWindowVisible(), t.shown == 2) << int(t.stored);
        EXPECT_EQ(Record(4)[0], t.stored) << "opening changes nothing";
        // Needed in every pass, because with a window still open the next Open would return the
        // old one for the old record.
        Close(w);
        EXPECT_EQ(View()->PhaseWindow, nullptr);
    }
    // Choosing off or first order hides Q and keeps the Q index in the record.
    SetRecord(4, 2, 60, 800);
    CSoungPhase* w = Open(4);
    for (int type : {0, 1}) {
        w->SendMessage(WM_DROPLIST_SELECT, CSoungPhase::kTypeListTag, type);
        EXPECT_FALSE(w->m_qEdit.IsWindowVisible());
        EXPECT_EQ(Record(4), (Bytes{static_cast<BYTE>(type), 60, 0x20, 0x03}));
    }
    // A selection carrying a different list tag is ignored, so the type stays at 1 from the last
    // pass of the loop above.
    w->SendMessage(WM_DROPLIST_SELECT, 2804, 2);  // another list's tag
    EXPECT_EQ(Record(4)[0], 1);
    w->SendMessage(WM_DROPLIST_SELECT, CSoungPhase::kTypeListTag, 2);
    EXPECT_TRUE(w->m_qEdit.IsWindowVisible());
}

TEST_F(PhaseWindowTest, PolarityGoesThroughTheViewAndItsPolButtonFollows)
{
    CSoungPhase* w = Open(6);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->m_polarity.GetCheck());
    // One click has to reach four places: the model's polarity, the window's check box and
    // picture, the channel's main mark and the POL button of the view.
    env.click(w->m_polarity.m_hWnd, {5, 5});
    env.pump();
    EXPECT_EQ(Out(6)->GetPolarity(), 1);
    EXPECT_TRUE(w->m_polarity.GetCheck());
    EXPECT_TRUE(w->m_picture.GetCheck());
    EXPECT_EQ(Out(6)->GetMark(CKTV_OutData::kMarkMain), 1);
    EXPECT_TRUE(View()->m_polarity[6].GetCheck()) << "the view's POL button follows";
    // Two clicks on one spot in quick succession can count as a double click on Windows, so the
    // clock is moved on before the second one.
    env.advance(600);
    env.click(w->m_polarity.m_hWnd, {5, 5});
    env.pump();
    EXPECT_EQ(Out(6)->GetPolarity(), 0);
    EXPECT_FALSE(View()->m_polarity[6].GetCheck());

    // The hidden phase-angle controls reach the channel through the view as well.
    EXPECT_FALSE(w->m_angleSlider.IsWindowVisible());
    // The control is hidden but still wired: its command carries the spin's 90 through to the
    // channel's phase.
    w->m_angleSpin.SetPos(90);
    Command(*w, CSoungPhase::kAngleSpinId);
    EXPECT_EQ(Out(6)->GetPhase(), 90);
}

TEST_F(PhaseWindowTest, OneWindowAtATimeKeysDoNothingAndTheCloseBoxLetsTheViewDestroyIt)
{
    // Set before the window exists, so the check box can only be right if the window reads the
    // polarity as it opens.
    Out(2)->SetPolarity(1);
    CSoungPhase* w = Open(2);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->m_polarity.GetCheck()) << "opens on the channel's polarity";
    // Open returns the view's pointer, so getting w back means the window for channel 2 was
    // neither replaced nor switched to channel 5.
    EXPECT_EQ(Open(5), w) << "a second POL button opens nothing";
    Command(*View(), 5695);
    env.pump();
    EXPECT_EQ(View()->PhaseWindow, w);
    EXPECT_EQ(w->GetChannel(), 2);
    // The title counts channels from 1: index 2 gives CH3, and index 8 further down gives CH9.
    EXPECT_EQ(Text(*w), "CH3");

    CRect anchor, at;
    // The expected place is worked out from control 6703 of the view, 450 to the right of its left
    // edge and 200 below its bottom edge, so it holds wherever the main window stands.
    View()->GetDlgItem(6703)->GetWindowRect(&anchor);
    w->GetWindowRect(&at);
    EXPECT_EQ(at.left, anchor.left + 450);
    EXPECT_EQ(at.top, anchor.bottom + 200);
    EXPECT_EQ(at.Width(), 423);
    EXPECT_EQ(at.Height(), 210);
    EXPECT_EQ(w->GetExStyle() & WS_EX_STATICEDGE, 0u);

    w->SetFocus();
    // In a standard dialog Enter and Escape mean OK and Cancel and would close it; this window has
    // to stay open and visible.
    env.pressKey(Qt::Key_Return);
    env.pressKey(Qt::Key_Escape);
    env.pump();
    EXPECT_EQ(View()->PhaseWindow, w);
    EXPECT_TRUE(w->IsWindowVisible());

    // The handle is copied first because w is gone once Close returns; IsWindow then shows that
    // the window was really destroyed and not merely forgotten by the view.
    const HWND hwnd = w->m_hWnd;
    Close(w);
    EXPECT_EQ(View()->PhaseWindow, nullptr);
    EXPECT_FALSE(::IsWindow(hwnd));
    CSoungPhase* again = Open(8);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Text(*again), "CH9");
}

TEST_F(PhaseWindowTest, ScreenshotsInBothLanguages)
{
    // Type 2 is the one that shows the Q field, so the pictures include it.
    SetRecord(0, 2, 50, 1000);
    CSoungPhase* w = Open(0);
    ASSERT_NE(w, nullptr);
    for (int language : {1, 0}) {
        LanguageFlag = language;
        // The window stays open across both languages, and changing the flag alone repaints
        // nothing, so it and its children are invalidated before the snapshot.
        w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        env.pump();
        const QImage shot = env.snapshot(w->m_hWnd);
        // One background pixel is compared with the skin picture for the language, 875 for Chinese
        // and 876 otherwise. The mask drops the alpha byte so that only the colour counts.
        EXPECT_EQ(shot.pixel(200, 10) & 0xFFFFFF,
                  testsupport::SkinPicture(language ? 875 : 876).pixel(200, 10) & 0xFFFFFF);
        shot.save(QString::fromStdString(SnapshotPath(std::string("PhaseWindow-") + (language ? "zh" : "en"))));
    }
}

// ---------------------------------------------------------------- noise suppression window

class NoiseWindowTest : public BlockWindowTest {
protected:
    void TearDown() override
    {
        LanguageFlag = 1;
        BlockWindowTest::TearDown();
    }
    // Commands 32859 and 32860 both lead to this window, and the first test uses one after the
    // other.
    CmNosieDialog* Open(UINT command = 32859)
    {
        View()->SendMessage(WM_COMMAND, command, 0);
        env.pump();
        return View()->NoiseWindow;
    }
};

TEST_F(NoiseWindowTest, OpensOnTheStoredLevelOnceAndStoresAChoiceWithoutQueueingWhileDisconnected)
{
    // Both bytes are stored before the window is created, since it takes its selection and its
    // hidden advanced value from them on opening.
    AuxSettingsBlock[kAuxNoiseSetting] = 5;
    AuxSettingsBlock[kAuxNoiseLevel] = 42;
    CmNosieDialog* w = Open(32860);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_level.GetCurSel(), 5);
    EXPECT_EQ(Text(*w), "高级");
    EXPECT_EQ(Text(w->m_advancedEdit), "42");
    for (CWnd* hidden : std::initializer_list<CWnd*>{&w->m_advancedEdit, &w->m_advancedSpin, &w->m_pictureButton,
                                                     &w->m_label, &w->m_rightLabel})
        EXPECT_FALSE(hidden->IsWindowVisible());
    EXPECT_EQ(Open(32859), w) << "a second request opens nothing";

    CRect anchor, at;
    View()->GetDlgItem(6703)->GetWindowRect(&anchor);
    w->GetWindowRect(&at);
    EXPECT_EQ(at.TopLeft(), CPoint(anchor.left + 450, anchor.bottom + 200));
    // The window is smaller than its own picture, by 100 in width and 50 in height.
    EXPECT_EQ(at.Width(), w->GetPictureWidth() - 100);
    EXPECT_EQ(at.Height(), w->GetPictureHeight() - 50);

    // The choice is stored at once whether or not a board is connected; only the sending depends
    // on the connection.
    w->SendMessage(WM_DROPLIST_SELECT, CmNosieDialog::kLevelListTag, 3);
    EXPECT_EQ(AuxSettingsBlock[kAuxNoiseSetting], 3);
    EXPECT_EQ(View()->Channel().GetCount(), 0) << "nothing is queued while disconnected";
    w->SendMessage(WM_DROPLIST_SELECT, 3980, 6);
    EXPECT_EQ(AuxSettingsBlock[kAuxNoiseSetting], 3) << "another list's tag";

    // The hidden advanced value, as its controls would report it.
    w->m_advancedSpin.SetPos(77);
    // The command makes the window read the spin and store 77, although neither advanced control
    // is visible.
    Command(*w, CmNosieDialog::kAdvancedSpinId);
    EXPECT_EQ(AuxSettingsBlock[kAuxNoiseLevel], 77);

    env.requestClose(w->m_hWnd);
    env.pump();
    env.pump();
    EXPECT_EQ(View()->NoiseWindow, nullptr);
    ASSERT_NE(Open(), nullptr) << "it opens again";
}

TEST_F(NoiseWindowTest, ScreenshotsInBothLanguages)
{
    for (int language : {1, 0}) {
        LanguageFlag = language;
        AuxSettingsBlock[kAuxNoiseSetting] = 3;
        // Unlike the phase window, this one is closed and opened afresh for each language, so the
        // title is checked as it is set on opening.
        CmNosieDialog* w = Open();
        ASSERT_NE(w, nullptr);
        CString entry;
        EXPECT_EQ(Text(*w), language ? "高级" : "Advanced");
        const QImage shot = env.snapshot(w->m_hWnd);
        shot.save(QString::fromStdString(SnapshotPath(std::string("NoiseWindow-") + (language ? "zh" : "en"))));
        env.requestClose(w->m_hWnd);
        env.pump();
        env.pump();
    }
}

// Derives straight from the application fixture, because these tests need a running connection to
// the simulated board instead of a hand-drained poller.
class ConnectedNoiseWindowTest : public testsupport::AppTestBase {};

TEST_F(ConnectedNoiseWindowTest, Level3SendsOneItem150WriteWithTheSecondWindowOfTheBlock)
{
    ASSERT_TRUE(StartConnected());
    View()->SendMessage(WM_COMMAND, 32859, 0);
    env.pump();
    CmNosieDialog* w = View()->NoiseWindow;
    ASSERT_NE(w, nullptr);
    Bytes expected;
    {
        // The poller works on the model at the same time here, so the test takes ModelLock for
        // each access to the block. Starting from 0 makes the selection of level 3 a real change.
        CSingleLock lock(&ModelLock, TRUE);
        AuxSettingsBlock[kAuxNoiseSetting] = 0;
    }
    w->SendMessage(WM_DROPLIST_SELECT, CmNosieDialog::kLevelListTag, 3);
    {
        CSingleLock lock(&ModelLock, TRUE);
        // Bytes 8 to 23 are copied after the choice, giving the sixteen bytes the write must
        // carry. Index 3 of the copy is byte 11 of the block, which has to hold the new level.
        expected.assign(AuxSettingsBlock + 8, AuxSettingsBlock + 24);
    }
    EXPECT_EQ(expected[3], 3);
    const Bytes frame = DeviceFrame(0xB3, 0, 4, 150, 0, 0, expected);
    // Counts requests whose raw bytes equal the expected frame exactly.
    auto writes = [&] {
        int n = 0;
        for (const testsupport::BoardRequest& r : plugged->board.Requests()) n += r.raw == frame;
        return n;
    };
    // The write travels asynchronously, so the test pumps until the frame has arrived and the
    // queue is empty; checking at once could look too early.
    ASSERT_TRUE(PumpUntil([&] { return writes() == 1 && View()->Channel().GetCount() == 0; }));
    EXPECT_EQ(plugged->board.Memory(testsupport::UsbDspBoard::Aux)[kAuxNoiseSetting], 3);
    // This second count ignores the payload, so an additional write of item 150 with different
    // data, which the exact comparison would miss, is caught too.
    int item150Writes = 0;
    for (const testsupport::BoardRequest& r : plugged->board.Requests())
        item150Writes += r.type == 0xB3 && r.block == 4 && r.channel == 150;
    EXPECT_EQ(item150Writes, 1);
}

// ---------------------------------------------------------------- source volume dialog

class SourceVolumeTest : public BlockWindowTest {
protected:
    void SetUp() override
    {
        BlockWindowTest::SetUp();
        // The volumes become 10, 20 and so on up to 60, all different, so a control bound to the
        // wrong source would show the wrong number.
        for (int k = 0; k < 6; ++k) AuxSettingsBlock[k] = static_cast<BYTE>(10 * (k + 1));
        VolumeItemPending = 0;
    }
    void TearDown() override
    {
        VolumeItemPending = 0;
        LanguageFlag = 1;
        BlockWindowTest::TearDown();
    }
    // Runs the dialog from the view's popup command; the steps run while it waits.
    int Run(UINT command, std::vector<std::function<void(CSvolumeDLG&)>> steps)
    {
        // The steps are queued before the command is sent, because SendMessage does not return
        // until the modal dialog has closed. They then run one after another from the dialog's own
        // loop.
        for (auto& step : steps)
            env.whenIdle([this, step] {
                CSvolumeDLG* dlg = Active();
                ASSERT_NE(dlg, nullptr);
                step(*dlg);
            });
        env.whenIdle([this] {
            // Queued last so that the dialog ends after the steps and the test cannot hang in the
            // modal loop. If a step has already closed it, there is nothing to do.
            if (CSvolumeDLG* dlg = Active()) dlg->EndDialog(IDCANCEL);
        });
        View()->SendMessage(WM_COMMAND, command, 0);
        return 0;
    }
    // The cast gives null when the active window is of another kind, which the callers check for.
    static CSvolumeDLG* Active() { return dynamic_cast<CSvolumeDLG*>(CWnd::FromHandle(::GetActiveWindow())); }
    static Bytes Item149()
    {
        // Built from the block at the moment of the call, so it has to be called after the change
        // it is compared with.
        return DeviceFrame(0xB3, 0, 4, 149, 0, 0, Bytes(AuxSettingsBlock, AuxSettingsBlock + 16));
    }
};

TEST_F(SourceVolumeTest, ASliderMoveStoresTheVolumeAndThePollerSendsItem149Once)
{
    Run(32864, {[&](CSvolumeDLG& dlg) {
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(Text(dlg.m_edits[k]), std::to_string(10 * (k + 1)).c_str());
            EXPECT_EQ(dlg.m_sliders[k].GetValue(), 10 * (k + 1));
        }
        // A drag reports its position while moving and once more when it ends. Both messages store
        // the volume, but they share one pending flag, so a single frame goes out.
        dlg.m_sliders[5].SetValue(40);
        dlg.SendMessage(WM_SLIDER_CHANGING, 2232, dlg.m_sliders[5].GetPos());
        dlg.m_sliders[5].SetValue(40);
        dlg.SendMessage(WM_SLIDER_CHANGED, 2232, dlg.m_sliders[5].GetPos());
        EXPECT_EQ(AuxSettingsBlock[5], 40);
        EXPECT_EQ(Text(dlg.m_edits[5]), "40");
        EXPECT_EQ(VolumeItemPending.load(), 1);
        const std::vector<Bytes> sent = DrainPoller();
        ASSERT_EQ(sent.size(), 1u) << "two changes, one item";
        EXPECT_EQ(sent[0], Item149());
        // Sending the item clears the flag, so the next change can be queued again.
        EXPECT_EQ(VolumeItemPending.load(), 0);
    }});
}

TEST_F(SourceVolumeTest, TypedVolumesMoveTheSliderAndAreHeldTo100)
{
    Run(32865, {[&](CSvolumeDLG& dlg) {
        Type(dlg, dlg.m_edits[5], "75");
        EXPECT_EQ(AuxSettingsBlock[5], 75);
        EXPECT_EQ(dlg.m_sliders[5].GetValue(), 75);
        // 150 is above the limit, so the stored byte, the field's text and the slider must all
        // come back to 100.
        Type(dlg, dlg.m_edits[0], "150");
        EXPECT_EQ(AuxSettingsBlock[0], 100);
        EXPECT_EQ(Text(dlg.m_edits[0]), "100");
        EXPECT_EQ(dlg.m_sliders[0].GetValue(), 100);
        // Two fields were edited, yet the flag reads 1: it marks that the item is due and does not
        // count changes.
        EXPECT_EQ(VolumeItemPending.load(), 1);
    }});
}

TEST_F(SourceVolumeTest, EnterWalksTheSixFieldsAndEscapeCloses)
{
    std::vector<int> walk;
    bool closed = false;
    // The walk begins at the last field, so the first id recorded, 2854, shows that Enter wraps
    // round to the first field.
    env.whenIdle([&] {
        Active()->m_edits[5].SetFocus();
        env.pressKey(Qt::Key_Return);
    });
    for (int i = 0; i < 6; ++i)
        env.whenIdle([&] {
            walk.push_back(::GetDlgCtrlID(::GetFocus()));
            env.pressKey(Qt::Key_Return);
        });
    env.whenIdle([&] {
        // Enter on a control that is not one of the fields does nothing.
        Active()->m_sliders[0].SetFocus();
        env.pressKey(Qt::Key_Return);
    });
    env.whenIdle([&] {
        // The focus is still on the slider, id 2855, which becomes the seventh and last entry of
        // the walk.
        walk.push_back(::GetDlgCtrlID(::GetFocus()));
        Active()->m_edits[3].SetFocus();
        env.pressKey(Qt::Key_Escape);
    });
    // If Escape works, SendMessage returns before this last step has run and the flag stays false.
    // If it does not, the step sets the flag and ends the dialog, so the test fails instead of
    // hanging.
    bool endedByTest = false;
    env.whenIdle([&] {
        endedByTest = true;
        if (CSvolumeDLG* dlg = Active()) dlg->EndDialog(IDOK);
    });
    View()->SendMessage(WM_COMMAND, 32864, 0);
    closed = !endedByTest;
    EXPECT_TRUE(closed) << "Escape closes the dialog";
    EXPECT_EQ(walk, (std::vector<int>{2854, 8611, 8612, 8613, 8614, 8615, 2855}));
}

TEST_F(SourceVolumeTest, ScreenshotsInBothLanguages)
{
    for (int language : {1, 0}) {
        LanguageFlag = language;
        // Two steps, so the dialog returns to its message loop between the focus change and the
        // picture. The title is expected in Chinese in both passes.
        Run(32864, {[&](CSvolumeDLG& dlg) {
            EXPECT_EQ(Text(dlg), "音源音量");
            dlg.m_edits[2].SetFocus();
        },
                    [&](CSvolumeDLG& dlg) {
                        env.snapshot(dlg.m_hWnd).save(QString::fromStdString(
                            SnapshotPath(std::string("SourceVolumeDialog-") + (language ? "zh" : "en"))));
                    }});
    }
}

}  // namespace
}  // namespace blocktest
