/*
 * Checks the builders that turn the working preset, the stored presets and the global setting
 * blocks into device frames, by comparing the finished bytes with literal hex or with a memory
 * image. In the frames built here, bytes 0..3 are the lead-in, 4 the frame type, 6 the slot, 7 the
 * block type, 8 the channel or item, 9 the unit, 10 the link flag and 12..13 the data length, low
 * byte first; data starts at 14 and a check byte and AA follow it. Tests write to the global model
 * first and then build, since a frame holds the bytes as they were at build time. Take owns and
 * frees what a builder returns, so a refused build shows up as an empty vector.
 */
#include "FrameBuilder.h"
#include "ModelFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

std::string HexOf(const Bytes& b)
{
    // Each byte takes two digits, a space and the terminating zero, which is exactly the four
    // chars of buf.
    std::string s;
    char buf[4];
    for (BYTE v : b) {
        std::snprintf(buf, sizeof buf, "%02X ", v);
        s += buf;
    }
    // The last byte leaves a trailing space that the literals lack; the test for empty is needed
    // because pop_back on an empty string is undefined.
    if (!s.empty()) s.pop_back();
    return s;
}

// Takes the frame out of its send object (and frees it); an empty result stands for a refusal.
Bytes Take(CSendData* frame)
{
    std::unique_ptr<CSendData> owned(frame);
    if (!owned)
        return {};
    // A new frame must start unsent, with its send position at the first byte.
    EXPECT_EQ(owned->GetSendPosition(), 0);
    // The bytes are copied into the result before owned goes out of scope and deletes the send
    // object, so the returned vector never points into freed memory.
    return Bytes(owned->GetBuffer(), owned->GetBuffer() + owned->GetLength());
}

// The check byte worked out here: XOR of the type byte through the last data byte.
BYTE Xor(const Bytes& frame)
{
    BYTE x = 0;
    // Adding 2 to i, rather than subtracting it from the unsigned size, keeps the loop from
    // wrapping on a frame shorter than two bytes. The last two bytes, check and AA, stay out of
    // the sum. For the unit 31 example: B3^01^03^02^1F^08^01^78 = DD.
    for (std::size_t i = 4; i + 2 < frame.size(); ++i)
        x ^= frame[i];
    return x;
}

using FrameBuilderTest = ModelTest;

