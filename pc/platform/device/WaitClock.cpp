/*
 * Tells time and waits with the steady clock, a condition variable and poll(), through one object
 * shared by the whole process. A thread changes some state and then calls Notify, which makes the
 * threads in WaitFor test their conditions again. Waits on a descriptor go straight to poll() and
 * are not woken by Notify. WaitForAnyEvent builds on WaitFor to find which of several events is
 * set.
 */
#include "ExchangeEvent.h"
#include "WaitClock.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace device {
namespace {

class SteadyWaitClock final : public WaitClock {
public:
    std::uint64_t NowMs() override
    {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    bool WaitFor(const std::function<bool()>& ready, std::uint32_t timeoutMs) override
    {
        std::unique_lock lock{mutex_};
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }

    int WaitFd(int fd, short events, std::uint32_t timeoutMs) override
    {
        // Fixed once, so a signal does not restart the time: with 500 ms asked and an interruption
        // after 200, the next poll gets 300.
        const std::uint64_t deadline = NowMs() + timeoutMs;
        for (;;) {
            pollfd p{fd, events, 0};
            const std::uint64_t now = NowMs();
            // The times are unsigned, so a late now would wrap to a huge wait; 0 makes poll look
            // once and return.
            const int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
            const int n = ::poll(&p, 1, left);
            if (n > 0)
                return p.revents;
            if (n == 0)
                return 0;
            if (errno != EINTR)
                return -1;
        }
    }

    void Notify() override
    {
        // Taking the lock orders the change the caller made before a waiter's next look at it.
        { std::lock_guard lock{mutex_}; }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

} // namespace

WaitClock& SystemWaitClock()
{
    static SteadyWaitClock clock;
    return clock;
}

int WaitForAnyEvent(WaitClock& clock, std::initializer_list<const ManualResetEvent*> events, std::uint32_t timeoutMs)
{
    const std::vector<const ManualResetEvent*> list(events);
    // Scans in list order, so the lowest index wins when several events are set.
    auto firstSet = [&list] {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->IsSet())
                return static_cast<int>(i);
        return kWaitTimeout;
    };
    clock.WaitFor([&] { return firstSet() != kWaitTimeout; }, timeoutMs);
    // The wait only says that some event was set; this second scan tells which, and gives
    // kWaitTimeout when none is set now.
    return firstSet();
}

} // namespace device
