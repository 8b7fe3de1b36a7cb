// One window holding one of each skinned control, in Chinese and in English, kept as screenshots
// (ui-snapshots/skinned-controls-{zh,en}.png, or in $TESSARO_UI_SNAPSHOT_DIR) with the combo
// button's list open over it.
#include "SkinTestKit.h"

#include "BitButton.h"
#include "BtnPng.h"
#include "ButtonRadio.h"
#include "ComBoxBtn.h"
#include "EnTabCtrl.h"
#include "FontStatic.h"
#include "GradientProgressCtrl.h"
#include "HyLink.h"
#include "MyProgressCtrl.h"
#include "SLamp.h"
#include "TransparentStatic.h"
#include "VrGroupBox.h"
#include "XPButton.h"

#include "afx/CommonControls.h"

#include "ParameterImage.h"

#include <QDir>
#include <QPainter>

#include <cstdlib>

using namespace skin_test;

namespace {

// Builds one window with each skinned control, photographs it in both languages and checks a few
// pixels and states. Make creates the window first and then fills it, taking captions and some
// pictures by language; the test then sets the meter, opens the combo button's list and moves the
// pointer before the snapshot. The window is declared first, so it is destroyed after the controls
// in it. The custom tab look is switched on for the whole class, and the destructor switches it
// off again.
struct SampleWindow {
    CTestParent window;
    CEnTabCtrl tabs;
    CVrGroupBox group;
    CButtonRadio radio;
    CHyLink link;
    CBitButton start;
    CXPButton mute;
    CBtnPng speaker;
    CComBoxBtn filter;
    CFontStatic gain;
    CTransparentStatic position;
    CGradientProgressCtrl update;
    CMyProgressCtrl transfer;
    CSLamp meter;
    CFont tabFont;

