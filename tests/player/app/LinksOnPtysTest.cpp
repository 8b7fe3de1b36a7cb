// Both links of the application object on pseudo-terminals, the simulated DSP board on one and the simulated
// front panel on the other. The test drives the links' poll steps itself: a panel write reaches the DSP, and
// the whole firmware relay runs step by step.

#include "EventPump.h"
#include "LinkTestDoubles.h"
#include "QtSerialLine.h"
#include "SimulatedDsp.h"
#include "SimulatedPanel.h"
#include "appinit.h"

#include <gtest/gtest.h>

using namespace mirrun;
using namespace std::chrono_literals;
using testsupport::Bytes;
using testsupport::DspRequest;
using testsupport::PanelFrame;
using testsupport::SimulatedDsp;

namespace {

class LinksOnPtys : public ::testing::Test {
protected:
    LinksOnPtys()
    {
        testsupport::ensureCoreApplication();
        registerLinkRecords();
        board.channelCount = 1;
        auto pl = std::make_unique<QtSerialLine>();
        auto dl = std::make_unique<QtSerialLine>();
        panelLine = pl.get();
        dspLine = dl.get();
        Settings settings;
        settings.panelPort = QString::fromStdString(panelPty.slavePath());
        settings.dspPort = QString::fromStdString(dspPty.slavePath());
        app = std::make_unique<appinit>(
            settings,
            appinit::Parts{std::make_unique<Serial>(std::move(pl), std::make_unique<ManualPollTimer>()),
                           std::make_unique<DSPSerial>(std::move(dl), std::make_unique<ManualPollTimer>()),
                           std::make_unique<VirtualTimer>(clock),
                           std::make_unique<VirtualTimer>(clock),
                           {}}); // the start-up clock stands still: no media library here
    }

    static void awaitBytes(const QtSerialLine* line, std::size_t count)
    {
        if (count > 0)
            ASSERT_TRUE(testsupport::pumpUntil([&] { return line->bytesWaiting() >= qint64(count); }));
    }

    // One DSP tick that sends, the board's answer, and the tick that reads it.
    DspRequest dspExchange()
    {
        app->dsp().runtimeout();
        const std::optional<DspRequest> request = board.serveOne();
        EXPECT_TRUE(request.has_value()) << "no request went out";
        if (!request)
            return {};
        awaitBytes(dspLine, board.lastReplySize());
        app->dsp().runtimeout();
        return *request;
    }
    // The board sends a frame of its own accord (as its answer to whatever is outstanding); a tick reads it.
    void dspSends(std::uint8_t command, const Bytes& data)
    {
        const Bytes frame = SimulatedDsp::frame(0x66, 1, 4, command, 0, data);
        board.send(frame);
        awaitBytes(dspLine, frame.size());
        app->dsp().runtimeout();
    }
    // The board answers the request the link has just sent outside its tick; a tick reads the answer.
    DspRequest dspServes()
    {
        const std::optional<DspRequest> request = board.serveOne();
        EXPECT_TRUE(request.has_value());
        if (!request)
            return {};
        awaitBytes(dspLine, board.lastReplySize());
        app->dsp().runtimeout();
        return *request;
    }

    // The panel sends a frame; one poll of the panel link handles it.
    void panelSends(const Bytes& frame)
    {
        frontPanel.send(frame);
        awaitBytes(panelLine, frame.size());
        app->panel().readtimeout();
    }
    void panelWrites(std::uint8_t group, std::uint8_t command, std::uint8_t sub, const Bytes& data)
    {
        panelSends(testsupport::panelFrame(0xB3, group, command, sub, data));
    }
    PanelFrame panelReceives()
    {
        const std::optional<PanelFrame> f = frontPanel.receive();
        EXPECT_TRUE(f.has_value()) << "nothing reached the panel";
        if (!f)
            return {};
        EXPECT_TRUE(f->sound) << f->key();
        return *f;
    }

    void synchronise()
    {
        for (int i = 0; i < 4 + board.channelCount; ++i)
            dspExchange();
        ASSERT_TRUE(app->dsp().isSynchronised());
        ASSERT_TRUE(app->panel().dspDataComplete());
    }

