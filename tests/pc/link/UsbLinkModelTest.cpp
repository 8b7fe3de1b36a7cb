// The USB link with the real model root: the connect's read-all lands in the model, changes the
// load must make (the crossover limits of channels 0..5) are the only differences to the board,
// nothing is sent back after the read, and a setter's change reaches the board through the poller.

#include "KTV_Data.h"
#include "ModelLink.h"
#include "UsbLinkFixture.h"

namespace linktest {
namespace {

class UsbLinkWithModel : public UsbLinkTest {
protected:
    LinkModel& ModelForLink() override
    {
        root = std::make_unique<CKTV_Data>();
        adapter = std::make_unique<CModelLink>(*root);
        return *adapter;
    }
    void TearDown() override
    {
        link.reset(); // the worker must be gone before the model
    }
    std::unique_ptr<CKTV_Data> root;
    std::unique_ptr<CModelLink> adapter;
};

int Signed16(const Bytes& b, int at)
{
    return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

bool OnlyStatusReads(const std::vector<BoardRequest>& requests, std::size_t from)
{
    for (std::size_t i = from; i < requests.size(); ++i)
        if (!(requests[i].type == UsbDspBoard::kRead && requests[i].block == 4 && requests[i].channel == 3))
            return false;
    return true;
}

TEST_F(UsbLinkWithModel, ReadAllLoadsTheModelAndSendsNothingBack)
{
    backend.Add(kBoardAt3, &plug);
    ConnectAndRead();
    EXPECT_EQ(DataSynced.load(), 1);
    const std::size_t after = board.Requests().size();

    int clamped = 0;
    for (int c = 0; c < 12; ++c) {
        Bytes want = board.PresetBytes(0, 408 + 296 * c, 296);
        if (c < 6) {
            // Unit 32: high-pass frequency at 0..1 held to at most 20000, low-pass at 4..5 to at
            // least 20, both read as signed.
            const int at = 32 * 8;
            if (Signed16(want, at) > 20000) {
                want[at] = 20000 & 0xFF;
                want[at + 1] = 20000 >> 8;
                ++clamped;
            }
            if (Signed16(want, at + 4) < 20) {
                want[at + 4] = 20;
                want[at + 5] = 0;
                ++clamped;
            }
        }
        const auto* image = reinterpret_cast<const BYTE*>(&CurrentPreset.outputs[c]);
        EXPECT_EQ(Bytes(image, image + 296), want) << "output " << c;
    }
    EXPECT_GT(clamped, 0) << "the board's pattern holds crossovers beyond the limits";

    PumpFor(1000);
    EXPECT_TRUE(OnlyStatusReads(board.Requests(), after)) << "the load marked nothing to send";

    // A change made now travels through the poller to the board.
    const std::size_t before = board.Requests().size();
    root->GetOutput(2)->SetDelay(480);
    ASSERT_TRUE(PumpUntil([&] { return !OnlyStatusReads(board.Requests(), before); }));
    PumpFor(100);
    const std::vector<BoardRequest> requests = board.Requests();
    int writes = 0;
    for (std::size_t i = before; i < requests.size(); ++i) {
        if (requests[i].type != UsbDspBoard::kWrite)
            continue;
        ++writes;
        EXPECT_EQ(requests[i].block, 3);
        EXPECT_EQ(requests[i].channel, 2);
        EXPECT_EQ(requests[i].unit, 31);
    }
    EXPECT_EQ(writes, 1);
    const Bytes unit = board.PresetBytes(0, 408 + 296 * 2 + 248, 8);
    EXPECT_EQ(unit[4] | unit[5] << 8, 480) << "delay bytes of unit 31";
    EXPECT_TRUE(failures.empty());
    link->OnConnectButton();
}

} // namespace
} // namespace linktest
