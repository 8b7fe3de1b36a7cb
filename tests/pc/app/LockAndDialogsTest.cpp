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

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::BoardRequest;
using testsupport::Bytes;

class LockViewTest : public testsupport::AppTestBase {
protected:
    ~LockViewTest() override { LanguageFlag = 1; }

    // Sends a button's click (or a menu command) to the view; the modal dialog it opens runs the
    // step given, with the dialog's window.
    void Command(UINT id, std::function<void(CWnd& dialog)> step)
    {
        env.whenIdle([this, step] {
            CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(dialog->m_hWnd, Main()->m_hWnd) << "no dialog came up";
            step(*dialog);
        });
        CWnd* control = View()->GetDlgItem(static_cast<int>(id));
        View()->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                            reinterpret_cast<LPARAM>(control ? control->m_hWnd : nullptr));
    }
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
        for (std::size_t i = from; i < requests.size(); ++i)
            if (requests[i].type == testsupport::UsbDspBoard::kWrite && requests[i].block == BlockType::System &&
                requests[i].channel == item)
                found.push_back(requests[i].data);
        return found;
    }
    std::size_t RequestCount() const { return plugged->board.Requests().size(); }
    // Everything the view queued before has reached the board once a marker frame queued now has.
    bool Settle()
    {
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
    const Case cases[] = {{"", ""}, {"  V2.1   ", "V2.1"}, {std::string("DSP-X\0\0\0garbage", 15), "DSP-X"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        {
            CSingleLock lock(&ModelLock, TRUE);
            std::memset(DeviceIdentity, 0, sizeof DeviceIdentity);
            std::memcpy(DeviceIdentity, c.identity.data(), c.identity.size());
        }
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
    bool updateDialogSeen = false;
    Command(8804, [&](CWnd& dialog) {
        EXPECT_EQ(Text(&dialog), "帮助");
        EXPECT_EQ(Text(dialog.GetDlgItem(CCVersionDlg::kVersionLabel)), "DSP-KORV-31EQ-V2.")
            << "the identity's 17 bytes, nothing of the serial-number field";
        EXPECT_EQ(Text(dialog.GetDlgItem(CCVersionDlg::kSerialEdit)), "S/N:");
        EXPECT_EQ(View()->Link()->UpgradeRunning(), 0);
        Click(dialog, CCVersionDlg::kUpdateButton);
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
        EXPECT_EQ(::GetActiveWindow(), Main()->m_hWnd) << "nothing else opened";
    }
}

TEST_F(LockViewTest, HelpLanguageToggleReTextsTheViewAndStays)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(LanguageFlag, 1);
    Command(8804, [&](CWnd& dialog) {
        Click(dialog, CCVersionDlg::kLanguageButton);
        EXPECT_EQ(LanguageFlag, 0);
        EXPECT_EQ(LanguageMirror, 0) << "the view applied the new language";
        EXPECT_EQ(View()->BackgroundId(), 284u);
        EXPECT_EQ(Text(&dialog), "About");
        Click(dialog, CCVersionDlg::kQuitButton);
    });
    EXPECT_EQ(LanguageFlag, 0) << "the switch stays after the dialog";
    Command(8804, [&](CWnd& dialog) {
        EXPECT_EQ(Text(&dialog), "About");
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
        EXPECT_EQ(SystemBlock[kSysSourceEnable], 0x7B);
        EXPECT_EQ(View()->Channel().GetCount(), 0) << "not connected: nothing is queued";
        env.requestClose(dialog);
    });
}

TEST_F(LockViewTest, CustomSourceSendsEveryToggleWhileConnected)
{
    ASSERT_TRUE(StartConnected());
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
    const BYTE after = static_cast<BYTE>(start ^ 0x01);
    EXPECT_EQ(SystemBlock[kSysSourceEnable], after);
    ASSERT_TRUE(PumpUntil([&] { return ItemWrites(Item::SystemHigh, from).size() >= 3; }));
    ASSERT_TRUE(Settle());
    const std::vector<Bytes> writes = ItemWrites(Item::SystemHigh, from);
    ASSERT_EQ(writes.size(), 3u) << "one frame per toggle";
    const BYTE expected[3] = {after, static_cast<BYTE>(after ^ 0x40), after};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(writes[i].size(), 16u);
        EXPECT_EQ(writes[i][15], expected[i]) << "system byte 23 in frame " << i;
        EXPECT_TRUE(std::equal(writes[i].begin(), writes[i].begin() + 12, SystemBlock + kSysRoles))
            << "the roles ride along";
    }
}

}  // namespace
