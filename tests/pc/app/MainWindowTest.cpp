// The tuning application started through its own InitInstance on the offscreen host: the main
// frame and its chrome, the command line, the registry values, the close paths and the main
// view's pictures, with no board present and with the simulated board behind the HID backend.
#include "AppGlobals.h"
#include "ChildFrm.h"
#include "MainFrm.h"
#include "OutputDlg.h"
#include "TarselApp.h"
#include "TarselDoc.h"
#include "TarselView.h"

#include "afx/AfxRes.h"
#include "gdi/DrawingLog.h"
#include "afx/DocTemplate.h"
#include "dialogs/ModalDrivers.h"
#include "window/WindowSystem.h"
#include "BoardSocketLink.h"
#include "LinkState.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "Resources.h"
#include "SettingsStore.h"
#include "AppTestBase.h"
#include "FailureReport.h"
#include "UiTestEnv.h"
#include "UsbDspBoard.h"
#include "WaitClock.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

using ui::test::UiTestEnv;

namespace {

QImage Picture(UINT id) { return testsupport::SkinPicture(id); }

class MainWindowTest : public testsupport::AppTestBase {};

TEST_F(MainWindowTest, StartsACaptionlessFrameWithTheChineseFormAndChannelOne)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(Main()->IsWindowVisible());
    EXPECT_EQ(Main()->GetMenu(), nullptr);
    EXPECT_EQ(Main()->GetStyle() & (WS_CAPTION | WS_BORDER | WS_THICKFRAME), 0u);
    CRect frame;
    Main()->GetWindowRect(&frame);
    EXPECT_EQ(frame.Width(), 1284);
    EXPECT_EQ(frame.Height(), 730);
    const auto shape = ui::GetWindowRegion(Main()->m_hWnd);
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->boundingRect(), QRect(2, 2, 1280, 726));
    CString title;
    Main()->GetWindowText(title);
    EXPECT_EQ(title, CString("VORN-TARSAPRO"));
    // Icon 273 is the main window's small icon (the real-X test sees it as the window manager does).
    ASSERT_NE(app->LoadIcon(273), nullptr);
    EXPECT_EQ(Main()->GetIcon(FALSE), app->LoadIcon(273));

    CTarselView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CTarselView)));
    EXPECT_TRUE(view->GetDocument()->IsKindOf(RUNTIME_CLASS(CTarselDoc)));
    EXPECT_TRUE(view->GetParentFrame()->IsKindOf(RUNTIME_CLASS(CChildFrame)));
    EXPECT_EQ(MainView, view);
    EXPECT_EQ(ReplyParser, &view->Channel());
    EXPECT_EQ(view->Model(), &view->GetDocument()->GetModel());
    EXPECT_EQ(LanguageFlag, 1);
    EXPECT_EQ(CurrentChannel, 0);
    EXPECT_EQ(CurrentBlockType, 3);
    EXPECT_EQ(view->BackgroundId(), 285u);
    // The auto-connect ran once the loop ran: it looked for the board and found none, silently.
    EXPECT_GE(noDevices.enumerations, 1);
    EXPECT_FALSE(view->IsConnected());
    EXPECT_TRUE(messages.empty());
    // Every channel holds its default image.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(std::memcmp(&CurrentPreset.outputs[i], &DefaultOutputImages[i], sizeof DefaultOutputImages[i]), 0)
            << "channel " << i;

    // The background is the Chinese picture, pixel for pixel at points away from the controls.
    const QImage chinese = Picture(285);
    ASSERT_FALSE(chinese.isNull());
    for (POINT p : {POINT{5, 5}, POINT{640, 5}, POINT{1270, 30}, POINT{100, 700}})
        EXPECT_EQ(env.pixel(view->m_hWnd, p) & 0xFFFFFF, chinese.pixel(p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;
    env.saveSnapshots("main-window-chinese");
}

TEST_F(MainWindowTest, RegistrationSwitchesEndTheProgramOnlyAsTheWholeRestOfTheLine)
{
    const struct {
        std::vector<const char*> args;
        bool starts;
    } cases[] = {
        {{"tessaro", "-RegServer"}, false},
        {{"tessaro", "/unregserver"}, false},
        {{"tessaro", "/REGSERVER"}, false},
        {{"tessaro", "x", "-UnRegServer"}, false},
        {{"tessaro", "-RegServer", "now"}, true},
        {{"tessaro", "-RegServerX"}, true},
        {{"tessaro", "preset.dsps"}, true},
        {{"tessaro", "/p", "preset.dsps"}, true},
    };
    for (const auto& c : cases) {
        const BOOL started = Start(c.args);
        EXPECT_EQ(started != FALSE, c.starts) << c.args.back();
        if (started) {
            EXPECT_TRUE(Main()->IsWindowVisible());
            EXPECT_EQ(Main()->GetActiveDocument()->GetPathName(), CString()) << "nothing of the line is opened";
        } else {
            EXPECT_EQ(app->m_pMainWnd, nullptr) << "no window";
        }
        Stop();
    }
}

TEST_F(MainWindowTest, RegistryValuesAreCreatedOnTheFirstRunAndReadBackOnTheNext)
{
    const std::string key = CTarselView::kRegistryKey;
    ASSERT_TRUE(Start());
    {
        device::CSettingsStore store(settingsFile);
        EXPECT_TRUE(store.HasValue(key, "Name"));
        EXPECT_EQ(store.GetString(key, "Name", "unset"), "");
        EXPECT_EQ(store.GetString(key, "Path"), std::filesystem::current_path().string());
    }
    View()->UpgradeFilePath = "/media/fw/board.dsp";
    View()->FirmwareFolderPattern = "/media/fw/DataFile/*.bin";
    View()->SaveRegistrySettings();
    Stop();

    ASSERT_TRUE(Start());
    EXPECT_EQ(View()->UpgradeFilePath, "/media/fw/board.dsp");
    EXPECT_EQ(View()->FirmwareFolderPattern, "/media/fw/DataFile/*.bin");
    EXPECT_EQ(View()->DefaultPaths[0], View()->BaseFolder + "/DataFile/*.dsps");
    EXPECT_EQ(View()->DefaultPaths[3], View()->BaseFolder + "/DataFile/*.dspa");
    EXPECT_EQ(View()->DefaultPaths[5], View()->BaseFolder + "/DataFile/*.dspc");
}

TEST_F(MainWindowTest, DraggingTheBackgroundMovesTheFrameAndDraggingAButtonDoesNot)
{
    ASSERT_TRUE(Start());
    HWND view = View()->m_hWnd;
    CRect before;
    Main()->GetWindowRect(&before);
    env.mouseDown(view, {600, 8});
    env.pump();
    env.mouseMove(view, {640, 38});
    env.pump();
    // Released where the pointer is: over the point of the view it grabbed, which moved with the frame.
    env.mouseUp(view, {600, 8});
    env.pump();
    CRect after;
    Main()->GetWindowRect(&after);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 30);
    EXPECT_EQ(after.Width(), 1284);

    const POINT onButton = ViewPoint(3416);
    env.mouseDown(view, onButton);
    env.pump();
    env.mouseMove(view, {onButton.x + 50, onButton.y + 50});
    env.pump();
    env.mouseUp(view, {onButton.x + 50, onButton.y + 50});
    env.pump();
    CRect still;
    Main()->GetWindowRect(&still);
    EXPECT_EQ(still, after);
}

