// The DSP link's handling of replies and its requests, on a stand-in line: bounded copies, short replies,
// long resume positions, the system-write rule, operation codes and recovery from a port error.

#include "DSPSerial.h"
#include "LinkTestDoubles.h"
#include "SimulatedDsp.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mirrun;
using testsupport::Bytes;
using testsupport::SimulatedDsp;

namespace {

// Frames one reply the way the DSP would send it. The default type 0x66 carries data; tests pass
// 0x64 where they want an acknowledgement, which ends a wait but is not taken as data.
QByteArray reply(quint8 group, quint8 command, const Bytes& data, quint8 type = 0x66, quint8 sub = 0)
{
    const Bytes frame = SimulatedDsp::frame(type, 1, group, command, sub, data);
    return QByteArray(reinterpret_cast<const char*>(frame.data()), int(frame.size()));
}

// A request as it went out, decoded here from its bytes.
struct Sent {
    quint8 type, group, command, sub;
    std::size_t length;
    Bytes data;
};

// Reads fixed positions without asking the link's own code, so a mistake in how the link builds
// its frames cannot cancel itself out here. The raw bytes must hold the 14 leading bytes and the
// whole stated length, as no size is checked.
Sent decode(const QByteArray& raw)
{
    const auto* b = reinterpret_cast<const quint8*>(raw.constData());
    // The length is low byte first, and the shift binds tighter than the OR: bytes 0x14 0x02 give
    // 0x14 | 0x200 = 532.
    Sent s{b[4], b[7], b[8], b[9], std::size_t(b[12] | b[13] << 8), {}};
    s.data.assign(b + 14, b + 14 + s.length);
    return s;
}

// Each test gets its own link on a fake line and a poll timer that does not run by itself: time
// passes only when a test calls runtimeout(), so every tick can be checked on its own.
class DspReplies : public ::testing::Test {
protected:
    DspReplies()
    {
        auto l = std::make_unique<FakeSerialLine>();
        // The raw pointer has to be taken before the move hands ownership to the link. It stays
        // usable for as long as dsp holds the line.
        line = l.get();
        dsp = std::make_unique<DSPSerial>(std::move(l), std::make_unique<ManualPollTimer>());
        dsp->SerialInit(QStringLiteral("fake"));
    }

    // Every start-up reply, for a board with one channel.
    void synchronise()
    {
        // The replies are handed straight to the handler, with no request sent first. Four zero
        // bytes are the shortest whole saved position: minute, empty identifier and a two-byte
        // path length of 0.
        dsp->DspContrDataProcessing(reply(5, 0xA2, {0, 0, 0, 0}));
        dsp->DspContrDataProcessing(reply(4, 0x90, Bytes(24, 0)));
        dsp->DspContrDataProcessing(reply(4, 0x92, Bytes(32, 0)));
        // The first byte is the channel count. With 1, output block 0 below is the only block
        // needed to complete start-up.
        dsp->DspContrDataProcessing(reply(4, 0x94, {1, 0, 0, 0, 0, 0, 0, 0}));
        dsp->DspContrDataProcessing(reply(3, 0, Bytes(296, 0), 0x66, 0xAB));
        // A failed ASSERT leaves only this helper, so the calling test would still run on.
        ASSERT_TRUE(dsp->isSynchronised());
    }

    // The next request the tick sends; the previous one counts as answered.
    Sent nextRequest()
    {
        // An unanswered request would keep the tick from sending, so an acknowledgement is put on
        // the line and one tick is spent reading it. That tick only ends the wait; the request
        // goes out on the next one.
        if (dsp->isOutstanding()) {
            line->incoming.append(reply(4, 0x00, {}, 0x64));
            dsp->runtimeout();
        }
        const int before = line->written.size();
        dsp->runtimeout();
        // ASSERT cannot be used in a function that returns a value. If nothing was sent, this
        // reports it and the decoded request is then an older one.
        EXPECT_EQ(line->written.size(), before + 1);
        return decode(line->written.last());
    }

