// The production wait: no idle hook, the steady clock, GetMessage sleeping in Qt's event loop.
// Nothing here measures time; each test only needs the wait to wake up.
#include "afx/Wnd.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "window/WindowSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

// Members are built in this order, so the environment is ready before the window is created and is
// torn down after it.
struct HostLoop : ::testing::Test {
    UiTestEnv env;
    SpyWindow top{nullptr, {0, 0, 100, 100}, WS_POPUP | WS_VISIBLE};
    HostLoop()
    {
        // Messages left over from creating the window are handled here, before the hook and the
        // clock are taken away.
        env.pump();
        ui::SetWaitHook(nullptr);
        ui::SetClock(nullptr);
    }
};

TEST_F(HostLoop, APostFromAnotherThreadWakesTheWaitingLoop)
{
    // The delay gives the test thread time to go to sleep in GetMessage. If the post came first it
    // would wait in the queue, so the result does not depend on the timing.
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessage(top, WM_USER + 7, 1, 2);
    });
    MSG m;
    // The filter lets only this message end the wait.
    ASSERT_TRUE(GetMessage(&m, nullptr, WM_USER + 7, WM_USER + 7));
    poster.join();
    EXPECT_EQ(m.message, WM_USER + 7u);
    EXPECT_EQ(m.hwnd, top.hwnd());
}

TEST_F(HostLoop, ASendFromAnotherThreadIsHandledWhileTheLoopWaits)
{
    LRESULT answer = 0;
    top.onMessage = [](HWND, UINT msg, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER + 8) return static_cast<LRESULT>(w * 2);
        return std::nullopt;
    };
    std::thread sender([&] {
        // SendMessage blocks this thread until the handler on the loop's thread has answered, so
        // the post below is proof that answer is set: 21 * 2 = 42.
        answer = SendMessage(top, WM_USER + 8, 21, 0);
        PostMessage(top, WM_USER + 9, 0, 0);
    });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, WM_USER + 9, WM_USER + 9));
    sender.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(top.count(WM_USER + 8), 1);
}

TEST_F(HostLoop, ATimerWakesTheWaitingLoop)
{
    SetTimer(top, 4, 15, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, WM_TIMER, WM_TIMER));
    EXPECT_EQ(m.hwnd, top.hwnd());
    EXPECT_EQ(m.wParam, 4u);
}

TEST_F(HostLoop, AModalLoopEndsFromAHandlerAndQuitReachesTheOuterLoop)
{
    bool running = true;
    SetTimer(top, 5, 10, nullptr);
    int ticks = 0;
    top.onMessage = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Only timer messages are counted, and the third one makes the loop's condition false.
        if (msg == WM_TIMER && ++ticks == 3) running = false;
        return std::nullopt;
    };
    EXPECT_TRUE(AfxRunModalLoop([&] { return running; }));
    EXPECT_EQ(ticks, 3);
    PostQuitMessage(9);
    // This condition stays true, so only the quit message can end the loop, and the result is then
    // FALSE.
    EXPECT_FALSE(AfxRunModalLoop([] { return true; }));
    MSG m;
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0)) << "the quit is posted again for the outer loop";
    EXPECT_EQ(m.wParam, 9u);
}

}  // namespace
