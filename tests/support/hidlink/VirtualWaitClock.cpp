/*
 * Waiting threads move the time themselves: each one lists its Waiter, and whichever finds all
 * runners waiting with nothing ready sets now_ to the nearest deadline and wakes the rest. One
 * mutex guards the time, the waiters and the statistics, and it is held while conditions are
 * tested.
 */
#include "VirtualWaitClock.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {
// A run that makes no progress for this long in real time is stuck: say so rather than hang.
constexpr auto kStallLimit = std::chrono::seconds(60);
// How often a waiter on a descriptor looks again (the descriptor cannot wake a condition variable).
constexpr auto kFdLook = std::chrono::microseconds(200);
} // namespace

VirtualWaitClock::VirtualWaitClock() = default;

std::uint64_t VirtualWaitClock::NowMs()
{
    std::lock_guard lock{mutex_};
    return now_;
}

// Any waiting thread may run another's condition here, with mutex_ held, so a condition must not
// call back into the clock. A failed poll gives -1, which counts as ready and ends the wait.
bool VirtualWaitClock::ReadyLocked(Waiter& w)
{
    if (w.ready)
        return (*w.ready)();
    pollfd p{w.fd, w.events, 0};
    const int n = ::poll(&p, 1, 0);
    w.revents = n > 0 ? p.revents : (n < 0 ? -1 : 0);
    return w.revents != 0;
}

void VirtualWaitClock::AdvanceWhenIdleLocked()
{
    if (static_cast<int>(waiters_.size()) < runners_ || waiters_.empty())
        return;
    std::uint64_t next = UINT64_MAX;
    for (Waiter* w : waiters_) {
        // Something is ready whose thread has not woken yet; time must wait until it has left.
        if (ReadyLocked(*w))
            return;
        next = std::min(next, w->deadline);
    }
    // With deadlines 2000 and 60000 at time 0, time jumps to 2000. Until the first waiter has left
    // the list its deadline equals now_, so no second jump can pass it by.
    if (next > now_) {
        now_ = next;
        changed_.notify_all();
    }
}

int VirtualWaitClock::Wait(Waiter& w, std::uint32_t timeoutMs, bool watched)
{
    std::unique_lock lock{mutex_};
    const std::uint64_t start = now_;
    w.deadline = now_ + timeoutMs;
    // Records the time-out asked for, while longest_ below records the time spent: a 2000 ms wait
    // met after 300 ms gives 2000 here and 300 there.
    if (watched && std::find(unwatched_.begin(), unwatched_.end(), std::this_thread::get_id()) == unwatched_.end())
        longestRequest_ = std::max<std::uint64_t>(longestRequest_, timeoutMs);
    waiters_.push_back(&w);
    auto lastChange = std::chrono::steady_clock::now();
    std::uint64_t seen = now_;
    bool ready = false;
    for (;;) {
        // Tested before the deadline, so a condition that comes true exactly at the deadline still
        // counts as met.
        ready = ReadyLocked(w);
        if (ready || now_ >= w.deadline)
            break;
        AdvanceWhenIdleLocked();
        if (now_ >= w.deadline)
            continue;
        // Both waits are short in real time because a condition may change without a Notify and a
        // descriptor cannot signal changed_.
        if (w.ready)
            changed_.wait_for(lock, std::chrono::milliseconds(5));
        else
            changed_.wait_for(lock, kFdLook);
        if (now_ != seen) {
            seen = now_;
            // Only a move of virtual time restarts the stall count, so a runner that works for
            // over 60 real seconds also ends the test.
            lastChange = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastChange > kStallLimit) {
            std::fprintf(stderr, "VirtualWaitClock: no progress for a minute at %llu ms (%zu waiters, %d runners)\n",
                         static_cast<unsigned long long>(now_), waiters_.size(), runners_);
            std::abort();
        }
    }
    // The Waiter lives on the caller's stack and must leave the list before this returns.
    waiters_.remove(&w);
    if (watched && std::find(unwatched_.begin(), unwatched_.end(), std::this_thread::get_id()) == unwatched_.end()) {
        std::uint64_t& longest = longest_[std::this_thread::get_id()];
        longest = std::max(longest, now_ - start);
    }
    changed_.notify_all();
    return ready ? (w.ready ? 1 : w.revents) : 0;
}

bool VirtualWaitClock::WaitFor(const std::function<bool()>& ready, std::uint32_t timeoutMs)
{
    Waiter w;
    w.ready = &ready;
    return Wait(w, timeoutMs, true) != 0;
}

bool VirtualWaitClock::Drive(const std::function<bool()>& ready, std::uint32_t timeoutMs)
{
    Waiter w;
    w.ready = &ready;
    return Wait(w, timeoutMs, false) != 0;
}

int VirtualWaitClock::WaitFd(int fd, short events, std::uint32_t timeoutMs)
{
    Waiter w;
    w.fd = fd;
    w.events = events;
    return Wait(w, timeoutMs, true);
}

void VirtualWaitClock::Notify()
{
    std::lock_guard lock{mutex_};
    changed_.notify_all();
}

void VirtualWaitClock::Unwatch()
{
    std::lock_guard lock{mutex_};
    unwatched_.push_back(std::this_thread::get_id());
}

void VirtualWaitClock::AddRunner()
{
    std::lock_guard lock{mutex_};
    ++runners_;
}

void VirtualWaitClock::RemoveRunner()
{
    std::lock_guard lock{mutex_};
    --runners_;
    // With one runner fewer, the remaining waiters may now be all of them, so they wake to see
    // whether time can move.
    changed_.notify_all();
}

std::map<std::thread::id, std::uint64_t> VirtualWaitClock::LongestWaits() const
{
    std::lock_guard lock{mutex_};
    return longest_;
}

std::uint64_t VirtualWaitClock::LongestRequest() const
{
    std::lock_guard lock{mutex_};
    return longestRequest_;
}

} // namespace testsupport
