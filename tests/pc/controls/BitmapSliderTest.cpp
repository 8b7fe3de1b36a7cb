// The bitmap slider: every kind of input against the messages it posts and the position, on the
// virtual clock; the picture (channel split at the thumb, the thumb through its mask) by pixels.
#include "BitmapSlider.h"
#include "ControlMessages.h"
#include "ControlsTestKit.h"
#include "NumEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace controls_test;

namespace {

constexpr UINT kSliderId = 2614;
// The horizontal skin of the channel strip: a 160 x 26 channel (and its lit form) and a 12 x 18
// thumb keyed at its pixel (0, 0).
constexpr UINT kChannel = 394;
constexpr UINT kActiveChannel = 357;
constexpr UINT kThumb = 681;

// A skin picture's pixel, read from the picture itself.
COLORREF SkinPixel(UINT bitmap, int x, int y)
{
    CBitmap picture;
    EXPECT_TRUE(picture.LoadBitmap(bitmap));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&picture);
    const COLORREF c = dc.GetPixel(x, y);
    dc.SelectObject(old);
    return c;
}

struct Posted {
    UINT message;
    int position;
    friend bool operator==(const Posted&, const Posted&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Posted& p)
    {
        return os << (p.message == WM_SLIDER_CHANGING ? "changing " : p.message == WM_SLIDER_CHANGED ? "changed " : "other ")
                  << p.position;
    }
};

Posted Changing(int p) { return {WM_SLIDER_CHANGING, p}; }
Posted Changed(int p) { return {WM_SLIDER_CHANGED, p}; }

class BitmapSliderTest : public ::testing::Test {
protected:
    ui::test::UiTestEnv env;
    RecordingParent parent{env};
    CBitmapSlider slider;
    CEdit other;

    BitmapSliderTest()
    {
        EXPECT_TRUE(parent.Open());
        EXPECT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(20, 200, 100, 222), &parent, 3401));
        EXPECT_TRUE(slider.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(20, 20, 60, 40), &parent, kSliderId));
        // The delay sliders' set-up: horizontal, value = position, thumb keyed at its pixel (0, 0).
        EXPECT_TRUE(slider.SetBitmapChannel(kChannel, kActiveChannel));
        EXPECT_TRUE(slider.SetBitmapThumb(kThumb, kThumb, TRUE, 0xFF000000, 0, 0));
        slider.SetVertical(FALSE);
        slider.SetDirectValue(TRUE);
        slider.SetMargin(0, 4, 0, 0);
        slider.SetRange(0, 148, TRUE);  // one pixel of travel a step: position p is drawn at x = p + 6
        slider.SetPos(50);
        env.pump();
        parent.Clear();
    }

    // What the slider posted since the last call, in order.
    std::vector<Posted> Took()
    {
        std::vector<Posted> out;
        for (const Received& r : parent.log) {
            if (r.message != WM_SLIDER_CHANGING && r.message != WM_SLIDER_CHANGED) continue;
            EXPECT_EQ(r.wParam, kSliderId);
            out.push_back({r.message, static_cast<int>(r.lParam)});
        }
        parent.Clear();
        return out;
    }
};

TEST_F(BitmapSliderTest, SizesItselfToTheChannel)
{
    CRect r;
    slider.GetClientRect(&r);
    EXPECT_EQ(r.Width(), 160);
    EXPECT_EQ(r.Height(), 26);
    EXPECT_EQ(slider.PositionToPixel(0), 6);
    EXPECT_EQ(slider.PositionToPixel(148), 154);
    EXPECT_EQ(slider.PixelToPosition(80), 74);
}

