// Shared pieces of the link tests: a command channel whose posted messages are recorded, a fresh
// parameter image per test, image snapshots, and one USB exchange with the simulated board.
#pragma once

#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "LinkState.h"
#include "ParameterImage.h"
#include "UsbDspBoard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <ostream>
#include <vector>

namespace linktest {

using testsupport::Bytes;
using testsupport::ReplyFault;
using testsupport::BoardRequest;
using testsupport::UsbDspBoard;

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Posted& p)
{
    return os << "{" << p.message << ", " << p.wParam << ", " << p.lParam << "}";
}

inline HWND FakeOwner() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x4711)); }

inline Bytes ImageBytes()
{
    const auto* p = reinterpret_cast<const BYTE*>(&ParameterImage);
    return Bytes(p, p + sizeof ParameterImage);
}

// Offset of a place in the image.
inline std::size_t At(const void* place)
{
    return static_cast<std::size_t>(static_cast<const BYTE*>(place) - reinterpret_cast<const BYTE*>(&ParameterImage));
}

struct Range {
    std::size_t offset;
    std::size_t length;
};

// Every byte outside the allowed ranges is the same in both snapshots.
inline ::testing::AssertionResult OnlyChanged(const Bytes& before, const Bytes& after, const std::vector<Range>& allowed)
{
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        bool inside = false;
        for (const Range& r : allowed)
            inside = inside || (i >= r.offset && i < r.offset + r.length);
        if (!inside)
            return ::testing::AssertionFailure() << "image byte " << i << " changed from " << int(before[i]) << " to "
                                                 << int(after[i]);
    }
    return ::testing::AssertionSuccess();
}

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&ParameterImage, 0, sizeof ParameterImage);
        InitData();
        FirmwareUpdateRequired = 0;
        UpgradeFinished = 0;
        DspImageLoaded = 0;
        channel.SetOwner(FakeOwner());
        channel.SetPoster([this](HWND owner, UINT message, WPARAM w, LPARAM l) {
            EXPECT_EQ(owner, FakeOwner());
            std::lock_guard lock{postedMutex};
            posted.push_back({message, w, l});
            return TRUE;
        });
    }

    std::vector<Posted> TakePosted()
    {
        std::lock_guard lock{postedMutex};
        std::vector<Posted> p;
        p.swap(posted);
        return p;
    }

    // One input report as the transport hands it over; returns the parser's answer.
    int Report(const Bytes& report)
    {
        BYTE buffer[kHidReportBytes] = {};
        const std::size_t n = std::min<std::size_t>(report.size(), kHidReportBytes);
        std::memcpy(buffer, report.data(), n);
        return channel.ReceiveHidReport(buffer, static_cast<int>(n));
    }

    // A byte stream cut into full 65-byte reports; the result of the last one.
    int Stream(const Bytes& stream)
    {
        int result = 0;
        for (std::size_t at = 0; at < stream.size(); at += kHidReportData) {
            Bytes report(kHidReportBytes, 0);
            std::copy_n(stream.begin() + static_cast<long>(at), std::min<std::size_t>(kHidReportData, stream.size() - at),
                        report.begin() + 1);
            result = Report(report);
        }
        return result;
    }

    // One exchange: the head goes out report by report, then every report the board gives is read
    // until the parser says the exchange is complete. Returns that answer (0: none came).
    int Exchange(UsbDspBoard& board)
    {
        std::lock_guard lock{SendLock};
        CSendData* head = channel.GetHead();
        if (!head)
            return 0;
        BYTE report[kHidReportBytes];
        while (head->NextReportChunk(report))
            board.ReceiveOutputReport(report, kHidReportBytes);
        while (auto in = board.TakeInputReport()) {
            std::memcpy(HidInputReport, in->data(), in->size());
            if (channel.ReceiveHidReport(static_cast<int>(in->size())))
                return 1;
        }
        return 0;
    }

    // Queues a frame with progress marks.
    CSendData* Queue(CSendData* frame, int progressIndex = 0)
    {
        if (progressIndex) {
            frame->SetProgressFlag(1);
            frame->SetProgressIndex(progressIndex);
        }
        channel.AddFrame(frame);
        return frame;
    }

    CKTVCommand channel;
    std::mutex postedMutex;
    std::vector<Posted> posted;
};

} // namespace linktest
