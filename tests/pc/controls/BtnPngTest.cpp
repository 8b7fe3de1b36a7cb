// The PNG button and its loader: pictures composed over the parent's pixels with alpha, the state
// table under injected input, the size it takes, and a checked flag that only SetCheck changes.
#include "SkinTestKit.h"

#include "BtnPng.h"
#include "PngResource.h"

#include <QPainter>

using namespace skin_test;

namespace {

// Checks a button that draws pictures with alpha over its parent's background, and the loader
// behind such pictures. The expected image is built separately with QPainter, and shown() names
// the closest of three such images, so a state is tested by a small number. Tests load their own
// pictures, since the fixture only creates the window; after each change the queue must be pumped
// before pixels are read, except where the pending repaint itself is the subject.
constexpr UINT kId = 2700;
constexpr UINT kNormal = 432, kChecked = 431, kSmall = 434;  // 24 x 24, 24 x 24, 18 x 18

// What the button should show: the picture scaled to w x h over the parent's colour.
QImage Composed(unsigned id, int w, int h)
{
    // The image is opaque and filled first, so the painter's default source-over mode blends the
    // picture's alpha into the parent's colour. Drawing into a rectangle scales: the 18 x 18
    // picture is stretched to 24 x 24.
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(QColor(GetRValue(kParentColour), GetGValue(kParentColour), GetBValue(kParentColour)));
    QPainter p(&out);
    p.drawImage(QRect(0, 0, w, h), SkinPicture(res::PictureType::Png, id));
    return out;
}

class PngButtons : public ::testing::Test {
public:
    ui::test::UiTestEnv env;
    CTestParent parent;
    CBtnPng button;
    PngButtons()
    {
        parent.Make({100, 100, 400, 250});
        EXPECT_TRUE(MakeControl(button, parent, WC_BUTTON, "", BS_PUSHBUTTON, {30, 40, 90, 60}, kId));
    }
    // Which of the composed pictures the button shows: 0 normal, 1 checked, 2 small; -1 none.
    int shown()
    {
        const QImage now = env.snapshot(button);
        const unsigned ids[3] = {kNormal, kChecked, kSmall};
        // The closest of the three (the scaled small picture may round its edges differently).
        int best = -1;
        // The starting value is also the floor: when no picture scores above 0.8 the result stays
        // -1. On a tie the earlier picture is kept.
        double bestLikeness = 0.8;
        for (int i = 0; i < 3; ++i) {
            const double l = Likeness(now, Composed(ids[i], 24, 24), 40);
            if (l > bestLikeness) best = i, bestLikeness = l;
        }
        return best;
    }
};

// The failing load comes after a good one on purpose: it shows that a failure drops the picture
// held before and does not leave the old one in place.
TEST_F(PngButtons, LoaderHoldsAPictureOrNothing)
{
    CPngResource png;
    ASSERT_TRUE(png.Load(kNormal));
    ASSERT_NE(png.GetBitmap(), nullptr);
    EXPECT_EQ(png.GetBitmap()->GetWidth(), 24u);
    EXPECT_FALSE(png.Load(65000)) << "no such resource";
    EXPECT_EQ(png.GetBitmap(), nullptr);
    EXPECT_FALSE(png.Load(285)) << "a bitmap id is not a PNG resource";
    EXPECT_EQ(png.GetBitmap(), nullptr);
}

TEST_F(PngButtons, TransparentPartsShowTheParentOpaquePartsThePicture)
{
    button.LoadPng(kNormal, kChecked, kSmall);
    env.pump();
    CRect r;
    button.GetClientRect(&r);
    EXPECT_EQ(r.Width(), 24) << "the normal picture's size, whatever the template said";
    EXPECT_EQ(r.Height(), 24);

    // The test points are searched for in the picture itself, so they are not tied to its artwork.
    // clear is the first fully transparent pixel in row order, solid the first with the highest
    // alpha.
    const QImage png = SkinPicture(res::PictureType::Png, kNormal);
    // A transparent point and the most opaque one.
    QPoint clear(-1, -1), solid(0, 0);
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            if (qAlpha(png.pixel(x, y)) == 0 && clear.x() < 0) clear = {x, y};
            if (qAlpha(png.pixel(x, y)) > qAlpha(png.pixel(solid))) solid = {x, y};
        }
    // Without a transparent pixel clear would stay (-1, -1), outside the button, so the test stops
    // here.
    ASSERT_GE(clear.x(), 0);
    ASSERT_GT(qAlpha(png.pixel(solid)), 200);
    // Alpha 0 leaves the background untouched, so this match is exact. The opaque point allows 2
    // per channel, as two blending routines may round differently.
    EXPECT_EQ(env.pixel(button, {clear.x(), clear.y()}), Rgb(kParentColour));
    const QRgb expected = Composed(kNormal, 24, 24).pixel(solid), got = env.pixel(button, {solid.x(), solid.y()});
    EXPECT_NEAR(qRed(got), qRed(expected), 2);
    EXPECT_NEAR(qGreen(got), qGreen(expected), 2);
    EXPECT_NEAR(qBlue(got), qBlue(expected), 2);
    EXPECT_NE(got, Rgb(kParentColour));
    EXPECT_EQ(shown(), 0);

