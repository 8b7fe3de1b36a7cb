// The parameter image: everything the DSP stores, kept as plain process-wide blocks laid out
// exactly like the device's memory. Frames copy bytes out of it unchanged, replies and files copy
// bytes into it unchanged. All multi-byte fields are little-endian; a unit is one 8-byte group of
// a record, the step in which the device addresses a block.
//
// Indexes are the device's: stored preset slot k (1..20) is StoredPresets[k - 1], effect preset
// slot k (21..40) is EffectPresets[k - 21], output channel c is 0..11. Use StoredPresetSlot and
// EffectPresetSlot where a slot comes from outside: they refuse a slot out of range.
#pragma once

#include "CString.h"
#include "Lock.h"
#include "WinTypes.h"

#include <atomic>
#include <cstddef>

constexpr int kUnitBytes = 8;
constexpr int kOutputChannels = 12;
constexpr int kOutputBands = 31;
constexpr int kInputBands = 9;
constexpr int kStoredPresets = 20;
constexpr int kEffectPresets = 20;
constexpr int kFirstEffectPresetSlot = 21;
constexpr int kRoleCount = 27;
constexpr int kRoleNameSlots = 31;

#pragma pack(push, 1)

// One EQ band, shelf or crossover filter in its band form.
struct BandRecord {
    WORD freq;           // the filter's sent frequency in Hz
    WORD gain;           // gain code + 400; 600 = 0 dB
    WORD bandwidthIndex; // index into QTable, 0..295
    BYTE slope;          // slope code
    BYTE kind;           // 0 PEQ/GEQ band, 1 low shelf, 2 high shelf, 3 high-pass, 4 low-pass
};

// The high-pass and low-pass pair of a block.
struct CrossoverRecord {
    WORD hpfFreq;
    BYTE hpfFamily; // 0 Linkwitz-Riley, 1 Bessel, 2 Butterworth
    BYTE hpfSlope;
    WORD lpfFreq;
    BYTE lpfFamily;
    BYTE lpfSlope;
};

// The mix array of an output channel (units 33..35): levels 0..19 and the phase-filter record.
constexpr int kMixLevels = 20;
constexpr int kMixArrayBytes = 24;
constexpr int kMixPhaseFilterType = 20;      // 0 off, 1 first order, 2 second order
constexpr int kMixPhaseFilterBandwidth = 21; // index into QTable
constexpr int kMixPhaseFilterFreq = 22;      // 16-bit, Hz

// One output channel, 37 units.
// The ranges of an output channel's main values (unit 31).
constexpr int kMaxOutputGainCode = 120;
constexpr int kMaxDelaySamples = 2646;
constexpr int kMaxPhaseDegrees = 360;

struct OutputChannelImage {
    BandRecord bands[kOutputBands]; // units 0..30
    BYTE outputOn;                  // unit 31: 1 sound on, 0 muted
    BYTE polarity;                  // 0 normal, 1 inverted
    WORD gainCode;                  // 0.5 dB steps from -60 dB, 120 = 0 dB; 0 while the gain is off
    WORD delay;                     // samples of 1/48 ms, 0..2646
    WORD phase;                     // degrees, 0..360
    CrossoverRecord crossover;      // unit 32
    BYTE mix[kMixArrayBytes];       // units 33..35
    BYTE firType;                   // unit 36: FIR settings A..F, carried for the FIR designer
    BYTE firTapCode;
    BYTE firAttenuation;
    BYTE firWindow;
    WORD firLowPassEdge;
    WORD firHighPassEdge;
};

// The microphone or music input: nine bands, then the block's own values (bytes 72..111).
struct InputChannelImage {
    BandRecord bands[kInputBands];
    BYTE values[40];
};
constexpr int kMusicStoredFlagByte = 75; // set to 1 by saves and stored-preset music frames