    void heartbeat(const Bytes& data) { dsp->DspContrDataProcessing(reply(4, 0x25, data)); }

    FakeSerialLine* line = nullptr;
    std::unique_ptr<DSPSerial> dsp;
};

TEST_F(DspReplies, CopiesAreBoundedByTheirTargets)
{
    int blocks = 0;
    int facts = 0;
    int tfts = 0;
    QObject::connect(dsp.get(), &DSPSerial::setOuputData, [&](const output&, quint8) { ++blocks; });
    QObject::connect(dsp.get(), &DSPSerial::DSPSundryData, [&](const McuSundry&) { ++facts; });
    QObject::connect(dsp.get(), &DSPSerial::sendTftDataBuf, [&](const TftdataBuf&) { ++tfts; });
    const DspMirror& m = dsp->mirror();

    // 100 bytes are more than the system block holds. The whole block must take the fill, and the
    // rest must be ignored.
    dsp->DspContrDataProcessing(reply(4, 0x90, Bytes(100, 0x11)));
    EXPECT_TRUE(std::all_of(m.system.bytes.begin(), m.system.bytes.end(), [](quint8 b) { return b == 0x11; }));
    // This reply lands at offset 0x18 = 24, behind the 24 bytes of 0x90. Byte 0x17 therefore keeps
    // 0x11, and the 32 bytes a normal 0x92 reply carries end at index 24 + 32 - 1 = 55.
    dsp->DspContrDataProcessing(reply(4, 0x92, Bytes(100, 0x22)));
    EXPECT_EQ(m.system.bytes[0x17], 0x11);
    EXPECT_EQ(m.system.bytes[0x18], 0x22);
    EXPECT_EQ(m.system.bytes[55], 0x22);

    // A counting pattern shows where each byte landed, which a constant fill would not: index 295
    // must hold 295 - 256 = 39. The 400 bytes overrun the 296 of one output block by 104.
    Bytes big(400);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = quint8(i);
    dsp->DspContrDataProcessing(reply(3, 2, big, 0x66, 0xAB));
    EXPECT_EQ(m.outputs[2].bytes[295], 295 & 0xFF);
    EXPECT_EQ(m.outputs[3].bytes[0], 0); // nothing spilled into the next block
    EXPECT_EQ(blocks, 1);

    // Blocks run from 0 to 11, so 12 is the first index outside and 200 lies far outside. Neither
    // may raise the signal, hence the count stays at 1.
    for (quint8 channel : {quint8(12), quint8(200)})
        dsp->DspContrDataProcessing(reply(3, channel, big, 0x66, 0xAB));
    EXPECT_EQ(blocks, 1);

    // Too short for the positions their handlers read: dropped.
    dsp->DspContrDataProcessing(reply(4, 0x94, {3, 1, 2, 3, 4}));
    // The 0x33 fill would show up in tft.bytes[0] if a short heartbeat were copied in part before
    // being dropped.
    heartbeat(Bytes(71, 0x33));
    EXPECT_EQ(facts, 0);
    EXPECT_EQ(tfts, 0);
    EXPECT_EQ(m.tft.bytes[0], 0);

    // A channel count above the twelve blocks is held to twelve.
    dsp->DspContrDataProcessing(reply(4, 0x94, {40, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(facts, 1);
    EXPECT_EQ(m.sundry.channelCount(), 12);

    // Acknowledgements and frames with a bad check byte are not replies.
    dsp->DspContrDataProcessing(reply(4, 0x90, Bytes(8, 0x44), 0x64));
    QByteArray bad = reply(4, 0x90, Bytes(8, 0x55));
    // The check byte is the last but one of the frame. Flipping a single bit of it is enough to
    // have the frame refused, so neither 0x44 nor 0x55 replaces the 0x11 from the first reply.
    bad[bad.size() - 2] = char(bad[bad.size() - 2] ^ 0x01);
    dsp->DspContrDataProcessing(bad);
    EXPECT_EQ(m.system.bytes[0], 0x11);
}

// The layout under test is minute, identifier length, identifier, two-byte path length, path.
// Lengths count bytes, the path length is low byte first, and the text is UTF-16 with the high
// byte first. Each length decides where the next field is read, so every one must be checked
// against the data left.
TEST_F(DspReplies, SavedPositionIsReadWithinItsData)
{
    struct Case {
        const char* name;
        Bytes data;
        bool taken;
        QString id;
        QString path;
    };
    // Identifier length 255 is held to 254 bytes, or 127 characters, and the path length is then
    // read right behind those 254. It says 0xFFFF and is held to 510 bytes, or 255 characters.
    // Reading on from the unclamped 255 would shift the path by one byte.
    Bytes clamped = {9, 255};
    for (int i = 0; i < 254; ++i)
        clamped.push_back(i % 2 ? 'd' : 0);
    clamped.push_back(0xFF);
    clamped.push_back(0xFF);
    for (int i = 0; i < 510; ++i)
        clamped.push_back(i % 2 ? 'p' : 0);

    // The refused cases each break off at another point: 18 identifier bytes promised but 4
    // present, one of the two path length bytes, 20 path bytes promised but 4 present, and no data
    // at all.
    const Case cases[] = {
        {"NoIdentifier", {7, 0, 4, 0, 0, '/', 0, 'a'}, true, QString(), QStringLiteral("/a")},
        {"Whole", {7, 4, 0, 'I', 0, 'D', 2, 0, 0, 'x'}, true, QStringLiteral("ID"), QStringLiteral("x")},
        {"ClampedLengths", clamped, true, QString(127, QLatin1Char('d')), QString(255, QLatin1Char('p'))},
        {"IdentifierCut", {7, 18, 0, 'a', 0, 'b'}, false, {}, {}},
        {"PathLengthMissing", {7, 2, 0, 'a', 4}, false, {}, {}},
        {"PathCut", {7, 0, 20, 0, 0, '/', 0, 'a'}, false, {}, {}},
        {"Empty", {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // A new link for each case keeps a position taken earlier from passing for the result of a
        // later one.
        DSPSerial link(std::make_unique<FakeSerialLine>(), std::make_unique<ManualPollTimer>());
        int seen = 0;
        PlayFileinfo got;
        QObject::connect(&link, &DSPSerial::DSPreadFeilInfo, [&](const PlayFileinfo& p) {
            ++seen;
            got = p;
        });
        link.DspContrDataProcessing(reply(5, 0xA2, c.data));
        EXPECT_EQ(seen, c.taken ? 1 : 0) << c.name;
        // Refused cases stop here, which also keeps data[0] below from being read for the empty
        // one.
        if (!c.taken)
            continue;
        EXPECT_EQ(got.minute, c.data[0]) << c.name;
        EXPECT_EQ(got.idText(), c.id) << c.name;
        EXPECT_EQ(got.pathText(), c.path) << c.name;
        EXPECT_EQ(link.mirror().playFile.pathText(), c.path) << c.name;
    }
}

TEST_F(DspReplies, LongResumePositionIsCarriedWhole)
{
    synchronise();
    PlayFileinfo& p = dsp->mirror().playFile;
    // The prefix has 16 characters, so the path has 16 + 239 = 255, the longest one taken, and
    // fills 510 bytes. The repeated character has two different non-zero bytes, so swapped bytes
    // would be noticed.
    const QString path = QStringLiteral("/run/media/sda1/") + QString(239, QChar(0x4E2D));
    p.setTexts(QStringLiteral("1234-ABCD"), path);
    ASSERT_TRUE(dsp->queueResumePosition());
    // The 4 extra bytes are the identifier length (1), the path length (2) and the closing zero
    // (1). The total of 532 does not fit in one byte, so the high length byte of the frame is
    // exercised too.
    EXPECT_EQ(dsp->queue().first().length, 18 + 510 + 4);

    const Sent s = nextRequest();
    EXPECT_EQ(s.type, 0xB3);
    EXPECT_EQ(s.group, 5);
    EXPECT_EQ(s.command, 0xA2);
    ASSERT_EQ(s.length, 532u);
    // Unlike the reply, the request has no minute in front. 18 is the identifier's size in bytes,
    // and 0xFE 0x01 is 510 with the low byte first, while the characters themselves go high byte
    // first.
    Bytes expected = {18, 0, '1', 0, '2', 0, '3', 0, '4', 0, '-', 0, 'A', 0, 'B', 0, 'C', 0, 'D', 0xFE, 0x01};
    for (QChar c : path) {
        expected.push_back(quint8(c.unicode() >> 8));
        expected.push_back(quint8(c.unicode() & 0xFF));
    }
    expected.push_back(0);
    EXPECT_EQ(s.data, expected);
}

TEST_F(DspReplies, FileInformationGoesInItsDspForm)
{
    synchronise();
    CurfileInfo info;
    info.format = 4;
    info.rateClass = 2;
    info.hifi = 1;
    // Name and album are longer than the DSP form allows: 70 characters are cut to 64 and 40 to
    // 32. The artist's single character passes unchanged.
    info.nameLength = 70;
    info.albumLength = 40;
    info.artistLength = 1;
    info.name.fill(0x0102);
    info.album.fill(0x0304);
    info.artist[0] = 0x0506;
    // The request takes its contents from the mirror, so the mirror is filled before the entry is
    // queued.
    dsp->mirror().fileInfo = DspFileInfo::fromCurfileInfo(info);
    ASSERT_TRUE(dsp->queueFileInfo());

    const Sent s = nextRequest();
    EXPECT_EQ(s.type, 0xB3);
    EXPECT_EQ(s.command, 0x80);
    ASSERT_EQ(s.length, 6u + 128 + 64 + 2);
    // Three plain values come first, then the three text lengths in bytes, two per character: 64,
    // 32 and 1 characters give 128, 64 and 2.
    EXPECT_EQ(Bytes(s.data.begin(), s.data.begin() + 6), (Bytes{4, 2, 1, 128, 64, 2}));
    // The texts follow without gaps: name from 6, album from 6 + 128 = 134, artist from 6 + 192 =
    // 198. The first and last bytes checked show both the limits and the high-byte-first order.
    EXPECT_EQ(s.data[6], 0x01);
    EXPECT_EQ(s.data[6 + 127], 0x02);
    EXPECT_EQ(s.data[6 + 128], 0x03);
    EXPECT_EQ(s.data[6 + 128 + 63], 0x04);
    EXPECT_EQ(s.data[6 + 192], 0x05);
    EXPECT_EQ(s.data[6 + 193], 0x06);
}

TEST_F(DspReplies, EntriesTheMirrorCannotFillAreRefused)
{
    synchronise();
    // Block 12 is one past the last. A refusal must return false and also leave the queue
    // untouched, as the final check confirms.
    EXPECT_FALSE(dsp->queueOutputWrite(12, 0));
    EXPECT_FALSE(dsp->queueOutputWrite(0, 37));
    EXPECT_FALSE(dsp->queueSystemWrite(0x91));
    EXPECT_FALSE(dsp->queueBrowserPage()); // no folder browser yet
    EXPECT_FALSE(dsp->queueRequest({0xB3, 1, 0, 9, 0, 0, 1}));
    EXPECT_TRUE(dsp->queue().isEmpty());
}

TEST_F(DspReplies, PendingSystemWriteHoldsOffHeartbeatValuesUntilTheLastSystemWriteIsSent)
{
    synchronise();
    int systems = 0;
    QObject::connect(dsp.get(), &DSPSerial::setsystemconfig, [&](const System&) { ++systems; });
    dsp->mirror().system.bytes[0] = 9;
    // The mirror now holds a value the DSP has not received yet. Without this flag, the heartbeat
    // below would put the DSP's old 5 over the 9 before the writes had gone out.
    dsp->setSystemWritePending(true);
    ASSERT_TRUE(dsp->queueSystemWrite(0x96));
    ASSERT_TRUE(dsp->queueSystemWrite(0x90));

    heartbeat(SimulatedDsp::heartbeatReply(5, 20, 1, 0, 0, 0, 0, 1));
    EXPECT_EQ(dsp->mirror().system.bytes[0], 9);
    EXPECT_EQ(dsp->mirror().tft.bytes[0], 9); // display data still follow
    EXPECT_EQ(systems, 0);

    // Entries leave in the order they were queued. Sending the first system write must not lift
    // the hold, because the second still has to carry mirror values to the DSP.
    EXPECT_EQ(nextRequest().command, 0x96);
    EXPECT_TRUE(dsp->systemWritePending()); // the 0x90 write still waits
    EXPECT_EQ(nextRequest().command, 0x90);
    EXPECT_FALSE(dsp->systemWritePending());

    // The same heartbeat as before is now accepted, so it was the pending flag alone that held it
    // off.
    heartbeat(SimulatedDsp::heartbeatReply(5, 20, 1, 0, 0, 0, 0, 1));
    EXPECT_EQ(dsp->mirror().system.bytes[0], 5);
    EXPECT_EQ(systems, 1);

    // The full re-read also forgets a pending write.
    dsp->setSystemWritePending(true);
    dsp->rereadDspState();
    EXPECT_FALSE(dsp->systemWritePending());
    EXPECT_FALSE(dsp->isSynchronised());
    // The re-read starts at the system data with 0x90 and does not ask for the saved position
    // first.
    const Sent s = nextRequest();
    EXPECT_EQ(s.command, 0x90);
    EXPECT_EQ(s.type, 0xB4);
}

// Notes each call in order, so a test can see which operation code led to which browser action.
// Only row 3 yields a path to play; other rows return an empty string, as for a row with nothing
// to play.
class RecordingBrowser final : public DspBrowser {
public:
    void openAtPlaying() override { calls.push_back("open"); }
    void previousPage() override { calls.push_back("previous"); }
    void nextPage() override { calls.push_back("next"); }
    QString chooseRow(quint8 row) override
    {
        calls.push_back("row " + std::to_string(row));
        return row == 3 ? QStringLiteral("/m/a.mp3") : QString();
    }
    void goUp(quint8 level) override { calls.push_back("up " + std::to_string(level)); }
    // The explicit length 4 is needed because the literal contains zero bytes; without it the text
    // would end at the first one. The page is 11 + 4 = 15 bytes long, with 0x41 at index 14.
    QByteArray dspPage() const override { return QByteArray(11, '\x01') + QByteArray("\x00\x02\x00\x41", 4); }
    std::vector<std::string> calls;
};

TEST_F(DspReplies, OperationCodesFromTheHeartbeatReply)
{
    synchronise();
    std::vector<std::string> seen;
    QObject::connect(dsp.get(), &DSPSerial::KeyUpLeftShort, [&] { seen.push_back("left"); });
    QObject::connect(dsp.get(), &DSPSerial::KeyUpRightShort, [&] { seen.push_back("right"); });
    QObject::connect(dsp.get(), &DSPSerial::sendOperationaldata,
                     [&](quint8 c, quint8 a) { seen.push_back(std::to_string(c) + ":" + std::to_string(a)); });
    auto op = [&](quint8 code, quint8 argument) {
        heartbeat(SimulatedDsp::heartbeatReply(5, 20, 1, 0, code, argument, 0, 0));
    };

    // Code 1 depends on its argument: 0 is left, 1 is right, and 2 does nothing. Code 15 is not
    // passed on, while 16 and 255 reach the general signal with their arguments.
    for (auto [c, a] : std::initializer_list<std::pair<int, int>>{
             {1, 0}, {1, 1}, {1, 2}, {0, 0}, {2, 0}, {6, 0}, {15, 3}, {16, 5}, {255, 255}})
        op(quint8(c), quint8(a));
    EXPECT_EQ(seen, (std::vector<std::string>{"left", "right", "16:5", "255:255"}));
    EXPECT_TRUE(dsp->queue().isEmpty()); // browser codes do nothing without a browser

    RecordingBrowser browser;
    dsp->setBrowser(&browser);
    QStringList played;
    QObject::connect(dsp.get(), &DSPSerial::sendPathPlay, [&](const QString& path) { played << path; });
    // Code 7 turns the page back for 0 and forward for 1, and ignores 2. That makes five browser
    // calls from six codes.
    for (auto [c, a] : std::initializer_list<std::pair<int, int>>{{6, 0}, {7, 0}, {7, 1}, {7, 2}, {8, 3}, {9, 1}})
        op(quint8(c), quint8(a));
    EXPECT_EQ(browser.calls, (std::vector<std::string>{"open", "previous", "next", "row 3", "up 1"}));
    EXPECT_EQ(played, QStringList{QStringLiteral("/m/a.mp3")});
    // The five browser calls leave five page requests waiting, and the ignored 7:2 adds none. The
    // last field of the entry, 15, is the size of the page the browser supplies.
    ASSERT_EQ(dsp->queue().size(), 5);
    EXPECT_EQ(dsp->queue().first(), (SendQueue{0xB4, 1, 0, 5, 0x82, 0, 15}));

    const Sent s = nextRequest();
    EXPECT_EQ(s.type, 0xB4);
    EXPECT_EQ(s.command, 0x82);
    EXPECT_EQ(s.data.size(), 15u);
    EXPECT_EQ(s.data[14], 0x41);
}

TEST_F(DspReplies, PortErrorIsClearedAndPollingGoesOn)
{
    dsp->runtimeout();
    ASSERT_EQ(line->written.size(), 1);
    // The error strikes while the first request is still unanswered. The link must clear it and
    // keep waiting, so that the late answer is still matched and nothing is sent twice.
    line->failNextRead = true;
    dsp->runtimeout();
    EXPECT_FALSE(line->error);
    EXPECT_TRUE(dsp->isOutstanding());

    int positions = 0;
    QObject::connect(dsp.get(), &DSPSerial::DSPreadFeilInfo, [&](const PlayFileinfo&) { ++positions; });
    line->incoming.append(reply(5, 0xA2, {1, 0, 0, 0}));
    // This tick takes the answer and ends the wait but sends nothing; the next start-up request,
    // 0x90, needs a tick of its own.
    dsp->runtimeout();
    EXPECT_EQ(positions, 1);
    EXPECT_FALSE(dsp->isOutstanding());
    dsp->runtimeout();
    ASSERT_EQ(line->written.size(), 2);
    EXPECT_EQ(decode(line->written.last()).command, 0x90);

    // A reply that arrived before the port reported an error is still taken, and the wait ends with it.
    int systems = 0;
    QObject::connect(dsp.get(), &DSPSerial::setsystemconfig, [&](const System&) { ++systems; });
    line->incoming.append(reply(4, 0x90, Bytes(24, 0x5A)));
    line->failNextRead = true;
    dsp->runtimeout();
    EXPECT_FALSE(line->error);
    EXPECT_EQ(systems, 1);
    EXPECT_EQ(dsp->mirror().system.bytes[0], 0x5A);
    EXPECT_FALSE(dsp->isOutstanding());
    dsp->runtimeout();
    ASSERT_EQ(line->written.size(), 3);
    // Start-up moves on to 0x92 instead of asking for 0x90 again, as the reply counted despite the
    // error.
    EXPECT_EQ(decode(line->written.last()).command, 0x92);
}

TEST_F(DspReplies, FirmwareRelayFramesAndAcknowledgements)
{
    synchronise();
    std::vector<std::string> seen;
    LcdUpgradeBuf packet;
    QObject::connect(dsp.get(), &DSPSerial::LCDupgrade_Contr_Apply, [&] { seen.push_back("apply"); });
    QObject::connect(dsp.get(), &DSPSerial::LCDupgrade_Contr_START, [&] { seen.push_back("start"); });
    QObject::connect(dsp.get(), &DSPSerial::LCDupgrade_Contr_END, [&] { seen.push_back("end"); });
    QObject::connect(dsp.get(), &DSPSerial::LCDIAP_PROGAM_INFO, [&](const LcdUpgradeBuf& p) {
        seen.push_back("data");
        packet = p;
    });

    // The 0xE0 frame starts relay mode whatever request it answers, here a heartbeat.
    nextRequest();
    ASSERT_TRUE(dsp->isOutstanding());
    line->incoming.append(reply(4, 0xE0, {0}));
    dsp->runtimeout();
    EXPECT_TRUE(dsp->relayMode());
    EXPECT_EQ(seen, std::vector<std::string>{"apply"});

    Bytes data(48);
    // For the 48 indexes this gives 48 different values, 0xC0 to 0xEF, so a shifted or incomplete
    // copy would not compare equal.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = quint8(0xC0 ^ i);
    dsp->DspContrDataProcessing(reply(4, 0xE1, {0}));
    dsp->DspContrDataProcessing(reply(4, 0xE2, data));
    dsp->DspContrDataProcessing(reply(4, 0xE2, Bytes(47, 0x11))); // short packet: dropped
    dsp->DspContrDataProcessing(reply(4, 0xE3, {0}));
    EXPECT_EQ(seen, (std::vector<std::string>{"apply", "start", "data", "end"}));
    // Had the 47-byte packet been taken, its 0x11 fill would have replaced these bytes.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), packet.bytes.begin()));

    // The panel's acknowledgements go out at once, each as a one-byte write of group 4.
    dsp->queueSystemWrite(0x95);
    const int before = line->written.size();
    dsp->DSP_IAP_Contr_PC_ACK();
    dsp->DSP_IAP_Contr_PC_STR_ACK();
    dsp->DSP_IAP_Contr_PC_DATA_ACK();
    ASSERT_EQ(line->written.size(), before + 3);
    const quint8 expected[] = {0xE5, 0xE6, 0xE7};
    for (int i = 0; i < 3; ++i) {
        const Sent s = decode(line->written[before + i]);
        EXPECT_EQ(s.type, 0xB3);
        EXPECT_EQ(s.group, 4);
        EXPECT_EQ(s.command, expected[i]);
        EXPECT_EQ(s.sub, 0);
        EXPECT_EQ(s.length, 1u);
    }
    // Relay mode: ticks only read, the queued write waits.
    for (int i = 0; i < 3; ++i)
        dsp->runtimeout();
    EXPECT_EQ(line->written.size(), before + 3);
    EXPECT_EQ(dsp->queue().size(), 1);

    // The last acknowledgement ends relay mode, yet normal sending resumes only once the DSP has
    // answered it. The tick below therefore writes nothing, and the total stays at 3 + 1 = 4.
    dsp->DSP_IAP_Contr_PC_OK_ACK();
    EXPECT_FALSE(dsp->relayMode());
    EXPECT_TRUE(dsp->isOutstanding());
    EXPECT_EQ(decode(line->written.last()).command, 0xE8);
    dsp->runtimeout(); // waits for the DSP's answer to 0xE8
    EXPECT_EQ(line->written.size(), before + 4);
    // The helper supplies the missing answer first, then the write held back during the relay goes
    // out unchanged.
    const Sent queued = nextRequest();
    EXPECT_EQ(queued.command, 0x95);
    EXPECT_EQ(queued.type, 0xB3);
}

} // namespace
