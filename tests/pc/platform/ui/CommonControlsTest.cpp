// Progress bar, tab control and list view: values, notices in order, vetoes.
#include "afx/CommonControls.h"
#include "ControlTestSupport.h"

using namespace ui::test;

namespace {

using ProgressBars = ControlTest;
using Tabs = ControlTest;

// Checks the bar's arithmetic and its fill. PBM_SETPOS returns the position before the call, so
// its return values double as checks on the previous step.
TEST_F(ProgressBars, PositionRangeStepAndLook)
{
    HWND bar = make(PROGRESS_CLASS, "", PBS_SMOOTH, {20, 20, 222, 40}, 901);
    // This message takes the lower limit in wParam and the upper one in lParam; 0 to 200 makes
    // position 100 half of the bar.
    SendMessage(bar, PBM_SETRANGE32, 0, 200);
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 100, 0), 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 100);
    env.pump();
    const QImage shot = env.snapshot(bar);
    // The bar is about 200 wide and half full, so x = 50 is well inside the filled part and x =
    // 150 well outside.
    EXPECT_EQ(shot.pixel(50, 10) & 0xFFFFFF, ui::ctl::SysColour(COLOR_HIGHLIGHT).rgb() & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(150, 10) & 0xFFFFFF, ui::ctl::SysColour(COLOR_3DFACE).rgb() & 0xFFFFFF);
    // The returned 100 is the old position; the 500 itself is cut to the upper limit, as the next
    // line reads 200.
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 500, 0), 100);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 200);
    SendMessage(bar, PBM_SETPOS, 195, 0);
    EXPECT_EQ(SendMessage(bar, PBM_SETSTEP, 10, 0), 10);
    // 195 + 10 = 205 is past 200, so the bar starts over with what is left: 205 - 200 = 5. A step
    // does not stop at the end as PBM_SETPOS does.
    SendMessage(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 5) << "past the end it starts over";
    PBRANGE range;
    // The return value is one limit only, the upper one as wParam is FALSE; the structure receives
    // both.
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)), 200);
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(notices(), std::vector<Notice>{});
}

// Walks the selection 0, 2, 2 (refused), 1, 0. User input asks with TCN_SELCHANGING before it
// reports TCN_SELCHANGE; a change made by the program does neither.
TEST_F(Tabs, ClicksKeysAndTheVeto)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, RECT{20, 20, 320, 220}, CWnd::FromHandle(top), 902));
    for (const char* name : {"Input", "Output", "Mixer"}) tabs.InsertItem(tabs.GetItemCount(), name);
    env.pump();
    EXPECT_EQ(tabs.GetCurSel(), 0);
    RECT second;
    // Index 2 is the third tab, Mixer, despite the variable's name; the click goes to its centre.
    ASSERT_TRUE(tabs.GetItemRect(2, &second));
    notices();
    env.click(tabs, {(second.left + second.right) / 2, (second.top + second.bottom) / 2});
    env.pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{Ntf(902, TCN_SELCHANGING), Ntf(902, TCN_SELCHANGE), Ntf(902, NM_CLICK)}));
    EXPECT_EQ(tabs.GetCurSel(), 2);
    // A nonzero answer to TCN_SELCHANGING refuses the change. Other messages return nullopt and
    // are left to the fixture.
    react = [](UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == TCN_SELCHANGING) return 1;
        return std::nullopt;
    };
    env.pressKey(Qt::Key_Left);
    env.pump();
    // The key itself is still reported, but no TCN_SELCHANGE follows the refusal.
    EXPECT_EQ(notices(), (std::vector<Notice>{Ntf(902, TCN_KEYDOWN), Ntf(902, TCN_SELCHANGING)}));
    EXPECT_EQ(tabs.GetCurSel(), 2);
    // With the handler gone the same key goes through, from tab 2 to tab 1.
    react = nullptr;
    env.pressKey(Qt::Key_Left);
    env.pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{Ntf(902, TCN_KEYDOWN), Ntf(902, TCN_SELCHANGING), Ntf(902, TCN_SELCHANGE)}));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    // Returns the tab selected before, 1, and stays silent, as the empty list below shows.
    EXPECT_EQ(tabs.SetCurSel(0), 1);
    EXPECT_EQ(notices(), std::vector<Notice>{});
    // The display area and back.
    RECT area{0, 0, 300, 200};
    // FALSE turns the window rectangle into the area left for the pages, TRUE goes the other way,
    // so the two calls together must give back the top 0 and the right 300.
    tabs.AdjustRect(FALSE, &area);
    EXPECT_GT(area.top, 0);
    tabs.AdjustRect(TRUE, &area);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 300);
    char text[16] = {};
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // The size includes the terminating zero; "Output" needs 7 of the 16 bytes.
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_STREQ(text, "Output");
    tabs.DestroyWindow();
}

