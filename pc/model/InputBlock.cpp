/*
 * Keeps the settings of an input block as fields and moves them to and from its record in
 * CurrentPreset. Each Push method writes its fields into the image first and then lets Slot build
 * a frame from those image bytes, so the two steps cannot be swapped. StoreToImage runs the same
 * methods without sending, and LoadFromImage reads the same positions back. BuildEq has to run
 * before bands or crossovers are moved, because they live in the equaliser.
 */
#include "InputBlock.h"

#include "CrossoverPair.h"
#include "FrameBuilder.h"

#include <cstring>

namespace {

// Stores the low byte first: 500 is 0x01F4 and becomes F4 01. GetWord reads it back unsigned, so
// the range that survives a round trip is 0 to 65535.
void PutWord(BYTE* at, int v)
{
    at[0] = LOBYTE(static_cast<WORD>(v));
    at[1] = HIBYTE(static_cast<WORD>(v));
}

int GetWord(const BYTE* at) { return at[0] | (at[1] << 8); }

} // namespace

CInputBlock::CInputBlock(int blockType, BOOL on, int gain) : blockType_(blockType), on_(on), gain_(gain) {}

void CInputBlock::BuildEq(int n, int crossoverIndex, int /*ignored*/)
{
    if (blockType_ == BlockType::Music)
        eq_.BuildMusicEq(n, crossoverIndex, kMaxFilterHz);
    else
        eq_.BuildInputEq(n, crossoverIndex, kMaxFilterHz);
}

InputChannelImage* CInputBlock::Image() const { return InputImage(CurrentPreset, blockType_, inputIndex_); }

CSendData* CInputBlock::Slot(BOOL send, int slot) const
{
    // The frame takes its data from the image, not from the fields, so a field that has not been
    // written there is not sent.
    return send ? BuildItemFrame(blockType_, inputIndex_, slot) : nullptr;
}

void CInputBlock::SetEnabled(BOOL on)
{
    on_ = on;
    stamps_[kStampMain] = DataSynced.load();
}

void CInputBlock::ClearStamps(int v)
{
    for (int& stamp : stamps_)
        stamp = v;
    for (INT_PTR k = 0; k < eq_.GetSize(); ++k)
        eq_.At(k)->StepSentFreq(v);
}

void CInputBlock::WriteCommonMain(BYTE* bytes) const
{
    bytes[kInPolarity] = static_cast<BYTE>(polarity_);
    bytes[kInOn] = static_cast<BYTE>(on_);
    PutWord(bytes + kInDelay, delay_);
    // A gain that is off is stored as 0, and LoadFromImage takes 0 as off, so the kept gain value
    // does not survive a round trip through the image.
    PutWord(bytes + kInGain, gainOff_ ? 0 : gain_);
}

CSendData* CInputBlock::PushCrossovers(BOOL send)
{
    BYTE* bytes = ImageBytes();
    if (bytes) {
        const CrossoverRecord x = MakeCrossoverRecord(GetHpf(), GetLpf());
        std::memcpy(bytes + kInCrossover, &x, sizeof x);
    }
    return Slot(send, kCrossoverSlot);
}

CSendData* CInputBlock::PushThreshold(BOOL send)
{
    if (BYTE* bytes = ImageBytes())
        bytes[kInThreshold] = static_cast<BYTE>(threshold_);
    return Slot(send, kThresholdSlot);
}

CSendData* CInputBlock::PushSlot12(BOOL send)
{
    if (BYTE* bytes = ImageBytes()) {
        // Slot n starts at byte 8n of the image: slot 12 covers bytes 96 to 103, where values C to
        // E lie.
        PutWord(bytes + kInValueC, valueC_);
        bytes[kInValueD] = static_cast<BYTE>(valueD_);
        bytes[kInValueE] = static_cast<BYTE>(valueE_);
    }
    return Slot(send, kValuesSlot);
}

void CInputBlock::StoreToImage()
{
    InputChannelImage* image = Image();
    if (!image)
        return;
    // The last two filters are the crossovers, which have a record of their own. An equaliser of
    // 11 filters therefore copies indices 0 to 8.
    for (int j = 0; j < kInputBands && j < eq_.GetSize() - 2; ++j)
        eq_.CopyBandRecord(j, image->bands[j]);
    StringToFixedField(reinterpret_cast<char*>(image) + kInName, kInNameBytes, name_);
    PushMain(FALSE);
    PushCrossovers(FALSE);
    PushSlot12(FALSE);
    PushThreshold(FALSE);
}

void CInputBlock::LoadFromImage(const InputChannelImage& image)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(&image);
    for (int j = 0; j < kInputBands && j < eq_.GetSize() - 2; ++j)
        eq_.SetBandFromRecord(image.bands[j], j);
    // The field holds at most 7 characters, so the name stores back unchanged.
    name_ = FixedFieldToString(reinterpret_cast<const char*>(bytes + kInName), kInNameBytes);
    LoadOwnMain(bytes);
    polarity_ = bytes[kInPolarity];
    on_ = bytes[kInOn];
    delay_ = GetWord(bytes + kInDelay);
    gain_ = GetWord(bytes + kInGain);
    gainOff_ = gain_ == 0;
    CrossoverRecord x;
    std::memcpy(&x, bytes + kInCrossover, sizeof x);
    LoadCrossoverRecord(x, GetHpf(), GetLpf());
    threshold_ = bytes[kInThreshold];
    valueC_ = GetWord(bytes + kInValueC);
    valueD_ = bytes[kInValueD];
    valueE_ = bytes[kInValueE];
}

// Changes the fields only; the image keeps its old bytes until they are stored or pushed.
void CInputBlock::ApplyArchived(const ArchivedValues& v)
{
    on_ = v.on;
    polarity_ = v.polarity;
    gain_ = v.gain;
    gainOff_ = v.gain == 0;
    delay_ = v.delay;
    threshold_ = v.threshold;
    valueC_ = v.valueC;
    valueD_ = v.valueD;
    valueE_ = v.valueE;
}

// Code 80 is 0 dB, so 74 reads "-6dB". It uses gain_ rather than GetGain, so the kept value shows
// even while gainOff_ is set.
CString CInputBlock::FormatGain() const { return FormatString("%ddB", gain_ - 80); }

CString CInputBlock::FormatEnabled() const { return on_ ? "On" : "OFF"; }

CString CInputBlock::FormatThreshold() const
{
    if (threshold_ == 0)
        return "OFF";
    // The default code 40 reads "-80.0dBu"; code 0 is taken as off above and never gets here.
    return FormatString("%0.1fdBu", threshold_ - 120.0);
}
