// The firmware update engine against the simulated board, in virtual time: the packets of each kind of
// file, compared with packets built here from the update rules with the board's own codec; the
// files it refuses; and how it ends when the board fails it.
#include "FirmwarePackets.h"
#include "FirmwareUpdate.h"
#include "LinkState.h"
#include "UpgradeStatus.h"
#include "UsbLinkFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <random>

namespace linktest {
namespace {

// Runs the update engine against a simulated board on a virtual clock and checks both ends: the
// frames the board got and what the user was told. A test writes a file of seeded random bytes,
// gives its path to the engine and calls Start(), which loads the file and looks for the device
// before it returns. After that the engine moves on as Pump() hands it the posted messages, so a
// test must pump to see the update end. Message texts land in failures, the success text included,
// while bar and status calls land in the recording view.
constexpr std::uint8_t kUpdateBlock = 4;
// These texts are compared whole with the entries of failures, so a changed word or space in the
// engine's message makes Count() return 0.
const CString kUpdated = "Update successfully!";
const CString kUnableToConnect = "unable to connect";
const CString kHexError = "Hex File error!";
const CString kWrongType = "升级文件类型错误！";

// The same length and seed give the same bytes, so a test can build the content of its file a
// second time instead of keeping it, as the step 224 test does for its packet count.
Bytes RandomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes b(n);
    for (auto& v : b)
        v = static_cast<std::uint8_t>(random());
    return b;
}

// Keeps every call in order, so a test can check the first and last values and also that no call
// came after a certain point.
class RecordingUpgradeView final : public UpgradeView {
public:
    void SetUpgradeRange(int maximum) override { ranges.push_back(maximum); }
    void SetUpgradePosition(int position) override { positions.push_back(position); }
    // The text is copied into a std::string, so the record does not depend on how long the
    // engine's pointer stays valid.
    void ShowUpgradeStatus(const char* text) override { statuses.emplace_back(text); }
    std::vector<int> ranges, positions;
    std::vector<std::string> statuses;
};

class FirmwareUpdateTest : public UsbLinkTest {
public:
    void SetUp() override
    {
        // The base goes first because the engine is built on its link, channel and clock.
        UsbLinkTest::SetUp();
        backend.Add(kBoardAt3, &plug);
        engine = std::make_unique<CFirmwareUpdate>(*link, channel, clock);
        engine->SetView(&upgradeView);
        // Where the bar stood when each message box came up.
        positionReporter.emplace([this](const CString& text) {
            failures.push_back(text);
            positionAtReport.push_back(engine ? engine->ProgressPosition() : -1);
        });
    }
    void TearDown() override
    {
        // Reverse order of SetUp(): the reporter's lambda reads the engine, and the engine was
        // built on the link of the base fixture.
        positionReporter.reset();
        engine.reset();
        UsbLinkTest::TearDown();
    }

