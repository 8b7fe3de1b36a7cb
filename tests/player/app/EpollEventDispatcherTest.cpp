// The main thread's event dispatcher, installed as the program installs it: socket notifiers on real
// sockets, timers in order, posted events and wake-ups from other threads, and deferred deletion.

#include "EpollEventDispatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kDeadlineMs = 30000;

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "player_event_dispatcher_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = [] {
        auto* dispatcher = new mirrun::EpollEventDispatcher;
        EXPECT_TRUE(dispatcher->isValid());
        QCoreApplication::setEventDispatcher(dispatcher);
        return new QCoreApplication(argc, argv);
    }();
    return *instance;
}

// Runs the event loop until `done` holds or the deadline passes; true when it holds. The check timer is
// the loop's only regular wake-up, so what a test waits for must arrive through the dispatcher itself.
bool runUntil(const std::function<bool()>& done, int deadlineMs = kDeadlineMs)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(5);
    QTimer::singleShot(deadlineMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

struct SocketPair {
    int fds[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds), 0); }
    ~SocketPair()
    {
        closeEnd(0);
        closeEnd(1);
    }
    void closeEnd(int end)
    {
        if (fds[end] >= 0)
            ::close(fds[end]);
        fds[end] = -1;
    }
    void write(int end) const { ASSERT_EQ(::send(fds[end], "x", 1, MSG_NOSIGNAL), 1); }
    void drain(int end) const
    {
        char buffer[64];
        while (::read(fds[end], buffer, sizeof buffer) > 0) {}
    }
};

TEST(EpollEventDispatcher, IsTheMainThreadsDispatcher)
{
    app();
    EXPECT_NE(qobject_cast<mirrun::EpollEventDispatcher*>(QAbstractEventDispatcher::instance()), nullptr);
}

TEST(EpollEventDispatcher, ReadWriteAndHangUpReachTheirNotifiers)
{
    app();
    SocketPair pair;
    QSocketNotifier reader(pair.fds[0], QSocketNotifier::Read);
    int reads = 0;
    QObject::connect(&reader, &QSocketNotifier::activated, [&] {
        ++reads;
        pair.drain(0);
    });

    pair.write(1);
    EXPECT_TRUE(runUntil([&] { return reads == 1; }));

    // Disabled, it stays silent while data waits; enabled again, the waiting data wakes it (level-triggered).
    reader.setEnabled(false);
    pair.write(1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 1);
    reader.setEnabled(true);
    EXPECT_TRUE(runUntil([&] { return reads == 2; }));

    // A write notifier beside the read notifier on the same descriptor.
    QSocketNotifier writer(pair.fds[0], QSocketNotifier::Write);
    int writes = 0;
    QObject::connect(&writer, &QSocketNotifier::activated, [&] {
        ++writes;
        writer.setEnabled(false);
    });
    EXPECT_TRUE(runUntil([&] { return writes == 1; }));
    EXPECT_EQ(reads, 2);

    // The peer hangs up: the read notifier hears of it.
    pair.closeEnd(1);
    EXPECT_TRUE(runUntil([&] { return reads >= 3; }));
    reader.setEnabled(false);
}

TEST(EpollEventDispatcher, AReusedDescriptorNumberIsWatchedForItsNewSocket)
{
    app();
    // The old socket is closed while its notifier still watches it, and its number is taken by a new
    // socket whose notifier is made before the old notifier goes: the new socket must still be heard.
    SocketPair first;
    const int number = first.fds[0];
    auto old = std::make_unique<QSocketNotifier>(number, QSocketNotifier::Read);
    first.closeEnd(0);
    SocketPair second; // usually given the freed number; moved onto it otherwise
    if (second.fds[0] != number) {
        ASSERT_EQ(::dup3(second.fds[0], number, O_CLOEXEC), number);
        second.closeEnd(0);
        second.fds[0] = number;
    }
    QSocketNotifier notifier(number, QSocketNotifier::Read);
    old.reset();
    bool activated = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        activated = true;
        second.drain(0);
    });
    second.write(1);
    EXPECT_TRUE(runUntil([&] { return activated; }));
    notifier.setEnabled(false);
}

