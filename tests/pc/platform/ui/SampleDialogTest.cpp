// The dialog manager with the real standard controls: the sample dialogs of pc/res/dialogs
// (60001 Chinese, 60002 English) laid out, walked with the keyboard, exchanged with members, and
// kept as screenshots (PNG) in both languages.
#include "afx/CommonControls.h"
#include "afx/Controls.h"
#include "afx/DDX.h"
#include "afx/Dialog.h"
#include "gdi/Gdi.h"
#include "Resources.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using ui::test::UiTestEnv;

namespace {

constexpr UINT kChinese = 60001;
constexpr UINT kEnglish = 60002;
constexpr int kEdit = 1001, kMute = 1002, kLeft = 1003, kRight = 1004, kList = 1006, kCombo = 1007, kScroll = 1008;
constexpr int kGainEdit = 1009, kSpin = 1010, kProgress = 1011, kTabs = 1012, kReport = 1013;

// The members' initial values are what the tests expect to find in the controls. The base
// OnInitDialog writes them out through DoDataExchange; OK or UpdateData(TRUE) reads them back
// through the same function.
class CSampleDlg : public CDialog {
public:
    explicit CSampleDlg(UINT id) : CDialog(id) {}
    CButton okButton;
    CListBox list;
    CComboBox combo;
    CSpinButtonCtrl spin;
    CProgressCtrl progress;
    CTabCtrl tabs;
    CListCtrl report;
    CString name;
    int mute = BST_CHECKED;
    // Index within the radio group: 0 is kLeft, 1 is kRight.
    int side = 1;
    int listIndex = 1;
    int comboIndex = 2;
    // Ids in order of arrival. Notifications from the controls land here as well as button
    // presses, so a test should search it rather than compare it whole.
    std::vector<int> commands;

    BOOL OnInitDialog() override
    {
        // The items come before the base fills the controls from the members.
        list.SubclassDlgItem(kList, this);
        combo.SubclassDlgItem(kCombo, this);
        spin.SubclassDlgItem(kSpin, this);
        progress.SubclassDlgItem(kProgress, this);
        tabs.SubclassDlgItem(kTabs, this);
        report.SubclassDlgItem(kReport, this);
        // A pointer comparison is enough, because MAKEINTRESOURCE stores the number in the pointer
        // itself; no string is read.
        const bool zh = m_lpszTemplateName == MAKEINTRESOURCE(kChinese);
        const auto text = [zh](const char* chinese, const char* english) { return zh ? chinese : english; };
        const std::vector<const char*> speakers = zh ? std::vector<const char*>{"前左", "前右", "后左", "后右"}
                                                     : std::vector<const char*>{"Front left", "Front right", "Rear left", "Rear right"};
        for (const char* s : speakers) {
            list.AddString(s);
            combo.AddString(s);
        }
        spin.SetRange(0, 100);
        spin.SetPos(12);
        progress.SetRange(0, 100);
        progress.SetPos(60);
        tabs.InsertItem(0, text("输入", "Input"));
        tabs.InsertItem(1, text("输出", "Output"));
        report.InsertColumn(0, text("通道", "Channel"), LVCFMT_LEFT, 150);
        report.InsertColumn(1, text("增益", "Gain"), LVCFMT_RIGHT, 80);
        // Only the first two of the four speakers become rows. The row has to be inserted before
        // its second column can be given text.
        for (int i = 0; i < 2; ++i) {
            report.InsertItem(i, speakers[static_cast<std::size_t>(i)]);
            report.SetItemText(i, 1, i == 0 ? "-3.5 dB" : "0.0 dB");
        }
        return CDialog::OnInitDialog();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class sees it, since handling IDOK there ends the dialog.
        commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }

protected:
    // Runs in both directions, with pDX telling which. The list and combo must already be filled
    // when it writes, or there would be no item for the index to select. DDX_Radio gets the first
    // button of the group and counts on from there.
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDOK, okButton);
        DDX_Text(pDX, kEdit, name);
        DDX_Check(pDX, kMute, mute);
        DDX_Radio(pDX, kLeft, side);
        DDX_LBIndex(pDX, kList, listIndex);
        DDX_CBIndex(pDX, kCombo, comboIndex);
    }
};

