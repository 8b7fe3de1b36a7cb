// Update regions, paint order, clipping, and drawing outside the paint cycle.
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "window/DeviceContext.h"
#include "window/WindowSystem.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

// Written without an alpha byte: QColor::fromRgb ignores alpha and gives an opaque colour.
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kGrey = 0x808080;

struct Painting : ::testing::Test {
    UiTestEnv env;
    // 400 by 300 pixels and without a frame, so client coordinates start at the window's corner.
    SpyWindow top{nullptr, {50, 50, 450, 350}, WS_POPUP | WS_VISIBLE};
    std::vector<std::pair<HWND, UINT>> order;

    // Each spy logs only its own messages; this puts the paints and erases of several windows into
    // one sequence. Returning nullopt leaves the spy's normal handling in place.
    void record(SpyWindow& w)
    {
        w.onMessage = [this](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_PAINT || m == WM_ERASEBKGND) order.emplace_back(h, m);
            return std::nullopt;
        };
    }
    // The rectangle is far larger than any window here, so clipping alone decides which pixels
    // change. It only sets the colour for later paints and invalidates nothing.
    static void fill(SpyWindow& w, QRgb colour)
    {
        w.onPaint = [colour](QPainter& p) { p.fillRect(QRect(-1000, -1000, 4000, 4000), QColor::fromRgb(colour)); };
    }
};

TEST_F(Painting, ParentPaintsBeforeChild)
{
    SpyWindow child(top, {10, 10, 60, 60});
    SpyWindow grandChild(child, {5, 5, 20, 20});
    record(top);
    record(child);
    record(grandChild);
    env.pump();
    // WM_PAINT comes before WM_ERASEBKGND for each window because the erase is sent from within
    // BeginPaint, while the paint is being handled.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {top, WM_PAINT}, {top, WM_ERASEBKGND}, {child, WM_PAINT}, {child, WM_ERASEBKGND}, {grandChild, WM_PAINT}, {grandChild, WM_ERASEBKGND}};
    EXPECT_EQ(order, expected);
}

TEST_F(Painting, ParentInvalidationReachesOnlyTheChildrenItOverlaps)
{
    SpyWindow a(top, {10, 10, 60, 60});
    SpyWindow b(top, {200, 10, 260, 60});
    env.pump();
    a.clear();
    b.clear();
    // Covers 0 to 40 both ways: it cuts into the first child, which starts at 10, and misses the
    // second, which starts at 200.
    RECT r{0, 0, 40, 40};
    InvalidateRect(top, &r, TRUE);
    env.pump();
    EXPECT_EQ(a.count(WM_PAINT), 1);
    EXPECT_EQ(b.count(WM_PAINT), 0);

    // A parent that clips its children keeps its invalidation to itself.
    SetWindowLongPtr(top, GWL_STYLE, GetWindowLongPtr(top, GWL_STYLE) | WS_CLIPCHILDREN);
    a.clear();
    top.clear();
    InvalidateRect(top, &r, TRUE);
    env.pump();
    EXPECT_EQ(top.count(WM_PAINT), 1);
    EXPECT_EQ(a.count(WM_PAINT), 0);
}

TEST_F(Painting, ASiblingInvalidatedWhileALaterOnePaintsIsPaintedAgain)
{
    // The paint search resumes after the siblings it has passed; one of them (or a child of one)
    // invalidated by a later sibling's paint must still be found, in this full repaint and in the
    // next.
    std::vector<std::unique_ptr<SpyWindow>> row;
    // Windows 30 wide at steps of 40 (10 to 40, 50 to 80 and so on), so none overlaps its
    // neighbour and each can be invalidated alone.
    for (int i = 0; i < 6; ++i) row.push_back(std::make_unique<SpyWindow>(top, RECT{10 + 40 * i, 10, 40 + 40 * i, 40}));
    SpyWindow inner(*row[1], {2, 2, 12, 12});
    env.pump();
    for (int round = 0; round < 2; ++round) {
        int again = 0;
        row[4]->onMessage = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // Only the first paint of a round invalidates the others, and the counter starts anew
            // with each round.
            if (m == WM_PAINT && again++ == 0) {
                InvalidateRect(*row[0], nullptr, TRUE);
                InvalidateRect(inner, nullptr, TRUE);
            }
            return std::nullopt;
        };
        for (auto& w : row) w->clear();
        inner.clear();
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        env.pump();
        EXPECT_EQ(row[0]->count(WM_PAINT), 2) << round;
        EXPECT_EQ(inner.count(WM_PAINT), 2) << round;
        // Window 1 paints once although its child paints twice: invalidating a child does not make
        // its parent paint.
        for (int i : {1, 2, 3, 4, 5}) EXPECT_EQ(row[static_cast<std::size_t>(i)]->count(WM_PAINT), 1) << i << " round " << round;
    }
}

