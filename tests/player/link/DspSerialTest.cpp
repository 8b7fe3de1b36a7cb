// The DSP link against the simulated board on a pseudo-terminal. The test drives the poll step itself: one
// tick sends a request, the board answers, the next tick reads the answer.

#include "DSPSerial.h"
#include "EventPump.h"
#include "LinkTestDoubles.h"
#include "QtSerialLine.h"
#include "SimulatedDsp.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirrun;
using testsupport::Bytes;
using testsupport::DspRequest;
using testsupport::SimulatedDsp;

namespace {

struct QtReady {
    QtReady()
    {
        testsupport::ensureCoreApplication();
        registerLinkRecords();
    }
};

class DspLink : public ::testing::Test {
protected:
    DspLink()
    {
        auto l = std::make_unique<QtSerialLine>();
        auto t = std::make_unique<ManualPollTimer>();
        line = l.get();
        timer = t.get();
        dsp = std::make_unique<DSPSerial>(std::move(l), std::move(t));
        QObject::connect(dsp.get(), &DSPSerial::DSPDataOk, [this] { ++dataOk; });
        QObject::connect(dsp.get(), &DSPSerial::DSPreadFeilInfo, [this](const PlayFileinfo&) { ++positions; });
    }

    void start() { dsp->SerialInit(QString::fromStdString(pty.slavePath())); }

    // One request and its answer.
    DspRequest exchange()
    {
        dsp->runtimeout();
        const std::optional<DspRequest> request = board.serveOne();
        EXPECT_TRUE(request.has_value()) << "no request went out";
        if (!request)
            return {};
        awaitBytes(board.lastReplySize());
        dsp->runtimeout();
        return *request;
    }

    void awaitBytes(std::size_t count)
    {
        if (count > 0)
            EXPECT_TRUE(testsupport::pumpUntil([&] { return line->bytesWaiting() >= qint64(count); }));
    }

    std::vector<std::string> exchangeKeys(int count)
    {
        std::vector<std::string> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back(exchange().key());
        return keys;
    }

    void synchronise()
    {
        start();
        exchangeKeys(4 + board.channelCount);
        ASSERT_TRUE(dsp->isSynchronised());
    }

    QtReady qt;
    testsupport::PtyPair pty;
    SimulatedDsp board{pty};
    QtSerialLine* line = nullptr;
    ManualPollTimer* timer = nullptr;
    std::unique_ptr<DSPSerial> dsp;
    int dataOk = 0;
    int positions = 0;
};

const std::vector<std::string> kFullRead = {"4/90/00", "4/92/00", "4/94/00", "3/00/AB",
                                            "3/01/AB", "3/02/AB", "3/03/AB"};

TEST_F(DspLink, StartupReadsInOrderThenSwitchesToTheFastPoll)
{
    for (std::size_t i = 0; i < board.system.size(); ++i)
        board.system[i] = quint8(0x40 + i);
    board.system[0x30] = 0; // not busy, so the first heartbeat reply starts no re-read
    start();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 50);

    std::vector<std::string> keys = {exchange().key()};
    for (int i = 0; i < 6; ++i)
        keys.push_back(exchange().key());
    EXPECT_EQ(timer->interval(), 50);
    EXPECT_EQ(dataOk, 0);
    keys.push_back(exchange().key()); // the block of the last channel
    EXPECT_EQ(timer->interval(), 20);
    EXPECT_EQ(dataOk, 1);
    EXPECT_TRUE(dsp->isSynchronised());

    std::vector<std::string> expected = {"5/A2/00"};
    expected.insert(expected.end(), kFullRead.begin(), kFullRead.end());
    EXPECT_EQ(keys, expected);
    for (const DspRequest& r : board.requests()) {
        EXPECT_EQ(r.type, 0xB4) << r.key();
        EXPECT_EQ(r.device, 1) << r.key();
        EXPECT_EQ(r.slot, 0) << r.key();
        EXPECT_EQ(r.data, Bytes{0}) << r.key();
    }

    // What the board returned is in the mirror.
    const DspMirror& m = dsp->mirror();
    for (int ch = 0; ch < 4; ++ch) {
        const Bytes block = SimulatedDsp::channelBlock(ch);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), m.outputs[ch].bytes.begin())) << ch;
    }
    EXPECT_TRUE(std::equal(board.system.begin(), board.system.end(), m.system.bytes.begin()));
    EXPECT_EQ(m.sundry.bytes[0], 4);
    EXPECT_EQ(m.sundry.bytes[7], 3);
    EXPECT_EQ(positions, 1);
    EXPECT_EQ(m.playFile.minute, 3);
    EXPECT_EQ(m.playFile.idText(), QStringLiteral("1234-ABCD"));
    EXPECT_EQ(m.playFile.pathText(), QStringLiteral("/run/media/sda1/Music/song.mp3"));

    EXPECT_EQ(exchangeKeys(3), std::vector<std::string>(3, "4/25/00"));
}

