// Sending and posting, the queue and its retrieval order, dispatching and timers.
#include "window/WindowSystem.h"

#include "window/HostWidget.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimerEvent>

#include <algorithm>
#include <sys/syscall.h>
#include <unistd.h>

namespace ui {

namespace {

// Production only: one Qt timer for the earliest due window timer, so the wait wakes in time.
class DueTimer : public QObject {
public:
    // Replaces a running Qt timer, so at most one is alive. startTimer takes an int, so a longer
    // wait is cut to 0x7FFFFFFF ms; waking early only sends GetMessage round its loop again.
    void arm(std::uint64_t dueInMs)
    {
        if (id_) killTimer(id_);
        id_ = startTimer(static_cast<int>(std::min<std::uint64_t>(dueInMs, 0x7FFFFFFF)), Qt::PreciseTimer);
    }
    void disarm()
    {
        if (id_) killTimer(id_);
        id_ = 0;
    }

protected:
    // Qt timers repeat until killed; disarming on the first tick makes this one a single shot. The
    // tick carries nothing: its arrival is what ends the wait in processEvents.
    void timerEvent(QTimerEvent*) override { disarm(); }

private:
    int id_ = 0;
};

DueTimer* dueTimer()
{
    static DueTimer* t = new DueTimer;
    return t;
}

// Both bounds are inclusive, and 0, 0 means no filter.
bool inRange(UINT m, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (m >= lo && m <= hi); }

// May return with nothing to retrieve, so the caller has to look at the queue again and be ready
// to wait once more.
void waitForMessages()
{
    WindowSystem& s = ws();
    if (s.waitHook) {
        s.waitHook();
        return;
    }
    const std::uint64_t due = s.earliestDue();
    if (due != UINT64_MAX) {
        const std::uint64_t now = s.now();
        // Something already due must be picked up without sleeping, and the unsigned subtraction
        // below would wrap if due lay behind now. With due 1200 and now 1000 the timer is armed
        // for 200 ms.
        if (due <= now) return;
        dueTimer()->arm(due - now);
    } else {
        dueTimer()->disarm();
    }
    // Host widgets of destroyed windows go here: nothing of theirs is on the stack while the loop waits.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

LRESULT WindowSystem::send(Window* w, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window procedure may destroy its window, so the handle and procedure are copied first
    // and w is not touched after the call.
    const HWND h = w->handle;
    const WNDPROC proc = w->proc;
    const MSG* outer = dispatching;
    // A sent message is not the one being dispatched, so the pointer is cleared for the nested
    // call and put back afterwards.
    dispatching = nullptr;
    ++sendDepth;
    const LRESULT r = proc ? proc(h, message, wParam, lParam) : DefWindowProc(h, message, wParam, lParam);
    --sendDepth;
    dispatching = outer;
    return r;
}

void WindowSystem::post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    // Time and pointer position belong to the user-interface thread; a post from another thread
    // gets them when it is retrieved.
    const bool stamped = onUiThread();
    if (stamped) {
        m.time = static_cast<DWORD>(now());
        m.pt = CPoint(cursorPos.x(), cursorPos.y());
    }
    {
        std::lock_guard lock(queueMutex);
        posted.push_back({m, stamped});
        // The count mirrors the queue size so PeekMessage can skip the lock when nothing is
        // posted. Each change to the queue has to update it under the same lock.
        postedCount.store(posted.size(), std::memory_order_release);
    }
    wakeHost();
}

void WindowSystem::processCrossSent()
{
    for (;;) {
        if (crossSentCount.load(std::memory_order_acquire) == 0) return;
        SentRequest* r = nullptr;
        {
            std::lock_guard lock(queueMutex);
            if (crossSent.empty()) return;
            // The request leaves the queue before it runs, so a message loop inside the window
            // procedure cannot run it a second time. The lock is released by then, because that
            // procedure may post, which takes queueMutex too.
            r = crossSent.front();
            crossSent.pop_front();
            crossSentCount.store(crossSent.size(), std::memory_order_release);
        }
        const LRESULT result = SendMessage(r->hwnd, r->message, r->wParam, r->lParam);
        {
            std::lock_guard lock(queueMutex);
            // The request lives on the stack of the waiting sender. Once done is set and the lock
            // released, the sender may return, so r must not be used after this block.
            r->result = result;
            r->done = true;
        }
        sentDone.notify_all();
    }
}

// Gathers what PeekMessage acts on by the clock: window timers, hover tracking and the caret
// blink. UINT64_MAX means nothing is scheduled and the wait has no time limit.
std::uint64_t WindowSystem::earliestDue() const
{
    std::uint64_t due = UINT64_MAX;
    for (const Timer& t : timers) due = std::min(due, t.due);
    if (trackWindow && (trackFlags & TME_HOVER)) due = std::min(due, hoverStart + hoverTime);
    if (caret.hwnd && caret.hideCount == 0) due = std::min(due, caret.nextBlink);
    return due;
}

// Picks the timer that has been due longest; on a tie the earlier entry wins. Taken at 1350, a 100
// ms timer due at 1000 is next due at 1450. Without remove the due time stays, so the same tick is
// found again.
bool WindowSystem::nextTimer(MSG* msg, HWND filter, bool remove)
{
    const std::uint64_t t = now();
    Timer* best = nullptr;
    for (Timer& tm : timers)
        if (tm.due <= t && (!filter || tm.hwnd == filter) && (!best || tm.due < best->due)) best = &tm;
    if (!best) return false;
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    msg->time = static_cast<DWORD>(t);
    msg->pt = CPoint(cursorPos.x(), cursorPos.y());
    msg->lPrivate = 0;
    // Ticks do not pile up: the next one is due a full period after this one is taken.
    if (remove) best->due = t + best->elapse;
    return true;
}

void WindowSystem::removeTimers(HWND hwnd)
{
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), timers.end());
}

}  // namespace ui

