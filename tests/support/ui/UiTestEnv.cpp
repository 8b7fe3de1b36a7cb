#include "UiTestEnv.h"

#include "afx/Wnd.h"
#include "window/WindowSystem.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace ui::test {

namespace {

int argc = 1;
char arg0[] = "ui-test";
char* argv[] = {arg0, nullptr};

QPoint hostPoint(HWND hwnd, POINT client)
{
    POINT p = client;
    ClientToScreen(hwnd, &p);
    RECT top;
    GetWindowRect(GetAncestor(hwnd, GA_ROOT), &top);
    return QPoint(p.x - top.left, p.y - top.top);
}

UiTestEnv* currentEnv = nullptr;

// Writes the framebuffers at the moment a check fails, while the windows still exist.
class SnapshotOnFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { failures_ = 0; }
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (!result.failed() || !currentEnv || ++failures_ > 3) return;
        const std::string name = currentEnv->testName() + "-failure" + std::to_string(failures_);
        for (const std::string& f : currentEnv->saveSnapshots(name)) std::fprintf(stderr, "framebuffer written to %s\n", f.c_str());
    }

private:
    int failures_ = 0;
};

}  // namespace

UiTestEnv::UiTestEnv()
{
    static bool listening = false;
    if (!listening) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new SnapshotOnFailure);
        listening = true;
    }
    currentEnv = this;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        testName_ = std::string(info->test_suite_name()) + "." + info->name();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    StartPlatform(argc, argv);
    WindowSystem& s = ws();
    s.reset();
    SetVirtualScreen(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
    SetClock([this] { return now_; });
    SetWaitHook([this] { idle(); });
}

UiTestEnv::~UiTestEnv()
{
    currentEnv = nullptr;
    ws().reset();
    CWnd::DeleteTempMap();
    SetWaitHook(nullptr);
    SetClock(nullptr);
}

void UiTestEnv::pump()
{
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (AfxPumpPendingMessages() == 0) return;
    }
    ADD_FAILURE() << "messages keep arriving: pump() gave up";
}

void UiTestEnv::advance(int ms)
{
    const std::uint64_t target = now_ + static_cast<std::uint64_t>(std::max(0, ms));
    if (inIdleStep_) {
        idleAdvanceTarget_ = target;
        return;
    }
    pump();
    for (int guard = 0; guard < 1'000'000; ++guard) {
        const std::uint64_t due = ws().earliestDue();
        if (due > target) break;
        if (due > now_) now_ = due;
        pump();
        if (ws().earliestDue() <= now_) {
            ADD_FAILURE() << "a timer stays due after pumping";
            break;
        }
    }
    now_ = target;
    pump();
}

void UiTestEnv::idle()
{
    if (idleAdvanceTarget_) {
        const std::uint64_t due = ws().earliestDue();
        if (due <= *idleAdvanceTarget_ && due > now_) {
            now_ = due;
            return;
        }
        if (due > *idleAdvanceTarget_) {
            now_ = *idleAdvanceTarget_;
            idleAdvanceTarget_.reset();
            return;
        }
        return;  // something is due now; the loop takes it
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        inIdleStep_ = true;
        step();
        inIdleStep_ = false;
        return;
    }
    ADD_FAILURE() << "a message loop waits and the test has no step left for it";
    PostQuitMessage(0);
}

void UiTestEnv::sendMouse(HWND hwnd, POINT client, int type, Qt::MouseButton button)
{
    QWidget* w = HostWidgetOf(hwnd);
    if (!w) {
        ADD_FAILURE() << "no window to send the mouse to";
        return;
    }
    const QPointF local(hostPoint(hwnd, client));
    const auto t = static_cast<QEvent::Type>(type);
    if (t == QEvent::MouseButtonPress) buttons_ |= button;
    if (t == QEvent::MouseButtonRelease) buttons_ &= ~button;
    QMouseEvent ev(t, local, local, w->mapToGlobal(local.toPoint()), t == QEvent::MouseMove ? Qt::NoButton : button, buttons_,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::mouseMove(HWND hwnd, POINT client) { sendMouse(hwnd, client, QEvent::MouseMove, Qt::NoButton); }
void UiTestEnv::mouseDown(HWND hwnd, POINT client, Qt::MouseButton b) { sendMouse(hwnd, client, QEvent::MouseButtonPress, b); }
void UiTestEnv::mouseUp(HWND hwnd, POINT client, Qt::MouseButton b) { sendMouse(hwnd, client, QEvent::MouseButtonRelease, b); }

void UiTestEnv::click(HWND hwnd, POINT client, Qt::MouseButton b)
{
    mouseMove(hwnd, client);
    mouseDown(hwnd, client, b);
    mouseUp(hwnd, client, b);
}

void UiTestEnv::wheel(HWND hwnd, POINT client, int delta)
{
    QWidget* w = HostWidgetOf(hwnd);
    if (!w) return;
    const QPointF local(hostPoint(hwnd, client));
    QWheelEvent ev(local, w->mapToGlobal(local.toPoint()), QPoint(), QPoint(0, delta), buttons_, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::mouseLeave(HWND hwnd)
{
    QWidget* w = HostWidgetOf(hwnd);
    if (!w) return;
    QEvent ev(QEvent::Leave);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::keyDown(int key, const QString& text, Qt::KeyboardModifiers mods, bool autoRepeat)
{
    QWidget* w = HostWidgetOf(GetActiveWindow());
    if (!w) {
        ADD_FAILURE() << "no active window for the key";
        return;
    }
    QKeyEvent ev(QEvent::KeyPress, key, mods, text, autoRepeat);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::keyUp(int key, Qt::KeyboardModifiers mods)
{
    QWidget* w = HostWidgetOf(GetActiveWindow());
    if (!w) return;
    QKeyEvent ev(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::pressKey(int key, const QString& text, Qt::KeyboardModifiers mods)
{
    keyDown(key, text, mods);
    keyUp(key, mods);
}

void UiTestEnv::commitText(const QString& text)
{
    QWidget* w = HostWidgetOf(GetActiveWindow());
    if (!w) return;
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::requestClose(HWND hwnd)
{
    if (QWidget* w = HostWidgetOf(hwnd)) w->close();
}

QImage UiTestEnv::snapshot(HWND hwnd) const
{
    const QImage* fb = Framebuffer(hwnd);
    if (!fb) return {};
    RECT r, top;
    GetWindowRect(hwnd, &r);
    GetWindowRect(GetAncestor(hwnd, GA_ROOT), &top);
    return fb->copy(r.left - top.left, r.top - top.top, r.right - r.left, r.bottom - r.top);
}

QRgb UiTestEnv::pixel(HWND hwnd, POINT client) const
{
    const QImage* fb = Framebuffer(hwnd);
    if (!fb) return 0;
    const QPoint p = hostPoint(hwnd, client);
    return fb->valid(p) ? fb->pixel(p) & 0xFFFFFF : 0;
}

std::vector<std::string> UiTestEnv::saveSnapshots(const std::string& name) const
{
    const char* dir = std::getenv("TESSARO_UI_SNAPSHOT_DIR");
    const QString folder = dir && *dir ? QString::fromLocal8Bit(dir) : QDir::current().filePath("ui-snapshots");
    QDir().mkpath(folder);
    std::vector<std::string> written;
    int n = 0;
    for (Window* t : ws().topLevels) {
        if (!t->top) continue;
        const QString file = QDir(folder).filePath(QString::fromStdString(name) + QString("-%1.png").arg(n++));
        if (t->top->framebuffer.save(file, "PNG")) written.push_back(file.toStdString());
    }
    return written;
}

}  // namespace ui::test