// The input table: each step is an input and then what the parent has been posted, on the
// virtual clock (the drag timer ticks every 50 ms).
TEST_F(BitmapSliderTest, InputAgainstMessagesAndPosition)
{
    struct Step {
        const char* what;
        std::function<void()> input;
        std::vector<Posted> posted;
        int position;
    };
    const HWND h = slider.m_hWnd;
    auto down = [&](int x) { return [&, x] { env.mouseDown(h, {x, 12}); env.pump(); }; };
    auto move = [&](int x) { return [&, x] { env.mouseMove(h, {x, 12}); env.pump(); }; };
    auto up = [&](int x) { return [&, x] { env.mouseUp(h, {x, 12}); env.pump(); }; };
    auto tick = [&] { env.advance(50); };
    auto key = [&](int k) { return [&, k] { env.pressKey(k); env.pump(); }; };
    auto wheel = [&](int delta) { return [&, delta] { env.wheel(h, {40, 12}, delta); env.pump(); }; };
    auto reverse = [&](bool on) { return [&, on] { slider.SetReverseKeys(on); }; };

    const Step steps[] = {
        {"press on the thumb: focus is announced, nothing moves", down(56), {Changing(50)}, 50},
        {"drag", move(80), {}, 74},
        {"the tick reports it", tick, {Changing(74)}, 74},
        {"two moves within one tick", [&] { move(90)(); move(100)(); }, {}, 94},
        {"one report for both", tick, {Changing(94)}, 94},
        {"a tick without a move reports nothing", tick, {}, 94},
        {"beyond the right end", move(400), {}, 148},
        {"", tick, {Changing(148)}, 148},
        {"beyond the left end", move(-50), {}, 0},
        {"", tick, {Changing(0)}, 0},
        {"release", up(-50), {Changed(0)}, 0},
        {"press beside the thumb steps once toward it", down(150), {}, 1},
        {"the rest of that press is ignored", move(120), {}, 1},
        {"the timer still reports the step", tick, {Changing(1)}, 1},
        {"release", up(120), {Changed(1)}, 1},
        {"a press on the thumb's left edge grabs it", down(2), {}, 1},
        {"", up(2), {Changed(1)}, 1},
        {"Home", key(Qt::Key_Home), {Changed(0)}, 0},
        {"Right", key(Qt::Key_Right), {Changed(1)}, 1},
        {"Down", key(Qt::Key_Down), {Changed(2)}, 2},
        {"Left", key(Qt::Key_Left), {Changed(1)}, 1},
        {"Up", key(Qt::Key_Up), {Changed(0)}, 0},
        {"Up at the start", key(Qt::Key_Up), {Changed(0)}, 0},
        {"Page Down", key(Qt::Key_PageDown), {Changed(20)}, 20},
        {"Page Up", key(Qt::Key_PageUp), {Changed(0)}, 0},
        {"End", key(Qt::Key_End), {Changed(148)}, 148},
        {"End again", key(Qt::Key_End), {Changed(148)}, 148},
        {"Home", key(Qt::Key_Home), {Changed(0)}, 0},
        {"reversed keys", reverse(true), {}, 0},
        {"Up adds", key(Qt::Key_Up), {Changed(1)}, 1},
        {"Left adds", key(Qt::Key_Left), {Changed(2)}, 2},
        {"Right takes", key(Qt::Key_Right), {Changed(1)}, 1},
        {"Down takes", key(Qt::Key_Down), {Changed(0)}, 0},
        {"a key that is not a step posts nothing", key(Qt::Key_A), {}, 0},
        {"wheel toward the user", wheel(-120), {Changed(1)}, 1},
        {"wheel away", wheel(120), {Changed(0)}, 0},
        {"a double notch moves nothing", wheel(-240), {Changed(0)}, 0},
        {"half a notch moves nothing", wheel(-60), {Changed(0)}, 0},
    };
    for (const Step& s : steps) {
        s.input();
        EXPECT_EQ(Took(), s.posted) << s.what;
        EXPECT_EQ(slider.GetPos(), s.position) << s.what;
    }
}

TEST_F(BitmapSliderTest, APressAlsoReachesTheParentAsTheStaticsClick)
{
    env.mouseDown(slider.m_hWnd, {10, 12});
    env.mouseUp(slider.m_hWnd, {10, 12});
    env.pump();
    int clicks = 0;
    for (const Received& r : parent.Of(WM_COMMAND))
        if (r.wParam == MAKEWPARAM(kSliderId, STN_CLICKED) && reinterpret_cast<HWND>(r.lParam) == slider.m_hWnd) ++clicks;
    EXPECT_EQ(clicks, 1);
}