TEST_F(Tabs, OwnerDrawnTabsAreDrawnByTheOwnerOnePerTab)
{
    HWND tabs = make(WC_TABCONTROL, "", TCS_OWNERDRAWFIXED, {20, 20, 320, 120}, 904);
    for (const char* name : {"A", "B"}) {
        TCITEM item;
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<char*>(name);
        item.lParam = name[0];
        // Index 9 is past the end, so each tab is appended and the order stays A, B.
        SendMessage(tabs, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&item));
    }
    // Inserting may already have caused drawing. Clearing the log and invalidating the whole
    // control leaves exactly one full repaint to count.
    log.clear();
    InvalidateRect(tabs, nullptr, TRUE);
    env.pump();
    std::vector<Notice> drawn;
    for (const Notice& n : log)
        if (n.message == WM_DRAWITEM) drawn.push_back(n);
    // A was the first tab inserted and so is selected: its state has ODS_SELECTED in the high 16
    // bits, while B's state is 0.
    EXPECT_EQ(drawn, (std::vector<Notice>{{WM_DRAWITEM, 904, ODA_DRAWENTIRE | (ODS_SELECTED << 16)}, {WM_DRAWITEM, 904, ODA_DRAWENTIRE}}));
}

// A report list with two columns and five rows, whose owner logs each item change and can refuse
// it. State notices go to `changes`; the others are read with `notices()`.
struct ListViewFixture : ControlTest {
    CListCtrl list;
    std::vector<std::pair<UINT, int>> changes;  // (code, row) of the state notices
    bool vetoChanging = false;

    ListViewFixture()
    {
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, RECT{20, 20, 320, 220},
                                CWnd::FromHandle(top), 903));
        list.InsertColumn(0, "Channel", LVCFMT_LEFT, 100);
        list.InsertColumn(1, "Gain", LVCFMT_RIGHT, 80);
        // Row i is labelled from 1 but its gain counts from 0: row 3 reads CH4 and 3 dB.
        for (int i = 0; i < 5; ++i) {
            list.InsertItem(i, ("CH" + std::to_string(i + 1)).c_str());
            list.SetItemText(i, 1, (std::to_string(i) + " dB").c_str());
        }
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        react = [this](UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(l);
            // The message is tested first, so `nm` is followed only for WM_NOTIFY; for other
            // messages lParam need not be a pointer to a notice at all.
            if (m != WM_NOTIFY || (nm->hdr.code != LVN_ITEMCHANGING && nm->hdr.code != LVN_ITEMCHANGED)) return std::nullopt;
            changes.emplace_back(nm->hdr.code, nm->iItem);
            // The condition covers both tests, so 1 goes out only for LVN_ITEMCHANGING while the
            // veto is on. LVN_ITEMCHANGED is answered 0.
            return nm->hdr.code == LVN_ITEMCHANGING && vetoChanging ? 1 : 0;
        };
        env.pump();
        notices();
    }
    // The handler writes to `changes`, which is destroyed before the base fixture, so the list
    // window has to go while this object is still whole.
    ~ListViewFixture() override { list.DestroyWindow(); }
    // A client point inside the first column, halfway down the row.
    POINT row(int i)
    {
        RECT r;
        r.left = LVIR_BOUNDS;
        list.GetItemRect(i, &r, LVIR_BOUNDS);
        return {30, (r.top + r.bottom) / 2};
    }
};

using ListViewReport = ListViewFixture;