class SampleDialogTest : public ::testing::Test {
protected:
    UiTestEnv env;

    // The button type shares the style word with other flags; the mask leaves only the part that
    // changes when a button gains or loses the default look.
    static DWORD buttonType(HWND dlg, int id) { return static_cast<DWORD>(GetWindowLongPtr(GetDlgItem(dlg, id), GWL_STYLE)) & BS_TYPEMASK; }
    // Going back holds Shift as a key of its own around the Tab, which Qt reports as Key_Backtab.
    // The final pump lets the focus settle, so callers can read GetFocus() straight away.
    void tab(bool back = false)
    {
        if (back) env.keyDown(Qt::Key_Shift, {}, Qt::ShiftModifier);
        env.pressKey(back ? Qt::Key_Backtab : Qt::Key_Tab, {}, back ? Qt::ShiftModifier : Qt::NoModifier);
        if (back) env.keyUp(Qt::Key_Shift);
        env.pump();
    }
};

TEST_F(SampleDialogTest, KeyboardWalksTheRealControlsAndMovesTheDefaultLook)
{
    CSampleDlg dlg(kEnglish);
    dlg.name = "Mic 1";
    // Create makes the dialog modeless, so it returns at once and the test drives the messages
    // itself with env.pump().
    ASSERT_TRUE(dlg.Create(kEnglish));
    dlg.ShowWindow(SW_SHOW);
    env.pump();
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), kEdit);
    std::vector<int> order;
    // Eleven presses make one full round: ten other stops, then the edit again.
    for (int i = 0; i < 11; ++i) {
        tab();
        order.push_back(GetDlgCtrlID(GetFocus()));
        // Checked inside the loop because Cancel has the default look only while it holds the
        // focus.
        if (order.back() == IDCANCEL) {
            EXPECT_EQ(buttonType(dlg, IDCANCEL), BS_DEFPUSHBUTTON) << "the focused push button looks like the default";
            EXPECT_EQ(buttonType(dlg, IDOK), BS_PUSHBUTTON);
        }
    }
    // The radio group is one stop: the checked radio button (Right, from the member) takes it. The
    // up-down control, the group box and the label are no stops.
    EXPECT_EQ(order, (std::vector<int>{kMute, kRight, kList, kCombo, kScroll, kGainEdit, kTabs, kReport, IDOK, IDCANCEL, kEdit}));
    EXPECT_EQ(buttonType(dlg, IDOK), BS_DEFPUSHBUTTON) << "back on the edit, OK is the default again";

    // Arrows walk the radio group and check what they reach.
    tab();
    // The second Tab: the first went from the edit to Mute, this one enters the radio group.
    tab();
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), kRight);
    env.pressKey(Qt::Key_Up);
    env.pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kLeft);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kLeft), BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRight), BST_UNCHECKED);

    // Enter in the edit presses OK, which reads the controls back.
    tab(true);
    // Two steps back from Left: first Mute, then the edit. Enter has to be pressed there for the
    // default button to be the one that answers.
    tab(true);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), kEdit);
    env.pressKey(Qt::Key_Return);
    env.pump();
    EXPECT_NE(std::find(dlg.commands.begin(), dlg.commands.end(), IDOK), dlg.commands.end());
    EXPECT_FALSE(dlg.IsWindowVisible()) << "OK ended the (modeless) dialog, which hides it";
    // Was 1 at the start; 0 shows that the arrow key's choice was read back from the buttons.
    EXPECT_EQ(dlg.side, 0);
    EXPECT_EQ(dlg.name, "Mic 1");
    // Ending a modeless dialog only hides it, so the window still has to be destroyed here.
    dlg.DestroyWindow();
}

