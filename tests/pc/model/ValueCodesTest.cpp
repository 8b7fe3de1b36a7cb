/*
 * Checks the conversions between stored codes and the values people see: Q, frequency, gain,
 * bandwidth, delay, slider positions and fixed-length names. Most numeric tests pin a few known
 * values and then run a whole range of codes there and back, so that a rounding slip at any one
 * code shows. The name tests use a fixture that collects reported failures, and they check that
 * text is measured in GBK bytes, cut without splitting a character and compared within the right
 * list.
 */
#include "FailureReport.h"
#include "ModelFixture.h"
#include "ValueCodes.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(QTable, Entries)
{
    // The entries the table is known by.
    const struct { int index; double q; } telling[] = {
        {0, 28.852}, {15, 7.208}, {27, 4.499}, {95, 1.414}, {145, 0.920}, {295, 0.404},
        // 0.56250023 sits a hair above the half: it must round up.
        {226, 0.563},
    };
    for (const auto& t : telling)
        EXPECT_DOUBLE_EQ(QTable[t.index], t.q) << t.index;

    // Every entry against the formula, worked out here in long double and rounded to three decimals.
    for (int i = 0; i < kQTableSize; ++i) {
        // Index i stands for a bandwidth of n = 0.05 + 0.01 * i octaves, and Q is sqrt(2^n) / (2^n
        // - 1). Index 95 gives n = 1.00 and so 1.414.
        const long double n = 0.05L + 0.01L * i;
        const long double p = std::pow(2.0L, n);
        const long double q = std::sqrt(p) / (p - 1);
        const double rounded = static_cast<double>(std::floor(q * 1000 + 0.5L) / 1000);
        EXPECT_DOUBLE_EQ(QTable[i], rounded) << i;
        // The table must fall strictly, or a Q equal to an entry could match more than one index.
        if (i > 0)
            EXPECT_LT(QTable[i], QTable[i - 1]) << i;
    }
    // Indexes outside the table take the nearest end instead of reading past it.
    EXPECT_DOUBLE_EQ(QOfIndex(-5), 28.852);
    EXPECT_DOUBLE_EQ(QOfIndex(400), 0.404);
}

TEST(QTable, IndexFromQ)
{
    // The result is the first entry that is not above q, not the nearest one. For 4.5 that is
    // 4.499 at 27, and 0.5625 lies below the 0.563 at 226, so it gives 227. Below the whole table
    // the last index is used.
    const struct { double q; int index; } cases[] = {
        {7.208, 15},  // equal to an entry: that entry
        {7.2079, 16}, // a hair below: the next, narrower Q
        {100, 0},
        {28.852, 0},
        {0.1, 295},
        {0.404, 295},
        {4.499, 27},
        {4.5, 27},
        {0.563, 226},
        {0.5625, 227},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexFromQ(c.q), c.index) << c.q;
}

TEST(FrequencyGrid, Points)
{
    EXPECT_DOUBLE_EQ(FrequencyGrid[0], 19.7);
    EXPECT_DOUBLE_EQ(FrequencyGrid[76], 179);
    EXPECT_DOUBLE_EQ(FrequencyGrid[136], 1000);
    EXPECT_DOUBLE_EQ(FrequencyGrid[192], 5000);
    EXPECT_DOUBLE_EQ(FrequencyGrid[240], 20000);
    // The same grid moved up by one: 1..241 are the points, and the positions on either side give
    // 0.
    EXPECT_DOUBLE_EQ(FrequencyGridFromZero(0), 0.0);
    EXPECT_DOUBLE_EQ(FrequencyGridFromZero(1), 19.7);
    EXPECT_DOUBLE_EQ(FrequencyGridFromZero(241), 20000);
    EXPECT_DOUBLE_EQ(FrequencyGridFromZero(242), 0.0);
    for (int i = 1; i < kFrequencyPoints; ++i)
        EXPECT_GT(FrequencyGrid[i], FrequencyGrid[i - 1]) << i;
}

