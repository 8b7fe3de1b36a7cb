// The host widgets as the window system's edge: what kind of native window each top-level window
// gets, how the window manager's moves, sizes and states come back as messages without being pushed
// back at it, icons, screen changes and who takes the activation when the active window goes.
// (The same host under a real window manager is tested on Xvfb in x11/.)
#include "afx/WinApp.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "window/WindowSystem.h"

#include <QEvent>
#include <QIcon>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

QWidget* host(HWND hwnd) { return ui::HostWidgetOf(hwnd); }

// Counts the host widget's hide events: a host window that is made again hides first.
struct HideCounter : QObject {
    int hides = 0;
    // Returning false lets the event go on to the widget, so counting changes nothing.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide) ++hides;
        return false;
    }
};

// One row of the table: the styles a window is created with and the Qt window type and hints
// expected from them.
struct HostKind {
    const char* name;
    DWORD style;
    DWORD exStyle;
    bool owned;
    Qt::WindowType type;
    bool frameless;
    bool maximizeButton;
};

TEST(Host, EachTopLevelWindowGetsTheNativeWindowItsStylesAskFor)
{
    UiTestEnv env;
    SpyWindow owner(nullptr, {0, 0, 300, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Without a caption the host is frameless, and an owner, WS_EX_TOOLWINDOW or WS_EX_NOACTIVATE
    // each turns it from a Window into a Tool. With a caption the owner makes the difference
    // between Dialog and Window. The maximize button appears only for WS_OVERLAPPEDWINDOW, the one
    // row whose styles include it.
    const HostKind kinds[] = {
        {"caption-less main window", WS_POPUP | WS_THICKFRAME, 0, false, Qt::Window, true, false},
        {"owned caption-less window", WS_POPUP, 0, true, Qt::Tool, true, false},
        {"caption-less tool window", WS_POPUP, WS_EX_TOOLWINDOW, false, Qt::Tool, true, false},
        {"caption-less window that never activates", WS_POPUP, WS_EX_NOACTIVATE, false, Qt::Tool, true, false},
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, false, Qt::Window, false, true},
        {"owned fixed dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, true, Qt::Dialog, false, false},
        {"dialog without owner", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false, Qt::Window, false, false},
    };
    for (const HostKind& k : kinds) {
        SCOPED_TRACE(k.name);
        SpyWindow w(k.owned ? owner.hwnd() : nullptr, {50, 60, 250, 180}, k.style | WS_VISIBLE, 0, k.exStyle);
        QWidget* h = host(w);
        ASSERT_NE(h, nullptr);
        // The flags hold the window type and the hints together, so the type has to be masked out
        // before it is compared.
        EXPECT_EQ(h->windowFlags() & Qt::WindowType_Mask, k.type);
        EXPECT_EQ((h->windowFlags() & Qt::FramelessWindowHint) != 0, k.frameless);
        EXPECT_EQ((h->windowFlags() & Qt::WindowMaximizeButtonHint) != 0, k.maximizeButton);
        // The window was given as edges, while QRect takes a size: 250 - 50 = 200 wide and 180 -
        // 60 = 120 high.
        EXPECT_EQ(h->geometry(), QRect(50, 60, 200, 120));
    }
}

TEST(Host, TheHostWindowIsNotMadeAgainByActivationMovesOrTitles)
{
    UiTestEnv env;
    SpyWindow a(nullptr, {0, 0, 200, 150}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SpyWindow b(nullptr, {300, 0, 200, 150}, WS_POPUP | WS_VISIBLE);
    env.pump();
    HideCounter counter;
    // The filters go in after the pump, so nothing that happens while the windows are being set up
    // is counted.
    host(a)->installEventFilter(&counter);
    host(b)->installEventFilter(&counter);
    // Each round activates a and then b, raises and moves a (x is 0, 10, 20) and changes b's
    // title, so a host that is made again by one of these shows up as a hide.
    for (int i = 0; i < 3; ++i) {
        env.click(a, {10, 10});
        env.click(b, {10, 10});
        // SWP_NOSIZE makes the two zeros for the size meaningless; the window keeps its 200 by
        // 150.
        SetWindowPos(a, HWND_TOP, 10 * i, 5, 0, 0, SWP_NOSIZE);
        SetWindowText(b, i % 2 ? "one" : "two");
        env.pump();
    }
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(host(a)->isVisible());
    EXPECT_TRUE(host(b)->isVisible());
}

TEST(Host, AMoveOrResizeByTheWindowManagerReachesTheWindowOnceAndStays)
{
    UiTestEnv env;
    SpyWindow w(nullptr, {40, 50, 300, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    env.pump();
    // Forget the messages from creation, so that the counts below belong to the host's moves
    // alone.
    w.clear();
    // Two reports before the program looks: only the host's latest geometry counts.
    host(w)->setGeometry(100, 110, 300, 200);
    // Setting the widget's geometry directly plays the window manager's part: the change starts at
    // the host and not in a window call.
    host(w)->setGeometry(120, 130, 320, 210);
    env.pump();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 130);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 210);
    // One message each although the host was changed twice, because the window takes over only the
    // geometry it finds when the queue is pumped.
    EXPECT_EQ(w.count(WM_MOVE), 1);
    EXPECT_EQ(w.count(WM_SIZE), 1);
    // If the window had pushed an older rectangle back, the host would no longer be where it was
    // put.
    EXPECT_EQ(host(w)->geometry(), QRect(120, 130, 320, 210));
    // What the program sets still reaches the host.
    MoveWindow(w, 10, 20, 250, 150, TRUE);
    // There is no pump before this check: MoveWindow has to change the host before it returns.
    EXPECT_EQ(host(w)->geometry(), QRect(10, 20, 250, 150));
}

// A state set on the host, with the WM_SIZE kind and the IsIconic and IsZoomed answers it must
// lead to.
struct StateStep {
    Qt::WindowState hostState;
    WPARAM sizeKind;
    bool iconic;
    bool zoomed;
};

TEST(Host, MaximizeMinimizeAndRestoreByTheWindowManagerGiveWmSize)
{
    // The caption-less main window as well as a captioned one.
    for (DWORD style : {WS_POPUP | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_OVERLAPPEDWINDOW}) {
        SCOPED_TRACE(style);
        // A new environment for each style, so the second window does not start with anything left
        // by the first.
        UiTestEnv env;
        SpyWindow w(nullptr, {40, 50, 300, 200}, style | WS_VISIBLE);
        env.pump();
        // Kept for the end of the round, when the window must be back at this rectangle.
        RECT normal;
        GetWindowRect(w, &normal);
        // The order matters, since each step starts from the state the one before left.
        // WindowNoState is reached once from minimized and once from maximized.
        const StateStep steps[] = {
            {Qt::WindowMinimized, SIZE_MINIMIZED, true, false},
            {Qt::WindowNoState, SIZE_RESTORED, false, false},
            {Qt::WindowMaximized, SIZE_MAXIMIZED, false, true},
            {Qt::WindowNoState, SIZE_RESTORED, false, false},
        };
        for (const StateStep& step : steps) {
            SCOPED_TRACE(step.sizeKind);
            w.clear();
            // The state is set on the widget and not through ShowWindow, so the change comes in
            // from the host's side.
            host(w)->setWindowState(step.hostState);
            env.pump();
            EXPECT_EQ(IsIconic(w) != FALSE, step.iconic);
            EXPECT_EQ(IsZoomed(w) != FALSE, step.zoomed);
            // The test has to stop here when there is no WM_SIZE, as the next line reads through
            // the pointer.
            ASSERT_NE(w.last(WM_SIZE), nullptr);
            EXPECT_EQ(w.last(WM_SIZE)->wParam, step.sizeKind);
            // The window's rectangle is the host's, whatever the window manager chose.
            RECT r;
            GetWindowRect(w, &r);
            // While minimized the two rectangles are not compared; only the other states promise
            // that they match.
            if (!step.iconic) EXPECT_EQ(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), host(w)->geometry());
        }
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
                  QRect(normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top));
    }
}

TEST(Host, MinimizeAndRestoreByTheProgramReachTheHostOnce)
{
    UiTestEnv env;
    SpyWindow w(nullptr, {40, 50, 300, 200}, WS_POPUP | WS_VISIBLE);
    env.pump();
    // Cleared once before both changes, so the log holds the whole round trip for the check at the
    // end.
    w.clear();
    ShowWindow(w, SW_MINIMIZE);
    env.pump();
    EXPECT_TRUE(host(w)->isMinimized());
    EXPECT_TRUE(IsIconic(w));
    ShowWindow(w, SW_RESTORE);
    env.pump();
    EXPECT_FALSE(host(w)->isMinimized());
    EXPECT_FALSE(IsIconic(w));
    std::vector<WPARAM> kinds;
    for (const auto& r : w.log())
        if (r.message == WM_SIZE) kinds.push_back(r.wParam);
    // Exactly two size messages: if the host's own state change came back as a further one, the
    // list would be longer.
    EXPECT_EQ(kinds, (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED}));
}

