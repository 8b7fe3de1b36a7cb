/*
 * Keeps one current group number, m_group, and runs the device and file operations from one modal
 * window. A click or an arrow key in the list sets the number, ShowCurrentGroup copies that row's
 * name into the edit, and the recall, store and clear handlers index StoredPresets with m_group -
 * 1. Names live both in StoredPresets, read and written under ModelLock, and in the list's second
 * column, so a handler that changes one updates the other. The transfers themselves and the file
 * work are left to the view.
 */
#include "ProgramDlg.h"

#include "AppGlobals.h"
#include "TarselView.h"

#include "ControlGlobals.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "ValueCodes.h"

#include "afx/DDX.h"
#include "dialogs/MessageBox.h"

#include <algorithm>
#include <cstring>

namespace {

const char* Text(const char* chinese, const char* english) { return LanguageFlag == 1 ? chinese : english; }

constexpr COLORREF kListBackground = RGB(247, 247, 255);
constexpr COLORREF kListText = RGB(0, 0, 255);

struct Caption {
    UINT id;
    const char* chinese;
};
// The Chinese captions; in English the template's stand.
constexpr Caption kChineseCaptions[] = {
    {CProgramDlg::kComputerRecallOne, "从电脑调用单组数据"},  {CProgramDlg::kComputerStoreOne, "存储单组数据到电脑"},
    {CProgramDlg::kComputerRecallAll, "从电脑调用所有组数据"}, {CProgramDlg::kComputerStoreAll, "存储所有组数据到电脑"},
    {CProgramDlg::kDeviceRecallMode, "从设备调用单组组数据"},  {CProgramDlg::kDeviceStoreMode, "存储单组数据到设备"},
    {CProgramDlg::kStoreGroup, "存储"},                          {CProgramDlg::kRecallGroup, "调用"},
    {CProgramDlg::kComputerRecall, "调用"},                      {CProgramDlg::kComputerStore, "存储"},
    {CProgramDlg::kClearGroup, "删除"},
};

} // namespace

BEGIN_MESSAGE_MAP(CProgramDlg, CDialog)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(CProgramDlg::kDeviceRecallMode, &CProgramDlg::OnDeviceRecallMode)
    ON_BN_CLICKED(CProgramDlg::kDeviceStoreMode, &CProgramDlg::OnDeviceStoreMode)
    ON_NOTIFY(NM_CLICK, CProgramDlg::kGroupList, &CProgramDlg::OnGroupClicked)
    ON_NOTIFY(LVN_KEYDOWN, CProgramDlg::kGroupList, &CProgramDlg::OnGroupKey)
    ON_BN_CLICKED(CProgramDlg::kRecallGroup, &CProgramDlg::OnRecallGroup)
    ON_BN_CLICKED(CProgramDlg::kStoreGroup, &CProgramDlg::OnStoreGroup)
    ON_BN_CLICKED(CProgramDlg::kClearGroup, &CProgramDlg::OnClearGroup)
    ON_BN_CLICKED(CProgramDlg::kComputerRecall, &CProgramDlg::OnComputerRecall)
    ON_BN_CLICKED(CProgramDlg::kComputerStore, &CProgramDlg::OnComputerStore)
END_MESSAGE_MAP()

void CProgramDlg::DoDataExchange(CDataExchange* pDX)
{
    // Runs from CDialog::OnInitDialog and again for each UpdateData(TRUE), which is how the mode
    // and file handlers refresh the two radio choices.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNameLabel, m_nameLabel);
    DDX_Control(pDX, kNumberLabel, m_numberLabel);
    DDX_Control(pDX, kGroupNumber, m_groupNumber);
    DDX_Control(pDX, kDeviceRecallMode, m_deviceRecallMode);
    DDX_Control(pDX, kDeviceStoreMode, m_deviceStoreMode);
    DDX_Control(pDX, kComputerRecallAll, m_computerRecallAll);
    DDX_Control(pDX, kComputerRecallOne, m_computerRecallOne);
    DDX_Control(pDX, kComputerStoreAll, m_computerStoreAll);
    DDX_Control(pDX, kComputerStoreOne, m_computerStoreOne);
    DDX_Control(pDX, kComputerStore, m_computerStore);
    DDX_Control(pDX, kComputerRecall, m_computerRecall);
    DDX_Control(pDX, kRecallGroup, m_recallGroup);
    DDX_Control(pDX, kClearGroup, m_clearGroup);
    DDX_Control(pDX, kStoreGroup, m_storeGroup);
    DDX_Control(pDX, kComputerFrame, m_computerFrame);
    DDX_Control(pDX, kGroupList, m_groups);
    DDX_Control(pDX, kNameEdit, m_name);
    // DDX_Radio starts at the first button of a group and stores a zero-based index, so the "all"
    // button must come first in the tab order: all gives 0, one gives 1.
    DDX_Radio(pDX, kComputerRecallAll, m_computerRecallChoice);
    DDX_Radio(pDX, kComputerStoreAll, m_computerStoreChoice);
}

