/*
 * Reassembles request frames from the output reports the host sends, applies them to an in-memory
 * device image and queues the answers as input reports. ReceiveOutputReport collects bytes until a
 * frame is complete and passes it to Answer, which records it, takes the next scripted fault, and
 * reads or changes memory through ReadData or HandleWrite. Emit then bends the finished answer as
 * the fault asks, and PushReports cuts it into reports. The public members that touch board state
 * lock mutex_, while the private helpers expect it to be held already; the mutex is not recursive,
 * so a helper must not call a public member that locks.
 */
#include "UsbDspBoard.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

constexpr std::uint8_t kSync = 0xA2, kSyncEnd = 0xA3, kEnd = 0xAA;
// Four sync bytes plus ten header bytes, so data starts at index 14 and the check byte follows at
// 14 + n.
constexpr int kHeader = 14;   // sync bytes and header of a request
constexpr int kOverhead = 16; // header, check byte and end byte
constexpr int kMaxRequestData = 4096;

constexpr int kItemStatus = 3, kItemLimiter = 64, kItemName = 134, kItemIdentity = 136, kItemReset = 137;

// Writes to these items of block 4 are kept as a record in firmware_ and change no memory region.
bool FirmwareStep(int item) { return (item >= 176 && item <= 179) || (item >= 224 && item <= 227); }

// Does no bounds check: the caller must make sure that at + count stays within the source.
Bytes Slice(const Bytes& from, std::size_t at, std::size_t count)
{
    return Bytes(from.begin() + static_cast<long>(at), from.begin() + static_cast<long>(at + count));
}

// The limit is room, not the size of the target, so at + room must fit inside it. Data shorter
// than room leaves the remaining bytes as they were.
void CopyInto(Bytes& to, std::size_t at, const Bytes& data, std::size_t room)
{
    const std::size_t n = std::min(data.size(), room);
    std::copy_n(data.begin(), n, to.begin() + static_cast<long>(at));
}

// Covers the half-open range from..to, so passing the index of the check byte as `to` leaves that
// byte out.
std::uint8_t Xor(const Bytes& frame, std::size_t from, std::size_t to)
{
    std::uint8_t x = 0;
    for (std::size_t i = from; i < to; ++i)
        x ^= frame[i];
    return x;
}

} // namespace

// Hashes region and offset with wrapping 32-bit arithmetic and keeps one byte of the result. For
// region 1, offset 0 the sum wraps to 0x24234428, the xor with its own shift gives 0x24230C6E, and
// the byte taken is 0x42. A result of 0 becomes 0x5A, so a zero found in filled memory cannot come
// from the fill.
std::uint8_t UsbDspBoard::Pattern(int region, int offset)
{
    const std::uint32_t h = (static_cast<std::uint32_t>(offset) + 1u) * 0x9E3779B1u +
                            static_cast<std::uint32_t>(region) * 0x85EBCA77u;
    const auto v = static_cast<std::uint8_t>((h ^ (h >> 15)) >> 20);
    return v ? v : 0x5A;
}

Bytes UsbDspBoard::Frame(std::uint8_t type, std::uint8_t slot, std::uint8_t block, std::uint8_t channel,
                         std::uint8_t unit, const Bytes& data, std::uint8_t device)
{
    Bytes f = {kSync, kSync, kSync, kSyncEnd, type, device, slot, block, channel, unit, 0, 0,
               static_cast<std::uint8_t>(data.size() & 0xFF), static_cast<std::uint8_t>(data.size() >> 8)};
    f.insert(f.end(), data.begin(), data.end());
    // The check starts at the type byte and must be added before the end byte, which it does not
    // cover. An empty acknowledgement with zero header fields and device 1 gets 0x64 ^ 0x01 =
    // 0x65.
    f.push_back(Xor(f, 4, f.size()));
    f.push_back(kEnd);
    return f;
}

UsbDspBoard::UsbDspBoard() { Reset(); }

