/*
 * Turns pieces of the parameter image into sealed device frames, and maps block, channel and item
 * numbers to the image bytes they address. The builders find the source bytes or refuse, then go
 * through SealedFrame, which ReadRequest uses as well. There NewFrame allocates a zeroed frame and
 * writes its header, the data are copied in, and FinishFrame closes it. That order matters because
 * the check byte covers both header and data. Data are copied while the frame is built, so a later
 * change of the image does not reach a frame made earlier.
 */
#include "FrameBuilder.h"

#include "ParameterImage.h"

#include <cstring>
#include <memory>

namespace {

bool IsByte(int v) { return v >= 0 && v <= 0xFF; }

// Builds a frame of the given data into its own buffer and seals it.
CSendData* SealedFrame(BYTE type, int slot, int blockType, int channel, int unit, int linkFlag,
                       const BYTE* data, int dataLength)
{
    std::unique_ptr<CSendData> frame(NewFrame(type, slot, blockType, channel, unit, linkFlag, dataLength));
    if (!frame)
        return nullptr;
    // With null data the bytes stay as NewFrame zeroed them, which is how a read request gets its
    // eight zeros.
    if (data && dataLength > 0)
        std::memcpy(FrameData(frame.get()), data, static_cast<std::size_t>(dataLength));
    FinishFrame(frame->GetBuffer(), frame->GetLength());
    return frame.release();
}

// A read request: eight zero data bytes.
CSendData* ReadRequest(int slot, int blockType, int channel, int unit)
{
    // NewFrame narrows these values to one byte without checking. Unchecked, slot 256 would go out
    // as slot 0, which addresses the working data.
    if (!IsByte(slot) || !IsByte(blockType) || !IsByte(channel))
        return nullptr;
    return SealedFrame(FrameType::Read, slot, blockType, channel, unit, 0, nullptr, 8);
}

// Units 0 to 30, 32 and 33 carry the link flag; unit 31 falls between the two ranges and goes out
// with flag 0.
bool LinkFlagUnit(int unit) { return (unit >= 0 && unit <= 30) || unit == 32 || unit == 33; }

} // namespace

// Returns a pointer into the preset itself, not a copy, so what a caller writes through it changes
// the image. Type and channel must match as a pair: type 2 on channel 0 gives null.
InputChannelImage* InputImage(PresetImage& preset, int blockType, int channel)
{
    if (blockType == BlockType::Mic && channel == kMicInputIndex)
        return &preset.mic;
    if (blockType == BlockType::Music && channel == kMusicInputIndex)
        return &preset.music;
    return nullptr;
}

BYTE FrameCheckByte(const BYTE* frame, int length)
{
    BYTE x = 0;
    // With 8 data bytes the length is 24, so the loop covers bytes 4 to 21; the check byte goes to
    // 22 and the end mark to 23. The sync bytes are left out.
    for (int i = kFrameType; i <= length - 3; ++i)
        x ^= frame[i];
    return x;
}

BOOL FinishFrame(BYTE* buffer, int length)
{
    if (!buffer || length < kFrameOverhead)
        return FALSE;
    // The length is read low byte first as a signed 16-bit number. A header length of 8 needs a
    // buffer length of 24; any other length is refused before a byte is written.
    const int n = static_cast<SHORT>(buffer[kFrameLength] | (buffer[kFrameLength + 1] << 8));
    if (n + kFrameOverhead != length)
        return FALSE;
    std::memcpy(buffer, kFrameSync, sizeof kFrameSync);
    buffer[length - 2] = FrameCheckByte(buffer, length);
    buffer[length - 1] = kFrameEnd;
    return TRUE;
}

CSendData* NewFrame(BYTE type, int slot, int blockType, int channel, int unit, int linkFlag, int dataLength)
{
    if (dataLength < 0 || dataLength > kFrameMaxData)
        return nullptr;
    const int length = dataLength + kFrameOverhead;
    // The trailing parentheses zero the whole buffer. Data that nobody fills, and the check and
    // end bytes until sealing, are therefore 0.
    auto* buffer = new BYTE[static_cast<std::size_t>(length)]();
    std::memcpy(buffer, kFrameSync, sizeof kFrameSync);
    buffer[kFrameType] = type;
    buffer[kFrameDevice] = LOBYTE(static_cast<DWORD>(DeviceId));
    buffer[kFrameSlot] = static_cast<BYTE>(slot);
    buffer[kFrameBlock] = static_cast<BYTE>(blockType);
    buffer[kFrameChannel] = static_cast<BYTE>(channel);
    buffer[kFrameUnit] = static_cast<BYTE>(unit);
    buffer[kFrameLink] = static_cast<BYTE>(linkFlag);
    buffer[11] = 0;
    buffer[kFrameLength] = LOBYTE(dataLength);
    buffer[kFrameLength + 1] = HIBYTE(dataLength);
    auto* frame = new CSendData;
    frame->SetBuffer(buffer);
    frame->SetLength(length);
    return frame;
}

