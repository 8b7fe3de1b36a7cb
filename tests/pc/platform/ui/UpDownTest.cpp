// The up-down control: the owner's veto, acceleration while held (in virtual time), arrow keys in
// the buddy, the buddy's text and the layout beside it.
#include "afx/CommonControls.h"
#include "ControlTestSupport.h"

using namespace ui::test;

namespace {

// Drives an up-down control with mouse, keyboard and virtual time, and checks the position, the
// buddy's text and what the parent is told. Each step first asks the parent through UDN_DELTAPOS,
// where the fixture records it and may refuse it; an accepted step then moves the position and is
// reported by WM_VSCROLL. The fixture keeps the questions in steps, while scrolls() takes the
// reports out of the parent's log.
constexpr UINT kEdit = 801;
constexpr UINT kSpin = 802;

struct UpDowns : ControlTest {
    HWND edit = make(WC_EDIT, "", ES_AUTOHSCROLL | WS_BORDER, {20, 20, 120, 44}, kEdit);
    // UDS_AUTOBUDDY takes the window just before this one in z-order as the buddy, so the edit has
    // to be declared, and thereby created, first.
    HWND spin = make(UPDOWN_CLASS, "", UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_NOTHOUSANDS, {0, 0, 16, 24}, kSpin);
    struct Step {
        std::uint64_t at;
        int pos;
        int delta;
    };
    std::vector<Step> steps;
    bool veto = false;

    UpDowns()
    {
        // The notice comes before the position changes, so iPos is still the old position. A
        // nonzero result refuses the step. The cast is harmless for other messages because nm is
        // read only after the WM_NOTIFY test.
        react = [this](UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            auto* nm = reinterpret_cast<NMUPDOWN*>(l);
            if (m != WM_NOTIFY || nm->hdr.code != UDN_DELTAPOS) return std::nullopt;
            steps.push_back({env.now(), nm->iPos, nm->iDelta});
            return veto ? 1 : 0;
        };
        SendMessage(spin, UDM_SETRANGE32, 0, 10000);
        SendMessage(spin, UDM_SETPOS32, 0, 50);
        notices();
        top.clear();
    }
    // The positions the parent was told of (WM_VSCROLL from the control), and the end notices.
    std::vector<std::pair<UINT, int>> scrolls()
    {
        // Reading empties the parent's log, so each call gives only what came since the last one.
        // The position travels in the 16-bit high word; the fixture's range of 0 to 10000 fits a
        // short.
        std::vector<std::pair<UINT, int>> out;
        for (const auto& r : top.log())
            if (r.message == WM_VSCROLL && reinterpret_cast<HWND>(r.lParam) == spin) out.emplace_back(LOWORD(r.wParam), static_cast<short>(HIWORD(r.wParam)));
        top.clear();
        return out;
    }
    // The control is 24 high, so y = 4 falls in its upper half.
    POINT upArrow() const { return {8, 4}; }
    POINT downArrow() const { return {8, 20}; }
};

TEST_F(UpDowns, SitsAtTheRightOfItsBuddyAndWritesItsText)
{
    RECT e, s;
    GetWindowRect(edit, &e);
    GetWindowRect(spin, &s);
    EXPECT_EQ(s.left, e.right);
    // The edit was 100 wide, from 20 to 120, and gives up 16 at its right end to the control.
    EXPECT_EQ(e.right - e.left, 100 - 16);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY, 0, 0)), edit);
    EXPECT_EQ(textOf(edit), "50");
}

TEST_F(UpDowns, TheOwnerCanVetoAStep)
{
    veto = true;
    env.click(spin, upArrow());
    env.pump();
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].pos, 50);
    EXPECT_EQ(steps[0].delta, 1);
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 50);
    EXPECT_EQ(textOf(edit), "50");
    using S = std::vector<std::pair<UINT, int>>;
    // A refused step reports no new position, but releasing the button still sends the end notice.
    EXPECT_EQ(scrolls(), (S{{SB_ENDSCROLL, 50}}));
    veto = false;
    env.click(spin, upArrow());
    env.pump();
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 51);
    EXPECT_EQ(textOf(edit), "51");
    EXPECT_EQ(scrolls(), (S{{SB_THUMBPOSITION, 51}, {SB_ENDSCROLL, 51}}));
    EXPECT_EQ(GetFocus(), edit) << "a press gives the buddy the focus";
}

TEST_F(UpDowns, HeldDownItRepeatsAndAcceleratesOnTheClock)
{
    env.mouseDown(spin, upArrow());
    env.pump();
    // Taken after the press is handled and before the clock moves, so the first step has offset 0.
    const std::uint64_t start = env.now();
    env.advance(6000);
    env.mouseUp(spin, upArrow());
    env.pump();
    // At once, after 500 ms, then every 100 ms: steps of 1, of 5 from 2 s, of 20 from 5 s.
    std::vector<Step> expected{{0, 50, 1}};
    int pos = 51;
    // Worked through: 15 steps of 1 take 51 to 66, 30 steps of 5 take it to 216, and 11 steps of
    // 20 end at 436. With the immediate first step that makes 57 entries.
    for (int t = 500; t <= 6000; t += 100) {
        const int inc = t >= 5000 ? 20 : t >= 2000 ? 5 : 1;
        expected.push_back({static_cast<std::uint64_t>(t), pos, inc});
        pos += inc;
    }
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].at - start, expected[i].at);
        EXPECT_EQ(steps[i].pos, expected[i].pos);
        EXPECT_EQ(steps[i].delta, expected[i].delta);
    }
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), pos);
    EXPECT_EQ(scrolls().back(), std::make_pair(SB_ENDSCROLL, pos));
    // Nothing more after the release.
    env.advance(1000);
    EXPECT_EQ(steps.size(), expected.size());
}

TEST_F(UpDowns, ArrowKeysInTheBuddyStepOnce)
{
    SetFocus(edit);
    env.pump();
    env.pressKey(Qt::Key_Up);
    env.pressKey(Qt::Key_Up);
    env.pressKey(Qt::Key_Down);
    env.pump();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].delta, 1);
    EXPECT_EQ(steps[2].delta, -1);
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 51);
    EXPECT_EQ(textOf(edit), "51");
    using S = std::vector<std::pair<UINT, int>>;
    // Each key reports its own position, and unlike a mouse press no SB_ENDSCROLL follows.
    EXPECT_EQ(scrolls(), (S{{SB_THUMBPOSITION, 51}, {SB_THUMBPOSITION, 52}, {SB_THUMBPOSITION, 51}}));
    // Other keys stay with the edit.
    env.pressKey(Qt::Key_Home);
    env.pump();
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(UpDowns, DefaultRangeRunsDownSoUpLowersThePosition)
{
    HWND plain = make(UPDOWN_CLASS, "", 0, {200, 20, 216, 44}, 803);
    int lower = 0, upper = 0;
    SendMessage(plain, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
    SendMessage(plain, UDM_SETPOS32, 0, 40);
    steps.clear();
    env.click(plain, upArrow());
    env.pump();
    ASSERT_EQ(steps.size(), 1u);
    // Up moves towards the upper limit, which is 0 here and below the lower limit of 100, so the
    // step is -1 and 40 becomes 39.
    EXPECT_EQ(steps[0].delta, -1);
    EXPECT_EQ(SendMessage(plain, UDM_GETPOS32, 0, 0), 39);
    // At the end of the range the step is still asked for, and the position stays.
    SendMessage(plain, UDM_SETPOS32, 0, 0);
    env.click(plain, upArrow());
    env.pump();
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(SendMessage(plain, UDM_GETPOS32, 0, 0), 0);
}

}  // namespace
