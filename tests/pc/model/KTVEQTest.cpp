// The equaliser: builders, band records, the summed curve, copy and archive.
#include "ArchiveBytes.h"
#include "KTVEQ.h"
#include "ModelFixture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

class EqBandArray : public ModelTest {
protected:
    // DataSynced is global and one test leaves it at 1. A record loaded in that state is stamped
    // as a change, which would upset later tests that expect a stamp of 0.
    void TearDown() override { DataSynced = 0; }
};

// One row for each filter, in array order: the bands come first, then the high-pass (kind 3) and
// the low-pass (kind 4), whose rows have no band handles.
struct Expected {
    int kind, freq, bandIndex, slope, slopeMode, dragMode;
    BOOL bandHandles;
};

void ExpectLayout(CKTVEQ& eq, const std::vector<Expected>& expected)
{
    // The size is asserted first because the loop would otherwise call At beyond the last filter.
    // ASSERT leaves only this helper, so the calling test carries on after a failure.
    ASSERT_EQ(eq.GetSize(), static_cast<INT_PTR>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "filter " << i);
        const CFilter* f = eq.At(static_cast<INT_PTR>(i));
        const Expected& e = expected[i];
        EXPECT_EQ(f->GetKind(), e.kind);
        EXPECT_EQ(f->GetFreq(), e.freq);
        EXPECT_EQ(f->GetSentFreq(), e.freq);
        EXPECT_EQ(f->GetBandIndex(), e.bandIndex);
        EXPECT_EQ(f->GetSlope(), e.slope);
        EXPECT_EQ(f->GetSlopeMode(), e.slopeMode);
        EXPECT_EQ(f->GetDragMode(), e.dragMode);
        EXPECT_EQ(f->HasBandHandles(), e.bandHandles);
        EXPECT_EQ(f->GetFamily(), 2);
        // A freshly built band sits at 0 dB and must be bypassed; for the two edge filters either
        // state passes.
        EXPECT_TRUE(f->IsBypassed() || !e.bandHandles);
        EXPECT_EQ(f->GetChangeStamp(), 0); // built before any device data
    }
}

void ExpectFlatSum(CKTVEQ& eq)
{
    // The plot is 400 pixels high for 40 dB with +20 dB at the top, so 0 dB lies at 10 + 400/40 x
    // 20 = 210.
    eq.SetGraphRect(CRect(35, 10, 635, 410));
    eq.UpdateSumCurve();
    for (int i = 0; i < kFrequencyPoints; ++i) {
        // The comparison is exact: bypassed bands, and edge filters at 20 Hz and 20 kHz, must add
        // nothing at all, not merely something small.
        ASSERT_EQ(eq.GetSumLevels()[i], 0.0) << i;
        ASSERT_EQ(eq.GetSumPoints()[i].y, 210) << i;
        ASSERT_FLOAT_EQ(eq.GetSumPointsExact()[i].Y, 210.0f) << i;
    }
}

TEST_F(EqBandArray, InputEqualisers)
{
    const int freqs[9] = {40, 80, 160, 317, 632, 1261, 2515, 5018, 10000};
    std::vector<Expected> expected;
    // The first and last bands differ from the rest in kind (1 and 2) and have slope 0 instead of
    // 2.
    for (int i = 0; i < 9; ++i)
        expected.push_back({i == 0 ? 1 : i == 8 ? 2 : 0, freqs[i], i, i == 0 || i == 8 ? 0 : 2, 0, 0, TRUE});
    // The edge filters carry the index passed to the builder, 10, and not their array positions 9
    // and 10; both share it.
    expected.push_back({3, 20, 10, 0, 1, 0, FALSE});
    expected.push_back({4, 20000, 10, 0, 1, 0, FALSE});

    CKTVEQ mic;
    // The first argument is the index of the last band, so 8 builds nine bands, and the two edge
    // filters bring the array to 11.
    mic.BuildInputEq(8, 10, 20000);
    ExpectLayout(mic, expected);
    ExpectFlatSum(mic);

    CKTVEQ music;
    music.BuildMusicEq(8, 10, 20000);
    ExpectLayout(music, expected);
    ExpectFlatSum(music);
}

