// The change poller as the link worker sees it: edits go in, and each poll gives exactly one frame,
// in priority order, with the status read once nothing is left.

#include "BlockTestKit.h"
#include "FrameBuilder.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

// One poll of a scenario. A step without an edit polls again for what earlier steps left pending.
struct Step {
    std::function<void(CKTV_Data&)> edit; // run before the poll (may be empty)
    std::string frame;                    // the frame the poll must give
};

// The steps run in order on one model, so each starts from the state the one before it left.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// The channel must be 0..11, because GetOutput gives null beyond that and the result is
// dereferenced here.
CKTV_OutData& Ch(CKTV_Data& m, int c) { return *m.GetOutput(c); }

// Main unit of a channel at its defaults but for the values given.
std::string Main(int c, const std::string& data) { return OutputUnitFrame(c, 31, 0, data); }

std::vector<Scenario> Scenarios()
{
    // A closing status read proves that a scenario left nothing behind. In the climbing scenario
    // each poll doubles the frequency until the next doubling would pass the target: 62 gives 124,
    // 248, 496, 992, and then 1000 instead of 1984. The target goes out twice before the band is
    // done.
    return {
        {"nothing changed gives the status read", {{{}, kStatusRead}, {{}, kStatusRead}}},
        {"a lower channel goes first",
         {{[](CKTV_Data& m) {
               // Channel 5 is edited first but 2 is sent first, so the channel number decides and
               // not the order of the edits.
               Ch(m, 5).SetDelay(100);
               Ch(m, 2).SetGain(100);
           },
           Main(2, "01 00 64 00 00 00 00 00")},
          {{}, Main(5, "01 00 78 00 64 00 00 00")},
          {{}, kStatusRead}}},
        {"FIR before main, main before mixes",
         {{[](CKTV_Data& m) {
               // The edits are made in the reverse of the order in which they must be sent.
               BYTE levels[24] = {1, 2, 3, 4, 5, 6, 7, 8};
               Ch(m, 0).SetMixLevels1(levels);
               Ch(m, 0).SetOutputOn(0);
               Ch(m, 0).MarkFirChanged();
           },
           OutputUnitFrame(0, 36, 0, "05 02 15 00 10 27 E8 03")},
          {{}, Main(0, "00 00 78 00 00 00 00 00")},
          {{}, OutputUnitFrame(0, 33, 0, "01 02 03 04 05 06 07 08")},
          {{}, kStatusRead}}},
        {"system and volume items before any channel",
         {{[](CKTV_Data& m) {
               // Here too the item edited last goes first: system, then volume, then the channel.
               Ch(m, 0).SetPolarity(1);
               VolumeItemPending = 1;
               SystemItemPending = 1;
           },
           Frame("B3 01 00 04 90 00 00 00 08 00", "00 00 3C 00 00 01 00 00")},
          {{}, Frame("B3 01 00 04 95 00 00 00 10 00", "64 64 64 64 64 64 00 00 00 00 00 00 00 00 00 00")},
          {{}, Main(0, "01 01 78 00 00 00 00 00")},
          {{}, kStatusRead}}},
        {"a band rising from 62 Hz to 1 kHz climbs in doublings",
         {{[](CKTV_Data& m) { Ch(m, 0).GetBand(5)->SetFreq(1000, TRUE); },
           OutputUnitFrame(0, 5, 0, "7C 00 58 02 1B 00 00 00")}, // 124 Hz
          {{}, OutputUnitFrame(0, 5, 0, "F8 00 58 02 1B 00 00 00")},  // 248
          {{}, OutputUnitFrame(0, 5, 0, "F0 01 58 02 1B 00 00 00")},  // 496
          {{}, OutputUnitFrame(0, 5, 0, "E0 03 58 02 1B 00 00 00")},  // 992
          {{}, OutputUnitFrame(0, 5, 0, "E8 03 58 02 1B 00 00 00")},  // 1000
          {{}, OutputUnitFrame(0, 5, 0, "E8 03 58 02 1B 00 00 00")},  // the stamp clears with the target sent
          {{}, kStatusRead}}},
        {"a change to a lower channel overtakes pending ones",
         {{[](CKTV_Data& m) {
               // The main unit of channel 7 goes out first and its mix unit stays pending. The
               // edit of channel 1 in the next step must then be sent before that mix unit. Its
               // gain word is 260 + 400 = 660, or 94 02.
               BYTE levels[24] = {};
               Ch(m, 7).SetMixLevels1(levels);
               Ch(m, 7).SetDelay(48);
           },
           Main(7, "01 00 78 00 30 00 00 00")},
          {[](CKTV_Data& m) { Ch(m, 1).GetBand(0)->SetGainCode(260); }, // +6 dB
           OutputUnitFrame(1, 0, 0, "14 00 94 02 1B 00 00 00")},
          {{}, OutputUnitFrame(7, 33, 0, "00 00 00 00 00 00 00 00")},
          {{}, kStatusRead}}},
        {"linked channels: both main units, crossover with the link flag",
         {{[](CKTV_Data& m) {
               // Giving channel 4 the number of channel 3 links the two. Main units go out once
               // per channel without the flag, while a crossover or band edit gives a single frame
               // with the flag set, whichever member was edited.
               LinkGroupIds[4] = 3;
               Ch(m, 3).SetGain(80);
           },
           Main(3, "01 00 50 00 00 00 00 00")},
          {{}, Main(4, "01 00 50 00 00 00 00 00")},
          {[](CKTV_Data& m) { Ch(m, 4).GetHpf()->SetFreq(30, TRUE); },
           OutputUnitFrame(4, 32, 1, "1E 00 02 02 20 4E 02 02")},
          {[](CKTV_Data& m) { Ch(m, 3).GetBand(30)->SetGainCode(150); }, // -5 dB, band 30 carries the flag
           OutputUnitFrame(3, 30, 1, "20 4E 26 02 1B 00 00 00")},
          {{}, kStatusRead}}},
        {"the limiter is held, not sent",
         {{[](CKTV_Data& m) { Ch(m, 0).SetLimitThreshold(250); }, kStatusRead}}},
    };
}

