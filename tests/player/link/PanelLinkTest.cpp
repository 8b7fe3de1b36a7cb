// The front-panel link on a stand-in line: the gate, every read's reply, the acknowledgement rules, the writes
// and their emitted, browser commands, relay frames towards the panel and the upgrade command. Requests are
// built and replies decoded by the simulated panel's own codec.

#include "EventPump.h"
#include "LinkTestDoubles.h"
#include "Serial.h"
#include "SimulatedPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mirrun;
using testsupport::Bytes;
using testsupport::PanelFrame;
using testsupport::PanelFrameReader;
using testsupport::toBytes;
using testsupport::toQByteArray;

namespace {

// Writes each command it receives as one line of text, so a test can compare the whole sequence,
// order included, in a single expectation. The const queries are not logged.
class RecordingPanelBrowser final : public PanelBrowser {
public:
    void showPage(quint8 page, quint8 row) override
    {
        calls.push_back("page " + std::to_string(page) + " row " + std::to_string(row));
    }
    // An empty result goes with an entered folder and a path with a chosen file. The link tests
    // rely on the pair: row 2 must bring a page, row 4 must bring the path through sendTackpath
    // and no page.
    QString chooseRow(quint8 row) override
    {
        calls.push_back("choose " + std::to_string(row));
        entered = row != 4; // row 4 holds a file
        return entered ? QString() : QStringLiteral("/run/media/sda1/a.mp3");
    }
    bool folderEntered() const override { return entered; }
    void goUp(quint8 level) override { calls.push_back("up " + std::to_string(level)); }
    void openAtPlaying() override { calls.push_back("open"); }
    // Sixteen bytes with some non-zero values, so this page cannot be mistaken for the eleven zero
    // bytes the link sends while it has no browser.
    QByteArray panelPage() const override { return toQByteArray({0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 1, 1, 2, 0, 0, 0x41}); }

    std::vector<std::string> calls;
    bool entered = true;
};

// Runs a Serial on a fake line and a hand-driven timer. Nothing happens between calls: a test
// queues bytes, calls readtimeout() for one poll and looks at what was written or emitted.
class PanelLink : public ::testing::Test {
protected:
    PanelLink()
    {
        testsupport::ensureCoreApplication();
        registerLinkRecords();
        auto l = std::make_unique<FakeSerialLine>();
        auto t = std::make_unique<ManualPollTimer>();
        // The raw pointers are taken before the move, because the link owns both doubles
        // afterwards. They stay usable only as long as the panel object lives.
        line = l.get();
        timer = t.get();
        panel = std::make_unique<Serial>(std::move(l), std::move(t));
        panel->SerialInit(QStringLiteral("fake"));
        // Key and system signals share one list, so their order relative to each other can be
        // checked. Signals that matter to one test only are connected there.
        QObject::connect(panel.get(), &Serial::KeyUpLeftShort, [this] { emitted.push_back("left short"); });
        QObject::connect(panel.get(), &Serial::KeyUpRightShort, [this] { emitted.push_back("right short"); });
        QObject::connect(panel.get(), &Serial::KeyUpLeftLong, [this] { emitted.push_back("left long"); });
        QObject::connect(panel.get(), &Serial::KeyUpRightLong, [this] { emitted.push_back("right long"); });
        QObject::connect(panel.get(), &Serial::sendSysconfig, [this](const System& s, quint8 command) {
            emitted.push_back("system " + std::to_string(command));
            lastSystem = s;
        });
    }

    // Sends one request through a poll and returns the frames the link wrote in answer.
    std::vector<PanelFrame> request(quint8 type, quint8 group, quint8 command, quint8 sub, const Bytes& data,
                                    quint8 slot = 0)
    {
        line->incoming.append(toQByteArray(testsupport::panelFrame(type, group, command, sub, data, slot)));
        // Remembers how many writes there were, so frames from earlier requests in the same test
        // are not counted as part of this answer.
        const int before = line->written.size();
        panel->readtimeout();
        Bytes out;
        // The answer is joined into one run of bytes before decoding, so the result does not
        // depend on how the link divides its frames over write calls.
        for (int i = before; i < line->written.size(); ++i) {
            const Bytes b = toBytes(line->written[i]);
            out.insert(out.end(), b.begin(), b.end());
        }
        std::vector<PanelFrame> frames = PanelFrameReader::all(out);
        for (const PanelFrame& f : frames) {
            // Checked here for every exchange, so the tests themselves need only look at type,
            // group, command and data. The key in the message tells which frame failed.
            EXPECT_TRUE(f.sound) << f.key();
            EXPECT_EQ(f.device, 1) << f.key();
        }
        return frames;
    }
    std::vector<PanelFrame> read(quint8 group, quint8 command, quint8 sub = 0, quint8 slot = 0)
    {
        // Reads are type 0xB4 and carry a single zero data byte; writes below are type 0xB3 and
        // carry the caller's data, which may be empty.
        return request(0xB4, group, command, sub, {0}, slot);
    }
    std::vector<PanelFrame> write(quint8 group, quint8 command, quint8 sub, const Bytes& data)
    {
        return request(0xB3, group, command, sub, data);
    }

