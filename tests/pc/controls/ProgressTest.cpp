// The progress bars and the level meter, by their pixels.
#include "SkinTestKit.h"

#include "GradientProgressCtrl.h"
#include "MyProgressCtrl.h"
#include "SLamp.h"

#include "afx/CommonControls.h"

#include "ParameterImage.h"

using namespace skin_test;

namespace {

constexpr COLORREF kBarGreen = RGB(113, 210, 49);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMeterGrey = RGB(41, 41, 49);

class Indicators : public ::testing::Test {
public:
    ui::test::UiTestEnv env;
    CTestParent parent;
    Indicators()
    {
        parent.Make({50, 50, 750, 250});
        env.pump();
    }
    template <class C>
    void make(C& c, const char* cls, RECT r, DWORD style = 0)
    {
        ASSERT_TRUE(MakeControl(c, parent, cls, "", style, r, 1414));
        env.pump();
    }
    // The first column from the left whose pixel at row y is not the colour.
    int firstNot(HWND h, COLORREF c, int y = 5)
    {
        const QImage shown = env.snapshot(h);
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != Rgb(c)) return x;
        return shown.width();
    }
};

TEST_F(Indicators, GradientBarEndsAtTheBandWhereItsLengthFalls)
{
    struct Case {
        int width, lower, upper, pos;
        int filledTo;  // columns [0, filledTo) in the bar colour, the rest white
    };
    const Case cases[] = {
        {210, 0, 100, 0, 0},      // at lower: all white
        {210, 0, 100, 100, 210},  // at upper: full
        {210, 0, 100, 50, 106},   // one pixel per band: the band holding pixel 105 is drawn
        {420, 0, 100, 50, 212},   // two pixels per band
        {210, 0, 100, 150, 210},  // held to upper
        {210, 0, 0, 5, 0},        // an empty range shows nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.pos);
        CGradientProgressCtrl bar;
        make(bar, PROGRESS_CLASS, {10, 10, 10 + c.width, 30});
        bar.SetRange(c.lower, c.upper);
        bar.SetPos(c.pos);
        env.pump();
        EXPECT_EQ(firstNot(bar, kBarGreen), c.filledTo);
        if (c.filledTo < c.width) EXPECT_EQ(env.pixel(bar, {c.width - 1, 5}), Rgb(kWhite));
        bar.DestroyWindow();
    }
}

TEST_F(Indicators, GradientBarCompletionTextInBothLanguages)
{
    CGradientProgressCtrl bar;
    make(bar, PROGRESS_CLASS, {10, 10, 310, 40});
    bar.SetRange(0, 100);
    bar.ShowPercent(TRUE);
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        LanguageFlag = language;
        bar.SetPos(50);
        bar.Invalidate();
        env.pump();
        // Only the text is neither the bar colour nor white.
        QImage shown = env.snapshot(bar);
        QRect ink;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y) & 0xFFFFFF;
                if (p != Rgb(kBarGreen) && p != Rgb(kWhite)) ink |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(ink.isEmpty());
        CClientDC dc(&bar);
        CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(bar.SendMessage(WM_GETFONT)));
        if (font) dc.SelectObject(font);
        const CString text = language == 1 ? "已完成 50 %" : "Complete 50 %";
        const int expected = dc.GetTextExtent(text).cx;
        EXPECT_NEAR(ink.width(), expected, 3);
        EXPECT_NEAR(ink.left(), 299 - ink.right(), 3) << "centred";
        bar.SetPos(0);
        env.pump();
        EXPECT_EQ(firstNot(bar, kWhite), 300) << "no text at the lower end";
    }
    LanguageFlag = 1;
}

TEST_F(Indicators, BandCounts)
{
    EXPECT_EQ(CGradientProgressCtrl::BandCount(RGB(113, 210, 49), RGB(0, 0, 255)), 210);
    EXPECT_EQ(CGradientProgressCtrl::BandCount(RGB(0, 0, 0), RGB(0, 0, 0)), 255);
    EXPECT_EQ(CGradientProgressCtrl::BandCount(RGB(10, 90, 30), RGB(10, 90, 30)), 90);
}

