// The group box: the gap its caption leaves in the top line, by alignment, and what a disabled box
// and a caption set without redraw show.
#include "SkinTestKit.h"

#include "VrGroupBox.h"
#include "VrLogFont.h"

using namespace skin_test;

namespace {

// The box is 300 wide, and the expected gap columns in the alignment test are worked out from that
// 300, so the two must change together.
const CRect kFrame(20, 20, 320, 140);

class GroupBoxes : public ::testing::Test {
public:
    ui::test::UiTestEnv env;
    CTestParent parent;
    GroupBoxes()
    {
        parent.Make({100, 100, 460, 300});
        env.pump();
    }
    // The row of the top line and the gap in it: [first, last] columns that are not line.
    struct Gap {
        // A value of -1 means not found: row stays -1 when no line was seen at all, and first and
        // last stay -1 when the line runs through unbroken.
        int row = -1, first = -1, last = -1;
    };
    // Walks down column 2 to the first pixel in the shadow colour, takes that row as the top line,
    // then scans it for pixels of another colour. last is the last such pixel and not the end of
    // the first run, so a caption pixel that happens to have the shadow colour does not cut the
    // gap short.
    Gap gapOf(HWND h)
    {
        const QImage shown = env.snapshot(h);
        const QRgb shadow = Rgb(::GetSysColor(COLOR_BTNSHADOW));
        Gap g;
        for (int y = 0; y < shown.height() && g.row < 0; ++y)
            if ((shown.pixel(2, y) & 0xFFFFFF) == shadow) g.row = y;
        if (g.row < 0) return g;
        // Column 0 and the two rightmost columns are left out, so the ends of the line cannot
        // count as a gap: a width of 300 scans columns 1 to 297.
        for (int x = 1; x < shown.width() - 2; ++x) {
            if ((shown.pixel(x, g.row) & 0xFFFFFF) != shadow) {
                if (g.first < 0) g.first = x;
                g.last = x;
            }
        }
        return g;
    }
    // The width of text in 10-point bold Arial.
    int captionWidth(const char* text)
    {
        CClientDC dc(&parent);
        CFont font;
        LOGFONT lf{};
        // CreatePointFontIndirect takes the height in tenths of a point, so 100 is 10 points.
        lf.lfHeight = 100;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "Arial");
        font.CreatePointFontIndirect(&lf, &dc);
        dc.SelectObject(&font);
        const int w = dc.GetTextExtent(CString(text)).cx;
        // font is declared after dc and so is destroyed first; it must be out of the context by
        // then, because a font still selected should not be deleted.
        dc.SelectStockObject(SYSTEM_FONT);
        return w;
    }
};

TEST_F(GroupBoxes, CaptionGapByAlignment)
{
    struct Case {
        DWORD style;
        int expectedFirst;  // column where the gap starts
    };
    const int w = captionWidth("Hex File");
    // With a caption 60 wide the gap starts at (300 - 60) / 2 + 1 = 121 centred, at 9 on the left
    // and at 300 - 8 - 60 + 1 = 233 on the right. A box without an alignment style behaves like
    // BS_LEFT.
    const Case cases[] = {
        {BS_GROUPBOX | BS_CENTER, (300 - w) / 2 + 1},
        {BS_GROUPBOX, 8 + 1},
        {BS_GROUPBOX | BS_LEFT, 8 + 1},
        {BS_GROUPBOX | BS_RIGHT, 300 - 8 - w + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style);
        CVrGroupBox box;
        ASSERT_TRUE(MakeControl(box, parent, WC_BUTTON, "Hex File", c.style, kFrame, 2001));
        env.pump();
        const Gap g = gapOf(box);
        ASSERT_GE(g.row, 0);
        EXPECT_NEAR(g.first, c.expectedFirst, 1);
        EXPECT_NEAR(g.last - g.first + 1, w, 1) << "exactly as wide as the caption";
        // The next case makes its box with the same id and frame, so the old one has to go first.
        box.DestroyWindow();
        env.pump();
    }
}

TEST_F(GroupBoxes, DisabledOrEmptyCaptionsAndSetTextWithoutRedraw)
{
    CVrGroupBox box;
    ASSERT_TRUE(MakeControl(box, parent, WC_BUTTON, "", BS_GROUPBOX, kFrame, 2001));
    env.pump();
    Gap g = gapOf(box);
    ASSERT_GE(g.row, 0);
    EXPECT_EQ(g.first, -1) << "an empty caption leaves the top line closed";

    box.SetText("Output", FALSE);
    EXPECT_EQ(gapOf(box).first, -1) << "nothing on screen until the next paint";
    EXPECT_EQ(box.GetText(), "Output");
    box.Invalidate();
    env.pump();
    g = gapOf(box);
    EXPECT_NEAR(g.last - g.first + 1, captionWidth("Output"), 1);

    box.EnableWindow(FALSE);
    // The parent is repainted as well, so that the area behind the old caption is drawn again
    // before the snapshot.
    parent.Invalidate();
    env.pump();
    const QImage shown = env.snapshot(box);
    const QRect caption = Ink(shown.copy(0, 0, shown.width(), 20), Rgb(kParentColour));
    // g still holds the gap measured while the box was enabled, so the count covers the columns
    // where the caption stood.
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = g.first; x <= g.last; ++x)
            if (qGray(shown.pixel(x, y)) < 60) ++dark;
    EXPECT_EQ(dark, 0) << "a disabled box shows no caption";
    EXPECT_FALSE(caption.isEmpty()) << "but its lines";
}

}  // namespace