TEST(EpollEventDispatcher, NotifierDisabledByAnEarlierHandlerOfThePassIsNotActivated)
{
    app();
    SocketPair a, b;
    auto second = std::make_unique<QSocketNotifier>(b.fds[0], QSocketNotifier::Read);
    QSocketNotifier first(a.fds[0], QSocketNotifier::Read);
    int secondActivations = 0;
    bool firstActivated = false;
    QObject::connect(second.get(), &QSocketNotifier::activated, [&] { ++secondActivations; });
    QObject::connect(&first, &QSocketNotifier::activated, [&] {
        firstActivated = true;
        a.drain(0);
        second.reset(); // unregisters it, possibly while it is ready in the same pass
    });
    // Both ready before the loop looks: whichever comes first in the pass, the second never fires after
    // its deletion (a use after free under the sanitizers).
    a.write(1);
    b.write(1);
    EXPECT_TRUE(runUntil([&] { return firstActivated; }));
    QCoreApplication::processEvents();
    EXPECT_LE(secondActivations, 1);
    first.setEnabled(false);
}

TEST(EpollEventDispatcher, TimersFireInDueOrderAndZeroTimersFirst)
{
    app();
    QStringList fired;
    QTimer::singleShot(60, [&] { fired << QStringLiteral("60"); });
    QTimer::singleShot(20, [&] { fired << QStringLiteral("20a"); });
    QTimer::singleShot(20, [&] { fired << QStringLiteral("20b"); });
    QTimer::singleShot(0, [&] { fired << QStringLiteral("0"); });
    EXPECT_TRUE(runUntil([&] { return fired.size() == 4; }));
    EXPECT_EQ(fired,
              (QStringList{QStringLiteral("0"), QStringLiteral("20a"), QStringLiteral("20b"), QStringLiteral("60")}));
}

TEST(EpollEventDispatcher, RepeatingTimerStoppedInItsHandlerAndRemainingTime)
{
    app();
    QTimer repeating;
    repeating.setTimerType(Qt::PreciseTimer);
    int ticks = 0;
    QObject::connect(&repeating, &QTimer::timeout, [&] {
        if (++ticks == 3)
            repeating.stop();
    });
    repeating.start(10);
    QTimer later;
    later.setSingleShot(true);
    later.start(kDeadlineMs);
    const int remaining = later.remainingTime();
    EXPECT_GT(remaining, 0);
    EXPECT_LE(remaining, kDeadlineMs);
    EXPECT_EQ(QAbstractEventDispatcher::instance()->registeredTimers(&later).size(), 1);

    EXPECT_TRUE(runUntil([&] { return ticks == 3; }));
    // Five periods later a timer that went on would have ticked again.
    bool waited = false;
    QTimer::singleShot(50, [&] { waited = true; });
    EXPECT_TRUE(runUntil([&] { return waited; }));
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(repeating.isActive());
    later.stop();
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&later).isEmpty());
}

TEST(EpollEventDispatcher, PostedEventsAndExitFromOtherThreadsEndTheWait)
{
    app();
    QObject receiver;
    QEventLoop loop;
    bool ran = false;
    QTimer deadline; // the loop's only timer, far away: what ends the wait must be the posted call
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { loop.exit(2); });
    deadline.start(kDeadlineMs);
    std::thread poster([&] {
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                ran = true;
                loop.exit(1);
            },
            Qt::QueuedConnection);
    });
    EXPECT_EQ(loop.exec(), 1);
    poster.join();
    EXPECT_TRUE(ran);

    // exit() from another thread while the loop waits with nothing else due.
    QEventLoop second;
    std::atomic<bool> running{false};
    QTimer::singleShot(0, &second, [&] { running = true; });
    std::thread quitter([&] {
        while (!running)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        second.exit(3);
    });
    QObject::connect(&deadline, &QTimer::timeout, &second, [&] { second.exit(2); });
    deadline.start(kDeadlineMs);
    EXPECT_EQ(second.exec(), 3);
    quitter.join();
}

TEST(EpollEventDispatcher, DeleteLaterDeletesFromTheEventLoop)
{
    app();
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    EXPECT_TRUE(runUntil([&] { return doomed.isNull(); }));
}

} // namespace
