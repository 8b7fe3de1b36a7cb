/*
 * Models one equaliser band or crossover: its parameters, its curve, its handles on the graph and
 * its mouse drags. A change stores a checked value, moves the handles where needed and marks the
 * response stale; the next GetResponse or GetPolygon then recomputes it. Recompute turns the
 * parameters into filter sections, and Evaluate adds up their levels over the frequency grid. The
 * wanted and the sent frequency are kept apart: records carry the sent one, which StepSentFreq
 * brings to the wanted one in steps of about an octave at most.
 */
#include "Filter.h"

#include "Archive.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr double kSampleRate = 96000.0;
constexpr double kTwoPi = 6.2831852;          // grid angles: w = 2 pi f / fs
// Equals kTwoPi / kSampleRate, so 1000 Hz gives about 0.0654. Design and grid angles must share
// this scale, or the curves would shift along the frequency axis.
constexpr double kDesignAngle = 6.544985e-05; // design angles: w0 = fd x 2 pi / fs
constexpr double kLn2 = 0.69314718;
constexpr double kZeroDenominator = 1e-10;
// A section's squared magnitude is held to +-300 dB so that no curve point becomes infinite.
constexpr double kMinPower = 1e-30;
constexpr double kMaxPower = 1e30;

struct GridAngles {
    double cosW[kFrequencyPoints];
    double sinW[kFrequencyPoints];
};

