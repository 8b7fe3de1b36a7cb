// The hidden message-box window: made once, and its box stays after the one-second timer fired,
// until OK.
#include "SkinTestKit.h"

#include "MsgBox.h"

#include "dialogs/ModalDrivers.h"

using namespace skin_test;

namespace {

TEST(MessageBoxWindow, CreateHiddenTwiceMakesOneWindow)
{
    ui::test::UiTestEnv env;
    CTestParent view;
    view.Make({100, 100, 400, 300});
    CMsgBox box;
    box.CreateHidden(&view);
    HWND first = box.m_hWnd;
    ASSERT_NE(first, nullptr);
    box.CreateHidden(&view);
    EXPECT_EQ(box.m_hWnd, first);
    int windows = 0;
    for (HWND h = ::GetWindow(view, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ++windows;
    EXPECT_EQ(windows, 1);
    EXPECT_FALSE(box.IsWindowVisible());
    EXPECT_EQ(box.GetDlgCtrlID(), 1000);
    CString name;
    box.GetWindowText(name);
    EXPECT_EQ(name, "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}");
    CRect r;
    box.GetWindowRect(&r);
    EXPECT_TRUE(r.IsRectEmpty());
    EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CMsgBox)));
    EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_STREQ(box.GetRuntimeClass()->m_lpszClassName, "CMsgBox");
}

TEST(MessageBoxWindow, TheBoxStaysAfterTheTimerUntilOk)
{
    ui::test::UiTestEnv env;
    CTestParent view;
    view.Make({100, 100, 400, 300});
    CMsgBox box;
    box.CreateHidden(&view);
    ui::ScopedModalDrivers drivers;
    std::vector<std::string> shown;
    bool timerGone = false;
    drivers->messageBox = [&](const ui::MessageBoxRequest& r) {
        shown.push_back(r.text);
        EXPECT_EQ(r.type & 0xF, static_cast<UINT>(MB_OK));
        EXPECT_EQ(r.buttons.size(), 1u) << "OK alone";
        // A second and a half pass while the box is open: the timer fires once and is gone.
        env.advance(1500);
        timerGone = !::KillTimer(box.m_hWnd, CMsgBox::kTimerId);
        return IDOK;
    };
    box.ShowMessage("USB device not found");
    ASSERT_EQ(shown, std::vector<std::string>{"USB device not found"});
    EXPECT_TRUE(timerGone);
}

}  // namespace
