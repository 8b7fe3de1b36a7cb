// The device frame format and the builders that turn the parameter image into request frames.
//
// Frame: A2 A2 A2 A3, type, device number, slot, block type, channel or item, unit, link flag, 0,
// 16-bit data length n, n data bytes, XOR of bytes 4 .. 13 + n, AA. A frame is n + 16 bytes.
//
// Every builder makes its frame in a buffer of its own (builders run on the user-interface thread
// and the link worker alike) and returns it in a new CSendData that the caller owns until it queues
// it. A builder refuses what would address outside the image (a block type, channel, unit, slot or
// item it does not know) by returning null; callers treat null as nothing to send.
#pragma once

#include "SendData.h"
#include "WinTypes.h"

namespace FrameType {
constexpr BYTE Write = 0xB3;
constexpr BYTE Read = 0xB4;
constexpr BYTE Acknowledge = 0x64;
constexpr BYTE SendAgain = 0x65;
constexpr BYTE Reply = 0x66;
} // namespace FrameType

namespace BlockType {
constexpr int Mic = 1;
constexpr int Music = 2;
constexpr int Output = 3;
constexpr int System = 4;
constexpr int StatusRead = 7; // builder argument only: the device-status read
constexpr int Effect = 10;
} // namespace BlockType

// Header byte positions.
constexpr int kFrameType = 4;
constexpr int kFrameDevice = 5;
constexpr int kFrameSlot = 6;
constexpr int kFrameBlock = 7;
constexpr int kFrameChannel = 8;
constexpr int kFrameUnit = 9;
constexpr int kFrameLink = 10;
constexpr int kFrameLength = 12;
constexpr int kFrameHeaderBytes = 14;
constexpr int kFrameOverhead = 16;
constexpr int kFrameMaxData = 302;
constexpr BYTE kFrameSync[4] = {0xA2, 0xA2, 0xA2, 0xA3};
constexpr BYTE kFrameEnd = 0xAA;
constexpr BYTE kWholeBlockUnit = 0xAB;
constexpr int kMicInputIndex = 0;
constexpr int kMusicInputIndex = 2;

// Items of block type 4.
namespace Item {
constexpr int Status = 3;
constexpr int GlobalLimiter = 64;
constexpr int PresetName = 134;
constexpr int Identity = 136;
constexpr int FactoryReset = 137;
constexpr int SystemLow = 144;
constexpr int SystemHigh = 145;
constexpr int Aux0 = 149;
constexpr int Aux8 = 150;
constexpr int Aux16 = 151;
} // namespace Item

// XOR of frame bytes 4 .. length - 3 (type byte through the last data byte).
BYTE FrameCheckByte(const BYTE* frame, int length);

// Seals a frame whose header bytes 4..13 and data are in buffer: writes the sync bytes, the check
// byte at length - 2 and AA at length - 1. Refuses (FALSE, nothing written) a null buffer or a
// length that is not the header's data length + 16.
BOOL FinishFrame(BYTE* buffer, int length);

// A new send object holding an unsealed frame of dataLength zero data bytes with its header
// written; fill the data at FrameData and seal it with FinishFrame. Null when dataLength is
// outside 0..kFrameMaxData.
CSendData* NewFrame(BYTE type, int slot, int blockType, int channel, int unit, int linkFlag, int dataLength);
inline BYTE* FrameData(CSendData* frame) { return frame->GetBuffer() + kFrameHeaderBytes; }

// One 8-byte unit of a block of the working data; block type 7 is the device-status read.
CSendData* BuildItemFrame(int blockType, int channel, int unit);
// A whole block of slot 0..20, taken from the working data (fromCurrent) or from stored preset
// slot (1..20). A music block written into a stored slot from the working data first marks byte
// 75 of the working music image. fromStored has no effect.
CSendData* BuildBlockFrame(int slot, int blockType, int channel, BOOL fromCurrent, BOOL fromStored);
// Read request for a whole block. The unit byte, echoed by the reply, is 0 (into the working data)
// when intoCurrent is set and slot is not 0, else AB (into the slot's own copy).
CSendData* BuildBlockRequest(int slot, int blockType, int channel, BOOL intoCurrent, BOOL fromStored);
// Read request for a device-wide item; value is not used.
CSendData* BuildSystemRequest(int item, int slot, int value);
// Write of a device-wide item of the item table; item 134 takes the name of preset slot 0..20.
CSendData* BuildSystemFrame(int item, int slot);

// The input record of a preset that block type 1 or 2 on channel addresses: the microphone on
// channel 0, the music input on channel 2; null for any other (a channel that would reach another
// block's record).
struct InputChannelImage;
struct PresetImage;
InputChannelImage* InputImage(PresetImage& preset, int blockType, int channel);

// Whether another output channel shares channel's link group.
BOOL IsLinkedDuplicate(int channel);

// Where the data of an item lie in the image: up to two pieces, as item 151 runs from
// AuxSettingsBlock into DeviceInfo. Empty (length 0) for items without image bytes or a slot out
// of range. The reply parser stores replies through the same windows the builders read.
struct ItemWindow {
    BYTE* first = nullptr;
    int firstLength = 0;
    BYTE* second = nullptr;
    int secondLength = 0;
    int Length() const { return firstLength + secondLength; }
};
ItemWindow SystemItemWindow(int item, int slot);