const GridAngles& Angles()
{
    // Built once, on first use; the language makes threads that arrive together wait for the one
    // initialiser.
    static const GridAngles angles = [] {
        GridAngles a{};
        for (int i = 0; i < kFrequencyPoints; ++i) {
            const double w = kTwoPi * FrequencyGrid[i] / kSampleRate;
            a.cosW[i] = std::cos(w);
            a.sinW[i] = std::sin(w);
        }
        return a;
    }();
    return angles;
}

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2), already divided by a0.
struct Section {
    // The defaults form a unity section, which adds 0 dB, so sections that a design leaves
    // untouched do not alter the sum.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

Section Normalized(double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Evaluate takes the leading denominator coefficient as 1, so the other values are divided by
    // a0 here. A zero a0 is replaced by a tiny value to keep the division finite.
    if (a0 == 0.0)
        a0 = kZeroDenominator;
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// Levels of up to four sections in dB, added, at every grid point. Numerator and denominator are
// taken times e^jw, which leaves the magnitude as it is.
void Evaluate(const Section* sections, int count, double* response)
{
    const GridAngles& g = Angles();
    for (int i = 0; i < kFrequencyPoints; ++i) {
        const double c = g.cosW[i];
        const double s = g.sinW[i];
        double power = 1.0;
        for (int k = 0; k < count; ++k) {
            const Section& q = sections[k];
            // After the multiplication by e^jw the cosine parts of b0 and b2 add while their sine
            // parts subtract. The denominator has the same form with 1 in the place of b0. A unity
            // section gives c and s in both, hence a ratio of 1.
            const double nr = (q.b0 + q.b2) * c + q.b1;
            const double ni = (q.b0 - q.b2) * s;
            const double dr = (1.0 + q.a2) * c + q.a1;
            const double di = (1.0 - q.a2) * s;
            const double num = nr * nr + ni * ni;
            const double den = std::max(dr * dr + di * di, kMinPower);
            // The limits also keep the product usable: four sections at the floor give 1e-120,
            // which a double still holds and whose logarithm is finite.
            power *= std::clamp(num / den, kMinPower, kMaxPower);
        }
        response[i] = 10.0 * std::log10(power);
    }
}

// Shelf corner factor and slope parameter by kind (low, high) and slope code (6, 12 dB/oct).
struct ShelfShape {
    double cornerFactor;
    double s;
};
constexpr ShelfShape kShelfShapes[2][2] = {
    {{2.0, 0.5}, {1.2727272727, 1.3}},
    {{0.4545454546, 0.5}, {0.76923076923, 1.3}},
};

// Section values d0..d3 by order index (0 = unity section). The first value of an odd filter order
// (order index 0, 2, 4, 6) belongs to a first-order section.
using SectionValues = double[8][4];
// Row n describes filter order n + 1, and the zeros that fill up a row mean no further section.
constexpr SectionValues kLinkwitzRiley = {
    {1.0},
    {1.0},
    {1.0, 0.70422535211},
    {0.70422535211, 0.70422535211},
    {1.0, 0.62, 0.62},
    {1.0, 0.5, 0.5},
    {1.0, 0.453134315, 0.92592592593, 0.453134315},
    {0.92592592593, 0.373134315, 0.92592592593, 0.373134315},
};
constexpr SectionValues kButterworth = {
    {1.0},
    {0.70422535},
    {1.0, 0.5},
    {0.92592593, 0.38167939},
    {1.0, 0.8064616129, 0.3086417953},
    {0.96153846, 0.70422535211, 0.2590673575},
    {1.0, 0.90909090909, 0.625, 0.2222222222},
    {0.98039126, 0.83333333, 0.55555556, 0.1953125},
};
// The Butterworth low-pass of order index 7 starts with this value instead.
constexpr double kButterworthLowPassFirst7 = 0.98039216;
constexpr SectionValues kBesselHighPass = {
    {1.0},
    {0.70422535},
    {0.756, 0.72463768},
    {0.96153846, 0.61728395},
    {0.6656, 0.8928571428, 0.54347826},
    {0.980392156, 0.819672131, 0.490196},
    {0.5937, 0.943396226415, 0.757575757576, 0.4424778761},
    {0.98039216, 0.89285714, 0.70422535, 0.40650406},
};
constexpr double kBesselHighPassDivisor[8] = {
    1.0, 1.2683112435, 1.2854981442, 1.5006420029, 1.3854981442, 1.5554981442, 1.5554981442, 1.679120141,
};

// Bessel low-pass: analogue sections 1 / (C p^2 + B p + 1), by order index 1..7 (B = 0: unity).
struct BesselPair {
    double b, c;
};
constexpr BesselPair kBesselLowPass[8][4] = {
    {},
    {{1.0, 0.3333333333}},
    {{0.5693712514, 0.154812441}, {0.430628846, 0}},
    {{0.369, 0.087858766}, {0.6278294896, 0.109408}},
    {{0.6656, 0}, {1.1402, 0.4128}, {0.6216, 0.3245}},
    {{1.2217, 0.3887}, {0.9686, 0.3505}, {0.5131, 0.2756}},
    {{0.5937, 0}, {1.0944, 0.3395}, {0.8304, 0.3011}, {0.4332, 0.2381}},
    {{0.117235677, 0.02064747}, {0.226516664, 0.0259273886}, {0.3067559, 0.0294683265},
     {0.3494916166, 0.031272257}},
};
constexpr double kBesselLowPassDivisor[8] = {
    1.0, 1.3616541287, 1.75567236868, 2.1139176749, 1.0, 1.0, 1.0, 3.17961723751,
};

int ClampHz(int hz) { return std::clamp(hz, kMinFilterHz, kMaxFilterHz); }

bool Chinese() { return LanguageFlag == 1; }

const char* const kSlopeTexts[9] = {
    "6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF",
};

[[noreturn]] void ThrowBadArchive()
{
    throw CArchiveException(CArchiveException::badSchema);
}

} // namespace

// The change poller copies band records on the link worker: every write of a value the record
// holds (and of the stamp) happens under ModelLock, as does the poller's pass.
using ModelGuard = std::lock_guard<CCriticalSection>;

CFilter::CFilter() = default;

// ---------------------------------------------------------------- setters

void CFilter::SetFreq(int hz, BOOL stamp)
{
    // ModelLock has to allow nested locking by one thread, because the drags call this setter
    // while they hold it.
    const ModelGuard guard(ModelLock);
    hz = ClampHz(hz);
    // Read once, so that the choice below and the stamp at the end use the same value.
    const int synced = DataSynced.load();
    freq_.store(hz);
    // Without a stamp, or while DataSynced is 0, the sent frequency follows at once however far it
    // moves.
    if (!stamp || synced == 0) {
        sentFreq_.store(hz);
    } else {
        // The test below is an integer division. From a sent 500 Hz, a new 999 Hz gives 1 and is
        // taken at once, while 2000 Hz gives 4 and leaves 500 for StepSentFreq to double twice. A
        // fall gives 0 or 1 and is taken at once. The floor keeps the divisor above zero.
        int sent = sentFreq_.load();
        if (sent <= 0)
            sent = kMinFilterHz;
        // Only a rise of an octave or more waits for the poller to step the sent frequency up.
        if (hz / sent < 2)
            sent = hz;
        sentFreq_.store(sent);
    }
    if (bandHandles_) {
        UpdateBandHandle();
    } else {
        // A band's slider carries the gain code (see DragBandPoint), so only a crossover passes
        // its frequency on, and only for a stamped change.
        if (stamp && linkedSlider_)
            linkedSlider_->SetFrequency(hz);
        UpdateCrossoverHandle();
    }
    MarkStale();
    if (stamp)
        changeStamp_.store(synced);
}

void CFilter::SetSentFreq(int hz)
{
    const ModelGuard guard(ModelLock);
    sentFreq_.store(ClampHz(hz));
}

void CFilter::SetGainCode(int code)
{
    const ModelGuard guard(ModelLock);
    gain_ = BandGainCodeToDb(std::clamp(code, 0, kMaxBandGainCode));
    // Gain and bypass go together: 0 dB sets the band's own flag, and another gain clears both
    // flags, so moving the gain brings a bypassed band back.
    if (gain_ != 0.0) {
        bypassed_ = FALSE;
        bypassAll_ = FALSE;
    } else {
        bypassed_ = TRUE;
    }
    if (bandHandles_)
        UpdateBandHandle();
    MarkStale();
    Stamp();
}

void CFilter::SetBandwidthIndex(int index)
{
    const ModelGuard guard(ModelLock);
    bandwidth_ = BandwidthFromIndex(std::clamp(index, 0, kMaxBandwidthIndex));
    if (bandHandles_)
        UpdateQHandles();
    MarkStale();
    Stamp();
}

void CFilter::SetSlope(int code, BOOL stamp)
{
    const ModelGuard guard(ModelLock);
    // A code out of range is ignored rather than clamped, so the old slope stays. Handle positions
    // do not depend on the slope and need no update.
    if (code < 0 || code > kSlopeOff)
        return;
    slope_ = code;
    MarkStale();
    if (stamp)
        Stamp();
}

void CFilter::SetFamily(int family, BOOL stamp)
{
    const ModelGuard guard(ModelLock);
    if (family < kFamilyLinkwitzRiley || family > kFamilyButterworth)
        return;
    family_ = family;
    MarkStale();
    if (stamp)
        Stamp();
}

void CFilter::SetKind(int kind)
{
    const ModelGuard guard(ModelLock);
    if (kind < kKindPeq || kind > kKindLowPass)
        return;
    kind_ = kind;
    // The sent frequency of a low-pass starts at the top, and StepSentFreq then comes down from
    // there.
    if (kind == kKindLowPass)
        sentFreq_.store(kMaxFilterHz);
    MarkStale();
    Stamp();
}

void CFilter::SetBypass(BOOL on)
{
    const ModelGuard guard(ModelLock);
    // Reduced to TRUE or FALSE because it is compared with the stored flag below.
    on = on ? TRUE : FALSE;
    // An active bypassAll_ is lifted first, whichever way the switch goes. Otherwise a repeat of
    // the current state changes nothing. At 0 dB the band's own flag is left alone, since the gain
    // decides it.
    if (bypassAll_) {
        bypassAll_ = FALSE;
        if (gain_ == 0.0)
            return;
    } else if (bypassed_ == on || gain_ == 0.0) {
        return;
    }
    bypassed_ = on;
    if (!on)
        bypassAll_ = FALSE;
    UpdateHandles();
    MarkStale();
    Stamp();
}

void CFilter::SetBypassAll(BOOL on)
{
    const ModelGuard guard(ModelLock);
    if (on) {
        // A second switch-on must not overwrite the state that the switch-off restores.
        if (!bypassAll_) {
            savedBypassAll_ = bypassAll_;
            bypassAll_ = TRUE;
        }
    } else {
        bypassAll_ = savedBypassAll_;
    }
    // A band bypassed on its own is flat already, so neither its handles nor its curve would
    // change.
    if (!bypassed_) {
        UpdateHandles();
        MarkStale();
    }
}

void CFilter::ResetBand(int hz)
{
    const ModelGuard guard(ModelLock);
    hz = ClampHz(hz);
    freq_.store(hz);
    // With both frequencies equal no stepping follows. The reset makes no stamp, so by itself it
    // does not mark the band as changed.
    sentFreq_.store(hz);
    bandwidth_ = 0.19;
    gain_ = 0.0;
    bypassed_ = TRUE;
    UpdateHandles();
    MarkStale();
}

void CFilter::SetSlopeMode(int mode)
{
    slopeMode_ = mode == 1 ? 1 : 0;
    MarkStale();
}

void CFilter::StepSentFreq(int stamp)
{
    const ModelGuard guard(ModelLock);
    // One call makes one move. With 2000 wanted and 500 sent, two calls give 1000 and then 2000,
    // each leaving stamp 1; only the third finds both equal and stores the caller's stamp. The way
    // down from 2000 to 500 passes 1000 in the same manner.
    const int target = freq_.load();
    int sent = sentFreq_.load();
    if (sent <= 0)
        sent = kMinFilterHz;
    if (target == sent) {
        changeStamp_.store(stamp);
        // A setter on the other thread may have moved the target after it was read: keep it marked.
        if (freq_.load() != sentFreq_.load())
            changeStamp_.store(1);
        return;
    }
    if (target / sent >= 2)
        sent *= 2;
    else if (static_cast<double>(target) / sent <= 0.5)
        sent /= 2;
    else
        sent = target;
    sentFreq_.store(sent);
    changeStamp_.store(1);
}

// ---------------------------------------------------------------- derived values

int CFilter::GetGainCode() const
{
    // The record reads as flat during a bypass, while gain_ keeps its value for the switch back.
    if (IsBypassed())
        return kFlatBandGainCode;
    return std::clamp(BandGainDbToCode(gain_), 0, kMaxBandGainCode);
}

int CFilter::GetBandwidthIndex() const
{
    return std::clamp(BandwidthToIndex(bandwidth_), 0, kMaxBandwidthIndex);
}

BandRecord CFilter::GetRecord() const
{
    BandRecord r{};
    // Takes the sent frequency, not the wanted one, so a large jump reaches the record step by
    // step.
    r.freq = static_cast<WORD>(sentFreq_.load());
    r.gain = static_cast<WORD>(GetGainCode() + 400); // 600 while bypassed
    r.bandwidthIndex = static_cast<WORD>(GetBandwidthIndex());
    r.slope = GetSlopeCode();
    r.kind = GetKindCode();
    return r;
}

// ---------------------------------------------------------------- texts

CString CFilter::FormatFreq() const { return FormatString("%dHz", freq_.load()); }

CString CFilter::FormatGain() const
{
    if (IsBypassed())
        return CString("0.0dB");
    return FormatString("%0.1fdB", gain_);
}

CString CFilter::FormatBandwidth() const { return FormatString("%0.2fOct", bandwidth_); }

CString CFilter::FormatQ() const
{
    const double q = QTable[GetBandwidthIndex()];
    return q > 10 ? FormatString("%0.2f", q) : FormatString("%0.3f", q);
}

CString CFilter::FormatFamily() const
{
    static const char* const cn[3] = {"宁克", "贝塞尔", "巴特沃斯"};
    static const char* const en[3] = {"Link_Ril", "Bessel", "Butter_W"};
    if (family_ < 0 || family_ > 2)
        return CString();
    return CString(Chinese() ? cn[family_] : en[family_]);
}

CString CFilter::FormatShelfSlope() const
{
    if (slope_ == 0 || slope_ == 1)
        return CString(kSlopeTexts[slope_]);
    return CString();
}

CString CFilter::FormatSlope() const
{
    // Mode 1 has its own codes, 1 for 12 and 2 for 24 dB/oct; OrderIndex applies the same mapping
    // to the curve.
    if (slopeMode_ == 1) {
        if (slope_ == 1)
            return CString("12dB/Oct");
        if (slope_ == 2)
            return CString("24dB/Oct");
        return CString();
    }
    if (slope_ >= 0 && slope_ <= kSlopeOff)
        return CString(kSlopeTexts[slope_]);
    return CString();
}

CString CFilter::FormatKind() const
{
    switch (kind_) {
    case kKindPeq:
        if (geq_)
            return CString(Chinese() ? "图示均衡" : "GEQ");
        return CString(Chinese() ? "参量均衡" : "PEQ");
    case kKindLowShelf:
        return CString(Chinese() ? "低架" : "Lo_Shf");
    case kKindHighShelf:
        return CString(Chinese() ? "高架" : "Hi_Shf");
    default:
        return CString();
    }
}

CString CFilter::GetInfoText()
{
    const CString g = IsBypassed() ? CString("0.0") : FormatString("%.1f", gain_);
    const int f = freq_.load();
    switch (kind_) {
    case kKindPeq: {
        const double table = QTable[GetBandwidthIndex()];
        const double q = table + 0.025;
        // The number of decimals follows the table value, not the sum: a table value of 9.99 would
        // print as 10.015.
        infoText_ = FormatString(table <= 10 ? "G:%s-F:%d-Q:%.3f" : "G:%s-F:%d-Q:%.2f", g.GetString(), f, q);
        break;
    }
    case kKindLowShelf:
        infoText_ = FormatString("Lo %d-%s G%s", f, FormatShelfSlope().GetString(), g.GetString());
        break;
    case kKindHighShelf:
        infoText_ = FormatString("Hi F:%d-%s G:%s", f, FormatShelfSlope().GetString(), g.GetString());
        break;
    case kKindHighPass:
    case kKindLowPass:
        infoText_ = FormatString("F:%d", f);
        break;
    default:
        infoText_.Empty();
        break;
    }
    return infoText_;
}

// ---------------------------------------------------------------- archive and copy

void CFilter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Eight 32-bit integers and two doubles, 48 bytes. ReadStored has to take them in exactly
        // this order, and the casts fix the integer width.
        ar << static_cast<std::int32_t>(kind_) << static_cast<std::int32_t>(freq_.load())
           << static_cast<std::int32_t>(sentFreq_.load()) << gain_ << static_cast<std::int32_t>(bypassAll_)
           << static_cast<std::int32_t>(bypassed_) << bandwidth_ << static_cast<std::int32_t>(family_)
           << static_cast<std::int32_t>(slope_) << static_cast<std::int32_t>(bandIndex_);
    } else {
        // ReadStored throws before ApplyStored runs, so a bad archive leaves the filter as it was.
        ApplyStored(ReadStored(ar));
    }
}

