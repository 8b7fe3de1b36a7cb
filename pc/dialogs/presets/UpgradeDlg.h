// The firmware update dialog: the user picks a firmware file, starts the update and watches its
// bar, or asks the device for a factory reset. The update itself is CFirmwareUpdate's; the dialog
// is its view while it is open and cannot be closed while an update runs. Opened modally by the
// main view, which keeps handing every message to the engine meanwhile.
#pragma once

#include "BitButton.h"
#include "GradientProgressCtrl.h"
#include "TransparentStatic.h"
#include "VrGroupBox.h"

#include "FirmwareUpdate.h"

#include "afx/Controls.h"
#include "afx/Dc.h"
#include "afx/Dialog.h"

#include <string>

class CKTVCommand;
class CUsbLink;
namespace device {
class CSettingsStore;
}

// Where the last firmware file and the folder it was chosen from are kept.
inline constexpr const char* kFirmwareSettingsKey = "Software\\DSP-MERRIK.exe\\USB";
inline constexpr const char* kFirmwareNameValue = "Name";
inline constexpr const char* kFirmwarePathValue = "Path";

// The remembered firmware file into the engine (the view does this at start-up); a value that is
// missing leaves the engine's path as it is.
void LoadFirmwareSettings(const device::CSettingsStore& settings, CFirmwareUpdate& engine);
// The engine's path as "Name" and folderPattern as "Path".
void SaveFirmwareSettings(device::CSettingsStore& settings, const CFirmwareUpdate& engine,
                          const std::string& folderPattern);

class CUpgradeDlg : public CDialog, public UpgradeView {
public:
    enum { IDD = 270 };
    static constexpr UINT kProgressId = 1414;
    static constexpr UINT kStatusId = 1886;
    static constexpr UINT kStartId = 1881;
    static constexpr UINT kPathId = 1882;
    static constexpr UINT kChooseId = 1883;
    static constexpr UINT kGroupId = 1889;
    static constexpr UINT kCloseId = 1891;
    static constexpr UINT kFactoryResetId = 2411;
    static constexpr UINT kCloseSmallId = 2412;
    static constexpr UINT kFactoryResetItem = 137;

    CUpgradeDlg(CWnd* pParent, CFirmwareUpdate& engine, CUsbLink& link, CKTVCommand& channel,
                device::CSettingsStore& settings);
    ~CUpgradeDlg() override;

    // The engine's view while the dialog is open.
    void SetUpgradeRange(int maximum) override;
    void SetUpgradePosition(int position) override;
    void ShowUpgradeStatus(const char* text) override;

    // What the last start returned (1: the update runs).
    int LastStartResult() const { return m_startResult; }

    CGradientProgressCtrl m_progress;
    CTransparentStatic m_status;
    CVrGroupBox m_group;
    CEdit m_path;
    CBitButton m_start, m_choose, m_factoryReset, m_close, m_closeSmall;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter never closes the dialog; Cancel (Escape's road, the close box) is refused while running.
    void OnOK() override {}
    void OnCancel() override;

    afx_msg void OnStartUpdate();
    afx_msg void OnChooseFile();
    afx_msg void OnFactoryReset();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    // Shows the refusal and returns true while an update runs.
    bool RefuseWhileRunning();

    CFirmwareUpdate& m_engine;
    CUsbLink& m_link;
    CKTVCommand& m_channel;
    device::CSettingsStore& m_settings;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
    int m_startResult = 0;
};
