// The main view's popup menus (their places and items in both languages, the language command),
// the modeless-window keeping with a stand-in window, and the firmware update command: the
// dialog it opens, and an update through that dialog against the simulated board.
#include "AppGlobals.h"
#include "TarselView.h"
#include "UpgradeDlg.h"
#include "ViewMessages.h"

#include "dialogs/ModalDrivers.h"
#include "AppTestBase.h"
#include "FailureReport.h"
#include "FirmwarePackets.h"
#include "FirmwareUpdate.h"
#include "ParameterImage.h"
#include "Resources.h"
#include "SettingsStore.h"
#include "UiTestEnv.h"
#include "UsbDspBoard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::BoardRequest;
using testsupport::UsbDspBoard;

struct Item {
    UINT id;
    std::string text;
    bool operator==(const Item& o) const { return id == o.id && text == o.text; }
};
std::ostream& operator<<(std::ostream& os, const Item& i) { return os << i.id << " \"" << i.text << "\""; }

std::vector<Item> Items(const ui::PopupMenuRequest& r)
{
    std::vector<Item> items;
    for (const ui::PopupMenuItem& i : r.items) items.push_back({i.id, i.text});
    return items;
}

class ViewMenusTest : public testsupport::AppTestBase {
protected:
    CRect ScreenRect(int id) const
    {
        CRect r;
        View()->GetDlgItem(id)->GetWindowRect(&r);
        return r;
    }
    void SwitchLanguage() { ClickPopup(2065, 32774); }
};

// ---------------------------------------------------------------- popups

