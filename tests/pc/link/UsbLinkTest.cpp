// The USB link end to end against the simulated board in virtual time: the connect with its
// identity check and whole-device read, the ways the link ends, the arrival and removal notices,
// the in-use markers and the batch sends.

#include "UsbLinkFixture.h"

#include <cstring>

namespace linktest {
namespace {

// Copies n raw bytes from any address, so that image structures and board memory can be compared
// as one vector and a mismatch prints both sides. The length is not checked: n must stay within
// the object at place.
Bytes Slice(const void* place, std::size_t n)
{
    const auto* p = static_cast<const BYTE*>(place);
    return Bytes(p, p + n);
}

TEST_F(UsbLinkTest, ConnectReadsTheWholeDeviceOnce)
{
    backend.Add(kBoardAt3, &plug);
    ConnectAndRead();
    // ConnectAndRead returns once WM_ALL_DATA_RECEIVED has been handled. The transfer flag is
    // cleared by a message of its own, which may still be to come.
    EXPECT_TRUE(PumpUntil([&] { return BulkTransferActive == 0; }));
    PumpFor(200); // idle polling goes on; nothing more may arrive

    // The board's identity has 18 characters; the last one, the 0 after the point, is left out of
    // this comparison.
    EXPECT_EQ(std::string(DeviceIdentity, 17), "DSP-KORV-31EQ-V2.");
    // The status polls after the read report the board's volume and mute into bytes 2..3 and 5
    // on purpose (its source equals the one last reported); the rest is the board's.
    Bytes system = board.Memory(UsbDspBoard::System);
    const Bytes status = board.Memory(UsbDspBoard::Status);
    // The volume lies low byte first in bytes 2..3. The status block gives it in a single byte, so
    // the high byte becomes 0.
    system[2] = status[0];
    system[3] = 0;
    system[5] = status[1];
    // Comparing vectors also compares their lengths, so this holds only while the board's system
    // memory is exactly 24 bytes long.
    EXPECT_EQ(Slice(SystemBlock, 24), system);
    EXPECT_EQ(Slice(AuxSettingsBlock, 24), board.Memory(UsbDspBoard::Aux));
    for (int slot = 1; slot <= 6; ++slot) {
        // 13 name bytes of the board, then two spaces; byte 15 is left alone.
        const Bytes name = board.PresetBytes(slot, 0, 13);
        EXPECT_EQ(Slice(StoredPresets[slot - 1].name, 13), name) << "slot " << slot;
        EXPECT_EQ(std::string(StoredPresets[slot - 1].name + 13, 2), "  ");
    }
    // Output blocks start at offset 408 of a preset and take 296 bytes each; output 11 thus covers
    // 3664..3959. Slot 0 is the working preset, which CurrentPreset mirrors.
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(Slice(&CurrentPreset.outputs[c], 296), board.PresetBytes(0, 408 + 296 * c, 296)) << "output " << c;

    // After the identity come 11 system reads and 12 output reads, 23 in all. The progress range
    // is one less than that, 22, and each position must be reported once and in order.
    std::vector<int> want;
    for (int i = 1; i <= 22; ++i)
        want.push_back(i);
    EXPECT_EQ(view.progress, want);
    EXPECT_EQ(view.ranges, std::vector<int>{22});
    EXPECT_EQ(CountHandled(WM_ALL_DATA_RECEIVED), 1);
    EXPECT_EQ(model.loads, std::vector<int>{0});
    EXPECT_EQ(DataSynced.load(), 1);
    EXPECT_TRUE(failures.empty());

    // The requests in order: identity, 11 system reads, 12 output reads, then only status reads.
    const std::vector<BoardRequest> requests = board.Requests();
    // 1 + 11 + 12 = 24 requests belong to the connect, so index 24 is the first status read.
    // Stopping here otherwise keeps the indexing below within the vector.
    ASSERT_GT(requests.size(), 24u);
    EXPECT_EQ(requests[0].channel, 136);
    // 134 reads a preset name, once per stored slot. Only block and item are compared here; the
    // name comparison above shows that each name landed in its own slot.
    const int items[] = {144, 145, 149, 150, 151, 134, 134, 134, 134, 134, 134};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(requests[1 + i].block, 4);
        EXPECT_EQ(requests[1 + i].channel, items[i]);
    }
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(requests[12 + c].block, 3);
        EXPECT_EQ(requests[12 + c].channel, c);
    }
    for (std::size_t i = 24; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].type, UsbDspBoard::kRead);
        EXPECT_EQ(requests[i].channel, 3) << "status read";
    }

    // The button toggles: on an open link it disconnects, and that takes the worker and the synced
    // flag with it.
    link->OnConnectButton(); // disconnect
    EXPECT_FALSE(link->IsConnected());
    EXPECT_FALSE(link->HasWorker());
    EXPECT_EQ(DataSynced.load(), 0);
    // Checked after the disconnect so that the waits made while closing count as well.
    EXPECT_TRUE(WaitsWithinBounds());
}

