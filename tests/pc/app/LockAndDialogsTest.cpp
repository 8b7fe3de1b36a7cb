// The main view's data lock and factory reset and the small dialogs it opens, through the real
// InitInstance: the commands are sent to the view (several of their controls stay hidden), the
// dialogs are answered in their modal loops, and what reaches the simulated board is compared with
// the model and the image.
#include "AboutSoftDlg.h"
#include "All_Link_Dlg.h"
#include "CVersionDlg.h"
#include "ChLinkDialog.h"
#include "Encrypt.h"
#include "Sourcedialong.h"

#include "AppTestBase.h"

#include "FrameBuilder.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "SettingsStore.h"
#include "UsbDspBoard.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::BoardRequest;
using testsupport::Bytes;

// Shared fixture for the view's commands and dialogs. A test takes RequestCount() as a mark, acts
// through Command or LockButton, calls Settle so that queued frames arrive, and then counts the
// board's writes from that mark. Model globals such as AuxSettingsBlock, SystemBlock and
// LinkGroupIds outlive a single call, so tests set the values they depend on.
class LockViewTest : public testsupport::AppTestBase {
protected:
    // LanguageFlag is a global that several tests switch to 0. Putting 1 back keeps the next test
    // in this process on Chinese texts, which some of them assert from the start.
    ~LockViewTest() override { LanguageFlag = 1; }

