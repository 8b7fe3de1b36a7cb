/*
 * Builds the filter array of an equaliser, exchanges its bands with device records and sums the
 * filter responses into one curve. Each builder appends the bands first and then the high-pass and
 * the low-pass, an order the rest relies on because the crossovers are found by counting back from
 * the end. SetGraphRect must come before UpdateSumCurve, since it sets the size and the x
 * positions that the sum points use. The sum is cached by the response revision of each filter, so
 * repeated paints cost little.
 */
#include "KTVEQ.h"

#include "Archive.h"

#include <algorithm>
#include <iterator>
#include <vector>

void CKTVEQ::AddBands(const int* table, int tableSize, int n)
{
    // Holds n to the last table entry: with a table of 10, n = 8 gives 9 bands and n = 12 gives
    // 10. A negative n adds none.
    n = std::min(n, tableSize - 1);
    for (int i = 0; i <= n; ++i) {
        auto* band = new CFilter;
        band->SetFreq(table[i], TRUE);
        band->SetBandIndex(i);
        Add(band);
    }
}

void CKTVEQ::BuildInputBands(const int* table, int tableSize, int n, int crossoverIndex, int lowPassHz)
{
    AddBands(table, tableSize, n);
    // Taken before the crossovers are appended, while the last element is still a band; later it
    // would name the low-pass. With a single band both steps hit the same filter, which ends up a
    // high shelf.
    const INT_PTR last = GetSize() - 1;
    if (last >= 0) {
        At(0)->SetSlope(0, TRUE);
        At(0)->SetKind(kKindLowShelf);
        At(last)->SetSlope(0, TRUE);
        At(last)->SetKind(kKindHighShelf);
    }
    // High-pass first: GetHighPass reads the last but one element and GetLowPass the last, so
    // swapping the entries would swap the crossovers for every caller.
    const int kinds[2] = {kKindHighPass, kKindLowPass};
    const int freqs[2] = {kMinFilterHz, lowPassHz};
    for (int k = 0; k < 2; ++k) {
        auto* f = new CFilter;
        f->SetKind(kinds[k]);
        f->SetSlope(0, TRUE);
        f->SetFamily(kFamilyButterworth, TRUE);
        f->SetBandHandles(FALSE);
        f->SetFreq(freqs[k], TRUE);
        f->SetBandIndex(crossoverIndex);
        f->SetSlopeMode(1);
        Add(f);
    }
}

void CKTVEQ::BuildInputEq(int n, int crossoverIndex, int lowPassHz)
{
    BuildInputBands(MicBandDefaults, static_cast<int>(std::size(MicBandDefaults)), n, crossoverIndex, lowPassHz);
}

void CKTVEQ::BuildMusicEq(int n, int crossoverIndex, int lowPassHz)
{
    BuildInputBands(MusicBandDefaults, static_cast<int>(std::size(MusicBandDefaults)), n, crossoverIndex,
                    lowPassHz);
}

void CKTVEQ::BuildEffectEq(int n, int crossoverIndex, int lowPassHz)
{
    // The table's fourth entry is 0 Hz, not a band.
    AddBands(EffectBandDefaults, static_cast<int>(std::size(EffectBandDefaults)) - 1, n);
    const int kinds[2] = {kKindHighPass, kKindLowPass};
    const int freqs[2] = {kMinFilterHz, lowPassHz};
    for (int k = 0; k < 2; ++k) {
        auto* f = new CFilter;
        f->SetKind(kinds[k]);
        f->SetBandHandles(FALSE);
        f->SetFamily(kFamilyButterworth, TRUE);
        f->SetFreq(freqs[k], TRUE);
        f->SetBandIndex(crossoverIndex);
        f->SetSlopeMode(1);
        // The drag mode and the lack of shelves at the ends set this builder apart from the input
        // one.
        f->SetDragMode(kDragEffect);
        Add(f);
    }
}

void CKTVEQ::BuildOutputEq(int n, int crossoverIndex, int dragMode, int highPassHz, int lowPassHz)
{
    AddBands(IsoBandCentres, static_cast<int>(std::size(IsoBandCentres)), n);
    const int kinds[2] = {kKindHighPass, kKindLowPass};
    const int freqs[2] = {highPassHz, lowPassHz};
    for (int k = 0; k < 2; ++k) {
        auto* f = new CFilter;
        f->SetKind(kinds[k]);
        f->SetBandHandles(FALSE);
        // Unlike the other builders, this one passes FALSE here and sets neither family nor slope.
        f->SetFreq(freqs[k], FALSE);
        f->SetBandIndex(crossoverIndex);
        f->SetDragMode(dragMode);
        Add(f);
    }
}

