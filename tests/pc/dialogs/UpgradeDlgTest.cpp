// The firmware update dialog over the real engine and the simulated board, in virtual time: an
// update started and watched through the dialog, what it refuses while the update runs, the keys
// it swallows, the factory reset and the remembered firmware file.
#include "UpgradeDlg.h"

#include "KTVCommand.h"
#include "UiTestEnv.h"
#include "UpgradeStatus.h"
#include "UsbLinkFixture.h"

#include "dialogs/ModalDrivers.h"

#include <gtest/gtest.h>

#include <fstream>

namespace linktest {
namespace {

// Indexed by LanguageFlag: 0 is English, 1 is Chinese. The same holds for the success texts below.
const char* const kRefusal[2] = {"Don't close up the update!", "更新中 请勿关闭!"};
const char* const kUpdated[2] = {"Update successfully!", "固件更新完成!"};

// Stands in for the main view: the link's notices come through its queue and go to the engine.
class COwnerView : public CWnd {
public:
    // Not owned. Null means notices go to the default handling, and it has to be cleared or
    // redirected before the engine it points to is destroyed.
    CFirmwareUpdate* engine = nullptr;
    std::vector<UINT> received; // the link's notices, in order
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW)), "view", WS_POPUP | WS_VISIBLE, 0, 0,
                        900, 600, nullptr, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the engine sees it, so the list also holds messages the engine takes.
        // WM_DEVICECHANGE lies below WM_USER and is passed to the engine without being recorded.
        if (message >= WM_USER)
            received.push_back(message);
        // A message the engine does not take falls through to the window's default handling.
        if (engine && (message >= WM_USER || message == WM_DEVICECHANGE) && engine->HandleMessage(message, wParam, lParam))
            return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Puts the real engine and a real owner window on top of the simulated link. The channel's posts
// go through the owner's queue to the engine, and postCount tells the tests when the virtual clock
// should stop so that the queue can be delivered.
class UpgradeDialogTest : public UsbLinkTest {
public:
    void SetUp() override
    {
        UsbLinkTest::SetUp();
        LanguageFlag = 0;
        backend.Add(kBoardAt3, &plug);
        engine = std::make_unique<CFirmwareUpdate>(*link, channel, clock);
        ASSERT_TRUE(owner.Make());
        owner.engine = engine.get();
        channel.SetOwner(owner.m_hWnd);
        // The count goes up after the message is in the queue, so whoever sees the new count will
        // find the message there. Notify then makes a running clock.Drive look at its condition
        // again.
        channel.SetPoster([this](HWND target, UINT message, WPARAM w, LPARAM l) {
            const BOOL ok = ::PostMessage(target, message, w, l);
            ++postCount;
            clock.Notify();
            return ok;
        });
        drivers->messageBox = [this](const ui::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return answer;
        };
    }
    void TearDown() override
    {
        // The order matters: the view lets go of the engine before it is destroyed, and the window
        // goes before the base class takes down the link.
        owner.engine = nullptr;
        engine.reset();
        owner.DestroyWindow();
        LanguageFlag = 0;
        UsbLinkTest::TearDown();
    }

    // Binary mode keeps the bytes as given, so the length of the file is the length the engine
    // loads. The stream closes when the function returns, before the caller can use the path.
    std::string WriteFile(const std::string& name, const Bytes& bytes)
    {
        const std::string path = (folder / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Delivers the owner's queue while the link's virtual time runs, until done() or timeoutMs.
    bool PumpWindows(const std::function<bool()>& done, std::uint32_t timeoutMs = 20000)
    {
        // The limit is in the link's virtual time, not in real time. This loop delivers messages
        // itself and so serves outside a modal loop; inside one, DriveUntil does the job.
        const std::uint64_t end = clock.NowMs() + timeoutMs;
        for (;;) {
            // Read before the queue is pumped: if handling a message posts another one, the count
            // already differs and the drive below ends at once instead of letting time run past
            // it.
            const int seen = postCount.load();
            env.pump();
            if (done())
                return true;
            const std::uint64_t now = clock.NowMs();
            if (now >= end)
                return false;
            clock.Drive([&] { return postCount.load() != seen; }, static_cast<std::uint32_t>(end - now));
        }
    }
    void Connect()
    {
        link->OnConnectButton();
        ASSERT_TRUE(link->IsConnected());
        // Being connected is not enough. The opening exchange must be over too, or its notices and
        // frames would mix with what the test is about to count.
        ASSERT_TRUE(PumpWindows([&] {
            return std::count(owner.received.begin(), owner.received.end(), UINT(WM_ALL_DATA_RECEIVED)) > 0;
        }));
        owner.received.clear();
    }

    // SendMessage returns after the dialog's handler has finished, so a test can check the outcome
    // directly after a click.
    static void Click(CUpgradeDlg& dlg, UINT id)
    {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(id)->m_hWnd));
    }
    static std::string EditText(CUpgradeDlg& dlg)
    {
        CString text;
        dlg.m_path.GetWindowText(text);
        return text.str();
    }

