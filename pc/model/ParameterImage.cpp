/*
 * Holds the process-wide parameter image with its defaults and turns device slots and unit numbers
 * into pointers into it. InitData fills the image at start-up, taking the output channels from a
 * table built by MakeDefaultOutput. The lookup functions hand out pointers into the live blocks,
 * not copies, and answer null for a number out of range, so a caller tests the result before use.
 */
#include "ParameterImage.h"

#include "ValueCodes.h"

#include <cstring>

ParameterImageBlocks ParameterImage{};

// Each channel starts with a number of its own, so no two are linked.
int LinkGroupIds[kOutputChannels] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
CKTV_OutData* OutputChannels[kOutputChannels] = {};
CString RoleNamesEn[kRoleNameSlots];
CString RoleNamesCn[kRoleNameSlots];
std::atomic<int> DataSynced{0};
int LanguageFlag = 1;
int LanguageMirror = 0;
int LayoutVariant = 1;
int DeviceId = 1;
// The largest delay, 2646 samples, is therefore 2646 / 48 = 55.125 ms.
const double DelayStepMs = 1.0 / 48.0;
WORD SelectedModel = 0;
int IdentityRequestItem = 0;
CString DeviceName("VORN-TARSAV2.HI");
CString DeviceNameColon("VORN-TARSAV2.HI:");
std::atomic<int> SystemItemPending{0};
std::atomic<int> VolumeItemPending{0};
WORD DeviceIdTable[250] = {};
CCriticalSection ModelLock;

namespace {

constexpr WORD kDefaultBandFreqs[kOutputBands] = {
    20, 26, 33, 41, 51, 62, 81, 101, 124, 161, 201, 251, 316, 401, 501, 631,
    801, 1001, 1251, 1601, 2001, 2501, 3151, 4001, 5001, 6299, 8001, 10001, 12501, 16001, 20000,
};

// The record's gain field is the gain code plus 400, so 600 is code 200, which is 0 dB.
constexpr WORD kFlatGainField = 600;
constexpr WORD kDefaultBandwidthIndex = 27; // 0.32 octaves

constexpr OutputChannelImage MakeDefaultOutput(int c)
{
    OutputChannelImage img{};
    for (int b = 0; b < kOutputBands; ++b)
        img.bands[b] = BandRecord{kDefaultBandFreqs[b], kFlatGainField, kDefaultBandwidthIndex, 0, 0};
    img.outputOn = 1;
    img.gainCode = 120;
    img.crossover = CrossoverRecord{20, 2, 2, 20000, 2, 2};
    // Channel c takes input c mod 6 of both six-input groups and one side of the stereo inputs:
    // the left (even) levels for even channels, the right (odd) ones for odd channels.
    img.mix[c % 6] = 100;
    img.mix[6 + c % 6] = 100;
    // Channel 7, for example, ends up with mix[1], mix[7] and levels 13, 15, 17 and 19 at 100; its
    // other levels keep the 0 from the initializer.
    for (int level = 12 + c % 2; level < kMixLevels; level += 2)
        img.mix[level] = 100;
    img.mix[kMixPhaseFilterType] = 0;
    img.mix[kMixPhaseFilterBandwidth] = kDefaultBandwidthIndex;
    // The mix array holds bytes, so the 16-bit frequency is written low byte first: 20 + 0 * 256 =
    // 20 Hz.
    img.mix[kMixPhaseFilterFreq] = 20;
    img.mix[kMixPhaseFilterFreq + 1] = 0;
    img.firType = 5;
    img.firTapCode = 2;
    img.firAttenuation = 21;
    img.firWindow = 0;
    img.firLowPassEdge = 10000;
    img.firHighPassEdge = 1000;
    return img;
}

constexpr BYTE kDefaultRoles[kOutputChannels] = {1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23};

void SetFlatBands(BandRecord* bands, int count)
{
    for (int b = 0; b < count; ++b)
        bands[b] = BandRecord{1000, kFlatGainField, 0, 0, 0};
}

} // namespace