using namespace ui;

// On the user-interface thread this is a direct call. Another thread queues a request and blocks
// until that thread reaches processCrossSent through PeekMessage, so it has to keep retrieving
// messages.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowSystem& s = ws();
    if (!s.onUiThread()) {
        if (!IsWindow(hwnd)) return 0;
        SentRequest r{hwnd, message, wParam, lParam};
        std::unique_lock lock(s.queueMutex);
        s.crossSent.push_back(&r);
        s.crossSentCount.store(s.crossSent.size(), std::memory_order_release);
        lock.unlock();
        s.wakeHost();
        lock.lock();
        // The reply may arrive while the lock is dropped for wakeHost; the wait tests done before
        // sleeping, so it is not missed. The condition is shared by all senders, each checking its
        // own request.
        s.sentDone.wait(lock, [&] { return r.done; });
        return r.result;
    }
    Window* w = s.find(hwnd);
    if (!w) return 0;
    return s.send(w, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowSystem& s = ws();
    // A null window is accepted and queues a message that belongs to no window. TRUE means queued,
    // not delivered: PeekMessage drops the entry if its window is gone by then.
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    s.post(hwnd, message, wParam, lParam);
    return TRUE;
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowSystem& s = ws();
    if (threadId != s.uiThreadId) return FALSE;
    s.post(nullptr, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    // Quitting is a flag, not a queue entry, so matching posted messages are retrieved first. A
    // second call before retrieval only replaces the exit code.
    ws().quitPosted = true;
    ws().quitCode = exitCode;
}

// Requests from other threads run first, even if no message is returned. The search then goes
// through posted messages, quit, input, painting and timers, so a steady flow of earlier kinds
// holds back the later ones.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT lo, UINT hi, UINT flags)
{
    WindowSystem& s = ws();
    if (!msg) return FALSE;
    const bool remove = (flags & PM_REMOVE) != 0;
    s.processCrossSent();
    bool producedHover = false;
    s.checkHover(nullptr, &producedHover);
    s.caretTick();

retry:
    if (s.postedCount.load(std::memory_order_acquire) != 0) {
        std::lock_guard lock(s.queueMutex);
        for (auto it = s.posted.begin(); it != s.posted.end();) {
            const MSG& m = it->msg;
            if (m.hwnd && !s.find(m.hwnd)) {
                it = s.posted.erase(it);  // its window is gone
                s.postedCount.store(s.posted.size(), std::memory_order_release);
                continue;
            }
            if ((hwnd && m.hwnd != hwnd) || !inRange(m.message, lo, hi)) {
                ++it;
                continue;
            }
            *msg = m;
            msg->lPrivate = 0;
            // The stamp goes into the caller's copy only; an entry peeked without removal gets a
            // fresh time and position at its next retrieval.
            if (!it->stamped) {
                msg->time = static_cast<DWORD>(s.now());
                msg->pt = CPoint(s.cursorPos.x(), s.cursorPos.y());
            }
            if (remove) {
                s.posted.erase(it);
                s.postedCount.store(s.posted.size(), std::memory_order_release);
            }
            s.current = *msg;
            return TRUE;
        }
    }
    if (s.quitPosted && !hwnd && inRange(WM_QUIT, lo, hi)) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(s.quitCode);
        msg->time = static_cast<DWORD>(s.now());
        if (remove) s.quitPosted = false;
        return TRUE;
    }
    const bool wantsInput = (lo == 0 && hi == 0) || (lo <= WM_MOUSELAST && hi >= WM_KEYFIRST);
    if (!hwnd && wantsInput) {
        const std::size_t postedBefore = s.postedCount.load(std::memory_order_acquire);
        if (s.nextInput(msg, remove)) {
            s.current = *msg;
            return TRUE;
        }
        // Input that only posted something (a mouse-leave notice) must not end the search.
        if (s.postedCount.load(std::memory_order_acquire) != postedBefore) goto retry;
    }
    // WM_PAINT is made up from window state, so PM_REMOVE takes nothing away here. It keeps coming
    // until BeginPaint, a validation or DispatchMessage clears the update region and the frame
    // flag.
    if (inRange(WM_PAINT, lo, hi) && s.anyPaintPending) {
        Window* w = nullptr;
        if (hwnd) {
            Window* f = s.find(hwnd);
            if (f && s.visible(f) && (!f->update.isEmpty() || f->ncDirty)) w = f;
        } else {
            for (Window* t : s.topLevels) {
                // Hidden and searched-and-empty windows first: they need no question to the host.
                if (!(t->style & WS_VISIBLE) || t->settledGen == s.geometryGen) continue;
                if (t->top && t->top->widget && t->top->widget->isMinimized()) continue;
                if ((w = s.findPaintWindow(t, nullptr))) break;
            }
            // Only a search through the top-level windows may clear the flag; a look at one
            // filtered window says nothing about the others. invalidateTree sets it again.
            if (!w) s.anyPaintPending = false;
        }
        if (w) {
            *msg = MSG{};
            msg->hwnd = w->handle;
            msg->message = WM_PAINT;
            msg->time = static_cast<DWORD>(s.now());
            s.current = *msg;
            return TRUE;
        }
    }
    if (inRange(WM_TIMER, lo, hi) && s.nextTimer(msg, hwnd, remove)) {
        s.current = *msg;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT lo, UINT hi)
{
    WindowSystem& s = ws();
    for (;;) {
        // Let the host hand over its input now and then even while the queue stays busy.
        if ((++s.pollCounter & 7) == 0 && !s.waitHook) QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (PeekMessage(msg, hwnd, lo, hi, PM_REMOVE)) return msg->message != WM_QUIT;
        waitForMessages();
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    // lPrivate holds the character for a key message. PeekMessage zeroes it for posted messages
    // and nextTimer for ticks, so those yield none. The character is posted, so it is retrieved
    // after the key message itself.
    if (!msg || !msg->lPrivate) return FALSE;
    if (msg->message == WM_KEYDOWN) ws().post(msg->hwnd, WM_CHAR, msg->lPrivate, msg->lParam);
    else if (msg->message == WM_SYSKEYDOWN) ws().post(msg->hwnd, WM_SYSCHAR, msg->lPrivate, msg->lParam);
    else return FALSE;
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    WindowSystem& s = ws();
    if (!msg) return 0;
    // A timer procedure travels in lParam and is called without a window lookup, which lets timers
    // with no window work.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    Window* w = s.find(msg->hwnd);
    if (!w) return 0;
    const MSG* outer = s.dispatching;
    const HWND h = w->handle;
    const WNDPROC proc = w->proc;
    s.dispatching = msg;
    const LRESULT r = proc ? proc(h, msg->message, msg->wParam, msg->lParam) : DefWindowProc(h, msg->message, msg->wParam, msg->lParam);
    s.dispatching = outer;
    if (msg->message == WM_PAINT) {
        // A window procedure that did not paint must not be asked again and again.
        if (Window* again = s.find(h); again && (!again->update.isEmpty() || again->ncDirty)) {
            again->update = QRegion();
            again->erase = false;
            again->ncDirty = false;
        }
    }
    return r;
}

DWORD GetMessageTime() { return ws().current.time; }

DWORD GetMessagePos()
{
    const MSG& m = ws().current;
    // Each coordinate keeps its low 16 bits, x in the low word: (300, 20) gives 0x0014012C. A
    // negative one, such as -5 stored as 0xFFFB, must be read back as signed.
    return MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y));
}

BOOL InSendMessage() { return FALSE; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    WindowSystem& s = ws();
    if (hwnd && !s.find(hwnd)) return 0;
    // Without a window the caller's id is ignored and a new one handed out, so KillTimer needs the
    // returned value.
    if (!hwnd) id = ++s.nextTimerId;
    elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, 0x7FFFFFFF);
    // Setting a timer with the same window and id replaces it, which also restarts its period from
    // now.
    auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    Timer t{hwnd, id, elapse, s.now() + elapse, proc};
    if (it != s.timers.end()) *it = t;
    else s.timers.push_back(t);
    // Zero means failure, so success with id 0 returns 1. The timer itself keeps id 0, which is
    // what WM_TIMER reports and KillTimer must be given.
    return hwnd ? (id ? id : 1) : id;
}

// Ticks are made at retrieval and not queued, so erasing the entry stops further ones. A tick
// already retrieved can still be dispatched.
BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& v = ws().timers;
    auto it = std::find_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == v.end()) return FALSE;
    v.erase(it);
    return TRUE;
}

// Keeps the low 32 bits of the millisecond clock, which wrap about every 49.7 days; compare times
// by unsigned subtraction.
DWORD GetTickCount() { return static_cast<DWORD>(ws().now()); }
