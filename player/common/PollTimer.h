#pragma once
// The timer that paces a link's polls. The daemon uses QtPollTimer; tests drive the poll step themselves
// through a timer that never fires and only records the period it was given.

#include <functional>

namespace mirrun {

class PollTimer {
public:
    virtual ~PollTimer() = default;
    // Calls onTick every ms milliseconds from now on (restarting if already running).
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;
    void setTick(std::function<void()> onTick) { onTick_ = std::move(onTick); }

protected:
    void tick()
    {
        if (onTick_)
            onTick_();
    }

private:
    std::function<void()> onTick_;
};

} // namespace mirrun