    // Sends a button's click (or a menu command) to the view; the modal dialog it opens runs the
    // step given, with the dialog's window.
    void Command(UINT id, std::function<void(CWnd& dialog)> step)
    {
        // The step has to be queued before the message is sent: SendMessage does not return until
        // the modal dialog has closed, so the step can only run from inside that dialog's own
        // loop. It is captured by value because the queue keeps the callable.
        env.whenIdle([this, step] {
            CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
            ASSERT_NE(dialog, nullptr);
            // With no dialog up, the active window is still the main frame, and the step would act
            // on the wrong window. An ASSERT in a lambda leaves just the lambda, so the calling
            // test carries on after the failure.
            ASSERT_NE(dialog->m_hWnd, Main()->m_hWnd) << "no dialog came up";
            step(*dialog);
        });
        // A menu command such as 32776 need not have a control behind it. The message then goes
        // out with a null handle, as a menu's WM_COMMAND does, while a button's click carries the
        // button's window.
        CWnd* control = View()->GetDlgItem(static_cast<int>(id));
        View()->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                            reinterpret_cast<LPARAM>(control ? control->m_hWnd : nullptr));
    }
    // The dialog must own a control with this id, since its handle is sent along. The send is
    // synchronous: when Click returns, the handler has run and its effects can be checked at once.
    static void Click(CWnd& dialog, UINT id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(static_cast<int>(id))->m_hWnd));
    }
    static std::string Text(CWnd* wnd)
    {
        CString text;
        wnd->GetWindowText(text);
        return text.str();
    }
    // Writes of system item `item` the board received from index `from` on.
    std::vector<Bytes> ItemWrites(int item, std::size_t from = 0) const
    {
        std::vector<Bytes> found;
        const std::vector<BoardRequest> requests = plugged->board.Requests();
        // Starting at a mark taken earlier leaves out traffic from the connect and from previous
        // steps. The results keep the order of arrival, which the per-toggle checks depend on.
        for (std::size_t i = from; i < requests.size(); ++i)
            if (requests[i].type == testsupport::UsbDspBoard::kWrite && requests[i].block == BlockType::System &&
                requests[i].channel == item)
                found.push_back(requests[i].data);
        return found;
    }
    // Used as a mark: the count now is the index at which the next request will be stored, so it
    // can be passed as `from`.
    std::size_t RequestCount() const { return plugged->board.Requests().size(); }
    // Whole output-channel block writes (the 296 bytes of a channel) the board received from index `from` on, by channel.
    std::vector<int> BlockWriteChannels(std::size_t from) const
    {
        std::vector<int> channels;
        const std::vector<BoardRequest> requests = plugged->board.Requests();
        // The size test separates a whole-channel copy from a smaller write into the same output
        // block, which would not count as a link copy.
        for (std::size_t i = from; i < requests.size(); ++i)
            if (requests[i].type == testsupport::UsbDspBoard::kWrite && requests[i].block == BlockType::Output &&
                requests[i].data.size() == sizeof(OutputChannelImage))
                channels.push_back(requests[i].channel);
        return channels;
    }

    // ---- the data lock ----
    static std::int32_t StoredPassword()
    {
        CSingleLock lock(&ModelLock, TRUE);
        std::int32_t password = 0;
        // The password is four bytes inside a byte block, so it is copied out instead of being
        // read through a cast pointer. Zero stands for an unlocked form.
        std::memcpy(&password, &AuxSettingsBlock[kAuxLockPassword], sizeof password);
        return password;
    }
    // The form as a file or a device read leaves it: the password, then a full refresh.
    void SetPasswordAndRefresh(std::int32_t password)
    {
        {
            // The inner scope ends the lock before the refresh and the pump, so this helper does
            // not hold ModelLock while the view's own code runs.
            CSingleLock lock(&ModelLock, TRUE);
            std::memcpy(&AuxSettingsBlock[kAuxLockPassword], &password, sizeof password);
        }
        View()->RefreshAllControls();
        env.pump();
    }
    // The controls the lock hides, as the form names them; the speaker-position buttons and delay
    // edits come back only for the positions some channel holds.
    static std::vector<int> EditingIds()
    {
        // 18 single ids and eight runs of 12 consecutive ids, one per channel index, make 114 ids.
        // A test compares this total with the number of visible controls, so a control that is
        // added to or taken from the lock must be changed here as well.
        std::vector<int> ids = {2285, 2286, 2287, 2331, 2388, 5500, 5502, 5510, 5511, 5512, 5513,
                                3415, 3416, 3417, 3418, 2247, 1000, 1368};
        for (int base : {2103, 6703, 8610, 8650, 6042, 1944, 3400, 5702})
            for (int i = 0; i < 12; ++i)
                ids.push_back(base + i);
        return ids;
    }
    // Two ids for each of 20 positions, kept apart from EditingIds because how many of them show
    // depends on the channel roles. Tests compare them with an earlier snapshot instead of a fixed
    // total.
    static std::vector<int> PositionIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < 20; ++i) {
            ids.push_back(2700 + i);
            ids.push_back(2580 + i);
        }
        return ids;
    }
    std::vector<int> VisibleOf(const std::vector<int>& ids) const
    {
        std::vector<int> shown;
        // Reads the control's own visible bit, so a hidden parent does not matter. An id without a
        // window is skipped silently; it shows up as a shorter list when the sizes are compared.
        for (int id : ids)
            if (CWnd* w = View()->GetDlgItem(id); w && (w->GetStyle() & WS_VISIBLE))
                shown.push_back(id);
        return shown;
    }
    // Button 3419 shows the bitmap: its pixels are the picture's.
    bool LockButtonShows(UINT bitmap)
    {
        // Pending paint messages must be handled first, or the snapshot could still hold the
        // previous picture.
        env.pump();
        const QImage shown = env.snapshot(View()->GetDlgItem(3419)->m_hWnd).convertToFormat(QImage::Format_RGB32);
        const QImage picture = testsupport::SkinPicture(bitmap);
        if (shown.isNull() || picture.isNull())
            return false;
        // Compares the area both pictures share, so a difference in size alone does not fail the
        // check.
        const int w = std::min(shown.width(), picture.width()), h = std::min(shown.height(), picture.height());
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differing += shown.pixel(x, y) != picture.pixel(x, y);
        // Fewer than one pixel in 50 may differ. For a 100 by 40 area, 79 differing pixels pass
        // (3950 < 4000) and 80 fail (4000 is not below 4000). An empty area also fails, as 0 is
        // not below 0.
        return differing * 50 < w * h; // a hover edge or focus mark aside
    }
    // The lock dialog the view opened, answered by `answer`.
    void LockButton(std::function<void(CEncrypt& dialog)> answer)
    {
        // The cast proves that the window that came up is the lock dialog before any of its
        // members are used.
        Command(3419, [answer](CWnd& wnd) {
            CEncrypt* dialog = dynamic_cast<CEncrypt*>(&wnd);
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
    }
    static void Enter(CEncrypt& dialog, const char* number)
    {
        // The text goes straight into the edit control, so the number must be in place before the
        // confirm click reads it.
        dialog.m_edit.SetWindowText(number);
        Click(dialog, CEncrypt::kConfirmId);
    }
    // Everything the view queued before has reached the board once a marker frame queued now has.
    bool Settle()
    {
        // The mark is taken before the marker is queued, so an older Aux0 write cannot end the
        // wait early. The method relies on frames leaving in the order they were queued and on a
        // connected board. It is what gives "nothing was sent" checks their meaning: without it, a
        // late frame would simply be missed.
        const std::size_t from = RequestCount();
        View()->Link()->QueueCommand(Item::Aux0, 0);
        return PumpUntil([&] { return !ItemWrites(Item::Aux0, from).empty(); });
    }
};

// ---------------------------------------------------------------- About, help, custom sources

TEST_F(LockViewTest, AboutShowsTheIdentityTheBoardReported)
{
    ASSERT_TRUE(StartConnected());
    Command(32776, [&](CWnd& dialog) {
        EXPECT_EQ(Text(&dialog), "关于");
        // 16 characters here, while the Help dialog below shows the same identity with its 17th
        // byte, a full stop.
        EXPECT_EQ(Text(dialog.GetDlgItem(CAboutSoftDlg::kDeviceVersionLabel)), "DSP-KORV-31EQ-V2");
        EXPECT_EQ(Text(dialog.GetDlgItem(CAboutSoftDlg::kSoftwareVersionLabel)), "KEL-Q47-PC-V1.1.0");
        env.requestClose(dialog);
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(LockViewTest, AboutTrimsAShortIdentityAndIsBlankBeforeAnyDevice)
{
    ASSERT_TRUE(Start());
    struct Case {
        std::string identity; // up to the 17 bytes of the field
        const char* shown;
    };
    // The cases cover an empty field, spaces on both sides, and text that ends at a zero byte. The
    // explicit length 15 (5 letters, 3 zeros, 7 letters) keeps the bytes after the first zero,
    // which a plain literal would drop.
    const Case cases[] = {{"", ""}, {"  V2.1   ", "V2.1"}, {std::string("DSP-X\0\0\0garbage", 15), "DSP-X"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        {
            CSingleLock lock(&ModelLock, TRUE);
            // The whole field is cleared first, so a shorter identity is not followed by bytes of
            // the previous case.
            std::memset(DeviceIdentity, 0, sizeof DeviceIdentity);
            std::memcpy(DeviceIdentity, c.identity.data(), c.identity.size());
        }
        // Set without ApplyLanguage: the dialog title alone is checked here, and it follows the
        // flag at the time the dialog opens.
        LanguageFlag = 0;
        Command(32776, [&](CWnd& dialog) {
            EXPECT_EQ(Text(&dialog), "About");
            EXPECT_EQ(Text(dialog.GetDlgItem(CAboutSoftDlg::kDeviceVersionLabel)), c.shown);
            env.requestClose(dialog);
        });
    }
}

TEST_F(LockViewTest, HelpShowsTheIdentityAndItsUpdateButtonOpensTheFirmwareDialog)
{
    ASSERT_TRUE(StartConnected());
    // Set from the nested step. If the second dialog never opens, its expectations never run, and
    // this flag is what makes the test fail.
    bool updateDialogSeen = false;
    Command(8804, [&](CWnd& dialog) {
        EXPECT_EQ(Text(&dialog), "帮助");
        EXPECT_EQ(Text(dialog.GetDlgItem(CCVersionDlg::kVersionLabel)), "DSP-KORV-31EQ-V2.")
            << "the identity's 17 bytes, nothing of the serial-number field";
        EXPECT_EQ(Text(dialog.GetDlgItem(CCVersionDlg::kSerialEdit)), "S/N:");
        EXPECT_EQ(View()->Link()->UpgradeRunning(), 0);
        env.saveSnapshots("HelpDialogOverTheView-zh");
        Click(dialog, CCVersionDlg::kUpdateButton);
        // The Help dialog's loop has to end before the view can open the next dialog, so the look
        // at that one is queued for a later idle moment instead of following the click directly.
        env.whenIdle([&] {
            CWnd* update = CWnd::FromHandle(::GetActiveWindow());
            EXPECT_EQ(Text(update), "设备固件更新") << "the firmware update dialog follows";
            updateDialogSeen = true;
            env.requestClose(*update);
        });
    });
    EXPECT_TRUE(updateDialogSeen);

    // Quit and the close box end the dialog and open nothing more.
    for (bool closeBox : {false, true}) {
        Command(8804, [&](CWnd& dialog) {
            if (closeBox)
                env.requestClose(dialog);
            else
                Click(dialog, CCVersionDlg::kQuitButton);
        });
        // Command returns once the modal dialog is gone, so the main window must be active again.
        // A follow-up dialog would still have been running.
        EXPECT_EQ(::GetActiveWindow(), Main()->m_hWnd) << "nothing else opened";
    }
}

TEST_F(LockViewTest, HelpLanguageToggleReTextsTheViewAndStays)
{
    ASSERT_TRUE(Start());
    // The toggle checks below count from 1, so a flag left over from elsewhere would turn them
    // round.
    ASSERT_EQ(LanguageFlag, 1);
    // The first position delay read-out (position 1, no delay) is written again in the new language.
    Command(8804, [&](CWnd& dialog) {
        Click(dialog, CCVersionDlg::kLanguageButton);
        EXPECT_EQ(LanguageFlag, 0);
        // The mirror changes with the flag while the dialog is still open, which shows that the
        // view re-texts itself on the click and not when the dialog closes.
        EXPECT_EQ(LanguageMirror, 0) << "the view applied the new language";
        EXPECT_EQ(Text(View()->GetDlgItem(8960)), "0.000MS") << "the delays shown again";
        EXPECT_EQ(View()->BackgroundId(), 284u);
        EXPECT_EQ(Text(&dialog), "About");
        Click(dialog, CCVersionDlg::kQuitButton);
    });
    EXPECT_EQ(LanguageFlag, 0) << "the switch stays after the dialog";
    Command(8804, [&](CWnd& dialog) {
        EXPECT_EQ(Text(&dialog), "About");
        // Three clicks starting from 0 give 1, 0, 1. An odd number ends in the other language and
        // also passes through both directions in a single dialog.
        Click(dialog, CCVersionDlg::kLanguageButton);
        Click(dialog, CCVersionDlg::kLanguageButton);
        Click(dialog, CCVersionDlg::kLanguageButton);
        EXPECT_EQ(LanguageFlag, 1);
        EXPECT_EQ(LanguageMirror, 1);
        EXPECT_EQ(Text(&dialog), "关于") << "toggled back, the title is About's";
        env.requestClose(dialog);
    });
    EXPECT_EQ(LanguageFlag, 1);
    EXPECT_EQ(View()->BackgroundId(), 285u);
    EXPECT_EQ(Text(View()->GetDlgItem(8960)), "0.000毫秒");
}

TEST_F(LockViewTest, CustomSourceQueuesNothingWhileNotConnected)
{
    ASSERT_TRUE(Start());
    {
        CSingleLock lock(&ModelLock, TRUE);
        SystemBlock[kSysSourceEnable] = 0x7F;
    }
    Command(32868, [&](CWnd& dialog) {
        EXPECT_EQ(Text(&dialog), "自定义音源");
        Click(dialog, CSourcedialong::kFirstBox + 2);
        // Box n flips bit n: with 0x7F at the start, box 2 clears 0x04 and leaves 0x7B. The model
        // changes even without a connection; only the sending is left out.
        EXPECT_EQ(SystemBlock[kSysSourceEnable], 0x7B);
        EXPECT_EQ(View()->Channel().GetCount(), 0) << "not connected: nothing is queued";
        env.requestClose(dialog);
    });
}

TEST_F(LockViewTest, CustomSourceSendsEveryToggleWhileConnected)
{
    ASSERT_TRUE(StartConnected());
    // After a connect this byte holds what the board reported, so the expected values are worked
    // out from it instead of being fixed.
    BYTE start = 0;
    {
        CSingleLock lock(&ModelLock, TRUE);
        start = SystemBlock[kSysSourceEnable];
    }
    const std::size_t from = RequestCount();
    LanguageFlag = 0;
    Command(32869, [&](CWnd& dialog) {
        EXPECT_EQ(Text(&dialog), "Customize sound source");
        Click(dialog, CSourcedialong::kFirstBox + 0);
        Click(dialog, CSourcedialong::kFirstBox + 6);
        Click(dialog, CSourcedialong::kFirstBox + 6);
        env.requestClose(dialog);
    });
    // Box 6 is clicked twice and cancels out, so only bit 0 differs at the end. From 0x7F, for
    // example, the three frames carry 0x7E, 0x3E and 0x7E.
    const BYTE after = static_cast<BYTE>(start ^ 0x01);
    EXPECT_EQ(SystemBlock[kSysSourceEnable], after);
    // Waiting for three frames and then settling covers both errors: a missing frame times out
    // here, and a surplus one breaks the exact count below.
    ASSERT_TRUE(PumpUntil([&] { return ItemWrites(Item::SystemHigh, from).size() >= 3; }));
    ASSERT_TRUE(Settle());
    const std::vector<Bytes> writes = ItemWrites(Item::SystemHigh, from);
    ASSERT_EQ(writes.size(), 3u) << "one frame per toggle";
    const BYTE expected[3] = {after, static_cast<BYTE>(after ^ 0x40), after};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(writes[i].size(), 16u);
        // Index 15 of the frame is system byte 23, so the 16 bytes start at system byte 8 and a
        // toggle resends its neighbours too, the twelve roles among them.
        EXPECT_EQ(writes[i][15], expected[i]) << "system byte 23 in frame " << i;
        EXPECT_TRUE(std::equal(writes[i].begin(), writes[i].begin() + 12, SystemBlock + kSysRoles))
            << "the roles ride along";
    }
}

// ---------------------------------------------------------------- data lock and factory reset

const char* const kResetWarning[2] = {
    "After restoring the factory settings, all your data will be lost. This process is not recoverable!  Choose "
    "'YES' to clear the data, and choose 'NO' to do nothing.",
    "恢复出厂设置后，您的所有数据都将丢失。此过程不可恢复！选择“是”清除数据，选择“否”不执行任何操作。"};
// Indexed by LanguageFlag like the warning above: 0 is English, 1 is Chinese.
const char* const kNotConnected[2] = {"The device is not connected", "设备未连接"};
// Button 3419's normal picture: [language][locked].
const UINT kLockPicture[2][2] = {{961, 972}, {780, 970}};

// The parameter is the LanguageFlag value, and it also serves as the index into the text and
// picture tables.
class LockTableTest : public LockViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(LockTableTest, LockUnlockAndFactoryResetWhileConnected)
{
    const int language = GetParam();
    ASSERT_TRUE(StartConnected());
    LanguageFlag = language;
    View()->ApplyLanguage();
    // The connect read leaves the board's own password in the model, so the form would start
    // locked. Zero gives the unlocked start that the rest of the test needs.
    SetPasswordAndRefresh(0);
    ASSERT_TRUE(View()->IsDataUnlocked());
    // Taken while unlocked and compared again after the unlock, to show that the same controls
    // come back and not merely some of them.
    const std::vector<int> editing = VisibleOf(EditingIds());
    const std::vector<int> positions = VisibleOf(PositionIds());
    EXPECT_EQ(editing.size(), EditingIds().size()) << "an unlocked form shows every editing control";
    EXPECT_TRUE(LockButtonShows(kLockPicture[language][0]));
    EXPECT_FALSE(LockButtonShows(kLockPicture[language][1]));
    // The other language's picture must fail the comparison, which also shows that the pixel
    // tolerance is tight enough to tell the pictures apart.
    EXPECT_FALSE(LockButtonShows(kLockPicture[1 - language][0]));

    // Lock with a new number: item 151 carries it in its bytes 4..7, the editing controls go.
    std::size_t from = RequestCount();
    LockButton([&](CEncrypt& dialog) {
        // Mode 1 asks for a new number and mode 0 for the existing one. The view picks the mode
        // from the lock state.
        EXPECT_EQ(dialog.GetMode(), 1) << "an unlocked form asks for a new number";
        Enter(dialog, "135790");
    });
    EXPECT_FALSE(View()->IsDataUnlocked());
    EXPECT_EQ(StoredPassword(), 135790);
    EXPECT_TRUE(VisibleOf(EditingIds()).empty());
    EXPECT_TRUE(VisibleOf(PositionIds()).empty());
    EXPECT_EQ(View()->BackgroundId(), language ? 962u : 963u);
    EXPECT_TRUE(LockButtonShows(kLockPicture[language][1]));
    // Settle comes before the count, so that a second password frame still in the queue would be
    // seen.
    ASSERT_TRUE(Settle());
    std::vector<Bytes> writes = ItemWrites(Item::Aux16, from);
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_EQ(writes[0].size(), 16u);
    const Bytes locked = {0x6E, 0x12, 0x02, 0x00}; // 135790 = 0x0002126E, little-endian
    EXPECT_EQ(Bytes(writes[0].begin() + 4, writes[0].begin() + 8), locked);
    if (language)
        env.saveSnapshots("MainView-locked-zh");

    // Leaving without a number: the lock dialog of a locked form offers the factory reset.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "reset: yes" : "reset: no");
        messages.clear();
        // The answer the message box will give. No comes first, while nothing has been reset, and
        // the form stays locked for the Yes round.
        messageAnswer = answer;
        from = RequestCount();
        LockButton([&](CEncrypt& dialog) {
            EXPECT_EQ(dialog.GetMode(), 0);
            EXPECT_EQ(dialog.GetPassword(), 135790);
            Click(dialog, CEncrypt::kAltId);
        });
        EXPECT_EQ(messages, std::vector<std::string>{kResetWarning[language]});
        // Needed most for No: an empty list proves something only after the queue has drained.
        ASSERT_TRUE(Settle());
        const std::vector<Bytes> resets = ItemWrites(Item::FactoryReset, from);
        EXPECT_EQ(resets.size(), answer == IDYES ? 1u : 0u);
        if (!resets.empty())
            EXPECT_EQ(resets[0], Bytes(7, 0));
        EXPECT_FALSE(View()->IsDataUnlocked()) << "the reset itself changes nothing in the view";
        EXPECT_TRUE(ItemWrites(Item::Aux16, from).empty());
    }
    messages.clear();
    messageAnswer = IDOK;

    // A wrong number, then the close box: still locked, nothing sent.
    from = RequestCount();
    // A wrong number leaves the dialog open, so the same step has to close it; otherwise Command
    // would not return.
    LockButton([&](CEncrypt& dialog) {
        Enter(dialog, "135791");
        env.requestClose(dialog);
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Wrong password!"});
    messages.clear();
    EXPECT_FALSE(View()->IsDataUnlocked());

    // Unlock with the number: item 151 with zero bytes, the controls as they were.
    LockButton([&](CEncrypt& dialog) { Enter(dialog, "135790"); });
    EXPECT_TRUE(View()->IsDataUnlocked());
    EXPECT_EQ(StoredPassword(), 0);
    EXPECT_EQ(VisibleOf(EditingIds()), editing);
    EXPECT_EQ(VisibleOf(PositionIds()), positions);
    EXPECT_EQ(View()->BackgroundId(), language ? 285u : 284u);
    EXPECT_TRUE(LockButtonShows(kLockPicture[language][0]));
    ASSERT_TRUE(Settle());
    // The mark was taken before the wrong attempt, so the single write covers both dialogs: the
    // wrong number sent nothing and the unlock sent one frame.
    writes = ItemWrites(Item::Aux16, from);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(Bytes(writes[0].begin() + 4, writes[0].begin() + 8), Bytes(4, 0));

    // The new-number dialog left by its button (10) or the close box: nothing at all.
    for (bool closeBox : {false, true}) {
        from = RequestCount();
        // The same button id offers the factory reset in a locked form, but just leaves the dialog
        // when a new number is being asked for.
        LockButton([&](CEncrypt& dialog) {
            if (closeBox)
                env.requestClose(dialog);
            else
                Click(dialog, CEncrypt::kAltId);
        });
        EXPECT_TRUE(View()->IsDataUnlocked());
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(ItemWrites(Item::Aux16, from).empty());
        EXPECT_TRUE(ItemWrites(Item::FactoryReset, from).empty());
    }
    EXPECT_TRUE(messages.empty());
}

TEST_P(LockTableTest, NothingChangesWhileNotConnected)
{
    const int language = GetParam();
    ASSERT_TRUE(Start());
    LanguageFlag = language;
    View()->ApplyLanguage();
    SetPasswordAndRefresh(0);
    const std::vector<int> editing = VisibleOf(EditingIds());

    // No close is needed in the step: a refused lock still ends the dialog after its message.
    LockButton([&](CEncrypt& dialog) { Enter(dialog, "135790"); });
    EXPECT_EQ(messages, std::vector<std::string>{kNotConnected[language]});
    EXPECT_TRUE(View()->IsDataUnlocked());
    EXPECT_EQ(StoredPassword(), 0);
    EXPECT_EQ(VisibleOf(EditingIds()), editing);
    EXPECT_EQ(View()->Channel().GetCount(), 0);

    // A locked form (from a file, say) stays locked; the factory reset is refused too.
    SetPasswordAndRefresh(424242);
    ASSERT_FALSE(View()->IsDataUnlocked());
    EXPECT_TRUE(VisibleOf(EditingIds()).empty());
    messages.clear();
    // The number matches the stored one, so it is the missing connection that refuses the unlock,
    // not the password check.
    LockButton([&](CEncrypt& dialog) { Enter(dialog, "424242"); });
    EXPECT_EQ(messages, std::vector<std::string>{kNotConnected[language]});
    EXPECT_FALSE(View()->IsDataUnlocked());
    EXPECT_EQ(StoredPassword(), 424242);
    EXPECT_TRUE(VisibleOf(EditingIds()).empty());

    messages.clear();
    messageAnswer = IDYES;
    LockButton([&](CEncrypt& dialog) { Click(dialog, CEncrypt::kAltId); });
    // The order matters: the warning is asked first, and the connection is looked at only after
    // Yes.
    EXPECT_EQ(messages, (std::vector<std::string>{kResetWarning[language], kNotConnected[language]}));
    EXPECT_EQ(View()->Channel().GetCount(), 0);
    EXPECT_FALSE(View()->IsDataUnlocked());
    if (language)
        env.saveSnapshots("MainView-locked-offline-zh");
}

// The generated name becomes the test's suffix, so a failure names the language instead of an
// index.
INSTANTIATE_TEST_SUITE_P(BothLanguages, LockTableTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param ? "Chinese" : "English"; });

TEST_F(LockViewTest, MasterCodeFromTheSettingsUnlocksAnyDevice)
{
    // Written before the program starts, so the code is in place whenever the settings are read.
    device::CSettingsStore(settingsFile).WriteString(kMasterCodeKey, kMasterCodeValue, "271828");
    ASSERT_TRUE(StartConnected());
    SetPasswordAndRefresh(111111);
    ASSERT_FALSE(View()->IsDataUnlocked());
    // Differs from the stored 111111, so an unlock here can come only from the master code. It
    // clears the stored password just as the device's own number does.
    LockButton([&](CEncrypt& dialog) { Enter(dialog, "271828"); });
    EXPECT_TRUE(View()->IsDataUnlocked());
    EXPECT_EQ(StoredPassword(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LockViewTest, ADeviceReadWithAPasswordHidesTheEditingControls)
{
    // The board's memory is a pattern with no zero byte: its item 151 carries a password.
    device::CSettingsStore(settingsFile).WriteString(kMasterCodeKey, kMasterCodeValue, "271828");
    ASSERT_TRUE(StartConnected());
    // Reads the board's memory afresh on each call, so the same lambda serves before and after the
    // unlock.
    const auto boardPassword = [&] {
        const Bytes aux = plugged->board.Memory(testsupport::UsbDspBoard::Aux);
        std::int32_t password = 0;
        std::memcpy(&password, aux.data() + kAuxLockPassword, sizeof password);
        return password;
    };
    ASSERT_NE(boardPassword(), 0);
    EXPECT_EQ(StoredPassword(), boardPassword());
    EXPECT_FALSE(View()->IsDataUnlocked());
    EXPECT_TRUE(VisibleOf(EditingIds()).empty());

    // Unlocked with the master code, the board keeps 0; the next whole read shows the controls.
    LockButton([&](CEncrypt& dialog) { Enter(dialog, "271828"); });
    ASSERT_TRUE(View()->IsDataUnlocked());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(boardPassword(), 0);
    // This password goes into the model alone, while the board still holds 0. When the controls
    // come back after the reconnect, the device read must have brought them.
    SetPasswordAndRefresh(777777);
    ASSERT_FALSE(View()->IsDataUnlocked());
    View()->Link()->OnConnectButton(); // off
    // One button connects and disconnects, so the first press must have taken effect before the
    // second, or the second could act on the old state.
    ASSERT_TRUE(PumpUntil([&] { return !View()->IsConnected(); }));
    View()->Link()->OnConnectButton(); // on: the whole device is read again
    ASSERT_TRUE(PumpUntil([&] { return View()->IsConnected() && View()->IsDataUnlocked(); }));
    EXPECT_EQ(StoredPassword(), 0);
    EXPECT_EQ(VisibleOf(EditingIds()).size(), EditingIds().size());
}

// ---------------------------------------------------------------- whole-car link

class WholeCarLinkTest : public LockViewTest {
protected:
    // A reference channel whose EQ, gain, gain-off flag and EQ mode differ from every other.
    void MarkReference(int reference)
    {
        CKTV_Data* model = View()->Model();
        CKTV_OutData* out = model->GetOutput(reference);
        // 77 is the value the later checks look for: copies must have it, and a channel outside
        // the link must not.
        out->SetGain(77);
        out->SetGeqMode(1);
        // Changes in two separate bands, covering gain, frequency and bandwidth, so that a copy
        // that misses a band or one of its fields is noticed.
        out->GetBand(3)->SetGainCode(321);
        out->GetBand(3)->SetFreq(1250, TRUE);
        out->GetBand(17)->SetBandwidthIndex(40);
    }
    static void ExpectSameEq(const CKTV_OutData& a, const CKTV_OutData& b, int channel)
    {
        SCOPED_TRACE("channel " + std::to_string(channel));
        EXPECT_EQ(a.GetGain(), b.GetGain());
        EXPECT_EQ(a.GetGeqMode(), b.GetGeqMode());
        // Goes through all 31 bands, not just the marked ones, since the unmarked ones must match
        // as well.
        for (int j = 0; j < 31; ++j) {
            EXPECT_EQ(a.GetBand(j)->GetFreq(), b.GetBand(j)->GetFreq()) << "band " << j;
            EXPECT_EQ(a.GetBand(j)->GetGainCode(), b.GetBand(j)->GetGainCode()) << "band " << j;
            EXPECT_EQ(a.GetBand(j)->GetBandwidthIndex(), b.GetBand(j)->GetBandwidthIndex()) << "band " << j;
        }
    }
    std::vector<BOOL> LinkChecks() const
    {
        std::vector<BOOL> checks;
        for (int id = 2247; id <= 2250; ++id)
            checks.push_back(View()->m_linkButtons[id - 2247].GetCheck());
        return checks;
    }
    void ChooseReference(int reference, UINT ending)
    {
        Command(2250, [&](CWnd& wnd) {
            CAll_Link_Dlg* dialog = dynamic_cast<CAll_Link_Dlg*>(&wnd);
            ASSERT_NE(dialog, nullptr);
            CWnd* radio = dialog->GetDlgItem(static_cast<int>(CAll_Link_Dlg::kFirstRadio) + reference);
            // A real mouse click inside the radio button, not a sent command, so the selection
            // takes the path a user's click takes.
            env.click(radio->m_hWnd, {4, 4});
            // The choice is checked in a later idle step, once the click has been handled. The
            // dialog pointer is captured by value because this step's locals are gone by then; the
            // dialog itself stays open until the ending click.
            env.whenIdle([dialog, reference, ending] {
                EXPECT_EQ(dialog->m_reference, reference);
                Click(*dialog, ending);
            });
        });
    }
};

TEST_F(WholeCarLinkTest, CopiesTheReferenceIntoOutputsOneToSixAndSendsThemWhileConnected)
{
    ASSERT_TRUE(StartConnected());
    const int reference = 2;
    MarkReference(reference);
    CKTV_Data* model = View()->Model();

    // Cancel: nothing linked, nothing checked.
    ChooseReference(reference, IDCANCEL);
    EXPECT_EQ(LinkChecks(), std::vector<BOOL>(4, FALSE));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(LinkGroupIds[i], i);

    const std::size_t from = RequestCount();
    ChooseReference(reference, IDOK);
    EXPECT_EQ(LinkChecks(), std::vector<BOOL>(4, TRUE));
    // With reference 2 the groups become 2, 2, 2, 2, 2, 2, 6, 7, 8, 9, 10, 11: the first six share
    // the reference's id and the others keep their own.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(LinkGroupIds[i], i < 6 ? reference : i) << i;
    for (int c = 0; c < 6; ++c)
        ExpectSameEq(*model->GetOutput(c), *model->GetOutput(reference), c);
    EXPECT_NE(model->GetOutput(6)->GetGain(), 77) << "output 7 is not part of the car link";

    ASSERT_TRUE(Settle());
    std::vector<int> sent = BlockWriteChannels(from);
    std::sort(sent.begin(), sent.end());
    // Sorted first, so the order of sending does not matter. Channel 2 is missing because the
    // reference is not copied onto itself.
    EXPECT_EQ(sent, (std::vector<int>{0, 1, 3, 4, 5})) << "one whole-channel frame per copy";
    // What the board holds of each copy is the model's image of it.
    for (int c : {0, 1, 3, 4, 5}) {
        const Bytes board = plugged->board.PresetBytes(
            0, testsupport::UsbDspBoard::kOutputsAt + c * testsupport::UsbDspBoard::kOutputBytes,
            testsupport::UsbDspBoard::kOutputBytes);
        // The lock is held while the live model image is compared; the board's bytes above are
        // already a separate copy.
        CSingleLock lock(&ModelLock, TRUE);
        const auto* image = reinterpret_cast<const std::uint8_t*>(&CurrentPreset.outputs[c]);
        EXPECT_TRUE(std::equal(board.begin(), board.end(), image)) << "channel " << c;
        const auto* firstCopy = reinterpret_cast<const std::uint8_t*>(&CurrentPreset.outputs[0]);
        // The first 31 * 8 = 248 of a channel's 296 bytes are compared between copies. The
        // remaining bytes are not covered by this check.
        EXPECT_TRUE(std::equal(image, image + 31 * 8, firstCopy)) << "the 31 bands of channel " << c;
    }

    // Pressed while on: every channel alone again, the buttons unchecked, nothing sent.
    const std::size_t before = RequestCount();
    // Sent directly and not through Command, which would queue a step that expects a dialog.
    View()->SendMessage(WM_COMMAND, MAKEWPARAM(2250, BN_CLICKED), 0); // no dialog while the link is on
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(LinkGroupIds[i], i);
    EXPECT_EQ(LinkChecks(), std::vector<BOOL>(4, FALSE));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(BlockWriteChannels(before).empty());
}

TEST_F(WholeCarLinkTest, CopiesWithoutFramesWhileNotConnected)
{
    ASSERT_TRUE(Start());
    MarkReference(0);
    ChooseReference(0, IDOK);
    CKTV_Data* model = View()->Model();
    // Starts at 1 because channel 0 is the reference. The copy must reach the model even though no
    // frame can be sent.
    for (int c = 1; c < 6; ++c)
        ExpectSameEq(*model->GetOutput(c), *model->GetOutput(0), c);
    EXPECT_EQ(View()->Channel().GetCount(), 0);
}

// ---------------------------------------------------------------- channel link choice (5715..5725)

class ChannelLinkChoiceTest : public WholeCarLinkTest {
protected:
    // Outputs 1/2 hold FL/FR-Woofer (3, 9), outputs 3/4 RL/RR-Tweeter (13, 16): two stereo pairs.
    static void SetRoles(bool pairs)
    {
        CSingleLock lock(&ModelLock, TRUE);
        const BYTE roles[12] = {3, 9, 13, 16, 0, 0, 0, 0, 0, 0, 0, 0};
        // With pairs false, all twelve roles become 0, which leaves no stereo pair to link.
        for (int i = 0; i < 12; ++i)
            SystemBlock[kSysRoles + i] = pairs ? roles[i] : 0;
    }
    void Choose(UINT button, UINT choice, bool closeBox = false)
    {
        Command(button, [&](CWnd& wnd) {
            ChLinkDialog* dialog = dynamic_cast<ChLinkDialog*>(&wnd);
            ASSERT_NE(dialog, nullptr);
            // The close box ends the dialog without choosing or confirming, so `choice` has no
            // effect on this path.
            if (closeBox) {
                env.requestClose(*dialog);
                return;
            }
            if (choice != ChLinkDialog::kCancelId)
                Click(*dialog, choice);
            // Cancel is a button of its own and ends the dialog; the other choices are selected
            // first and take effect with the confirm click.
            Click(*dialog, choice == ChLinkDialog::kCancelId ? ChLinkDialog::kCancelId : ChLinkDialog::kConfirmId);
        });
    }
    static std::vector<int> Groups()
    {
        // Returns a copy taken under the lock, so a test compares one consistent state of the
        // twelve ids.
        CSingleLock lock(&ModelLock, TRUE);
        return std::vector<int>(LinkGroupIds, LinkGroupIds + 12);
    }
};

TEST_F(ChannelLinkChoiceTest, ResultTable)
{
    ASSERT_TRUE(StartConnected());
    SetRoles(true);
    // Marking the right channel of the first pair makes the direction of the copy visible: if the
    // left one led, the value 77 would be lost.
    MarkReference(1); // FR-Woofer differs from its left partner
    CKTV_Data* model = View()->Model();
    const std::vector<int> alone = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

    // Cancel (255): nothing.
    Choose(5715, ChLinkDialog::kCancelId);
    EXPECT_EQ(Groups(), alone);
    EXPECT_FALSE(View()->PairsLinked);

    // Right channels lead (1): each left channel becomes a copy of its right partner.
    std::size_t from = RequestCount();
    Choose(5720, 2803);
    // Both channels of a pair take the leader's index: outputs 0 and 1 get 1, outputs 2 and 3 get
    // 3, and channels without a pair keep their own.
    EXPECT_EQ(Groups(), (std::vector<int>{1, 1, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(View()->PairsLinked);
    EXPECT_TRUE(View()->m_linkButtons[0].GetCheck());
    ExpectSameEq(*model->GetOutput(0), *model->GetOutput(1), 0);
    EXPECT_EQ(model->GetOutput(0)->GetGain(), 77);
    ASSERT_TRUE(Settle());
    std::vector<int> sent = BlockWriteChannels(from);
    std::sort(sent.begin(), sent.end());
    // One frame for each follower: the left channels 0 and 2. The leaders 1 and 3 are unchanged
    // and are not sent.
    EXPECT_EQ(sent, (std::vector<int>{0, 2}));

    // No link (2), and the close box, which returns the same code: every channel alone again.
    for (bool closeBox : {false, true}) {
        // The first round has already unlinked the channels, so the close box needs a new link to
        // undo. Left now leads, giving 0, 0, 2, 2.
        if (closeBox)
            Choose(5725, 2802); // linked again first, left channels leading
        if (closeBox) {
            EXPECT_EQ(Groups(), (std::vector<int>{0, 0, 2, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
            ASSERT_TRUE(Settle()); // the copies of that link are out before the count starts
        }
        from = RequestCount();
        Choose(5716, 2804, closeBox);
        EXPECT_EQ(Groups(), alone);
        EXPECT_FALSE(View()->PairsLinked);
        EXPECT_FALSE(View()->m_linkButtons[0].GetCheck());
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(BlockWriteChannels(from).empty()) << "unlinking sends nothing";
    }
    EXPECT_TRUE(messages.empty());

    // No stereo pair among the roles: the message, nothing linked.
    SetRoles(false);
    // The choice is confirmed as usual, so the refusal comes from the roles and not from the
    // dialog being cancelled.
    Choose(5715, 2802);
    EXPECT_EQ(messages, std::vector<std::string>{"无通道可以联调"});
    EXPECT_EQ(Groups(), alone);
    EXPECT_FALSE(View()->m_linkButtons[0].GetCheck());
}

TEST_F(ChannelLinkChoiceTest, LinksWithoutFramesWhileNotConnected)
{
    ASSERT_TRUE(Start());
    SetRoles(true);
    MarkReference(0);
    // Left leads here, so the marked output 0 is copied onto output 1, the opposite direction to
    // the right-leading case above.
    Choose(5715, 2802);
    EXPECT_EQ(Groups(), (std::vector<int>{0, 0, 2, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    ExpectSameEq(*View()->Model()->GetOutput(1), *View()->Model()->GetOutput(0), 1);
    EXPECT_EQ(View()->Channel().GetCount(), 0);
}

}  // namespace
