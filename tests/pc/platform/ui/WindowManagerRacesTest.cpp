// Input given right after the window system changed its windows, before the window manager has
// caught up with the change. Offscreen these hold trivially; their point is the real-X run
// (realx.*), where an X server and a window manager take the windows in their own time.
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "window/WindowSystem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

void FillWith(SpyWindow& w, QColor colour)
{
    w.onPaint = [colour](QPainter& p) { p.fillRect(QRect(0, 0, 2000, 2000), colour); };
}

// Notes when the host window of a top-level window is mapped (Qt exposes it).
struct MapWatch : QObject {
    bool mapped = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) mapped = true;
        return false;
    }
};

TEST(WindowManagerRaces, KeysTypedAfterAWindowWasShownAndHiddenBeforeItsMapReachTheActiveWindow)
{
    UiTestEnv env;
    SpyWindow main(nullptr, {300, 200, 900, 600}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    FillWith(main, QColor(40, 90, 160));
    env.pump();
    ASSERT_EQ(GetActiveWindow(), main.hwnd());
    // A progress window over its disabled owner, shown with the activation and hidden again at once:
    // the work it showed was done before the X server had mapped it.
    SpyWindow progress(main, {450, 350, 750, 420}, WS_POPUP | WS_CAPTION);
    FillWith(progress, QColor(220, 220, 220));
    MapWatch watch;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ui::HostWidgetOf(progress)->winId();
        QWindow* native = ui::HostWidgetOf(progress)->windowHandle();
        ASSERT_NE(native, nullptr);
        native->installEventFilter(&watch);
        watch.mapped = false;
        EnableWindow(main, FALSE);
        ShowWindow(progress, SW_SHOW);
        EXPECT_EQ(GetActiveWindow(), progress.hwnd());
        EnableWindow(main, TRUE);
        ShowWindow(progress, SW_HIDE);
        EXPECT_EQ(GetActiveWindow(), main.hwnd());
        // The window manager maps the window it was asked to, then takes it away again: the keys come
        // after that map, when anything the host still held for the window would have been done.
        if (UiTestEnv::realX())
            for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                 !watch.mapped && std::chrono::steady_clock::now() < end;) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        native->removeEventFilter(&watch);
        env.pump();
        main.clear();
        progress.clear();
        env.pressKey(Qt::Key_A, "a");
        env.pump();
        EXPECT_EQ(main.count(WM_KEYDOWN), 1);
        EXPECT_EQ(main.count(WM_KEYUP), 1);
        EXPECT_EQ(progress.count(WM_KEYDOWN), 0);
    }
}

TEST(WindowManagerRaces, AClickRightAfterACaptionedDialogIsShownReachesItsControl)
{
    UiTestEnv env;
    SpyWindow main(nullptr, {300, 200, 1100, 800}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    FillWith(main, QColor(40, 90, 160));
    SpyWindow underDialog(main, {150, 120, 450, 320});
    FillWith(underDialog, QColor(160, 60, 40));
    env.pump();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Shown and clicked at once, while the window manager is still taking it into its frame.
        SpyWindow dialog(main, {500, 350, 850, 600}, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, WS_EX_DLGMODALFRAME);
        FillWith(dialog, QColor(230, 230, 230));
        SpyWindow button(dialog, {40, 40, 160, 80});
        FillWith(button, QColor(20, 160, 60));
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        ShowWindow(dialog, SW_SHOW);
        env.click(button, {10, 10});
        env.pump();
        EXPECT_EQ(button.count(WM_LBUTTONDOWN), 1);
        EXPECT_EQ(button.count(WM_LBUTTONUP), 1);
        EXPECT_EQ(underDialog.count(WM_LBUTTONDOWN), 0);
        EXPECT_EQ(main.count(WM_LBUTTONDOWN), 0);
        // Nor was it believed anywhere else meanwhile (a passing position of the frame taken as a move).
        for (const SpyWindow::Record& m : dialog.log())
            if (m.message == WM_MOVE) {
                EXPECT_EQ(short(LOWORD(m.lParam)), origin.x);
                EXPECT_EQ(short(HIWORD(m.lParam)), origin.y);
            }
        RECT r;
        GetWindowRect(dialog, &r);
        EXPECT_EQ(r.left, 500);
        EXPECT_EQ(r.top, 350);
    }
}

}  // namespace
