#include "TarselDocModel.h"

#include "Archive.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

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
struct DeviceFileBody {
    BYTE systemBlock[sizeof SystemBlock];
    PresetImage storedPresets[kStoredPresets];
    PresetImage currentPreset;
    BYTE positionModeBlock[sizeof PositionModeBlock];
};
#pragma pack(pop)
static_assert(kTagBytes + sizeof(DeviceFileBody) == kDeviceFileBytes);
static_assert(kTagBytes + sizeof(PresetImage) == kPresetFileBytes);
static_assert(kTagBytes + 1 + kPositionModeBytes == kModeFileBytes);

// The working preset's output channels go into the model, to the board and into the next save as
// they stand, so a file whose main values lie outside their ranges is refused whole.
bool OutputsInRange(const PresetImage& preset)
{
    return std::all_of(std::begin(preset.outputs), std::end(preset.outputs), [](const OutputChannelImage& out) {
        return out.outputOn <= 1 && out.polarity <= 1 && out.gainCode <= kMaxOutputGainCode &&
               out.delay <= kMaxDelaySamples && out.phase <= kMaxPhaseDegrees;
    });
}

void SetMusicMark(PresetImage& preset) { preset.music.values[kMusicStoredFlagByte - sizeof preset.music.bands] = 1; }

} // namespace

BOOL CTarselDocModel::ReadTag(CArchive& ar, const CString& tag, const CString* alsoAccepted)
{
    bool wide = false;
    const ULONGLONG length = ar.ReadLengthPrefix(wide);
    if (length > kMaxTagLength)
        return FALSE;
    const CString text = ar.ReadTextAfterPrefix(length, wide);
    return text == tag || (alsoAccepted && text == *alsoAccepted);
}

void CTarselDocModel::LoadCurrentPreset()
{
    model_.LoadFromImage(&CurrentPreset, -1);
    model_.LoadKeptBlocks(CurrentPreset);
}

void CTarselDocModel::StoreCurrentPreset()
{
    model_.StoreToImage();
    SetMusicMark(CurrentPreset);
}

BOOL CTarselDocModel::SerializeDevice(CArchive& ar)
{
    auto body = std::make_unique<DeviceFileBody>();
    if (ar.IsStoring()) {
        StoreCurrentPreset();
        {
            const Guard guard(ModelLock); // the poller writes the working outputs meanwhile
            for (PresetImage& preset : StoredPresets)
                SetMusicMark(preset);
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
    if (!OutputsInRange(body->currentPreset))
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
    if (!ReadTag(ar, PresetFileTag))
        return FALSE;
    ar.Read(preset.get(), sizeof *preset);
    if (!OutputsInRange(*preset))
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
    PositionModeBlock[kPositionLastLoaded] = m;
    std::memcpy(PositionModeBlock + kPositionModeBytes * m, mode, sizeof mode);
    return TRUE;
}
