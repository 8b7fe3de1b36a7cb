// The About box: the program's own version and the version text the connected device reported, on
// one picture for both languages. It edits nothing; Enter, Escape and the close box end it.
#pragma once

#include "FontStatic.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

// The program's version as the About box shows it.
inline constexpr const char* SoftwareVersionText = "KEL-Q47-PC-V1.1.0";

class CAboutSoftDlg : public CDialog {
public:
    enum { IDD = 528 };
    static constexpr UINT kFirstLabel = 2604;
    static constexpr int kLabels = 6;
    static constexpr UINT kSoftwareVersionLabel = 2606;
    static constexpr UINT kDeviceVersionLabel = 2607;

    explicit CAboutSoftDlg(CWnd* pParent = nullptr);
    ~CAboutSoftDlg() override;

    // The device's version text, set by the opener before the dialog runs.
    void SetDeviceVersion(const CString& text) { m_deviceVersion = text; }
    const CString& DeviceVersion() const { return m_deviceVersion; }

    CFontStatic m_labels[kLabels]; // 2604..2609

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CString m_deviceVersion;
    CBitmap m_background;
};
