// A WaitClock in virtual time for the link tests. Time stands still while any runner works; when
// every runner waits in the clock and none of their conditions holds (no event set, no descriptor
// ready), time jumps to the earliest deadline. So a 2 s read time-out takes no real time, and the
// order of events is the same on every run.
//
// Runners: the thread that makes the clock, every thread the code under test starts (it calls
// AddRunner/RemoveRunner), and the helpers of the test support (the board's service thread).
// As a watchdog the clock keeps the longest single wait of every thread; waits of the test driver
// itself (Drive) are not counted.
#pragma once

#include "WaitClock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class VirtualWaitClock final : public device::WaitClock {
public:
    VirtualWaitClock();

    std::uint64_t NowMs() override;
    bool WaitFor(const std::function<bool()>& ready, std::uint32_t timeoutMs) override;
    int WaitFd(int fd, short events, std::uint32_t timeoutMs) override;
    void Notify() override;
    void AddRunner() override;
    void RemoveRunner() override;

    // The test driver waits (in virtual time) until ready() holds or timeoutMs pass; this wait is
    // not watched. ready() must only read atomics or take locks nobody holds while waiting here.
    bool Drive(const std::function<bool()>& ready, std::uint32_t timeoutMs);

    // The calling thread's waits are not watched from now on (helpers of the test support).
    void Unwatch();

    // The longest single wait of each thread so far, in virtual milliseconds.
    std::map<std::thread::id, std::uint64_t> LongestWaits() const;
    // Milliseconds a wait has been asked for at most (any thread, driver excluded).
    std::uint64_t LongestRequest() const;

private:
    struct Waiter {
        const std::function<bool()>* ready = nullptr;
        int fd = -1;
        short events = 0;
        std::uint64_t deadline = 0;
        int revents = 0;
    };
    int Wait(Waiter& w, std::uint32_t timeoutMs, bool watched);
    bool ReadyLocked(Waiter& w);
    void AdvanceWhenIdleLocked();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t now_ = 0;
    int runners_ = 1;
    std::list<Waiter*> waiters_;
    std::map<std::thread::id, std::uint64_t> longest_;
    std::vector<std::thread::id> unwatched_;
    std::uint64_t longestRequest_ = 0;
};

} // namespace testsupport