CFilter::StoredValues CFilter::ReadStored(CArchive& ar)
{
    std::int32_t kind, freq, sent, bypassAll, bypassed, family, slope, bandIndex;
    double gain, bandwidth;
    ar >> kind >> freq >> sent >> gain >> bypassAll >> bypassed >> bandwidth >> family >> slope >> bandIndex;
    // Has to precede the clamps: comparisons with NaN are false, so std::clamp would pass it on.
    if (!std::isfinite(gain) || !std::isfinite(bandwidth))
        ThrowBadArchive();
    // Values that select a case or index a table must be in range, or the archive is rejected.
    // Frequencies, gain and width are pulled into range instead: a gain of 35 loads as 20.
    if (kind < kKindPeq || kind > kKindLowPass || family < kFamilyLinkwitzRiley || family > kFamilyButterworth ||
        slope < 0 || slope > kSlopeOff || bandIndex < 0 || bandIndex > kMaxBandIndex)
        ThrowBadArchive();
    StoredValues v;
    v.kind = kind;
    v.freq = ClampHz(freq);
    v.sentFreq = ClampHz(sent);
    v.gain = std::clamp(gain, -20.0, 20.0);
    v.bypassAll = bypassAll ? TRUE : FALSE;
    v.bypassed = bypassed ? TRUE : FALSE;
    v.bandwidth = std::clamp(bandwidth, 0.05, 3.0);
    v.family = family;
    v.slope = slope;
    v.bandIndex = bandIndex;
    return v;
}

