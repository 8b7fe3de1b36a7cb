/*
 * Opens the board, runs one worker thread on it and takes both down again. The user-interface
 * thread puts frames into the command queue under SendLock; the worker holds that lock while it
 * writes the head frame and reads the answer, and results come back as posted messages that
 * HandleMessage hands to the handlers. A new connection queues just the identity request, and a
 * matching answer starts the whole-device read. On closing, the worker must be stopped and joined
 * before the device is closed and the report buffers are wiped, because it uses them.
 */
#include "UsbLink.h"

#include "DeviceNotice.h"
#include "FailureReport.h"
#include "FrameBuilder.h"
#include "LinkMessages.h"
#include "LinkState.h"
#include "ParameterImage.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

std::atomic<int> BulkTransferActive{0};

namespace {

class SystemBackend final : public HidBackend {
public:
    std::vector<device::HidDeviceInfo> Enumerate() override { return device::EnumerateHidDevices(); }
    bool Open(const std::string& path, device::CHidDevice& device) override { return device.Open(path); }
};

bool IsBoard(const device::HidDeviceInfo& d)
{
    return d.vendorId == HidVendorId && d.productId == HidProductId && d.version == HidVersion;
}

// Ignores letter case, so the path of an arrival or removal notice still matches the enumerated
// one when they differ in case alone.
bool SamePath(const std::string& a, const std::string& b)
{
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

constexpr int kChannels = 12;

// Returns a reference into CurrentPreset, so muting and restoring change the working image itself.
// The index is not checked here; callers pass 0 to 11.
BYTE& OutputOnByte(int channel)
{
    return CurrentPreset.outputs[channel].outputOn;
}

} // namespace

HidBackend& SystemHidBackend()
{
    static SystemBackend backend;
    return backend;
}

CUsbLink::CUsbLink(CKTVCommand& channel, LinkModel& model, LinkView& view, device::CSettingsStore& settings,
                   HidBackend& backend, device::WaitClock& clock)
    : channel_(channel), model_(model), view_(view), settings_(settings), backend_(backend), clock_(clock),
      device_(clock), quit_(clock), suspend_(clock), upgrade_(clock), normal_(clock)
{
}

CUsbLink::~CUsbLink()
{
    Shutdown();
    device_.Close();
}

void CUsbLink::Shutdown()
{
    // FALSE leaves connected_ as it was, so the next test still knows whether a marker has to go;
    // TRUE would have zeroed it.
    StopExchange(FALSE);
    if (connected_)
        RemoveDeviceInUseMarker();
}

// ---------------------------------------------------------------------------------------------
// Opening

int CUsbLink::OpenUsbDevice()
{
    hidOpen_ = 0;
    device_.Close();
    for (const device::HidDeviceInfo& d : backend_.Enumerate()) {
        SetDevicePath(d.path);
        if (!IsBoard(d))
            continue;
        // The first board in enumeration order is the one: when it is taken (another program has
        // it), no later board is tried.
        if (!backend_.Open(d.path, device_))
            return 0;
        device_.Purge();
        break;
    }
    if (!device_.IsOpen())
        return 0;
    hidOpen_ = 1;
    return 1;
}

// Opens the stored path without a search and marks it in use, which OpenUsbDevice does not do. A
// failed open returns before the marker is written.
int CUsbLink::ReopenUsbPath()
{
    if (!backend_.Open(hidDevicePath_, device_))
        return 0;
    device_.Purge();
    hidOpen_ = 1;
    SetDeviceInUseMarker();
    return 1;
}

// Connects a device that has just appeared, if its path has no in-use marker and the enumeration
// lists it as the board. The path is stored first because ReopenUsbPath opens whatever
// hidDevicePath_ holds.
int CUsbLink::ConnectArrivedDevice(const std::string& path)
{
    if (!IsDevicePathFree(path))
        return 0;
    // Only the board itself is opened on arrival, as the Connect button would.
    bool board = false;
    for (const device::HidDeviceInfo& d : backend_.Enumerate())
        board = board || (SamePath(d.path, path) && IsBoard(d));
    if (!board)
        return 0;
    SetDevicePath(path);
    if (!ReopenUsbPath())
        return 0;
    BeginConnection(true, true);
    return 1;
}

// Starts the link on a device that is already open. The queue is emptied before the identity
// request goes in, so the worker finds that request first, and the worker starts last. With
// dataSynced the data counts as synced at once, until ReadAllChannels clears DataSynced again.
void CUsbLink::BeginConnection(bool lockQueue, bool dataSynced)
{
    channel_.ClearQueue();
    model_.ClearChangedFlags();
    progressCount_ = 0;
    connected_ = 1;
    {
        CSingleLock lock(&SendLock, lockQueue);
        QueueSystemReads(0);
    }
    std::memset(HidInputReport, 0, sizeof HidInputReport);
    if (dataSynced)
        DataSynced = 1;
    view_.SetConnectLed(TRUE);
    StartExchange();
}

// Expects the worker to have ended, since it closes the device and wipes the buffers. It leaves
// hidOpen_ alone; StopExchange(TRUE) clears that beforehand.
int CUsbLink::CloseUsbDevice()
{
    if (device_.IsOpen()) {
        device_.Close();
        backend_.Closed(hidDevicePath_);
    }
    std::memset(HidInputReport, 0, sizeof HidInputReport);
    std::memset(HidOutputReport, 0, sizeof HidOutputReport);
    connected_ = 0;
    BulkTransferActive = 0;
    DataSynced = 0;
    view_.ResetLinkDisplay();
    model_.ClearChangedFlags();
    view_.SetConnectLed(FALSE);
    RemoveDeviceInUseMarker();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The worker

void CUsbLink::StartExchange()
{
    FirmwareUpdateRequired = 0;
    if (!worker_.joinable()) {
        for (device::ManualResetEvent* e : {&quit_, &suspend_, &upgrade_, &normal_})
            e->Reset();
        alive_ = 1;
        running_ = 0;
        // Cleared nowhere else, so a connection posts one failure at most; after it the normal
        // branch of the worker runs no more exchanges until a new start.
        failurePosted_ = false;
        (upgradeRunning_ ? upgrade_ : normal_).Set();
        clock_.AddRunner();
        worker_ = std::thread([this] { UsbWorkerThread(); });
    }
    hidOpen_ = 1;
    connected_ = 1;
}

// Ends the worker and joins it, so it must not be called on the worker itself. The first wait
// allows 3000 + 1000 = 4000 ms; further waits of 3000 ms follow while alive_ is set. With forget,
// the events, hidOpen_ and connected_ are cleared as well, even when there was no worker.
void CUsbLink::StopExchange(BOOL forget)
{
    if (worker_.joinable()) {
        if (!running_)
            suspend_.Reset(); // a suspended worker resumes and sees the quit event
        quit_.Set();
        // The worker ends its current exchange first; every wait in it is bounded.
        clock_.WaitFor([this] { return alive_.load() == 0; }, kExchangeLimitMs + 1000);
        while (alive_.load() != 0)
            clock_.WaitFor([this] { return alive_.load() == 0; }, kExchangeLimitMs);
        worker_.join();
    }
    if (forget) {
        alive_ = 0;
        running_ = 1;
        for (device::ManualResetEvent* e : {&quit_, &suspend_, &upgrade_, &normal_})
            e->Reset();
        hidOpen_ = 0;
        connected_ = 0;
    }
}

void CUsbLink::UsbWorkerThread()
{
    for (;;) {
        alive_ = 1;
        running_ = 1;
        // The result is the event's position in this list, so the order must match the enum. The
        // events are manual-reset: normal_ stays set and keeps the loop turning. A timeout matches
        // no branch and just starts the next round.
        const int signalled = device::WaitForAnyEvent(clock_, {&quit_, &suspend_, &upgrade_, &normal_}, kEventWaitMs);
        if (signalled == kQuit)
            break;
        if (signalled == kSuspend) {
            running_ = 0;
            clock_.WaitFor([this] { return !suspend_.IsSet() || quit_.IsSet(); }, kEventWaitMs);
        } else if (signalled == kUpgrade) {
            // Without an update engine to run there is nothing to do for the event either.
            if (UpgradeFinished || !firmwareExchange_)
                upgrade_.Reset();
            else
                firmwareExchange_();
        } else if (signalled == kNormal) {
            {
                // Held for the whole exchange, answer included, so a batch is queued either before
                // or after it. UsbWriteReport locks again on this thread, so SendLock must allow
                // the same thread to take it twice.
                std::lock_guard lock{SendLock};
                if (FirmwareUpdateRequired)
                    upgrade_.Reset();
                else if (!failurePosted_)
                    UsbExchange();
            }
            // The pause comes after the lock is let go, so producers are never held up by it.
            clock_.Sleep(kExchangePauseMs);
        }
    }
    alive_ = 0;
    clock_.Notify();
    clock_.RemoveRunner();
}

void CUsbLink::UsbExchange()
{
    // Taken before the write, so the 3000 ms limit covers writing and reading together. When the
    // write returns 0, no answer is awaited.
    exchangeStart_ = clock_.NowMs();
    if (UsbWriteReport())
        UsbReadReport();
}

// Testing hidOpen_ first keeps a link that is being closed on purpose from posting or using up the
// mark. exchange(true) returns the old value, so the first caller alone posts.
void CUsbLink::PostLinkFailed()
{
    if (hidOpen_ && !failurePosted_.exchange(true))
        channel_.Post(WM_LINK_FAILED, 0, 0);
}

int CUsbLink::UsbWriteReport()
{
    if (!device_.IsOpen() || !hidOpen_)
        return 0;
    std::lock_guard lock{SendLock};
    CSendData* head = channel_.GetHead();
    if (!head) {
        // Nothing queued: the model's next change (or the status read) goes out next time.
        channel_.AddFrame(model_.NextChangeFrame());
        // Zero skips the read, as nothing was sent; the frame just queued can go out in the next
        // exchange, after the 10 ms pause.
        return 0;
    }
    while (head->NextReportChunk(HidOutputReport)) {
        const device::HidResult r = device_.WriteReport(HidOutputReport, kHidReportBytes, kReportWriteMs);
        if (r == device::HidResult::Gone) {
            PostLinkFailed();
            return 0;
        }
        // A report the device did not take in time is lost; the missing answer then ends the link.
        if (!hidOpen_)
            return 0;
    }
    return 1;
}

int CUsbLink::UsbReadReport()
{
    int done = 0;
    while (hidOpen_) {
        // Each report waits up to its own bound, but never past the end of the exchange: a device
        // that trickles a reply in slowly cannot stretch the exchange beyond its limit.
        const std::uint64_t elapsed = clock_.NowMs() - exchangeStart_;
        // With 1800 ms gone, left is 1200 and the read waits min(2000, 1200) = 1200 ms. From 3000
        // ms on it is 0, which also keeps the unsigned subtraction from wrapping.
        const std::uint32_t left = elapsed >= kExchangeLimitMs ? 0 : static_cast<std::uint32_t>(kExchangeLimitMs - elapsed);
        int count = 0;
        const device::HidResult r = device_.ReadReport(HidInputReport, &count, std::min(kReportReadMs, left));
        if (r == device::HidResult::Ok) {
            // A reply may span several reports, and 0 means read on. The limit is tested after the
            // report was taken in, so a reply completed by a late report still counts.
            done = channel_.ReceiveHidReport(count);
            if (!done && clock_.NowMs() - exchangeStart_ > kExchangeLimitMs) {
                clock_.Sleep(kExchangePauseMs);
                PostLinkFailed();
                return 0;
            }
        } else if (r == device::HidResult::TimedOut) {
            device_.Purge();
            PostLinkFailed();
            done = 1;
        } else {
            // The device is gone, or reading it fails: the link ends here rather than retrying.
            PostLinkFailed();
            return 0;
        }
        if (done)
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// For the firmware-update engine

void CUsbLink::SetDevicePath(const std::string& path)
{
    std::lock_guard lock{pathMutex_};
    hidDevicePath_ = path;
}

std::string CUsbLink::DevicePath() const
{
    std::lock_guard lock{pathMutex_};
    return hidDevicePath_;
}

// Unlike UsbWriteReport, it adds no frame when the queue is empty. A write that times out does not
// stop it: the next chunk goes out all the same.
int CUsbLink::WriteHeadReports(std::uint32_t ms)
{
    if (!device_.IsOpen() || !hidOpen_)
        return 0;
    std::lock_guard lock{SendLock};
    CSendData* head = channel_.GetHead();
    if (!head)
        return 0;
    while (head->NextReportChunk(HidOutputReport)) {
        if (device_.WriteReport(HidOutputReport, kHidReportBytes, ms) == device::HidResult::Gone) {
            PostLinkFailed();
            return 0;
        }
        if (!hidOpen_)
            return 0;
    }
    return 1;
}

device::HidResult CUsbLink::ReadInputReport(int* count, std::uint32_t ms)
{
    return device_.ReadReport(HidInputReport, count, ms);
}

void CUsbLink::PostUpgradeFailure()
{
    // PostLinkFailed would stay silent after a failed reopen, because hidOpen_ is 0 then. The
    // shared mark still keeps the connection to one message.
    if (!failurePosted_.exchange(true))
        channel_.Post(WM_LINK_FAILED, 0, 0);
}

// Searches anew instead of opening the old path, since a restarted board may be listed under
// another one. connected_ and the worker are left as they are, so the update can go on with the
// reopened device.
int CUsbLink::ReopenAfterRestart()
{
    if (device_.IsOpen()) {
        device_.Close();
        backend_.Closed(hidDevicePath_);
    }
    std::memset(HidInputReport, 0, sizeof HidInputReport);
    std::memset(HidOutputReport, 0, sizeof HidOutputReport);
    return OpenUsbDevice();
}

// ---------------------------------------------------------------------------------------------
// Commands and handlers of the view

void CUsbLink::OnConnectButton()
{
    if (connected_) {
        StopExchange(TRUE);
        clock_.Sleep(kCloseSettleMs);
        CloseUsbDevice();
        return;
    }
    if (OpenUsbDevice())
        BeginConnection(false, false);
    else
        ReportConnectFailure();
}

void CUsbLink::AutoConnect()
{
    if (OpenUsbDevice())
        BeginConnection(true, false);
}

BOOL CUsbLink::OnDeviceChange(WPARAM code, const std::string& path)
{
    if (code == device::DBT_DEVICEARRIVAL) {
        if (!connected_)
            ConnectArrivedDevice(path);
    } else if (code == device::DBT_DEVICEREMOVECOMPLETE) {
        // While the update is at step 176 the board restarts on purpose.
        if (SamePath(path, DevicePath()) && hidOpen_ && upgradeState_ != 176) {
            // Cleared before the worker is stopped, so its report loops end at their next check
            // and post no failure; the removal is reported once, below.
            hidOpen_ = 0;
            upgradeRunning_ = 0;
            CloseLinkQuietly();
            ReportConnectFailure();
        }
    }
    return TRUE;
}

void CUsbLink::OnLinkFailed()
{
    // The message may still be waiting when the link was closed another way; it is then dropped,
    // and no second failure is shown.
    if (!connected_)
        return;
    StopExchange(TRUE);
    clock_.Sleep(kCloseSettleMs);
    upgradeRunning_ = 0;
    CloseUsbDevice();
    channel_.ClearQueue();
    ReportConnectFailure();
}

void CUsbLink::CloseLinkQuietly()
{
    if (!connected_)
        return;
    StopExchange(TRUE);
    CloseUsbDevice();
}

void CUsbLink::OnFirmwareRequired()
{
    if (connected_) {
        StopExchange(TRUE);
        CloseUsbDevice();
    }
    ReportFailure(LanguageFlag ? "设备异常 请更新固件!!" : "Please Update the Firmware!");
}

void CUsbLink::ReportConnectFailure()
{
    ReportFailure(LanguageFlag ? "无法连接设备" : "unable to connect");
}

bool CUsbLink::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DEVICECHANGE: {
        std::string path;
        if (lParam)
            path = device::TakeDeviceNotice(lParam)->path;
        OnDeviceChange(wParam, path);
        return true;
    }
    case WM_AUTO_CONNECT: AutoConnect(); return true;
    case WM_LINK_FAILED: OnLinkFailed(); return true;
    case WM_FIRMWARE_REQUIRED: OnFirmwareRequired(); return true;
    case WM_IDENTITY_RECEIVED: CheckDeviceIdentity(); return true;
    case WM_ALL_DATA_RECEIVED: OnAllDataReceived(wParam); return true;
    case WM_ALL_PRESETS_RECEIVED: OnAllPresetsReceived(); return true;
    case WM_PRESET_NAME_RECEIVED: OnPresetNameReceived(); return true;
    case WM_EFFECT_BLOCK_RECEIVED: OnEffectBlockReceived(); return true;
    case WM_EFFECT_PRESETS_RECEIVED: return true;
    case WM_POSITION_RECEIVED: OnPositionReceived(); return true;
    case WM_DEVICE_SOURCE: OnDeviceSource(wParam); return true;
    case WM_DEVICE_VOLUME: OnDeviceVolume(wParam); return true;
    case WM_DEVICE_MUTE: OnDeviceMute(wParam); return true;
    case WM_TRANSFER_DONE: OnTransferDone(); return true;
    case WM_BUSY_PROGRESS: view_.SetBusyProgress(static_cast<int>(wParam)); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// In-use markers

BOOL CUsbLink::IsDevicePathFree(const std::string& path)
{
    return !settings_.HasValue(kInUseKey, path);
}

void CUsbLink::SetDeviceInUseMarker()
{
    settings_.WriteString(kInUseKey, hidDevicePath_, "0");
}

void CUsbLink::RemoveDeviceInUseMarker()
{
    settings_.DeleteValue(kInUseKey, hidDevicePath_);
}

// ---------------------------------------------------------------------------------------------
// Connection and bulk transfers

void CUsbLink::BatchFrame(CSendData* frame, bool advance)
{
    // A null frame takes no number, so the indexes have no gaps. When the last frame passes
    // advance as false, progressCount_ ends as that frame's own index: 13 frames get 0 to 12, and
    // the range shown is 12.
    if (!frame)
        return;
    frame->SetProgressFlag(1);
    frame->SetProgressIndex(progressCount_);
    if (advance)
        ++progressCount_;
    channel_.AddFrame(frame);
}

void CUsbLink::ShowBatch(BOOL overPresetDialog)
{
    BulkTransferActive = 1;
    view_.ShowProgress(progressCount_, overPresetDialog);
}

// The identity request is a plain frame without a progress number. The full set counts on from
// progressCount_: after a fresh connection five system items and six preset names take 0 to 10.
void CUsbLink::QueueSystemReads(int all)
{
    if (all == 0) {
        channel_.AddFrame(BuildSystemRequest(Item::Identity, 0, DeviceId));
        return;
    }
    for (int item : {Item::SystemLow, Item::SystemHigh, Item::Aux0, Item::Aux8, Item::Aux16})
        BatchFrame(BuildSystemRequest(item, 0, DeviceId));
    for (int slot = 1; slot <= 6; ++slot)
        BatchFrame(BuildSystemRequest(Item::PresetName, slot, DeviceId));
}

// DataSynced stays 0 from here until OnAllDataReceived. The last of the twelve requests carries
// the read-end mark. In the read after connecting, eleven system reads come first, so the channels
// take indexes 11 to 22.
void CUsbLink::ReadAllChannels(int slot, int)
{
    DataSynced = 0;
    if (!connected_) {
        ReportConnectFailure();
        return;
    }
    // With slot 0 the identity check holds the lock already and the count runs on.
    CSingleLock lock(&SendLock, slot != 0);
    if (slot != 0)
        progressCount_ = 0;
    for (int c = 0; c < kChannels; ++c) {
        CSendData* f = BuildBlockRequest(slot, BlockType::Output, c, TRUE, TRUE);
        if (f && c == kChannels - 1)
            f->SetReadEnd(1);
        BatchFrame(f, c != kChannels - 1);
    }
    ShowBatch(slot != 0);
}

int CUsbLink::ReadAllPresets()
{
    if (!connected_) {
        ReportConnectFailure();
        return 0;
    }
    // Asked before SendLock is taken, so an open file dialog does not hold up the worker.
    if (!view_.ChooseAllPresetsFile())
        return 0;
    CSingleLock lock(&SendLock, TRUE);
    progressCount_ = 0;
    // A slot takes one music block and twelve output blocks, which makes 6 * 13 = 78 requests; the
    // very last carries the read-end mark.
    for (int slot = 1; slot <= 6; ++slot) {
        BatchFrame(BuildBlockRequest(slot, BlockType::Music, kMusicInputIndex, FALSE, TRUE));
        for (int c = 0; c < kChannels; ++c) {
            CSendData* f = BuildBlockRequest(slot, BlockType::Output, c, FALSE, TRUE);
            if (f && slot == 6 && c == kChannels - 1)
                f->SetReadEnd(1);
            BatchFrame(f);
        }
    }
    ShowBatch(TRUE);
    return 1;
}

// One byte is saved per channel, so a second mute before the restore would save the 0 and lose the
// real setting.
void CUsbLink::MuteChannelImage(int channel)
{
    savedOutputOn_[channel] = OutputOnByte(channel);
    OutputOnByte(channel) = 0;
}

void CUsbLink::RestoreChannelImage(int channel)
{
    OutputOnByte(channel) = savedOutputOn_[channel];
}

// Queues 12 mute frames, 12 working blocks, 12 unmute frames, then a name and 12 blocks for each
// of six slots: 36 + 78 = 114 frames, indexes 0 to 113. SendLock is held until all are queued and
// the image is restored, so the worker cannot start on half a batch.
void CUsbLink::SendAllPresets()
{
    if (!connected_)
        return;
    progressCount_ = 0;
    CSingleLock lock(&SendLock, TRUE);
    for (int c = 0; c < kChannels; ++c) {
        MuteChannelImage(c);
        BatchFrame(BuildItemFrame(BlockType::Output, c, 31));
    }
    for (int c = 0; c < kChannels; ++c)
        BatchFrame(BuildBlockFrame(0, BlockType::Output, c, TRUE, TRUE));
    for (int c = 0; c < kChannels; ++c) {
        RestoreChannelImage(c);
        BatchFrame(BuildItemFrame(BlockType::Output, c, 31));
    }
    for (int slot = 1; slot <= 6; ++slot) {
        BatchFrame(BuildSystemFrame(Item::PresetName, slot));
        for (int c = 0; c < kChannels; ++c) {
            CSendData* f = BuildBlockFrame(slot, BlockType::Output, c, FALSE, TRUE);
            const bool last = slot == 6 && c == kChannels - 1;
            if (f && last)
                f->SetWriteEnd(1);
            BatchFrame(f, !last);
        }
    }
    ShowBatch(TRUE);
}

// With prepared, the model is stored to the image and 13 frames follow, the name and twelve
// blocks. Otherwise 12 mute and 12 unmute frames stand around them, 37 in all. The write-end mark
// goes on the last frame, a block in the first case and an unmute frame in the second.
void CUsbLink::SendPreset(int slot, int prepared)
{
    if (!connected_) {
        ReportConnectFailure();
        return;
    }
    progressCount_ = 0;
    CSingleLock lock(&SendLock, TRUE);
    if (prepared)
        model_.StoreToImage();
    // A stored slot's blocks are taken before the working channels are muted for the transfer, so
    // the stored preset keeps the channels' own output-on flags rather than the transfer's mute.
    // The working data (slot 0) is written muted and unmuted after, as every transfer is.
    CSendData* blocks[kChannels] = {};
    if (slot != 0)
        for (int c = 0; c < kChannels; ++c)
            blocks[c] = BuildBlockFrame(slot, BlockType::Output, c, TRUE, TRUE);
    if (!prepared)
        for (int c = 0; c < kChannels; ++c) {
            MuteChannelImage(c);
            BatchFrame(BuildItemFrame(BlockType::Output, c, 31));
        }
    // Slot 0 is built after the muting instead, so that its blocks carry output-on 0 unless
    // prepared is set.
    if (slot == 0)
        for (int c = 0; c < kChannels; ++c)
            blocks[c] = BuildBlockFrame(slot, BlockType::Output, c, TRUE, TRUE);
    BatchFrame(BuildSystemFrame(Item::PresetName, slot));
    for (int c = 0; c < kChannels; ++c) {
        const bool last = prepared && c == kChannels - 1;
        if (blocks[c] && last)
            blocks[c]->SetWriteEnd(1);
        BatchFrame(blocks[c], !last);
    }
    if (!prepared)
        for (int c = 0; c < kChannels; ++c) {
            RestoreChannelImage(c);
            CSendData* f = BuildItemFrame(BlockType::Output, c, 31);
            const bool last = c == kChannels - 1;
            if (f && last)
                f->SetWriteEnd(1);
            BatchFrame(f, !last);
        }
    ShowBatch(TRUE);
}

void CUsbLink::MuteLinkedChannels(int channel, int mute)
{
    if (!connected_ || channel < 0 || channel >= kChannels)
        return;
    // The group includes the channel itself: with link ids 1, 1, 2 a call for channel 0 handles
    // channels 0 and 1. Unmuting gives back each saved flag, so a channel that was off before the
    // mute stays off.
    for (int i = 0; i < kChannels; ++i) {
        if (LinkGroupIds[i] != LinkGroupIds[channel])
            continue;
        if (mute) {
            savedOutputOn_[i] = static_cast<BYTE>(model_.GetOutputOn(i));
            model_.SetOutputOn(i, 0);
        } else {
            model_.SetOutputOn(i, savedOutputOn_[i]);
        }
        model_.ClearMainStamp(i);
        channel_.AddFrame(model_.PushMain(i));
    }
}

void CUsbLink::SendOutputChannel(int channel, int)
{
    if (!connected_ || channel < 0 || channel >= kChannels)
        return;
    CSingleLock lock(&SendLock, TRUE); // the three frames stay together
    // Kept apart from savedOutputOn_, so sending one channel does not overwrite the flags
    // MuteLinkedChannels saved.
    savedOutputOnOne_ = model_.GetOutputOn(channel);
    model_.SetOutputOn(channel, 0);
    model_.ClearMainStamp(channel);
    channel_.AddFrame(model_.PushMain(channel));

    // The block goes while the channel is muted; the item-31 frame after it restores the sound.
    model_.StoreChannelToImage(channel);
    CSendData* block = BuildBlockFrame(0, BlockType::Output, channel, TRUE, TRUE);
    // With the 1-2 link selected, channel 0 sends its block plainly and channel 1 asks for the
    // notification, so the pair gives one end notice.
    if (block && IsLastLinkedChannel(channel)) {
        block->SetAckNotify(1);
        BulkTransferActive = 1;
    }
    channel_.AddFrame(block);

    model_.SetOutputOn(channel, savedOutputOnOne_);
    model_.ClearMainStamp(channel);
    channel_.AddFrame(model_.PushMain(channel));
}

// Channels count from 0, so the 3-4 link ends at channel 3. With no link button selected the
// answer is 0, and SendOutputChannel then leaves BulkTransferActive alone.
int CUsbLink::IsLastLinkedChannel(int channel)
{
    switch (view_.SelectedLinkButton()) {
    case kLinkAllButton: return channel == 5;
    case kLink12Button: return channel == 1;
    case kLink34Button: return channel == 3;
    case kLink56Button: return channel == 5;
    default: return 0;
    }
}

void CUsbLink::QueueCommand(int code, int arg)
{
    if (!connected_)
        return;
    CSingleLock lock(&SendLock, TRUE);
    channel_.AddFrame(BuildSystemFrame(code, arg));
}

void CUsbLink::CheckDeviceIdentity()
{
    // An identity that arrives after the link was closed starts nothing.
    if (!connected_)
        return;
    // Fifteen characters cover "DSP-KORV-31EQ-V", so the digits after the V may differ. On a
    // mismatch the link is closed and the queue emptied, without a failure report.
    if (std::memcmp(DeviceIdentity, kExpectedModelText, kModelTextCompared) != 0) {
        StopExchange(TRUE);
        clock_.Sleep(kCloseSettleMs);
        CloseUsbDevice();
        channel_.ClearQueue();
        // Only the identity's own bytes: the serial number behind it is not the identity's.
        std::memset(DeviceIdentity, ' ', sizeof DeviceIdentity);
        return;
    }
    // ReadAllChannels(0) neither locks nor restarts the count, so this lock joins the two calls
    // into one batch.
    CSingleLock lock(&SendLock, TRUE);
    QueueSystemReads(1);
    ReadAllChannels(0);
}

void CUsbLink::OnAllDataReceived(WPARAM mode)
{
    model_.LoadFromImage(static_cast<int>(mode));
    view_.RefreshAllControls();
    view_.RefreshBlockWindows();
    DataSynced = 1;
    BulkTransferActive = 0;
}

void CUsbLink::OnAllPresetsReceived()
{
    view_.StoreAllPresetsFile();
    BulkTransferActive = 0;
}

void CUsbLink::OnPresetNameReceived()
{
    view_.UpdatePresetSlotNames();
}

void CUsbLink::OnEffectBlockReceived()
{
    model_.LoadEffectFromImage();
}

void CUsbLink::OnPositionReceived()
{
    if (PositionModeBlock[kPositionSelected] > 3)
        PositionModeBlock[kPositionSelected] = 3;
    view_.UncheckPositionButtons();
}

// The reply parser compares the next status reply with these bytes on the link thread under
// ModelLock, so they are written under it too.
void CUsbLink::OnDeviceSource(WPARAM source)
{
    {
        std::lock_guard model{ModelLock};
        ReportedInputSource = static_cast<BYTE>(source);
    }
    // Called without ModelLock, so updating the view does not hold up the link thread.
    view_.ShowInputSource(static_cast<int>(source));
    std::lock_guard model{ModelLock};
    SystemBlock[0] = static_cast<BYTE>(source);
}

void CUsbLink::OnDeviceVolume(WPARAM volume)
{
    {
        std::lock_guard model{ModelLock};
        // The volume is stored low byte first: 0x0123 puts 0x23 into SystemBlock[2] and 0x01 into
        // SystemBlock[3].
        SystemBlock[2] = static_cast<BYTE>(volume & 0xFF);
        SystemBlock[3] = static_cast<BYTE>((volume >> 8) & 0xFF);
    }
    view_.ShowMasterVolume(static_cast<int>(volume & 0xFFFF));
}

void CUsbLink::OnDeviceMute(WPARAM mute)
{
    {
        std::lock_guard model{ModelLock};
        SystemBlock[5] = static_cast<BYTE>(mute);
    }
    view_.ShowMasterMute(static_cast<int>(mute));
}

void CUsbLink::OnTransferDone()
{
    // CloseUsbDevice also hides the window and clears the flag, so a batch cut off by a closed
    // link does not leave them behind.
    view_.HideProgress();
    BulkTransferActive = 0;
}
