// The window system instance, its clock and the platform set-up functions.
#include "window/WindowSystem.h"

#include "window/HostWidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QOpenGLContext>
#include <QProxyStyle>
#include <QScreen>
#include <QTranslator>

#include <chrono>

namespace ui {

namespace {

// Wakes the user-interface thread's Qt loop when another thread posts a message.
class Waker : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User) return QObject::event(e);
        ws().wakePending = false;
        return true;
    }
};

Waker* waker = nullptr;

std::uint64_t steadyMs()
{
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace

WindowSystem& WindowSystem::instance()
{
    static WindowSystem s;
    return s;
}

namespace {

std::size_t foundSlot(HWND hwnd) { return (reinterpret_cast<std::uintptr_t>(hwnd) >> 2) & 1023; }

}  // namespace

Window* WindowSystem::find(HWND hwnd) const
{
    if (!hwnd) return nullptr;
    std::atomic<Window*>& slot = found[foundSlot(hwnd)];
    if (Window* w = slot.load(std::memory_order_relaxed); w && w->handle == hwnd) return w;
    auto it = windows.find(hwnd);
    if (it == windows.end()) return nullptr;
    slot.store(it->second.get(), std::memory_order_relaxed);
    return it->second.get();
}

void WindowSystem::forget(HWND hwnd)
{
    std::atomic<Window*>& slot = found[foundSlot(hwnd)];
    if (Window* w = slot.load(std::memory_order_relaxed); w && w->handle == hwnd) slot.store(nullptr, std::memory_order_relaxed);
}

Window* WindowSystem::topOf(Window* w) const
{
    while (w && w->parent) w = w->parent;
    return w;
}

std::uint64_t WindowSystem::now() const { return clock ? clock() : steadyMs(); }

void WindowSystem::wakeHost()
{
    if (onUiThread() || !waker) return;
    if (!wakePending.exchange(true)) QCoreApplication::postEvent(waker, new QEvent(QEvent::User));
}

void WindowSystem::reset()
{
    std::vector<HWND> tops;
    for (Window* t : topLevels) tops.push_back(t->handle);
    for (HWND h : tops) DestroyWindow(h);
    {
        std::lock_guard lock(queueMutex);
        posted.clear();
        postedCount.store(0, std::memory_order_release);
    }
    input.clear();
    readyInput.clear();
    timers.clear();
    quitPosted = false;
    focus = capture = active = nullptr;
    std::fill(std::begin(keyState), std::end(keyState), 0);
    std::fill(std::begin(asyncKeyState), std::end(asyncKeyState), 0);
    lastClickWindow = nullptr;
    lastClickTime = 0;
    trackWindow = nullptr;
    trackFlags = 0;
    cursor = nullptr;
    cursorPos = {};
    current = MSG{};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// The program draws no OpenGL, yet Qt's X integration would load the GL libraries and a software
// renderer with its first window, tens of megabytes. The setting holds only while the application
// is made and the integration has read it (asking whether threaded GL works makes it read it now),
// so programs started from here (the shell's open) keep their GL; a user's own value stays.
void CreateApplication(int& argc, char** argv)
{
    constexpr char kGlIntegration[] = "QT_XCB_GL_INTEGRATION";
    const bool userGl = qEnvironmentVariableIsSet(kGlIntegration);
    if (!userGl) qputenv(kGlIntegration, "none");
    new QApplication(argc, argv);
    if (!userGl) {
        QOpenGLContext::supportsThreadedOpenGL();
        qunsetenv(kGlIntegration);
    }
}

// The toolkit's own windows (file and print dialogs) speak the desktop's language, as a desktop's
// common dialogs do; the program's own language switch does not change them.
void LoadToolkitTranslation()
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(), "qt", "_", QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// The toolkit's look, except that a popup menu opens no sub-menu by itself: the window system's menu
// tracking opens it when the pointer has rested on its item, on the window system's clock (so tests
// drive it in virtual time). No sloppy closing either: it runs on Qt's own timer.
class PlatformStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* ret) const override
    {
        if (hint == SH_Menu_SubMenuPopupDelay) return -1;
        if (hint == SH_Menu_SloppySubMenus) return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

}  // namespace

void StartPlatform(int& argc, char** argv)
{
    if (!QCoreApplication::instance()) {
        // Layout is at 96 DPI whatever the screen says.
        QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
        CreateApplication(argc, argv);
        // Menus read the style when they are made: it is in place before any is.
        QApplication::setStyle(new PlatformStyle(QApplication::style()->objectName()));
        LoadToolkitTranslation();
    }
    WindowSystem& s = ws();
    s.uiThread = std::this_thread::get_id();
    s.uiThreadId = GetCurrentThreadId();
    if (!waker) waker = new Waker;
    // Under a window manager the screen is the host's primary screen, followed as it changes.
    static bool following = false;
    if (HostHasWindowManager() && !following) {
        following = true;
        auto follow = [] {
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                SetVirtualScreen(screen->geometry(), screen->availableGeometry());
        };
        auto watch = [follow](QScreen* screen) {
            if (!screen) return;
            QObject::connect(screen, &QScreen::geometryChanged, waker, follow);
            QObject::connect(screen, &QScreen::availableGeometryChanged, waker, follow);
        };
        watch(QGuiApplication::primaryScreen());
        QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, waker, [follow, watch](QScreen* screen) {
            watch(screen);
            follow();
        });
        follow();
    }
}

void SetClock(ClockFunction clock) { ws().clock = std::move(clock); }
void SetWaitHook(WaitHook hook) { ws().waitHook = std::move(hook); }
void SetCreationHook(CreationHook hook) { ws().creationHook = hook; }

void SetVirtualScreen(const QRect& screen, const QRect& workArea)
{
    WindowSystem& s = ws();
    const bool screenChanged = s.screen != screen;
    const bool workAreaChanged = s.workArea != workArea;
    s.screen = screen;
    s.workArea = workArea;
    if (!screenChanged && !workAreaChanged) return;
    // Handlers may create or destroy windows: the list is taken first and each handle checked.
    std::vector<HWND> tops;
    for (Window* t : s.topLevels) tops.push_back(t->handle);
    for (HWND h : tops) {
        if (screenChanged && IsWindow(h))
            SendMessage(h, WM_DISPLAYCHANGE, 32, MAKELPARAM(static_cast<WORD>(screen.width()), static_cast<WORD>(screen.height())));
        if (workAreaChanged && IsWindow(h)) SendMessage(h, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    }
}

bool HostHasWindowManager() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

void SetIconResolver(IconResolver resolver) { ws().iconResolver = resolver; }

bool ResolveIcon(HICON icon, QImage* image)
{
    return icon && ws().iconResolver && ws().iconResolver(icon, image) && !image->isNull();
}

const QImage* Framebuffer(HWND hwnd)
{
    Window* w = ws().topOf(ws().find(hwnd));
    return w && w->top ? &w->top->framebuffer : nullptr;
}

QWidget* HostWidgetOf(HWND hwnd)
{
    Window* w = ws().topOf(ws().find(hwnd));
    return w && w->top ? w->top->widget : nullptr;
}

void SetWindowObject(HWND hwnd, void* object)
{
    if (Window* w = ws().find(hwnd)) w->object = object;
}

void* GetWindowObject(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    return w ? w->object : nullptr;
}

}  // namespace ui