TEST_F(SampleDialogTest, DataExchangeWithTheRealControlsAndTheTemplateFont)
{
    CSampleDlg dlg(kEnglish);
    // Set before Create, as creation is when the members are written to the controls. 3 is the
    // last of the four speakers and differs from the default 1, so the check below cannot pass by
    // accident.
    dlg.listIndex = 3;
    ASSERT_TRUE(dlg.Create(kEnglish));
    // DDX_Control attached the member during creation, so it already holds the handle.
    EXPECT_EQ(dlg.okButton.m_hWnd, GetDlgItem(dlg, IDOK));
    EXPECT_EQ(dlg.IsDlgButtonChecked(kMute), BST_CHECKED);
    EXPECT_EQ(dlg.GetCheckedRadioButton(kLeft, kRight), kRight);
    EXPECT_EQ(dlg.list.GetCurSel(), 3);
    EXPECT_EQ(dlg.combo.GetCurSel(), 2);
    CString text;
    dlg.GetDlgItemText(kEdit, text);
    EXPECT_EQ(text, "");  // the member was empty: it replaced the template's text

    dlg.SetDlgItemText(kEdit, "Mic 2");
    dlg.CheckDlgButton(kMute, BST_UNCHECKED);
    dlg.CheckRadioButton(kLeft, kRight, kLeft);
    dlg.list.SetCurSel(0);
    dlg.combo.SetCurSel(-1);
    // Each control was just set to something other than what its member holds (the list goes from
    // 3 to 0, the combo from 2 to -1), so a value that is not read back shows up below.
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.name, "Mic 2");
    EXPECT_EQ(dlg.mute, BST_UNCHECKED);
    EXPECT_EQ(dlg.side, 0);
    EXPECT_EQ(dlg.listIndex, 0);
    // -1 means no selection and comes through the exchange as it is.
    EXPECT_EQ(dlg.comboIndex, -1);

    // Every control draws with the template's font, which goes with the dialog.
    const auto font = reinterpret_cast<HFONT>(dlg.SendMessage(WM_GETFONT));
    ASSERT_NE(font, nullptr);
    // The very same handle, not an equal font: the controls share the one the dialog made.
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessage(GetDlgItem(dlg, kEdit), WM_GETFONT, 0, 0)), font);
    LOGFONT lf{};
    ASSERT_GT(GetObject(font, sizeof lf, &lf), 0);
    // 8 * 96 / 72 is 10.67, rounded to 11. The minus sign asks for character height rather than
    // cell height.
    EXPECT_EQ(lf.lfHeight, -11);  // 8 points at 96 DPI
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    dlg.DestroyWindow();
    // GetObjectType gives 0 for a handle that no longer names an object, so the font was deleted
    // along with the dialog.
    EXPECT_EQ(GetObjectType(font), 0);
}

TEST_F(SampleDialogTest, ScreenshotsInChineseAndEnglish)
{
    const char* env_dir = std::getenv("TESSARO_UI_SNAPSHOT_DIR");
    // A variable that is set but empty counts as unset, and the pictures then go to ui-snapshots
    // under the current directory.
    const QString folder = env_dir && *env_dir ? QString(env_dir) : QDir::current().filePath("ui-snapshots");
    QDir().mkpath(folder);
    QImage shots[2];
    int n = 0;
    for (const UINT id : {kChinese, kEnglish}) {
        CSampleDlg dlg(id);
        dlg.name = id == kChinese ? "麦克风 1" : "Mic 1";
        ASSERT_TRUE(dlg.Create(id));
        dlg.ShowWindow(SW_SHOW);
        env.pump();
        // Taken while the window still exists; the image is kept for the comparison after both
        // dialogs are gone.
        shots[n] = env.snapshot(dlg);
        const QString file = folder + (id == kChinese ? "/sample-dialog-zh.png" : "/sample-dialog-en.png");
        // A failed save does not end the test, so the other language is still drawn and the sizes
        // are still compared.
        EXPECT_TRUE(shots[n].save(file)) << file.toStdString();
        ++n;
        dlg.DestroyWindow();
    }
    ASSERT_EQ(shots[0].size(), shots[1].size());
    EXPECT_EQ(shots[0].width(), 390);   // 260 units x 1.5 px
    EXPECT_EQ(shots[0].height(), 298);  // 170 units x 1.75 px
    EXPECT_NE(shots[0], shots[1]) << "the texts differ between the languages";
}

} // namespace

