// The scroll-bar control: what the parent hears for arrows, the track, a held button and a thumb
// drag, on the window system's clock.
#include "ControlTestSupport.h"

using namespace ui::test;

namespace {

using ScrollBars = ControlTest;

std::vector<std::pair<UINT, int>> scrolls(SpyWindow& w, UINT message, HWND from)
{
    std::vector<std::pair<UINT, int>> out;
    for (const auto& r : w.log())
        if (r.message == message && reinterpret_cast<HWND>(r.lParam) == from) out.emplace_back(LOWORD(r.wParam), static_cast<short>(HIWORD(r.wParam)));
    w.clear();
    return out;
}

TEST_F(ScrollBars, ArrowsTrackHoldAndThumb)
{
    HWND bar = make(WC_SCROLLBAR, "", SBS_HORZ, {20, 20, 220, 37}, 701);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 109;
    info.nPage = 10;
    info.nPos = 50;
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
    top.clear();
    using P = std::vector<std::pair<UINT, int>>;

    env.click(bar, {5, 8});  // left arrow
    env.pump();
    EXPECT_EQ(scrolls(top, WM_HSCROLL, bar), (P{{SB_LINELEFT, 0}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50) << "the bar waits for its owner to move it";

    env.click(bar, {150, 8});  // track right of the thumb
    env.pump();
    EXPECT_EQ(scrolls(top, WM_HSCROLL, bar), (P{{SB_PAGERIGHT, 0}, {SB_ENDSCROLL, 0}}));

    // Held on the right arrow: one step at once, the next after 400 ms, then every 50 ms.
    env.mouseDown(bar, {195, 8});
    env.pump();
    env.advance(399);
    EXPECT_EQ(scrolls(top, WM_HSCROLL, bar).size(), 1u);
    env.advance(1);
    env.advance(100);
    env.mouseUp(bar, {195, 8});
    env.pump();
    EXPECT_EQ(scrolls(top, WM_HSCROLL, bar), (P{{SB_LINERIGHT, 0}, {SB_LINERIGHT, 0}, {SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}}));

    // Thumb drag: from its middle to the far right end.
    SetScrollPos(bar, SB_CTL, 0, TRUE);
    env.pump();
    env.mouseDown(bar, {20, 8});
    env.mouseMove(bar, {300, 8});
    env.mouseUp(bar, {300, 8});
    env.pump();
    EXPECT_EQ(scrolls(top, WM_HSCROLL, bar), (P{{SB_THUMBTRACK, 100}, {SB_THUMBPOSITION, 100}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBars, WindowBarsKeepTheirInfoAndClampThePosition)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 20;
    info.nPos = 95;
    EXPECT_EQ(SetScrollInfo(top, SB_VERT, &info, FALSE), 80);
    SCROLLINFO back;
    back.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(top, SB_VERT, &back));
    EXPECT_EQ(back.nMax, 99);
    EXPECT_EQ(back.nPage, 20u);
    EXPECT_EQ(back.nPos, 80);
    EXPECT_EQ(SetScrollPos(top, SB_VERT, -5, FALSE), 80);
    EXPECT_EQ(GetScrollPos(top, SB_VERT), 0);
    EXPECT_EQ(GetScrollPos(top, SB_HORZ), 0);
}

}  // namespace
