// The channel posts to a real window of the window system from the link thread; the window gets
// the notifications through its queue on the user-interface thread.

#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "LinkMessages.h"
#include "ParameterImage.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "UsbDspBoard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

using testsupport::Bytes;
using testsupport::UsbDspBoard;

// The test thread owns the window and a second thread plays the link. While the test thread waits
// in join it handles no messages, so a notification sent synchronously to the window would block
// both threads for good; the test can finish only if the channel posts.
TEST(OwnerWindow, NotificationsArriveThroughTheQueue)
{
    ui::test::UiTestEnv env;
    ui::test::SpyWindow view(nullptr, {0, 0, 200, 100}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    std::memset(&ParameterImage, 0, sizeof ParameterImage);
    InitData();
    CKTVCommand channel;
    channel.SetOwner(view.hwnd());

    std::thread link([&] {
        // Queueing and parsing both run under SendLock. The two requests go in the order of the
        // two replies, because an answer takes the head of the queue with it.
        std::lock_guard lock{SendLock};
        channel.AddFrame(BuildItemFrame(BlockType::StatusRead, 0, 0));
        channel.AddFrame(BuildSystemRequest(64, 0, 0));
        // The status data 61, 1, 0 means volume 61, mute 1, source 0. A status reply reports one
        // difference at most, here the volume, so a single message is expected for it.
        for (const Bytes& frame : {UsbDspBoard::Frame(UsbDspBoard::kReply, 0, 4, 3, 0, {61, 1, 0, 0, 0, 0, 0, 0}),
                                   UsbDspBoard::Frame(UsbDspBoard::kReply, 0, 4, 64, 0, Bytes(8, 9))}) {
            BYTE report[kHidReportBytes] = {};
            // Byte 0 is the report id, so the frame starts at byte 1. Eight data bytes make a
            // frame of 24, well inside the 64 that follow the id.
            std::memcpy(report + 1, frame.data(), frame.size());
            EXPECT_EQ(channel.ReceiveHidReport(report, kHidReportBytes), 1);
        }
    });
    link.join();
    EXPECT_TRUE(view.messages({WM_DEVICE_VOLUME, WM_POSITION_RECEIVED}).empty()) << "nothing before the pump";
    env.pump();
    EXPECT_EQ(view.messages({WM_DEVICE_VOLUME, WM_POSITION_RECEIVED}),
              (std::vector<UINT>{WM_DEVICE_VOLUME, WM_POSITION_RECEIVED}));
    ASSERT_NE(view.last(WM_DEVICE_VOLUME), nullptr);
    EXPECT_EQ(view.last(WM_DEVICE_VOLUME)->wParam, 61u);
    EXPECT_TRUE(view.last(WM_DEVICE_VOLUME)->queued);
    EXPECT_EQ(channel.GetCount(), 0);
}

TEST(OwnerWindow, MessageNumbers)
{
    // The numbers the owner's message map binds.
    const std::pair<UINT, UINT> numbers[] = {
        {WM_ALL_DATA_RECEIVED, 1134}, {WM_ALL_PRESETS_RECEIVED, 1135}, {WM_POSITION_RECEIVED, 1136},
        {WM_EFFECT_BLOCK_RECEIVED, 1143}, {WM_EFFECT_PRESETS_RECEIVED, 1144}, {WM_TRANSFER_DONE, 1174},
        {WM_UPGRADE_DONE, 1175}, {WM_FIRMWARE_REQUIRED, 1184}, {WM_IDENTITY_RECEIVED, 1185},
        {WM_PRESET_NAME_RECEIVED, 1187}, {WM_DEVICE_SOURCE, 1189}, {WM_DEVICE_VOLUME, 1190}, {WM_DEVICE_MUTE, 1191},
    };
    for (auto [name, number] : numbers)
        EXPECT_EQ(name, number);
}

} // namespace
