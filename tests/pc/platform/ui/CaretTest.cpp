// The caret: shown over the framebuffer by the host, blinking on the virtual clock.
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "window/WindowSystem.h"

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

// Both windows paint white, so an inverted caret shows as pure black. The edit sits at (20, 10) in
// `top` and is 100 by 30.
struct Caret : ::testing::Test {
    UiTestEnv env;
    SpyWindow top{nullptr, {0, 0, 200, 100}, WS_POPUP | WS_VISIBLE};
    SpyWindow edit{top, {20, 10, 120, 40}};
    Caret()
    {
        top.onPaint = [](QPainter& p) { p.fillRect(QRect(0, 0, 200, 100), Qt::white); };
        edit.onPaint = [](QPainter& p) { p.fillRect(QRect(0, 0, 100, 30), Qt::white); };
        env.pump();
    }
    // Asks the window system about the caret's present blink phase, without looking at pixels.
    bool shown()
    {
        QRect r;
        QRegion clip;
        return ui::ws().caretShown(top, &r, &clip);
    }
    // What the host shows at a client point of the edit.
    QRgb onScreen(POINT client)
    {
        // Grabs the host widget, which draws the caret on top, whereas `env.pixel` reads the
        // framebuffer beneath it. The 20 and 10 turn the edit's client point into one of `top`;
        // the mask drops the alpha byte.
        const QImage shot = ui::HostWidgetOf(top)->grab().toImage();
        return shot.pixel(20 + client.x, 10 + client.y) & 0xFFFFFF;
    }
};

TEST_F(Caret, ShowsOverThePixelsAndBlinksOnTheClock)
{
    ASSERT_TRUE(CreateCaret(edit, nullptr, 2, 12));
    SetCaretPos(5, 6);
    EXPECT_FALSE(shown()) << "a new caret is hidden";
    ASSERT_TRUE(ShowCaret(edit));
    EXPECT_TRUE(shown());
    EXPECT_EQ(onScreen({5, 6}), 0x000000u) << "the caret inverts what is under it";
    // The caret is 2 wide from x = 5, so it covers 5 and 6, and 7 is the first untouched column.
    EXPECT_EQ(onScreen({7, 6}), 0xFFFFFFu);
    EXPECT_EQ(env.pixel(edit, {5, 6}), 0xFFFFFFu) << "the framebuffer never holds the caret";

    const UINT blink = GetCaretBlinkTime();
    // Stops one millisecond short of the blink time, so the next single step must be the one that
    // hides the caret.
    env.advance(static_cast<int>(blink) - 1);
    EXPECT_TRUE(shown());
    env.advance(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(onScreen({5, 6}), 0xFFFFFFu);
    env.advance(static_cast<int>(blink));
    EXPECT_TRUE(shown());

    // Hide and show count; moving restarts the blink in the shown state.
    HideCaret(edit);
    // Two hides need two shows: after the first ShowCaret one hide is still outstanding.
    HideCaret(edit);
    ShowCaret(edit);
    EXPECT_FALSE(shown());
    ShowCaret(edit);
    EXPECT_TRUE(shown());
    // A full blink time brings the hidden phase, so the caret seen after the move is due to the
    // restart.
    env.advance(static_cast<int>(blink));
    SetCaretPos(30, 6);
    EXPECT_TRUE(shown());
    POINT p;
    GetCaretPos(&p);
    EXPECT_EQ(CPoint(p), CPoint(30, 6));
    EXPECT_EQ(onScreen({30, 6}), 0x000000u);
    EXPECT_EQ(onScreen({5, 6}), 0xFFFFFFu);
}

TEST_F(Caret, GoesWithItsWindowAndHidesWithIt)
{
    ASSERT_TRUE(CreateCaret(edit, nullptr, 1, 10));
    ShowCaret(edit);
    ShowWindow(edit, SW_HIDE);
    env.pump();
    EXPECT_EQ(onScreen({0, 0}), 0xFFFFFFu) << "a hidden window shows no caret";
    ShowWindow(edit, SW_SHOW);
    env.pump();
    EXPECT_TRUE(shown());
    // Destroying the window takes its caret along, so the two calls below have nothing to act on
    // and return FALSE.
    DestroyWindow(edit);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(ShowCaret(nullptr));
    EXPECT_FALSE(DestroyCaret());
}

}  // namespace
