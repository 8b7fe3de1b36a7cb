/*
 * Tracks a lost port with a flag and a count of waited milliseconds: open and afterRead set the
 * flag, and retry adds up tick time until it may try the path that open stored.
 */
#include "PortRecovery.h"

#include <QDebug>

namespace mirrun {

bool PortRecovery::open(const QString& path)
{
    path_ = path;
    waitedMs_ = 0;
    everOpen_ = line_.open(path);
    lost_ = !everOpen_;
    if (lost_) {
        const QString reason = line_.errorText();
        qInfo().noquote() << QStringLiteral("Serial port %1 does not open%2; trying it again once a second")
                                 .arg(path_, reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason));
    }
    return everOpen_;
}

bool PortRecovery::afterRead()
{
    // No new error leaves the earlier state standing, so a lost port stays lost until it is opened
    // again.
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
    // Ticks of 50 ms reach the limit on the twentieth call, ticks of 20 ms on the fiftieth.
    waitedMs_ += tickMs;
    if (waitedMs_ < kRetryMs)
        return false;
    // Zeroed before the attempt, so a failed one waits the full second again.
    waitedMs_ = 0;
    if (!line_.open(path_))
        return false;
    lost_ = false;
    qInfo().noquote() << (everOpen_ ? QStringLiteral("Serial port %1 open again") : QStringLiteral("Serial port %1 open"))
                             .arg(path_);
    everOpen_ = true;
    return true;
}

} // namespace mirrun