// The effect block.
struct EffectRecord {
    BandRecord bands[15];      // units 0..14; the block uses bands 0..2
    CrossoverRecord crossover; // unit 15
    BYTE params0to3[4];        // bytes 128..131: effect parameters 0..3
    BYTE unused132[2];
    BYTE param4;               // byte 134
    BYTE unused135;
    BYTE params5to9[5];        // bytes 136..140
    BYTE unused141[2];
    BYTE param10;              // byte 143
    char name[8];              // 7 characters and a terminating 0
};
constexpr int kEffectFrameBytes = 96; // an effect block frame carries bytes 0..95

struct EffectPresetRecord {
    char name[16]; // 15 characters and a terminating 0
    EffectRecord effect;
};

// One complete preset as the device stores it.
struct PresetImage {
    char name[16];  // up to 15 characters, then 0
    char text2[16]; // a second text field the device and this program treat as padding
    EffectRecord effect;
    InputChannelImage mic;   // block type 1
    InputChannelImage music; // block type 2
    OutputChannelImage outputs[kOutputChannels];
};

// The identity the device reports and a serial-number text no reply fills.
struct DeviceInfoRecord {
    char identity[17];
    char serialNumber[25];
};

// The process-wide blocks in the order in which they lie together: the item-151 window runs from
// AuxSettingsBlock into DeviceInfo, so their neighbourhood is part of the layout.
struct ParameterImageBlocks {
    BYTE systemBlock[24];
    BYTE auxSettingsBlock[24];
    DeviceInfoRecord deviceInfo;
    BYTE positionModeBlock[50];
    BYTE globalLimiterBlock[8];
    BYTE reportedInputSource[8]; // byte 0; the other seven are unused
    PresetImage currentPreset;
    PresetImage storedPresets[kStoredPresets];
    EffectPresetRecord effectPresets[kEffectPresets];
};

#pragma pack(pop)

static_assert(sizeof(BandRecord) == 8);
static_assert(sizeof(CrossoverRecord) == 8);
static_assert(sizeof(OutputChannelImage) == 296);
static_assert(offsetof(OutputChannelImage, outputOn) == 248);
static_assert(offsetof(OutputChannelImage, crossover) == 256);
static_assert(offsetof(OutputChannelImage, mix) == 264);
static_assert(offsetof(OutputChannelImage, firType) == 288);
static_assert(offsetof(OutputChannelImage, firHighPassEdge) == 294);
static_assert(sizeof(InputChannelImage) == 112);
static_assert(sizeof(EffectRecord) == 152);
static_assert(offsetof(EffectRecord, crossover) == 120);
static_assert(offsetof(EffectRecord, param4) == 134);
static_assert(offsetof(EffectRecord, params5to9) == 136);
static_assert(offsetof(EffectRecord, param10) == 143);
static_assert(offsetof(EffectRecord, name) == 144);
static_assert(sizeof(EffectPresetRecord) == 168);
static_assert(sizeof(PresetImage) == 3960);
static_assert(offsetof(PresetImage, effect) == 32);
static_assert(offsetof(PresetImage, mic) == 184);
static_assert(offsetof(PresetImage, music) == 296);
static_assert(offsetof(PresetImage, outputs) == 408);
static_assert(sizeof(DeviceInfoRecord) == 42);
static_assert(offsetof(ParameterImageBlocks, deviceInfo) ==
              offsetof(ParameterImageBlocks, auxSettingsBlock) + 24);

// ---------------------------------------------------------------- the blocks

extern ParameterImageBlocks ParameterImage;

inline auto& SystemBlock = ParameterImage.systemBlock;
inline auto& AuxSettingsBlock = ParameterImage.auxSettingsBlock;
inline auto& DeviceInfo = ParameterImage.deviceInfo;
inline auto& DeviceIdentity = ParameterImage.deviceInfo.identity;
inline auto& PositionModeBlock = ParameterImage.positionModeBlock;
inline auto& GlobalLimiterBlock = ParameterImage.globalLimiterBlock;
inline auto& ReportedInputSource = ParameterImage.reportedInputSource[0];
inline auto& CurrentPreset = ParameterImage.currentPreset;
inline auto& StoredPresets = ParameterImage.storedPresets;
inline auto& EffectPresets = ParameterImage.effectPresets;