    // The stream is closed by its destructor on return, so the bytes are written out before the
    // caller hands the path to the engine. A second file of the same name replaces the first.
    std::string WriteFile(const std::string& name, const Bytes& bytes)
    {
        const std::string path = (folder / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Hands every post to the engine (which passes the link's on) until done() or timeoutMs.
    bool Pump(const std::function<bool()>& done, std::uint32_t timeoutMs = 120000)
    {
        const std::uint64_t end = clock.NowMs() + timeoutMs;
        for (;;) {
            const int seen = postCount.load(); // before taking, so no post slips between
            for (const Posted& p : TakePosted()) {
                handled.push_back(p);
                engine->HandleMessage(p.message, p.wParam, p.lParam);
            }
            // Asked after the whole batch and before the time check, so a condition met by the
            // last posts still counts at the deadline.
            if (done())
                return true;
            const std::uint64_t now = clock.NowMs();
            if (now >= end)
                return false;
            // Lets virtual time run until a post arrives that was not counted in seen, or until
            // the rest of the time is used up. The rest is at most timeoutMs, so it fits 32 bits.
            clock.Drive([&] { return postCount.load() != seen; }, static_cast<std::uint32_t>(end - now));
        }
    }
    // False means the engine was still running after 120 virtual seconds, which is why callers
    // assert the result.
    bool PumpToEnd() { return Pump([&] { return !engine->IsRunning(); }); }
    // The device monitor's removal notice of the board, as the view hands it on.
    void NoticeRemoval()
    {
        engine->HandleMessage(WM_DEVICECHANGE, device::DBT_DEVICEREMOVECOMPLETE, device::MakeDeviceNotice(kBoardAt3.path));
    }

    std::vector<BoardRequest> UpdatePackets() const
    {
        std::vector<BoardRequest> out;
        // Block 4 also carries ordinary items such as 145, so the step numbers are needed to tell
        // update packets from the reads and writes of a normal connection.
        for (const BoardRequest& r : board.Requests())
            if (r.block == kUpdateBlock && ((r.channel >= 176 && r.channel <= 179) || r.channel >= 224))
                out.push_back(r);
        return out;
    }
    // Repeats are kept in the order sent, so a packet that went out twice shows as {176, 176}.
    std::vector<int> SentSteps() const
    {
        std::vector<int> steps;
        for (const BoardRequest& r : UpdatePackets())
            steps.push_back(r.channel);
        return steps;
    }
    int Count(const CString& text) const { return static_cast<int>(std::count(failures.begin(), failures.end(), text)); }

    // The update ended as a failure, said once, with the link closed and its state back to idle.
    void ExpectFailedOnce()
    {
        EXPECT_FALSE(engine->IsRunning());
        EXPECT_EQ(Count(kUnableToConnect), 1);
        EXPECT_EQ(Count(kUpdated), 0);
        EXPECT_EQ(link->UpgradeRunning(), 0);
        EXPECT_EQ(link->UpgradeState(), 0);
        EXPECT_FALSE(link->IsConnected());
        EXPECT_FALSE(link->HasWorker());
    }

    RecordingUpgradeView upgradeView;
    std::unique_ptr<CFirmwareUpdate> engine;
    // Gets one entry with each text the reporter adds to failures; -1 stands for a message that
    // came while there was no engine.
    std::vector<int> positionAtReport;
    std::optional<ScopedFailureReporter> positionReporter;
};

// One file that must be accepted. The length is also the seed of its bytes, and controller chooses
// which packet builder gives the expected list.
struct SequenceCase {
    const char* name;
    std::string file;
    std::size_t length;
    std::size_t payload; // bytes of the file that are the image
    bool controller;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class UpdateSequence : public FirmwareUpdateTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(UpdateSequence, GivesItsPacketsAndSucceedsOnTheLastAnswer)
{
    {
        const SequenceCase& c = GetParam();
        const Bytes bytes = RandomBytes(c.length, static_cast<unsigned>(c.length));
        // Both builders get the image part alone. For the 262200-byte file that is the first 48
        // bytes, so nothing from the remaining 262152 may show up in a packet or in the closing
        // sum.
        const Bytes payload(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.payload));
        const std::vector<ExpectedPacket> expected = c.controller ? ControllerPackets(payload) : DspPackets(payload);

        engine->SetUpgradeFilePath(WriteFile(c.file, bytes));
        ASSERT_EQ(engine->Start(), 1);
        EXPECT_EQ(engine->ProgressMaximum(), static_cast<int>(expected.size()));
        const int packets = static_cast<int>(expected.size());
        EXPECT_EQ(upgradeView.ranges, (std::vector<int>{packets, packets}))
            << "the bar takes the packet count when the file is loaded, and again when the device is found";
        EXPECT_EQ(DspImageLoaded.load(), c.controller ? 0 : 1);
        ASSERT_TRUE(PumpToEnd());

        const std::vector<BoardRequest> sent = UpdatePackets();
        ASSERT_EQ(sent.size(), expected.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            SCOPED_TRACE(i);
            // Compares the whole raw frame, so a wrong header field fails here just as a wrong
            // data byte does. The size check above must stay an ASSERT, since expected is indexed
            // by the count of sent.
            EXPECT_EQ(sent[i].raw, UsbDspBoard::Frame(UsbDspBoard::kWrite, 0, kUpdateBlock,
                                                      static_cast<std::uint8_t>(expected[i].step), 0,
                                                      expected[i].data, 1));
        }
        // Only update packets went out, each once.
        EXPECT_EQ(board.Requests().size(), expected.size());

        // Success, said once, after the last answer moved the bar to its end.
        EXPECT_EQ(Count(kUpdated), 1);
        ASSERT_FALSE(positionAtReport.empty());
        // The last entry is used because a controller file brings up a warning first. It proves
        // that the bar was full when the success message came up, not just afterwards.
        EXPECT_EQ(positionAtReport.back(), engine->ProgressMaximum());
        EXPECT_EQ(engine->ProgressPosition(), engine->ProgressMaximum());
        EXPECT_EQ(upgradeView.positions.back(), engine->ProgressMaximum());
        EXPECT_EQ(Count(kUnableToConnect), 0);
        EXPECT_EQ(CountHandled(WM_UPGRADE_DONE), 1);
        EXPECT_EQ(link->UpgradeState(), 0);
        EXPECT_EQ(link->UpgradeRunning(), 0);
        EXPECT_FALSE(link->IsConnected());
        if (c.controller) {
            EXPECT_EQ(failures.front().Left(10), CString("          ")); // the warning came first
            EXPECT_NE(std::find(upgradeView.statuses.begin(), upgradeView.statuses.end(), "Cleaning up......"),
                      upgradeView.statuses.end());
            EXPECT_EQ(upgradeView.statuses.back(), "DSP end of the update!");
        } else {
            EXPECT_EQ(upgradeView.statuses.front(), "Equipment upgrade ready");
            EXPECT_EQ(upgradeView.statuses.back(), "Update successfully!");
        }
    }
}

// 100 bytes make image packets of 48, 48 and 4 bytes, the last filled with 44 times 0xFF, so with
// 176, 177 and 179 the bar maximum is 6. 4800 bytes divide evenly into 100 image packets, 103 in
// all. The controller builder loops while more than 48 bytes remain: 98 leaves 2 bytes for the
// last packet, 96 leaves exactly 48.
INSTANTIATE_TEST_SUITE_P(Files, UpdateSequence,
    ::testing::Values(SequenceCase{"Dsp100", "a.dsp", 100, 100, false},
                      SequenceCase{"Dsp4800", "b.dsp", 4800, 4800, false},
                      SequenceCase{"LargeFormat262200", "c.bin", 262200, 48, false},
                      SequenceCase{"ControllerLastPacketShort", "d.contr", 98, 98, true},
                      SequenceCase{"ControllerLastPacketFull", "e.contr", 96, 96, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    std::string file;
    std::uint64_t length;
    CString message;
    // True when the path must survive the refusal, false when Start() must leave it empty. In the
    // table a wrong type keeps it and a file error clears it.
    bool pathKept;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusedFile : public FirmwareUpdateTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedFile, SendsNothing)
{
    const Refusal& r = GetParam();
    std::string path = (folder / "missing.dsp").string();
    // An empty name stands for a file that was never written, so the path to missing.dsp stays.
    if (!r.file.empty()) {
        path = WriteFile(r.file, RandomBytes(std::min<std::uint64_t>(r.length, 300000), 7));
        // At most 300000 random bytes are written; truncate then extends the file to its full
        // length with zeros, which keeps the case above 16 MiB cheap. For the shorter files it
        // changes nothing.
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(r.length)), 0);
    }
    engine->SetUpgradeFilePath(path);
    EXPECT_EQ(engine->Start(), 0);
    // Comparing the whole list also proves that no second message followed the refusal.
    EXPECT_EQ(failures, std::vector<CString>{r.message});
    EXPECT_EQ(engine->UpgradeFilePath(), r.pathKept ? path : std::string());
    EXPECT_FALSE(engine->IsRunning());
    EXPECT_EQ(link->UpgradeRunning(), 0);
    EXPECT_EQ(backend.Opens(), 0);
    PumpFor(1000);
    EXPECT_EQ(plug.ReportsTaken(), 0);
}

// The extension is matched by case, so fw.DSP is a wrong type. A .bin file is judged by length
// too: 1000 bytes is a wrong type, 262150 a file error, and 262200 is accepted in the table above.
// That accepted file has 262152 bytes besides its image, so 262150 leaves no room for one.
INSTANTIATE_TEST_SUITE_P(Files, RefusedFile,
    ::testing::Values(Refusal{"UnknownExtension", "fw.bin", 1000, kWrongType, true},
                      Refusal{"ExtensionInCapitals", "fw.DSP", 1000, kWrongType, true},
                      Refusal{"EmptyDspImage", "fw.dsp", 0, kHexError, false},
                      Refusal{"EmptyControllerFile", "fw.contr", 0, kHexError, false},
                      Refusal{"LargeFormatTooShort", "fw.bin", 262150, kHexError, false},
                      Refusal{"ImageBeyond16MiB", "fw.dsp", (16u << 20) + 262152 + 1, kHexError, false},
                      Refusal{"NoSuchFile", "", 0, kHexError, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareUpdateTest, NoDeviceWithinTenSecondsFailsTheSearch)
{
    backend.Remove(kBoardAt3.path);
    engine->SetUpgradeFilePath(WriteFile("a.dsp", RandomBytes(100, 3)));
    const std::uint64_t begin = clock.NowMs();
    EXPECT_EQ(engine->Start(), 0);
    // Start() itself does the waiting, so the virtual clock must have moved by the full ten
    // seconds on return, with 100 ms allowed on top.
    EXPECT_GE(clock.NowMs() - begin, 10000u);
    EXPECT_LE(clock.NowMs() - begin, 10100u);
    EXPECT_EQ(failures, std::vector<CString>{kUnableToConnect});
    EXPECT_EQ(upgradeView.statuses, std::vector<std::string>{"Search for upgraded devices"});
    EXPECT_FALSE(engine->IsRunning());
    EXPECT_EQ(link->UpgradeRunning(), 0);
}

TEST_F(FirmwareUpdateTest, ABoardThatAppearsDuringTheSearchIsUpdated)
{
    backend.Remove(kBoardAt3.path);
    engine->SetUpgradeFilePath(WriteFile("a.dsp", RandomBytes(100, 3)));
    // The board shows up while the search waits.
    clock.AddRunner();
    // The runner is added on the test's thread before this one exists, so the clock counts it
    // before Start() begins to wait. It is removed as soon as the board is there.
    std::thread arrival([&] {
        clock.Sleep(4000);
        backend.Add(kBoardAt3, &plug);
        clock.RemoveRunner();
    });
    const std::uint64_t begin = clock.NowMs();
    EXPECT_EQ(engine->Start(), 1);
    arrival.join();
    // The board arrives at 4000 ms, so the search must find it within 200 ms and not wait out its
    // ten seconds.
    EXPECT_LT(clock.NowMs() - begin, 4200u);
    ASSERT_TRUE(PumpToEnd());
    EXPECT_EQ(Count(kUpdated), 1);
}

TEST_F(FirmwareUpdateTest, ABoardThatStopsAnsweringAtStep176FailsOnce)
{
    board.Script(ReplyFault::Drop());
    engine->SetUpgradeFilePath(WriteFile("a.dsp", RandomBytes(100, 4)));
    ASSERT_EQ(engine->Start(), 1);
    ASSERT_TRUE(PumpToEnd());
    // Five more seconds give a second failure message or a late resend the time to appear before
    // the counts are checked.
    PumpFor(5000);
    ExpectFailedOnce();
    // Silence is treated differently from a send-again answer: the packet is not sent a second
    // time.
    EXPECT_EQ(SentSteps(), std::vector<int>{176});

    // With the update state back to 0, pulling the plug of a later connection is noticed again.
    ConnectAndRead();
    plug.Unplug();
    NoticeRemoval();
    EXPECT_FALSE(link->IsConnected());
    // One message from the failed update and one from the pulled plug.
    EXPECT_EQ(Count(kUnableToConnect), 2);
}

// steps lists the packets the board must have received, resends included.
struct RetryCase {
    const char* name;
    int answeredFirst; // packets answered normally before the send-again answers
    int sendAgains;
    bool succeeds;
    std::vector<int> steps;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class PacketRetry : public FirmwareUpdateTest, public ::testing::WithParamInterface<RetryCase> {};

// A packet goes out at most twice; a send-again is never taken as an answer.
TEST_P(PacketRetry, EndsAsTheAnswersSay)
{
    const RetryCase& c = GetParam();
    // A default ReplyFault alters nothing, so these answers are normal and the send-agains follow
    // them. With 5, the answers to 176, 177 and three 178 packets pass, and the fault meets 179.
    if (c.answeredFirst)
        board.Script(ReplyFault(), c.answeredFirst);
    board.Script(ReplyFault::SendAgain(), c.sendAgains);
    engine->SetUpgradeFilePath(WriteFile("a.dsp", RandomBytes(100, 5)));
    ASSERT_EQ(engine->Start(), 1);
    ASSERT_TRUE(PumpToEnd());
    PumpFor(5000);
    EXPECT_EQ(SentSteps(), c.steps);
    if (c.succeeds) {
        EXPECT_EQ(Count(kUpdated), 1);
        EXPECT_EQ(engine->ProgressPosition(), engine->ProgressMaximum());
    } else {
        ExpectFailedOnce();
        EXPECT_LT(engine->ProgressPosition(), engine->ProgressMaximum());
    }
}

// In the last case 179 gets one send-again, goes out a second time and is answered, so the update
// succeeds. One send-again more uses up the second try and the update fails.
INSTANTIATE_TEST_SUITE_P(Answers, PacketRetry,
    ::testing::Values(RetryCase{"Step176SentAgainTwice", 0, 2, false, {176, 176}},
                      RetryCase{"ClosingPacketSentAgainTwice", 5, 2, false, {176, 177, 178, 178, 178, 179, 179}},
                      RetryCase{"ClosingPacketSentAgainOnce", 5, 1, true, {176, 177, 178, 178, 178, 179, 179}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareUpdateTest, AStep224AnswerAfter25SecondsLetsTheUpdateGoOn)
{
    board.Script(ReplyFault::Hold());
    engine->SetUpgradeFilePath(WriteFile("a.contr", RandomBytes(200, 6)));
    // Step 224 goes out at once (virtual time stands while the worker sends).
    const std::uint64_t sentAt = clock.NowMs();
    ASSERT_EQ(engine->Start(), 1);
    // The condition is never true, so this just lets 25 seconds pass while posts are still
    // handled; false is the expected result.
    ASSERT_FALSE(Pump([] { return false; }, 25000));
    ASSERT_TRUE(engine->IsRunning());
    EXPECT_EQ(SentSteps(), std::vector<int>{224});
    EXPECT_GE(clock.NowMs() - sentAt, 25000u);
    board.ReleaseHeld();
    plug.Flush();
    ASSERT_TRUE(PumpToEnd());
    EXPECT_EQ(Count(kUpdated), 1);
    EXPECT_EQ(Count(kUnableToConnect), 0);
    // 200 bytes give four full packets and one with the last 8 bytes, so 8 packets with 224, 225
    // and 227. A resend of 224 during the wait would make it 9.
    EXPECT_EQ(SentSteps().size(), ControllerPackets(RandomBytes(200, 6)).size());
}

struct RestartCase {
    const char* name;
    std::uint32_t downMs;
    bool succeeds;
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class BoardRestart : public FirmwareUpdateTest, public ::testing::WithParamInterface<RestartCase> {};

// Step 176 answered: the board goes away into its loader; the link opens it again 3 s later.
TEST_P(BoardRestart, AfterStep176)
{
    const RestartCase& c = GetParam();
    engine->SetUpgradeFilePath(WriteFile("a.dsp", RandomBytes(100, 8)));
    ASSERT_EQ(engine->Start(), 1);
    // The first handled step message means that the answer to 176 has arrived, so the plug is
    // pulled between 176 and 177.
    ASSERT_TRUE(Pump([&] { return CountHandled(WM_UPGRADE_STEP) == 1; }));
    plug.Unplug();
    // Its removal notice leaves the link alone at this step.
    NoticeRemoval();
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(link->UpgradeState(), 176);
    // Lets the board stay away for downMs; the result is false either way and is not needed.
    Pump([] { return false; }, c.downMs);
    plug.Replug();
    ASSERT_TRUE(PumpToEnd());
    PumpFor(5000);
    if (c.succeeds) {
        EXPECT_EQ(Count(kUpdated), 1);
        EXPECT_EQ(Count(kUnableToConnect), 0);
        EXPECT_EQ(SentSteps(), (std::vector<int>{176, 177, 178, 178, 178, 179}));
    } else {
        ExpectFailedOnce();
        EXPECT_EQ(SentSteps(), std::vector<int>{176});
    }
}

// The link tries again after 3 s: a board back after 1 s is there in time and goes on with 177,
// without a second 176. One back after 4 s has missed the attempt and gets no more packets.
INSTANTIATE_TEST_SUITE_P(Timing, BoardRestart,
    ::testing::Values(RestartCase{"BackWithin3Seconds", 1000, true}, RestartCase{"BackTooLate", 4000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareUpdateTest, APulledPlugMidwayFailsOnce)
{
    engine->SetUpgradeFilePath(WriteFile("b.dsp", RandomBytes(4800, 9)));
    ASSERT_EQ(engine->Start(), 1);
    // Ten steps of 103 place the pull among the image packets.
    ASSERT_TRUE(Pump([&] { return CountHandled(WM_UPGRADE_STEP) >= 10; }));
    plug.Unplug();
    // The lost connection and this notice tell of the same event, yet the user may be told just
    // once.
    NoticeRemoval();
    ASSERT_TRUE(PumpToEnd());
    PumpFor(5000);
    ExpectFailedOnce();
}

TEST_F(FirmwareUpdateTest, LateStepsReachNoViewOnceTheDialogWent)
{
    engine->SetUpgradeFilePath(WriteFile("b.dsp", RandomBytes(4800, 10)));
    ASSERT_EQ(engine->Start(), 1);
    ASSERT_TRUE(Pump([&] { return CountHandled(WM_UPGRADE_STEP) >= 3; }));
    // Clearing the view must not stop the update: it still runs to its success message, while the
    // recorded positions stop growing.
    engine->SetView(nullptr);
    const std::size_t shown = upgradeView.positions.size();
    ASSERT_TRUE(PumpToEnd());
    EXPECT_EQ(upgradeView.positions.size(), shown);
    EXPECT_EQ(Count(kUpdated), 1);
}

} // namespace
} // namespace linktest
