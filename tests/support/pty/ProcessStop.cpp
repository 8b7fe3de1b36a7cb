/*
 * Asks the process to end, waits, and turns the way it ended into a message, empty for a clean
 * exit.
 */
#include "ProcessStop.h"

#include <QFile>

namespace testsupport {

QString stopWithSigterm(QProcess& process, const QString& log, std::chrono::milliseconds deadline)
{
    if (process.state() == QProcess::NotRunning)
        return QStringLiteral("the program was no longer running");
    process.terminate();
    QString problem;
    if (!process.waitForFinished(int(deadline.count()))) {
        process.kill();
        // Waits again so that the killed process has really ended before its log is read.
        process.waitForFinished();
        problem = QStringLiteral("the program did not quit on SIGTERM");
    } else if (process.exitStatus() != QProcess::NormalExit) {
        problem = QStringLiteral("the program crashed on SIGTERM");
    } else if (process.exitCode() != 0) {
        problem = QStringLiteral("the program quit with exit code %1").arg(process.exitCode());
    }
    if (problem.isEmpty() || log.isEmpty())
        return problem;
    QFile file(log);
    // Keeps the last 20000 bytes at most; a log that cannot be opened leaves the message as it is.
    if (file.open(QIODevice::ReadOnly))
        problem += QStringLiteral("\n--- its error output ---\n") + QString::fromUtf8(file.readAll().right(20000));
    return problem;
}

} // namespace testsupport