void CFilter::ApplyStored(const StoredValues& v)
{
    const ModelGuard guard(ModelLock);
    kind_ = v.kind;
    freq_.store(v.freq);
    sentFreq_.store(v.sentFreq);
    gain_ = v.gain;
    bypassAll_ = v.bypassAll;
    bypassed_ = v.bypassed;
    bandwidth_ = v.bandwidth;
    family_ = v.family;
    slope_ = v.slope;
    bandIndex_ = v.bandIndex;
    // Comes after the assignments because the handle positions depend on kind, frequency, gain,
    // width and band index. No stamp is made, so a load does not mark the filter as changed.
    UpdateHandles();
    MarkStale();
}

void CFilter::CopyFrom(const CFilter& source)
{
    const ModelGuard guard(ModelLock);
    kind_ = source.kind_;
    const int hz = source.freq_.load();
    freq_.store(hz);
    // Set from the source's wanted frequency, not its sent one, so the copy has no step
    // outstanding. The band index is not copied and stays that of this filter.
    sentFreq_.store(hz);
    gain_ = source.gain_;
    bypassed_ = source.bypassed_;
    bypassAll_ = source.bypassAll_;
    bandwidth_ = source.bandwidth_;
    family_ = source.family_;
    slope_ = source.slope_;
    UpdateHandles();
    MarkStale();
}

