// The USB link against the simulated board, in virtual time: the board behind a report-keeping
// socket pair, listed by a backend of its own; the test thread plays the user-interface thread and
// hands every message the link posts to the link, as the main view does.
#pragma once

#include "BoardSocketLink.h"
#include "DeviceNotice.h"
#include "FailureReport.h"
#include "LinkDoubles.h"
#include "LinkMessages.h"
#include "LinkTestSupport.h"
#include "SettingsStore.h"
#include "UsbLink.h"
#include "VirtualWaitClock.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace linktest {

using testsupport::BoardHidBackend;
using testsupport::BoardSocketLink;
using testsupport::VirtualWaitClock;

inline const device::HidDeviceInfo kBoardAt3{"/dev/hidraw3", 0x0483, 0x5750, 0x0200};

inline std::filesystem::path MakeTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-usblink-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp");
    return pattern;
}

class UsbLinkTest : public LinkTest {
public:
    UsbLinkTest()
        : folder(MakeTempFolder()), settings((folder / "settings.ini").string()), plug(board, clock), backend(folder)
    {
    }
    ~UsbLinkTest() override
    {
        link.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void SetUp() override
    {
        LinkTest::SetUp();
        LanguageFlag = 0;
        DataSynced = 0;
        BulkTransferActive = 0;
        channel.SetPoster([this](HWND, UINT message, WPARAM w, LPARAM l) {
            {
                std::lock_guard lock{postedMutex};
                posted.push_back({message, w, l});
            }
            ++postCount;
            clock.Notify();
            return TRUE;
        });
        link = std::make_unique<CUsbLink>(channel, ModelForLink(), view, settings, backend, clock);
    }

    // The model side the link is made with.
    virtual LinkModel& ModelForLink() { return model; }

    // Hands every posted message to the link, in order, until done() holds or timeoutMs of
    // virtual time have passed. Returns done().
    bool PumpUntil(const std::function<bool()>& done, std::uint32_t timeoutMs = 20000)
    {
        const std::uint64_t end = clock.NowMs() + timeoutMs;
        for (;;) {
            // Counted before taking: a post that lands between the take and the wait below then
            // ends the wait at once instead of lying unhandled until the time-out.
            const int seen = postCount.load();
            for (const Posted& p : TakePosted()) {
                handled.push_back(p);
                link->HandleMessage(p.message, p.wParam, p.lParam);
            }
            if (done())
                return true;
            const std::uint64_t now = clock.NowMs();
            if (now >= end)
                return false;
            clock.Drive([&] { return postCount.load() != seen; }, static_cast<std::uint32_t>(end - now));
        }
    }
    // Lets virtual time pass while handling posts.
    void PumpFor(std::uint32_t ms)
    {
        PumpUntil([] { return false; }, ms);
    }

    int CountHandled(UINT message) const
    {
        int n = 0;
        for (const Posted& p : handled)
            n += p.message == message;
        return n;
    }

    bool ReadAllDone() { return CountHandled(WM_ALL_DATA_RECEIVED) > 0; }

    // Connects with the Connect button and waits for the whole-device read.
    void ConnectAndRead()
    {
        link->OnConnectButton();
        ASSERT_TRUE(link->IsConnected());
        ASSERT_TRUE(PumpUntil([&] { return ReadAllDone(); }));
    }

    // Every wait of every watched thread stayed within the link's own bounds.
    ::testing::AssertionResult WaitsWithinBounds()
    {
        for (const auto& [thread, longest] : clock.LongestWaits())
            if (longest > kExchangeLimitMs + kExchangePauseMs)
                return ::testing::AssertionFailure() << "a thread waited " << longest << " ms";
        return ::testing::AssertionSuccess();
    }

    std::filesystem::path folder;
    VirtualWaitClock clock;
    device::CSettingsStore settings;
    UsbDspBoard board;
    BoardSocketLink plug;
    BoardHidBackend backend;
    testsupport::ImageLinkModel model;
    testsupport::RecordingLinkView view;
    std::vector<CString> failures;
    ScopedFailureReporter reporter{[this](const CString& text) { failures.push_back(text); }};
    std::atomic<int> postCount{0};
    std::vector<Posted> handled;
    std::unique_ptr<CUsbLink> link;
};

} // namespace linktest
