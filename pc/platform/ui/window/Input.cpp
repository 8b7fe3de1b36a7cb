// Raw input from the host turned into messages; hit testing, capture, focus, activation, the key
// state, mouse tracking and cursors.
#include "window/HostWidget.h"
#include "window/WindowSystem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <map>

struct HCURSOR__ {
    QCursor cursor;
    bool shared = false;  // standard and resource cursors live for the whole run
};

namespace ui {

namespace {

constexpr UINT kDoubleClickMs = 500;

// A window manager may iconify a dialog on its own, without its owner (openbox iconifies the owner
// with it; others need not): a disabled owner handing the activation to it would then be left taking
// no input with nothing on the screen to answer. The dialog comes back first (the window manager maps
// it again; Qt activates it once it is mapped).
void bringBackIconified(QWidget* host)
{
    if (host->windowState() & Qt::WindowMinimized) host->setWindowState(host->windowState() & ~Qt::WindowMinimized);
}

CursorResourceLoader cursorLoader = nullptr;

// Cursors that live for the whole run.
std::map<UINT, HCURSOR>& cursorResources()
{
    static auto* m = new std::map<UINT, HCURSOR>;
    return *m;
}

HCURSOR standardCursor(UINT id)
{
    static auto* cache = new std::map<UINT, HCURSOR>;
    auto it = cache->find(id);
    if (it != cache->end()) return it->second;
    Qt::CursorShape shape;
    switch (id) {
    case 32512: shape = Qt::ArrowCursor; break;
    case 32513: shape = Qt::IBeamCursor; break;
    case 32514: shape = Qt::WaitCursor; break;
    case 32515: shape = Qt::CrossCursor; break;
    case 32516: shape = Qt::UpArrowCursor; break;
    case 32642: shape = Qt::SizeFDiagCursor; break;
    case 32643: shape = Qt::SizeBDiagCursor; break;
    case 32644: shape = Qt::SizeHorCursor; break;
    case 32645: shape = Qt::SizeVerCursor; break;
    case 32646: shape = Qt::SizeAllCursor; break;
    case 32648: shape = Qt::ForbiddenCursor; break;
    case 32649: shape = Qt::PointingHandCursor; break;
    case 32650: shape = Qt::BusyCursor; break;
    case 32651: shape = Qt::WhatsThisCursor; break;
    default: return nullptr;
    }
    auto* c = new HCURSOR__{QCursor(shape), true};
    (*cache)[id] = c;
    return c;
}

void applyCursor(HCURSOR c)
{
    WindowSystem& s = ws();
    HWND where = s.capture ? s.capture : s.pointerTop;
    QWidget* w = HostWidgetOf(where);
    if (!w) return;
    if (c) w->setCursor(c->cursor);
    else w->setCursor(Qt::BlankCursor);
}

WPARAM mouseKeys()
{
    const BYTE* k = ws().keyState;
    WPARAM m = 0;
    if (k[VK_LBUTTON] & 0x80) m |= MK_LBUTTON;
    if (k[VK_RBUTTON] & 0x80) m |= MK_RBUTTON;
    if (k[VK_MBUTTON] & 0x80) m |= MK_MBUTTON;
    if (k[VK_XBUTTON1] & 0x80) m |= MK_XBUTTON1;
    if (k[VK_XBUTTON2] & 0x80) m |= MK_XBUTTON2;
    if (k[VK_SHIFT] & 0x80) m |= MK_SHIFT;
    if (k[VK_CONTROL] & 0x80) m |= MK_CONTROL;
    return m;
}

void setKey(BYTE* table, UINT vk, bool down, bool toggle)
{
    if (vk == 0 || vk > 255) return;
    if (down) {
        if (toggle) table[vk] ^= 1;
        table[vk] |= 0x80;
    } else {
        table[vk] &= static_cast<BYTE>(~0x80);
    }
    // The generic modifier keys stand for their left-hand keys as well.
    if (vk == VK_SHIFT) setKey(table, VK_LSHIFT, down, false);
    if (vk == VK_CONTROL) setKey(table, VK_LCONTROL, down, false);
    if (vk == VK_MENU) setKey(table, VK_LMENU, down, false);
}

// Sets the modifier keys in a key-state table to what the host told with an event. The key an event
// is about is left to the event itself (the host tells the modifiers held before it).
void followModifiers(BYTE* table, const InputEvent& ev)
{
    if (ev.modifiers < 0) return;
    constexpr struct {
        UINT vk;
        int bit;
    } kModifiers[] = {{VK_SHIFT, InputEvent::kShift}, {VK_CONTROL, InputEvent::kControl}, {VK_MENU, InputEvent::kAlt}};
    const bool keyEvent = ev.kind == InputEvent::KeyDown || ev.kind == InputEvent::KeyUp;
    for (const auto& m : kModifiers) {
        if (keyEvent && ev.vk == m.vk) continue;
        const bool held = (ev.modifiers & m.bit) != 0;
        if (((table[m.vk] & 0x80) != 0) != held) setKey(table, m.vk, held, false);
    }
}

constexpr UINT kButtonVk[5] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};
constexpr UINT kDownMsg[5] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_XBUTTONDOWN, WM_XBUTTONDOWN};
constexpr UINT kUpMsg[5] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, WM_XBUTTONUP, WM_XBUTTONUP};
constexpr UINT kDblMsg[5] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK, WM_XBUTTONDBLCLK, WM_XBUTTONDBLCLK};