TEST_F(EqBandArray, EffectEqualiser)
{
    CKTVEQ eq;
    eq.BuildEffectEq(2, 8, 20000);
    ExpectLayout(eq, {{0, 100, 0, 2, 0, 0, TRUE},
                      {0, 1000, 1, 2, 0, 0, TRUE},
                      {0, 10000, 2, 2, 0, 0, TRUE},
                      {3, 20, 8, 2, 1, 6, FALSE},
                      {4, 20000, 8, 2, 1, 6, FALSE}});
    ExpectFlatSum(eq);
}

TEST_F(EqBandArray, OutputEqualisers)
{
    const int iso[31] = {20,   25,   32,   40,   50,   63,   80,   100,  125,   160,   200,
                         250,  315,  400,  500,  630,  800,  1000, 1250, 1600,  2000,  2500,
                         3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    // The drag mode passed in reaches the two edge filters only; the 31 bands keep 0 whichever
    // value is given.
    for (int dragMode : {9, 8, 7}) {
        std::vector<Expected> expected;
        for (int i = 0; i < 31; ++i)
            expected.push_back({0, iso[i], i, 2, 0, 0, TRUE});
        expected.push_back({3, 20, 32, 2, 0, dragMode, FALSE});
        expected.push_back({4, 20000, 32, 2, 0, dragMode, FALSE});
        CKTVEQ eq;
        eq.BuildOutputEq(30, 32, dragMode, 20, 20000);
        ExpectLayout(eq, expected);
        EXPECT_EQ(eq.GetHighPass()->GetKind(), 3);
        EXPECT_EQ(eq.GetLowPass()->GetKind(), 4);
        ExpectFlatSum(eq);
    }
}

TEST_F(EqBandArray, BuildersStayWithinTheirTables)
{
    CKTVEQ mic;
    // A last band index beyond the table is cut to the table's end: 40 still gives 9 + 2 filters,
    // and 99 below gives 31 + 2.
    mic.BuildInputEq(40, 10, 20000);
    EXPECT_EQ(mic.GetSize(), 11);
    CKTVEQ effect;
    effect.BuildEffectEq(3, 8, 20000); // the effect table's fourth entry is not a band
    EXPECT_EQ(effect.GetSize(), 5);
    CKTVEQ out;
    out.BuildOutputEq(99, 32, 9, 20, 20000);
    EXPECT_EQ(out.GetSize(), 33);
}

TEST_F(EqBandArray, BandRecords)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 9, 20, 20000);
    const BandRecord* r = eq.GetBandRecord(17);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->freq, 1000);
    // In a record, gain 600 means 0 dB; the same fresh band reports gain code 200.
    EXPECT_EQ(r->gain, 600);
    EXPECT_EQ(r->bandwidthIndex, 15);
    EXPECT_EQ(r->slope, 2);
    EXPECT_EQ(r->kind, 0);
    // Index 32 is the low-pass, the last of the 33 filters, so 33 is the first index without a
    // record.
    EXPECT_EQ(eq.GetBandRecord(33), nullptr);
    EXPECT_EQ(eq.GetBandRecord(-1), nullptr);

    // A record loaded while nothing is being synchronised comes back unchanged.
    const BandRecord in{6299, 655, 27, 0, 1};
    // The values differ from those the builder gave band 5, so an ignored record could not pass
    // the comparison below.
    eq.SetBandFromRecord(in, 5);
    BandRecord out{};
    ASSERT_TRUE(eq.CopyBandRecord(5, out));
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
    EXPECT_EQ(eq.At(5)->GetChangeStamp(), 0);
    eq.SetBandFromRecord(in, 40); // out of range: ignored
}