// ---------------------------------------------------------------- response

void CFilter::Recompute()
{
    static std::atomic<std::uint64_t> revisions{0};
    // The counter is shared by all filters, so two computed responses do not carry the same
    // revision number.
    responseRevision_ = ++revisions;
    // Cleared before the parameters are read, so a mark set during the calculation survives and
    // leads to another pass.
    stale_ = false;
    const int hz = freq_.load();
    switch (kind_) {
    case kKindPeq:
        IsBypassed() ? SetFlat() : CalcPeaking();
        break;
    case kKindLowShelf:
    case kKindHighShelf:
        IsBypassed() ? SetFlat() : CalcShelf();
        break;
    // A high-pass at the lowest frequency and a low-pass at the highest count as switched off and
    // are drawn flat, just like the off slope.
    case kKindHighPass:
        (hz == kMinFilterHz || slope_ == kSlopeOff) ? SetFlat() : CalcHighPass();
        break;
    case kKindLowPass:
        (hz == kMaxFilterHz || slope_ == kSlopeOff) ? SetFlat() : CalcLowPass();
        break;
    default:
        SetFlat();
        break;
    }
    // The index is shifted by one because the first and last polygon points are the ends on the
    // zero line, placed by SetGraphRect.
    for (int i = 0; i < kFrequencyPoints; ++i)
        polygon_[i + 1].y = GainToSliderPos(response_[i], graphHeight_) + kPlotTop;
}

const double* CFilter::GetResponse()
{
    if (stale_)
        Recompute();
    return response_;
}

const CPoint* CFilter::GetPolygon()
{
    if (stale_)
        Recompute();
    return polygon_;
}

void CFilter::SetFlat() { std::fill(std::begin(response_), std::end(response_), 0.0); }

void CFilter::CalcPeaking()
{
    // The centre snaps to the grid point nearest to the band frequency.
    const double fd = FrequencyGrid[FreqToIndex(freq_.load())];
    const double w0 = fd * kDesignAngle;
    // The gain is split between numerator and denominator, so the level at the centre is a
    // squared: 12 dB gives a = 1.995 and a squared = 3.98, which is 12 dB again.
    const double a = std::pow(10.0, gain_ / 40.0);
    const double sn = std::sin(w0);
    const double cs = std::cos(w0);
    // ln 2 rather than ln 2 / 2: the bandwidth spans each side of the centre, as the Q handles show.
    const double alpha = sn * std::sinh(kLn2 * bandwidth_ * w0 / sn);
    const Section s = Normalized(1 + alpha * a, -2 * cs, 1 - alpha * a, 1 + alpha / a, -2 * cs, 1 - alpha / a);
    Evaluate(&s, 1, response_);
}

