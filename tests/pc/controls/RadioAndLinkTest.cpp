// The radio button's transparent caption and the hyperlink label: colours under the pointer and
// the shell's open on a click.
#include "SkinTestKit.h"

#include "ButtonRadio.h"
#include "HyLink.h"

#include "dialogs/ModalDrivers.h"

using namespace skin_test;

namespace {

// Shows a radio button and a hyperlink label on a coloured parent and judges them by their pixels,
// the mouse capture and the request sent to the shell. Each test makes its own control on the
// shared parent, moves or clicks the simulated pointer and pumps messages before it looks, so that
// pending paints are done.
class RadioAndLink : public ::testing::Test {
public:
    ui::test::UiTestEnv env;
    CursorResources cursors;
    CTestParent parent;
    RadioAndLink()
    {
        parent.Make({100, 100, 500, 300});
        env.pump();
    }
    // The mask drops the alpha byte, so c must be given without one, as the results of Rgb are
    // used here.
    static bool has(const QImage& img, QRgb c)
    {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == c) return true;
        return false;
    }
};

TEST_F(RadioAndLink, RadioCaptionOnTheParentsSkin)
{
    CButtonRadio radio;
    ASSERT_TRUE(MakeControl(radio, parent, WC_BUTTON, "Parametric", BS_AUTORADIOBUTTON, {20, 20, 160, 44}, 3001));
    radio.SetTextColor(RGB(255, 255, 0));
    radio.Invalidate();
    env.pump();
    const QImage shown = env.snapshot(radio);
    int yellow = 0;
    // Limits in place of an exact match also count glyph pixels that smoothing has blended
    // slightly with the background.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qRed(shown.pixel(x, y)) > 200 && qGreen(shown.pixel(x, y)) > 200 && qBlue(shown.pixel(x, y)) < 90) ++yellow;
    EXPECT_GT(yellow, 10) << "the caption colour";
    // A point near the top right corner, clear of the caption, where the parent's colour must show
    // through.
    EXPECT_EQ(shown.pixel(shown.width() - 2, 2) & 0xFFFFFF, Rgb(kParentColour)) << "the skin around the caption";
    env.click(radio, {8, 12});
    env.pump();
    EXPECT_EQ(radio.GetCheck(), BST_CHECKED) << "otherwise the standard button";
}

TEST_F(RadioAndLink, LinkTurnsRedUnderThePointerAndOpensItsText)
{
    CHyLink link;
    ASSERT_TRUE(MakeControl(link, parent, WC_STATIC, "http://www.example.com", SS_NOTIFY, {20, 80, 260, 100}, 3002));
    env.pump();
    const QRgb grey = Rgb(RGB(229, 229, 229));
    EXPECT_EQ(env.pixel(link, {1, 1}), grey) << "a light grey field";
    EXPECT_FALSE(has(env.snapshot(link), Rgb(RGB(255, 0, 0))));

    env.mouseMove(link, {10, 10});
    env.pump();
    EXPECT_TRUE(link.IsHovered());
    EXPECT_EQ(::GetCapture(), link.m_hWnd) << "it watches the pointer leave";
    EXPECT_TRUE(has(env.snapshot(link), Rgb(RGB(255, 0, 0)))) << "red at once";
    EXPECT_TRUE(ShowsHand());

    // The link is 20 pixels high, so y = 60 lies below it. It holds the capture, which is how it
    // still gets this move and can end the hover.
    env.mouseMove(link, {10, 60});
    env.pump();
    EXPECT_FALSE(link.IsHovered());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(has(env.snapshot(link), Rgb(RGB(255, 0, 0)))) << "black again";

    ui::ScopedModalDrivers drivers;
    std::vector<ui::ShellRequest> opened;
    // Takes the shell's place: the request is kept for the checks and no browser starts.
    drivers->shellOpen = [&](const ui::ShellRequest& r) {
        opened.push_back(r);
        return true;
    };
    // The pointer had left, so it enters again first and the click finds the link hovered, with
    // the capture held.
    env.mouseMove(link, {10, 10});
    env.click(link, {10, 10});
    env.pump();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].verb, "open");
    EXPECT_EQ(opened[0].file, "http://www.example.com");
    EXPECT_EQ(opened[0].show, SW_SHOWMINIMIZED);
    EXPECT_EQ(::GetCapture(), nullptr) << "the click lets the pointer go";
}

TEST_F(RadioAndLink, LinkFormatFollowsTheStaticStyles)
{
    struct Case {
        DWORD style;
        UINT format;
    };
    // Word breaking goes with the plain alignments, but centring vertically needs a single line
    // and the ellipsis styles leave it out. SS_WORDELLIPSIS has the bits of both other ellipsis
    // styles, so the three must be told apart as one field, not bit by bit.
    const Case cases[] = {
        {SS_LEFT, DT_WORDBREAK},
        {SS_CENTER | SS_CENTERIMAGE, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
        {SS_RIGHT | SS_NOPREFIX, DT_RIGHT | DT_NOPREFIX | DT_WORDBREAK},
        {SS_ENDELLIPSIS, DT_END_ELLIPSIS},
        {SS_PATHELLIPSIS, DT_PATH_ELLIPSIS},
        {SS_WORDELLIPSIS, DT_WORD_ELLIPSIS},
    };
    for (const Case& c : cases) EXPECT_EQ(CHyLink::FormatFromStyle(c.style), c.format) << std::hex << c.style;
}

}  // namespace
