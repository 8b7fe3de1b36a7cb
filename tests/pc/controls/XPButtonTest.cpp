// The XP button: the bitmap of each state under injected input, no caption, the checked flag it
// starts with, and the repeat messages while held.
#include "SkinTestKit.h"

#include "ControlMessages.h"
#include "XPButton.h"

using namespace skin_test;

namespace {

// Tells which of six state pictures an owner-drawn button paints, and takes the button through
// pointer input, check changes, disabling and auto-repeat. The fixture hands a standard button
// window to the class, under a parent that logs what it is sent. A snapshot is turned into an
// index into the picture table, and the log gives the clicks and repeat ticks. The button starts
// checked and without pictures, so tests that compare pictures call SetBitmaps first.
constexpr UINT kId = 2103;
// 48 x 18: checked normal, checked hover, checked pressed, normal, hover, pressed (all distinct).
constexpr UINT kPictures[6] = {235, 548, 238, 236, 234, 547};

class XPButtons : public ::testing::Test {
public:
    ui::test::UiTestEnv env;
    CTestParent parent;
    CXPButton button;
    XPButtons()
    {
        parent.Make({100, 100, 400, 250});
        // The rectangle is 68 - 20 = 48 by 38 - 20 = 18, the size of the pictures; Likeness gives
        // 0 for unequal sizes, so another size would make shown() return -1.
        EXPECT_TRUE(MakeControl(button, parent, WC_BUTTON, "Button1", BS_OWNERDRAW, {20, 20, 68, 38}, kId));
        env.pump();
    }
    int shown()
    {
        const QImage now = env.snapshot(button);
        // The limit demands an exact match: of 48 * 18 = 864 pixels, a single different one gives
        // 863 / 864, about 0.9988.
        for (int i = 0; i < 6; ++i)
            if (Likeness(now, SkinBitmap(kPictures[i])) > 0.999) return i;
        return -1;
    }
    std::vector<LPARAM> repeats()
    {
        std::vector<LPARAM> out;
        for (const Received& r : parent.Take(WM_BUTTON_REPEAT)) {
            EXPECT_EQ(r.wParam, static_cast<WPARAM>(kId));
            out.push_back(r.lParam);
        }
        // Take only copies, so the log is emptied here to let the next call return new ticks
        // alone. Logged commands go with it.
        parent.log.clear();
        return out;
    }
};

TEST_F(XPButtons, StartsCheckedAndShowsOnlyItsBitmaps)
{
    EXPECT_TRUE(button.GetCheck());
    button.SetBitmaps(kPictures[0], kPictures[1], kPictures[2], kPictures[3], kPictures[4], kPictures[5]);
    EXPECT_EQ(shown(), 0) << "painted at once, checked";
    button.SetCheck(FALSE);
    EXPECT_EQ(shown(), 3) << "painted at once";
    env.pump();
    EXPECT_EQ(shown(), 3) << "the caption \"Button1\" is never drawn";
}

TEST_F(XPButtons, StateTable)
{
    button.SetBitmaps(kPictures[0], kPictures[1], kPictures[2], kPictures[3], kPictures[4], kPictures[5]);
    struct Case {
        const char* what;
        BOOL checked;
        std::function<void(ui::test::UiTestEnv&, HWND)> input;
        int picture;
        int clicks;
    };
    const auto hover = &HoverButton;
    const auto press = &PressButton;
    const auto click = &ClickButton;
    const auto leaveWhilePressed = &LeaveWhilePressed;
    // The picture is an index into kPictures. After a click the pointer is still over the button,
    // hence hover (4) and not normal (3); the click is reported to the parent but leaves the check
    // as it was.
    const Case cases[] = {
        {"normal", FALSE, [](ui::test::UiTestEnv&, HWND) {}, 3, 0},
        {"hover", FALSE, hover, 4, 0},
        {"pressed", FALSE, press, 5, 0},
        {"clicked", FALSE, click, 4, 1},
        {"leave while pressed", FALSE, leaveWhilePressed, 3, 0},
        {"checked", TRUE, [](ui::test::UiTestEnv&, HWND) {}, 0, 0},
        {"checked hover", TRUE, hover, 1, 0},
        {"checked pressed", TRUE, press, 2, 0},
        {"checked, leave while pressed", TRUE, leaveWhilePressed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.SetCheck(c.checked);
        env.pump();
        parent.log.clear();
        c.input(env, button);
        env.pump();
        EXPECT_EQ(shown(), c.picture);
        EXPECT_EQ(static_cast<int>(parent.Take(WM_COMMAND).size()), c.clicks);
        EXPECT_EQ(button.GetCheck(), c.checked);
        // Ends a press outside the button, then takes the hover away; the wait keeps the next
        // case's press from counting as a double click.
        env.mouseUp(button, {200, 100});
        env.mouseMove(button, {200, 100});
        env.pump();
        env.advance(1000);
    }
}

TEST_F(XPButtons, DisabledKeepsItsPicture)
{
    button.SetBitmaps(kPictures[0], kPictures[1], kPictures[2], kPictures[3], kPictures[4], kPictures[5]);
    button.EnableWindow(FALSE);
    env.pump();
    env.click(button, {10, 10});
    env.pump();
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(parent.Take(WM_COMMAND).empty());
}

TEST_F(XPButtons, MissingUncheckedBitmapsKeepWhatItShowed)
{
    // With 0 for the unchecked pictures the check still changes, but the checked picture stays on
    // show.
    button.SetBitmaps(kPictures[0], kPictures[1], kPictures[2], 0, 0, 0);
    button.SetCheck(FALSE);
    env.pump();
    EXPECT_EQ(shown(), 0);
}

TEST_F(XPButtons, AutoRepeatPostsTicksWhileHeld)
{
    button.SetAutoRepeat(TRUE);
    env.mouseMove(button, {10, 10});
    env.mouseDown(button, {10, 10});
    env.pump();
    env.advance(250);
    // Three ticks in 250 and one in the 80 below: if evenly spaced, they are more than 62.5 and at
    // most 80 apart.
    EXPECT_EQ(repeats(), (std::vector<LPARAM>{1, 2, 3}));
    EXPECT_EQ(button.GetRepeatCount(), 3);
    env.mouseUp(button, {10, 10});
    env.pump();
    env.advance(500);
    EXPECT_TRUE(repeats().empty()) << "the release stops the ticks";
    EXPECT_EQ(button.GetRepeatCount(), 0);
    env.advance(1000);
    env.mouseDown(button, {10, 10});
    env.pump();
    env.advance(80);
    EXPECT_EQ(repeats(), (std::vector<LPARAM>{1})) << "a new press starts again at 1";
    env.mouseUp(button, {10, 10});
    env.pump();

    button.SetAutoRepeat(FALSE);
    env.advance(1000);
    env.mouseDown(button, {10, 10});
    env.pump();
    env.advance(500);
    EXPECT_TRUE(repeats().empty());
    EXPECT_EQ(button.GetRepeatCount(), 0);
}

}  // namespace
