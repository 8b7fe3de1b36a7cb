// Bypass-all of the output EQ panel: its question in both languages from each trigger, a refusal
// that changes nothing, and the frames a confirmed change sends to the simulated board.
#include "OutputPanelFixture.h"

namespace {

using namespace outputpanel;

// ---------------------------------------------------------------- bypass-all

class BypassAllTest : public OutputPanelTest {
protected:
    // Writes the board received from index `from` on.
    std::vector<WriteFrame> WritesFrom(std::size_t from)
    {
        // The list keeps the order of arrival and drops requests of other types, so its size
        // counts writes alone. The test polls that size to learn when enough frames have come in.
        std::vector<WriteFrame> writes;
        const auto requests = plugged->board.Requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            if (requests[i].type == kWrite)
                writes.push_back({requests[i].channel, requests[i].unit, requests[i].link, requests[i].data});
        return writes;
    }

    static Bytes ImageBytes(const OutputChannelImage& image)
    {
        // A raw copy of the struct's memory, so expected frames are built on the same byte layout
        // that the offsetof constants refer to.
        const auto* p = reinterpret_cast<const std::uint8_t*>(&image);
        return Bytes(p, p + sizeof image);
    }

    static Bytes MainUnit(const Bytes& image, int outputOn)
    {
        // Unit 31 comes after the 31 band records of 8 bytes each, so this slice is bytes 248 to
        // 255 of the image. Its first byte is replaced by the wanted output state; the other seven
        // stay as the image has them.
        Bytes unit(image.begin() + kMainUnit * 8, image.begin() + kMainUnit * 8 + 8);
        unit[0] = static_cast<std::uint8_t>(outputOn);
        return unit;
    }
};

TEST_F(BypassAllTest, ConfirmedBypassAllMutesTheGroupSendsEachMemberAndUnmutesInOneRun)
{
    PlugSaneBoard();
    ASSERT_TRUE(StartConnected());
    Link({0, 1});
    Choose(0);
    // Code 260 is 6.0 dB above the flat code 200, at ten codes per dB. A raised band gives
    // bypass-all something to flatten, so the blocks it sends differ from what the board already
    // holds.
    for (int c : {0, 1}) Band(c, 3).SetGainCode(260);
    Panel().LoadCurrentChannel();
    // The stamped gains reach the board first.
    const std::size_t band3 = offsetof(OutputChannelImage, bands) + 3 * sizeof(BandRecord) + kBandGainOffset;
    // The board stores the code plus 400, so 260 arrives as 660. The low byte is enough to tell
    // the two states apart: 660 gives 148, while a flat 600 gives 88. Without this wait the writes
    // of the gains could land after the mark below and be taken for part of the bypass run.
    ASSERT_TRUE(PumpUntil([&] {
        for (int c : {0, 1})
            if (plugged->board.PresetBytes(0, offsetof(PresetImage, outputs) + c * sizeof(OutputChannelImage) + band3, 1)[0] !=
                (660 & 0xFF))
                return false;
        return true;
    }));
    Bytes before[2];
    {
        // The lock keeps the preset from changing while both images are copied. They hold the
        // raised gains and are the base of each expected frame.
        std::lock_guard<CCriticalSection> lock(ModelLock);
        for (int c : {0, 1}) before[c] = ImageBytes(CurrentPreset.outputs[c]);
    }
    // Taken after the gains have settled and before the click, so the comparison starts with the
    // traffic the click causes.
    const std::size_t mark = plugged->board.Requests().size();

    // The fixture's message box handler returns this value as soon as the box is raised, so it has
    // to be set before the click.
    messageAnswer = IDYES;
    env.advance(600);
    env.click(View()->m_hWnd, ViewPoint(2388));
    env.pump();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "是否直通所有均衡？");
    EXPECT_EQ(asked[0].type, UINT{MB_YESNO});
    for (int c : {0, 1})
        for (int i = 0; i < COutputDlg::kBands; ++i) EXPECT_TRUE(Band(c, i).IsBypassed()) << c << "/" << i;
    EXPECT_TRUE(View()->IsBypassAllChecked());
    EXPECT_TRUE(Panel().m_bypassButtons[3].GetCheck());

