// The combo button: where its list opens and how high, hover selection, one select message per
// pick or wheel step, the list closing by a second click or a click elsewhere, every item's text
// whole in the list, and its pictures.
#include "SkinTestKit.h"

#include "ComBoxBtn.h"
#include "ControlMessages.h"

using namespace skin_test;

namespace {

constexpr UINT kId = 2570;
// Handed to CreateDropList and expected back as the wParam of each WM_DROPLIST_SELECT; the lParam
// carries the index of the item.
constexpr int kTag = 7;
constexpr UINT kNormal = 240, kHover = 241;  // 80 x 20

// Fixture for a combo button on a recording parent, with a plain button beside it to take clicks
// and focus. Input goes in through env, and env.pump() lets posted messages arrive before a test
// reads the parent's log. make() must run first, except where a test wants a combo without its
// drop window.
class ComboButtons : public ::testing::Test {
public:
    // Declared first, so it is built before the windows and destroyed after them; the parent
    // likewise outlives its two controls.
    ui::test::UiTestEnv env;
    CTestParent parent;
    CComBoxBtn combo;
    CButton other;

    void make(POINT parentAt = {100, 100})
    {
        parent.Make({parentAt.x, parentAt.y, parentAt.x + 300, parentAt.y + 200});
        // Created 100 x 30, but the button ends up at the 80 x 20 of its picture, and the list
        // tests count on that width.
        ASSERT_TRUE(MakeControl(combo, parent, WC_BUTTON, "", BS_PUSHBUTTON, {20, 20, 120, 50}, kId));
        // Starts at x 150, clear of the open list, which hangs from x 20 to 100, so a click on it
        // never lands in the list.
        ASSERT_TRUE(MakeControl(other, parent, WC_BUTTON, "Other", BS_PUSHBUTTON, {150, 100, 250, 130}, kId + 1));
        combo.SetBitmaps(kNormal, kHover);
        ASSERT_TRUE(combo.CreateDropList(&parent, kTag));
        env.pump();
    }
    // Replaces the items. From two items on, the first is selected, so after fill(3) the wheel
    // starts from index 0.
    void fill(int n)
    {
        combo.ResetContent();
        for (int i = 0; i < n; ++i) combo.AddString(FormatString("Item %d", i).GetString());
    }
    HWND drop() { return combo.GetDropWnd()->GetSafeHwnd(); }
    HWND list() { return combo.GetDropWnd()->GetListBox()->GetSafeHwnd(); }
    // In screen coordinates, like buttonRect(), so the two can be compared directly.
    CRect dropRect()
    {
        CRect r;
        ::GetWindowRect(drop(), &r);
        return r;
    }
    CRect buttonRect()
    {
        CRect r;
        combo.GetWindowRect(&r);
        return r;
    }
    // Needs a closed list, because the same click on an open one closes it. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    void open()
    {
        env.mouseMove(combo, {10, 10});
        env.click(combo, {10, 10});
        env.pump();
        ASSERT_TRUE(::IsWindowVisible(drop()));
    }
    // Returns the select messages so far and empties the whole log, so the next call sees only
    // what came after this one.
    std::vector<Received> selects()
    {
        auto out = parent.Take(WM_DROPLIST_SELECT);
        parent.log.clear();
        return out;
    }
    std::string caption()
    {
        CString text;
        combo.GetWindowText(text);
        return text.GetString();
    }
};

TEST_F(ComboButtons, ListOpensBelowTheButtonWithItsHeightCapped)
{
    make();
    struct Case {
        int items;
        int height;
    };
    // Rows are 14 pixels high: 3 items give 42 and 9 give 126, while 10 would need 140 and are
    // held at 130. An empty list also takes the full 130.
    const Case cases[] = {{3, 42}, {20, 130}, {0, 130}, {9, 126}, {10, 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        fill(c.items);
        open();
        const CRect b = buttonRect();
        // The list overlaps the button's last pixel row, hence bottom - 1 at the top, and is as
        // wide as the 80 pixel picture.
        EXPECT_EQ(dropRect(), CRect(b.left, b.bottom - 1, b.left + 80, b.bottom + c.height));
        env.advance(1000);           // not a double click
        env.click(combo, {10, 10});  // a second click closes it
        env.pump();
        EXPECT_FALSE(::IsWindowVisible(drop()));
        env.advance(1000);
    }
    fill(20);
    open();
    // Twenty rows need 280 pixels and only 130 show, so the list must scroll.
    EXPECT_TRUE(::GetWindowLongPtr(list(), GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ComboButtons, ListOpensAboveNearTheBottomOfTheWorkArea)
{
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Puts the button's lower edge about 60 pixels above the end of the work area, too little for
    // the 70 pixels of five items.
    make({100, work.bottom - 100});
    fill(5);
    open();
    const CRect b = buttonRect();
    // Checks the premise: if the list did fit below, the test would prove nothing about opening
    // above.
    ASSERT_GT(b.bottom + 70, work.bottom);
    EXPECT_EQ(dropRect(), CRect(b.left, b.top - 70, b.left + 80, b.top));
}

TEST_F(ComboButtons, SelectionFromItemsAndSetCurSel)
{
    make();
    combo.AddString("Only");
    EXPECT_EQ(combo.GetCurSel(), LB_ERR) << "one item: nothing selected";
    combo.AddString("Second");
    EXPECT_EQ(combo.GetCurSel(), 0) << "two items: the first";
    // The ampersand must come back in the caption as it is, neither dropped nor doubled.
    combo.AddString("FL-M&T");
    combo.SetCurSel(2);
    EXPECT_EQ(caption(), "FL-M&T");
    EXPECT_EQ(combo.GetCurSel(), 2);
    // A posted message would still be waiting in the queue; without the pump the check below would
    // pass even if one had been sent.
    env.pump();
    EXPECT_TRUE(selects().empty()) << "SetCurSel tells no one";
}

TEST_F(ComboButtons, HoverSelectsAndAPickPostsOnce)
{
    make();
    fill(5);
    open();
    // Five pixels into row 2, which covers y 28 to 41.
    env.mouseMove(list(), {20, 2 * 14 + 5});
    env.pump();
    EXPECT_EQ(combo.GetCurSel(), 2) << "the item under the pointer";
    EXPECT_TRUE(selects().empty());
    env.mouseMove(list(), {20, 3 * 14 + 5});
    env.pump();
    EXPECT_EQ(combo.GetCurSel(), 3);

    // Hovering left row 3 selected, so an index of 2 in the message shows that the click itself
    // decides the pick.
    env.click(list(), {20, 2 * 14 + 5});
    env.pump();
    const auto posted = selects();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(kTag));
    EXPECT_EQ(posted[0].lParam, 2);
    EXPECT_FALSE(::IsWindowVisible(drop()));
    EXPECT_EQ(caption(), "Item 2");

    // A keyboard change while the pointer is away from the list takes the pick back.
    env.mouseMove(parent, {280, 180});
    env.pump();
    ::SendMessage(list(), LB_SETCURSEL, 4, 0);
    ::SendMessage(drop(), WM_COMMAND, MAKEWPARAM(CDropListBox::kId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list()));
    // LB_SETCURSEL raises no notice of its own, which is why LBN_SELCHANGE is sent by hand above.
    // The selection must return from 4 to the picked 2, with no message.
    env.pump();
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_TRUE(selects().empty());
}

TEST_F(ComboButtons, EachWheelStepPostsOnce)
{
    make();
    fill(3);
    combo.SetFocus();
    env.pump();
    struct Step {
        int delta;
        int expected;  // index posted, -1 none
    };
    // From index 0, a full notch of -120 goes to 1. The two halves of -60 add up to one step, so
    // only the second posts. At either end the index stays put but a message is still posted: -120
    // at 2 posts 2 again, and 240 from 1 posts a single 0.
    const Step steps[] = {{-120, 1}, {-60, -1}, {-60, 2}, {-120, 2}, {120, 1}, {240, 0}, {120, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.delta);
        env.wheel(combo, {10, 10}, s.delta);
        env.pump();
        const auto posted = selects();
        if (s.expected < 0) {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(kTag));
        EXPECT_EQ(posted[0].lParam, s.expected);
        EXPECT_EQ(combo.GetCurSel(), s.expected);
    }
    fill(0);
    env.wheel(combo, {10, 10}, -120);
    env.pump();
    EXPECT_TRUE(selects().empty()) << "an empty list posts nothing";
}

TEST_F(ComboButtons, ListHidesWhenItLosesTheFocus)
{
    make();
    fill(4);
    combo.SetHoverFocus(TRUE);
    open();
    // A fresh move while the list is open, since hover focus acts on pointer movement over the
    // button.
    env.mouseMove(combo, {12, 12});
    env.pump();
    EXPECT_EQ(::GetFocus(), list()) << "hover focus gives the list the keyboard";
    other.SetFocus();
    env.pump();
    EXPECT_FALSE(::IsWindowVisible(drop()));
}

TEST_F(ComboButtons, ASecondClickOrAClickElsewhereClosesTheList)
{
    make();
    fill(4);
    struct Case {
        const char* name;
        BOOL hoverFocus;
        bool onButton;  // the closing click: on the button again, or on another control
    };
    // Both ways of closing, each with hover focus off and on, as that setting changes how the
    // keyboard focus moves.
    const Case cases[] = {{"button", FALSE, true}, {"button, hover focus", TRUE, true},
                          {"elsewhere", FALSE, false}, {"elsewhere, hover focus", TRUE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        combo.SetHoverFocus(c.hoverFocus);
        env.advance(1000);  // no click of a case makes a double click with the one before
        open();
        env.mouseMove(combo, {14, 12});  // the pointer rests on the button (hover focus acts here)
        env.pump();
        EXPECT_EQ(::GetFocus(), list()) << "the open list has the keyboard";
        env.advance(1000);
        if (c.onButton) env.click(combo, {14, 12});
        else env.click(other, {10, 10});
        env.pump();
        EXPECT_FALSE(::IsWindowVisible(drop()));
        env.advance(1000);
        // However the list was closed, the button must know it is closed. If it still took the
        // list for open, this click would be spent on closing and open() would fail.
        open();  // and the next click opens it again
        env.advance(1000);
        env.click(combo, {14, 12});
        env.pump();
        EXPECT_FALSE(::IsWindowVisible(drop()));
    }
    // Nothing was taken from the log during the loop, so this covers all four cases.
    EXPECT_TRUE(selects().empty()) << "closing picks nothing";
}

// Each item's picture holds its whole text, underscores too: as high as the text drawn alone.
TEST_F(ComboButtons, EveryItemShowsItsWholeText)
{
    make();
    const char* const items[] = {"Bessel", "Link_Ril", "Butter_W", "Link_Ril", "Bessel"};
    combo.ResetContent();
    for (const char* item : items) combo.AddString(item);
    open();
    // Takes the pointer off the button and the list, so that no hover affects the picture.
    env.mouseMove(parent, {280, 180});
    env.pump();
    const QImage shown = env.snapshot(list());
    CDropListBox* box = combo.GetDropWnd()->GetListBox();
    const int height = box->GetItemHeight(0);

    // The texts alone on the parent, in the list's font, with room around them.
    const QRgb grey = Rgb(RGB(50, 50, 50));
    // Returns the height in pixels of the text drawn with nothing to cut it off. The fill wipes
    // the text of the previous call, and DT_NOPREFIX keeps an ampersand as a character.
    auto alone = [&](const char* text) {
        CClientDC dc(&parent);
        const CRect area(0, 0, 200, 60);
        dc.FillSolidRect(&area, RGB(50, 50, 50));
        CFont* old = dc.SelectObject(box->GetFont());
        dc.SetTextColor(RGB(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        CRect r = area;
        dc.DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The font belongs to the list box, so it must leave the device context before that is
        // destroyed.
        dc.SelectObject(old);
        return Ink(env.snapshot(parent).copy(0, 0, 200, 60), grey).height();
    };
    for (int i = 0; i < int(std::size(items)); ++i) {
        SCOPED_TRACE(items[i]);
        const QImage item = shown.copy(0, i * height, shown.width(), height);
        // Each row is measured against its own background, taken from its top edge, because the
        // selected row may be painted in another colour.
        const int ink = Ink(item, item.pixel(1, 0)).height();
        EXPECT_EQ(ink, alone(items[i]));
    }
    // Guards the loop above: if the underscore added no rows in this font, equal heights would not
    // show that it is drawn.
    EXPECT_GT(alone("Link_Ril"), alone("Link Ril")) << "the underscore adds rows below the letters";
    env.saveSnapshots("combo-list-items");
}

// Items added after the list was drawn (their records move) are picked as any other.
TEST_F(ComboButtons, ItemsAddedAfterTheListWasDrawnArePicked)
{
    make();
    fill(2);
    open();
    env.advance(1000);
    env.click(combo, {10, 10});
    env.pump();
    ASSERT_FALSE(::IsWindowVisible(drop()));
    // Adds to the two drawn items instead of calling fill(), which would reset the list and lose
    // the case under test.
    for (int i = 2; i < 40; ++i) combo.AddString(FormatString("Item %d", i).GetString());
    env.advance(1000);
    open();
    env.mouseMove(list(), {20, 14 + 5});
    env.click(list(), {20, 14 + 5});
    env.pump();
    const auto posted = selects();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].lParam, 1);
    EXPECT_EQ(caption(), "Item 1");
}

TEST_F(ComboButtons, CreateDropListAgainKeepsItsWindow)
{
    make();
    HWND first = drop();
    EXPECT_TRUE(combo.CreateDropList(&parent, kTag + 1));
    EXPECT_EQ(drop(), first);
    fill(2);
    combo.SetFocus();
    // Moves from index 0 to 1, and the message shows which tag is in use: 7 from make(), not the 8
    // of the second call.
    env.wheel(combo, {10, 10}, -120);
    env.pump();
    const auto posted = selects();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(kTag)) << "the first tag stays";
}

TEST_F(ComboButtons, WithoutADropWindowTheListCallsDoNothing)
{
    // Does not use make(), since that would create the drop window.
    parent.Make({100, 100, 400, 300});
    ASSERT_TRUE(MakeControl(combo, parent, WC_BUTTON, "", BS_PUSHBUTTON, {20, 20, 120, 50}, kId));
    combo.AddString("A");
    combo.AddString("B");
    combo.SetCurSel(1);
    EXPECT_EQ(combo.GetCurSel(), LB_ERR);
    env.click(combo, {5, 5});
    combo.SetFocus();
    env.wheel(combo, {5, 5}, -120);
    env.pump();
    EXPECT_TRUE(selects().empty());
}

TEST_F(ComboButtons, PicturesAndCaption)
{
    make();
    fill(2);
    combo.SetCurSel(1);
    env.mouseMove(parent, {280, 180});
    env.pump();
    const QImage normal = env.snapshot(combo);
    EXPECT_EQ(normal.size(), QSize(80, 20)) << "sized to its bitmap";
    // Well below a full match, because the caption covers part of the picture.
    EXPECT_GT(Likeness(normal, SkinBitmap(kNormal)), 0.7) << "the normal picture under the caption";
    // A corner pixel the caption does not reach must match exactly; the mask drops the alpha byte.
    EXPECT_EQ(normal.pixel(1, 1) & 0xFFFFFF, SkinBitmap(kNormal).pixel(1, 1) & 0xFFFFFF);
    EXPECT_FALSE(Ink(normal, SkinBitmap(kNormal).pixel(40, 2)).isEmpty());
    env.mouseMove(combo, {10, 10});
    env.pump();
    EXPECT_EQ(env.pixel(combo, {1, 1}), SkinBitmap(kHover).pixel(1, 1) & 0xFFFFFF);
    // The caption (left of the arrow) is white on the dark picture.
    int light = 0;
    const QImage hover = env.snapshot(combo);
    for (int y = 0; y < hover.height(); ++y)
        for (int x = 0; x < 60; ++x)
            if (qGray(hover.pixel(x, y)) > 200) ++light;
    EXPECT_GT(light, 10) << "white caption";
}

}  // namespace
