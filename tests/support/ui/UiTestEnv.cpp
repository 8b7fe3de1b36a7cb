#include "UiTestEnv.h"

#include "RealScreen.h"

#include "afx/Wnd.h"
#include "window/HostWidget.h"
#include "window/WindowSystem.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <thread>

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

QString SnapshotFolder()
{
    const char* dir = std::getenv("TESSARO_UI_SNAPSHOT_DIR");
    const QString folder = dir && *dir ? QString::fromLocal8Bit(dir) : QDir::current().filePath("ui-snapshots");
    QDir().mkpath(folder);
    return folder;
}

// A test name as part of a file name (parameterised names hold slashes).
std::string FileSafe(std::string name)
{
    for (char& c : name)
        if (c == '/' || c == ' ') c = '_';
    return name;
}

// ---- real-X mode ----------------------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;
// Generous: a loaded two-core machine running the sanitizer build. Once a test has failed its
// checks the waits are short, so a broken host fails the test once instead of timing out.
constexpr auto kRealDeadline = std::chrono::seconds(60);
constexpr auto kAfterViolation = std::chrono::seconds(3);

std::string Describe(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    if (!w) return "no window";
    std::ostringstream out;
    out << '"' << w->text << "\" (" << (w->cls ? w->cls->name : std::string("?")) << ", " << hwnd << ", "
        << w->rect.x() << "," << w->rect.y() << " " << w->rect.width() << "x" << w->rect.height() << ")";
    return out.str();
}

bool Shown(const Window* t) { return t->top && (t->style & WS_VISIBLE) && !(t->style & WS_MINIMIZE); }

// The window's shape on the screen.
QRegion ScreenShape(const Window* t)
{
    return t->windowRegion ? t->windowRegion->translated(t->rect.topLeft()) & t->rect : QRegion(t->rect);
}

// The top-level window of ours the window system has at a screen point (topmost first).
HWND TopAt(QPoint p)
{
    for (Window* t : ws().topLevels)
        if (Shown(t) && ScreenShape(t).contains(p)) return t->handle;
    return nullptr;
}

unsigned long XWindowOf(HWND hwnd)
{
    QWidget* w = HostWidgetOf(hwnd);
    return w ? static_cast<unsigned long>(w->internalWinId()) : 0;
}

// The caret's rectangle in the framebuffer of `top`, when the caret is in it (shown or not: the host
// blinks it over the framebuffer on its own time).
QRect CaretIn(Window* top)
{
    WindowSystem& s = ws();
    Window* owner = s.find(s.caret.hwnd);
    if (!owner || s.topOf(owner) != top || s.caret.size.isEmpty()) return {};
    return QRect(s.surfaceClient(owner).topLeft() + s.caret.pos, s.caret.size);
}

std::uint64_t Fingerprint(const QImage& image)
{
    std::uint64_t h = 1469598103934665603ull;
    // Lines are four-byte aligned: the pixels are taken two at a time.
    const int pairs = image.width() / 2;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < pairs; ++x) h = (h ^ (std::uint64_t(line[2 * x]) << 32 | line[2 * x + 1])) * 1099511628211ull;
        if (image.width() % 2) h = (h ^ line[image.width() - 1]) * 1099511628211ull;
    }
    return h;
}

// What the window system shows, as far as the screen check goes: a check that passed holds while it
// stays the same.
struct Seen {
    HWND hwnd;
    QRect rect;
    std::optional<QRegion> shape;
    QRect caret;
    std::uint64_t picture;
    bool operator==(const Seen& o) const
    {
        return hwnd == o.hwnd && rect == o.rect && shape == o.shape && caret == o.caret && picture == o.picture;
    }
};

std::vector<Seen> SeenNow()
{
    std::vector<Seen> seen;
    for (Window* t : ws().topLevels)
        if (Shown(t)) seen.push_back({t->handle, t->rect, t->windowRegion, CaretIn(t), Fingerprint(t->top->framebuffer)});
    return seen;
}