BOOL CProgramDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_group = 1;

    m_groups.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_groups.SetBkColor(kListBackground);
    m_groups.SetTextBkColor(kListBackground);
    m_groups.SetTextColor(kListText);
    m_groups.InsertColumn(0, "ID", LVCFMT_CENTER, 30);
    m_groups.InsertColumn(1, Text("组名", "Name"), LVCFMT_CENTER, 176);
    // Group g sits in row g - 1, the mapping the other handlers rely on.
    for (int g = 1; g <= kGroups; ++g) {
        CString number;
        number.Format("%d", g);
        m_groups.InsertItem(g - 1, number);
    }

    // Thirteen characters of one byte each leave room in the 16-byte name field.
    m_name.LimitText(kNameChars);
    m_name.SetAllowDoubleByte(FALSE);

    for (CButton* b : std::initializer_list<CButton*>{&m_deviceRecallMode, &m_deviceStoreMode, &m_computerRecallAll,
                                                      &m_computerRecallOne, &m_computerStoreAll, &m_computerStoreOne,
                                                      &m_computerStore, &m_computerRecall, &m_recallGroup,
                                                      &m_clearGroup, &m_storeGroup})
        b->SetFont(&SharedFont16);
    for (CFontStatic* label : {&m_nameLabel, &m_numberLabel, &m_groupNumber}) {
        label->SetFontHeight(16);
        label->SetAlignLeft(TRUE);
    }
    if (LanguageFlag == 1) {
        for (const Caption& c : kChineseCaptions)
            if (CWnd* control = GetDlgItem(static_cast<int>(c.id))) control->SetWindowText(c.chinese);
        m_computerFrame.SetText("电脑程序");
        m_numberLabel.SetText("组号：");
        m_nameLabel.SetText("组名：");
    }

    // Recalling, clearing and naming need the device's data read back first.
    const BOOL synced = DataSynced.load() != 0;
    m_recallGroup.EnableWindow(synced);
    m_clearGroup.EnableWindow(synced);
    m_storeGroup.EnableWindow(synced);
    m_name.EnableWindow(synced);

    // Must come before OnDeviceRecallMode, whose ShowCurrentGroup reads the name from the list.
    FillNames();
    // The list shows the current group selected, so its arrow keys start from it.
    m_groups.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_deviceRecallMode.SetCheck(BST_CHECKED);
    // SetCheck sends no click notification, so the handler is called directly to set up the name
    // row.
    OnDeviceRecallMode();

    SetWindowText(Text("存储", "Store"));
    ActiveProgramWnd = this;
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

void CProgramDlg::FillNames()
{
    for (int g = 1; g <= kGroups; ++g) {
        CString name;
        {
            // The lock covers just the copy of one name and is released before the list control is
            // messaged.
            CSingleLock lock(&ModelLock, TRUE);
            name = FixedFieldToString(StoredPresets[g - 1].name, 16);
        }
        m_groups.SetItemText(g - 1, 1, name);
    }
}

void CProgramDlg::ShowCurrentGroup()
{
    // The name comes from the list, not from StoredPresets, so the row must be up to date before
    // this runs.
    m_name.SetWindowText(m_groups.GetItemText(m_group - 1, 1));
    CString number;
    number.Format("%d", m_group);
    m_groupNumber.SetText(number);
    m_groupNumber.Invalidate();
}

void CProgramDlg::OnDeviceRecallMode()
{
    UpdateData(TRUE);
    m_recallGroup.SetWindowText(Text("调用", "UpLoad"));
    m_storeGroup.ShowWindow(SW_HIDE);
    m_recallGroup.ShowWindow(SW_SHOW);
    m_name.SetReadOnly(TRUE);
    // Puts the group's listed name back, dropping text typed in store mode.
    ShowCurrentGroup();
}

void CProgramDlg::OnDeviceStoreMode()
{
    UpdateData(TRUE);
    // The store button stands where the recall button was, so the shown button stores.
    m_recallGroup.ShowWindow(SW_HIDE);
    m_storeGroup.ShowWindow(SW_SHOW);
    // On entering store mode with group 6 current, the name stays read-only and takes no focus.
    const BOOL lastGroup = m_group == kGroups;
    m_name.SetReadOnly(lastGroup);
    if (!lastGroup) m_name.SetFocus();
}

void CProgramDlg::OnGroupClicked(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    const int row = m_groups.GetNextItem(-1, LVNI_SELECTED);
    // A click beside the rows can leave nothing selected (-1); the current group then stays.
    if (row < 0 || row >= kGroups) return;
    m_group = row + 1;
    ShowCurrentGroup();
}