LPARAM packPoint(QPoint p) { return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())); }

// Every window under the point, in the order hit testing asks them: within a window its children
// (topmost first, each with its own children first), then the window itself.
void collectUnder(Window* w, QPoint surfacePt, std::vector<HWND>& out)
{
    WindowSystem& s = ws();
    if (s.surfaceClient(w).contains(surfacePt)) {
        for (Window* c : w->children)
            if ((c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && s.surfaceRect(c).contains(surfacePt) &&
                (!c->windowRegion || c->windowRegion->contains(surfacePt - s.surfaceRect(c).topLeft())))
                collectUnder(c, surfacePt, out);
    }
    out.push_back(w->handle);
}

}  // namespace

bool WindowSystem::hasVisibleOwned(const Window* owner) const
{
    for (const Window* t : topLevels)
        if (t != owner && (t->style & WS_VISIBLE) && ownedBy(t, owner)) return true;
    return false;
}

HWND WindowSystem::hitTest(Window* top, QPoint screenPt, LRESULT* code)
{
    *code = HTNOWHERE;
    if (!top || !(top->style & WS_VISIBLE)) return nullptr;
    const QPoint p = screenPt - top->rect.topLeft();
    if (!surfaceRect(top).contains(p) || (top->windowRegion && !top->windowRegion->contains(p))) return nullptr;
    // The candidates are gathered first: a WM_NCHITTEST handler may change or destroy windows.
    std::vector<HWND> candidates;
    collectUnder(top, p, candidates);
    for (HWND h : candidates) {
        Window* w = find(h);
        if (!w) continue;
        const bool child = w->parent != nullptr;
        const LRESULT hit = SendMessage(h, WM_NCHITTEST, 0, packPoint(screenPt));
        if (!find(h) || (hit == HTTRANSPARENT && child)) continue;
        *code = hit;
        return h;
    }
    return nullptr;
}

void WindowSystem::queueInput(InputEvent ev)
{
    followModifiers(asyncKeyState, ev);
    switch (ev.kind) {
    case InputEvent::ButtonDown:
    case InputEvent::ButtonUp:
        if (ev.button >= 0 && ev.button < 5) setKey(asyncKeyState, kButtonVk[ev.button], ev.kind == InputEvent::ButtonDown, false);
        break;
    case InputEvent::KeyDown:
    case InputEvent::KeyUp:
        setKey(asyncKeyState, ev.vk, ev.kind == InputEvent::KeyDown, !ev.autoRepeat);
        break;
    default:
        break;
    }
    input.push_back(std::move(ev));
}

bool WindowSystem::takeHostReports()
{
    bool took = false;
    for (auto it = input.begin(); it != input.end();) {
        if (it->kind != InputEvent::Activate && it->kind != InputEvent::HostGeometry && it->kind != InputEvent::HostState) {
            ++it;
            continue;
        }
        const InputEvent ev = std::move(*it);
        it = input.erase(it);
        translateInput(ev);
        took = true;
        it = input.begin();  // taking one may have queued or taken others
    }
    return took;
}

