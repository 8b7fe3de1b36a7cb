#include "window/HostWidget.h"

#include "window/WindowSystem.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace ui {

namespace {

// The frames (caption and border) the window manager drew round hosts shown before, by what it
// judges a window's decorations by: its type and buttons (the host's flags) and whether it can be
// resized. Learnt from each kind's first host once the window manager has framed it.
std::map<std::pair<int, bool>, QMargins>& knownFrames()
{
    static auto* frames = new std::map<std::pair<int, bool>, QMargins>;
    return *frames;
}

// A connection of our own to the X server, for what Qt does not do (null when there is no server to
// reach).
xcb_connection_t* ownConnection()
{
    static xcb_connection_t* const connection = [] {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return static_cast<xcb_connection_t*>(nullptr);
        }
        return c;
    }();
    return connection;
}

xcb_atom_t atomNamed(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Qt names a native window whose title is empty after the program (the standard name property),
// where the window's title is to stay empty: the property is emptied again after Qt has set it.
void keepTitleEmpty(xcb_window_t window)
{
    xcb_connection_t* c = ownConnection();
    if (!c) return;
    // Qt's own naming goes on its own connection: a request that waits for the server's answer there
    // (the pointer's position) has the server take it first. (QGuiApplication::sync would deliver
    // Qt's waiting events from inside this one.)
    QCursor::pos();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atomNamed(c, "_NET_WM_NAME"), atomNamed(c, "UTF8_STRING"), 8, 0,
                        nullptr);
    xcb_flush(c);
}

int buttonIndex(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 0;
    case Qt::RightButton: return 1;
    case Qt::MiddleButton: return 2;
    case Qt::XButton1: return 3;
    case Qt::XButton2: return 4;
    default: return -1;
    }
}

int modifierBits(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? InputEvent::kShift : 0) | ((m & Qt::ControlModifier) ? InputEvent::kControl : 0) |
           ((m & Qt::AltModifier) ? InputEvent::kAlt : 0);
}

bool isExtendedKey(int key)
{
    switch (key) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Insert: case Qt::Key_Delete: case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

}  // namespace

HostWidget::HostWidget(HWND hwnd) : hwnd_(hwnd)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

