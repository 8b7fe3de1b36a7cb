// The reply side of the command channel: gathering from the sync bytes, verification, dispatch into
// the parameter image, the posted notifications and what the answers do to the queue.

#include "LinkMessages.h"
#include "LinkTestSupport.h"
#include "UpgradeStatus.h"

#include <future>
#include <string>

namespace linktest {
namespace {

// As the unit of a block reply this value keeps the slot's data in the slot's own record, while 0
// sends the same data to the working preset: slot 4 goes to StoredPresets[3] with it and to
// CurrentPreset without it. Slot 0 is the working preset in both cases.
constexpr BYTE kAB = 0xAB;

Bytes Reply(BYTE slot, BYTE block, BYTE channel, BYTE unit, const Bytes& data)
{
    return UsbDspBoard::Frame(UsbDspBoard::kReply, slot, block, channel, unit, data);
}
// A frame without data is 16 bytes: 14 of header, the check byte and the end byte. The 0x90 echoes
// item 144.
Bytes Ack() { return UsbDspBoard::Frame(UsbDspBoard::kAck, 0, 4, 0x90, 0, {}); }
Bytes SendAgain() { return UsbDspBoard::Frame(UsbDspBoard::kAgain, 0, 4, 0x90, 0, {}); }

// The region picks the byte sequence. The same call gives the same bytes again, so a test can
// build a reply and its expected image contents separately.
Bytes Pattern(int region, int count)
{
    Bytes b(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        b[static_cast<std::size_t>(i)] = UsbDspBoard::Pattern(region, i);
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A 65-byte report carrying the given bytes (zero padded), or a short report of exactly them.
Bytes FullReport(const Bytes& data)
{
    // At most 64 bytes fit, since the copy starts behind the report id and nothing checks the
    // size; longer frames have to be cut first.
    Bytes r(kHidReportBytes, 0);
    std::copy(data.begin(), data.end(), r.begin() + 1);
    return r;
}
// The report ends with the data instead of being padded, which lets a frame break at any offset
// without zeros getting between its parts.
Bytes ShortReport(const Bytes& data) { return Join({{0}, data}); }

// The range from + count must lie inside b; the iterators are not checked.
Bytes Cut(const Bytes& b, std::size_t from, std::size_t count) { return Bytes(b.begin() + long(from), b.begin() + long(from + count)); }

// ------------------------------------------------------------------------------- gathering

// Item 144 carries eight bytes into SystemBlock 0..7: the probe of the gathering table.
const Bytes kProbeData = {11, 22, 33, 44, 55, 66, 77, 88};
// The probe is 24 bytes long: sync bytes A2 A2 A2 A3 at 0 to 3, the rest of the header up to 13,
// data at 14 to 21, the check byte at 22 and the end byte at 23.
Bytes Probe() { return Reply(0, 4, 144, 0, kProbeData); }

// Each case feeds one or more reports and checks three things together: the parser's answer per
// report, whether the probe data reached SystemBlock, and whether the waiting request left the
// queue. A frame that fails verification must change neither the image nor the queue.
TEST_F(LinkTest, GatheringTable)
{
    const Bytes probe = Probe();
    Bytes badCheck = probe;
    // The check byte is the last but one; flipping one bit leaves the framing intact, so nothing
    // but the check can refuse the frame.
    badCheck[badCheck.size() - 2] ^= 1;
    Bytes badEnd = probe;
    badEnd.back() = 0xAB;
    // Dropping the three A2 bytes puts A3 first, and EE then replaces it: a single start byte in
    // place of the four sync bytes. The check byte stays valid because the sync bytes are not part
    // of it.
    Bytes loneStart = Cut(probe, 3, probe.size() - 3);
    loneStart[0] = 0xEE;
    Bytes oversize = probe;
    // The length is little endian at bytes 12 and 13: 0x90 + 0x01 * 256 = 400.
    oversize[12] = 0x90; // 400 data bytes declared: longer than any reply
    oversize[13] = 0x01;

    struct Case {
        const char* name;
        std::vector<Bytes> reports;
        std::vector<int> results; // the parser's answer per report
        bool stored;
    };
    // The odd split is 5 + 7 + 11 + 1 = 24 bytes. Its cuts fall just behind the sync bytes and the
    // type, directly before the length field, and before the end byte, which arrives alone; the
    // parser has to keep its state across all of them. A3 opens a frame after exactly three A2, so
    // one more A2 in front of the probe makes the whole frame noise.
    const Case cases[] = {
        {"one report", {FullReport(probe)}, {1}, true},
        {"lone EE start byte", {FullReport(loneStart)}, {1}, true},
        {"noise before the sync bytes", {FullReport(Join({{0x00, 0x13, 0xA2, 0xA2, 0x55, 0xA3}, probe}))}, {1}, true},
        {"noise in a report of its own", {FullReport({0x01, 0xA2, 0x02}), FullReport(probe)}, {0, 1}, true},
        {"four A2 before A3 open nothing", {FullReport(Join({{0xA2}, probe}))}, {0}, false},
        {"sync bytes split from the header", {ShortReport(Cut(probe, 0, 3)), FullReport(Cut(probe, 3, probe.size() - 3))}, {0, 1}, true},
        {"split at odd offsets",
         {ShortReport(Cut(probe, 0, 5)), ShortReport(Cut(probe, 5, 7)), ShortReport(Cut(probe, 12, 11)),
          ShortReport(Cut(probe, 23, 1))},
         {0, 0, 0, 1},
         true},
        {"bad check byte", {FullReport(badCheck)}, {0}, false},
        {"bad end byte", {FullReport(badEnd)}, {0}, false},
        {"bad frame, then a good one", {FullReport(badCheck), FullReport(probe)}, {0, 1}, true},
        {"oversize length, then a good one", {FullReport(oversize), FullReport(probe)}, {0, 1}, true},
        {"empty report", {Bytes{0}}, {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image must start afresh for every case: a refused frame is recognised by SystemBlock
        // not holding the probe data, which an earlier accepted case would have left there.
        SetUp();
        // Refused cases leave their request queued, and the count checked below assumes exactly
        // one.
        channel.ClearQueue();
        Queue(BuildSystemRequest(144, 0, 0));
        const Bytes before = ImageBytes();
        std::vector<int> results;
        for (const Bytes& r : c.reports)
            results.push_back(Report(r));
        EXPECT_EQ(results, c.results);
        const Bytes sys(SystemBlock, SystemBlock + 8);
        EXPECT_EQ(sys == kProbeData, c.stored);
        EXPECT_TRUE(OnlyChanged(before, ImageBytes(), {{At(SystemBlock), 8}}));
        EXPECT_EQ(channel.GetCount(), c.stored ? 0 : 1) << "a data reply ends the frame in flight";
        EXPECT_TRUE(TakePosted().empty());
        // Whatever a case left half gathered must not be joined to the first report of the next
        // one.
        channel.ResetParser();
    }
}

TEST_F(LinkTest, ZeroPaddingAfterTheFrameIsDropped)
{
    // The rest of the report after a complete frame is padding, never the start of the next frame.
    Queue(BuildSystemRequest(144, 0, 0));
    // The second request is the detector. Probe and acknowledge take 24 + 16 = 40 bytes of one
    // report; if the acknowledge were parsed too, it would pop this request and the count would be
    // 0 instead of 1.
    Queue(BuildSystemRequest(145, 0, 0));
    EXPECT_EQ(Report(FullReport(Join({Probe(), Ack()}))), 1);
    EXPECT_EQ(channel.GetCount(), 1);
    EXPECT_EQ(channel.ParserState().frameOpen, 0);
    EXPECT_EQ(channel.ParserState().gathered, 0);
}

TEST_F(LinkTest, AnOutputBlockInFiveReportsIsStoredAfterTheFifth)
{
    // 296 data bytes and 16 of framing make 312: four reports of 64 carry 256 and the fifth
    // carries the last 56, followed by padding. The data cannot be verified before the check byte
    // in that fifth report, so the image has to stay untouched until then.
    const Bytes data = Pattern(UsbDspBoard::Preset0 + 0, 296);
    const Bytes frame = Reply(0, 3, 4, kAB, data);
    ASSERT_EQ(frame.size(), 312u);
    Queue(BuildBlockRequest(0, 3, 4, TRUE, TRUE));
    const Bytes before = ImageBytes();
    for (int r = 0; r < 5; ++r) {
        Bytes chunk = Cut(frame, std::size_t(r) * 64, std::min<std::size_t>(64, frame.size() - std::size_t(r) * 64));
        const int result = Report(FullReport(chunk));
        EXPECT_EQ(result, r == 4 ? 1 : 0) << "report " << r;
        if (r < 4)
            EXPECT_EQ(ImageBytes(), before) << "nothing stored before the last report";
    }
    const auto* out = reinterpret_cast<const BYTE*>(&CurrentPreset.outputs[4]);
    EXPECT_EQ(Bytes(out, out + 296), data);
    EXPECT_TRUE(OnlyChanged(before, ImageBytes(), {{At(out), 296}}));
    EXPECT_EQ(channel.GetCount(), 0);
}

// ------------------------------------------------------------------------------- dispatch

struct Target {
    const void* place; // null: nothing is stored
    int length;        // bytes of the reply stored there
};

// Every row sends one reply against two queued requests and compares the whole image before and
// after, so a write to a neighbouring record fails the row as surely as a missing one.
TEST_F(LinkTest, DataRepliesForEveryBlockAndItem)
{
    const Bytes d296 = Pattern(50, 296);
    const Bytes d112 = Pattern(51, 112);
    const Bytes d96 = Pattern(52, 96);
    const Bytes d8 = Pattern(53, 8);
    const Bytes d16 = Pattern(54, 16);

    struct Case {
        const char* name;
        Bytes reply;
        Target target;
        // Needed where the stored bytes are not simply the start of the reply, such as a preset
        // name whose tail is replaced by spaces.
        Bytes stored;                // the expected bytes at the target (the reply's data if empty)
        std::vector<Posted> posted;
        int queueAfter;              // two frames queued before
    };
    // Slots 1 to 20 index StoredPresets from slot - 1 and slots 21 to 40 index EffectPresets from
    // slot - 21, so effect slot 22 is entry 1. A slot or channel outside its block's range stores
    // nothing, yet the reply still answers the head and leaves one request. An unknown block
    // differs: both requests stay. Replies longer than their target are cut, so item 151 stores 8
    // of its 16 bytes.
    const Case cases[] = {
        {"mic, working", Reply(0, 1, 0, kAB, d112), {&CurrentPreset.mic, 112}, {}, {}, 1},
        {"mic, stored 3", Reply(3, 1, 0, kAB, d112), {&StoredPresets[2].mic, 112}, {}, {}, 1},
        {"mic on channel 1 would reach the music record", Reply(0, 1, 1, kAB, d112), {nullptr, 0}, {}, {}, 1},
        {"music, working", Reply(0, 2, 2, kAB, d112), {&CurrentPreset.music, 112}, {}, {}, 1},
        {"music of slot 4 into the working data", Reply(4, 2, 2, 0, d112), {&CurrentPreset.music, 112}, {}, {}, 1},
        {"music of stored slot 4", Reply(4, 2, 2, kAB, d112), {&StoredPresets[3].music, 112}, {}, {}, 1},
        {"music on channel 0 would reach output 0", Reply(0, 2, 0, kAB, d112), {nullptr, 0}, {}, {}, 1},
        {"music on channel 3", Reply(0, 2, 3, kAB, d112), {nullptr, 0}, {}, {}, 1},
        {"output 5, working", Reply(0, 3, 5, kAB, d296), {&CurrentPreset.outputs[5], 296}, {}, {}, 1},
        {"output 12 ends a read-all", Reply(0, 3, 11, kAB, d296), {&CurrentPreset.outputs[11], 296}, {}, {{WM_ALL_DATA_RECEIVED, 0, 0}}, 1},
        {"output 12 of stored 6", Reply(6, 3, 11, kAB, d296), {&StoredPresets[5].outputs[11], 296}, {}, {{WM_ALL_PRESETS_RECEIVED, 6, 0}}, 1},
        {"output 12 of stored 3", Reply(3, 3, 11, kAB, d296), {&StoredPresets[2].outputs[11], 296}, {}, {}, 1},
        {"output 12 of stored 20", Reply(20, 3, 11, kAB, d296), {&StoredPresets[19].outputs[11], 296}, {}, {}, 1},
        {"output 12 of slot 4 loaded into the working data", Reply(4, 3, 11, 0, d296), {&CurrentPreset.outputs[11], 296}, {}, {{WM_ALL_DATA_RECEIVED, 4, 0}}, 1},
        {"output 13", Reply(0, 3, 12, kAB, d296), {nullptr, 0}, {}, {}, 1},
        {"output of slot 21", Reply(21, 3, 0, kAB, d296), {nullptr, 0}, {}, {}, 1},
        {"output of slot 25 into the working data", Reply(25, 3, 11, 0, d296), {nullptr, 0}, {}, {}, 1},
        {"output of slot 255", Reply(255, 3, 11, kAB, d296), {nullptr, 0}, {}, {}, 1},
        {"effect, working", Reply(0, 10, 0, kAB, d96), {&CurrentPreset.effect, 96}, {}, {}, 1},
        {"effect, stored 5", Reply(5, 10, 0, kAB, d96), {&StoredPresets[4].effect, 96}, {}, {}, 1},
        {"effect preset 22", Reply(22, 10, 0, kAB, d96), {&EffectPresets[1].effect, 96}, {}, {}, 1},
        {"effect preset 40", Reply(40, 10, 0, kAB, d96), {&EffectPresets[19].effect, 96}, {}, {{WM_EFFECT_PRESETS_RECEIVED, 40, 0}}, 1},
        {"effect preset 23 into the working data", Reply(23, 10, 0, 0, d96), {&CurrentPreset.effect, 96}, {}, {{WM_EFFECT_BLOCK_RECEIVED, 23, 0}}, 1},
        {"effect of slot 41", Reply(41, 10, 0, kAB, d96), {nullptr, 0}, {}, {}, 1},
        {"unknown block", Reply(0, 9, 0, kAB, d96), {nullptr, 0}, {}, {}, 2},
        {"item 64", Reply(0, 4, 64, 0, d8), {GlobalLimiterBlock, 8}, {}, {{WM_POSITION_RECEIVED, 0, 0}}, 1},
        {"item 144", Reply(0, 4, 144, 0, d8), {SystemBlock, 8}, {}, {}, 1},
        {"item 145", Reply(0, 4, 145, 0, d16), {SystemBlock + 8, 16}, {}, {}, 1},
        {"item 149", Reply(0, 4, 149, 0, d16), {AuxSettingsBlock, 16}, {}, {}, 1},
        {"item 150", Reply(0, 4, 150, 0, d16), {AuxSettingsBlock + 8, 16}, {}, {}, 1},
        {"item 151 leaves the identity alone", Reply(0, 4, 151, 0, d16), {AuxSettingsBlock + 16, 8}, {}, {}, 1},
        {"item 145 short", Reply(0, 4, 145, 0, Cut(d16, 0, 3)), {SystemBlock + 8, 3}, {}, {}, 1},
        {"item 144 long", Reply(0, 4, 144, 0, d296), {SystemBlock, 8}, Cut(d296, 0, 8), {}, 1},
        {"item 136", Reply(0, 4, 136, 0, Bytes{'D', 'S', 'P', '-', 'K', 'O', 'R', 'V', '-', '3', '1', 'E', 'Q', '-', 'V', '2', '.', '0'}),
         {DeviceIdentity, 17}, Bytes{'D', 'S', 'P', '-', 'K', 'O', 'R', 'V', '-', '3', '1', 'E', 'Q', '-', 'V', '2', '.'},
         {{WM_IDENTITY_RECEIVED, 0, 0}}, 1},
        {"item 134 of stored 3", Reply(3, 4, 134, 0, Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}),
         {StoredPresets[2].name, 15}, Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', ' ', ' '},
         {{WM_PRESET_NAME_RECEIVED, 0, 0}}, 1},
        {"item 134 of the working preset", Reply(0, 4, 134, 0, Bytes{'W', 'o', 'r', 'k', 'i', 'n', 'g', 'P', 'r', 'e', 's', 'e', 't', 'X', 'Y', 0}),
         {CurrentPreset.name, 15}, Bytes{'W', 'o', 'r', 'k', 'i', 'n', 'g', 'P', 'r', 'e', 's', 'e', 't', ' ', ' '},
         {{WM_PRESET_NAME_RECEIVED, 0, 0}}, 1},
        {"item 134 of slot 21", Reply(21, 4, 134, 0, d16), {nullptr, 0}, {}, {}, 1},
        {"unknown item", Reply(0, 4, 99, 0, d16), {nullptr, 0}, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        channel.ClearQueue();
        // With two requests queued, a reply that pops one can be told from a reply that pops none
        // and from one that empties the queue.
        Queue(BuildSystemRequest(144, 0, 0));
        Queue(BuildSystemRequest(145, 0, 0));
        const Bytes before = ImageBytes();
        EXPECT_EQ(Stream(c.reply), 1);
        const Bytes after = ImageBytes();
        if (c.target.place) {
            const std::size_t at = At(c.target.place);
            // The data starts behind the 14 header bytes. For item 145 with three data bytes this
            // compares bytes 14 to 16 of the reply.
            const Bytes want = c.stored.empty() ? Cut(c.reply, 14, std::size_t(c.target.length)) : c.stored;
            EXPECT_EQ(Cut(after, at, want.size()), want);
            // The permitted range is the target's length, so bytes next to it count as an error
            // even when the stored data itself is right.
            EXPECT_TRUE(OnlyChanged(before, after, {{at, std::size_t(c.target.length)}}));
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(TakePosted(), c.posted);
        EXPECT_EQ(channel.GetCount(), c.queueAfter);
    }
}

// The user-interface thread loads, stores and saves the image under ModelLock; a reply's bytes go in
// under it too. Each notification below is posted right after its store: at that moment another
// thread must find the lock taken.
TEST_F(LinkTest, DataRepliesAreStoredUnderTheModelLock)
{
    std::vector<UINT> heldAt;
    channel.SetPoster([&](HWND, UINT message, WPARAM, LPARAM) {
        // The attempt runs on a thread of its own because the posting thread is the one expected
        // to hold the lock: try_lock by the holder is undefined for std::mutex and succeeds for a
        // recursive mutex. Waiting for the result keeps the poster from returning before the lock
        // has been tried.
        const bool free = std::async(std::launch::async, [] {
                              if (!ModelLock.try_lock())
                                  return false;
                              // A successful attempt has to give the lock back at once, or the
                              // later stores could not take it.
                              ModelLock.unlock();
                              return true;
                          }).get();
        if (!free)
            heldAt.push_back(message);
        return TRUE;
    });
    // One request for each reply below, in the same order; the final count of 0 shows that
    // replacing the poster did not disturb the popping.
    Queue(BuildBlockRequest(0, 3, 11, TRUE, TRUE));
    Queue(BuildSystemRequest(136, 0, 0));
    Queue(BuildSystemRequest(134, 2, 0));
    Queue(BuildSystemRequest(64, 0, 0));
    Stream(Reply(0, 3, 11, kAB, Pattern(60, 296)));
    Stream(Reply(0, 4, 136, 0, Pattern(61, 17)));
    Stream(Reply(2, 4, 134, 0, Pattern(62, 16)));
    Stream(Reply(0, 4, 64, 0, Pattern(63, 8)));
    EXPECT_EQ(heldAt, (std::vector<UINT>{WM_ALL_DATA_RECEIVED, WM_IDENTITY_RECEIVED, WM_PRESET_NAME_RECEIVED,
                                         WM_POSITION_RECEIVED}));
    EXPECT_EQ(channel.GetCount(), 0);
}

TEST_F(LinkTest, PresetNameKeepsItsLastByte)
{
    // The name field has 16 bytes but a reply writes 15 of them: 13 characters and two spaces. A
    // marker in the last byte shows whether it is kept even though the reply carries a sixteenth
    // character.
    StoredPresets[2].name[15] = 0x7E;
    Queue(BuildSystemRequest(134, 3, 0));
    Stream(Reply(3, 4, 134, 0, Bytes(16, 'Z')));
    EXPECT_EQ(std::string(StoredPresets[2].name, 16), std::string(13, 'Z') + "  \x7E");
}

TEST_F(LinkTest, ItemWindowAfterIdentityKeepsTheIdentityText)
{
    UsbDspBoard board;
    // The identity is read first on purpose. The item 151 reply that follows may fill just the
    // last 8 bytes of the settings block, and any overrun into the identity text would then show.
    channel.AddFrame(BuildSystemRequest(136, 0, 0));
    channel.AddFrame(BuildSystemRequest(151, 0, 0));
    EXPECT_EQ(Exchange(board), 1);
    EXPECT_EQ(Exchange(board), 1);
    EXPECT_EQ(std::string(DeviceIdentity, 17), "DSP-KORV-31EQ-V2.");
    EXPECT_EQ(Bytes(AuxSettingsBlock + 16, AuxSettingsBlock + 24), Cut(board.Memory(UsbDspBoard::Aux), 16, 8));
}

TEST_F(LinkTest, AShortIdentityLeavesNothingOfAnEarlierOne)
{
    // The earlier text is longer than the new one. After an 8-byte reply the other 9 bytes must be
    // zero, otherwise the old tail would be read as part of the new identity.
    std::memcpy(DeviceIdentity, "DSP-KORV-31EQ-V2.", 17);
    Queue(BuildSystemRequest(136, 0, 0));
    Stream(Reply(0, 4, 136, 0, Bytes{'D', 'S', 'P', '-', 'K', 'O', 'R', 'V'}));
    EXPECT_EQ(Bytes(DeviceIdentity, DeviceIdentity + 17), Join({Bytes{'D', 'S', 'P', '-', 'K', 'O', 'R', 'V'}, Bytes(9, 0)}));
}

TEST_F(LinkTest, StatusRepliesReportTheFirstDifference)
{
    // The image: source 0 reported, volume 60, mute 1 (sound on).
    struct Case {
        Bytes data;
        std::vector<Posted> posted;
    };
    // Source is compared first, then volume, then mute, and the first difference ends the
    // comparison: 70, 0, 3 differs in all three but reports source 3, while 70, 0, 0 reports the
    // volume. Two bytes do not reach the source field, so nothing is compared, although the reply
    // still answers its request.
    const Case cases[] = {
        {{60, 1, 0, 0, 0, 0, 0, 0}, {}},
        {{70, 0, 0, 0, 0, 0, 0, 0}, {{WM_DEVICE_VOLUME, 70, 0}}},
        {{60, 0, 0, 0, 0, 0, 0, 0}, {{WM_DEVICE_MUTE, 0, 0}}},
        {{70, 0, 3, 0, 0, 0, 0, 0}, {{WM_DEVICE_SOURCE, 3, 0}}},
        {{70, 0}, {}}, // too short to compare
    };
    for (const Case& c : cases) {
        SetUp();
        channel.ClearQueue();
        Queue(BuildItemFrame(BlockType::StatusRead, 0, 0));
        const Bytes before = ImageBytes();
        EXPECT_EQ(Stream(Reply(0, 4, 3, 0, c.data)), 1);
        EXPECT_EQ(TakePosted(), c.posted) << c.data.size() << " bytes, volume " << int(c.data[0]);
        EXPECT_EQ(ImageBytes(), before) << "a status reply stores nothing";
        EXPECT_EQ(channel.GetCount(), 0);
    }
}

TEST_F(LinkTest, ZeroLengthReplyAsksForFirmware)
{
    // The progress index 3 would show as a WM_BUSY_PROGRESS if the empty reply were taken for an
    // ordinary answer.
    Queue(BuildSystemRequest(136, 0, 0), 3);
    const Bytes before = ImageBytes();
    // An empty data field is a well-formed frame, so the parser answers 1, but it posts the
    // firmware notification in place of storing, popping or reporting progress.
    EXPECT_EQ(Stream(Reply(0, 4, 136, 0, {})), 1);
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{WM_FIRMWARE_REQUIRED, 0, 0}})) << "no progress either";
    EXPECT_EQ(FirmwareUpdateRequired, 1);
    EXPECT_EQ(channel.GetCount(), 1) << "the head stays";
    EXPECT_EQ(ImageBytes(), before);
    // Gathering starts again with the next frame.
    EXPECT_EQ(Stream(Probe()), 1);
    EXPECT_EQ(Bytes(SystemBlock, SystemBlock + 8), kProbeData);
}

// ------------------------------------------------------------------------------- the queue and progress

TEST_F(LinkTest, AcknowledgePopsAndSendAgainRewinds)
{
    // The pointer is borrowed from the queue and becomes invalid once the acknowledge pops the
    // frame, so it is last used before that.
    CSendData* first = Queue(BuildSystemFrame(144, 0), 1);
    Queue(BuildSystemFrame(145, 0), 2);
    // Sending the frame completely moves its position to the end; without this the later check for
    // position 0 would pass even if nothing had been rewound.
    while (first->NextReportChunk()) {
    }
    // The acknowledge of the frame format's own example: header echo of item 144.
    const Bytes ack = {0xA2, 0xA2, 0xA2, 0xA3, 0x64, 0x01, 0x00, 0x04, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00,
                       0x64 ^ 0x01 ^ 0x04 ^ 0x90, 0xAA};
    EXPECT_EQ(Stream(SendAgain()), 1);
    EXPECT_EQ(channel.GetHead(), first) << "send again keeps the head";
    EXPECT_EQ(first->GetSendPosition(), 0) << "and sends it from its first byte";
    EXPECT_TRUE(TakePosted().empty()) << "a send-again reply is no progress";
    EXPECT_EQ(Stream(ack), 1);
    EXPECT_EQ(channel.GetCount(), 1);
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{WM_BUSY_PROGRESS, 1, 0}}));
}

TEST_F(LinkTest, UnknownTypeIsNeitherAnswerNorProgress)
{
    Queue(BuildSystemFrame(144, 0), 5);
    // The frame is well formed, hence the answer 1. Its type alone keeps it from popping the head
    // or reporting progress index 5.
    EXPECT_EQ(Stream(UsbDspBoard::Frame(0x67, 0, 4, 144, 0, {1, 2})), 1);
    EXPECT_EQ(channel.GetCount(), 1);
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(LinkTest, BatchEnds)
{
    // Sends a frame to its last byte, as the exchange would before the device answers, because the
    // end flags are not due earlier.
    auto sentWhole = [](CSendData* f) {
        while (f->NextReportChunk()) {
        }
        return f;
    };
    // A write batch: the last frame carries the write-end flag.
    CSendData* write = Queue(BuildSystemFrame(144, 0), 7);
    write->SetWriteEnd(1);
    sentWhole(write);
    Stream(SendAgain());
    EXPECT_TRUE(TakePosted().empty()) << "send-again is not the end of the batch";
    // Send-again put the frame back to its first byte, so it has to go out whole once more before
    // its write-end flag counts.
    sentWhole(write);
    Stream(Ack());
    // Progress comes before the end of the batch. The second parameter of WM_TRANSFER_DONE is 1
    // for a finished write batch and 0 for the read batch below.
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{WM_BUSY_PROGRESS, 7, 0}, {WM_TRANSFER_DONE, 0, 1}}));

    // A read batch: the read-end frame's data reply ends it, before the data notification.
    CSendData* read = Queue(BuildBlockRequest(0, 3, 11, TRUE, TRUE), 22);
    read->SetReadEnd(1);
    sentWhole(read);
    Stream(Reply(0, 3, 11, kAB, Pattern(60, 296)));
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{WM_BUSY_PROGRESS, 22, 0}, {WM_TRANSFER_DONE, 0, 0}, {WM_ALL_DATA_RECEIVED, 0, 0}}));

    // An end flag counts only once its frame went out whole.
    CSendData* partial = Queue(BuildBlockFrame(0, 3, 1, TRUE, TRUE), 3);
    partial->SetWriteEnd(1);
    // One report takes 64 bytes of a longer frame. The acknowledge still pops it and reports
    // progress 3, but the batch end is withheld.
    partial->NextReportChunk();
    Stream(Ack());
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{WM_BUSY_PROGRESS, 3, 0}}));

    // An ack-notify frame reports its answer and nothing else.
    CSendData* notify = Queue(BuildBlockFrame(0, 3, 1, TRUE, TRUE), 4);
    notify->SetAckNotify(1);
    notify->SetWriteEnd(1);
    sentWhole(notify);
    Stream(Ack());
    // Neither progress index 4 nor the write-end flag leaves a trace: the second parameter is 0,
    // where a write end would give 1.
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{WM_TRANSFER_DONE, 0, 0}}));

    // A frame without progress index posts nothing.
    Queue(BuildSystemFrame(144, 0));
    Stream(Ack());
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_EQ(channel.GetCount(), 0);
    Stream(Ack()); // an acknowledge with nothing in flight changes nothing
    EXPECT_TRUE(TakePosted().empty());
}