TEST_F(UsbLinkTest, EmptyQueuePollsOneFramePerExchangeAndReadsNothing)
{
    backend.Add(kBoardAt3, &plug);
    ConnectAndRead();
    const int before = static_cast<int>(board.Requests().size());
    const int pollsBefore = model.polls.load();
    // Only status polling runs in this second of virtual time, since nothing has been queued or
    // changed.
    PumpFor(1000);
    const int requests = static_cast<int>(board.Requests().size()) - before;
    const int polls = model.polls.load() - pollsBefore;
    // An idle link alternates an empty exchange (one poll) with one status read and its answer.
    EXPECT_GT(requests, 10);
    // The window may open or close between a poll and its status read, so the counts can differ by
    // one. The lower bound above is needed because a stalled link, with 0 polls and 0 requests,
    // would pass this check.
    EXPECT_NEAR(polls, requests, 1);
}

// ---- faults ----

struct FaultCase {
    // Appears in failure messages and, with its punctuation replaced, in the generated test name,
    // so it must stay unique within the table.
    const char* name;
    // What is done to the board before the connect, and once the read-all is through.
    std::function<void(UsbLinkTest&, UsbDspBoard&, BoardSocketLink&)> before, after;
    // When false, the after hook is not run. Together with linkFails set it means that the fault
    // strikes once the read-all is complete.
    bool connects;      // the read-all completes
    bool linkFails;     // ends with one "unable to connect"
};

// GoogleTest finds this overload through the namespace of FaultCase. Without it a failing case
// would be printed as a dump of the structure's bytes.
void PrintTo(const FaultCase& f, std::ostream* os)
{
    *os << f.name;
}

// Adds only the parameter interface, because the link fixture already brings the test base class;
// TestWithParam would bring in a second one.
class UsbLinkFaults : public UsbLinkTest, public ::testing::WithParamInterface<FaultCase> {};