    // An idle step of the modal loop that lets the link's virtual time run until something is
    // posted (the loop then delivers it to the owner), coming back until done() holds; then then().
    void DriveUntil(std::function<bool()> done, std::function<void()> then, std::uint64_t deadline = 0)
    {
        // Zero stands for "not set yet" and gives 300000 ms of virtual time from now. Each further
        // step passes the same deadline on, so the wait is limited as a whole and not per step.
        if (!deadline)
            deadline = clock.NowMs() + 300000;
        // Captured by value, because the step runs after this call has returned and may queue
        // itself many times.
        env.whenIdle([this, done, then, deadline] {
            // Counted before done() is asked: a post that lands in between then ends the drive at once,
            // where counted after it the drive would run the link's time on past a held answer.
            const int seen = postCount.load();
            // At the deadline then() runs as well: it usually closes the dialog, so a condition
            // that is never met shows up as a failed check and not as a DoModal that hangs.
            if (done() || clock.NowMs() >= deadline) {
                EXPECT_TRUE(done()) << "not reached by the deadline";
                then();
                return;
            }
            clock.Drive([&] { return postCount.load() != seen; }, static_cast<std::uint32_t>(deadline - clock.NowMs()));
            // Queued again rather than looped, so that the modal loop gets to deliver the posted
            // messages between two drives.
            DriveUntil(done, then, deadline);
        });
    }

    // Counts the requests the board has received so far for one step or item number. The record
    // covers the whole test, so a test with several cases compares with an earlier count.
    int CountBoard(int step) const
    {
        int n = 0;
        for (const BoardRequest& r : board.Requests())
            n += r.channel == step;
        return n;
    }

    ui::test::UiTestEnv env;
    COwnerView owner;
    std::unique_ptr<CFirmwareUpdate> engine;
    ui::ScopedModalDrivers drivers;
    std::vector<std::string> boxes;
    // Given to every message box, and read when the box comes up, so a test can change it between
    // cases.
    int answer = IDOK;
};

class UpdateThroughTheDialog : public UpgradeDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpdateThroughTheDialog, RunsToTheLastAnswerAndCannotBeClosedMeanwhile)
{
    const int language = GetParam();
    LanguageFlag = language;
    // 4800 bytes make exactly 100 packets of 48, with no short one at the end.
    Bytes image(4800);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const std::string path = WriteFile("main.dsp", image);
    engine->SetUpgradeFilePath(path);
    const int packets = 1 + 1 + 100 + 1; // 176, 177, 4800 / 48 data packets, 179
    const int half = packets / 2;
    // There are 103 packets, so half is 51: that many answers pass unchanged and the next one is
    // held. The progress then rests at 51 until ReleaseHeld.
    board.Script(ReplyFault{}, half);
    board.Script(ReplyFault::Hold());

    // Where the bar stood, and whether the closing packet had gone out, when the success was said.
    struct Said {
        CString text;
        int position, closingSent;
    };
    std::vector<Said> said;
    // Held by pointer so that the test can destroy the dialog before its end and then send the
    // engine one more status.
    auto dlg = std::make_unique<CUpgradeDlg>(&owner, *engine, *link, channel, settings);
    // The success text arrives through the failure reporter as well. The bar and the board are
    // read at that very moment, since a look after DoModal could not tell whether the message came
    // too early.
    ScopedFailureReporter recorder([&](const CString& text) {
        said.push_back({text, dlg->m_progress.GetPos(), CountBoard(179)});
    });