BOOL IsLinkedDuplicate(int channel)
{
    if (channel < 0 || channel >= kOutputChannels)
        return FALSE;
    // The test is symmetric: if channels 0 and 1 share a group id, both give TRUE, so neither
    // counts as the original. A channel alone in its group gives FALSE.
    for (int i = 0; i < kOutputChannels; ++i)
        if (i != channel && LinkGroupIds[i] == LinkGroupIds[channel])
            return TRUE;
    return FALSE;
}

CSendData* BuildItemFrame(int blockType, int channel, int unit)
{
    // Type 7 never reaches the wire: it becomes a read of item 3 of block type 4, and channel and
    // unit are ignored.
    if (blockType == BlockType::StatusRead)
        return ReadRequest(0, BlockType::System, Item::Status, 0);

    const BYTE* data = nullptr;
    int link = 0;
    if (blockType == BlockType::Output) {
        if (channel < 0 || channel >= kOutputChannels)
            return nullptr;
        data = OutputUnit(CurrentPreset.outputs[channel], unit);
        // The link state is looked up for each frame, so it follows LinkGroupIds as they are at
        // this moment. Input blocks keep flag 0.
        link = LinkFlagUnit(unit) ? IsLinkedDuplicate(channel) : 0;
    } else if (InputChannelImage* input = InputImage(CurrentPreset, blockType, channel)) {
        data = InputUnit(*input, unit);
    }
    if (!data)
        return nullptr;
    return SealedFrame(FrameType::Write, 0, blockType, channel, unit, link, data, kUnitBytes);
}

CSendData* BuildBlockFrame(int slot, int blockType, int channel, BOOL fromCurrent, BOOL /*fromStored*/)
{
    if (slot < 0 || slot > kStoredPresets)
        return nullptr;
    // The source and the slot in the header are independent: with fromCurrent and slot 5, the
    // working data are written into the device's slot 5.
    PresetImage* source = fromCurrent ? &CurrentPreset : StoredPresetSlot(slot);
    if (!source)
        return nullptr;

    if (blockType == BlockType::Output) {
        if (channel < 0 || channel >= kOutputChannels)
            return nullptr;
        return SealedFrame(FrameType::Write, slot, blockType, channel, 0, IsLinkedDuplicate(channel),
                           reinterpret_cast<const BYTE*>(&source->outputs[channel]), sizeof(OutputChannelImage));
    }
    InputChannelImage* input = InputImage(*source, blockType, channel);
    if (!input)
        return nullptr;
    // The device keeps this mark with a music block stored from the working data.
    if (blockType == BlockType::Music && fromCurrent && slot != 0)
        input->values[kMusicStoredFlagByte - sizeof input->bands] = 1;
    return SealedFrame(FrameType::Write, slot, blockType, channel, 0, 0, reinterpret_cast<const BYTE*>(input),
                       sizeof(InputChannelImage));
}

CSendData* BuildBlockRequest(int slot, int blockType, int channel, BOOL intoCurrent, BOOL /*fromStored*/)
{
    return ReadRequest(slot, blockType, channel, intoCurrent && slot != 0 ? 0 : kWholeBlockUnit);
}

CSendData* BuildSystemRequest(int item, int slot, int /*value*/)
{
    return ReadRequest(slot, BlockType::System, item, 0);
}

ItemWindow SystemItemWindow(int item, int slot)
{
    switch (item) {
    case Item::GlobalLimiter: return {GlobalLimiterBlock, 8};
    case Item::SystemLow: return {SystemBlock, 8};
    case Item::SystemHigh: return {SystemBlock + 8, 16};
    // This window and the next overlap: bytes 8 to 15 of AuxSettingsBlock belong to both items.
    case Item::Aux0: return {AuxSettingsBlock, 16};
    case Item::Aux8: return {AuxSettingsBlock + 8, 16};
    case Item::Aux16:
        return {AuxSettingsBlock + 16, 8, reinterpret_cast<BYTE*>(DeviceIdentity), 8};
    case Item::PresetName:
        if (PresetImage* preset = PresetOfSlot(slot))
            return {reinterpret_cast<BYTE*>(preset->name), 15};
        return {};
    default: return {};
    }
}

CSendData* BuildSystemFrame(int item, int slot)
{
    if (!IsByte(slot))
        return nullptr;
    // The zeroed 16 bytes hold the largest window and also supply the zero after a preset name.
    BYTE data[16] = {};
    int length = 0;
    // The reset has no bytes in the image, so SystemItemWindow would return an empty window and
    // the frame would be refused; it is handled first.
    if (item == Item::FactoryReset) {
        length = 7; // seven zero bytes
    } else {
        const ItemWindow w = SystemItemWindow(item, slot);
        if (w.Length() == 0)
            return nullptr;
        std::memcpy(data, w.first, static_cast<std::size_t>(w.firstLength));
        if (w.second)
            std::memcpy(data + w.firstLength, w.second, static_cast<std::size_t>(w.secondLength));
        length = w.Length();
        if (item == Item::PresetName)
            length = 16; // the 15 name bytes and a terminating 0
    }
    return SealedFrame(FrameType::Write, slot, BlockType::System, item, 0, 0, data, length);
}
