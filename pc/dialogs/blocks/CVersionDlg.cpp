/*
 * Shows the device's identity and serial number, switches the program between Chinese and English,
 * and offers the firmware update. The device texts are read once, when the dialog opens, from a
 * copy of DeviceInfo taken under ModelLock. The language button flips the shared LanguageFlag,
 * re-texts this dialog and then has the main view re-text itself. Quit and update differ only in
 * the result they end with, which the opener acts on. SetView has to come before the run if the
 * view is to follow a language switch.
 */
#include "CVersionDlg.h"

#include "AppGlobals.h"
#include "ControlGlobals.h"
#include "TarselView.h"

#include "Lock.h"
#include "ParameterImage.h"
#include "ValueCodes.h"

#include "afx/DDX.h"

BEGIN_MESSAGE_MAP(CCVersionDlg, CDialog)
    ON_BN_CLICKED(CCVersionDlg::kLanguageButton, &CCVersionDlg::OnLanguageToggle)
    ON_BN_CLICKED(CCVersionDlg::kQuitButton, &CCVersionDlg::OnQuit)
    ON_BN_CLICKED(CCVersionDlg::kUpdateButton, &CCVersionDlg::OnUpdate)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {
constexpr int kSimplifiedChineseLocale = 2052;
}

CCVersionDlg::CCVersionDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CCVersionDlg::~CCVersionDlg() = default;

void CCVersionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSerialEdit, m_serial);
    DDX_Control(pDX, kVersionLabel, m_version);
    DDX_Control(pDX, kFirmwareLabel, m_firmwareLabel);
    DDX_Control(pDX, kSerialLabel, m_serialLabel);
    DDX_Control(pDX, kWebLabel, m_webLabel);
    DDX_Control(pDX, kLink, m_link);
    DDX_Control(pDX, kHelpText, m_helpText);
    DDX_Control(pDX, kLanguageButton, m_language);
    DDX_Control(pDX, kQuitButton, m_quit);
    DDX_Control(pDX, kUpdateButton, m_update);
}

BOOL CCVersionDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which binds the control members; the texts below need
    // them bound.
    CDialog::OnInitDialog();
    // The update is the firmware dialog's to start; nothing of it runs while this one is open.
    if (m_view && m_view->Link())
        m_view->Link()->SetUpgradeRunning(0);
    SetWindowText(LanguageFlag == 1 ? "帮助" : "About");
    SetButtonTexts();
    DeviceInfoRecord info{};
    {
        // The parser writes these bytes on the link worker.
        CSingleLock lock(&ModelLock, TRUE);
        // One copy under the lock keeps the fields consistent with each other, and the lock is
        // released before any control is touched.
        info = DeviceInfo;
    }
    // The identity field only: 17 bytes, cut at the first zero byte, spaces trimmed.
    m_version.SetWindowText(FixedFieldToString(info.identity, sizeof info.identity + 1));
    CString serial = "S/N:";
    serial += FixedFieldToString(info.serialNumber, sizeof info.serialNumber + 1);
    m_serial.SetWindowText(serial);
    return TRUE;
}

void CCVersionDlg::SetButtonTexts()
{
    const bool chinese = LanguageFlag == 1;
    m_quit.SetWindowText(chinese ? "退出" : "Quit");
    m_update.SetWindowText(chinese ? "设备固件更新" : "Firmware Update");
    // The button names the language a click leads to. In English mode the Chinese characters
    // appear only if SystemLcid is 2052; elsewhere the word is spelled in English.
    m_language.SetWindowText(chinese ? "English" : SystemLcid == kSimplifiedChineseLocale ? "中文" : "Chinese");
}

void CCVersionDlg::OnLanguageToggle()
{
    // Any non-zero flag becomes 0, so the flag is 0 or 1 after a click.
    LanguageFlag = LanguageFlag ? 0 : 1;
    SetWindowText(LanguageFlag == 1 ? "关于" : "About");
    SetButtonTexts();
    if (m_view)
        m_view->ReapplyLanguage();
}

void CCVersionDlg::OnQuit() { EndDialog(IDCANCEL); }

void CCVersionDlg::OnUpdate() { EndDialog(IDOK); }

BOOL CCVersionDlg::PreTranslateMessage(MSG* pMsg)
{
    // No key reaches the dialog's own key handling: Enter and Escape only park the focus on it.
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) {
            SetFocus();
            // The key goes on to the dialog window and not to the control that had the focus when
            // it was pressed.
            pMsg->hwnd = m_hWnd;
        }
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

HBRUSH CCVersionDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if ((nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_DLG) && DialogBrush)
        return DialogBrush;
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