TEST_F(EqBandArray, RecordWithFourTimesTheFrequency)
{
    for (int synced : {0, 1}) {
        // The flag is cleared before each build so that both rounds start from the same filters,
        // and only the loading of the record sees the difference.
        DataSynced = 0;
        CKTVEQ eq;
        eq.BuildOutputEq(30, 32, 9, 20, 20000);
        DataSynced = synced;
        eq.SetBandFromRecord(BandRecord{4000, 600, 15, 2, 0}, 17); // band 17 is at 1000 Hz
        const CFilter* band = eq.At(17);
        EXPECT_EQ(band->GetFreq(), 4000);
        // While synchronising, the frequency goes to 4000 at once but the sent frequency stands at
        // 2000, twice the old 1000, and the change is stamped. Otherwise both take the new value
        // and no stamp is set.
        EXPECT_EQ(band->GetSentFreq(), synced ? 2000 : 4000) << synced;
        EXPECT_EQ(band->GetChangeStamp(), synced ? 1 : 0) << synced;
    }
}

TEST_F(EqBandArray, DeviceRecordsAreHeldToTheirRanges)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 9, 20, 20000);
    // Every field is out of range: frequency 0 is raised to 20, the gain code stops at 400 and the
    // bandwidth index at 295, while slope and kind end at the values the band was built with.
    eq.SetBandFromRecord(BandRecord{0, 65535, 65535, 255, 255}, 0);
    const CFilter* f = eq.At(0);
    EXPECT_EQ(f->GetFreq(), 20);
    EXPECT_EQ(f->GetGainCode(), 400);
    EXPECT_EQ(f->GetBandwidthIndex(), 295);
    EXPECT_EQ(f->GetSlope(), 2);
    EXPECT_EQ(f->GetKind(), 0);
    eq.SetGraphRect(CRect(35, 10, 635, 410));
    eq.UpdateSumCurve();
    // A NaN or infinity from one filter would spread through the sum, so finite levels show that
    // no raw value reached the response maths.
    for (int i = 0; i < kFrequencyPoints; ++i)
        ASSERT_TRUE(std::isfinite(eq.GetSumLevels()[i])) << i;
}

TEST_F(EqBandArray, SumCurveAddsTheLevels)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 9, 20, 20000);
    eq.SetGraphRect(CRect(35, 10, 635, 410));
    // Gain codes run in tenths of a dB around 200: (260 - 200) / 10 = +6 and (100 - 200) / 10 =
    // -10.
    eq.At(17)->SetGainCode(260); // +6 dB at 1 kHz
    // Band 18 starts at 1250 Hz; moved onto band 17's frequency, its peak adds in full, so the two
    // make 12 dB at the centre point.
    eq.At(18)->SetFreq(1000, FALSE);
    eq.At(18)->SetGainCode(260); // another +6 dB at 1 kHz
    eq.At(2)->SetGainCode(100);  // -10 dB at 32 Hz
    eq.GetLowPass()->SetFreq(5000, FALSE);
    eq.UpdateSumCurve();
    // Grid point 136 is the one at 1 kHz. The low-pass and the 32 Hz band still have small tails
    // there, which the expected value adds to the 12 dB.
    const int centre = 136;
    EXPECT_NEAR(eq.GetSumLevels()[centre], 12.0 + eq.GetLowPass()->GetResponse()[centre] +
                                               eq.At(2)->GetResponse()[centre],
                1e-9);
    for (int i = 0; i < kFrequencyPoints; ++i) {
        double sum = 0;
        for (INT_PTR k = 0; k < eq.GetSize(); ++k)
            sum += eq.At(k)->GetResponse()[i];
        ASSERT_NEAR(eq.GetSumLevels()[i], sum, 1e-9) << i;
        // The half pixel rounds before the cast and the top edge is added afterwards: a sum of 12
        // dB gives int(10 x 8 + 0.5) + 10 = 90. The exact points leave the rounding out.
        ASSERT_EQ(eq.GetSumPoints()[i].y, static_cast<int>(400 / 40.0 * (20 - sum) + 0.5) + 10) << i;
        ASSERT_NEAR(eq.GetSumPointsExact()[i].Y, 400 / 40.0 * (20 - sum) + 10, 1e-3) << i;
        // The 600 pixels cover three decades from 20 Hz, 200 to a decade, and x is cut off, not
        // rounded: 1000 Hz gives int(339.79) + 35 = 374.
        ASSERT_EQ(eq.GetSumPoints()[i].x, static_cast<int>(std::log10(FrequencyGrid[i] / 20) * 200) + 35) << i;
    }
}