TEST_F(MainWindowTest, EnterAndEscapeInAnEditCloseNothingAndFocusTheView)
{
    ASSERT_TRUE(Start());
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        CWnd* edit = View()->GetDlgItem(8610);
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        env.pressKey(key);
        env.pump();
        ASSERT_TRUE(::IsWindow(Main()->m_hWnd));
        EXPECT_TRUE(View()->IsWindowVisible());
        EXPECT_EQ(::GetFocus(), View()->m_hWnd) << key;
    }
    // Tab from the last position delay goes to the tab control.
    View()->GetDlgItem(2585)->SetFocus();
    env.pressKey(Qt::Key_Tab);
    env.pump();
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), 1368);
    EXPECT_EQ(::GetFocus(), View()->GetDlgItem(1368)->m_hWnd);
}

// Tab walks from the last position delay to the tab control, from there into the output EQ panel,
// and from the panel's last gain edit on to channel 1's gain edit.
TEST_F(MainWindowTest, TabEntersTheOutputPanelAndLeavesItsLastGainForChannelOne)
{
    ASSERT_TRUE(Start());
    COutputDlg& panel = View()->m_outputPanel;
    ASSERT_TRUE(panel.IsWindowVisible());
    View()->GetDlgItem(2585)->SetFocus();
    env.pressKey(Qt::Key_Tab);
    env.pump();
    ASSERT_EQ(::GetFocus(), View()->GetDlgItem(1368)->m_hWnd);
    env.pressKey(Qt::Key_Tab);
    env.pump();
    const HWND entered = ::GetFocus();
    EXPECT_TRUE(entered == panel.m_hWnd || ::IsChild(panel.m_hWnd, entered)) << ::GetDlgCtrlID(entered);

    // The first frequency edit clicked; Left walks back to the last gain edit; Tab leaves the panel.
    CWnd* firstFrequency = panel.GetDlgItem(COutputDlg::kFreqEdit);
    env.advance(600);
    env.click(firstFrequency->m_hWnd, {3, 3});
    env.pump();
    ASSERT_EQ(::GetFocus(), firstFrequency->m_hWnd);
    env.pressKey(Qt::Key_Left);
    env.pump();
    ASSERT_EQ(::GetFocus(), panel.GetDlgItem(5030)->m_hWnd);
    env.pressKey(Qt::Key_Tab);
    env.pump();
    EXPECT_EQ(::GetFocus(), View()->GetDlgItem(8610)->m_hWnd);
}