namespace {

TEST_F(SampleDialogTest, BitmapStaticOfATemplateShowsItsPictureUntilTheDialogEnds)
{
    res::DialogTemplate t;
    t.cx = 100;
    t.cy = 60;
    t.style = WS_POPUP | DS_SETFONT;
    t.fontFace = "Arial";
    t.fontPoints = 8;
    res::DialogControl picture;
    picture.id = 5;
    picture.className = "Static";
    picture.style = WS_CHILD | WS_VISIBLE | SS_BITMAP;
    picture.image = 451; // a 64 x 28 skin button
    // At the sample dialogs' 1.5 by 1.75 px per unit, which use the same font, 10 by 10 units
    // would be about 15 by 17 px. The 64 by 28 expected below can therefore only come from the
    // bitmap.
    picture.cx = 10;
    picture.cy = 10;
    t.controls.push_back(picture);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    // The handle is kept so that it can be tested again once the dialog is gone.
    const auto bitmap = reinterpret_cast<HGDIOBJ>(dlg.SendDlgItemMessage(5, STM_GETIMAGE, IMAGE_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    RECT r;
    ::GetWindowRect(dlg.GetDlgItem(5)->m_hWnd, &r);
    EXPECT_EQ(r.right - r.left, 64);
    EXPECT_EQ(r.bottom - r.top, 28);
    dlg.DestroyWindow();
    EXPECT_EQ(GetObjectType(bitmap), 0) << "the dialog deleted the picture it loaded";
}

// The main editor form as a view: made from template 101 inside a frame-like window.
class CEditorForm : public CFormView {
public:
    CEditorForm() : CFormView(101) {}
    CButton connect;
    // Counts the exchanges, so the test can tell when the first one happens.
    int exchanges = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        ++exchanges;
        DDX_Control(pDX, 1413, connect);
    }
};

TEST_F(SampleDialogTest, MainFormTemplateBuildsAsAViewOfItsBackgroundsSize)
{
    // The frame has to be visible too: IsWindowVisible() on the form also depends on its parents.
    ui::test::SpyWindow frame(nullptr, {0, 0, 1300, 760}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    auto* formObject = new CEditorForm;  // a view deletes itself when its window goes
    CEditorForm& form = *formObject;
    const RECT rect{0, 0, 1280, 726};
    ASSERT_TRUE(form.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, CWnd::FromHandle(frame), 0xE900));
    EXPECT_EQ(form.GetDlgCtrlID(), 0xE900);
    EXPECT_TRUE(form.IsWindowVisible());
    EXPECT_EQ(form.exchanges, 0) << "controls are filled by OnInitialUpdate, not at creation";
    form.OnInitialUpdate();
    EXPECT_EQ(form.exchanges, 1);
    EXPECT_EQ(form.connect.m_hWnd, form.GetDlgItem(1413)->m_hWnd);
    // Connect sits at (690, 3) units: (1035, 5) px in the form's client area (inside its border).
    RECT r;
    ::GetWindowRect(form.connect.m_hWnd, &r);
    // GetWindowRect gives screen coordinates, while the expected position is relative to the form,
    // so the corner is converted first.
    POINT p{r.left, r.top};
    form.ScreenToClient(&p);
    // 690 * 1.5 = 1035 across; 3 * 1.75 = 5.25 down, which ends up as 5.
    EXPECT_EQ(p.x, 1035);
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(r.right - r.left, 72);
    // Every control of the template exists, hidden ones included.
    const res::DialogTemplate* t = res::FindDialog(101);
    ASSERT_NE(t, nullptr);
    int found = 0;
    for (const res::DialogControl& c : t->controls)
        if (c.id != res::kUnnamedControl && form.GetDlgItem(static_cast<int>(c.id))) ++found;
    // Counted over the same list with the same condition, so an id used twice adds two to both
    // sums and the comparison still holds.
    int named = 0;
    for (const res::DialogControl& c : t->controls) named += c.id != res::kUnnamedControl;
    EXPECT_EQ(found, named);
    // This also deletes the form object, so neither form nor formObject may be used after it, and
    // no delete belongs here.
    form.DestroyWindow();
}

} // namespace
