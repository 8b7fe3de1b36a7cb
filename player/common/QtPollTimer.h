#pragma once
// A repeating QTimer behind the PollTimer interface.

#include "PollTimer.h"

#include <QTimer>

namespace mirrun {

class QtPollTimer final : public PollTimer {
public:
    QtPollTimer();
    void start(int ms) override { timer_.start(ms); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    int interval() const override { return timer_.interval(); }

private:
    QTimer timer_;
};

} // namespace mirrun
