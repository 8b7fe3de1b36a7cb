/*
 * Drives a thread's Qt event loop with an epoll set, an eventfd for wake-ups and a timer list
 * sorted by due time. One pass of processEvents sends posted events, waits no longer than the
 * earliest idle timer allows, then runs socket handlers and after them due timers. The wait itself
 * only queues notifiers, so no handler runs while its results are being read. Handlers may start
 * nested passes, which share the same pending list and timers. wakeUp and interrupt touch just
 * atomics and the eventfd, while the lists have no lock and belong to the loop's thread.
 */
#include "EpollEventDispatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <climits>

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// Qt's count of the events posted to the current thread and not yet sent.
Q_CORE_EXPORT uint qGlobalPostedEventsCount();

namespace mirrun {

namespace {

constexpr qint64 kNanosecondsPerMillisecond = 1000 * 1000;
// The set is level-triggered, so ready descriptors beyond these 32 are reported again by the next
// wait.
constexpr int kEventsPerWait = 32;

// A steady clock, so setting the system time neither delays nor hurries a timer.
qint64 now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// By QSocketNotifier::Type (Read, Write, Exception): what a notifier asks for, and what wakes it.
constexpr quint32 kWanted[3] = {EPOLLIN, EPOLLOUT, EPOLLPRI};
// epoll reports hang-ups and errors unasked. A hang-up wakes the reader, which then sees the end
// of the stream; an error wakes reader and writer.
constexpr quint32 kWaking[3] = {EPOLLIN | EPOLLHUP | EPOLLERR, EPOLLOUT | EPOLLERR, EPOLLPRI};

} // namespace

// Zero means that the descriptor has no notifier and should not be in the set.
quint32 EpollEventDispatcher::Watch::events() const
{
    quint32 events = 0;
    for (int type = 0; type < 3; ++type) {
        if (notifiers[type] != nullptr)
            events |= kWanted[type];
    }
    return events;
}

EpollEventDispatcher::EpollEventDispatcher(QObject* parent)
    : QAbstractEventDispatcher(parent),
      epollFd(::epoll_create1(EPOLL_CLOEXEC)),
      wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wakeFd;
    // The eventfd sits in the same set as the sockets, so one epoll_wait covers both.
    if (isValid() && ::epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &event) != 0) {
        ::close(wakeFd);
        wakeFd = -1;
    }
}

EpollEventDispatcher::~EpollEventDispatcher()
{
    qDeleteAll(timers);
    if (epollFd >= 0)
        ::close(epollFd);
    if (wakeFd >= 0)
        ::close(wakeFd);
}

bool EpollEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    // Drops interrupts from before this pass. One raised by the handlers below sets the flag
    // again, which prevents the wait and ends the pass.
    interrupted.storeRelaxed(0);
    emit awake();
    QCoreApplication::sendPostedEvents();

    const bool includeTimers = !(flags & QEventLoop::X11ExcludeTimers);
    const bool includeNotifiers = !(flags & QEventLoop::ExcludeSocketNotifiers);
    // An event posted from here on wakes the wait through wakeUp(), so the wait needs no look at the queue.
    const bool mayWait = (flags & QEventLoop::WaitForMoreEvents) && !interrupted.loadRelaxed();
    if (mayWait)
        emit aboutToBlock();
    if (interrupted.loadRelaxed())
        return false;

    // Without timers in the pass the wait has no limit, as a due timer could not be delivered
    // anyway.
    int timeoutMs = 0;
    if (mayWait)
        timeoutMs = includeTimers ? waitMilliseconds(true) : -1;
    // A consumed wake-up counts as handled, so the pass can return true though no handler ran.
    int handled = wait(timeoutMs, includeNotifiers) ? 1 : 0;
    if (includeNotifiers)
        handled += activateSocketNotifiers();
    if (includeTimers)
        handled += activateTimers();
    return handled > 0;
}

bool EpollEventDispatcher::hasPendingEvents()
{
    return qGlobalPostedEventsCount() > 0;
}

