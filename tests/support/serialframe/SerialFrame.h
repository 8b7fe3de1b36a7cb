#pragma once
// The serial frame codec of the simulated boards, written apart from the daemon's so a mistake cannot hide
// on both sides. Both links use one frame form: sync A2 A2 A2 A3, type, device, slot, group, command,
// sub-item, two zero bytes, the data length (16 bits, low byte first), the data, an XOR check over type ..
// the end of the data, and the end byte AA.

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace testsupport {

using Bytes = std::vector<unsigned char>;

// The byte-array helpers of the daemon's tests.
QByteArray toQByteArray(const Bytes& bytes);
Bytes toBytes(const QByteArray& bytes);

struct SerialFrame {
    std::uint8_t type = 0;
    std::uint8_t device = 0;
    std::uint8_t slot = 0;
    std::uint8_t group = 0;
    std::uint8_t command = 0;
    std::uint8_t sub = 0;
    Bytes data;
    Bytes raw;          // the whole frame as it arrived
    bool sound = false; // check byte and end byte as they should be
};

Bytes encodeFrame(std::uint8_t type, std::uint8_t device, std::uint8_t slot, std::uint8_t group, std::uint8_t command,
                  std::uint8_t sub, const Bytes& data);

// Gathers frames from a byte stream; bytes before a sync are skipped. A frame whose check or end byte is
// wrong is still taken whole (its length says where it ends), with `sound` false.
class SerialFrameReader {
public:
    void add(const Bytes& bytes) { pending_.insert(pending_.end(), bytes.begin(), bytes.end()); }
    std::optional<SerialFrame> take();
    // Every whole frame in bytes.
    static std::vector<SerialFrame> all(const Bytes& bytes);

private:
    Bytes pending_;
};

} // namespace testsupport
