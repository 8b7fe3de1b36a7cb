/*
 * Calls subscribers periodically, either in real time or under a caller's control. A steady
 * subscription runs its ticks on its own thread, while VirtualClock runs them inside advance(), on
 * the caller's thread. Destroying a subscription waits for a running tick, so a tick must not
 * destroy its own subscription.
 */
#include "AudioClock.h"

#include <algorithm>

namespace peltro {

namespace {

class SteadySubscription final : public Clock::Subscription {
public:
    SteadySubscription(const SteadyClock& clock, std::chrono::nanoseconds period, Clock::Tick tick)
        : thread_([this, &clock, period, tick = std::move(tick)] {
              auto next = std::chrono::steady_clock::now();
              std::unique_lock lock{mutex_};
              while (!stop_) {
                  // Deadlines are counted from the start, not from the end of a tick, so delays do
                  // not add up: with a 10 ms period, a 3 ms tick is followed by a 7 ms wait.
                  next += period;
                  if (cv_.wait_until(lock, next, [this] { return stop_; }))
                      break;
                  // Released so that the destructor can set stop_ while a tick runs.
                  lock.unlock();
                  tick(clock.now());
                  lock.lock();
              }
          })
    {}

    ~SteadySubscription() override
    {
        {
            std::scoped_lock lock{mutex_};
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::thread thread_; // last: starts after the members it uses
};

} // namespace

std::chrono::nanoseconds SteadyClock::now() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

std::unique_ptr<Clock::Subscription> SteadyClock::every(std::chrono::nanoseconds period, Tick tick)
{
    return std::make_unique<SteadySubscription>(*this, period, std::move(tick));
}

struct VirtualClock::Entry {
    Tick tick;
};

class VirtualClock::VirtualSubscription final : public Clock::Subscription {
public:
    VirtualSubscription(VirtualClock& clock, std::shared_ptr<Entry> entry) : clock_(clock), entry_(std::move(entry)) {}
    ~VirtualSubscription() override
    {
        // Waits for an advance() in progress; both take callMutex_ before mutex_, which rules out
        // a deadlock.
        std::scoped_lock calls{clock_.callMutex_};
        std::scoped_lock lock{clock_.mutex_};
        std::erase(clock_.entries_, entry_);
    }

private:
    VirtualClock& clock_;
    std::shared_ptr<Entry> entry_;
};

std::chrono::nanoseconds VirtualClock::now() const
{
    std::scoped_lock lock{mutex_};
    return now_;
}

std::unique_ptr<Clock::Subscription> VirtualClock::every(std::chrono::nanoseconds, Tick tick)
{
    auto entry = std::make_shared<Entry>(Entry{std::move(tick)});
    std::scoped_lock lock{mutex_};
    entries_.push_back(entry);
    return std::make_unique<VirtualSubscription>(*this, std::move(entry));
}

void VirtualClock::advance(std::chrono::nanoseconds step)
{
    std::scoped_lock calls{callMutex_};
    std::vector<std::shared_ptr<Entry>> entries;
    std::chrono::nanoseconds now;
    {
        std::scoped_lock lock{mutex_};
        now_ += step;
        now = now_;
        // Ticks run on a copy with mutex_ free, so they may call now() or every(). An entry added
        // by a tick is first called on the next advance().
        entries = entries_;
    }
    for (const auto& entry : entries)
        entry->tick(now);
}

} // namespace peltro
