// The main editor view: form 101 on the whole window. It paints the background picture of the
// current language and lock state, draws the window chrome (close and minimise buttons, dragging
// by the background), owns the command channel and the USB link (it is the link's LinkView), keeps
// the two registry values of the firmware update and applies the layout.
#pragma once

#include "afx/Dc.h"
#include "afx/Dialog.h"

#include "DeviceNotice.h"
#include "KTVCommand.h"
#include "ModelLink.h"
#include "SettingsStore.h"
#include "UsbLink.h"

#include <memory>
#include <string>

class CKTV_Data;
class CTarselDoc;

class CTarselView : public CFormView, public LinkView {
    DECLARE_DYNCREATE(CTarselView)
public:
    enum { IDD = 101 };
    // Control ids the view itself acts on.
    enum : int {
        kCloseButton = 2281,
        kMinimizeButton = 2282,
        kTabControl = 1368,
        kLastPanelBandControl = 5030,
        kLastPositionDelay = 2585,
        kFirstGainEdit = 8610,
    };
    static constexpr const char* kRegistryKey = "Software\\DSP-MERRIK.exe\\USB";

    CTarselView();
    ~CTarselView() override;

    CTarselDoc* GetDocument() const;
    // The document's model root, stored in the view.
    CKTV_Data* BindModel();
    CKTV_Data* Model() const { return model_; }

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- link ----
    CUsbLink* Link() const { return link_.get(); }
    CKTVCommand& Channel() { return channel_; }
    void StopExchange(BOOL forget);
    void RemoveDeviceInUseMarker();
    BOOL IsConnected() const { return link_ && link_->IsConnected(); }
    // The HID backend the views' links use; null gives the system's (hidapi and hidraw).
    static void SetHidBackend(HidBackend* backend);

    // ---- display ----
    void SelectChannel(int channel);
    void RefreshAllControls() override;
    int GetCurrentChannel() const { return currentChannel_; }
    BOOL IsDataUnlocked() const { return dataUnlocked_; }
    // The background picture now shown (285, 284, 962 or 963).
    UINT BackgroundId() const;

    // ---- chrome, layout and settings ----
    void ApplyVariantLayout();
    void ApplyVariant1Defaults();
    int LoadRegistrySettings();
    int SaveRegistrySettings();
    void OnMinimizeButton();
    void OnCloseButton();

    std::string UpgradeFilePath;
    std::string FirmwareFolderPattern;
    std::string BaseFolder;
    // Preset save and load, whole-device save and load, position-mode save and load.
    std::string DefaultPaths[6];
    BOOL ViewClosing = FALSE;
    int PresetDialogMode = 0;

protected:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC*, CPrintInfo*) override {}
    void OnPrint(CDC*, CPrintInfo*) override {}
    void OnEndPrinting(CDC*, CPrintInfo*) override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    DECLARE_MESSAGE_MAP()

private:
    void StopLinkAndMarker();

    CKTV_Data* model_ = nullptr;
    CKTVCommand channel_;
    std::unique_ptr<CModelLink> modelLink_;
    std::unique_ptr<CUsbLink> link_;
    device::CSettingsStore settings_;
    device::CDeviceMonitor deviceMonitor_;
    CBitmap backgrounds_[4]; // 285, 284, 962, 963
    int currentChannel_ = 0;
    int selectedChannel_ = 0;
    BOOL dataUnlocked_ = TRUE;
    CRect dragRect_;
    BOOL dragging_ = FALSE;
    CPoint dragOrigin_;
};