// One window whose picture the screen does not show.
struct Mismatch {
    HWND hwnd = nullptr;
    QRegion compared;   // screen coordinates
    int differing = 0;
    QPoint first;
    QRgb screen = 0, own = 0;
};

// Compares the screen with every uncovered window's framebuffer; the first window that differs.
std::optional<Mismatch> CompareScreen(RealScreen& x)
{
    const QRect bounds = x.bounds();
    QRegion covered;
    // The toolkit's own windows (a popup menu, a message box) lie above the windows they belong to.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !dynamic_cast<HostWidget*>(w)) covered += w->frameGeometry();
    for (Window* t : ws().topLevels) {
        if (!Shown(t)) continue;
        const QRegion shape = ScreenShape(t);
        Mismatch m;
        m.hwnd = t->handle;
        m.compared = (shape & bounds) - covered;
        const QRect caret = CaretIn(t);
        if (!caret.isEmpty()) m.compared -= caret.translated(t->rect.topLeft());
        // Decorations of windows above count as covering: the window manager draws them.
        covered += shape;
        covered += t->rect.marginsAdded(x.frameExtents(XWindowOf(t->handle)));
        if (m.compared.isEmpty()) continue;
        const QRect box = m.compared.boundingRect();
        const QImage grab = x.grab(box);
        const QImage& fb = t->top->framebuffer;
        if (grab.size() != box.size()) {
            m.differing = box.width() * box.height();
            m.first = box.topLeft();
            return m;
        }
        for (const QRect& r : m.compared) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const int fy = y - t->rect.y();
                if (fy < 0 || fy >= fb.height()) continue;
                const auto* own = reinterpret_cast<const QRgb*>(fb.constScanLine(fy));
                const auto* shown = reinterpret_cast<const QRgb*>(grab.constScanLine(y - box.y()));
                for (int xx = r.left(); xx <= r.right(); ++xx) {
                    const int fx = xx - t->rect.x();
                    if (fx < 0 || fx >= fb.width()) continue;
                    const QRgb a = own[fx] & 0xFFFFFF, b = shown[xx - box.x()] & 0xFFFFFF;
                    if (a == b) continue;
                    if (m.differing++ == 0) {
                        m.first = QPoint(xx, y);
                        m.own = a;
                        m.screen = b;
                    }
                }
            }
        }
        if (m.differing) return m;
    }
    return std::nullopt;
}

Qt::KeyboardModifiers ModifierOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

std::string Colour(QRgb c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", c & 0xFFFFFF);
    return text;
}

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

struct UiTestEnv::Real {
    RealScreen* x = nullptr;
    std::vector<Seen> lastGood;   // what the screen was last found to show correctly
    bool checked = false;
    bool violated = false;        // the test has failed a check: no more screen checks, short waits
    int violations = 0;
    HWND pressTop = nullptr;      // the window that took the press of the buttons held
    QPoint lastSeen{-1, -1};      // where the host last heard of the pointer
    std::map<int, unsigned long> heldKeys;  // Qt key -> keysym pressed
    std::set<int> heldButtons;              // X button numbers

    Clock::duration deadline() const { return violated ? Clock::duration(kAfterViolation) : Clock::duration(kRealDeadline); }