TEST_F(FrameBuilderTest, FramesAsHex)
{
    std::memcpy(DeviceIdentity, "DSP-KORV-31EQ-V2.0", 17);
    // All 16 name bytes are filled, so the 0 that ends the item 134 frame must come from the
    // builder and not from the name. Slots count from 1, which makes index 2 stored preset 3.
    std::memset(StoredPresets[2].name, 'A', 16);
    std::memcpy(CurrentPreset.name, "Live", 4);
    GlobalLimiterBlock[0] = 1;
    GlobalLimiterBlock[1] = 2;
    GlobalLimiterBlock[2] = 3;

    // Each build is held as a function so that it runs in the loop below, after the globals above
    // are set. The data length can differ from frame to frame: factory reset says 7 and is 23
    // bytes long, while the frames that say 8 have 24.
    const struct {
        const char* what;
        std::function<CSendData*()> build;
        const char* hex;
    } cases[] = {
        {"worked example: unit 31 of channel 2", [] { return BuildItemFrame(3, 2, 31); },
         "A2 A2 A2 A3 B3 01 00 03 02 1F 00 00 08 00 01 00 78 00 00 00 00 00 DD AA"},
        {"status read", [] { return BuildItemFrame(7, 0, 0); },
         "A2 A2 A2 A3 B4 01 00 04 03 00 00 00 08 00 00 00 00 00 00 00 00 00 BA AA"},
        {"factory reset", [] { return BuildSystemFrame(137, 0); },
         "A2 A2 A2 A3 B3 01 00 04 89 00 00 00 07 00 00 00 00 00 00 00 00 38 AA"},
        {"item 64", [] { return BuildSystemFrame(64, 0); },
         "A2 A2 A2 A3 B3 01 00 04 40 00 00 00 08 00 01 02 03 00 00 00 00 00 FE AA"},
        {"item 144", [] { return BuildSystemFrame(144, 0); },
         "A2 A2 A2 A3 B3 01 00 04 90 00 00 00 08 00 00 00 3C 00 00 01 00 00 13 AA"},
        {"item 145", [] { return BuildSystemFrame(145, 0); },
         "A2 A2 A2 A3 B3 01 00 04 91 00 00 00 10 00 01 07 02 08 03 09 0D 10 0E 11 16 17 00 00 00 7F 4D AA"},
        {"item 149", [] { return BuildSystemFrame(149, 0); },
         "A2 A2 A2 A3 B3 01 00 04 95 00 00 00 10 00 64 64 64 64 64 64 00 00 00 00 00 00 00 00 00 00 33 AA"},
        {"item 150", [] { return BuildSystemFrame(150, 0); },
         "A2 A2 A2 A3 B3 01 00 04 96 00 00 00 10 00 00 00 00 00 00 00 00 00 06 00 00 00 00 00 00 00 36 AA"},
        {"item 151 runs into the identity text", [] { return BuildSystemFrame(151, 0); },
         "A2 A2 A2 A3 B3 01 00 04 97 00 00 00 10 00 06 00 00 00 00 00 00 00 44 53 50 2D 4B 4F 52 56 5D AA"},
        {"item 134 of stored preset 3: 15 name bytes and a 0", [] { return BuildSystemFrame(134, 3); },
         "A2 A2 A2 A3 B3 01 03 04 86 00 00 00 10 00 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 00 62 AA"},
        {"item 134 of the working preset", [] { return BuildSystemFrame(134, 0); },
         "A2 A2 A2 A3 B3 01 00 04 86 00 00 00 10 00 4C 69 76 65 00 00 00 00 00 00 00 00 00 00 00 00 16 AA"},
        {"block read of slot 0", [] { return BuildBlockRequest(0, 3, 5, TRUE, TRUE); },
         "A2 A2 A2 A3 B4 01 00 03 05 AB 00 00 08 00 00 00 00 00 00 00 00 00 10 AA"},
        {"block read of slot 4 into the working data", [] { return BuildBlockRequest(4, 3, 5, TRUE, TRUE); },
         "A2 A2 A2 A3 B4 01 04 03 05 00 00 00 08 00 00 00 00 00 00 00 00 00 BF AA"},
        {"block read of slot 4 into its own copy", [] { return BuildBlockRequest(4, 3, 5, FALSE, TRUE); },
         "A2 A2 A2 A3 B4 01 04 03 05 AB 00 00 08 00 00 00 00 00 00 00 00 00 14 AA"},
        {"identity read", [] { return BuildSystemRequest(136, 0, 0); },
         "A2 A2 A2 A3 B4 01 00 04 88 00 00 00 08 00 00 00 00 00 00 00 00 00 31 AA"},
        {"microphone unit 0", [] { return BuildItemFrame(1, 0, 0); },
         "A2 A2 A2 A3 B3 01 00 01 00 00 00 00 08 00 E8 03 58 02 00 00 00 00 0A AA"},
        {"music unit 1: channel byte 2, the music image itself", [] { return BuildItemFrame(2, 2, 1); },
         "A2 A2 A2 A3 B3 01 00 02 02 01 00 00 08 00 E8 03 58 02 00 00 00 00 0A AA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexOf(Take(c.build())), c.hex) << c.what;
}

TEST_F(FrameBuilderTest, LinkFlagAcrossUnitsAndBlocks)
{
    // Both members of a pair count as linked, not just the later one, and channel 12, one past the
    // last output, answers FALSE instead of being looked up.
    LinkGroupIds[5] = 4; // channels 4 and 5 are edited together
    EXPECT_TRUE(IsLinkedDuplicate(4));
    EXPECT_TRUE(IsLinkedDuplicate(5));
    EXPECT_FALSE(IsLinkedDuplicate(3));
    EXPECT_FALSE(IsLinkedDuplicate(12));

    // The data reads low byte first: 14 00 is 20 and 20 4E is 20000, the two edge frequencies in
    // Hz. Byte 10, just after the unit, is the link flag, and it is part of the check byte.
    EXPECT_EQ(HexOf(Take(BuildItemFrame(3, 4, 32))),
              "A2 A2 A2 A3 B3 01 00 03 04 20 01 00 08 00 14 00 02 02 20 4E 02 02 E6 AA");
    // Unit 0 is a band record: frequency 20, gain 0x0258 = 600, bandwidth index 0x1B = 27, slope
    // 0, kind 0.
    EXPECT_EQ(HexOf(Take(BuildItemFrame(3, 4, 0))),
              "A2 A2 A2 A3 B3 01 00 03 04 00 01 00 08 00 14 00 58 02 1B 00 00 00 E9 AA");

    for (int unit = 0; unit <= 36; ++unit) {
        // Units 31, 34, 35 and 36 go out with the flag clear even on a linked channel.
        const bool carries = unit <= 30 || unit == 32 || unit == 33;
        EXPECT_EQ(Take(BuildItemFrame(3, 5, unit))[10], carries ? 1 : 0) << "linked, unit " << unit;
        EXPECT_EQ(Take(BuildItemFrame(3, 3, unit))[10], 0) << "unlinked, unit " << unit;
    }
    EXPECT_EQ(Take(BuildBlockFrame(0, 3, 4, TRUE, TRUE))[10], 1);
    // The flag follows the channel's link state also when the data comes from a stored preset
    // instead of the working one.
    EXPECT_EQ(Take(BuildBlockFrame(2, 3, 5, FALSE, TRUE))[10], 1);
    EXPECT_EQ(Take(BuildBlockFrame(0, 3, 3, TRUE, TRUE))[10], 0);
    EXPECT_EQ(Take(BuildBlockFrame(0, 2, 2, TRUE, TRUE))[10], 0);
    // Requests and item frames never carry it.
    EXPECT_EQ(Take(BuildBlockRequest(0, 3, 4, TRUE, TRUE))[10], 0);
    // Channel 0 joins group 4 as well, so a system frame built with 0 as its second argument would
    // show a flag taken by mistake from that channel.
    LinkGroupIds[0] = 4;
    EXPECT_EQ(Take(BuildSystemFrame(144, 0))[10], 0);
}

TEST_F(FrameBuilderTest, WholeBlocks)
{
    // Working and stored data get different marks at different offsets, so the frames below show
    // which of the two they were copied from.
    CurrentPreset.outputs[7].delay = 0x0102;
    StoredPresets[4].outputs[7].gainCode = 0x55;

    const Bytes current = Take(BuildBlockFrame(3, 3, 7, TRUE, TRUE));
    ASSERT_EQ(current.size(), 312u);
    // The length 28 01 is 0x0128 = 296, the size of one output image, and 14 + 296 + 2 gives the
    // 312 bytes. Slot 3 is only named in byte 6: with TRUE as the fourth argument the data still
    // comes from the working preset.
    EXPECT_EQ(HexOf(Bytes(current.begin(), current.begin() + 14)), "A2 A2 A2 A3 B3 01 03 03 07 00 00 00 28 01");
    const auto* image = reinterpret_cast<const BYTE*>(&CurrentPreset.outputs[7]);
    EXPECT_EQ(Bytes(current.begin() + 14, current.end() - 2), Bytes(image, image + 296));
    // The delay lies at offset 252 of the image, and its low byte 02 comes first.
    EXPECT_EQ(current[252 + 14], 0x02);
    EXPECT_EQ(current[310], Xor(current));
    EXPECT_EQ(current[311], 0xAA);

    const Bytes stored = Take(BuildBlockFrame(5, 3, 7, FALSE, TRUE));
    ASSERT_EQ(stored.size(), 312u);
    EXPECT_EQ(stored[6], 5);
    EXPECT_EQ(stored[14 + 250], 0x55); // from stored preset 5, not the working data
    EXPECT_EQ(stored[310], Xor(stored));

    // The whole microphone block after start-up: nine flat 1 kHz bands, then 40 zero bytes.
    std::string micHex = "A2 A2 A2 A3 B3 01 00 01 00 00 00 00 70 00";
    // E8 03 is 1000 Hz and 58 02 is gain 600. Nine bands of 8 bytes and the 40 zeros make 112 =
    // 0x70, the length in the header. The check byte is B3^01^01^70 = C3 for the header, then B1
    // for an odd number of equal bands: C3^B1 = 72.
    for (int band = 0; band < 9; ++band)
        micHex += " E8 03 58 02 00 00 00 00";
    for (int i = 0; i < 40; ++i)
        micHex += " 00";
    micHex += " 72 AA";
    EXPECT_EQ(HexOf(Take(BuildBlockFrame(0, 1, 0, TRUE, TRUE))), micHex);
}

TEST_F(FrameBuilderTest, MusicBlockIntoAStoredSlotMarksTheWorkingImage)
{
    // The order of the two builds matters: building for a stored slot writes to CurrentPreset, so
    // the slot 0 case has to run while the mark is still 0.
    EXPECT_EQ(CurrentPreset.music.values[3], 0);
    Bytes frame = Take(BuildBlockFrame(0, 2, 2, TRUE, TRUE));
    EXPECT_EQ(CurrentPreset.music.values[3], 0) << "slot 0 leaves the mark alone";
    EXPECT_EQ(frame[14 + 75], 0);

    // The mark is set before the data is copied, so this same frame already carries the 1.
    frame = Take(BuildBlockFrame(4, 2, 2, TRUE, TRUE));
    ASSERT_EQ(frame.size(), 128u);
    // Read by raw offset to pin the layout: the music image starts 296 bytes into the preset and
    // the mark is its byte 75.
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&CurrentPreset)[296 + 75], 1);
    EXPECT_EQ(frame[14 + 75], 1);
    EXPECT_EQ(frame[6], 4);
    EXPECT_EQ(frame[126], Xor(frame));
}

