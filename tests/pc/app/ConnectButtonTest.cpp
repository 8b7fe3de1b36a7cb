// The Connect button of the main view, clicked as a user clicks it: without a board it says so
// after one search; with the simulated board it connects and reads the whole device, clicked again
// it lets the board go and the lamp goes out; after a firmware update, which leaves the link
// closed, it connects again.
#include "AppGlobals.h"
#include "TarselView.h"
#include "UpgradeDlg.h"

#include "AppTestBase.h"
#include "FirmwareUpdate.h"
#include "FrameBuilder.h"
#include "LinkState.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "UsbDspBoard.h"
#include "WindowShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Board = testsupport::UsbDspBoard;
using testsupport::Bytes;

constexpr int kChannels = 12;
constexpr const char* kBoardPath = "/dev/hidraw3";

class ConnectButtonTest : public testsupport::AppTestBase {
protected:
    // A program starts with nothing read from a board (the lamp's start-up look follows it).
    ConnectButtonTest() { DataSynced = 0; }
    ~ConnectButtonTest() override { LanguageFlag = 1; }

    void ClickConnect()
    {
        env.advance(600);
        env.click(View()->m_hWnd, ViewPoint(CTarselView::kConnectButton));
        env.pump();
        // The lamp is looked at without the pointer on it.
        env.mouseLeave(View()->m_hWnd);
        env.pump();
    }

    // Whether the Connect button shows the skin picture, pixel for pixel.
    ::testing::AssertionResult LampShows(UINT id)
    {
        const QImage picture = testsupport::SkinPicture(id);
        const QImage shown =
            env.snapshot(View()->GetDlgItem(CTarselView::kConnectButton)->m_hWnd).convertToFormat(QImage::Format_RGB32);
        if (picture.isNull() || shown.size() != picture.size())
            return ::testing::AssertionFailure() << "picture " << id << " missing or of another size";
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if ((shown.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF))
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs from picture " << id;
        return ::testing::AssertionSuccess();
    }

    // Every output channel of the model holds what the board holds (the crossovers of the first six
    // channels aside: the model holds them to its slope rule after a read).
    bool ModelHoldsTheBoard()
    {
        CSingleLock lock(&ModelLock, TRUE);
        for (int c = 0; c < kChannels; ++c) {
            const Bytes held = plugged->board.PresetBytes(
                0, offsetof(PresetImage, outputs) + c * sizeof(OutputChannelImage), sizeof(OutputChannelImage));
            if (held.size() != sizeof(OutputChannelImage)) return false;
            const auto* model = reinterpret_cast<const std::uint8_t*>(&CurrentPreset.outputs[c]);
            for (std::size_t i = 0; i < held.size(); ++i) {
                const bool crossover = i >= offsetof(OutputChannelImage, crossover) &&
                                       i < offsetof(OutputChannelImage, crossover) + sizeof(CrossoverRecord);
                if (held[i] != model[i] && !(c < 6 && crossover)) return false;
            }
        }
        return true;
    }

    // Gives the board other values for every output channel, written as its own frames.
    void ChangeTheBoard(std::uint8_t seed)
    {
        for (int c = 0; c < kChannels; ++c) {
            Bytes image(sizeof(OutputChannelImage));
            for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(seed + c * 7 + i * 3);
            const Bytes frame = Board::Frame(Board::kWrite, 0, BlockType::Output, static_cast<std::uint8_t>(c), 0, image);
            for (std::size_t at = 0; at < frame.size(); at += 64) {
                std::uint8_t report[65] = {};
                std::copy(frame.begin() + at, frame.begin() + std::min(frame.size(), at + 64), report + 1);
                plugged->board.ReceiveOutputReport(report);
            }
            while (plugged->board.TakeInputReport()) {
            }
        }
    }