TEST_F(Painting, AnAncestorInvalidatedWhileItsChildrenWaitPaintsBeforeTheRest)
{
    SpyWindow panel(top, {10, 10, 130, 50});
    SpyWindow panel2(top, {10, 100, 130, 140});
    std::vector<std::unique_ptr<SpyWindow>> buttons, buttons2;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(std::make_unique<SpyWindow>(panel, RECT{5 + 40 * i, 5, 35 + 40 * i, 35}));
        buttons2.push_back(std::make_unique<SpyWindow>(panel2, RECT{5 + 40 * i, 5, 35 + 40 * i, 35}));
    }
    env.pump();
    std::vector<HWND> painted;
    // The counter lives in the lambda's own copy, so each window counts its paints separately, and
    // the extra action runs once, after the window has been recorded.
    auto paintLog = [&](SpyWindow& w, std::function<void()> first = {}) {
        w.onMessage = [&painted, first, paints = 0](HWND h, UINT m, WPARAM, LPARAM) mutable -> std::optional<LRESULT> {
            if (m != WM_PAINT) return std::nullopt;
            painted.push_back(h);
            if (first && paints++ == 0) first();
            return std::nullopt;
        };
    };
    for (SpyWindow* w : {&top, &panel, &panel2}) paintLog(*w);
    for (auto& b : buttons2) paintLog(*b);
    // The first button's paint gives the top window something of its own to paint (beside the panels).
    paintLog(*buttons[0], [&] {
        // Both panels end at x = 130, so this rectangle touches no child and the top window's
        // second paint brings no further paints with it.
        RECT r{200, 200, 220, 220};
        InvalidateRect(top, &r, TRUE);
    });
    paintLog(*buttons[1]);
    paintLog(*buttons[2]);
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    env.pump();
    // The top window comes a second time right after the first button: an ancestor with something
    // to paint goes before the children still waiting, and then the search takes up the remaining
    // buttons.
    const std::vector<HWND> expected = {top, panel, *buttons[0], top, *buttons[1], *buttons[2], panel2, *buttons2[0], *buttons2[1], *buttons2[2]};
    EXPECT_EQ(painted, expected);
}

TEST_F(Painting, AWindowHiddenOrDestroyedWithAPendingPaintIsNotPaintedAndHoldsUpNoOther)
{
    std::vector<std::unique_ptr<SpyWindow>> row;
    for (int i = 0; i < 6; ++i) row.push_back(std::make_unique<SpyWindow>(top, RECT{10 + 40 * i, 10, 40 + 40 * i, 40}));
    SpyWindow hiddenInner(*row[3], {2, 2, 12, 12});
    // The last window is coloured so that its pixel proves it was really drawn after the two that
    // dropped out.
    fill(*row[5], kRed);
    env.pump();
    for (int round = 0; round < 2; ++round) {
        // While the second window paints, the fourth (with a child) is hidden and the fifth destroyed,
        // both still waiting for their paint.
        int paints = 0;
        row[1]->onMessage = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_PAINT && paints++ == 0) {
                ShowWindow(*row[3], SW_HIDE);
                // A window can be destroyed only once, so the second round checks the hidden one
                // alone, with the destroyed window's count staying at 0.
                if (round == 0) DestroyWindow(*row[4]);
            }
            return std::nullopt;
        };
        for (auto& w : row) w->clear();
        hiddenInner.clear();
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        env.pump();
        EXPECT_EQ(row[3]->count(WM_PAINT), 0) << round;
        EXPECT_EQ(hiddenInner.count(WM_PAINT), 0) << round;
        EXPECT_EQ(row[4]->count(WM_PAINT), 0) << round;
        for (int i : {0, 1, 2, 5}) EXPECT_EQ(row[static_cast<std::size_t>(i)]->count(WM_PAINT), 1) << i << " round " << round;
        EXPECT_EQ(env.pixel(*row[5], {5, 5}), kRed) << round;
        // Showing it again also restores the starting state for the next round, where it is hidden
        // anew.
        ShowWindow(*row[3], SW_SHOW);
        env.pump();
        EXPECT_EQ(row[3]->count(WM_PAINT), 1) << "shown again, it paints " << round;
        EXPECT_EQ(hiddenInner.count(WM_PAINT), 1) << round;
    }
}

