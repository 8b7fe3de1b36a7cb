/*
 * Edits the limiter level, attack and release of six outputs directly in the model. Opening the
 * dialog sets up the controls and then loads them from the model. After that, each control command
 * is mapped to its row, the matching Apply method compares the control with the stored code, and a
 * changed code is written. The rows of the same link group are then read back from the model and
 * shown again. SetModel must come before the run; without a model the fields stay unfilled and
 * commands change nothing.
 */
#include "CurSYSDlg.h"

#include "ControlGlobals.h"

#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "ParameterImage.h"

#include "afx/DDX.h"

#include <algorithm>

namespace {

const char* Text(const char* chinese, const char* english) { return LanguageFlag == 1 ? chinese : english; }

// The row index is also the channel number given to GetOutput, so the order of these names must
// match the model's outputs.
const char* const kFramesChinese[CCurSYSDlg::kRows] = {"前左", "前右", "后左", "后右", "中置", "超低"};
const char* const kFramesEnglish[CCurSYSDlg::kRows] = {"Front.Left", "Front.Right", "Rear.Left",
                                                       "Rear.Right", "Center",      "Sub"};
// Used in Chinese only; in English the captions keep the template's text.
const char* const kCaptionsChinese[CCurSYSDlg::kRows] = {"限幅电平", "响应时间", "释放时间",
                                                         "限幅电平", "响应时间", "释放时间"};
// The position in this list is the release code itself: entry 0 is stored as 0 and entry 5 as 5.
// Reordering the texts would change what a selection means.
const char* const kReleaseTexts[6] = {"Atk * 2", "Atk * 4", "Atk * 6", "Atk * 8", "Atk * 16", "Atk * 32"};

}  // namespace

BEGIN_MESSAGE_MAP(CCurSYSDlg, CDialog)
    ON_CONTROL_RANGE(0, CCurSYSDlg::kLevelEditBase, CCurSYSDlg::kLevelEditBase + 5, &CCurSYSDlg::OnLevelCommand)
    ON_CONTROL_RANGE(0, CCurSYSDlg::kLevelSpinBase, CCurSYSDlg::kLevelSpinBase + 5, &CCurSYSDlg::OnLevelCommand)
    ON_CONTROL_RANGE(0, CCurSYSDlg::kAttackEditBase, CCurSYSDlg::kAttackEditBase + 5, &CCurSYSDlg::OnAttackCommand)
    ON_CONTROL_RANGE(0, CCurSYSDlg::kAttackSpinBase, CCurSYSDlg::kAttackSpinBase + 5, &CCurSYSDlg::OnAttackCommand)
    ON_CONTROL_RANGE(CBN_SELCHANGE, CCurSYSDlg::kReleaseListBase, CCurSYSDlg::kReleaseListBase + 5,
                     &CCurSYSDlg::OnReleaseChange)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

void CCurSYSDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSourceCaption, m_sourceCaption);
    DDX_Control(pDX, kSourceList, m_source);
    for (int r = 0; r < kRows; ++r) {
        DDX_Control(pDX, kFrameBase + r, m_frames[r]);
        DDX_Control(pDX, kCaptionBase + r, m_captions[r]);
        DDX_Control(pDX, kLevelEditBase + r, m_levelEdits[r]);
        DDX_Control(pDX, kLevelSpinBase + r, m_levelSpins[r]);
        DDX_Control(pDX, kAttackEditBase + r, m_attackEdits[r]);
        DDX_Control(pDX, kAttackSpinBase + r, m_attackSpins[r]);
        DDX_Control(pDX, kReleaseListBase + r, m_releaseLists[r]);
    }
}