using PollerTest = ModelRootTest;

TEST_F(PollerTest, ScenariosGiveExactFramesInOrder)
{
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(s.name);
        // A fresh model per scenario, so that links and pending marks from the last one cannot
        // leak into the frames expected here.
        TearDown();
        SetUp();
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            SCOPED_TRACE("poll " + std::to_string(i + 1));
            // Calling an empty std::function throws, so steps without an edit must be skipped.
            if (s.steps[i].edit)
                s.steps[i].edit(*model);
            EXPECT_EQ(Poll(), s.steps[i].frame);
        }
    }
}

TEST_F(PollerTest, ClearingCoversEveryMark)
{
    BYTE levels[24] = {};
    // First, middle and last channel are edited, but the check below covers all twelve.
    for (int c : {0, 6, 11}) {
        Out(c).MarkFirChanged();
        Out(c).SetMixLevels1(levels);
        Out(c).SetMixLevels2(levels);
        Out(c).SetMixLevels3(levels);
        Out(c).SetGain(10);
        Out(c).SetLimitAttack(3);
        Out(c).GetLpf()->SetFreq(19000, TRUE);
        Out(c).GetBand(12)->SetGainCode(300);
    }
    model->GetMicInput(0)->SetEnabled(FALSE);
    model->ClearChangedFlags();
    for (int c = 0; c < kOutputChannels; ++c)
        for (int m = 0; m < CKTV_OutData::kMarkCount; ++m)
            EXPECT_EQ(Out(c).GetMark(static_cast<CKTV_OutData::Mark>(m)), 0) << c << " " << m;
    EXPECT_EQ(model->GetMicInput(0)->GetStamp(CInputBlock::kStampMain), 0);
    // Checks the clearing from the poller's side too: with the marks and stamps gone, nothing may
    // be sent.
    EXPECT_EQ(Poll(), kStatusRead);
}