TEST_F(MainWindowTest, MinimiseButtonMinimisesAndRestoringSetsTheTitleAgain)
{
    ASSERT_TRUE(Start());
    env.click(View()->m_hWnd, ViewPoint(CTarselView::kMinimizeButton));
    env.pump();
    EXPECT_TRUE(Main()->IsIconic());
    Main()->SetWindowText("other");
    Main()->ShowWindow(SW_RESTORE);
    env.pump();
    CString title;
    Main()->GetWindowText(title);
    EXPECT_EQ(title, CString("VORN-TARSAPRO"));
}

// The main frame's accelerators with the focus in an edit of the form: print and open reach the
// view and the application, the edit commands have no handler and leave the edit as it was.
TEST_F(MainWindowTest, AcceleratorsPrintOpenAndLeaveTheEditCommandsWithoutEffect)
{
    ASSERT_TRUE(Start());
    CWnd* edit = View()->GetDlgItem(CTarselView::kFirstGainEdit);
    ASSERT_NE(edit, nullptr);
    const auto press = [&](int modifierKey, Qt::KeyboardModifier modifier, int key, QString text = {}) {
        edit->SetFocus();
        env.keyDown(modifierKey);
        env.pressKey(key, text, modifier);
        env.keyUp(modifierKey);
        env.pump();
    };

    // Ctrl+P prints the view through the print dialog: its pages are empty.
    const std::string pdf = dir.filePath("view.pdf").toStdString();
    int printDialogs = 0;
    drivers->printDialog = [&](const ui::PrintDialogRequest&) {
        ++printDialogs;
        ui::PrintDialogAnswer a;
        a.ok = true;
        a.printToFile = true;
        a.outputFile = pdf;
        return a;
    };
    press(Qt::Key_Control, Qt::ControlModifier, Qt::Key_P, QString(QChar(16)));
    EXPECT_EQ(printDialogs, 1);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(pdf)});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
    QProcess text;
    text.start("pdftotext", {QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(text.readAllStandardOutput().trimmed().isEmpty()) << "nothing is drawn on the page";
    EXPECT_TRUE(Main()->IsWindowEnabled());

    // Ctrl+O asks for any file, opens one more document that reads nothing from it, and lists it
    // among the recent files.
    const std::string file = dir.filePath("anything.dsps").toStdString();
    { std::ofstream(file, std::ios::binary) << std::string(4000, '\x5A'); }
    std::vector<ui::FileDialogRequest> fileRequests;
    drivers->fileDialog = [&](const ui::FileDialogRequest& r) {
        fileRequests.push_back(r);
        return ui::FileDialogAnswer{true, file, 0};
    };
    const std::vector<unsigned char> presetBefore(reinterpret_cast<const unsigned char*>(&CurrentPreset),
                                                  reinterpret_cast<const unsigned char*>(&CurrentPreset) + sizeof CurrentPreset);
    press(Qt::Key_Control, Qt::ControlModifier, Qt::Key_O, QString(QChar(15)));
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(fileRequests[0].open);
    EXPECT_EQ(fileRequests[0].filters, (std::vector<std::pair<std::string, std::string>>{{"所有文件 (*.*)", "*.*"}}));
    int documents = 0;
    for (POSITION pos = app->m_pDocTemplate->GetFirstDocPosition(); pos; app->m_pDocTemplate->GetNextDoc(pos)) ++documents;
    EXPECT_EQ(documents, 2);
    EXPECT_EQ(std::memcmp(presetBefore.data(), &CurrentPreset, sizeof CurrentPreset), 0) << "the file was not read";
    ASSERT_FALSE(app->GetRecentFileList().empty());
    EXPECT_EQ(app->GetRecentFileList().front(), CString(file.c_str()));
    EXPECT_TRUE(messages.empty());

    // Undo, cut, copy and paste in both their keys: the edit keeps its text, its selection and its
    // undo, and the clipboard keeps what it had.
    QGuiApplication::clipboard()->setText("99");
    edit->SetWindowText("12");
    edit->SendMessage(EM_SETSEL, 2, 2);
    edit->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("5"));
    edit->SendMessage(EM_SETSEL, 0, -1);
    struct Key {
        int modifierKey;
        Qt::KeyboardModifier modifier;
        int key;
        QString text;
    };
    const Key keys[] = {
        {Qt::Key_Control, Qt::ControlModifier, Qt::Key_Z, QString(QChar(26))},
        {Qt::Key_Alt, Qt::AltModifier, Qt::Key_Backspace, {}},
        {Qt::Key_Control, Qt::ControlModifier, Qt::Key_X, QString(QChar(24))},
        {Qt::Key_Shift, Qt::ShiftModifier, Qt::Key_Delete, {}},
        {Qt::Key_Control, Qt::ControlModifier, Qt::Key_C, QString(QChar(3))},
        {Qt::Key_Control, Qt::ControlModifier, Qt::Key_Insert, {}},
        {Qt::Key_Control, Qt::ControlModifier, Qt::Key_V, QString(QChar(22))},
        {Qt::Key_Shift, Qt::ShiftModifier, Qt::Key_Insert, {}},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(QKeySequence(int(k.modifier) | k.key).toString().toStdString());
        press(k.modifierKey, k.modifier, k.key, k.text);
        CString now;
        edit->GetWindowText(now);
        EXPECT_EQ(now, CString("125"));
        EXPECT_EQ(edit->SendMessage(EM_GETSEL), LRESULT(MAKELONG(0, 3)));
        EXPECT_TRUE(edit->SendMessage(EM_CANUNDO));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("99"));
        EXPECT_TRUE(::IsWindow(Main()->m_hWnd));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, DisplayChangePutsTheFrameBackAtTheCornerInItsOwnSize)
{
    ASSERT_TRUE(Start());
    Main()->SetWindowPos(nullptr, 300, 200, 800, 600, SWP_NOZORDER);
    EXPECT_EQ(Main()->SendMessage(WM_DISPLAYCHANGE, 32, 0), 1);
    CRect r;
    Main()->GetWindowRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 1284, 730));
}

