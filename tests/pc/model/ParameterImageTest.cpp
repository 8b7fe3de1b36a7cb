/*
 * Checks the memory layout of the parameter image and the defaults that InitData puts there. The
 * expected image is built from plain byte offsets and not through the layout's own types, so a
 * field that moves or a default that changes shows up as a byte index. Further tests pick out
 * single values and try the slot and unit lookups at both ends of their ranges. The default tests
 * run on ModelTest, which zeroes the image and calls InitData first; the layout test needs only
 * addresses and sizes.
 */
#include "ModelFixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Offsets of the blocks as they lie together, from the sizes of the layout.
constexpr std::size_t kSystem = 0, kAux = 24, kDeviceInfo = 48, kPositions = 90, kLimiter = 140,
                      kReportedSource = 148, kCurrent = 156, kStored = kCurrent + 3960,
                      kEffectPresetsAt = kStored + 20 * 3960, kImageEnd = kEffectPresetsAt + 20 * 168;

// Low byte first, as the image holds its words: 6299 is 0x189B and becomes 9B 18. The value must
// lie in 0..65535.
void Put16(Bytes& b, std::size_t at, int v)
{
    b[at] = static_cast<BYTE>(v & 0xFF);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}

// Writes the first six bytes of an 8-byte band record and relies on the buffer being zero for the
// other two. Gain 600 is code 200 plus 400, which is 0 dB.
void PutFlatBand(Bytes& b, std::size_t at, int hz, int bandwidth)
{
    Put16(b, at, hz);
    Put16(b, at + 2, 600);
    Put16(b, at + 4, bandwidth);
}

// One output channel's defaults, byte by byte.
Bytes ExpectedOutput(int c)
{
    // These are the values the device image holds, not the nominal centres: band 25 is 6299 here,
    // while IsoBandCentres has 6300.
    static const int freqs[31] = {20, 26, 33, 41, 51, 62, 81, 101, 124, 161, 201, 251, 316, 401, 501, 631,
                                  801, 1001, 1251, 1601, 2001, 2501, 3151, 4001, 5001, 6299, 8001, 10001, 12501, 16001, 20000};
    // 296 bytes are 37 units of 8: 31 bands up to 248, then main at 248, crossover at 256, mix
    // levels from 264, phase filter at 284 and FIR at 288.
    Bytes b(296, 0);
    for (int band = 0; band < 31; ++band)
        PutFlatBand(b, 8 * band, freqs[band], 27);
    const Bytes main = {0x01, 0x00, 0x78, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::copy(main.begin(), main.end(), b.begin() + 248);
    // The high-pass sits at 0x0014 = 20 Hz and the low-pass at 0x4E20 = 20000 Hz, so by default
    // both lie at the ends of the range.
    const Bytes crossover = {0x14, 0x00, 0x02, 0x02, 0x20, 0x4E, 0x02, 0x02};
    std::copy(crossover.begin(), crossover.end(), b.begin() + 256);
    // Each channel takes one input from both groups of six. For c = 9 that is 9 % 6 = 3, so levels
    // 3 and 9 are 100.
    b[264 + c % 6] = 100;
    b[264 + 6 + c % 6] = 100;
    // Even channels take the even levels from 12 to 18, odd channels the odd ones from 13 to 19.
    for (int level : c % 2 == 0 ? std::vector<int>{12, 14, 16, 18} : std::vector<int>{13, 15, 17, 19})
        b[264 + level] = 100;
    // Filter off, bandwidth 0x1B = 27 and 20 Hz, then FIR 5, 2, 21, 0 with the words 0x2710 =
    // 10000 and 0x03E8 = 1000.
    const Bytes phaseAndFir = {0x00, 0x1B, 0x14, 0x00, 0x05, 0x02, 0x15, 0x00, 0x10, 0x27, 0xE8, 0x03};
    std::copy(phaseAndFir.begin(), phaseAndFir.end(), b.begin() + 284);
    return b;
}

Bytes ExpectedImage()
{
    Bytes b(kImageEnd, 0);
    const Bytes system = {0, 0, 60, 0, 0, 1, 0, 0, 1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23, 0, 0, 0, 127};
    std::copy(system.begin(), system.end(), b.begin() + kSystem);
    for (int i = 0; i < 6; ++i)
        b[kAux + i] = 100;
    b[kAux + 16] = 6;

    for (int band = 0; band < 8; ++band)
        PutFlatBand(b, kCurrent + 32 + 8 * band, 1000, 0);
    // Two sections of nine bands share this loop. Like the eight bands above, they all start at
    // 1000 Hz with bandwidth 0 and not at a frequency per band.
    for (int band = 0; band < 9; ++band) {
        PutFlatBand(b, kCurrent + 184 + 8 * band, 1000, 0);
        PutFlatBand(b, kCurrent + 296 + 8 * band, 1000, 0);
    }
    for (int c = 0; c < 12; ++c) {
        const Bytes out = ExpectedOutput(c);
        // Twelve channels of 296 bytes from offset 408 end at 408 + 3552 = 3960, exactly the size
        // of one preset.
        std::copy(out.begin(), out.end(), b.begin() + kCurrent + 408 + 296 * c);
    }
    // Stored presets start with two blank texts of 15 spaces, each closed by the zero byte left at
    // index 15 and 31. The current preset has no spaces; its name stays all zero.
    for (int k = 0; k < 20; ++k) {
        const std::size_t at = kStored + 3960 * k;
        std::fill(b.begin() + at, b.begin() + at + 15, ' ');
        std::fill(b.begin() + at + 16, b.begin() + at + 32, ' ');
    }
    return b;
}

TEST(ParameterImageLayout, BlocksLieTogether)
{
    // With the offsets below, the total of 156 + 21 * 3960 + 20 * 168 = 86676 bytes rules out
    // padding between the blocks or after the last one.
    EXPECT_EQ(sizeof(ParameterImageBlocks), kImageEnd);
    const auto* base = reinterpret_cast<const BYTE*>(&ParameterImage);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(AuxSettingsBlock) - base, static_cast<std::ptrdiff_t>(kAux));
    EXPECT_EQ(reinterpret_cast<const BYTE*>(DeviceIdentity) - base, static_cast<std::ptrdiff_t>(kDeviceInfo));
    EXPECT_EQ(reinterpret_cast<const BYTE*>(PositionModeBlock) - base, static_cast<std::ptrdiff_t>(kPositions));
    EXPECT_EQ(reinterpret_cast<const BYTE*>(GlobalLimiterBlock) - base, static_cast<std::ptrdiff_t>(kLimiter));
    EXPECT_EQ(&ReportedInputSource - base, static_cast<std::ptrdiff_t>(kReportedSource));
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&CurrentPreset) - base, static_cast<std::ptrdiff_t>(kCurrent));
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&StoredPresets[0]) - base, static_cast<std::ptrdiff_t>(kStored));
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&EffectPresets[0]) - base, static_cast<std::ptrdiff_t>(kEffectPresetsAt));
}

