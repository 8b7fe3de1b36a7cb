// The data-lock password dialog. In set mode the user chooses a six-digit number to lock the
// device's data with; in verify mode the number must match the stored one (or the installer's master
// code from the settings) to unlock, and the left button asks for a factory reset instead. The
// dialog only checks and returns: storing, sending and hiding controls are the opener's work.
#pragma once

#include "BitButton.h"

#include "afx/Controls.h"
#include "afx/Dc.h"
#include "afx/Dialog.h"

#include <optional>
#include <string>

namespace device {
class CSettingsStore;
}

// Where the installer's master code lives: a value of six decimal digits beside the application's
// other settings. Anything else (missing, five digits, letters) counts as no master code.
inline constexpr const char* kMasterCodeKey = "Software\\DSP-MERRIK.exe\\USB";
inline constexpr const char* kMasterCodeValue = "DataLockMasterCode";

// The six digits of a valid master code, or nothing.
std::optional<std::string> ParseMasterCode(const std::string& text);
std::optional<std::string> ReadMasterCode(const device::CSettingsStore& settings);

class CEncrypt : public CDialog {
public:
    enum { IDD = 949 };
    static constexpr UINT kEditId = 2844;
    static constexpr UINT kConfirmId = 2847;
    static constexpr UINT kAltId = 2846;
    static constexpr int kDigits = 6;
    // Results besides IDCANCEL (the close box).
    enum : int { kNewPassword = 4, kMatched = 3, kSetCancelled = 10, kFactoryReset = 0 };

    explicit CEncrypt(CWnd* pParent = nullptr);
    ~CEncrypt() override;

    // Nonzero: choose a new number; 0: ask for the stored one.
    void SetMode(BYTE mode) { m_mode = mode; }
    BYTE GetMode() const { return m_mode; }
    // The stored number before the dialog runs; the new one after kNewPassword.
    void SetPassword(int password) { m_password = password; }
    int GetPassword() const { return m_password; }

    CEdit m_edit;
    CBitButton m_confirm, m_alt;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Only the buttons and the close box end the dialog.
    void OnOK() override {}

    afx_msg void OnConfirm();
    afx_msg void OnAltButton();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    BYTE m_mode = 1;
    int m_password = 0;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
};