TEST_F(MainWindowTest, ScreenshotsInBothLanguagesUnlockedAndLocked)
{
    ASSERT_TRUE(Start());
    HWND view = View()->m_hWnd;
    const struct {
        int language;
        std::uint32_t password;
        UINT picture;
        const char* name;
    } cases[] = {
        {1, 0, 285, "main-window-chinese-unlocked"},
        {0, 0, 284, "main-window-english-unlocked"},
        {1, 123456, 962, "main-window-chinese-locked"},
        {0, 123456, 963, "main-window-english-locked"},
    };
    for (const auto& c : cases) {
        LanguageFlag = c.language;
        std::memcpy(&AuxSettingsBlock[kAuxLockPassword], &c.password, sizeof c.password);
        View()->RefreshAllControls();
        View()->Invalidate(FALSE);
        env.pump();
        EXPECT_EQ(View()->BackgroundId(), c.picture);
        const QImage picture = Picture(c.picture);
        EXPECT_EQ(env.pixel(view, {640, 5}) & 0xFFFFFF, picture.pixel(640, 5) & 0xFFFFFF) << c.name;
        env.saveSnapshots(c.name);
    }
    std::uint32_t zero = 0;
    std::memcpy(&AuxSettingsBlock[kAuxLockPassword], &zero, sizeof zero);
    LanguageFlag = 1;
}