// Rebuilds the memory regions only: recorded requests, firmware steps, scripted faults and queued
// reports survive. It takes no lock because HandleWrite calls it with mutex_ held.
void UsbDspBoard::Reset()
{
    auto fill = [](int region, std::size_t size) {
        Bytes b(size);
        for (std::size_t i = 0; i < size; ++i)
            b[i] = Pattern(region, static_cast<int>(i));
        return b;
    };
    system_ = fill(System, 24);
    aux_ = fill(Aux, 24);
    info_ = fill(Info, 42);
    limiter_ = fill(Limiter, 8);
    status_ = {60, 1, 0, 0, 0, 0, 0, 0}; // as the application's defaults: no difference to report
    presets_.clear();
    for (int slot = 0; slot <= 20; ++slot) {
        // The slot is part of the region number, so the same offset is seeded differently in each
        // preset and a mixed-up slot can show in a comparison.
        presets_.push_back(fill(Preset0 + slot, kPresetBytes));
        // 13 characters and two spaces, as the device keeps its names.
        const std::string name = "BoardPreset" + std::string(1, char('0' + slot / 10)) + char('0' + slot % 10) + "  ";
        std::copy(name.begin(), name.end(), presets_.back().begin());
        // The text fills bytes 0 to 14; this zero closes the 16-byte name field, which would
        // otherwise end in a pattern byte.
        presets_.back()[15] = 0;
    }
    effectPresets_.clear();
    for (int slot = 21; slot <= 40; ++slot)
        effectPresets_.push_back(fill(EffectPreset21 + slot - 21, kEffectPresetBytes));
}

// Preset regions run from 10 to 30 and effect presets from 40 to 59, so the two ranges cannot
// collide. Other unknown numbers give null, which Memory turns into an empty result.
Bytes* UsbDspBoard::RegionBytes(int region)
{
    switch (region) {
    case System: return &system_;
    case Aux: return &aux_;
    case Info: return &info_;
    case Limiter: return &limiter_;
    case Status: return &status_;
    default: break;
    }
    if (region >= Preset0 && region <= Preset0 + 20)
        return &presets_[static_cast<std::size_t>(region - Preset0)];
    if (region >= EffectPreset21 && region < EffectPreset21 + 20)
        return &effectPresets_[static_cast<std::size_t>(region - EffectPreset21)];
    return nullptr;
}

