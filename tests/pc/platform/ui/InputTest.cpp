// Input from real Qt events on the host widgets, routed by the window system.
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "window/WindowSystem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

// A missing message gives (-9999, -9999), a point no test here expects, so the comparison fails
// with a readable value instead of crashing on a null record.
CPoint pointOf(const SpyWindow::Record* r) { return r ? CPoint(r->lParam) : CPoint(-9999, -9999); }

// The rectangles are edges, so top is 400 by 300 at screen (100, 100) and child is 100 by 60 at
// (50, 40) inside it. The expected points in the tests follow from these offsets.
struct Input : ::testing::Test {
    UiTestEnv env;
    SpyWindow top{nullptr, {100, 100, 500, 400}, WS_POPUP | WS_VISIBLE};
    SpyWindow child{top, {50, 40, 150, 100}, WS_CHILD | WS_VISIBLE, 1001};
    Input() { env.pump(); }
};

TEST_F(Input, AQtMouseEventReachesTheRightChildAtTheRightClientPoint)
{
    QWidget* host = ui::HostWidgetOf(top);
    ASSERT_TRUE(host);
    top.clear();
    child.clear();
    const QPointF at(57, 49);  // host coordinates: the child's client point (7, 9)
    // Qt wants the same point in widget and in screen coordinates; the host does the mapping to
    // the screen.
    QMouseEvent press(QEvent::MouseButtonPress, at, at, host->mapToGlobal(at.toPoint()), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &press);
    // sendEvent returns once the host has seen the press, but the window message is only queued
    // then and reaches the child in this pump.
    env.pump();
    ASSERT_EQ(child.count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(pointOf(child.last(WM_LBUTTONDOWN)), CPoint(7, 9));
    EXPECT_EQ(child.last(WM_LBUTTONDOWN)->wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_TRUE(child.last(WM_LBUTTONDOWN)->queued);
    EXPECT_EQ(top.count(WM_LBUTTONDOWN), 0);
    // The order matters: the hit test comes first, then the cursor, and the button message last.
    EXPECT_EQ(child.messages({WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN}),
              (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN}));
}

TEST_F(Input, HitTestingSkipsHiddenAndDisabledWindows)
{
    struct Case {
        const char* what;
        void (*change)(HWND);
    };
    const Case cases[] = {{"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }},
                          {"disabled", [](HWND h) { EnableWindow(h, FALSE); }}};
    for (const Case& c : cases) {
        // It covers the same area as child and is put below it, so it can get the click only when
        // child is skipped.
        SpyWindow under(top, {50, 40, 150, 100}, WS_CHILD | WS_VISIBLE, 1002);
        SetWindowPos(under, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // Undoes the round before. Without it child would still be hidden in the second round, and
        // being disabled would not be what is tested.
        ShowWindow(child, SW_SHOW);
        EnableWindow(child, TRUE);
        c.change(child);
        env.pump();
        child.clear();
        env.click(top, {60, 50});
        env.pump();
        EXPECT_EQ(child.count(WM_LBUTTONDOWN), 0) << c.what;
        // The click at (60, 50) in top is (10, 10) here, since the window starts at (50, 40).
        EXPECT_EQ(pointOf(under.last(WM_LBUTTONDOWN)), CPoint(10, 10)) << c.what;
    }
}

TEST_F(Input, CaptureDeliversPointsOutsideTheWindow)
{
    SetCapture(child);
    env.mouseMove(top, {10, 250});  // left of and below the child
    env.pump();
    // 10 - 50 = -40 and 250 - 40 = 210: a captured point can be negative, so the coordinates in
    // lParam must be read as signed.
    EXPECT_EQ(pointOf(child.last(WM_MOUSEMOVE)), CPoint(-40, 210));
    EXPECT_EQ(top.count(WM_MOUSEMOVE), 0);
    ReleaseCapture();
    // No pump is needed, as ReleaseCapture has the message handled before it returns.
    EXPECT_EQ(child.count(WM_CAPTURECHANGED), 1);
    env.mouseMove(top, {10, 250});
    env.pump();
    EXPECT_EQ(pointOf(top.last(WM_MOUSEMOVE)), CPoint(10, 250));
}

TEST_F(Input, MouseLeaveAlsoWhileCapturedAndAtOnceWhenAlreadyOutside)
{
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = child;
    // The pointer has to be over child before the request, or the leave would be reported at once,
    // as in the second part.
    env.mouseMove(child, {5, 5});
    env.pump();
    ASSERT_TRUE(TrackMouseEvent(&tme));
    SetCapture(child);
    // The child is only 100 wide, so x = 200 is outside it. The capture keeps the moves coming but
    // must not hold back the leave.
    env.mouseMove(child, {200, 5});  // outside the child, still captured
    env.pump();
    EXPECT_EQ(child.count(WM_MOUSELEAVE), 1);
    EXPECT_EQ(pointOf(child.last(WM_MOUSEMOVE)), CPoint(200, 5));
    ReleaseCapture();

    child.clear();
    // A leave is reported once per request, so it has to be asked for again.
    ASSERT_TRUE(TrackMouseEvent(&tme));  // the pointer is already elsewhere
    env.pump();
    EXPECT_EQ(child.count(WM_MOUSELEAVE), 1);

    // Leaving the top-level window altogether.
    env.mouseMove(child, {5, 5});
    env.pump();
    TrackMouseEvent(&tme);
    env.pump();
    // The request is already running; clearing here makes sure that the leave counted below comes
    // from the pointer leaving top.
    child.clear();
    env.mouseLeave(top);
    env.pump();
    EXPECT_EQ(child.count(WM_MOUSELEAVE), 1);
}

TEST_F(Input, HoverAfterItsTimeInVirtualTime)
{
    env.mouseMove(child, {5, 5});
    env.pump();
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_HOVER;
    tme.hwndTrack = child;
    tme.dwHoverTime = 100;
    TrackMouseEvent(&tme);
    // One millisecond short of the 100 asked for; the next step completes it. The clock moves only
    // when the test advances it, so the limit can be checked exactly.
    env.advance(99);
    EXPECT_EQ(child.count(WM_MOUSEHOVER), 0);
    env.advance(1);
    EXPECT_EQ(child.count(WM_MOUSEHOVER), 1);
    EXPECT_EQ(pointOf(child.last(WM_MOUSEHOVER)), CPoint(5, 5));
    env.advance(1000);
    EXPECT_EQ(child.count(WM_MOUSEHOVER), 1) << "hover is reported once per request";
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskForThem)
{
    // The last 0 leaves this window's class without double clicks, while child uses the default,
    // which has them.
    SpyWindow plain(top, {200, 40, 260, 100}, WS_CHILD | WS_VISIBLE, 0, 0, 0);
    env.pump();
    for (SpyWindow* w : {&child, &plain}) {
        w->clear();
        env.click(*w, {3, 3});
        env.click(*w, {3, 3});
        env.pump();
    }
    EXPECT_EQ(child.messages({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    // The second press is not lost; it arrives as an ordinary button press.
    EXPECT_EQ(plain.messages({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    // Too late for a double click.
    child.clear();
    env.click(child, {3, 3});
    // Longer than the double-click time, so the second click counts as a new single one.
    env.advance(600);
    env.click(child, {3, 3});
    env.pump();
    EXPECT_EQ(child.count(WM_LBUTTONDBLCLK), 0);
}

TEST_F(Input, KeysGoToTheFocusWindowWithVirtualKeysAndCharacters)
{
    SetFocus(child);
    env.pump();
    child.clear();
    SHORT shiftSeen = 0;
    // The state has to be read inside the handler, while the A is being handled. After the pump
    // the release of Shift has been handled too.
    child.onMessage = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        // GetKeyState sets the top bit of its SHORT for a key that is down, so a negative value
        // means pressed.
        if (m == WM_KEYDOWN && w == 'A') shiftSeen = GetKeyState(VK_SHIFT);
        return std::nullopt;
    };
    env.keyDown(Qt::Key_Shift, {}, Qt::ShiftModifier);
    env.pressKey(Qt::Key_A, "A", Qt::ShiftModifier);
    env.keyUp(Qt::Key_Shift);
    env.pressKey(Qt::Key_Left);
    // Text from an input method has no key behind it, so it gives a WM_CHAR without a WM_KEYDOWN.
    env.commitText(QString::fromUtf8("中"));
    env.pump();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const auto& r : child.log())
        if (r.message == WM_KEYDOWN || r.message == WM_CHAR) got.emplace_back(r.message, r.wParam);
    // The left arrow has no character and gives only a key message. 0x4E2D is the code of the
    // committed character.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYDOWN, VK_LEFT}, {WM_CHAR, 0x4E2D}};
    EXPECT_EQ(got, expected);
    EXPECT_LT(shiftSeen, 0) << "the key state follows the messages";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // Key up carries the transition bits.
    ASSERT_TRUE(child.last(WM_KEYUP));
    // Bits 30 and 31 say that the key was down before and is now being released. The cast to DWORD
    // drops the upper half of a 64-bit lParam.
    EXPECT_EQ(static_cast<DWORD>(child.last(WM_KEYUP)->lParam) & 0xC0000000u, 0xC0000000u);
}

TEST_F(Input, WheelGoesToTheWindowUnderThePointerAndUpToItsParents)
{
    SpyWindow inner(child, {10, 10, 40, 40}, WS_CHILD | WS_VISIBLE, 1002);  // top client (60, 50)..(90, 80)
    SpyWindow other(top, {200, 40, 260, 100}, WS_CHILD | WS_VISIBLE, 1003);
    SetFocus(other);  // the focus does not decide
    env.pump();

    // The point lies inside inner, which starts at (60, 50) in top. One notch is 120, so -240 is
    // two notches towards the user.
    env.wheel(top, {65, 55}, -240);
    env.pump();
    ASSERT_EQ(inner.count(WM_MOUSEWHEEL), 1);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(inner.last(WM_MOUSEWHEEL)->wParam), -240);
    // Unlike button messages, the wheel carries screen coordinates: (65, 55) plus top's corner
    // (100, 100).
    EXPECT_EQ(pointOf(inner.last(WM_MOUSEWHEEL)), CPoint(165, 155)) << "screen coordinates";
    EXPECT_TRUE(inner.last(WM_MOUSEWHEEL)->queued);
    EXPECT_EQ(child.count(WM_MOUSEWHEEL), 1) << "unhandled, it goes on to the parent";
    EXPECT_EQ(top.count(WM_MOUSEWHEEL), 1) << "and to the parent's parent";
    EXPECT_EQ(other.count(WM_MOUSEWHEEL), 0) << "the focus window gets nothing";

    // A window that handles it keeps it from its parents.
    inner.clear();
    child.clear();
    top.clear();
    // Returning 0 counts as handled. Returning nullopt leaves the message to the default handling,
    // which passes it up to the parent.
    child.onMessage = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MOUSEWHEEL) return 0;
        return std::nullopt;
    };
    env.wheel(top, {65, 55}, 120);
    env.pump();
    EXPECT_EQ(inner.count(WM_MOUSEWHEEL), 1);
    EXPECT_EQ(child.count(WM_MOUSEWHEEL), 1);
    EXPECT_EQ(top.count(WM_MOUSEWHEEL), 0);

    // Over the parent's own area only the parent hears it; with the capture set the capture window
    // does, wherever the pointer is.
    top.clear();
    child.clear();
    // This point is left of and above child, which starts at (50, 40).
    env.wheel(top, {10, 10}, 120);
    env.pump();
    EXPECT_EQ(top.count(WM_MOUSEWHEEL), 1);
    EXPECT_EQ(child.count(WM_MOUSEWHEEL), 0);
    SetCapture(other);
    env.wheel(top, {65, 55}, 120);
    env.pump();
    EXPECT_EQ(other.count(WM_MOUSEWHEEL), 1);
    // inner was not cleared since the wheel before last, so its count of 1 is still that one.
    EXPECT_EQ(inner.count(WM_MOUSEWHEEL), 1) << "no more than before";
    ReleaseCapture();
}

TEST_F(Input, FocusAndActivationMessages)
{
    SpyWindow other(top, {200, 40, 260, 100}, WS_CHILD | WS_VISIBLE, 1003);
    SetFocus(child);
    // Only the change of focus that follows should be in the log.
    child.clear();
    SetFocus(other);
    ASSERT_TRUE(child.last(WM_KILLFOCUS));
    // Each message names the other side: WM_KILLFOCUS the window that gets the focus, WM_SETFOCUS
    // the one that lost it.
    EXPECT_EQ(reinterpret_cast<HWND>(child.last(WM_KILLFOCUS)->wParam), other.hwnd());
    ASSERT_TRUE(other.last(WM_SETFOCUS));
    EXPECT_EQ(reinterpret_cast<HWND>(other.last(WM_SETFOCUS)->wParam), child.hwnd());
    EXPECT_EQ(GetFocus(), other.hwnd());
    // Disabling the focus window takes the focus away; hiding gives it to the parent.
    EnableWindow(other, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    SetFocus(child);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(GetFocus(), top.hwnd());

    // A click on another top-level window activates it.
    SpyWindow second(nullptr, {600, 100, 800, 300}, WS_POPUP | WS_VISIBLE);
    env.pump();
    // Being shown made the new window active, so the click below has something to change.
    ASSERT_EQ(GetActiveWindow(), second.hwnd());
    top.clear();
    env.click(top, {5, 5});
    env.pump();
    EXPECT_EQ(GetActiveWindow(), top.hwnd());
    ASSERT_TRUE(top.last(WM_ACTIVATE));
    // The low word tells how the window was activated, here by a mouse click.
    EXPECT_EQ(LOWORD(top.last(WM_ACTIVATE)->wParam), WA_CLICKACTIVE);
    // One for becoming active when it was created and one for losing it to the click.
    EXPECT_EQ(second.count(WM_ACTIVATE), 2);
}

TEST_F(Input, TheWindowManagersCloseGivesOnlyWmClose)
{
    top.onMessage = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE) return 0;  // refuses
        return std::nullopt;
    };
    top.clear();
    env.requestClose(top);
    env.pump();
    // The request arrives as WM_CLOSE directly, without a WM_SYSCOMMAND before it, and the refusal
    // keeps WM_DESTROY from following.
    EXPECT_EQ(top.messages({WM_CLOSE, WM_SYSCOMMAND, WM_DESTROY}), (std::vector<UINT>{WM_CLOSE}));
    EXPECT_TRUE(IsWindow(top));
    // Without a handler the second request gets the default handling.
    top.onMessage = nullptr;
    env.requestClose(top);
    env.pump();
    EXPECT_FALSE(IsWindow(top)) << "the default handling of WM_CLOSE destroys the window";
}

TEST_F(Input, SetCursorAsksTheParentFirstThenUsesTheClassCursor)
{
    env.mouseMove(child, {5, 5});
    env.pump();
    // No window has answered WM_SETCURSOR here, so this is the class cursor.
    EXPECT_EQ(ui::CursorShape(GetCursor()), static_cast<int>(Qt::ArrowCursor));
    HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    child.onMessage = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_SETCURSOR) return std::nullopt;
        SetCursor(hand);
        return TRUE;
    };
    env.mouseMove(child, {6, 6});
    env.pump();
    EXPECT_EQ(GetCursor(), hand);
    // With its own handler gone, child falls back to the default handling, which asks the parent
    // before it uses the class cursor.
    child.onMessage = nullptr;
    top.onMessage = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_SETCURSOR) return std::nullopt;
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        return TRUE;  // the parent decides for its children
    };
    env.mouseMove(child, {7, 7});
    env.pump();
    EXPECT_EQ(ui::CursorShape(GetCursor()), static_cast<int>(Qt::WaitCursor));
}