// Runs one row of the table: prepare the board, connect, apply the later fault, then check that
// the link either survived with a single read-all or ended with a single message, its worker,
// queue and in-use marker gone.
TEST_P(UsbLinkFaults, EndsOnceWithinBounds)
{
    const FaultCase& f = GetParam();
    backend.Add(kBoardAt3, &plug);
    // A hook given as {} is an empty std::function, and calling that would throw. This one runs
    // before the connect, so its script already hits the identity request.
    if (f.before)
        f.before(*this, board, plug);
    link->OnConnectButton();
    // Holds even for a board that will not answer: opening the device is enough to count as
    // connected, and the missing reply shows only in a later exchange.
    ASSERT_TRUE(link->IsConnected());
    if (f.connects) {
        ASSERT_TRUE(PumpUntil([&] { return ReadAllDone(); })) << f.name;
        if (f.after)
            f.after(*this, board, plug);
    }
    // Taken after the hook, because some hooks pump virtual time themselves before they pull the
    // plug.
    const std::uint64_t faultAt = clock.NowMs();
    if (f.linkFails) {
        ASSERT_TRUE(PumpUntil([&] { return !link->IsConnected(); })) << f.name;
        // No answer within one exchange, the pause, the close: nothing waits longer.
        EXPECT_LE(clock.NowMs() - faultAt, kExchangeLimitMs + 2 * kExchangePauseMs + kCloseSettleMs + 100) << f.name;
    }
    // A second failure message, a repeated read-all or a late reconnect would show up in this time
    // and break the counts below.
    PumpFor(5000); // whatever else was going to come
    EXPECT_EQ(link->IsConnected(), f.linkFails ? FALSE : TRUE) << f.name;
    EXPECT_EQ(link->HasWorker(), !f.linkFails) << f.name;
    if (f.linkFails) {
        ASSERT_EQ(failures.size(), 1u) << f.name;
        EXPECT_STREQ(failures[0].GetString(), "unable to connect");
        // The removal notice is handed straight to the link and can close it before a failure
        // message from the worker is handled, so zero is accepted too.
        EXPECT_LE(CountHandled(WM_LINK_FAILED), 1);
        EXPECT_EQ(channel.GetCount(), 0);
        // A marker left behind would make the link ignore the next arrival of this device, as the
        // arrival test shows.
        EXPECT_FALSE(settings.HasValue(kInUseKey, kBoardAt3.path));
    } else {
        EXPECT_TRUE(failures.empty()) << f.name;
        EXPECT_EQ(CountHandled(WM_ALL_DATA_RECEIVED), 1) << f.name;
    }
    EXPECT_TRUE(WaitsWithinBounds()) << f.name;
    // The button toggles, so pressing it on a link that has already ended would connect again.
    if (link->IsConnected())
        link->OnConnectButton();
}

// Each row gives the name, the hook before the connect, the hook after the read-all, connects and
// linkFails.
const FaultCase kFaults[] = {
    {"lost reply", [](auto&, UsbDspBoard& b, auto&) { b.Script(ReplyFault::Drop()); }, {}, false, true},
    {"bad check byte",
     [](auto&, UsbDspBoard& b, auto&) {
         ReplyFault f;
         f.corruptCheck = true;
         b.Script(f);
     },
     {}, false, true},
    {"send-again then the answer", [](auto&, UsbDspBoard& b, auto&) { b.Script(ReplyFault::SendAgain(), 2); }, {}, true,
     false},
    {"reply split into short reports with noise",
     [](auto&, UsbDspBoard& b, auto&) {
         // The first three reports carry 3, 9 and 1 bytes, 13 together, and the rest of the reply
         // follows. The receiver therefore has to skip the noise and join a frame across report
         // borders.
         ReplyFault f;
         f.noise = {0xA2, 0xA2, 0x11, 0xEE - 1};
         f.split = {3, 9, 1};
         b.Script(f, 5);
     },
     {}, true, false},
    {"reply trickling in beyond the exchange limit",
     [](auto&, UsbDspBoard& b, BoardSocketLink& p) {
         // The reply keeps moving but is too slow as a whole. The link must still fail, so an
         // arriving report may not restart the exchange limit.
         ReplyFault f;
         f.split = {10, 10, 10};
         b.Script(f);
         p.SetPacing(1400);
     },
     {}, false, true},
    {"garbage stream", {}, [](auto&, auto&, BoardSocketLink& p) { p.SetGarbage(true); }, true, true},
    {"unplug while idle", {}, [](auto&, auto&, BoardSocketLink& p) { p.Unplug(); }, true, true},
    {"unplug mid-read",
     {},
     [](UsbLinkTest& t, UsbDspBoard& b, BoardSocketLink& p) {
         // The held reply leaves the worker waiting. Pumping until the board has taken one more
         // report makes sure a request is really out when the plug is pulled.
         b.Script(ReplyFault::Hold(), 1000);
         const int taken = p.ReportsTaken();
         t.PumpUntil([&] { return p.ReportsTaken() > taken; });
         p.Unplug();
     },
     true, true},
    {"unplug while a block goes out",
     {},
     [](UsbLinkTest& t, UsbDspBoard&, BoardSocketLink& p) {
         // This queues a mute, the 296-byte block and a restore. The block alone needs at least
         // five reports of 64 data bytes, so after two more reports part of the batch is still
         // unsent.
         t.link->SendOutputChannel(4);
         const int taken = p.ReportsTaken();
         t.PumpUntil([&] { return p.ReportsTaken() >= taken + 2; });
         p.Unplug();
     },
     true, true},
    {"unplug with the removal notice",
     {},
     [](UsbLinkTest& t, auto&, BoardSocketLink& p) {
         // The dead connection and the notice both announce the same loss, and the user may see
         // only one message. The notice spells the path in upper case, unlike the path the link
         // was opened with.
         p.Unplug();
         t.link->HandleMessage(WM_DEVICECHANGE, device::DBT_DEVICEREMOVECOMPLETE,
                               device::MakeDeviceNotice("/DEV/HIDRAW3"));
     },
     true, true},
};

