// The window system's own state: the window tree, classes, the message queue, timers and the input
// state. One instance lives on the user-interface thread. This header is for the platform layer
// itself (drawing, controls, the class library, the test environment), not for application code.
//
// Shape:
// - Each window is a Window record; an HWND is an opaque number looked up in a table, so a stale
//   handle is simply not found (messages to destroyed windows are dropped, IsWindow is exact).
// - Each top-level window owns a TopLevel: one Qt widget (HostWidget) showing one RGB32 framebuffer.
//   The framebuffer is "the screen" of that window and of all its descendants.
// - Update regions are kept in framebuffer ("surface") coordinates of the top-level window.
// - Input from Qt is queued raw and turned into messages when retrieved, so capture, hit testing and
//   the key-state table follow the order in which the application sees its messages.
#pragma once

#include "window/SurfaceArea.h"
#include "window/WindowApi.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class QWidget;

namespace ui {

class HostWidget;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::vector<BYTE> classExtra;
};

struct Window;

// The host side of a top-level window.
struct TopLevel {
    HostWidget* widget = nullptr;  // owned; deleted later when the window goes
    QImage framebuffer;            // Format_RGB32, the window's size
    QPainter painter;              // kept active on the framebuffer while drawing happens
    const void* painterState = nullptr;  // the device context whose clip and origin the painter has
    // A rectangle handed to the widget to show since it last painted: the widget will paint all of
    // it, so a context released within it needs no further update (most are a control's client area
    // drawn again and again in one repaint).
    QRect showPending;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    void* object = nullptr;                // the class-library object attached to this window (CWnd)
    Window* parent = nullptr;              // null for top-level windows
    HWND owner = nullptr;                  // top-level windows only
    std::vector<Window*> children;         // Z order, topmost first
    std::uint64_t creationSeq = 0;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    QRect rect;                            // window rectangle, parent client coordinates (screen for top-level)
    QRect restoreRect;                     // rectangle before a maximize or minimize
    bool restoreMaximized = false;         // minimized from maximized: a restore maximizes again
    std::string text;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    HCURSOR classCursorOverride = nullptr;
    std::vector<std::pair<std::string, HANDLE>> props;
    std::optional<QRegion> windowRegion;   // the window's shape, window coordinates (SetWindowRgn)
    HICON iconBig = nullptr;               // WM_SETICON
    HICON iconSmall = nullptr;
    bool destroying = false;
    bool created = false;                  // WM_NCCREATE passed
    bool hiddenWithOwner = false;          // hidden while its owner is minimized; shows again on restore

    // Painting: region to repaint (surface coordinates), whether the background must be erased
    // first, whether the non-client edges must be drawn.
    SurfaceArea update;
    bool erase = false;
    bool ncDirty = false;
    bool inPaint = false;
    // The search for the next window to paint found nothing to paint in this window and below it
    // while the geometry generation had this value (0: not known).
    std::uint64_t settledGen = 0;
    // Children before index scanFrom were passed by that search without a find (settled, hidden or
    // left for the transparent pass) while the geometry generation was scanGen; the search starts
    // there. Anything invalidated below this window puts it back to 0.
    std::size_t scanFrom = 0;
    std::uint64_t scanGen = 0;

    std::unique_ptr<TopLevel> top;

    // Geometry cache, valid while cacheGen equals the system's geometry generation.
    std::uint64_t cacheGen = 0;
    QRect surfaceRect;       // window rectangle in surface coordinates
    QRect surfaceClient;     // client rectangle in surface coordinates
    QRegion clipArea;        // where this window and its descendants may show
    QRect clipBounds;        // its bounding rectangle
    bool clipOneRect = false;  // the area is that rectangle (or empty)
    bool clipValid = false;

    bool isChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
};