Qt::WindowFlags HostWidget::flagsFor(const Window* w)
{
    Qt::WindowFlags flags;
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        // The window manager draws the caption with only the buttons the styles ask for; an owned
        // window is a dialog of its owner to it.
        flags = (w->owner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (w->style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (w->style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
        if (w->style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    } else if (!w->owner && !(w->exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE))) {
        // A caption-less main window is still an application window with a task bar entry.
        flags = Qt::Window | Qt::FramelessWindowHint;
    } else {
        flags = Qt::Tool | Qt::FramelessWindowHint;
    }
    if (w->exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    // A window that never takes the activation (a drop-down list) keeps the keyboard where it was.
    if (w->exStyle & WS_EX_NOACTIVATE) flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

void HostWidget::syncFromWindow()
{
    Window* w = ws().find(hwnd_);
    if (!w) return;
    syncing_ = true;
    const bool managed = HostHasWindowManager();
    // Flags are compared with what was set, not with windowFlags(), which Qt fills in: changing
    // them unmaps and maps the native window again.
    const Qt::WindowFlags flags = flagsFor(w);
    if (!flagsApplied_ || flags != appliedFlags_) {
        const bool shown = isVisible();
        if (w->exStyle & WS_EX_NOACTIVATE) setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlags(flags);
        appliedFlags_ = flags;
        flagsApplied_ = true;
        applyOwner();
        if (shown) show();
    }

    // Only a sizing frame lets the window manager resize (and so maximize) the window. (The
    // offscreen host has no window manager and no size hints.)
    const bool maximized = (w->style & WS_MAXIMIZE) != 0;
    const bool minimized = (w->style & WS_MINIMIZE) != 0;
    const QSize fixed = (w->style & WS_THICKFRAME) || maximized || minimized ? QSize() : w->rect.size().expandedTo({1, 1});
    if (managed && fixed != fixedSize_) {
        fixedSize_ = fixed;
        if (fixed.isEmpty()) {
            setMinimumSize(1, 1);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            setMinimumSize(fixed);
            setMaximumSize(fixed);
        }
    }

    // Under a window manager, maximized and minimized geometry is the window manager's to choose;
    // it comes back as host geometry. Offscreen, the window system's own work area rules.
    const Qt::WindowStates now = windowState();
    Qt::WindowStates want = minimized ? now | Qt::WindowMinimized : now & ~Qt::WindowMinimized;
    // An owned window is iconified and brought back by the window manager with its owner: pushing
    // its state would bring the owner back too.
    if (w->owner) want = (want & ~Qt::WindowMinimized) | (now & Qt::WindowMinimized);
    if (managed && !minimized) want = maximized ? want | Qt::WindowMaximized : want & ~Qt::WindowMaximized;
    if (want != now) setWindowState(want);
    if ((!managed || (!minimized && !maximized)) && w->rect != agreed_) {
        agreed_ = w->rect;
        setGeometry(w->rect);
    }

    if (w->windowRegion) setMask(*w->windowRegion);
    else if (!mask().isEmpty()) clearMask();
    const QString title = QString::fromStdString(w->text);
    if (windowTitle() != title) setWindowTitle(title);
    HICON icon = w->iconBig ? w->iconBig : w->iconSmall ? w->iconSmall : w->cls->icon;
    if (icon != icon_) {
        icon_ = icon;
        QImage image;
        setWindowIcon(icon && ResolveIcon(icon, &image) ? QIcon(QPixmap::fromImage(image)) : QIcon());
    }
    applyOwner();
    syncing_ = false;
}

void HostWidget::reassertGeometry()
{
    agreed_ = QRect();
    syncFromWindow();
}

std::optional<QMargins> HostWidget::frameBeforeShow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || isVisible()) return std::nullopt;
    // The window manager judges the native window by its type and size hints: both are set first.
    syncFromWindow();
    // Nothing is asked of the window manager here: one that is slow or never answers (fluxbox offers the
    // request for a frame and ignores it) would hold the program still before every dialog. A kind of
    // window not framed before is shown where it asks to be, and the window manager's placement comes
    // back as a move.
    const auto known = knownFrames().find(frameKind());
    if (known == knownFrames().end()) return std::nullopt;
    return known->second;
}

std::pair<int, bool> HostWidget::frameKind() const { return {int(appliedFlags_), !fixedSize_.isEmpty()}; }

void HostWidget::learnFrame()
{
    if (!frameLearnt_ && HostHasWindowManager() && windowHandle() && windowHandle()->isExposed() &&
        (appliedFlags_ & Qt::WindowTitleHint) && !(appliedFlags_ & Qt::FramelessWindowHint)) {
        const QMargins frame = windowHandle()->frameMargins();
        if (frame.isNull()) return;  // not framed yet
        frameLearnt_ = true;
        knownFrames()[frameKind()] = frame;
    }
}

void HostWidget::applyOwner()
{
    Window* w = ws().find(hwnd_);
    Window* o = w && w->owner ? ws().find(w->owner) : nullptr;
    QWidget* owner = o && o->top ? o->top->widget : nullptr;
    if (!owner) return;
    // The window manager reads the owner (the transient-for window) when the window is mapped, and
    // Qt hands it over only then: both native windows are made now, before the first show, or the
    // window is mapped as transient for Qt's hidden group leader and neither stays above its owner
    // nor hides with it. (Offscreen there is nothing to tell.)
    if (HostHasWindowManager()) {
        if (!windowHandle()) winId();
        if (!owner->windowHandle()) owner->winId();
    }
    if (windowHandle() && owner->windowHandle() && windowHandle()->transientParent() != owner->windowHandle())
        windowHandle()->setTransientParent(owner->windowHandle());
}

void HostWidget::activate()
{
    // Qt keeps an activation asked of a window not mapped yet until its map arrives and asks then, even
    // when the window has been hidden meanwhile, and takes its own request for the keyboard focus coming
    // in: keys typed into the window shown under it went to the hidden one (a progress window shown and
    // hidden before the X server had mapped it). The host asks itself once it is mapped and still wanted.
    if (HostHasWindowManager() && !testAttribute(Qt::WA_Mapped)) {
        activateWhenMapped_ = true;
        return;
    }
    activateWhenMapped_ = false;
    activateWindow();
}

bool HostWidget::event(QEvent* e)
{
    // Tab and Backtab belong to the window system's own dialog handling.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    const bool handled = QWidget::event(e);
    // The native window is made, or the title set, only now.
    if ((e->type() == QEvent::WinIdChange || e->type() == QEvent::WindowTitleChange) && windowTitle().isEmpty() &&
        internalWinId() && QGuiApplication::platformName() == QLatin1String("xcb"))
        keepTitleEmpty(static_cast<xcb_window_t>(internalWinId()));
    return handled;
}

void HostWidget::paintEvent(QPaintEvent* e)
{
    queueGeometry();  // a position held back until the window was shown counts now
    Window* w = ws().find(hwnd_);
    if (!w || !w->top) return;
    w->top->showPending = QRect();
    learnFrame();
    if (activateWhenMapped_ && testAttribute(Qt::WA_Mapped)) {
        activateWhenMapped_ = false;
        if (ws().active == hwnd_) activateWindow();
    }
    QPainter p(this);
    for (const QRect& r : e->region()) p.drawImage(r, w->top->framebuffer, r);
    QRect caret;
    QRegion clip;
    if (ws().caretShown(hwnd_, &caret, &clip)) {
        p.setClipRegion(clip & e->region());
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(caret, Qt::black);
    }
}

void HostWidget::queueMouse(int kind, QMouseEvent* e)
{
    Window* w = ws().find(hwnd_);
    if (!w) return;
    InputEvent ev;
    ev.kind = static_cast<InputEvent::Kind>(kind);
    ev.top = hwnd_;
    ev.screen = w->rect.topLeft() + e->pos();
    ev.button = buttonIndex(e->button());
    ev.modifiers = modifierBits(e->modifiers());
    if (kind != InputEvent::MouseMove && ev.button < 0) return;
    ws().queueInput(std::move(ev));
    e->accept();
}

void HostWidget::mousePressEvent(QMouseEvent* e) { queueMouse(InputEvent::ButtonDown, e); }
// Double clicks are recognised by the window system itself (per class, on its own clock).
void HostWidget::mouseDoubleClickEvent(QMouseEvent* e) { queueMouse(InputEvent::ButtonDown, e); }
void HostWidget::mouseReleaseEvent(QMouseEvent* e) { queueMouse(InputEvent::ButtonUp, e); }
void HostWidget::mouseMoveEvent(QMouseEvent* e) { queueMouse(InputEvent::MouseMove, e); }

void HostWidget::wheelEvent(QWheelEvent* e)
{
    Window* w = ws().find(hwnd_);
    if (!w) return;
    InputEvent ev;
    ev.kind = InputEvent::Wheel;
    ev.top = hwnd_;
    ev.screen = w->rect.topLeft() + e->position().toPoint();
    const QPoint d = e->angleDelta();
    ev.horizontal = d.y() == 0 && d.x() != 0;
    ev.wheelDelta = ev.horizontal ? d.x() : d.y();
    ev.modifiers = modifierBits(e->modifiers());
    ws().queueInput(std::move(ev));
    e->accept();
}

void HostWidget::queueKey(bool down, QKeyEvent* e)
{
    if (!hwnd_) return;
    InputEvent ev;
    ev.kind = down ? InputEvent::KeyDown : InputEvent::KeyUp;
    ev.top = hwnd_;
    ev.vk = VirtualKeyFromQt(e->key(), (e->modifiers() & Qt::KeypadModifier) != 0);
    if (ev.vk == 0 && e->text().isEmpty()) return;
    ev.autoRepeat = e->isAutoRepeat();
    ev.modifiers = modifierBits(e->modifiers());
    ev.extended = isExtendedKey(e->key());
    const QVector<uint> ucs = e->text().toUcs4();
    ev.text.assign(ucs.begin(), ucs.end());
    ws().queueInput(std::move(ev));
    e->accept();
}

void HostWidget::keyPressEvent(QKeyEvent* e) { queueKey(true, e); }
void HostWidget::keyReleaseEvent(QKeyEvent* e) { queueKey(false, e); }

void HostWidget::inputMethodEvent(QInputMethodEvent* e)
{
    if (!hwnd_ || e->commitString().isEmpty()) return;
    InputEvent ev;
    ev.kind = InputEvent::Text;
    ev.top = hwnd_;
    const QVector<uint> ucs = e->commitString().toUcs4();
    ev.text.assign(ucs.begin(), ucs.end());
    ws().queueInput(std::move(ev));
    e->accept();
}

QVariant HostWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled) return true;
    return QWidget::inputMethodQuery(query);
}