TEST_F(ViewMenusTest, PopupsShowTheirItemsBesideThePopupButtonInBothLanguages)
{
    ASSERT_TRUE(Start());
    const struct {
        int language;
        std::vector<Item> main, soundEffects;
    } cases[] = {
        {1,
         {{32777, "固件更新"}, {32868, "自定义音源"}, {32864, "音源音量"}, {32774, "英文"}, {32776, "关于"}},
         {{32771, "音效调用"}, {32772, "音效保存"}}},
        {0,
         {{32777, "Firmware Update"}, {32869, "Custom audio source"}, {32865, "SourceVolume"}, {32774, "Chinese"},
          {32776, "About"}},
         {{32826, "Open"}, {32827, "Save"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language ? "Chinese" : "English");
        ASSERT_EQ(LanguageFlag, c.language);
        const CRect button = ScreenRect(2065);

        const ui::PopupMenuRequest main = ClickPopup(2065);
        EXPECT_EQ(main.owner, View()->m_hWnd);
        EXPECT_EQ(main.flags, 0u);
        EXPECT_EQ(main.at.x, button.left - 10);
        EXPECT_EQ(main.at.y, button.bottom + 5);
        EXPECT_EQ(Items(main), c.main);

        const ui::PopupMenuRequest sound = ClickPopup(3415);
        EXPECT_EQ(sound.owner, View()->m_hWnd);
        EXPECT_EQ(sound.at.x, button.left + 50);
        EXPECT_EQ(sound.at.y, button.bottom + 5);
        EXPECT_EQ(Items(sound), c.soundEffects);

        // The language item switches, and the next popup is in the other language.
        SwitchLanguage();
        EXPECT_EQ(LanguageFlag, 1 - c.language);
        EXPECT_EQ(LanguageMirror, LanguageFlag);
        EXPECT_EQ(View()->BackgroundId(), c.language ? 284u : 285u);
    }
    EXPECT_TRUE(messages.empty());
}

// ---------------------------------------------------------------- modeless windows

// Stands in for a block window: made from a template of its own, it sends its close notice to the
// view from inside its own close handling and goes on using itself afterwards, as the block
// windows do. Counts the objects alive.
class StandInWindow : public CDialog {
public:
    enum { IDD = 0 };  // made from kTemplate, see Create
    StandInWindow(CWnd* view, UINT notice, int notices) : view_(view), notice_(notice), notices_(notices) { ++alive; }
    ~StandInWindow() override { --alive; }

    BOOL Create(UINT, CWnd* parent) override
    {
        static res::ResourceSet set;
        if (!set.FindDialog(60990))
            set.AddText("dialog 60990 size=120x70 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_SETFONT face=\"Arial\" "
                        "points=8 caption=\"stand-in\"\n"
                        "  control 1 button at=10,10 size=40x12 text=\"OK\"\n"
                        "end\n",
                        "stand-in");
        if (!CreateIndirect(set.FindDialog(60990), parent)) return FALSE;
        GetWindowRect(&created);
        return TRUE;
    }

    // The size it keeps for itself, unlike its template's.
    int GetWindowWidth() const { return 300; }
    int GetWindowHeight() const { return 150; }

    static int alive;
    CRect created;     // the window rectangle it was made with
    int closings = 0;

protected:
    void OnCancel() override
    {
        for (int i = 0; i < notices_; ++i) view_->SendMessage(notice_, 0, 0);
        ++closings;  // the object is still in use after the notice
    }

private:
    CWnd* view_;
    UINT notice_;
    int notices_;
};
int StandInWindow::alive = 0;

struct Kind {
    const char* name;
    UINT notice;
    int dx, dy;  // from the left and bottom edges of channel button 6703
};
const Kind kKinds[] = {
    {"phase", WM_PHASE_WINDOW_CLOSED, 450, 200},
    {"mix/limiter", WM_LIMITER_WINDOW_CLOSED, -8, -20},
    {"delay", WM_DELAY_WINDOW_CLOSED, 160, -60},
    {"FIR designer", WM_FIR_WINDOW_CLOSED, 150, 0},
};

TEST_F(ViewMenusTest, ModelessWindowsOpenOnceEachBesideTheFirstChannelButtonAtTheSizeTheyKeep)
{
    ASSERT_TRUE(Start());
    CTarselView* view = View();
    const CRect anchor = ScreenRect(6703);
    StandInWindow* open[4] = {};
    for (int k = 0; k < 4; ++k) {
        const Kind& kind = kKinds[k];
        SCOPED_TRACE(kind.name);
        int made = 0;
        auto make = [&] {
            ++made;
            return std::make_unique<StandInWindow>(view, kind.notice, 1);
        };
        StandInWindow* w = view->OpenModelessWindow(open[k], kind.notice, make);
        ASSERT_NE(w, nullptr);
        env.pump();
        EXPECT_EQ(open[k], w);
        EXPECT_EQ(view->ModelessWindow(kind.notice), w);
        EXPECT_TRUE(w->IsWindowVisible());
        EXPECT_EQ(w->GetExStyle() & WS_EX_STATICEDGE, 0u);
        CRect placed;
        w->GetWindowRect(&placed);
        EXPECT_EQ(placed.TopLeft(), CPoint(anchor.left + kind.dx, anchor.bottom + kind.dy));
        EXPECT_NE(w->created.Size(), CSize(300, 150));
        EXPECT_EQ(placed.Size(), CSize(300, 150));

        // A second request while it is open makes nothing.
        EXPECT_EQ(view->OpenModelessWindow(open[k], kind.notice, make), nullptr);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(open[k], w);
    }
    EXPECT_EQ(StandInWindow::alive, 4);

    // Closing the program frees the windows still open.
    Stop();
    EXPECT_EQ(StandInWindow::alive, 0);
}

TEST_F(ViewMenusTest, ACloseNoticeDestroysItsWindowOnceAfterTheWindowsHandlerAndTheKindOpensAgain)
{
    ASSERT_TRUE(Start());
    CTarselView* view = View();
    StandInWindow* delay = nullptr;
    StandInWindow* fir = nullptr;
    auto open = [&](StandInWindow*& slot, UINT notice, int notices) {
        return view->OpenModelessWindow(slot, notice, [&] { return std::make_unique<StandInWindow>(view, notice, notices); });
    };
    // The delay window says it closes twice from one close.
    ASSERT_NE(open(delay, WM_DELAY_WINDOW_CLOSED, 2), nullptr);
    ASSERT_NE(open(fir, WM_FIR_WINDOW_CLOSED, 1), nullptr);
    env.pump();
    StandInWindow* firstDelay = delay;

    // Notices for kinds that are not open change nothing.
    view->SendMessage(WM_PHASE_WINDOW_CLOSED, 0, 0);
    view->PostMessage(WM_LIMITER_WINDOW_CLOSED, 0, 0);
    env.pump();
    EXPECT_EQ(StandInWindow::alive, 2);
    EXPECT_EQ(view->ModelessWindow(WM_DELAY_WINDOW_CLOSED), delay);
    EXPECT_EQ(view->ModelessWindow(WM_FIR_WINDOW_CLOSED), fir);

    // The window manager's close box: the window's own handler sends the notice (twice) and goes
    // on; the view lets go of it at once and destroys it afterwards, once.
    env.requestClose(firstDelay->m_hWnd);
    env.pump();
    EXPECT_EQ(delay, nullptr);
    EXPECT_EQ(view->ModelessWindow(WM_DELAY_WINDOW_CLOSED), nullptr);
    EXPECT_EQ(StandInWindow::alive, 1) << "the delay window is gone, the FIR designer stays";
    EXPECT_EQ(view->ModelessWindow(WM_FIR_WINDOW_CLOSED), fir);
    EXPECT_TRUE(fir->IsWindowVisible());

    // The kind opens again, and a posted notice closes it the same way.
    StandInWindow* again = open(delay, WM_DELAY_WINDOW_CLOSED, 1);
    ASSERT_NE(again, nullptr);
    env.pump();
    EXPECT_TRUE(again->IsWindowVisible());
    EXPECT_EQ(StandInWindow::alive, 2);
    view->PostMessage(WM_DELAY_WINDOW_CLOSED, 0, 0);
    view->PostMessage(WM_DELAY_WINDOW_CLOSED, 0, 0);
    env.pump();
    EXPECT_EQ(delay, nullptr);
    EXPECT_EQ(StandInWindow::alive, 1);

    fir->SendMessage(WM_CLOSE, 0, 0);
    env.pump();
    EXPECT_EQ(fir, nullptr);
    EXPECT_EQ(StandInWindow::alive, 0);
    EXPECT_TRUE(messages.empty());
}

// ---------------------------------------------------------------- firmware update

class FirmwareCommand : public ViewMenusTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirmwareCommand, OpensTheUpdateDialogWithTheRememberedFile)
{
    const int language = GetParam();
    {
        device::CSettingsStore store(settingsFile);
        store.WriteString(kFirmwareSettingsKey, kFirmwareNameValue, "/media/fw/board.dsp");
    }
    ASSERT_TRUE(Start());
    if (language == 0) SwitchLanguage();
    ASSERT_EQ(LanguageFlag, language);

    CString caption, path;
    int opened = 0;
    env.whenIdle([&] {
        auto* dlg = dynamic_cast<CUpgradeDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        ASSERT_NE(dlg, nullptr) << "the update dialog is the active window";
        ++opened;
        dlg->GetWindowText(caption);
        dlg->m_path.GetWindowText(path);
        EXPECT_FALSE(Main()->IsWindowEnabled()) << "modal";
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CUpgradeDlg::kCloseSmallId, BN_CLICKED),
                         reinterpret_cast<LPARAM>(dlg->GetDlgItem(CUpgradeDlg::kCloseSmallId)->m_hWnd));
    });
    ClickPopup(2065, 32777);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(caption, language ? "设备固件更新" : "Device Firmware Update");
    EXPECT_EQ(path, "/media/fw/board.dsp");
    EXPECT_TRUE(Main()->IsWindowEnabled());
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, FirmwareCommand, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param ? "Chinese" : "English"; });

