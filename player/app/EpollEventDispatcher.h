// The event dispatcher of the daemon's main thread: Qt's socket notifiers, timers and posted events on one
// epoll set. A wake-up costs one epoll_wait however many descriptors are watched (serial lines, the device
// watch, child processes, the remote client), where a poll would scan them all on every pass; the remote
// client's requests are the daemon's most frequent wake-ups.
//
// It keeps what the daemon relies on from Qt's own dispatchers: level-triggered notifiers (a read notifier
// also fires on hang-up and error, a write notifier also on error); timers fire in due order, ties in the
// order they were started, a timer never re-enters its own handler and fires at most once per pass; a
// posted event or interrupt() from any thread ends a wait. Every timer runs at its precise interval, within
// what Qt promises for each timer type.
#pragma once

#include <QAbstractEventDispatcher>
#include <QAtomicInt>
#include <QList>

#include <vector>

class QSocketNotifier;

namespace mirrun {

class EpollEventDispatcher : public QAbstractEventDispatcher {
    Q_OBJECT
public:
    explicit EpollEventDispatcher(QObject* parent = nullptr);
    ~EpollEventDispatcher() override;

    // False when the epoll set or the wake-up descriptor could not be made; such a dispatcher is not used.
    bool isValid() const { return epollFd >= 0 && wakeFd >= 0; }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    bool hasPendingEvents() override;

    void registerSocketNotifier(QSocketNotifier* notifier) override;
    void unregisterSocketNotifier(QSocketNotifier* notifier) override;

    void registerTimer(int timerId, int interval, Qt::TimerType timerType, QObject* object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject* object) override;
    QList<TimerInfo> registeredTimers(QObject* object) const override;
    int remainingTime(int timerId) override;

    void wakeUp() override;
    void interrupt() override;
    void flush() override {}

private:
    struct Timer {
        int id;
        int interval; // ms
        Qt::TimerType type;
        QObject* object;
        qint64 due; // steady clock, ns
        Timer** activation = nullptr; // set while its event is being delivered
    };
    // The notifiers of one descriptor, by QSocketNotifier::Type.
    struct Watch {
        QSocketNotifier* notifiers[3] = {nullptr, nullptr, nullptr};
        quint32 events() const;
    };

    // Brings the epoll set in line with `watch`, whose events were `before`.
    void updateWatch(int fd, const Watch& watch, quint32 before);
    int waitMilliseconds(bool mayWait) const;
    bool wait(int timeoutMs, bool includeNotifiers);
    int activateSocketNotifiers();
    void insertTimer(Timer* timer);
    int activateTimers();

    int epollFd = -1;
    int wakeFd = -1;
    QAtomicInt wakeUps;
    QAtomicInt interrupted;
    std::vector<Watch> watches; // by descriptor number
    QList<QSocketNotifier*> pendingNotifiers; // ready in this pass, not yet activated
    QList<Timer*> timers; // by due time, ties in start order
    Timer* firstActivated = nullptr; // the first timer fired in the current pass
};

} // namespace mirrun
