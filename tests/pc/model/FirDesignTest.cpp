// The FIR designer's maths against coefficients worked out independently (fixtures/make_fir_golden.py
// from the design rules alone), its response against a direct transform computed here, and the
// record codes that come from the device or a file.
#include "FirDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;

struct GoldenDesign {
    int taps, type, window, alt, highPass, lowPass;
    std::vector<double> h;
};

std::vector<GoldenDesign> ReadGolden()
{
    std::ifstream in(std::string(TESSARO_MODEL_FIXTURES) + "/fir_golden.txt");
    std::vector<GoldenDesign> designs;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        GoldenDesign d;
        fields >> d.taps >> d.type >> d.window >> d.alt >> d.highPass >> d.lowPass;
        double v;
        while (fields >> v)
            d.h.push_back(v);
        designs.push_back(std::move(d));
    }
    return designs;
}

// An exact transform of the first taps coefficients at bin k of 4096 (true 2 pi, long double).
struct DirectTransform {
    std::vector<Complex> unit; // e^(-j 2 pi i / 4096)
    DirectTransform() : unit(kFirTransformLength)
    {
        const long double twoPi = 6.283185307179586476925286766559L;
        for (int i = 0; i < kFirTransformLength; ++i) {
            const long double a = -twoPi * i / kFirTransformLength;
            unit[i] = {static_cast<double>(std::cos(a)), static_cast<double>(std::sin(a))};
        }
    }
    Complex At(const float* h, int taps, int k) const
    {
        Complex sum = 0.0;
        for (int n = 0; n < taps; ++n)
            sum += static_cast<double>(h[n]) * unit[(n * k) % kFirTransformLength];
        return sum;
    }
};

class FirDesignTest : public ::testing::Test {
protected:
    std::unique_ptr<FirDesign> design = std::make_unique<FirDesign>();
};

TEST_F(FirDesignTest, CoefficientsAndResponseMatchIndependentDesigns)
{
    const std::vector<GoldenDesign> golden = ReadGolden();
    // 3 tap counts x 5 types x (9 windows + Kaiser at 3 attenuations) x 4 edge pairs.
    ASSERT_EQ(golden.size(), 720u);
    const DirectTransform direct;
    for (const GoldenDesign& g : golden) {
        SCOPED_TRACE(::testing::Message() << "taps " << g.taps << " type " << g.type << " window "
                                          << g.window << " alt " << g.alt << " edges " << g.highPass
                                          << "/" << g.lowPass);
        ASSERT_EQ(static_cast<int>(g.h.size()), g.taps);
        DesignFir(*design, g.taps, g.type, g.window, g.alt, g.lowPass, g.highPass, false);

        double sumAbs = 0.0;
        int wrongTaps = 0;
        for (int n = 0; n < kFirCoefficients; ++n) {
            const double expected = n < g.taps ? g.h[n] : 0.0;
            if (std::fabs(design->coefficients[n] - expected) > 1e-6 && wrongTaps++ < 3)
                ADD_FAILURE() << "tap " << n << ": " << design->coefficients[n] << " expected " << expected;
            sumAbs += std::fabs(design->coefficients[n]);
        }

        int wrongBins = 0;
        for (int k = 0; k < kFirResponsePoints; ++k) {
            const Complex exact = direct.At(design->coefficients.data(), g.taps, k);
            const double error = std::abs(design->spectrum[k] - exact);
            const double exactDb = 20.0 * std::log10(std::abs(exact));
            const bool levelWrong = exactDb > -40.0 && std::fabs(design->level[k] - exactDb) > 1e-3;
            if ((error > 2e-7 * sumAbs || levelWrong) && wrongBins++ < 3)
                ADD_FAILURE() << "bin " << k << ": " << design->spectrum[k] << " (" << design->level[k]
                              << " dB) expected " << exact << " (" << exactDb << " dB)";
        }
    }
}