TEST_F(ViewMenusTest, AnUpdateThroughTheOpenedDialogReachesTheBoardAndSucceeds)
{
    ASSERT_TRUE(StartConnected());
    std::vector<std::uint8_t> image(100);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 5);
    const std::string file = dir.filePath("board.dsp").toStdString();
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    std::vector<std::string> said;
    ScopedFailureReporter recorder([&](const CString& text) { said.push_back(text.str()); });
    CFirmwareUpdate* engine = View()->FirmwareUpdate();
    ASSERT_NE(engine, nullptr);

    // The update runs on the link worker in real time; the dialog's loop delivers its notices
    // between these steps until it has ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    CUpgradeDlg* dlg = nullptr;
    std::function<void()> waitForTheEnd = [&] {
        if (engine->IsRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            env.whenIdle(waitForTheEnd);
            return;
        }
        EXPECT_FALSE(engine->IsRunning()) << "the update did not end in time";
        EXPECT_EQ(dlg->m_progress.GetPos(), engine->ProgressMaximum());
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CUpgradeDlg::kCloseSmallId, BN_CLICKED),
                         reinterpret_cast<LPARAM>(dlg->GetDlgItem(CUpgradeDlg::kCloseSmallId)->m_hWnd));
    };
    env.whenIdle([&] {
        dlg = dynamic_cast<CUpgradeDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        ASSERT_NE(dlg, nullptr);
        dlg->m_path.SetWindowText(file.c_str());
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CUpgradeDlg::kStartId, BN_CLICKED),
                         reinterpret_cast<LPARAM>(dlg->GetDlgItem(CUpgradeDlg::kStartId)->m_hWnd));
        EXPECT_EQ(dlg->LastStartResult(), 1);
        waitForTheEnd();
    });
    ClickPopup(2065, 32777);

    EXPECT_EQ(said, std::vector<std::string>{"固件更新完成!"});
    const std::vector<linktest::ExpectedPacket> expected = linktest::DspPackets(image);
    std::vector<BoardRequest> sent;
    for (const BoardRequest& r : plugged->board.Requests())
        if (r.type == UsbDspBoard::kWrite && r.block == 4 && r.channel >= 176 && r.channel <= 179) sent.push_back(r);
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].raw, UsbDspBoard::Frame(UsbDspBoard::kWrite, 0, 4, static_cast<std::uint8_t>(expected[i].step),
                                                  0, expected[i].data, 1));
    }
    EXPECT_EQ(View()->Link()->UpgradeRunning(), 0);
    EXPECT_EQ(View()->Link()->UpgradeState(), 0);
    EXPECT_EQ(View()->UpgradeFilePath, file);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
