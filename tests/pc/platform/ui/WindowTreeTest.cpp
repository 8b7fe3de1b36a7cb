// The window tree: ids, creation and destruction order, styles and the client area, coordinates.
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "window/WindowSystem.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

// Checks the window system's bookkeeping: lookup by id, z-order, the order of destruction, client
// areas, coordinates, show states, ownership and properties. Each test builds its windows under or
// beside one visible pop-up that has no border or caption, so that window's client origin is its
// screen origin (200, 100) and the expected screen coordinates are plain sums. Most checks call
// the API and compare its answer, while the message checks read what the spy windows logged.
struct WindowTree : ::testing::Test {
    UiTestEnv env;
    SpyWindow top{nullptr, {200, 100, 600, 400}, WS_POPUP | WS_VISIBLE};
};

TEST_F(WindowTree, GetDlgItemGivesTheFirstChildInCreationOrder)
{
    SpyWindow first(top, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 77);
    SpyWindow second(top, {20, 0, 30, 10}, WS_CHILD | WS_VISIBLE, 77);
    // Raising the second window changes the z-order but not the creation order. GW_CHILD follows
    // the first, GetDlgItem the second, so the two calls must now give different windows.
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetDlgItem(top, 77), first.hwnd());
    EXPECT_EQ(GetWindow(top, GW_CHILD), second.hwnd());
    EXPECT_EQ(GetDlgCtrlID(first), 77);
    EXPECT_EQ(GetDlgItem(top, 78), nullptr);
}