void HostWidget::leaveEvent(QEvent*)
{
    if (!hwnd_) return;
    InputEvent ev;
    ev.kind = InputEvent::Leave;
    ev.top = hwnd_;
    ws().queueInput(std::move(ev));
}

void HostWidget::closeEvent(QCloseEvent* e)
{
    // The window decides: the close request becomes WM_CLOSE and nothing else.
    e->ignore();
    if (!hwnd_) return;
    InputEvent ev;
    ev.kind = InputEvent::Close;
    ev.top = hwnd_;
    ws().queueInput(std::move(ev));
}

void HostWidget::hideEvent(QHideEvent* e)
{
    activateWhenMapped_ = false;
    QWidget::hideEvent(e);
}

void HostWidget::queueHostEvent(int kind)
{
    if (!hwnd_) return;
    InputEvent ev;
    ev.kind = static_cast<InputEvent::Kind>(kind);
    ev.top = hwnd_;
    ws().queueInput(std::move(ev));
}

void HostWidget::queueGeometry()
{
    // What the window system set itself is no news; what the host reports is agreed at once, so
    // the window system's next sync does not push an older rectangle back.
    if (syncing_ || !hwnd_ || geometry() == agreed_) return;
    // Until the window manager has framed and shown the window, where Qt sees it is a passing position
    // (0,0 inside the frame that is still being placed), not a move.
    if (HostHasWindowManager() && (!windowHandle() || !windowHandle()->isExposed()) && geometry().size() == agreed_.size()) return;
    agreed_ = geometry();
    queueHostEvent(InputEvent::HostGeometry);
}

