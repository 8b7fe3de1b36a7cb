/*
 * Saves and loads three kinds of file: the whole device, one preset and one position mode. Each
 * starts with a tag that is checked before anything else is read. A store of the device or a
 * preset first brings the model's values into the image, then copies the image under ModelLock and
 * writes that copy. A load goes the other way: it reads into a private buffer, checks the working
 * preset, and only then replaces the live image and reloads the model. A wrong tag returns FALSE,
 * while a value out of range throws.
 */
#include "TarselDocModel.h"

#include "Archive.h"
#include "FileSystem.h"
#include "Filter.h"
#include "InputBlock.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

const CString WholeDeviceTag("VORN-TARSAV2.HI-1.0");
const CString PresetFileTag("VORN-TARSAV2.HI-1.0");
const CString ModeFileTag("VORN-TARSAV2.HI-1.0");
const CString OldWholeDeviceTag("DSP-KORV-PRO-1.0");

namespace {

using Guard = std::lock_guard<CCriticalSection>;

// Longer texts cannot be a tag; their length prefix alone refuses them.
constexpr ULONGLONG kMaxTagLength = 64;
constexpr int kTagBytes = 20; // the length byte and 19 characters

#pragma pack(push, 1)
// This struct is the file format itself: the order of its members is the order of bytes on disk,
// so moving or resizing one makes existing files unreadable.
struct DeviceFileBody {
    BYTE systemBlock[sizeof SystemBlock];
    PresetImage storedPresets[kStoredPresets];
    PresetImage currentPreset;
    BYTE positionModeBlock[sizeof PositionModeBlock];
};
#pragma pack(pop)
// The sum is 20 + 24 + 20 * 3960 + 3960 + 50 = 83254 bytes. These checks stop the build when a
// layout change would alter a file size.
static_assert(kTagBytes + sizeof(DeviceFileBody) == kDeviceFileBytes);
static_assert(kTagBytes + sizeof(PresetImage) == kPresetFileBytes);
static_assert(kTagBytes + 1 + kPositionModeBytes == kModeFileBytes);

// A load makes the working preset live: it goes into the model, to the board and into the next
// save. So every field whose range is known must lie in it, or the file is refused whole. Not
// judged here: frequencies (the filters hold them to what they can draw), names, the effect
// parameters (any byte), the FIR bytes A..F (the FIR designer's) and the bytes only the board
// gives a meaning to; nor the stored presets of a whole-device file (the board's own memory).
constexpr int kBandGainFieldLow = 400; // the record's gain field is the gain code + 400
constexpr int kMaxMixLevel = 100;
constexpr int kMaxPhaseFilterType = 2;
constexpr int kEffectBands = 3;

bool BandInRange(const BandRecord& band)
{
    // A gain field of 399 is refused and 400 is the lowest allowed. The other fields are unsigned,
    // so an upper limit is enough for them.
    return band.gain >= kBandGainFieldLow && band.gain <= kBandGainFieldLow + kMaxBandGainCode &&
           band.bandwidthIndex <= kMaxBandwidthIndex && band.slope <= kSlopeOff && band.kind <= kKindLowPass;
}

bool CrossoverInRange(const CrossoverRecord& x)
{
    return x.hpfFamily <= kFamilyButterworth && x.hpfSlope <= kSlopeOff && x.lpfFamily <= kFamilyButterworth &&
           x.lpfSlope <= kSlopeOff;
}

// By default the whole array is checked, its size taken from the type. The effect block passes 3,
// as the rest of its 15 bands are not used.
template <std::size_t N>
bool BandsInRange(const BandRecord (&bands)[N], std::size_t count = N)
{
    return std::all_of(bands, bands + count, BandInRange);
}

bool InputInRange(const InputChannelImage& in)
{
    const BYTE* image = reinterpret_cast<const BYTE*>(&in);
    CrossoverRecord crossover;
    // An input keeps its crossover inside a plain byte array, so it is copied out into a record.
    // The offset counts from the start of the input, bands included.
    std::memcpy(&crossover, image + kInCrossover, sizeof crossover);
    // Low byte first: 86 and 10 give 86 + 10 * 256 = 2646, the largest delay accepted.
    const int delay = image[kInDelay] | image[kInDelay + 1] << 8;
    return BandsInRange(in.bands) && CrossoverInRange(crossover) && image[kInPolarity] <= 1 && image[kInOn] <= 1 &&
           delay <= kMaxDelaySamples;
}

bool OutputInRange(const OutputChannelImage& out)
{
    return BandsInRange(out.bands) && CrossoverInRange(out.crossover) && out.outputOn <= 1 && out.polarity <= 1 &&
           out.gainCode <= kMaxOutputGainCode && out.delay <= kMaxDelaySamples && out.phase <= kMaxPhaseDegrees &&
           std::all_of(out.mix, out.mix + kMixLevels, [](BYTE level) { return level <= kMaxMixLevel; }) &&
           out.mix[kMixPhaseFilterType] <= kMaxPhaseFilterType;
}

bool WorkingPresetInRange(const PresetImage& preset)
{
    return BandsInRange(preset.effect.bands, kEffectBands) && CrossoverInRange(preset.effect.crossover) &&
           InputInRange(preset.mic) && InputInRange(preset.music) &&
           std::all_of(std::begin(preset.outputs), std::end(preset.outputs), OutputInRange);
}

// The flag's position counts from the start of the input record, and the nine bands take 72 bytes,
// so byte 75 is values[3].
void SetMusicMark(PresetImage& preset) { preset.music.values[kMusicStoredFlagByte - sizeof preset.music.bands] = 1; }

} // namespace