// GoogleTest allows only letters, digits and underscores in these names, so "send-again then the
// answer" becomes send_again_then_the_answer.
INSTANTIATE_TEST_SUITE_P(Table, UsbLinkFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

TEST_F(UsbLinkTest, ForeignIdentityDisconnectsSilently)
{
    board.SetIdentity("DSP-OTHER-BOARD-1");
    backend.Add(kBoardAt3, &plug);
    link->OnConnectButton();
    ASSERT_TRUE(PumpUntil([&] { return !link->IsConnected(); }));
    // Time for anything late: a foreign board must cause neither a message nor a further request.
    PumpFor(3000);
    EXPECT_TRUE(failures.empty());
    // A rejected identity is overwritten with spaces, so the image does not keep the foreign name.
    EXPECT_EQ(std::string(DeviceIdentity, 17), std::string(17, ' '));
    EXPECT_EQ(CountHandled(WM_ALL_DATA_RECEIVED), 0);
    EXPECT_FALSE(link->HasWorker());
    EXPECT_EQ(board.Requests().size(), 1u) << "nothing after the identity request";
    EXPECT_TRUE(WaitsWithinBounds());
}

TEST_F(UsbLinkTest, OnlyFifteenCharactersOfTheIdentityCount)
{
    // The first 15 characters end with the V, as in "DSP-KORV-31EQ-V". The version number behind
    // it may differ, here 3.1 instead of 2.0.
    board.SetIdentity("DSP-KORV-31EQ-V3.1");
    backend.Add(kBoardAt3, &plug);
    ConnectAndRead();
    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(failures.empty());
}

TEST_F(UsbLinkTest, ZeroLengthReplyAsksForFirmware)
{
    // The fault hits the first request, the identity. An answer without data leads to a message of
    // its own, neither the silent disconnect of a foreign board nor "unable to connect".
    ReplyFault f;
    f.dataLength = 0;
    board.Script(f);
    backend.Add(kBoardAt3, &plug);
    link->OnConnectButton();
    ASSERT_TRUE(PumpUntil([&] { return !link->IsConnected(); }));
    PumpFor(3000);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_STREQ(failures[0].GetString(), "Please Update the Firmware!");
    EXPECT_TRUE(WaitsWithinBounds());
}

// ---- which device is opened ----

TEST_F(UsbLinkTest, FirstMatchingDeviceInNodeOrderIsOpened)
{
    UsbDspBoard second;
    BoardSocketLink secondPlug(second, clock);
    // Added out of order on purpose. By number the nodes run 1, 2, 10, and with 1 ruled out by its
    // version, 2 is opened; sorted as text, 10 would come before 2 and be chosen.
    backend.Add({"/dev/hidraw10", 0x0483, 0x5750, 0x0200}, &secondPlug);
    backend.Add({"/dev/hidraw1", 0x0483, 0x5750, 0x0201}, nullptr); // wrong version
    backend.Add({"/dev/hidraw2", 0x0483, 0x5750, 0x0200}, &plug);
    ConnectAndRead();
    EXPECT_EQ(link->DevicePath(), "/dev/hidraw2");
    EXPECT_TRUE(second.Requests().empty());
    link->OnConnectButton();
}

TEST_F(UsbLinkTest, WrongVersionIsNotOpened)
{
    backend.Add({"/dev/hidraw3", 0x0483, 0x5750, 0x0201}, &plug);
    link->OnConnectButton();
    EXPECT_FALSE(link->IsConnected());
    // The version is judged from the device listing alone; the node is never opened.
    EXPECT_EQ(backend.Opens(), 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_STREQ(failures[0].GetString(), "unable to connect");
    link->AutoConnect(); // at start-up nothing is shown
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(UsbLinkTest, SecondProgramCannotShareTheBoard)
{
    UsbDspBoard second;
    BoardSocketLink secondPlug(second, clock);
    backend.Add(kBoardAt3, &plug);
    backend.Add({"/dev/hidraw4", 0x0483, 0x5750, 0x0200}, &secondPlug);
    ConnectAndRead();

    // The other program: its own channel, model, view and backend over the same device nodes.
    CKTVCommand otherChannel;
    testsupport::ImageLinkModel otherModel;
    testsupport::RecordingLinkView otherView;
    BoardHidBackend otherBackend(folder);
    otherBackend.Add(kBoardAt3, &plug);
    otherBackend.Add({"/dev/hidraw4", 0x0483, 0x5750, 0x0200}, &secondPlug);
    CUsbLink other(otherChannel, otherModel, otherView, settings, otherBackend, clock);
    other.OnConnectButton();
    EXPECT_FALSE(other.IsConnected());
    // The search ends at the first matching device even when opening it fails, so the free board
    // at hidraw4 stays untouched.
    EXPECT_EQ(otherBackend.Opens(), 1) << "the second board is not tried";
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_STREQ(failures[0].GetString(), "unable to connect");

    link->OnConnectButton(); // the first program lets go
    // The same call now succeeds, which shows that the refusal came from the first program holding
    // the board.
    other.OnConnectButton();
    EXPECT_TRUE(other.IsConnected());
    other.OnConnectButton();
}

// ---- notices and markers ----

TEST_F(UsbLinkTest, ArrivalConnectsOnlyTheBoardAndMarksItInUse)
{
    backend.Add({"/dev/hidraw5", 0x0483, 0x5750, 0x0201}, nullptr);
    link->HandleMessage(WM_DEVICECHANGE, device::DBT_DEVICEARRIVAL, device::MakeDeviceNotice("/dev/hidraw5"));
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(backend.Opens(), 0);

    // Marked by another instance: left alone.
    settings.WriteString(kInUseKey, kBoardAt3.path, "0");
    backend.Add(kBoardAt3, &plug);
    link->HandleMessage(WM_DEVICECHANGE, device::DBT_DEVICEARRIVAL, device::MakeDeviceNotice(kBoardAt3.path));
    EXPECT_FALSE(link->IsConnected());
    settings.DeleteValue(kInUseKey, kBoardAt3.path);

    link->HandleMessage(WM_DEVICECHANGE, device::DBT_DEVICEARRIVAL, device::MakeDeviceNotice(kBoardAt3.path));
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(settings.GetString(kInUseKey, kBoardAt3.path), "0");
    ASSERT_TRUE(PumpUntil([&] { return ReadAllDone(); }));

    // With the link open, neither a repeated arrival of its own device nor the removal of another
    // one may reopen or close it.
    const int opens = backend.Opens();
    link->HandleMessage(WM_DEVICECHANGE, device::DBT_DEVICEARRIVAL, device::MakeDeviceNotice(kBoardAt3.path));
    link->HandleMessage(WM_DEVICECHANGE, device::DBT_DEVICEREMOVECOMPLETE, device::MakeDeviceNotice("/dev/hidraw5"));
    EXPECT_EQ(backend.Opens(), opens);
    EXPECT_TRUE(link->IsConnected());

    link->OnConnectButton();
    EXPECT_FALSE(settings.HasValue(kInUseKey, kBoardAt3.path));
    EXPECT_TRUE(failures.empty());
}

TEST_F(UsbLinkTest, RemovalDuringUpdateStep176LeavesTheLinkAlone)
{
    backend.Add(kBoardAt3, &plug);
    ConnectAndRead();
    // In this state the link ignores the removal notice for its own device. Only the notice is
    // simulated here; the plug stays in, so the link keeps working.
    link->SetUpgradeState(176);
    link->HandleMessage(WM_DEVICECHANGE, device::DBT_DEVICEREMOVECOMPLETE, device::MakeDeviceNotice(kBoardAt3.path));
    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(failures.empty());
    link->SetUpgradeState(0);
    link->OnConnectButton();
}

// ---- batches ----

class UsbLinkBatch : public UsbLinkTest {
protected:
    void SetUp() override
    {
        UsbLinkTest::SetUp();
        backend.Add(kBoardAt3, &plug);
        ConnectAndRead();
        // The connect's own transfer must be over before the recorded view calls are cleared, or
        // its remains would be counted for the test.
        ASSERT_TRUE(PumpUntil([&] { return BulkTransferActive == 0; }));
        view.progress.clear();
        view.ranges.clear();
        // Odd outputs are on and even ones off, so restoring the former state can be told from
        // simply switching everything on. Only the image changes; nothing is sent.
        for (int c = 0; c < 12; ++c)
            CurrentPreset.outputs[c].outputOn = static_cast<BYTE>(c % 2);
    }
    void TearDown() override
    {
        // Some tests end with the link already closed, where the button would open it again.
        if (link->IsConnected())
            link->OnConnectButton();
    }
    // Runs the queue dry (the transfer ends with its end notification).
    void Drain()
    {
        // Both conditions are needed: the queue can be empty while the last frame is still under
        // way, and the flag falls only with the end notification.
        ASSERT_TRUE(PumpUntil([&] { return channel.GetCount() == 0 && BulkTransferActive == 0; }));
    }
    // Returns the requests from index from onwards without the status reads that idle polling
    // mixes in. All three fields are compared, because a write to output 3 also has channel 3 and
    // must be kept.
    std::vector<BoardRequest> NewRequests(std::size_t from)
    {
        std::vector<BoardRequest> all = board.Requests(), out;
        for (std::size_t i = from; i < all.size(); ++i)
            if (!(all[i].type == UsbDspBoard::kRead && all[i].channel == 3 && all[i].block == 4))
                out.push_back(all[i]);
        return out;
    }
};

TEST_F(UsbLinkBatch, SendPresetUnpreparedMutesWritesAndRestores)
{
    const std::size_t from = board.Requests().size();
    link->SendPreset(3, 0);
    EXPECT_EQ(view.ranges, std::vector<int>{36});
    Drain();
    const std::vector<BoardRequest> r = NewRequests(from);
    // 12 mutes at 0..11, the name at 12, 12 blocks at 13..24 and 12 restores at 25..36. The
    // progress range is again one less than the number of frames.
    ASSERT_EQ(r.size(), 37u);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(r[c].unit, 31);
        EXPECT_EQ(r[c].data[0], 0) << "muted";
        EXPECT_EQ(r[13 + c].slot, 3);
        // Byte 248 is 31 * 8, the first byte of unit 31, which holds the output-on flag. The block
        // must carry the value from before the muting.
        EXPECT_EQ(r[13 + c].data[248], c % 2) << "the stored preset keeps its own output-on flag";
        EXPECT_EQ(r[25 + c].data[0], c % 2) << "restored";
        EXPECT_EQ(CurrentPreset.outputs[c].outputOn, c % 2);
    }
    EXPECT_EQ(r[12].channel, 134);
    EXPECT_EQ(r[12].slot, 3);
    EXPECT_EQ(view.progress.back(), 36);
    EXPECT_GE(view.hides, 1);
}

TEST_F(UsbLinkBatch, SendAllPresetsAndReadThemBack)
{
    std::size_t from = board.Requests().size();
    link->SendAllPresets();
    EXPECT_EQ(view.ranges, std::vector<int>{113});
    Drain();
    EXPECT_EQ(NewRequests(from).size(), 114u);
    for (int slot = 1; slot <= 6; ++slot)
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(board.PresetBytes(slot, 408 + 296 * c, 296), Slice(&StoredPresets[slot - 1].outputs[c], 296));

    // Counted anew, so that the frames of the sending half are left out.
    from = board.Requests().size();
    ASSERT_EQ(link->ReadAllPresets(), 1);
    Drain();
    // The batch end and the all-presets message come from the same answer, in that order.
    EXPECT_TRUE(PumpUntil([&] { return view.filesStored == 1; }));
    EXPECT_EQ(NewRequests(from).size(), 78u);
    // With no file chosen the call returns 0 instead of starting a read.
    view.chooseFile = FALSE;
    EXPECT_EQ(link->ReadAllPresets(), 0);
}

TEST_F(UsbLinkBatch, SendOutputChannelNotifiesOnTheLastLinkedChannel)
{
    view.linkButton = kLinkAllButton;
    // With all linked, channel 5 is the last of the group; with the 1-2 link it is channel 1. Only
    // the last one sent may end the transfer, so channel 1 is used below.
    EXPECT_EQ(link->IsLastLinkedChannel(5), 1);
    view.linkButton = kLink12Button;
    EXPECT_EQ(link->IsLastLinkedChannel(5), 0);
    EXPECT_EQ(link->IsLastLinkedChannel(1), 1);

    const std::size_t from = board.Requests().size();
    const int hides = view.hides;
    link->SendOutputChannel(1);
    // No message has been pumped since the call, so the end notification that clears the flag
    // cannot have been handled yet.
    EXPECT_EQ(BulkTransferActive.load(), 1);
    Drain();
    const std::vector<BoardRequest> r = NewRequests(from);
    // Mute, whole block, restore. Output 1 is odd and was on, so the last frame carries 1.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].data[0], 0);
    EXPECT_EQ(r[1].data.size(), 296u);
    EXPECT_EQ(r[2].data[0], 1);
    EXPECT_EQ(view.hides, hides + 1);
}

TEST_F(UsbLinkBatch, ReadAllChannelsOfAStoredSlotLoadsTheModelWithItsSlot)
{
    link->ReadAllChannels(3);
    EXPECT_EQ(view.ranges, std::vector<int>{11});
    // The first load came from the connect, with slot 0. The second carries the slot that was
    // read, while the data goes into the working preset.
    ASSERT_TRUE(PumpUntil([&] { return model.loads.size() == 2; }));
    EXPECT_EQ(model.loads.back(), 3);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(Slice(&CurrentPreset.outputs[c], 296), board.PresetBytes(3, 408 + 296 * c, 296)) << "output " << c;
}

TEST_F(UsbLinkBatch, MuteLinkedChannelsMutesTheGroupAndRestoresIt)
{
    // Channels with the same id form a group, so a call for channel 7 also reaches channel 4.
    LinkGroupIds[4] = LinkGroupIds[7] = 4;
    const std::size_t from = board.Requests().size();
    link->MuteLinkedChannels(7, 1);
    EXPECT_EQ(CurrentPreset.outputs[4].outputOn, 0);
    EXPECT_EQ(CurrentPreset.outputs[7].outputOn, 0);
    // Restoring gives each channel its own earlier state: 4 was off and stays off, 7 comes back
    // on.
    link->MuteLinkedChannels(7, 0);
    EXPECT_EQ(CurrentPreset.outputs[4].outputOn, 0); // 4 % 2
    EXPECT_EQ(CurrentPreset.outputs[7].outputOn, 1);
    ASSERT_TRUE(PumpUntil([&] { return channel.GetCount() == 0; }));
    const std::vector<BoardRequest> r = NewRequests(from);
    ASSERT_EQ(r.size(), 4u);
    const int channels[] = {4, 7, 4, 7}, on[] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r[i].channel, channels[i]);
        EXPECT_EQ(r[i].unit, 31);
        EXPECT_EQ(r[i].data[0], on[i]);
    }
}

