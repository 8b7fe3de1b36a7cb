// The reply side of the command channel: gathering, verification and dispatch of the device's
// answers. Everything from the device is outside input: the frame buffer is bounded before any byte
// is appended, and every copy into the image is cut to its destination.

#include "KTVCommand.h"

#include "FrameBuilder.h"
#include "LinkMessages.h"
#include "LinkState.h"
#include "ParameterImage.h"
#include "UpgradeStatus.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr BYTE kSyncRunByte = 0xA2;
constexpr BYTE kLoneStartByte = 0xEE;
constexpr int kSyncRun = 3;

// Reply frame positions (the frame buffer starts at the start byte).
constexpr int kReplyType = 1;
constexpr int kReplySlot = 3;
constexpr int kReplyBlock = 4;
constexpr int kReplyChannel = 5;
constexpr int kReplyUnit = 6;
constexpr int kReplyLength = 9;

// Firmware update steps whose answers change the update dialog.
constexpr int kStepPrepareDsp = 176;
constexpr int kStepDspLoader = 177;
constexpr int kStepDspData = 178;
constexpr int kStepDspChecksum = 179;
constexpr int kStepCleanController = 225;
constexpr int kStepControllerData = 226;
constexpr int kStepControllerChecksum = 227;
constexpr LPARAM kUpgradeDoneCode = 179;

constexpr int kPresetNameFromDevice = 13; // the device reports 13 characters, then two spaces

void CopyCut(void* target, int targetSize, const BYTE* data, int n)
{
    const int count = std::min(n, targetSize);
    if (count > 0)
        std::memcpy(target, data, static_cast<std::size_t>(count));
}

bool KnownBlock(int blockType)
{
    switch (blockType) {
    case BlockType::Mic:
    case BlockType::Music:
    case BlockType::Output:
    case BlockType::System:
    case BlockType::Effect: return true;
    default: return false;
    }
}

} // namespace

void CKTVCommand::ResetParser()
{
    parser_.gathered = 0;
    parser_.frameOpen = 0;
    std::memset(parser_.frame, 0, sizeof parser_.frame);
}

void CKTVCommand::EndGathering()
{
    parser_.gathered = 0;
    parser_.frameOpen = 0;
}

BOOL CKTVCommand::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (!owner_ || !poster_)
        return FALSE;
    return poster_(owner_, message, wParam, lParam);
}

int CKTVCommand::ReceiveHidReport(int count)
{
    return ReceiveHidReport(HidInputReport, count);
}

int CKTVCommand::ReceiveHidReport(BYTE* report, int count)
{
    if (count <= 0 || !report)
        return 1;
    const int n = std::min(count, kHidReportBytes) - 1;
    if (n > 0) {
        std::memcpy(parser_.chunk, report + 1, static_cast<std::size_t>(n));
        std::memset(report + 1, 0, static_cast<std::size_t>(n));
    }
    return GatherReply(n);
}

int CKTVCommand::GatherReply(int count)
{
    ReplyParserState& p = parser_;
    count = std::min(count, kReplyBufferBytes);
    if (count <= 0)
        return 0;

    int from = 0;
    if (!p.frameOpen) {
        for (; from < count; ++from) {
            const BYTE b = p.chunk[from];
            if (b == kSyncRunByte) {
                if (p.a2Run <= kSyncRun) // only "exactly three" matters; a long run must not overflow
                    ++p.a2Run;
                continue;
            }
            if (b == kLoneStartByte || p.a2Run == kSyncRun) {
                p.a2Run = 0;
                p.frameOpen = 1;
                p.gathered = 0;
                p.total = 0;
                break;
            }
            p.a2Run = 0;
        }
        if (!p.frameOpen) {
            std::memset(p.chunk, 0, static_cast<std::size_t>(count));
            return 0;
        }
    }

    // Bounded before anything is appended: what does not fit is padding or an oversize frame.
    const int take = std::min(count - from, kReplyBufferBytes - p.gathered);
    std::memcpy(p.frame + p.gathered, p.chunk + from, static_cast<std::size_t>(take));
    p.gathered += take;
    std::memset(p.chunk, 0, static_cast<std::size_t>(count));

    if (p.gathered < kReplyOverhead)
        return 0;
    p.total = (p.frame[kReplyLength] | (p.frame[kReplyLength + 1] << 8)) + kReplyOverhead;
    if (p.total > kReplyBufferBytes) {
        EndGathering();
        return 0;
    }
    if (p.gathered < p.total)
        return 0;
    return ParseReplyFrame();
}