    FakeSerialLine* line = nullptr;
    ManualPollTimer* timer = nullptr;
    std::unique_ptr<Serial> panel;
    std::vector<std::string> emitted;
    // Copy of the block from the latest sendSysconfig signal, for comparing what was handed on
    // with what the mirror holds.
    System lastSystem;
};

TEST_F(PanelLink, PollsEveryTenMillisecondsButAnswersOnlyOnceTheDspDataAreComplete)
{
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10);
    EXPECT_TRUE(read(4, 0x03).empty());
    // Key 0x14 would normally emit "left short". Before the data are complete it must get no
    // acknowledgement and have no effect either, which the empty list confirms.
    EXPECT_TRUE(write(4, 0x05, 0x14, {}).empty());
    EXPECT_TRUE(emitted.empty());

    // Opens the gate. Tests that expect answers call this first, since requests polled earlier are
    // dropped without a reply.
    panel->setDspDataComplete();
    const std::vector<PanelFrame> reply = read(4, 0x03);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0].data.size(), 58u);
}

TEST_F(PanelLink, StatusReplyByteByByte)
{
    panel->setDspDataComplete();
    // A reference into the link, so the changes below are seen by the next read without any
    // further call.
    PanelMirror& m = panel->mirror();
    m.system.bytes[0] = 5;
    m.system.bytes[2] = 0x21;
    m.system.bytes[3] = 0x01; // the high volume byte is not carried
    m.system.bytes[5] = 1;
    m.system.bytes[0x30] = 0x07;
    m.system.bytes[0x31] = 0x33;
    // Rising values from 0x80 make a shifted or swapped display byte show up at its exact
    // position.
    for (std::size_t i = 0; i < m.tft.bytes.size(); ++i)
        m.tft.bytes[i] = quint8(0x80 + i);
    Heartbeat h;
    h.state = 0x0E;
    h.playmode = 3;
    // Four different bytes in each number reveal the byte order: 0x01020304 has to arrive as 04 03
    // 02 01, and 0x00000A0B as 0B 0A 00 00.
    h.track = 0x01020304;
    h.tracks = 0x00000A0B;
    h.position = 0x00010203;
    h.length = 0xF0E0D0C0;
    panel->setHeartbeat(h);
    m.operationCode = 0x42;
    m.operationArgument = 0x24;

    // The first 23 bytes are seven single bytes followed by four 4-byte numbers, low byte first.
    // The 32 display bytes and three closing bytes bring the reply to 58.
    Bytes expected = {5,    0x21, 1,    0x0E, 3,    0x07, 0x33, 0x04, 0x03, 0x02, 0x01, 0x0B,
                      0x0A, 0x00, 0x00, 0x03, 0x02, 0x01, 0x00, 0xC0, 0xD0, 0xE0, 0xF0};
    for (int i = 0; i < 32; ++i)
        expected.push_back(quint8(0x80 + i));
    // The argument comes before the code, so 0x24 precedes 0x42 although the mirror fields were
    // set the other way round.
    expected.insert(expected.end(), {0, 0x24, 0x42});
    ASSERT_EQ(expected.size(), 58u);

    // The odd sub value 0x5C and slot 3 must make no difference to this read; the reply is the
    // plain status.
    std::vector<PanelFrame> reply = read(4, 0x03, 0x5C, 3);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0].type, 0x66);
    EXPECT_EQ(reply[0].group, 4);
    EXPECT_EQ(reply[0].command, 0x03);
    EXPECT_EQ(reply[0].data, expected);

    // After the full re-read byte 5 is 1 once, then the busy byte again.
    panel->forceStatusByte5();
    reply = read(4, 0x03);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0].data[5], 1);
    // The reply itself uses up the forced value, so the flag is already down here and the
    // following read shows system byte 0x30, which is 0x07, again.
    EXPECT_FALSE(panel->statusByte5Forced());
    reply = read(4, 0x03);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0].data[5], 0x07);
}

