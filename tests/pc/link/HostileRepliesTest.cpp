// Every fault of the simulated board's script against the parser, with the whole parameter image as
// guard bytes: a reply changes its own target or nothing, and what lies around it stays as it was.
// Runs under AddressSanitizer with the rest of the tests, which watches the parser's own buffers.

#include "LinkMessages.h"
#include "LinkTestSupport.h"

#include <functional>

namespace linktest {
namespace {

// Queues a request, lets the simulated board answer it with a scripted fault, and compares the
// whole parameter image before and after. The big test walks a table of such cases; each names the
// ranges a reply may write, whether the board's real data must have arrived there, and whether the
// request leaves the queue. The other tests cover repeated send-again answers, a reply that comes
// late and replies nobody asked for. They share the channel, the image and the list of posted
// messages from LinkTest, so the table loop must reset these itself between cases.
struct HostileCase {
    const char* name;
    std::function<CSendData*()> request;
    ReplyFault fault;
    std::vector<Range> target; // where the reply may write
    bool stored;               // the board's data arrived there
    int queueAfter;            // frames left of the one queued
};

// The place must lie inside ParameterImage, because the offset is counted from its start.
Range Of(const void* place, std::size_t length) { return {At(place), length}; }

// Starts from a fault that changes nothing, so a case sets just the fields it is about.
ReplyFault With(std::function<void(ReplyFault&)> change)
{
    ReplyFault f;
    change(f);
    return f;
}

// The board's data for a request, read from the board's memory.
Bytes BoardData(const UsbDspBoard& board, const BoardRequest& r, std::size_t length)
{
    // Outputs lie one after another in the preset, so channel 3 is read at three times
    // kOutputBytes past the first.
    if (r.block == 3)
        return board.PresetBytes(r.slot, UsbDspBoard::kOutputsAt + UsbDspBoard::kOutputBytes * r.channel, int(length));
    if (r.block == 4 && r.channel == 145) {
        const Bytes system = board.Memory(UsbDspBoard::System);
        return Bytes(system.begin() + 8, system.begin() + 8 + long(length));
    }
    // A stored case with another request would compare against an empty vector and fail, so extend
    // this function along with the table.
    return {};
}

class HostileReplies : public LinkTest {};

TEST_F(HostileReplies, NothingOutsideTheTargetChanges)
{
    // These are functions, not frames, because each case queues a frame of its own.
    const auto out3 = [] { return BuildBlockRequest(0, 3, 3, TRUE, TRUE); };
    const auto item145 = [] { return BuildSystemRequest(145, 0, 0); };
    const Range out3Range = Of(&CurrentPreset.outputs[3], 296);
    const Range sysHigh = Of(SystemBlock + 8, 16);

    // A target is a permission, not a demand: the range may change, and its content is compared
    // just when stored is true. The queue count separates two kinds of bad reply. One that does
    // not pass as a frame, such as a declared length of 1000, leaves the request queued (1). A
    // well-formed one with an impossible address, such as channel 12 or slot 21, stores nothing
    // but still finishes the request (0). A short block of 5 bytes may change 5 bytes, not 296.
    const HostileCase cases[] = {
        {"clean", out3, {}, {out3Range}, true, 0},
        {"dropped", out3, ReplyFault::Drop(), {}, false, 1},
        {"corrupt check byte", out3, With([](ReplyFault& f) { f.corruptCheck = true; }), {}, false, 1},
        {"corrupt end byte", out3, With([](ReplyFault& f) { f.corruptEnd = true; }), {}, false, 1},
        {"split at odd offsets", out3, With([](ReplyFault& f) { f.split = {5, 7, 11, 1, 13, 63, 3}; }), {out3Range}, true, 0},
        {"leading noise", out3, With([](ReplyFault& f) { f.noise = {0x00, 0x13, 0xA2, 0xA2, 0x55, 0xA3, 0x01}; }), {out3Range}, true, 0},
        {"zero length", out3, With([](ReplyFault& f) { f.dataLength = 0; }), {}, false, 1},
        {"oversize length", out3, With([](ReplyFault& f) { f.declaredLength = 1000; }), {}, false, 1},
        {"largest length", out3, With([](ReplyFault& f) { f.declaredLength = 0xFFFF; }), {}, false, 1},
        {"length beyond the data sent", item145, With([](ReplyFault& f) { f.declaredLength = 300; }), {}, false, 1},
        {"unknown type", out3, With([](ReplyFault& f) { f.type = 0x70; }), {}, false, 1},
        {"unknown block", out3, With([](ReplyFault& f) { f.block = 9; }), {}, false, 1},
        {"output channel 13", out3, With([](ReplyFault& f) { f.channel = 12; }), {}, false, 0},
        {"output channel 255", out3, With([](ReplyFault& f) { f.channel = 255; }), {}, false, 0},
        {"stored slot 21", out3, With([](ReplyFault& f) { f.slot = 21; }), {}, false, 0},
        {"stored slot 40", out3, With([](ReplyFault& f) { f.slot = 40; }), {}, false, 0},
        {"stored slot 255", out3, With([](ReplyFault& f) { f.slot = 255; }), {}, false, 0},
        {"slot 25 into the working data", [] { return BuildBlockRequest(4, 3, 3, TRUE, TRUE); },
         With([](ReplyFault& f) { f.slot = 25; }), {}, false, 0},
        {"preset name of slot 21", [] { return BuildSystemRequest(134, 3, 0); },
         With([](ReplyFault& f) { f.slot = 21; }), {}, false, 0},
        {"output block as microphone block", out3, With([](ReplyFault& f) { f.block = 1; }), {}, false, 0},
        {"output block as microphone channel 1", out3, With([](ReplyFault& f) { f.block = 1; f.channel = 1; }), {}, false, 0},
        {"output block as music block", out3, With([](ReplyFault& f) { f.block = 2; f.channel = 2; }),
         {Of(&CurrentPreset.music, 112)}, false, 0},
        {"output block as effect block", out3, With([](ReplyFault& f) { f.block = 10; }),
         {Of(&CurrentPreset.effect, 152)}, false, 0},
        {"output block as item 151", out3, With([](ReplyFault& f) { f.block = 4; f.channel = 151; }),
         {Of(AuxSettingsBlock + 16, 8)}, false, 0},
        {"output block as item 136", out3, With([](ReplyFault& f) { f.block = 4; f.channel = 136; }),
         {Of(DeviceIdentity, 17)}, false, 0},
        {"output block as item 134", out3, With([](ReplyFault& f) { f.block = 4; f.channel = 134; }),
         {Of(CurrentPreset.name, 15)}, false, 0},
        {"short output block", out3, With([](ReplyFault& f) { f.dataLength = 5; }), {Of(&CurrentPreset.outputs[3], 5)}, false, 0},
        {"short item reply", item145, With([](ReplyFault& f) { f.dataLength = 3; }), {Of(SystemBlock + 8, 3)}, false, 0},
        {"item 145 as item 3", item145, With([](ReplyFault& f) { f.channel = 3; }), {}, false, 0},
        {"item 145 as item 137", item145, With([](ReplyFault& f) { f.channel = 137; }), {}, false, 0},
        {"item 145 clean", item145, {}, {sysHigh}, true, 0},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeroes and initialises the image again, so what an earlier case stored cannot hide a
        // change in this one.
        SetUp();
        // Cases that expect a count of 1 leave their frame behind, and SetUp() does not empty the
        // queue.
        channel.ClearQueue();
        UsbDspBoard board;
        board.Script(c.fault);
        CSendData* frame = c.request();
        frame->SetProgressFlag(1);
        frame->SetProgressIndex(1);
        channel.AddFrame(frame);
        // Taken after the request is built and queued, so a difference can come from the exchange
        // alone.
        const Bytes before = ImageBytes();
        Exchange(board);
        const Bytes after = ImageBytes();
        EXPECT_TRUE(OnlyChanged(before, after, c.target));
        if (c.stored) {
            // The comparison below reads target[0], so a stored case must name exactly one range.
            ASSERT_EQ(c.target.size(), 1u);
            const Bytes want = BoardData(board, board.Requests().at(0), c.target[0].length);
            // Needed besides OnlyChanged(), which also passes when nothing was written at all.
            EXPECT_EQ(Bytes(after.begin() + long(c.target[0].offset), after.begin() + long(c.target[0].offset + c.target[0].length)), want);
        }
        EXPECT_EQ(channel.GetCount(), c.queueAfter);
        // Drops this case's messages, since SetUp() does not clear the posted list.
        TakePosted();
    }
}

TEST_F(HostileReplies, SendAgainSeveralTimesThenTheAnswer)
{
    UsbDspBoard board;
    board.Script(ReplyFault::SendAgain(), 3);
    CSendData* frame = Queue(BuildBlockRequest(0, 3, 7, TRUE, TRUE), 9);
    // Marks the frame as the last of a read, which is why WM_TRANSFER_DONE is expected after its
    // progress message.
    frame->SetReadEnd(1);
    const Bytes before = ImageBytes();
    for (int i = 0; i < 3; ++i) {
        // The parser reports the exchange as complete, yet the frame stays at the head with its
        // send position back at 0, so the next exchange sends it again from its first byte.
        EXPECT_EQ(Exchange(board), 1);
        EXPECT_EQ(channel.GetHead(), frame);
        EXPECT_EQ(frame->GetSendPosition(), 0);
    }
    EXPECT_EQ(ImageBytes(), before);
    EXPECT_TRUE(TakePosted().empty()) << "send-again replies are no progress";
    EXPECT_EQ(Exchange(board), 1);
    EXPECT_EQ(board.Requests().size(), 4u) << "the same frame went out four times";
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{WM_BUSY_PROGRESS, 9, 0}, {WM_TRANSFER_DONE, 0, 0}}));
    EXPECT_EQ(channel.GetCount(), 0);
}