BOOL CTarselDocModel::ReadTag(CArchive& ar, const CString& tag, const CString* alsoAccepted)
{
    bool wide = false;
    const ULONGLONG length = ar.ReadLengthPrefix(wide);
    // Checked before the text is read, so a foreign file with a huge length in its prefix does not
    // lead to a huge read.
    if (length > kMaxTagLength)
        return FALSE;
    const CString text = ar.ReadTextAfterPrefix(length, wide);
    return text == tag || (alsoAccepted && text == *alsoAccepted);
}

// Callers fill CurrentPreset first and hold ModelLock across both steps, so the poller cannot run
// a pass between the new image and the model taking it over.
void CTarselDocModel::LoadCurrentPreset()
{
    model_.LoadFromImage(&CurrentPreset, -1);
    model_.LoadKeptBlocks(CurrentPreset);
}

// The mark is set last, so nothing StoreToImage writes can replace it. The image stays updated
// even if the save that asked for this fails later.
void CTarselDocModel::StoreCurrentPreset()
{
    model_.StoreToImage();
    SetMusicMark(CurrentPreset);
}

BOOL CTarselDocModel::SerializeDevice(CArchive& ar)
{
    // The body is over 83000 bytes, so it lives on the heap rather than the stack.
    auto body = std::make_unique<DeviceFileBody>();
    if (ar.IsStoring()) {
        StoreCurrentPreset();
        {
            const Guard guard(ModelLock); // the poller writes the working outputs meanwhile
            for (PresetImage& preset : StoredPresets)
                SetMusicMark(preset);
            // The copies are made under one lock, so the file shows a single moment; the archive
            // is written after the lock is released.
            std::memcpy(body->systemBlock, SystemBlock, sizeof SystemBlock);
            std::memcpy(body->storedPresets, StoredPresets, sizeof StoredPresets);
            body->currentPreset = CurrentPreset;
            std::memcpy(body->positionModeBlock, PositionModeBlock, sizeof PositionModeBlock);
        }
        ar << WholeDeviceTag;
        ar.Write(body.get(), sizeof *body);
        return TRUE;
    }
    if (!ReadTag(ar, WholeDeviceTag, &OldWholeDeviceTag))
        return FALSE;
    ar.Read(body.get(), sizeof *body);
    // Only the private copy has been filled so far, so a refused file leaves the image and the
    // model as they were.
    if (!WorkingPresetInRange(body->currentPreset))
        throw CArchiveException(CArchiveException::badIndex);
    const Guard guard(ModelLock);
    std::memcpy(SystemBlock, body->systemBlock, sizeof SystemBlock);
    std::memcpy(StoredPresets, body->storedPresets, sizeof StoredPresets);
    CurrentPreset = body->currentPreset;
    std::memcpy(PositionModeBlock, body->positionModeBlock, sizeof PositionModeBlock);
    LoadCurrentPreset();
    return TRUE;
}