int CKTVCommand::ParseReplyFrame()
{
    ReplyParserState& p = parser_;
    const int total = p.total;
    if (total < kReplyOverhead || total > kReplyBufferBytes || p.gathered < total) {
        EndGathering();
        return 0;
    }
    BYTE check = 0;
    for (int i = kReplyType; i <= total - 3; ++i)
        check ^= p.frame[i];
    if (p.frame[total - 1] != kFrameEnd || p.frame[total - 2] != check) {
        EndGathering();
        return 0;
    }

    p.type = p.frame[kReplyType];
    p.slot = p.frame[kReplySlot];
    p.blockType = p.frame[kReplyBlock];
    p.channel = p.frame[kReplyChannel];
    p.unit = p.frame[kReplyUnit];
    p.dataLength = total - kReplyOverhead;

    // The head must not change between looking at it and popping it, also in update exchanges,
    // which run without the exchange's hold on the lock.
    std::lock_guard lock{SendLock};
    switch (p.type) {
    case FrameType::Acknowledge:
        EndGathering();
        OnFrameReplied();
        PopHead();
        break;
    case FrameType::SendAgain:
        // Not an answer: the same frame goes out again, and nothing counts as progress.
        ResetParser();
        RewindHead();
        break;
    case FrameType::Reply:
        EndGathering();
        DispatchData();
        break;
    default:
        EndGathering();
        break;
    }
    return 1;
}

// Progress of the answered head frame: the transfer window's bar and end-of-batch notices, or the
// update dialog's bar and status. Runs only for answers that end the frame in flight.
void CKTVCommand::OnFrameReplied()
{
    CSendData* head = GetHead();
    if (!head)
        return;
    if (head->GetAckNotify()) {
        Post(WM_TRANSFER_DONE, 0, 0);
        return;
    }
    if (head->GetProgressIndex() == 0)
        return;

    if (const int step = head->GetCommand()) {
        int status = UpgradeStatusUnchanged;
        bool done = false;
        switch (step) {
        case kStepPrepareDsp:
            status = UpgradeStatusReady;
            parser_.programmingShown = 0;
            break;
        case kStepDspLoader: parser_.programmingShown = 0; break;
        case kStepDspData:
            if (!parser_.programmingShown)
                status = UpgradeStatusProgramming;
            parser_.programmingShown = 1;
            break;
        case kStepDspChecksum:
            status = UpgradeStatusUpdated;
            parser_.programmingShown = 0;
            UpgradeFinished = 1;
            done = true;
            break;
        case kStepCleanController:
            status = UpgradeStatusTransferring;
            parser_.programmingShown = 1;
            break;
        case kStepControllerData:
            status = UpgradeStatusDspStarted;
            parser_.programmingShown = 1;
            break;
        case kStepControllerChecksum:
            status = UpgradeStatusDspEnded;
            parser_.programmingShown = 0;
            done = DspImageLoaded == 0;
            break;
        default: break;
        }
        Post(WM_UPGRADE_STEP, static_cast<WPARAM>(status), 0);
        if (done)
            Post(WM_UPGRADE_DONE, 0, kUpgradeDoneCode);
        return;
    }

    Post(WM_BUSY_PROGRESS, static_cast<WPARAM>(head->GetProgressIndex()), 0);
    if (head->WriteEndDue())
        Post(WM_TRANSFER_DONE, 0, 1);
    if (head->ReadEndDue())
        Post(WM_TRANSFER_DONE, 0, 0);
}

void CKTVCommand::DispatchData()
{
    const ReplyParserState& p = parser_;
    const int n = p.dataLength;
    if (n == 0) {
        // The device's firmware cannot serve this program; the head stays until the link closes.
        Post(WM_FIRMWARE_REQUIRED, 0, 0);
        FirmwareUpdateRequired = 1;
        return;
    }
    if (!KnownBlock(p.blockType))
        return; // stores nothing; the head stays and goes out again

    OnFrameReplied();
    const BYTE* data = p.frame + kReplyHeaderBytes;
    {
        // The user-interface thread loads, stores and saves these records under ModelLock: a reply
        // lands whole before or after, never in the middle of such a pass.
        const std::lock_guard model{ModelLock};
        switch (p.blockType) {
        case BlockType::System: StoreItem(data, n); break;
        case BlockType::Effect: StoreEffect(data, n); break;
        default: StoreBlock(data, n); break;
        }
    }
    PopHead();
}

