// The simulated USB DSP board behind a report-keeping socket pair (SOCK_SEQPACKET), so the link's
// production code reads and writes a real descriptor exactly as it does a hidraw node: each output
// report the program writes arrives whole at the board, each input report the board gives arrives
// as one read of up to 64 bytes (the report id is not on the wire, as with hidraw). Closing the
// board's end is pulling the plug. A service thread (a runner of the clock) answers.
//
// BoardHidBackend lists such boards (and devices without a board) under paths of their own and
// opens them alone: a claim on a lock file per path, held until the link closes the device, makes
// a second program's open fail.
#pragma once

#include "HidDevice.h"
#include "UsbDspBoard.h"
#include "UsbLink.h"
#include "WaitClock.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class BoardSocketLink {
public:
    BoardSocketLink(UsbDspBoard& board, device::WaitClock& clock);
    ~BoardSocketLink();
    BoardSocketLink(const BoardSocketLink&) = delete;
    BoardSocketLink& operator=(const BoardSocketLink&) = delete;

    // A new descriptor of the program's end (the link owns it). Each call connects afresh: a board
    // that was plugged in again after an unplug gets a new pair.
    int Connect();
    // Pulls the plug: the program's next wait sees the device gone.
    void Unplug();
    // Plugs the board in again (a board back from its restart); the program opens it afresh.
    void Replug() { plugged_ = true; }
    bool Plugged() const { return plugged_.load(); }
    // Sends what the board has to give now (after ReleaseHeld, SendUnsolicited).
    void Flush();
    // While set, the board keeps sending reports of noise every few milliseconds and answers
    // nothing.
    void SetGarbage(bool on) { garbage_ = on; }
    // The board gives one input report every ms milliseconds (0: all at once).
    void SetPacing(std::uint32_t ms) { pacing_ = ms; }
    // Output reports the board has taken.
    int ReportsTaken() const { return taken_.load(); }

private:
    void Serve();
    void SendPending();
    // Hangs fd up and keeps it open until the link is destroyed (sendMutex_ held).
    void Retire(int fd);

    UsbDspBoard& board_;
    device::WaitClock& clock_;
    std::atomic<int> boardFd_{-1};
    std::atomic<bool> plugged_{true};
    std::atomic<bool> stop_{false};
    std::atomic<bool> garbage_{false};
    std::atomic<int> taken_{0};
    std::atomic<std::uint32_t> pacing_{0};
    std::mutex sendMutex_;
    std::vector<int> retired_; // under sendMutex_
    std::thread service_;
};

class BoardHidBackend final : public HidBackend {
public:
    // lockFolder: where the per-path claims live (a temporary folder of the test; shared by the
    // backends of two "programs").
    explicit BoardHidBackend(std::filesystem::path lockFolder) : lockFolder_(std::move(lockFolder)) {}
    ~BoardHidBackend() override;

    // A device in the listing; board null: it cannot be opened (a stranger's HID device).
    void Add(const device::HidDeviceInfo& info, BoardSocketLink* board);
    void Remove(const std::string& path);

    std::vector<device::HidDeviceInfo> Enumerate() override;
    bool Open(const std::string& path, device::CHidDevice& device) override;
    void Closed(const std::string& path) override;
    int Opens() const { return opens_.load(); }

private:
    struct Entry {
        device::HidDeviceInfo info;
        BoardSocketLink* board = nullptr;
    };
    std::filesystem::path lockFolder_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::map<std::string, int> claims_; // path -> lock descriptor
    std::atomic<int> opens_{0};
};

} // namespace testsupport