TEST_F(BitmapSliderTest, SettersClampAndPostNothing)
{
    slider.SetPos(500);
    EXPECT_EQ(slider.GetPos(), 148);
    slider.SetValue(-3);
    EXPECT_EQ(slider.GetPos(), 0);
    slider.SetDirectValue(FALSE);
    slider.SetValue(40);  // value = max - position
    EXPECT_EQ(slider.GetPos(), 108);
    EXPECT_EQ(slider.GetValue(), 40);
    slider.SetValue(1000);
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(slider.GetValue(), 148);
    slider.SetFrequency(1000);
    env.pump();
    EXPECT_TRUE(Took().empty());

    // A range of one value maps every pixel to it and draws the thumb at the start.
    slider.SetRange(7, 7);
    slider.SetPos(9);
    EXPECT_EQ(slider.GetPos(), 7);
    EXPECT_EQ(slider.PositionToPixel(7), 6);
    EXPECT_EQ(slider.PixelToPosition(100), 7);
    env.pump();
}

TEST_F(BitmapSliderTest, TheChannelIsSplitAtTheThumbAndTheThumbKeepsItsKeyColourOut)
{
    slider.SetPos(74);  // thumb centre at x = 80
    env.pump();
    const int y = 2;  // above the thumb
    EXPECT_EQ(ToColorref(env.pixel(slider.m_hWnd, {30, y})), SkinPixel(kActiveChannel, 30, y));
    EXPECT_EQ(ToColorref(env.pixel(slider.m_hWnd, {79, y})), SkinPixel(kActiveChannel, 79, y));
    EXPECT_EQ(ToColorref(env.pixel(slider.m_hWnd, {80, y})), SkinPixel(kChannel, 80, y));
    EXPECT_EQ(ToColorref(env.pixel(slider.m_hWnd, {150, y})), SkinPixel(kChannel, 150, y));
    // The thumb sits at x = 74..85, y = 4..21; its key-coloured corner shows the channel.
    EXPECT_EQ(ToColorref(env.pixel(slider.m_hWnd, {74, 4})), SkinPixel(kActiveChannel, 74, 4));
    EXPECT_EQ(ToColorref(env.pixel(slider.m_hWnd, {80, 12})), SkinPixel(kThumb, 6, 8));
    EXPECT_NE(SkinPixel(kThumb, 6, 8), SkinPixel(kThumb, 0, 0));
    env.saveSnapshots("bitmap-slider");
}

TEST_F(BitmapSliderTest, AVerticalSliderIsLitAboveTheThumbAndHasItsMaximumAtTheTop)
{
    CBitmapSlider fader;
    ASSERT_TRUE(fader.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(300, 20, 310, 30), &parent, 2615));
    ASSERT_TRUE(fader.SetBitmapChannel(283, 281));
    ASSERT_TRUE(fader.SetBitmapThumb(985, 985, TRUE, 0xFF000000, 0, 0));
    fader.SetMargin(2, 0, 2, 0);
    fader.SetRange(0, 34);  // 42 - 8 px of travel
    fader.SetValue(34);
    EXPECT_EQ(fader.GetPos(), 0);
    fader.SetPos(17);  // centre at y = 4 + 17 = 21
    fader.Invalidate();
    env.pump();
    EXPECT_EQ(ToColorref(env.pixel(fader.m_hWnd, {1, 10})), SkinPixel(281, 1, 10));
    EXPECT_EQ(ToColorref(env.pixel(fader.m_hWnd, {1, 30})), SkinPixel(283, 1, 30));
    fader.SetFocus();
    env.pump();
    env.pressKey(Qt::Key_Home);
    env.pump();
    EXPECT_EQ(fader.GetPos(), 0);
    EXPECT_EQ(fader.GetValue(), 34);
}