// Test the returned pointer before using *size, since *size may be set even when the channel is
// rejected and null comes back.
std::uint8_t* UsbDspBoard::BlockAt(int slot, int block, int channel, int* size)
{
    if (block == 10 && slot >= 21 && slot <= 40) {
        *size = kEffectBytes;
        // An effect preset holds 16 bytes ahead of its effect record: 16 + 152 = 168, the whole
        // region.
        return effectPresets_[static_cast<std::size_t>(slot - 21)].data() + 16;
    }
    if (slot < 0 || slot > 20)
        return nullptr;
    std::uint8_t* preset = presets_[static_cast<std::size_t>(slot)].data();
    switch (block) {
    case 1:
        *size = kInputBytes;
        return channel == 0 ? preset + kMicAt : nullptr;
    case 2:
        *size = kInputBytes;
        return channel == 2 ? preset + kMusicAt : nullptr;
    case 3:
        *size = kOutputBytes;
        // Twelve outputs fill the preset to its end: channel 11 starts at 408 + 296 * 11 = 3664
        // and ends at 3960.
        return channel < 12 ? preset + kOutputsAt + kOutputBytes * channel : nullptr;
    case 10:
        *size = kEffectBytes;
        return preset + kEffectAt;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- USB side

void UsbDspBoard::ReceiveOutputReport(const std::uint8_t* report, std::size_t size)
{
    std::lock_guard lock{mutex_};
    size = std::min<std::size_t>(size, kReportBytes);
    // Index 0 is the report id and never part of a frame. The parsing state lives in members, so a
    // frame can go on in the next report.
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = report[i];
        if (!open_) {
            // Counts the run instead of matching exactly three, so extra sync bytes ahead of a
            // frame do no harm. Any other byte starts the count again.
            if (b == kSync) {
                ++syncRun_;
            } else if (b == kSyncEnd && syncRun_ >= 3) {
                open_ = true;
                // Stored with exactly four sync bytes however long the run was, which keeps the
                // fixed header offsets below valid.
                incoming_ = {kSync, kSync, kSync, kSyncEnd};
                syncRun_ = 0;
            } else {
                syncRun_ = 0;
            }
            continue;
        }
        incoming_.push_back(b);
        if (incoming_.size() < kHeader)
            continue;
        const int n = incoming_[12] | (incoming_[13] << 8);
        // An oversized length abandons the frame, and the search for a new sync run goes on with
        // the next byte of the same report.
        if (n > kMaxRequestData) {
            open_ = false;
            continue;
        }
        // With n = 296 the frame is 312 bytes long, so at 64 per report it is complete only in the
        // fifth.
        if (incoming_.size() < static_cast<std::size_t>(n + kOverhead))
            continue;
        BoardRequest r;
        r.type = incoming_[4];
        r.device = incoming_[5];
        r.slot = incoming_[6];
        r.block = incoming_[7];
        r.channel = incoming_[8];
        r.unit = incoming_[9];
        r.link = incoming_[10];
        r.data = Slice(incoming_, kHeader, static_cast<std::size_t>(n));
        r.raw = incoming_;
        // A frame with a wrong check or end byte is still passed on; Answer records it and asks
        // for it to be sent again.
        r.checkOk = incoming_[static_cast<std::size_t>(n) + 14] == Xor(incoming_, 4, static_cast<std::size_t>(n) + 14) &&
                    incoming_[static_cast<std::size_t>(n) + 15] == kEnd;
        open_ = false;
        Answer(r);
        break; // the rest of the report is padding
    }
}

std::optional<Bytes> UsbDspBoard::TakeInputReport()
{
    std::lock_guard lock{mutex_};
    if (reports_.empty())
        return std::nullopt;
    Bytes r = std::move(reports_.front());
    reports_.pop_front();
    return r;
}

std::size_t UsbDspBoard::PendingReports() const
{
    std::lock_guard lock{mutex_};
    return reports_.size();
}

void UsbDspBoard::SendUnsolicited(const Bytes& frame, const Bytes& noise)
{
    std::lock_guard lock{mutex_};
    // Goes straight to the report queue, so it uses up no scripted fault and is not affected by
    // one.
    Bytes stream = noise;
    stream.insert(stream.end(), frame.begin(), frame.end());
    PushReports(stream, {}, reports_);
}

void UsbDspBoard::PushReports(const Bytes& stream, const std::vector<int>& split, std::deque<Bytes>& into)
{
    // Split sizes are used first and give unpadded reports; what remains goes out in full 65-byte
    // reports padded with zeros. A 20-byte stream with split {5} becomes a 6-byte report and a
    // 65-byte one carrying the other 15 bytes. A size of 0 or less yields a report holding only
    // the id.
    std::size_t at = 0;
    for (int size : split) {
        if (at >= stream.size())
            return;
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(size, 0)), stream.size() - at);
        Bytes report{0};
        report.insert(report.end(), stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + n));
        into.push_back(std::move(report));
        at += n;
    }
    while (at < stream.size()) {
        Bytes report(kReportBytes, 0);
        const std::size_t n = std::min<std::size_t>(kReportBytes - 1, stream.size() - at);
        std::copy_n(stream.begin() + static_cast<long>(at), n, report.begin() + 1);
        into.push_back(std::move(report));
        at += n;
    }
}

// ---------------------------------------------------------------- answers

void UsbDspBoard::Answer(const BoardRequest& request)
{
    // Recorded before anything is decided, so dropped, damaged and unknown requests appear in
    // Requests() too.
    requests_.push_back(request);
    ReplyFault fault;
    // One fault is used up per request, even when the request turns out to need no answer.
    if (!faults_.empty()) {
        fault = faults_.front();
        faults_.pop_front();
    }
    // Leaves before HandleWrite, so a dropped write does not change the memory either.
    if (fault.drop)
        return;
    Bytes reply;
    // Send-again also skips the write: the data takes effect only when the host repeats the
    // request.
    if (fault.sendAgain || !request.checkOk) {
        reply = Frame(kAgain, request.slot, request.block, request.channel, request.unit, {});
    } else if (request.type == kWrite) {
        HandleWrite(request);
        if (request.block == 4 && FirmwareStep(request.channel) && !firmwareAckEchoes_)
            reply = Frame(kAck, 0, 0, 0, 0, {});
        else
            reply = Frame(kAck, request.slot, request.block, request.channel, request.unit, {});
    } else if (request.type == kRead) {
        Bytes data;
        // A read of an address the board does not know is answered with a plain acknowledgement
        // that carries no data.
        if (ReadData(request, data))
            reply = Frame(kReply, request.slot, request.block, request.channel, request.unit, data);
        else
            reply = Frame(kAck, request.slot, request.block, request.channel, request.unit, {});
    } else {
        return; // not a request
    }
    Emit(std::move(reply), fault);
}