TEST_F(WindowTree, CreationAndDestructionMessages)
{
    std::vector<std::pair<HWND, UINT>> order;
    // Attached only after creation: the creation messages are checked from the parent's log, while
    // destruction needs one list shared by both windows to show how their messages interleave.
    auto record = [&](SpyWindow& w) {
        w.onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_DESTROY || m == WM_NCDESTROY) order.emplace_back(h, m);
            return std::nullopt;
        };
    };
    auto* parent = new SpyWindow(top, {0, 0, 100, 100});
    auto* child = new SpyWindow(*parent, {0, 0, 10, 10});
    EXPECT_EQ(parent->messages({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    record(*parent);
    record(*child);
    // The handles are copied now because the comparisons below need them after the windows are
    // gone.
    const HWND p = parent->hwnd(), c = child->hwnd();
    DestroyWindow(p);
    // WM_DESTROY runs from the parent down, while its children still exist; WM_NCDESTROY runs from
    // the child up.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{p, WM_DESTROY}, {c, WM_DESTROY}, {c, WM_NCDESTROY}, {p, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(c));
    delete child;
    delete parent;
}

TEST_F(WindowTree, EdgesInsetTheClientArea)
{
    struct Case {
        DWORD style;
        DWORD exStyle;
        RECT client;
    };
    // Each window is 100 by 60, and an edge takes its width from both sides: a border of 1 leaves
    // 98 by 58. WS_CAPTION includes a frame of 3 and adds a caption of 19, so the height is 60 - 6
    // - 19 = 35. With WS_THICKFRAME the frame is 4, giving 60 - 8 - 19 = 33. The vertical scroll
    // bar takes 17 from the width only.
    const Case cases[] = {
        {WS_CHILD, 0, {0, 0, 100, 60}},
        {WS_CHILD | WS_BORDER, 0, {0, 0, 98, 58}},
        {WS_CHILD, WS_EX_CLIENTEDGE, {0, 0, 96, 56}},
        {WS_CHILD, WS_EX_STATICEDGE, {0, 0, 98, 58}},
        {WS_CHILD | WS_DLGFRAME, 0, {0, 0, 94, 54}},
        {WS_CHILD | WS_CAPTION, 0, {0, 0, 94, 35}},
        {WS_CHILD | WS_THICKFRAME | WS_CAPTION, 0, {0, 0, 92, 33}},
        {WS_CHILD | WS_VSCROLL, 0, {0, 0, 83, 60}},
    };
    for (const Case& c : cases) {
        SpyWindow w(top, {10, 20, 110, 80}, c.style | WS_VISIBLE, 0, c.exStyle);
        RECT r;
        GetClientRect(w, &r);
        EXPECT_EQ(CRect(r), CRect(c.client)) << std::hex << c.style << " " << c.exStyle;
        RECT outer;
        GetWindowRect(w, &outer);
        // Styles change the client area, never the outer rectangle: (10, 20) inside the pop-up at
        // (200, 100) is (210, 120) on the screen.
        EXPECT_EQ(CRect(outer), CRect(210, 120, 310, 180));
        RECT adjusted = c.client;
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
        // Only the size is compared, since the adjusted rectangle begins at negative coordinates;
        // with a border it runs from (-1, -1) to (99, 59).
        EXPECT_EQ(CRect(adjusted).Size(), CSize(100, 60));
    }
}

TEST_F(WindowTree, CoordinatesMapThroughNestedWindows)
{
    SpyWindow outer(top, {10, 20, 210, 220}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    SpyWindow inner(outer, {5, 6, 50, 60});
    POINT p{1, 2};
    ClientToScreen(inner, &p);
    // The terms are the pop-up's origin, the outer window's place, its border of 1, the inner
    // window's place and the point itself, giving (217, 129). The border counts because children
    // are placed from the client area.
    EXPECT_EQ(CPoint(p), CPoint(200 + 10 + 1 + 5 + 1, 100 + 20 + 1 + 6 + 2));
    ScreenToClient(top, &p);
    EXPECT_EQ(CPoint(p), CPoint(17, 29));
    POINT q{0, 0};
    MapWindowPoints(inner, outer, &q, 1);
    // Both sides are client coordinates here, so the outer window's border does not appear.
    EXPECT_EQ(CPoint(q), CPoint(5, 6));
    EXPECT_EQ(ChildWindowFromPoint(outer, POINT{10, 10}), inner.hwnd());
    // Where no child lies, the answer is the window itself, not null.
    EXPECT_EQ(ChildWindowFromPoint(outer, POINT{100, 100}), outer.hwnd());
}

TEST_F(WindowTree, ScreenWorkAreaAndMaximize)
{
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(CRect(work), CRect(0, 0, 1920, 1040));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    ShowWindow(top, SW_MAXIMIZE);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(CRect(r), CRect(work));
    EXPECT_TRUE(IsZoomed(top));
    ShowWindow(top, SW_RESTORE);
    GetWindowRect(top, &r);
    EXPECT_EQ(CRect(r), CRect(200, 100, 600, 400));
    ASSERT_TRUE(top.last(WM_SIZE));
    // WM_SIZE carries the client size, which equals the window's 400 by 300 because this pop-up
    // has no edges.
    EXPECT_EQ(top.last(WM_SIZE)->lParam, MAKELPARAM(400, 300));

    // Minimized from maximized, a restore maximizes again, and the next one gives the normal place.
    struct Step {
        int command;
        bool zoomed, iconic;
        CRect rect;
        WPARAM sizeKind;
    };
    // While minimized, the window reports the rectangle it had before, and IsZoomed is false even
    // when a restore will maximize it again. The order matters, as each step starts from the state
    // the previous one left.
    const Step steps[] = {
        {SW_MAXIMIZE, true, false, CRect(work), SIZE_MAXIMIZED},
        {SW_MINIMIZE, false, true, CRect(work), SIZE_MINIMIZED},
        {SW_RESTORE, true, false, CRect(work), SIZE_MAXIMIZED},
        {SW_RESTORE, false, false, CRect(200, 100, 600, 400), SIZE_RESTORED},
        {SW_MINIMIZE, false, true, CRect(200, 100, 600, 400), SIZE_MINIMIZED},
        {SW_RESTORE, false, false, CRect(200, 100, 600, 400), SIZE_RESTORED},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        ShowWindow(top, step.command);
        EXPECT_EQ(bool(IsZoomed(top)), step.zoomed);
        EXPECT_EQ(bool(IsIconic(top)), step.iconic);
        GetWindowRect(top, &r);
        EXPECT_EQ(CRect(r), step.rect);
        ASSERT_TRUE(top.last(WM_SIZE));
        EXPECT_EQ(top.last(WM_SIZE)->wParam, step.sizeKind);
    }
}

TEST_F(WindowTree, TopMostWindowsStayAboveTheOthers)
{
    SpyWindow floating(nullptr, {300, 150, 500, 300}, WS_POPUP | WS_VISIBLE, 0, WS_EX_TOPMOST);
    SpyWindow later(nullptr, {250, 120, 550, 350}, WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetTopWindow(nullptr), floating.hwnd()) << "a window made later goes below the top-most one";
    // The point (400, 200) lies in both of these windows and so shows which is on top; (260, 130)
    // lies in the later one but outside the floating one.
    EXPECT_EQ(WindowFromPoint(POINT{400, 200}), floating.hwnd());
    EXPECT_EQ(WindowFromPoint(POINT{260, 130}), later.hwnd());
    // HWND_TOP raises a window only among those of its own kind, so the floating one stays above.
    SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{400, 200}), floating.hwnd());
    SetWindowPos(floating, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Losing the top-most state leaves the floating window above the ordinary ones, so the later
    // window must be raised once more to cover it.
    SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{400, 200}), later.hwnd());
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
    SpyWindow child(top, {10, 10, 50, 50});
    EXPECT_EQ(WindowFromPoint(POINT{220, 120}), child.hwnd());
}

