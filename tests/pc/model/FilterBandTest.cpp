// The filter band: setters and their stamps, the sent-frequency steps, bypass, value codes, texts
// and the archive form.
#include "ArchiveBytes.h"
#include "Filter.h"
#include "ModelFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Drives a CFilter through its setters and checks what comes out in its getters, device record,
// texts, response curve and archive bytes. Two globals act as hidden inputs: a stamping setter
// writes the current DataSynced into the band's change stamp, and LanguageFlag picks the language
// of the texts. A test therefore sets DataSynced before the call whose stamp it checks. A band
// holds a target frequency and a sent frequency, and StepSentFreq moves the second towards the
// first until the stamp can be cleared. Bypass hides the stored gain from the readers without
// losing it.
class FilterBand : public ModelTest {
protected:
    void TearDown() override
    {
        // Globals outlive the fixture object, so without this reset a later test would stamp with
        // a left-over DataSynced or read its texts in the wrong language.
        DataSynced = 0;
        LanguageFlag = 1;
    }
};

// A slider that records what the band asks of it.
struct RecordingSlider : CLinkedSlider {
    std::vector<int> values;
    std::vector<int> frequencies;
    void SetValue(int value) override { values.push_back(value); }
    void SetFrequency(int hz) override { frequencies.push_back(hz); }
};

TEST_F(FilterBand, NewFilter)
{
    CFilter f;
    EXPECT_EQ(f.GetKind(), 0);
    EXPECT_EQ(f.GetFreq(), 1000);
    // The sent frequency starts at the bottom of the range, not at the target of 1000, so stepping
    // a new filter climbs from 20 Hz.
    EXPECT_EQ(f.GetSentFreq(), 20);
    EXPECT_EQ(f.GetFamily(), 2);
    EXPECT_EQ(f.GetSlope(), 2);
    EXPECT_TRUE(f.IsBypassed());
    // Gain codes count tenths of a dB from -20 dB, so 200 is 0 dB. The record adds 400 to the
    // code, which gives 600.
    EXPECT_EQ(f.GetGainCode(), 200);
    EXPECT_EQ(f.GetRecord().gain, 600);
    // The index counts hundredths of an octave above 0.05: 0.05 + 15 * 0.01 = 0.20 octaves, as the
    // text below shows.
    EXPECT_EQ(f.GetBandwidthIndex(), 15);
    EXPECT_STREQ(f.FormatFreq(), "1000Hz");
    EXPECT_STREQ(f.FormatGain(), "0.0dB");
    EXPECT_STREQ(f.FormatBandwidth(), "0.20Oct");
    EXPECT_EQ(f.GetChangeStamp(), 0);
    // A bypassed band has a flat curve, so the points are compared with exactly 0.0 and need no
    // tolerance.
    for (int i = 0; i < kFrequencyPoints; ++i)
        ASSERT_EQ(f.GetResponse()[i], 0.0) << i;
}