TEST_F(PanelLink, ReadsAnsweredFromTheMirror)
{
    panel->setDspDataComplete();
    PanelMirror& m = panel->mirror();
    // The pattern wraps at 256, so the last byte, index 295, is 885 modulo 256, or 117. It differs
    // from its neighbours, which would expose a reply that is off by one.
    for (std::size_t i = 0; i < output::kSize; ++i)
        m.outputs[11].bytes[i] = quint8(i * 3);
    // All eight values differ so the picked ones can be traced: the 4/10 reply below ends with
    // bytes 5, 6, 7 and then 1 of this block.
    m.sundry.bytes = {4, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    for (std::size_t i = 0; i < System::kSize; ++i)
        m.system.bytes[i] = quint8(0x10 + i);
    for (std::size_t i = 0; i < TftdataBuf::kSize; ++i)
        m.tft.bytes[i] = quint8(0xA0 + i);
    CurfileInfo info;
    info.format = 2;
    info.rateClass = 1;
    info.hifi = 1;
    info.nameLength = 2;
    // The two bytes of this unit differ, which shows the order on the wire. Text goes high byte
    // first, as 6F 60, unlike the numbers in the status reply.
    info.name[0] = 0x6F60; // two units of a Chinese name
    info.name[1] = 0x0041;
    info.albumLength = 1;
    info.album[0] = 0x0042;
    info.artistLength = 0;
    for (std::size_t i = 0; i < 7; ++i)
        info.deviceName[i] = quint16('a' + i);
    panel->setCurFileInfo(info);

    // For output blocks the command byte selects the channel and sub 0xAB asks for the whole block
    // of 296 bytes. The loop further down shows that another sub value does not.
    std::vector<PanelFrame> r = read(3, 11, 0xAB);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].command, 11);
    ASSERT_EQ(r[0].data.size(), 296u);
    EXPECT_EQ(r[0].data[295], quint8(295 * 3));

    r = read(4, 0x10);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].data, (Bytes{1, 9, 5, 0x55, 0x66, 0x77, 0x11}));

    r = read(4, 0x0F);
    ASSERT_EQ(r.size(), 1u);
    // Text lengths are counted in bytes, not units: the two-unit name gives 4, the one-unit album
    // 2 and the empty artist 0. The seven units of the device name follow without a length of
    // their own.
    EXPECT_EQ(r[0].data, (Bytes{2,   1, 1,   0, 4,   2, 0,   0x6F, 0x60, 0x00, 0x41, 0x00, 0x42, 0,
                                'a', 0, 'b', 0, 'c', 0, 'd', 0,    'e',  0,    'f',  0,    'g'}));

    r = read(4, 0x90);
    ASSERT_EQ(r.size(), 1u);
    // The 64 bytes are the 56 system bytes followed by the first eight display bytes, so the
    // display part starts at index 56 with 0xA0.
    ASSERT_EQ(r[0].data.size(), 64u);
    EXPECT_EQ(r[0].data[0], 0x10);
    EXPECT_EQ(r[0].data[55], 0x10 + 55);
    EXPECT_EQ(r[0].data[56], 0xA0);
    EXPECT_EQ(r[0].data[63], 0xA7);

    r = read(8, 0x86); // no browser yet: an empty page
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].group, 8);
    EXPECT_EQ(r[0].command, 0x86);
    EXPECT_EQ(r[0].data, Bytes(11, 0));

    EXPECT_TRUE(read(5, 0x03).empty()); // other groups: no reply

    // Reads the mirror has no answer for get the previous reply again under their own group.
    read(4, 0x10);
    // The cases are an unknown command, a block read without sub 0xAB, one with a non-zero slot, a
    // channel past the last, and an unknown browser command. Each reply keeps command 0x10 and its
    // data; only the group follows the request.
    for (auto [group, command, sub, slot] : std::initializer_list<std::array<int, 4>>{
             {4, 0x44, 0, 0}, {3, 2, 0, 0}, {3, 2, 0xAB, 1}, {3, 12, 0xAB, 0}, {8, 0x99, 0, 0}}) {
        r = read(quint8(group), quint8(command), quint8(sub), quint8(slot));
        ASSERT_EQ(r.size(), 1u) << group << "/" << command;
        EXPECT_EQ(r[0].type, 0x66);
        EXPECT_EQ(r[0].group, group);
        EXPECT_EQ(r[0].command, 0x10);
        EXPECT_EQ(r[0].data, (Bytes{1, 9, 5, 0x55, 0x66, 0x77, 0x11}));
    }
}