int EpollEventDispatcher::waitMilliseconds(bool mayWait) const
{
    if (!mayWait)
        return 0;
    // A timer whose handler is running is not due again until it returns.
    for (const Timer* timer : timers) {
        if (timer->activation != nullptr)
            continue;
        // The list is sorted, so the first idle timer decides. Rounding up avoids waking too early
        // and spinning: 1.2 ms left gives a wait of 2 ms.
        const qint64 left = timer->due - now();
        if (left <= 0)
            return 0;
        return int(std::min<qint64>(INT_MAX, (left + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond));
    }
    return -1;
}

bool EpollEventDispatcher::wait(int timeoutMs, bool includeNotifiers)
{
    bool woken = false;
    // The eventfd is drained before the flag is reset. In the other order, a wakeUp in between
    // would have its write drained while the flag stayed 1, and later wake-ups would write
    // nothing.
    const auto consumeWakeUp = [&] {
        eventfd_t count = 0;
        ::eventfd_read(wakeFd, &count);
        wakeUps.testAndSetRelease(1, 0);
        woken = true;
    };
    // Polls the eventfd alone, since a ready socket that may not be handled now would end every
    // epoll wait at once.
    if (!includeNotifiers) {
        pollfd wake{wakeFd, POLLIN, 0};
        if (::poll(&wake, 1, timeoutMs) > 0 && (wake.revents & POLLIN))
            consumeWakeUp();
        return woken;
    }
    epoll_event events[kEventsPerWait];
    // On failure, such as a signal, count is -1 and the loop is skipped.
    const int count = ::epoll_wait(epollFd, events, kEventsPerWait, timeoutMs);
    for (int i = 0; i < count; ++i) {
        const int fd = events[i].data.fd;
        if (fd == wakeFd) {
            consumeWakeUp();
            continue;
        }
        if (fd < 0 || std::size_t(fd) >= watches.size())
            continue;
        const Watch& watch = watches[std::size_t(fd)];
        for (int type = 0; type < 3; ++type) {
            QSocketNotifier* notifier = watch.notifiers[type];
            if (notifier != nullptr && (events[i].events & kWaking[type]) && !pendingNotifiers.contains(notifier))
                pendingNotifiers.append(notifier);
        }
    }
    return woken;
}

int EpollEventDispatcher::activateSocketNotifiers()
{
    int activated = 0;
    // A handler may unregister notifiers still pending; unregistering takes them off the list.
    while (!pendingNotifiers.isEmpty()) {
        // Taken off before the call, so a nested pass inside the handler does not deliver it
        // again.
        QSocketNotifier* notifier = pendingNotifiers.takeFirst();
        QEvent event(QEvent::SockAct);
        QCoreApplication::sendEvent(notifier, &event);
        ++activated;
    }
    return activated;
}

void EpollEventDispatcher::registerSocketNotifier(QSocketNotifier* notifier)
{
    const int fd = int(notifier->socket());
    const int type = int(notifier->type());
    if (fd < 0 || type < 0 || type > 2)
        return;
    // Growing may move the elements, so the reference is taken afterwards.
    if (std::size_t(fd) >= watches.size())
        watches.resize(std::size_t(fd) + 1);
    Watch& watch = watches[std::size_t(fd)];
    // A notifier replacing another of its kind may watch a new socket that took a closed one's number,
    // which the epoll set dropped with the closed socket: register the descriptor afresh.
    const bool replacing = watch.notifiers[type] != nullptr && watch.notifiers[type] != notifier;
    // A zero forces updateWatch to act: EPOLLIN replaced by EPOLLIN would otherwise look
    // unchanged.
    const quint32 before = replacing ? 0 : watch.events();
    watch.notifiers[type] = notifier;
    updateWatch(fd, watch, before);
}

void EpollEventDispatcher::unregisterSocketNotifier(QSocketNotifier* notifier)
{
    const int fd = int(notifier->socket());
    const int type = int(notifier->type());
    // Comes before the early returns, so that no pending entry outlives its registration.
    pendingNotifiers.removeOne(notifier);
    if (fd < 0 || std::size_t(fd) >= watches.size() || type < 0 || type > 2)
        return;
    Watch& watch = watches[std::size_t(fd)];
    // Already replaced by another notifier, whose registration must stay.
    if (watch.notifiers[type] != notifier)
        return;
    const quint32 before = watch.events();
    watch.notifiers[type] = nullptr;
    updateWatch(fd, watch, before);
}

// Takes the mask from before the change: from 0 it adds, to 0 it removes, otherwise it modifies.
void EpollEventDispatcher::updateWatch(int fd, const Watch& watch, quint32 before)
{
    const quint32 after = watch.events();
    if (after == before)
        return;
    if (after == 0) {
        // Fails harmlessly when the descriptor was closed first: closing took it off the set.
        ::epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
        return;
    }
    epoll_event event{};
    event.events = after;
    event.data.fd = fd;
    const int operation = before == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
    if (::epoll_ctl(epollFd, operation, fd, &event) != 0) {
        // The set's view of a reused descriptor number can differ from ours; take the other operation.
        if (errno == EEXIST)
            ::epoll_ctl(epollFd, EPOLL_CTL_MOD, fd, &event);
        else if (errno == ENOENT)
            ::epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event);
    }
}