void UsbDspBoard::Emit(Bytes frame, const ReplyFault& fault)
{
    // The order matters: header fields are replaced first, then the data is cut, then the length
    // field is overwritten, and the check byte is computed last. That way a fault in a field
    // arrives in a frame whose check is still right, unless corruptCheck is set too.
    if (fault.type)
        frame[4] = *fault.type;
    if (fault.slot)
        frame[6] = *fault.slot;
    if (fault.block)
        frame[7] = *fault.block;
    if (fault.channel)
        frame[8] = *fault.channel;
    if (fault.dataLength) {
        // Can only shorten. A 112-byte answer cut to 8 is encoded again as a 24-byte frame whose
        // length field says 8.
        const std::size_t n = frame.size() - kOverhead;
        Bytes data = Slice(frame, kHeader, std::min(n, static_cast<std::size_t>(std::max(*fault.dataLength, 0))));
        frame = Frame(frame[4], frame[6], frame[7], frame[8], frame[9], data, frame[5]);
    }
    if (fault.declaredLength) {
        // Only the field changes; the number of bytes sent stays the same.
        frame[12] = static_cast<std::uint8_t>(*fault.declaredLength & 0xFF);
        frame[13] = static_cast<std::uint8_t>((*fault.declaredLength >> 8) & 0xFF);
    }
    frame[frame.size() - 2] = Xor(frame, 4, frame.size() - 2);
    // The xor with a non-zero value guarantees that the byte differs from the right one.
    if (fault.corruptCheck)
        frame[frame.size() - 2] ^= 0x5A;
    if (fault.corruptEnd)
        frame[frame.size() - 1] = 0x55;
    Bytes stream = fault.noise;
    stream.insert(stream.end(), frame.begin(), frame.end());
    PushReports(stream, fault.split, fault.hold ? held_ : reports_);
}

bool UsbDspBoard::ReadData(const BoardRequest& request, Bytes& data)
{
    // In block 4 the channel byte selects an item. The cases return exactly the ranges HandleWrite
    // stores, so a written item reads back the same way; change both together.
    if (request.block == 4) {
        switch (request.channel) {
        case kItemStatus: data = status_; return true;
        case kItemLimiter: data = limiter_; return true;
        case kItemName:
            if (request.slot > 20)
                return false;
            data = Slice(presets_[request.slot], 0, 16);
            return true;
        case kItemIdentity: data.assign(identity_.begin(), identity_.end()); return true;
        case 144: data = Slice(system_, 0, 8); return true;
        case 145: data = Slice(system_, 8, 16); return true;
        case 149: data = Slice(aux_, 0, 16); return true;
        // Overlaps the item before it: bytes 8 to 15 of aux_ belong to both, so a write to one
        // shows in the other.
        case 150: data = Slice(aux_, 8, 16); return true;
        case 151:
            // Joins two regions in one 16-byte answer: the last 8 bytes of aux_, then the first 8
            // of info_.
            data = Slice(aux_, 16, 8);
            data.insert(data.end(), info_.begin(), info_.begin() + 8);
            return true;
        default: return false;
        }
    }
    int size = 0;
    const std::uint8_t* at = BlockAt(request.slot, request.block, request.channel, &size);
    if (!at)
        return false;
    if (request.block == 10)
        size = kEffectFrameBytes; // an effect frame carries the first 96 bytes of the record
    data.assign(at, at + size);
    return true;
}