TEST_F(PollerTest, EditsFromAnotherThreadAreSentOnceAndNeverLost)
{
    // The user-interface thread sets delays while the link worker polls; every frame seen must
    // carry a value that was set, and the last value must arrive after the last edit.
    constexpr int kEdits = 2000;
    // Set only after the last edit, so the polling loop cannot end while edits are still being
    // made.
    std::atomic<bool> done{false};
    std::thread ui([&] {
        for (int v = 1; v <= kEdits; ++v) {
            Out(4).SetDelay(v);
            Out(4).GetBand(3)->SetGainCode(v % 400); // records are copied on the worker meanwhile
            Out(4).GetBand(3)->SetFreq(40 + v % 1000, TRUE);
        }
        done = true;
    });
    int lastSent = 0;
    auto pollOnce = [&] {
        // The caller owns the frame that NextChangeFrame returns; the unique_ptr frees it after
        // each poll.
        std::unique_ptr<CSendData> f(model->NextChangeFrame());
        const BYTE* b = f->GetBuffer();
        // Picks out main units by the unit number in byte 9. The unit's data starts at byte 14, so
        // the delay lies in bytes 18 and 19, low byte first: 2000 is D0 07.
        if (b[7] == 3 && b[9] == 31) {
            const int delay = b[14 + 4] | (b[14 + 5] << 8);
            // Gaps are allowed, because several edits between two polls end up in one frame. A
            // repeated or older value fails.
            EXPECT_GT(delay, lastSent); // each value once, in order
            lastSent = delay;
        }
    };
    while (!done)
        pollOnce();
    ui.join();
    // The last delay may have been set after the final poll of the loop. One more poll is enough
    // only because the main unit goes before the bands.
    pollOnce();
    EXPECT_EQ(lastSent, kEdits);
    while (Poll() != kStatusRead) // the band may still be climbing to its target
        ;
    // After 2000 edits the last band values are 40 + 0 Hz and code 0, which the record holds as
    // 400.
    EXPECT_EQ(CurrentPreset.outputs[4].bands[3].freq, 40 + kEdits % 1000);
    EXPECT_EQ(CurrentPreset.outputs[4].bands[3].gain, kEdits % 400 + 400);
}

TEST_F(PollerTest, RootLoadClampsTheFirstSixCrossoversAndKeepsTheEffectForFiles)
{
    DataSynced = 0;
    // Values beyond both ends of 20..20000. The load corrects channels 3 and 5 in the image
    // itself, while channel 8 keeps its 30000.
    CurrentPreset.outputs[3].crossover.hpfFreq = 30000;
    CurrentPreset.outputs[8].crossover.hpfFreq = 30000;
    CurrentPreset.outputs[5].crossover.lpfFreq = 5;
    CurrentPreset.effect.params0to3[0] = 99;
    // The second argument decides about the effect: with -1 the model keeps its own parameter 0,
    // with 0 it takes the 99 from the image.
    model->LoadFromImage(&CurrentPreset, -1);
    EXPECT_EQ(CurrentPreset.outputs[3].crossover.hpfFreq, 20000);
    EXPECT_EQ(CurrentPreset.outputs[8].crossover.hpfFreq, 30000);
    EXPECT_EQ(CurrentPreset.outputs[5].crossover.lpfFreq, 20);
    EXPECT_EQ(model->GetEffect()->GetParam(0), 0);
    model->LoadFromImage(&CurrentPreset, 0);
    EXPECT_EQ(model->GetEffect()->GetParam(0), 99);

    // Links two channels to channel 0 first, so that the loop below shows InitChannelTables
    // undoing the links as well as filling the table.
    LinkGroupIds[2] = LinkGroupIds[7] = 0;
    model->InitChannelTables();
    for (int c = 0; c < kOutputChannels; ++c) {
        EXPECT_FALSE(IsLinkedDuplicate(c));
        EXPECT_EQ(OutputChannels[c], model->GetOutput(c));
    }
    EXPECT_EQ(model->GetOutput(12), nullptr);
}

} // namespace
