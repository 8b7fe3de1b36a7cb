/*
 * Builds frames and finds them again in a stream that may arrive in pieces of any size. The reader
 * keeps unread bytes in pending_; take() first drops what comes before a sync, then removes one
 * frame once its full length is there. Call add() and then take() until it returns nothing, since
 * one add() can complete several frames.
 */
#include "SerialFrame.h"

namespace testsupport {

namespace {

constexpr std::uint8_t kSync = 0xA2;
constexpr std::uint8_t kSyncLast = 0xA3;
constexpr std::uint8_t kEnd = 0xAA;
constexpr std::size_t kHeader = 14;
constexpr std::size_t kOverhead = kHeader + 2; // check and end byte

// XOR over the half-open range from..to; the byte at to is left out.
std::uint8_t check(const Bytes& bytes, std::size_t from, std::size_t to)
{
    std::uint8_t x = 0;
    for (std::size_t i = from; i < to; ++i)
        x ^= bytes[i];
    return x;
}

} // namespace

QByteArray toQByteArray(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

Bytes toBytes(const QByteArray& bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

Bytes encodeFrame(std::uint8_t type, std::uint8_t device, std::uint8_t slot, std::uint8_t group, std::uint8_t command,
                  std::uint8_t sub, const Bytes& data)
{
    Bytes out = {kSync,
                 kSync,
                 kSync,
                 kSyncLast,
                 type,
                 device,
                 slot,
                 group,
                 command,
                 sub,
                 0,
                 0,
                 std::uint8_t(data.size() & 0xFF),
                 std::uint8_t(data.size() >> 8)};
    out.insert(out.end(), data.begin(), data.end());
    // Starts at 4 to leave out the sync bytes, and is worked out before the check byte itself is
    // added.
    out.push_back(check(out, 4, out.size()));
    out.push_back(kEnd);
    return out;
}

std::optional<SerialFrame> SerialFrameReader::take()
{
    std::size_t i = 0;
    // Without a sync the search stops three bytes before the end, because those may be the start
    // of a sync whose rest comes with the next add().
    while (
        i + 4 <= pending_.size() &&
        !(pending_[i] == kSync && pending_[i + 1] == kSync && pending_[i + 2] == kSync && pending_[i + 3] == kSyncLast))
        ++i;
    pending_.erase(pending_.begin(), pending_.begin() + long(i));
    if (pending_.size() < kHeader)
        return std::nullopt;
    // Low byte first: 28 01 is 296 data bytes, so the frame is whole at 312 bytes. Until then it
    // stays in pending_ untouched.
    const std::size_t length = pending_[12] | pending_[13] << 8;
    if (pending_.size() < length + kOverhead)
        return std::nullopt;

    SerialFrame f;
    f.raw.assign(pending_.begin(), pending_.begin() + long(length + kOverhead));
    pending_.erase(pending_.begin(), pending_.begin() + long(length + kOverhead));
    f.type = f.raw[4];
    f.device = f.raw[5];
    f.slot = f.raw[6];
    f.group = f.raw[7];
    f.command = f.raw[8];
    f.sub = f.raw[9];
    f.data.assign(f.raw.begin() + kHeader, f.raw.begin() + long(kHeader + length));
    f.sound = check(f.raw, 4, kHeader + length) == f.raw[kHeader + length] && f.raw[kHeader + 1 + length] == kEnd;
    return f;
}

std::vector<SerialFrame> SerialFrameReader::all(const Bytes& bytes)
{
    SerialFrameReader reader;
    reader.add(bytes);
    std::vector<SerialFrame> frames;
    // Stops at the first incomplete frame; its bytes go away with the local reader.
    while (std::optional<SerialFrame> f = reader.take())
        frames.push_back(std::move(*f));
    return frames;
}

} // namespace testsupport
