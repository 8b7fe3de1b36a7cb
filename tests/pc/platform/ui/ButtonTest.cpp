// The button control: notices for presses, releases inside and outside, keys and the wheel; check
// states, radio groups, the default push button and owner drawing.
#include "ControlTestSupport.h"

#include "gdi/Gdi.h"

using namespace ui::test;

namespace {

using Buttons = ControlTest;

// The control id handed to `make`; the parent gets it back in the notices, so the expected lists
// are built from the same constant.
constexpr UINT kId = 101;

// Runs each row on a button of its own: make it, drop what its creation reported, apply the input,
// pump, then compare the notices in order and the final check state. A new kind of input needs
// only a new row.
TEST_F(Buttons, NotificationTable)
{
    // `check` is the state read back after the input, not the one set before it; the buttons start
    // unchecked. Styles without a check mark expect BST_UNCHECKED too.
    struct Case {
        const char* what;
        DWORD style;
        std::function<void(UiTestEnv&, HWND)> input;
        std::vector<Notice> expected;
        UINT check;
    };
    const Case cases[] = {
        {"push: click inside", BS_PUSHBUTTON, [](UiTestEnv& e, HWND b) { e.click(b, {10, 10}); }, {Cmd(kId, BN_CLICKED)}, BST_UNCHECKED},
        {"push: release outside",
         BS_PUSHBUTTON,
         [](UiTestEnv& e, HWND b) {
             // The button hears of the release at x = 200, past its right edge, because the press
             // captured the mouse. Releasing there ends the press without a click, so the expected
             // list is empty.
             e.mouseDown(b, {10, 10});
             e.mouseMove(b, {200, 10});
             e.mouseUp(b, {200, 10});
         },
         {},
         BST_UNCHECKED},
        {"push: out and back in before the release",
         BS_PUSHBUTTON,
         [](UiTestEnv& e, HWND b) {
             // Leaving does not cancel the press. Only the place of the release counts: 200 is
             // out, but 12, 12 is in again, so exactly one BN_CLICKED is due.
             e.mouseDown(b, {10, 10});
             e.mouseMove(b, {200, 10});
             e.mouseMove(b, {12, 12});
             e.mouseUp(b, {12, 12});
         },
         {Cmd(kId, BN_CLICKED)},
         BST_UNCHECKED},
        {"push: press only", BS_PUSHBUTTON, [](UiTestEnv& e, HWND b) { e.mouseDown(b, {10, 10}); }, {}, BST_UNCHECKED},
        {"push with BS_NOTIFY: focus, then the click", BS_PUSHBUTTON | BS_NOTIFY,
         [](UiTestEnv& e, HWND b) { e.click(b, {10, 10}); }, {Cmd(kId, BN_SETFOCUS), Cmd(kId, BN_CLICKED)}, BST_UNCHECKED},
        {"push: space bar", BS_PUSHBUTTON,
         [](UiTestEnv& e, HWND b) {
             // Keys go to the window with the focus, so it has to be set first. Without BS_NOTIFY
             // the focus change adds no notice, and the click stays the only entry.
             SetFocus(b);
             e.pressKey(Qt::Key_Space, " ");
         },
         {Cmd(kId, BN_CLICKED)}, BST_UNCHECKED},
        {"push: wheel", BS_PUSHBUTTON, [](UiTestEnv& e, HWND b) { e.wheel(b, {10, 10}, -120); }, {}, BST_UNCHECKED},
        {"auto check box: click", BS_AUTOCHECKBOX, [](UiTestEnv& e, HWND b) { e.click(b, {10, 10}); }, {Cmd(kId, BN_CLICKED)}, BST_CHECKED},
        {"plain check box: click leaves the state to the owner", BS_CHECKBOX,
         [](UiTestEnv& e, HWND b) { e.click(b, {10, 10}); }, {Cmd(kId, BN_CLICKED)}, BST_UNCHECKED},
        {"auto three-state: two clicks", BS_AUTO3STATE,
         [](UiTestEnv& e, HWND b) {
             // Each click moves one step: unchecked, checked, indeterminate. The second click at
             // the same point is reported as a plain BN_CLICKED here, while a radio button reports
             // it as a double click.
             e.click(b, {10, 10});
             e.click(b, {10, 10});
         },
         {Cmd(kId, BN_CLICKED), Cmd(kId, BN_CLICKED)}, BST_INDETERMINATE},
        {"auto radio: double click", BS_AUTORADIOBUTTON,
         [](UiTestEnv& e, HWND b) {
             // Both clicks land on the same point with no time passing between them, so the second
             // counts as a double click. Radio buttons report that even without BS_NOTIFY, and the
             // check stays on.
             e.click(b, {10, 10});
             e.click(b, {10, 10});
         },
         {Cmd(kId, BN_CLICKED), Cmd(kId, BN_DOUBLECLICKED)}, BST_CHECKED},
        {"group box: click", BS_GROUPBOX, [](UiTestEnv& e, HWND b) { e.click(b, {10, 10}); }, {}, BST_UNCHECKED},
        {"disabled push: click", BS_PUSHBUTTON | WS_DISABLED, [](UiTestEnv& e, HWND b) { e.click(b, {10, 10}); }, {}, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh button per row keeps the check state and the focus of one case out of the next.
        HWND b = make(WC_BUTTON, "OK", c.style, {20, 20, 120, 50}, kId);
        // Reading the notices also empties the list, so this call drops whatever the creation
        // caused.
        notices();
        c.input(env, b);
        env.pump();
        EXPECT_EQ(notices(), c.expected);
        // The state is asked for after the pump, so input that was still queued has had its
        // effect.
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.check));
        // The buttons share one place and one id; the old one must be gone before the next is made
        // there.
        DestroyWindow(b);
        env.pump();
    }
}

