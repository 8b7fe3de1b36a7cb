// The drop-down list combo box: opening, picking, cancelling, keys and the wheel, where the list
// drops and what the parent hears in which order.
#include "ControlTestSupport.h"

using namespace ui::test;

namespace {

// Both combo boxes in the last test carry this id.
constexpr UINT kId = 601;

// `combo` is made by a member initialiser, which can use `top` and `env` because the base fixture
// is complete by then.
struct ComboBoxes : ControlTest {
    HWND combo = makeCombo(top, {20, 20, 160, 140});

    // Makes a box with three entries and leaves the notice list empty. Without CBS_SORT the
    // strings keep their order: Low is 0, Mid 1, High 2, and nothing is selected yet.
    HWND makeCombo(HWND parent, RECT r)
    {
        HWND h = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), nullptr, nullptr);
        EXPECT_TRUE(h);
        for (const char* s : {"Low", "Mid", "High"}) SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        env.pump();
        notices();
        return h;
    }
    // The list's item i, in the combo box's client coordinates (the list drops right below it).
    POINT item(int i) const
    {
        // The list starts at the bottom of the box, 1 is its border line, and h / 2 aims at the
        // middle of the row. With a box 20 high and rows of 16, item 2 is at y = 20 + 1 + 32 + 8 =
        // 61.
        RECT r;
        GetClientRect(combo, &r);
        const int h = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
        return {20, r.bottom + 1 + h * i + h / 2};
    }
    HWND listUnder(POINT clientOfCombo) const
    {
        // The parameter is a copy, so converting it in place leaves the caller's point alone.
        // WindowFromPoint needs screen coordinates.
        ClientToScreen(combo, &clientOfCombo);
        return WindowFromPoint(clientOfCombo);
    }
};

TEST_F(ComboBoxes, TheBoxIsOneFieldHighAndTheTemplateHeightIsTheDroppedHeight)
{
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 30);
    RECT dropped;
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // 140 - 20: the whole height given at creation, box included, is what the dropped control
    // covers, although the closed box is under 30 high.
    EXPECT_EQ(dropped.bottom - dropped.top, 120);
}

// Follows one pick from opening to closing, then repeats it on the same item to separate the
// notices about the choice from the one about a change.
TEST_F(ComboBoxes, PickingWithTheMouse)
{
    env.click(combo, {10, 5});
    env.pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, CBN_SETFOCUS), Cmd(kId, CBN_DROPDOWN)}));
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = listUnder(item(2));
    // The list is a window of its own, neither the box nor the parent, although the clicks below
    // are given in the box's coordinates.
    ASSERT_NE(list, combo);
    ASSERT_NE(list, static_cast<HWND>(top));
    EXPECT_EQ(GetActiveWindow(), static_cast<HWND>(top)) << "the list never takes the activation";
    env.click(combo, item(2));
    env.pump();
    // With the mouse, CBN_SELCHANGE comes last, after the list has closed. With the keyboard it
    // comes while the list is open, as the key test shows.
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, CBN_SELENDOK), Cmd(kId, CBN_CLOSEUP), Cmd(kId, CBN_SELCHANGE)}));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(textOf(combo), "High");
    EXPECT_FALSE(IsWindowVisible(list));
    // The same item again: no change, no CBN_SELCHANGE.
    env.click(combo, {10, 5});
    // The focus is already here, so this round brings no CBN_SETFOCUS either.
    env.click(combo, item(2));
    env.pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, CBN_DROPDOWN), Cmd(kId, CBN_SELENDOK), Cmd(kId, CBN_CLOSEUP)}));
}

// All the ways out must end alike: cancel, then close, item 0 still selected and the capture given
// back. The cases share one box, so each also shows that the one before left it usable.
TEST_F(ComboBoxes, CancellingKeepsTheOldSelection)
{
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    struct Case {
        const char* what;
        std::function<void(ComboBoxes&)> cancel;
    };
    const Case cases[] = {
        {"escape",
         [](ComboBoxes& t) {
             t.env.mouseMove(t.combo, t.item(1));  // hovering moves the highlight only
             t.env.pressKey(Qt::Key_Escape);
         }},
        {"a press outside the list", [](ComboBoxes& t) { t.env.click(t.top, {380, 280}); }},
        {"a press on the box again", [](ComboBoxes& t) { t.env.click(t.combo, {10, 5}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.click(combo, {10, 5});
        env.pump();
        // Drops the opening notices without comparing them: the first round has a CBN_SETFOCUS
        // that the later ones lack if the focus stayed.
        notices();
        c.cancel(*this);
        env.pump();
        EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, CBN_SELENDCANCEL), Cmd(kId, CBN_CLOSEUP)}));
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
        EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
        // The open list watches the mouse to notice presses outside it; a capture left behind
        // would swallow the parent's input.
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// Starts with no selection, so the first Down selects 0 and the second 1, Mid. One wheel notch of
// +120 goes back up to 0.
TEST_F(ComboBoxes, KeysAndWheelChangeTheClosedBox)
{
    SetFocus(combo);
    env.pump();
    notices();
    env.pressKey(Qt::Key_Down);
    env.pressKey(Qt::Key_Down);
    env.pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, CBN_SELCHANGE), Cmd(kId, CBN_SELCHANGE)}));
    EXPECT_EQ(textOf(combo), "Mid");
    env.wheel(combo, {10, 5}, 120);
    env.pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, CBN_SELCHANGE)}));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    // Setting the selection by message is silent.
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(notices(), std::vector<Notice>{});
    EXPECT_EQ(textOf(combo), "High");
    // Enter in the open list takes the highlighted item.
    env.pressKey(Qt::Key_F4);
    // Moves the highlight from 2 to 1, which already sends CBN_SELCHANGE. Enter therefore only
    // confirms and closes, without a second one.
    env.pressKey(Qt::Key_Up);
    env.pressKey(Qt::Key_Return, "\r");
    env.pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, CBN_DROPDOWN), Cmd(kId, CBN_SELCHANGE), Cmd(kId, CBN_SELENDOK), Cmd(kId, CBN_CLOSEUP)}));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
}

// The box lies so low that the list would not fit beneath it. The hit tests a few pixels above and
// below the box tell on which side it opened.
TEST_F(ComboBoxes, NearTheBottomOfTheWorkAreaTheListDropsAbove)
{
    SpyWindow low(nullptr, {100, 1000, 400, 1040}, WS_POPUP | WS_VISIBLE);
    env.pump();
    // A second box, in the low window; the fixture's own `combo` stays closed and plays no part.
    HWND c = makeCombo(low, {10, 10, 150, 200});
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    env.pump();
    RECT box;
    GetWindowRect(c, &box);
    POINT above{box.left + 10, box.top - 5}, below{box.left + 10, box.bottom + 5};
    const HWND atAbove = WindowFromPoint(above);
    // Not the parent and not the box, so the window just above must be the list; the check on the
    // point below then rules out that it covers both sides.
    EXPECT_NE(atAbove, static_cast<HWND>(low));
    EXPECT_NE(atAbove, c);
    EXPECT_NE(WindowFromPoint(below), atAbove);
    // Closes the list while its box still exists; `low` is destroyed at the end of the test.
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
