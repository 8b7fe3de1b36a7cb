// A manual-reset event, as the link worker's four exchange events are: once set it stays set until
// it is reset, so a waiter passes it again and again. Waits go through the event's WaitClock.
#pragma once

#include "WaitClock.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>

namespace device {

class ManualResetEvent {
public:
    explicit ManualResetEvent(WaitClock& clock) : clock_(&clock) {}
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set()
    {
        set_.store(true);
        clock_->Notify();
    }
    void Reset() { set_.store(false); }
    bool IsSet() const { return set_.load(); }

private:
    WaitClock* clock_;
    std::atomic<bool> set_{false};
};

constexpr int kWaitTimeout = -1;

// Waits for any of the events, at most timeoutMs, on clock. Returns the lowest index of a set event
// (several may be set: the lowest wins), or kWaitTimeout.
int WaitForAnyEvent(WaitClock& clock, std::initializer_list<const ManualResetEvent*> events, std::uint32_t timeoutMs);

} // namespace device