const OutputChannelImage DefaultOutputImages[kOutputChannels] = {
    MakeDefaultOutput(0), MakeDefaultOutput(1), MakeDefaultOutput(2),  MakeDefaultOutput(3),
    MakeDefaultOutput(4), MakeDefaultOutput(5), MakeDefaultOutput(6),  MakeDefaultOutput(7),
    MakeDefaultOutput(8), MakeDefaultOutput(9), MakeDefaultOutput(10), MakeDefaultOutput(11),
};

// Slot 20 gives index 19. Slot 0 is refused here; PresetOfSlot is the lookup that maps it to the
// working data.
PresetImage* StoredPresetSlot(int slot)
{
    return slot >= 1 && slot <= kStoredPresets ? &StoredPresets[slot - 1] : nullptr;
}

EffectPresetRecord* EffectPresetSlot(int slot)
{
    // Slot 21 becomes index 0 and slot 40 index 19; slot 20 gives -1 and slot 41 gives 20, and
    // both are refused.
    const int i = slot - kFirstEffectPresetSlot;
    return i >= 0 && i < kEffectPresets ? &EffectPresets[i] : nullptr;
}

PresetImage* PresetOfSlot(int slot)
{
    return slot == 0 ? &CurrentPreset : StoredPresetSlot(slot);
}

BYTE* OutputUnit(OutputChannelImage& channel, int unit)
{
    // The record is 296 bytes, so units 0..36 exist. The size is cast to int to keep the
    // comparison signed.
    if (unit < 0 || unit >= static_cast<int>(sizeof(OutputChannelImage)) / kUnitBytes)
        return nullptr;
    return reinterpret_cast<BYTE*>(&channel) + kUnitBytes * unit;
}

BYTE* InputUnit(InputChannelImage& input, int unit)
{
    // An input record is 112 bytes, which makes units 0..13.
    if (unit < 0 || unit >= static_cast<int>(sizeof(InputChannelImage)) / kUnitBytes)
        return nullptr;
    return reinterpret_cast<BYTE*>(&input) + kUnitBytes * unit;
}

// Bytes not written here, such as the inputs' own values, rely on the zeros of static
// initialization, so a later call would not reset the whole image.
void InitData()
{
    SetFlatBands(CurrentPreset.mic.bands, kInputBands);
    SetFlatBands(CurrentPreset.music.bands, kInputBands);

    for (int c = 0; c < kOutputChannels; ++c)
        CurrentPreset.outputs[c] = DefaultOutputImages[c];

    // Bands 0..7 of the effect record, though the block itself uses only three.
    SetFlatBands(CurrentPreset.effect.bands, 8);

    for (PresetImage& preset : StoredPresets) {
        // Fifteen blanks and a closing 0 make an empty name that still reads as a terminated
        // string.
        std::memset(preset.name, ' ', 15);
        preset.name[15] = 0;
        std::memset(preset.text2, ' ', sizeof preset.text2);
    }
    for (EffectPresetRecord& preset : EffectPresets)
        preset.name[15] = 0;

    std::memset(PositionModeBlock, 0, sizeof PositionModeBlock);

    std::memset(SystemBlock, 0, sizeof SystemBlock);
    // The volume is 16-bit; its high byte stays 0 from the clearing above, which therefore has to
    // come first.
    SystemBlock[kSysMasterVolume] = 60;
    SystemBlock[kSysMasterMute] = 1;
    std::memcpy(SystemBlock + kSysRoles, kDefaultRoles, sizeof kDefaultRoles);
    SystemBlock[kSysSourceEnable] = 127;

    std::memset(AuxSettingsBlock, 0, sizeof AuxSettingsBlock);
    std::memset(AuxSettingsBlock + kAuxSourceVolumes, 100, 6);
    AuxSettingsBlock[kAuxSecondSource] = 6;

    for (int r = 0; r < kRoleNameSlots; ++r) {
        // The name tables are read only below kRoleCount, so slots 27..30 become empty strings.
        RoleNamesEn[r] = r < kRoleCount ? CString(kRoleNameTableEn[r]) : CString();
        RoleNamesCn[r] = r < kRoleCount ? CString(kRoleNameTableCn[r]) : CString();
    }

    std::memset(GlobalLimiterBlock, 0, sizeof GlobalLimiterBlock);
    std::memset(ParameterImage.reportedInputSource, 0, sizeof ParameterImage.reportedInputSource);

    IdentityRequestItem = 136;
    SelectedModel = 0;
}
