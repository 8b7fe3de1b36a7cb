// The dialog manager and the class library's dialogs: layout from dialog units, Tab order, the
// default and cancel buttons, DoModal results, modal owners, child dialogs, WM_CTLCOLORDLG.
// Controls here are a small window class of the test's own, so that nothing but the dialog
// manager decides what the keys do.
#include "afx/Dc.h"
#include "afx/DDX.h"
#include "afx/Dialog.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ModalDrivers.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

constexpr const char* kTestControl = "DlgTestCtl";
// Global because the window procedure has no object to store into; SetUp clears it so that keys
// from one test don't show up in the next.
std::vector<std::string> keysSeen;

// A control whose WM_GETDLGCODE answer is its GWLP_USERDATA; it records the keys it receives.
LRESULT CALLBACK testControlProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The user data of a new window is zero, so a control asks for no keys until setDlgCode gives
    // it another answer, and the dialog manager keeps Tab, Enter and Escape.
    case WM_GETDLGCODE: return GetWindowLongPtr(h, GWLP_USERDATA);
    case WM_KEYDOWN:
        // Shift itself is not a dialog key and does reach the control. Dropping it here lets the
        // Shift+Tab steps still expect an empty keysSeen.
        if (wParam == VK_SHIFT) return 0;
        // The entry is the control id and the virtual key code: Tab (9) arriving at control 5
        // gives "5:9".
        keysSeen.push_back(std::to_string(GetDlgCtrlID(h)) + ":" + std::to_string(wParam)); return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
    }
}

void registerTestControl()
{
    WNDCLASS wc;
    // The class stays registered for the whole process, while SetUp runs before each test; a
    // second RegisterClass with the same name would fail.
    if (GetClassInfo(nullptr, kTestControl, &wc)) return;
    wc = WNDCLASS{};
    wc.lpfnWndProc = &testControlProc;
    wc.lpszClassName = kTestControl;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClass(&wc);
}

// Position and size are in dialog units, not pixels. extraStyle replaces WS_TABSTOP rather than
// adding to it, so passing 0 gives a control that Tab skips.
res::DialogControl control(unsigned id, int x, int y, int cx, int cy, DWORD extraStyle = WS_TABSTOP)
{
    res::DialogControl c;
    c.id = id;
    c.className = kTestControl;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.style = WS_CHILD | WS_VISIBLE | extraStyle;
    return c;
}

// The font decides the pixel size: with Arial 8 the 200 x 100 units become a 300 x 175 client
// area. WS_VISIBLE is left out, so a modeless dialog stays hidden until the test shows it.
res::DialogTemplate popupTemplate(std::vector<res::DialogControl> controls)
{
    res::DialogTemplate t;
    t.id = 1;
    t.cx = 200;
    t.cy = 100;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.caption = "Test";
    t.fontFace = "Arial";
    t.fontPoints = 8;
    t.controls = std::move(controls);
    return t;
}

void setDlgCode(HWND h, LRESULT code) { SetWindowLongPtr(h, GWLP_USERDATA, code); }

// A dialog whose public switches let each test choose how it reacts to keys, commands and colour
// queries; with the defaults it behaves as a plain CDialog that also counts and records.
class TestDialog : public CDialog {
public:
    int initCalls = 0;
    int endInInit = -1;   // >= 0: OnInitDialog ends the dialog with this result
    bool keepEnterAndEscape = false;
    bool recordOnly = false;  // OK and Cancel only record their command
    HBRUSH background = nullptr;
    std::vector<int> commands;

