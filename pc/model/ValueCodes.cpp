/*
 * Converts between stored integer codes, real quantities and positions on a scale, and moves names
 * between CString and fixed-size byte fields. The conversions are plain arithmetic and mostly
 * leave their argument unchecked, so callers keep codes in range, while the table lookups settle
 * on an end entry for values outside the table. Those lookups depend on order: QTable has to fall
 * and FrequencyGrid has to rise, because each search stops at the first entry that passes its
 * test. The duplicate check compares against names held in the parameter image, and a refused
 * field write is reported as a failure.
 */
#include "ValueCodes.h"

#include "FailureReport.h"
#include "ParameterImage.h"
#include "TextCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Rounded to three decimals from sqrt(2^N) / (2^N - 1), N = 0.05 + 0.01 x i, in exact decimal
// arithmetic: computing it in doubles at start-up could round an entry such as 226 (0.5625002)
// the other way on another machine.
const double QTable[kQTableSize] = {
    28.852, 24.043, 20.608, 18.031, 16.027, 14.424, 13.112, 12.019, 11.094, 10.301,
    9.614, 9.012, 8.482, 8.010, 7.588, 7.208, 6.864, 6.551, 6.266, 6.004,
    5.764, 5.541, 5.336, 5.144, 4.966, 4.800, 4.645, 4.499, 4.362, 4.233,
    4.112, 3.997, 3.889, 3.786, 3.688, 3.595, 3.507, 3.423, 3.343, 3.266,
    3.193, 3.123, 3.056, 2.992, 2.930, 2.871, 2.814, 2.759, 2.707, 2.656,
    2.607, 2.560, 2.515, 2.471, 2.428, 2.387, 2.348, 2.309, 2.272, 2.236,
    2.201, 2.167, 2.134, 2.102, 2.071, 2.041, 2.012, 1.983, 1.955, 1.928,
    1.902, 1.877, 1.852, 1.827, 1.804, 1.780, 1.758, 1.736, 1.714, 1.693,
    1.673, 1.653, 1.633, 1.614, 1.596, 1.577, 1.559, 1.542, 1.525, 1.508,
    1.492, 1.475, 1.460, 1.444, 1.429, 1.414, 1.400, 1.385, 1.371, 1.358,
    1.344, 1.331, 1.318, 1.305, 1.293, 1.280, 1.268, 1.256, 1.245, 1.233,
    1.222, 1.211, 1.200, 1.189, 1.179, 1.168, 1.158, 1.148, 1.138, 1.128,
    1.119, 1.109, 1.100, 1.091, 1.082, 1.073, 1.064, 1.056, 1.047, 1.039,
    1.031, 1.023, 1.015, 1.007, 0.999, 0.991, 0.984, 0.976, 0.969, 0.961,
    0.954, 0.947, 0.940, 0.933, 0.927, 0.920, 0.913, 0.907, 0.900, 0.894,
    0.887, 0.881, 0.875, 0.869, 0.863, 0.857, 0.851, 0.845, 0.840, 0.834,
    0.828, 0.823, 0.817, 0.812, 0.807, 0.801, 0.796, 0.791, 0.786, 0.781,
    0.776, 0.771, 0.766, 0.761, 0.757, 0.752, 0.747, 0.742, 0.738, 0.733,
    0.729, 0.724, 0.720, 0.716, 0.711, 0.707, 0.703, 0.699, 0.695, 0.690,
    0.686, 0.682, 0.678, 0.674, 0.671, 0.667, 0.663, 0.659, 0.655, 0.652,
    0.648, 0.644, 0.641, 0.637, 0.633, 0.630, 0.626, 0.623, 0.620, 0.616,
    0.613, 0.609, 0.606, 0.603, 0.600, 0.596, 0.593, 0.590, 0.587, 0.584,
    0.581, 0.577, 0.574, 0.571, 0.568, 0.565, 0.563, 0.560, 0.557, 0.554,
    0.551, 0.548, 0.545, 0.543, 0.540, 0.537, 0.534, 0.532, 0.529, 0.526,
    0.524, 0.521, 0.518, 0.516, 0.513, 0.511, 0.508, 0.506, 0.503, 0.501,
    0.498, 0.496, 0.493, 0.491, 0.489, 0.486, 0.484, 0.482, 0.479, 0.477,
    0.475, 0.473, 0.470, 0.468, 0.466, 0.464, 0.461, 0.459, 0.457, 0.455,
    0.453, 0.451, 0.449, 0.447, 0.445, 0.442, 0.440, 0.438, 0.436, 0.434,
    0.432, 0.430, 0.428, 0.427, 0.425, 0.423, 0.421, 0.419, 0.417, 0.415,
    0.413, 0.411, 0.410, 0.408, 0.406, 0.404,
};