TEST_F(PanelLink, AcknowledgementsCarryThePreviousFramesGroupAndCommand)
{
    panel->setDspDataComplete();
    // Sets the starting point: the first acknowledgement in the table must carry 4/03 from this
    // status reply.
    read(4, 0x03);

    struct Case {
        const char* what;
        quint8 group, command, sub;
        Bytes data;
        int ackGroup, ackCommand; // -1: no acknowledgement at all
    };
    // The rows depend on their order, as each runs on the same link. The 0x90 write puts its own
    // command into the acknowledgement, and later rows still expect 4/90, so the output, key and
    // Fang writes do not replace it.
    const std::vector<Case> cases = {
        {"key 0x11 after the status reply", 4, 0x05, 0x11, {}, 4, 0x03},
        {"system part 0x95", 4, 0x95, 0, {1, 2, 3}, 4, 0x03},
        {"system part 0x90 carries 0x90", 4, 0x90, 0, {5, 0, 9}, 4, 0x90},
        {"output unit, after 0x90", 3, 2, 5, Bytes(16, 0x5A), 4, 0x90},
        {"key message", 8, 0x87, 0, {1, 1, 0, 0, 0, 0}, 4, 0x90},
        {"Fang control", 4, 0x99, 0, {7, 8}, 4, 0x90},
        {"unknown write", 4, 0x44, 0, {1}, -1, -1},
        {"output write to channel 12", 3, 12, 0, Bytes(8, 1), -1, -1},
        {"output write past the last unit", 3, 0, 37, Bytes(8, 1), -1, -1},
        {"short key message", 8, 0x87, 0, {1, 1, 0}, -1, -1},
        {"system write without data", 4, 0x96, 0, {}, -1, -1},
        {"other group", 6, 0x05, 0x14, {}, -1, -1},
    };
    for (const Case& c : cases) {
        const std::vector<PanelFrame> r = write(c.group, c.command, c.sub, c.data);
        if (c.ackGroup < 0) {
            EXPECT_TRUE(r.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(r.size(), 1u) << c.what;
        EXPECT_EQ(r[0].type, 0x64) << c.what;
        EXPECT_EQ(r[0].group, c.ackGroup) << c.what;
        EXPECT_EQ(r[0].command, c.ackCommand) << c.what;
        EXPECT_TRUE(r[0].data.empty()) << c.what;
    }
    // Key 0x11 changed nothing; the key message asked for the next track.
    EXPECT_EQ(emitted, (std::vector<std::string>{"system 149", "system 144", "right short"}));
}

TEST_F(PanelLink, WritesChangeTheMirrorAndAreHandedOn)
{
    panel->setDspDataComplete();
    output sentBlock;
    std::vector<std::string> handed;
    QObject::connect(panel.get(), &Serial::Outputdatasending, [&](const output& block, quint8 ch, quint8 unit) {
        sentBlock = block;
        handed.push_back("output " + std::to_string(ch) + "/" + std::to_string(unit));
    });
    QObject::connect(panel.get(), &Serial::sendFangControl, [&](const Controlstructure& c) {
        handed.push_back("fang " + std::to_string(c.bytes[0]) + "," + std::to_string(c.bytes[1]) + "," +
                         std::to_string(c.bytes[7]));
    });
    // Starts at -1 so that a signal that never fires cannot pass for one that fired at a valid
    // write count.
    int writtenAtBt = -1;
    QObject::connect(panel.get(), &Serial::SendBtData, [&](quint8 b) {
        handed.push_back("bt " + std::to_string(b));
        writtenAtBt = line->written.size();
    });

    Bytes unit(16);
    for (std::size_t i = 0; i < unit.size(); ++i)
        unit[i] = quint8(0xC0 + i);
    // Units are 8 bytes wide, so unit 5 starts at byte 40. Sixteen bytes of data therefore cover
    // two units, bytes 40 to 55, and everything around them must stay zero.
    EXPECT_EQ(write(3, 2, 5, unit).size(), 1u);
    const output& block = panel->mirror().outputs[2];
    for (std::size_t i = 0; i < output::kSize; ++i)
        EXPECT_EQ(block.bytes[i], i >= 40 && i < 56 ? quint8(0xC0 + i - 40) : 0) << i;
    // The signal carries the complete block as it stands after the write, not just the bytes that
    // were sent.
    EXPECT_EQ(sentBlock.bytes, block.bytes);

    // A unit write near the end is cut at the block's end.
    write(3, 0, 36, Bytes(16, 0x77));
    // Unit 36 starts at byte 288 of 296, so only eight of the sixteen bytes fit and index 295 is
    // the last one filled.
    EXPECT_EQ(panel->mirror().outputs[0].bytes[295], 0x77);

    // System parts land at their own offsets; a 64-byte 0x90 write is cut at the block's end.
    Bytes full(64);
    // Byte i holds i + 1, so any byte a later partial write leaves alone can be recognised by its
    // value.
    for (std::size_t i = 0; i < full.size(); ++i)
        full[i] = quint8(i + 1);
    write(4, 0x90, 0, full);
    EXPECT_EQ(lastSystem.bytes[0], 1);
    EXPECT_EQ(lastSystem.bytes[55], 56);
    // This part starts at 0x20, so seven bytes reach up to 0x26. Parts 0x95 and 0x97, written
    // below, start at 0x18 and 0x28.
    write(4, 0x96, 0, {4, 0, 0, 0, 1, 0, 9});
    EXPECT_EQ(panel->mirror().system.bytes[0x20], 4);
    EXPECT_EQ(panel->mirror().system.bytes[0x26], 9);
    EXPECT_EQ(panel->mirror().system.bytes[0x27], 0x28); // beyond the write: unchanged
    write(4, 0x95, 0, {0xEE});
    EXPECT_EQ(panel->mirror().system.bytes[0x18], 0xEE);
    write(4, 0x97, 0, {0xDD, 0xDC});
    EXPECT_EQ(lastSystem.bytes[0x28], 0xDD);
    EXPECT_EQ(lastSystem.bytes[0x29], 0xDC);

    write(4, 0x99, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(panel->mirror().control.bytes[7], 8);

    // The Bt command is acknowledged before it is handed on.
    const int before = line->written.size();
    write(4, 0x93, 0, {0x3C});
    // Exactly one more write than before, counted inside the signal handler, means the
    // acknowledgement was already out when the signal fired.
    EXPECT_EQ(writtenAtBt, before + 1);

    // The unit number is passed on as it was requested, even for the write that was cut short. The
    // Bt byte 0x3C appears as decimal 60.
    EXPECT_EQ(handed, (std::vector<std::string>{"output 2/5", "output 0/36", "fang 1,2,8", "bt 60"}));
    // Decimal for commands 0x90, 0x96, 0x95 and 0x97, one signal for each system write in the
    // order they were made.
    EXPECT_EQ(emitted, (std::vector<std::string>{"system 144", "system 150", "system 149", "system 151"}));
}

TEST_F(PanelLink, KeysByCodeAndByKindAndDirection)
{
    panel->setDspDataComplete();
    // A null name marks a code that must be acknowledged and yet emit nothing. Codes on both sides
    // of the valid range 0x14 to 0x17 are included.
    const std::vector<std::pair<int, const char*>> codes = {
        {0x14, "left short"}, {0x15, "left long"}, {0x16, "right short"}, {0x17, "right long"}, {0x10, nullptr},
        {0x13, nullptr},      {0x18, nullptr},     {0x1A, nullptr},       {0x99, nullptr}};
    for (auto [code, name] : codes) {
        // Emptied in every round, so a signal left over from the previous code cannot satisfy this
        // one.
        emitted.clear();
        EXPECT_EQ(write(4, 0x05, quint8(code), {}).size(), 1u) << code;
        EXPECT_EQ(emitted, name ? std::vector<std::string>{name} : std::vector<std::string>{}) << code;
    }
    // Kind 1 is a short press and 2 a long one; direction 0 is left and 1 is right. Any other
    // value of either must emit nothing, while the message is still acknowledged.
    const std::vector<std::tuple<int, int, const char*>> messages = {
        {1, 0, "left short"}, {1, 1, "right short"}, {2, 0, "left long"}, {2, 1, "right long"},
        {0, 0, nullptr},      {1, 2, nullptr},       {3, 1, nullptr}};
    for (auto [kind, direction, name] : messages) {
        emitted.clear();
        EXPECT_EQ(write(8, 0x87, 0, {quint8(kind), quint8(direction), 0x78, 0x56, 0x34, 0x12}).size(), 1u);
        EXPECT_EQ(emitted, name ? std::vector<std::string>{name} : std::vector<std::string>{}) << kind << direction;
    }
    // The last four data bytes, 78 56 34 12, form the number with the low byte first.
    EXPECT_EQ(panel->mirror().keyValue, 0x12345678u);
}

TEST_F(PanelLink, FrameSplitAcrossPollsIsKept)
{
    panel->setDspDataComplete();
    const QByteArray frame = toQByteArray(testsupport::panelFrame(0xB4, 4, 0x03, 0, {0}));
    // Each entry in the queue is taken by one poll, so the first poll sees just nine bytes and
    // must hold them until the rest comes.
    line->incoming.append(frame.left(9));
    line->incoming.append(frame.mid(9) + frame); // the rest, then a second whole request
    panel->readtimeout();
    EXPECT_TRUE(line->written.isEmpty());
    panel->readtimeout();
    // The second poll completes the first request and also finds a whole one behind it. Both have
    // to be answered in that same poll.
    EXPECT_EQ(line->written.size(), 2);

    // Bad frames get nothing and the next request is answered.
    Bytes bad = testsupport::panelFrame(0xB4, 4, 0x03, 0, {0});
    // One flipped bit near the end spoils the first frame. The second is intact but built with a
    // last argument of 2, where the answered requests use the default. Neither may draw a reply.
    bad[bad.size() - 2] ^= 1;
    line->incoming.append(toQByteArray(bad) + toQByteArray(testsupport::panelFrame(0xB4, 4, 0x03, 0, {0}, 0, 2)));
    panel->readtimeout();
    EXPECT_EQ(line->written.size(), 2);
    EXPECT_EQ(read(4, 0x03).size(), 1u);

    // A port error is cleared and polling goes on.
    line->failNextRead = true;
    // The error flag has to be down again after the poll, and the read that follows shows the link
    // still works on the same open port.
    panel->readtimeout();
    EXPECT_FALSE(line->error);
    EXPECT_EQ(read(4, 0x03).size(), 1u);

    // A request that arrived before the port reported an error is still answered.
    const int before = line->written.size();
    line->incoming.append(frame);
    line->failNextRead = true;
    panel->readtimeout();
    EXPECT_FALSE(line->error);
    EXPECT_EQ(line->written.size(), before + 1);
}

TEST_F(PanelLink, PortWhosePanelHungUpIsClosedAndOpenedAgainOnceASecond)
{
    panel->setDspDataComplete();
    const QByteArray frame = toQByteArray(testsupport::panelFrame(0xB4, 4, 0x03, 0, {0}));

    // Half a request, then the far end hangs up: the port is closed, not read over and over.
    line->incoming.append(frame.left(9));
    panel->readtimeout();
    // Both flags are needed to lose the port. The end of this test sets the read error alone, and
    // the port then stays open.
    line->hungUp = true;
    line->failNextRead = true;
    panel->readtimeout();
    EXPECT_TRUE(panel->portLost());
    EXPECT_FALSE(line->opened);
    EXPECT_FALSE(line->error);

    // One attempt a second (100 polls of 10 ms) while the device stays away.
    line->openFails = true;
    const int opensBefore = line->opens;
    // Ninety-nine polls must pass without an attempt; the hundredth, below, makes exactly one. An
    // earlier try would change the count here.
    for (int i = 0; i < 99; ++i)
        panel->readtimeout();
    EXPECT_EQ(line->opens, opensBefore);
    panel->readtimeout();
    EXPECT_EQ(line->opens, opensBefore + 1);
    EXPECT_TRUE(panel->portLost());

    // Back at the same path: the half request from before is forgotten and the next one is answered.
    line->openFails = false;
    line->hungUp = false;
    // The bound keeps the test from hanging if the port never returns, since one full wait of 100
    // polls is enough to reach the next attempt.
    for (int i = 0; i < 100 && panel->portLost(); ++i)
        panel->readtimeout();
    EXPECT_FALSE(panel->portLost());
    EXPECT_TRUE(line->opened);
    // Two attempts in all since the port was lost: the one that failed and the one that succeeded.
    EXPECT_EQ(line->opens, opensBefore + 2);
    const std::vector<PanelFrame> replies = read(4, 0x03);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].key(), "66 4/03");

    // A read error while the far end is still there leaves the port open.
    line->failNextRead = true;
    panel->readtimeout();
    EXPECT_FALSE(panel->portLost());
    EXPECT_TRUE(line->opened);
}

TEST_F(PanelLink, BrowserCommands)
{
    panel->setDspDataComplete();
    const Bytes emptyPage(11, 0);
    // Without a browser the commands still answer as the panel expects, with an empty page.
    std::vector<PanelFrame> r = write(8, 0x8A, 0, {0, 0, 0, 0, 2});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].type, 0x64);
    EXPECT_EQ(r[1].data, emptyPage);

    RecordingPanelBrowser browser;
    // The link is given the address of a local object, so the test keeps ownership and the browser
    // has to exist for as long as commands are sent to it.
    panel->setBrowser(&browser);
    QStringList chosen;
    QObject::connect(panel.get(), &Serial::sendTackpath, [&](const QString& path) { chosen << path; });
    auto keys = [](const std::vector<PanelFrame>& frames) {
        std::vector<std::string> out;
        for (const PanelFrame& f : frames)
            out.push_back(f.key());
        return out;
    };
    const std::vector<std::string> page = {"66 8/86"};
    // The acknowledgement shows 8/86 rather than the 8/8A of the request, because it carries group
    // and command of the page frame sent before it.
    const std::vector<std::string> ackThenPage = {"64 8/86", "66 8/86"};

    // First byte 2 asks for a page, whose number is in the last byte. A second byte of 1 reaches
    // the browser as row 6 and a 0 as row 0.
    EXPECT_EQ(keys(write(8, 0x86, 0, {2, 1, 0, 0, 3})), page);
    EXPECT_EQ(keys(write(8, 0x86, 0, {2, 0, 0, 0, 1})), page);
    EXPECT_EQ(keys(write(8, 0x86, 0, {5, 1, 0, 0, 9})), page); // other action: the unchanged page
    // Row 2 counts as a folder in the recording browser, so its contents follow the
    // acknowledgement as a page.
    EXPECT_EQ(keys(write(8, 0x8A, 0, {0, 0, 0, 0, 2})), ackThenPage);
    EXPECT_EQ(keys(write(8, 0x8A, 0, {0, 0, 0, 0, 4})), std::vector<std::string>{"64 8/86"}); // a file: no page
    // First byte 1 means going up by the level in the last byte. It is answered with the page
    // alone, and the unknown first byte 7 on the next line with nothing.
    EXPECT_EQ(keys(write(8, 0x8A, 0, {1, 0, 0, 0, 1})), page);
    EXPECT_TRUE(write(8, 0x8A, 0, {7, 0, 0, 0, 1}).empty());
    EXPECT_EQ(keys(write(8, 0xA0, 0, {})), page);
    // Six entries for eight commands: the 0x86 write with action 5 and the 0x8A write with first
    // byte 7 must never reach the browser.
    EXPECT_EQ(browser.calls,
              (std::vector<std::string>{"page 3 row 6", "page 1 row 0", "choose 2", "choose 4", "up 1", "open"}));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("/run/media/sda1/a.mp3")});
    r = read(8, 0x86);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].data, toBytes(browser.panelPage()));
}

