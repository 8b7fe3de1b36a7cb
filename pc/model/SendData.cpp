/*
 * Owns a frame's bytes and cuts them into USB reports, with the send position remembering how much
 * has gone out.
 */
#include "SendData.h"

#include <algorithm>
#include <cstring>

BYTE HidOutputReport[kHidReportBytes] = {};

void CSendData::SetBuffer(BYTE* buffer)
{
    // Setting the buffer already held must not free it, or the frame would point to released
    // memory.
    if (buffer != buffer_)
        delete[] buffer_;
    buffer_ = buffer;
}

void CSendData::SetLength(int length)
{
    length_ = std::max(length, 0);
    sendPosition_ = std::min(sendPosition_, length_);
}

int CSendData::NextReportChunk(BYTE* report)
{
    if (sendPosition_ >= length_ || !buffer_)
        return 0;
    std::memset(report, 0, kHidReportBytes);
    // A 100-byte frame goes out as 64 bytes, then 36 with the rest of the report zero.
    const int n = std::min(kHidReportData, length_ - sendPosition_);
    std::memcpy(report + 1, buffer_ + sendPosition_, static_cast<std::size_t>(n));
    sendPosition_ += n;
    return 1;
}
