/*
 * Lets the user edit one name held in a caller's 20-byte GBK buffer. The dialog decodes the buffer
 * into the edit on opening, and only OnOK encodes the text back, cut by FittingGbkBytes;
 * cancelling leaves the buffer as it was. Without a buffer both directions are skipped.
 */
#include "InputSourceNameDlg.h"

#include "ParameterImage.h"

#include "afx/DDX.h"

#include <cstring>

CInputSourceNameDlg::CInputSourceNameDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CInputSourceNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Control(pDX, 2413, m_label);
    DDX_Control(pDX, 2412, m_name);
}

// With a limit of 19, ten two-byte characters (20 bytes) give 18: at 18 the next step would reach
// 20.
std::size_t CInputSourceNameDlg::FittingGbkBytes(const std::string& gbk, std::size_t bytes)
{
    std::size_t at = 0;
    while (at < gbk.size()) {
        // A lead byte from 0x81 on starts a two-byte character.
        const std::size_t step = static_cast<unsigned char>(gbk[at]) >= 0x81 ? 2 : 1;
        if (at + step > bytes || at + step > gbk.size()) break;
        at += step;
    }
    return at;
}

BOOL CInputSourceNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_label.SetWindowText(LanguageFlag == 1 ? "音效组名:" : "Source Name:");
    m_ok.SetWindowText("确定");
    m_cancel.SetWindowText("取消");
    if (m_buffer)
        m_name.SetWindowText(CString::FromGbk(m_buffer, strnlen(m_buffer, kBufferBytes - 1)));
    m_name.SetFocus();
    return FALSE;
}

void CInputSourceNameDlg::OnOK()
{
    if (m_buffer) {
        CString text;
        m_name.GetWindowText(text);
        const std::string gbk = text.ToGbk();
        const std::size_t n = FittingGbkBytes(gbk, kBufferBytes - 1);
        // Clearing all 20 bytes first leaves a terminating zero, since n is at most 19.
        std::memset(m_buffer, 0, kBufferBytes);
        std::memcpy(m_buffer, gbk.data(), n);
    }
    EndDialog(IDOK);
}

void CInputSourceNameDlg::OnCancel() { EndDialog(IDCANCEL); }