    // Gives input to the X server and waits until the window system's queue holds an event that
    // `match` takes; that event (copied), or none after the deadline.
    std::optional<InputEvent> give(const std::function<void()>& act, const std::function<bool(const InputEvent&)>& match)
    {
        const std::size_t from = ws().input.size();
        act();
        const auto end = Clock::now() + deadline();
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const auto& in = ws().input;
            for (std::size_t i = std::min(from, in.size()); i < in.size(); ++i)
                if (match(in[i])) return in[i];
            if (Clock::now() > end) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void fail(const std::string& what, QPoint at)
    {
        violated = true;
        ADD_FAILURE() << what << "; the X server has at " << at.x() << "," << at.y() << ": " << x->describeWindowAt(at);
    }

    // Waits for input at a point: it must reach the top-level window `expected`, at that point.
    void expectAt(const std::optional<InputEvent>& got, const char* what, QPoint p, HWND expected)
    {
        if (!expected) return;
        if (!got) {
            fail(std::string("the ") + what + " at " + std::to_string(p.x()) + "," + std::to_string(p.y()) +
                     " never reached the window under it, " + Describe(expected),
                 p);
            return;
        }
        if (got->top != expected)
            fail(std::string("the ") + what + " meant for " + Describe(expected) + " reached " + Describe(got->top), p);
        else if (got->screen != p)
            fail(std::string("the ") + what + " at " + std::to_string(p.x()) + "," + std::to_string(p.y()) + " reached " +
                     Describe(expected) + " at " + std::to_string(got->screen.x()) + "," + std::to_string(got->screen.y()),
                 p);
    }

    // Keys go to the active window: the X server sends them to the window the window manager focused.
    void key(bool down, int qtKey, const QString& text)
    {
        const HWND active = GetAncestor(GetActiveWindow(), GA_ROOT);
        if (!active) {
            ADD_FAILURE() << "no active window for the key";
            return;
        }
        unsigned long sym = RealScreen::keysymFor(qtKey, text);
        if (!down && heldKeys.count(qtKey)) sym = heldKeys[qtKey];
        if (!sym) {
            ADD_FAILURE() << "no X key for Qt key " << qtKey;
            return;
        }
        waitForKeyboard(active);
        bool known = true;
        const auto got = give([&] { known = x->key(sym, down); }, [down](const InputEvent& e) {
            return e.kind == (down ? InputEvent::KeyDown : InputEvent::KeyUp);
        });
        if (!known) {
            ADD_FAILURE() << "the X server has no key for keysym " << sym;
            return;
        }
        if (down) heldKeys[qtKey] = sym;
        else heldKeys.erase(qtKey);
        const std::string what = std::string("the key ") + (down ? "press" : "release");
        if (!got) fail(what + " never reached the active window " + Describe(active), x->pointer());
        else if (got->top != active)
            fail(what + " meant for the active window " + Describe(active) + " reached " + Describe(got->top), x->pointer());
    }

    // The window manager gives the keyboard to the window it was asked to activate, in its own time:
    // a person typing waits for the window to show it has it.
    void waitForKeyboard(HWND active)
    {
        const unsigned long want = XWindowOf(active);
        for (const auto end = Clock::now() + deadline(); x->focus() != want;) {
            if (Clock::now() > end) {
                fail("the X keyboard focus stays on window " + std::to_string(x->focus()) + ", not on the active window " +
                         Describe(active) + " (" + std::to_string(want) + ")",
                     x->pointer());
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Moves the pointer to p (when it is elsewhere) and waits for the move.
    void moveTo(QPoint p)
    {
        const QPoint from = x->pointer();
        const HWND expected = pressTop ? pressTop : TopAt(p);
        if (!expected) {
            if (from != p) x->moveTo(p);
            return;
        }
        // A hand moves into a window, or presses on it, once the screen shows it there. Its picture
        // alone does not tell: a dialog opened again in the same place looks as the one just closed,
        // which the X server may still have there while the new one is not mapped yet, and a move or a
        // press then reaches no window. The pointer may already be on the point: the dialog before was
        // closed by a click on the button the new one has there.
        if (const unsigned long host = pressTop ? 0 : XWindowOf(expected)) {
            for (const auto end = Clock::now() + deadline(); !x->showsAt(p, host) && Clock::now() < end;) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        if (from == p) return;
        // A jump into a window gives it only the entry, and Qt drops a motion to where it last saw the
        // pointer as no move (and a motion with a later one queued): the pointer enters beside the
        // point and moves on beside it first, as a hand's many small motions do.
        if (!pressTop && TopAt(from) != expected) {
            std::vector<QPoint> beside;
            for (const QPoint b : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)})
                if (TopAt(b) == expected) beside.push_back(b);
            if (beside.size() >= 2) {
                x->moveTo(beside[0]);
                const QPoint b = beside[1] != lastSeen ? beside[1] : beside.size() > 2 ? beside[2] : beside[0];
                give([&] { x->moveTo(b); },
                     [b](const InputEvent& e) { return e.kind == InputEvent::MouseMove && e.screen == b; });
            }
        }
        const auto got = give([&] { x->moveTo(p); },
                              [p](const InputEvent& e) { return e.kind == InputEvent::MouseMove && e.screen == p; });
        if (got) {
            lastSeen = p;
            expectAt(got, "pointer move", p, expected);
            return;
        }
        // Not there: where did it go?
        std::optional<InputEvent> moved;
        for (const InputEvent& e : ws().input)
            if (e.kind == InputEvent::MouseMove) moved = e;
        expectAt(moved, "pointer move", p, expected);
    }
};

bool UiTestEnv::realX()
{
    static const bool real = [] {
        const char* mode = std::getenv("TESSARO_UI_X");
        return mode && std::string(mode) == "1";
    }();
    return real;
}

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
    if (realX()) {
        std::string problem;
        RealScreen* x = RealScreen::instance(&problem);
        if (!x) {
            // Plainly, at once: every later step would wait for a screen that is not there.
            std::fprintf(stderr, "UiTestEnv: TESSARO_UI_X=1 but %s\n", problem.c_str());
            std::abort();
        }
        real_ = std::make_unique<Real>();
        real_->x = x;
        qputenv("QT_QPA_PLATFORM", "xcb");
        // No GL: the host paints with the raster engine, and GL libraries only slow the start.
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    StartPlatform(argc, argv);
    WindowSystem& s = ws();
    s.reset();
    if (real_) {
        // The X server's screen, as the window manager leaves it (a test before may have set another).
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            SetVirtualScreen(screen->geometry(), screen->availableGeometry());
    } else {
        SetVirtualScreen(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
    }
    SetClock([this] { return now_; });
    SetWaitHook([this] { idle(); });
}

UiTestEnv::~UiTestEnv()
{
    if (real_) {
        // Nothing stays held into the next test.
        for (const auto& [key, sym] : real_->heldKeys) real_->x->key(sym, false);
        for (int b : real_->heldButtons) real_->x->button(b, false);
    }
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
        if (AfxPumpPendingMessages() == 0) {
            checkScreen("after a pump");
            return;
        }
    }
    ADD_FAILURE() << "messages keep arriving: pump() gave up";
}

void UiTestEnv::checkScreen(const char* step) const
{
    Real* r = real_.get();
    if (!r || r->violated) return;
    std::vector<Seen> seen = SeenNow();
    if (r->checked && seen == r->lastGood) return;
    const auto end = Clock::now() + r->deadline();
    std::optional<Mismatch> m;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // What the window manager reported meanwhile (a window placed, framed, activated) the window
        // system takes first, as its message loop would before the next input: the screen is compared
        // with what it believes after that.
        if (ws().takeHostReports()) seen = SeenNow();
        r->x->sync();
        m = CompareScreen(*r->x);
        if (!m) {
            r->lastGood = std::move(seen);
            r->checked = true;
            return;
        }
        if (Clock::now() > end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // What the screen shows there and what the window holds, for a person to compare.
    Window* t = ws().find(m->hwnd);
    const QRect box = m->compared.boundingRect();
    const QString base = QDir(SnapshotFolder()).filePath(
        QString::fromStdString(FileSafe(testName_) + "-screen-check" + std::to_string(++r->violations)));
    r->x->grab(box).save(base + "-screen.png", "PNG");
    if (t && t->top) t->top->framebuffer.copy(box.translated(-t->rect.topLeft())).save(base + "-window.png", "PNG");
    std::ostringstream windows;
    for (Window* w : ws().topLevels)
        if (Shown(w)) windows << "\n  " << Describe(w->handle);
    r->violated = true;
    ADD_FAILURE() << step << ": the screen does not show " << Describe(m->hwnd) << " as its window system has it: "
                  << m->differing << " pixels differ in " << box.x() << "," << box.y() << " " << box.width() << "x"
                  << box.height() << ", the first at " << m->first.x() << "," << m->first.y() << " (screen "
                  << Colour(m->screen) << ", window " << Colour(m->own) << ", the X server has there "
                  << r->x->describeWindowAt(m->first) << "); windows shown, topmost first:" << windows.str()
                  << "\n  written: " << base.toStdString() << "-screen.png and -window.png";
}

bool UiTestEnv::saveScreenShot(HWND hwnd, const std::string& name) const
{
    if (!real_) return false;
    checkScreen("before a screenshot");
    Window* t = ws().topOf(ws().find(hwnd));
    if (!t) return false;
    const QRect framed = t->rect.marginsAdded(real_->x->frameExtents(XWindowOf(t->handle)));
    const QString file = QDir(SnapshotFolder()).filePath(QString::fromStdString(FileSafe(testName_) + "-" + name + "-screen.png"));
    return real_->x->grab(framed).save(file, "PNG");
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
    checkScreen("while a loop waits");
    // What arrived meanwhile (a host's input, another thread's post while the screen was compared)
    // goes first: a step runs only when the loop has nothing left to take.
    MSG pending;
    if (PeekMessage(&pending, nullptr, 0, 0, PM_NOREMOVE)) return;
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

namespace {

int XButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return 3;
    case Qt::MiddleButton: return 2;
    case Qt::XButton1: return 8;
    case Qt::XButton2: return 9;
    default: return 1;
    }
}

QPoint ScreenPoint(HWND hwnd, POINT client)
{
    POINT p = client;
    ClientToScreen(hwnd, &p);
    return {p.x, p.y};
}

}  // namespace

void UiTestEnv::sendMouse(HWND hwnd, POINT client, int type, Qt::MouseButton button)
{
    if (real_) {
        Real& r = *real_;
        if (!HostWidgetOf(hwnd)) {
            ADD_FAILURE() << "no window to send the mouse to";
            return;
        }
        checkScreen("before the mouse");
        const QPoint p = ScreenPoint(hwnd, client);
        if (!r.x->bounds().contains(p)) {
            ADD_FAILURE() << "the point " << p.x() << "," << p.y() << " of " << Describe(hwnd) << " is off the screen";
            return;
        }
        r.moveTo(p);
        const auto t = static_cast<QEvent::Type>(type);
        if (t == QEvent::MouseMove) return;
        const int b = XButton(button);
        if (t == QEvent::MouseButtonPress) {
            // The window the user sees under the point takes the press.
            const HWND expected = r.pressTop ? r.pressTop : TopAt(p);
            const auto got = r.give([&] { r.x->button(b, true); },
                                    [](const InputEvent& e) { return e.kind == InputEvent::ButtonDown; });
            r.heldButtons.insert(b);
            r.lastSeen = p;
            buttons_ |= button;
            r.expectAt(got, "press", p, expected);
            if (!r.pressTop) r.pressTop = got ? got->top : expected;
        } else {
            // The release goes where the press went (the server holds the pointer for it).
            const HWND expected = r.pressTop ? r.pressTop : TopAt(p);
            const auto got = r.give([&] { r.x->button(b, false); },
                                    [](const InputEvent& e) { return e.kind == InputEvent::ButtonUp; });
            r.heldButtons.erase(b);
            r.lastSeen = p;
            buttons_ &= ~button;
            if (!buttons_) r.pressTop = nullptr;
            r.expectAt(got, "release", p, expected);
        }
        return;
    }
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
                   heldModifiers_);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::pointerOnQtWindow(QWidget* window, QPoint local)
{
    if (!window) {
        ADD_FAILURE() << "no window to move the pointer onto";
        return;
    }
    if (!real_) {
        QMouseEvent ev(QEvent::MouseMove, QPointF(local), QPointF(window->mapToGlobal(local)), Qt::NoButton, buttons_,
                       Qt::NoModifier);
        QApplication::sendEvent(window, &ev);
        return;
    }
    // The window's own motion (or entry) at a point, whenever Qt delivers it.
    class Arrival : public QObject {
    public:
        QPoint at;
        bool seen = false;

    protected:
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->pos() == at) seen = true;
            if (e->type() == QEvent::Enter && static_cast<QEnterEvent*>(e)->pos() == at) seen = true;
            return false;
        }
    } arrival;
    window->installEventFilter(&arrival);
    // As a hand does, in several small motions that end on the point, each taken before the next:
    // Qt drops a motion with a later one queued, and a popup menu takes no notice of the first few
    // motions near where the pointer was when it opened.
    const QPoint path[] = {{2, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}, {0, 0}};
    for (const QPoint& step : path) {
        arrival.at = local + step;
        arrival.seen = false;
        if (real_->x->pointer() == window->mapToGlobal(arrival.at)) continue;  // no motion to wait for
        real_->x->moveTo(window->mapToGlobal(arrival.at));
        for (const auto end = Clock::now() + real_->deadline(); !arrival.seen && Clock::now() < end;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!arrival.seen) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    window->removeEventFilter(&arrival);
    const QPoint p = window->mapToGlobal(local);
    EXPECT_TRUE(arrival.seen) << "the pointer moved to " << p.x() << "," << p.y() << " but the window had no motion there";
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
    if (real_) {
        Real& r = *real_;
        checkScreen("before the wheel");
        const QPoint p = ScreenPoint(hwnd, client);
        r.moveTo(p);
        const HWND expected = r.pressTop ? r.pressTop : TopAt(p);
        // One notch is 120.
        for (int notch = 0; notch < std::max(1, std::abs(delta) / 120); ++notch) {
            const int b = delta > 0 ? 4 : 5;
            const auto got = r.give(
                [&] {
                    r.x->button(b, true);
                    r.x->button(b, false);
                },
                [](const InputEvent& e) { return e.kind == InputEvent::Wheel; });
            r.expectAt(got, "wheel", p, expected);
        }
        return;
    }
    QWidget* w = HostWidgetOf(hwnd);
    if (!w) return;
    const QPointF local(hostPoint(hwnd, client));
    QWheelEvent ev(local, w->mapToGlobal(local.toPoint()), QPoint(), QPoint(0, delta), buttons_, heldModifiers_,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::mouseLeave(HWND hwnd)
{
    if (real_) {
        Real& r = *real_;
        Window* t = ws().topOf(ws().find(hwnd));
        if (!t) return;
        checkScreen("before the pointer leaves");
        // The nearest place on the screen outside the window: its frame's title bar, or beside it.
        const QRect rect = t->rect;
        const QPoint c = rect.center();
        for (const QPoint p : {QPoint(c.x(), rect.top() - 1), QPoint(rect.left() - 1, c.y()),
                               QPoint(rect.right() + 1, c.y()), QPoint(c.x(), rect.bottom() + 1)}) {
            if (!r.x->bounds().contains(p)) continue;
            const HWND top = t->handle;
            const auto got = r.give([&] { r.x->moveTo(p); },
                                    [top](const InputEvent& e) { return e.kind == InputEvent::Leave && e.top == top; });
            if (!got) r.fail("the pointer left " + Describe(top) + " but the window system never heard", p);
            return;
        }
        // A window over the whole screen cannot be left; the host hears it as offscreen.
    }
    QWidget* w = HostWidgetOf(hwnd);
    if (!w) return;
    QEvent ev(QEvent::Leave);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::keyDown(int key, const QString& text, Qt::KeyboardModifiers mods, bool autoRepeat)
{
    if (real_) {
        checkScreen("before the key");
        real_->key(true, key, text);
        return;
    }
    QWidget* w = HostWidgetOf(GetActiveWindow());
    if (!w) {
        ADD_FAILURE() << "no active window for the key";
        return;
    }
    // As a keyboard tells them: the modifiers held before the key, the key's own press counted after it.
    QKeyEvent ev(QEvent::KeyPress, key, mods | heldModifiers_, text, autoRepeat);
    QApplication::sendEvent(w, &ev);
    heldModifiers_ |= ModifierOf(key);
}

void UiTestEnv::keyUp(int key, Qt::KeyboardModifiers mods)
{
    if (real_) {
        real_->key(false, key, {});
        return;
    }
    QWidget* w = HostWidgetOf(GetActiveWindow());
    if (!w) return;
    QKeyEvent ev(QEvent::KeyRelease, key, mods | heldModifiers_);
    heldModifiers_ &= ~ModifierOf(key);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::windowManagerChord(std::initializer_list<int> qtKeys)
{
    if (!real_) {
        ADD_FAILURE() << "a chord the window manager takes needs a window manager: on a real X server only";
        return;
    }
    checkScreen("before the chord");
    // While the program has the keyboard, the chord starts in its active window (as a person's would);
    // otherwise another program has it (Alt+Tab back).
    const HWND active = GetAncestor(GetActiveWindow(), GA_ROOT);
    if (active && QApplication::activeWindow()) real_->waitForKeyboard(active);
    std::vector<unsigned long> syms;
    for (int k : qtKeys) syms.push_back(RealScreen::keysymFor(k, {}));
    const unsigned long focusBefore = real_->x->focus();
    for (unsigned long sym : syms)
        if (!sym || !real_->x->key(sym, true)) ADD_FAILURE() << "the X server has no key for keysym " << sym;
    // The last key goes up first. A hand holds the modifiers until the window manager has acted on the
    // chord: fluxbox moves the keyboard at Alt+Tab and then waits for Alt to go up, and an Alt let go
    // before it got that far left it holding the keyboard. Some chords move nothing (openbox moves the
    // keyboard only once Alt is up), so the wait is short.
    if (syms.back()) real_->x->key(syms.back(), false);
    for (const auto end = Clock::now() + std::chrono::seconds(2); real_->x->focus() == focusBefore && Clock::now() < end;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (auto it = syms.rbegin() + 1; it != syms.rend(); ++it)
        if (*it) real_->x->key(*it, false);
    real_->x->sync();
}

void UiTestEnv::pressKey(int key, const QString& text, Qt::KeyboardModifiers mods)
{
    keyDown(key, text, mods);
    keyUp(key, mods);
}

void UiTestEnv::commitText(const QString& text)
{
    if (real_) {
        // Each character as a key of its own, as an input method without a window of its own types.
        for (const uint c : text.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            keyDown(Qt::Key_unknown, one);
            keyUp(Qt::Key_unknown);
        }
        return;
    }
    QWidget* w = HostWidgetOf(GetActiveWindow());
    if (!w) return;
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QApplication::sendEvent(w, &ev);
}

void UiTestEnv::requestClose(HWND hwnd)
{
    if (real_) {
        Real& r = *real_;
        const HWND top = GetAncestor(hwnd, GA_ROOT);
        if (!top) return;
        checkScreen("before the close box");
        const auto got = r.give([&] { r.x->requestClose(XWindowOf(top)); },
                                [top](const InputEvent& e) { return e.kind == InputEvent::Close && e.top == top; });
        if (!got) r.fail("the window manager's close request for " + Describe(top) + " never reached it", r.x->pointer());
        return;
    }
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
    const QString folder = SnapshotFolder();
    std::vector<std::string> written;
    if (real_) {
        // And what the screen itself shows.
        const QString file = QDir(folder).filePath(QString::fromStdString(name) + "-screen.png");
        if (real_->x->grab(real_->x->bounds()).save(file, "PNG")) written.push_back(file.toStdString());
    }
    int n = 0;
    for (Window* t : ws().topLevels) {
        if (!t->top) continue;
        const QString file = QDir(folder).filePath(QString::fromStdString(name) + QString("-%1.png").arg(n++));
        if (t->top->framebuffer.save(file, "PNG")) written.push_back(file.toStdString());
    }
    return written;
}

}  // namespace ui::test
