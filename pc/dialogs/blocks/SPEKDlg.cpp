/*
 * Asks a question over a background picture and ends with the pressed button's id as the result.
 * The wording and button pictures follow LanguageFlag as it stands when the dialog opens.
 */
#include "SPEKDlg.h"

#include "DialogPicture.h"

#include "ParameterImage.h"

#include "afx/DDX.h"

// IDOK and IDCANCEL need no entry, since CDialog's own handlers end the dialog with those ids; id
// 3 has no such default, hence OnEmpty.
BEGIN_MESSAGE_MAP(CSPEKDlg, CDialog)
    ON_BN_CLICKED(CSPEKDlg::kEmptyId, &CSPEKDlg::OnEmpty)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSPEKDlg::CSPEKDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CSPEKDlg::~CSPEKDlg() = default;

void CSPEKDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kQuestionId, m_question);
    DDX_Control(pDX, kDefaultId, m_default);
    DDX_Control(pDX, kEmptyId, m_empty);
    DDX_Control(pDX, kExitId, m_exit);
}

BOOL CSPEKDlg::OnInitDialog()
{
    // Runs DoDataExchange, which attaches the controls, so it must come before their texts and
    // bitmaps are set.
    CDialog::OnInitDialog();
    m_background.LoadBitmap(933);
    FitClientToPicture(*this, m_background);
    const bool chinese = LanguageFlag == 1;
    m_question.SetFontHeight(20);
    m_question.SetTextColor(RGB(255, 255, 255));
    m_question.SetText(chinese ? "是否清除通道类型?" : "Clear all channel types?");
    SetWindowText(chinese ? "通道类型" : "Channel Type");
    if (chinese) {
        m_default.SetBitmaps(936, 935, 935);
        m_empty.SetBitmaps(937, 938, 938);
        m_exit.SetBitmaps(940, 939, 939);
    } else {
        m_default.SetBitmaps(942, 941, 941);
        m_empty.SetBitmaps(944, 943, 943);
        m_exit.SetBitmaps(946, 945, 945);
    }
    return TRUE;
}

void CSPEKDlg::OnEmpty() { EndDialog(kEmptyId); }

void CSPEKDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, m_background);
}
