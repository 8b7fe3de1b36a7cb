/*
 * Runs one output channel through a whole model, from its setters to frames, texts, stored images
 * and archives. An edit through Out raises a mark on the channel, Poll turns a pending mark into
 * one unit frame, and by then CurrentPreset holds the same bytes; once nothing is pending, Poll
 * gives the status read. Channels that share a number in LinkGroupIds pass some edits on to each
 * other, so the link tests set that table before they edit. Tests that build further models call
 * InitChannelTables on the fixture's model at the end.
 */
#include "ArchiveBytes.h"
#include "BlockTestKit.h"

#include <random>

namespace {

using OutputChannelTest = ModelRootTest;

// One edit on a channel at its defaults. The eight bytes in data are checked twice, in the frame
// sent and in the unit of the image, so both must agree for a row to pass.
struct SetterCase {
    const char* name;
    std::function<void(CKTV_OutData&)> set;
    CKTV_OutData::Mark mark;
    int unit;
    const char* data;
};

// Channel 2 (SL) at its defaults: on, gain 120, mix levels 2, 8, 12, 14, 16, 18 at 100, phase
// filter off with bandwidth 27 at 20 Hz, FIR 5 2 21 0 10000 1000.
TEST_F(OutputChannelTest, SetterMarkUnitAndFrame)
{
    // Words go out low byte first. In unit 31 gain sits in bytes 2 and 3, delay in 4 and 5, phase
    // in 6 and 7: gain 120 is 78 00, delay 2646 (0x0A56) is 56 0A, phase 360 (0x0168) is 68 01. A
    // gain of 0 leaves the on byte at 01, and 0x10000 counts as 0 because its low 16 bits are
    // zero. The GEQ mode has no byte here, yet it still sends the unit.
    const SetterCase cases[] = {
        {"gain 0 switches it off", [](CKTV_OutData& o) { o.SetGain(0); }, CKTV_OutData::kMarkMain, 31,
         "01 00 00 00 00 00 00 00"},
        {"gain 65536 is off too", [](CKTV_OutData& o) { o.SetGain(0x10000); }, CKTV_OutData::kMarkMain, 31,
         "01 00 00 00 00 00 00 00"},
        {"delay", [](CKTV_OutData& o) { o.SetDelay(2646); }, CKTV_OutData::kMarkMain, 31, "01 00 78 00 56 0A 00 00"},
        {"mute", [](CKTV_OutData& o) { o.SetOutputOn(0); }, CKTV_OutData::kMarkMain, 31, "00 00 78 00 00 00 00 00"},
        {"polarity", [](CKTV_OutData& o) { o.SetPolarity(1); }, CKTV_OutData::kMarkMain, 31,
         "01 01 78 00 00 00 00 00"},
        {"phase", [](CKTV_OutData& o) { o.SetPhase(360); }, CKTV_OutData::kMarkMain, 31, "01 00 78 00 00 00 68 01"},
        {"GEQ mode", [](CKTV_OutData& o) { o.SetGeqMode(1); }, CKTV_OutData::kMarkMain, 31,
         "01 00 78 00 00 00 00 00"},
        {"mix levels 0..7",
         [](CKTV_OutData& o) {
             // The setter is handed a 24-byte block but may take only its own eight levels; a 99
             // in the frame would mean that it read the wrong part.
             const BYTE l[24] = {1, 2, 3, 4, 5, 6, 7, 8, 99, 99};
             o.SetMixLevels1(l);
         },
         CKTV_OutData::kMarkMix1, 33, "01 02 03 04 05 06 07 08"},
        {"mix levels 8..15",
         [](CKTV_OutData& o) {
             // Levels keep their place in the block, so the second setter reads from index 8 and
             // not from the start of the array.
             const BYTE l[24] = {99, 99, 99, 99, 99, 99, 99, 99, 9, 10, 11, 12, 13, 14, 15, 16, 99};
             o.SetMixLevels2(l);
         },
         CKTV_OutData::kMarkMix2, 34, "09 0A 0B 0C 0D 0E 0F 10"},
        {"mix levels 16..19",
         [](CKTV_OutData& o) {
             // Bytes 20 to 23 are filled with 21 to 24 on purpose. They share unit 35 with levels
             // 16 to 19 but belong to the phase filter, so the frame must still end in its
             // defaults 00 1B 14 00.
             BYTE l[24] = {};
             for (int i = 16; i < 24; ++i) l[i] = static_cast<BYTE>(i + 1);
             o.SetMixLevels3(l);
         },
         CKTV_OutData::kMarkMix3, 35, "11 12 13 14 00 1B 14 00"},
        {"phase filter",
         [](CKTV_OutData& o) {
             BYTE r[24] = {};
             // The reverse of the case above: the levels in r are 0, but the frame keeps the
             // channel's own 64 00 64 00. The frequency is low byte first, so 2C 01 is 0x012C, 300
             // Hz.
             r[20] = 2, r[21] = 30, r[22] = 0x2C, r[23] = 0x01;
             o.SetPhaseFilter(r);
         },
         CKTV_OutData::kMarkMix3, 35, "64 00 64 00 02 1E 2C 01"},
        {"FIR settings",
         [](CKTV_OutData& o) {
             // The settings are written through the reference that GetFir returns, and
             // MarkFirChanged then reports the edit. The two 16-bit fields go out low byte first,
             // 0x1234 as 34 12.
             o.GetFir() = FirSettings{1, 2, 3, 4, 0x1234, 0x5678};
             o.MarkFirChanged();
         },
         CKTV_OutData::kMarkFir, 36, "01 02 03 04 34 12 78 56"},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp and TearDown just once per test, so each row rebuilds the
        // model by hand. Without this the delay of one row would turn up in the main unit of the
        // next.
        TearDown();
        SetUp();
        c.set(Out(2));
        // The mark has to be read before the poll, which uses it up. The second poll below must
        // find nothing left, so one edit gives one frame.
        EXPECT_EQ(Out(2).GetMark(c.mark), 1);
        EXPECT_EQ(Poll(), OutputUnitFrame(2, c.unit, 0, c.data));
        EXPECT_EQ(HexOf(OutputUnit(CurrentPreset.outputs[2], c.unit), 8), c.data);
        EXPECT_EQ(Poll(), kStatusRead);
    }
}

TEST_F(OutputChannelTest, LimiterSettersMarkOnlyTheLimiter)
{
    // Threshold code 0 reads -30.0dBu and the default 300 reads 0.0dBu, which fits tenths of a dB.
    // Attack codes pick a time, 6 for 0.9ms and 7 for 1ms, while the release reads as a multiple
    // of the attack.
    Out(2).SetLimitThreshold(0);
    Out(2).SetLimitAttack(6);
    Out(2).SetLimitRelease(4);
    EXPECT_EQ(Out(2).GetMark(CKTV_OutData::kMarkLimiter), 1);
    EXPECT_EQ(Out(2).GetMark(CKTV_OutData::kMarkMain), 0);
    EXPECT_STREQ(Out(2).FormatLimitThreshold(), "-30.0dBu");
    EXPECT_STREQ(Out(2).FormatLimitAttack(), "0.9ms");
    EXPECT_STREQ(Out(2).FormatLimitRelease(), "Atk * 16");
    Out(2).SetLimitAttack(7);
    EXPECT_STREQ(Out(2).FormatLimitAttack(), "1ms");
}

TEST_F(OutputChannelTest, Texts)
{
    // A channel built outside any model must already have usable limiter values.
    CKTV_OutData fresh;
    EXPECT_STREQ(fresh.FormatLimitThreshold(), "0.0dBu");
    EXPECT_STREQ(fresh.FormatLimitAttack(), "100ms");
    // Gain codes are half dB steps up from -60: code 0 reads -60.0dB, and 120 reads 0.0dB because
    // 120 / 2 - 60 = 0.
    Out(0).SetGain(0);
    EXPECT_EQ(Out(0).GetGain(), 0);
    EXPECT_STREQ(Out(0).FormatGain(), "-60.0dB");
    Out(0).SetGain(120);
    EXPECT_STREQ(Out(0).FormatGain(), "0.0dB");
    LanguageFlag = 0;
    EXPECT_STREQ(Out(0).FormatPolarity(), "Pol+");
    EXPECT_STREQ(Out(0).FormatOutputOn(), "On");
    LanguageFlag = 1;
    Out(0).SetPolarity(1);
    Out(0).SetOutputOn(0);
    EXPECT_STREQ(Out(0).FormatPolarity(), "反相");
    EXPECT_STREQ(Out(0).FormatOutputOn(), "静音");
}

TEST_F(OutputChannelTest, LinkedChannelsTakeGainAndGeqButKeepTheirOwnValues)
{
    // Channel 1 keeps its own number 1, so giving 5 and 9 the same number makes a group of three.
    LinkGroupIds[5] = LinkGroupIds[9] = 1;
    Out(5).SetDelay(10); // own value, must survive the copies
    // Drops the mark left by the delay of channel 5. Otherwise the check of its main mark below
    // would pass even if the gain had never reached it.
    model->ClearChangedFlags();

    Out(1).SetGain(30);
    for (int c : {1, 5, 9}) {
        EXPECT_EQ(Out(c).GetGain(), 30) << c;
        EXPECT_EQ(Out(c).GetMark(CKTV_OutData::kMarkMain), 1) << c;
    }
    EXPECT_EQ(Out(0).GetGain(), 120);
    EXPECT_EQ(Out(0).GetMark(CKTV_OutData::kMarkMain), 0);

    // Clearing drops the marks but not the values, so the gain of 30 (1E) is still in the frames
    // polled below.
    model->ClearChangedFlags();
    Out(1).SetDelay(200);
    Out(1).SetPolarity(1);
    Out(1).SetGeqMode(1);
    // Delay and polarity stay with the channel that was edited. The GEQ mode goes to the group and
    // down to the bands, and it is what marks the main units of 5 and 9 here.
    EXPECT_EQ(Out(5).GetDelay(), 10);
    EXPECT_EQ(Out(5).GetPolarity(), 0);
    EXPECT_EQ(Out(9).GetGeqMode(), 1);
    EXPECT_TRUE(Out(9).GetBand(17)->IsGeq());
    EXPECT_FALSE(Out(0).GetBand(17)->IsGeq());
    // The linked channels' main units go out with their own delay and polarity.
    EXPECT_EQ(Poll(), OutputUnitFrame(1, 31, 0, "01 01 1E 00 C8 00 00 00"));
    EXPECT_EQ(Poll(), OutputUnitFrame(5, 31, 0, "01 00 1E 00 0A 00 00 00"));
    EXPECT_EQ(Poll(), OutputUnitFrame(9, 31, 0, "01 00 1E 00 00 00 00 00"));
    EXPECT_EQ(Poll(), kStatusRead);
}

TEST_F(OutputChannelTest, LimiterGoesToTheWholeGroup)
{
    LinkGroupIds[7] = LinkGroupIds[8] = 7;
    // The edit is made on the second member, so the copy has to work towards the lower channel as
    // well.
    Out(8).SetLimitThreshold(200);
    Out(8).SetLimitAttack(7);
    Out(8).SetLimitRelease(2);
    for (int c : {7, 8}) {
        EXPECT_EQ(Out(c).GetLimitThreshold(), 200);
        EXPECT_EQ(Out(c).GetLimitAttack(), 7);
        EXPECT_EQ(Out(c).GetLimitRelease(), 2);
        EXPECT_EQ(Out(c).GetMark(CKTV_OutData::kMarkLimiter), 1);
        EXPECT_EQ(Out(c).GetMark(CKTV_OutData::kMarkMain), 0);
    }
    EXPECT_EQ(Out(6).GetLimitThreshold(), 300);
    EXPECT_EQ(Out(6).GetMark(CKTV_OutData::kMarkLimiter), 0);
}

// Random images whose values the channel holds exactly: frequencies 20..20000, gain fields 400..800,
// bandwidth indexes 4..295, slopes 0..8, kinds 0..4 for bands and families 0..2 for crossovers;
// main, mix and FIR bytes anything.
OutputChannelImage RandomImage(std::mt19937& rng)
{
    // The distribution includes both ends, so in(0, 255) covers a whole byte.
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    OutputChannelImage img{};
    auto* raw = reinterpret_cast<BYTE*>(&img);
    // The random fill must come first: the records below then replace only the parts that have
    // limits, and the main, mix and FIR bytes keep their random values.
    for (std::size_t i = 0; i < sizeof img; ++i)
        raw[i] = static_cast<BYTE>(in(0, 255));
    // Gain fields hold the band's code plus 400, so 400..800 stands for codes 0..400. Bandwidth
    // starts at 4 because indexes 0..3 all read as 0.09 and come back as 4, which would break an
    // exact round trip.
    for (BandRecord& b : img.bands)
        b = BandRecord{static_cast<WORD>(in(20, 20000)), static_cast<WORD>(in(400, 800)),
                       static_cast<WORD>(in(4, 295)), static_cast<BYTE>(in(0, 8)), static_cast<BYTE>(in(0, 2))};
    img.crossover = CrossoverRecord{static_cast<WORD>(in(20, 20000)), static_cast<BYTE>(in(0, 2)),
                                    static_cast<BYTE>(in(0, 8)), static_cast<WORD>(in(20, 20000)),
                                    static_cast<BYTE>(in(0, 2)), static_cast<BYTE>(in(0, 8))};
    return img;
}

TEST_F(OutputChannelTest, ImageRoundTripsOnRandomValidImages)
{
    DataSynced = 0; // as while a file loads
    // The fixed seed makes a failing round repeatable. Forty rounds over twelve channels load each
    // channel at least three times.
    std::mt19937 rng(4);
    for (int round = 0; round < 40; ++round) {
        const int c = round % kOutputChannels;
        const OutputChannelImage img = RandomImage(rng);
        CKTV_Data fresh; // channels built from scratch
        fresh.GetOutput(c)->LoadFromImage(img);
        // Wipes the target first, so that the bytes compared below can come only from
        // StoreToImage.
        std::memset(&CurrentPreset.outputs[c], 0, sizeof(OutputChannelImage));
        fresh.GetOutput(c)->StoreToImage();
        ASSERT_EQ(HexOf(reinterpret_cast<const BYTE*>(&CurrentPreset.outputs[c]), sizeof img),
                  HexOf(reinterpret_cast<const BYTE*>(&img), sizeof img))
            << "round " << round;
        EXPECT_EQ(fresh.GetOutput(c)->GetGain(), img.gainCode);
        EXPECT_EQ(fresh.GetOutput(c)->IsGainOff(), img.gainCode == 0);
    }
    // After this call OutputChannels refers to the channels of the fixture's model, whatever the
    // temporary models of the loop did to that table.
    model->InitChannelTables();
}

TEST_F(OutputChannelTest, BypassAllAndItsReturn)
{
    // Code 250 is +5.0 dB. A band with a real gain shows that lifting the bypass brings back a
    // band that counts as active.
    Out(3).GetBand(4)->SetGainCode(250);
    EXPECT_FALSE(Out(3).IsAllBandsBypassed());
    EXPECT_EQ(Out(3).SetAllBandsBypass(TRUE), 33);
    EXPECT_TRUE(Out(3).IsAllBandsBypassed());
    Out(3).SetAllBandsBypass(FALSE);
    EXPECT_FALSE(Out(3).IsAllBandsBypassed());
    EXPECT_FALSE(Out(3).GetBand(4)->IsBypassed());
}

TEST_F(OutputChannelTest, ArchiveRoundTripAndRefusedLoads)
{
    Out(6).SetGain(0);
    Out(6).SetDelay(1234);
    Out(6).SetLimitThreshold(111);
    Out(6).GetBand(3)->SetGainCode(321);
    const Bytes stored = StoreToBytes(Out(6));

    CKTV_Data other;
    // A reference into the second model, which owns the channel; the values arrive only through
    // the archive bytes.
    CKTV_OutData& copy = *other.GetOutput(6);
    LoadFromBytes(copy, stored);
    EXPECT_TRUE(copy.IsGainOff());
    EXPECT_EQ(copy.GetDelay(), 1234);
    EXPECT_EQ(copy.GetLimitThreshold(), 111);
    EXPECT_EQ(copy.GetBand(3)->GetGainCode(), 321);
    EXPECT_STREQ(copy.GetName(), "CH7");
    // Storing the loaded channel again must give the same bytes, which also covers the fields that
    // have no check of their own above.
    EXPECT_EQ(StoreToBytes(copy), stored);
    // Level D (50) and C (80) are not 0, B (50) is not 0: no off flags after the load.
    EXPECT_FALSE(copy.GetCarriedOffFlag(0));

    // Cut anywhere, the load throws and leaves the channel as it was.
    CKTV_Data third;
    // The cuts run from an empty archive to one that lacks just its last byte. The stored channel
    // has delay 1234 and code 321 in band 3, so a load that assigned values before it failed would
    // show against the defaults 0 and 200.
    for (std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{20}, stored.size() - 1}) {
        const Bytes part(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(LoadFromBytes(*third.GetOutput(6), part), CArchiveException);
        EXPECT_EQ(third.GetOutput(6)->GetDelay(), 0);
        EXPECT_EQ(third.GetOutput(6)->GetBand(3)->GetGainCode(), 200);
    }
    model->InitChannelTables();
}

TEST_F(OutputChannelTest, FirstMixUnitWritesAllLevelsButSendsUnit33)
{
    BYTE levels[24] = {};
    for (int i = 8; i < 16; ++i)
        levels[i] = static_cast<BYTE>(i);
    Out(10).SetMixLevels2(levels);
    // Only levels 8..15 were edited, yet the frame is unit 33 with its defaults: channel 10 takes
    // input 10 % 6 = 4, hence 64 in byte 4. The edited levels reach unit 34 of the image by the
    // same call, and PushMix2(FALSE) then has no frame to give.
    EXPECT_EQ(FrameHex(Out(10).PushMix1(TRUE)), OutputUnitFrame(10, 33, 0, "00 00 00 00 64 00 00 00"));
    EXPECT_EQ(HexOf(OutputUnit(CurrentPreset.outputs[10], 34), 8), "08 09 0A 0B 0C 0D 0E 0F");
    EXPECT_EQ(FrameHex(Out(10).PushMix2(FALSE)), "null");
}

} // namespace