void CFilter::CalcShelf()
{
    // A 0 dB shelf is flat (its section would otherwise be b0 over a zero a0).
    if (gain_ == 0.0) {
        SetFlat();
        return;
    }
    // Slope codes other than 0 use the steeper shape. The corner factor moves the design
    // frequency: with code 0 a low shelf at 1000 Hz is designed at 2000 Hz and a high shelf at
    // about 455 Hz.
    const ShelfShape& shape = kShelfShapes[kind_ == kKindHighShelf ? 1 : 0][slope_ == 0 ? 0 : 1];
    const double fd = freq_.load() * shape.cornerFactor;
    const double w0 = fd * kDesignAngle;
    const double a = std::pow(10.0, gain_ / 40.0);
    const double cs = std::cos(w0);
    // With s = 1.3 the term under the root shrinks as the gain grows, but at 20 dB it is still
    // about 1.20. The floor keeps the root real.
    const double alpha = std::sin(w0) / 2 * std::sqrt(std::max(0.0, (1 / shape.s - 1) * (a + 1 / a) + 2));
    const double r = 2 * std::sqrt(a) * alpha;
    Section s;
    // The low shelf reaches a squared at 0 Hz and 1 at half the sample rate. The high shelf flips
    // the signs of the cosine terms, which swaps the two ends.
    if (kind_ == kKindLowShelf) {
        s = Normalized(a * ((a + 1) - (a - 1) * cs + r), 2 * a * ((a - 1) - (a + 1) * cs),
                       a * ((a + 1) - (a - 1) * cs - r), (a + 1) + (a - 1) * cs + r, -2 * ((a - 1) + (a + 1) * cs),
                       (a + 1) + (a - 1) * cs - r);
    } else {
        s = Normalized(a * ((a + 1) + (a - 1) * cs + r), -2 * a * ((a - 1) + (a + 1) * cs),
                       a * ((a + 1) + (a - 1) * cs - r), (a + 1) - (a - 1) * cs + r, 2 * ((a - 1) - (a + 1) * cs),
                       (a + 1) - (a - 1) * cs - r);
    }
    Evaluate(&s, 1, response_);
}

void CFilter::CalcHighPass() { CalcCrossover(true); }

void CFilter::CalcLowPass() { CalcCrossover(false); }

int CFilter::OrderIndex() const
{
    if (slopeMode_ == 1) {
        if (slope_ == 1)
            return 1; // 12 dB/oct
        if (slope_ == 2)
            return 3; // 24 dB/oct
        return 0;
    }
    // The off code would become 7 here, but Recompute draws that slope flat without asking for an
    // order.
    return std::clamp(slope_, 0, 7);
}

