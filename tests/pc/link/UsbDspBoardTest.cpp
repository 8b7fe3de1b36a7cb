// The simulated board itself: what later link tests rely on it to do. Requests are made with the
// application's frame builders and sliced into reports as the link sends them.

#include "FrameBuilder.h"
#include "ParameterImage.h"
#include "UsbDspBoard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using testsupport::Bytes;
using testsupport::ReplyFault;
using testsupport::UsbDspBoard;

// Sends a built frame in 65-byte reports and returns every report the board gives back, joined
// without report ids.
Bytes Send(UsbDspBoard& board, CSendData* built)
{
    std::unique_ptr<CSendData> frame(built);
    BYTE report[kHidReportBytes];
    while (frame->NextReportChunk(report))
        board.ReceiveOutputReport(report, kHidReportBytes);
    Bytes answer;
    while (auto in = board.TakeInputReport())
        answer.insert(answer.end(), in->begin() + 1, in->end());
    return answer;
}

Bytes Head(const Bytes& answer, std::size_t n) { return Bytes(answer.begin(), answer.begin() + long(std::min(n, answer.size()))); }

TEST(UsbDspBoard, AnswersReadsFromItsMemory)
{
    UsbDspBoard board;
    // An output block of stored slot 4, unit AB echoed: 296 pattern bytes in a 312-byte frame.
    Bytes data = board.PresetBytes(4, 408 + 296 * 3, 296);
    EXPECT_EQ(Head(Send(board, BuildBlockRequest(4, 3, 3, FALSE, TRUE)), 312), UsbDspBoard::Frame(0x66, 4, 3, 3, 0xAB, data));
    EXPECT_EQ(data[0], UsbDspBoard::Pattern(UsbDspBoard::Preset0 + 4, 408 + 296 * 3));

    const Bytes identity = {'D', 'S', 'P', '-', 'K', 'O', 'R', 'V', '-', '3', '1', 'E', 'Q', '-', 'V', '2', '.', '0'};
    EXPECT_EQ(Head(Send(board, BuildSystemRequest(136, 0, 0)), 34), UsbDspBoard::Frame(0x66, 0, 4, 136, 0, identity));

    Bytes name = {'B', 'o', 'a', 'r', 'd', 'P', 'r', 'e', 's', 'e', 't', '0', '2', ' ', ' ', 0};
    EXPECT_EQ(Head(Send(board, BuildSystemRequest(134, 2, 0)), 32), UsbDspBoard::Frame(0x66, 2, 4, 134, 0, name));

    board.SetStatus(70, 0, 3);
    EXPECT_EQ(Head(Send(board, BuildItemFrame(BlockType::StatusRead, 0, 0)), 24),
              UsbDspBoard::Frame(0x66, 0, 4, 3, 0, {70, 0, 3, 0, 0, 0, 0, 0}));
    ASSERT_EQ(board.Requests().size(), 4u);
    EXPECT_EQ(board.Requests()[3].type, 0xB4);
}

TEST(UsbDspBoard, AppliesAndAcknowledgesWrites)
{
    std::memset(&ParameterImage, 0, sizeof ParameterImage);
    InitData();
    UsbDspBoard board;
    // A unit write lands in its unit; the acknowledge echoes the header.
    EXPECT_EQ(Head(Send(board, BuildItemFrame(3, 2, 31)), 16), UsbDspBoard::Frame(0x64, 0, 3, 2, 31, {}));
    EXPECT_EQ(board.PresetBytes(0, 408 + 296 * 2 + 248, 8), (Bytes{1, 0, 120, 0, 0, 0, 0, 0}));
    // A whole block from the working data into stored slot 5.
    Send(board, BuildBlockFrame(5, 3, 7, TRUE, TRUE));
    const auto* out = reinterpret_cast<const BYTE*>(&CurrentPreset.outputs[7]);
    EXPECT_EQ(board.PresetBytes(5, 408 + 296 * 7, 296), Bytes(out, out + 296));
    // Items through their windows.
    Send(board, BuildSystemFrame(145, 0));
    const Bytes system = board.Memory(UsbDspBoard::System);
    EXPECT_EQ(Bytes(system.begin() + 8, system.end()), Bytes(SystemBlock + 8, SystemBlock + 24));
    // A factory reset brings back the pattern.
    Send(board, BuildSystemFrame(137, 0));
    EXPECT_EQ(board.PresetBytes(5, 408 + 296 * 7, 1)[0], UsbDspBoard::Pattern(UsbDspBoard::Preset0 + 5, 408 + 296 * 7));
}

TEST(UsbDspBoard, FirmwareStepsAndFaults)
{
    UsbDspBoard board;
    std::unique_ptr<CSendData> step(NewFrame(0xB3, 0, 4, 178, 0, 0, 48));
    std::memset(FrameData(step.get()), 0x5C, 48);
    FinishFrame(step->GetBuffer(), step->GetLength());
    EXPECT_EQ(Head(Send(board, step.release()), 16), UsbDspBoard::Frame(0x64, 0, 0, 0, 0, {})) << "the loader echoes no header";
    ASSERT_EQ(board.FirmwareSteps().size(), 1u);
    EXPECT_EQ(board.FirmwareSteps()[0], (std::pair<int, Bytes>{178, Bytes(48, 0x5C)}));

    // A request with a bad check byte is asked for again.
    std::unique_ptr<CSendData> bad(BuildSystemRequest(144, 0, 0));
    bad->GetBuffer()[22] ^= 1;
    EXPECT_EQ(Head(Send(board, bad.release()), 16), UsbDspBoard::Frame(0x65, 0, 4, 144, 0, {}));

    // Faults: one per request, in order.
    board.Script(ReplyFault::Drop());
    ReplyFault split;
    split.split = {3, 5};
    split.noise = {0x11};
    board.Script(split);
    EXPECT_TRUE(Send(board, BuildSystemRequest(144, 0, 0)).empty());
    std::unique_ptr<CSendData> request(BuildSystemRequest(144, 0, 0));
    BYTE report[kHidReportBytes];
    while (request->NextReportChunk(report))
        board.ReceiveOutputReport(report, kHidReportBytes);
    std::vector<std::size_t> sizes;
    while (auto in = board.TakeInputReport())
        sizes.push_back(in->size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 6, 65})) << "one noise byte and 23 frame bytes";
}

} // namespace