// Summed again and again (each paint asks), the curve follows every change made between: a band's
// value, a new plot rectangle, filters built anew.
TEST_F(EqBandArray, SumCurveFollowsChangesBetweenSums)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 9, 20, 20000);
    // The sum is worked out afresh from the filters at each call, so a curve kept from an earlier
    // state fails here.
    const auto expectSum = [&](int top, int height) {
        eq.UpdateSumCurve();
        for (int i = 0; i < kFrequencyPoints; ++i) {
            double sum = 0;
            for (INT_PTR k = 0; k < eq.GetSize(); ++k)
                sum += eq.At(k)->GetResponse()[i];
            ASSERT_NEAR(eq.GetSumLevels()[i], sum, 1e-9) << i;
            ASSERT_EQ(eq.GetSumPoints()[i].y, static_cast<int>(height / 40.0 * (20 - sum) + 0.5) + top) << i;
        }
    };
    eq.SetGraphRect(CRect(35, 10, 635, 410));
    expectSum(10, 400);
    // Nothing has changed since the last call, so a second sum must give the same curve and not
    // add to the first.
    expectSum(10, 400);
    eq.At(17)->SetGainCode(260);
    expectSum(10, 400);
    // expectSum takes both sides from the same filters and would miss a response that never moved;
    // this figure shows that the gain really reached the band.
    EXPECT_NEAR(eq.GetSumLevels()[136], 6.0, 0.5);
    eq.SetGraphRect(CRect(35, 10, 635, 210));
    expectSum(10, 200);
    eq.At(17)->SetBypass(TRUE);
    expectSum(10, 200);
    EXPECT_NEAR(eq.GetSumLevels()[136], 0.0, 0.5);
    // With no filters left the sum is 0 dB throughout, and the line must fall to the middle, 10 +
    // 200/40 x 20 = 110, instead of keeping the old curve.
    eq.RemoveAll();
    expectSum(10, 200);
    eq.SetGraphRect(CRect(35, 10, 635, 410));
    expectSum(10, 400);
    // The new array has 33 filters, just as before RemoveAll, and the rectangle set below equals
    // the one in force, so neither can reveal the change; the curve still has to follow the new
    // filters.
    eq.BuildOutputEq(30, 32, 9, 20, 20000);
    eq.At(2)->SetGainCode(100);
    eq.SetGraphRect(CRect(35, 10, 635, 410));
    expectSum(10, 400);
}

// The channel's bypass-all command switches every filter; on twice and off once restores them.
TEST_F(EqBandArray, BypassAllTwiceThenOffRestores)
{
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 9, 20, 20000);
    // Three starting states are set up: band 3 active, band 4 with a gain but bypassed on its own,
    // and band 5 untouched at 0 dB and therefore bypassed.
    eq.At(3)->SetGainCode(250);
    eq.At(4)->SetGainCode(150);
    eq.At(4)->SetBypass(TRUE);
    auto all = [&](BOOL on) {
        for (INT_PTR k = 0; k < eq.GetSize(); ++k)
            eq.At(k)->SetBypassAll(on);
    };
    all(TRUE);
    // The second call finds every filter bypassed already. It must not take that for the state to
    // restore, or band 3 would stay off after the release.
    all(TRUE);
    for (INT_PTR k = 0; k < eq.GetSize(); ++k)
        EXPECT_TRUE(eq.At(k)->IsBypassed()) << k;
    eq.SetGraphRect(CRect(35, 10, 635, 410));
    eq.UpdateSumCurve();
    EXPECT_EQ(eq.GetSumLevels()[136], 0.0);
    all(FALSE);
    EXPECT_FALSE(eq.At(3)->IsBypassed());
    // Bypassing leaves the gain code alone, so the band returns with the value it had.
    EXPECT_EQ(eq.At(3)->GetGainCode(), 250);
    EXPECT_TRUE(eq.At(4)->IsBypassed()); // was bypassed on its own before
    EXPECT_TRUE(eq.At(5)->IsBypassed()); // 0 dB
}