TEST_F(Painting, TransparentChildrenPaintAfterTheirSiblingsAndAgainWhenInvalidatedMeanwhile)
{
    SpyWindow clearA(top, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE, 0, WS_EX_TRANSPARENT);
    SpyWindow a(top, {20, 20, 40, 40});
    SpyWindow clearB(top, {100, 10, 150, 60}, WS_CHILD | WS_VISIBLE, 0, WS_EX_TRANSPARENT);
    SpyWindow b(top, {110, 20, 130, 40});
    SpyWindow clearInner(clearA, {2, 2, 8, 8});
    // The second transparent child is left out because it gets its own handler below, which must
    // add to the sequence itself.
    for (SpyWindow* w : {&top, &clearA, &a, &b, &clearInner}) record(*w);
    env.pump();
    for (int round = 0; round < 2; ++round) {
        // The second transparent child's paint invalidates the first one, already painted, and the
        // child inside it: both paint again.
        int clearBPaints = 0;
        clearB.onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT) return std::nullopt;
            order.emplace_back(h, m);
            // Without this limit to the first paint, the expected sequence would have no fixed end
            // if the window were painted again.
            if (clearBPaints++ == 0) {
                InvalidateRect(clearA, nullptr, TRUE);
                InvalidateRect(clearInner, nullptr, TRUE);
            }
            return std::nullopt;
        };
        order.clear();
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        env.pump();
        std::vector<HWND> painted;
        for (const auto& [h, m] : order)
            if (m == WM_PAINT) painted.push_back(h);
        // Opaque siblings come first even though a transparent one was created before them. The
        // first transparent child and its inner window then appear twice, the second time after
        // the paint that invalidated them.
        const std::vector<HWND> expected = {top, a, b, clearA, clearInner, clearB, clearA, clearInner};
        EXPECT_EQ(painted, expected) << round;
    }
}

TEST_F(Painting, ChildPixelsLieOverTheParentAndStayInsideIt)
{
    fill(top, kGrey);
    SpyWindow child(top, {10, 10, 30, 30});
    fill(child, kRed);
    env.pump();
    EXPECT_EQ(env.pixel(top, {5, 5}), kGrey);
    EXPECT_EQ(env.pixel(top, {10, 10}), kRed);
    // Right and bottom edges are exclusive: a child from 10 to 30 owns pixel 29, and pixel 30 is
    // the parent's.
    EXPECT_EQ(env.pixel(top, {29, 29}), kRed);
    EXPECT_EQ(env.pixel(top, {30, 30}), kGrey);

    // Repainting only the parent over the child keeps the child on top.
    RECT r{0, 0, 100, 100};
    // The parent does not clip its children, so this invalidates the child too, and it paints
    // again over the parent's grey.
    InvalidateRect(top, &r, TRUE);
    env.pump();
    EXPECT_EQ(env.pixel(top, {15, 15}), kRed);
}

TEST_F(Painting, AChildThatPaintsAtOnceStaysOverItsParentsPendingPaint)
{
    fill(top, kGrey);
    SpyWindow child(top, {10, 10, 30, 30});
    fill(child, kRed);
    env.pump();
    // The parent is to paint again; meanwhile the child changes and paints at once, as a control
    // whose value is set does.
    InvalidateRect(top, nullptr, FALSE);
    fill(child, kBlue);
    InvalidateRect(child, nullptr, FALSE);
    // Paints the child now, while the parent's own paint is still pending. That later paint covers
    // the child's area as well and must not leave grey there.
    UpdateWindow(child);
    ASSERT_EQ(env.pixel(top, {15, 15}), kBlue);
    env.pump();
    EXPECT_EQ(env.pixel(top, {15, 15}), kBlue);
    EXPECT_EQ(env.pixel(top, {5, 5}), kGrey);
}