TEST(FrequencyGrid, FreqToIndex)
{
    for (int i = 0; i < kFrequencyPoints; ++i)
        EXPECT_EQ(FreqToIndex(FrequencyGrid[i]), i) << "point " << i;

    // The nearest point wins, with the midpoint taken on the plain Hz scale. Between 1000 and 1030
    // that is 1015; a logarithmic midpoint would be about 1014.89 and would already send 1014.9 to
    // 137. Values outside the grid take its ends.
    const struct { double hz; int index; } cases[] = {
        {1000, 136}, {10, 0}, {25000, 240}, {19.9, 0},
        {20.0, 1},     // halfway between 19.7 and 20.3: the higher point
        {1015, 137},   // halfway between 1000 and 1030
        {1014.9, 136},
        {2029.5, 161}, // halfway between 2000 and 2059
        {2029.4, 160},
        {19999, 240},
        {20000.5, 240},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreqToIndex(c.hz), c.index) << c.hz;
}

TEST(ValueCodes, BandGainRoundTrip)
{
    // Codes are tenths of a dB up from -20, so code 200 is 0 dB.
    EXPECT_DOUBLE_EQ(BandGainCodeToDb(0), -20.0);
    EXPECT_DOUBLE_EQ(BandGainCodeToDb(200), 0.0);
    EXPECT_DOUBLE_EQ(BandGainCodeToDb(400), 20.0);
    EXPECT_NEAR(BandGainCodeToDb(1), -19.9, 1e-9);
    // Most tenths have no exact binary form, so a conversion back that cut off instead of rounding
    // could land one code low.
    for (int code = 0; code <= 400; ++code)
        EXPECT_EQ(BandGainDbToCode(BandGainCodeToDb(code)), code) << code;
    EXPECT_EQ(BandGainDbToCode(0.05), 201); // half a step goes up
    EXPECT_EQ(BandGainDbToCode(0.04), 200);
}

TEST(ValueCodes, OutputGainRoundTrip)
{
    // Output gain uses half dB steps from -60, unlike the tenths of the bands: code 1 is -59.5.
    EXPECT_DOUBLE_EQ(OutputGainCodeToDb(120), 0.0);
    EXPECT_DOUBLE_EQ(OutputGainCodeToDb(0), -60.0);
    EXPECT_DOUBLE_EQ(OutputGainCodeToDb(1), -59.5);
    for (int code = 0; code <= 120; ++code)
        EXPECT_EQ(OutputGainDbToCode(OutputGainCodeToDb(code)), code) << code;
}

TEST(ValueCodes, BandwidthRoundTrip)
{
    // The bandwidth is 0.05 + 0.01 * index but never less than 0.09, so indexes 0..3 come back as
    // 4. The other direction has no such floor: 0.05 still gives 0.
    for (int index = 0; index < 4; ++index) {
        EXPECT_DOUBLE_EQ(BandwidthFromIndex(index), 0.09) << index;
        EXPECT_EQ(BandwidthToIndex(BandwidthFromIndex(index)), 4) << index;
    }
    for (int index = 4; index < kQTableSize; ++index)
        EXPECT_EQ(BandwidthToIndex(BandwidthFromIndex(index)), index) << index;
    EXPECT_NEAR(BandwidthFromIndex(27), 0.32, 1e-12);
    EXPECT_EQ(BandwidthToIndex(0.05), 0);
    EXPECT_EQ(BandwidthToIndex(0.32), 27);
    EXPECT_EQ(BandwidthToIndex(3.00), 295);
}

TEST(ValueCodes, DelayRoundTrip)
{
    // A step is 1/48 ms, so 2646 steps are 2646 / 48 = 55.125 ms.
    EXPECT_DOUBLE_EQ(DelayStepMs, 1.0 / 48.0);
    EXPECT_DOUBLE_EQ(DelayStepsToMs(48), 1.0);
    EXPECT_DOUBLE_EQ(DelayStepsToMs(2646), 55.125);
    for (int steps = 0; steps <= 2646; ++steps)
        EXPECT_EQ(MsToDelaySteps(DelayStepsToMs(steps)), steps) << steps;
}

