#pragma once
// The device frame as the daemon uses it on both serial links:
//   0..3 sync A2 A2 A2 A3 | 4 type | 5 device | 6 preset slot | 7 group | 8 command | 9 sub-item
//   | 10..11 unused | 12..13 data length, little-endian | data | XOR of bytes 4..13 and the data | AA

#include <QtGlobal>

#include <cstddef>

namespace mirrun::frame {

inline constexpr quint8 kSync = 0xA2;
inline constexpr quint8 kSyncLast = 0xA3;
inline constexpr quint8 kEnd = 0xAA;

inline constexpr quint8 kWrite = 0xB3;
inline constexpr quint8 kRead = 0xB4;
inline constexpr quint8 kAck = 0x64;
inline constexpr quint8 kReply = 0x66;

inline constexpr quint8 kDeviceNumber = 1; // the only device number the daemon sends and accepts
inline constexpr quint8 kWholeBlock = 0xAB;

inline constexpr quint8 kGroupOutput = 3;
inline constexpr quint8 kGroupSystem = 4;
inline constexpr quint8 kGroupPlayer = 5;
inline constexpr quint8 kGroupBrowser = 8;

// Byte positions within a frame.
inline constexpr std::size_t kType = 4;
inline constexpr std::size_t kDevice = 5;
inline constexpr std::size_t kSlot = 6;
inline constexpr std::size_t kGroup = 7;
inline constexpr std::size_t kCommand = 8;
inline constexpr std::size_t kSub = 9;
inline constexpr std::size_t kLength = 12;
inline constexpr std::size_t kData = 14;

inline constexpr std::size_t kOverhead = 16;         // sync, header, check byte and end byte
inline constexpr std::size_t kMaxSendData = 2048;    // transmit buffer room
inline constexpr std::size_t kMaxReceiveData = 2046; // receive room after the header, less check and end

} // namespace mirrun::frame