    // A click on Connect with the board there: connected, the identity asked first, every output
    // channel read, and the model holding the board's channels.
    void ExpectConnectReadsTheBoard()
    {
        const std::size_t from = Sent();
        ClickConnect();
        ASSERT_TRUE(PumpUntil([&] { return View()->IsConnected() && BulkTransferActive.load() == 0 && ModelHoldsTheBoard(); }))
            << "the whole device was read";
        const std::vector<testsupport::BoardRequest> sent = RequestsFrom(from);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front().type, Board::kRead);
        EXPECT_EQ(sent.front().channel, Item::Identity);
        std::vector<int> channelsRead;
        for (const testsupport::BoardRequest& r : sent)
            if (r.type == Board::kRead && r.block == BlockType::Output) channelsRead.push_back(r.channel);
        EXPECT_EQ(channelsRead, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        EXPECT_TRUE(LampShows(8741)) << "the lamp is on";
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
};

struct NoBoardCase {
    int language;
    const char* said;
    UINT lampOff;
};

class ConnectWithoutBoard : public ConnectButtonTest, public ::testing::WithParamInterface<NoBoardCase> {};

TEST_P(ConnectWithoutBoard, SaysItCannotConnectAfterOneSearch)
{
    ASSERT_TRUE(Start());
    LanguageFlag = GetParam().language;
    View()->ApplyLanguage();
    ASSERT_TRUE(PumpUntil([&] { return noDevices.enumerations == 1; })) << "the start-up connect looked once";
    env.pump();
    ClickConnect();
    EXPECT_EQ(noDevices.enumerations, 2);
    EXPECT_EQ(messages, std::vector<std::string>{GetParam().said});
    EXPECT_FALSE(View()->IsConnected());
    EXPECT_TRUE(LampShows(GetParam().lampOff));
}

INSTANTIATE_TEST_SUITE_P(Languages, ConnectWithoutBoard,
                         ::testing::Values(NoBoardCase{1, "无法连接设备", 8751}, NoBoardCase{0, "unable to connect", 8753}));

// The board is plugged in after the start (no notice reaches the view): Connect finds it and reads
// it; a second click lets it go; a third, after the board's values changed, reads them.
TEST_F(ConnectButtonTest, ConnectsReadsTheBoardAndDisconnectsOnTheNextClick)
{
    testsupport::PluggedBoard& board = PlugBoard();
    board.backend.Remove(kBoardPath);
    ASSERT_TRUE(Start());
    env.pump();
    ASSERT_FALSE(View()->IsConnected());
    board.backend.Add({kBoardPath, 0x0483, 0x5750, 0x0200}, &board.plug);

    ExpectConnectReadsTheBoard();
    EXPECT_EQ(board.backend.Opens(), 1);

    ClickConnect();
    EXPECT_FALSE(View()->IsConnected());
    EXPECT_EQ(DataSynced.load(), 0);
    EXPECT_TRUE(LampShows(8751)) << "the lamp is out";

    SaveWindowShot(env, Main()->m_hWnd, "connect-button-disconnected");

    ChangeTheBoard(0x31);
    ASSERT_FALSE(ModelHoldsTheBoard());
    ExpectConnectReadsTheBoard();
    EXPECT_EQ(board.backend.Opens(), 2);
    SaveWindowShot(env, Main()->m_hWnd, "connect-button-connected");
}

// A finished firmware update leaves the link closed; Connect brings it back.
TEST_F(ConnectButtonTest, ConnectsAgainAfterAFirmwareUpdate)
{
    ASSERT_TRUE(StartConnected());
    const std::string file = dir.filePath("board.dsp").toStdString();
    {
        std::ofstream out(file, std::ios::binary);
        const std::vector<char> image(100, 0x5A);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
    }
    drivers->fileDialog = [file](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{true, file}; };
    CFirmwareUpdate* engine = View()->FirmwareUpdate();
    ASSERT_NE(engine, nullptr);
    auto dialog = [] { return CWnd::FromHandle(::GetActiveWindow()); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    auto waitForTheEnd = std::make_shared<std::function<void()>>();
    *waitForTheEnd = [&] {
        if (engine->IsRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            env.whenIdle(*waitForTheEnd);
            return;
        }
        env.requestClose(dialog()->m_hWnd);
    };
    env.whenIdle([&] { Press(*dialog(), CUpgradeDlg::kChooseId); });
    env.whenIdle([&] {
        Press(*dialog(), CUpgradeDlg::kStartId);
        env.whenIdle(*waitForTheEnd);
    });
    ClickPopup(2065, 32777);
    *waitForTheEnd = nullptr;
    ASSERT_EQ(messages, std::vector<std::string>{"固件更新完成!"});
    ASSERT_FALSE(plugged->board.FirmwareSteps().empty());
    messages.clear();
    EXPECT_FALSE(View()->IsConnected());
    env.mouseLeave(View()->m_hWnd);
    env.pump();
    EXPECT_TRUE(LampShows(8751));

    ChangeTheBoard(0x47);
    ExpectConnectReadsTheBoard();
}

}  // namespace