TEST_F(FirDesignTest, FiguresOfTheDesignRules)
{
    // 64-tap 10 kHz rectangular low-pass: lpf = 0.2083333, h[0] = lpf x Sinc(lpf x -31.5).
    DesignFir(*design, 64, kFirLowPass, kFirRectangular, 21, 10000, 1000, false);
    EXPECT_NEAR(design->coefficients[0], 0.0099109, 5e-8);
    EXPECT_NEAR(design->coefficients[0], 0.2083333 * Sinc(0.2083333 * -31.5), 1e-7);
    EXPECT_DOUBLE_EQ(design->frequency[0], 0.0);
    EXPECT_DOUBLE_EQ(design->frequency[1], 23.4375);
    EXPECT_DOUBLE_EQ(design->frequency[2048], 48000.0);
    EXPECT_NEAR(KaiserBeta(21), 1.35546, 1e-6);
    EXPECT_NEAR(KaiserBeta(120), 12.26526, 1e-5);
    EXPECT_EQ(KaiserBeta(20), 0.0f);

    // Off is a unit impulse: 0 dB at every frequency.
    DesignFir(*design, 256, kFirOff, kFirKaiser, 60, 10000, 1000, true);
    EXPECT_EQ(design->coefficients[0], 1.0f);
    for (int k = 0; k < kFirResponsePoints; ++k)
        ASSERT_EQ(design->level[k], 0.0) << k;

    // All-pass: about 0 dB across most of the band (20 Hz .. 40 kHz).
    DesignFir(*design, 256, kFirAllPass, kFirRectangular, 21, 10000, 1000, false);
    for (int k = 1; k < 1707; ++k)
        ASSERT_NEAR(design->level[k], 0.0, 0.5) << design->frequency[k];
}

TEST_F(FirDesignTest, WindowShapes)
{
    // Tukey tapers only the leading m + 1 taps, m = (N - 2) / 10.
    EXPECT_EQ(WindowValue(kFirTukey, 64, 0, 21), 0.0f);
    EXPECT_NEAR(WindowValue(kFirTukey, 64, 6, 21), 0.5 * (1 - std::cos(6 * 3.1415926 / 7)), 1e-7);
    for (int n = 7; n < 64; ++n)
        EXPECT_EQ(WindowValue(kFirTukey, 64, n, 21), 1.0f) << n;
    EXPECT_EQ(WindowValue(kFirTukey, 256, 25, 21) < 1.0f, true);
    EXPECT_EQ(WindowValue(kFirTukey, 256, 26, 21), 1.0f);

    // The N - 1 windows are symmetric about (N - 1)/2; Blackman-Harris (over N) is periodic:
    // w[n] = w[N - n], and w[0] is its minimum. Weights are single precision: a tolerance of
    // one step of a float near 1.
    const int symmetric[] = {kFirTriangular, kFirHanning, kFirHamming, kFirBlackman, kFirKaiser,
                             kFirBlackmanNuttall, kFirNuttall};
    for (int taps : {64, 128, 256}) {
        for (int window : symmetric)
            for (int n = 0; n < taps; ++n)
                ASSERT_NEAR(WindowValue(window, taps, n, 60), WindowValue(window, taps, taps - 1 - n, 60), 1.2e-7)
                    << window << " " << taps << " " << n;
        for (int n = 1; n < taps; ++n)
            ASSERT_NEAR(WindowValue(kFirBlackmanHarris, taps, n, 21),
                        WindowValue(kFirBlackmanHarris, taps, taps - n, 21), 1.2e-7) << taps << " " << n;
        EXPECT_NEAR(WindowValue(kFirBlackmanHarris, taps, 0, 21), 0.35875 - 0.48829 + 0.14128 - 0.01168, 1e-7);
    }
    // An unknown window code weighs every tap 1.
    EXPECT_EQ(WindowValue(10, 64, 0, 21), 1.0f);
    EXPECT_EQ(WindowValue(-1, 64, 0, 21), 1.0f);
}

TEST_F(FirDesignTest, BesselI0FollowsItsSeries)
{
    for (double x = -20.0; x <= 20.0; x += 0.125) {
        double term = 1.0, sum = 1.0;
        for (int k = 1; k < 200; ++k) {
            term *= (x / 2) * (x / 2) / (k * static_cast<double>(k));
            sum += term;
        }
        ASSERT_NEAR(BesselI0(x) / sum, 1.0, 2e-7) << x;
    }
}

TEST_F(FirDesignTest, TransformRefusesCountsThatAreNotPowersOfTwo)
{
    std::vector<Complex> in(4096, Complex(1.0, 2.0)), out(4096, Complex(7.0, 7.0));
    for (int count : {0, 1, 3, 4095, -4}) {
        EXPECT_FALSE(Fft(in.data(), count, out.data())) << count;
        EXPECT_EQ(out[0], Complex(7.0, 7.0)) << count;
    }
}

