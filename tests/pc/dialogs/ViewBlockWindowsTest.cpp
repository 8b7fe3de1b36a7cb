// The main view's side of the block windows: its buttons open the delay and mix windows once each,
// beside channel button 6703 and without an edge; their close notices let the view destroy them and
// they open again; a whole-device read and a role change reach the open windows; the hidden "System"
// button's handler runs the limiter dialog.
#include "CurSYSDlg.h"
#include "DelayDlg.h"
#include "LimiterDlg.h"

#include "BlockWindowTestKit.h"
#include "ControlMessages.h"
#include "LinkMessages.h"
#include "ViewMessages.h"

namespace blocktest {
namespace {

class ViewBlockWindowsTest : public BlockWindowTest {
protected:
    void TearDown() override
    {
        for (int i = 0; i < 12; ++i) SystemBlock[kSysRoles + i] = 0;
        BlockWindowTest::TearDown();
    }
    CRect Anchor() const
    {
        CRect r;
        View()->GetDlgItem(6703)->GetWindowRect(&r);
        return r;
    }
    static CRect WindowRect(CWnd& w)
    {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }
};

TEST_F(ViewBlockWindowsTest, TheDelayButtonOpensOneWindowThatComesBackAfterItsClose)
{
    Out(3)->SetDelay(480);
    Command(*View(), 3416);
    env.pump();
    CDelayDlg* w = View()->DelayWindow;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WindowRect(*w), CRect(Anchor().left + 160, Anchor().bottom - 60, Anchor().left + 160 + 938,
                                    Anchor().bottom - 60 + 665));
    EXPECT_EQ(w->GetExStyle() & WS_EX_STATICEDGE, 0u);
    EXPECT_TRUE(w->IsWindowVisible());
    EXPECT_EQ(w->m_sliders[3].GetPos(), 480);
    Command(*View(), 3416);
    env.pump();
    EXPECT_EQ(View()->DelayWindow, w) << "a second click opens nothing";

    const HWND hwnd = w->m_hWnd;
    env.click(w->m_close.m_hWnd, {3, 3});
    env.pump();
    env.pump();
    EXPECT_EQ(View()->DelayWindow, nullptr);
    EXPECT_FALSE(::IsWindow(hwnd));
    // A late second notice does nothing.
    View()->SendMessage(WM_DELAY_WINDOW_CLOSED, 0, 0);
    env.pump();

    Command(*View(), 3416);
    env.pump();
    ASSERT_NE(View()->DelayWindow, nullptr);
    EXPECT_FALSE(View()->DelayWindow->GetLinkFlag(0, 0)) << "a new window starts without links";
}

TEST_F(ViewBlockWindowsTest, TheMixButtonOpensOneGridAtThePictureSizeThatComesBackAfterItsClose)
{
    Command(*View(), 3418);
    env.pump();
    CLimiterDlg* w = View()->MixWindow;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WindowRect(*w), CRect(Anchor().left - 8, Anchor().bottom - 20, Anchor().left - 8 + 1268,
                                    Anchor().bottom - 20 + 639));
    EXPECT_EQ(w->GetExStyle() & WS_EX_STATICEDGE, 0u);
    Command(*View(), 3418);
    env.pump();
    EXPECT_EQ(View()->MixWindow, w);

    env.click(w->m_close.m_hWnd, {3, 3});
    env.pump();
    env.pump();
    EXPECT_EQ(View()->MixWindow, nullptr);

    BYTE levels[kMixArrayBytes] = {};
    levels[2] = 66;
    Out(1)->SetMixLevels1(levels);
    Command(*View(), 3418);
    env.pump();
    ASSERT_NE(View()->MixWindow, nullptr);
    EXPECT_EQ(Text(View()->MixWindow->m_edits[20 + 2]), "66") << "built anew from the model";
}

TEST_F(ViewBlockWindowsTest, AWholeDeviceReadReachesTheOpenWindows)
{
    Command(*View(), 3416);
    Command(*View(), 3418);
    env.pump();
    CDelayDlg* delay = View()->DelayWindow;
    CLimiterDlg* mix = View()->MixWindow;
    ASSERT_TRUE(delay && mix);
    {
        CSingleLock lock(&ModelLock, TRUE);
        CurrentPreset.outputs[5].delay = 1234;
        CurrentPreset.outputs[7].mix[17] = 88;
        SystemBlock[kSysRoles + 5] = 24;
    }
    // As the parser announces the end of a whole-device read.
    View()->SendMessage(WM_ALL_DATA_RECEIVED, 0, 0);
    env.pump();
    EXPECT_EQ(Out(5)->GetDelay(), 1234);
    EXPECT_EQ(delay->m_sliders[5].GetPos(), 1234);
    EXPECT_EQ(delay->m_msSpins[5].GetPos(), 1234);
    EXPECT_TRUE(delay->m_icons[17].IsWindowVisible()) << "icon 2917 for the subwoofer";
    EXPECT_EQ(Text(mix->m_edits[20 * 7 + 17]), "88");

    // After a role change the view reloads the grid and the speaker picture.
    SystemBlock[kSysRoles + 5] = 0;
    SystemBlock[kSysRoles + 2] = 19;
    BYTE levels[kMixArrayBytes] = {};
    levels[0] = 5;
    Out(2)->SetMixLevels1(levels);
    View()->ReloadBlockWindowsAfterRoles();
    EXPECT_FALSE(delay->m_icons[17].IsWindowVisible());
    EXPECT_TRUE(delay->m_icons[12].IsWindowVisible()) << "icon 2912 for the centre tweeter";
    EXPECT_EQ(Text(mix->m_edits[40]), "5");
}

TEST_F(ViewBlockWindowsTest, TheViewHearsOfEveryDelayTheWindowApplies)
{
    Command(*View(), 3416);
    env.pump();
    CDelayDlg* w = View()->DelayWindow;
    ASSERT_NE(w, nullptr);
    Out(4)->SetGain(50);  // not shown by the form yet
    w->m_sliders[4].SetPos(96);
    w->SendMessage(WM_SLIDER_CHANGED, CDelayDlg::kSliderBase + 4, 96);
    env.pump();
    EXPECT_EQ(TakePosted(WM_DELAY_CHANGED), 1);
    EXPECT_EQ(Out(4)->GetDelay(), 96);
    EXPECT_EQ(View()->m_gainSpins[4].GetPos(), 50) << "the view refreshed its channel values";
    // And the window follows a delay the view set.
    Out(9)->SetDelay(300);
    w->RefreshChannelDelay(9);
    EXPECT_EQ(w->m_inchSpins[9].GetPos(), 300);
}

TEST_F(ViewBlockWindowsTest, TheHiddenSystemButtonsHandlerRunsTheLimiterDialog)
{
    CWnd* button = View()->GetDlgItem(8802);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsWindowVisible()) << "no user path reaches it";
    CString title;
    int level = -1;
    env.whenIdle([&] {
        auto* dlg = dynamic_cast<CCurSYSDlg*>(CWnd::FromHandle(::GetActiveWindow()));
        ASSERT_NE(dlg, nullptr);
        dlg->GetWindowText(title);
        Type(*dlg, dlg->m_levelEdits[2], "-3");
        level = Out(2)->GetLimitThreshold();
        env.requestClose(dlg->m_hWnd);
    });
    View()->SendMessage(WM_COMMAND, MAKEWPARAM(8802, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
    EXPECT_EQ(title, "设置");
    EXPECT_EQ(level, 270);
    EXPECT_EQ(::GetActiveWindow(), Main()->m_hWnd);
}

}  // namespace
}  // namespace blocktest
