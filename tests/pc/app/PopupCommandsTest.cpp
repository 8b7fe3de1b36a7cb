// Every command of the main view's two popups, and every block window the view keeps, in both
// languages, as a user reaches them: a click on the popup's button with the command chosen from
// the popup shown, or a click on the window's button of the form. A dialog comes up modally with
// its title in the language and goes with its close box; a block window opens once beside the
// first channel button, a second press opens nothing, its own close control closes it and a new
// press opens it again at the same place. (The firmware update and language items are proven
// on their own in the view's menu tests.)
#include "AboutSoftDlg.h"
#include "DelayDlg.h"
#include "LimiterDlg.h"
#include "SoungPhase.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"
#include "Sourcedialong.h"
#include "SvolumeDLG.h"
#include "TestDlg.h"

#include "AppTestBase.h"
#include "WindowShot.h"

#include "AppGlobals.h"
#include "Lock.h"
#include "ParameterImage.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

std::string Text(CWnd* wnd)
{
    CString text;
    if (wnd) wnd->GetWindowText(text);
    return text.str();
}

// ---- what each modal dialog shows besides its title

void AboutShowsTheVersions(CWnd& w, int)
{
    EXPECT_EQ(Text(w.GetDlgItem(CAboutSoftDlg::kSoftwareVersionLabel)), "KEL-Q47-PC-V1.1.0");
    EXPECT_EQ(Text(w.GetDlgItem(CAboutSoftDlg::kDeviceVersionLabel)), "") << "no device yet";
}

void VolumeShowsTheSourceVolumes(CWnd& w, int)
{
    auto& dlg = static_cast<CSvolumeDLG&>(w);
    CSingleLock lock(&ModelLock, TRUE);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Text(&dlg.m_edits[k]), std::to_string(AuxSettingsBlock[k])) << k;
}

void LoadDialogShowsTheSlots(CWnd& w, int language)
{
    EXPECT_EQ(MainView->PresetDialogMode, 1);
    EXPECT_EQ(Text(w.GetDlgItem(CSourceLoadDlg::kFirstSlot + 5)), language ? "音效6" : "Source6");
}

void SaveDialogShowsTheSlots(CWnd& w, int language)
{
    EXPECT_EQ(MainView->PresetDialogMode, 2);
    EXPECT_EQ(Text(w.GetDlgItem(CSourceSaveDlg::kFirstSlot + 5)), language ? "音效6" : "Source6");
}

struct Row {
    const char* name;
    int button;               // of the form: shows the popup, or opens the block window
    // A popup command: its id in each language, the dialog and its titles.
    UINT chinese = 0, english = 0;
    bool (*isDialog)(CWnd&) = nullptr;
    const char* titles[2] = {};  // [English, Chinese]
    void (*shows)(CWnd&, int language) = nullptr;
    int presetMode = 0;       // what the view's preset-dialog mode keeps after the close box
    // A block window: the view's pointer to it, its place from button 6703's left and bottom
    // edges, its close control (0: the window manager's close box), another button of its kind.
    CWnd* (*window)(CTarselView&) = nullptr;
    int dx = 0, dy = 0;
    UINT closeId = 0;
    int otherButton = 0;
};

template <class T>
bool Is(CWnd& w)
{
    return dynamic_cast<T*>(&w) != nullptr;
}

const Row kRows[] = {
    {"CustomAudioSource", 2065, 32868, 32869, Is<CSourcedialong>, {"Customize sound source", "自定义音源"}},
    {"SourceVolume", 2065, 32864, 32865, Is<CSvolumeDLG>, {"音源音量", "音源音量"}, VolumeShowsTheSourceVolumes},
    {"About", 2065, 32776, 32776, Is<CAboutSoftDlg>, {"About", "关于"}, AboutShowsTheVersions},
    {"SoundEffectLoad", 3415, 32771, 32826, Is<CSourceLoadDlg>, {"Source Load", "音效调用"}, LoadDialogShowsTheSlots, 1},
    {"SoundEffectSave", 3415, 32772, 32827, Is<CSourceSaveDlg>, {"Source Save", "音效保存"}, SaveDialogShowsTheSlots, 2},
    {"PhaseWindow", 1947, 0, 0, nullptr, {}, nullptr, 0, [](CTarselView& v) -> CWnd* { return v.PhaseWindow; }, 450, 200,
     0, 1952},
    {"MixWindow", 3418, 0, 0, nullptr, {}, nullptr, 0, [](CTarselView& v) -> CWnd* { return v.MixWindow; }, -8, -20,
     CLimiterDlg::kCloseId},
    {"DelayWindow", 3416, 0, 0, nullptr, {}, nullptr, 0, [](CTarselView& v) -> CWnd* { return v.DelayWindow; }, 160, -60,
     CDelayDlg::kCloseId},
    {"FirDesigner", 5714, 0, 0, nullptr, {}, nullptr, 0, [](CTarselView& v) -> CWnd* { return v.FirWindow; }, 150, 0,
     CTestDlg::kCloseId},
};

