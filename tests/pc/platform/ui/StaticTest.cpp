// The static control: clicks with and without SS_NOTIFY, colours from the parent, text layout.
#include "ControlTestSupport.h"

#include "afx/Dc.h"
#include "gdi/Gdi.h"

using namespace ui::test;

namespace {

using Statics = ControlTest;

// Each row gets a fresh control, and both sides are checked: the notices the parent received and
// the presses that reached it in place of the control.
TEST_F(Statics, NotificationTable)
{
    struct Case {
        const char* what;
        DWORD style;
        std::function<void(UiTestEnv&, HWND)> input;
        std::vector<Notice> expected;
        int parentPresses;  // presses that went through to the parent
    };
    const Case cases[] = {
        {"notify: press alone", SS_NOTIFY, [](UiTestEnv& e, HWND s) { e.mouseDown(s, {5, 5}); }, {Cmd(301, STN_CLICKED)}, 0},
        {"notify: press and release", SS_NOTIFY, [](UiTestEnv& e, HWND s) { e.click(s, {5, 5}); }, {Cmd(301, STN_CLICKED)}, 0},
        {"notify: double click", SS_NOTIFY,
         [](UiTestEnv& e, HWND s) {
             // No time is advanced between the two clicks, so the second counts as a double click
             // and gives STN_DBLCLK instead of another STN_CLICKED.
             e.click(s, {5, 5});
             e.click(s, {5, 5});
         },
         {Cmd(301, STN_CLICKED), Cmd(301, STN_DBLCLK)}, 0},
        {"notify: disabled then enabled", SS_NOTIFY,
         [](UiTestEnv&, HWND s) {
             EnableWindow(s, FALSE);
             EnableWindow(s, TRUE);
         },
         {Cmd(301, STN_DISABLE), Cmd(301, STN_ENABLE)}, 0},
        {"notify: wheel", SS_NOTIFY, [](UiTestEnv& e, HWND s) { e.wheel(s, {5, 5}, 120); }, {}, 0},
        {"plain: the click goes to the window underneath", 0, [](UiTestEnv& e, HWND s) { e.click(s, {5, 5}); }, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND s = make(WC_STATIC, "Label", c.style, {20, 20, 120, 40}, 301);
        // Called only to drop what creating the control has already reported; without this and the
        // clear below, it would be counted as the row's result.
        notices();
        top.clear();
        c.input(env, s);
        env.pump();
        EXPECT_EQ(notices(), c.expected);
        EXPECT_EQ(top.count(WM_LBUTTONDOWN), c.parentPresses);
        DestroyWindow(s);
        // Drained before the next row, which reuses the same id 301.
        env.pump();
    }
}

TEST_F(Statics, PaintsWithTheParentsBrushAndTextColour)
{
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    // Answers only the colour request and leaves other messages alone. The text colour is set on
    // the control's own DC, which arrives in wParam, and the returned brush fills the background.
    react = [&](UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_CTLCOLORSTATIC) return std::nullopt;
        SetTextColor(reinterpret_cast<HDC>(w), RGB(255, 255, 0));
        return reinterpret_cast<LRESULT>(blue);
    };
    HWND s = make(WC_STATIC, "MMMM", SS_CENTER, {20, 20, 140, 40}, 302);
    const QImage shot = env.snapshot(s);
    EXPECT_EQ(shot.pixel(1, 1), qRgb(0, 0, 200));
    // Opposite corners together show that the brush fills the whole control, not just the area
    // behind the text.
    EXPECT_EQ(shot.pixel(shot.width() - 2, shot.height() - 2), qRgb(0, 0, 200));
    // The start values are the wrong way round on purpose: with no yellow pixel found, yellowRight
    // stays -1 and the assertion below catches it.
    int yellowLeft = shot.width(), yellowRight = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) > 200 && qBlue(shot.pixel(x, y)) < 80) {
                yellowLeft = std::min(yellowLeft, x);
                yellowRight = std::max(yellowRight, x);
            }
    ASSERT_GE(yellowRight, 0) << "text in the parent's colour";
    // Centred: about as much room on the left as on the right.
    EXPECT_NEAR(yellowLeft, shot.width() - 1 - yellowRight, 3);
    // The window goes before the brush it paints with.
    DestroyWindow(s);
    DeleteObject(blue);
}

TEST_F(Statics, SetTextRepaintsAndAmpersandsAreMarkers)
{
    HWND s = make(WC_STATIC, "", 0, {20, 20, 140, 40}, 303);
    const QImage empty = env.snapshot(s);
    SetWindowText(s, "&Save");
    env.pump();
    EXPECT_NE(env.snapshot(s), empty);
    // The window keeps the text as it was given. StripMnemonic, tested next, drops a single
    // ampersand and turns a doubled one into one.
    EXPECT_EQ(textOf(s), "&Save");
    EXPECT_EQ(ui::ctl::StripMnemonic(QStringLiteral("&Save && load")), QStringLiteral("Save & load"));
}

TEST_F(Statics, SetFontDrawsInThatFontAndGetFontGivesItBack)
{
    CStatic label;
    ASSERT_TRUE(label.Create("MMMM", WS_CHILD | WS_VISIBLE, CRect(20, 20, 300, 80), CWnd::FromHandle(top), 304));
    env.pump();
    // Measures from the first to the last dark column. With no ink at all the result is minus the
    // width, -280 for an image 280 px wide, so the check for more than 0 also catches a blank
    // label.
    const auto inkWidth = [&] {
        const QImage shot = env.snapshot(label.GetSafeHwnd());
        int left = shot.width(), right = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left + 1;
    };
    EXPECT_EQ(label.GetFont(), nullptr) << "none given: the default GUI font";
    const int small = inkWidth();
    ASSERT_GT(small, 0);

    CFont big;
    // The size is in tenths of a point: 200 is 20 points.
    ASSERT_TRUE(big.CreatePointFont(200, "Arial"));
    label.SetFont(&big);
    env.pump();
    EXPECT_EQ(label.GetFont(), &big);
    // 20 / 8 is 2.5, so asking for more than double leaves room for rounding in the glyph widths.
    EXPECT_GT(inkWidth(), small * 2) << "20 points against 8";

    // Back to the default font, so the label no longer uses big when that object is destroyed at
    // the end of the test.
    label.SetFont(nullptr);
    env.pump();
    EXPECT_EQ(label.GetFont(), nullptr);
    EXPECT_EQ(inkWidth(), small);
    label.DestroyWindow();
}

TEST_F(Statics, BitmapStaticTakesTheBitmapsSizeAndShowsIt)
{
    // Twelve pixels, each 0x00RRGGBB, so this is pure red with a zero top byte.
    const std::vector<DWORD> red(4 * 3, 0x00FF0000);
    HBITMAP bitmap = CreateBitmap(4, 3, 1, 32, red.data());
    HWND s = make(WC_STATIC, "", SS_BITMAP, {20, 20, 120, 60}, 304);
    // The message returns the previous image, and there was none.
    EXPECT_EQ(SendMessage(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    env.pump();
    RECT r;
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.bottom, 3);
    // (3, 2) is the bitmap's last pixel. The mask drops the top byte, which qRgb sets to 0xFF.
    EXPECT_EQ(env.pixel(s, {3, 2}) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    DestroyWindow(s);
    // A bitmap handed over by STM_SETIMAGE still belongs to the test, unlike one the dialog loads
    // from a template.
    DeleteObject(bitmap);
}

}  // namespace
