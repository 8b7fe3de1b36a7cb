// The main editor view: form 101 on the whole window. It paints the background picture of the
// current language and lock state, draws the window chrome (close and minimise buttons, dragging
// by the background), owns the command channel and the USB link (it is the link's LinkView), keeps
// the two registry values of the firmware update and applies the layout.
#pragma once

#include "afx/CommonControls.h"
#include "afx/Controls.h"
#include "afx/Dc.h"
#include "afx/Dialog.h"
#include "afx/Menu.h"

#include "OutputDlg.h"
#include "SourceChangeDlg.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "CFStatic.h"
#include "ComBoxBtn.h"
#include "DisplayDlg.h"
#include "EnTabCtrl.h"
#include "FontStatic.h"
#include "GradientProgressCtrl.h"
#include "MsgBox.h"
#include "MyProgressCtrl.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "SLamp.h"
#include "TransparentStatic.h"
#include "XPButton.h"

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
class CmNosieDialog;

// The whole-device file the preset read-back is written to, and its title for display.
extern CString AllMusicFilePath;
extern CString AllMusicFileTitle;

class CTarselView : public CFormView, public LinkView {
    DECLARE_DYNCREATE(CTarselView)
public:
    enum { IDD = 101 };
    // Control ids the view itself acts on.
    enum : int {
        kConnectButton = 1413,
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
    // Button 1413: closes the link while it is up, else looks for the board and connects.
    afx_msg void OnConnectButton();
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
    // Button 3419: lock with a new number, unlock with the stored one, or ask for a factory reset.
    void LockOrResetDevice();
    // Button 8804: help and version; its OK opens the firmware update.
    void OnHelpAndVersion();
    // Button 2250: link outputs 1 to 6 to one reference, or undo the link while it is on.
    void OnWholeCarLink();
    // Buttons 5715..5725: link the left/right pairs (left or right leading) or undo every link.
    void OnChannelLinkChoice(UINT id);
    static constexpr int kFirstLinkButton = 2247;     // 2247 pairs, 2248, 2249 outputs 5 and 6
    static constexpr int kWholeCarLinkButton = 2250;
    static constexpr int kWholeCarChannels = 6;
    // The help dialog's language switch: the form's texts and the position delays again.
    void ReapplyLanguage();

    // ---- form 101: control binding, set-up and display routines (TarselViewControls.cpp) ----
    static constexpr int kChannels = 12;
    static constexpr int kPositions = 20;
    static constexpr int kStereoPairs = 10;
    static constexpr int kInputSources = 7;   // list 2400: entries 0..6
    static constexpr int kAuxSources = 7;     // list 9400: entries 0..6, 6 = off
    static constexpr int kSlopeEntries = 9;   // slope codes 0..7 and 8 = off
    static constexpr int kCrossoverFamilies = 3;
    static constexpr int kMaxDelaySteps = 2646;
    static constexpr int kMaxGainCode = 120;

    // The one-time control set-up of the initial update.
    void InitControls();
    // Position delays of the channels whose role has one, sound-on states and gains.
    void RefreshChannelValues();
    // Only the speaker positions some channel holds show their button and delay edit.
    void ShowRolePositions();
    // The current channel's crossovers into 5500..5513.
    void ShowCrossover();
    // Captions of the role buttons 3400..3411 in the current language.
    void ShowRoleNames();
    // Every channel alone again: selectors, link buttons and role buttons back to normal.
    void ResetLinking();
    // Shows or hides the editing controls (data lock) and gives 3419 the pictures of the state.
    void SetEditingVisible(BOOL show);
    void SetDataUnlocked(BOOL unlocked) { dataUnlocked_ = unlocked; }
    // Delay unit 0 ms, 1 cm, 2 inch: its button checked, the position delay edits 2580..2597 in it.
    void SetDelayUnit(int unit);
    // The EQ panel reloads the current channel and shows.
    void ShowOutputPanel();

