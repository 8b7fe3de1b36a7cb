#pragma once
// Commands of group 4 (system items) that both serial links carry, and where a system-part write sits in
// the system block.

#include <QtGlobal>

#include <cstddef>
#include <optional>

namespace mirrun::command {

inline constexpr quint8 kSystemOne = 0x90; // System bytes 0..7 written; read from byte 0
inline constexpr quint8 kSystemTwo = 0x92; // System read from byte 0x18
inline constexpr quint8 kBtCommand = 0x93;
inline constexpr quint8 kFacts = 0x94;
inline constexpr quint8 kSystemX95 = 0x95; // System bytes 0x18..
inline constexpr quint8 kPlayMode = 0x96;  // System bytes 0x20..
inline constexpr quint8 kSystemX97 = 0x97; // System bytes 0x28..
inline constexpr quint8 kFangControl = 0x99;

// The front panel's firmware relay: what the DSP sends on, and the panel's acknowledgements passed back.
inline constexpr quint8 kRelayApply = 0xE0;
inline constexpr quint8 kRelayStart = 0xE1;
inline constexpr quint8 kRelayData = 0xE2;
inline constexpr quint8 kRelayEnd = 0xE3;
inline constexpr quint8 kRelayApplyAck = 0xE5;
inline constexpr quint8 kRelayStartAck = 0xE6;
inline constexpr quint8 kRelayDataAck = 0xE7;
inline constexpr quint8 kRelayEndAck = 0xE8;

// The first System byte of a system-part write (0x90, 0x95, 0x96, 0x97); nothing for other commands.
inline std::optional<std::size_t> systemPartOffset(quint8 command)
{
    switch (command) {
    case kSystemOne:
        return 0;
    case kSystemX95:
        return 0x18;
    case kPlayMode:
        return 0x20;
    case kSystemX97:
        return 0x28;
    default:
        return std::nullopt;
    }
}

} // namespace mirrun::command