TEST_F(DspLink, HeartbeatCarriesThePlayerStateAndBringsBackTheDspState)
{
    synchronise();
    Heartbeat h;
    h.playmode = 2;
    h.track = 0x01020304;
    h.tracks = 0x0A0B0C0D;
    h.position = 61;
    h.length = 300;
    dsp->setHeartbeat(h);
    board.queueHeartbeat(SimulatedDsp::heartbeatReply(5, 0x30, 1, 0, 0, 0, 0x44, 9));
    int systems = 0;
    TftdataBuf tft;
    QObject::connect(dsp.get(), &DSPSerial::setsystemconfig, [&](const System&) { ++systems; });
    QObject::connect(dsp.get(), &DSPSerial::sendTftDataBuf, [&](const TftdataBuf& t) { tft = t; });

    const DspRequest r = exchange();
    EXPECT_EQ(r.type, 0xB4);
    EXPECT_EQ(r.key(), "4/25/00");
    EXPECT_EQ(r.data,
              (Bytes{0x00, 0x02, 0x01, 0x02, 0x03, 0x04, 0x0A, 0x0B, 0x0C, 0x0D, 0x00, 0x00, 0x00, 0x3D, 0x00, 0x00,
                     0x01, 0x2C}));

    const auto& sys = dsp->mirror().system.bytes;
    EXPECT_EQ(sys[0], 5);
    EXPECT_EQ(sys[2], 0x30);
    EXPECT_EQ(sys[3], 0);
    EXPECT_EQ(sys[5], 1);
    EXPECT_EQ(sys[0x30], 0);
    EXPECT_EQ(sys[0x31], 0x44);
    EXPECT_EQ(systems, 1);
    for (std::size_t i = 0; i < tft.bytes.size(); ++i)
        EXPECT_EQ(tft.bytes[i], quint8(9 + 8 + i)) << i;
    EXPECT_EQ(dsp->mirror().tft.bytes, tft.bytes);
}

TEST_F(DspLink, QueuedWritesGoOutInOrderWithTheirLatestMirrorData)
{
    synchronise();
    DspMirror& m = dsp->mirror();
    for (int i = 0; i < 8; ++i) {
        m.outputs[1].bytes[16 + i] = quint8(1 + i);
        m.system.bytes[0x20 + i] = quint8(0xC0 + i);
    }
    m.btCommand = 0x5A;
    m.control.bytes = {7, 8, 9, 9, 9, 9, 9, 9};
    m.playFile.minute = 42;
    ASSERT_TRUE(dsp->queueOutputWrite(1, 2));
    ASSERT_TRUE(dsp->queueSystemWrite(0x96));
    ASSERT_TRUE(dsp->queueSystemWrite(0x93));
    ASSERT_TRUE(dsp->queueSystemWrite(0x99));
    ASSERT_TRUE(dsp->queueResumeMinute());
    m.system.bytes[0x27] = 0xEE; // changed after queueing: the write carries the new value

    struct Expect {
        std::string key;
        Bytes data;
    };
    const Expect expected[] = {
        {"3/01/02", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"4/96/00", {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xEE}},
        {"4/93/00", {0x5A}},
        {"4/99/00", {7, 8}},
        {"5/A3/00", {42}},
    };
    for (const Expect& e : expected) {
        const DspRequest r = exchange();
        EXPECT_EQ(r.key(), e.key);
        EXPECT_EQ(r.type, 0xB3) << e.key;
        EXPECT_EQ(r.device, 1) << e.key;
        EXPECT_EQ(r.slot, 0) << e.key;
        EXPECT_EQ(r.data, e.data) << e.key;
    }
    EXPECT_TRUE(dsp->queue().isEmpty());
    EXPECT_EQ(exchange().key(), "4/25/00");
}