TEST_F(PanelLink, RelayFramesTowardsThePanelAndItsAcknowledgements)
{
    panel->setDspDataComplete();
    std::vector<std::string> seen;
    QObject::connect(panel.get(), &Serial::LCD_IAP_Contr_PC_ACK,
                     [&] { seen.push_back("E5 at " + std::to_string(line->written.size())); });
    QObject::connect(panel.get(), &Serial::LCD_IAP_Contr_PC_STR_ACK, [&] { seen.push_back("E6"); });
    QObject::connect(panel.get(), &Serial::LCD_IAP_Contr_PC_DATA_ACK, [&] { seen.push_back("E7"); });
    QObject::connect(panel.get(), &Serial::LCD_IAP_Contr_PC_OK_ACK, [&] { seen.push_back("E8"); });

    // The four calls send commands 0xE0, 0xE2, 0xE1 and 0xE3 in that order. No request is
    // involved: these frames go out directly, without a poll.
    panel->LCDUpgradeApply();
    LcdUpgradeBuf packet;
    for (std::size_t i = 0; i < packet.bytes.size(); ++i)
        packet.bytes[i] = quint8(200 - i);
    panel->IAPContr_data(packet);
    panel->LCDUpgradeStart();
    panel->LCDUpgradeend();
    Bytes out;
    for (const QByteArray& w : line->written)
        out.insert(out.end(), w.begin(), w.end());
    const std::vector<PanelFrame> frames = PanelFrameReader::all(out);
    ASSERT_EQ(frames.size(), 4u);
    const quint8 commands[] = {0xE0, 0xE2, 0xE1, 0xE3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(frames[i].sound);
        EXPECT_EQ(frames[i].type, 0x66);
        EXPECT_EQ(frames[i].group, 4);
        EXPECT_EQ(frames[i].command, commands[i]);
        // Only the packet frame, at index 1, carries the 48 data bytes; the other three have a
        // single byte.
        EXPECT_EQ(frames[i].data.size(), i == 1 ? 48u : 1u);
    }
    EXPECT_TRUE(std::equal(packet.bytes.begin(), packet.bytes.end(), frames[1].data.begin()));

    // The acknowledgement after a relay frame carries command 0xFF, and goes out after the signal.
    const int before = line->written.size();
    std::vector<PanelFrame> r = write(4, 0xE5, 0, {0});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].type, 0x64);
    EXPECT_EQ(r[0].group, 4);
    EXPECT_EQ(r[0].command, 0xFF);
    // The count seen by the handler equals the one taken before the request, so nothing had been
    // written yet. This is the reverse of the Bt command, which is acknowledged first.
    EXPECT_EQ(seen, std::vector<std::string>{"E5 at " + std::to_string(before)});
    write(4, 0xE6, 0, {0});
    write(4, 0xE7, 0, {0});
    write(4, 0xE8, 0, {0});
    // Four entries for four writes, so each of the commands 0xE5 to 0xE8 raised its signal exactly
    // once.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.back(), "E8");
}