    // What the link shows through the form: the Connect lamp, the transfer bars and window, and the
    // values the device reports by itself.
    void SetConnectLed(BOOL connected) override;
    void ResetLinkDisplay() override;
    void ShowProgress(int range, BOOL overPresetDialog) override;
    void SetBusyProgress(int position) override;
    void HideProgress() override;
    // The transfer window alone, its bars as they are (the last block of a linked copy).
    void ShowBusyPopup(BOOL overPresetDialog);
    void UncheckPositionButtons() override;
    void ShowInputSource(int source) override;
    void ShowMasterVolume(int volume) override;
    void ShowMasterMute(int mute) override;

    // Role code of output channel 0..11 as the view uses it: a code beyond the role table reads 0.
    static int RoleOfChannel(int channel);
    // The speaker position 0..19 of a role, or -1 (role 0 and unknown codes).
    static int PositionOfRole(int role);
    // Button 2700..2719 of a role's position, or 0.
    static int RoleToPositionButton(int role);
    // Delay spin 2610..2629 of a role (roles 1..24), or 0.
    static int RoleToDelaySpin(int role);
    // The partner of a channel in a present stereo pair, or -1.
    int PairPartner(int channel) const;

    struct StereoPairRecord {
        int present = 0;
        BYTE left = 0;
        BYTE right = 0;
    };
    int SelectedChannel = 0;          // the channel last passed to SelectChannel
    BOOL PairsLinked = FALSE;         // while set the role buttons open no menu
    StereoPairRecord StereoPairTable[kStereoPairs];

    // Controls of form 101, by family (ids in the comments).
    CCFStatic m_graph;                                    // 1000 EQ graph
    CEnTabCtrl m_panelTab;                                // 1368 holds the output EQ panel
    CXPButton m_connect;                                  // 1413
    CNumEdit m_masterVolumeEdit;                          // 2225
    CNumSpin m_masterVolumeSpin;                          // 2226
    CBitmapSlider m_masterVolumeSlider;                   // 2227
    CXPButton m_masterMute;                               // 2280
    CComBoxBtn m_inputSource;                             // 2400
    CComBoxBtn m_auxSource;                               // 9400
    CNumEdit m_auxValueEdit;                              // 9300
    CNumSpin m_auxValueSpin;                              // 9301
    CBitButton m_delayUnit[3];                            // 2285..2287
    CBitButton m_delayUnitAlt[3];                         // 2307..2309
    CComBoxBtn m_delayUnitList;                           // 2064
    CBitButton m_popupButton;                             // 2065
    CXPButton m_closeButton;                              // 2281
    CXPButton m_minimizeButton;                           // 2282
    CBitButton m_toolButtons[5];                          // 3415..3419
    CXPButton m_firButton;                                // 5714
    CXPButton m_linkButtons[4];                           // 2247..2250
    CXPButton m_channelButtons[kChannels];                // 6703..6714 selectors
    CBitmapSlider m_gainSliders[kChannels];               // 8650..8661
    CNumEdit m_gainEdits[kChannels];                      // 8610..8621
    CNumSpin m_gainSpins[kChannels];                      // 8630..8641
    CXPButton m_soundOn[kChannels];                       // 6042..6053
    CXPButton m_polarity[kChannels];                      // 1944..1955
    CBitButton m_phaseButtons[kChannels];                 // 5690..5701
    CXPButton m_muteRow[kChannels];                       // 5702..5713
    CXPButton m_channelLinks[kChannels - 1];              // 5715..5725
    CBitButton m_roleButtons[kChannels];                  // 3400..3411
    CFontStatic m_channelLabels[kChannels];               // 2428..2439
    CXPButton m_curveButtons[kChannels];                  // 2103..2114
    CComboBox m_linkGroupLists[6];                        // 8600..8605
    CBtnPng m_positionButtons[kPositions];                // 2700..2719
    CNumEdit m_positionDelayEdits[kPositions];            // 2580..2599
    CNumSpin m_positionDelaySpins[kPositions];            // 2610..2629
    CXPButton m_listeningPositions[4];                    // 2066..2069
    CXPButton m_positionFileButtons[2];                   // 2070 open, 2071 save
    CFontStatic m_positionModeLabel;                      // 2072
    CXPButton m_delayStepButtons[12];                     // 8914..8925
    CXPButton m_editDelayButton;                          // 2246
    CNumEdit m_channelDelayEdits[4];                      // 2384..2387
    CNumSpin m_channelDelaySpins[4];                      // 8646..8649
    CNumEdit m_hpfEdit, m_lpfEdit;                        // 5500, 5502
    CNumSpin m_hpfSpin, m_lpfSpin;                        // 5501, 5503
    CComBoxBtn m_crossoverLists[4];                       // 5510..5513: HP family, HP slope, LP family, LP slope
    CBitButton m_eqResetButton;                           // 2331
    CBitButton m_bypassAllButton;                         // 2388
    CXPButton m_eqButton2228, m_eqButton2299, m_eqModeButton; // 2228, 2299, 2306
    CBitButton m_bandBypass[10];                          // 2321..2330
    CNumEdit m_bandEdits[20];                             // 2332..2351 (absent ids stay unbound)
    CNumEdit m_bandGainEdits[9];                          // 1004..1012 (1007 absent)
    CNumSpin m_bandSpins[30];                             // 2352..2381
    CBitButton m_bandPageButtons[2];                      // 2382, 2383
    CXPButton m_routing[144];                             // 7001..7144
    CXPButton m_languageButton;                           // 8800
    CXPButton m_hiddenCommands[4];                        // 8801..8804
    CBitButton m_hiddenBitButtons[2];                     // 8805, 8806
    CFontStatic m_titleLabel;                             // 1873
    CTransparentStatic m_presetTitle;                     // 2284
    CTransparentStatic m_positionName;                    // 1483
    CFontStatic m_trackName, m_trackTime;                 // 2440, 2441
    CSLamp m_meters[6];                                   // 1404..1409
    CSLamp m_levelMeter;                                  // 2399
    CGradientProgressCtrl m_transferProgress;             // 1414
    CMyProgressCtrl m_secondProgress;                     // 2397
    CEdit m_fontEdit;                                     // 1002
    CStatic m_picture;                                    // 1970
    CFontStatic m_positionDelayTexts[6];                  // 8960..8965 (8964 among them)
    CFont m_viewFontA;                                    // "Arial" 16, weight 900
    CFont m_viewFontB;                                    // "Arial" 20, weight 500
    CMsgBox m_msgBox;
    std::unique_ptr<CDisplayDlg> m_busyPopup;             // the transfer window (template 104)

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