TEST_F(UsbLinkTest, UpdateExchangesRunInPlaceOfNormalOnesUntilTheLastStep)
{
    backend.Add(kBoardAt3, &plug);
    std::atomic<int> exchanges{0};
    link->SetFirmwareExchange([&] {
        // Runs on the link's worker while the test thread reads the count, hence the atomic. The
        // fifth call marks the update as finished.
        if (++exchanges == 5)
            UpgradeFinished = 1;
        // Sleeping on the virtual clock lets time advance between exchanges and puts the wait
        // under the bounds check.
        clock.Sleep(kExchangePauseMs);
    });
    // Set before connecting, so that the very first exchange is already an update step and no
    // identity request goes out.
    link->SetUpgradeRunning(1);
    link->OnConnectButton();
    PumpFor(10000);
    EXPECT_EQ(exchanges.load(), 5);
    EXPECT_TRUE(board.Requests().empty()) << "no normal exchange while the update runs";
    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(WaitsWithinBounds());
    link->OnConnectButton();
    EXPECT_FALSE(link->HasWorker());
}

TEST_F(UsbLinkTest, NotificationHandlersKeepTheImageInStep)
{
    // The link is never opened in this test; the handlers work on the image alone. A received
    // selection of 9 is replaced by 3.
    PositionModeBlock[kPositionSelected] = 9;
    link->HandleMessage(WM_POSITION_RECEIVED, 0, 0);
    EXPECT_EQ(PositionModeBlock[kPositionSelected], 3);
    link->HandleMessage(WM_DEVICE_SOURCE, 4, 0);
    EXPECT_EQ(ReportedInputSource, 4);
    EXPECT_EQ(SystemBlock[0], 4);
    // 0x0123 is split low byte first: 0x23 goes to byte 2 and 0x01 to byte 3.
    link->HandleMessage(WM_DEVICE_VOLUME, 0x0123, 0);
    EXPECT_EQ(SystemBlock[2], 0x23);
    EXPECT_EQ(SystemBlock[3], 0x01);
    link->HandleMessage(WM_DEVICE_MUTE, 1, 0);
    EXPECT_EQ(SystemBlock[5], 1);
    BulkTransferActive = 1;
    link->HandleMessage(WM_TRANSFER_DONE, 0, 1);
    EXPECT_EQ(BulkTransferActive.load(), 0);
    EXPECT_EQ(view.hides, 1);
    link->HandleMessage(WM_EFFECT_BLOCK_RECEIVED, 25, 0);
    EXPECT_EQ(model.effectLoads, 1);
    // A message the link does not know is reported as not handled.
    EXPECT_FALSE(link->HandleMessage(WM_USER + 1, 0, 0));
    // An identity that comes after the link was closed starts nothing.
    link->HandleMessage(WM_IDENTITY_RECEIVED, 0, 0);
    EXPECT_EQ(channel.GetCount(), 0);
    EXPECT_TRUE(failures.empty());
}

TEST_F(UsbLinkBatch, DisconnectedBatchesReportOrStayQuiet)
{
    link->OnConnectButton();
    // Leaves only the messages that the calls below cause.
    failures.clear();
    link->SendAllPresets();
    link->SendOutputChannel(0);
    link->MuteLinkedChannels(0, 1);
    link->QueueCommand(144, 0);
    // The four calls above do nothing on a closed link, whereas the three below report one failure
    // each. Neither kind may leave a frame in the queue.
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(channel.GetCount(), 0);
    link->SendPreset(1, 1);
    link->ReadAllChannels(1);
    EXPECT_EQ(link->ReadAllPresets(), 0);
    EXPECT_EQ(failures.size(), 3u);
    EXPECT_EQ(channel.GetCount(), 0);
}

} // namespace
} // namespace linktest
