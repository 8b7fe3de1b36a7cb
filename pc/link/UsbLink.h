// The USB link of the tuning application: finding and opening the board, the link worker thread that
// runs one exchange after another (write the head frame of the command queue, read the answer), the
// connect paths, the identity check, the whole-device read, the batch sends of presets and channels,
// the in-use marker and the ways the link is closed. The main view owns one CUsbLink and calls it;
// it runs and is tested without any window: what it needs of the view and of the model comes through
// the two small interfaces below, and every wait goes through a WaitClock.
//
// Threads: everything here runs on the user-interface thread except the worker (UsbWorkerThread and
// what it calls). The worker reaches the view only by messages the command channel posts.
#pragma once

#include "ExchangeEvent.h"
#include "HidDevice.h"
#include "KTVCommand.h"
#include "SettingsStore.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The board this program talks to.
constexpr int HidVendorId = 0x0483;
constexpr int HidProductId = 0x5750;
constexpr int HidVersion = 0x0200;

// The model text a device must report; only its first 15 characters count.
constexpr const char* kExpectedModelText = "DSP-KORV-31EQ-V2.0";
constexpr int kModelTextCompared = 15;

// Where the in-use markers live, one string value "0" per device path in use.
constexpr const char* kInUseKey = "Software\\BELLOR.exe\\USB";

// Time bounds of the link, in milliseconds.
constexpr std::uint32_t kEventWaitMs = 3000;    // the worker's wait for its events
constexpr std::uint32_t kExchangePauseMs = 10;  // between two exchanges
constexpr std::uint32_t kReportWriteMs = 20;    // one output report
constexpr std::uint32_t kReportReadMs = 2000;   // one input report
constexpr std::uint32_t kExchangeLimitMs = 3000; // a whole exchange
constexpr std::uint32_t kCloseSettleMs = 500;   // after the worker stopped, before closing

// Link buttons of the main view that IsLastLinkedChannel looks at.
constexpr int kLinkAllButton = 2250;
constexpr int kLink12Button = 2247;
constexpr int kLink34Button = 2248;
constexpr int kLink56Button = 2249;

// 1 from the queueing of a batch until its end notification or the close of the link.
extern std::atomic<int> BulkTransferActive;

// How the device is listed and opened. Production: hidapi and the hidraw node; tests put the
// simulated board behind a report-keeping socket pair.
class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual std::vector<device::HidDeviceInfo> Enumerate() = 0;
    // Opens path alone (a second opener fails) into device.
    virtual bool Open(const std::string& path, device::CHidDevice& device) = 0;
    // The link closed the device it opened from path (closing the descriptor already lets go of
    // the node; a backend that claims more may let go of it here).
    virtual void Closed(const std::string& path) {}
};
HidBackend& SystemHidBackend();

// What the link needs of the parameter model (the document's model root).
class LinkModel {
public:
    virtual ~LinkModel() = default;
    // Link worker: the frame of the first changed value, or the device-status read. Never null.
    virtual CSendData* NextChangeFrame() = 0;
    virtual void ClearChangedFlags() = 0;
    // The whole model into CurrentPreset, nothing sent.
    virtual void StoreToImage() = 0;
    // The model from CurrentPreset (mode: the slot of the read).
    virtual void LoadFromImage(int mode) = 0;
    virtual void LoadEffectFromImage() = 0;
    // One output channel.
    virtual int GetOutputOn(int channel) = 0;
    virtual void SetOutputOn(int channel, int on) = 0;
    virtual void ClearMainStamp(int channel) = 0;
    // The item-31 frame of the channel's main values.
    virtual CSendData* PushMain(int channel) = 0;
    virtual void StoreChannelToImage(int channel) = 0;
};

// What the link shows through the main view. Every call comes on the user-interface thread.
class LinkView {
public:
    virtual ~LinkView() = default;
    virtual void SetConnectLed(BOOL connected) {}
    // Progress bar to 0, status edit emptied, product text back, level meter to 0, transfer window
    // hidden.
    virtual void ResetLinkDisplay() {}
    // Progress bar and transfer window to the range 0..range at position 0, the window shown (over
    // the preset-group dialog or the main window).
    virtual void ShowProgress(int range, BOOL overPresetDialog) {}
    virtual void SetBusyProgress(int position) {}
    virtual void HideProgress() {}
    virtual void RefreshAllControls() {}
    // After a whole-device read: the open limiter and delay windows reload.
    virtual void RefreshBlockWindows() {}
    virtual void UpdatePresetSlotNames() {}
    // Asks for the file the preset read-back is written to; false when cancelled.
    virtual BOOL ChooseAllPresetsFile() { return FALSE; }
    virtual void StoreAllPresetsFile() {}
    virtual void UncheckPositionButtons() {}
    virtual void ShowInputSource(int source) {}
    virtual void ShowMasterVolume(int volume) {}
    virtual void ShowMasterMute(int mute) {}
    // The first selected link button in the order all, 1-2, 3-4, 5-6 (its control id), or 0.
    virtual int SelectedLinkButton() { return 0; }
};

class CUsbLink {
public:
    CUsbLink(CKTVCommand& channel, LinkModel& model, LinkView& view, device::CSettingsStore& settings,
             HidBackend& backend = SystemHidBackend(), device::WaitClock& clock = device::SystemWaitClock());
    ~CUsbLink();
    CUsbLink(const CUsbLink&) = delete;
    CUsbLink& operator=(const CUsbLink&) = delete;