// The main view's full repaint as the program paints it (kept text layouts, the paint search that
// passes over what it has searched, the message queue's order) gives, pixel for pixel, the view
// painted window by window at once (RedrawWindow's own walk) with every text laid out and drawn by
// QPainter itself. The framebuffer is filled with a colour the view never shows before each paint,
// so a window left unpainted shows too.
TEST_F(MainWindowTest, FullRepaintOfTheViewGivesThePixelsOfTheViewDrawnWithoutKeptLayouts)
{
    ASSERT_TRUE(Start());
    HWND view = View()->m_hWnd;
    const QRgb unpainted = qRgb(255, 0, 255);
    const auto repaint = [&](bool kept) {
        ui::gdi::SetKeptDrawing(kept);
        const_cast<QImage*>(ui::Framebuffer(view))->fill(unpainted);
        const UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME;
        if (kept) {
            ::RedrawWindow(view, nullptr, nullptr, flags);
            env.pump();
        } else {
            ::RedrawWindow(view, nullptr, nullptr, flags | RDW_UPDATENOW);
        }
        ui::gdi::SetKeptDrawing(true);
        return env.snapshot(view);
    };
    const struct {
        int language;
        bool selectedEdit;
        const char* name;
    } cases[] = {{1, false, "chinese"}, {1, true, "chinese-edit-selected"}, {0, false, "english"}};
    for (const auto& c : cases) {
        LanguageFlag = c.language;
        View()->RefreshAllControls();
        if (c.selectedEdit) {
            ClickControl(*View(), 8610);
            SelectAllKeys();
        }
        env.pump();
        const QImage reference = repaint(false);
        const QImage kept = repaint(true);
        ASSERT_FALSE(reference.isNull());
        ASSERT_EQ(kept.size(), reference.size());
        // The frame's shape leaves the outer two pixels out; everything inside must be painted.
        const QRect shown = reference.rect().adjusted(2, 2, -2, -2);
        long differing = 0, leftOver = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x) {
                differing += kept.pixel(x, y) != reference.pixel(x, y);
                leftOver += shown.contains(x, y) && reference.pixel(x, y) == unpainted;
            }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_EQ(leftOver, 0) << c.name;
        if (differing) {
            // Both pictures, for a person to compare.
            const char* dirEnv = std::getenv("TESSARO_UI_SNAPSHOT_DIR");
            const QString folder = dirEnv && *dirEnv ? QString::fromLocal8Bit(dirEnv) : QStringLiteral("ui-snapshots");
            kept.save(folder + "/FullRepaint-kept-" + c.name + ".png");
            reference.save(folder + "/FullRepaint-reference-" + c.name + ".png");
        }
        env.saveSnapshots(std::string("full-repaint-") + c.name);
    }
    LanguageFlag = 1;
}

// Failures reported below the window layer reach the user as message boxes, also when the link's
// worker thread reports them; after exit nothing is left connected.
TEST_F(MainWindowTest, ReportedFailuresShowAsMessageBoxesFromAnyThread)
{
    ASSERT_TRUE(Start());
    View()->Link()->ReportConnectFailure();
    env.pump();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "无法连接设备");

    std::thread worker([] { ReportFailure("数据错误!"); });
    worker.join();
    EXPECT_TRUE(PumpUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages.back(), "数据错误!");

    Stop();
    const FailureReporter left = SetFailureReporter({});
    EXPECT_FALSE(left) << "the application disconnects its reporter at exit";
}

// The simulated board behind the HID backend: the auto-connect reads the whole device; the close
// button then stops the worker and closes the board, and the program's frame goes.
TEST_F(MainWindowTest, AutoConnectReadsTheSimulatedBoardAndTheCloseButtonStopsTheLink)
{
    testsupport::UsbDspBoard board;
    testsupport::BoardSocketLink plug(board, device::SystemWaitClock());
    testsupport::BoardHidBackend backend(dir.path().toStdString());
    backend.Add({"/dev/hidraw3", 0x0483, 0x5750, 0x0200}, &plug);
    CTarselView::SetHidBackend(&backend);

    ASSERT_TRUE(Start());
    CTarselView* view = View();
    const auto channel12 = board.PresetBytes(0, offsetof(PresetImage, outputs) + 11 * sizeof(OutputChannelImage),
                                             sizeof(OutputChannelImage));
    ASSERT_EQ(channel12.size(), sizeof(OutputChannelImage));
    ASSERT_TRUE(PumpUntil([&] {
        CSingleLock lock(&ModelLock, TRUE);
        return view->IsConnected() && BulkTransferActive.load() == 0 &&
               std::memcmp(&CurrentPreset.outputs[11], channel12.data(), channel12.size()) == 0;
    })) << "the whole device was read";
    EXPECT_EQ(std::string(DeviceIdentity, 15), "DSP-KORV-31EQ-V");
    EXPECT_TRUE(messages.empty());

    env.click(view->m_hWnd, ViewPoint(CTarselView::kCloseButton));
    env.pump();
    EXPECT_FALSE(::IsWindow(Main() ? Main()->m_hWnd : nullptr)) << "the program's window is gone";
    EXPECT_EQ(MainView, nullptr);
    EXPECT_EQ(backend.Opens(), 1);
    CTarselView::SetHidBackend(&noDevices);
}

}  // namespace
