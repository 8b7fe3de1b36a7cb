// Reports from the device, cut at any length, against the reply parser with a queue of frames of
// every kind (bulk progress, batch ends, ack-notify, update steps). Besides what the sanitizers
// watch, the image parts that no reply may write must stay as they were.
//
// Input: byte 0 picks the queued frames; then reports, each a length byte (0..65) and its bytes.

#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "LinkState.h"
#include "ParameterImage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void QueueFrames(CKTVCommand& channel, std::uint8_t pick)
{
    CSendData* frames[] = {
        BuildSystemRequest(136, 0, 0),
        BuildBlockRequest(0, 3, 11, TRUE, TRUE),
        BuildBlockFrame(3, 3, 5, TRUE, TRUE),
        BuildSystemRequest(134, 2, 0),
        BuildItemFrame(BlockType::StatusRead, 0, 0),
    };
    int index = 1;
    for (CSendData* f : frames) {
        if (pick & 1) {
            f->SetProgressFlag(1);
            f->SetProgressIndex(index);
        }
        if (pick & 2)
            f->SetReadEnd(1);
        if (pick & 4)
            f->SetWriteEnd(1);
        if (pick & 8)
            f->SetAckNotify(1);
        if (pick & 16)
            f->SetCommand(176 + index % 4 + ((pick & 32) ? 48 : 0));
        if (pick & 64)
            while (f->NextReportChunk()) {
            }
        channel.AddFrame(f);
        ++index;
    }
}

struct Untouchable {
    BYTE serial[sizeof DeviceInfo.serialNumber];
    BYTE position[sizeof PositionModeBlock];
    BYTE reported[sizeof ParameterImage.reportedInputSource];

    static Untouchable Take()
    {
        Untouchable u;
        std::memcpy(u.serial, DeviceInfo.serialNumber, sizeof u.serial);
        std::memcpy(u.position, PositionModeBlock, sizeof u.position);
        std::memcpy(u.reported, ParameterImage.reportedInputSource, sizeof u.reported);
        return u;
    }
    bool operator==(const Untouchable& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        InitData();
        for (std::size_t i = 0; i < sizeof PositionModeBlock; ++i)
            PositionModeBlock[i] = static_cast<BYTE>(0x30 + i);
        return true;
    }();
    (void)initialised;
    if (size == 0)
        return 0;

    const Untouchable before = Untouchable::Take();
    CKTVCommand channel;
    int posted = 0;
    channel.SetOwner(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(1)));
    channel.SetPoster([&posted](HWND, UINT, WPARAM, LPARAM) {
        ++posted;
        return TRUE;
    });
    QueueFrames(channel, data[0]);
    const int queued = channel.GetCount();

    std::size_t at = 1;
    while (at < size) {
        const int length = data[at++] % (kHidReportBytes + 1);
        BYTE report[kHidReportBytes] = {};
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), size - at);
        std::memcpy(report, data + at, n);
        at += n;
        channel.ReceiveHidReport(report, length);
        const ReplyParserState& p = channel.ParserState();
        if (p.gathered < 0 || p.gathered > kReplyBufferBytes || p.a2Run < 0 || channel.GetCount() > queued)
            std::abort();
    }
    if (!(Untouchable::Take() == before))
        std::abort();
    FirmwareUpdateRequired = 0;
    UpgradeFinished = 0;
    return 0;
}