TEST_F(FrameBuilderTest, OutOfRangeIsRefused)
{
    // Several cases sit just past a limit: unit 37 follows the last output unit, 36, and slot 21
    // follows the last stored preset, 20. Slot 0 has no stored copy, so it is refused when the
    // fourth argument is FALSE. Item 136 can be requested but not written, and slot 256 does not
    // fit the single slot byte.
    const struct {
        const char* what;
        std::function<CSendData*()> build;
    } cases[] = {
        {"output channel 12", [] { return BuildItemFrame(3, 12, 0); }},
        {"output channel -1", [] { return BuildItemFrame(3, -1, 0); }},
        {"output unit 37", [] { return BuildItemFrame(3, 0, 37); }},
        {"input unit 14", [] { return BuildItemFrame(1, 0, 14); }},
        {"second microphone image", [] { return BuildItemFrame(1, 1, 0); }},
        {"second music image", [] { return BuildItemFrame(2, 3, 0); }},
        {"unknown block type", [] { return BuildItemFrame(5, 0, 0); }},
        {"stored block of slot 0", [] { return BuildBlockFrame(0, 3, 0, FALSE, TRUE); }},
        {"block of slot 21", [] { return BuildBlockFrame(21, 3, 0, TRUE, TRUE); }},
        {"block of channel 12", [] { return BuildBlockFrame(0, 3, 12, TRUE, TRUE); }},
        {"effect block write", [] { return BuildBlockFrame(0, 10, 0, TRUE, TRUE); }},
        {"name of slot 21", [] { return BuildSystemFrame(134, 21); }},
        {"name of slot -1", [] { return BuildSystemFrame(134, -1); }},
        {"item outside the table", [] { return BuildSystemFrame(99, 0); }},
        {"read-only item", [] { return BuildSystemFrame(136, 0); }},
        {"request of slot 256", [] { return BuildBlockRequest(256, 3, 0, FALSE, TRUE); }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Take(c.build()).empty()) << c.what;
}

TEST(FinishFrame, SealsAndRefuses)
{
    // A frame without data: 16 bytes, the check byte the XOR of bytes 4..13.
    BYTE frame[16] = {0, 0, 0, 0, 0xB3, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The lead-in, check byte and AA are written in place over the zeros: B3^01^04 = B6. The
    // length passed in must equal the data count in bytes 12..13 plus 16.
    ASSERT_TRUE(FinishFrame(frame, 16));
    EXPECT_EQ(HexOf(Bytes(frame, frame + 16)), "A2 A2 A2 A3 B3 01 00 04 00 00 00 00 00 00 B6 AA");

    EXPECT_FALSE(FinishFrame(nullptr, 16));
    BYTE wrong[24] = {};
    wrong[12] = 9; // says 9 data bytes, but 24 = 8 + 16
    EXPECT_FALSE(FinishFrame(wrong, 24));
    // A refusal leaves the buffer as it was, so the length has to be checked before anything is
    // written.
    EXPECT_EQ(wrong[23], 0);
    // Ten bytes cannot hold even the 16 that a frame without data needs.
    EXPECT_FALSE(FinishFrame(wrong, 10));

    // Data one byte over the limit gives a null pointer, not a shortened frame.
    std::unique_ptr<CSendData> big(NewFrame(0xB3, 0, 4, 0, 0, 0, kFrameMaxData + 1));
    EXPECT_EQ(big, nullptr);
}

TEST_F(FrameBuilderTest, ItemWindows)
{
    // A window is one or two stretches of memory sent back to back. Item 151 takes 8 bytes from
    // offset 16 of the aux block and 8 from the identity text, which is why its frame ends in 44
    // 53 50 2D 4B 4F 52 56.
    const ItemWindow w = SystemItemWindow(151, 0);
    EXPECT_EQ(w.first, AuxSettingsBlock + 16);
    EXPECT_EQ(w.firstLength, 8);
    EXPECT_EQ(w.second, reinterpret_cast<BYTE*>(DeviceIdentity));
    EXPECT_EQ(w.secondLength, 8);
    EXPECT_EQ(SystemItemWindow(134, 20).first, reinterpret_cast<BYTE*>(StoredPresets[19].name));
    // A length of 0 is how a window says that there is nothing to send, here for a slot past 20
    // and below for the read-only item.
    EXPECT_EQ(SystemItemWindow(134, 21).Length(), 0);
    EXPECT_EQ(SystemItemWindow(136, 0).Length(), 0);
    EXPECT_EQ(SystemItemWindow(145, 0).Length(), 16);
}

} // namespace
