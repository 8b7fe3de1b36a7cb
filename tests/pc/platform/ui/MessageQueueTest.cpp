// The queue: order of retrieval, posting across threads, windows that are gone.
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "window/WindowSystem.h"

#include <gtest/gtest.h>

#include <thread>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPosted = WM_USER + 2;
constexpr UINT kSent = WM_USER + 3;

struct MessageQueue : ::testing::Test {
    UiTestEnv env;
    SpyWindow top{nullptr, {100, 100, 500, 400}, WS_OVERLAPPEDWINDOW | WS_VISIBLE};
};

// A post waits in the queue, while a send within the same thread calls the window procedure
// directly, so the later send overtakes the earlier post.
TEST_F(MessageQueue, PostInsideHandlerArrivesAfterTheSendThatFollowsIt)
{
    SpyWindow target(top, {0, 0, 10, 10});
    env.pump();
    top.onMessage = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != kPing) return std::nullopt;
        PostMessage(target, kPosted, 0, 0);
        SendMessage(target, kSent, 0, 0);
        return 0;
    };
    // Cleared after the first pump, so that the log's entries 0 and 1 are the sent and the posted
    // message and not leftovers of the creation.
    target.clear();
    PostMessage(top, kPing, 0, 0);
    env.pump();
    ASSERT_EQ(target.messages({kPosted, kSent}), (std::vector<UINT>{kSent, kPosted}));
    EXPECT_FALSE(target.log()[0].queued);
    EXPECT_TRUE(target.log()[1].queued);
}

// The messages are made ready in the reverse of the expected order, so the result cannot come from
// the order of arrival.
TEST_F(MessageQueue, RetrievalOrderIsSentPostedInputPaintTimer)
{
    env.pump();
    top.clear();
    SetTimer(top, 1, 10, nullptr);
    env.advance(10);  // the tick is taken, the next one is due in 10 ms
    top.clear();
    env.advance(9);
    InvalidateRect(top, nullptr, FALSE);
    env.mouseMove(top, {20, 20});
    PostMessage(top, kPosted, 0, 0);
    // A send from another thread blocks until this thread handles it, so it needs a thread of its
    // own. The loop below waits until the message is really queued; otherwise the posted one could
    // be taken first.
    std::thread sender([&] { SendMessage(top, kSent, 0, 0); });
    for (;;) {
        std::lock_guard lock(ui::ws().queueMutex);
        if (!ui::ws().crossSent.empty()) break;
    }
    env.advance(1);  // now the timer is due as well
    // Joining before the advance would hang, as the sender is still waiting for this thread's
    // answer.
    sender.join();
    const auto order = top.messages({kSent, kPosted, WM_MOUSEMOVE, WM_PAINT, WM_TIMER});
    EXPECT_EQ(order, (std::vector<UINT>{kSent, kPosted, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueue, PostsFromAnotherThreadArriveInOrder)
{
    env.pump();
    top.clear();
    constexpr int kCount = 2000;
    std::thread poster([&] {
        for (int i = 0; i < kCount; ++i) PostMessage(top, kPosted, static_cast<WPARAM>(i), 0);
    });
    // All 2000 messages are queued before the first is taken; each carries its index in wParam, so
    // a lost, doubled or swapped one shows.
    poster.join();
    env.pump();
    std::vector<WPARAM> got;
    for (const auto& r : top.log())
        if (r.message == kPosted) got.push_back(r.wParam);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[static_cast<std::size_t>(i)], static_cast<WPARAM>(i));
}

TEST_F(MessageQueue, MessagesForADestroyedWindowAreDropped)
{
    auto* doomed = new SpyWindow(top, {0, 0, 10, 10});
    const HWND h = doomed->hwnd();
    env.pump();
    // One message from this thread and one from another are both still waiting when the window
    // goes; only number 3, for the top window, may arrive.
    PostMessage(h, kPosted, 1, 0);
    std::thread poster([&] { PostMessage(h, kPosted, 2, 0); });
    poster.join();
    PostMessage(top, kPosted, 3, 0);
    delete doomed;
    EXPECT_FALSE(IsWindow(h));
    top.clear();
    env.pump();
    EXPECT_EQ(top.count(kPosted), 1);
    EXPECT_FALSE(PostMessage(h, kPosted, 4, 0));
    EXPECT_EQ(SendMessage(h, kSent, 0, 0), 0);
}

TEST_F(MessageQueue, QuitEndsGetMessageAfterPostedMessages)
{
    PostMessage(top, kPosted, 0, 0);
    // WM_QUIT is handed out only when no posted message is left, and carries the exit code 3 in
    // wParam.
    PostQuitMessage(3);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, kPosted);
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
}

}  // namespace