class PopupCommands : public testsupport::AppTestBase, public ::testing::WithParamInterface<std::tuple<Row, int>> {
protected:
    ~PopupCommands() override
    {
        LanguageFlag = 1;
        LanguageMirror = 1;
    }
    // Clicks a button of the form; a popup it shows must offer `command` and is answered with it.
    void ClickButton(int button, UINT command = 0)
    {
        int shown = 0;
        bool offered = false;
        drivers->popupMenu = [&](const ui::PopupMenuRequest& r) {
            if (shown++) return 0u;  // popups of the dialog itself are left
            for (const ui::PopupMenuItem& item : r.items) offered = offered || item.id == command;
            return command;
        };
        env.advance(600);  // apart from an earlier click on the same button
        env.click(View()->m_hWnd, ViewPoint(button));
        env.pump();
        drivers->popupMenu = nullptr;
        if (command) {
            EXPECT_GE(shown, 1) << "a popup came up";
            EXPECT_TRUE(offered) << "the popup offers command " << command;
        }
    }
    // The modal dialog the command opens runs `step` and ends; the main window is usable again.
    void RunDialog(const Row& row, UINT command, const std::function<void(CWnd&)>& step)
    {
        int ran = 0;
        env.whenIdle([&] {
            ++ran;
            CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(dialog->m_hWnd, Main()->m_hWnd) << "no dialog came up";
            EXPECT_TRUE(row.isDialog(*dialog)) << "the dialog is " << Text(dialog);
            EXPECT_FALSE(Main()->IsWindowEnabled()) << "modal";
            step(*dialog);
        });
        ClickButton(row.button, command);
        EXPECT_EQ(ran, 1);
        EXPECT_TRUE(Main()->IsWindowEnabled());
        EXPECT_EQ(::GetActiveWindow(), Main()->m_hWnd);
    }
    CRect Anchor() const
    {
        CRect r;
        View()->GetDlgItem(6703)->GetWindowRect(&r);
        return r;
    }
};

TEST_P(PopupCommands, OpensItsWindowWhichClosesAndOpensAgain)
{
    const Row& row = std::get<0>(GetParam());
    const int language = std::get<1>(GetParam());
    ASSERT_TRUE(Start());
    if (language == 0) ClickPopup(2065, 32774);
    ASSERT_EQ(LanguageFlag, language);

    if (row.isDialog) {
        const UINT command = language ? row.chinese : row.english;
        RunDialog(row, command, [&](CWnd& dialog) {
            EXPECT_EQ(Text(&dialog), row.titles[language]);
            if (row.shows) row.shows(dialog, language);
            dialog.UpdateWindow();
            EXPECT_TRUE(SaveWindowShot(env, dialog.m_hWnd, std::string("popup-") + row.name + (language ? "-zh" : "-en")));
            env.requestClose(dialog.m_hWnd);
        });
        EXPECT_EQ(View()->PresetDialogMode, row.presetMode) << "only an OK end clears the preset-dialog mode";
        // Again; this time it ends with OK.
        RunDialog(row, command, [&](CWnd& dialog) {
            EXPECT_EQ(Text(&dialog), row.titles[language]);
            static_cast<CDialog&>(dialog).EndDialog(IDOK);
        });
        EXPECT_EQ(View()->PresetDialogMode, 0);
        EXPECT_TRUE(messages.empty());
        return;
    }

    // A block window beside the first channel button.
    const CRect anchor = Anchor();
    ClickButton(row.button);
    CWnd* window = row.window(*View());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    CRect placed;
    window->GetWindowRect(&placed);
    EXPECT_EQ(placed.TopLeft(), CPoint(anchor.left + row.dx, anchor.bottom + row.dy));
    window->UpdateWindow();
    env.pump();
    EXPECT_TRUE(SaveWindowShot(env, window->m_hWnd, std::string("window-") + row.name + (language ? "-zh" : "-en")));

    // A second press, also of another button of the kind, opens nothing.
    ClickButton(row.button);
    if (row.otherButton) ClickButton(row.otherButton);
    EXPECT_EQ(row.window(*View()), window);

    // Its own close control, or the close box, closes it; the view destroys it.
    const HWND closed = window->m_hWnd;
    if (row.closeId)
        ClickControl(*window, row.closeId);
    else
        env.requestClose(closed);
    ASSERT_TRUE(PumpUntil([&] { return row.window(*View()) == nullptr && !::IsWindow(closed); }));

    // And opens again at the same place and size.
    ClickButton(row.button);
    CWnd* again = row.window(*View());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsWindowVisible());
    CRect reopened;
    again->GetWindowRect(&reopened);
    EXPECT_EQ(reopened, placed);
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryCommandInBothLanguages, PopupCommands,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::Values(1, 0)),
                         [](const ::testing::TestParamInfo<std::tuple<Row, int>>& i) {
                             return std::string(std::get<0>(i.param).name) +
                                    (std::get<1>(i.param) ? "_Chinese" : "_English");
                         });

}  // namespace
