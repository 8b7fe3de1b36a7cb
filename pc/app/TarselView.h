// The main editor view: form 101 on the whole window. It paints the background picture of the
// current language and lock state, draws the window chrome (close and minimise buttons, dragging
// by the background), owns the command channel and the USB link (it is the link's LinkView), keeps
// the two registry values of the firmware update and applies the layout.
#pragma once

#include "afx/Dc.h"
#include "afx/Dialog.h"

#include "OutputDlg.h"

#include "DeviceNotice.h"
#include "KTVCommand.h"
#include "ModelLink.h"
#include "SettingsStore.h"
#include "UsbLink.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CKTV_Data;
class CTarselDoc;
class CFirmwareUpdate;
class CSoungPhase;
class CLimiterDlg;
class CDelayDlg;
class CTestDlg;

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

    // ---- output EQ panel hosting and the linked-channel sends (TarselViewOutput.cpp) ----
    // Brackets a linked-channel update; the sends themselves are queued by the callers' runs.
    void LockLinkedUpdate(BOOL) {}
    // While connected, every channel of the channel's link group is muted (mute TRUE, its
    // output-on flag kept) or given its kept flag back, one main-unit frame each. Callers hold
    // SendLock around the run.
    void MuteLinkedChannels(int channel, BOOL mute);
    // While connected: the channel muted, its whole output block, the channel unmuted.
    void SendOutputChannel(int channel);
    // TRUE when the channel is the last one of the group that the selected link button joins.
    BOOL IsLastLinkedChannel(int channel) const;
    // The 31 bands of the channel back to the standard centres, flat; while connected its
    // whole block is queued.
    void ResetChannelEq(int channel);
    // Every channel of the current link group reset and sent between mute and unmute frames.
    void ResetLinkedEq();
    void ResetLinkedEqAfterModeChange();
    // The view's EQ graph with item 0..32 selected, or -1 for none.
    void RedrawEqGraph(int item);
    // The view's bypass-all button (2388) and EQ-mode button (2306), which the panel keeps in step.
    BOOL IsBypassAllChecked() const;
    void SetBypassAllCheck(BOOL check);
    void SetEqModeCheck(BOOL check);
    // The panel, a child of tab control 1368.
    COutputDlg m_outputPanel;

    // ---- data lock, factory reset and the small dialogs (TarselViewLock.cpp; the popups' About
    // and custom-source commands are there too) ----
    // Button 8804: help and version; its OK opens the firmware update.
    void OnHelpAndVersion();
    // The help dialog's language switch: the form's texts and the position delays again.
    void ReapplyLanguage();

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

    // ---- language, popup menus, modeless windows and firmware update (TarselViewLanguage.cpp,
    // TarselViewMenus.cpp) ----
    // Puts LanguageFlag on the whole form: skins, list texts (selections kept), role captions.
    void ApplyLanguage();
    // The popups of buttons 2065 (main) and 3415 (sound effects), in the current language.
    void ShowMainMenu();
    void ShowSoundEffectMenu();
    void OnLanguageCommand();     // 32774
    void OnFirmwareUpdate();      // 32777: the firmware update dialog, modal
    void OnSoundEffectLoad();     // 32771, 32826
    void OnSoundEffectSave();     // 32772, 32827
    void OnSourceVolume();        // 32864, 32865
    void OnAboutBox();            // 32776
    void OnCustomAudioSource();   // 32868, 32869
    // Openers of the modeless windows (POL buttons 1944..1955 and 5690..5701; 3416; 3418; 5714).
    void OpenPhaseWindow(int channel);
    void OpenDelayWindow();
    void OpenMixWindow();
    void OpenFirWindow();
    CFirmwareUpdate* FirmwareUpdate() const { return firmware_.get(); }
    device::CSettingsStore& Settings() { return settings_; }

    // The open modeless windows, null while closed.
    CSoungPhase* PhaseWindow = nullptr;
    CLimiterDlg* MixWindow = nullptr;
    CDelayDlg* DelayWindow = nullptr;
    CTestDlg* FirWindow = nullptr;

    // Opens one modeless window of the kind named by its close notice (WM_PHASE_WINDOW_CLOSED,
    // WM_LIMITER_WINDOW_CLOSED, WM_DELAY_WINDOW_CLOSED, WM_FIR_WINDOW_CLOSED) unless one is open:
    // make() returns the window object, already given what it needs; it is created from its
    // template (Window::IDD) with the view as parent, gets WS_EX_STATICEDGE, is placed beside
    // channel button 6703 at its own size and shown, and slot points to it until the close
    // notice, after which the view destroys and frees it. Returns the new window, or null.
    template <class Window, class Make>
    Window* OpenModelessWindow(Window*& slot, UINT closeNotice, Make&& make);
    // The window now open for a close notice, or null.
    CWnd* ModelessWindow(UINT closeNotice) const;
    // Where a window of that kind goes: its top-left corner relative to button 6703's screen
    // rectangle (x from its left edge, y from its bottom edge).
    static CPoint ModelessOffset(UINT closeNotice);