    testsupport::PtyPair panelPty;
    testsupport::PtyPair dspPty;
    SimulatedDsp board{dspPty};
    testsupport::SimulatedPanel frontPanel{panelPty};
    QtSerialLine* panelLine = nullptr;
    QtSerialLine* dspLine = nullptr;
    VirtualClock clock;
    std::unique_ptr<appinit> app;
};

TEST_F(LinksOnPtys, PanelWritesReachTheDsp)
{
    synchronise();
    const Bytes unit = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    panelWrites(3, 0, 5, unit);
    EXPECT_EQ(panelReceives().type, 0x64);
    Bytes system = {5, 0, 0x1C, 0, 0, 1, 0x0A, 0x0B, 0x0C};
    panelWrites(4, 0x90, 0, system);
    const PanelFrame ack = panelReceives();
    EXPECT_EQ(ack.type, 0x64);
    EXPECT_EQ(ack.command, 0x90);

    DspRequest r = dspExchange();
    EXPECT_EQ(r.key(), "3/00/05");
    EXPECT_EQ(r.type, 0xB3);
    EXPECT_EQ(r.data, unit);
    r = dspExchange();
    EXPECT_EQ(r.key(), "4/90/00");
    EXPECT_EQ(r.type, 0xB3);
    system.resize(8);
    EXPECT_EQ(r.data, system);
    EXPECT_EQ(dspExchange().key(), "4/25/00"); // then heartbeats again
}

TEST_F(LinksOnPtys, FirmwareRelayStepByStep)
{
    synchronise();

    // 1: the DSP answers a heartbeat with 0xE0; the link enters relay mode and the panel gets 0xE0.
    board.silence(1);
    app->dsp().runtimeout();
    ASSERT_EQ(board.serveOne()->key(), "4/25/00");
    dspSends(0xE0, {0});
    EXPECT_TRUE(app->dsp().relayMode());
    PanelFrame f = panelReceives();
    EXPECT_EQ(f.key(), "66 4/E0");
    EXPECT_EQ(f.data.size(), 1u);

    // 2: the panel's 0xE5 goes to the DSP as a write; the panel's write is acknowledged with command 0xFF.
    panelWrites(4, 0xE5, 0, {0});
    DspRequest r = dspServes();
    EXPECT_EQ(r.key(), "4/E5/00");
    EXPECT_EQ(r.type, 0xB3);
    EXPECT_EQ(r.data.size(), 1u);
    f = panelReceives();
    EXPECT_EQ(f.key(), "64 4/FF");
    EXPECT_TRUE(f.data.empty());

    // 3 and 4: start.
    dspSends(0xE1, {0});
    EXPECT_EQ(panelReceives().key(), "66 4/E1");
    panelWrites(4, 0xE6, 0, {0});
    EXPECT_EQ(dspServes().key(), "4/E6/00");
    EXPECT_EQ(panelReceives().key(), "64 4/FF");

    // A panel write during the relay waits in the queue; the ticks only read.
    panelWrites(4, 0x95, 0, {0x42});
    EXPECT_EQ(panelReceives().type, 0x64);
    for (int i = 0; i < 3; ++i)
        app->dsp().runtimeout();
    EXPECT_FALSE(board.serveOne(200ms).has_value());
    EXPECT_EQ(app->dsp().queue().size(), 1);

    // 5 and 6, for every packet: 48 bytes passed on unchanged.
    for (int packet = 0; packet < 3; ++packet) {
        Bytes data(48);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = std::uint8_t(packet * 48 + i);
        dspSends(0xE2, data);
        f = panelReceives();
        EXPECT_EQ(f.key(), "66 4/E2");
        EXPECT_EQ(f.data, data);
        panelWrites(4, 0xE7, 0, {0});
        EXPECT_EQ(dspServes().key(), "4/E7/00");
        EXPECT_EQ(panelReceives().key(), "64 4/FF");
    }

    // 7 and 8: the end; the link leaves relay mode once 0xE8 has gone to the DSP.
    dspSends(0xE3, {0});
    EXPECT_EQ(panelReceives().key(), "66 4/E3");
    panelWrites(4, 0xE8, 0, {0});
    EXPECT_FALSE(app->dsp().relayMode());
    EXPECT_EQ(dspServes().key(), "4/E8/00");
    EXPECT_EQ(panelReceives().key(), "64 4/FF");

    // Then the waiting write goes out, and heartbeats follow.
    r = dspExchange();
    EXPECT_EQ(r.key(), "4/95/00");
    EXPECT_EQ(r.data[0], 0x42);
    EXPECT_EQ(dspExchange().key(), "4/25/00");
}

} // namespace
