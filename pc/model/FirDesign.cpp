/*
 * Turns band edges, a window and a tap count into FIR coefficients and a level curve for plotting.
 * The settings-record overload of DesignFir decodes its codes and calls the main one, which builds
 * each tap from Sinc and WindowValue; ComputeFirResponse then pads the buffer, runs Fft and
 * derives the levels. The working state sits in the caller's FirDesign, so one block can serve
 * only one design at a time. FirCurveY is applied afterwards, level by level, when drawing.
 */
#include "FirDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

int FirTapCount(int tapCode)
{
    switch (tapCode) {
    case 0: return 64;
    case 1: return 128;
    case 2: return 256;
    default: return 0;
    }
}

double Sinc(double x)
{
    const double px = kFirPi * x;
    // Keeps 0/0 out of the division below. With an even tap count DesignFir's t is a half-integer,
    // so this branch is met only for a band edge at or next to 0, whose term is multiplied by that
    // edge anyway.
    if (std::fabs(px) < kFirSmall)
        return 0.0;
    return std::sin(px) / px;
}

double BesselI0(double x)
{
    const double ax = std::fabs(x);
    if (ax < 3.75) {
        double t = x / 3.75;
        t *= t;
        return 1.0 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 +
               t * (0.0360768 + t * 0.0045813)))));
    }
    const double t = 3.75 / ax;
    return std::exp(ax) / std::sqrt(ax) *
           (0.39894228 + t * (0.01328592 + t * (0.00225319 + t * (-0.00157565 + t * (0.00916281 +
            t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377))))))));
}

float KaiserBeta(double alt)
{
    // The small tolerance lets 21 dB count as reached despite rounding. 60 dB gives 0.1102 x 51.3,
    // about 5.65.
    if (alt - 21.0 > -kFirSmall)
        return static_cast<float>(0.1102 * (alt - 8.7));
    return 0.0f;
}

namespace {

// cos(k x 2 pi x n / d) with the stored multiples of pi.
double CosineTerm(double multiple, int n, int d) { return std::cos(multiple * n / d); }

} // namespace

float WindowValue(int window, int taps, int n, double alt)
{
    const int d = taps - 1;
    switch (window) {
    case kFirRectangular:
        return 1.0f;
    case kFirTukey: {
        // With 64 taps m is 6: taps 0 to 6 rise from 0 to about 0.95, and tap 7 onwards weighs 1.
        const int m = (taps - 2) / 10;
        if (n <= m)
            return static_cast<float>(0.5 * (1.0 - std::cos(kFirPi * n / (m + 1))));
        return 1.0f;
    }
    case kFirTriangular:
        return static_cast<float>(1.0 - std::fabs(1.0 - 2.0 * n / d));
    case kFirHanning:
        return static_cast<float>(0.5 * (1.0 - CosineTerm(kFirTwoPi, n, d)));
    case kFirHamming:
        return static_cast<float>(0.54 - 0.46 * CosineTerm(kFirTwoPi, n, d));
    case kFirBlackman:
        return static_cast<float>(0.42 - 0.5 * CosineTerm(kFirTwoPi, n, d) + 0.08 * CosineTerm(kFirFourPi, n, d));
    case kFirKaiser: {
        const double beta = KaiserBeta(alt);
        // The argument is 0 at both end taps and would equal beta at the exact middle, so weights
        // climb from 1 / I0(beta) towards 1. A beta of 0 gives weight 1 everywhere.
        const double arg = 2.0 * beta * std::sqrt(static_cast<double>(n) * (d - n)) / d;
        return static_cast<float>(BesselI0(arg) / BesselI0(beta));
    }
    case kFirBlackmanHarris: // the periodic form: the denominator is N
        return static_cast<float>(0.35875 - 0.48829 * CosineTerm(kFirTwoPi, n, taps) +
                                  0.14128 * CosineTerm(kFirFourPi, n, taps) -
                                  0.01168 * CosineTerm(kFirSixPi, n, taps));
    case kFirBlackmanNuttall:
        return static_cast<float>(0.3635819 - 0.4891775 * CosineTerm(kFirTwoPi, n, d) +
                                  0.1365995 * CosineTerm(kFirFourPi, n, d) -
                                  0.0106411 * CosineTerm(kFirSixPi, n, d));
    case kFirNuttall:
        return static_cast<float>(0.355768 - 0.487396 * CosineTerm(kFirTwoPi, n, d) +
                                  0.144232 * CosineTerm(kFirFourPi, n, d) -
                                  0.012604 * CosineTerm(kFirSixPi, n, d));
    default:
        return 1.0f;
    }
}