// The window manager moved or resized the window.
void HostWidget::moveEvent(QMoveEvent*) { queueGeometry(); }
void HostWidget::resizeEvent(QResizeEvent*) { queueGeometry(); }

void HostWidget::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && hwnd_ && isActiveWindow()) {
        if (ws().activationAsked == hwnd_) ws().activationAsked = nullptr;  // the window manager caught up
        // A disabled window (the owner of a modal dialog or message box) the window manager activated hands
        // the activation on, also when the window system still holds it active.
        if (ws().active != hwnd_ || !IsWindowEnabled(hwnd_)) queueHostEvent(InputEvent::Activate);
        // The keyboard comes back: the modifier keys are as the keyboard has them now. The releases of
        // those the window manager took with a chord (Alt+Tab, Alt+F4) never came.
        if (HostHasWindowManager()) {
            InputEvent ev;
            ev.kind = InputEvent::Modifiers;
            ev.top = hwnd_;
            ev.modifiers = modifierBits(QGuiApplication::queryKeyboardModifiers());
            ws().queueInput(std::move(ev));
        }
    }
    // The window manager maximized, minimized or restored the window.
    if (e->type() == QEvent::WindowStateChange && !syncing_) queueHostEvent(InputEvent::HostState);
    QWidget::changeEvent(e);
}

UINT VirtualKeyFromQt(int key, bool keypad)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0) : static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: case Qt::Key_Super_L: return VK_LWIN;
    case Qt::Key_Super_R: return VK_RWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : static_cast<UINT>('8');
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Comma: case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    default: return 0;
    }
}

}  // namespace ui
