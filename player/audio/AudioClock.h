// Time for the null output: a steady clock for real-time playing, and a virtual clock that tests
// advance by hand, so that what played in a given time is exact and never depends on the machine.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace peltro {

class Clock {
public:
    using Tick = std::function<void(std::chrono::nanoseconds now)>;

  // Ends the calls of one every(); its destruction waits for a call under way.
    class Subscription {
    public:
        virtual ~Subscription() = default;
    };

    virtual ~Clock() = default;
    virtual std::chrono::nanoseconds now() const = 0;
  // Calls tick with the current time about every period until the subscription is dropped.
    virtual std::unique_ptr<Subscription> every(std::chrono::nanoseconds period, Tick tick) = 0;
};

// Real time; every() calls from a thread of its own.
class SteadyClock final : public Clock {
public:
    std::chrono::nanoseconds now() const override;
    std::unique_ptr<Subscription> every(std::chrono::nanoseconds period, Tick tick) override;
};

// Time that moves only by advance(), which calls every subscriber once, in the caller's thread.
class VirtualClock final : public Clock {
public:
    std::chrono::nanoseconds now() const override;
    std::unique_ptr<Subscription> every(std::chrono::nanoseconds period, Tick tick) override;
    void advance(std::chrono::nanoseconds step);

private:
    struct Entry;
    class VirtualSubscription;
    mutable std::mutex mutex_;
    std::mutex callMutex_; // held while subscribers run, so a dropped subscription is never called after
    std::chrono::nanoseconds now_{0};
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace peltro
