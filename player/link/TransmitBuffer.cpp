/*
 * Builds a frame in one reusable array: setters fill in header and data, and finish() seals and
 * copies it. Because finish() computes the check byte, it must come after every other change.
 */
#include "TransmitBuffer.h"

#include <algorithm>

namespace mirrun {

bool TransmitBuffer::setLength(std::size_t length)
{
    if (length > frame::kMaxSendData)
        return false;
    // Low byte first: a length of 300 (0x012C) is stored as 2C 01.
    bytes_[frame::kLength] = quint8(length & 0xFF);
    bytes_[frame::kLength + 1] = quint8(length >> 8);
    return true;
}

bool TransmitBuffer::setData(const quint8* data, std::size_t length)
{
    if (!setLength(length))
        return false;
    std::copy_n(data, length, bytes_.begin() + frame::kData);
    return true;
}

bool TransmitBuffer::setData(const QByteArray& data)
{
    return setData(reinterpret_cast<const quint8*>(data.constData()), std::size_t(data.size()));
}

quint16 TransmitBuffer::length() const
{
    return quint16(bytes_[frame::kLength] | bytes_[frame::kLength + 1] << 8);
}

QByteArray TransmitBuffer::finish()
{
    const std::size_t n = length();
    bytes_[0] = bytes_[1] = bytes_[2] = frame::kSync;
    bytes_[3] = frame::kSyncLast;
    // XOR from the type byte to the last data byte; the sync bytes are left out.
    quint8 check = 0;
    for (std::size_t i = frame::kType; i < frame::kData + n; ++i)
        check ^= bytes_[i];
    bytes_[frame::kData + n] = check;
    bytes_[frame::kData + n + 1] = frame::kEnd;
    return QByteArray(reinterpret_cast<const char*>(bytes_.data()), int(n + frame::kOverhead));
}

} // namespace mirrun
