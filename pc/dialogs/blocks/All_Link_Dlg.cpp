/*
 * Keeps m_reference equal to the checked radio button in both directions and swaps in Chinese
 * texts when LanguageFlag is not zero.
 */
#include "All_Link_Dlg.h"

#include "ParameterImage.h"

#include "afx/DDX.h"

BEGIN_MESSAGE_MAP(CAll_Link_Dlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CAll_Link_Dlg::kFirstRadio, CAll_Link_Dlg::kFirstRadio + 5, &CAll_Link_Dlg::OnRadio)
END_MESSAGE_MAP()

CAll_Link_Dlg::CAll_Link_Dlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CAll_Link_Dlg::~CAll_Link_Dlg() = default;

void CAll_Link_Dlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kFirstRadio, m_reference);
}

BOOL CAll_Link_Dlg::OnInitDialog()
{
    // The base call checks the radio for m_reference, so a value set beforehand is the initial
    // choice.
    CDialog::OnInitDialog();
    // The template carries the English texts.
    if (LanguageFlag) {
        static const char* const radios[kRadios] = {"以CH1前左为基准?", "以CH2前右为基准?", "以CH3后左为基准?",
                                                    "以CH4后右为基准?", "以CH5中置为基准?", "以CH6超低为基准?"};
        // Text i goes to id 2251 + i, so the array must keep channel order.
        for (int i = 0; i < kRadios; ++i)
            SetDlgItemText(static_cast<int>(kFirstRadio) + i, radios[i]);
        SetDlgItemText(kQuestionLabel, "选择哪个通道为基准?");
        SetDlgItemText(IDOK, "确定");
        SetDlgItemText(IDCANCEL, "取消");
        SetWindowText("整车联调");
    }
    return TRUE;
}

// Each click stores the choice at once, so m_reference can have changed even when the dialog is
// cancelled.
void CAll_Link_Dlg::OnRadio(UINT) { UpdateData(TRUE); }