    // ---- parameter report (TarselViewTools.cpp) ----
    // Button 8803 (hidden in the form): the parameter report, modal, over the model.
    void OnReportButton();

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
    // WM_LIMITER_WINDOW_CLOSED, WM_DELAY_WINDOW_CLOSED, WM_FIR_WINDOW_CLOSED,
    // WM_NOISE_WINDOW_CLOSED) unless one is open: make() returns the window object, already given
    // what it needs; it is created hidden from its template (Window::IDD) with the view as parent,
    // loses its edge, is placed beside channel button 6703 at the size it keeps for itself
    // (Window::GetWindowWidth, Window::GetWindowHeight) and kept on the work area, and only then
    // shown, so its first frame is its final one; slot points to it until the close notice, after
    // which the view destroys and frees it. Returns the new window, or null.
    template <class Window, class Make>
    Window* OpenModelessWindow(Window*& slot, UINT closeNotice, Make&& make);
    // The window now open for a close notice, or null.
    CWnd* ModelessWindow(UINT closeNotice) const;
    // Where a window of that kind goes: its top-left corner relative to button 6703's screen
    // rectangle (x from its left edge, y from its bottom edge).
    static CPoint ModelessOffset(UINT closeNotice);
    // The window rectangle (screen coordinates) moved as little as needed to lie on the work area;
    // one larger than the area keeps its top-left corner on it.
    static CRect KeepOnWorkArea(const CRect& window);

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
    // Styles, places, sizes, shows and records a window made by OpenModelessWindow.
    void AdoptModelessWindow(UINT closeNotice, ModelessPtr window, std::function<void()> forget, CSize size);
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

public:
    // ---- end of language, popup menus, modeless windows and firmware update ----