TEST(Scales, AsTheGraphsComputeThem)
{
    // Position 0 is the top of the scale at +20 dB and n the bottom at -20, so the position is (20
    // - gain) * n / 40.
    EXPECT_EQ(GainToSliderPos(20, 400), 0);
    EXPECT_EQ(GainToSliderPos(-20, 400), 400);
    EXPECT_EQ(GainToSliderPos(0, 400), 200);
    EXPECT_EQ(GainToSliderPos(0, 401), 201); // 200.5 rounds up
    EXPECT_DOUBLE_EQ(GainToSliderPosExact(0, 401), 200.5);
    EXPECT_DOUBLE_EQ(GainToSliderPosExact(10, 400), 100.0);

    // The scale covers three decades from 20 Hz to 20 kHz, each n / 3 units long: 2000 Hz is two
    // decades up, hence 2 * 100.
    EXPECT_EQ(FreqToSliderPos(2000, 300), 200);
    EXPECT_EQ(FreqToSliderPos(200, 300), 100);
    EXPECT_EQ(FreqToSliderPos(20, 300), 0);
    EXPECT_EQ(FreqToSliderPos(2000, 301), 200); // 301 / 3 is 100 units per decade
    EXPECT_EQ(FreqToSliderPos(2000, 302), 200);
    EXPECT_EQ(FreqToSliderPos(2000, 303), 202);
    EXPECT_DOUBLE_EQ(FreqToSliderPosExact(200, 300), 100.0);
    EXPECT_NEAR(FreqToSliderPosExact(632.455532, 300), 150.0, 1e-6);

    EXPECT_EQ(SliderPosToFreq(0, 300), 20);
    EXPECT_EQ(SliderPosToFreq(300, 300), 20000);
    EXPECT_EQ(SliderPosToFreq(150, 300), 632); // 20 x 10^1.5 = 632.46
    EXPECT_EQ(SliderPosToFreq(100, 301), 200); // integer n / 3, not 301 / 3.0
    // Positions beyond either end of the scale take the frequency at that end.
    EXPECT_EQ(SliderPosToFreq(320, 300), 20000);
    EXPECT_EQ(SliderPosToFreq(-10, 300), 20);
    EXPECT_EQ(SliderPosToFreq(0, 2), 20); // too short a scale stays defined
    EXPECT_EQ(FreqToSliderPos(0, 300), 0);

    // Reading a position back gives whole dB, so most positions do not survive a trip through the
    // gain.
    EXPECT_DOUBLE_EQ(SliderPosToGain(200, 400), 0.0);
    EXPECT_DOUBLE_EQ(SliderPosToGain(0, 400), 20.0);
    EXPECT_DOUBLE_EQ(SliderPosToGain(5, 400), 20.0);    // 19.5, half away from zero
    EXPECT_DOUBLE_EQ(SliderPosToGain(395, 400), -20.0); // -19.5
    EXPECT_DOUBLE_EQ(SliderPosToGain(204, 400), 0.0);   // -0.4
    EXPECT_DOUBLE_EQ(SliderPosToGain(206, 400), -1.0);  // -0.6
}

TEST(BandTables, Defaults)
{
    EXPECT_EQ(IsoBandCentres[0], 20);
    // The nominal centre; the default channel image has 6299 for the same band.
    EXPECT_EQ(IsoBandCentres[25], 6300);
    EXPECT_EQ(IsoBandCentres[30], 20000);
    EXPECT_EQ(MicBandDefaults[4], 632);
    EXPECT_EQ(MusicBandDefaults[8], 10000);
    EXPECT_EQ(EffectBandDefaults[3], 0);
}

class NameFields : public ModelTest {
protected:
    std::vector<CString> messages;
    // Declared after messages, which its callback writes to. Members are destroyed in reverse
    // order, so the reporter is gone before the vector is.
    ScopedFailureReporter reporter{[this](const CString& text) { messages.push_back(text); }};
};

TEST_F(NameFields, LimitCountsGbkBytes)
{
    // A field of 16 holds 15 bytes of text and a closing zero. Chinese characters count two bytes
    // each in GBK, so seven and a letter make 15; in UTF-8 the same text would take 22.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"ABCDEFGHIJKLMNO", true},   // 15 bytes
        {"ABCDEFGHIJKLMNOP", false}, // 16 bytes
        {"中文中文中文中A", true},   // seven Chinese characters and a letter: 15 bytes
        {"中文中文中文中文", false}, // eight Chinese characters: 16 bytes
        {"", true},
    };
    for (const auto& c : cases) {
        char field[16];
        // The filler shows both whether a refused name left the field alone and whether an
        // accepted one was closed with a zero.
        std::memset(field, 'x', sizeof field);
        messages.clear();
        EXPECT_EQ(StringToFixedField(field, 16, c.text), c.accepted ? TRUE : FALSE) << c.text;
        if (c.accepted) {
            EXPECT_TRUE(messages.empty()) << c.text;
            EXPECT_EQ(FixedFieldToString(field, 16), c.text);
            EXPECT_EQ(field[15], 0);
        } else {
            // ASSERT, because the next line reads messages[0], which must exist.
            ASSERT_EQ(messages.size(), 1u) << c.text;
            EXPECT_EQ(messages[0], "char Len error!");
            EXPECT_EQ(std::string(field, 16), std::string(16, 'x')) << "the field stays as it was";
        }
    }
}

