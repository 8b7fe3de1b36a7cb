/*
 * Asks which side of a channel pair gives its settings to the other and leaves the answer in
 * m_sideChoice. The opener sets m_pairKind before the run, and it picks nothing but the title.
 * While the dialog is up, the two side handlers keep m_sideChoice and the check marks in step.
 * Confirm and cancel end the run through the base class, and each repaint picks its picture by
 * LanguageFlag.
 */
#include "CH_Link_Dlg.h"

#include "DialogPicture.h"

#include "ParameterImage.h"

#include "afx/DDX.h"

BEGIN_MESSAGE_MAP(CCH_Link_Dlg, CDialog)
    ON_BN_CLICKED(CCH_Link_Dlg::kLeftId, &CCH_Link_Dlg::OnLeftChoice)
    ON_BN_CLICKED(CCH_Link_Dlg::kRightId, &CCH_Link_Dlg::OnRightChoice)
    ON_BN_CLICKED(CCH_Link_Dlg::kConfirmId, &CCH_Link_Dlg::OnConfirm)
    ON_BN_CLICKED(CCH_Link_Dlg::kCancelId, &CCH_Link_Dlg::OnCancelButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCH_Link_Dlg::CCH_Link_Dlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_backgroundChinese.LoadBitmap(557);
    m_backgroundEnglish.LoadBitmap(558);
}

CCH_Link_Dlg::~CCH_Link_Dlg() = default;

const char* CCH_Link_Dlg::TitleOf(int pairKind)
{
    // Guards the table index below: kind 3 or -1 gives null, and OnInitDialog then leaves the
    // caption as it is.
    if (pairKind < kFrontPair || pairKind > kSubPair)
        return nullptr;
    if (LanguageFlag == 1)
        return "声场联调";
    static const char* const english[3] = {"Grouping of Front channel", "Grouping of Rear channel",
                                           "Grouping of Sub channel"};
    return english[pairKind];
}

void CCH_Link_Dlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kLeftId, m_left);
    DDX_Control(pDX, kRightId, m_right);
    DDX_Control(pDX, kConfirmId, m_confirm);
    DDX_Control(pDX, kCancelId, m_cancel);
}

BOOL CCH_Link_Dlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The Chinese picture sets the client size for both languages, so the English one must have
    // the same size.
    FitClientToPicture(*this, m_backgroundChinese);
    m_left.SetBitmaps(560, 559, 561, 561, 561, 561);
    m_right.SetBitmaps(560, 559, 561, 561, 561, 561);
    m_left.SetCheck(TRUE);
    if (LanguageFlag == 1) {
        m_confirm.SetBitmaps(566, 565, 567);
        m_cancel.SetBitmaps(563, 562, 564);
    } else {
        m_confirm.SetBitmaps(572, 571, 573);
        m_cancel.SetBitmaps(569, 568, 570);
    }
    if (const char* title = TitleOf(m_pairKind))
        SetWindowText(title);
    return TRUE;
}

// The two side buttons act as a radio pair: a click on the checked one changes nothing.
void CCH_Link_Dlg::OnLeftChoice()
{
    if (m_left.GetCheck())
        return;
    m_sideChoice = 0;
    m_left.SetCheck(TRUE);
    m_right.SetCheck(FALSE);
}

void CCH_Link_Dlg::OnRightChoice()
{
    if (m_right.GetCheck())
        return;
    m_sideChoice = 1;
    m_right.SetCheck(TRUE);
    m_left.SetCheck(FALSE);
}

void CCH_Link_Dlg::OnConfirm() { OnOK(); }

// m_sideChoice keeps the last click after a cancel too, so it counts only when the run returned
// IDOK.
void CCH_Link_Dlg::OnCancelButton() { OnCancel(); }

void CCH_Link_Dlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}