BOOL CCurSYSDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int r = 0; r < 3; ++r) {
        m_captions[r].SetFontHeight(15);
        m_captions[r].SetAlignLeft(TRUE);
    }
    m_sourceCaption.SetFontHeight(15);

    SetWindowText(Text("设置", "Limiter"));
    m_sourceCaption.SetText(Text("音源", "Source"));
    m_source.ResetContent();
    m_source.AddString("AUX");
    m_source.AddString(Text("高电平", "Hi.Level"));
    if (LanguageFlag == 1)
        for (int r = 0; r < kRows; ++r) m_captions[r].SetText(kCaptionsChinese[r]);
    for (int r = 0; r < kRows; ++r) m_frames[r].SetText(LanguageFlag == 1 ? kFramesChinese[r] : kFramesEnglish[r], FALSE);

    // Formats, buddies, ranges and list entries come first, because the positions and selections
    // set from the model further down rely on them.
    for (int r = 0; r < kRows; ++r) {
        m_levelEdits[r].SetFormat(kNumDbu, "");
        m_levelEdits[r].SetOffset(30.0);
        m_levelEdits[r].SetStep(0.1);
        m_levelEdits[r].EnableSkinColors(FALSE);
        m_levelSpins[r].SetBuddy(&m_levelEdits[r]);
        // The spin holds the whole-number code. At 0.1 a step, codes 0 to 360 span 36.0.
        m_levelSpins[r].SetRange32(0, kMaxLevel);
        m_attackEdits[r].SetFormat(kNumAttack, "");
        m_attackEdits[r].EnableSkinColors(FALSE);
        m_attackSpins[r].SetBuddy(&m_attackEdits[r]);
        m_attackSpins[r].SetRange32(0, kMaxAttack);
        m_releaseLists[r].ResetContent();
        for (const char* text : kReleaseTexts) m_releaseLists[r].AddString(text);
    }
    // The fields open on the channels' values, so a field only clicked writes back what it showed.
    if (m_model) {
        for (int r = 0; r < kRows; ++r) {
            const CKTV_OutData* out = m_model->GetOutput(r);
            if (!out) continue;
            // A stored code outside the range is shown at the nearest end: 400 appears as 360. The
            // next level command from that row then finds 360 different from 400 and stores 360.
            m_levelSpins[r].SetPos(std::clamp(out->GetLimitThreshold(), 0, kMaxLevel));
            m_attackSpins[r].SetPos(std::clamp(out->GetLimitAttack(), 0, kMaxAttack));
            // A code above 5 has no entry, so the list shows no selection, and ApplyRelease
            // ignores that state.
            m_releaseLists[r].SetCurSel(out->GetLimitRelease() <= 5 ? out->GetLimitRelease() : -1);
        }
    }
    return TRUE;
}

// Calls refresh for each other row whose link group id equals that of the changed row. It uses
// m_model unchecked, so callers must have tested it, and it must run after the setter, or the rows
// would show their old codes.
template <class Refresh>
void CCurSYSDlg::RefreshLinkedRows(int row, Refresh refresh)
{
    for (int q = 0; q < kRows; ++q)
        if (q != row && LinkGroupIds[q] == LinkGroupIds[row])
            if (CKTV_OutData* out = m_model->GetOutput(q)) refresh(q, *out);
}

void CCurSYSDlg::OnLevelCommand(UINT id)
{
    // Edit and spin of a row lead to the same place: 5622 is below 5650 and gives 5622 - 5620 = 2,
    // and 5652 gives 5652 - 5650 = 2. This needs the edit ids to lie below the spin ids.
    ApplyLevel(static_cast<int>(id < kLevelSpinBase ? id - kLevelEditBase : id - kLevelSpinBase));
}

void CCurSYSDlg::OnAttackCommand(UINT id)
{
    ApplyAttack(static_cast<int>(id < kAttackSpinBase ? id - kAttackEditBase : id - kAttackSpinBase));
}

void CCurSYSDlg::OnReleaseChange(UINT id) { ApplyRelease(static_cast<int>(id - kReleaseListBase)); }

void CCurSYSDlg::ApplyLevel(int row)
{
    CKTV_OutData* out = m_model ? m_model->GetOutput(row) : nullptr;
    if (!out) return;
    // The code comes from the spin even when the edit sent the command.
    const int code = m_levelSpins[row].GetPos();
    // An unchanged code ends here, so leaving a field untouched neither writes to the model nor
    // refreshes the linked rows.
    if (code == out->GetLimitThreshold()) return;
    out->SetLimitThreshold(code);
    RefreshLinkedRows(row, [&](int q, const CKTV_OutData& linked) {
        m_levelSpins[q].SetPos(std::clamp(linked.GetLimitThreshold(), 0, kMaxLevel));
    });
}

void CCurSYSDlg::ApplyAttack(int row)
{
    CKTV_OutData* out = m_model ? m_model->GetOutput(row) : nullptr;
    if (!out) return;
    // Same path as ApplyLevel, with codes from 0 to 106.
    const int code = m_attackSpins[row].GetPos();
    if (code == out->GetLimitAttack()) return;
    out->SetLimitAttack(code);
    RefreshLinkedRows(row, [&](int q, const CKTV_OutData& linked) {
        m_attackSpins[q].SetPos(std::clamp(linked.GetLimitAttack() & 0xFF, 0, kMaxAttack));
    });
}

void CCurSYSDlg::ApplyRelease(int row)
{
    CKTV_OutData* out = m_model ? m_model->GetOutput(row) : nullptr;
    const int code = m_releaseLists[row].GetCurSel();
    // GetCurSel gives -1 when nothing is selected, and that must not reach the model as a code.
    if (!out || code < 0) return;
    if (code == out->GetLimitRelease()) return;
    out->SetLimitRelease(code);
    RefreshLinkedRows(row, [&](int q, const CKTV_OutData& linked) {
        m_releaseLists[q].SetCurSel(linked.GetLimitRelease() & 0xFF);
    });
}

BOOL CCurSYSDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        // The focused field commits its text; the key closes nothing.
        SetFocus();
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

HBRUSH CCurSYSDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if ((nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_DLG) && DialogBrush) {
        // Static texts are drawn without a box of their own, so the shared brush shows behind the
        // letters.
        pDC->SetBkMode(TRANSPARENT);
        return DialogBrush;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
