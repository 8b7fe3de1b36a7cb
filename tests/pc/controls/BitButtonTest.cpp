// The bitmap button: the picture, caption colour and notices of each state under injected input,
// and the slot buttons' right press.
#include "SkinTestKit.h"

#include "BitButton.h"
#include "ControlGlobals.h"
#include "ControlMessages.h"
#include "SpyWindow.h"

using namespace skin_test;

namespace {

// Drives real button windows with injected mouse input and checks the pixels and messages that
// come back. The fixture puts one button with six pictures on a recording parent; each test
// changes the button's state, pumps the queue so that painting and notices happen, then compares a
// snapshot and the parent's log. The state tests share that log, so it is emptied before an input
// whose notices are counted. The slot test goes through two global window pointers instead, and
// resets them before its windows go.
constexpr UINT kId = 2300;
// Six distinct 64 x 22 pictures: normal, hover, pressed, checked, checked hover, checked pressed.
constexpr UINT kPictures[6] = {390, 389, 3303, 422, 421, 3318};
const CRect kButtonRect(20, 20, 100, 50);  // resized to 64 x 22 at the first paint

class BitButtons : public ::testing::Test {
public:
    ui::test::UiTestEnv env;
    CTestParent parent;
    CBitButton button;
    // Uses EXPECT because gtest's ASSERT macros return from the function, which a constructor does
    // not allow. The pump lets the first paint happen before a test starts.
    BitButtons()
    {
        parent.Make({100, 100, 400, 250});
        EXPECT_TRUE(MakeControl(button, parent, WC_BUTTON, "", BS_PUSHBUTTON, kButtonRect, kId));
        button.SetBitmaps(kPictures[0], kPictures[1], kPictures[2], kPictures[3], kPictures[4], kPictures[5]);
        env.pump();
    }
    // The picture the button shows, or -1 when it shows none of them.
    int shown()
    {
        // The result indexes kPictures and is what Case::picture holds. The first match wins, so
        // the pictures must differ by more than the 0.001 left open here.
        const QImage now = env.snapshot(button);
        for (int i = 0; i < 6; ++i)
            if (Likeness(now, SkinBitmap(kPictures[i])) > 0.999) return i;
        return -1;
    }
    // Returns the notice codes in order. BN_CLICKED is 0, so one click gives {0}, which is not the
    // same as the empty list for no notice. Whatever else the parent logged is dropped too.
    std::vector<UINT> clicks()
    {
        std::vector<UINT> codes;
        for (const Received& r : parent.Take(WM_COMMAND)) codes.push_back(HIWORD(r.wParam));
        parent.log.clear();
        return codes;
    }
};

TEST_F(BitButtons, StateTable)
{
    struct Case {
        const char* what;
        BOOL checked;
        std::function<void(ui::test::UiTestEnv&, HWND)> input;
        int picture;
        std::vector<UINT> notices;
    };
    // Points are relative to the button, so (200, 100) lies outside its 64 x 22 area.
    const auto away = [](ui::test::UiTestEnv& e, HWND b) { e.mouseMove(b, {200, 100}); };
    const auto hover = &HoverButton;
    const auto press = &PressButton;
    const auto click = &ClickButton;
    const auto leaveWhilePressed = &LeaveWhilePressed;
    const auto releaseOutside = [](ui::test::UiTestEnv& e, HWND b) {
        e.mouseMove(b, {10, 10});
        e.mouseDown(b, {10, 10});
        e.mouseMove(b, {200, 100});
        e.mouseUp(b, {200, 100});
    };
    const Case cases[] = {
        {"normal", FALSE, away, 0, {}},
        {"hover", FALSE, hover, 1, {}},
        {"pressed", FALSE, press, 2, {}},
        {"clicked: hover again, the owner told", FALSE, click, 1, {BN_CLICKED}},
        {"leave while pressed", FALSE, leaveWhilePressed, 0, {}},
        {"released outside", FALSE, releaseOutside, 0, {}},
        {"checked", TRUE, away, 3, {}},
        {"checked hover", TRUE, hover, 4, {}},
        {"checked pressed", TRUE, press, 5, {}},
        {"checked, leave while pressed", TRUE, leaveWhilePressed, 3, {}},
        {"checked clicked stays checked", TRUE, click, 4, {BN_CLICKED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is set and painted before the log is emptied, so only notices caused by the
        // input itself are counted.
        button.SetCheck(c.checked);
        env.pump();
        parent.log.clear();
        c.input(env, button);
        env.pump();
        EXPECT_EQ(shown(), c.picture);
        EXPECT_EQ(clicks(), c.notices);
        EXPECT_EQ(button.GetCheck(), c.checked) << "only the owner changes the checked flag";
        // Some inputs end with the button held or the pointer over it. Releasing and moving
        // outside makes the next case start unpressed and without hover.
        env.mouseUp(button, {200, 100});
        env.mouseMove(button, {200, 100});
        env.pump();
        env.advance(1000);  // no double click with the next case
    }
    // A client rectangle starts at (0, 0), so right and bottom are the width and height. The
    // control was created 80 x 30, so 64 x 22 can only come from the pictures.
    RECT r;
    button.GetClientRect(&r);
    EXPECT_EQ(r.right, 64) << "sized to its pictures";
    EXPECT_EQ(r.bottom, 22);
}

TEST_F(BitButtons, DisabledShowsTheButtonFaceAndABlackCentredCaption)
{
    button.SetWindowText("FL-M&T");
    button.EnableWindow(FALSE);
    env.pump();
    env.click(button, {10, 10});
    env.pump();
    EXPECT_TRUE(clicks().empty());
    const QImage shown = env.snapshot(button);
    // GetSysColor gives 0x00BBGGRR while a QRgb is 0xAARRGGBB, so the channels are taken apart and
    // packed again; compared raw, red and blue would be swapped.
    const QRgb face = GetSysColor(COLOR_BTNFACE);
    const QRgb faceRgb = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
    EXPECT_EQ(shown.pixel(1, 1), faceRgb);
    const QRect ink = Ink(shown, faceRgb);
    ASSERT_FALSE(ink.isEmpty());
    // QRect::right() is the last column inside, hence the 1. In a 64 pixel button with ink in
    // columns 10 to 53, both margins are 10.
    EXPECT_NEAR(ink.left(), shown.width() - 1 - ink.right(), 2) << "centred";
    // '&' is shown, not taken as a prefix: the caption is as wide as its text with the '&'.
    CClientDC dc(&button);
    const int withAmpersand = dc.GetTextExtent(CString("FL-M&T")).cx;
    EXPECT_GE(ink.width(), withAmpersand - 2);
}

TEST_F(BitButtons, CaptionColoursFollowTheState)
{
    // This button never gets SetBitmaps, so its caption is drawn on the plain face.
    CBitButton plain;
    ASSERT_TRUE(MakeControl(plain, parent, WC_BUTTON, "OK", BS_PUSHBUTTON, {120, 20, 200, 50}, kId + 1));
    // The order is normal, hover, pressed, checked, checked hover, checked pressed. Each colour is
    // different, so finding one identifies the state.
    plain.SetTextColors(RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255),
                        RGB(255, 0, 255));
    env.pump();
    // One pixel of exactly this colour is enough; blended edge pixels do not count. The mask drops
    // the alpha byte before comparing.
    const auto has = [&](COLORREF c) {
        const QImage img = env.snapshot(plain);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == Rgb(c)) return true;
        return false;
    };
    EXPECT_TRUE(has(RGB(255, 0, 0))) << "no bitmaps: the button face and the caption";
    env.mouseMove(plain, {10, 10});
    env.pump();
    EXPECT_TRUE(has(RGB(0, 255, 0)));
    env.mouseDown(plain, {10, 10});
    env.pump();
    EXPECT_TRUE(has(RGB(0, 0, 255)));
    env.mouseUp(plain, {10, 10});
    // The pointer is still at (10, 10), so checking the button here gives the checked hover
    // colour, the fifth, and not the fourth.
    plain.SetCheck(TRUE);
    env.pump();
    EXPECT_TRUE(has(RGB(0, 255, 255)));
    env.mouseMove(plain, {200, 100});
    env.pump();
    EXPECT_TRUE(has(RGB(255, 255, 0)));
}

TEST_F(BitButtons, RightPressOnASlotButtonAsksTheOpenDialogsForTheMenu)
{
    ui::test::SpyWindow load(nullptr, {0, 0, 50, 50}, WS_POPUP), save(nullptr, {0, 0, 50, 50}, WS_POPUP);
    // These wrap windows that load and save created, because the globals take CWnd pointers.
    CWnd loadWnd(load.hwnd()), saveWnd(save.hwnd());
    struct Case {
        int id;
        bool loadOpen, saveOpen;
        int loadSlot, saveSlot;  // 0: nothing posted
    };
    // The ids form two runs of six with the same slot numbers: 2403 is 2400 + 3, and 2421 is 2418
    // + 3. 2407 and 2418 lie just outside the runs and post nothing even with both dialogs open,
    // while 2406 is a slot but has no dialog to tell.
    const Case cases[] = {
        {2403, false, true, 0, 3}, {2421, true, false, 3, 0}, {2401, true, true, 1, 1},
        {2424, true, true, 6, 6},  {2406, false, false, 0, 0}, {2407, true, true, 0, 0},
        {2418, true, true, 0, 0},  {2300, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CBitButton slot;
        ASSERT_TRUE(MakeControl(slot, parent, WC_BUTTON, "", BS_PUSHBUTTON, {120, 60, 180, 80}, c.id));
        // Set before the press; a null pointer stands for a dialog that is not open.
        ActiveSourceLoadWnd = c.loadOpen ? &loadWnd : nullptr;
        ActiveSourceSaveWnd = c.saveOpen ? &saveWnd : nullptr;
        load.clear();
        save.clear();
        env.click(slot, {5, 5}, Qt::RightButton);
        env.pump();
        EXPECT_EQ(load.count(WM_SLOT_BUTTON_MENU), c.loadSlot ? 1 : 0);
        EXPECT_EQ(save.count(WM_SLOT_BUTTON_MENU), c.saveSlot ? 1 : 0);
        if (c.loadSlot) {
            EXPECT_EQ(load.last(WM_SLOT_BUTTON_MENU)->wParam, static_cast<WPARAM>(c.loadSlot));
            EXPECT_TRUE(load.last(WM_SLOT_BUTTON_MENU)->queued) << "posted";
        }
        if (c.saveSlot) EXPECT_EQ(save.last(WM_SLOT_BUTTON_MENU)->wParam, static_cast<WPARAM>(c.saveSlot));
        slot.DestroyWindow();
    }
    // The globals point at locals of this test and would dangle after it.
    ActiveSourceLoadWnd = ActiveSourceSaveWnd = nullptr;
    // A CWnd destroys the window it still holds when it is destructed, so both let go and leave
    // the handles to load and save.
    loadWnd.Detach();
    saveWnd.Detach();
}

}  // namespace
