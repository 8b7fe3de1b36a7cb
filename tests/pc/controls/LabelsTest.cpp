// The labels: where their text sits, in what colour and size, and what their setters repaint.
#include "SkinTestKit.h"

#include "FontStatic.h"
#include "TransparentStatic.h"

using namespace skin_test;

namespace {

constexpr UINT kLabelId = 1433;
// A label 160 wide and 30 high, in the parent's client coordinates, which lets the tests compare
// it directly with the parent's update rectangle.
const CRect kLabelRect(40, 30, 200, 60);

class Labels : public ::testing::Test {
public:
    ui::test::UiTestEnv env;
    CTestParent parent;
    Labels()
    {
        parent.Make({100, 100, 400, 250});
        env.pump();
    }
    QRect ink(HWND h) { return Ink(env.snapshot(h), Rgb(kParentColour)); }
    // GetUpdateRect only reads the area waiting for a repaint. Call it before env.pump(), which
    // paints that area and leaves the rectangle empty.
    CRect parentUpdate()
    {
        CRect r;
        parent.GetUpdateRect(&r);
        return r;
    }
};

TEST_F(Labels, FontStaticDefaultsToCentredBlackTextOnTheSkin)
{
    CFontStatic label;
    // SS_LEFT is passed on purpose of no effect: the text is still expected in the centre, because
    // the label's own alignment decides and not the window style.
    ASSERT_TRUE(MakeControl(label, parent, WC_STATIC, "Gain", SS_LEFT, kLabelRect, kLabelId));
    env.pump();
    EXPECT_TRUE(label.GetStyle() & SS_NOTIFY);
    const QImage shown = env.snapshot(label);
    const QRect box = Ink(shown, Rgb(kParentColour));
    ASSERT_FALSE(box.isEmpty());
    // Compares the free columns on both sides: ink from 60 to 99 in a width of 160 leaves 60 on
    // the left and 160 - 1 - 99 = 60 on the right.
    EXPECT_NEAR(box.left(), shown.width() - 1 - box.right(), 2) << "centred across";
    EXPECT_NEAR(box.top(), shown.height() - 1 - box.bottom(), 3) << "centred down";
    EXPECT_LE(box.height(), 14) << "14 units high";
    EXPECT_GE(box.height(), 9);
    // The darkest pixel is the text colour; everything else is the parent's skin.
    int darkest = 255;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) darkest = std::min(darkest, qGray(shown.pixel(x, y)));
    // The limit is 40 and not 0 because smoothed glyph edges may leave no pixel fully black.
    EXPECT_LT(darkest, 40);
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, Rgb(kParentColour));
}