namespace {

struct PaddedGrid {
    double zero;
    double points[kFrequencyPoints];
};

constexpr PaddedGrid kGrid = {0.0, {
    19.7, 20.3, 20.9, 21.5, 22.1, 22.7, 23.4, 24.1, 24.8, 25.5, 26.3, 27, 27.8, 28.7, 29.5, 30.4,
    31.3, 32.2, 33.1, 34.1, 35.1, 36.1, 37.2, 38.3, 39.4, 40.5, 41.7, 42.9, 44.2, 45.5, 46.8, 48.2,
    49.6, 51.1, 52.6, 54.1, 55.7, 57.3, 59, 60.7, 62.5, 64.3, 66.2, 68.2, 70.2, 72.2, 74.3, 76.5,
    78.7, 81.1, 83.4, 85.9, 88.4, 91, 93.6, 96.4, 99.2, 102, 105, 108, 111, 115, 118, 121,
    125, 129, 132, 136, 140, 144, 149, 153, 158, 162, 167, 172, 179, 182, 187, 193,
    198, 204, 210, 216, 223, 229, 236, 243, 250, 257, 265, 273, 281, 289, 297, 306,
    315, 324, 334, 344, 354, 364, 375, 386, 397, 409, 420, 433, 445, 459, 472, 486,
    500, 515, 530, 545, 561, 578, 595, 612, 630, 648, 667, 687, 707, 728, 749, 771,
    794, 817, 841, 866, 891, 917, 944, 972, 1000, 1030, 1060, 1090, 1123, 1155, 1190, 1224,
    1260, 1297, 1335, 1374, 1414, 1456, 1498, 1542, 1587, 1634, 1682, 1731, 1782, 1834, 1888, 1943,
    2000, 2059, 2119, 2181, 2245, 2311, 2378, 2448, 2520, 2594, 2670, 2748, 2828, 2911, 2997, 3084,
    3175, 3268, 3364, 3462, 3564, 3668, 3776, 3886, 4000, 4117, 4238, 4362, 4490, 4621, 4757, 4896,
    5000, 5187, 5339, 5496, 5657, 5823, 5993, 6169, 6350, 6536, 6727, 6924, 7127, 7336, 7551, 7772,
    8000, 8234, 8476, 8724, 8980, 9243, 9514, 9792, 10079, 10374, 10679, 10992, 11314, 11645, 11987, 12338,
    12699, 13071, 13454, 13849, 14254, 14672, 15102, 15545, 16000, 16469, 16951, 17448, 17959, 18486, 19027, 19585,
    20000,
}};

} // namespace

// Refers to the array inside kGrid rather than copying it, so this view and FrequencyGridFromZero
// read the same numbers, and the type keeps the bound of 241.
const double (&FrequencyGrid)[kFrequencyPoints] = kGrid.points;

double FrequencyGridFromZero(int position)
{
    // Position 0 and positions out of range share the answer 0.0, so a caller cannot tell them
    // apart. Position 1 gives 19.7 and position 241 gives 20000.
    if (position <= 0 || position > kFrequencyPoints)
        return 0.0;
    return kGrid.points[position - 1];
}