TEST_F(EqBandArray, CopyFrom)
{
    CKTVEQ a, b;
    a.BuildOutputEq(30, 32, 9, 20, 20000);
    b.BuildOutputEq(30, 32, 7, 20, 20000);
    a.At(0)->SetGainCode(300);
    a.At(10)->SetBandwidthIndex(80);
    a.GetHighPass()->SetFreq(80, FALSE);
    // The builder gives family 2, so 0 proves a copy. A band record has no family field, which is
    // why it is checked apart from the records below.
    a.GetHighPass()->SetFamily(0, FALSE);
    b.CopyFrom(a);
    for (INT_PTR k = 0; k < a.GetSize(); ++k) {
        BandRecord ra{}, rb{};
        a.CopyBandRecord(static_cast<int>(k), ra);
        b.CopyBandRecord(static_cast<int>(k), rb);
        EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0) << k;
    }
    EXPECT_EQ(b.GetHighPass()->GetFamily(), 0);
    EXPECT_EQ(b.GetHighPass()->GetDragMode(), 7); // the builder's, not the source's
}

TEST_F(EqBandArray, ArchiveRoundTrip)
{
    CKTVEQ a;
    a.BuildOutputEq(30, 32, 9, 20, 20000);
    a.At(7)->SetGainCode(321);
    a.At(7)->SetFreq(777, FALSE);
    a.GetLowPass()->SetFreq(9000, FALSE);
    a.GetLowPass()->SetSlope(5, FALSE);
    // The archive is 48 bytes for each of the 33 filters, 1584 in all. As it stores no count, the
    // reader must already have been built with the same number of filters.
    const std::vector<BYTE> bytes = StoreToBytes(a);
    EXPECT_EQ(bytes.size(), 33u * 48u); // no count, no header

    CKTVEQ b;
    b.BuildOutputEq(30, 32, 9, 20, 20000);
    LoadFromBytes(b, bytes);
    EXPECT_EQ(StoreToBytes(b), bytes);
    EXPECT_EQ(b.At(7)->GetFreq(), 777);
    EXPECT_EQ(b.GetLowPass()->GetSlope(), 5);
}

TEST_F(EqBandArray, ArchiveLoadsAllOrNothing)
{
    CKTVEQ a;
    a.BuildOutputEq(30, 32, 9, 20, 20000);
    a.At(0)->SetGainCode(300);
    std::vector<BYTE> bytes = StoreToBytes(a);
    // A filter's kind is the first 32-bit value of its 48 bytes, so filter 20's is at byte 960.
    PutBytes<std::int32_t>(bytes, 20 * 48, 9); // filter 20's kind

    CKTVEQ b;
    b.BuildOutputEq(30, 32, 9, 20, 20000);
    EXPECT_THROW(LoadFromBytes(b, bytes), CArchiveException);
    // Filter 0 comes first in the data with code 300, so a loader that applied filters as it read
    // them would show 300 here and not the built 200.
    EXPECT_EQ(b.At(0)->GetGainCode(), 200); // the filters before the bad one are untouched too

    bytes = StoreToBytes(a);
    // The data is intact again apart from its length: 1574 bytes hold 32 whole filters and part of
    // the last, and even the whole ones must not be applied.
    bytes.resize(bytes.size() - 10);
    EXPECT_THROW(LoadFromBytes(b, bytes), CArchiveException);
    EXPECT_EQ(b.At(0)->GetGainCode(), 200);
}

} // namespace