// Each row: frequencies before and after, whether the change is stamped and DataSynced, then the
// sent frequency right after SetFreq and after each StepSentFreq(0) until the stamp is cleared.
TEST_F(FilterBand, SentFrequencySteps)
{
    // A stamped rise waits when the target is at least twice the sent frequency. From 100 to 1000
    // the steps give 200, 400 and 800; 1600 would overshoot, so the next is 1000. One further step
    // finds the target reached and clears the stamp, which is why the target stands twice at the
    // end. From 1000 to 1999 doubling would already pass the target, so it goes out at once.
    const struct Row {
        const char* what;
        int from, to;
        BOOL stamp;
        int synced;
        int sentAfterSet;
        std::vector<int> steps; // sent frequency after each step; the last step clears the stamp
    } rows[] = {
        {"rise of a decade goes in doublings", 100, 1000, TRUE, 1, 100, {200, 400, 800, 1000, 1000}},
        {"a fall goes out at once", 1000, 100, TRUE, 1, 100, {100}},
        {"a rise of less than twice goes at once", 1000, 1999, TRUE, 1, 1999, {1999}},
        {"twice waits one step", 1000, 2000, TRUE, 1, 1000, {2000, 2000}},
        {"up from 20 Hz", 20, 20000, TRUE, 5, 20, {40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20000, 20000}},
        {"loading: DataSynced 0 sets both", 100, 1000, TRUE, 0, 1000, {1000}},
        {"without stamp both follow", 100, 1000, FALSE, 1, 1000, {1000}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DataSynced = 0;
        CFilter f;
        // Unstamped, so the sent frequency follows at once and the row starts with both at "from".
        // Otherwise the steps would begin at the 20 Hz of a new filter.
        f.SetFreq(r.from, FALSE);
        DataSynced = r.synced;
        f.SetFreq(r.to, r.stamp);
        EXPECT_EQ(f.GetFreq(), r.to);
        EXPECT_EQ(f.GetSentFreq(), r.sentAfterSet);
        // The stamp takes the value of DataSynced itself, not just a flag: the row with 5 reads 5
        // here.
        EXPECT_EQ(f.GetChangeStamp(), r.stamp ? r.synced : 0);
        for (std::size_t k = 0; k < r.steps.size(); ++k) {
            f.StepSentFreq(0);
            EXPECT_EQ(f.GetSentFreq(), r.steps[k]) << "step " << k;
            const bool last = k + 1 == r.steps.size();
            // A step that has not finished writes 1 whatever the stamp was before, so the band
            // stamped with 5 reads 1 after its first step. The finishing step writes its argument,
            // here 0.
            EXPECT_EQ(f.GetChangeStamp(), last ? 0 : 1) << "step " << k;
        }
    }
}

// The poller steps a stamped band before it takes its record: a rise from 100 to 1000 Hz leaves
// as five frames, then nothing more.
TEST_F(FilterBand, PollerSendsFiveFramesForADecade)
{
    CFilter f;
    f.SetFreq(100, FALSE);
    DataSynced = 1;
    f.SetFreq(1000, TRUE);
    std::vector<int> sent;
    for (int poll = 0; poll < 10; ++poll) {
        // A zero stamp means there is nothing to send. The ten polls are more than the rise needs,
        // so the later ones show that sending stops.
        if (f.GetChangeStamp() == 0)
            continue;
        // Stepping comes before reading the record, which carries the sent frequency and not the
        // target. In the other order the first frame would repeat 100.
        f.StepSentFreq(0);
        sent.push_back(f.GetRecord().freq);
    }
    // The fourth frame reaches 1000 but leaves the stamp at 1, so a fifth frame repeats 1000 while
    // the stamp is cleared.
    EXPECT_EQ(sent, (std::vector<int>{200, 400, 800, 1000, 1000}));
}

TEST_F(FilterBand, LowPassHalvesDownFrom20kHz)
{
    DataSynced = 1;
    CFilter f;
    f.SetFreq(1000, FALSE);
    // Choosing low-pass keeps the target but puts the sent frequency at 20000, so the band comes
    // down from the top instead of climbing. The call also stamps, with the DataSynced of 1 set
    // above.
    f.SetKind(kKindLowPass);
    EXPECT_EQ(f.GetFreq(), 1000);
    EXPECT_EQ(f.GetSentFreq(), 20000);
    // Halving runs until it would pass the target: 1250 / 2 = 625 lies below 1000, so the fifth
    // step lands on 1000.
    const int expected[] = {10000, 5000, 2500, 1250, 1000};
    for (int hz : expected) {
        f.StepSentFreq(0);
        EXPECT_EQ(f.GetSentFreq(), hz);
        EXPECT_EQ(f.GetChangeStamp(), 1);
    }
    // Arriving and clearing are separate steps, as on the way up.
    f.StepSentFreq(0);
    EXPECT_EQ(f.GetChangeStamp(), 0);
}

TEST_F(FilterBand, StepKeepsTheGivenStampWhenReached)
{
    CFilter f;
    // Unstamped, so target and sent frequency are already equal and the next step has no distance
    // left. It then writes its argument as the stamp, even though the stamp was 0 before.
    f.SetFreq(500, FALSE);
    f.StepSentFreq(9);
    EXPECT_EQ(f.GetChangeStamp(), 9);
}

// The band's own bypass and bypass-all are two separate states. The first pair of requests goes to
// SetBypass, the second to SetBypassAll.
enum class Op { BypassOn, BypassOff, AllOn, AllOff };

// Each row: the band's gain code, a sequence of requests, then the two bypass states, whether the
// band was stamped and whether it counts as bypassed.
TEST_F(FilterBand, BypassStateMachine)
{
    // A gain of 0 dB holds the band's own bypass on, so switching it off has no effect there
    // beyond clearing bypass-all. Bypass-all is a state and not a counter: after three requests
    // on, a single off restores the band. SetBypass stamps when it changes the band's own state or
    // lifts bypass-all from a band with gain; SetBypassAll alone leaves the stamp as it was.
    const struct Row {
        const char* what;
        int gainCode;
        std::vector<Op> ops;
        // The first field is the band's own state, the last the combined answer: true if either
        // state is on.
        BOOL bypassed, bypassAll, stamped, isBypassed;
    } rows[] = {
        {"0 dB stays bypassed when switched off", 200, {Op::BypassOff}, TRUE, FALSE, FALSE, TRUE},
        {"0 dB with bypass-all: only bypass-all clears", 200, {Op::AllOn, Op::BypassOff}, TRUE, FALSE, FALSE, TRUE},
        {"+3 dB with bypass-all: both clear, stamped", 230, {Op::AllOn, Op::BypassOff}, FALSE, FALSE, TRUE, FALSE},
        {"+3 dB switched on", 230, {Op::BypassOn}, TRUE, FALSE, TRUE, TRUE},
        {"+3 dB switched off while on: nothing", 230, {Op::BypassOff}, FALSE, FALSE, FALSE, FALSE},
        {"bypass-all alone does not stamp", 230, {Op::AllOn}, FALSE, TRUE, FALSE, TRUE},
        {"bypass-all on, off", 230, {Op::AllOn, Op::AllOff}, FALSE, FALSE, FALSE, FALSE},
        {"bypass-all on twice, off once restores", 230, {Op::AllOn, Op::AllOn, Op::AllOff}, FALSE, FALSE, FALSE, FALSE},
        {"on three times, off once", 230, {Op::AllOn, Op::AllOn, Op::AllOn, Op::AllOff}, FALSE, FALSE, FALSE, FALSE},
        {"a bypassed band stays bypassed under bypass-all", 230,
         {Op::BypassOn, Op::AllOn, Op::AllOn, Op::AllOff}, TRUE, FALSE, TRUE, TRUE},
        {"off without a switch-on", 230, {Op::AllOff}, FALSE, FALSE, FALSE, FALSE},
        {"bypass on under bypass-all clears bypass-all", 230, {Op::AllOn, Op::BypassOn}, TRUE, FALSE, TRUE, TRUE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DataSynced = 0;
        CFilter f;
        // SetGainCode stamps too, so it runs while DataSynced is 0. With 7 set afterwards, a stamp
        // of 7 can come only from the requests in the row.
        f.SetGainCode(r.gainCode);
        DataSynced = 7;
        for (Op op : r.ops) {
            switch (op) {
            case Op::BypassOn: f.SetBypass(TRUE); break;
            case Op::BypassOff: f.SetBypass(FALSE); break;
            case Op::AllOn: f.SetBypassAll(TRUE); break;
            case Op::AllOff: f.SetBypassAll(FALSE); break;
            }
        }
        EXPECT_EQ(f.IsBandBypassed(), r.bypassed);
        EXPECT_EQ(f.IsBypassAll(), r.bypassAll);
        EXPECT_EQ(f.GetChangeStamp(), r.stamped ? 7 : 0);
        // A BOOL may hold any non-zero value for true, so both sides are reduced to 0 or 1 before
        // they are compared.
        EXPECT_EQ(!!f.IsBypassed(), !!r.isBypassed);
        // Whatever bypasses the band shows in its code, its record, its text and its curve.
        EXPECT_EQ(f.GetGainCode(), r.isBypassed ? 200 : r.gainCode);
        EXPECT_EQ(f.GetRecord().gain, (r.isBypassed ? 200 : r.gainCode) + 400);
        EXPECT_STREQ(f.FormatGain(), r.isBypassed ? "0.0dB" : "3.0dB");
        // At this point the +3 dB curve is not zero, so a zero here tells a bypassed band from an
        // active one.
        EXPECT_EQ(f.GetResponse()[136] == 0.0, !!r.isBypassed);
    }
}

TEST_F(FilterBand, GainCodesRoundTrip)
{
    DataSynced = 3;
    // Covers the whole range from -20 to +20 dB. Tenths have no exact binary form, so a code
    // converted to dB and back could come out one off, and a few samples might miss it.
    for (int code = 0; code <= 400; ++code) {
        CFilter f;
        f.SetGainCode(code);
        EXPECT_EQ(f.GetGainCode(), code) << code;
        EXPECT_EQ(f.GetRecord().gain, code + 400) << code;
        EXPECT_NEAR(f.GetGain(), (code - 200) / 10.0, 1e-9) << code;
        // Only code 200 leaves a band bypassed; setting another gain lifts the bypass a new filter
        // starts with.
        EXPECT_EQ(!!f.IsBypassed(), code == 200) << code;
        EXPECT_EQ(f.GetChangeStamp(), 3);
    }
    // +3 dB clears both bypass states.
    CFilter f;
    f.SetBypassAll(TRUE);
    f.SetGainCode(230);
    EXPECT_FALSE(f.IsBypassed());
    EXPECT_STREQ(f.FormatGain(), "3.0dB");
}

TEST_F(FilterBand, BandwidthCodesRoundTrip)
{
    // The indexes run from 0.05 to 3.00 octaves: 0.05 + 295 * 0.01 = 3.00.
    for (int index = 0; index <= 295; ++index) {
        CFilter f;
        f.SetBandwidthIndex(index);
        const int expected = index < 4 ? 4 : index; // 0..3 are set as 0.09 octaves
        EXPECT_EQ(f.GetBandwidthIndex(), expected) << index;
        EXPECT_NEAR(f.GetBandwidth(), 0.05 + 0.01 * expected, 1e-12) << index;
        EXPECT_EQ(f.GetRecord().bandwidthIndex, expected) << index;
    }
}

TEST_F(FilterBand, OutsideValuesAreHeldOrRefused)
{
    CFilter f;
    // Quantities outside their range are held to the nearest end: gain code 0 to 400, bandwidth
    // index up to 295, frequency 20 to 20000.
    f.SetGainCode(65000);
    EXPECT_EQ(f.GetGainCode(), 400);
    f.SetGainCode(-400);
    EXPECT_EQ(f.GetGainCode(), 0);
    f.SetBandwidthIndex(5000);
    EXPECT_EQ(f.GetBandwidthIndex(), 295);
    f.SetFreq(0, TRUE);
    EXPECT_EQ(f.GetFreq(), 20);
    EXPECT_EQ(f.GetSentFreq(), 20);
    f.SetFreq(65535, FALSE);
    EXPECT_EQ(f.GetFreq(), 20000);
    // The lower limit matters to stepping as well: a sent frequency of 0 would stay 0 however
    // often it was doubled.
    f.SetSentFreq(0);
    EXPECT_EQ(f.GetSentFreq(), 20);

    // Codes outside their tables leave the old value.
    f.SetSlope(9, TRUE);
    f.SetSlope(-1, TRUE);
    EXPECT_EQ(f.GetSlope(), 2);
    f.SetFamily(3, TRUE);
    EXPECT_EQ(f.GetFamily(), 2);
    f.SetKind(5);
    f.SetKind(255);
    EXPECT_EQ(f.GetKind(), 0);
}

TEST_F(FilterBand, SettersStamp)
{
    DataSynced = 4;
    const struct {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so a row can carry its
        // call. Each row runs on a new filter, so the stamp comes from that call alone.
        void (*change)(CFilter&);
        bool stamps;
    } rows[] = {
        {"SetFreq stamped", [](CFilter& f) { f.SetFreq(500, TRUE); }, true},
        {"SetFreq unstamped", [](CFilter& f) { f.SetFreq(500, FALSE); }, false},
        {"SetGainCode", [](CFilter& f) { f.SetGainCode(250); }, true},
        {"SetBandwidthIndex", [](CFilter& f) { f.SetBandwidthIndex(40); }, true},
        {"SetSlope stamped", [](CFilter& f) { f.SetSlope(1, TRUE); }, true},
        {"SetSlope unstamped", [](CFilter& f) { f.SetSlope(1, FALSE); }, false},
        {"SetFamily stamped", [](CFilter& f) { f.SetFamily(0, TRUE); }, true},
        {"SetFamily unstamped", [](CFilter& f) { f.SetFamily(0, FALSE); }, false},
        {"SetKind", [](CFilter& f) { f.SetKind(1); }, true},
        {"ResetBand", [](CFilter& f) { f.ResetBand(500); }, false},
        {"SetSentFreq", [](CFilter& f) { f.SetSentFreq(500); }, false},
        {"SetSlopeMode", [](CFilter& f) { f.SetSlopeMode(1); }, false},
    };
    for (const auto& r : rows) {
        CFilter f;
        r.change(f);
        EXPECT_EQ(f.GetChangeStamp(), r.stamps ? 4 : 0) << r.what;
    }
}

TEST_F(FilterBand, ResetBandAndKind)
{
    CFilter f;
    f.SetGainCode(300);
    f.SetBandwidthIndex(100);
    f.ResetBand(250);
    EXPECT_EQ(f.GetFreq(), 250);
    EXPECT_EQ(f.GetSentFreq(), 250);
    // A reset gives 0.19 octaves, index 14, and not the 0.20 of a new filter.
    EXPECT_NEAR(f.GetBandwidth(), 0.19, 1e-12);
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_TRUE(f.IsBypassed());

    f.SetKind(kKindLowPass);
    EXPECT_EQ(f.GetFreq(), 250);
    EXPECT_EQ(f.GetSentFreq(), 20000);
}

TEST_F(FilterBand, CrossoverTellsItsSliderOnStampedChanges)
{
    // The filter keeps the slider's address and calls it from SetFreq, so the slider is declared
    // first and outlives the filter.
    RecordingSlider slider;
    CFilter f;
    f.SetKind(kKindHighPass);
    f.SetBandHandles(FALSE);
    f.SetLinkedSlider(&slider);
    f.SetFreq(80, FALSE);
    f.SetFreq(120, TRUE);
    // The unstamped change to 80 is missing from the list; only the stamped one to 120 reached the
    // slider.
    EXPECT_EQ(slider.frequencies, std::vector<int>{120});

    // A band with handles does not move its slider from SetFreq.
    RecordingSlider bandSlider;
    CFilter band;
    band.SetLinkedSlider(&bandSlider);
    band.SetFreq(300, TRUE);
    EXPECT_TRUE(bandSlider.frequencies.empty());
}

TEST_F(FilterBand, Texts)
{
    struct Setup {
        int kind, family, slope, slopeMode, gainCode, bandwidthIndex, hz;
        BOOL geq;
    };
    // In slope mode 0 the text is 6 * (code + 1) dB per octave, so code 2 gives 18, and code 8
    // reads OFF. In mode 1 it is 12 * code, so code 2 gives 24. The shelf text exists for codes 0
    // and 1 and ignores the mode. Q follows from the bandwidth N as sqrt(2^N) / (2^N - 1): one
    // octave gives 1.414. The Q inside the info text differs from FormatQ, 7.233 against 7.208, so
    // neither can stand in for the other.
    const struct Row {
        Setup s;
        const char* kindCn;
        const char* kindEn;
        const char* familyCn;
        const char* familyEn;
        const char* slope;
        const char* shelfSlope;
        const char* q;
        const char* info;
    } rows[] = {
        {{0, 2, 2, 0, 200, 15, 1000, FALSE}, "参量均衡", "PEQ", "巴特沃斯", "Butter_W", "18dB/Oct", "", "7.208",
         "G:0.0-F:1000-Q:7.233"},
        {{0, 0, 8, 0, 230, 0, 63, TRUE}, "图示均衡", "GEQ", "宁克", "Link_Ril", "OFF", "", "16.03",
         "G:3.0-F:63-Q:16.05"},
        {{1, 1, 0, 0, 230, 95, 100, FALSE}, "低架", "Lo_Shf", "贝塞尔", "Bessel", "6dB/Oct", "6dB/Oct", "1.414",
         "Lo 100-6dB/Oct G3.0"},
        {{2, 2, 1, 0, 155, 95, 8000, FALSE}, "高架", "Hi_Shf", "巴特沃斯", "Butter_W", "12dB/Oct", "12dB/Oct", "1.414",
         "Hi F:8000-12dB/Oct G:-4.5"},
        {{3, 2, 0, 1, 200, 15, 80, FALSE}, "", "", "巴特沃斯", "Butter_W", "", "6dB/Oct", "7.208", "F:80"},
        {{4, 2, 2, 1, 200, 15, 5000, FALSE}, "", "", "巴特沃斯", "Butter_W", "24dB/Oct", "", "7.208", "F:5000"},
        {{4, 0, 1, 1, 200, 15, 5000, FALSE}, "", "", "宁克", "Link_Ril", "12dB/Oct", "12dB/Oct", "7.208", "F:5000"},
        {{3, 1, 7, 0, 200, 295, 20, FALSE}, "", "", "贝塞尔", "Bessel", "48dB/Oct", "", "0.404", "F:20"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.info);
        CFilter f;
        f.SetKind(r.s.kind);
        f.SetFamily(r.s.family, FALSE);
        f.SetSlope(r.s.slope, FALSE);
        f.SetSlopeMode(r.s.slopeMode);
        f.SetGainCode(r.s.gainCode);
        f.SetBandwidthIndex(r.s.bandwidthIndex);
        f.SetFreq(r.s.hz, FALSE);
        f.SetGeq(r.s.geq);
        LanguageFlag = 1;
        EXPECT_STREQ(f.FormatKind(), r.kindCn);
        EXPECT_STREQ(f.FormatFamily(), r.familyCn);
        // The language is read when a text is formatted, so the same filter answers in English
        // without being set up again.
        LanguageFlag = 0;
        EXPECT_STREQ(f.FormatKind(), r.kindEn);
        EXPECT_STREQ(f.FormatFamily(), r.familyEn);
        EXPECT_STREQ(f.FormatSlope(), r.slope);
        EXPECT_STREQ(f.FormatShelfSlope(), r.shelfSlope);
        EXPECT_STREQ(f.FormatQ(), r.q);
        EXPECT_STREQ(f.GetInfoText(), r.info);
        EXPECT_STREQ(f.GetLastInfoText(), r.info);
    }
    CFilter f;
    f.SetSlopeMode(1);
    f.SetSlope(0, FALSE);
    EXPECT_STREQ(f.FormatSlope(), ""); // code 0 has no text in slope mode 1
}

// ---------------------------------------------------------------- archive

TEST_F(FilterBand, ArchiveLayout)
{
    CFilter f;
    f.SetKind(kKindHighShelf);
    f.SetFreq(3000, FALSE);
    // Set after SetFreq, because an unstamped SetFreq would pull the sent frequency to 3000. Two
    // different values also show up swapped fields.
    f.SetSentFreq(1500);
    f.SetGainCode(245);
    f.SetBandwidthIndex(27);
    f.SetFamily(1, FALSE);
    f.SetSlope(1, FALSE);
    f.SetBandIndex(8);
    // Must follow SetGainCode, since setting a gain other than 0 dB clears bypass-all.
    f.SetBypassAll(TRUE);

    // Eight 32-bit integers and two doubles make 8 * 4 + 2 * 8 = 48 bytes with no padding: the
    // doubles sit at 12 and 28. Bypass-all comes at 20, before the band's own bypass at 24.
    std::vector<BYTE> expected(48);
    PutBytes<std::int32_t>(expected, 0, 2);
    PutBytes<std::int32_t>(expected, 4, 3000);
    PutBytes<std::int32_t>(expected, 8, 1500);
    // Gain is stored in dB and not as a code, here 4.5. The comparison is by bytes, so the double
    // must match to the last bit.
    PutBytes<double>(expected, 12, 245 * 0.1 - 20);
    PutBytes<std::int32_t>(expected, 20, 1);
    PutBytes<std::int32_t>(expected, 24, 0);
    PutBytes<double>(expected, 28, 0.32);
    PutBytes<std::int32_t>(expected, 36, 1);
    PutBytes<std::int32_t>(expected, 40, 1);
    PutBytes<std::int32_t>(expected, 44, 8);
    const std::vector<BYTE> bytes = StoreToBytes(f);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes, expected);

    CFilter g;
    LoadFromBytes(g, bytes);
    EXPECT_EQ(g.GetKind(), 2);
    EXPECT_EQ(g.GetFreq(), 3000);
    EXPECT_EQ(g.GetSentFreq(), 1500);
    EXPECT_EQ(g.GetGainCode(), 200); // bypass-all came back
    EXPECT_TRUE(g.IsBypassAll());
    EXPECT_FALSE(g.IsBandBypassed());
    EXPECT_EQ(g.GetBandwidthIndex(), 27);
    EXPECT_EQ(g.GetFamily(), 1);
    EXPECT_EQ(g.GetSlope(), 1);
    EXPECT_EQ(g.GetBandIndex(), 8);
    // Bypass-all makes the gain getters report 0 dB, so storing again is what proves that the 4.5
    // dB survived the load.
    EXPECT_EQ(StoreToBytes(g), bytes);
}

TEST_F(FilterBand, ArchiveRoundTripKeepsTheCurve)
{
    CFilter f;
    f.SetFreq(700, FALSE);
    f.SetGainCode(290);
    f.SetBandwidthIndex(60);
    CFilter g;
    LoadFromBytes(g, StoreToBytes(f));
    // The archive holds no curve points, so equal curves show that loading computes the response
    // again from the loaded values.
    for (int i = 0; i < kFrequencyPoints; ++i)
        ASSERT_DOUBLE_EQ(g.GetResponse()[i], f.GetResponse()[i]) << i;
}

TEST_F(FilterBand, ArchiveRefusesCorruptValues)
{
    CFilter good;
    good.SetFreq(700, FALSE);
    good.SetGainCode(290);
    const std::vector<BYTE> clean = StoreToBytes(good);

    // The offsets are those checked in ArchiveLayout; isDouble tells which of the two values is
    // written there.
    const struct {
        const char* what;
        std::size_t at;
        std::int32_t intValue;
        double doubleValue;
        bool isDouble;
    } refused[] = {
        {"NaN gain", 12, 0, std::numeric_limits<double>::quiet_NaN(), true},
        {"infinite bandwidth", 28, 0, std::numeric_limits<double>::infinity(), true},
        {"kind 5", 0, 5, 0, false},
        {"family 3", 36, 3, 0, false},
        {"slope 9", 40, 9, 0, false},
        {"band index 200", 44, 200, 0, false},
        {"negative band index", 44, -1, 0, false},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        std::vector<BYTE> bytes = clean;
        if (r.isDouble)
            PutBytes<double>(bytes, r.at, r.doubleValue);
        else
            PutBytes<std::int32_t>(bytes, r.at, r.intValue);
        CFilter f;
        // A frequency found neither in the archive (700) nor in a new filter (1000), so a partial
        // load would show. The band index lies last, at 44, so the values must all be checked
        // before the first one is taken over.
        f.SetFreq(123, FALSE);
        EXPECT_THROW(LoadFromBytes(f, bytes), CArchiveException);
        EXPECT_EQ(f.GetFreq(), 123); // untouched
        EXPECT_EQ(f.GetKind(), 0);
    }

    // A short archive ends early; the filter stays as it was.
    CFilter f;
    f.SetFreq(123, FALSE);
    // Forty bytes end just after the family at 36, so reading the slope hits the end when most
    // fields have already been read.
    std::vector<BYTE> shortBytes(clean.begin(), clean.begin() + 40);
    try {
        LoadFromBytes(f, shortBytes);
        // Reached only if nothing was thrown. The try block is used because the cause is checked
        // too, which EXPECT_THROW cannot do.
        ADD_FAILURE() << "a short archive loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(f.GetFreq(), 123);

    // Numbers out of range are held to their ranges.
    std::vector<BYTE> bytes = clean;
    PutBytes<std::int32_t>(bytes, 4, 0);
    PutBytes<std::int32_t>(bytes, 8, -5);
    // A finite number is held to its limit, here 20 dB, while NaN and infinity are refused as
    // above.
    PutBytes<double>(bytes, 12, 1e300);
    PutBytes<double>(bytes, 28, -2.0);
    LoadFromBytes(f, bytes);
    EXPECT_EQ(f.GetFreq(), 20);
    EXPECT_EQ(f.GetSentFreq(), 20);
    EXPECT_EQ(f.GetGain(), 20.0);
    // Loading holds the bandwidth to 0.05 octaves, index 0, which is lower than the index 4 that
    // SetBandwidthIndex allows.
    EXPECT_EQ(f.GetBandwidthIndex(), 0);
    for (int i = 0; i < kFrequencyPoints; ++i)
        ASSERT_TRUE(std::isfinite(f.GetResponse()[i])) << i;
}

TEST_F(FilterBand, CopyFromTakesTheValuesButNotTheSlot)
{
    CFilter src;
    src.SetKind(kKindLowShelf);
    src.SetFreq(150, FALSE);
    src.SetSentFreq(75);
    src.SetGainCode(260);
    src.SetBandwidthIndex(50);
    src.SetFamily(0, FALSE);
    src.SetSlope(1, FALSE);
    src.SetBandIndex(3);

    // Differs from the stamp of 1 that the step below leaves, so a copy that stamped would be seen
    // as 2.
    DataSynced = 2;
    CFilter dst;
    dst.SetBandIndex(9);
    dst.SetGeq(TRUE);
    dst.SetSlopeMode(1);
    // One step doubles 20 to 40, still short of 1000, so the stamp becomes 1 and the 5 is not
    // used.
    dst.StepSentFreq(5);
    ASSERT_EQ(dst.GetChangeStamp(), 1); // still stepping up from 20 Hz
    dst.CopyFrom(src);
    EXPECT_EQ(dst.GetKind(), 1);
    EXPECT_EQ(dst.GetFreq(), 150);
    // The copy sends the target at once: the source's sent frequency of 75 is not taken over.
    EXPECT_EQ(dst.GetSentFreq(), 150);
    EXPECT_EQ(dst.GetGainCode(), 260);
    EXPECT_EQ(dst.GetBandwidthIndex(), 50);
    EXPECT_EQ(dst.GetFamily(), 0);
    EXPECT_EQ(dst.GetSlope(), 1);
    // Band index, graphic flag, slope mode and stamp belong to the destination and keep their
    // values through a copy.
    EXPECT_EQ(dst.GetBandIndex(), 9);
    EXPECT_TRUE(dst.IsGeq());
    EXPECT_EQ(dst.GetSlopeMode(), 1);
    EXPECT_EQ(dst.GetChangeStamp(), 1); // copying stamps nothing and clears nothing
    for (int i = 0; i < kFrequencyPoints; ++i)
        ASSERT_DOUBLE_EQ(dst.GetResponse()[i], src.GetResponse()[i]) << i;
}

} // namespace