// A raw input event from the host, turned into messages when retrieved.
struct InputEvent {
    // Activate, HostGeometry and HostState carry nothing: what counts is the host's state when the
    // event is taken, so a late event never undoes a newer change.
    // Modifiers: the keyboard's Shift, Ctrl and Alt as read when the host got the keyboard back.
    enum Kind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Text, Leave, Close, Activate, HostGeometry, HostState, Modifiers };
    // Bits of `modifiers`.
    enum : int { kShift = 1, kControl = 2, kAlt = 4 };
    Kind kind = MouseMove;
    // The modifier keys held as the host told with the event (-1: not told). The key state follows
    // them, so a release the window manager took (Alt of Alt+Tab or Alt+F4) leaves no key held.
    int modifiers = -1;
    HWND top = nullptr;        // the top-level window whose widget got the event
    QPoint screen;             // pointer position, screen coordinates
    int button = 0;            // 0 left, 1 right, 2 middle, 3 X1, 4 X2
    int wheelDelta = 0;
    bool horizontal = false;
    UINT vk = 0;
    bool autoRepeat = false;
    bool extended = false;
    std::u32string text;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    std::uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

// Where time comes from. Production uses the steady clock; tests install a virtual one.
using ClockFunction = std::function<std::uint64_t()>;
// Called by GetMessage when no message is waiting; production waits in Qt's event loop.
using WaitHook = std::function<void()>;
// Called when a window record is made, before any message reaches it (the class library attaches
// the object being created here).
using CreationHook = void (*)(HWND hwnd);
// The picture of an icon handle (false when it has none); the layer that hands out icons sets it.
using IconResolver = bool (*)(HICON icon, QImage* image);

struct SentRequest {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
};

class WindowSystem {
public:
    static WindowSystem& instance();

    // ---- state, public to the platform layer's own files ----
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    // The windows found last, by the low bits of their handles (handles are never given out twice):
    // a paint asks for the same few windows many times, and the map's lookup is the slower one.
    mutable std::atomic<Window*> found[1024] = {};
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::vector<Window*> topLevels;        // Z order of top-level windows, topmost first
    std::uint64_t nextHandle = 0x10;
    std::uint64_t nextCreationSeq = 1;
    std::uint64_t geometryGen = 1;
    std::thread::id uiThread;

    mutable std::mutex queueMutex;
    struct Posted {
        MSG msg;
        bool stamped;  // time and pointer position set (posted on the user-interface thread)
    };
    std::deque<Posted> posted;
    std::deque<SentRequest*> crossSent;
    // The sizes of the two queues, changed under queueMutex with them: the user-interface thread
    // looks here first and takes the lock only when there is something to take.
    std::atomic<std::size_t> postedCount{0};
    std::atomic<std::size_t> crossSentCount{0};
    std::condition_variable sentDone;
    std::atomic<bool> wakePending{false};
    std::atomic<std::uint64_t> liveHandlesGen{0};
    std::unordered_map<HWND, bool> liveHandles;  // guarded by queueMutex; for IsWindow off the UI thread

    bool quitPosted = false;
    int quitCode = 0;
    std::deque<InputEvent> input;
    std::deque<MSG> readyInput;

    std::vector<Timer> timers;
    UINT_PTR nextTimerId = 0x7FF0;

    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND active = nullptr;
    // The window whose host was asked to take the activation and has not reported it yet: until it does,
    // a host's report that another window is active is out of date (the window manager has not caught up).
    HWND activationAsked = nullptr;
    BYTE keyState[256] = {};
    BYTE asyncKeyState[256] = {};
    QPoint cursorPos;
    HCURSOR cursor = nullptr;
    MSG current;                          // last message retrieved (GetMessageTime/Pos)
    int sendDepth = 0;
    const MSG* dispatching = nullptr;     // the queued message whose window procedure is running
    unsigned pollCounter = 0;
    DWORD uiThreadId = 0;
    HWND pointerTop = nullptr;            // top-level window under the pointer (null when outside)
    HWND underPointer = nullptr;          // window under the pointer, by hit testing
    LRESULT underPointerHit = 0;
    bool anyPaintPending = false;