TEST_F(FirDesignTest, TransformOfAnImpulseAndOfRandomVectors)
{
    for (int count : {2, 4, 64, 4096}) {
        std::vector<Complex> in(count), out(count);
        in[0] = 1.0;
        ASSERT_TRUE(Fft(in.data(), count, out.data()));
        for (int k = 0; k < count; ++k)
            ASSERT_EQ(out[k], Complex(1.0, 0.0)) << count << " " << k;
    }

    std::mt19937 random(26);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int count : {2, 8, 32, 256, 1024}) {
        SCOPED_TRACE(count);
        std::vector<Complex> in(count), out(count), inPlace(count);
        double sumAbs = 0.0;
        for (Complex& v : in) {
            v = {value(random), value(random)};
            sumAbs += std::abs(v);
        }
        ASSERT_TRUE(Fft(in.data(), count, out.data()));
        inPlace = in;
        ASSERT_TRUE(Fft(inPlace.data(), count, inPlace.data()));
        for (int k = 0; k < count; ++k) {
            Complex exact = 0.0;
            for (int n = 0; n < count; ++n) {
                const long double a = -6.283185307179586476925286766559L * ((static_cast<long>(n) * k) % count) / count;
                exact += in[n] * Complex(static_cast<double>(std::cos(a)), static_cast<double>(std::sin(a)));
            }
            ASSERT_LT(std::abs(out[k] - exact), 2e-7 * sumAbs) << k;
            ASSERT_EQ(inPlace[k], out[k]) << k;
        }
    }
}

TEST_F(FirDesignTest, EachDesignStartsFromAClearedBuffer)
{
    auto fresh = std::make_unique<FirDesign>();
    DesignFir(*fresh, 64, kFirBandPass, kFirHamming, 21, 10000, 1000, false);
    DesignFir(*design, 256, kFirBandStop, kFirKaiser, 90, 8000, 400, false);
    DesignFir(*design, 64, kFirBandPass, kFirHamming, 21, 10000, 1000, false);
    EXPECT_EQ(design->coefficients, fresh->coefficients);
    EXPECT_EQ(design->level, fresh->level);
}

TEST_F(FirDesignTest, RecordCodesFromOutsideKeepTheirFallbacks)
{
    FirSettings record{kFirLowPass, 2, 60, kFirKaiser, 10000, 1000};
    auto expected = std::make_unique<FirDesign>();

    // The record designs as its codes say.
    DesignFir(*design, record);
    DesignFir(*expected, 256, kFirLowPass, kFirKaiser, 60, 10000, 1000, false);
    EXPECT_EQ(design->coefficients, expected->coefficients);

    // An unknown window code weighs like the rectangular window.
    record.window = 200;
    DesignFir(*design, record);
    DesignFir(*expected, 256, kFirLowPass, kFirRectangular, 60, 10000, 1000, false);
    EXPECT_EQ(design->coefficients, expected->coefficients);

    // An unknown type designs the all-pass bands; type 5 is off.
    record.type = 9;
    DesignFir(*design, record);
    DesignFir(*expected, 256, kFirAllPass, kFirRectangular, 60, 10000, 1000, false);
    EXPECT_EQ(design->coefficients, expected->coefficients);
    record.type = kFirOff;
    DesignFir(*design, record);
    EXPECT_EQ(design->level[1000], 0.0);

    // A tap code outside 0..2 gives no taps: an empty buffer, every level minus infinity, and the
    // plot's conversion of those levels stays defined.
    EXPECT_EQ(FirTapCount(0), 64);
    EXPECT_EQ(FirTapCount(1), 128);
    EXPECT_EQ(FirTapCount(2), 256);
    EXPECT_EQ(FirTapCount(3), 0);
    EXPECT_EQ(FirTapCount(255), 0);
    record = FirSettings{kFirBandPass, 3, 21, kFirTukey, 10000, 1000};
    DesignFir(*design, record);
    for (float h : design->coefficients)
        ASSERT_EQ(h, 0.0f);
    for (double level : design->level) {
        ASSERT_TRUE(std::isinf(level) && level < 0);
        ASSERT_EQ(FirCurveY(level), 2040);
    }
    EXPECT_EQ(FirCurveY(std::numeric_limits<double>::quiet_NaN()), 2040);
    EXPECT_EQ(FirCurveY(std::numeric_limits<double>::infinity()), -1960);
    EXPECT_EQ(FirCurveY(20.0), 0);
    EXPECT_EQ(FirCurveY(-105.0), 250);

    // Edges of 0 Hz and far beyond 20 kHz from a file still give finite coefficients.
    record = FirSettings{kFirBandPass, 0, 21, kFirBlackman, 65535, 0};
    DesignFir(*design, record);
    for (float h : design->coefficients)
        ASSERT_TRUE(std::isfinite(h));
}

} // namespace