    // ---- block editor windows: delay, mix grid, limiter, phase, noise, source volume
    // (TarselViewBlocks.cpp) ----
    // The channel's polarity inverted (stamped) and its POL button checked to the new state.
    void ToggleChannelPolarity(int channel);
    void SetChannelPhaseValue(int channel, int value);
    // A group-4 system write of the item, queued only while connected.
    void QueueCommand(int item, int arg);
    // After a whole-device read: the open mix grid and delay window show the model again.
    void RefreshBlockWindows() override;
    // After channel records were replaced (loads, whole-block sends): an open FIR designer shows the
    // model's record and leaves no Apply pending for a replaced channel.
    void ShowReplacedFirRecords();
    // After roles changed (role menu, channel-type reset): the mix grid reloads, the delay window
    // shows the roles' speaker icons.
    void ReloadBlockWindowsAfterRoles();
    void OpenNoiseWindow();   // 32859, 32860
    void OnSystemButton();    // 8802: the limiter dialog, modal
    CmNosieDialog* NoiseWindow = nullptr;
private:
    afx_msg LRESULT OnDelayChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnNoiseWindowClosed(WPARAM, LPARAM);
public:
    // ---- end of block editor windows ----

    // ---- channel editing: selection, links, main values, crossovers, sources, roles and the
    // device model (TarselViewChannels.cpp) ----
    // Every user action that picks a channel comes here; layouts 1 and 2 select it.
    void ChooseChannel(int channel);
    // The channel that stands for a role: the first with any role of the role's position for
    // 1, 3, 7, 9, 14 and 17, else the last with exactly that role; -1 for none.
    int FindChannelByRole(int role) const;
    void ToggleCurveVisible(int channel);
    // Fills StereoPairTable from the roles; the number of pairs present.
    int BuildStereoPairs();
    // The channel joins the group and becomes a copy of the group's other channels.
    void SetLinkGroup(int group, int channel);
    // Links every pair present in StereoPairTable: the left channel becomes a copy of the right
    // one (rightReference) or the right one of the left; the current channel's pair shows checked.
    void LinkStereoPairs(bool rightReference);
    // EQ, gain, gain-off flag and EQ mode of from into to; while connected to's whole block.
    void CopyLinkedChannel(int from, int to);
    void RefreshChannelMain(int channel);
    void ToggleChannelSound(int channel);
    void OnMuteRowButton(int channel);
    void SetGainFromEdit(int channel);
    void SetGainFromSlider(int channel);
    void RefreshLinkedGains(int channel);
    void SetPositionDelay(int value, int channel);
    // A delay of steps (1/48 ms) in the current unit and language.
    CString FormatDelay(int steps) const;
    // With apply a new index 0..3 is stored and sent (item 64); either way the position's delays
    // and label are shown.
    void SelectListeningPosition(int index, BOOL apply);
    void ShowPositionDelays();
    void ShowPositionLabel(int index);
    // The current channel's crossover frequency, family or slope to the rest of its link group.
    void ApplyHpfToLinked(int delta = 0);
    void ApplyLpfToLinked(int delta = 0);
    void ApplyHpfFamilyToLinked();
    void ApplyLpfFamilyToLinked();
    void ApplyHpfSlopeToLinked();
    void ApplyLpfSlopeToLinked();
    // Band 0..29 of the current channel to the frequency of the form's band spin 2352 + band.
    void SetEqBandFreqFromSpin(int band);
    void ShowRoleMenu(int channel);
    void PrepareRoleMenu(CMenu& menu, int channel);
    void ApplyRoleDefaults(int role, int channel);
    // Model 0 (every channel alone) or 1 (channels 5 and 6 a woofer pair).
    void ApplyModelSelection(int model);
    int ModelIndex = 0;

protected:
    afx_msg void OnChannelButton(UINT id);
    afx_msg void OnPositionButton(UINT id);
    afx_msg void OnCurveButton(UINT id);
    afx_msg void OnPairLinkButton();
    afx_msg void OnLink56Button();
    afx_msg void OnSoundOnButton(UINT id);
    afx_msg void OnMuteRowClicked(UINT id);
    afx_msg void OnGainEdit(UINT id);
    afx_msg void OnGainSpin(UINT id);
    afx_msg LRESULT OnSliderChanging(WPARAM id, LPARAM);
    afx_msg LRESULT OnSliderChanged(WPARAM id, LPARAM);
    afx_msg void OnMasterVolumeEdit();
    afx_msg void OnMasterMuteButton();
    afx_msg void OnDelayUnitButton(UINT id);
    afx_msg void OnPositionDelayEdit(UINT id);
    afx_msg void OnPositionDelaySpin(UINT id);
    afx_msg void OnHpfFrequency();
    afx_msg void OnLpfFrequency();
    afx_msg void OnEqResetButton();
    afx_msg LRESULT OnDropListSelect(WPARAM tag, LPARAM);
    afx_msg void OnNoiseLevel();
    afx_msg void OnRoleButton(UINT id);
    afx_msg void OnRoleCommand(UINT id);
    afx_msg void OnSpeakerSetup();
    afx_msg void OnSelectModel();

private:
    void ReloadOutputPanel();
    void SetRoleButtonsLinkedLook(BOOL linked);
    void UnlinkChannels56();
    LRESULT OnSliderMoved(int id, BOOL released);
    // Stores a new master volume (FALSE when it is the stored one) and shows the sound-on look.
    BOOL StoreMasterVolume(int value);
    void OnPositionDelay(int position);
    int SelectedListeningPosition() const;
    void ShowListeningDelays(int position, BOOL spins);
    CKTV_OutData* CurrentOutput() const;
    // what: 0 frequency, 1 family, 2 slope.
    void CopyCrossoverToLinked(BOOL highPass, int what);

public:
    // ---- end of channel editing ----

