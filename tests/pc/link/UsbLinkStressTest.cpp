// Producers on several threads append frames while the link worker sends them to the board: each
// appends under SendLock, one more hands its frames to the worker through the change poller. Every
// frame reaches the board exactly once and in its producer's order. Run it under ThreadSanitizer
// with scripts/tsan-link.sh.

#include "UsbLinkFixture.h"

#include <thread>

namespace linktest {
namespace {

constexpr int kProducers = 4;
constexpr int kFramesEach = 120;
constexpr int kPollerProducer = kProducers; // the producer whose frames go through the poller

CSendData* TaggedFrame(int producer, int sequence)
{
    CSendData* f = NewFrame(FrameType::Write, 0, BlockType::Output, producer, sequence % 31, 0, 8);
    BYTE* d = FrameData(f);
    d[0] = static_cast<BYTE>(producer);
    d[1] = static_cast<BYTE>(sequence & 0xFF);
    d[2] = static_cast<BYTE>(sequence >> 8);
    d[3] = 0x5A;
    FinishFrame(f->GetBuffer(), f->GetLength());
    return f;
}

TEST_F(UsbLinkTest, ProducersAgainstTheWorkerLoseNothingAndSendNothingTwice)
{
    backend.Add(kBoardAt3, &plug);
    ConnectAndRead();

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([this, p] {
            for (int s = 0; s < kFramesEach; ++s) {
                CSingleLock lock(&SendLock, TRUE);
                channel.AddFrame(TaggedFrame(p, s));
                if (s % 7 == 0)
                    std::this_thread::yield();
            }
        });
    producers.emplace_back([this] {
        for (int s = 0; s < kFramesEach; ++s)
            model.PushChange(TaggedFrame(kPollerProducer, s));
    });

    auto tagged = [this] {
        std::vector<std::vector<int>> seen(kProducers + 1);
        for (const BoardRequest& r : board.Requests())
            if (r.type == UsbDspBoard::kWrite && r.data.size() == 8 && r.data[3] == 0x5A && r.data[0] <= kProducers)
                seen[r.data[0]].push_back(r.data[1] | r.data[2] << 8);
        return seen;
    };
    auto total = [&] {
        int n = 0;
        for (const auto& s : tagged())
            n += static_cast<int>(s.size());
        return n;
    };
    const bool allThere = PumpUntil([&] { return total() >= (kProducers + 1) * kFramesEach; }, 600000);
    for (std::thread& t : producers)
        t.join();
    EXPECT_TRUE(allThere);
    PumpFor(100);

    std::vector<int> want(kFramesEach);
    for (int s = 0; s < kFramesEach; ++s)
        want[s] = s;
    const auto seen = tagged();
    for (int p = 0; p <= kProducers; ++p)
        EXPECT_EQ(seen[p], want) << "producer " << p;
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(link->IsConnected());
    link->OnConnectButton();
}

} // namespace
} // namespace linktest