void UsbDspBoard::HandleWrite(const BoardRequest& request)
{
    const Bytes& d = request.data;
    if (request.block == 4) {
        const int item = request.channel;
        if (FirmwareStep(item)) {
            firmware_.emplace_back(item, d);
            return;
        }
        switch (item) {
        case kItemLimiter: CopyInto(limiter_, 0, d, 8); break;
        case kItemName:
            if (request.slot <= 20)
                CopyInto(presets_[request.slot], 0, d, 16);
            break;
        case kItemReset: {
            const std::string identity = identity_;
            Reset();
            identity_ = identity;
            break;
        }
        case 144: CopyInto(system_, 0, d, 8); break;
        case 145: CopyInto(system_, 8, d, 16); break;
        case 149: CopyInto(aux_, 0, d, 16); break;
        case 150: CopyInto(aux_, 8, d, 16); break;
        case 151:
            CopyInto(aux_, 16, Slice(d, 0, std::min<std::size_t>(d.size(), 8)), 8);
            // Data of 8 bytes or fewer has no part for info_, and slicing from 8 would then reach
            // past its end.
            if (d.size() > 8)
                CopyInto(info_, 0, Slice(d, 8, d.size() - 8), 8);
            break;
        // Status and identity items land here: Answer acknowledges the write, but nothing changes.
        default: break;
        }
        return;
    }
    int size = 0;
    std::uint8_t* at = BlockAt(request.slot, request.block, request.channel, &size);
    if (!at)
        return;
    // Exactly 8 bytes address a single unit. An output block has 296 / 8 = 37 units, and unit 5
    // covers its bytes 40 to 47.
    if (d.size() == 8 && request.unit < size / 8) {
        std::copy(d.begin(), d.end(), at + 8 * request.unit);
        return;
    }
    // Otherwise the data is laid from the start of the block and capped at its size. A 96-byte
    // effect frame leaves the last 56 of the 152 bytes untouched.
    std::copy_n(d.begin(), std::min<std::size_t>(d.size(), static_cast<std::size_t>(size)), at);
}

// ---------------------------------------------------------------- scripting and records

void UsbDspBoard::Script(const ReplyFault& fault, int times)
{
    std::lock_guard lock{mutex_};
    for (int i = 0; i < times; ++i)
        faults_.push_back(fault);
}

std::size_t UsbDspBoard::ScriptedFaults() const
{
    std::lock_guard lock{mutex_};
    return faults_.size();
}

void UsbDspBoard::ReleaseHeld()
{
    std::lock_guard lock{mutex_};
    // Held reports go behind those already queued, so a held answer can arrive after answers to
    // later requests.
    while (!held_.empty()) {
        reports_.push_back(std::move(held_.front()));
        held_.pop_front();
    }
}

void UsbDspBoard::SetFirmwareAckEchoesHeader(bool echo)
{
    std::lock_guard lock{mutex_};
    firmwareAckEchoes_ = echo;
}

void UsbDspBoard::SetIdentity(const std::string& text)
{
    std::lock_guard lock{mutex_};
    identity_ = text;
}

void UsbDspBoard::SetStatus(std::uint8_t volume, std::uint8_t mute, std::uint8_t source)
{
    std::lock_guard lock{mutex_};
    // Only the first three status bytes are set; the other five keep their values.
    status_[0] = volume;
    status_[1] = mute;
    status_[2] = source;
}

Bytes UsbDspBoard::Memory(int region) const
{
    std::lock_guard lock{mutex_};
    // The cast lets a const method share the lookup; the region is only read, and the caller gets
    // a copy made under the lock.
    const Bytes* b = const_cast<UsbDspBoard*>(this)->RegionBytes(region);
    return b ? *b : Bytes{};
}

Bytes UsbDspBoard::PresetBytes(int slot, int offset, int count) const
{
    std::lock_guard lock{mutex_};
    // Slice does not check its range, so a request outside the 3960 bytes must end here with an
    // empty result.
    if (slot < 0 || slot > 20 || offset < 0 || count < 0 || offset + count > kPresetBytes)
        return {};
    return Slice(presets_[static_cast<std::size_t>(slot)], static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

std::vector<BoardRequest> UsbDspBoard::Requests() const
{
    std::lock_guard lock{mutex_};
    return requests_;
}

std::vector<std::pair<int, Bytes>> UsbDspBoard::FirmwareSteps() const
{
    std::lock_guard lock{mutex_};
    return firmware_;
}

} // namespace testsupport