BOOL CKTVEQ::CopyBandRecord(int i, BandRecord& out) const
{
    const CFilter* f = At(i);
    // On a bad index out keeps what it held, so callers must check the result before using it.
    if (!f)
        return FALSE;
    out = f->GetRecord();
    return TRUE;
}

const BandRecord* CKTVEQ::GetBandRecord(int i)
{
    return CopyBandRecord(i, record_) ? &record_ : nullptr;
}

void CKTVEQ::SetBandFromRecord(const BandRecord& record, int i)
{
    CFilter* f = At(i);
    if (!f)
        return;
    // Records hold the gain shifted up by 400, which keeps cuts positive: a record value of 340
    // becomes gain code -60.
    f->SetGainCode(record.gain - 400);
    f->SetBandwidthIndex(record.bandwidthIndex);
    f->SetSlope(record.slope, TRUE);
    f->SetKind(record.kind);
    f->SetFreq(record.freq, TRUE);
    f->StepSentFreq(0);
}

void CKTVEQ::SetGraphRect(const CRect& plot)
{
    graphHeight_ = std::max(0, plot.Height());
    graphWidth_ = std::max(0, plot.Width());
    // A new size does not by itself change any filter's revision. If the flag stayed set,
    // UpdateSumCurve could return early and leave the flat line drawn below.
    summedValid_ = false;  // the sum points start flat
    for (int i = 0; i < kFrequencyPoints; ++i) {
        sumPoints_[i].x = FreqToSliderPos(FrequencyGrid[i], graphWidth_) + kPlotLeft;
        sumPoints_[i].y = graphHeight_ / 2;
        sumPointsExact_[i].X = static_cast<float>(sumPoints_[i].x);
    }
    for (INT_PTR k = 0; k < GetSize(); ++k)
        At(k)->SetGraphRect(plot);
}

void CKTVEQ::UpdateSumCurve()
{
    // Nothing to do while every filter's response is the one last summed (each paint asks).
    bool same = summedValid_ && summed_.size() == static_cast<std::size_t>(GetSize());
    for (INT_PTR k = 0; k < GetSize(); ++k) {
        CFilter* f = At(k);
        // The result is dropped; the call comes first so that a response it refreshes is already
        // counted in the revision read next. The loop runs on after a mismatch, and once same is
        // false summed_ is no longer indexed, which matters when the sizes differ.
        f->GetResponse();
        same = same && summed_[static_cast<std::size_t>(k)] == f->GetResponseRevision();
    }
    if (same)
        return;
    summed_.clear();
    std::fill(std::begin(sumLevels_), std::end(sumLevels_), 0.0);
    for (INT_PTR k = 0; k < GetSize(); ++k) {
        const double* response = At(k)->GetResponse();
        // The filters act in series, so their dB levels add: +6 from one and -2 from another give
        // +4 at that grid point.
        for (int i = 0; i < kFrequencyPoints; ++i)
            sumLevels_[i] += response[i];
        summed_.push_back(At(k)->GetResponseRevision());
    }
    summedValid_ = true;
    for (int i = 0; i < kFrequencyPoints; ++i) {
        sumPoints_[i].y = GainToSliderPos(sumLevels_[i], graphHeight_) + kPlotTop;
        sumPointsExact_[i].Y = static_cast<float>(GainToSliderPosExact(sumLevels_[i], graphHeight_) + kPlotTop);
    }
}

void CKTVEQ::CopyFrom(const CKTVEQ& other)
{
    const INT_PTR count = std::min(GetSize(), other.GetSize());
    // Filters are paired by position, so with different band counts a crossover can meet a band.
    for (INT_PTR k = 0; k < count; ++k)
        At(k)->CopyFrom(*other.At(k));
}

void CKTVEQ::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (INT_PTR k = 0; k < GetSize(); ++k)
            At(k)->Serialize(ar);
        return;
    }
    // Every filter is read before the first is changed. If ReadStored throws at the third filter,
    // the first two still hold their old values.
    std::vector<CFilter::StoredValues> values;
    values.reserve(static_cast<std::size_t>(GetSize()));
    for (INT_PTR k = 0; k < GetSize(); ++k)
        values.push_back(CFilter::ReadStored(ar));
    for (INT_PTR k = 0; k < GetSize(); ++k)
        At(k)->ApplyStored(values[static_cast<std::size_t>(k)]);
}