using InitDataTest = ModelTest;

TEST_F(InitDataTest, WholeImage)
{
    const Bytes expected = ExpectedImage();
    const auto* actual = reinterpret_cast<const BYTE*>(&ParameterImage);
    // ASSERT stops at the first wrong byte; with EXPECT, one shifted block would report thousands.
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "image byte " << i;
}

TEST_F(InitDataTest, TellingValues)
{
    const auto* ch0 = reinterpret_cast<const BYTE*>(&CurrentPreset.outputs[0]);
    EXPECT_EQ(0, std::memcmp(ch0, &DefaultOutputImages[0], 296));
    EXPECT_EQ(CurrentPreset.outputs[0].bands[25].freq, 6299);
    const Bytes main = {0x01, 0x00, 0x78, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(ch0 + 248, ch0 + 256), main);

    // The length is given, so the string keeps its zero bytes and all 16 bytes of the field are
    // compared.
    EXPECT_EQ(std::string(StoredPresets[0].name, 16), std::string(15, ' ') + '\0');
    EXPECT_EQ(std::string(CurrentPreset.name, 16), std::string(16, '\0'));

    EXPECT_EQ(CurrentPreset.outputs[2].mix[12], 100); // SL takes the left side
    EXPECT_EQ(CurrentPreset.outputs[2].mix[13], 0);
    EXPECT_EQ(CurrentPreset.outputs[3].mix[12], 0); // SR the right
    EXPECT_EQ(CurrentPreset.outputs[3].mix[13], 100);
    // Output 10 (c = 9) follows the same rule as every other channel: input 3 of both groups.
    EXPECT_EQ(CurrentPreset.outputs[9].mix[9], 100);
    EXPECT_EQ(CurrentPreset.outputs[9].mix[8], 0);

    EXPECT_EQ(RoleNamesEn[0], "Empty");
    EXPECT_EQ(RoleNamesEn[26], "Surround-R");
    EXPECT_EQ(RoleNamesCn[22], "左超低");
    EXPECT_TRUE(RoleNamesEn[27].IsEmpty());
    EXPECT_EQ(IdentityRequestItem, 136);
    EXPECT_EQ(SelectedModel, 0);
    EXPECT_EQ(DeviceName, "VORN-TARSAV2.HI");
    EXPECT_EQ(DeviceNameColon, "VORN-TARSAV2.HI:");
}

TEST_F(InitDataTest, SlotsOutOfRangeAreRefused)
{
    // Slots share one numbering: 0 is the current preset, 1..20 the stored presets and 21..40 the
    // effect presets. Each lookup answers only for its own range and gives null outside it, so a
    // caller must check the result.
    EXPECT_EQ(StoredPresetSlot(0), nullptr);
    EXPECT_EQ(StoredPresetSlot(1), &StoredPresets[0]);
    EXPECT_EQ(StoredPresetSlot(20), &StoredPresets[19]);
    EXPECT_EQ(StoredPresetSlot(21), nullptr);
    EXPECT_EQ(EffectPresetSlot(20), nullptr);
    EXPECT_EQ(EffectPresetSlot(21), &EffectPresets[0]);
    EXPECT_EQ(EffectPresetSlot(40), &EffectPresets[19]);
    EXPECT_EQ(EffectPresetSlot(41), nullptr);
    EXPECT_EQ(PresetOfSlot(0), &CurrentPreset);
    EXPECT_EQ(PresetOfSlot(-1), nullptr);
    // Unit 36 is the last one, since 296 / 8 = 37 units are numbered from 0.
    EXPECT_EQ(OutputUnit(CurrentPreset.outputs[0], 37), nullptr);
    EXPECT_NE(OutputUnit(CurrentPreset.outputs[0], 36), nullptr);
    EXPECT_EQ(InputUnit(CurrentPreset.mic, 14), nullptr);
    EXPECT_EQ(InputUnit(CurrentPreset.mic, -1), nullptr);
}

} // namespace
