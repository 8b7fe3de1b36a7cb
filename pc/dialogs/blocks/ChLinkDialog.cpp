/*
 * Lets the user pick left, right or no link, and returns the pick as the dialog's result. The
 * three choice buttons pass through Select, which keeps m_choice and the pictures together.
 * Confirm ends the run with m_choice, while the cancel button ends it with 255.
 */
#include "ChLinkDialog.h"

#include "DialogKit.h"

#include "ParameterImage.h"

#include "afx/DDX.h"

BEGIN_MESSAGE_MAP(ChLinkDialog, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, ChLinkDialog::kFirstChoice, ChLinkDialog::kFirstChoice + 2, &ChLinkDialog::OnChoice)
    ON_BN_CLICKED(ChLinkDialog::kConfirmId, &ChLinkDialog::OnConfirm)
    ON_BN_CLICKED(ChLinkDialog::kCancelId, &ChLinkDialog::OnCancelButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

ChLinkDialog::ChLinkDialog(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_backgroundChinese.LoadBitmap(925);
    m_backgroundEnglish.LoadBitmap(931);
}

ChLinkDialog::~ChLinkDialog() = default;

void ChLinkDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The ids must run on without a gap, and the template must hold all eight controls, the hidden
    // ones included.
    for (int i = 0; i < kButtons; ++i)
        DDX_Control(pDX, static_cast<int>(kFirstChoice) + i, m_buttons[i]);
}

BOOL ChLinkDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    FitClientToPicture(*this, m_backgroundChinese);
    const bool chinese = LanguageFlag == 1;
    SetWindowText(chinese ? "通道联调" : "Channel Link");
    // Confirm is index 3 (2805 - 2802) and cancel index 4, so the loop over kChoices below leaves
    // their pictures alone.
    CXPButton& confirm = m_buttons[kConfirmId - kFirstChoice];
    CXPButton& cancel = m_buttons[kCancelId - kFirstChoice];
    // Confirm and cancel look the same checked or not.
    if (chinese) {
        confirm.SetBitmaps(566, 565, 567, 566, 565, 567);
        cancel.SetBitmaps(563, 562, 564, 563, 562, 564);
    } else {
        confirm.SetBitmaps(572, 571, 573, 572, 571, 573);
        cancel.SetBitmaps(569, 568, 570, 569, 568, 570);
    }
    for (int i = 0; i < kChoices; ++i)
        m_buttons[i].SetBitmaps(560, 559, 561, 561, 561, 561);
    // Sets m_choice and the pictures together, so a second run also starts on left.
    Select(0);
    return TRUE;
}

// The picked choice shows its unchecked picture, the two others their checked ones.
void ChLinkDialog::Select(int choice)
{
    m_choice = static_cast<BYTE>(choice);
    // Select(1) checks buttons 0 and 2 and unchecks 1. The check state is thus the reverse of the
    // pick; read m_choice to learn the choice.
    for (int i = 0; i < kChoices; ++i)
        m_buttons[i].SetCheck(i != choice);
}

// Id 2804 gives 2, which is kNoLink.
void ChLinkDialog::OnChoice(UINT id) { Select(static_cast<int>(id - kFirstChoice)); }

void ChLinkDialog::OnConfirm() { EndDialog(m_choice); }

void ChLinkDialog::OnCancelButton() { EndDialog(kCancelled); }

BOOL ChLinkDialog::PreTranslateMessage(MSG* pMsg)
{
    // Enter is swallowed; other keys skip the dialog's own handling, so Escape and Tab do nothing.
    if (pMsg->message == WM_KEYDOWN)
        return pMsg->wParam == VK_RETURN ? TRUE : FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

void ChLinkDialog::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}