bool Fft(const std::complex<double>* input, int count, std::complex<double>* output)
{
    if (count < 2 || (count & (count - 1)) != 0)
        return false;
    int bits = 0;
    while ((1 << bits) < count)
        ++bits;

    // Bit-reversed order; swapping pairs once also works when input and output are one array.
    if (input != output)
        std::copy(input, input + count, output);
    for (int i = 0; i < count; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        // Each pair is swapped only from its lower index, since a second swap would undo the
        // first. For count 8, index 1 (001) trades with 4 (100), while 2 (010) stays.
        if (r > i)
            std::swap(output[i], output[r]);
    }

    for (int size = 2; size <= count; size <<= 1) {
        const int half = size / 2;
        for (int j = 0; j < half; ++j) {
            // W^k with k = j x count / size; the division by a power of two is exact, so every
            // stage uses the same factor as the count-point table would.
            const double angle = -kFirTwoPi * j / size;
            const std::complex<double> w(std::cos(angle), std::sin(angle));
            for (int start = 0; start < count; start += size) {
                std::complex<double>& a = output[start + j];
                std::complex<double>& b = output[start + j + half];
                const std::complex<double> t = w * b;
                // b must be written before a changes, because both results need the old a.
                b = a - t;
                a += t;
            }
        }
    }
    return true;
}

void ComputeFirResponse(FirDesign& design)
{
    // The transform length is a power of two, so Fft cannot refuse and its result needs no check.
    for (int k = 0; k < kFirTransformLength; ++k)
        design.padded[k] = {k < kFirCoefficients ? design.coefficients[k] : 0.0, 0.0};
    Fft(design.padded.data(), kFirTransformLength, design.spectrum.data());
    for (int k = 0; k < kFirResponsePoints; ++k) {
        design.frequency[k] = kFirSampleRate * k / kFirTransformLength;
        const std::complex<double> v = design.spectrum[k];
        design.level[k] = 20.0 * std::log10(std::sqrt(v.real() * v.real() + v.imag() * v.imag()));
    }
}

void DesignFir(FirDesign& design, int taps, int type, int window, double alt, double lowPassEdge,
               double highPassEdge, bool off)
{
    // Clearing first matters when the tap count shrinks: going from 256 to 64 taps would otherwise
    // leave taps 64 to 255 in the response.
    design.coefficients.fill(0.0f);
    taps = std::clamp(taps, 0, kFirCoefficients);
    if (off) {
        design.coefficients[0] = 1.0f;
        ComputeFirResponse(design);
        return;
    }

    // Edges become fractions of half the sample rate: 12000 Hz gives 0.25, and 48000 Hz gives 1.
    const float lpf = static_cast<float>(2.0 * lowPassEdge / kFirSampleRate);
    const float hpf = static_cast<float>(2.0 * highPassEdge / kFirSampleRate);
    struct Band { double lo, hi; };
    Band bands[2];
    int bandCount = 1;
    switch (type) {
    case kFirHighPass: bands[0] = {hpf, 0.999}; break;
    case kFirLowPass: bands[0] = {0.0, lpf}; break;
    case kFirBandPass: bands[0] = {hpf, lpf}; break;
    // The stop band is the gap between two pass bands, so the high-pass edge is its lower limit
    // and the low-pass edge its upper one.
    case kFirBandStop: bands[0] = {0.0, hpf}; bands[1] = {lpf, 1.0}; bandCount = 2; break;
    default: bands[0] = {0.0, 0.0}; bands[1] = {0.0, 1.0}; bandCount = 2; break;
    }

    const double centre = (taps - 1) / 2.0;
    for (int n = 0; n < taps; ++n) {
        const double t = n - centre;
        float h = 0.0f;
        // A band from lo to hi is the ideal low-pass at hi minus the one at lo; several bands
        // simply add up.
        for (int b = 0; b < bandCount; ++b)
            h += static_cast<float>(bands[b].hi * Sinc(bands[b].hi * t) - bands[b].lo * Sinc(bands[b].lo * t));
        design.coefficients[n] = h * WindowValue(window, taps, n, alt);
    }
    ComputeFirResponse(design);
}

void DesignFir(FirDesign& design, const FirSettings& record)
{
    DesignFir(design, FirTapCount(record.tapCode), record.type, record.window, record.attenuation,
              record.lowPassEdge, record.highPassEdge, record.type == kFirOff);
}

int FirCurveY(double level)
{
    // NaN needs its own test because clamp would hand it through. Examples: 0 dB gives 40, -3 dB
    // gives 46, and the floor of -1000 dB gives 2040.
    const double held = std::isnan(level) ? -1000.0 : std::clamp(level, -1000.0, 1000.0);
    return static_cast<int>(2.0 * (20.0 - held));
}
