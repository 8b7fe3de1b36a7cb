// Response curves against expectations worked out here from the analogue prototypes of each filter.
// Every section the device is asked for is the bilinear image of an analogue prototype with its
// corner pre-warped, so at a grid frequency f the prototype is evaluated at
// p = j tan(pi f / fs) / tan(pi fd / fs). Nothing here calls the filter's own arithmetic.
#include "Filter.h"
#include "ModelFixture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;
// The tangents in P stay finite and positive only below half this rate, 48 kHz. The highest corner
// comes from a low shelf at 20 kHz with slope code 0, whose factor of 2 gives 40 kHz; that is an
// angle of 75 degrees with a tangent of 3.73.
constexpr double kFs = 96000.0;

class FilterCurve : public ModelTest {};

// At f = fd the two tangents cancel and the result is j, so p * p is -1 there. The corner and
// centre levels expected further down rest on that.
Complex P(double f, double fd) { return {0.0, std::tan(kPi * f / kFs) / std::tan(kPi * fd / kFs)}; }
double Db(Complex h) { return 20.0 * std::log10(std::abs(h)); }

// Grid index of a frequency that is a grid point.
int GridIndex(double hz)
{
    // The comparison is exact, so hz has to be the very double stored in the grid; a value that is
    // merely close ends in the failure below.
    for (int i = 0; i < kFrequencyPoints; ++i)
        if (FrequencyGrid[i] == hz)
            return i;
    // ADD_FAILURE marks the test failed but lets it run on. The ASSERT macros would not compile
    // here, as they need a function returning void. Index 0 then keeps the caller's array access
    // in range.
    ADD_FAILURE() << hz << " is not a grid point";
    return 0;
}

// The grid point nearest to hz, a tie taking the higher one.
double NearestGridPoint(double hz)
{
    double best = FrequencyGrid[0];
    // With the grid in rising order, <= lets a later point replace an earlier one at the same
    // distance, which is what sends a tie upwards.
    for (int i = 1; i < kFrequencyPoints; ++i)
        if (std::abs(FrequencyGrid[i] - hz) <= std::abs(best - hz))
            best = FrequencyGrid[i];
    return best;
}

// ---------------------------------------------------------------- crossover tables
// Section values d = 1 / (2Q) per order index; the first value of an odd order is a first-order
// section. Typed from the crossover tables.
const std::vector<std::vector<double>> kLR = {
    {1.0}, {1.0}, {1.0, 0.70422535211}, {0.70422535211, 0.70422535211}, {1.0, 0.62, 0.62}, {1.0, 0.5, 0.5},
    {1.0, 0.453134315, 0.92592592593, 0.453134315}, {0.92592592593, 0.373134315, 0.92592592593, 0.373134315},
};
// Row n holds order n + 1. Row 3 is fourth order, and its two sections have Q = 1 / (2 *
// 0.92592593) = 0.54 and 1 / (2 * 0.38167939) = 1.31.
const std::vector<std::vector<double>> kBW = {
    {1.0}, {0.70422535}, {1.0, 0.5}, {0.92592593, 0.38167939}, {1.0, 0.8064616129, 0.3086417953},
    {0.96153846, 0.70422535211, 0.2590673575}, {1.0, 0.90909090909, 0.625, 0.2222222222},
    {0.98039126, 0.83333333, 0.55555556, 0.1953125},
};
// Where n is even the first value is the constant in p / (p + d), not a damping, so the 0.756 of
// row 2 shifts a first-order corner and sets no Q.
const std::vector<std::vector<double>> kBesselHP = {
    {1.0}, {0.70422535}, {0.756, 0.72463768}, {0.96153846, 0.61728395}, {0.6656, 0.8928571428, 0.54347826},
    {0.980392156, 0.819672131, 0.490196}, {0.5937, 0.943396226415, 0.757575757576, 0.4424778761},
    {0.98039216, 0.89285714, 0.70422535, 0.40650406},
};
// The prototype's corner is the set frequency divided by this value: a high-pass at 1000 Hz with
// index 3 is evaluated with fd = 1000 / 1.5006 = 666.4 Hz.
const double kBesselHPDivisor[8] = {1.0, 1.2683112435, 1.2854981442, 1.5006420029,
                                    1.3854981442, 1.5554981442, 1.5554981442, 1.679120141};
