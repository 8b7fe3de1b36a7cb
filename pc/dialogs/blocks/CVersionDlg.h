// Help and version: the connected device's firmware version and serial number, the switch between
// Chinese and English for the whole program, and the way to the firmware update (the dialog ends
// with OK, and the opener opens the update dialog).
#pragma once

#include "HyLink.h"
#include "SN_Edit.h"
#include "TransparentStatic.h"

#include "afx/Controls.h"
#include "afx/Dialog.h"

class CTarselView;

class CCVersionDlg : public CDialog {
public:
    enum { IDD = 269 };
    static constexpr UINT kSerialEdit = 2298;
    static constexpr UINT kVersionLabel = 1877;
    static constexpr UINT kFirmwareLabel = 1878; // the caption left of the version
    static constexpr UINT kSerialLabel = 1875;
    static constexpr UINT kWebLabel = 1876;
    static constexpr UINT kLink = 1895;
    static constexpr UINT kHelpText = 2065;
    static constexpr UINT kLanguageButton = 2278;
    static constexpr UINT kQuitButton = 8804;
    static constexpr UINT kUpdateButton = 1874;

    explicit CCVersionDlg(CWnd* pParent = nullptr);
    ~CCVersionDlg() override;

    // The main view, re-texted after a language switch; may stay null.
    void SetView(CTarselView* view) { m_view = view; }

    CSN_Edit m_serial;
    CTransparentStatic m_version, m_firmwareLabel, m_serialLabel, m_webLabel;
    CHyLink m_link;
    CStatic m_helpText;
    CButton m_language, m_quit, m_update;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnLanguageToggle();
    afx_msg void OnQuit();
    afx_msg void OnUpdate();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    // The buttons' texts of the current language.
    void SetButtonTexts();

    CTarselView* m_view = nullptr;
};
