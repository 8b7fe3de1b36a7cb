/*
 * Forwards each timeout of the wrapped QTimer to the callback in PollTimer.
 */
#include "QtPollTimer.h"

namespace mirrun {

QtPollTimer::QtPollTimer()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

} // namespace mirrun