// Only the addresses of these two variables are used, as two different icon handles; their values
// are not read.
int redIcon;
int noPictureIcon;

// Gives a red picture for one handle and returns false for the others, leaving the image
// untouched. That is how a handle without a picture is produced.
bool resolveTestIcon(HICON icon, QImage* image)
{
    if (icon != reinterpret_cast<HICON>(&redIcon)) return false;
    *image = QImage(16, 16, QImage::Format_ARGB32);
    image->fill(Qt::red);
    return true;
}

TEST(Host, WindowIconsReachTheHost)
{
    UiTestEnv env;
    // The resolver is shared by the whole window system, so the one found here is put back at the
    // end of the test.
    const ui::IconResolver before = ui::ws().iconResolver;
    ui::SetIconResolver(resolveTestIcon);
    SpyWindow w(nullptr, {0, 0, 200, 100}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const auto red = reinterpret_cast<LPARAM>(&redIcon);
    const auto plain = reinterpret_cast<LPARAM>(&noPictureIcon);
    // WM_SETICON answers with the icon that was set before in the same slot: 0 here and for the
    // first big icon, red when the big icon is removed below.
    EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_SMALL, plain), 0);
    // The handle is stored, as WM_GETICON shows further down, but it resolves to no picture and so
    // the host has nothing to show.
    EXPECT_TRUE(host(w)->windowIcon().isNull());
    EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_BIG, red), 0);
    EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_BIG, 0), red);
    EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_SMALL, 0), plain);
    ASSERT_FALSE(host(w)->windowIcon().isNull());
    // A pixel from the middle shows that the resolver's picture arrived, and not just some icon
    // that is not null.
    EXPECT_EQ(host(w)->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // Removing the big icon leaves only the small one, which has no picture, so the host's icon
    // becomes null again.
    EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_BIG, 0), red);
    EXPECT_TRUE(host(w)->windowIcon().isNull());
    ui::SetIconResolver(before);
}

