#pragma once
// Stand-ins for a link's timer and port, so a test drives the poll step itself, and a virtual clock whose
// timers fire only when the test moves time on.

#include "PollTimer.h"
#include "SerialLine.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Never fires by itself; records the period it was last started with. fire() runs one tick.
class ManualPollTimer final : public mirrun::PollTimer {
public:
    void start(int ms) override
    {
        interval_ = ms;
        active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    int interval() const override { return interval_; }
    void fire() { tick(); }

private:
    int interval_ = 0;
    bool active_ = false;
};

class VirtualTimer;

// Virtual time in milliseconds for the daemon's tests. advance() moves time on and fires every timer that
// falls due on the way, in time order, as often as its period allows; timers due at the same moment fire
// in the order they were started (a firing counts as a new start), as Qt's timers do. Timers and the
// clock may go in either order.
class VirtualClock {
public:
    VirtualClock() = default;
    ~VirtualClock();
    VirtualClock(const VirtualClock &) = delete;
    VirtualClock &operator=(const VirtualClock &) = delete;

    long long now() const { return now_; }
    void advance(long long ms);
    // Makes timers on this clock, for the seams that take a timer factory.
    std::function<std::unique_ptr<mirrun::PollTimer>()> factory();

private:
    friend class VirtualTimer;
    long long now_ = 0;
    unsigned long long starts_ = 0;
    std::vector<VirtualTimer *> timers_;
};

class VirtualTimer final : public mirrun::PollTimer {
public:
    explicit VirtualTimer(VirtualClock &clock) : clock_(&clock) { clock.timers_.push_back(this); }
    ~VirtualTimer() override
    {
        if (clock_)
            std::erase(clock_->timers_, this);
    }
    void start(int ms) override
    {
        interval_ = ms;
        active_ = true;
        ++starts_;
        due_ = clock_->now_ + ms;
        order_ = ++clock_->starts_;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    int interval() const override { return interval_; }
    int starts() const { return starts_; }
    long long due() const { return due_; }

private:
    friend class VirtualClock;
    void fire()
    {
        due_ += std::max(interval_, 1); // repeating, as a Qt timer does
        order_ = ++clock_->starts_;
        tick();
    }

    VirtualClock *clock_;
    int interval_ = 0;
    bool active_ = false;
    int starts_ = 0;
    long long due_ = 0;
    unsigned long long order_ = 0;
};

inline VirtualClock::~VirtualClock()
{
    for (VirtualTimer *timer : timers_)
        timer->clock_ = nullptr;
}

inline std::function<std::unique_ptr<mirrun::PollTimer>()> VirtualClock::factory()
{
    return [this] { return std::make_unique<VirtualTimer>(*this); };
}

inline void VirtualClock::advance(long long ms)
{
    const long long end = now_ + ms;
    for (;;) {
        VirtualTimer *next = nullptr;
        for (VirtualTimer *t : timers_) {
            if (!t->active_ || t->due_ > end)
                continue;
            if (!next || t->due_ < next->due_ || (t->due_ == next->due_ && t->order_ < next->order_))
                next = t;
        }
        if (!next)
            break;
        now_ = next->due_;
        next->fire();
    }
    now_ = end;
}

// A line that records what is written and hands out scripted chunks, one per read.
class FakeSerialLine final : public mirrun::SerialLine {
public:
    bool open(const QString &) override
    {
        ++opens;
        return opened = !openFails;
    }
    bool isOpen() const override { return opened; }
    void close() override { opened = false; }
    void write(const QByteArray &bytes) override { written.append(bytes); }
    QByteArray readAll() override
    {
        if (failNextRead) {
            // As a real port does: what arrived before the failure is still handed out with it.
            failNextRead = false;
            error = true;
        }
        return incoming.isEmpty() ? QByteArray() : incoming.takeFirst();
    }
    qint64 bytesWaiting() const override { return incoming.isEmpty() ? 0 : incoming.first().size(); }
    bool hasError() const override { return error; }
    bool isLost() const override { return error && hungUp; }
    void clearError() override { error = false; }

    bool opened = false;
    bool openFails = false;
    int opens = 0;
    bool error = false;
    bool failNextRead = false;
    bool hungUp = false; // a failed read then means the device is gone
    QList<QByteArray> written;
    QList<QByteArray> incoming;
};
