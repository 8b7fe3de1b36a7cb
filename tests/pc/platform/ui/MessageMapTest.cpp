// The class library's windows: message maps, command routing, reflection, pre-translation,
// subclassing and the life of a window object.
#include "afx/Wnd.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

// 10450 lies above WM_USER (1024) and below WM_APP, in the range a window class defines for
// itself, so no system message shares the number.
constexpr UINT WM_SLIDER_CHANGED = 10450;
// Handlers of every class here append to this one list, so a single comparison checks both who ran
// and in which order. It outlives a test, which is why the fixture empties it first.
std::vector<std::string> calls;

// A control that handles its own click through reflection, unless told to pass it on.
class CReflectingButton : public CWnd {
public:
    // Read by the set-focus handler alone: FALSE from it lets the notification go on to the
    // parent, TRUE ends it at the child.
    bool passOn = false;

protected:
    afx_msg void OnReflectedClick() { calls.push_back("child:clicked"); }
    afx_msg BOOL OnReflectedSetFocus()
    {
        calls.push_back("child:setfocus");
        return passOn ? FALSE : TRUE;
    }
    // What goes into *result comes back from the sender's SendMessage. 42 here against 1 in the
    // view's handler tells which of the two answered.
    afx_msg void OnReflectedNotify(NMHDR* hdr, LRESULT* result)
    {
        calls.push_back("child:notify " + std::to_string(static_cast<int>(hdr->code)));
        *result = 42;
    }
    // Asks for all keys, arrows included, which dialog navigation would otherwise use to move the
    // focus.
    afx_msg UINT OnGetDlgCode() { return static_cast<UINT>(DLGC_WANTALLKEYS); }
    // Does not call the base handler, so the previous window procedure never sees the key; the
    // subclassing test counts on that.
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { calls.push_back("child:key " + std::to_string(nChar)); }
    DECLARE_MESSAGE_MAP()
};

// A plain reflect entry always consumes the notification, while the _EX form lets the handler's
// return value decide.
BEGIN_MESSAGE_MAP(CReflectingButton, CWnd)
    ON_CONTROL_REFLECT(BN_CLICKED, &CReflectingButton::OnReflectedClick)
    ON_CONTROL_REFLECT_EX(BN_SETFOCUS, &CReflectingButton::OnReflectedSetFocus)
    ON_NOTIFY_REFLECT(NM_CLICK, &CReflectingButton::OnReflectedNotify)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CBaseView : public CWnd {
protected:
    // CTestView has no timer entry of its own, so a tick gets here only if the map search goes on
    // to the base class.
    afx_msg void OnTimer(UINT_PTR id) { calls.push_back("base:timer " + std::to_string(id)); }
    // Leaves out CWnd::OnClose, so WM_CLOSE is only recorded and the window stays alive.
    afx_msg void OnClose() { calls.push_back("base:close"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseView, CWnd)
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class CTestView : public CBaseView {
public:
    bool rewriteLeft = false;
    bool swallowKeys = false;
    bool deleted = false;
    int created = 0;

    // Sees a queued message before it is dispatched, also one meant for a child, because the walk
    // goes from the target window up through its parents. Changing *pMsg and returning FALSE sends
    // the changed message on; TRUE drops it.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN) return FALSE;
        if (swallowKeys) return TRUE;
        if (rewriteLeft && pMsg->wParam == VK_LEFT) pMsg->wParam = VK_DOWN;
        return FALSE;
    }

protected:
    // 0 lets the creation continue; -1 would make it fail.
    afx_msg int OnCreate(LPCREATESTRUCT) { ++created; return 0; }
    // The map runs just the most derived entry, so the base handler is reached by this explicit
    // call. Recording first gives "view:close" before "base:close".
    afx_msg void OnClose() { calls.push_back("view:close"); CBaseView::OnClose(); }
    afx_msg LRESULT OnSliderChanged(WPARAM id, LPARAM pos)
    {
        calls.push_back("view:slider " + std::to_string(id) + "=" + std::to_string(pos));
        return 7;
    }
    afx_msg void OnChannel(UINT id) { calls.push_back("view:channel " + std::to_string(id)); }
    afx_msg void OnButton() { calls.push_back("view:clicked"); }
    afx_msg void OnButtonFocus() { calls.push_back("view:setfocus"); }
    afx_msg void OnEditChange(UINT id) { calls.push_back("view:editchange " + std::to_string(id)); }
    afx_msg void OnNotifyClick(NMHDR*, LRESULT* result) { calls.push_back("view:notify"); *result = 1; }
    // The last call a window object gets. The view is a member of the fixture, so this must only
    // set a flag and not delete the object.
    void PostNcDestroy() override { deleted = true; }
    DECLARE_MESSAGE_MAP()
};

// The second argument names the map searched next when no entry here fits. Both ends of a range
// belong to it: 2001 to 2012 is twelve commands.
BEGIN_MESSAGE_MAP(CTestView, CBaseView)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_SLIDER_CHANGED, &CTestView::OnSliderChanged)
    ON_COMMAND_RANGE(2001, 2012, &CTestView::OnChannel)
    ON_BN_CLICKED(3000, &CTestView::OnButton)
    ON_BN_SETFOCUS(3000, &CTestView::OnButtonFocus)
    ON_CONTROL_RANGE(EN_CHANGE, 4000, 4003, &CTestView::OnEditChange)
    ON_NOTIFY(NM_CLICK, 3000, &CTestView::OnNotifyClick)
    ON_NOTIFY(NM_CLICK, 3001, &CTestView::OnNotifyClick)