TEST_F(NameFields, WritesGbkAndZeroFills)
{
    char field[16];
    std::memset(field, 'x', sizeof field);
    ASSERT_TRUE(StringToFixedField(field, 16, "中文"));
    // The two characters become four GBK bytes, and the other twelve must be zero with no filler
    // left behind.
    const std::string expected = std::string("\xD6\xD0\xCE\xC4") + std::string(12, '\0');
    EXPECT_EQ(std::string(field, 16), expected);
}

TEST_F(NameFields, MessageFollowsTheLanguage)
{
    LanguageMirror = 1;
    char field[8] = {};
    // Nine bytes against the seven that a field of 8 can hold, so the refusal is certain and only
    // the wording is tested.
    EXPECT_FALSE(StringToFixedField(field, 8, "Effect 12"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "字符长度错误!");
}

TEST_F(NameFields, Reading)
{
    // Reading stops at the first zero byte or after n - 1 bytes, and spaces around the name are
    // dropped. With n = 14 the 13th byte may be the first half of a character, as in the fifth
    // row, where CE is left out. Rows with a zero inside give the string its length, since a plain
    // literal would end there.
    const struct {
        std::string field;
        int n;
        const char* text;
    } cases[] = {
        {"  Rock" + std::string(9, ' ') + '\0', 16, "Rock"},
        {std::string(15, ' ') + '\0', 16, ""},
        {std::string("\xD6\xD0\xCE\xC4") + std::string(12, '\0'), 16, "中文"},
        // 13 bytes shown: 中 fits, 文 does not.
        {std::string("ABCDEFGHIJK\xD6\xD0\xCE\xC4") + '\0', 14, "ABCDEFGHIJK中"},
        // A character split by the limit is dropped; the rest of the name stays.
        {std::string("ABCDEFGHIJKL\xCE\xC4  ") + '\0', 14, "ABCDEFGHIJKL"},
        // Nothing after the first zero byte counts.
        {std::string("Pop\0Rock", 8) + std::string(8, '\0'), 16, "Pop"},
        // A field without a terminator is read no further than n - 1 bytes.
        {"Effect12", 8, "Effect1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedFieldToString(c.field.data(), c.n), c.text) << c.field;
}

TEST_F(NameFields, BlankStrings)
{
    EXPECT_TRUE(IsBlankString(""));
    EXPECT_TRUE(IsBlankString("    "));
    EXPECT_FALSE(IsBlankString(" a "));
}

TEST_F(NameFields, DuplicateNames)
{
    // Five bytes include the closing zero. The spaces of the default name stay behind it and must
    // not affect the comparison.
    std::memcpy(StoredPresets[2].name, "Rock", 5);
    std::memcpy(StoredPresets[6].name, "Jazz", 5); // slot 7 is outside the six compared
    std::memcpy(EffectPresets[3].name, "Hall", 5);
    // The first argument is the index to leave out, the third picks stored presets (TRUE) or
    // effect presets (FALSE), and the last is the number of bytes compared. With 2, "Roll" and
    // "Rock" are both "Ro" and clash.
    EXPECT_FALSE(IsDuplicateName(2, "Rock", TRUE, 15)); // its own name is no clash
    EXPECT_TRUE(IsDuplicateName(0, "Rock", TRUE, 15));
    EXPECT_FALSE(IsDuplicateName(0, "Jazz", TRUE, 15));
    EXPECT_TRUE(IsDuplicateName(0, "Hall", FALSE, 15));
    EXPECT_FALSE(IsDuplicateName(3, "Hall", FALSE, 15));
    EXPECT_FALSE(IsDuplicateName(0, "Rock", FALSE, 15));
    EXPECT_TRUE(IsDuplicateName(0, "Roll", TRUE, 2)); // only the first n bytes count
}

} // namespace