BOOL CTarselDocModel::SerializePreset(CArchive& ar)
{
    auto preset = std::make_unique<PresetImage>();
    if (ar.IsStoring()) {
        StoreCurrentPreset();
        {
            const Guard guard(ModelLock);
            *preset = CurrentPreset;
        }
        ar << PresetFileTag;
        ar.Write(preset.get(), sizeof *preset);
        return TRUE;
    }
    // Unlike the whole-device file, a preset is accepted only with the current tag.
    if (!ReadTag(ar, PresetFileTag))
        return FALSE;
    ar.Read(preset.get(), sizeof *preset);
    if (!WorkingPresetInRange(*preset))
        throw CArchiveException(CArchiveException::badIndex);
    const Guard guard(ModelLock);
    CurrentPreset = *preset;
    LoadCurrentPreset();
    return TRUE;
}

BOOL CTarselDocModel::SerializePositionMode(CArchive& ar)
{
    BYTE mode[kPositionModeBytes];
    if (ar.IsStoring()) {
        const BYTE m = PositionModeBlock[kPositionSelected];
        // A larger index would address bytes beyond the four modes.
        if (m >= kPositionModes)
            throw CArchiveException(CArchiveException::badIndex);
        // Mode m takes bytes 12 * m to 12 * m + 11. Mode 3 ends at byte 47, just below the
        // selected index at 48.
        std::memcpy(mode, PositionModeBlock + kPositionModeBytes * m, sizeof mode);
        ar << ModeFileTag << m;
        ar.Write(mode, sizeof mode);
        return TRUE;
    }
    if (!ReadTag(ar, ModeFileTag))
        return FALSE;
    BYTE m;
    ar >> m;
    if (m >= kPositionModes)
        throw CArchiveException(CArchiveException::badIndex);
    ar.Read(mode, sizeof mode);
    // Index and bytes are both read by now, so a throw leaves the block unchanged. A load notes
    // the mode as last loaded but does not select it.
    PositionModeBlock[kPositionLastLoaded] = m;
    std::memcpy(PositionModeBlock + kPositionModeBytes * m, mode, sizeof mode);
    return TRUE;
}

// The routine writes to memory, and the file at the path is replaced only after it has succeeded.
// A FALSE result or a CException thrown on the way ends in false with the old file untouched.
bool CTarselDocModel::SaveFileWith(BOOL (CTarselDocModel::*routine)(CArchive&), const char* path)
{
    CMemFile file;
    try {
        CArchive ar(&file, CArchive::store);
        if (!(this->*routine)(ar))
            return false;
        // Closing passes on what the archive still buffers, so it must come before the bytes are
        // taken from the memory file.
        ar.Close();
    } catch (CException&) {
        return false;
    }
    const std::vector<BYTE>& bytes = file.Data();
    return ReplaceFileContents(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool CTarselDocModel::SaveDeviceFile(const char* path) { return SaveFileWith(&CTarselDocModel::SerializeDevice, path); }

bool CTarselDocModel::SavePresetFile(const char* path) { return SaveFileWith(&CTarselDocModel::SerializePreset, path); }
