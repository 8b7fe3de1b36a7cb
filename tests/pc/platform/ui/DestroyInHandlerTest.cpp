// A window procedure may destroy its own window, or the window's whole top-level window, while it
// handles any message; nothing of the window system may touch the window afterwards.
#include "SpyWindow.h"
#include "UiTestEnv.h"

#include <gtest/gtest.h>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

struct DestroyInHandler : ::testing::Test {
    UiTestEnv env;
};

// Drives the input and calls that make `target` get its message.
void drive(UiTestEnv& env, HWND top, HWND target, UINT message)
{
    // The handler may destroy the window during the first call of a branch, so the calls after it,
    // and the pump at the end, then run with dead handles.
    switch (message) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        InvalidateRect(target, nullptr, TRUE);
        RedrawWindow(target, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        break;
    case WM_TIMER:
        SetTimer(target, 1, 10, nullptr);
        env.advance(10);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The first call gives the target the focus and the second takes it away, so one pair
        // serves both WM_SETFOCUS and WM_KILLFOCUS.
        SetFocus(target);
        SetFocus(top);
        break;
    case WM_KEYDOWN:
    case WM_CHAR:
        SetFocus(target);
        env.pressKey(Qt::Key_A, "a");
        break;
    case WM_MOUSELEAVE: {
        env.mouseMove(target, {2, 2});
        env.pump();
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = target;
        TrackMouseEvent(&tme);
        env.mouseLeave(top);
        break;
    }
    case WM_CAPTURECHANGED:
        SetCapture(target);
        ReleaseCapture();
        break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        MoveWindow(target, 1, 1, 33, 22, TRUE);
        break;
    case WM_SHOWWINDOW:
        ShowWindow(target, SW_HIDE);
        break;
    case WM_CLOSE:
        env.requestClose(top);
        break;
    default:  // mouse messages, WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE
        if (message == WM_MOUSEWHEEL) SetFocus(target);
        // Two clicks at one point make the second a double-click; the right click brings
        // WM_RBUTTONUP and, through its default handling, WM_CONTEXTMENU.
        env.click(target, {3, 3});
        env.click(target, {3, 3});
        env.wheel(target, {3, 3}, 120);
        env.click(target, {3, 3}, Qt::RightButton);
        break;
    }
    env.pump();
}

TEST_F(DestroyInHandler, NothingTouchesTheWindowAfterwards)
{
    const UINT messages[] = {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_TIMER, WM_SETFOCUS, WM_KILLFOCUS, WM_KEYDOWN, WM_CHAR,
                             WM_MOUSELEAVE, WM_CAPTURECHANGED, WM_SIZE, WM_WINDOWPOSCHANGED, WM_SHOWWINDOW, WM_CLOSE,
                             WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP, WM_CONTEXTMENU, WM_MOUSEMOVE,
                             WM_MOUSEWHEEL, WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE};
    // Runs the 24 messages twice, 48 rounds with fresh windows: first the handler destroys its own
    // window, then the top-level window, which takes the child down while the child's handler is
    // still running.
    for (const bool wholeTopLevel : {false, true}) {
        for (const UINT message : messages) {
            auto* second = new SpyWindow(nullptr, {600, 0, 700, 100}, WS_POPUP | WS_VISIBLE);
            auto* top = new SpyWindow(nullptr, {0, 0, 300, 200}, WS_POPUP | WS_VISIBLE);
            auto* target = new SpyWindow(*top, {10, 10, 110, 60}, WS_CHILD | WS_VISIBLE | WS_BORDER);
            // With another window active, the click on the target has to ask about activation,
            // which is what sends WM_MOUSEACTIVATE.
            if (message == WM_MOUSEACTIVATE) SetActiveWindow(*second);
            env.pump();
            const HWND topHandle = top->hwnd(), targetHandle = target->hwnd();
            const HWND victim = wholeTopLevel ? topHandle : targetHandle;
            SpyWindow* handler = message == WM_CLOSE ? top : target;
            handler->onMessage = [&, victim](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                // Destruction can send the same message again, WM_KILLFOCUS for instance; the
                // IsWindow check keeps a later arrival from destroying twice. Returning no value
                // lets normal processing go on after the window has gone.
                if (m == message && IsWindow(victim)) DestroyWindow(victim);
                return std::nullopt;
            };
            drive(env, topHandle, message == WM_CLOSE ? topHandle : targetHandle, message);
            // For WM_CLOSE the handler sits on the top window. Even when it destroys just the
            // child, default handling of the close must still destroy the top window.
            EXPECT_FALSE(IsWindow(message == WM_CLOSE ? topHandle : victim)) << "message 0x" << std::hex << message << (wholeTopLevel ? " (top-level)" : "");
            // Gives work still pending for the dead window, such as the 10 ms timer, time to show
            // itself before the SpyWindow objects are deleted.
            env.advance(1000);
            delete target;
            delete top;
            delete second;
            env.pump();
        }
    }
}

}  // namespace