    // Double clicks.
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    std::uint64_t lastClickTime = 0;
    QPoint lastClickPoint;
    bool lastClickWasDouble = false;

    // Mouse tracking.
    HWND trackWindow = nullptr;
    DWORD trackFlags = 0;
    DWORD hoverTime = 400;
    std::uint64_t hoverStart = 0;
    QRect hoverRect;

    // The caret (Caret.cpp): shown by the host over the framebuffer while visible and blinked on.
    struct Caret {
        HWND hwnd = nullptr;
        QSize size;
        QPoint pos;          // client coordinates
        int hideCount = 1;
        bool blinkOn = false;
        UINT blinkMs = 530;
        std::uint64_t nextBlink = 0;
    } caret;

    QRect screen{0, 0, 1920, 1080};
    QRect workArea{0, 0, 1920, 1040};

    ClockFunction clock;
    WaitHook waitHook;
    CreationHook creationHook = nullptr;
    IconResolver iconResolver = nullptr;
    std::function<void()> hostTimerArm;   // production: re-arms the Qt timer for the earliest due time

    // ---- helpers ----
    Window* find(HWND hwnd) const;
    // Called before a window's record goes out of `windows`.
    void forget(HWND hwnd);
    Window* topOf(Window* w) const;
    std::uint64_t now() const;
    bool onUiThread() const { return std::this_thread::get_id() == uiThread; }
    void touchGeometry() { ++geometryGen; }
    void wakeHost();

    // Geometry (Windows.cpp).
    QMargins insets(const Window* w) const;     // non-client edges
    QRect clientRectLocal(const Window* w) const;  // client area in window coordinates
    void refreshCache(Window* w);
    QRect surfaceRect(Window* w) { refreshCache(w); return w->surfaceRect; }
    QRect surfaceClient(Window* w) { refreshCache(w); return w->surfaceClient; }
    QPoint surfaceOrigin(Window* w) const;     // screen position of the surface
    bool visible(const Window* w) const;       // WS_VISIBLE on the window and every ancestor
    bool enabled(const Window* w) const { return (w->style & WS_DISABLED) == 0; }
    QRegion clipArea(Window* w);                // surface region where w (with descendants) shows
    // The same as one rectangle when it is one (or empty); false when it has several.
    bool clipAreaRect(Window* w, QRect* rect);
    QRegion visibleRegion(Window* w, bool client);  // the region a device context may draw in

    // Painting (Painting.cpp).
    void invalidate(Window* w, const QRegion& surfaceRegion, bool erase, bool allChildren, bool frame);
    void validate(Window* w, const QRegion& surfaceRegion, bool children);
    Window* findPaintWindow(Window* root, HWND filter);
    void present(Window* top, const QRegion& surfaceRegion);
    void present(Window* top, const QRect& surfaceRect);
    void flushPresent();