    // ---- preset files and the preset slot dialogs (TarselViewPresets.cpp) ----
    // The link's batches, as the preset dialogs call them.
    void ReadAllChannels(int slot);
    // storeModelFirst: the model into CurrentPreset, the slot's name and blocks, no mute; else the
    // working preset as it stands, between mute and unmute frames.
    void SendPreset(int slot, int storeModelFirst);
    void SendAllPresets();
    int ReadAllPresets();
    void ReportConnectFailure();
    // File commands: 1 on success, 0 on cancel or failure (the message shown).
    int DoSaveMusicFile();
    int DoLoadMusicFile();
    int DoChooseAllMusicFilesPath();
    int DoLoadAllMusicFiles();
    int StoreAllMusicFiles();
    // The file steps behind the commands and the slot dialogs: load (all or nothing), send, show.
    int ImportPresetFile(const CString& path, const CString& title);
    int ImportDeviceFile(const CString& path, const CString& title);
    int WritePresetFile(const CString& path, const CString& title);
    // path with suffix appended unless the file name after the last '/' holds it already.
    static CString WithSuffix(const CString& path, const char* suffix);
    void ShowPresetName(const CString& name);
    void ShowDevicePresetName();
    // The open slot dialog (by PresetDialogMode) shows the slot names again.
    void OnPresetNameReceived();
    void UpdatePresetSlotNames() override { OnPresetNameReceived(); }
    BOOL ChooseAllPresetsFile() override { return DoChooseAllMusicFilesPath(); }
    void StoreAllPresetsFile() override { StoreAllMusicFiles(); }
    CSourceLoadDlg m_sourceLoadDlg;
    CSourceSaveDlg m_sourceSaveDlg;
    // Button 8805 (hidden): the genre preset window below the button, one at a time.
    void OpenSourceWindow();
    CSourceChangeDlg* SourceWindow = nullptr;
    // Button 8801 (hidden): the preset group manager, modal; ActiveProgramWnd is cleared after it.
    void OnProgramButton();
private:
    afx_msg LRESULT OnSourceWindowClosed(WPARAM, LPARAM);
    std::unique_ptr<CSourceChangeDlg> sourceWindow_;
public:
    // ---- end of preset files ----

protected:
    void OnDraw(CDC*) override {}
    void DoDataExchange(CDataExchange* pDX) override;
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
    const CSize size(opened->GetWindowWidth(), opened->GetWindowHeight());
    AdoptModelessWindow(closeNotice, ModelessPtr(window.release()), [&slot] { slot = nullptr; }, size);
    return opened;
}