    env.whenIdle([&] {
        EXPECT_EQ(EditText(*dlg), path);
        CString caption;
        dlg->GetWindowText(caption);
        EXPECT_EQ(caption, language ? "设备固件更新" : "Device Firmware Update");
        Click(*dlg, CUpgradeDlg::kStartId);
        EXPECT_EQ(dlg->LastStartResult(), 1);
        EXPECT_EQ(dlg->m_progress.GetRangeUpper(), packets) << "the bar ends at the number of packets";
        EXPECT_EQ(link->UpgradeRunning(), 1);
        // Half way the board holds its answer, so the update stands still while the dialog is tried.
        DriveUntil([&] { return engine->ProgressPosition() == half; }, [&] {
            env.saveSnapshots(std::string("UpgradeDialog-running-") + (language ? "zh" : "en"));
            EXPECT_TRUE(dlg->m_status.IsWindowVisible()) << "the update says how far it is";
            // From here on each attempt meets a running update. The close box and the buttons for
            // choosing, factory reset and the two ways to close each bring one refusal, which
            // makes five; the second start and the two keys bring none.
            env.requestClose(*dlg);
            Click(*dlg, CUpgradeDlg::kChooseId);
            Click(*dlg, CUpgradeDlg::kFactoryResetId);
            Click(*dlg, CUpgradeDlg::kCloseSmallId);
            Click(*dlg, CUpgradeDlg::kCloseId);
            Click(*dlg, CUpgradeDlg::kStartId); // a second start while running does nothing
            dlg->m_path.SetFocus();
            env.pressKey(Qt::Key_Escape);
            env.pressKey(Qt::Key_Return);
            env.whenIdle([&] {
                EXPECT_TRUE(dlg->IsWindowVisible());
                EXPECT_EQ(boxes, std::vector<std::string>(5, kRefusal[language]))
                    << "the close box and the four buttons are refused; the keys say nothing";
                EXPECT_TRUE(said.empty()) << "no success before the last answer";
                // The held answer is let out and flushed through the plug, after which the update
                // can run on to its end.
                board.ReleaseHeld();
                plug.Flush();
                DriveUntil([&] { return !engine->IsRunning(); }, [&] {
                    EXPECT_EQ(dlg->m_progress.GetPos(), packets) << "the bar ends full";
                    // The same button that was refused a moment ago now closes the dialog, and
                    // boxes stays at five.
                    Click(*dlg, CUpgradeDlg::kCloseSmallId);
                });
            });
        });
    });
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);

    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, kUpdated[language]);
    EXPECT_EQ(said[0].position, packets) << "success only after the last answer";
    // The packet numbered 179 had reached the board exactly once when the success was reported.
    EXPECT_EQ(said[0].closingSent, 1);
    EXPECT_EQ(boxes.size(), 5u);
    EXPECT_EQ(link->UpgradeRunning(), 0);
    EXPECT_EQ(link->UpgradeState(), 0);

    // The dialog is gone: a late status of the engine writes to nothing (ASan would see it).
    dlg.reset();
    engine->HandleMessage(WM_UPGRADE_STATUS, UpgradeStatusSearching, 0);
    env.pump();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, UpdateThroughTheDialog, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param ? "Chinese" : "English"; });