// Block types 1, 2 and 3. A whole-block reply (unit AB) of stored slot k lands in stored preset k;
// any other lands in the working data. Slots beyond the stored presets store nothing.
void CKTVCommand::StoreBlock(const BYTE* data, int n)
{
    const ReplyParserState& p = parser_;
    const bool wholeBlock = p.unit == kWholeBlockUnit;
    PresetImage* preset = (wholeBlock && p.slot != 0) ? StoredPresetSlot(p.slot)
                                                      : (p.slot <= kStoredPresets ? &CurrentPreset : nullptr);
    if (!preset)
        return;

    if (p.blockType != BlockType::Output) {
        // Only the block's own record, on the channel the frames address it by.
        if (InputChannelImage* input = InputImage(*preset, p.blockType, p.channel))
            CopyCut(input, sizeof *input, data, n);
        return;
    }
    if (p.channel >= kOutputChannels)
        return;
    OutputChannelImage& output = preset->outputs[p.channel];
    CopyCut(&output, sizeof output, data, n);

    if (p.channel != kOutputChannels - 1)
        return;
    if (!wholeBlock)
        Post(WM_ALL_DATA_RECEIVED, static_cast<WPARAM>(p.slot), 0);
    else if (p.slot == 0)
        Post(WM_ALL_DATA_RECEIVED, 0, 0);
    else if (p.slot == 6) // the read-back of stored presets 1..6 ends here
        Post(WM_ALL_PRESETS_RECEIVED, 6, 0);
}

// Block type 10: the effect record of a stored preset (slots 1..20), of an effect preset (slots
// 21..40), or of the working data.
void CKTVCommand::StoreEffect(const BYTE* data, int n)
{
    const ReplyParserState& p = parser_;
    const bool wholeBlock = p.unit == kWholeBlockUnit;
    constexpr int kLastEffectSlot = kFirstEffectPresetSlot + kEffectPresets - 1;
    if (p.slot > kLastEffectSlot)
        return;
    if (wholeBlock && p.slot != 0) {
        if (PresetImage* preset = StoredPresetSlot(p.slot)) {
            CopyCut(&preset->effect, sizeof preset->effect, data, n);
        } else if (EffectPresetRecord* effect = EffectPresetSlot(p.slot)) {
            CopyCut(&effect->effect, sizeof effect->effect, data, n);
            if (p.slot == kLastEffectSlot)
                Post(WM_EFFECT_PRESETS_RECEIVED, static_cast<WPARAM>(kLastEffectSlot), 0);
        }
        return;
    }
    CopyCut(&CurrentPreset.effect, sizeof CurrentPreset.effect, data, n);
    if (p.slot > kStoredPresets && !wholeBlock)
        Post(WM_EFFECT_BLOCK_RECEIVED, static_cast<WPARAM>(p.slot), 0);
}

// Block type 4: device-wide items, stored through the windows the item writes read.
void CKTVCommand::StoreItem(const BYTE* data, int n)
{
    const ReplyParserState& p = parser_;
    switch (p.channel) {
    case Item::Status: {
        if (n < 3)
            return; // too short to say anything about source, volume and mute
        const int volume = SystemBlock[kSysMasterVolume] | (SystemBlock[kSysMasterVolume + 1] << 8);
        if (data[2] != ReportedInputSource)
            Post(WM_DEVICE_SOURCE, data[2], 0);
        else if (data[0] != volume)
            Post(WM_DEVICE_VOLUME, data[0], 0);
        else if (data[1] != SystemBlock[kSysMasterMute])
            Post(WM_DEVICE_MUTE, data[1], 0);
        return;
    }
    case Item::PresetName: {
        PresetImage* preset = PresetOfSlot(p.slot);
        if (!preset)
            return;
        CopyCut(preset->name, kPresetNameFromDevice, data, n);
        preset->name[13] = ' ';
        preset->name[14] = ' ';
        Post(WM_PRESET_NAME_RECEIVED, 0, 0);
        return;
    }
    case Item::Identity:
        // A short identity must not leave an earlier device's text behind it.
        std::memset(DeviceIdentity, 0, sizeof DeviceIdentity);
        CopyCut(DeviceIdentity, sizeof DeviceIdentity, data, n);
        Post(WM_IDENTITY_RECEIVED, 0, 0);
        return;
    default: {
        // Items 64, 144, 145, 149, 150 and 151. Item 151's window runs on into the identity text;
        // that part is the identity item's, so only the settings part is stored.
        const ItemWindow window = SystemItemWindow(p.channel, p.slot);
        if (window.Length() == 0)
            return;
        CopyCut(window.first, window.firstLength, data, n);
        if (p.channel == Item::GlobalLimiter)
            Post(WM_POSITION_RECEIVED, 0, 0);
        return;
    }
    }
}