CSendData* UpgradeFrame(int step)
{
    CSendData* f = NewFrame(FrameType::Write, 0, BlockType::System, step, 0, 0, 1);
    FinishFrame(f->GetBuffer(), f->GetLength());
    // The parser has to take the step from the frame in flight, since the loader's acknowledge
    // does not name it. This value is what ties an answer to its step.
    f->SetCommand(step);
    // A nonzero index would normally produce WM_BUSY_PROGRESS; the expected lists below have none,
    // so step answers replace ordinary progress.
    f->SetProgressIndex(1);
    return f;
}

TEST_F(LinkTest, FirmwareStepAnswers)
{
    // The loader answers with a bare acknowledge: no header field echoes the step.
    const Bytes bareAck = UsbDspBoard::Frame(UsbDspBoard::kAck, 0, 0, 0, 0, {});
    struct Case {
        std::vector<int> steps;
        int dspImage;
        std::vector<Posted> posted;
        int finished;
    };
    // Step 178 repeats, and just its first answer changes the status to programming; 226 reports
    // its status each time. Step 179 posts WM_UPGRADE_DONE and sets UpgradeFinished. Step 227
    // posts the same message with 179 when DspImageLoaded is 0, but leaves UpgradeFinished at 0;
    // with DspImageLoaded at 1 it posts its status and nothing more.
    const Case cases[] = {
        {{176, 177, 178, 178, 178, 179}, 1,
         {{WM_UPGRADE_STEP, UpgradeStatusReady, 0}, {WM_UPGRADE_STEP, UpgradeStatusUnchanged, 0},
          {WM_UPGRADE_STEP, UpgradeStatusProgramming, 0}, {WM_UPGRADE_STEP, UpgradeStatusUnchanged, 0},
          {WM_UPGRADE_STEP, UpgradeStatusUnchanged, 0}, {WM_UPGRADE_STEP, UpgradeStatusUpdated, 0},
          {WM_UPGRADE_DONE, 0, 179}},
         1},
        {{224, 225, 226, 226, 227}, 0,
         {{WM_UPGRADE_STEP, UpgradeStatusUnchanged, 0}, {WM_UPGRADE_STEP, UpgradeStatusTransferring, 0},
          {WM_UPGRADE_STEP, UpgradeStatusDspStarted, 0}, {WM_UPGRADE_STEP, UpgradeStatusDspStarted, 0},
          {WM_UPGRADE_STEP, UpgradeStatusDspEnded, 0}, {WM_UPGRADE_DONE, 0, 179}},
         0},
        {{227}, 1, {{WM_UPGRADE_STEP, UpgradeStatusDspEnded, 0}}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        DspImageLoaded = c.dspImage;
        for (int step : c.steps) {
            // Frames are queued and answered one at a time, so the acknowledge always meets the
            // step it is meant for at the head.
            channel.AddFrame(UpgradeFrame(step));
            EXPECT_EQ(Stream(bareAck), 1);
        }
        EXPECT_EQ(TakePosted(), c.posted);
        EXPECT_EQ(UpgradeFinished, c.finished);
        EXPECT_EQ(channel.GetCount(), 0);
    }
}

TEST_F(LinkTest, SendAgainToTheLastStepIsNoSuccess)
{
    channel.AddFrame(UpgradeFrame(179));
    // Asking twice shows that a repeated request does not count as an answer either: step 179
    // stays at the head, and no success is announced before a real acknowledge.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Stream(SendAgain()), 1);
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_EQ(UpgradeFinished, 0);
    EXPECT_EQ(channel.GetCount(), 1);
}

// The second argument selects Chinese with 1 and English with 0. A status may have text in one
// language alone, and unchanged or unknown values have none, so callers must be ready for a null
// pointer.
TEST(UpgradeStatusText, BothLanguages)
{
    EXPECT_STREQ(UpgradeStatusText(UpgradeStatusReady, 1), "设备升级准备就绪");
    EXPECT_STREQ(UpgradeStatusText(UpgradeStatusReady, 0), "Equipment upgrade ready");
    EXPECT_STREQ(UpgradeStatusText(UpgradeStatusUpdated, 0), "Update successfully!");
    EXPECT_STREQ(UpgradeStatusText(UpgradeStatusTransferring, 1), "数据传输");
    EXPECT_EQ(UpgradeStatusText(UpgradeStatusTransferring, 0), nullptr);
    EXPECT_STREQ(UpgradeStatusText(UpgradeStatusDspEnded, 0), "DSP end of the update!");
    EXPECT_EQ(UpgradeStatusText(UpgradeStatusUnchanged, 1), nullptr);
    EXPECT_EQ(UpgradeStatusText(99, 1), nullptr);
}

} // namespace
} // namespace linktest