TEST_F(UpgradeDialogTest, EnterAndEscapeAreSwallowedAndTheCloseButtonsClose)
{
    struct Case {
        const char* what;
        std::function<void(CUpgradeDlg&)> close;
    };
    // Each way out is tried on a dialog of its own after both keys have been swallowed. With no
    // update running they all give IDCANCEL and no message.
    const Case cases[] = {
        {"close button 2412", [](CUpgradeDlg& d) { Click(d, CUpgradeDlg::kCloseSmallId); }},
        {"close button 1891", [](CUpgradeDlg& d) { Click(d, CUpgradeDlg::kCloseId); }},
        {"close box", [this](CUpgradeDlg& d) { env.requestClose(d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        CUpgradeDlg dlg(&owner, *engine, *link, channel, settings);
        env.whenIdle([&] {
            dlg.m_path.SetFocus();
            env.pressKey(Qt::Key_Escape);
            env.pressKey(Qt::Key_Return);
            env.whenIdle([&] {
                EXPECT_TRUE(dlg.IsWindowVisible()) << "neither key closes the dialog";
                EXPECT_EQ(engine->IsRunning(), false) << "nor starts anything";
                c.close(dlg);
            });
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(UpgradeDialogTest, FactoryReset)
{
    const std::string question =
        "After restoring the factory settings, all your data will be lost. This process is not recoverable!  Choose "
        "'YES' to clear the data, and choose 'NO' to do nothing.";
    struct Case {
        const char* what;
        bool connected;
        int answer;
        INT_PTR result;
        std::vector<std::string> boxes;
        int resetFrames;
    };
    // The order of the rows matters: the first connects and drops the link at its end, the second
    // needs it down, and the third connects again. A yes ends the dialog with IDOK even without a
    // device, after a second box that says so; a no leaves it open.
    const Case cases[] = {
        {"connected, yes", true, IDYES, IDOK, {question}, 1},
        {"not connected, yes", false, IDYES, IDOK, {question, "The device is not connected"}, 0},
        {"no", true, IDNO, IDCANCEL, {question}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.connected && !link->IsConnected())
            Connect();
        ASSERT_EQ(link->IsConnected(), c.connected);
        // The board's record keeps the resets of earlier rows, so only the difference counts.
        const int resetsBefore = CountBoard(137);
        boxes.clear();
        // In the row without a device this also answers the second box.
        answer = c.answer;
        CUpgradeDlg dlg(&owner, *engine, *link, channel, settings);
        env.whenIdle([&] {
            Click(dlg, CUpgradeDlg::kFactoryResetId);
            // After a no the dialog is still there and has to be closed by hand, or DoModal would
            // not return.
            if (c.result == IDCANCEL)
                env.whenIdle([&] {
                    EXPECT_TRUE(dlg.IsWindowVisible());
                    Click(dlg, CUpgradeDlg::kCloseSmallId);
                });
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(boxes, c.boxes);
        if (c.connected) {
            // The queued frame reaches the board as a device-wide write of item 137.
            EXPECT_TRUE(PumpWindows([&] { return CountBoard(137) - resetsBefore >= c.resetFrames && channel.GetCount() == 0; }));
            env.pump();
            // Counted again after one more pump, because the wait above ends as soon as enough
            // frames have come: this catches one too many, and in the "no" row a frame that should
            // not exist.
            EXPECT_EQ(CountBoard(137) - resetsBefore, c.resetFrames);
        }
        // Takes the link down so that the next row starts without a device, as the ASSERT at the
        // top of the loop demands.
        if (c.connected && c.answer == IDYES) {
            link->StopExchange(TRUE);
            link->CloseUsbDevice();
        }
    }
}

TEST_F(UpgradeDialogTest, TheChosenFileIsRememberedAcrossARestart)
{
    const std::string path = WriteFile("hand.contr", Bytes(100, 1));
    ui::FileDialogRequest asked;
    // Picks the file without a window and keeps the request, so that the filters offered can be
    // checked afterwards.
    drivers->fileDialog = [&](const ui::FileDialogRequest& r) {
        asked = r;
        return ui::FileDialogAnswer{true, path};
    };
    {
        CUpgradeDlg dlg(&owner, *engine, *link, channel, settings);
        env.whenIdle([&] {
            EXPECT_EQ(EditText(dlg), "");
            Click(dlg, CUpgradeDlg::kChooseId);
            EXPECT_EQ(EditText(dlg), path);
            Click(dlg, CUpgradeDlg::kCloseSmallId);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(asked.open);
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].second, "*.contr;*.dsp");
    EXPECT_EQ(settings.GetString(kFirmwareSettingsKey, "Name"), path);
    const std::string pattern = settings.GetString(kFirmwareSettingsKey, "Path");
    // "Path" holds a search pattern under the working directory and not the folder of the chosen
    // file, which is in "Name" with its full path.
    EXPECT_EQ(pattern, std::filesystem::current_path().string() + "/DataFile/*.bin");

    // A new run of the program: its own store on the same file and a new engine.
    device::CSettingsStore restarted((folder / "settings.ini").string());
    CFirmwareUpdate fresh(*link, channel, clock);
    // Loads the remembered name into the new engine before the dialog is made, since the edit
    // shows it as soon as the dialog opens.
    LoadFirmwareSettings(restarted, fresh);
    owner.engine = &fresh;
    CUpgradeDlg dlg(&owner, fresh, *link, channel, restarted);
    env.whenIdle([&] {
        EXPECT_EQ(EditText(dlg), path) << "edit 1882 shows the remembered file";
        Click(dlg, CUpgradeDlg::kCloseSmallId);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The new engine is local to this test and dies before TearDown runs, so the view must point
    // back to the fixture's engine.
    owner.engine = engine.get();
}

TEST_F(UpgradeDialogTest, RefusedFilesLeaveTheDialogIdle)
{
    struct Case {
        const char* name;
        std::size_t length;
        std::string box;
        bool pathKept;
    };
    // A wrong type is reported as such and keeps the path in the edit, while a file refused for
    // its content clears it. The third name ends in .x and still gets the content message, not the
    // one about the type.
    const Case cases[] = {
        {"image.bin", 100, "升级文件类型错误！", true},
        {"empty.dsp", 0, "Hex File error!", false},
        {"short.dsp.x", 262150, "Hex File error!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures.clear();
        const std::string path = WriteFile(c.name, Bytes(c.length, 5));
        CUpgradeDlg dlg(&owner, *engine, *link, channel, settings);
        env.whenIdle([&] {
            // The path goes straight into the edit and the start button takes it from there, so no
            // file dialog is involved.
            dlg.m_path.SetWindowText(path.c_str());
            Click(dlg, CUpgradeDlg::kStartId);
            EXPECT_EQ(dlg.LastStartResult(), 0);
            EXPECT_EQ(EditText(dlg), c.pathKept ? path : "");
            EXPECT_FALSE(engine->IsRunning());
            Click(dlg, CUpgradeDlg::kCloseSmallId);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "the dialog closes: nothing runs";
        EXPECT_EQ(failures, std::vector<CString>{CString(c.box.c_str())});
        // The refusal comes before any traffic: the board is plugged in and would have recorded a
        // request.
        EXPECT_TRUE(board.Requests().empty()) << "nothing was sent";
    }
}

// Keys as the user gives them: Tab in the file edit stays there (no key reaches the dialog's own
// keyboard handling); a file choice given up shows the file the update would take; a loaded file
// sets the bar's range before the device is looked for, so a search without a board leaves it.
TEST_F(UpgradeDialogTest, KeysStayWithTheirControlAGivenUpChoiceShowsTheFileAndALoadSetsTheRange)
{
    const std::string path = WriteFile("board.dsp", Bytes(100, 7));
    engine->SetUpgradeFilePath(path);
    // With the board gone, the start gets as far as loading the file and then fails to connect,
    // which is the state the range check below needs.
    backend.Remove(kBoardAt3.path);
    drivers->fileDialog = [](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{false, {}}; };
    CUpgradeDlg dlg(&owner, *engine, *link, channel, settings);
    const auto click = [&](UINT id) {
        env.advance(600);
        CRect r;
        dlg.GetDlgItem(id)->GetClientRect(&r);
        env.click(dlg.GetDlgItem(id)->m_hWnd, {r.Width() / 2, r.Height() / 2});
    };
    env.whenIdle([&] {
        click(CUpgradeDlg::kPathId);
        env.whenIdle([&] {
            ASSERT_EQ(::GetFocus(), dlg.m_path.m_hWnd);
            env.pressKey(Qt::Key_Tab);
            env.whenIdle([&] {
                EXPECT_EQ(::GetFocus(), dlg.m_path.m_hWnd) << "Tab stays in the edit";
                // Selects everything, so the typed letters replace the path instead of being added
                // to it.
                dlg.m_path.SetSel(0, -1);
                // Works for small letters: 't' - 'a' is 19, and Qt::Key_A + 19 is Qt::Key_T.
                for (char ch : std::string("typed"))
                    env.pressKey(Qt::Key_A + (ch - 'a'), QString(QChar(ch)));
                env.whenIdle([&] {
                    EXPECT_EQ(EditText(dlg), "typed");
                    click(CUpgradeDlg::kChooseId);
                    env.whenIdle([&] {
                        EXPECT_EQ(EditText(dlg), path) << "the given-up choice shows the engine's file";
                        click(CUpgradeDlg::kStartId);
                        env.whenIdle([&] {
                            EXPECT_EQ(dlg.LastStartResult(), 0);
                            // 100 bytes at 48 a packet are two full packets and one with the
                            // remaining 4 bytes, so the range is 1 + 1 + 3 + 1 = 6. It stays
                            // although the start itself returned 0.
                            EXPECT_EQ(dlg.m_progress.GetRangeUpper(), 6) << "176, 177, three data packets and 179";
                            Click(dlg, CUpgradeDlg::kCloseSmallId);
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(failures, std::vector<CString>{CString("unable to connect")});
}

} // namespace
} // namespace linktest