TEST_F(Painting, HiddenWindowsDrawNothing)
{
    fill(top, kGrey);
    SpyWindow child(top, {10, 10, 30, 30}, WS_CHILD);
    fill(child, kRed);
    env.pump();
    EXPECT_EQ(child.count(WM_PAINT), 0);
    // A hidden window still gives a device context with a working painter; what is drawn through
    // it must simply not reach the screen.
    HDC dc = GetDC(child);
    ASSERT_TRUE(ui::DcPainter(dc));
    ui::DcPainter(dc)->fillRect(QRect(0, 0, 20, 20), QColor::fromRgb(kBlue));
    ReleaseDC(child, dc);
    EXPECT_EQ(env.pixel(top, {15, 15}), kGrey);

    ShowWindow(child, SW_SHOW);
    env.pump();
    EXPECT_EQ(env.pixel(top, {15, 15}), kRed);
    ShowWindow(child, SW_HIDE);
    env.pump();
    EXPECT_EQ(env.pixel(top, {15, 15}), kGrey) << "the parent repaints what the hidden child uncovered";
}

TEST_F(Painting, DrawingOutsideThePaintCycleLandsInTheFramebuffer)
{
    fill(top, kGrey);
    SpyWindow child(top, {100, 50, 140, 90});
    env.pump();
    HDC dc = GetDC(child);
    QPainter* p = ui::DcPainter(dc);
    ASSERT_TRUE(p);
    // In the child's coordinates, from -50 to 150 both ways, while the child is only 40 by 40. The
    // pixels at (40, 40) and (-1, 0) belong to the parent and must stay grey.
    p->fillRect(QRect(-50, -50, 200, 200), QColor::fromRgb(kBlue));  // larger than the child
    ReleaseDC(child, dc);
    EXPECT_EQ(env.pixel(child, {0, 0}), kBlue);
    EXPECT_EQ(env.pixel(child, {39, 39}), kBlue);
    EXPECT_EQ(env.pixel(child, {40, 40}), kGrey);
    EXPECT_EQ(env.pixel(child, {-1, 0}), kGrey);
    // A window DC reaches the non-client edge, a client DC does not.
    SpyWindow framed(top, {200, 50, 240, 90}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    env.pump();
    // A window DC has its origin at the window's outer corner, so with a border 1 pixel wide its
    // (0, 0) is (-1, -1) in client coordinates.
    HDC wdc = GetWindowDC(framed);
    ui::DcPainter(wdc)->fillRect(QRect(0, 0, 1, 1), QColor::fromRgb(kGreen));
    ReleaseDC(framed, wdc);
    EXPECT_EQ(env.pixel(framed, {-1, -1}), kGreen);
}

TEST_F(Painting, SiblingsThatClipEachOther)
{
    // The two overlap from 30 to 50 both ways. The point (40, 40) lies in that square and shows
    // which is on top; (60, 60) belongs to the second alone.
    fill(top, kGrey);
    SpyWindow upper(top, {10, 10, 50, 50}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    SpyWindow lower(top, {30, 30, 70, 70}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    fill(upper, kRed);
    fill(lower, kBlue);
    env.pump();
    EXPECT_EQ(env.pixel(top, {40, 40}), kRed) << "the first child is on top of the Z order";
    EXPECT_EQ(env.pixel(top, {60, 60}), kBlue);
    // The two flags make the call ignore the four zeros, so only the Z order changes.
    SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    env.pump();
    EXPECT_EQ(env.pixel(top, {40, 40}), kBlue);
}

TEST_F(Painting, UpdateWindowPaintsAtOnceAndPaintStructTellsTheArea)
{
    SpyWindow child(top, {0, 0, 100, 100});
    env.pump();
    RECT seen{};
    BOOL erase = FALSE;
    // Returning 0 keeps the spy's own painting out, so this handler must call BeginPaint and
    // EndPaint itself. BeginPaint also empties the update region; without it the last check would
    // still find an area to paint.
    child.onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        seen = ps.rcPaint;
        erase = ps.fErase;
        EndPaint(h, &ps);
        return 0;
    };
    RECT r{10, 20, 30, 40};
    InvalidateRect(child, &r, TRUE);
    UpdateWindow(child);
    // Wrapped in CRect because a plain RECT has no comparison operator.
    EXPECT_EQ(CRect(seen), CRect(10, 20, 30, 40));
    EXPECT_TRUE(erase) << "nobody erased: the spy's class has no background";
    RECT none;
    EXPECT_FALSE(GetUpdateRect(child, &none, FALSE));
}

TEST_F(Painting, APaintCoversWhatWasInvalidatedAndNothingElse)
{
    struct Case {
        const char* name;
        std::vector<RECT> invalidated;
        std::optional<RECT> validated;
        // The box around everything still to be painted, which can be larger than the painted area
        // itself.
        CRect updateRect;
        std::vector<POINT> painted;
        std::vector<POINT> kept;
    };
    // In "two apart" the box runs from 10 to 80, yet the point (15, 75) is in neither square and
    // must keep its colour. In "part validated" the rows from 10 to 30 are taken out of a square
    // from 10 to 50, which leaves 30 to 50.
    const Case cases[] = {
        {"one rectangle", {{10, 10, 30, 30}}, {}, {10, 10, 30, 30}, {{10, 10}, {29, 29}}, {{9, 9}, {30, 30}}},
        {"two apart", {{10, 10, 30, 30}, {60, 60, 80, 80}}, {}, {10, 10, 80, 80}, {{15, 15}, {75, 75}},
         {{45, 45}, {15, 75}, {75, 15}}},
        {"one inside another", {{10, 10, 50, 50}, {20, 20, 30, 30}}, {}, {10, 10, 50, 50}, {{10, 10}, {49, 49}}, {{50, 50}}},
        {"one over another", {{20, 20, 30, 30}, {10, 10, 50, 50}}, {}, {10, 10, 50, 50}, {{10, 10}, {49, 49}}, {{50, 50}}},
        {"side by side", {{10, 10, 30, 30}, {30, 10, 50, 30}}, {}, {10, 10, 50, 30}, {{29, 15}, {30, 15}, {49, 29}},
         {{50, 15}, {15, 30}}},
        {"part validated", {{10, 10, 50, 50}}, RECT{10, 10, 50, 30}, {10, 30, 50, 50}, {{10, 30}, {49, 49}}, {{10, 29}, {49, 10}}},
    };
    SpyWindow child(top, {0, 0, 100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(child, kGrey);
        // The whole child is first painted grey, then the colour is switched to red without a
        // repaint, so a red pixel later means exactly that the second paint reached it.
        InvalidateRect(child, nullptr, FALSE);
        env.pump();
        fill(child, kRed);
        for (const RECT& r : c.invalidated) InvalidateRect(child, &r, FALSE);
        if (c.validated) ValidateRect(child, &*c.validated);
        RECT pending{};
        ASSERT_TRUE(GetUpdateRect(child, &pending, FALSE));
        EXPECT_EQ(CRect(pending), c.updateRect);
        env.pump();
        for (POINT p : c.painted) EXPECT_EQ(env.pixel(child, p), kRed) << p.x << "," << p.y;
        for (POINT p : c.kept) EXPECT_EQ(env.pixel(child, p), kGrey) << p.x << "," << p.y;
    }
}

TEST_F(Painting, AWindowRegionShapesWhatShowsAndWhatTakesTheMouse)
{
    fill(top, kGrey);
    SpyWindow child(top, {10, 10, 50, 50});
    fill(child, kRed);
    env.pump();
    // The outermost 2 pixels cut away.
    ui::SetWindowRegion(child, QRegion(2, 2, 36, 36), TRUE);
    env.pump();
    EXPECT_EQ(env.pixel(child, {1, 1}), kGrey);
    EXPECT_EQ(env.pixel(child, {2, 2}), kRed);
    EXPECT_EQ(env.pixel(child, {38, 38}), kGrey);
    child.clear();
    top.clear();
    // The point (0, 0) lies in the part cut away, so this press goes to the parent behind it, and
    // the one at (20, 20) to the child.
    env.click(child, {0, 0});
    env.click(child, {20, 20});
    env.pump();
    EXPECT_EQ(top.count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(child.count(WM_LBUTTONDOWN), 1);

    // The top window is 400 by 300, so this again cuts 2 pixels from each side. For a top-level
    // window the region becomes the host widget's mask, and nullopt takes the mask off again.
    ui::SetWindowRegion(top, QRegion(2, 2, 396, 296), TRUE);
    env.pump();
    ASSERT_TRUE(ui::GetWindowRegion(top));
    EXPECT_EQ(ui::HostWidgetOf(top)->mask(), QRegion(2, 2, 396, 296));
    ui::SetWindowRegion(top, std::nullopt, TRUE);
    EXPECT_TRUE(ui::HostWidgetOf(top)->mask().isEmpty());
}

}  // namespace