void CProgramDlg::OnGroupKey(NMHDR* header, LRESULT* result)
{
    if (result) *result = 0;
    // The list has not moved its selection yet: the group follows the key from the selected row.
    const int row = m_groups.GetNextItem(-1, LVNI_SELECTED);
    const WORD key = reinterpret_cast<NMKEY*>(header)->wVKey;
    if (key == VK_DOWN) {
        // Rows count from 0 and groups from 1, so the next row's group is row + 2: from row 2
        // (group 3) Down gives 4, and from row 5 min(7, 6) keeps 6.
        m_group = row < 0 ? 1 : std::min(row + 2, kGroups);
    } else if (key == VK_UP) {
        if (row < 0) return;
        // The row above has group number row: from row 2 Up gives 2, and from row 0 the result is
        // held at 1.
        m_group = std::max(row, 1);
    } else {
        return;
    }
    ShowCurrentGroup();
}

void CProgramDlg::OnRecallGroup()
{
    if (!DataSynced.load()) return;
    {
        CSingleLock lock(&ModelLock, TRUE);
        // The group's name becomes the working preset's name before the channel read starts; the
        // lock ends first, so it is not held across the view's call.
        std::memcpy(CurrentPreset.name, StoredPresets[m_group - 1].name, 16);
    }
    if (m_view) m_view->ReadAllChannels(m_group);
}

void CProgramDlg::RefuseName(const char* chinese, const char* english)
{
    AfxMessageBox(Text(chinese, english));
    m_name.SetWindowText("");
    m_name.SetFocus();
}

// Checks the typed name in order (empty, all spaces, too long, duplicate) and returns at the first
// failure, before the model, the list or the device is touched.
void CProgramDlg::OnStoreGroup()
{
    CString name;
    m_name.GetWindowText(name);
    if (name.IsEmpty()) {
        AfxMessageBox(Text("组名不能为空!", "The name can not be empty!"));
        return;
    }
    if (IsBlankString(name)) {
        RefuseName("组名不能全为空格!", "The name can not be all spaces!");
        return;
    }
    char field[16] = {};
    // A name too long for the field is refused with its own message; nothing is stored or sent.
    if (!StringToFixedField(field, sizeof field, name)) return;
    BOOL duplicate = FALSE;
    {
        // The result is taken out of the locked block so that the modal message box below does not
        // run with ModelLock held.
        CSingleLock lock(&ModelLock, TRUE);
        duplicate = IsDuplicateName(m_group - 1, field, TRUE, kNameChars);
    }
    if (duplicate) {
        RefuseName("已有相同的组名称!", "Have been the same name!");
        return;
    }
    {
        CSingleLock lock(&ModelLock, TRUE);
        // All 16 bytes are replaced, so no tail of a longer old name survives.
        std::memcpy(StoredPresets[m_group - 1].name, field, sizeof field);
        std::memcpy(CurrentPreset.name, field, sizeof field);
    }
    m_groups.SetItemText(m_group - 1, 1, name);
    if (!m_view) return;
    m_view->ShowDevicePresetName();
    m_view->SendPreset(m_group, 1);
}

void CProgramDlg::OnClearGroup()
{
    if (AfxMessageBox(Text("是否删除本组音效数据?", "Are you delete this Source Data?"), MB_OKCANCEL) != IDOK) return;
    // Tested after the question, as the state can change while the box is open.
    if (!DataSynced.load()) return;
    {
        CSingleLock lock(&ModelLock, TRUE);
        std::memset(StoredPresets[m_group - 1].name, 0, 16);
    }
    m_groups.SetItemText(m_group - 1, 1, "");
    m_name.SetWindowText("");
    // The empty name goes to the device; the group's channel data stay there.
    if (m_view) m_view->QueueCommand(kNameItem, m_group);
}

void CProgramDlg::OnComputerRecall()
{
    UpdateData(TRUE);
    if (!m_view) return;
    // Loading all groups can replace the names, so the list is refilled first and the edit then
    // follows it; loading one file leaves the list alone.
    if (m_computerRecallChoice == 0) {
        if (m_view->DoLoadAllMusicFiles()) {
            FillNames();
            ShowCurrentGroup();
        }
    } else {
        m_view->DoLoadMusicFile();
    }
}

void CProgramDlg::OnComputerStore()
{
    UpdateData(TRUE);
    if (!m_view) return;
    if (m_computerStoreChoice == 0)
        m_view->ReadAllPresets();
    else
        m_view->DoSaveMusicFile();
}

BOOL CProgramDlg::PreTranslateMessage(MSG* pMsg)
{
    // Keys go to the focused control as they are; Enter and Escape only take the focus to the
    // dialog, so the close box is the only way out.
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) SetFocus();
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

HBRUSH CProgramDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Static text is drawn transparent over the returned brush so that it blends with the dialog;
    // with no DialogBrush the default handling applies.
    if ((nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC) && DialogBrush) {
        pDC->SetBkMode(TRANSPARENT);
        return DialogBrush;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
