#include "PortRecovery.h"

#include <QDebug>

namespace mirrun {

bool PortRecovery::open(const QString& path)
{
    path_ = path;
    lost_ = false;
    return line_.open(path);
}

bool PortRecovery::afterRead()
{
    if (!line_.hasError())
        return lost_;
    if (line_.isLost()) {
        line_.close();
        lost_ = true;
        waitedMs_ = 0;
        qInfo().noquote() << QStringLiteral("Serial port %1 lost; opening it again once a second").arg(path_);
    }
    // The port keeps an error until it is cleared; clear it so the next ticks read again.
    line_.clearError();
    return lost_;
}

bool PortRecovery::retry(int tickMs)
{
    if (!lost_)
        return false;
    waitedMs_ += tickMs;
    if (waitedMs_ < kRetryMs)
        return false;
    waitedMs_ = 0;
    if (!line_.open(path_))
        return false;
    lost_ = false;
    qInfo().noquote() << QStringLiteral("Serial port %1 open again").arg(path_);
    return true;
}

} // namespace mirrun