    void Make(bool zh)
    {
        // Picks one of two captions, so both languages share the same layout code.
        const auto text = [zh](const char* chinese, const char* english) { return zh ? chinese : english; };
        window.background = RGB(38, 44, 56);
        window.Make({60, 60, 700, 400});
        CEnTabCtrl::EnableCustomLook(TRUE, 0x1F);
        MakeControl(tabs, window, WC_TABCONTROL, "", TCS_FIXEDWIDTH, {10, 10, 400, 120}, 1368);
        tabs.SetItemSize(CSize(74, 28));
        // The row takes its height from the control's font; the tab text is drawn in a 20-pixel font.
        tabFont.CreateFont(-17, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Arial");
        tabs.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(tabFont.m_hObject), TRUE);
        // The fourth caption is empty in both languages, which puts a tab without text in the
        // picture.
        const char* pages[] = {text("输入", "Input"), text("输出", "Output"), text("均衡", "EQ"), "", text("延时", "Delay")};
        for (int i = 0; i < 5; ++i) tabs.InsertItem(i, pages[i]);
        tabs.SetBkgndColor(RGB(227, 228, 238));
        tabs.EnableDraw(2);
        tabs.SetCurSel(1);

        MakeControl(group, window, WC_BUTTON, text("固件文件", "Hex File"), BS_GROUPBOX | BS_CENTER, {410, 10, 630, 120}, 2001);
        MakeControl(radio, window, WC_BUTTON, text("参量均衡", "Parametric"), BS_AUTORADIOBUTTON, {425, 38, 600, 60}, 2002);
        radio.SetTextColor(RGB(255, 255, 255));
        radio.SetCheck(BST_CHECKED);
        MakeControl(link, window, WC_STATIC, "http://www.example.com", SS_NOTIFY | SS_CENTER | SS_CENTERIMAGE,
                    {425, 76, 615, 96}, 2003);

        MakeControl(start, window, WC_BUTTON, "", BS_PUSHBUTTON, {10, 135, 71, 159}, 2004);
        if (zh) start.SetBitmaps(503, 502, 504);
        else start.SetBitmaps(518, 517, 519);
        MakeControl(mute, window, WC_BUTTON, "Button1", BS_OWNERDRAW, {85, 138, 133, 156}, 2005);
        mute.SetBitmaps(235, 548, 238, 236, 234, 547);
        MakeControl(speaker, window, WC_BUTTON, "", BS_PUSHBUTTON, {145, 135, 169, 159}, 2700);
        speaker.LoadPng(432, 431, 431);
        speaker.LoadPngChecked(431, 431, 431);
        MakeControl(filter, window, WC_BUTTON, "", BS_PUSHBUTTON, {185, 137, 265, 157}, 2570);
        filter.SetBitmaps(240, 241);
        filter.CreateDropList(&window, 1);
        for (const char* item : {text("宁克", "Link_Ril"), text("贝塞尔", "Bessel"), text("巴特沃斯", "Butter_W")})
            filter.AddString(item);
        // Starts on the first item, so that the test can see the selection move to the second
        // under the pointer.
        filter.SetCurSel(0);

        MakeControl(gain, window, WC_STATIC, text("增益 0.0dB", "Gain 0.0dB"), SS_LEFT, {290, 135, 420, 159}, 2006);
        gain.SetTextColor(RGB(255, 255, 255));
        // In a static control's text a doubled ampersand stands for one visible ampersand, not for
        // an underlined letter.
        MakeControl(position, window, WC_STATIC, text("左前 L&&Front", "L&&Front"), SS_CENTER | SS_CENTERIMAGE,
                    {430, 135, 630, 159}, 2007);
        position.SetTextColor(RGB(255, 210, 0));

        MakeControl(update, window, PROGRESS_CLASS, "", 0, {10, 250, 310, 272}, 2008);
        update.SetRange(0, 100);
        update.ShowPercent(TRUE);
        update.SetPos(50);
        MakeControl(transfer, window, PROGRESS_CLASS, "", 0, {10, 290, 250, 306}, 2009);
        transfer.SetBackBitmap(411);
        transfer.SetBarBitmap(410);
        transfer.SetRange32(0, 22);
        // 13 of 22 fills a little under 142 of the bar's 240 pixels, so both the bar and its
        // background show.
        transfer.SetPos(13);
        MakeControl(meter, window, WC_STATIC, "", 0, {330, 255, 630, 267}, 2010);
        meter.InitMeter();
    }
    ~SampleWindow() { CEnTabCtrl::EnableCustomLook(FALSE); }
};

TEST(SkinnedControlsSample, ScreenshotsInChineseAndEnglish)
{
    const char* dir = std::getenv("TESSARO_UI_SNAPSHOT_DIR");
    // A variable that is set but empty counts as unset, and the folder is then made under the
    // current directory.
    const QString folder = dir && *dir ? QString(dir) : QDir::current().filePath("ui-snapshots");
    QDir().mkpath(folder);
    QImage shots[2];
    for (const bool zh : {true, false}) {
        // Each language gets a fresh environment. It is declared before the sample, so the windows
        // are gone before it ends.
        ui::test::UiTestEnv env;
        CursorResources cursors;
        // Set before the controls are made and painted, because some take their own wording from
        // this flag.
        LanguageFlag = zh ? 1 : 0;
        SampleWindow sample;
        sample.Make(zh);
        env.pump();
        sample.meter.SetLevel(38);
        // The second, lower level shortens the bar while the peak mark falls by one a drawing, so
        // the mark stands apart from the bar in the picture.
        sample.meter.SetLevel(30);
        env.mouseMove(sample.filter, {10, 10});
        env.click(sample.filter, {10, 10});
        env.pump();
        // Moving over the list selects the item there, with no click. The pointer then goes on to
        // the start button, so one picture holds both the open list and a hovered button.
        env.mouseMove(sample.filter.GetDropWnd()->GetListBox()->m_hWnd, {20, 20});
        env.mouseMove(sample.start, {10, 10});
        env.pump();
        ASSERT_TRUE(sample.filter.GetDropWnd()->IsWindowVisible());

        // The window with the open list laid over it where it shows on the screen.
        QImage shot = env.snapshot(sample.window);
        CRect windowRect, listRect;
        sample.window.GetWindowRect(&windowRect);
        sample.filter.GetDropWnd()->GetWindowRect(&listRect);
        {
            // The painter has a scope of its own, so it has finished with the image before the
            // image is saved and copied.
            QPainter p(&shot);
            // Both rectangles are in screen coordinates; their difference is the list's place
            // within the window's picture.
            p.drawImage(listRect.left - windowRect.left, listRect.top - windowRect.top,
                        env.snapshot(sample.filter.GetDropWnd()->m_hWnd));
        }
        const QString file = folder + (zh ? "/skinned-controls-zh.png" : "/skinned-controls-en.png");
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
        // Chinese goes to index 0 and English to 1, the order in which the loop runs.
        shots[zh ? 0 : 1] = shot;

        // A few things a user would see.
        EXPECT_EQ(env.pixel(sample.mute, {24, 9}), SkinBitmap(235).pixel(24, 9) & 0xFFFFFF) << "mute, checked";
        EXPECT_EQ(env.pixel(sample.start, {1, 12}), SkinBitmap(zh ? 502 : 517).pixel(1, 12) & 0xFFFFFF) << "hovered";
        // The meter is 300 pixels wide, from 330 to 630, and its colour ramp depends on that
        // width.
        EXPECT_EQ(env.pixel(sample.meter, {0, 5}), Rgb(CSLamp::ColumnColour(0, 300)));
        EXPECT_EQ(sample.filter.GetCurSel(), 1) << "the item under the pointer";
    }
    LanguageFlag = 1;
    // The size follows from the window's rectangle: 700 - 60 by 400 - 60.
    EXPECT_EQ(shots[0].size(), QSize(640, 340));
    // Guards against a language flag or caption choice that has no effect, which would give two
    // equal pictures.
    EXPECT_NE(shots[0], shots[1]) << "the texts differ between the languages";
}

}  // namespace