// Bessel low-pass: analogue sections 1 / (C p^2 + B p + 1) as (B, C).
const std::vector<std::vector<std::pair<double, double>>> kBesselLP = {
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
// In rows 1, 2, 3 and 7 the B values add up to about 1 and the corner is shifted by the divisor
// here. The B values of rows 4 to 6 add up to between 2.4 and 3, and those rows use the set
// frequency as it stands.
const double kBesselLPDivisor[8] = {1.0, 1.3616541287, 1.75567236868, 2.1139176749, 1.0, 1.0, 1.0, 3.17961723751};

// Maps a slope code to a table row, where row n means order n + 1. In mode 0 the code is the row,
// so code 8 would run past the eight rows and has to be dealt with by the caller first.
int OrderIndex(int slope, int slopeMode)
{
    if (slopeMode == 1)
        return slope == 1 ? 1 : slope == 2 ? 3 : 0;
    return slope;
}

// Expected crossover level in dB at frequency f.
double CrossoverLevel(bool highPass, int family, int slope, int slopeMode, double hz, double f)
{
    // These settings are expected to be exactly flat, not just nearly so. Returning here also
    // keeps slope code 8 away from the tables.
    if (slope == 8 || (highPass && hz == 20) || (!highPass && hz == 20000))
        return 0.0;
    const int n = OrderIndex(slope, slopeMode);
    double fd = hz;
    if (family == 1 && n > 0)
        fd = hz / (highPass ? kBesselHPDivisor[n] : kBesselLPDivisor[n]);
    const Complex p = P(f, fd);
    Complex h = 1.0;
    // Index 0 is excluded because its low-pass row is empty. A first-order Bessel low-pass falls
    // through to kBesselHP[0] instead, the same single section with d = 1 that the other families
    // use.
    if (!highPass && family == 1 && n > 0) {
        // A pair with C = 0 loses its p * p term and becomes the first-order section 1 / (B p +
        // 1), so odd orders need no case of their own.
        for (auto [b, c] : kBesselLP[n])
            h /= c * p * p + b * p + 1.0;
        return Db(h);
    }
    // The row is copied because its first value may be replaced just below, and the shared table
    // must keep the high-pass value.
    std::vector<double> d = family == 0 ? kLR[n] : family == 1 ? kBesselHP[n] : kBW[n];
    if (!highPass && family == 2 && n == 7)
        d[0] = 0.98039216; // the low-pass row differs in its first value
    for (std::size_t k = 0; k < d.size(); ++k) {
        // An even n is an odd order, so its first value is a first-order section. The high-pass
        // form p / (p + d) is the low-pass form with p replaced by 1 / p, which lets both
        // directions share one value.
        if (k == 0 && n % 2 == 0)
            h *= highPass ? p / (p + d[k]) : 1.0 / (1.0 + d[k] * p);
        else
            h *= (highPass ? p * p : 1.0) / (p * p + 2.0 * d[k] * p + 1.0);
    }
    return Db(h);
}

// The caller owns the returned filter; each call in the tests hands it straight to a unique_ptr.
CFilter* MakeCrossover(bool highPass, int family, int slope, int slopeMode, int hz)
{
    auto* f = new CFilter;
    f->SetKind(highPass ? kKindHighPass : kKindLowPass);
    f->SetBandHandles(FALSE);
    f->SetFamily(family, FALSE);
    f->SetSlopeMode(slopeMode);
    f->SetSlope(slope, FALSE);
    f->SetFreq(hz, FALSE);
    return f;
}

// An ASSERT leaves only this helper, so a curve is reported at its first bad point while the
// calling test goes on to its next case.
void ExpectCurveNear(const double* response, const std::vector<double>& expected)
{
    for (int i = 0; i < kFrequencyPoints; ++i) {
        ASSERT_TRUE(std::isfinite(response[i])) << "point " << i;
        // The allowance grows with depth, because deep stop-band levels carry larger rounding
        // errors: at -300 dB it is 0.001 + 0.0003 = 0.0013 dB.
        const double tolerance = 1e-3 + 1e-6 * std::abs(expected[i]);
        ASSERT_NEAR(response[i], expected[i], tolerance) << "point " << i << " (" << FrequencyGrid[i] << " Hz)";
    }
}

TEST_F(FilterCurve, CrossoversMatchTheirPrototypes)
{
    // 21 and 19999 are one hertz inside the settings that switch a high-pass or a low-pass to
    // flat, so the steepest use of the scale is covered with real filtering.
    const int frequencies[] = {21, 80, 1000, 5000, 19999};
    for (bool highPass : {true, false})
        for (int family = 0; family <= 2; ++family)
            for (int slopeMode = 0; slopeMode <= 1; ++slopeMode)
                for (int slope = 0; slope <= 8; ++slope) {
                    if (slopeMode == 1 && slope > 2 && slope != 8)
                        continue; // slope mode 1 offers 12 and 24 dB/oct (code 0 reads as first order)
                    for (int hz : frequencies) {
                        // ExpectCurveNear names only the grid point, so the trace is what tells
                        // which of the 390 combinations failed.
                        SCOPED_TRACE(testing::Message() << (highPass ? "high-pass" : "low-pass") << " family "
                                                        << family << " mode " << slopeMode << " slope " << slope
                                                        << " at " << hz << " Hz");
                        std::unique_ptr<CFilter> f(MakeCrossover(highPass, family, slope, slopeMode, hz));
                        std::vector<double> expected(kFrequencyPoints);
                        for (int i = 0; i < kFrequencyPoints; ++i)
                            expected[i] = CrossoverLevel(highPass, family, slope, slopeMode, hz, FrequencyGrid[i]);
                        ExpectCurveNear(f->GetResponse(), expected);
                    }
                }
}

// The level at the corner, section by section: a second-order section is 1 / (2d) there (its Q), a
// first-order one 1 / sqrt(1 + d^2). Not every Linkwitz-Riley code is 6 dB down.
TEST_F(FilterCurve, CornerLevelOfLinkwitzRileyAndButterworth)
{
    const int corner = GridIndex(1000);
    // Family 1 is left out: its corner is divided by a table value, so for most codes p is not j
    // at 1000 Hz and the section formulas do not apply.
    for (int family : {0, 2})
        for (int n = 0; n <= 7; ++n) {
            const std::vector<double>& d = family == 0 ? kLR[n] : kBW[n];
            double expected = 0;
            for (std::size_t k = 0; k < d.size(); ++k)
                expected += (k == 0 && n % 2 == 0) ? -10 * std::log10(1 + d[k] * d[k]) : -20 * std::log10(2 * d[k]);
            std::unique_ptr<CFilter> hp(MakeCrossover(true, family, n, 0, 1000));
            EXPECT_NEAR(hp->GetResponse()[corner], expected, 1e-3) << "family " << family << " code " << n;
        }
    // The values the crossover tables are known by.
    std::unique_ptr<CFilter> lr24(MakeCrossover(true, 0, 3, 0, 1000));
    // Two sections with d = 0.70422535 give -20 log10(1.40845) = -2.975 dB each, -5.95 dB
    // together.
    EXPECT_NEAR(lr24->GetResponse()[corner], -5.95, 0.01);
    std::unique_ptr<CFilter> lr30(MakeCrossover(true, 0, 4, 0, 1000));
    EXPECT_NEAR(lr30->GetResponse()[corner], -6.75, 0.01);
    std::unique_ptr<CFilter> lr48(MakeCrossover(true, 0, 7, 0, 1000));
    EXPECT_NEAR(lr48->GetResponse()[corner], -5.62, 0.01);
    std::unique_ptr<CFilter> bw24(MakeCrossover(false, 2, 3, 0, 1000));
    EXPECT_NEAR(bw24->GetResponse()[corner], -3.0, 0.02);
    // One octave above the corner a fourth-order Butterworth is down by 10 log10(1 + 2^8) = 24.1
    // dB.
    EXPECT_NEAR(bw24->GetResponse()[GridIndex(2000)], -24.1, 0.2);
}

// Far in the stop band every family falls by its nominal slope per octave.
TEST_F(FilterCurve, StopBandSlope)
{
    for (int family = 0; family <= 2; ++family)
        for (int n = 0; n <= 7; ++n) {
            // An exact octave slope is 6.02 dB per order, so order 1 falls by 6.02 against 6 with
            // 0.12 allowed, and order 8 by 48.16 against 48 with 0.96 allowed.
            const double nominal = 6.0 * (n + 1);
            // 250 and 125 Hz lie four and five octaves below the 4 kHz corner, far enough down for
            // the curve to have become a straight line.
            std::unique_ptr<CFilter> hp(MakeCrossover(true, family, n, 0, 4000));
            const double hpFall = hp->GetResponse()[GridIndex(250)] - hp->GetResponse()[GridIndex(125)];
            EXPECT_NEAR(hpFall, nominal, 0.02 * nominal) << "high-pass family " << family << " code " << n;
            // The mirror case: 1000 and 2000 Hz lie about four and five octaves above 62 Hz. The
            // subtraction is turned round so that a fall is again positive.
            std::unique_ptr<CFilter> lp(MakeCrossover(false, family, n, 0, 62));
            const double lpFall = lp->GetResponse()[GridIndex(1000)] - lp->GetResponse()[GridIndex(2000)];
            EXPECT_NEAR(lpFall, nominal, 0.02 * nominal) << "low-pass family " << family << " code " << n;
        }
    // Slope mode 1: code 1 is 12 dB/oct, code 2 is 24 dB/oct, code 0 first order.
    const struct { int code; double nominal; } modeOne[] = {{0, 6}, {1, 12}, {2, 24}};
    for (const auto& m : modeOne) {
        std::unique_ptr<CFilter> hp(MakeCrossover(true, 2, m.code, 1, 4000));
        const double fall = hp->GetResponse()[GridIndex(250)] - hp->GetResponse()[GridIndex(125)];
        EXPECT_NEAR(fall, m.nominal, 0.02 * m.nominal) << m.code;
    }
}

TEST_F(FilterCurve, FlatCrossovers)
{
    const struct {
        const char* what;
        bool highPass;
        int slope, hz;
        bool flat;
    } rows[] = {
        {"high-pass at 20 Hz", true, 7, 20, true},
        {"high-pass at 21 Hz", true, 7, 21, false},
        {"high-pass OFF", true, 8, 1000, true},
        {"low-pass OFF", false, 8, 1000, true},
        {"low-pass at 20 kHz", false, 7, 20000, true},
        {"low-pass at 19999 Hz", false, 7, 19999, false},
    };
    for (const auto& r : rows) {
        std::unique_ptr<CFilter> f(MakeCrossover(r.highPass, 2, r.slope, 0, r.hz));
        // One point that is not exactly 0.0 clears the flag, so a curve that is only very close to
        // flat does not count as flat.
        bool flat = true;
        for (int i = 0; i < kFrequencyPoints; ++i)
            flat = flat && f->GetResponse()[i] == 0.0;
        EXPECT_EQ(flat, r.flat) << r.what;
    }
}

// ---------------------------------------------------------------- peaking band

std::vector<double> PeakingCurve(double hz, double gain, double octaves)
{
    // The corner is the snapped grid frequency, not the requested one, so a band set to 1010 Hz
    // has the same expected curve as one at 1000 Hz.
    const double fd = NearestGridPoint(hz);
    const double w0 = 2 * kPi * fd / kFs;
    // a is the square root of the linear gain. At the centre p * p + 1 vanishes and the ratio is a
    // * invQ / (invQ / a) = a * a; for +6 dB, a = 1.4125 and a * a = 1.995.
    const double a = std::pow(10.0, gain / 40);
    // The bandwidth term spans the bandwidth on each side of the centre (ln 2, not ln 2 / 2).
    const double invQ = 2 * std::sinh(std::log(2.0) * octaves * w0 / std::sin(w0));
    std::vector<double> out(kFrequencyPoints);
    for (int i = 0; i < kFrequencyPoints; ++i) {
        const Complex p = P(FrequencyGrid[i], fd);
        out[i] = Db((p * p + p * a * invQ + 1.0) / (p * p + p * invQ / a + 1.0));
    }
    return out;
}

TEST_F(FilterCurve, PeakingBandReachesItsGainAtTheSnappedCentre)
{
    for (int hz : {1000, 1010}) {
        CFilter f;
        f.SetFreq(hz, FALSE);
        f.SetGainCode(260); // +6 dB
        const double* r = f.GetResponse();
        const int peak = static_cast<int>(std::max_element(r, r + kFrequencyPoints) - r);
        EXPECT_EQ(peak, GridIndex(1000)) << hz;
        EXPECT_NEAR(r[peak], 6.0, 1e-4) << hz;
    }
    // Gain codes are tenths of a dB with 200 as zero, so 123 means -7.7 dB. Index 4 is 0.09
    // octaves and index 295 is 3.00.
    const struct { int hz, gainCode, bandwidthIndex; } bands[] = {
        {1000, 260, 15}, {20, 400, 4}, {20000, 0, 295}, {63, 123, 95}, {5018, 333, 200}, {179, 150, 27},
    };
    for (const auto& b : bands) {
        SCOPED_TRACE(testing::Message() << b.hz << " Hz code " << b.gainCode << " index " << b.bandwidthIndex);
        CFilter f;
        f.SetFreq(b.hz, FALSE);
        f.SetGainCode(b.gainCode);
        f.SetBandwidthIndex(b.bandwidthIndex);
        const int used = b.bandwidthIndex < 4 ? 4 : b.bandwidthIndex;
        ExpectCurveNear(f.GetResponse(), PeakingCurve(b.hz, (b.gainCode - 200) / 10.0, 0.05 + 0.01 * used));
        // The centre level does not depend on the bandwidth, so it can be held to a tighter limit
        // than the rest of the curve.
        EXPECT_NEAR(f.GetResponse()[GridIndex(NearestGridPoint(b.hz))], (b.gainCode - 200) / 10.0, 1e-4);
    }
}

// ---------------------------------------------------------------- shelves

std::vector<double> ShelfCurve(bool high, int slope, double hz, double gain)
{
    // Corner factor and slope parameter S by kind and slope code.
    const double factor = high ? (slope == 0 ? 0.4545454546 : 0.76923076923) : (slope == 0 ? 2.0 : 1.2727272727);
    const double s = slope == 0 ? 0.5 : 1.3;
    const double fd = hz * factor;
    const double a = std::pow(10.0, gain / 40);
    // With S = 1.3 the factor 1 / s - 1 is negative, -0.231. The root stays real over the gain
    // range used: at 20 dB either way a + 1 / a is 3.48, which leaves 2 - 0.80 = 1.20.
    const double invQ = std::sqrt((a + 1 / a) * (1 / s - 1) + 2);
    const double m = std::sqrt(a) * invQ;
    std::vector<double> out(kFrequencyPoints);
    for (int i = 0; i < kFrequencyPoints; ++i) {
        const Complex p = P(FrequencyGrid[i], fd);
        // For the low shelf, p near 0 gives a * a, the full gain, and a large p gives a * (1 / a)
        // = 1, or 0 dB. The high shelf swaps the two ends.
        out[i] = high ? Db(a * (a * p * p + m * p + 1.0) / (p * p + m * p + a))
                      : Db(a * (p * p + m * p + a) / (a * p * p + m * p + 1.0));
    }
    return out;
}

TEST_F(FilterCurve, ShelvesMatchTheirPrototypes)
{
    for (int kind : {kKindLowShelf, kKindHighShelf})
        for (int slope : {0, 1})
            for (int hz : {40, 100, 2000, 10000, 20000})
                for (int gainCode : {0, 140, 199, 201, 260, 400}) {
                    SCOPED_TRACE(testing::Message() << "kind " << kind << " slope " << slope << " " << hz << " Hz code "
                                                    << gainCode);
                    CFilter f;
                    f.SetKind(kind);
                    f.SetSlope(slope, FALSE);
                    f.SetFreq(hz, FALSE);
                    f.SetGainCode(gainCode);
                    ExpectCurveNear(f.GetResponse(),
                                    ShelfCurve(kind == kKindHighShelf, slope, hz, (gainCode - 200) / 10.0));
                }

    // A low shelf at 100 Hz, 6 dB/oct, +6 dB: close to +6 dB at the bottom, 0 dB at the top.
    CFilter f;
    f.SetKind(kKindLowShelf);
    f.SetSlope(0, FALSE);
    f.SetFreq(100, FALSE);
    f.SetGainCode(260);
    // Slope code 0 doubles the corner to 200 Hz and the shelf turns gradually, so the lowest point
    // only approaches 6 dB.
    EXPECT_NEAR(f.GetResponse()[0], 6.0, 0.3);
    EXPECT_NEAR(f.GetResponse()[kFrequencyPoints - 1], 0.0, 0.05);
}

TEST_F(FilterCurve, ZeroDecibelShelfIsFlatEvenWhenNotBypassed)
{
    for (int kind : {kKindLowShelf, kKindHighShelf})
        for (int slope : {0, 1}) {
            CFilter f;
            // As a file may leave it: 0 dB with both bypass states clear.
            f.ApplyStored({kind, 1000, 1000, 0.0, FALSE, FALSE, 0.2, 2, slope, 0});
            // If the filter were bypassed, a flat curve would say nothing about the shelf
            // calculation, so this is settled before the points are compared.
            ASSERT_FALSE(f.IsBypassed());
            for (int i = 0; i < kFrequencyPoints; ++i)
                ASSERT_EQ(f.GetResponse()[i], 0.0) << "kind " << kind << " slope " << slope << " point " << i;
        }
}

// Every legal code and frequency edge, and any record the device may send, gives a finite curve
// and a polygon at the right height.
TEST_F(FilterCurve, EveryCurveStaysFinite)
{
    // The ASSERTs leave only this lambda, so one bad curve does not stop the remaining
    // combinations.
    auto check = [](CFilter& f, const char* what) {
        const double* r = f.GetResponse();
        const CPoint* poly = f.GetPolygon();
        for (int i = 0; i < kFrequencyPoints; ++i) {
            ASSERT_TRUE(std::isfinite(r[i])) << what << " point " << i;
            ASSERT_LE(std::abs(r[i]), 1000.0) << what << " point " << i;
            // The scale is 10 pixels per dB with +20 dB at the top, and 0.5 is added before
            // truncation to round. The result is not limited to the plot: -60 dB gives 800 + 10 =
            // 810, below the bottom edge at 410.
            const int y = static_cast<int>(400 / 40.0 * (20 - r[i]) + 0.5) + 10;
            ASSERT_EQ(poly[i + 1].y, y) << what << " point " << i;
        }
    };
    const CRect plot(35, 10, 635, 410);
    for (int kind = 0; kind <= 4; ++kind)
        for (int family = 0; family <= 2; ++family)
            for (int slopeMode = 0; slopeMode <= 1; ++slopeMode)
                for (int slope = 0; slope <= 8; ++slope)
                    for (int hz : {20, 21, 999, 19999, 20000})
                        for (int gainCode : {0, 200, 400})
                            for (int bw : {0, 295}) {
                                CFilter f;
                                // The graph is laid out before the other settings, so the polygon
                                // read at the end has to have followed each later change.
                                f.SetGraphRect(plot);
                                f.SetKind(kind);
                                f.SetFamily(family, FALSE);
                                f.SetSlopeMode(slopeMode);
                                f.SetSlope(slope, FALSE);
                                f.SetFreq(hz, FALSE);
                                f.SetGainCode(gainCode);
                                f.SetBandwidthIndex(bw);
                                check(f, "legal codes");
                            }

    // Records straight from the device, whatever they hold.
    const BandRecord records[] = {
        {0, 0, 0, 0, 0},       {0, 65535, 65535, 255, 255}, {65535, 1000, 400, 8, 3},
        {1, 401, 3, 9, 4},     {20000, 800, 296, 7, 1},     {30000, 399, 1, 200, 2},
    };
    for (const BandRecord& rec : records) {
        CFilter f;
        f.SetGraphRect(plot);
        // A record's gain is 400 above the gain code, so 600 stands for 0 dB. A record gain of 0
        // asks for code -400, which the filter has to survive.
        f.SetGainCode(rec.gain - 400);
        f.SetBandwidthIndex(rec.bandwidthIndex);
        // Here the slope goes in before the kind, the reverse of the loop above, so a slope code
        // is taken under one kind and then used under another.
        f.SetSlope(rec.slope, TRUE);
        f.SetKind(rec.kind);
        f.SetFreq(rec.freq, TRUE);
        f.StepSentFreq(0);
        check(f, "device record");
        EXPECT_GE(f.GetFreq(), 20);
        EXPECT_LE(f.GetFreq(), 20000);
    }
}

TEST_F(FilterCurve, SlopeModeChangeRedrawsTheCurve)
{
    std::unique_ptr<CFilter> f(MakeCrossover(true, 2, 2, 0, 4000)); // 18 dB/oct in slope mode 0
    // Reading the response before the mode changes means that a curve kept from this call would
    // show up as an unchanged slope in the second reading.
    const double before = f->GetResponse()[GridIndex(250)] - f->GetResponse()[GridIndex(125)];
    f->SetSlopeMode(1); // the same code reads 24 dB/oct
    const double after = f->GetResponse()[GridIndex(250)] - f->GetResponse()[GridIndex(125)];
    EXPECT_NEAR(before, 18, 0.4);
    EXPECT_NEAR(after, 24, 0.5);
}

} // namespace
