// One equaliser: an ordered array of filters that it owns (the EQ bands at 0..n-1, then the
// high-pass, then the low-pass) and the screen points of their summed response. Every block of the
// model owns one, builds it once with the builder for its kind, moves its bands to and from the
// BandRecord slots of its image and asks it for the curve the EQ graph draws.
#pragma once

#include "Filter.h"
#include "Geometry.h"
#include "Object.h"
#include "ParameterImage.h"
#include "ValueCodes.h"

#include <cstdint>
#include <vector>

class CArchive;

// A curve point in real numbers, for anti-aliased drawing.
struct CurvePointF {
    float X = 0;
    float Y = 0;
};

class CKTVEQ : public CObArray {
public:
    CKTVEQ() = default;
    ~CKTVEQ() override { DeleteAll(); }

    // Builders; each appends to an empty array. n is the index of the last band (n + 1 bands, held
    // to the size of the builder's frequency table).
    // Microphone and music inputs: shelves at both ends (6 dB/oct), first-order Butterworth
    // crossovers in slope mode 1 at 20 Hz and lowPassHz.
    void BuildInputEq(int n, int crossoverIndex, int lowPassHz);
    void BuildMusicEq(int n, int crossoverIndex, int lowPassHz);
    // Effect block: peaking bands only; crossovers in slope mode 1 with the effect drag rules.
    void BuildEffectEq(int n, int crossoverIndex, int lowPassHz);
    // Output channel: bands at the ISO centres; crossovers keep the filter defaults until the
    // channel image is loaded.
    void BuildOutputEq(int n, int crossoverIndex, int dragMode, int highPassHz, int lowPassHz);

    // Filter i, or null out of range.
    CFilter* At(INT_PTR i) const { return static_cast<CFilter*>(GetAt(i)); }
    CFilter* GetHighPass() const { return At(GetSize() - 2); }
    CFilter* GetLowPass() const { return At(GetSize() - 1); }

    // Fills the equaliser's scratch record from filter i and returns it; the next call overwrites
    // it, so callers copy it at once. Null when i is out of range. Code on another thread uses
    // CopyBandRecord, which shares nothing.
    const BandRecord* GetBandRecord(int i);
    BOOL CopyBandRecord(int i, BandRecord& out) const;
    // Filter i takes a device record: gain, bandwidth, slope (stamping), kind, frequency (stamping),
    // then one step of its sent frequency. Owners pass bands only (i < count - 2); an index out of
    // range is ignored.
    void SetBandFromRecord(const BandRecord& record, int i);

    // Lays the sum points and every filter out for the plot rectangle.
    void SetGraphRect(const CRect& plot);
    // Sums the filters' responses (dB, crossovers included) into the sum points.
    void UpdateSumCurve();
    const CPoint* GetSumPoints() const { return sumPoints_; }
    const CurvePointF* GetSumPointsExact() const { return sumPointsExact_; }
    // The summed level in dB at every grid point, as of the last UpdateSumCurve.
    const double* GetSumLevels() const { return sumLevels_; }
    int GetGraphWidth() const { return graphWidth_; }
    int GetGraphHeight() const { return graphHeight_; }

    // Filter by filter from an array of the same layout (the shorter count where they differ).
    void CopyFrom(const CKTVEQ& other);
    // Every filter in order, nothing else (no count): the array must be built before it is loaded.
    // A load takes all filters or, when any of them is refused, changes none.
    void Serialize(CArchive& ar) override;
    void DeleteAll() { RemoveAll(); }

private:
    void BuildInputBands(const int* table, int tableSize, int n, int crossoverIndex, int lowPassHz);
    void AddBands(const int* table, int tableSize, int n);

    CPoint sumPoints_[kFrequencyPoints];
    CurvePointF sumPointsExact_[kFrequencyPoints];
    double sumLevels_[kFrequencyPoints] = {};
    // The response revision of each filter the sum points were last made from, while summedValid_.
    std::vector<std::uint64_t> summed_;
    bool summedValid_ = false;
    int graphHeight_ = 0;
    int graphWidth_ = 0;
    BandRecord record_{};
};