void EpollEventDispatcher::registerTimer(int timerId, int interval, Qt::TimerType timerType, QObject* object)
{
    // The list owns the timer until unregisterTimer or the destructor deletes it.
    insertTimer(new Timer{timerId, interval, timerType, object, now() + interval * kNanosecondsPerMillisecond});
}

void EpollEventDispatcher::insertTimer(Timer* timer)
{
    // After every timer due no later, so timers due together fire in the order they were started.
    int at = timers.size();
    // With dues 10, 20, 20, a new 20 goes to index 3 and a new 15 to index 1.
    while (at > 0 && timer->due < timers.at(at - 1)->due)
        --at;
    timers.insert(at, timer);
}

bool EpollEventDispatcher::unregisterTimer(int timerId)
{
    for (int i = 0; i < timers.size(); ++i) {
        Timer* timer = timers.at(i);
        if (timer->id != timerId)
            continue;
        // Points at the local variable in activateTimers, which thus learns that the timer is
        // gone.
        if (timer->activation != nullptr)
            *timer->activation = nullptr;
        if (firstActivated == timer)
            firstActivated = nullptr;
        timers.removeAt(i);
        delete timer;
        return true;
    }
    return false;
}

bool EpollEventDispatcher::unregisterTimers(QObject* object)
{
    bool found = false;
    // Runs backwards because each removal shifts the entries behind it.
    for (int i = timers.size() - 1; i >= 0; --i) {
        if (timers.at(i)->object == object)
            found = unregisterTimer(timers.at(i)->id) || found;
    }
    return found;
}

QList<QAbstractEventDispatcher::TimerInfo> EpollEventDispatcher::registeredTimers(QObject* object) const
{
    QList<TimerInfo> list;
    for (const Timer* timer : timers) {
        if (timer->object == object)
            list.append(TimerInfo(timer->id, timer->interval, timer->type));
    }
    return list;
}

// Rounds to the nearest millisecond: 1.6 ms gives 2, an overdue timer 0, an unknown id -1.
int EpollEventDispatcher::remainingTime(int timerId)
{
    for (const Timer* timer : timers) {
        if (timer->id == timerId)
            return int(std::max<qint64>(
                0, (timer->due - now() + kNanosecondsPerMillisecond / 2) / kNanosecondsPerMillisecond));
    }
    return -1;
}

int EpollEventDispatcher::activateTimers()
{
    if (timers.isEmpty())
        return 0;
    const qint64 current = now();
    // Counting first bounds the pass, whatever the handlers start meanwhile.
    int due = 0;
    for (const Timer* timer : timers) {
        if (current < timer->due)
            break;
        ++due;
    }
    int activated = 0;
    // This mark moves to a timer with an equal or shorter interval, which comes round sooner:
    // after a 50 ms timer, a 0 ms one takes it and ends the pass on its return.
    firstActivated = nullptr;
    while (due-- > 0 && !timers.isEmpty()) {
        Timer* timer = timers.first();
        if (current < timer->due)
            break;
        // A timer that comes round again in this pass (zero or very short interval) waits for the next.
        if (firstActivated == nullptr)
            firstActivated = timer;
        else if (firstActivated == timer)
            break;
        else if (timer->interval <= firstActivated->interval)
            firstActivated = timer;

        // Rearmed before its handler runs, so nested passes and the handler find it in the list.
        timers.removeFirst();
        const qint64 interval = timer->interval * kNanosecondsPerMillisecond;
        // Counting from the old due time avoids drift. In milliseconds, interval 100 and due 1000
        // give 1100 at time 1030; at 1250 the missed ticks are skipped and 1350 is next.
        timer->due += interval;
        if (timer->due < current)
            timer->due = current + interval;
        insertTimer(timer);
        // Zero timers do not count, so they alone never make a pass report work.
        if (timer->interval > 0)
            ++activated;
        // A timer whose handler is still running is rearmed but not sent again.
        if (timer->activation == nullptr) {
            // Cleared by unregisterTimer if the handler kills its own timer.
            timer->activation = &timer;
            QTimerEvent event(timer->id);
            QCoreApplication::sendEvent(timer->object, &event);
            if (timer != nullptr)
                timer->activation = nullptr;
        }
    }
    firstActivated = nullptr;
    return activated;
}

void EpollEventDispatcher::wakeUp()
{
    // Only the change from 0 to 1 writes, so repeated calls before the loop reads cost one write.
    if (wakeUps.testAndSetAcquire(0, 1))
        ::eventfd_write(wakeFd, 1);
}

void EpollEventDispatcher::interrupt()
{
    // Set before waking: an interrupt that comes after the last check of the flag still ends the
    // wait through the eventfd.
    interrupted.storeRelaxed(1);
    wakeUp();
}

} // namespace mirrun
