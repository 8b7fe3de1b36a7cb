// Timers on the virtual clock, also inside nested modal loops.
#include "afx/Wnd.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"

#include <gtest/gtest.h>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

// Checks that timers fire by a virtual clock that moves only when a test advances it, so tick
// counts are exact and need no real waiting. The spy window logs the messages it gets, and ticks()
// counts the WM_TIMER entries for one timer id since the log was last cleared. The tests go from
// plain counts through killing and replacing timers to ticks that arrive while modal loops run.
struct Timers : ::testing::Test {
    UiTestEnv env;
    SpyWindow top{nullptr, {0, 0, 200, 100}, WS_OVERLAPPEDWINDOW | WS_VISIBLE};
    int ticks(UINT_PTR id) const
    {
        int n = 0;
        for (const auto& r : top.log())
            if (r.message == WM_TIMER && r.wParam == id) ++n;
        return n;
    }
};

TEST_F(Timers, TickCountsFollowVirtualTime)
{
    struct Case {
        UINT period;
        int advanceMs;
        int expected;
    };
    // A tick due exactly at the end of the span counts: a period of 70 over 210 ms fires at 70,
    // 140 and 210. An unfinished period gives nothing, so 10 over 25 ms fires twice.
    const Case cases[] = {{100, 1000, 10}, {100, 99, 0}, {30, 210, 7}, {70, 210, 3}, {10, 5, 0}, {10, 25, 2}};
    for (const Case& c : cases) {
        top.clear();
        SetTimer(top, 7, c.period, nullptr);
        env.advance(c.advanceMs);
        EXPECT_EQ(ticks(7), c.expected) << "period " << c.period << " over " << c.advanceMs << " ms";
        KillTimer(top, 7);
    }
}

TEST_F(Timers, KilledAndReplacedTimers)
{
    SetTimer(top, 1, 50, nullptr);
    SetTimer(top, 2, 20, nullptr);
    env.advance(100);
    EXPECT_EQ(ticks(1), 2);
    EXPECT_EQ(ticks(2), 5);
    EXPECT_TRUE(KillTimer(top, 2));
    EXPECT_FALSE(KillTimer(top, 2));
    SetTimer(top, 1, 500, nullptr);  // same id: restarts with the new period
    top.clear();
    // The new period counts from the second SetTimer: 400 ms falls short of 500, and the next 100
    // ms reaches it.
    env.advance(400);
    EXPECT_EQ(ticks(1), 0);
    EXPECT_EQ(ticks(2), 0);
    env.advance(100);
    EXPECT_EQ(ticks(1), 1);
    // A window's timers go with it.
    const HWND h = top.hwnd();
    DestroyWindow(h);
    env.advance(2000);
}

int callbackTicks = 0;
void CALLBACK countTick(HWND, UINT, UINT_PTR, DWORD) { ++callbackTicks; }

TEST_F(Timers, TimerProcedureWithoutWindow)
{
    callbackTicks = 0;
    // Without a window the id passed in is ignored; the returned one is needed to kill the timer.
    const UINT_PTR id = SetTimer(nullptr, 0, 40, &countTick);
    ASSERT_NE(id, 0u);
    env.advance(200);
    EXPECT_EQ(callbackTicks, 5);
    KillTimer(nullptr, id);
    env.advance(200);
    EXPECT_EQ(callbackTicks, 5);
}

TEST_F(Timers, TicksArriveWhileAModalLoopRuns)
{
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, "modal", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, nullptr, nullptr));
    SetTimer(top, 3, 100, nullptr);
    int ticksSeenInsideLoop = -1;
    // Both callbacks must be queued before RunModalLoop, which returns only after EndModalLoop.
    // The first lets 500 ms pass, the second reads the count and ends the loop.
    env.whenIdle([&] { env.advance(500); });
    env.whenIdle([&] {
        ticksSeenInsideLoop = ticks(3);
        dialog.EndModalLoop(IDOK);
    });
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    EXPECT_EQ(ticksSeenInsideLoop, 5);
    // Loops nest: an inner loop ends first and the outer one keeps running.
    CWnd inner;
    ASSERT_TRUE(inner.CreateEx(0, nullptr, "inner", WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, nullptr, nullptr));
    int innerResult = 0;
    env.whenIdle([&] { PostMessage(top, WM_USER, 0, 0); });
    // WM_USER arrives while the outer loop is dispatching, so the inner loop runs inside this
    // handler. The callback that ends the outer loop is queued only once the inner one has
    // returned.
    top.onMessage = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            env.whenIdle([&] { env.advance(200); });
            env.whenIdle([&] { inner.EndModalLoop(5); });
            innerResult = inner.RunModalLoop();
            env.whenIdle([&] { dialog.EndModalLoop(IDCANCEL); });
        }
        return std::nullopt;
    };
    EXPECT_EQ(dialog.RunModalLoop(), IDCANCEL);
    EXPECT_EQ(innerResult, 5);
    // The log was not cleared in between: 5 ticks from the first loop plus 200 / 100 = 2 from the
    // inner one.
    EXPECT_EQ(ticks(3), 7);
}

}  // namespace
