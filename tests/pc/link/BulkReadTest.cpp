// Whole batches read from the simulated board through the parser, as the connection's read-all and
// the preset read-back issue them: the image ends up holding the board's memory, and the owner gets
// the progress and end notifications in order.

#include "LinkMessages.h"
#include "LinkTestSupport.h"

#include <string>

namespace linktest {
namespace {

// Queues read requests on the channel, lets the simulated board answer them one exchange at a
// time, then compares the global image with the board's memory byte for byte. Both tests follow
// the same order: queue everything, drain with RunAll, check the data, and only then take the
// posted messages and check their order.
class BulkRead : public LinkTest {
protected:
    void RunAll(UsbDspBoard& board)
    {
        // The bound of 1000 ends the loop if the queue never empties. A failed ASSERT leaves only
        // this helper, so the calling test still runs its own checks.
        for (int guard = 0; channel.GetCount() > 0 && guard < 1000; ++guard)
            ASSERT_EQ(Exchange(board), 1) << "exchange " << guard;
    }
    static Bytes Slice(const void* place, std::size_t n)
    {
        const auto* p = static_cast<const BYTE*>(place);
        return Bytes(p, p + n);
    }
};

TEST_F(BulkRead, ConnectReadAll)
{
    UsbDspBoard board;
    channel.AddFrame(BuildSystemRequest(136, 0, 0));
    int count = 0;
    for (int item : {144, 145, 149, 150, 151})
        Queue(BuildSystemRequest(item, 0, 0), count++);
    for (int slot = 1; slot <= 6; ++slot)
        Queue(BuildSystemRequest(134, slot, 0), count++);
    for (int c = 0; c < 12; ++c) {
        // Indices 0 to 4 went to the system items and 5 to 10 to the slots, so outputs take 11 to
        // 22. The last one carries the end mark and leaves count at its own index, 22.
        CSendData* f = Queue(BuildBlockRequest(0, 3, c, TRUE, TRUE), count);
        if (c == 11)
            f->SetReadEnd(1);
        else
            ++count;
    }
    EXPECT_EQ(count, 22);
    RunAll(board);

    EXPECT_EQ(std::string(DeviceIdentity, 17), "DSP-KORV-31EQ-V2.");
    EXPECT_EQ(Slice(SystemBlock, 24), board.Memory(UsbDspBoard::System));
    EXPECT_EQ(Slice(AuxSettingsBlock, 24), board.Memory(UsbDspBoard::Aux));
    // Twelve letters and digits, the slot digit, two spaces and the terminating zero make up the
    // 16 bytes compared.
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(std::string(StoredPresets[slot - 1].name, 16), "BoardPreset0" + std::to_string(slot) + "  " + std::string(1, '\0'));
    EXPECT_EQ(std::string(StoredPresets[6].name, 15), std::string(15, ' ')) << "slot 7 was not read";
    // Output records lie 296 bytes apart from offset 408, so output 2 starts at 408 + 592 = 1000.
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(Slice(&CurrentPreset.outputs[c], 296), board.PresetBytes(0, 408 + 296 * c, 296)) << "output " << c;

    const std::vector<Posted> posted = TakePosted();
    std::vector<WPARAM> progress;
    int names = 0;
    for (const Posted& p : posted) {
        if (p.message == WM_BUSY_PROGRESS)
            progress.push_back(p.wParam);
        names += p.message == WM_PRESET_NAME_RECEIVED;
    }
    std::vector<WPARAM> want;
    for (WPARAM i = 1; i <= 22; ++i)
        want.push_back(i);
    EXPECT_EQ(progress, want) << "index 0 reports no progress";
    EXPECT_EQ(names, 6);
    // Guards front() and end() - 3 below, which would be invalid on a shorter list.
    ASSERT_GE(posted.size(), 4u);
    EXPECT_EQ(posted.front(), (Posted{WM_IDENTITY_RECEIVED, 0, 0}));
    EXPECT_EQ(std::vector<Posted>(posted.end() - 3, posted.end()),
              (std::vector<Posted>{{WM_BUSY_PROGRESS, 22, 0}, {WM_TRANSFER_DONE, 0, 0}, {WM_ALL_DATA_RECEIVED, 0, 0}}));
}

TEST_F(BulkRead, StoredPresetsInputsAndEffectPresets)
{
    UsbDspBoard board;
    int count = 0;
    for (int slot = 1; slot <= 6; ++slot) {
        Queue(BuildBlockRequest(slot, 2, kMusicInputIndex, FALSE, TRUE), ++count);
        for (int c = 0; c < 12; ++c)
            Queue(BuildBlockRequest(slot, 3, c, FALSE, TRUE), ++count);
    }
    channel.AddFrame(BuildBlockRequest(0, 1, kMicInputIndex, TRUE, TRUE));
    for (int slot = 21; slot <= 40; ++slot)
        channel.AddFrame(BuildBlockRequest(slot, 10, 0, FALSE, TRUE));
    // Copied before the exchanges, to prove later that reading stored slots leaves the working
    // preset's outputs untouched.
    const Bytes workingOutputs = Slice(&CurrentPreset.outputs, sizeof CurrentPreset.outputs);
    RunAll(board);

    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(Slice(&StoredPresets[slot - 1].music, 112), board.PresetBytes(slot, 296, 112)) << slot;
        EXPECT_EQ(Slice(&StoredPresets[slot - 1].outputs, 296 * 12), board.PresetBytes(slot, 408, 296 * 12)) << slot;
    }
    EXPECT_EQ(Slice(&CurrentPreset.outputs, sizeof CurrentPreset.outputs), workingOutputs);
    EXPECT_EQ(Slice(&CurrentPreset.mic, 112), board.PresetBytes(0, 184, 112));
    for (int slot = 21; slot <= 40; ++slot) {
        // Slot 21 maps to the first effect block. The effect data starts 16 bytes into it.
        const Bytes effect = board.Memory(UsbDspBoard::EffectPreset21 + slot - 21);
        EXPECT_EQ(Slice(&EffectPresets[slot - 21].effect, 96), Bytes(effect.begin() + 16, effect.begin() + 16 + 96)) << slot;
    }

    std::vector<Posted> ends;
    for (const Posted& p : TakePosted())
        if (p.message != WM_BUSY_PROGRESS)
            ends.push_back(p);
    // Each notice carries the last slot number of its batch, 6 and 40, not a count of slots read.
    EXPECT_EQ(ends, (std::vector<Posted>{{WM_ALL_PRESETS_RECEIVED, 6, 0}, {WM_EFFECT_PRESETS_RECEIVED, 40, 0}}));
}

} // namespace
} // namespace linktest
