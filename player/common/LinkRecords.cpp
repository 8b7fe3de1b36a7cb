/*
 * Converts the link records between their stored form and the form a caller or device frame needs.
 * Heartbeat becomes 18 request bytes, CurfileInfo is cut down to the smaller DspFileInfo, and
 * PlayFileinfo turns its fixed UTF-16 arrays into QString and back. The text copies share
 * copyUnits, which cuts a text to the record, and the callers store the copied count doubled, as
 * bytes. registerLinkRecords belongs before the first queued connection that carries one of these
 * records.
 */
#include "LinkRecords.h"

#include <algorithm>

namespace mirrun {

namespace {

// Most significant byte first, whatever the host order: 300 is stored as 0, 0, 1, 44.
void putBigEndian32(quint8* at, quint32 value)
{
    at[0] = quint8(value >> 24);
    at[1] = quint8(value >> 16);
    at[2] = quint8(value >> 8);
    at[3] = quint8(value);
}

// Copies at most limit units and returns how many were copied.
template <std::size_t N>
std::size_t copyUnits(const quint16* from, std::size_t count, std::array<quint16, N>& to, std::size_t limit)
{
    // N guards the target array even if a caller passes a larger limit.
    const std::size_t n = std::min({count, limit, N});
    std::copy_n(from, n, to.begin());
    return n;
}

} // namespace

std::array<quint8, Heartbeat::kDspSize> Heartbeat::toDspBytes() const
{
    std::array<quint8, kDspSize> out{};
    out[0] = state;
    out[1] = playmode;
    putBigEndian32(&out[2], track);
    putBigEndian32(&out[6], tracks);
    putBigEndian32(&out[10], position);
    putBigEndian32(&out[14], length);
    return out;
}

// The lengths change from units to bytes here. A 200-unit name is cut to 128 / 2 = 64 units and
// nameBytes becomes 128; a 50-unit album is cut to 32 units and 64 bytes.
DspFileInfo DspFileInfo::fromCurfileInfo(const CurfileInfo& info)
{
    DspFileInfo out;
    out.format = info.format;
    out.rateClass = info.rateClass;
    out.hifi = info.hifi;
    out.nameBytes = quint8(2 * copyUnits(info.name.data(), info.nameLength, out.name, kMaxNameBytes / 2));
    out.albumBytes = quint8(2 * copyUnits(info.album.data(), info.albumLength, out.album, kMaxTagBytes / 2));
    out.artistBytes = quint8(2 * copyUnits(info.artist.data(), info.artistLength, out.artist, kMaxTagBytes / 2));
    return out;
}

QString PlayFileinfo::idText() const
{
    return QString::fromUtf16(id.data(), std::min<int>(idLength / 2, kIdUnits));
}

QString PlayFileinfo::pathText() const
{
    return QString::fromUtf16(path.data(), std::min<int>(pathLength / 2, kPathUnits));
}

void PlayFileinfo::setTexts(const QString& device, const QString& file)
{
    // Cleared first so that a shorter text leaves no units of the previous one behind it. The
    // identifier takes at most 127 units, because 254 is the largest even length that a byte can
    // hold.
    id.fill(0);
    path.fill(0);
    idLength = quint8(2 * copyUnits(device.utf16(), device.size(), id, kMaxIdBytes / 2));
    pathLength = quint16(2 * copyUnits(file.utf16(), file.size(), path, kMaxPathBytes / 2));
}

void registerLinkRecords()
{
    qRegisterMetaType<System>();
    qRegisterMetaType<System>("System");
    qRegisterMetaType<output>();
    qRegisterMetaType<output>("output");
    qRegisterMetaType<Heartbeat>();
    qRegisterMetaType<Heartbeat>("Heartbeat");
    qRegisterMetaType<CurfileInfo>();
    qRegisterMetaType<CurfileInfo>("CurfileInfo");
    qRegisterMetaType<PlayFileinfo>();
    qRegisterMetaType<PlayFileinfo>("PlayFileinfo");
    qRegisterMetaType<TftdataBuf>();
    qRegisterMetaType<TftdataBuf>("TftdataBuf");
    qRegisterMetaType<McuSundry>();
    qRegisterMetaType<McuSundry>("McuSundry");
    qRegisterMetaType<LcdUpgradeBuf>();
    qRegisterMetaType<LcdUpgradeBuf>("LcdUpgradeBuf");
    qRegisterMetaType<Controlstructure>();
    qRegisterMetaType<Controlstructure>("Controlstructure");
    qRegisterMetaType<SendQueue>();
    qRegisterMetaType<SendQueue>("SendQueue");
    qRegisterMetaType<PlayerInit>();
    qRegisterMetaType<PlayerInit>("PlayerInit");
}

} // namespace mirrun