TEST_F(WindowTree, PropertiesAndRedrawSwitch)
{
    SpyWindow child(top, {0, 0, 50, 50});
    int a = 1, b = 2;
    EXPECT_TRUE(SetProp(child, "Slot", &a));
    EXPECT_TRUE(SetProp(child, "slot", &b));  // same name, any case
    // The second SetProp replaced the value under the one shared name, so a single RemoveProp
    // leaves nothing behind.
    EXPECT_EQ(GetProp(child, "SLOT"), &b);
    EXPECT_EQ(RemoveProp(child, "Slot"), &b);
    EXPECT_EQ(GetProp(child, "Slot"), nullptr);

    // The paint due from creation is dealt with and cleared first, so that it is not counted
    // below.
    env.pump();
    child.clear();
    SendMessage(child, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(child, nullptr, TRUE);
    env.pump();
    EXPECT_EQ(child.count(WM_PAINT), 0);
    SendMessage(child, WM_SETREDRAW, TRUE, 0);
    // Switching redraw back on does not ask for a paint by itself, so the window is invalidated
    // again.
    InvalidateRect(child, nullptr, TRUE);
    env.pump();
    EXPECT_EQ(child.count(WM_PAINT), 1);
}

TEST_F(WindowTree, OwnedWindowsKeepTheirOwnerAndGoFirst)
{
    SpyWindow owned(top, {250, 150, 350, 250}, WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top.hwnd());
    EXPECT_EQ(GetParent(owned), top.hwnd()) << "the owner stands in for the parent of a top-level window";
    QWidget* host = ui::HostWidgetOf(owned);
    // The host and its native window are dereferenced next, so the test must stop here if either
    // is absent.
    ASSERT_TRUE(host && host->windowHandle());
    // Qt passes the transient parent on to the window system, which is how the desktop learns of
    // the ownership.
    EXPECT_EQ(host->windowHandle()->transientParent(), ui::HostWidgetOf(top)->windowHandle());
    const HWND h = owned.hwnd();
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(h)) << "owned windows go with their owner";
}

// Handles are looked up many times in a paint, through a table of the windows found last: many
// more windows than that table has places, some of them gone, are each still found exactly.
TEST_F(WindowTree, EveryHandleFindsItsOwnWindowAmongThousands)
{
    std::vector<std::unique_ptr<SpyWindow>> windows;
    // Ids start at 1 because GetDlgCtrlID gives 0 for a window that no longer exists, which is how
    // the last loop tells the two apart.
    for (UINT id = 1; id <= 2500; ++id) {
        windows.push_back(std::make_unique<SpyWindow>(top, RECT{0, 0, 4, 4}, WS_CHILD, id));
        ASSERT_EQ(GetDlgCtrlID(windows.back()->hwnd()), static_cast<int>(id));
    }
    std::vector<HWND> handles;
    for (auto& w : windows) handles.push_back(w->hwnd());
    // Indexes 0, 3, 6 and so on go, 834 of the 2500, so each destroyed window has living
    // neighbours. A lookup that confused handles would return a neighbour's id instead of 0 or i +
    // 1.
    for (std::size_t i = 0; i < handles.size(); i += 3) DestroyWindow(handles[i]);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const bool gone = i % 3 == 0;
        ASSERT_EQ(IsWindow(handles[i]) != FALSE, !gone) << i;
        ASSERT_EQ(GetDlgCtrlID(handles[i]), gone ? 0 : static_cast<int>(i + 1)) << i;
    }
}

}  // namespace