// Counts the notice pairs: one for the first click, which has no old selection to clear, and three
// when the selection moves from row 1 to row 3.
TEST_F(ListViewReport, ClicksChangeTheSelectionOneRowAtATime)
{
    EXPECT_EQ(list.GetItemText(3, 1), CString("3 dB"));
    env.click(list, row(1));
    env.pump();
    using C = std::vector<std::pair<UINT, int>>;
    EXPECT_EQ(changes, (C{{LVN_ITEMCHANGING, 1}, {LVN_ITEMCHANGED, 1}}));
    changes.clear();
    auto n = notices();
    EXPECT_EQ(n.front(), Ntf(903, NM_SETFOCUS));
    EXPECT_EQ(n.back(), Ntf(903, NM_CLICK));
    env.click(list, row(3));
    env.pump();
    // Row 1 loses the selection, then the focus, then row 3 gets both.
    EXPECT_EQ(changes, (C{{LVN_ITEMCHANGING, 1}, {LVN_ITEMCHANGED, 1}, {LVN_ITEMCHANGING, 1}, {LVN_ITEMCHANGED, 1},
                          {LVN_ITEMCHANGING, 3}, {LVN_ITEMCHANGED, 3}}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    POSITION pos = list.GetFirstSelectedItemPosition();
    EXPECT_EQ(list.GetNextSelectedItem(pos), 3);
    // The position is advanced by the call above and becomes null after the last selected row,
    // which ends the usual loop.
    EXPECT_EQ(pos, nullptr);
    changes.clear();
    // From here each LVN_ITEMCHANGING is refused, beginning with the one that would take the
    // selection from row 3.
    vetoChanging = true;
    env.click(list, row(4));
    env.pump();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3) << "the owner kept the old selection";
    vetoChanging = false;
    notices();
    // The refused click left the focus on row 3 too, so Down leads to row 4.
    env.pressKey(Qt::Key_Down);
    env.pump();
    EXPECT_EQ(notices().front(), Ntf(903, LVN_KEYDOWN));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 4);
}

// The header is a child window with its own messages; what it reports must match the columns the
// fixture inserted through the list.
TEST_F(ListViewReport, TheHeaderChildAnswersForTheColumns)
{
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetDlgCtrlID(), 0);
    EXPECT_EQ(header->GetItemCount(), 2);
    char title[8] = {};
    HDITEM item;
    item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
    item.pszText = title;
    item.cchTextMax = sizeof title;
    ASSERT_TRUE(header->GetItem(1, &item));
    EXPECT_EQ(item.cxy, 80);
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
    EXPECT_STREQ(title, "Gain");
    // Three bytes hold two characters and the zero, so Channel is cut to Ch. `title` still holds
    // Gain from before, which shows that it was rewritten.
    item.cchTextMax = 3;  // a short buffer gets a cut, terminated title
    ASSERT_TRUE(header->GetItem(0, &item));
    EXPECT_STREQ(title, "Ch");
    list.SetColumnWidth(0, 120);
    // Only the width is asked for now, so the text buffer and its size no longer matter.
    item.mask = HDI_WIDTH;
    header->GetItem(0, &item);
    EXPECT_EQ(item.cxy, 120);
}

TEST_F(ListViewReport, HeaderDoubleClickAndDeletion)
{
    // A point 5 below the top edge is in the header, and x = 150 falls into the second column,
    // which runs from 100 to 180.
    env.click(list, {150, 5});
    env.pump();
    EXPECT_EQ(notices(), (std::vector<Notice>{Ntf(903, LVN_COLUMNCLICK)})) << "the header takes no focus";
    // Two clicks on one row with no time between them make a double click. Only the presence of
    // NM_DBLCLK is checked, as selection and focus add notices of their own.
    env.click(list, row(2));
    env.click(list, row(2));
    env.pump();
    auto n = notices();
    EXPECT_NE(std::find(n.begin(), n.end(), Ntf(903, NM_DBLCLK)), n.end());
    list.DeleteItem(0);
    EXPECT_EQ(notices(), (std::vector<Notice>{Ntf(903, LVN_DELETEITEM)}));
    EXPECT_EQ(list.GetItemCount(), 4);
    // Four rows are left after the single deletion: one notice for the whole, then one for each
    // row.
    list.DeleteAllItems();
    EXPECT_EQ(notices(), (std::vector<Notice>{Ntf(903, LVN_DELETEALLITEMS), Ntf(903, LVN_DELETEITEM), Ntf(903, LVN_DELETEITEM),
                                              Ntf(903, LVN_DELETEITEM), Ntf(903, LVN_DELETEITEM)}));
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
}

}  // namespace