TEST_F(DspLink, SixIdenticalOutputWritesQueueFive)
{
    synchronise();
    std::vector<bool> taken;
    for (int i = 0; i < 6; ++i)
        taken.push_back(dsp->queueOutputWrite(0, 5));
    EXPECT_EQ(taken, (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_TRUE(dsp->queueOutputWrite(0, 6)); // another unit is not a duplicate
    EXPECT_EQ(dsp->queue().size(), 6);

    dsp->mirror().outputs[0].bytes[40] = 0x77;
    EXPECT_EQ(exchangeKeys(7),
              (std::vector<std::string>{"3/00/05", "3/00/05", "3/00/05", "3/00/05", "3/00/05", "3/00/06", "4/25/00"}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(board.requests()[board.requests().size() - 7 + i].data[0], 0x77);
}

TEST_F(DspLink, FloodOfIdenticalSystemWritesQueuesFive)
{
    synchronise();
    int taken = 0;
    for (int i = 0; i < 1000; ++i)
        taken += dsp->queueSystemWrite(0x90) ? 1 : 0;
    EXPECT_EQ(taken, 5);
    EXPECT_TRUE(dsp->queueSystemWrite(0x95)); // another part is not a duplicate
    EXPECT_EQ(dsp->queue().size(), 6);
}

TEST_F(DspLink, UnansweredRequestIsAbandonedAfter301EmptyTicks)
{
    start();
    board.silence(1);
    dsp->runtimeout();
    ASSERT_EQ(board.serveOne()->key(), "5/A2/00");
    for (int i = 0; i < 300; ++i)
        dsp->runtimeout();
    EXPECT_TRUE(dsp->isOutstanding());
    EXPECT_EQ(dsp->emptyTicks(), 300);
    dsp->runtimeout();
    EXPECT_FALSE(dsp->isOutstanding());
    EXPECT_EQ(dsp->emptyTicks(), 0);
    // The unfinished start-up step is asked again.
    EXPECT_EQ(exchange().key(), "5/A2/00");
    EXPECT_EQ(positions, 1);

    // A queued write that goes unanswered is lost.
    exchangeKeys(7);
    ASSERT_TRUE(dsp->isSynchronised());
    ASSERT_TRUE(dsp->queueSystemWrite(0x90));
    board.silence(1);
    dsp->runtimeout();
    ASSERT_EQ(board.serveOne()->key(), "4/90/00");
    for (int i = 0; i < 301; ++i)
        dsp->runtimeout();
    EXPECT_EQ(exchange().key(), "4/25/00");
}

TEST_F(DspLink, FallingBusyIndicatorRereadsAllButTheSavedPosition)
{
    synchronise();
    board.queueHeartbeat(SimulatedDsp::heartbeatReply(5, 20, 1, 1, 0, 0, 0, 0));
    EXPECT_EQ(exchange().key(), "4/25/00");
    EXPECT_TRUE(dsp->isSynchronised());
    EXPECT_EQ(dsp->mirror().system.bytes[0x30], 1);

    board.queueHeartbeat(SimulatedDsp::heartbeatReply(5, 20, 1, 0, 0, 0, 0, 0));
    EXPECT_EQ(exchange().key(), "4/25/00");
    EXPECT_FALSE(dsp->isSynchronised());
    EXPECT_EQ(timer->interval(), 20);

    std::vector<std::string> expected = kFullRead;
    expected.push_back("4/25/00");
    EXPECT_EQ(exchangeKeys(8), expected);
    EXPECT_EQ(dataOk, 2);
    EXPECT_EQ(positions, 1);
}

TEST_F(DspLink, SplitReplyEndsTheWaitAndIsCompletedByTheNextRead)
{
    start();
    board.splitNextReply(10);
    EXPECT_EQ(exchange().key(), "5/A2/00");
    EXPECT_FALSE(dsp->isOutstanding());
    EXPECT_EQ(positions, 0);

    // The step is still open, so it goes out again before the rest of the first reply is read.
    dsp->runtimeout();
    board.writeHeld();
    ASSERT_EQ(board.serveOne()->key(), "5/A2/00");
    awaitBytes(2 * board.lastReplySize() - 10); // the held rest, then the whole second reply
    dsp->runtimeout();
    EXPECT_EQ(positions, 2);
    EXPECT_EQ(exchange().key(), "4/90/00");
}

TEST_F(DspLink, DefaultLinkPollsOnItsOwnTimer)
{
    board.channelCount = 1;
    DSPSerial own;
    int ok = 0;
    QObject::connect(&own, &DSPSerial::DSPDataOk, [&] { ++ok; });
    own.SerialInit(QString::fromStdString(pty.slavePath()));
    EXPECT_TRUE(testsupport::pumpUntil([&] {
        board.serveOne(std::chrono::milliseconds(0));
        return ok == 1 && board.requests().size() >= 6;
    }));
    ASSERT_GE(board.requests().size(), 6u);
    EXPECT_EQ(board.requests()[4].key(), "3/00/AB");
    EXPECT_EQ(board.requests()[5].key(), "4/25/00");
}

TEST_F(DspLink, EmptyPathLeavesTheLinkSilent)
{
    auto t = std::make_unique<ManualPollTimer>();
    ManualPollTimer* poll = t.get();
    DSPSerial missing(std::make_unique<QtSerialLine>(), std::move(t));
    missing.SerialInit(QString());
    EXPECT_FALSE(poll->isActive());
    missing.runtimeout(); // a tick on a closed port writes nowhere and does not fail
    missing.runtimeout();
    EXPECT_FALSE(missing.isSynchronised());
}

// The board's device appears only after the daemon has started (a link in the test's folder, as a udev name
// would be on the board): the link polls meanwhile, tries the path once a second, and reads the DSP once it
// opens.
TEST_F(DspLink, PortThatAppearsAfterTheStartIsOpenedAndTheDspRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ttyDSP"));
    dsp->SerialInit(path);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 50);
    EXPECT_TRUE(dsp->portLost());
    for (int i = 0; i < 3 * 20; ++i) // three seconds of 50 ms ticks with no device
        dsp->runtimeout();
    EXPECT_TRUE(dsp->portLost());
    EXPECT_FALSE(line->isOpen());
    EXPECT_FALSE(board.serveOne(std::chrono::milliseconds(0)).has_value()) << "a request went nowhere";

    ASSERT_TRUE(QFile::link(QString::fromStdString(pty.slavePath()), path));
    int ticks = 0;
    while (dsp->portLost() && ticks < 20) {
        dsp->runtimeout();
        ++ticks;
    }
    EXPECT_FALSE(dsp->portLost()) << "not opened within a second of ticks";
    std::vector<std::string> keys = {exchange().key()};
    for (const std::string& key : exchangeKeys(int(kFullRead.size())))
        keys.push_back(key);
    std::vector<std::string> expected = {"5/A2/00"};
    expected.insert(expected.end(), kFullRead.begin(), kFullRead.end());
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(dsp->isSynchronised());
}

} // namespace

// The DSP's end hangs up and comes back at the same path (a link in the test's folder, as a udev name
// would be on the board).
TEST(DspLinkHangUp, PortIsClosedReopenedOnceASecondAndTheDspIsReadAgainWithNothingQueuedLost)
{
    QtReady qt;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ttyDSP"));
    auto pty = std::make_unique<testsupport::PtyPair>();
    auto board = std::make_unique<SimulatedDsp>(*pty);
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty->slavePath()), path));

    auto l = std::make_unique<QtSerialLine>();
    auto t = std::make_unique<ManualPollTimer>();
    QtSerialLine* line = l.get();
    ManualPollTimer* timer = t.get();
    DSPSerial dsp(std::move(l), std::move(t));
    dsp.SerialInit(path);
    auto exchange = [&] {
        dsp.runtimeout();
        const std::optional<DspRequest> request = board->serveOne();
        if (!request)
            return std::string("(none)");
        const std::size_t size = board->lastReplySize();
        EXPECT_TRUE(testsupport::pumpUntil([&] { return line->bytesWaiting() >= qint64(size); }));
        dsp.runtimeout();
        return request->key();
    };
    for (int i = 0; i < 4 + board->channelCount; ++i)
        exchange();
    ASSERT_TRUE(dsp.isSynchronised());
    ASSERT_EQ(timer->interval(), 20);

    // A heartbeat goes out, then the far end hangs up before it answers and its name goes, as when an
    // adapter is pulled. The link goes first: a link left pointing at the closed pty would lead the
    // reopening to whatever program gets that pty number next.
    dsp.runtimeout();
    ASSERT_TRUE(QFile::remove(path));
    board.reset();
    pty.reset();
    EXPECT_TRUE(testsupport::pumpUntil([&] {
        dsp.runtimeout();
        return dsp.portLost();
    })) << "the hang-up was not noticed";
    EXPECT_FALSE(line->isOpen());

    // A write queued while the port is closed waits; the tick takes nothing from the queue.
    ASSERT_TRUE(dsp.queueOutputWrite(1, 2));
    for (int i = 0; i < 3 * 50; ++i) // three seconds of 20 ms ticks with the device away
        dsp.runtimeout();
    EXPECT_TRUE(dsp.portLost());
    EXPECT_EQ(dsp.queue().size(), 1);

    // The device is back at the same path: within a second of ticks the port is open again.
    pty = std::make_unique<testsupport::PtyPair>();
    board = std::make_unique<SimulatedDsp>(*pty);
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty->slavePath()), path));
    int ticks = 0;
    while (dsp.portLost() && ticks < 50) {
        dsp.runtimeout();
        ++ticks;
    }
    EXPECT_FALSE(dsp.portLost());
    EXPECT_EQ(ticks, 50);
    EXPECT_EQ(dsp.queue().size(), 1);

    // The DSP is read again (not the saved position), then the queued write goes out, then heartbeats.
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < kFullRead.size() + 2; ++i)
        keys.push_back(exchange());
    std::vector<std::string> expected = kFullRead;
    expected.push_back("3/01/02");
    expected.push_back("4/25/00");
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(dsp.isSynchronised());
}
