/*
 * Exercises outgoing frames and the queue that holds them. A CSendData cuts its buffer into
 * 65-byte reports, a zero id and 64 bytes of data, and remembers how far it has got; CKTVCommand
 * owns the queued frames and keeps the head in place until it is popped or rewound. The first
 * tests drive a frame alone, the next ones the queue with frames that count their deletion. The
 * last one runs a producer and a worker against each other, which works because both hold SendLock
 * for a whole batch or exchange.
 */
#include "FailureReport.h"
#include "KTVCommand.h"
#include "ParameterImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// A frame of n bytes whose bytes are all nonzero and differ from their neighbours, so padding and
// misplaced bytes show.
CSendData* PatternFrame(int n, int seed = 0)
{
    // Values run from 1 to 250 and then start again, a period that does not match the 64-byte
    // slices, so a slice sent twice or skipped is noticed. The seed shifts the sequence to tell
    // frames apart.
    auto* buffer = new BYTE[static_cast<std::size_t>(n)];
    for (int i = 0; i < n; ++i)
        buffer[i] = static_cast<BYTE>(1 + (i + seed) % 250);
    auto* frame = new CSendData;
    frame->SetBuffer(buffer);
    frame->SetLength(n);
    return frame;
}

// Counts deletions, so the queue's ownership can be checked.
struct CountedFrame : CSendData {
    explicit CountedFrame(std::atomic<int>& deleted, int tag = 0) : deleted_(deleted), tag(tag)
    {
        auto* buffer = new BYTE[24]();
        SetBuffer(buffer);
        SetLength(24);
    }
    // The queue deletes through a CSendData pointer; the override makes that deletion reach the
    // counter.
    ~CountedFrame() override { ++deleted_; }
    // A reference, so the counter has to be declared before the channel that holds the frames: the
    // channel's destructor still counts into it.
    std::atomic<int>& deleted_;
    int tag;
};

TEST(SendData, Slicing)
{
    const struct { int length; int reports; } cases[] = {{16, 1}, {24, 1}, {64, 1}, {65, 2}, {312, 5}};
    for (const auto& c : cases) {
        std::unique_ptr<CSendData> frame(PatternFrame(c.length));
        int reports = 0;
        int sent = 0;
        while (frame->NextReportChunk()) {
            ++reports;
            EXPECT_EQ(HidOutputReport[0], 0) << "report id";
            for (int i = 1; i <= 64; ++i) {
                const int at = sent + i - 1;
                const BYTE want = at < c.length ? static_cast<BYTE>(1 + at % 250) : 0;
                ASSERT_EQ(HidOutputReport[i], want) << c.length << " bytes, report " << reports << ", byte " << i;
            }
            // Advances by a full slice even for the last, shorter one; from then on the expected
            // byte is the zero padding.
            sent += 64;
            // Stops the loop if the position should fail to advance.
            ASSERT_LE(reports, 10);
        }
        EXPECT_EQ(reports, c.reports) << c.length;
        // The position ends at the true length, not at a multiple of 64: 65 bytes in two reports
        // give 65, not 128.
        EXPECT_EQ(frame->GetSendPosition(), c.length);
        EXPECT_EQ(frame->NextReportChunk(), 0) << "nothing left";
    }
}

TEST(SendData, LastReportOfA65ByteFrame)
{
    std::unique_ptr<CSendData> frame(PatternFrame(65));
    BYTE report[kHidReportBytes];
    ASSERT_EQ(frame->NextReportChunk(report), 1);
    // Garbage in the buffer shows that the call writes all 65 bytes itself. The second report
    // carries one data byte, 1 + 64 % 250 = 65, and the other 63 must be cleared to zero.
    std::memset(report, 0xEE, sizeof report);
    ASSERT_EQ(frame->NextReportChunk(report), 1);
    Bytes expected(kHidReportBytes, 0);
    expected[1] = static_cast<BYTE>(1 + 64 % 250);
    EXPECT_EQ(Bytes(report, report + kHidReportBytes), expected);
}

TEST(SendData, DefaultsAndEndFlags)
{
    CSendData empty;
    EXPECT_EQ(empty.GetBuffer(), nullptr);
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetRetryCount(), 0);
    EXPECT_EQ(empty.GetProgressFlag(), 0);
    EXPECT_EQ(empty.GetProgressIndex(), 0);
    EXPECT_EQ(empty.GetCommand(), 0);
    EXPECT_EQ(empty.GetAckNotify(), 0);
    EXPECT_EQ(empty.NextReportChunk(), 0);

    std::unique_ptr<CSendData> frame(PatternFrame(312));
    frame->SetReadEnd(1);
    frame->SetWriteEnd(1);
    // Sends 64 of 312 bytes, so both flags are set but not yet due.
    frame->NextReportChunk();
    EXPECT_EQ(frame->ReadEndDue(), 0) << "only part of the frame went out";
    EXPECT_EQ(frame->WriteEndDue(), 0);
    while (frame->NextReportChunk()) {
    }
    EXPECT_EQ(frame->ReadEndDue(), 1);
    EXPECT_EQ(frame->WriteEndDue(), 1);
}

TEST(SendData, RewindSendsFromTheFirstByteAgain)
{
    std::unique_ptr<CSendData> frame(PatternFrame(100));
    frame->SetRetryCount(3);
    frame->NextReportChunk();
    frame->Rewind();
    EXPECT_EQ(frame->GetSendPosition(), 0);
    ASSERT_EQ(frame->NextReportChunk(), 1);
    // The first pattern byte is 1; without the rewind the report would start with byte 64, which
    // is 65. The retry count survives, so repeated sends can still be counted.
    EXPECT_EQ(HidOutputReport[1], 1);
    EXPECT_EQ(frame->GetRetryCount(), 3);
}

