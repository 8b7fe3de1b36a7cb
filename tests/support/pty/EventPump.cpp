/*
 * Runs Qt's event loop in short slices on the calling thread, testing the caller's condition
 * between them.
 */
#include "EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace testsupport {

void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    // Static because QCoreApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Checked only after done() has failed, so a condition already met succeeds even with a
        // zero deadline.
        if (clock.elapsed() > deadline.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

} // namespace testsupport
