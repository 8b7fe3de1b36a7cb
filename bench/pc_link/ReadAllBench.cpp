// Connect and whole-device read against the simulated board behind a report-keeping socket pair,
// on the real clock, as the user-interface thread sees it: from the Connect button to the handled
// all-data message. The floor is what the pacing allows at best: one exchange per worker tick of
// 10 ms for each of the 23 reads, plus the transfer of their reports: next to nothing on the socket
// pair (floor_ms = the pacing alone), one 64-byte report per 1 ms frame on a full-speed USB
// interrupt endpoint (usb_floor_ms: 23 requests of one report; 72 answer reports: 11 system items
// and the identity of one report each, 12 output blocks of five). ratio = measured / floor_ms.

#include "BoardSocketLink.h"
#include "FailureReport.h"
#include "LinkDoubles.h"
#include "LinkMessages.h"
#include "LinkState.h"
#include "ParameterImage.h"
#include "SettingsStore.h"
#include "UsbLink.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>

namespace {

constexpr double kReads = 23;
constexpr double kReports = 23 + 72;
constexpr double kFloorMs = kReads * kExchangePauseMs;
constexpr double kUsbFloorMs = kFloorMs + kReports * 1.0;

struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<MSG> messages;
};

void BM_ConnectReadAll(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    ScopedFailureReporter quiet([](const CString&) {});
    device::WaitClock& clock = device::SystemWaitClock();
    device::CSettingsStore settings((folder / "settings.ini").string());
    testsupport::UsbDspBoard board;
    testsupport::BoardSocketLink plug(board, clock);
    testsupport::BoardHidBackend backend(folder);
    backend.Add({"/dev/hidraw0", HidVendorId, HidProductId, HidVersion}, &plug);
    testsupport::ImageLinkModel model;
    testsupport::RecordingLinkView view;

    double elapsedMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(&ParameterImage, 0, sizeof ParameterImage);
        InitData();
        Inbox inbox;
        CKTVCommand channel;
        channel.SetOwner(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(1)));
        channel.SetPoster([&inbox](HWND, UINT m, WPARAM w, LPARAM l) {
            std::lock_guard lock{inbox.mutex};
            inbox.messages.push_back(MSG{nullptr, m, w, l});
            inbox.arrived.notify_all();
            return TRUE;
        });
        CUsbLink link(channel, model, view, settings, backend, clock);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        link.OnConnectButton();
        bool done = false;
        while (!done) {
            std::unique_lock lock{inbox.mutex};
            inbox.arrived.wait(lock, [&] { return !inbox.messages.empty(); });
            const MSG m = inbox.messages.front();
            inbox.messages.pop_front();
            lock.unlock();
            link.HandleMessage(m.message, m.wParam, m.lParam);
            done = m.message == WM_ALL_DATA_RECEIVED || !link.IsConnected();
        }

        state.PauseTiming();
        elapsedMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!link.IsConnected())
            state.SkipWithError("the link failed");
        link.StopExchange(TRUE);
        link.CloseUsbDevice();
        state.ResumeTiming();
    }
    state.counters["floor_ms"] = kFloorMs;
    state.counters["usb_floor_ms"] = kUsbFloorMs;
    state.counters["ratio"] = elapsedMs / static_cast<double>(state.iterations()) / kFloorMs;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ConnectReadAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