    BOOL OnInitDialog() override
    {
        // The base class goes first: its initial data exchange has to be done before endInInit may
        // end the dialog.
        CDialog::OnInitDialog();
        ++initCalls;
        if (endInInit >= 0) EndDialog(endInInit);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // As the editing windows do: Enter and Escape go to the focused control, not to the dialog.
        if (keepEnterAndEscape && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
            return FALSE;
        // FALSE above means "not consumed", so the key is dispatched to the focused control. What
        // gets here goes to the dialog manager, which turns Enter and Escape into commands.
        return CDialog::PreTranslateMessage(pMsg);
    }
    void OnOK() override
    {
        // With recordOnly the dialog stays open after the command, so a test can look at the
        // recorded commands and end the dialog with a result of its own.
        if (!recordOnly) CDialog::OnOK();
    }
    void OnCancel() override
    {
        if (!recordOnly) CDialog::OnCancel();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class passes the command on, because OnOK or OnCancel may end
        // the dialog from inside that call.
        commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The brush is returned directly as the message result. With a null background the query
        // takes the normal way through the base class.
        if (message == WM_CTLCOLORDLG && background) return reinterpret_cast<LRESULT>(background);
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class DialogTest : public ::testing::Test {
protected:
    UiTestEnv env;
    void SetUp() override
    {
        registerTestControl();
        keysSeen.clear();
    }
    static RECT childRect(HWND dlg, int id)
    {
        RECT r;
        const HWND c = GetDlgItem(dlg, id);
        GetWindowRect(c, &r);
        // A RECT is two POINTs in a row, so a count of 2 converts both corners from screen to
        // dialog client coordinates in one call.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

// Horizontal units count 1.5 pixels and vertical ones 1.75. The client area is 200 x 1.5 = 300 by
// 100 x 1.75 = 175; control 10 lies at 10 x 1.5 = 15 and 20 x 1.75 = 35, with a size of 40 x 1.5 =
// 60 by 12 x 1.75 = 21.
TEST_F(DialogTest, ArialEightTemplateIsLaidOutAtOneAndAHalfByOneAndThreeQuarterPixelsPerUnit)
{
    const res::DialogTemplate t = popupTemplate({control(10, 10, 20, 40, 12), control(11, 7, 9, 3, 5)});
    TestDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    RECT client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 175);
    const RECT a = childRect(dlg.m_hWnd, 10);
    EXPECT_EQ(a.left, 15);
    EXPECT_EQ(a.top, 35);
    EXPECT_EQ(a.right - a.left, 60);
    EXPECT_EQ(a.bottom - a.top, 21);
    // Half pixels round away from zero: 7 x 1.5 = 10.5, 9 x 1.75 = 15.75, 3 x 1.5 = 4.5, 5 x 1.75 = 8.75.
    const RECT b = childRect(dlg.m_hWnd, 11);
    EXPECT_EQ(b.left, 11);
    EXPECT_EQ(b.top, 16);
    EXPECT_EQ(b.right - b.left, 5);
    EXPECT_EQ(b.bottom - b.top, 9);
    // MapDialogRect must use the same factors as the layout: 4 and 12 become 6 and 18 across, 8
    // and 16 become 14 and 28 down.
    RECT du{4, 8, 12, 16};
    dlg.MapDialogRect(&du);
    EXPECT_EQ(du.left, 6);
    EXPECT_EQ(du.top, 14);
    EXPECT_EQ(du.right, 18);
    EXPECT_EQ(du.bottom, 28);
    EXPECT_EQ(dlg.initCalls, 1);
    dlg.DestroyWindow();

    // The system font's units (8 x 16): a 159 x 77 template covers its 318 x 154 background picture.
    res::DialogTemplate system = popupTemplate({control(10, 48, 18, 94, 12)});
    // A horizontal unit is a quarter of the font's width and a vertical one an eighth of its
    // height, so 8 x 16 gives 2 pixels both ways: 48, 18 and 94 units become 96, 36 and 188
    // pixels.
    system.fontFace = "System";
    system.fontPoints = 10;
    system.cx = 159;
    system.cy = 77;
    TestDialog lock;
    ASSERT_TRUE(lock.CreateIndirect(&system));
    lock.GetClientRect(&client);
    EXPECT_EQ(client.right, 318);
    EXPECT_EQ(client.bottom, 154);
    const RECT e = childRect(lock.m_hWnd, 10);
    EXPECT_EQ(e.left, 96);
    EXPECT_EQ(e.top, 36);
    EXPECT_EQ(e.right - e.left, 188);
    lock.DestroyWindow();
}

// Control 2 lacks WS_TABSTOP and control 4 is disabled, which leaves 1, 3 and 5. Four Tabs from
// control 1 therefore give 3, 5, then 1 by wrapping round, and 3 again.
TEST_F(DialogTest, TabWalksTheTabStopsInTemplateOrderAndSkipsTheRest)
{
    res::DialogTemplate t = popupTemplate({control(1, 0, 0, 10, 10), control(2, 0, 20, 10, 10, 0),
                                           control(3, 0, 40, 10, 10), control(4, 0, 60, 10, 10),
                                           control(5, 0, 80, 10, 10)});
    TestDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    EnableWindow(GetDlgItem(dlg, 4), FALSE);
    dlg.ShowWindow(SW_SHOW);
    env.pump();
    ASSERT_EQ(GetActiveWindow(), dlg.m_hWnd);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1) << "the first tab stop takes the focus when OnInitDialog answers TRUE";

    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        env.pressKey(Qt::Key_Tab);
        env.pump();
        order.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_EQ(order, (std::vector<int>{3, 5, 1, 3}));
    // Shift is held down over both Backtab presses. Starting at 3, the first goes back to 1 and
    // the second wraps from the first stop to the last, 5.
    env.keyDown(Qt::Key_Shift, {}, Qt::ShiftModifier);
    env.pressKey(Qt::Key_Backtab, {}, Qt::ShiftModifier);
    env.pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1);
    env.pressKey(Qt::Key_Backtab, {}, Qt::ShiftModifier);
    env.keyUp(Qt::Key_Shift);
    env.pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 5);
    EXPECT_TRUE(keysSeen.empty()) << "Tab never reaches a control that does not ask for it";

    // A control that wants Tab keeps it.
    setDlgCode(GetDlgItem(dlg, 5), DLGC_WANTTAB);
    // The focus is on 5, which now answers DLGC_WANTTAB: the same key that moved the focus before
    // is delivered as WM_KEYDOWN and the focus stays.
    env.pressKey(Qt::Key_Tab);
    env.pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 5);
    EXPECT_EQ(keysSeen, (std::vector<std::string>{"5:9"}));
    dlg.DestroyWindow();
}