    // Composed once: a later change of the parent's skin does not reach the pictures.
    parent.background = RGB(250, 250, 0);
    // The parent repaints in its new colour, yet the button's transparent pixel must keep the old
    // one.
    parent.Invalidate();
    env.pump();
    EXPECT_EQ(env.pixel(button, {clear.x(), clear.y()}), Rgb(kParentColour));
}

TEST_F(PngButtons, StateTable)
{
    button.LoadPng(kNormal, kChecked, kSmall);
    // The same three pictures are loaded in rotated order, so that each state differs from its
    // neighbours: normal, hover and pressed show 0, 1, 2, and their checked forms 1, 2, 0. A
    // checked button that used the unchecked set would show the wrong number.
    button.LoadPngChecked(kChecked, kSmall, kNormal);
    env.pump();
    struct Case {
        const char* what;
        BOOL checked;
        std::function<void(ui::test::UiTestEnv&, HWND)> input;
        int picture;
        int clicks;
    };
    const auto hover = [](ui::test::UiTestEnv& e, HWND b) {
        e.mouseMove(b, {10, 10});
        e.pump();
        e.advance(5);  // the hover notice comes after 1 ms
    };
    const auto press = [hover](ui::test::UiTestEnv& e, HWND b) {
        hover(e, b);
        e.mouseDown(b, {10, 10});
    };
    // The pointer stays on the button after the release, so the picture afterwards is the hover
    // one.
    const auto click = [hover](ui::test::UiTestEnv& e, HWND b) {
        hover(e, b);
        e.click(b, {10, 10});
    };
    const auto leaveWhilePressed = [press](ui::test::UiTestEnv& e, HWND b) {
        press(e, b);
        e.mouseMove(b, {200, 100});
    };
    const Case cases[] = {
        {"normal", FALSE, [](ui::test::UiTestEnv&, HWND) {}, 0, 0},
        {"hover", FALSE, hover, 1, 0},
        {"pressed", FALSE, press, 2, 0},
        {"clicked", FALSE, click, 1, 1},
        {"leave while pressed", FALSE, leaveWhilePressed, 0, 0},
        {"checked", TRUE, [](ui::test::UiTestEnv&, HWND) {}, 1, 0},
        {"checked hover", TRUE, hover, 2, 0},
        {"checked pressed", TRUE, press, 0, 0},
        {"checked released: checked hover", TRUE, click, 2, 1},
        {"checked, leave while pressed", TRUE, leaveWhilePressed, 1, 0},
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
        // Ends any press and hover left by the case. The second of virtual time that follows keeps
        // two cases' presses from joining into a double click.
        env.mouseUp(button, {200, 100});
        env.mouseMove(button, {200, 100});
        env.pump();
        env.advance(1000);
    }
}

TEST_F(PngButtons, DisabledShowsItsNormalOrCheckedPicture)
{
    // Hover and pressed both get the small picture, so a disabled button that took either of them
    // would give 2 and not 0 or 1.
    button.LoadPng(kNormal, kSmall, kSmall);
    button.LoadPngChecked(kChecked, kSmall, kSmall);
    button.EnableWindow(FALSE);
    env.pump();
    EXPECT_EQ(shown(), 0);
    button.SetCheck(TRUE);
    env.pump();
    EXPECT_EQ(shown(), 1);
}

TEST_F(PngButtons, SetCheckWithTheSameValueRepaintsNothing)
{
    button.LoadPng(kNormal, kChecked, kSmall);
    // Painting empties the update region, so what is found below comes from SetCheck alone. There
    // must be no pump between SetCheck and GetUpdateRect, or the repaint would already be done.
    env.pump();
    button.SetCheck(FALSE);
    CRect update;
    EXPECT_FALSE(button.GetUpdateRect(&update));
    button.SetCheck(TRUE);
    EXPECT_TRUE(button.GetUpdateRect(&update));
}

TEST_F(PngButtons, MissingPicturesLeaveAWorkingButton)
{
    // None of these ids exists. The button must still report its click and leave the parent's
    // colour visible.
    button.LoadPng(65000, 65001, 65002);
    env.pump();
    env.click(button, {5, 5});
    env.pump();
    EXPECT_EQ(parent.Take(WM_COMMAND).size(), 1u);
    EXPECT_EQ(env.pixel(button, {2, 2}), Rgb(kParentColour)) << "nothing drawn over the parent";
}

}  // namespace