TEST_F(PanelLink, UpgradeCommandRunsTheProgramByItsPathAndWaits)
{
    panel->setDspDataComplete();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder and a name with spaces and a shell character: only a program started by its path runs.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("up grade")));
    const QString program = dir.path() + QStringLiteral("/up grade/Upgrade APP;x");
    const QString marker = dir.path() + QStringLiteral("/done");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The pause delays the marker file. Opening it right after the poll can therefore succeed only
    // if the link waited for the program to finish.
    script.write(QStringLiteral("#!/bin/sh\nsleep 0.2\necho upgraded > '%1'\n").arg(marker).toUtf8());
    // Has to be closed before it is started, since Linux refuses to execute a file that is still
    // open for writing.
    script.close();
    // A newly written file is not executable, and without the owner's execute permission the
    // program could not be started by its path.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    panel->setUpgradeProgram(program);

    EXPECT_TRUE(write(8, 0xAA, 0, {}).empty()); // not acknowledged
    // The poll returned only after the program ended.
    QFile done(marker);
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    EXPECT_EQ(done.readAll(), QByteArray("upgraded\n"));

    // A program that does not exist leaves the link as it was.
    panel->setUpgradeProgram(dir.path() + QStringLiteral("/missing"));
    EXPECT_TRUE(write(8, 0xAA, 0, {}).empty());
    // The failed start must not stop the polling or shut the gate, so an ordinary status read
    // still gets its one reply.
    EXPECT_EQ(read(4, 0x03).size(), 1u);
}

