/*
 * Shows and changes two noise bytes of the shared settings block in a modeless window.
 * OnInitDialog reads both into the controls; a pick in the level list stores its byte and queues a
 * command at the main view, while the advanced value is stored without one. The view has to be set
 * before the user picks a level, or the change stays in the block unqueued. Closing posts a
 * message to the view, which owns the window's end.
 */
#include "mNosieDialog.h"

#include "ControlMessages.h"
#include "DialogPicture.h"
#include "TarselView.h"
#include "ViewMessages.h"

#include "Lock.h"
#include "ParameterImage.h"

#include "afx/DDX.h"

#include <algorithm>

namespace {

// The position in the text tables is the stored level, so both languages need the same eight
// entries in the same order.
constexpr int kLevels = 8;
constexpr int kMaxAdvanced = 100;
const char* const kLevelsChinese[kLevels] = {"关闭", "等级1", "等级2", "等级3", "等级4", "等级5", "等级6", "等级7"};
const char* const kLevelsEnglish[kLevels] = {"OFF",    "Level1", "Level2", "Level3",
                                             "Level4", "Level5", "Level6", "Level7"};

}  // namespace

BEGIN_MESSAGE_MAP(CmNosieDialog, CDialog)
    ON_MESSAGE(WM_DROPLIST_SELECT, &CmNosieDialog::OnDropListSelect)
    ON_CONTROL(0, CmNosieDialog::kAdvancedEditId, &CmNosieDialog::OnAdvancedEdit)
    ON_CONTROL(0, CmNosieDialog::kAdvancedSpinId, &CmNosieDialog::OnAdvancedSpin)
    ON_BN_CLICKED(CmNosieDialog::kPictureButtonId, &CmNosieDialog::OnPictureButton)
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CmNosieDialog::CmNosieDialog() : CDialog(IDD, nullptr)
{
    // Loading in the constructor makes the picture size available to the size getters before the
    // window is created.
    LoadDialogPictures(m_backgroundChinese, kBackgroundChinese, m_backgroundEnglish, kBackgroundEnglish, m_width,
                       m_height);
}

CmNosieDialog::~CmNosieDialog() = default;

void CmNosieDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kLevelId, m_level);
    DDX_Control(pDX, kAdvancedEditId, m_advancedEdit);
    DDX_Control(pDX, kAdvancedSpinId, m_advancedSpin);
    DDX_Control(pDX, kPictureButtonId, m_pictureButton);
    DDX_Control(pDX, kLabelId, m_label);
    DDX_Control(pDX, kRightLabelId, m_rightLabel);
}

BOOL CmNosieDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool chinese = LanguageFlag == 1;
    SetWindowText(chinese ? "高级" : "Advanced");
    m_level.SetBitmaps(240, 241);
    m_level.CreateDropList(this, kLevelListTag);
    m_level.ResetContent();
    for (int i = 0; i < kLevels; ++i) m_level.AddString(chinese ? kLevelsChinese[i] : kLevelsEnglish[i]);
    m_level.SetHoverFocus(TRUE);

    int level = 0, advanced = 0;
    {
        // Both bytes are read under one lock, so they belong to the same state of the block.
        CSingleLock lock(&ModelLock, TRUE);
        level = AuxSettingsBlock[kAuxNoiseSetting];
        advanced = AuxSettingsBlock[kAuxNoiseLevel];
    }
    m_advancedEdit.SetStep(1);
    m_advancedEdit.SetFormat(kNumLevel, "");
    m_advancedEdit.SetLimitText(6);
    m_advancedSpin.SetBuddy(&m_advancedEdit);
    m_advancedSpin.SetRange32(0, kMaxAdvanced);
    // A stored 150 is shown as 100; the byte itself is not rewritten here.
    m_advancedSpin.SetPos(std::clamp(advanced, 0, kMaxAdvanced));
    ShowPicture();
    // A level from the device beyond the list shows no entry rather than a wrong one.
    m_level.SetCurSel(level < kLevels ? level : -1);
    m_label.SetFontHeight(16);
    m_label.SetTextColor(RGB(239, 239, 239));
    m_rightLabel.SetFontHeight(16);
    m_rightLabel.SetTextColor(RGB(239, 239, 239));
    m_rightLabel.SetAlignRight(TRUE);
    return TRUE;
}

LRESULT CmNosieDialog::OnDropListSelect(WPARAM wParam, LPARAM lParam)
{
    // Messages of another list and indexes outside 0..7 are dropped before the cast to BYTE.
    // Picking "Level3" arrives as 3 and is stored as 3.
    if (static_cast<int>(wParam) != kLevelListTag || lParam < 0 || lParam >= kLevels) return 0;
    {
        CSingleLock lock(&ModelLock, TRUE);
        AuxSettingsBlock[kAuxNoiseSetting] = static_cast<BYTE>(lParam);
    }
    // Queued after the byte is stored and the lock released, so the command finds the new level
    // and the view is not called with ModelLock held.
    if (m_view) m_view->QueueCommand(kNoiseItem, 0);
    return 0;
}

// Writes the settings block and queues no command, unlike a level change.
void CmNosieDialog::StoreAdvanced(int value)
{
    CSingleLock lock(&ModelLock, TRUE);
    AuxSettingsBlock[kAuxNoiseLevel] = static_cast<BYTE>(value);
}

// The field is the source here and the spin follows; OnAdvancedSpin does the reverse.
void CmNosieDialog::OnAdvancedEdit()
{
    const int value = m_advancedEdit.GetValue();
    StoreAdvanced(value);
    m_advancedSpin.SetPos(value);
}

void CmNosieDialog::OnAdvancedSpin()
{
    const int value = m_advancedSpin.GetPos();
    StoreAdvanced(value);
    m_advancedEdit.SetValue(value);
}

// The same picture is given for all three states passed, so the button's look depends on
// m_pictureFlag and not on the mouse.
void CmNosieDialog::ShowPicture()
{
    const UINT picture = m_pictureFlag ? 948 : 947;
    m_pictureButton.SetBitmaps(picture, picture, picture);
}

// The flag lives in this object alone and is not stored in the settings; a new object starts with
// picture 947.
void CmNosieDialog::OnPictureButton()
{
    m_pictureFlag = !m_pictureFlag;
    ShowPicture();
}

// The close box: the view is told and destroys the window once this handler has returned.
void CmNosieDialog::OnClose()
{
    if (m_view && ::IsWindow(m_view->m_hWnd)) m_view->PostMessage(WM_NOISE_WINDOW_CLOSED, 0, 0);
}

BOOL CmNosieDialog::PreTranslateMessage(MSG* pMsg)
{
    // Keeps Enter and Escape from reaching the dialog and its controls.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CmNosieDialog::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}

// The picture drawn in OnPaint serves as the background, so the default erase is skipped to avoid
// flicker.
BOOL CmNosieDialog::OnEraseBkgnd(CDC*) { return TRUE; }
