// Where the link's waits and time come from. Every wait of the device link (the worker's event wait,
// its pauses, the HID read and write waits, the user-interface thread waiting for the worker to end)
// goes through a WaitClock, so that tests run the very same code in virtual time. Production uses
// SystemWaitClock(): the steady clock, condition variables and poll().
#pragma once

#include <cstdint>
#include <functional>

namespace device {

class WaitClock {
public:
    virtual ~WaitClock() = default;

    // Milliseconds since an arbitrary start.
    virtual std::uint64_t NowMs() = 0;
    // Waits until ready() holds or timeoutMs have passed, and returns ready()'s last answer.
    // ready() runs under the clock's own lock, so it must only read atomics; whoever changes what
    // it reads calls Notify() afterwards.
    virtual bool WaitFor(const std::function<bool()>& ready, std::uint32_t timeoutMs) = 0;
    // Waits until fd reports one of events (hang-up and errors always count) or timeoutMs have
    // passed. Returns the poll() result bits, 0 on time-out, -1 when the wait itself failed.
    virtual int WaitFd(int fd, short events, std::uint32_t timeoutMs) = 0;
    // Wakes WaitFor callers so they look at their condition again.
    virtual void Notify() = 0;

    // A thread that takes part in the clock's waits is counted from before it starts until it ends:
    // the starting thread calls AddRunner, the thread itself calls RemoveRunner as its last act.
    // (A virtual clock only moves on when every runner waits.) No-ops in production.
    virtual void AddRunner() {}
    virtual void RemoveRunner() {}

    void Sleep(std::uint32_t ms)
    {
        WaitFor([] { return false; }, ms);
    }
};

// The real clock.
WaitClock& SystemWaitClock();

} // namespace device
