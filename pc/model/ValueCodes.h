// Value codes, constant tables and conversions between device codes, real quantities and positions
// on a drawing or slider scale; the text operations between CString and fixed-length name fields
// of the image. Free functions and constant data, no state.
#pragma once

#include "CString.h"
#include "WinTypes.h"

constexpr int kQTableSize = 296;      // bandwidth indexes 0..295
constexpr int kFrequencyPoints = 241; // 19.7 Hz .. 20 kHz

// Q of a bandwidth of 0.05 + 0.01 x i octaves, to three decimals; falls with i.
extern const double QTable[kQTableSize];
// The 241 frequencies every response curve and frequency spin uses.
extern const double (&FrequencyGrid)[kFrequencyPoints];
// The grid as the frequency spin reads it: position 0 is the 0.0 in front of the first point,
// position p (1..241) is FrequencyGrid[p - 1]. Positions outside 0..241 give 0.0.
double FrequencyGridFromZero(int position);

extern const int IsoBandCentres[31];
extern const int MicBandDefaults[9];
extern const int MusicBandDefaults[9];
extern const int EffectBandDefaults[4];

// The channel-role names by role code 0..26 (InitData copies them into RoleNamesEn/RoleNamesCn).
extern const char* const kRoleNameTableEn[27];
extern const char* const kRoleNameTableCn[27];

// ---------------------------------------------------------------- codes and quantities

// EQ band gain: code 0..400 = (dB + 20) x 10, 200 = 0 dB.
double BandGainCodeToDb(int code);
// The nearest 0.1 dB step, a half step going up.
int BandGainDbToCode(double db);
// Output-channel gain: code 0..120 = (dB + 60) x 2, 120 = 0 dB.
double OutputGainCodeToDb(int code);
int OutputGainDbToCode(double db);
// Bandwidth in octaves of an index: 0.05 + 0.01 x index, but never below 0.09 (indexes 0..3).
double BandwidthFromIndex(int index);
// Index of a bandwidth on the 0.01-octave grid (0.05 octaves is 0, 3.00 is 295).
int BandwidthToIndex(double octaves);
// Delay steps (1/48 ms) to milliseconds and back to the nearest step.
double DelayStepsToMs(int steps);
int MsToDelaySteps(double ms);
// The Q table entry of an index, with the index held to 0..295.
double QOfIndex(int index);

// ---------------------------------------------------------------- scales
// A scale of n units maps +20 dB (position 0) to -20 dB (position n) and 20 Hz (position 0) to
// 20 kHz (position n) over three decades. n / 3 is an integer division, as the graphs lay it out.

int GainToSliderPos(double gain, int n);
double GainToSliderPosExact(double gain, int n);
int FreqToSliderPos(double hz, int n);
double FreqToSliderPosExact(double hz, int n);
double SliderPosToGain(int pos, int n);
int SliderPosToFreq(int pos, int n);

// ---------------------------------------------------------------- table lookups

// Index 0..240 of the grid point nearest to hz; an exact tie takes the higher point.
int FreqToIndex(double hz);
// The first bandwidth index whose Q does not exceed q; 295 when q is below every entry.
int IndexFromQ(double q);

// ---------------------------------------------------------------- fixed-length name fields
// Name fields hold GBK bytes, zero-terminated, possibly padded with spaces. Limits count GBK bytes,
// so a Chinese character counts two.

// The text of the first n - 1 bytes of the field (up to the first 0 byte), spaces trimmed at both
// ends. A Chinese character cut in half by the limit is dropped; the rest of the name stays.
CString FixedFieldToString(const char* field, int n);
// Writes text into a field of n bytes when its GBK form is shorter than n bytes, zero-filling the
// rest; otherwise leaves the field unchanged and reports "字符长度错误!" / "char Len error!".
// Returns whether the field was written.
BOOL StringToFixedField(char* field, int n, const CString& text);
BOOL IsBlankString(const CString& text);
// Whether the first n bytes of name (GBK, at most 16 are compared) equal the name of another stored
// preset 1..6 (storedPreset) or effect preset 21..40, the entry ownIndex excepted.
BOOL IsDuplicateName(int ownIndex, const char* name, BOOL storedPreset, int n);