// An owner often opens a dialog or another window from BN_CLICKED. If the button still held the
// capture then, the mouse input for that window would go to the button, so the capture is sampled
// from inside the handler.
TEST_F(Buttons, ClickedComesAfterTheCaptureIsReleased)
{
    HWND b = make(WC_BUTTON, "OK", BS_PUSHBUTTON, {20, 20, 120, 50}, kId);
    // A value that is neither null nor a real window: if BN_CLICKED never comes, it stays and the
    // null check below fails instead of passing by accident.
    HWND captureAtClick = reinterpret_cast<HWND>(1);
    react = [&](UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        // WM_COMMAND carries the notice code in the high word of wParam and the control id in the
        // low word.
        if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) captureAtClick = GetCapture();
        return std::nullopt;
    };
    env.click(b, {5, 5});
    env.pump();
    EXPECT_EQ(captureAtClick, nullptr);
    EXPECT_EQ(GetFocus(), b);
}

// A, B and C form one group and D begins the next, since WS_GROUP marks the first button of a
// group. Clicking C has to clear A but must stop short of D.
TEST_F(Buttons, AutoRadioButtonsUncheckTheirGroupOnly)
{
    HWND a = make(WC_BUTTON, "A", BS_AUTORADIOBUTTON | WS_GROUP, {10, 10, 100, 30}, 201);
    HWND b = make(WC_BUTTON, "B", BS_AUTORADIOBUTTON, {10, 40, 100, 60}, 202);
    HWND c = make(WC_BUTTON, "C", BS_AUTORADIOBUTTON, {10, 70, 100, 90}, 203);
    HWND other = make(WC_BUTTON, "D", BS_AUTORADIOBUTTON | WS_GROUP, {10, 100, 100, 120}, 204);
    // BM_SETCHECK sets just the button it is sent to and sends no notice, so A and D can both
    // start checked.
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    env.click(c, {5, 5});
    env.pump();
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);
    // One notice in all: A loses its check silently, and the two BM_SETCHECK messages above
    // reported nothing either.
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(203, BN_CLICKED)}));
}