const int IsoBandCentres[31] = {20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
                                800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
const int MicBandDefaults[9] = {40, 80, 160, 317, 632, 1261, 2515, 5018, 10000};
const int MusicBandDefaults[9] = {40, 80, 160, 317, 632, 1261, 2515, 5018, 10000};
const int EffectBandDefaults[4] = {100, 1000, 10000, 0};

// Runs parallel to kRoleNameTableCn: entry 22 is the left subwoofer in both. An entry inserted or
// moved in one table has to be inserted or moved in the other.
const char* const kRoleNameTableEn[27] = {
    "Empty", "FL-Tweeter", "FL-Midrange", "FL-Woofer", "FL-M&T", "FL-M&WF", "FL-FB",
    "FR-Tweeter", "FR-Midrange", "FR-Woofer", "FR-M&T", "FR-M&WF", "FR-FB",
    "RL-Tweeter", "RL-M&WF", "RL-FB", "RR-Tweeter", "RR-M&WF", "RR-FB",
    "C-Tweeter", "C-M&WF", "C-FB", "L-Subwoofer", "R-Subwoofer", "Subwoofer", "Surround-L", "Surround-R",
};
const char* const kRoleNameTableCn[27] = {
    "空", "前左高频", "前左中频", "前左低频", "前左中高频", "前左中低频", "前左全频",
    "前右高频", "前右中频", "前右低频", "前右中高频", "前右中低频", "前右全频",
    "后左高频", "后左中低频", "后左全频", "后右高频", "后右中低频", "后右全频",
    "中置高频", "中置中低频", "中置全频", "左超低", "右超低", "超低", "左环绕", "右环绕",
};

// ---------------------------------------------------------------- codes and quantities

double BandGainCodeToDb(int code) { return code * 0.1 - 20.0; }

// The cast drops the fraction, so the added 0.5 rounds to nearest for gains from -20 dB up: 0 dB
// gives 200.5 and then 200. The result is not held to 0..400.
int BandGainDbToCode(double db) { return static_cast<int>((db + 20.0) * 100.0 / 10.0 + 0.5); }

double OutputGainCodeToDb(int code) { return code * 0.5 - 60.0; }

// Uses floor, so values below -60 dB also round to the nearest code instead of towards zero. For
// example -3.2 dB gives 113.6 + 0.5, hence code 114, which reads back as -3.0 dB.
int OutputGainDbToCode(double db) { return static_cast<int>(std::floor((db + 60.0) * 2.0 + 0.5)); }

// Index 4 works out to 0.09 as well, so indexes 0..4 share one bandwidth and BandwidthToIndex
// returns 4 for all of them.
double BandwidthFromIndex(int index) { return index < 4 ? 0.09 : 0.05 + 0.01 * index; }

// The 0.05 is a twentieth of a step. It only lifts quotients that floating point left just under a
// whole number; a bandwidth between two steps goes down, so 0.058 gives 0.85 and then index 0.
int BandwidthToIndex(double octaves) { return static_cast<int>((octaves - 0.05) / 0.01 + 0.05); }

double DelayStepsToMs(int steps) { return steps * DelayStepMs; }

// Rounds to the nearest step: with 48 steps to the millisecond, 0.03 ms is 1.44 steps and becomes
// 1.
int MsToDelaySteps(double ms) { return static_cast<int>(std::floor(ms / DelayStepMs + 0.5)); }

double QOfIndex(int index) { return QTable[std::clamp(index, 0, kQTableSize - 1)]; }

// ---------------------------------------------------------------- scales

int GainToSliderPos(double gain, int n) { return static_cast<int>(n / 40.0 * (20.0 - gain) + 0.5); }

// Keeps the fraction that GainToSliderPos rounds away: +5 dB on a scale of 100 is 37.5 here and 38
// there.
double GainToSliderPosExact(double gain, int n) { return n / 40.0 * (20.0 - gain); }

int FreqToSliderPos(double hz, int n)
{
    // A frequency of 0 or less has no place on the scale; keep the conversion defined.
    if (!(hz > 0.0))
        return 0;
    // The fraction is cut off, not rounded. With n = 100 a decade is 33 units, so 200 Hz lands on
    // 33 and 20 kHz on 99, not 100.
    return static_cast<int>(std::log10(hz / 20.0) * (n / 3));
}

// Has no guard of its own, so hz must be above 0: the logarithm of 0 is minus infinity.
double FreqToSliderPosExact(double hz, int n) { return std::log10(hz / 20.0) * (n / 3); }

// Gives whole decibels, so a gain with a fraction does not survive the trip through a slider. With
// n = 100, position 38 is 4.8 dB and returns 5. n must not be 0.
double SliderPosToGain(int pos, int n) { return std::round(20.0 - pos * 40.0 / n); }

int SliderPosToFreq(int pos, int n)
{
    // Keeps the division below from having a zero divisor, which any n under 3 would produce.
    if (n / 3 <= 0) // a scale too short to hold three decades
        return 20;
    // Divides by the same integer n / 3 as FreqToSliderPos, so both directions agree on the length
    // of a decade: with n = 100, position 33 is 200 Hz.
    const double hz = 20.0 * std::pow(10.0, pos / static_cast<double>(n / 3));
    // The clamp comes before the cast, because a position far beyond the scale could give a value
    // too large for an int.
    return static_cast<int>(std::clamp(hz, 20.0, 20000.0));
}

// ---------------------------------------------------------------- table lookups

int FreqToIndex(double hz)
{
    int p = 0;
    // Stops at the first point not below hz, so the nearest point is either this one or the one
    // before it.
    while (p < kFrequencyPoints && FrequencyGrid[p] < hz)
        ++p;
    if (p == kFrequencyPoints)
        return kFrequencyPoints - 1;
    if (p == 0)
        return 0;
    // Reached only with a neighbour on both sides. For 1014 Hz the distances to 1000 and 1030 are
    // 14 and 16, giving index 136; for 1015 Hz they tie and the strict comparison gives 137.
    return hz - FrequencyGrid[p - 1] < FrequencyGrid[p] - hz ? p - 1 : p;
}

int IndexFromQ(double q)
{
    // Takes the first entry at or below q, which need not be the nearest: 1.006 skips 1.007 and
    // returns 134, the entry 0.999.
    for (int i = 0; i < kQTableSize; ++i)
        if (q >= QTable[i])
            return i;
    return kQTableSize - 1;
}

// ---------------------------------------------------------------- fixed-length name fields

CString FixedFieldToString(const char* field, int n)
{
    // A field of one byte has room for the terminator only, so it holds no text.
    if (!field || n <= 1)
        return CString();
    const std::size_t limit = static_cast<std::size_t>(n - 1);
    // The search for the terminator is bounded, so a field filled to the end without a 0 byte is
    // not read past its limit.
    const std::size_t length = strnlen(field, limit);
    CString text = CString::FromGbk(field, length);
    text.Trim(' ');
    return text;
}

BOOL StringToFixedField(char* field, int n, const CString& text)
{
    const std::string gbk = text.ToGbk();
    // Equality is refused too, which leaves at least one 0 byte after the text. With n = 16, seven
    // Chinese characters (14 bytes) fit and eight (16 bytes) do not. A null field is reported with
    // the same length message.
    if (!field || n <= 0 || gbk.size() >= static_cast<std::size_t>(n)) {
        ReportFailure(LanguageMirror ? "字符长度错误!" : "char Len error!");
        return FALSE;
    }
    // Clearing the whole field first leaves no bytes of a longer earlier name behind the new one.
    std::memset(field, 0, static_cast<std::size_t>(n));
    std::memcpy(field, gbk.data(), gbk.size());
    return TRUE;
}

BOOL IsBlankString(const CString& text)
{
    // Works on a copy because Trim changes the string it is called on. An empty text counts as
    // blank too.
    CString trimmed(text);
    return trimmed.Trim(' ').IsEmpty();
}

BOOL IsDuplicateName(int ownIndex, const char* name, BOOL storedPreset, int n)
{
    if (!name || n <= 0)
        return FALSE;
    // Only this many bytes decide: with n = 4, names that differ from the fifth byte on count as
    // equal. The comparison also ends at a 0 byte, so two empty names match, while padding spaces
    // make names differ.
    const std::size_t count = static_cast<std::size_t>(std::min(n, 16));
    if (storedPreset) {
        for (int i = 0; i < 6; ++i)
            if (i != ownIndex && std::strncmp(name, StoredPresets[i].name, count) == 0)
                return TRUE;
    } else {
        // ownIndex counts from 0 within the effect presets, so it is shifted by the first slot
        // before the comparison. An index outside the group, such as -1, excepts no entry.
        for (int slot = kFirstEffectPresetSlot; slot < kFirstEffectPresetSlot + kEffectPresets; ++slot)
            if (slot != ownIndex + kFirstEffectPresetSlot &&
                std::strncmp(name, EffectPresetSlot(slot)->name, count) == 0)
                return TRUE;
    }
    return FALSE;
}