bool WindowSystem::nextInput(MSG* msg, bool remove)
{
    while (readyInput.empty() && !input.empty()) {
        InputEvent ev = std::move(input.front());
        input.pop_front();
        translateInput(ev);
    }
    if (readyInput.empty()) return false;
    *msg = readyInput.front();
    if (remove) readyInput.pop_front();
    return true;
}

void WindowSystem::checkMouseLeave(QPoint)
{
    if (!trackWindow || !(trackFlags & TME_LEAVE)) return;
    if (!find(trackWindow)) {
        trackWindow = nullptr;
        trackFlags = 0;
        return;
    }
    if (underPointer == trackWindow && underPointerHit == HTCLIENT) return;
    post(trackWindow, WM_MOUSELEAVE, 0, 0);
    trackFlags &= ~TME_LEAVE;
    if (!trackFlags) trackWindow = nullptr;
}

void WindowSystem::checkHover(MSG*, bool* produced)
{
    if (!trackWindow || !(trackFlags & TME_HOVER) || now() < hoverStart + hoverTime) return;
    if (underPointer == trackWindow && underPointerHit == HTCLIENT) {
        POINT p{cursorPos.x(), cursorPos.y()};
        ScreenToClient(trackWindow, &p);
        post(trackWindow, WM_MOUSEHOVER, mouseKeys(), MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        *produced = true;
    }
    trackFlags &= ~TME_HOVER;
    if (!trackFlags) trackWindow = nullptr;
}

void WindowSystem::translateInput(const InputEvent& ev)
{
    followModifiers(keyState, ev);
    Window* top = find(ev.top);
    if (!top) return;
    const HWND topHandle = ev.top;
    MSG m;
    m.time = static_cast<DWORD>(now());

    switch (ev.kind) {
    case InputEvent::MouseMove:
    case InputEvent::ButtonDown:
    case InputEvent::ButtonUp:
    case InputEvent::Wheel: {
        cursorPos = ev.screen;
        pointerTop = topHandle;
        if (ev.kind == InputEvent::ButtonDown) activationAsked = nullptr;  // the user's click decides now
        m.pt = CPoint(ev.screen.x(), ev.screen.y());
        if (ev.kind == InputEvent::ButtonDown) setKey(keyState, kButtonVk[ev.button], true, false);
        if (ev.kind == InputEvent::ButtonUp) setKey(keyState, kButtonVk[ev.button], false, false);

        LRESULT hit = HTNOWHERE;
        const HWND under = hitTest(top, ev.screen, &hit);
        if (!find(topHandle)) return;
        underPointer = under;
        underPointerHit = hit;
        checkMouseLeave(ev.screen);
        if ((trackFlags & TME_HOVER) && !hoverRect.contains(ev.screen)) {
            hoverStart = now();
            hoverRect = QRect(ev.screen - QPoint(2, 2), QSize(4, 4));
        }

        if (ev.kind == InputEvent::Wheel) {
            // The window under the pointer (or the capture window) scrolls, whatever has the focus;
            // DefWindowProc hands an unhandled wheel on to the parent.
            const HWND target = capture ? capture : under;
            if (!target || !find(target) || !IsWindowEnabled(GetAncestor(target, GA_ROOT))) return;
            m.hwnd = target;
            m.message = ev.horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
            m.wParam = MAKEWPARAM(static_cast<WORD>(mouseKeys()), static_cast<WORD>(static_cast<SHORT>(ev.wheelDelta)));
            m.lParam = packPoint(ev.screen);
            readyInput.push_back(m);
            return;
        }

        HWND target = capture;
        if (target) {
            hit = HTCLIENT;
        } else {
            target = under;
            if (!target) return;
            // A disabled top-level window (the owner of a modal dialog) takes no input; a press on it
            // hands the activation (and the keyboard) back to the dialog or message box over it.
            const HWND root = GetAncestor(target, GA_ROOT);
            if (!IsWindowEnabled(root)) {
                if (Window* r = find(root); r && ev.kind == InputEvent::ButtonDown && (r->style & WS_VISIBLE)) handActivationOn(r);
                return;
            }
        }
        const int b = ev.button < 0 ? 0 : ev.button;
        UINT msgId = ev.kind == InputEvent::MouseMove ? WM_MOUSEMOVE : ev.kind == InputEvent::ButtonDown ? kDownMsg[b] : kUpMsg[b];

        if (ev.kind == InputEvent::ButtonDown && !capture) {
            const HWND root = GetAncestor(target, GA_ROOT);
            if (Window* r = find(root); r && active == root) {
                // A window manager that raises a window clicked (i3) puts it over the windows it owns,
                // which must stay above it.
                if (hasVisibleOwned(r)) raiseHosts(r, false);
                // The active window clicked while another program has the keyboard takes it back.
                if (r->top && r->top->widget && r->top->widget->isVisible() && !r->top->widget->isActiveWindow())
                    static_cast<HostWidget*>(r->top->widget)->activate();
            }
            if (active != root) {
                const LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msgId)));
                if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT && find(root)) setActive(root, true);
                if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return;
                if (!find(target)) return;
            }
        }
        if (!capture) {
            SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msgId)));
            if (!find(target)) return;
        }

        if (ev.kind == InputEvent::ButtonDown) {
            Window* tw = find(target);
            const bool dbl = (tw->cls->style & CS_DBLCLKS) && lastClickWindow == target && lastClickMessage == msgId &&
                             !lastClickWasDouble && m.time - lastClickTime <= kDoubleClickMs &&
                             std::abs(ev.screen.x() - lastClickPoint.x()) <= 2 && std::abs(ev.screen.y() - lastClickPoint.y()) <= 2;
            lastClickWindow = target;
            lastClickMessage = msgId;
            lastClickTime = m.time;
            lastClickPoint = ev.screen;
            lastClickWasDouble = dbl;
            if (dbl) msgId = kDblMsg[b];
        }
        m.hwnd = target;
        if (hit == HTCLIENT) {
            POINT p{ev.screen.x(), ev.screen.y()};
            ScreenToClient(target, &p);
            m.message = msgId;
            m.wParam = mouseKeys();
            if (b >= 3 && msgId != WM_MOUSEMOVE) m.wParam |= static_cast<WPARAM>(b == 3 ? XBUTTON1 : XBUTTON2) << 16;
            m.lParam = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
        } else {
            m.message = msgId - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
            if (msgId >= WM_XBUTTONDOWN) return;
            m.wParam = static_cast<WPARAM>(hit);
            m.lParam = packPoint(ev.screen);
        }
        readyInput.push_back(m);
        return;
    }
    case InputEvent::KeyDown:
    case InputEvent::KeyUp: {
        const bool down = ev.kind == InputEvent::KeyDown;
        const bool wasDown = (keyState[ev.vk & 0xFF] & 0x80) != 0;
        setKey(keyState, ev.vk, down, down && !ev.autoRepeat);
        HWND target = focus ? focus : active;
        if (!target || !find(target)) return;
        if (!IsWindowEnabled(GetAncestor(target, GA_ROOT))) return;
        const bool alt = (keyState[VK_MENU] & 0x80) != 0;
        const bool ctrl = (keyState[VK_CONTROL] & 0x80) != 0;
        const bool sys = (alt && !ctrl) || ev.vk == VK_F10 || ev.vk == VK_MENU;
        m.hwnd = target;
        m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        m.wParam = ev.vk;
        DWORD lp = 1;
        if (ev.extended) lp |= 1u << 24;
        if (alt) lp |= 1u << 29;
        if (down ? (wasDown || ev.autoRepeat) : true) lp |= 1u << 30;
        if (!down) lp |= 1u << 31;
        m.lParam = static_cast<LPARAM>(static_cast<LONG>(lp));
        m.pt = CPoint(cursorPos.x(), cursorPos.y());
        if (down && !ev.text.empty() && ev.text[0] >= 0x08 && ev.text[0] != 0x7F) m.lPrivate = ev.text[0];
        else if (down && !ev.text.empty() && ev.text[0] < 0x20 && ctrl) m.lPrivate = ev.text[0];
        if (ev.vk == 0) {
            // A key Qt knows only by its text: it still types.
            if (!down || ev.text.empty()) return;
            for (char32_t c : ev.text) {
                MSG ch = m;
                ch.message = WM_CHAR;
                ch.wParam = c;
                ch.lPrivate = 0;
                readyInput.push_back(ch);
            }
            return;
        }
        readyInput.push_back(m);
        return;
    }
    case InputEvent::Text: {
        HWND target = focus ? focus : active;
        if (!target || !find(target)) return;
        for (char32_t c : ev.text) {
            MSG ch;
            ch.hwnd = target;
            ch.message = WM_CHAR;
            ch.wParam = c;
            ch.lParam = 1;
            ch.time = m.time;
            ch.pt = CPoint(cursorPos.x(), cursorPos.y());
            readyInput.push_back(ch);
        }
        return;
    }
    case InputEvent::Leave:
        if (pointerTop == topHandle && !capture) {
            pointerTop = nullptr;
            underPointer = nullptr;
            underPointerHit = HTNOWHERE;
            checkMouseLeave({});
        }
        return;
    case InputEvent::Close:
        if (!(top->style & WS_DISABLED)) {
            m.hwnd = topHandle;
            m.message = WM_CLOSE;
            readyInput.push_back(m);
        }
        return;
    case InputEvent::Activate:
        // Only what the host still holds active by now counts: activations the window system asked
        // for itself may arrive late and out of date.
        // Windows that never take the activation (drop-down lists) stay out of it whatever the host says.
        // A host still reporting itself active while the window system's own choice has not reached the
        // window manager (a popup just opened over the main window) is out of date.
        if (const Window* asked = find(activationAsked); asked && asked != top && (asked->style & WS_VISIBLE) &&
            active == activationAsked && asked->top && asked->top->widget && !asked->top->widget->isActiveWindow())
            return;
        activationAsked = nullptr;
        if ((top->style & WS_VISIBLE) && !(top->exStyle & WS_EX_NOACTIVATE) && top->top && top->top->widget &&
            top->top->widget->isActiveWindow()) {
            handActivationOn(top);
        }
        return;
    case InputEvent::HostGeometry: {
        // The host's geometry as it is now: earlier reports still queued are out of date.
        QWidget* host = top->top ? top->top->widget : nullptr;
        if (!host) return;
        const QRect g = static_cast<HostWidget*>(host)->agreedGeometry();
        if (g == top->rect) return;
        // A window without a caption or sizing frame has nothing the user could move or size it by through
        // the window manager: where it stands is the program's to say. What the manager reports for it is its own
        // placement when the window is mapped, or a passing position while it takes the window into its
        // frame (a block window reported at 0,0 and then where it stood was left believed at 0,0);
        // the window goes back where the window system has it.
        if ((top->style & WS_CAPTION) != WS_CAPTION && !(top->style & (WS_THICKFRAME | WS_MINIMIZE | WS_MAXIMIZE))) {
            static_cast<HostWidget*>(host)->reassertGeometry();
            return;
        }
        SetWindowPos(topHandle, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    case InputEvent::HostState:
        HostStateChanged(topHandle);
        return;
    case InputEvent::Modifiers:
        return;  // followed above
    }
}

