// The list box: notices for presses, releases, double clicks, keys and the wheel; owner-drawn
// items; the bar in its frame that shows when the items do not fit.
#include "ControlTestSupport.h"

using namespace ui::test;

namespace {

constexpr UINT kId = 501;

// Makes list boxes with a known number of items and finds points on them, so that the tests need
// not know the height of an item.
struct ListBoxes : ControlTest {
    HWND list(DWORD style, int items, int height = 80)
    {
        HWND h = make(WC_LISTBOX, "", style | WS_BORDER, {20, 20, 180, 20 + height}, kId);
        // The temporary string lives until the end of the statement, and SendMessage returns only
        // after the list has handled it.
        for (int i = 0; i < items; ++i) SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
        env.pump();
        // The result is dropped on purpose: it empties the log, so a test sees only the notices
        // its own input causes.
        notices();
        return h;
    }
    // The middle of item i (its rectangle from the list itself).
    POINT at(HWND h, int i)
    {
        RECT r{};
        SendMessage(h, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(ListBoxes, NotificationTable)
{
    // One row: the selection to start from, the input, and the notices and selection expected
    // after it. A selection of -1 means none.
    struct Case {
        const char* what;
        DWORD style;
        int startSel;
        std::function<void(ListBoxes&, HWND)> input;
        std::vector<Notice> expected;
        int sel;
    };
    // Together the rows show that a press selects at once but the notice waits for the release,
    // that setting the selection by message is silent, and that the focus notice does not depend
    // on LBS_NOTIFY.
    const Case cases[] = {
        {"press and release on an item", LBS_NOTIFY, -1, [](ListBoxes& t, HWND h) { t.env.click(h, t.at(h, 1)); },
         {Cmd(kId, LBN_SETFOCUS), Cmd(kId, LBN_SELCHANGE)}, 1},
        {"release on the item already selected still notifies", LBS_NOTIFY, 1, [](ListBoxes& t, HWND h) { t.env.click(h, t.at(h, 1)); },
         {Cmd(kId, LBN_SETFOCUS), Cmd(kId, LBN_SELCHANGE)}, 1},
        {"press alone selects without a notice", LBS_NOTIFY, -1, [](ListBoxes& t, HWND h) { t.env.mouseDown(h, t.at(h, 2)); },
         {Cmd(kId, LBN_SETFOCUS)}, 2},
        {"drag from item 0 to item 2", LBS_NOTIFY, -1,
         [](ListBoxes& t, HWND h) {
             // The selection follows the pointer over items 0, 1 and 2, but only the release sends
             // a notice, so there is one and not three.
             t.env.mouseDown(h, t.at(h, 0));
             t.env.mouseMove(h, t.at(h, 1));
             t.env.mouseMove(h, t.at(h, 2));
             t.env.mouseUp(h, t.at(h, 2));
         },
         {Cmd(kId, LBN_SETFOCUS), Cmd(kId, LBN_SELCHANGE)}, 2},
        {"press below the last item", LBS_NOTIFY, -1, [](ListBoxes& t, HWND h) { t.env.click(h, {10, 70}); },
         {Cmd(kId, LBN_SETFOCUS)}, -1},
        {"double click", LBS_NOTIFY, -1,
         [](ListBoxes& t, HWND h) {
             // The first click gives the focus and a selection notice. The second press gives
             // LBN_DBLCLK, and its release notifies once more.
             t.env.click(h, t.at(h, 1));
             t.env.click(h, t.at(h, 1));
         },
         {Cmd(kId, LBN_SETFOCUS), Cmd(kId, LBN_SELCHANGE), Cmd(kId, LBN_DBLCLK), Cmd(kId, LBN_SELCHANGE)}, 1},
        {"keys move the selection", LBS_NOTIFY, 1,
         [](ListBoxes& t, HWND h) {
             // Down goes from item 1 to 2 and End to 3, the last of four. The second End changes
             // nothing and so sends no third notice.
             SetFocus(h);
             t.env.pressKey(Qt::Key_Down);
             t.env.pressKey(Qt::Key_End);
             t.env.pressKey(Qt::Key_End);
         },
         {Cmd(kId, LBN_SETFOCUS), Cmd(kId, LBN_SELCHANGE), Cmd(kId, LBN_SELCHANGE)}, 3},
        {"a letter finds the next item", LBS_NOTIFY, -1,
         [](ListBoxes& t, HWND h) {
             // The items all start with "i", so the search from no selection stops at item 0.
             SetFocus(h);
             t.env.pressKey(Qt::Key_I, "i");
         },
         {Cmd(kId, LBN_SETFOCUS), Cmd(kId, LBN_SELCHANGE)}, 0},
        {"wheel scrolls without a notice", LBS_NOTIFY, 0, [](ListBoxes& t, HWND h) { t.env.wheel(h, {10, 10}, -120); }, {}, 0},
        {"without LBS_NOTIFY only the focus notices", 0, -1, [](ListBoxes& t, HWND h) { t.env.click(h, t.at(h, 1)); },
         {Cmd(kId, LBN_SETFOCUS)}, 1},
        {"selection set by message", LBS_NOTIFY, -1, [](ListBoxes&, HWND h) { SendMessage(h, LB_SETCURSEL, 3, 0); }, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND h = list(c.style, 4);
        // This sends no notice, so the starting selection does not disturb the expected list.
        SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(c.startSel), 0);
        c.input(*this, h);
        env.pump();
        EXPECT_EQ(notices(), c.expected);
        EXPECT_EQ(SendMessage(h, LB_GETCURSEL, 0, 0), c.sel);
        // The list holds the capture while the button is down, and only one row leaves it down.
        // The std::string makes this a comparison of the text and not of two pointers.
        EXPECT_EQ(GetCapture(), c.what == std::string("press alone selects without a notice") ? h : nullptr);
        // Each row gets a new list, so neither focus nor scroll position carries over.
        DestroyWindow(h);
        env.pump();
    }
}

TEST_F(ListBoxes, StringsDataAndSearch)
{
    // Sorting ignores case, so the order is Alpha, bravo, charlie, delta; the indexes below count
    // on it.
    HWND h = list(LBS_SORT, 0);
    for (const char* s : {"delta", "Alpha", "charlie", "bravo"}) SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    char buffer[32] = {};
    SendMessage(h, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, "Alpha");
    // -1 starts the search at the first item. LB_FINDSTRING matches a beginning without regard to
    // case, so "CH" finds charlie at 2, while the exact search needs the whole string.
    EXPECT_EQ(SendMessage(h, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CH")), 2);
    EXPECT_EQ(SendMessage(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ch")), LB_ERR);
    EXPECT_EQ(SendMessage(h, LB_SETITEMDATA, 3, 77), LB_OKAY);
    EXPECT_EQ(SendMessage(h, LB_GETITEMDATA, 3, 0), 77);
    // An index past the end gives an error and is not moved to the last item.
    EXPECT_EQ(SendMessage(h, LB_GETTEXTLEN, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 9, 0), LB_ERR);
    // The answer is the number of items left, 4 - 1 = 3.
    EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(h, LB_GETCOUNT, 0, 0), 3);
}

TEST_F(ListBoxes, OwnerDrawnItemsAreMeasuredOnceAndDrawnWithTheirState)
{
    int measured = 0;
    react = [&](UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return std::nullopt; };
    // The earlier handler is copied into the capture before it is replaced, so the other messages
    // still reach it and the log keeps working.
    top.onMessage = [&, previous = top.onMessage](HWND w, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            EXPECT_EQ(mis->CtlType, ODT_LISTBOX);
            mis->itemHeight = 20;
            ++measured;
            return TRUE;
        }
        return previous(w, m, wp, lp);
    };
    // The list asks for the item height while it is being created, so the handler above has to be
    // in place first.
    HWND h = make(WC_LISTBOX, "", LBS_OWNERDRAWFIXED | LBS_NOTIFY, {20, 20, 180, 100}, kId);
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(SendMessage(h, LB_GETITEMHEIGHT, 0, 0), 20);
    // Without LBS_HASSTRINGS the list keeps the lParam itself as the item's data: 100, 101 and
    // 102.
    for (int i = 0; i < 3; ++i) SendMessage(h, LB_ADDSTRING, 0, 100 + i);  // item data, not strings
    SendMessage(h, LB_SETCURSEL, 1, 0);
    // Drops what was logged so far, so that only the painting done by the pump is looked at.
    log.clear();
    env.pump();
    std::vector<Notice> drawn;
    for (const Notice& n : log)
        if (n.message == WM_DRAWITEM) drawn.push_back(n);
    // One drawing per item, from top to bottom; three items of 20 fit into the height of 80. The
    // last value holds the action in its low word and the state in its high word, and only item 1
    // is selected.
    EXPECT_EQ(drawn, (std::vector<Notice>{{WM_DRAWITEM, kId, ODA_DRAWENTIRE}, {WM_DRAWITEM, kId, ODA_DRAWENTIRE | (ODS_SELECTED << 16)},
                                          {WM_DRAWITEM, kId, ODA_DRAWENTIRE}}));
    EXPECT_EQ(SendMessage(h, LB_GETITEMDATA, 2, 0), 102);
    // With no strings to compare, the search looks for the item data, and 101 belongs to item 1.
    EXPECT_EQ(SendMessage(h, LB_FINDSTRING, static_cast<WPARAM>(-1), 101), 1);
}

TEST_F(ListBoxes, BarShowsWhenTheItemsDoNotFitAndScrollsTheList)
{
    HWND few = list(WS_VSCROLL | LBS_NOTIFY, 3);
    // The style was asked for, but the bit is set only while the bar is showing.
    EXPECT_FALSE(GetWindowLongPtr(few, GWL_STYLE) & WS_VSCROLL);
    DestroyWindow(few);
    HWND many = list(WS_VSCROLL | LBS_NOTIFY, 20);
    ASSERT_TRUE(GetWindowLongPtr(many, GWL_STYLE) & WS_VSCROLL);
    RECT client;
    GetClientRect(many, &client);
    EXPECT_EQ(SendMessage(many, LB_GETTOPINDEX, 0, 0), 0);
    // The lower arrow of the bar, just right of the client area.
    POINT arrow{client.right + 5, client.bottom - 5};
    env.click(many, arrow);
    env.pump();
    EXPECT_EQ(SendMessage(many, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(many, SB_VERT), 1);
    // Scrolling with the bar sends no selection notice; the only one comes from the click giving
    // the list the focus.
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(kId, LBN_SETFOCUS)}));
    SendMessage(many, LB_SETCURSEL, 19, 0);
    EXPECT_GT(SendMessage(many, LB_GETTOPINDEX, 0, 0), 10) << "the selection is scrolled into view";
    SendMessage(many, LB_RESETCONTENT, 0, 0);
    env.pump();
    // Emptying the list takes the bar away again, so its state follows the items in both
    // directions.
    EXPECT_FALSE(GetWindowLongPtr(many, GWL_STYLE) & WS_VSCROLL);
}

}  // namespace