TEST_F(DialogTest, DoModalReturnsWhatEndDialogWasGivenAndTheCloseBoxGivesCancel)
{
    SpyWindow owner(nullptr, {100, 100, 700, 500}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    env.pump();
    const res::DialogTemplate t = popupTemplate({control(1, 0, 0, 10, 10)});
    for (const int result : {0, 3, 4, 10, 1}) {
        TestDialog dlg;
        dlg.InitModalIndirect(&t, CWnd::FromHandle(owner.hwnd()));
        bool ownerWasDisabled = false;
        // DoModal doesn't return until the dialog ends, so the ending has to be queued beforehand.
        // The callback runs inside the modal loop, the one place where the owner can be seen
        // disabled.
        env.whenIdle([&] {
            ownerWasDisabled = !IsWindowEnabled(owner.hwnd());
            dlg.EndDialog(result);
        });
        EXPECT_EQ(dlg.DoModal(), result);
        EXPECT_TRUE(ownerWasDisabled);
        EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
        // By the time DoModal returns, the window is destroyed and detached from the object, and
        // the owner takes input again.
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
    TestDialog closed;
    closed.InitModalIndirect(&t, CWnd::FromHandle(owner.hwnd()));
    // The handle is read when the callback runs; at the time of queuing the dialog has no window
    // yet.
    env.whenIdle([&] { env.requestClose(closed.m_hWnd); });
    EXPECT_EQ(closed.DoModal(), IDCANCEL);
    EXPECT_EQ(GetActiveWindow(), owner.hwnd());

    // Ending from OnInitDialog: no loop runs, nothing waits for input.
    TestDialog early;
    // No idle callback is queued for this dialog, so a modal loop started in spite of the early
    // EndDialog would have nothing to end it.
    early.endInInit = 4;
    early.InitModalIndirect(&t, CWnd::FromHandle(owner.hwnd()));
    EXPECT_EQ(early.DoModal(), 4);
    EXPECT_EQ(early.initCalls, 1);
}

TEST_F(DialogTest, EnterPressesTheDefaultOrFocusedButtonAndEscapeCancels)
{
    SpyWindow owner(nullptr, {100, 100, 700, 500}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    env.pump();
    const res::DialogTemplate t = popupTemplate({control(1, 0, 0, 10, 10), control(2, 0, 20, 10, 10),
                                                 control(7, 0, 40, 10, 10)});
    struct Case {
        // One key press: the focus and the default button before it, and the command id the dialog
        // must receive from it.
        const char* name;
        int focusId;   // control that holds the focus when the key comes
        int defId;     // 0: leave the default
        int key;
        int expected;
    };
    const Case cases[] = {
        {"Enter presses OK by default", 1, 0, Qt::Key_Return, IDOK},
        {"Enter presses the default button", 1, 7, Qt::Key_Return, 7},
        {"Enter presses the focused push button", 2, 7, Qt::Key_Return, 2},
        {"Escape cancels", 1, 7, Qt::Key_Escape, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dlg;
        // Keeps IDOK and IDCANCEL from ending the dialog, so that the second idle callback decides
        // the result.
        dlg.recordOnly = true;
        dlg.InitModalIndirect(&t, CWnd::FromHandle(owner.hwnd()));
        env.whenIdle([&] {
            // Controls 2 and 7 now pass for push buttons, while control 1 still answers 0. Enter
            // on 1 therefore goes to the default button, but Enter on 2 presses 2 although 7 is
            // the default.
            setDlgCode(GetDlgItem(dlg, 2), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
            setDlgCode(GetDlgItem(dlg, 7), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
            if (c.defId) dlg.SetDefID(static_cast<UINT>(c.defId));
            ::SetFocus(GetDlgItem(dlg, c.focusId));
            env.pressKey(c.key);
        });
        // Hands the first recorded command out as the modal result: Enter with default 7 makes
        // DoModal return 7. If no command came, -5 matches none of the expected ids.
        env.whenIdle([&] { dlg.EndDialog(dlg.commands.empty() ? -5 : dlg.commands.front()); });
        EXPECT_EQ(dlg.DoModal(), c.expected);
        // One key press must give one command; a second one would not show in the result, which
        // carries just the first.
        EXPECT_EQ(dlg.commands.size(), 1u);
    }
    // Without anything in the way, Enter ends the dialog through OnOK.
    TestDialog plain;
    plain.InitModalIndirect(&t, CWnd::FromHandle(owner.hwnd()));
    env.whenIdle([&] { env.pressKey(Qt::Key_Return); });
    EXPECT_EQ(plain.DoModal(), IDOK);
}

TEST_F(DialogTest, ADialogThatKeepsEnterAndEscapeHandsThemToTheFocusedControl)
{
    SpyWindow owner(nullptr, {100, 100, 700, 500}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    env.pump();
    const res::DialogTemplate t = popupTemplate({control(1, 0, 0, 10, 10), control(2, 0, 20, 10, 10)});
    TestDialog dlg;
    dlg.keepEnterAndEscape = true;
    dlg.InitModalIndirect(&t, CWnd::FromHandle(owner.hwnd()));
    // The dialog lets through just Enter (13) and Escape (27), which control 1 records. Tab is
    // still handled by the dialog manager, so it moves the focus and leaves no entry in keysSeen.
    env.whenIdle([&] {
        env.pressKey(Qt::Key_Return);
        env.pressKey(Qt::Key_Escape);
        env.pressKey(Qt::Key_Tab);
    });
    env.whenIdle([&] { dlg.EndDialog(10); });
    EXPECT_EQ(dlg.DoModal(), 10);
    EXPECT_TRUE(dlg.commands.empty());
    EXPECT_EQ(keysSeen, (std::vector<std::string>{"1:13", "1:27"}));
}

TEST_F(DialogTest, ModelessDialogIsHiddenByItsCancelAndStaysUntilDestroyed)
{
    const res::DialogTemplate t = popupTemplate({control(1, 0, 0, 10, 10)});
    TestDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    dlg.ShowWindow(SW_SHOW);
    env.pump();
    // Escape leads to the base OnCancel and so to EndDialog, which on a modeless dialog merely
    // hides the window. Destroying it remains the caller's job.
    env.pressKey(Qt::Key_Escape);
    env.pump();
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, ChildDialogLivesInsideItsParentAndWalksItsOwnControls)
{
    SpyWindow top(nullptr, {0, 0, 600, 400}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    res::DialogTemplate t = popupTemplate({control(1, 0, 0, 10, 10), control(2, 0, 20, 10, 10)});
    // Replaces the popup style, caption and frame included, so the dialog's outer edge falls on
    // the parent's client origin and its full width is the 200 x 1.5 = 300 pixels of the template.
    t.style = WS_CHILD | WS_VISIBLE | DS_SETFONT | DS_CONTROL;
    TestDialog panel;
    ASSERT_TRUE(panel.CreateIndirect(&t, CWnd::FromHandle(top.hwnd())));
    EXPECT_EQ(::GetParent(panel.m_hWnd), top.hwnd());
    EXPECT_TRUE(panel.IsWindowVisible());
    RECT w;
    panel.GetWindowRect(&w);
    POINT origin{0, 0};
    ClientToScreen(top.hwnd(), &origin);
    EXPECT_EQ(w.left, origin.x);
    EXPECT_EQ(w.top, origin.y);
    EXPECT_EQ(w.right - w.left, 300);
    env.pump();
    ::SetFocus(GetDlgItem(panel, 1));
    // The Tab walk must stay among the panel's own controls although the panel is itself a child
    // window: from 1 it goes to 2.
    env.pressKey(Qt::Key_Tab);
    env.pump();
    EXPECT_EQ(GetFocus(), GetDlgItem(panel, 2));
    panel.DestroyWindow();
}

TEST_F(DialogTest, BackgroundComesFromTheDialogsOwnColourAnswer)
{
    const res::DialogTemplate t = popupTemplate({control(1, 0, 0, 10, 10)});
    TestDialog plain;
    TestDialog coloured;
    coloured.background = GetSysColorBrush(COLOR_HIGHLIGHT);
    ASSERT_TRUE(plain.CreateIndirect(&t));
    ASSERT_TRUE(coloured.CreateIndirect(&t));
    plain.ShowWindow(SW_SHOW);
    coloured.ShowWindow(SW_SHOW);
    env.pump();
    // A COLORREF holds red in its lowest byte, a QRgb holds blue there, so the channels are taken
    // apart and put together again. The mask drops the alpha byte.
    const auto rgb = [](COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFFu; };
    // The control covers about 15 x 18 pixels in the corner, so the point (150, 100) shows the
    // dialog's own background.
    EXPECT_EQ(env.pixel(plain, {150, 100}) & 0xFFFFFFu, rgb(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(env.pixel(coloured, {150, 100}) & 0xFFFFFFu, rgb(GetSysColor(COLOR_HIGHLIGHT)));
    plain.DestroyWindow();
    coloured.DestroyWindow();
}

// As the application's dialogs do: the dialog's brush through OnCtlColor in the message map.
class CBrushDialog : public CDialog {
public:
    // The dialog owns this brush. OnCtlColor hands it out for painting, so it has to live as long
    // as the window does and is deleted with the object.
    HBRUSH brush = CreateSolidBrush(RGB(10, 120, 200));
    std::vector<UINT> kinds;
    ~CBrushDialog() override { DeleteObject(brush); }

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        kinds.push_back(nCtlColor);
        // Just the dialog's own background gets the brush; queries for controls go on to the base
        // class. The kind is recorded first, so both sorts appear in kinds.
        if (nCtlColor == CTLCOLOR_DLG) return brush;
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBrushDialog, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(DialogTest, MessageMapColourHandlerPaintsTheDialogBackground)
{
    const res::DialogTemplate t = popupTemplate({control(1, 0, 0, 10, 10)});
    CBrushDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    dlg.ShowWindow(SW_SHOW);
    env.pump();
    // RGB(10, 120, 200) is 0A, 78 and C8 in hexadecimal, read here as red, green, blue.
    EXPECT_EQ(env.pixel(dlg, {150, 100}) & 0xFFFFFFu, 0x0A78C8u);
    EXPECT_NE(std::find(dlg.kinds.begin(), dlg.kinds.end(), CTLCOLOR_DLG), dlg.kinds.end());
    dlg.DestroyWindow();
}

// A dialog procedure of its own, without the class library: what it answers and how it ends.
INT_PTR CALLBACK plainDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer, hence the check before a command is logged.
    auto* log = reinterpret_cast<std::vector<std::string>*>(GetWindowLongPtr(hDlg, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtr(hDlg, DWLP_USER, lParam);
        // wParam names the control that would get the default focus. Here that is the first tab
        // stop, control 3, so the entry reads "init 3".
        reinterpret_cast<std::vector<std::string>*>(lParam)->push_back("init " + std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(wParam))));
        return FALSE;  // leaves the focus to the activation
    case DM_GETDEFID:
        // Results of ordinary messages go through DWLP_MSGRESULT.
        SetWindowLongPtr(hDlg, DWLP_MSGRESULT, MAKELONG(7, DC_HASDEFID));
        // TRUE says just that the message was handled; the sender receives the value stored in
        // DWLP_MSGRESULT, with the button id 7 in the low word and the flag in the high word.
        return TRUE;
    case WM_COMMAND:
        if (log) log->push_back("command " + std::to_string(LOWORD(wParam)));
        // 77 differs from IDCANCEL (2), so the test can tell the value given to EndDialog from the
        // command that led to it.
        if (LOWORD(wParam) == IDCANCEL) EndDialog(hDlg, 77);
        return TRUE;
    default:
        return FALSE;
    }
}

TEST_F(DialogTest, PlainDialogProcedureAnswersThroughTheMessageResultAndEndsTheModalRun)
{
    SpyWindow owner(nullptr, {100, 100, 700, 500}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    env.pump();
    const res::DialogTemplate t = popupTemplate({control(3, 0, 0, 10, 10), control(7, 0, 20, 10, 10)});
    std::vector<std::string> log;
    HWND seen = nullptr;
    env.whenIdle([&] {
        // The call that creates the dialog returns only when it has ended, so its handle is found
        // from inside the modal loop, as the active window.
        seen = GetActiveWindow();
        EXPECT_EQ(SendMessage(seen, DM_GETDEFID, 0, 0), MAKELONG(7, DC_HASDEFID));
        // Closing arrives at the procedure as a WM_COMMAND with IDCANCEL, which is 2: that is the
        // "command 2" in the log.
        env.requestClose(seen);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, owner.hwnd(), &plainDialogProc, reinterpret_cast<LPARAM>(&log)), 77);
    EXPECT_EQ(log, (std::vector<std::string>{"init 3", "command 2"}));
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
    EXPECT_EQ(GetActiveWindow(), owner.hwnd());
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(59999), owner.hwnd(), &plainDialogProc, 0), -1) << "no such template";
}

// ---- dialog data exchange and the message box ----------------------------------------------------

// Counts what reaches it before the control's own procedure does the rest.
class CCountingCtl : public CWnd {
public:
    int dlgCodeQueries = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GETDLGCODE) ++dlgCodeQueries;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The member values are what the first exchange writes into the controls. The same DoDataExchange
// serves both directions, to the controls with UpdateData(FALSE) and back with UpdateData(TRUE).
class ExchangeDialog : public CDialog {
public:
    CCountingCtl adopted;
    CString name = "Mic 1";
    int level = 42;
    UINT count = 7;
    BYTE small = 200;
    double gain = 0.1;
    float delay = 2.5f;
    int maxLevel = 1000;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 1, adopted);
        DDX_Text(pDX, 2, name);
        // A range or length check has to follow the exchange of its own field directly, because a
        // refusal puts the focus on the control exchanged last.
        DDV_MaxChars(pDX, name, 8);
        DDX_Text(pDX, 3, level);
        DDV_MinMaxInt(pDX, level, -maxLevel, maxLevel);
        DDX_Text(pDX, 4, count);
        DDX_Text(pDX, 5, small);
        DDX_Text(pDX, 6, gain);
        DDX_Text(pDX, 7, delay);
    }
};

class DataExchangeTest : public DialogTest {
protected:
    ui::ScopedModalDrivers drivers;
    std::vector<ui::MessageBoxRequest> boxes;
    std::vector<bool> ownerDisabledDuringBox;
    ExchangeDialog dlg;
    // Holds a control for each id from 1 to 7 that DoDataExchange uses; a field added there needs
    // its control here too.
    res::DialogTemplate tmpl = popupTemplate({control(1, 0, 0, 10, 10), control(2, 0, 12, 10, 10), control(3, 0, 24, 10, 10),
                                              control(4, 0, 36, 10, 10), control(5, 0, 48, 10, 10), control(6, 0, 60, 10, 10),
                                              control(7, 0, 72, 10, 10)});
    void SetUp() override
    {
        DialogTest::SetUp();
        // Language and message box driver are set before the dialog is created, since creation
        // already runs an exchange. The refusal texts compared below are the English ones;
        // TearDown goes back to Chinese.
        ui::SetUiLanguage(res::Language::English);
        // Stands in for the real box: it notes the request and whether the owner was disabled at
        // that moment, then answers at once, so no test waits for input.
        drivers->messageBox = [this](const ui::MessageBoxRequest& r) {
            boxes.push_back(r);
            ownerDisabledDuringBox.push_back(r.owner && !IsWindowEnabled(r.owner));
            return IDOK;
        };
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
        dlg.ShowWindow(SW_SHOW);
        env.pump();
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        ui::SetUiLanguage(res::Language::Chinese);
    }
    std::string text(int id)
    {
        CString s;
        dlg.GetDlgItemText(id, s);
        return s.str();
    }
};

TEST_F(DataExchangeTest, InitialExchangeFillsTheControlsAndAdoptsTheTemplateControl)
{
    // OnInitDialog ran UpdateData(FALSE).
    EXPECT_EQ(text(2), "Mic 1");
    EXPECT_EQ(text(3), "42");
    EXPECT_EQ(text(4), "7");
    EXPECT_EQ(text(5), "200");
    EXPECT_EQ(text(6), "0.1");
    EXPECT_EQ(text(7), "2.5");

    const HWND h = GetDlgItem(dlg, 1);
    ASSERT_EQ(dlg.adopted.m_hWnd, h);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &dlg.adopted);
    setDlgCode(h, DLGC_WANTARROWS);
    // The dialog manager may have asked this control before, so the count starts again and the
    // single query below must make it 1.
    dlg.adopted.dlgCodeQueries = 0;
    EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS) << "the control's own procedure still answers";
    EXPECT_EQ(dlg.adopted.dlgCodeQueries, 1);
    // Runs DDX_Control a second time on a control that is already attached; it has to leave the
    // attachment as it is.
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.adopted.m_hWnd, h) << "adopted once";
}

TEST_F(DataExchangeTest, SavedValuesAreParsedOrRefusedWithTheFocusOnTheControl)
{
    struct Case {
        int id;
        const char* typed;
        const char* refusal; // null: accepted
        // Looked at for accepted input alone; refused cases keep the default, which is always
        // true.
        std::function<bool()> stored = [] { return true; };
    };
    // The limits are tried from both sides: 255 fits a BYTE and 256 does not. The name length
    // counts characters, not bytes, so the eight Chinese characters pass where nine digits are
    // refused.
    const Case cases[] = {
        {3, "  -17 ", nullptr, [&] { return dlg.level == -17; }},
        {3, "4x", "Please enter an integer."},
        {3, "", "Please enter an integer."},
        {3, "1001", "Please enter an integer between -1000 and 1000."},
        {4, "-1", "Please enter a positive integer."},
        {5, "255", nullptr, [&] { return dlg.small == 255; }},
        {5, "256", "Please enter an integer between 0 and 255."},
        {6, "1e-3", nullptr, [&] { return dlg.gain == 0.001; }},
        {6, "abc", "Please enter a number."},
        {2, "123456789", "Please enter no more than 8 characters."},
        {2, "麦克风一二三四五", nullptr, [&] { return dlg.name == "麦克风一二三四五"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        // Members take a typed value before its range check, as the class library does: start clean.
        dlg.level = 42;
        dlg.name = "Mic 1";
        // Rewrites all the text fields, which also clears the bad text of the case before.
        // Otherwise the exchange could stop at that older field and report the wrong message.
        ASSERT_TRUE(dlg.UpdateData(FALSE));
        SetDlgItemText(dlg, c.id, c.typed);
        ::SetFocus(GetDlgItem(dlg, 1));
        const BOOL ok = dlg.UpdateData(TRUE);
        if (!c.refusal) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(c.stored());
            continue;
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.refusal);
        // The focus was on control 1 before the exchange, so finding it on the typed control shows
        // that the refusal moved it.
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, c.id));
    }
    // Compares with a list of the same length filled with true: during each box that came up, the
    // dialog was disabled.
    EXPECT_EQ(ownerDisabledDuringBox, std::vector<bool>(ownerDisabledDuringBox.size(), true));
}

TEST_F(DataExchangeTest, MessageBoxButtonsFollowTheLanguageAndTheOwnerWaitsDisabled)
{
    drivers->messageBox = [this](const ui::MessageBoxRequest& r) {
        boxes.push_back(r);
        ownerDisabledDuringBox.push_back(!IsWindowEnabled(r.owner));
        return IDNO;
    };
    // The button texts are chosen when the box is opened, so this one has the English set and the
    // next, after the language change, the Chinese one.
    EXPECT_EQ(dlg.MessageBox("Save?", nullptr, MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    ui::SetUiLanguage(res::Language::Chinese);
    ui::SetApplicationTitle("Tessaro");
    // The result is whatever the driver answers, IDNO here, even though this box offers a single
    // button.
    EXPECT_EQ(AfxMessageBox("数据错误!"), IDNO);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
    EXPECT_EQ(boxes[0].caption, "Tessaro");
    EXPECT_EQ(boxes[1].buttons, (std::vector<std::string>{"确定"}));
    EXPECT_EQ(boxes[1].text, "数据错误!");
    EXPECT_EQ(boxes[1].owner, dlg.m_hWnd) << "the active window owns the class library's box";
    EXPECT_EQ(ownerDisabledDuringBox, (std::vector<bool>{true, true}));
    EXPECT_TRUE(dlg.IsWindowEnabled());
}

} // namespace