void WindowSystem::handActivationOn(Window* top)
{
    // A disabled window (the owner of a modal dialog) hands the activation to the topmost enabled
    // window it owns, which comes back on top.
    HWND take = top->handle;
    if (top->style & WS_DISABLED) {
        // A Qt dialog over it (a message box) takes the host's activation back.
        if (top->top && top->top->widget)
            for (QObject* c : top->top->widget->children())
                if (auto* dialog = qobject_cast<QWidget*>(c); dialog && dialog->isWindow() && dialog->isVisible()) {
                    bringBackIconified(dialog);
                    dialog->raise();
                    dialog->activateWindow();
                    return;
                }
        take = nullptr;
        for (Window* t : topLevels)
            if (ownedBy(t, top) && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED) && !(t->exStyle & WS_EX_NOACTIVATE)) {
                take = t->handle;
                break;
            }
    }
    Window* t = take ? find(take) : nullptr;
    if (t && t != top && t->top && t->top->widget) bringBackIconified(t->top->widget);
    if (t && active == take && t->top && t->top->widget) {
        // Already active for the window system: the host gets it back, on top.
        raiseHosts(t);
        t->top->widget->activateWindow();
    } else if (t) {
        setActive(take, false);
    }
}

void WindowSystem::setActive(HWND hwnd, bool byClick)
{
    if (active == hwnd || (hwnd && !find(hwnd))) return;
    const HWND old = active;
    active = hwnd;
    if (old && find(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
    }
    if (active != hwnd) return;
    if (!hwnd) {
        if (focus) SetFocus(nullptr);
        return;
    }
    Window* w = find(hwnd);
    if (!w) return;
    // The active window comes to the top of its band (top-most or not).
    auto first = std::find_if(topLevels.begin(), topLevels.end(),
                              [&](Window* t) { return (t->exStyle & WS_EX_TOPMOST) == (w->exStyle & WS_EX_TOPMOST); });
    if (first != topLevels.end() && *first != w) {
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        w = find(hwnd);
        if (!w || active != hwnd) return;
    }
    if (w->top && w->top->widget && w->top->widget->isVisible()) {
        raiseHosts(w);
        static_cast<HostWidget*>(w->top->widget)->activate();
        activationAsked = w->top->widget->isActiveWindow() ? nullptr : hwnd;
    }
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(byClick ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
}

HWND WindowSystem::nextActive(HWND leaving) const
{
    const Window* w = find(leaving);
    if (w && w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner) && !IsIconic(w->owner)) return w->owner;
    for (const Window* t : topLevels) {
        if (t->handle == leaving || t->destroying || !(t->style & WS_VISIBLE) || (t->style & (WS_DISABLED | WS_MINIMIZE)) ||
            (t->exStyle & WS_EX_NOACTIVATE) || t->hiddenWithOwner)
            continue;
        return t->handle;
    }
    return nullptr;
}

void WindowSystem::windowGone(Window* w)
{
    if (!w) return;
    const HWND h = w->handle;
    if (focus == h) focus = nullptr;
    if (capture == h) capture = nullptr;
    if (active == h) active = nullptr;
    if (activationAsked == h) activationAsked = nullptr;
    if (trackWindow == h) { trackWindow = nullptr; trackFlags = 0; }
    if (lastClickWindow == h) lastClickWindow = nullptr;
    if (underPointer == h) underPointer = nullptr;
    if (pointerTop == h) pointerTop = nullptr;
    if (caret.hwnd == h) {
        const UINT blink = caret.blinkMs;
        caret = Caret{};
        caret.blinkMs = blink;
    }
    readyInput.erase(std::remove_if(readyInput.begin(), readyInput.end(), [&](const MSG& m) { return m.hwnd == h; }), readyInput.end());
}

void RegisterCursorResource(UINT id, const QImage& image, QPoint hotSpot)
{
    auto& m = cursorResources();
    auto it = m.find(id);
    if (it != m.end()) delete it->second;
    m[id] = new HCURSOR__{QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y()), true};
}