void CFilter::CalcCrossover(bool highPass)
{
    const int n = OrderIndex();
    const bool bessel = family_ == kFamilyBessel;
    double fd = freq_.load();
    // The design frequency is scaled to suit the Bessel tables. A 1000 Hz low-pass of order index
    // 1 is designed at 1000 / 1.3617 = 734 Hz, which puts its 3 dB point back at 1000 Hz.
    if (bessel && n > 0)
        fd /= highPass ? kBesselHighPassDivisor[n] : kBesselLowPassDivisor[n];
    const double w0 = fd * kDesignAngle;
    const double c = std::cos(w0);
    const double s = std::sin(w0);
    // The prewarped frequency of the bilinear transform, used by the first-order and Bessel
    // low-pass sections; the other second-order sections work from c and s.
    const double k = std::tan(w0 / 2);

    Section sections[4];
    if (!highPass && bessel && n > 0) {
        for (int i = 0; i < 4; ++i) {
            const BesselPair& p = kBesselLowPass[n][i];
            if (p.b == 0.0)
                continue;
            // Comes from putting p = (1 - z^-1) / (k (1 + z^-1)) into the analogue section and
            // multiplying by k^2 (1 + z^-1)^2. With C = 0 one factor 1 + z^-1 cancels and a
            // first-order section remains.
            sections[i] = Normalized(k * k, 2 * k * k, k * k, p.b * k + k * k + p.c, 2 * k * k - 2 * p.c,
                                     k * k - p.b * k + p.c);
        }
        Evaluate(sections, 4, response_);
        return;
    }

    // The Bessel low-pass of order index 0 shares row 0 of the Bessel table.
    const SectionValues& table = bessel ? kBesselHighPass : family_ == kFamilyLinkwitzRiley ? kLinkwitzRiley : kButterworth;
    // The order is n + 1, so an even index means an odd order: index 2, 18 dB/oct, is one
    // first-order and one second-order section.
    const bool oddOrder = n % 2 == 0;
    for (int i = 0; i < 4; ++i) {
        double d = table[n][i];
        if (!highPass && family_ == kFamilyButterworth && n == 7 && i == 0)
            d = kButterworthLowPassFirst7;
        if (d == 0.0)
            continue;
        if (i == 0 && oddOrder) {
            // The high-pass numerator 1 - z^-1 is zero at 0 Hz, and the low-pass gives 2k / 2k = 1
            // there.
            sections[i] = highPass ? Normalized(1, -1, 0, 1 + d * k, d * k - 1, 0)
                                   : Normalized(k, k, 0, k + d, k - d, 0);
            continue;
        }
        // The table value acts as 1 / (2Q): 0.70422535 corresponds to a Q of 0.71.
        const double alpha = s * d;
        sections[i] = highPass ? Normalized((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha)
                               : Normalized((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    Evaluate(sections, 4, response_);
}

// ---------------------------------------------------------------- graph geometry

void CFilter::SetGraphRect(const CRect& plot)
{
    // The sizes come first, as the handles and the zero line are computed from them. Inner polygon
    // points get only their x here; their y follows with the next Recompute.
    graphWidth_ = std::max(0, plot.Width());
    graphHeight_ = std::max(0, plot.Height());
    UpdateHandles();
    const int zeroY = GainToSliderPos(0, graphHeight_) + kPlotTop;
    polygon_[0] = CPoint(kPlotLeft, zeroY);
    polygon_[kPolygonPoints - 1] = CPoint(graphWidth_ + kPlotLeft, zeroY);
    for (int i = 0; i < kFrequencyPoints; ++i)
        polygon_[i + 1].x = FreqToSliderPos(FrequencyGrid[i], graphWidth_) + kPlotLeft;
    MarkStale();
}

void CFilter::UpdateHandles()
{
    if (bandHandles_)
        UpdateBandHandle();
    else
        UpdateCrossoverHandle();
}

void CFilter::UpdateBandHandle()
{
    const int w = graphWidth_;
    const int h = graphHeight_;
    // The handle is 16 pixels square and placed by its top left corner, so 8 is taken off to
    // centre it on the band's frequency and gain.
    int x = FreqToSliderPos(freq_.load(), w) - 8;
    int y = GainToSliderPos(IsBypassed() ? 0.0 : gain_, h) - 8;
    if (x < -8)
        x = -8;
    if (y < 1)
        y = 0;
    // The first nine bands may stand half outside the plot so that the low ones stay apart.
    if (x < 1 && bandIndex_ > 8)
        x = 0;
    CRect r(x, y, x + 16, y + 16);
    // The handle is shifted, not cut: in a plot 500 wide, one wanted at 492 to 508 moves to 484 to
    // 500. These limits are in plot coordinates, so the margins may only be added afterwards.
    if (r.right > w)
        r.OffsetRect(w - r.right, 0);
    if (r.bottom > h)
        r.OffsetRect(0, h - r.bottom);
    r.OffsetRect(kPlotLeft, kPlotTop);
    bandPointRect_ = r;

    const int plotRight = w + kPlotLeft;
    CRect label(r.left, r.top + 25, 0, r.bottom + 25);
    if (kind_ == kKindPeq) {
        // A label that would cross the right plot edge is pinned to it and extends to the left:
        // with the edge at 500 and the handle ending at 350, it covers 300 to 500.
        if (r.right + 200 > plotRight) {
            label.right = plotRight;
            label.left = plotRight - 200;
        } else {
            label.right = r.right + 210;
        }
    } else if (r.right + 110 > plotRight) {
        label.right = plotRight;
        label.left = plotRight - 116;
    } else {
        label.right = r.right + 90;
    }
    if (r.bottom >= h - 15) {
        label.top = r.top - 25;
        label.bottom = r.bottom - 25;
    }
    labelRect_ = label;
    // The Q handles are placed from the centre of the band point, so they have to follow it.
    UpdateQHandles();
}

void CFilter::UpdateQHandles()
{
    const int w = graphWidth_;
    CPoint c = bandPointRect_.CenterPoint();
    // Screen y grows downwards, so a cut puts the Q handles 10 pixels above the band point, and a
    // boost or 0 dB puts them 10 below.
    c.y += gain_ < 0 ? -10 : 10;
    // The width counts to each side: 1 octave at 1000 Hz puts the handles at 500 and 2000 Hz.
    // DragQHandle reverses this with a logarithm.
    const double span = std::pow(2.0, bandwidth_);
    const double hz = freq_.load();
    const int xr = FreqToSliderPos(hz * span, w);
    const int xl = FreqToSliderPos(hz / span, w);
    rightQRect_ = CRect(xr + 39, c.y - 6, xr + 52, c.y + 6);
    leftQRect_ = CRect(xl + 18, c.y - 6, xl + 31, c.y + 6);
}

void CFilter::UpdateCrossoverHandle()
{
    const int w = graphWidth_;
    const int x = std::max(FreqToSliderPos(freq_.load(), w) - 8, -8);
    const bool lowPass = kind_ == kKindLowPass;
    // A crossover handle stands at a fixed level, not on the curve. The two kinds differ by 3 dB,
    // so both can still be told apart when their frequencies meet.
    const int y = GainToSliderPos(lowPass ? -15.0 : -12.0, graphHeight_);
    CRect r(x, y, x + 16, y + 16);
    // Together with the lower limit of -8 this lets the handle hang over either plot edge by half
    // its width.
    if (r.right > w + 8)
        r.OffsetRect(w + 8 - r.right, 0);
    r.OffsetRect(kPlotLeft, kPlotTop);
    bandPointRect_ = r;

    const int plotRight = w + kPlotLeft;
    CRect label;
    // Both cases give a label 66 pixels wide, the handle's 16 and 50 more.
    if (r.right + 50 > plotRight) {
        label.right = plotRight;
        label.left = plotRight - 66;
    } else {
        label.left = r.left;
        label.right = r.right + 50;
    }
    if (lowPass) {
        label.top = r.top - 15;
        label.bottom = r.bottom + 20;
    } else {
        label.top = r.top + 15;
        label.bottom = r.bottom + 25;
    }
    labelRect_ = label;
}

// ---------------------------------------------------------------- dragging

void CFilter::BeginDrag(CPoint point)
{
    // Keeps where inside the handle the pointer took hold. DragBandPoint and TrackMouse subtract
    // it, so the handle does not jump to the pointer.
    const CSize offset = point - bandPointRect_.CenterPoint();
    dragOffset_ = CPoint(offset.cx, offset.cy);
}

void CFilter::SetQHandleOffset(int x)
{
    if (leftQGrabbed)
        leftQGrabOffset_ = x - leftQRect_.right;
    else if (rightQGrabbed)
        rightQGrabOffset_ = x - rightQRect_.left;
}

// The drags write what the band record holds, so they hold ModelLock like the setters.
BOOL CFilter::DragBandPoint(CPoint point)
{
    const ModelGuard guard(ModelLock);
    const int w = graphWidth_;
    const int h = graphHeight_;
    if (kind_ == kKindHighPass || kind_ == kKindLowPass || w <= 0 || h <= 0)
        return FALSE;
    const int x = std::clamp(point.x - dragOffset_.x - kPlotLeft, 0, w);
    const int y = std::clamp(point.y - dragOffset_.y - kPlotTop, 0, h);

    // The old values have to be read before the writes below, as the change test needs them. Gain
    // is compared as a code, so movement within one code step does not count.
    const int oldFreq = freq_.load();
    const int oldCode = GetGainCode();
    // A graphic band keeps its frequency and moves in gain only.
    const int hz = geq_ ? oldFreq : SliderPosToFreq(x, w);
    freq_.store(hz);
    gain_ = std::clamp(SliderPosToGain(y, h), -20.0, 20.0);
    if (gain_ != 0.0) {
        bypassed_ = FALSE;
        bypassAll_ = FALSE;
    } else {
        bypassed_ = TRUE;
    }
    // A pointer at the top edge counts as a change even if the values are the same. SetFreq also
    // serves a pure gain change, because its stamp is what marks the band.
    const BOOL changed = hz != oldFreq || GetGainCode() != oldCode || y == 0;
    if (changed)
        SetFreq(hz, TRUE);
    // A shelf keeps to its own half of the band.
    if (kind_ == kKindLowShelf && freq_.load() > 2000)
        SetFreq(2000, TRUE);
    else if (kind_ == kKindHighShelf && freq_.load() < 2000)
        SetFreq(2000, TRUE);

    // The gain taken from the pixel position is brought to a code step, so that graph and slider
    // show the same value.
    const int code = GetGainCode();
    gain_ = BandGainCodeToDb(code);
    if (linkedSlider_)
        linkedSlider_->SetValue(code);
    UpdateBandHandle();
    MarkStale();
    return changed;
}

BOOL CFilter::DragQHandle(int x)
{
    const ModelGuard guard(ModelLock);
    const double f = SliderPosToFreq(x - kPlotLeft, graphWidth_);
    const double hz = freq_.load();
    double octaves;
    // With the centre at 1000 Hz, the right handle at 2000 Hz gives 1 octave. A handle pulled
    // across the centre gives a negative width, which the clamp raises to 0.05.
    if (leftQGrabbed)
        octaves = std::log10(hz / f) / std::log10(2.0);
    else if (rightQGrabbed)
        octaves = std::log10(f / hz) / std::log10(2.0);
    else
        return TRUE;
    bandwidth_ = std::clamp(octaves, 0.05, 3.0);
    // The raw width is stored first so that GetBandwidthIndex can convert it. Writing the index
    // back snaps the width to a step, moves the handles and stamps the change.
    SetBandwidthIndex(GetBandwidthIndex());
    return TRUE;
}

BOOL CFilter::TrackMouse(CPoint point, int other)
{
    const int w = graphWidth_;
    if ((kind_ != kKindHighPass && kind_ != kKindLowPass) || w <= 0)
        return FALSE;
    const bool highPass = kind_ == kKindHighPass;
    // Limited on the right only, because a value below 1 tells that the pointer has left the plot
    // on the left.
    const int x = std::min(point.x - dragOffset_.x - kPlotLeft, w);
    const int mode = dragMode_;
    // Left of the plot a high-pass snaps off to 20 Hz, except in the modes that leave it to the scale.
    if (highPass && x < 1 && mode != kDragOutput8 && mode != kDragOutput9) {
        SetFreq(kMinFilterHz, TRUE);
        return TRUE;
    }
    const int n = SliderPosToFreq(x, w);
    other = ClampHz(other);
    int hz;
    switch (mode) {
    case kDragEffect:
        // Here a high-pass ends at 1000 Hz or below and a low-pass at 5000 Hz or above. A pointer
        // at 3000 Hz gives 1000 for a high-pass whose partner is at 8000, and 5000 for a low-pass
        // whose partner is at 500.
        if (highPass)
            hz = n > other ? (n < 1000 ? other : 1000) : std::min(n, 1000);
        else
            hz = n < other ? (n <= 5000 ? 5000 : other) : std::max(n, 5000);
        break;
    case kDragOutput9:
        if (highPass)
            hz = n > other ? (n < kMaxFilterHz ? other : kMaxFilterHz) : n;
        else
            hz = std::max(n, other);
        break;
    default: // 0, 7, 8: the crossovers do not pass each other
        // With the partner at 2500 Hz, a high-pass pulled to 3000 and a low-pass pulled to 2000
        // both stop at 2500; meeting is allowed.
        hz = highPass ? std::min(n, other) : std::max(n, other);
        break;
    }
    // A pointer resting against a limit makes no stamp, so the filter is not marked as changed
    // again.
    if (hz == freq_.load())
        return FALSE;
    SetFreq(hz, TRUE);
    return TRUE;
}