// Byte positions in SystemBlock.
constexpr int kSysInputSource = 0;
constexpr int kSysMasterVolume = 2; // 16-bit, 0..120
constexpr int kSysMasterMute = 5;   // 1 sound on, 0 muted
constexpr int kSysFirState = 7;
constexpr int kSysRoles = 8;        // bytes 8..19: role code of output channels 1..12
constexpr int kSysSourceEnable = 23;

// Byte positions in AuxSettingsBlock.
constexpr int kAuxSourceVolumes = 0; // bytes 0..5
constexpr int kAuxNoiseSetting = 11;
constexpr int kAuxSecondSource = 16; // 0..6, 6 = off
constexpr int kAuxNoiseLevel = 17;
constexpr int kAuxLockPassword = 20; // 32-bit, 0 = not locked

// Byte positions in PositionModeBlock.
constexpr int kPositionModeBytes = 12;
constexpr int kPositionSelected = 48;
constexpr int kPositionLastLoaded = 49;

// The stored preset of device slot 1..20, or null for any other slot.
PresetImage* StoredPresetSlot(int slot);
// The effect preset of device slot 21..40, or null for any other slot.
EffectPresetRecord* EffectPresetSlot(int slot);
// The preset image of a device slot: 0 the working data, 1..20 a stored preset; null otherwise.
PresetImage* PresetOfSlot(int slot);

// Unit u of a record as bytes, or null when the record has no such unit.
BYTE* OutputUnit(OutputChannelImage& channel, int unit);
BYTE* InputUnit(InputChannelImage& input, int unit);

// ---------------------------------------------------------------- other process-wide values

class CKTV_OutData;

extern int LinkGroupIds[kOutputChannels];             // equal numbers = edited together
extern CKTV_OutData* OutputChannels[kOutputChannels]; // set by the model root
extern CString RoleNamesEn[kRoleNameSlots];
extern CString RoleNamesCn[kRoleNameSlots];
// The change counter setters copy into the marks they set; 0 while loads and bulk reads run.
// Shared by the user-interface thread and the link worker.
extern std::atomic<int> DataSynced;
extern int LanguageFlag;   // the language of every text the program shows: 1 Chinese, 0 English
extern int LanguageMirror; // copy of the language flag: 1 Chinese, 0 English
extern int LayoutVariant;  // the window layout of the run: 1 (the EQ graph draws its channel plot in 1 and 2)
extern int DeviceId;       // its low byte is the device number of every frame
extern const double DelayStepMs;
extern WORD SelectedModel; // 255 first model, 0 second model
// The selection value under the name some callers use for it.
inline WORD& ModelMarker = SelectedModel;
extern int IdentityRequestItem;
extern CString DeviceName;
extern CString DeviceNameColon;
// Requests to the change poller to send item 144 or item 149 next; set by the user-interface
// thread, taken by the link worker.
extern std::atomic<int> SystemItemPending;
extern std::atomic<int> VolumeItemPending;
extern WORD DeviceIdTable[250];
// Guards what the user-interface thread and the link worker's change poller share: the output
// channels' change marks and values, and the filter values the poller copies into the image.
// Setters and loads take it on the user-interface thread, the poller for one whole pass, so a
// change is neither lost between reading and clearing its mark nor sent twice. Re-entrant; take
// it after SendLock, never before.
extern CCriticalSection ModelLock;

// The default image of the twelve output channels.
extern const OutputChannelImage DefaultOutputImages[kOutputChannels];

// Writes the defaults of the whole image. Called once at start-up, before any window or link.
void InitData();
