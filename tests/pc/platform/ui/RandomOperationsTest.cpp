// Many operations in a fixed pseudo-random order, with window procedures that themselves destroy,
// hide, move, capture and post while they handle messages. The checks are the invariants: the
// tree stays consistent, nothing dangles (the sanitizers watch), and the queue always drains.
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "window/WindowSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

// The ASSERT macros return only from this helper, so a caller has to test HasFatalFailure() itself
// to stop. Parent links are checked from both ends: the child must be in its parent's list, and
// each listed child must point back.
void checkTree()
{
    ui::WindowSystem& s = ui::ws();
    for (const auto& [h, w] : s.windows) {
        ASSERT_EQ(w->handle, h);
        if (w->parent) {
            ASSERT_EQ(s.find(w->parent->handle), w->parent);
            const auto& sib = w->parent->children;
            // Exactly one entry is wanted: 0 means the child was lost from the list, 2 that it was
            // linked in twice.
            ASSERT_EQ(std::count(sib.begin(), sib.end(), w.get()), 1);
        } else {
            ASSERT_EQ(std::count(s.topLevels.begin(), s.topLevels.end(), w.get()), 1);
        }
        for (ui::Window* c : w->children) ASSERT_EQ(c->parent, w.get());
    }
    for (HWND h : {s.focus, s.capture, s.active}) ASSERT_TRUE(!h || s.find(h));
}

// Every choice comes from the one generator, so adding or removing a single pick() shifts all
// later choices of a seed.
void runOperations(std::uint32_t seed)
{
    UiTestEnv env;
    std::mt19937 rng(seed);
    // Gives 0 to n - 1. n must be positive, which is why anyWindow() does not call it for an empty
    // list.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::unique_ptr<SpyWindow>> windows;
    // SpyWindow objects stay in the vector after their window is destroyed, so the live handles
    // are gathered afresh on each call. Returns null when none is left.
    auto anyWindow = [&]() -> HWND {
        std::vector<HWND> live;
        for (auto& w : windows)
            if (IsWindow(*w)) live.push_back(*w);
        return live.empty() ? nullptr : live[static_cast<std::size_t>(pick(static_cast<int>(live.size())))];
    };
    // 9 of the 40 values act, so 31 in 40 messages pass without a side effect. The handler refers
    // to locals of runOperations and must not outlive them.
    auto react = [&](SpyWindow& w) {
        w.onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            switch (pick(40)) {
            case 0: DestroyWindow(h); break;
            case 1: ShowWindow(h, pick(2) ? SW_HIDE : SW_SHOW); break;
            case 2: MoveWindow(h, pick(300), pick(200), 1 + pick(120), 1 + pick(90), TRUE); break;
            case 3: SetCapture(h); break;
            case 4: ReleaseCapture(); break;
            case 5: PostMessage(anyWindow(), WM_USER, 0, 0); break;
            case 6: SetFocus(anyWindow()); break;
            // The victim can be h itself, or a parent of the window whose message is being
            // handled.
            case 7: if (HWND o = anyWindow()) DestroyWindow(o); break;
            case 8: InvalidateRect(GetParent(h), nullptr, TRUE); break;
            default: break;
            }
            (void)m;
            return std::nullopt;
        };
    };
    for (int step = 0; step < 1500; ++step) {
        switch (pick(12)) {
        case 0:
        case 1: {
            // anyWindow() may also give null, so style and position below go by the parent
            // actually found, not by the pick.
            HWND parent = pick(3) ? anyWindow() : nullptr;
            const DWORD style = (parent ? WS_CHILD : WS_POPUP) | (pick(4) ? WS_VISIBLE : 0) | (pick(3) ? 0 : WS_CLIPCHILDREN) |
                                (pick(3) ? 0 : WS_CLIPSIBLINGS) | (pick(4) ? 0 : WS_BORDER);
            const int x = parent ? pick(200) : pick(1500), y = parent ? pick(150) : pick(800);
            windows.push_back(std::make_unique<SpyWindow>(parent, RECT{x, y, x + 1 + pick(250), y + 1 + pick(180)}, style,
                                                          static_cast<UINT>(pick(5))));
            // Attached after construction, so messages sent while the window is being created do
            // not reach this handler.
            react(*windows.back());
            break;
        }
        case 2:
            if (HWND h = anyWindow()) DestroyWindow(h);
            break;
        case 3:
            // Offsets run from -10 to 49, so some clicks land outside the window.
            if (HWND h = anyWindow()) env.click(h, {pick(60) - 10, pick(60) - 10}, pick(3) ? Qt::LeftButton : Qt::RightButton);
            break;
        case 4:
            if (HWND h = anyWindow()) env.mouseMove(h, {pick(300) - 50, pick(200) - 50});
            break;
        case 5:
            if (HWND h = anyWindow()) {
                TRACKMOUSEEVENT tme;
                tme.dwFlags = TME_LEAVE | (pick(2) ? TME_HOVER : 0);
                tme.hwndTrack = h;
                tme.dwHoverTime = 1;
                TrackMouseEvent(&tme);
            }
            break;
        case 6:
            // With just three ids, a window often sets a timer it already has.
            if (HWND h = anyWindow()) SetTimer(h, static_cast<UINT_PTR>(pick(3)), 10 + static_cast<UINT>(pick(50)), nullptr);
            break;
        case 7:
            if (HWND h = anyWindow()) InvalidateRect(h, nullptr, pick(2));
            break;
        case 8:
            if (HWND h = anyWindow()) SetWindowPos(h, pick(2) ? HWND_TOP : HWND_BOTTOM, pick(100), pick(100), 1 + pick(150), 1 + pick(150), 0);
            break;
        case 9:
            if (GetActiveWindow()) env.pressKey(Qt::Key_A + pick(26), QString(QChar('a' + pick(26))));
            break;
        case 10:
            if (HWND h = anyWindow()) EnableWindow(h, pick(3) != 0);
            break;
        default:
            env.advance(pick(60));
            break;
        }
        // Pumping only every tenth step lets posted messages wait while their windows are
        // destroyed.
        if (step % 10 == 0) env.pump();
        checkTree();
        if (::testing::Test::HasFatalFailure()) return;
    }
    env.advance(1000);
    checkTree();
    // Handlers go first: one running during clear() would walk the vector being emptied and could
    // destroy further windows.
    for (auto& w : windows) w->onMessage = nullptr;
    windows.clear();
    env.pump();
    EXPECT_TRUE(ui::ws().windows.empty());
}

TEST(RandomOperations, TheTreeStaysWholeAndTheQueueDrains)
{
    // Each of these orders once caught a window used after it was gone.
    for (const std::uint32_t seed : {20240611u, 5u, 8u, 13u}) {
        SCOPED_TRACE(seed);
        runOperations(seed);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