    // ---- opening and the worker ----
    int OpenUsbDevice();
    int ReopenUsbPath();
    int ConnectArrivedDevice(const std::string& path);
    int CloseUsbDevice();
    void StartExchange();
    void StopExchange(BOOL forget);
    // At exit: the worker ends and the device's in-use marker goes (the destructor does it too).
    void Shutdown();

    // ---- the view's commands and handlers ----
    void OnConnectButton();
    void AutoConnect();
    BOOL OnDeviceChange(WPARAM code, const std::string& path);
    void OnLinkFailed();
    void CloseLinkQuietly();
    void OnFirmwareRequired();
    void ReportConnectFailure();
    // Handles a message the link posted (LinkMessages.h) or WM_DEVICECHANGE from the device
    // monitor (whose notice it takes); true when it was one of them.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // ---- in-use markers ----
    BOOL IsDevicePathFree(const std::string& path);
    void SetDeviceInUseMarker();
    void RemoveDeviceInUseMarker();

    // ---- connection and bulk transfers ----
    // 0: the identity request; 1: the system reads of the read-all.
    void QueueSystemReads(int all);
    void ReadAllChannels(int slot, int unused = 0);
    int ReadAllPresets();
    void SendAllPresets();
    void SendPreset(int slot, int prepared);
    void SendOutputChannel(int channel, int unused = 0);
    void MuteLinkedChannels(int channel, int mute);
    int IsLastLinkedChannel(int channel);
    void LockLinkedUpdate(BOOL) {}
    // Builds and queues a system write of code (slot arg for item 134) when connected.
    void QueueCommand(int code, int arg);

    void CheckDeviceIdentity();
    void OnAllDataReceived(WPARAM mode);
    void OnAllPresetsReceived();
    void OnPresetNameReceived();
    void OnEffectBlockReceived();
    void OnPositionReceived();
    void OnDeviceSource(WPARAM source);
    void OnDeviceVolume(WPARAM volume);
    void OnDeviceMute(WPARAM mute);
    void OnTransferDone();

    // ---- state ----
    BOOL IsConnected() const { return connected_.load(); }
    BOOL IsHidOpen() const { return hidOpen_.load(); }
    bool HasWorker() const { return worker_.joinable(); }
    // The device path; the update's worker sets it when it opens the restarted board.
    std::string DevicePath() const;
    int ProgressCount() const { return progressCount_; }
    // The firmware-update engine's state that the link looks at.
    void SetUpgradeRunning(int running) { upgradeRunning_ = running; }
    int UpgradeRunning() const { return upgradeRunning_.load(); }
    void SetUpgradeState(int step) { upgradeState_ = step; }
    int UpgradeState() const { return upgradeState_.load(); }
    // One firmware-update exchange, run by the worker while event 2 is set (the update engine).
    void SetFirmwareExchange(std::function<void()> exchange) { firmwareExchange_ = std::move(exchange); }

    // ---- the worker's exchange (public for the update engine and tests) ----
    void UsbExchange();
    int UsbWriteReport();
    int UsbReadReport();

    // ---- for the firmware-update engine's exchange, on the worker ----
    // Sends the head frame report by report, each write waited up to ms; 1 when it is out, 0 when
    // the queue is empty, the device went away (the failure is posted) or the link closed meanwhile.
    int WriteHeadReports(std::uint32_t ms);
    // One input report into HidInputReport.
    device::HidResult ReadInputReport(int* count, std::uint32_t ms);
    void PurgeDevice() { device_.Purge(); }
    // Posts WM_LINK_FAILED unless it was posted for this connection already, also when the device
    // is no longer open (a board that did not come back after its restart).
    void PostUpgradeFailure();
    bool LinkFailurePosted() const { return failurePosted_.load(); }
    // The worker stops running update exchanges (the update ended or failed).
    void EndUpgradeExchanges() { upgrade_.Reset(); }
    // Closes the device and opens the board again after it restarted into its loader (on the
    // worker: the device path changes under the link's path lock). 1 when open.
    int ReopenAfterRestart();

private:
    enum { kQuit, kSuspend, kUpgrade, kNormal };
    void UsbWorkerThread();
    // Both connect paths and the arrival path after the device is open.
    void BeginConnection(bool lockQueue, bool dataSynced);
    // The worker lost the device or its answer: posts WM_LINK_FAILED, once per connection.
    void PostLinkFailed();
    void BatchFrame(CSendData* frame, bool advance = true);
    void ShowBatch(BOOL overPresetDialog);
    void MuteChannelImage(int channel);
    void RestoreChannelImage(int channel);

    CKTVCommand& channel_;
    LinkModel& model_;
    LinkView& view_;
    device::CSettingsStore& settings_;
    HidBackend& backend_;
    device::WaitClock& clock_;

    void SetDevicePath(const std::string& path);

    device::CHidDevice device_;
    // Written on the user-interface thread, or by the update's worker while it reopens the board;
    // always under pathMutex_, and read under it where the worker may write meanwhile.
    mutable std::mutex pathMutex_;
    std::string hidDevicePath_;
    std::atomic<int> hidOpen_{0};
    std::atomic<int> connected_{0};
    device::ManualResetEvent quit_, suspend_, upgrade_, normal_;
    std::thread worker_;
    std::atomic<int> alive_{0};
    std::atomic<int> running_{1};
    std::atomic<bool> failurePosted_{false};
    std::uint64_t exchangeStart_ = 0; // worker only
    std::atomic<int> upgradeRunning_{0};
    std::atomic<int> upgradeState_{0};
    std::function<void()> firmwareExchange_;

    int progressCount_ = 0;
    BYTE savedOutputOn_[12] = {};
    int savedOutputOnOne_ = 0;
};