void SetCursorResourceLoader(CursorResourceLoader loader) { cursorLoader = loader; }

int CursorShape(HCURSOR cursor) { return cursor ? static_cast<int>(cursor->cursor.shape()) : -1; }

}  // namespace ui

using namespace ui;

HWND WindowFromPoint(POINT screenPoint)
{
    WindowSystem& s = ws();
    const QPoint p(screenPoint.x, screenPoint.y);
    std::vector<HWND> tops;
    for (Window* t : s.topLevels) tops.push_back(t->handle);
    for (HWND h : tops) {
        Window* t = s.find(h);
        if (!t || !(t->style & WS_VISIBLE) || !t->rect.contains(p)) continue;
        LRESULT code = HTNOWHERE;
        if (HWND hit = s.hitTest(t, p, &code)) return hit;
    }
    return nullptr;
}

HWND SetFocus(HWND hwnd)
{
    WindowSystem& s = ws();
    if (hwnd && !s.find(hwnd)) return nullptr;
    const HWND old = s.focus;
    if (hwnd == old) return old;
    if (hwnd) {
        const HWND root = GetAncestor(hwnd, GA_ROOT);
        if (s.active != root) {
            s.setActive(root, false);
            if (!s.find(hwnd)) return nullptr;
            if (s.focus == hwnd) return old;
        }
    }
    const HWND before = s.focus;
    s.focus = hwnd;
    if (before && s.find(before)) SendMessage(before, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (s.focus != hwnd || !hwnd) return old;
    if (!s.find(hwnd)) return old;
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(before), 0);
    return old;
}