// The default role lives in the button style and shows in two places, the dialog code and the
// frame. The test swaps the styles of two buttons and expects both to follow.
TEST_F(Buttons, DefaultPushButtonAnswersAndLooksTheDefault)
{
    HWND def = make(WC_BUTTON, "OK", BS_DEFPUSHBUTTON, {20, 20, 120, 50}, IDOK);
    HWND plain = make(WC_BUTTON, "Cancel", BS_PUSHBUTTON, {140, 20, 240, 50}, IDCANCEL);
    EXPECT_EQ(SendMessage(def, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // The default button's outer frame is the window-frame colour; a plain one starts with its light edge.
    EXPECT_EQ(env.pixel(def, {0, 10}), (ui::ctl::SysColour(COLOR_WINDOWFRAME).rgb() & 0xFFFFFF));
    // Pixel (0, 10) is on the leftmost column, well below the corner, so it holds nothing but the
    // outermost frame line.
    EXPECT_EQ(env.pixel(plain, {0, 10}), (ui::ctl::SysColour(COLOR_3DHIGHLIGHT).rgb() & 0xFFFFFF));
    // The new style goes in wParam; TRUE in lParam asks for a redraw, without which the old frame
    // could stay on screen.
    SendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(plain, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    env.pump();
    EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(env.pixel(def, {0, 10}), (ui::ctl::SysColour(COLOR_3DHIGHLIGHT).rgb() & 0xFFFFFF));
    EXPECT_EQ(env.pixel(plain, {0, 10}), (ui::ctl::SysColour(COLOR_WINDOWFRAME).rgb() & 0xFFFFFF));
    // BM_CLICK acts as a click without the mouse. The notice list was not emptied before, so the
    // check below also shows that the style changes reported nothing.
    SendMessage(plain, BM_CLICK, 0, 0);
    EXPECT_EQ(notices(), (std::vector<Notice>{Cmd(IDCANCEL, BN_CLICKED)}));
}

// Each drawing request is a pair: WM_CTLCOLORBTN, then WM_DRAWITEM. The logged code of the latter
// packs the action in the low 16 bits and the item state in the high 16.
TEST_F(Buttons, OwnerDrawnButtonAsksForColoursThenDrawsWithItsState)
{
    HWND b = make(WC_BUTTON, "", BS_OWNERDRAW, {20, 20, 120, 50}, kId);
    EXPECT_EQ(log, (std::vector<Notice>{{WM_CTLCOLORBTN, kId, 0}, {WM_DRAWITEM, kId, ODA_DRAWENTIRE}}));
    // Returns the log without full repaints and empties it. Their number depends on when paint
    // messages run, so only the focus and select drawings are compared. A log of colour, draw
    // entire, colour, draw focus comes back as colour, draw focus.
    auto withoutRepaints = [this] {
        std::vector<Notice> out;
        for (std::size_t i = 0; i < log.size(); ++i) {
            const bool repaint = i + 1 < log.size() && log[i + 1].message == WM_DRAWITEM && (log[i + 1].code & 0xFFFF) == ODA_DRAWENTIRE;
            // Skips the WM_DRAWITEM too: `i` stands on the colour request before it, and the
            // loop's own increment then passes the pair.
            if (repaint) ++i;
            else out.push_back(log[i]);
        }
        log.clear();
        return out;
    };
    // Removes the first full drawing, checked above, so that the press starts with an empty log.
    log.clear();
    // The press: the focus comes (ODA_FOCUS), then the pushed look (ODA_SELECT), each after the colours.
    env.mouseDown(b, {5, 5});
    env.pump();
    EXPECT_EQ(withoutRepaints(), (std::vector<Notice>{{WM_CTLCOLORBTN, kId, 0}, {WM_DRAWITEM, kId, ODA_FOCUS | (ODS_FOCUS << 16)},
                                                     {WM_CTLCOLORBTN, kId, 0},
                                                     {WM_DRAWITEM, kId, ODA_SELECT | ((ODS_SELECTED | ODS_FOCUS) << 16)}}));
    // On the release the button is first drawn unpressed, with only ODS_FOCUS left in the state,
    // and only then reports the click.
    env.mouseUp(b, {5, 5});
    env.pump();
    EXPECT_EQ(withoutRepaints(), (std::vector<Notice>{{WM_CTLCOLORBTN, kId, 0}, {WM_DRAWITEM, kId, ODA_SELECT | (ODS_FOCUS << 16)},
                                                     Cmd(kId, BN_CLICKED)}));
}

TEST_F(Buttons, CheckBoxTakesTheParentsColours)
{
    // The test owns the brush and the button paints with it, so it must live until the button is
    // destroyed; hence the order of the last two lines.
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    // A check box asks with WM_CTLCOLORSTATIC, not WM_CTLCOLORBTN. The text colour is set on the
    // device context passed in wParam, and the returned brush fills the background.
    react = [&](UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_CTLCOLORSTATIC) return std::nullopt;
        SetTextColor(reinterpret_cast<HDC>(w), RGB(255, 0, 0));
        return reinterpret_cast<LRESULT>(green);
    };
    HWND b = make(WC_BUTTON, "WWWW", BS_AUTOCHECKBOX, {20, 20, 160, 50}, kId);
    const QImage shot = env.snapshot(b);
    // The button is 140 wide; this point lies near the top, to the right of the short caption, so
    // only the background brush can have coloured it.
    EXPECT_EQ(shot.pixel(130, 2), qRgb(0, 160, 0));
    // Looks for at least one strongly red pixel from x = 20 on, right of the check mark box. The
    // limits 200 and 60 leave room for smoothed glyph edges, and the green background has no red
    // at all.
    bool red = false;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 20; x < shot.width(); ++x) red = red || (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) < 60);
    EXPECT_TRUE(red) << "caption drawn in the parent's text colour";
    DestroyWindow(b);
    DeleteObject(green);
}

}  // namespace