TEST_F(HostileReplies, HeldReplyArrivesLate)
{
    UsbDspBoard board;
    board.Script(ReplyFault::Hold());
    Queue(BuildSystemRequest(145, 0, 0));
    const Bytes before = ImageBytes();
    // The request has gone out but no report came back, so the frame stays queued and the late
    // reply can still finish it.
    EXPECT_EQ(Exchange(board), 0) << "nothing to read yet";
    EXPECT_EQ(ImageBytes(), before);
    board.ReleaseHeld();
    while (auto in = board.TakeInputReport())
        Report(*in);
    const Bytes system = board.Memory(UsbDspBoard::System);
    // Comparing up to the end of the board's system memory also requires that exactly 16 bytes
    // follow its first 8.
    EXPECT_EQ(Bytes(SystemBlock + 8, SystemBlock + 24), Bytes(system.begin() + 8, system.end()));
    EXPECT_EQ(channel.GetCount(), 0);
}

TEST_F(HostileReplies, UnsolicitedRepliesStoreOnlyIntoTheirTargets)
{
    UsbDspBoard board;
    const Bytes before = ImageBytes();
    // The reply carries 16 bytes, but item 151 has room for 8, so the other 8 must not reach the
    // image.
    board.SendUnsolicited(UsbDspBoard::Frame(UsbDspBoard::kReply, 0, 4, 151, 0, Bytes(16, 0x3C)));
    board.SendUnsolicited(UsbDspBoard::Frame(UsbDspBoard::kAck, 0, 0, 0, 0, {}), {0x42, 0xA2});
    // Slot 25 with a full output block of 296 bytes must leave no trace; OnlyChanged() below
    // allows nothing but the 8 bytes of item 151.
    board.SendUnsolicited(UsbDspBoard::Frame(UsbDspBoard::kReply, 25, 3, 0, 0xAB, Bytes(296, 0x77)));
    while (auto in = board.TakeInputReport())
        Report(*in);
    EXPECT_TRUE(OnlyChanged(before, ImageBytes(), {Of(AuxSettingsBlock + 16, 8)}));
    EXPECT_EQ(AuxSettingsBlock[16], 0x3C);
    EXPECT_EQ(channel.GetCount(), 0);
    // With no request queued there is no progress to report, even for the reply that was stored.
    EXPECT_TRUE(TakePosted().empty());
}

} // namespace
} // namespace linktest