private:
    struct ModelessDeleter {
        void operator()(CWnd* window) const;
    };
    using ModelessPtr = std::unique_ptr<CWnd, ModelessDeleter>;
    struct ModelessEntry {
        UINT closeNotice = 0;
        ModelessPtr window;
        std::function<void()> forget; // clears the typed pointer
    };
    // Places, shows and records a window made by OpenModelessWindow.
    void AdoptModelessWindow(UINT closeNotice, ModelessPtr window, std::function<void()> forget);
    // The firmware update engine on the view's link, with the remembered file (initial update).
    void InitFirmwareUpdate();
    // A close notice: the window leaves its slot now and is destroyed from the posted message.
    void CloseModelessWindow(UINT closeNotice);
    afx_msg LRESULT OnPhaseWindowClosed(WPARAM, LPARAM);
    afx_msg LRESULT OnMixWindowClosed(WPARAM, LPARAM);
    afx_msg LRESULT OnDelayWindowClosed(WPARAM, LPARAM);
    afx_msg LRESULT OnFirWindowClosed(WPARAM, LPARAM);
    afx_msg LRESULT OnDestroyClosedWindows(WPARAM, LPARAM);
    afx_msg void OnPhaseButton(UINT id);
    // Steps of ApplyLanguage: the pictures of the language, the lists' texts.
    void ApplyLanguageSkins();
    void ApplyLanguageLists();
    std::vector<ModelessEntry> modeless_;
    std::vector<ModelessPtr> closedWindows_;
    std::unique_ptr<CFirmwareUpdate> firmware_;
    BOOL inputListsMade_ = FALSE; // 2400 and 9400 got their drop lists from a first Chinese switch

public:
    // ---- end of language, popup menus, modeless windows and firmware update ----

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
    // Output EQ panel triggers (TarselViewOutput.cpp).
    afx_msg void OnBypassAllButton();
    afx_msg void OnBypassAllTrigger();
    afx_msg void OnEqModeTrigger();
    afx_msg LRESULT OnGraphChanged(WPARAM item, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void StopLinkAndMarker();
    void ResetGroupEq(BOOL releaseBeforeReload);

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
    // The output-on flags kept while a group or a channel is muted.
    int savedOutputOn_[12] = {};
    int savedChannelOutputOn_ = 0;
};

template <class Window, class Make>
Window* CTarselView::OpenModelessWindow(Window*& slot, UINT closeNotice, Make&& make)
{
    if (slot || ModelessWindow(closeNotice)) return nullptr;
    std::unique_ptr<Window> window(std::forward<Make>(make)());
    if (!window || !window->Create(Window::IDD, this)) return nullptr;
    Window* opened = window.get();
    slot = opened;
    AdoptModelessWindow(closeNotice, ModelessPtr(window.release()), [&slot] { slot = nullptr; });
    return opened;
}