TEST_F(Labels, FontStaticAlignmentFlags)
{
    struct Case {
        const char* what;
        std::function<void(CFontStatic&)> set;
        int expected;  // -1 left, 0 centre, 1 right
    };
    // As the rows show, 0x40 alone gives left, 0x80 added to it gives right, 0x20 added to it
    // gives centre, and no flag at all falls back to centre.
    const Case cases[] = {
        {"0x40 | 0x80 gives right", [](CFontStatic& l) { l.SetFont("Arial", 14, RGB(0, 0, 0), 0x40 | 0x80); }, 1},
        {"0x20 | 0x40 gives centre", [](CFontStatic& l) { l.SetFont("Arial", 14, RGB(0, 0, 0), 0x20 | 0x40); }, 0},
        {"0 gives centre", [](CFontStatic& l) { l.SetFont("Arial", 14, RGB(0, 0, 0), 0); }, 0},
        {"0x40 gives left", [](CFontStatic& l) { l.SetFont("Arial", 14, RGB(0, 0, 0), 0x40); }, -1},
        {"left is tested before right",
         [](CFontStatic& l) {
             l.SetFont("Arial", 14, RGB(0, 0, 0), 0x80);
             // Adds left to a label already set up with 0x80, so that the order in which the two
             // are tested decides the outcome.
             l.SetAlignLeft(TRUE);
             // The repaint is asked for here, so the case does not depend on the alignment setter
             // doing it.
             l.Invalidate();
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFontStatic label;
        ASSERT_TRUE(MakeControl(label, parent, WC_STATIC, "Gain", SS_LEFT, kLabelRect, kLabelId));
        c.set(label);
        env.pump();
        const QRect box = ink(label);
        // Both gaps count free pixels: ink ending at column 157 leaves 160 - 1 - 157 = 2 on the
        // right.
        const int leftGap = box.left(), rightGap = kLabelRect.Width() - 1 - box.right();
        if (c.expected < 0) EXPECT_LE(leftGap, 1);
        if (c.expected > 0) EXPECT_LE(rightGap, 2);
        if (c.expected == 0) EXPECT_NEAR(leftGap, rightGap, 2);
        label.DestroyWindow();
        env.pump();
    }
}

TEST_F(Labels, FontStaticSettersRepaintTheParentUnderTheLabel)
{
    CFontStatic label;
    ASSERT_TRUE(MakeControl(label, parent, WC_STATIC, "A long caption", SS_LEFT, kLabelRect, kLabelId));
    // Paints everything pending, so that the update rectangle read next comes from the setter
    // alone. The same pump follows each setter below.
    env.pump();

    label.SetText("Short");
    EXPECT_EQ(parentUpdate(), CRect(35, 30, 205, 60)) << "5 pixels wider on each side";
    env.pump();
    label.SetFontHeight(20);
    EXPECT_EQ(parentUpdate(), kLabelRect);
    env.pump();
    // Replaces the height of 20 set above and passes a dark blue that the next setter overrides,
    // so the final look has to combine height 18 from here with red from SetTextColor.
    label.SetFont("", 18, RGB(0, 0, 128), 0x21);
    EXPECT_EQ(parentUpdate(), kLabelRect);
    env.pump();
    label.SetTextColor(RGB(200, 0, 0));
    EXPECT_EQ(parentUpdate(), kLabelRect);
    env.pump();

    // The old, longer text is gone: only the short one remains, in the new colour and height.
    const QRect box = ink(label);
    // Had the long caption not been wiped, its ink would still be there and widen the box beyond
    // the short word.
    EXPECT_LT(box.width(), 60);
    EXPECT_GE(box.height(), 12) << "height 18";
    bool red = false;
    const QImage shown = env.snapshot(label);
    // One exact match is enough, since smoothed edges blend the red with the skin.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) == Rgb(RGB(200, 0, 0))) red = true;
    EXPECT_TRUE(red);
}

TEST_F(Labels, FontStaticSolidBackground)
{
    CFontStatic label;
    ASSERT_TRUE(MakeControl(label, parent, WC_STATIC, "", SS_LEFT, kLabelRect, kLabelId));
    env.pump();
    // With no text in the label this pixel can only be background, first the parent's skin and
    // then the label's own colour.
    EXPECT_EQ(env.pixel(label, {3, 3}), Rgb(kParentColour));
    label.SetBkColor(RGB(230, 230, 230));
    // Read without a pump in between, so a setter that only queued a repaint would fail here.
    EXPECT_EQ(env.pixel(label, {3, 3}), Rgb(RGB(230, 230, 230))) << "repainted at once";
}

TEST_F(Labels, TransparentStaticFormatFollowsTheStaticStyles)
{
    struct Case {
        DWORD style;
        UINT format;
    };
    // DT_LEFT is 0, so SS_LEFT leaves only the word break. The centred-image and ellipsis styles
    // lose the word break. SS_WORDELLIPSIS is the bits of SS_ENDELLIPSIS and SS_PATHELLIPSIS
    // together, which is why its format carries both of their flags.
    const Case cases[] = {
        {SS_LEFT, DT_WORDBREAK},
        {SS_RIGHT, DT_RIGHT | DT_WORDBREAK},
        {SS_CENTER, DT_CENTER | DT_WORDBREAK},
        {SS_CENTER | SS_CENTERIMAGE, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
        {SS_NOPREFIX, DT_NOPREFIX | DT_WORDBREAK},
        {SS_ENDELLIPSIS, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS},
        {SS_PATHELLIPSIS, DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS},
        {SS_WORDELLIPSIS, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS},
    };
    for (const Case& c : cases) EXPECT_EQ(CTransparentStatic::FormatFromStyle(c.style), c.format) << std::hex << c.style;

    // No window is created for this label; the runtime class checks work on the object alone.
    CTransparentStatic label;
    EXPECT_TRUE(label.IsKindOf(RUNTIME_CLASS(CTransparentStatic)));
    EXPECT_TRUE(label.IsKindOf(RUNTIME_CLASS(CStatic)));
}

TEST_F(Labels, TransparentStaticCentresOneLineOrWrapsWords)
{
    CTransparentStatic centred, wrapped;
    ASSERT_TRUE(MakeControl(centred, parent, WC_STATIC, "Left & right", SS_CENTER | SS_CENTERIMAGE, {10, 10, 210, 50}, 1));
    // Only 60 wide, too narrow for the whole text, so it has to wrap.
    ASSERT_TRUE(MakeControl(wrapped, parent, WC_STATIC, "Left and right", SS_LEFT, {10, 60, 70, 130}, 2));
    centred.SetTextColor(RGB(255, 255, 255));
    wrapped.SetTextColor(RGB(255, 255, 255));
    env.pump();

    const QRect one = ink(centred);
    ASSERT_FALSE(one.isEmpty());
    // The label is 200 by 40, so its last column is 199 and its last row 39.
    EXPECT_NEAR(one.left(), 199 - one.right(), 2);
    EXPECT_NEAR(one.top(), 39 - one.bottom(), 3);
    EXPECT_LT(one.height(), 20) << "one line";
    const QRect two = ink(wrapped);
    EXPECT_GT(two.height(), 20) << "words wrapped onto more lines";
    EXPECT_EQ(env.pixel(centred, {1, 1}), Rgb(kParentColour)) << "no background of its own";
}

TEST_F(Labels, TransparentStaticNewTextRepaintsTheParentUnderIt)
{
    CTransparentStatic label;
    ASSERT_TRUE(MakeControl(label, parent, WC_STATIC, "Connected", SS_LEFT, kLabelRect, kLabelId));
    env.pump();
    // The label has no background of its own, so the parent must repaint under it; otherwise "Off"
    // would be drawn over the old "Connected".
    label.SetWindowText("Off");
    EXPECT_EQ(parentUpdate(), kLabelRect);
    env.pump();
    EXPECT_LT(ink(label).width(), 40);
}

}  // namespace
