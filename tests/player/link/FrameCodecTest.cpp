// The serial frame codec: building frames, and finding them in a byte stream.

#include "FrameParser.h"
#include "TransmitBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mirrun;

namespace {

using Bytes = std::vector<quint8>;

// Joins the parts in the order given, so a test stream can be spelled out as sync, body and noise.
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Exactly three A2 bytes and then A3. The bodies below leave these four out, so their offsets
// count from the type byte: 1 is the device, 8 and 9 the length with the low byte first, and in
// kBody 12 is the check and 13 the end byte.
const Bytes kSync = {0xA2, 0xA2, 0xA2, 0xA3};
// Reply 66, device 1, group 4, command 0x90, two data bytes 11 22; check byte worked out by hand.
const Bytes kBody = {0x66, 0x01, 0x00, 0x04, 0x90, 0x00, 0x00, 0x00, 0x02, 0x00, 0x11, 0x22, 0xC2, 0xAA};
// A heartbeat reply with no data: complete 12 bytes after the sync.
const Bytes kEmptyBody = {0x66, 0x01, 0x00, 0x04, 0x25, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0xAA};

// Collects what the parser reports. One instance may span several feed calls, so results add up
// across a split stream.
struct Seen {
    std::vector<Frame> frames;
    std::vector<Bytes> data;
    std::vector<FrameParser::Drop> drops;
};

void feed(FrameParser& parser, const Bytes& bytes, Seen& seen)
{
    parser.feed(
        bytes.data(), bytes.size(),
        [&](const Frame& f) {
            seen.frames.push_back(f);
            // The data is copied while the callback runs, so the tests need not rely on f.data
            // once the parser has moved on.
            seen.data.emplace_back(f.data, f.data + f.length);
        },
        [&](FrameParser::Drop d) { seen.drops.push_back(d); });
}

// One row of the table: a byte stream and everything the parser should report for it. The name
// becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
struct StreamCase {
    const char* name;
    Bytes stream;
    std::vector<quint8> commands; // of the frames handed on, in order
    std::vector<FrameParser::Drop> drops;
};

class FrameStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(FrameStream, FindsExactlyTheValidFrames)
{
    const StreamCase& c = GetParam();
    FrameParser parser;
    Seen seen;
    feed(parser, c.stream, seen);
    std::vector<quint8> commands;
    for (const Frame& f : seen.frames)
        commands.push_back(f.command);
    // Both lists are compared whole, so an extra frame or an unexpected drop fails the case as
    // surely as a missing one.
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(seen.drops, c.drops);
}

// Takes the body by value, so the shared constant stays intact and calls can be nested to change
// two bytes. The offset is not range-checked.
Bytes withByte(Bytes body, std::size_t at, quint8 value)
{
    body[at] = value;
    return body;
}

using D = FrameParser::Drop;

// A stream without a valid sync expects no drop at all, since a drop is reported only for a frame
// that had begun. In BadEnd the check byte still matches, so the end byte alone is at fault.
INSTANTIATE_TEST_SUITE_P(
    Codec, FrameStream,
    ::testing::Values(
        StreamCase{"ExactSync", cat({kSync, kBody}), {0x90}, {}},
        StreamCase{"FourA2IsNoSync", cat({{0xA2}, kSync, kBody}), {}, {}},
        StreamCase{"TwoA2IsNoSync", cat({{0xA2, 0xA2, 0xA3}, kBody}), {}, {}},
        StreamCase{"NoiseBefore", cat({{0x00, 0xA3, 0xA2, 0xFF, 0xAA}, kSync, kBody}), {0x90}, {}},
        StreamCase{"TwoFramesInOrder", cat({kSync, kBody, kSync, kEmptyBody}), {0x90, 0x25}, {}},
        StreamCase{"EmptyData", cat({kSync, kEmptyBody}), {0x25}, {}},
        StreamCase{"BadCheck", cat({kSync, withByte(kBody, 12, 0xC3)}), {}, {D::BadCheck}},
        StreamCase{"BadEnd", cat({kSync, withByte(kBody, 13, 0xAB)}), {}, {D::BadEnd}},
        // Device 2, check byte adjusted so only the device number is wrong.
        StreamCase{"OtherDevice", cat({kSync, withByte(withByte(kBody, 1, 0x02), 12, 0xC1)}), {}, {D::BadDevice}},
        StreamCase{"ResyncAfterBadFrame", cat({kSync, withByte(kBody, 12, 0x00), kSync, kBody}), {0x90}, {D::BadCheck}},
        // 2047 declared data bytes do not fit; the search resumes at once and finds the next frame.
        StreamCase{"OverLongRefused",
                   cat({kSync, {0x66, 0x01, 0x00, 0x04, 0x91, 0x00, 0x00, 0x00, 0xFF, 0x07}, kSync, kBody}),
                   {0x90},
                   {D::TooLong}},
        StreamCase{"HugeLengthRefused",
                   cat({kSync, {0x66, 0x01, 0x00, 0x04, 0x91, 0x00, 0x00, 0x00, 0xFF, 0xFF}, Bytes(3000, 0x55)}),
                   {},
                   {D::TooLong}}),
    [](const auto& info) { return info.param.name; });

TEST(FrameParser, SplitFrameIsHandedOnOnceWhenItsLastByteArrives)
{
    const Bytes whole = cat({kSync, kBody});
    // Tries all 17 places to cut the 18-byte frame, each with a fresh parser. At the last cut only
    // the closing AA is missing, and still nothing may be handed on.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        FrameParser parser;
        Seen seen;
        feed(parser, Bytes(whole.begin(), whole.begin() + long(cut)), seen);
        EXPECT_TRUE(seen.frames.empty()) << "cut at " << cut;
        feed(parser, Bytes(whole.begin() + long(cut), whole.end()), seen);
        ASSERT_EQ(seen.frames.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(seen.data[0], (Bytes{0x11, 0x22}));
        EXPECT_EQ(seen.frames[0].type, 0x66);
        EXPECT_EQ(seen.frames[0].group, 4);
    }
}

TEST(FrameParser, LargestFrameFitsAndNextOneIsRefused)
{
    // 2046 is the longest data the parser accepts. The length bytes are FE 07 for it and FF 07 for
    // 2047.
    for (std::size_t length : {std::size_t(2046), std::size_t(2047)}) {
        Bytes frame =
            cat({kSync, {0x66, 0x01, 0x00, 0x03, 0x00, 0xAB, 0x00, 0x00, quint8(length & 0xFF), quint8(length >> 8)}});
        // Neighbouring bytes differ by 7, so the data never holds three A2 in a row and cannot
        // pass for a sync when the search resumes inside the refused frame.
        for (std::size_t i = 0; i < length; ++i)
            frame.push_back(quint8(i * 7));
        quint8 check = 0;
        // The check is the XOR of everything after the sync, header and data alike, so it starts
        // at offset 4.
        for (std::size_t i = 4; i < frame.size(); ++i)
            check ^= frame[i];
        frame.push_back(check);
        frame.push_back(0xAA);

        FrameParser parser;
        Seen seen;
        feed(parser, frame, seen);
        if (length == 2046) {
            ASSERT_EQ(seen.frames.size(), 1u);
            EXPECT_EQ(seen.frames[0].length, 2046);
            EXPECT_EQ(seen.data[0].back(), quint8(2045 * 7));
        } else {
            EXPECT_TRUE(seen.frames.empty());
            EXPECT_EQ(seen.drops, std::vector<FrameParser::Drop>{D::TooLong});
        }
    }
}

TEST(TransmitBuffer, BuildsTheFrameByteForByte)
{
    TransmitBuffer tx;
    tx.setType(0x66);
    tx.setDevice(1);
    tx.setSlot(0);
    tx.setGroup(4);
    tx.setCommand(0x90);
    tx.setSub(0);
    const quint8 data[] = {0x11, 0x22};
    ASSERT_TRUE(tx.setData(data, 2));
    const QByteArray built = tx.finish();
    // Ties the builder to the same hand-worked bytes that the parser cases use.
    EXPECT_EQ(Bytes(built.begin(), built.end()), cat({kSync, kBody}));
}

TEST(TransmitBuffer, KeepsUnsetHeaderBytesAndRefusesOversizedData)
{
    TransmitBuffer tx;
    tx.setType(0xB4);
    tx.setDevice(1);
    tx.setGroup(3);
    tx.setCommand(7);
    tx.setSub(0xAB);
    ASSERT_TRUE(tx.setLength(0));
    // The result is not needed; the call shows that finishing a frame does not clear the header
    // for the next one.
    tx.finish();

    // An acknowledgement sets only its type: group, command and sub-item stay.
    tx.setType(0x64);
    const QByteArray ack = tx.finish();
    EXPECT_EQ(Bytes(ack.begin(), ack.end()),
              (Bytes{0xA2, 0xA2, 0xA2, 0xA3, 0x64, 0x01, 0x00, 0x03, 0x07, 0xAB, 0x00, 0x00, 0x00, 0x00,
                     0x64 ^ 0x01 ^ 0x03 ^ 0x07 ^ 0xAB, 0xAA}));

    const std::vector<quint8> tooMuch(2049, 1);
    // A refused setData leaves the earlier length of 0 in place.
    EXPECT_FALSE(tx.setData(tooMuch.data(), tooMuch.size()));
    EXPECT_EQ(tx.length(), 0);
    const std::vector<quint8> most(2048, 1);
    EXPECT_TRUE(tx.setData(most.data(), most.size()));
    // 4 sync, 10 header, 2048 data, check and end bytes make 2064. The builder's limit is its own,
    // two bytes above what the parser accepts.
    EXPECT_EQ(tx.finish().size(), 2064);
}

} // namespace
