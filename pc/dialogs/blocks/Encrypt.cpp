#include "Encrypt.h"

#include "ParameterImage.h"
#include "SettingsStore.h"

#include "afx/DDX.h"
#include "dialogs/MessageBox.h"

#include "DialogKit.h"

#include <cctype>
#include <cstdlib>

std::optional<std::string> ParseMasterCode(const std::string& text)
{
    if (text.size() != static_cast<std::size_t>(CEncrypt::kDigits))
        return std::nullopt;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return text;
}

std::optional<std::string> ReadMasterCode(const device::CSettingsStore& settings)
{
    if (!settings.HasValue(kMasterCodeKey, kMasterCodeValue))
        return std::nullopt;
    return ParseMasterCode(settings.GetString(kMasterCodeKey, kMasterCodeValue));
}

BEGIN_MESSAGE_MAP(CEncrypt, CDialog)
    ON_BN_CLICKED(CEncrypt::kConfirmId, &CEncrypt::OnConfirm)
    ON_BN_CLICKED(CEncrypt::kAltId, &CEncrypt::OnAltButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CEncrypt::CEncrypt(CWnd* pParent) : CDialog(IDD, pParent) {}

CEncrypt::~CEncrypt() = default;

void CEncrypt::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kEditId, m_edit);
    DDX_Control(pDX, kConfirmId, m_confirm);
    DDX_Control(pDX, kAltId, m_alt);
}

BOOL CEncrypt::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edit.SetLimitText(kDigits);
    const bool chinese = LanguageFlag == 1;
    if (m_mode)
        chinese ? m_alt.SetBitmaps(955, 954, 954) : m_alt.SetBitmaps(957, 956, 956);
    else
        chinese ? m_alt.SetBitmaps(966, 964, 964) : m_alt.SetBitmaps(968, 965, 965);
    chinese ? m_confirm.SetBitmaps(953, 952, 952) : m_confirm.SetBitmaps(959, 958, 958);
    m_backgroundChinese.LoadBitmap(950);
    m_backgroundEnglish.LoadBitmap(951);
    FitClientToPicture(*this, m_backgroundChinese);
    return TRUE;
}

void CEncrypt::OnConfirm()
{
    CString text;
    m_edit.GetWindowText(text);
    // The edit takes six characters; a longer text set from outside counts by its first six.
    const std::string typed = text.str().substr(0, kDigits);
    if (typed.size() < static_cast<std::size_t>(kDigits)) {
        AfxMessageBox("Password cannot be blank!", MB_OK);
        return;
    }
    // The number at the start of the text, as the C library reads it ("12ab56" is 12).
    const int number = static_cast<int>(std::strtol(typed.c_str(), nullptr, 10));
    if (m_mode) {
        // A lock whose number is 0 would lock nothing while the form showed it locked.
        if (number == 0) {
            AfxMessageBox("Password cannot be blank!", MB_OK);
            return;
        }
        m_password = number;
        EndDialog(kNewPassword);
        return;
    }
    // The master code opens any device, but only typed exactly: its six digits, not a number that
    // merely reads the same.
    const std::optional<std::string> master = ReadMasterCode(device::CSettingsStore());
    if (number == m_password || (master && typed == *master)) {
        EndDialog(kMatched);
        return;
    }
    AfxMessageBox("Wrong password!", MB_OK);
}

void CEncrypt::OnAltButton() { EndDialog(m_mode ? kSetCancelled : kFactoryReset); }

BOOL CEncrypt::PreTranslateMessage(MSG* pMsg)
{
    // Keys go straight to the focused control; Enter and Escape first park the focus on the dialog,
    // and neither ends it.
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) {
            SetFocus();
            pMsg->hwnd = m_hWnd;
        }
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CEncrypt::OnPaint()
{
    CPaintDC dc(this);
    const bool chinese = LanguageFlag == 1;
    PaintDialogPicture(dc, chinese ? m_backgroundChinese : m_backgroundEnglish);
    SetTitleIfChanged(*this, chinese ? "加密" : "Encryption");
}
