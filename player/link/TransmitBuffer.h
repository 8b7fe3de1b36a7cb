#pragma once
// A link's transmit buffer: room for one frame with up to 2048 data bytes. The sender sets the header bytes
// and the data; finish() adds sync, check byte and end byte. Header bytes a sender leaves alone keep the value
// of the previous frame built in the same buffer (a panel acknowledgement keeps the previous group, command
// and sub-item); bytes 10 and 11 stay 0.

#include "FrameFormat.h"

#include <QByteArray>

#include <array>

namespace mirrun {

class TransmitBuffer {
public:
    void setType(quint8 v) { bytes_[frame::kType] = v; }
    void setDevice(quint8 v) { bytes_[frame::kDevice] = v; }
    void setSlot(quint8 v) { bytes_[frame::kSlot] = v; }
    void setGroup(quint8 v) { bytes_[frame::kGroup] = v; }
    void setCommand(quint8 v) { bytes_[frame::kCommand] = v; }
    void setSub(quint8 v) { bytes_[frame::kSub] = v; }

    // Sets the data length; a length beyond the buffer is refused and leaves the length unchanged.
    bool setLength(std::size_t length);
    // Copies the data and sets the length; more than the buffer holds is refused and changes nothing.
    bool setData(const quint8* data, std::size_t length);
    bool setData(const QByteArray& data);

    quint16 length() const;
    quint8* data() { return bytes_.data() + frame::kData; }
    quint8 byte(std::size_t i) const { return bytes_.at(i); }

    // Completes the frame and returns its length + 16 bytes.
    QByteArray finish();

private:
    std::array<quint8, frame::kMaxSendData + frame::kOverhead> bytes_{};
};

} // namespace mirrun