// Knows one cursor only; false means there is no such resource, and image and hot spot are left as
// they were.
bool handCursor(UINT id, QImage* image, QPoint* hotSpot)
{
    if (id != 213) return false;
    *image = QImage(32, 32, QImage::Format_ARGB32);
    image->fill(Qt::transparent);
    *hotSpot = QPoint(5, 1);
    return true;
}

TEST_F(Input, CursorResourcesComeFromTheResourceLayer)
{
    // An instance that is not null asks for an application's cursor; with nullptr, as in the test
    // above, LoadCursor gives the system's.
    const auto instance = reinterpret_cast<HINSTANCE>(1);
    EXPECT_EQ(LoadCursor(instance, MAKEINTRESOURCE(213)), nullptr) << "no loader yet";
    ui::SetCursorResourceLoader(&handCursor);
    // The failed attempt above must not be remembered, since the same number has to load now.
    HCURSOR hand = LoadCursor(instance, MAKEINTRESOURCE(213));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(LoadCursor(instance, MAKEINTRESOURCE(213)), hand) << "loaded once";
    EXPECT_EQ(ui::CursorShape(hand), static_cast<int>(Qt::BitmapCursor));
    EXPECT_EQ(LoadCursor(instance, MAKEINTRESOURCE(214)), nullptr);
    // A copy belongs to the caller and can be destroyed, unlike the shared cursor it was made
    // from.
    HCURSOR copy = CopyCursor(hand);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(DestroyCursor(copy));
    EXPECT_FALSE(DestroyCursor(hand)) << "shared cursors stay";
    // The loader is shared state, so it is taken out again for the tests that follow.
    ui::SetCursorResourceLoader(nullptr);
}

}  // namespace