    // Expected: the group muted, each member muted, its block, unmuted, then the group unmuted.
    Bytes block[2];
    // A bypassed channel goes out as its old image with the output-on byte at 0 and each gain
    // field at 600, low byte first: 88, then 2. Frequency, Q and the crossovers stay as they were.
    for (int c : {0, 1}) {
        block[c] = before[c];
        block[c][kOutputOnByte] = 0;
        for (int i = 0; i < COutputDlg::kBands; ++i) {
            block[c][i * 8 + kBandGainOffset] = 600 & 0xFF;
            block[c][i * 8 + kBandGainOffset + 1] = 600 >> 8;
        }
    }
    // Ten frames: both main units with output off, then for each channel its main unit, its whole
    // block as unit 0 with link 1, and its main unit again. The main unit after a block still
    // carries 0, so no channel sounds until the last two frames carry 1.
    const std::vector<WriteFrame> expected = {
        {0, kMainUnit, 0, MainUnit(before[0], 0)}, {1, kMainUnit, 0, MainUnit(before[1], 0)},
        {0, kMainUnit, 0, MainUnit(before[0], 0)}, {0, 0, 1, block[0]},
        {0, kMainUnit, 0, MainUnit(before[0], 0)}, {1, kMainUnit, 0, MainUnit(before[1], 0)},
        {1, 0, 1, block[1]},                       {1, kMainUnit, 0, MainUnit(before[1], 0)},
        {0, kMainUnit, 0, MainUnit(before[0], 1)}, {1, kMainUnit, 0, MainUnit(before[1], 1)},
    };
    ASSERT_TRUE(PumpUntil([&] { return WritesFrom(mark).size() >= expected.size(); }));
    const auto requests = plugged->board.Requests();
    std::size_t first = mark;
    while (first < requests.size() && requests[first].type != kWrite) ++first;
    std::vector<WriteFrame> run;
    // Requests are copied here without looking at their type. Anything that came between the
    // writes would take one of the ten slots and make the run differ, which is how the test proves
    // that the sequence is unbroken.
    for (std::size_t i = first; i < requests.size() && run.size() < expected.size(); ++i)
        run.push_back({requests[i].channel, requests[i].unit, requests[i].link, requests[i].data});
    EXPECT_EQ(run, expected);
}

TEST_F(BypassAllTest, TheQuestionFollowsTheLanguageAndARefusalLeavesEverything)
{
    ASSERT_TRUE(Start());
    Link({0, 1});
    Choose(0);
    for (int c : {0, 1}) Band(c, 6).SetGainCode(150);
    Panel().LoadCurrentChannel();
    // The steps share one state, so their order matters. The first two refusals leave the bands
    // active, the third step bypasses them, and the fourth finds the question turned to restoring
    // and refuses it. The fifth restores and the sixth bypasses again. Language 1 asks with Yes
    // and No, language 0 with OK and Cancel, so the confirming answer is IDYES or IDOK
    // accordingly.
    const struct {
        int language;
        int answer;
        int trigger; // 2388 view button, 2299 view trigger, 1976 panel button
        const char* question;
        UINT type;
        bool bypassedAfter;
    } steps[] = {
        {1, IDNO, 2388, "是否直通所有均衡？", MB_YESNO, false},
        {0, IDCANCEL, 2299, "Whether ByPass All EQ?", MB_OKCANCEL, false},
        {0, IDOK, 2299, "Whether ByPass All EQ?", MB_OKCANCEL, true},
        {0, IDCANCEL, 1976, "Whether Restore All EQ?", MB_OKCANCEL, true},
        {1, IDYES, 2388, "是否恢复所有均衡？", MB_YESNO, false},
        {1, IDYES, 1976, "是否直通所有均衡？", MB_YESNO, true},
    };
    for (const auto& s : steps) {
        LanguageFlag = s.language;
        messageAnswer = s.answer;
        // Emptied for each step, so the size check below proves exactly one question per trigger.
        asked.clear();
        if (s.trigger == 2388) {
            env.advance(600);
            env.click(View()->m_hWnd, ViewPoint(2388));
            env.pump();
        } else if (s.trigger == 2299) {
            Command(*View(), 2299, BN_CLICKED);
        } else {
            Command(Panel(), s.trigger, BN_CLICKED);
        }
        ASSERT_EQ(asked.size(), 1u) << s.question;
        EXPECT_EQ(asked[0].text, s.question);
        EXPECT_EQ(asked[0].type, s.type);
        EXPECT_EQ(View()->IsBypassAllChecked(), s.bypassedAfter) << s.question;
        EXPECT_EQ(Panel().m_bypassAllButton.GetCheck(), s.bypassedAfter) << s.question;
        for (int c : {0, 1}) {
            EXPECT_EQ(Band(c, 6).IsBypassed(), s.bypassedAfter) << s.question << " channel " << c;
            // While bypassed, a band reports the flat code instead of its own. The fifth step
            // shows that the 150 was kept underneath, since restoring brings it back.
            EXPECT_EQ(Band(c, 6).GetGainCode(), s.bypassedAfter ? kFlatBandGainCode : 150) << s.question;
        }
        EXPECT_EQ(Panel().m_bypassButtons[6].GetCheck(), s.bypassedAfter) << s.question;
    }
}

TEST_F(BypassAllTest, RestoringAChannelWhoseBandsAreAllFlatAsksNothing)
{
    ASSERT_TRUE(Start());
    Choose(0);
    // A band at code 200 counts as bypassed, so flattening all of them makes the channel fully
    // bypassed without any bypass command. There is no other gain to bring back.
    for (int i = 0; i < COutputDlg::kBands; ++i) Band(0, i).SetGainCode(kFlatBandGainCode);
    Panel().LoadCurrentChannel();
    // The view's check is set by hand so that the click on the panel's button means restore rather
    // than bypass.
    View()->SetBypassAllCheck(TRUE);
    Command(Panel(), COutputDlg::kBypassAllButton, BN_CLICKED);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(View()->IsBypassAllChecked());
    EXPECT_TRUE(Out(0).IsAllBandsBypassed());
}

}  // namespace
