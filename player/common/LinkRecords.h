#pragma once
// Plain value records that the daemon's objects pass around by value. Most of them are byte images of what
// travels in the data field of device frames; their byte positions are fixed by the boards.
// Text inside records is UTF-16 code units in host order; frames carry them big-endian.

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>

namespace mirrun {

inline constexpr int kOutputChannels = 12;

// The DSP's system block (56 bytes). Byte positions the daemon interprets are named below; the rest are
// carried unchanged.
struct System {
    static constexpr std::size_t kSize = 56;
    static constexpr std::size_t kSource = 0;        // 5 = the player board
    static constexpr std::size_t kVolume = 2;        // 16-bit little-endian master volume
    static constexpr std::size_t kSoundOn = 5;       // 1 = sound on, 0 = muted
    static constexpr std::size_t kPartTwo = 0x18;    // first byte of the part read with command 0x92
    static constexpr std::size_t kPlayMode = 0x20;   // 0..4, larger values count as 4
    static constexpr std::size_t kLanguage = 0x24;   // 0 = Chinese texts, other = English
    static constexpr std::size_t kReReadByte = 0x26; // a change by a panel 0x96 write forces a full re-read
    static constexpr std::size_t kBusy = 0x30;       // DSP busy indicator from the heartbeat reply
    static constexpr std::size_t kStatus = 0x31;     // status byte passed to the front panel

    std::array<quint8, kSize> bytes{};
};

// One output channel's parameter block: 37 units of 8 bytes. The daemon never interprets it.
struct output {
    static constexpr std::size_t kSize = 296;
    static constexpr std::size_t kUnitSize = 8;
    static constexpr std::size_t kUnits = kSize / kUnitSize;

    std::array<quint8, kSize> bytes{};
};

// The player's state that the media library publishes every tick.
struct Heartbeat {
    static constexpr std::size_t kDspSize = 18;

    quint8 state = 0; // no one sets it; it stays 0
    quint8 playmode = 0;
    quint32 track = 0;    // play-list index + 1
    quint32 tracks = 0;   // play-list size
    quint32 position = 0; // whole seconds
    quint32 length = 0;   // whole seconds

    // The 18 bytes of the DSP heartbeat request: the two bytes, then the four values big-endian.
    std::array<quint8, kDspSize> toDspBytes() const;
};

// The current track's display data for the front panel.
struct CurfileInfo {
    static constexpr std::size_t kNameUnits = 256;
    static constexpr std::size_t kTagUnits = 128;
    static constexpr std::size_t kTagFilled = 50;
    static constexpr std::size_t kDeviceUnits = 7;

    quint8 format = 0;
    quint8 rateClass = 0;
    quint8 hifi = 0;
    quint16 nameLength = 0; // units, at most 256
    quint8 albumLength = 0; // units, at most 50
    quint8 artistLength = 0;
    std::array<quint16, kNameUnits> name{};
    std::array<quint16, kTagUnits> album{};
    std::array<quint16, kTagUnits> artist{};
    std::array<quint16, kDeviceUnits> deviceName{};
};

// The current track's file information as the DSP takes it (group 5, command 0x80): lengths in bytes.
struct DspFileInfo {
    static constexpr std::size_t kNameUnits = 128;
    static constexpr std::size_t kTagUnits = 64;
    static constexpr quint8 kMaxNameBytes = 128;
    static constexpr quint8 kMaxTagBytes = 64;

    quint8 format = 0;
    quint8 rateClass = 0;
    quint8 hifi = 0;
    quint8 nameBytes = 0;   // at most 128
    quint8 albumBytes = 0;  // at most 64
    quint8 artistBytes = 0; // at most 64
    std::array<quint16, kNameUnits> name{};
    std::array<quint16, kTagUnits> album{};
    std::array<quint16, kTagUnits> artist{};

    // Cuts each text to what the DSP form holds.
    static DspFileInfo fromCurfileInfo(const CurfileInfo& info);
};

// The resume position that the DSP keeps for the player (group 5, commands 0xA2 and 0xA3).
struct PlayFileinfo {
    static constexpr std::size_t kIdUnits = 128;
    static constexpr quint8 kMaxIdBytes = 254;
    static constexpr std::size_t kPathUnits = 255;
    static constexpr quint16 kMaxPathBytes = 510;

    quint8 minute = 0;
    quint8 idLength = 0; // bytes: twice the units, at most 254
    std::array<quint16, kIdUnits> id{};
    quint16 pathLength = 0; // bytes: twice the units, at most 510
    std::array<quint16, kPathUnits> path{};

    QString idText() const;
    QString pathText() const;
    // Stores the texts, cut to what the record holds.
    void setTexts(const QString& device, const QString& file);
};

// 64 bytes of display data returned with every DSP heartbeat reply; passed to the front panel unread.
struct TftdataBuf {
    static constexpr std::size_t kSize = 64;
    std::array<quint8, kSize> bytes{};
};

// 8 bytes of DSP board facts (reply to group 4, command 0x94).
struct McuSundry {
    static constexpr std::size_t kSize = 8;
    static constexpr std::size_t kChannelCount = 0;
    std::array<quint8, kSize> bytes{};

    // The number of output channels the start-up read covers, limited to the blocks the daemon holds.
    int channelCount() const { return qMin<int>(bytes[kChannelCount], kOutputChannels); }
};

// One 48-byte packet of front-panel firmware in the firmware relay, carried unchanged.
struct LcdUpgradeBuf {
    static constexpr std::size_t kSize = 48;
    std::array<quint8, kSize> bytes{};
};

// 8 bytes written by the front panel with group 4, command 0x99; bytes 0 and 1 go on to the DSP.
struct Controlstructure {
    static constexpr std::size_t kSize = 8;
    std::array<quint8, kSize> bytes{};
};

// One queued DSP request. The data are not held here: they are taken from the DSP link's mirror when the
// entry is sent. The length is 16 bits wide, as in the frame itself, so a long resume path is carried whole.
struct SendQueue {
    quint8 type = 0;
    quint8 device = 1;
    quint8 slot = 0;
    quint8 group = 0;
    quint8 command = 0;
    quint8 sub = 0;
    quint16 length = 0;

    bool operator==(const SendQueue&) const = default;
};

// The resume data that the application object keeps until the media library exists.
struct PlayerInit {
    quint32 minute = 0;
    QString path;
    QString device;
};

// Registers the records with Qt's meta-type system under their plain and their qualified names, so queued
// connections and signal spies take them as signal signatures spell them. Call once.
void registerLinkRecords();

} // namespace mirrun

Q_DECLARE_METATYPE(mirrun::System)
Q_DECLARE_METATYPE(mirrun::output)
Q_DECLARE_METATYPE(mirrun::Heartbeat)
Q_DECLARE_METATYPE(mirrun::CurfileInfo)
Q_DECLARE_METATYPE(mirrun::PlayFileinfo)
Q_DECLARE_METATYPE(mirrun::TftdataBuf)
Q_DECLARE_METATYPE(mirrun::McuSundry)
Q_DECLARE_METATYPE(mirrun::LcdUpgradeBuf)
Q_DECLARE_METATYPE(mirrun::Controlstructure)
Q_DECLARE_METATYPE(mirrun::SendQueue)
Q_DECLARE_METATYPE(mirrun::PlayerInit)