TEST_F(Indicators, BitmapBarIsCutToThePositionFromTheLowerEnd)
{
    struct Case {
        int lower, upper, pos, width;
    };
    const Case cases[] = {
        {0, 100, 0, 0},   {0, 100, 50, 120}, {0, 100, 100, 240}, {0, 100, 150, 240},
        {10, 20, 15, 120}, {10, 20, 5, 0},   {5, 5, 5, 0},       {0, 22, 11, 120},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMyProgressCtrl::BarWidth(240, c.pos, c.lower, c.upper), c.width)
            << c.lower << ".." << c.upper << " at " << c.pos;

    CMyProgressCtrl bar;
    make(bar, PROGRESS_CLASS, {10, 10, 250, 26});
    EXPECT_TRUE(bar.SetBackBitmap(411));
    EXPECT_TRUE(bar.SetBarBitmap(410));
    EXPECT_FALSE(bar.SetBarBitmap(65000));
    EXPECT_TRUE(bar.SetBarBitmap(410));
    bar.SetRange32(0, 100);
    bar.SetPos(50);
    env.pump();
    const QImage back = SkinBitmap(411), fill = SkinBitmap(410);
    EXPECT_EQ(env.pixel(bar, {119, 8}), fill.pixel(119, 8) & 0xFFFFFF);
    EXPECT_EQ(env.pixel(bar, {120, 8}), back.pixel(120, 8) & 0xFFFFFF);
    EXPECT_NE(fill.pixel(119, 8), back.pixel(119, 8)) << "the two pictures differ there";
    EXPECT_TRUE(bar.Reset());
    EXPECT_EQ(bar.GetPos(), 0);
    EXPECT_EQ(env.pixel(bar, {119, 8}), fill.pixel(119, 8) & 0xFFFFFF) << "Reset does not repaint";
}

TEST_F(Indicators, MeterColumnsAndFallingPeak)
{
    CSLamp meter;
    make(meter, WC_STATIC, {10, 10, 370, 20});  // 360 px: 10 px a level unit
    meter.InitMeter();

    meter.SetLevel(0);
    EXPECT_EQ(meter.GetPeak(), 0);
    EXPECT_EQ(env.pixel(meter, {0, 5}), Rgb(CSLamp::ColumnColour(0, 360))) << "one column at level 4";
    EXPECT_EQ(firstNot(meter, RGB(0, 255, 0)), 1);
    EXPECT_EQ(env.pixel(meter, {1, 5}), Rgb(kMeterGrey));

    meter.SetLevel(50);
    EXPECT_EQ(firstNot(meter, RGB(0, 0, 0), 5), 0);
    EXPECT_EQ(env.pixel(meter, {358, 5}), Rgb(CSLamp::ColumnColour(358, 360))) << "a full bar";
    EXPECT_EQ(env.pixel(meter, {359, 5}), Rgb(CSLamp::ColumnColour(360, 360))) << "under the peak mark";
    // The mark stays on the last column while the peak counts down to 40, then falls.
    for (int peak = 49; peak >= 40; --peak) {
        meter.SetLevel(4);
        EXPECT_EQ(env.pixel(meter, {359, 5}), Rgb(CSLamp::ColumnColour(1, 360))) << peak;
    }
    meter.SetLevel(4);  // peak 39 is drawn at column 350
    EXPECT_EQ(env.pixel(meter, {359, 5}), Rgb(kMeterGrey));
    EXPECT_EQ(env.pixel(meter, {350, 5}), Rgb(CSLamp::ColumnColour(1, 360))) << "coloured like the column after the bar";
    // A paint is a drawing too: the peak falls.
    const int before = meter.GetPeak();
    meter.Invalidate();
    env.pump();
    EXPECT_EQ(meter.GetPeak(), before - 1);
}

TEST_F(Indicators, MeterRampFromGreenThroughYellowToRed)
{
    struct Case {
        int x, w;
        COLORREF colour;
    };
    const Case cases[] = {
        {0, 510, RGB(0, 255, 0)},   {255, 510, RGB(255, 255, 0)}, {256, 510, RGB(255, 254, 0)},
        {509, 510, RGB(255, 1, 0)}, {510, 510, RGB(255, 0, 0)},   {600, 700, RGB(255, 0, 0)},
        {100, 255, RGB(200, 255, 0)}, {10, 1000, RGB(10, 255, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(CSLamp::ColumnColour(c.x, c.w), c.colour) << c.x << " of " << c.w;

    CSLamp wide, empty;
    make(wide, WC_STATIC, {0, 40, 700, 50});
    make(empty, WC_STATIC, {10, 60, 10, 70});
    wide.InitMeter();
    empty.InitMeter();
    wide.SetLevel(40);
    EXPECT_EQ(env.pixel(wide, {699, 5}), Rgb(RGB(255, 0, 0)));

    // A meter of no width draws nothing, not even its peak mark beside itself (no column has a
    // colour there), and its peak still falls by one a drawing.
    const QImage around = env.snapshot(parent.m_hWnd).copy(0, 55, 30, 20);
    empty.SetLevel(40);
    EXPECT_EQ(empty.GetPeak(), 39);
    EXPECT_TRUE(env.snapshot(parent.m_hWnd).copy(0, 55, 30, 20) == around) << "something was drawn";
}

}  // namespace
