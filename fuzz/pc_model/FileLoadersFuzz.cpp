// Feeds arbitrary bytes to the three file loaders (whole device, single preset, position mode) as
// they stand, and once more behind a right tag and completed from a fresh save, so that every
// block of the model loads arbitrary image bytes (crossover clamps, band records, input and effect
// blocks, as far as their ranges let a file through). The model's own archive form is fed the same
// bytes. After every file load the ranged values of the outputs and inputs are within their
// ranges (a file with others is refused), and a save must still give files of their exact sizes.

#include "Archive.h"
#include "FailureReport.h"
#include "TarselDocModel.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <vector>

namespace {

using Routine = BOOL (CTarselDocModel::*)(CArchive&);

CTarselDocModel& Doc()
{
    static CTarselDocModel* doc = [] {
        SetFailureReporter([](const CString&) {}); // a refused name is reported; no output wanted
        InitData();
        auto* d = new CTarselDocModel;
        d->GetModel().LoadFromImage(&CurrentPreset, 0);
        return d;
    }();
    return *doc;
}

// TRUE when the file was taken.
bool Load(Routine routine, std::vector<BYTE> bytes)
{
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::load);
    try {
        return (Doc().*routine)(ar) != FALSE;
    } catch (CArchiveException&) {
        return false;
    }
}

// The file a save gives now (nothing when the save is refused: a selected position mode above 3).
std::vector<BYTE> SavedFile(Routine routine)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        (Doc().*routine)(ar);
    } catch (CArchiveException&) {
        return {};
    }
    return file.Data();
}

// What a file load that was taken may leave in the working outputs and inputs.
bool MainValuesInRange()
{
    for (int c = 0; c < kOutputChannels; ++c) {
        CKTV_OutData& out = *Doc().GetModel().GetOutput(c);
        const BYTE* mix = out.GetMixLevels();
        if (out.GetOutputOn() > 1 || out.GetPolarity() > 1 || out.GetGain() > kMaxOutputGainCode ||
            out.GetDelay() > kMaxDelaySamples || out.GetPhase() > kMaxPhaseDegrees ||
            std::any_of(mix, mix + kMixLevels, [](BYTE level) { return level > 100; }) || mix[kMixPhaseFilterType] > 2)
            return false;
    }
    const CInputBlock* inputs[] = {Doc().GetModel().GetMicInput(0), Doc().GetModel().GetMusicInput(0)};
    return std::all_of(std::begin(inputs), std::end(inputs), [](const CInputBlock* in) {
        return in->GetPolarity() <= 1 && in->GetEnabled() <= 1 && in->GetDelay() <= kMaxDelaySamples;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<BYTE> raw(data, data + size);
    const Routine routines[] = {&CTarselDocModel::SerializeDevice, &CTarselDocModel::SerializePreset,
                                &CTarselDocModel::SerializePositionMode};
    // Each kind of file as the fresh program saves it: an input shorter than a file is completed
    // from it, so that its bytes land among fields in range and reach the blocks they address.
    static const std::vector<BYTE> fresh[] = {SavedFile(routines[0]), SavedFile(routines[1]), SavedFile(routines[2])};
    const std::string tag = WholeDeviceTag.str();
    for (int k = 0; k < 3; ++k) {
        // A position-mode file leaves the model alone (which the model's own archive form below
        // may have filled with anything).
        const bool judged = k < 2;
        if (Load(routines[k], raw) && judged && !MainValuesInRange())
            std::abort();
        std::vector<BYTE> tagged{static_cast<BYTE>(tag.size())};
        tagged.insert(tagged.end(), tag.begin(), tag.end());
        tagged.insert(tagged.end(), raw.begin(), raw.end());
        if (tagged.size() < fresh[k].size())
            tagged.insert(tagged.end(), fresh[k].begin() + static_cast<std::ptrdiff_t>(tagged.size()), fresh[k].end());
        if (Load(routines[k], std::move(tagged)) && judged && !MainValuesInRange())
            std::abort();
    }
    {
        CMemFile file(raw);
        CArchive ar(&file, CArchive::load);
        try {
            Doc().GetModel().Serialize(ar);
        } catch (CArchiveException&) {
        }
    }
    if (SavedFile(&CTarselDocModel::SerializeDevice).size() != kDeviceFileBytes ||
        SavedFile(&CTarselDocModel::SerializePreset).size() != kPresetFileBytes)
        std::abort();
    const std::size_t mode = SavedFile(&CTarselDocModel::SerializePositionMode).size();
    if (mode != 0 && mode != kModeFileBytes)
        std::abort();
    return 0;
}
