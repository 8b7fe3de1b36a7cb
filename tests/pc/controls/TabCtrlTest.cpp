// The page tabs: the draw modes, the hand cursor over the tabs that can be chosen, and the colours
// of the current tab, tab 3 and the others.
#include "SkinTestKit.h"

#include "EnTabCtrl.h"

#include "afx/CommonControls.h"

using namespace skin_test;

namespace {

constexpr COLORREF kViewBackground = RGB(227, 228, 238);
const char* const kPages[] = {"Input", "Output", "EQ", "Spacer", "Delay", "A very long page title"};

class Tabs : public ::testing::Test {
public:
    ui::test::UiTestEnv env;
    CursorResources cursors;
    CTestParent parent;
    CEnTabCtrl tabs;
    Tabs()
    {
        parent.Make({50, 50, 750, 350});
        CEnTabCtrl::EnableCustomLook(TRUE, 0x1F);
        EXPECT_TRUE(MakeControl(tabs, parent, WC_TABCONTROL, "", 0, {10, 10, 690, 290}, 1368));
        int i = 0;
        for (const char* page : kPages) tabs.InsertItem(i++, page);
        tabs.SetBkgndColor(kViewBackground);
        EXPECT_TRUE(tabs.EnableDraw(2));
        env.pump();
    }
    ~Tabs() override { CEnTabCtrl::EnableCustomLook(FALSE); }
    CRect tab(int i)
    {
        CRect r;
        tabs.GetItemRect(i, &r);
        return r;
    }
};

TEST_F(Tabs, DrawModesOutsideTheRangeAreRefused)
{
    EXPECT_TRUE(tabs.GetStyle() & TCS_OWNERDRAWFIXED);
    EXPECT_FALSE(tabs.EnableDraw(3));
    EXPECT_EQ(tabs.GetDrawMode(), 2);
    EXPECT_TRUE(tabs.EnableDraw(0));
    EXPECT_FALSE(tabs.GetStyle() & TCS_OWNERDRAWFIXED);
}

TEST_F(Tabs, HandCursorOnlyOverTabsThatCanBeChosen)
{
    tabs.SetCurSel(1);
    env.pump();
    struct Case {
        int tab;
        bool hand;
    };
    const Case cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, true}, {5, true}};
    for (const Case& c : cases) {
        // The move marks the tab; the cursor request of the next move shows the hand.
        const CPoint middle = tab(c.tab).CenterPoint();
        env.mouseMove(tabs, {middle.x, middle.y});
        env.mouseMove(tabs, {middle.x + 1, middle.y});
        env.pump();
        EXPECT_EQ(ShowsHand(), c.hand) << "tab " << c.tab;
    }
    env.mouseMove(tabs, {300, 200});
    env.mouseMove(tabs, {301, 200});
    env.pump();
    EXPECT_FALSE(ShowsHand()) << "the page area";
}

TEST_F(Tabs, ColoursOfTheCurrentTabTab3AndTheOthers)
{
    tabs.SetCurSel(1);
    env.pump();
    const CRect cur = tab(1);
    // The current tab: from black at its top towards the button face, red text.
    EXPECT_EQ(env.pixel(tabs, {cur.CenterPoint().x, cur.top - 2 + 1}), Rgb(RGB(0, 0, 0)));
    const QImage shown = env.snapshot(tabs);
    bool red = false;
    for (int y = cur.top; y < cur.bottom; ++y)
        for (int x = cur.left; x < cur.right; ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) == Rgb(RGB(229, 0, 0))) red = true;
    EXPECT_TRUE(red);
    // Tab 3, not current: filled from the view's background, no border.
    const CRect three = tab(3);
    EXPECT_EQ(env.pixel(tabs, {three.left, three.top}), Rgb(kViewBackground));
    EXPECT_EQ(env.pixel(tabs, {three.right - 1, three.top + 1}), Rgb(kViewBackground));
    // Tab 2: the darkened blue, a highlight edge on the left and a shadow on the right.
    const CRect two = tab(2);
    const COLORREF blue = RGB(114, 151, 199);
    EXPECT_EQ(env.pixel(tabs, {two.CenterPoint().x, two.top + 1}), Rgb(blue));
    EXPECT_EQ(env.pixel(tabs, {two.left + 1, two.top + 5}), Rgb(CEnTabCtrl::Lighter(blue, 1.5f)));
    EXPECT_EQ(env.pixel(tabs, {two.right - 2, two.top + 5}), Rgb(CEnTabCtrl::Darker(blue, 0.75f)));
}

TEST_F(Tabs, ColourArithmetic)
{
    EXPECT_EQ(CEnTabCtrl::Darker(RGB(127, 168, 222), 0.9f), RGB(114, 151, 199));
    EXPECT_EQ(CEnTabCtrl::Darker(kViewBackground, 0.7f), RGB(158, 159, 166));
    EXPECT_EQ(CEnTabCtrl::Lighter(kViewBackground, 1.5f), RGB(255, 255, 255));
    EXPECT_EQ(CEnTabCtrl::Darker(kViewBackground, 0.75f), RGB(170, 171, 178));
    EXPECT_EQ(CEnTabCtrl::Lighter(RGB(114, 151, 199), 1.5f), RGB(171, 226, 255));
    EXPECT_EQ(CEnTabCtrl::Darker(RGB(114, 151, 199), 0.75f), RGB(85, 113, 149));
    EXPECT_EQ(CEnTabCtrl::Darker(RGB(255, 0, 0), 0.9f), RGB(229, 0, 0));
}

TEST_F(Tabs, ALongTitleEndsInAnEllipsis)
{
    CClientDC dc(&tabs);
    const CString fitted = CEnTabCtrl::FitText(&dc, "A very long page title", 60);
    EXPECT_EQ(fitted.Right(3), "...");
    EXPECT_LE(dc.GetTextExtent(fitted).cx, 60);
    EXPECT_EQ(CEnTabCtrl::FitText(&dc, "EQ", 60), "EQ");
    EXPECT_EQ(CEnTabCtrl::FitText(&dc, "输出通道设置", 30).Right(3), "...") << "cut between whole characters";
}

}  // namespace