TEST(Host, AnApplicationIconShowsOnTheHostWindow)
{
    UiTestEnv env;
    CWinApp app("Sample");
    const HICON icon = app.LoadIcon(129);
    ASSERT_NE(icon, nullptr);
    SpyWindow w(nullptr, {0, 0, 200, 100}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    CWnd::FromHandle(w)->SetIcon(icon, TRUE);
    EXPECT_EQ(CWnd::FromHandle(w)->GetIcon(TRUE), icon);
    ASSERT_FALSE(host(w)->windowIcon().isNull());
    // value(0) gives an invalid size for an empty list, so an icon without sizes fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(host(w)->windowIcon().availableSizes().value(0), QSize(32, 32));
}

TEST(Host, ScreenChangesReachEveryTopLevelWindow)
{
    UiTestEnv env;
    SpyWindow a(nullptr, {0, 0, 200, 100}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // This window is not visible, and still expects the same messages as a.
    SpyWindow b(nullptr, {0, 0, 200, 100}, WS_POPUP);
    SpyWindow child(a, {0, 0, 20, 20});
    struct Change {
        QRect screen;
        QRect workArea;
        int displayChanges;
        int settingChanges;
    };
    // The rows build on each other, and a message is expected only for the part that differs from
    // the row before. The first changes screen and work area, the second only the work area, the
    // third only the screen, and the last repeats the third and must stay silent.
    const Change changes[] = {
        {{0, 0, 1280, 800}, {0, 0, 1280, 770}, 1, 1},
        {{0, 0, 1280, 800}, {0, 30, 1280, 770}, 0, 1},
        {{0, 0, 1600, 900}, {0, 30, 1280, 770}, 1, 0},
        {{0, 0, 1600, 900}, {0, 30, 1280, 770}, 0, 0},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.screen.width());
        a.clear();
        b.clear();
        child.clear();
        // The counts are read without a pump, so the messages must have been handled by the time
        // this call returns.
        ui::SetVirtualScreen(c.screen, c.workArea);
        for (SpyWindow* top : {&a, &b}) {
            EXPECT_EQ(top->count(WM_DISPLAYCHANGE), c.displayChanges);
            EXPECT_EQ(top->count(WM_SETTINGCHANGE), c.settingChanges);
            if (const auto* m = top->last(WM_DISPLAYCHANGE)) {
                // WM_DISPLAYCHANGE carries the colour depth in wParam and the new size in lParam,
                // the width in the low word and the height in the high word.
                EXPECT_EQ(m->wParam, 32u);
                EXPECT_EQ(LOWORD(m->lParam), c.screen.width());
                EXPECT_EQ(HIWORD(m->lParam), c.screen.height());
            }
            if (const auto* m = top->last(WM_SETTINGCHANGE)) EXPECT_EQ(m->wParam, static_cast<WPARAM>(SPI_SETWORKAREA));
        }
        // Screen changes go to top-level windows only.
        EXPECT_TRUE(child.log().empty());
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.screen.width());
    }
}