    // Messages (Messages.cpp).
    LRESULT send(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
    void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void processCrossSent();
    bool nextTimer(MSG* msg, HWND filter, bool remove);
    std::uint64_t earliestDue() const;
    void removeTimers(HWND hwnd);

    // Input (Input.cpp).
    void queueInput(InputEvent ev);
    bool nextInput(MSG* msg, bool remove);
    void translateInput(const InputEvent& ev);
    // Takes what the hosts reported about their windows (placed, moved, activated, minimized) ahead of
    // the input still queued; true when there was any.
    bool takeHostReports();
    void windowGone(Window* w);
    HWND hitTest(Window* top, QPoint screen, LRESULT* code);
    void checkMouseLeave(QPoint screen);
    void checkHover(MSG* produced, bool* producedOne);
    void setActive(HWND hwnd, bool byClick);
    // Raises the host of a top-level window and then, bottom to top, the hosts that must stay above
    // it: the windows it owns (and the Qt dialogs shown over them) and the top-most windows.
    // Raises w's host (unless !itself) and then the hosts that must stay above it: the windows it
    // owns, the Qt dialogs over them and the top-most windows.
    void raiseHosts(Window* w, bool itself = true);
    // The host activated `top` (or the user pressed on it): it takes the activation, or, disabled,
    // hands it to the dialog over it.
    void handActivationOn(Window* top);
    bool hasVisibleOwned(const Window* owner) const;
    // Whether top-level window t is owned by `owner`, directly or through other owned windows.
    bool ownedBy(const Window* t, const Window* owner) const;
    // An owner's minimize hides the windows it owns; its restore shows them again.
    void hideOwned(Window* owner);
    void showOwned(Window* owner);
    // The window that takes the activation when `leaving` gives it up: its owner when visible and
    // enabled, else the topmost visible, enabled, not minimized top-level window that takes
    // activation (null when none).
    HWND nextActive(HWND leaving) const;

    // Caret (Caret.cpp).
    void caretTick();
    // The caret's rectangle and visible region in hwnd's top-level framebuffer, when it shows now.
    bool caretShown(HWND top, QRect* rect, QRegion* clip);

    // Teardown for tests: destroys every window and clears every queue and state.
    void reset();
};

inline WindowSystem& ws()
{
    static WindowSystem& s = WindowSystem::instance();
    return s;
}

// ---- Platform functions for the layer and its test environment ----

// Creates the QApplication when none exists (tests, tools) and binds the window system to the
// calling thread. Safe to call more than once.
void StartPlatform(int& argc, char** argv);
void SetClock(ClockFunction clock);
void SetWaitHook(WaitHook hook);
void SetCreationHook(CreationHook hook);
// The screen and its work area. A change sends WM_DISPLAYCHANGE (screen size) and
// WM_SETTINGCHANGE with SPI_SETWORKAREA (work area) to every top-level window. Under a window
// manager the host's primary screen sets them, and its changes come the same way.
void SetVirtualScreen(const QRect& screen, const QRect& workArea);
// Whether the host is a real window system with a window manager (stacking, grabs, window states
// and geometry chosen by the window manager), rather than Qt's offscreen platform of the tests.
bool HostHasWindowManager();
// The host of a top-level window was maximized, minimized or restored by the window manager: the
// window takes the state and the host's geometry, with WM_SIZE of the matching kind.
void HostStateChanged(HWND top);
void SetIconResolver(IconResolver resolver);
bool ResolveIcon(HICON icon, QImage* image);
// The framebuffer of hwnd's top-level window (null when hwnd is not a window).
const QImage* Framebuffer(HWND hwnd);
QWidget* HostWidgetOf(HWND hwnd);
// Attaches a class-library object to a window record; FromHandle reads it back.
void SetWindowObject(HWND hwnd, void* object);
void* GetWindowObject(HWND hwnd);
// The window's shape in window coordinates (what SetWindowRgn gives); none = the whole rectangle.
// Outside it the window neither shows nor takes the mouse.
BOOL SetWindowRegion(HWND hwnd, std::optional<QRegion> region, BOOL redraw);
std::optional<QRegion> GetWindowRegion(HWND hwnd);
// Invalidates a region given in hwnd's client coordinates (the drawing layer's InvalidateRgn).
void InvalidateClientRegion(HWND hwnd, const QRegion& clientRegion, bool erase);
// Registers a cursor resource for LoadCursor(instance, MAKEINTRESOURCE(id)).
void RegisterCursorResource(UINT id, const QImage& image, QPoint hotSpot);
// Where LoadCursor finds a cursor resource that was not registered: the resource layer's lookup
// (false when there is no such cursor). Each cursor is loaded once and kept for the whole run.
using CursorResourceLoader = bool (*)(UINT id, QImage* image, QPoint* hotSpot);
void SetCursorResourceLoader(CursorResourceLoader loader);
// Qt shape of a cursor (tests check which cursor is shown).
int CursorShape(HCURSOR cursor);
// Converts a Qt key to a virtual-key code (0 when it has none).
UINT VirtualKeyFromQt(int qtKey, bool keypad);

}  // namespace ui