TEST_F(PanelLink, MissingPathLeavesTheLinkSilent)
{
    Serial quiet(std::make_unique<FakeSerialLine>(), std::make_unique<ManualPollTimer>());
    // An empty path means no port is wanted. The poll interval stays 0, in contrast to a port that
    // fails to open, which is polled and retried.
    quiet.SerialInit(QString());
    EXPECT_EQ(quiet.pollInterval(), 0);
}

// A port that cannot be had at start (not there yet, locked by another program for a while) is tried again
// once a second, and the panel is answered once it opens.
TEST_F(PanelLink, PortThatDoesNotOpenAtStartIsTriedAgainOnceASecond)
{
    auto l = std::make_unique<FakeSerialLine>();
    auto t = std::make_unique<ManualPollTimer>();
    FakeSerialLine* late = l.get();
    ManualPollTimer* poll = t.get();
    // Has to be set before SerialInit(), which makes the first attempt itself. The fixture's own
    // link cannot be used here because its port is already open.
    late->openFails = true;
    Serial link(std::move(l), std::move(t));
    link.SerialInit(QStringLiteral("fake"));
    link.setDspDataComplete();
    // The timer runs although the port is closed, because the polls are what count the time to the
    // next attempt.
    EXPECT_TRUE(poll->isActive());
    EXPECT_EQ(link.pollInterval(), 10);
    EXPECT_TRUE(link.portLost());
    EXPECT_EQ(late->opens, 1);
    // The attempt made by SerialInit() starts the wait, so 99 polls leave the count at 1 and the
    // hundredth raises it to 2.
    for (int i = 0; i < 99; ++i)
        link.readtimeout();
    EXPECT_EQ(late->opens, 1);
    link.readtimeout();
    EXPECT_EQ(late->opens, 2);

    late->openFails = false;
    for (int i = 0; i < 100 && link.portLost(); ++i)
        link.readtimeout();
    EXPECT_FALSE(link.portLost());
    // One attempt at the start, one failed retry and one that succeeded.
    EXPECT_EQ(late->opens, 3);
    late->incoming.append(toQByteArray(testsupport::panelFrame(0xB4, 4, 0x03, 0, {0})));
    link.readtimeout();
    // Everything written since construction is decoded together, so the single frame also shows
    // that nothing was sent while the port was away.
    const std::vector<PanelFrame> replies = PanelFrameReader::all(toBytes(late->written.join()));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].key(), "66 4/03");
}

} // namespace