TEST(Host, WhenTheActiveWindowGoesTheTopmostWindowThatCanTakeItIsActivated)
{
    UiTestEnv env;
    // The windows share one rectangle and differ in style and stacking, so nothing but those two
    // can decide who is activated next.
    SpyWindow bottom(nullptr, {0, 0, 200, 100}, WS_POPUP | WS_VISIBLE);
    SpyWindow disabled(nullptr, {0, 0, 200, 100}, WS_POPUP | WS_VISIBLE | WS_DISABLED);
    SpyWindow noActivate(nullptr, {0, 0, 200, 100}, WS_POPUP | WS_VISIBLE, 0, WS_EX_NOACTIVATE);
    SpyWindow hidden(nullptr, {0, 0, 200, 100}, WS_POPUP);
    // These two are held by pointer so that the test can destroy one of them in the middle.
    auto active = std::make_unique<SpyWindow>(nullptr, RECT{0, 0, 200, 100}, WS_POPUP | WS_VISIBLE);
    auto second = std::make_unique<SpyWindow>(nullptr, RECT{0, 0, 200, 100}, WS_POPUP | WS_VISIBLE);
    SetActiveWindow(*active);
    env.pump();
    ASSERT_EQ(GetActiveWindow(), active->hwnd());
    // Hidden: the topmost that can be activated is the second window.
    ShowWindow(*active, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), second->hwnd());
    EXPECT_EQ(GetFocus(), second->hwnd());
    // Destroyed: the disabled, never-activated and hidden ones are passed over.
    second.reset();
    // Only bottom is left: active is still hidden from the step before, and the other three each
    // fail one of the conditions.
    EXPECT_EQ(GetActiveWindow(), bottom.hwnd());
    EXPECT_EQ(GetFocus(), bottom.hwnd());
}

}  // namespace