HWND GetFocus() { return ws().focus; }

HWND SetCapture(HWND hwnd)
{
    WindowSystem& s = ws();
    if (!s.find(hwnd)) return nullptr;
    const HWND old = s.capture;
    if (old == hwnd) return old;
    s.capture = hwnd;
    if (old && s.find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    if (QWidget* w = HostWidgetOf(hwnd); w && w->isVisible() && HostHasWindowManager()) w->grabMouse();
    return old;
}

BOOL ReleaseCapture()
{
    WindowSystem& s = ws();
    const HWND old = s.capture;
    if (!old) return TRUE;
    s.capture = nullptr;
    if (QWidget* w = HostWidgetOf(old); w && QWidget::mouseGrabber() == w) w->releaseMouse();
    if (s.find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return ws().capture; }

HWND SetActiveWindow(HWND hwnd)
{
    WindowSystem& s = ws();
    const HWND old = s.active;
    if (hwnd && !s.find(hwnd)) return nullptr;
    s.setActive(hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr, false);
    return old;
}

HWND GetActiveWindow() { return ws().active; }
HWND GetForegroundWindow() { return ws().active; }
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != nullptr || GetActiveWindow() == hwnd; }

SHORT GetKeyState(int vk)
{
    if (vk < 0 || vk > 255) return 0;
    const BYTE k = ws().keyState[vk];
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 1));
}