TEST(CKTVCommand, OneFrameInFlight)
{
    std::atomic<int> deleted{0};
    CKTVCommand channel;
    EXPECT_EQ(channel.GetHead(), nullptr);
    EXPECT_EQ(channel.PopHead(), 0);
    EXPECT_EQ(channel.GetCount(), 0);

    for (int tag = 1; tag <= 3; ++tag)
        channel.AddFrame(new CountedFrame(deleted, tag));
    channel.AddFrame(nullptr); // a refused build queues nothing
    EXPECT_EQ(channel.GetCount(), 3);

    // Borrowed from the queue: PopHead deletes the frame, and the pointer must not be used after
    // it.
    auto* head = static_cast<CountedFrame*>(channel.GetHead());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->tag, 1);
    while (head->NextReportChunk()) {
    }
    EXPECT_EQ(channel.GetHead(), head) << "the head stays until the device answers";

    // A send-again answer: the same frame from its first byte.
    channel.RewindHead();
    EXPECT_EQ(head->GetSendPosition(), 0);
    EXPECT_EQ(channel.GetHead(), head);
    EXPECT_EQ(deleted, 0);

    // An acknowledge: the head is deleted and the next one takes its place.
    EXPECT_EQ(channel.PopHead(), 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(static_cast<CountedFrame*>(channel.GetHead())->tag, 2);

    channel.ClearQueue();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(channel.GetCount(), 0);
    EXPECT_EQ(channel.GetHead(), nullptr);
    channel.RewindHead(); // nothing to rewind
}

TEST(CKTVCommand, DestructionDeletesWhatIsLeft)
{
    std::atomic<int> deleted{0};
    {
        // The inner scope ends the channel's life before the counter is read.
        CKTVCommand channel;
        channel.AddFrame(new CountedFrame(deleted));
        channel.AddFrame(new CountedFrame(deleted));
    }
    EXPECT_EQ(deleted, 2);
}

TEST(CKTVCommand, TooManyRetriesAreReported)
{
    std::vector<CString> messages;
    ScopedFailureReporter reporter([&](const CString& text) { messages.push_back(text); });
    CKTVCommand channel;
    CSendData* ten = PatternFrame(24);
    // Ten retries are still accepted without a word; the eleventh is the first to be reported.
    ten->SetRetryCount(10);
    channel.AddFrame(ten);
    EXPECT_TRUE(messages.empty());
    CSendData* eleven = PatternFrame(24);
    eleven->SetRetryCount(11);
    channel.AddFrame(eleven);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "数据错误!");
    EXPECT_EQ(channel.GetCount(), 2) << "queued all the same";
}

TEST(CKTVCommand, FillsTheDeviceIdTable)
{
    CKTVCommand channel;
    EXPECT_EQ(DeviceIdTable[0], 1);
    EXPECT_EQ(DeviceIdTable[249], 250);
}

// A producer queues batches while a worker runs exchanges, each under SendLock as the link does:
// every frame arrives once, in order, and nothing is appended while a frame is in flight.
TEST(CKTVCommand, ProducerAndWorkerUnderTheLock)
{
    constexpr int kFrames = 3000;
    CKTVCommand channel;
    std::atomic<bool> producerDone{false};
    std::vector<int> received;
    int appendedInFlight = 0;

    std::thread producer([&] {
        int next = 0;
        while (next < kFrames) {
            std::lock_guard lock{SendLock};
            for (int i = 0; i < 7 && next < kFrames; ++i, ++next) {
                // Lengths from 24 to 323 bytes need one to six reports, so the exchanges differ in
                // duration.
                CSendData* frame = PatternFrame(24 + next % 300, next);
                // Serves as the frame's sequence number, from which the worker checks both order
                // and contents.
                frame->SetProgressIndex(next);
                channel.AddFrame(frame);
            }
        }
        producerDone = true;
    });
    std::thread worker([&] {
        BYTE report[kHidReportBytes];
        for (;;) {
            // Held from GetHead to PopHead, so the producer cannot append during an exchange and
            // the head stays valid.
            std::unique_lock lock{SendLock};
            CSendData* head = channel.GetHead();
            if (!head) {
                // The producer sets its flag after its last batch, so the flag together with an
                // empty queue means nothing more can come. An empty queue alone may just be a
                // pause.
                if (producerDone && channel.GetCount() == 0)
                    break;
                // Released before yielding, so the producer can get in.
                lock.unlock();
                std::this_thread::yield();
                continue;
            }
            const int countAtSend = channel.GetCount();
            int reports = 0;
            while (head->NextReportChunk(report)) {
                // Report r starts at buffer byte r * 64, shifted by the seed: the second report of
                // frame 5 starts with 1 + (64 + 5) % 250 = 70.
                EXPECT_EQ(report[1], static_cast<BYTE>(1 + (reports * 64 + head->GetProgressIndex()) % 250));
                ++reports;
            }
            // The retry count limits this to one repeat per frame; otherwise every fifth frame
            // would be sent again forever.
            if (head->GetProgressIndex() % 5 == 0 && head->GetRetryCount() == 0) {
                // A send-again answer: the same frame goes out again on the next exchange.
                head->SetRetryCount(1);
                channel.RewindHead();
                continue;
            }
            if (channel.GetCount() != countAtSend)
                ++appendedInFlight;
            // Read before PopHead, which deletes the frame.
            received.push_back(head->GetProgressIndex());
            channel.PopHead();
        }
    });
    producer.join();
    worker.join();

    ASSERT_EQ(received.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i)
        ASSERT_EQ(received[i], i);
    EXPECT_EQ(appendedInFlight, 0);
}

} // namespace
