// The transfer window: what it disables and enables again, its refusal to close, and its set-up.
#include "SkinTestKit.h"

#include "ControlGlobals.h"
#include "DisplayDlg.h"

#include "ParameterImage.h"

using namespace skin_test;

namespace {

// Fixture with two parent windows, one as the view and one as the preset-group dialog that the
// global ActiveProgramWnd may point to. ShowProgress disables one of them or neither, and
// HideProgress must undo exactly that.
class TransferWindow : public ::testing::Test {
public:
    // Order matters: env outlives the windows, and view must exist before busy takes its address.
    ui::test::UiTestEnv env;
    CTestParent view;
    CTestParent presetGroup;
    CDisplayDlg busy{&view};
    TransferWindow()
    {
        view.Make({100, 100, 900, 600});
        presetGroup.Make({200, 200, 500, 400});
        EXPECT_TRUE(busy.Create(CDisplayDlg::IDD, &view));
        // Comes before any ShowProgress, so hiding must also work when nothing has been disabled.
        busy.HideProgress();
        env.pump();
    }
    // The global may point at presetGroup, which dies with the fixture; clearing it keeps a stale
    // pointer from the next test.
    ~TransferWindow() override { ActiveProgramWnd = nullptr; }
};

TEST_F(TransferWindow, EnablePairs)
{
    struct Case {
        const char* what;
        BOOL over;
        bool dialogOpen;
        bool clearedMeanwhile;
        bool viewDisabled, dialogDisabled;
    };
    // TRUE picks the dialog if the global is set, and nothing if it is null; FALSE picks the view
    // even with the dialog open. In the last case HideProgress has to remember the window, as the
    // global no longer names it.
    const Case cases[] = {
        {"over the preset-group dialog", TRUE, true, false, false, true},
        {"over the view", FALSE, true, false, true, false},
        {"over no preset-group dialog", TRUE, false, false, false, false},
        {"pointer cleared before hiding", TRUE, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActiveProgramWnd = c.dialogOpen ? &presetGroup : nullptr;
        busy.ShowProgress(c.over);
        EXPECT_TRUE(busy.IsWindowVisible());
        EXPECT_EQ(!view.IsWindowEnabled(), c.viewDisabled);
        EXPECT_EQ(!presetGroup.IsWindowEnabled(), c.dialogDisabled);
        if (c.clearedMeanwhile) ActiveProgramWnd = nullptr;
        busy.HideProgress();
        EXPECT_FALSE(busy.IsWindowVisible());
        // Both windows are checked each time, so every case starts with both enabled.
        EXPECT_TRUE(view.IsWindowEnabled());
        EXPECT_TRUE(presetGroup.IsWindowEnabled()) << "the same window enabled again";
    }
}

TEST_F(TransferWindow, CannotBeClosedByTheUser)
{
    busy.ShowProgress(FALSE);
    env.pump();
    busy.SendMessage(WM_CLOSE);
    env.requestClose(busy);
    env.pump();
    EXPECT_TRUE(busy.IsWindowVisible());
    // Keys go to the focused window, so the dialog needs the focus for Escape and Enter to reach
    // it.
    busy.SetFocus();
    env.pressKey(Qt::Key_Escape);
    env.pressKey(Qt::Key_Return);
    env.pump();
    EXPECT_TRUE(busy.IsWindowVisible()) << "nor by Enter or Escape, which would leave the view disabled";
    EXPECT_FALSE(view.IsWindowEnabled());
    busy.HideProgress();
}

TEST_F(TransferWindow, SetUpAfterInitialisation)
{
    CRect r;
    busy.m_progress.GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 240) << "the size of bitmap 411";
    EXPECT_EQ(r.Height(), 16);
    EXPECT_FALSE(busy.m_progress.GetExStyle() & WS_EX_STATICEDGE);
    int lower = -1, upper = -1;
    busy.m_progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(busy.m_progress.GetPos(), 0);
    EXPECT_EQ(busy.m_label.GetFontHeight(), 18);
    CString caption;
    busy.GetWindowText(caption);
    EXPECT_EQ(caption, LanguageFlag == 1 ? "数据传输中" : "Data transmissionning");

    busy.ShowProgress(FALSE);
    // 11 of 22 fills half of the 240 pixel bar, up to about x 120, so the pixel at x 100 must show
    // the filled picture.
    busy.m_progress.SetRange32(0, 22);
    busy.m_progress.SetPos(11);
    env.pump();
    const QImage back = SkinBitmap(CDisplayDlg::kBackground);
    CRect client;
    busy.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(back.width(), back.height())) << "inside its modal frame the window is its picture";
    // The last pixel as well as one near the start, so a picture that is shifted or stops short is
    // noticed.
    for (const POINT at : {POINT{5, 5}, POINT{back.width() - 1, back.height() - 1}})
        EXPECT_EQ(env.pixel(busy, at), back.pixel(at.x, at.y) & 0xFFFFFF) << "the background picture at " << at.x;
    const QImage bar = SkinBitmap(410);
    EXPECT_EQ(env.pixel(busy.m_progress, {100, 7}), bar.pixel(100, 7) & 0xFFFFFF) << "half way";
    busy.HideProgress();
}

}  // namespace
