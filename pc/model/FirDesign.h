// The FIR designer's maths: a windowed-sinc design of an output channel's FIR filter at the board's
// fixed 96 kHz, the ten window functions, and the magnitude response on 2049 points through a
// 4096-point transform. The board receives only the channel's eight-byte FIR settings record
// (FirSettings, unit 36); the coefficients here serve the designer's plot and are never sent.
//
// The numbers follow the board's own designer exactly, so the plot shows what installers know:
// pi is the stored 3.1415926 (2 pi = 6.2831852, also in the transform's twiddle factors), the Tukey
// window tapers only the leading taps, Blackman-Harris divides by N, Kaiser's beta has one formula
// for the whole attenuation range, and swapped edges are designed as they stand.
//
// Free functions and one block of working data; nothing allocates while designing. No window system.
#pragma once

#include "KTV_OutData.h"

#include <array>
#include <complex>

constexpr double kFirSampleRate = 96000.0;
constexpr int kFirCoefficients = 1024;      // the coefficient buffer; only the first N are designed
constexpr int kFirTransformLength = 4096;   // the buffer padded with zeros
constexpr int kFirResponsePoints = 2049;    // 0 Hz .. 48 kHz, 23.4375 Hz apart

// The stored constants of the board's designer.
constexpr double kFirPi = 3.1415926;
constexpr double kFirTwoPi = 6.2831852;
constexpr double kFirFourPi = 12.5663704;
constexpr double kFirSixPi = 18.8495556;
constexpr double kFirSmall = 1e-8;

// Filter types (FirSettings::type) and window codes (FirSettings::window), as the designer's lists
// order them.
enum FirType { kFirHighPass, kFirLowPass, kFirBandPass, kFirBandStop, kFirAllPass, kFirOff };
enum FirWindow {
    kFirRectangular, kFirTukey, kFirTriangular, kFirHanning, kFirHamming, kFirBlackman,
    kFirKaiser, kFirBlackmanHarris, kFirBlackmanNuttall, kFirNuttall,
};
constexpr int kFirTypeCount = 6;
constexpr int kFirWindowCount = 10;
constexpr int kFirTapCodeCount = 3;

// Taps of a tap-count code: 0 -> 64, 1 -> 128, 2 -> 256; any other code gives 0 taps (an empty
// design: every level is minus infinity).
int FirTapCount(int tapCode);

// sin(pi x) / (pi x), and 0 when |pi x| < 1e-8 (the stored pi).
double Sinc(double x);
// I0, the zeroth-order modified Bessel function of the first kind, by the polynomial
// approximations of Abramowitz and Stegun 9.8.1 (|x| < 3.75) and 9.8.2; relative error below 2e-7.
double BesselI0(double x);
// Kaiser's beta for an attenuation in dB: 0.1102 x (alt - 8.7) from 21 dB on, else 0; single
// precision, as the window uses it.
float KaiserBeta(double alt);
// The weight of tap n (0..taps-1) in a window of taps taps; 1 for any code outside 0..9. alt is
// read by the Kaiser window only.
float WindowValue(int window, int taps, int n, double alt);

// Forward radix-2 transform of count complex values from input into output (they may be the same
// array), without scaling; twiddle angles use 2 pi = 6.2831852. Refuses, touching nothing, when
// count is not a power of two of at least 2.
bool Fft(const std::complex<double>* input, int count, std::complex<double>* output);

// Working data of one design: the designer window owns one (it is about 200 KB: keep it on the heap).
struct FirDesign {
    std::array<float, kFirCoefficients> coefficients{};
    // The transform's input and output; spectrum[k] is the response at frequency[k] for k <= 2048.
    std::array<std::complex<double>, kFirTransformLength> padded{};
    std::array<std::complex<double>, kFirTransformLength> spectrum{};
    // frequency[k] = 96000 k / 4096 Hz; level[k] = 20 log10 |spectrum[k]| dB, minus infinity where
    // the response is exactly 0 (read levels for drawing through FirCurveY).
    std::array<double, kFirResponsePoints> frequency{};
    std::array<double, kFirResponsePoints> level{};
};

// Clears the whole coefficient buffer, designs taps coefficients (0..1024) and computes the response.
// off puts a unit impulse (0 dB everywhere) in place of the design; the caller passes off =
// (type == 5). Edges are in Hz; an edge pair the wrong way round is designed as it stands. A type
// outside 0..4 that is not off designs the all-pass bands.
void DesignFir(FirDesign& design, int taps, int type, int window, double alt, double lowPassEdge,
               double highPassEdge, bool off);
// The designer's redesign from a channel's record as it came from the device or a file: the tap
// code through FirTapCount, an unknown window as rectangular (weight 1), an unknown type as above.
void DesignFir(FirDesign& design, const FirSettings& record);

// Response only (algorithm of the design's last step): the transform of the coefficient buffer and
// the 2049 frequencies and levels.
void ComputeFirResponse(FirDesign& design);

// The plot's y for a level: trunc(2 x (20 - level)), 2 px per dB with +20 dB at 0. Levels are held
// to -1000..+1000 dB first (minus infinity and NaN to -1000), so the conversion is always defined.
int FirCurveY(double level);