END_MESSAGE_MAP()

struct MessageMaps : ::testing::Test {
    // Declared before the view, so it is built first and destroyed last, with the view's window
    // living wholly inside it.
    UiTestEnv env;
    CTestView view;
    MessageMaps()
    {
        calls.clear();
        view.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
        env.pump();
    }
};

TEST_F(MessageMaps, HandlersGetTheirMessagesCommandsAndRanges)
{
    ASSERT_TRUE(view.m_hWnd);
    EXPECT_EQ(view.created, 1) << "messages during creation reach the object";
    EXPECT_EQ(CWnd::FromHandlePermanent(view.m_hWnd), &view);
    EXPECT_EQ(view.SendMessage(WM_SLIDER_CHANGED, 2205, 33), 7);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(2001, 0), 0);
    // A high word of 1 with a null lParam marks an accelerator; it must route to the same handler
    // as the menu's 0.
    view.SendMessage(WM_COMMAND, MAKEWPARAM(2012, 1), 0);  // from an accelerator
    view.SendMessage(WM_COMMAND, MAKEWPARAM(2013, 0), 0);  // outside the range
    // Its id 4002 lies inside the range 4000 to 4003, and the handler receives that id. EN_UPDATE
    // from the same control has no entry and must leave no trace in the list.
    SpyWindow edit(view.m_hWnd, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 4002);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(4002, EN_CHANGE), reinterpret_cast<LPARAM>(edit.hwnd()));
    view.SendMessage(WM_COMMAND, MAKEWPARAM(4002, EN_UPDATE), reinterpret_cast<LPARAM>(edit.hwnd()));
    view.SetTimer(9, 100);
    // Exactly one period passes, so the expected list holds one tick.
    env.advance(100);
    view.SendMessage(WM_CLOSE);
    const std::vector<std::string> expected = {"view:slider 2205=33", "view:channel 2001", "view:channel 2012",
                                               "view:editchange 4002", "base:timer 9", "view:close", "base:close"};
    EXPECT_EQ(calls, expected);
}

