#pragma once
// UTF-16 code units on the wire: every frame carries them big-endian (high byte first), whichever link
// it goes to; records hold them in host order.

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

namespace mirrun {

// A copy of count bytes, as frame data.
inline QByteArray bytesOf(const quint8* from, std::size_t count)
{
    return QByteArray(reinterpret_cast<const char*>(from), int(count));
}

inline void appendUnitsBigEndian(QByteArray& out, const quint16* units, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        out.append(char(units[i] >> 8));
        out.append(char(units[i] & 0xFF));
    }
}

// Reads count big-endian units from bytes; the caller has checked that 2 x count bytes are there.
inline void readUnitsBigEndian(const quint8* bytes, std::size_t count, quint16* units)
{
    for (std::size_t i = 0; i < count; ++i)
        units[i] = quint16(bytes[2 * i] << 8 | bytes[2 * i + 1]);
}

} // namespace mirrun