SHORT GetAsyncKeyState(int vk)
{
    if (vk < 0 || vk > 255) return 0;
    return static_cast<SHORT>((ws().asyncKeyState[vk] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state)
{
    if (!state) return FALSE;
    std::copy(std::begin(ws().keyState), std::end(ws().keyState), state);
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point) return FALSE;
    point->x = ws().cursorPos.x();
    point->y = ws().cursorPos.y();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    ws().cursorPos = QPoint(x, y);
    QCursor::setPos(x, y);
    return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme)
{
    WindowSystem& s = ws();
    if (!tme) return FALSE;
    if (tme->dwFlags & TME_QUERY) {
        tme->hwndTrack = s.trackWindow;
        tme->dwFlags = s.trackFlags;
        tme->dwHoverTime = s.hoverTime;
        return TRUE;
    }
    if (tme->dwFlags & TME_CANCEL) {
        if (s.trackWindow == tme->hwndTrack) {
            s.trackFlags &= ~(tme->dwFlags & (TME_HOVER | TME_LEAVE));
            if (!s.trackFlags) s.trackWindow = nullptr;
        }
        return TRUE;
    }
    if (!s.find(tme->hwndTrack)) return FALSE;
    if (s.trackWindow != tme->hwndTrack) {
        s.trackWindow = tme->hwndTrack;
        s.trackFlags = 0;
    }
    s.trackFlags |= tme->dwFlags & (TME_HOVER | TME_LEAVE);
    if (tme->dwFlags & TME_HOVER) {
        s.hoverTime = tme->dwHoverTime == HOVER_DEFAULT ? 400 : tme->dwHoverTime;
        s.hoverStart = s.now();
        s.hoverRect = QRect(s.cursorPos - QPoint(2, 2), QSize(4, 4));
    }
    // A pointer that is already elsewhere leaves at once.
    if (tme->dwFlags & TME_LEAVE) s.checkMouseLeave(s.cursorPos);
    return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name)
{
    if (!IS_INTRESOURCE(name)) return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    if (instance) {
        auto& m = cursorResources();
        auto it = m.find(id);
        if (it != m.end()) return it->second;
        QImage image;
        QPoint hotSpot;
        if (!cursorLoader || !cursorLoader(id, &image, &hotSpot) || image.isNull()) return nullptr;
        RegisterCursorResource(id, image, hotSpot);
        return m[id];
    }
    return standardCursor(id);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    WindowSystem& s = ws();
    const HCURSOR old = s.cursor;
    s.cursor = cursor;
    applyCursor(cursor);
    return old;
}

HCURSOR GetCursor() { return ws().cursor; }

HCURSOR CopyCursor(HCURSOR cursor)
{
    if (!cursor) return nullptr;
    return new HCURSOR__{cursor->cursor, false};
}

BOOL DestroyCursor(HCURSOR cursor)
{
    if (!cursor || cursor->shared) return FALSE;
    if (ws().cursor == cursor) ws().cursor = nullptr;
    delete cursor;
    return TRUE;
}