TEST_F(MessageMaps, ReflectedNotificationsTheChildHandlesNeverReachTheParent)
{
    CReflectingButton button;
    ASSERT_TRUE(button.Create(nullptr, "button", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &view, 3000));
    CWnd plain;  // a control without reflection handlers
    ASSERT_TRUE(plain.Create(nullptr, "plain", WS_CHILD | WS_VISIBLE, CRect(70, 10, 120, 30), &view, 3001));

    // The control's handle in lParam is what lets the view find the child to reflect to; a null
    // handle would mean a menu or accelerator command.
    view.SendMessage(WM_COMMAND, MAKEWPARAM(3000, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
    EXPECT_EQ(calls, (std::vector<std::string>{"child:clicked"}));

    calls.clear();
    view.SendMessage(WM_COMMAND, MAKEWPARAM(3000, BN_SETFOCUS), reinterpret_cast<LPARAM>(button.m_hWnd));
    // The first send stops at the child, the second goes child then view, which makes three
    // entries in all.
    button.passOn = true;
    view.SendMessage(WM_COMMAND, MAKEWPARAM(3000, BN_SETFOCUS), reinterpret_cast<LPARAM>(button.m_hWnd));
    EXPECT_EQ(calls, (std::vector<std::string>{"child:setfocus", "child:setfocus", "view:setfocus"}));

    calls.clear();
    NMHDR hdr;
    hdr.hwndFrom = button.m_hWnd;
    hdr.idFrom = 3000;
    hdr.code = NM_CLICK;
    // NM_CLICK is -2 stored in an unsigned field, hence the cast in the child's handler and the
    // text "child:notify -2".
    EXPECT_EQ(view.SendMessage(WM_NOTIFY, 3000, reinterpret_cast<LPARAM>(&hdr)), 42);
    hdr.hwndFrom = plain.m_hWnd;
    hdr.idFrom = 3001;
    EXPECT_EQ(view.SendMessage(WM_NOTIFY, 3001, reinterpret_cast<LPARAM>(&hdr)), 1);
    // The map has no BN_CLICKED entry for 3001, so this adds nothing to the list.
    view.SendMessage(WM_COMMAND, MAKEWPARAM(3001, BN_CLICKED), reinterpret_cast<LPARAM>(plain.m_hWnd));
    EXPECT_EQ(calls, (std::vector<std::string>{"child:notify -2", "view:notify"}));
}

TEST_F(MessageMaps, PreTranslateMessageCanRewriteOrSwallowOnTheWayToTheTarget)
{
    CReflectingButton button;
    ASSERT_TRUE(button.Create(nullptr, "button", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 60, 30), &view, 3000));
    button.SetFocus();
    EXPECT_EQ(button.SendMessage(WM_GETDLGCODE), DLGC_WANTALLKEYS);
    env.pump();
    calls.clear();
    // Each flag stays set until the pump has run, since the pre-translation happens when the key
    // message is retrieved. Left arrives as VK_DOWN, the first Right is swallowed and the second
    // passes unchanged.
    view.rewriteLeft = true;
    env.pressKey(Qt::Key_Left);
    env.pump();
    view.rewriteLeft = false;
    view.swallowKeys = true;
    env.pressKey(Qt::Key_Right);
    env.pump();
    view.swallowKeys = false;
    env.pressKey(Qt::Key_Right);
    env.pump();
    EXPECT_EQ(calls, (std::vector<std::string>{"child:key " + std::to_string(VK_DOWN), "child:key " + std::to_string(VK_RIGHT)}));
}

TEST_F(MessageMaps, SubclassingKeepsThePreviousProcedureForWhatTheMapLeaves)
{
    SpyWindow control(view.m_hWnd, {0, 0, 20, 20}, WS_CHILD | WS_VISIBLE, 5000);
    CReflectingButton button;
    ASSERT_TRUE(button.SubclassDlgItem(5000, &view));
    EXPECT_EQ(CWnd::FromHandle(control.hwnd()), &button);
    control.clear();
    button.SendMessage(WM_KEYDOWN, 'X', 0);  // handled by the map, which does not call the default
    button.SendMessage(WM_USER + 5, 0, 0);   // not in the map: the spy's own procedure gets it
    EXPECT_EQ(control.count(WM_KEYDOWN), 0);
    EXPECT_EQ(control.count(WM_USER + 5), 1);
    // Gives the window back to its former procedure and ends the link to the object; the window
    // itself lives on.
    EXPECT_EQ(button.UnsubclassWindow(), control.hwnd());
    EXPECT_EQ(CWnd::FromHandlePermanent(control.hwnd()), nullptr);
}

TEST_F(MessageMaps, WindowObjectsAndTheirHandles)
{
    SpyWindow foreign(view.m_hWnd, {0, 0, 20, 20}, WS_CHILD | WS_VISIBLE, 6000);
    // No CWnd was attached to this window, so the result is a temporary wrapper, which the
    // permanent lookup must not know. Its parent does have an object, and GetParent returns that
    // very one.
    CWnd* temp = view.GetDlgItem(6000);
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->m_hWnd, foreign.hwnd());
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign.hwnd()), nullptr);
    EXPECT_EQ(temp->GetParent(), &view);
    CString text;
    view.SetWindowText("Ünïcode 中文");
    view.GetWindowText(text);
    EXPECT_EQ(text, "Ünïcode 中文");
    // Kept apart because m_hWnd is null once the window is destroyed.
    const HWND h = view.m_hWnd;
    EXPECT_TRUE(view.DestroyWindow());
    EXPECT_TRUE(view.deleted) << "PostNcDestroy runs when the window is gone";
    EXPECT_EQ(view.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(h));
}

}  // namespace