TEST_F(BitmapSliderTest, FocusFollowsTheBuddyEditBothWays)
{
    CNumEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(200, 20, 260, 42), &parent, 3402));
    edit.SetRange(0, 148);
    edit.SetFormat(kNumWhole, "");
    slider.SetBuddyEdit(&edit);
    edit.SetBuddySlider(&slider);

    slider.SetFocus();
    env.pump();
    EXPECT_TRUE(edit.IsHighlighted());
    EXPECT_EQ(Took(), std::vector<Posted>{Changing(50)});
    other.SetFocus();
    env.pump();
    EXPECT_FALSE(edit.IsHighlighted());

    // The edit's focus lights the thumb: the active thumb is drawn (the delay window's pair, 740
    // and its lit form 743), and its going puts the plain one back. WM_TAKE_FOCUS hands the focus
    // back to the slider.
    ASSERT_TRUE(slider.SetBitmapThumb(740, 743, TRUE, 0xFF000000, 0, 0));
    slider.Invalidate();
    env.pump();
    const int left = slider.PositionToPixel(50) - 5, top = 4;  // the 10 x 12 thumb's corner
    POINT probe{-1, -1};
    for (int y = 0; y < 12 && probe.x < 0; ++y)
        for (int x = 0; x < 10 && probe.x < 0; ++x)
            if (SkinPixel(740, x, y) != SkinPixel(743, x, y) && SkinPixel(740, x, y) != SkinPixel(740, 0, 0) &&
                SkinPixel(743, x, y) != SkinPixel(743, 0, 0))
                probe = {x, y};
    ASSERT_GE(probe.x, 0) << "the two thumbs differ somewhere inside";
    auto thumbShows = [&](UINT bitmap) {
        return ToColorref(env.pixel(slider.m_hWnd, {left + probe.x, top + probe.y})) == SkinPixel(bitmap, probe.x, probe.y);
    };
    EXPECT_TRUE(thumbShows(740));
    edit.SetFocus();
    env.pump();
    EXPECT_TRUE(thumbShows(743)) << "the edit's focus lights the thumb";
    other.SetFocus();
    env.pump();
    EXPECT_TRUE(thumbShows(740)) << "and its going puts it out";
    edit.SetFocus();
    env.pump();
    slider.PostMessage(WM_TAKE_FOCUS);
    env.pump();
    EXPECT_EQ(::GetFocus(), slider.m_hWnd);
    EXPECT_TRUE(edit.IsHighlighted());
}

TEST_F(BitmapSliderTest, MissingPicturesAreRefused)
{
    CBitmapSlider bare;
    ASSERT_TRUE(bare.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(300, 100, 340, 120), &parent, 2616));
    EXPECT_FALSE(bare.SetBitmapChannel(59999, 0));
    // A missing lit channel takes the channel with it: the slider is not sized to it.
    EXPECT_FALSE(bare.SetBitmapChannel(kChannel, 59999));
    CRect r;
    bare.GetClientRect(&r);
    EXPECT_EQ(r.Size(), CSize(40, 20));
    EXPECT_TRUE(bare.SetBitmapChannel(0, 0));
    EXPECT_FALSE(bare.SetBitmapThumb(59998, 0));

    // A thumb refused after a good one leaves no thumb: the channel shows where it was.
    ASSERT_TRUE(bare.SetBitmapChannel(kChannel, 0));
    ASSERT_TRUE(bare.SetBitmapThumb(kThumb, kThumb, TRUE, 0xFF000000, 0, 0));
    bare.SetVertical(FALSE);
    bare.SetRange(0, 148, TRUE);
    bare.SetPos(50);
    env.pump();
    const int x = bare.PositionToPixel(50);
    const COLORREF thumb = ToColorref(env.pixel(bare.m_hWnd, {x, 9}));
    ASSERT_NE(thumb, SkinPixel(kChannel, x, 9)) << "the thumb shows at first";
    EXPECT_FALSE(bare.SetBitmapThumb(59998, 0));
    bare.Invalidate();
    env.pump();
    EXPECT_EQ(ToColorref(env.pixel(bare.m_hWnd, {x, 9})), SkinPixel(kChannel, x, 9)) << "the refused thumb is drawn";
    // So does a refused channel: nothing of the old one is drawn.
    EXPECT_FALSE(bare.SetBitmapChannel(59999, 0));
    ASSERT_TRUE(bare.SetBitmapThumb(0, 0));
    bare.Invalidate();
    env.pump();
    EXPECT_NE(ToColorref(env.pixel(bare.m_hWnd, {x, 9})), SkinPixel(kChannel, x, 9)) << "the refused channel is drawn";
}

}  // namespace
