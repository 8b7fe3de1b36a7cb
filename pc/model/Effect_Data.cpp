/*
 * Moves the effect block's name, parameters and equaliser between its members, the preset image
 * and an archive. Loading reads the record it is given, while storing writes to CurrentPreset and
 * ends with PushCrossover for the crossover part. The filters have fixed places in the equaliser:
 * 0 to 2 are the bands, 3 the high-pass and 4 the low-pass.
 */
#include "Effect_Data.h"

#include "Archive.h"
#include "CrossoverPair.h"

#include <cstddef>

namespace {

// The record byte of each parameter.
constexpr std::size_t kParamByte[kEffectParams] = {128, 129, 130, 131, 134, 136, 137, 138, 139, 140, 143};
constexpr int kEffectNameBytes = 8;

BYTE* RecordBytes(EffectRecord& r) { return reinterpret_cast<BYTE*>(&r); }

} // namespace

// The filters have to exist from the start, because GetHpf and GetLpf fetch entries 3 and 4
// without a check.
CEffect_Data::CEffect_Data() { eq_.BuildEffectEq(2, 8, kMaxFilterHz); }

int CEffect_Data::LoadFromImage(const EffectRecord& record)
{
    name_ = FixedFieldToString(record.name, kEffectNameBytes);
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    // The parameters are single bytes with gaps between them: parameter 4 comes from byte 134,
    // parameter 5 from byte 136.
    for (int i = 0; i < kEffectParams; ++i)
        params_[i] = bytes[kParamByte[i]];
    LoadCrossoverRecord(record.crossover, GetHpf(), GetLpf());
    for (int j = 0; j < kEffectBands; ++j)
        eq_.SetBandFromRecord(record.bands[j], j);
    return kEffectBands;
}

void CEffect_Data::StoreToImage()
{
    EffectRecord& record = CurrentPreset.effect;
    StringToFixedField(record.name, kEffectNameBytes, name_);
    // Only the low byte is stored: 300 would become 44.
    for (int i = 0; i < kEffectParams; ++i)
        RecordBytes(record)[kParamByte[i]] = static_cast<BYTE>(params_[i]);
    for (int j = 0; j < kEffectBands; ++j)
        eq_.CopyBandRecord(j, record.bands[j]);
    PushCrossover(FALSE);
}

void CEffect_Data::PushCrossover(BOOL /*send*/)
{
    CurrentPreset.effect.crossover = MakeCrossoverRecord(GetHpf(), GetLpf());
}

void CEffect_Data::ClearChangedFlags(int stamp)
{
    for (int& mark : marks_)
        mark = stamp;
    for (INT_PTR k = 0; k < eq_.GetSize(); ++k)
        eq_.At(k)->StepSentFreq(stamp);
}

void CEffect_Data::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // Drives both writing and reading, so its order is part of the archive format.
    static constexpr int kStored[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    if (ar.IsStoring()) {
        ar << name_;
        for (int i : kStored)
            ar << params_[i];
        ar << carriedWord_;
        eq_.Serialize(ar);
        return;
    }
    CString name;
    int values[std::size(kStored)];
    int carriedWord;
    ar >> name;
    for (int& v : values)
        ar >> v;
    ar >> carriedWord;
    eq_.Serialize(ar); // all or nothing; throws before anything below is applied
    name_ = name;
    for (std::size_t k = 0; k < std::size(kStored); ++k)
        params_[kStored[k]] = values[k];
    carriedWord_ = carriedWord;
}
