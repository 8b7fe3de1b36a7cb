// Window classes, the window tree, geometry, styles, showing and enabling.
#include "window/HostWidget.h"
#include "window/WindowSystem.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace ui {

namespace {

WindowClass* findClass(LPCTSTR name)
{
    if (!name) return nullptr;
    for (auto& c : ws().classes)
        if (strcasecmp(c->name.c_str(), name) == 0) return c.get();
    return nullptr;
}

constexpr int kCaption = 19;   // SM_CYCAPTION at 96 DPI
constexpr int kFixedFrame = 3;
constexpr int kSizeFrame = 4;
constexpr int kScrollBar = 17;

bool hostDecorated(const Window* w) { return !w->parent && (w->style & WS_CAPTION) == WS_CAPTION; }

void sendSizeAndMove(Window* w)
{
    HWND h = w->handle;
    const QRect client = ws().clientRectLocal(w);
    WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    const QPoint origin = w->rect.topLeft() + client.topLeft();
    SendMessage(h, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
    if (!IsWindow(h)) return;
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x()), static_cast<WORD>(origin.y())));
}

// Owned windows stay above their owner: a window placed below its owner goes just above it, and the
// windows a window owns (not top-most ones of an owner that is not) follow it to just above it, in
// their order.
void keepOwnedAbove(Window* w)
{
    WindowSystem& s = ws();
    auto& list = s.topLevels;
    if (Window* o = w->owner ? s.find(w->owner) : nullptr) {
        const auto at = std::find(list.begin(), list.end(), w);
        const auto ownerAt = std::find(list.begin(), list.end(), o);
        if (ownerAt != list.end() && ownerAt < at) {
            list.erase(at);
            list.insert(std::find(list.begin(), list.end(), o), w);
        }
    }
    std::vector<Window*> owned;
    for (Window* t : list)
        if (t != w && s.ownedBy(t, w) && ((w->exStyle & WS_EX_TOPMOST) || !(t->exStyle & WS_EX_TOPMOST))) owned.push_back(t);
    if (owned.empty()) return;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](Window* t) { return std::find(owned.begin(), owned.end(), t) != owned.end(); }),
               list.end());
    list.insert(std::find(list.begin(), list.end(), w), owned.begin(), owned.end());
}

void linkChild(Window* parent, Window* w, HWND after)
{
    auto& list = parent ? parent->children : ws().topLevels;
    if (parent) parent->scanGen = 0;  // the paint search's place in the list
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    if (!parent) {
        // Top-most windows stay above the others.
        auto it = list.begin();
        if (!(w->exStyle & WS_EX_TOPMOST))
            while (it != list.end() && ((*it)->exStyle & WS_EX_TOPMOST)) ++it;
        if (after == HWND_BOTTOM) {
            it = list.end();
        } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
            auto a = std::find_if(list.begin(), list.end(), [&](Window* x) { return x->handle == after; });
            if (a != list.end()) it = a + 1;
        }
        list.insert(it, w);
        keepOwnedAbove(w);
        return;
    }
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        list.insert(list.begin(), w);
    } else if (after == HWND_BOTTOM) {
        list.push_back(w);
    } else {
        auto a = std::find_if(list.begin(), list.end(), [&](Window* x) { return x->handle == after; });
        list.insert(a == list.end() ? list.end() : a + 1, w);
    }
}

void unlink(Window* w)
{
    auto& list = w->parent ? w->parent->children : ws().topLevels;
    if (w->parent) w->parent->scanGen = 0;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

void collectSubtree(Window* w, std::vector<HWND>& out)
{
    out.push_back(w->handle);
    for (Window* c : w->children) collectSubtree(c, out);
}

bool inSubtree(Window* root, HWND h)
{
    for (Window* w = ws().find(h); w; w = w->parent)
        if (w == root) return true;
    return false;
}

void destroyMessages(HWND h)
{
    Window* w = ws().find(h);
    if (!w) return;
    SendMessage(h, WM_DESTROY, 0, 0);
    w = ws().find(h);
    if (!w) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) destroyMessages(k);
    if (ws().find(h)) SendMessage(h, WM_NCDESTROY, 0, 0);
}

}  // namespace

// ---- geometry -----------------------------------------------------------------------------------

QMargins WindowSystem::insets(const Window* w) const
{
    int l = 0, t = 0, r = 0, b = 0;
    if (!hostDecorated(w)) {
        int frame = 0;
        if (w->style & WS_THICKFRAME) frame = kSizeFrame;
        else if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) frame = kFixedFrame;
        else if (w->style & WS_BORDER) frame = 1;
        l = t = r = b = frame;
        if ((w->style & WS_CAPTION) == WS_CAPTION) t += kCaption;
    }
    int edge = 0;
    if (w->exStyle & WS_EX_CLIENTEDGE) edge += 2;
    if (w->exStyle & WS_EX_STATICEDGE) edge += 1;
    l += edge; t += edge; r += edge; b += edge;
    if (w->style & WS_VSCROLL) r += kScrollBar;
    if (w->style & WS_HSCROLL) b += kScrollBar;
    return {l, t, r, b};
}

QRect WindowSystem::clientRectLocal(const Window* w) const
{
    const QMargins m = insets(w);
    QRect r(0, 0, w->rect.width(), w->rect.height());
    r = r.marginsRemoved(m);
    if (r.width() < 0) r.setWidth(0);
    if (r.height() < 0) r.setHeight(0);
    return r;
}

void WindowSystem::refreshCache(Window* w)
{
    if (w->cacheGen == geometryGen) return;
    if (!w->parent) {
        w->surfaceRect = QRect(0, 0, w->rect.width(), w->rect.height());
    } else {
        const QRect pc = surfaceClient(w->parent);
        w->surfaceRect = w->rect.translated(pc.topLeft());
    }
    w->surfaceClient = clientRectLocal(w).translated(w->surfaceRect.topLeft());
    w->clipValid = false;
    w->cacheGen = geometryGen;
}

QPoint WindowSystem::surfaceOrigin(Window* w) const
{
    Window* t = topOf(w);
    return t ? t->rect.topLeft() : QPoint();
}

bool WindowSystem::visible(const Window* w) const
{
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

QRegion WindowSystem::clipArea(Window* w)
{
    refreshCache(w);
    if (w->clipValid) return w->clipArea;
    QRegion r;
    if (!w->parent) {
        r = QRegion(w->surfaceRect);
        if (w->windowRegion) r &= *w->windowRegion;
    } else {
        r = clipArea(w->parent) & surfaceClient(w->parent) & w->surfaceRect;
        if (w->windowRegion) r &= w->windowRegion->translated(w->surfaceRect.topLeft());
        if (w->style & WS_CLIPSIBLINGS) {
            for (Window* s : w->parent->children) {
                if (s == w) break;
                if ((s->style & WS_VISIBLE) && surfaceRect(s).intersects(w->surfaceRect)) r -= s->surfaceRect;
            }
        }
    }
    w->clipArea = r;
    w->clipBounds = r.boundingRect();
    w->clipOneRect = r.rectCount() <= 1;
    w->clipValid = true;
    return r;
}

bool WindowSystem::clipAreaRect(Window* w, QRect* rect)
{
    refreshCache(w);
    if (!w->clipValid) clipArea(w);
    *rect = w->clipBounds;
    return w->clipOneRect;
}

QRegion WindowSystem::visibleRegion(Window* w, bool client)
{
    if (!visible(w)) return {};
    QRegion r = clipArea(w);
    if (client) r &= surfaceClient(w);
    if (w->style & WS_CLIPCHILDREN)
        for (Window* c : w->children)
            if (c->style & WS_VISIBLE) r -= surfaceRect(c);
    return r;
}

BOOL SetWindowRegion(HWND hwnd, std::optional<QRegion> region, BOOL redraw)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w) return FALSE;
    const QRegion before = s.visible(w) ? s.clipArea(w) : QRegion();
    w->windowRegion = std::move(region);
    s.touchGeometry();
    if (w->top && w->top->widget) w->top->widget->syncFromWindow();
    if (redraw && s.visible(w)) {
        if (w->parent) s.invalidate(w->parent, before - s.clipArea(w), true, true, false);
        s.invalidate(w, s.surfaceRect(w), true, true, true);
    }
    return TRUE;
}

std::optional<QRegion> GetWindowRegion(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    return w ? w->windowRegion : std::nullopt;
}

// ---- stacking of the hosts --------------------------------------------------------------------------

bool WindowSystem::ownedBy(const Window* t, const Window* owner) const
{
    for (int depth = 0; t && t->owner && depth < 64; ++depth) {
        const Window* o = find(t->owner);
        if (o == owner) return true;
        t = o;
    }
    return false;
}

namespace {

void raiseOne(Window* t)
{
    QWidget* host = t->top ? t->top->widget : nullptr;
    if (!host || !host->isVisible()) return;
    host->raise();
    // Qt's own dialogs over this window (a message box, a file dialog) are Qt children of the host.
    for (QObject* c : host->children())
        if (auto* dialog = qobject_cast<QWidget*>(c); dialog && dialog->isWindow() && dialog->isVisible()) dialog->raise();
}

}  // namespace

void WindowSystem::raiseHosts(Window* w, bool itself)
{
    // Offscreen there is no stacking to follow.
    if (!HostHasWindowManager()) return;
    const auto at = std::find(topLevels.begin(), topLevels.end(), w);
    if (at == topLevels.end()) return;
    // Raising the host alone would put it over the windows it owns (and, without a window manager,
    // over the top-most ones): those are raised again after it, bottom to top.
    std::vector<Window*> above;
    for (auto it = topLevels.begin(); it != at; ++it)
        if (ownedBy(*it, w) || ((*it)->exStyle & WS_EX_TOPMOST)) above.push_back(*it);
    if (itself) raiseOne(w);
    for (auto it = above.rbegin(); it != above.rend(); ++it) raiseOne(*it);
}

void WindowSystem::hideOwned(Window* owner)
{
    // All are marked first, so that none of them takes the activation from another that hides.
    std::vector<HWND> owned;
    for (Window* t : topLevels)
        if (t->owner == owner->handle && (t->style & WS_VISIBLE)) {
            t->hiddenWithOwner = true;
            owned.push_back(t->handle);
        }
    for (HWND h : owned) {
        SendMessage(h, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
        Window* t = find(h);
        if (!t || !(t->style & WS_VISIBLE) || !t->hiddenWithOwner) continue;
        SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void WindowSystem::showOwned(Window* owner)
{
    std::vector<HWND> owned;
    // Bottom to top, so that the hosts come back in their order.
    for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it)
        if ((*it)->owner == owner->handle && (*it)->hiddenWithOwner) owned.push_back((*it)->handle);
    for (HWND h : owned) {
        Window* t = find(h);
        if (!t || !t->hiddenWithOwner) continue;
        t->hiddenWithOwner = false;
        SendMessage(h, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
        if (find(h)) SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---- classes ----------------------------------------------------------------------------------

}  // namespace ui

using namespace ui;

WORD RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || findClass(wc->lpszClassName)) return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->wndExtra = std::max(0, wc->cbWndExtra);
    c->classExtra.assign(static_cast<std::size_t>(std::max(0, wc->cbClsExtra)), 0);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    ws().classes.push_back(std::move(c));
    return static_cast<WORD>(0xC000 + ws().classes.size());
}

BOOL UnregisterClass(LPCTSTR className, HINSTANCE)
{
    WindowClass* c = findClass(className);
    if (!c) return FALSE;
    for (auto& [h, w] : ws().windows)
        if (w->cls == c) return FALSE;
    auto& v = ws().classes;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCTSTR className, WNDCLASS* wc)
{
    WindowClass* c = findClass(className);
    if (!c || !wc) return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = static_cast<int>(c->classExtra.size());
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPTSTR buffer, int size)
{
    Window* w = ws().find(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    const int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
    std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    Window* w = ws().find(hwnd);
    if (!w) return 0;
    WindowClass* c = w->cls;
    switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE: return c->style;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(ULONG_PTR) <= c->classExtra.size()) {
            ULONG_PTR v;
            std::memcpy(&v, c->classExtra.data() + index, sizeof v);
            return v;
        }
        return 0;
    }
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = ws().find(hwnd);
    if (!w) return 0;
    WindowClass* c = w->cls;
    const ULONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index) {
    case GCLP_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c->icon = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->style = static_cast<UINT>(value); break;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(ULONG_PTR) <= c->classExtra.size())
            std::memcpy(c->classExtra.data() + index, &value, sizeof value);
        else
            return 0;
    }
    return old;
}

// ---- creation and destruction ------------------------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parentHandle, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    WindowSystem& s = ws();
    WindowClass* cls = findClass(className);
    if (!cls) return nullptr;
    Window* parent = nullptr;
    HWND owner = nullptr;
    if (style & WS_CHILD) {
        parent = s.find(parentHandle);
        if (!parent) return nullptr;
    } else if (parentHandle) {
        Window* o = s.find(parentHandle);
        if (!o) return nullptr;
        owner = s.topOf(o)->handle;
    }
    if (!parent) {
        const QRect work = s.workArea;
        if (x == CW_USEDEFAULT) { x = work.left() + 26 * static_cast<int>(s.topLevels.size() % 8); y = work.top() + 26 * static_cast<int>(s.topLevels.size() % 8); }
        if (width == CW_USEDEFAULT) { width = work.width() * 3 / 4; height = work.height() * 3 / 4; }
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    width = std::max(0, width);
    height = std::max(0, height);

    auto rec = std::make_unique<Window>();
    Window* w = rec.get();
    s.nextHandle += 4;
    w->handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(s.nextHandle));
    w->cls = cls;
    w->proc = cls->proc;
    w->parent = parent;
    w->owner = owner;
    w->creationSeq = s.nextCreationSeq++;
    w->id = parent ? static_cast<UINT>(reinterpret_cast<std::uintptr_t>(menuOrId)) : 0;
    const bool wantVisible = (style & WS_VISIBLE) != 0;
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->rect = QRect(x, y, width, height);
    w->restoreRect = w->rect;
    w->instance = instance;
    w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    const HWND h = w->handle;
    s.windows.emplace(h, std::move(rec));
    {
        std::lock_guard lock(s.queueMutex);
        s.liveHandles[h] = true;
    }
    // Children go below their siblings (creation order is tab order); top-level windows on top.
    linkChild(parent, w, parent ? HWND_BOTTOM : HWND_TOP);
    if (!parent) {
        w->top = std::make_unique<TopLevel>();
        w->top->framebuffer = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
        w->top->framebuffer.fill(Qt::white);
        w->top->widget = new HostWidget(h);
        w->top->widget->syncFromWindow();
    }
    s.touchGeometry();
    if (s.creationHook) s.creationHook(h);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parentHandle;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(h);
        return nullptr;
    }
    if (Window* again = s.find(h)) again->created = true;
    if (!IsWindow(h) || SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (Window* again = s.find(h)) sendSizeAndMove(again);
    if (!IsWindow(h)) return nullptr;
    if (wantVisible) ShowWindow(h, SW_SHOW);
    return IsWindow(h) ? h : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w || w->destroying) return FALSE;

    // Owned windows go first.
    std::vector<HWND> owned;
    for (Window* t : s.topLevels)
        if (t->owner == hwnd) owned.push_back(t->handle);
    for (HWND o : owned) DestroyWindow(o);
    w = s.find(hwnd);
    if (!w || w->destroying) return FALSE;

    std::vector<HWND> subtree;
    collectSubtree(w, subtree);
    for (HWND h : subtree) s.find(h)->destroying = true;

    if (w->style & WS_VISIBLE) {
        if (w->parent && s.visible(w->parent)) s.invalidate(w->parent, s.clipArea(w), true, true, false);
        w->style &= ~WS_VISIBLE;
        s.touchGeometry();
        if (w->top && w->top->widget) w->top->widget->hide();
    }
    // Every notice below may run application code that destroys more windows: look the window up again.
    if (s.capture && inSubtree(w, s.capture)) ReleaseCapture();
    w = s.find(hwnd);
    if (!w) return TRUE;
    if (s.focus && inSubtree(w, s.focus)) {
        const HWND old = s.focus;
        const HWND parent = w->parent ? w->parent->handle : nullptr;
        s.focus = nullptr;
        SendMessage(old, WM_KILLFOCUS, 0, 0);
        Window* p = s.find(parent);
        if (p && !p->destroying) SetFocus(parent);
    }
    w = s.find(hwnd);
    if (w && s.active == hwnd) {
        s.active = nullptr;
        SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0);
        SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
        w = s.find(hwnd);
        if (!w) return TRUE;
        if (const HWND next = s.nextActive(hwnd)) SetActiveWindow(next);
    }

    destroyMessages(hwnd);

    w = s.find(hwnd);
    if (!w) return TRUE;
    subtree.clear();
    collectSubtree(w, subtree);
    for (HWND h : subtree) {
        Window* x = s.find(h);
        s.removeTimers(h);
        s.windowGone(x);
    }
    unlink(w);
    if (w->top && w->top->widget) {
        w->top->widget->detachWindow();
        w->top->widget->hide();
        w->top->widget->deleteLater();
        w->top->widget = nullptr;
    }
    if (w->top && w->top->painter.isActive()) w->top->painter.end();
    {
        std::lock_guard lock(s.queueMutex);
        for (HWND h : subtree) s.liveHandles.erase(h);
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        s.forget(*it);
        s.windows.erase(*it);
    }
    s.touchGeometry();
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    if (!hwnd) return FALSE;
    WindowSystem& s = ws();
    if (s.onUiThread()) return s.find(hwnd) != nullptr;
    std::lock_guard lock(s.queueMutex);
    return s.liveHandles.count(hwnd) ? TRUE : FALSE;
}

// ---- relations ------------------------------------------------------------------------------------

HWND GetParent(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    if (!w) return nullptr;
    if (w->isChild()) return w->parent->handle;
    return w->owner;
}

HWND SetParent(HWND child, HWND newParent)
{
    WindowSystem& s = ws();
    Window* w = s.find(child);
    Window* p = s.find(newParent);
    if (!w || !p || !w->parent || w == p || IsChild(child, newParent)) return nullptr;
    const HWND old = w->parent->handle;
    if (w->style & WS_VISIBLE) s.invalidate(w->parent, s.clipArea(w), true, true, false);
    unlink(w);
    w->parent = p;
    linkChild(p, w, HWND_TOP);
    s.touchGeometry();
    if (w->style & WS_VISIBLE) s.invalidate(w, s.surfaceRect(w), true, true, true);
    return old;
}

HWND GetWindow(HWND hwnd, UINT cmd)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_OWNER) return w->parent ? nullptr : w->owner;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
    const auto& list = w->parent ? w->parent->children : s.topLevels;
    auto it = std::find(list.begin(), list.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST: return list.front()->handle;
    case GW_HWNDLAST: return list.back()->handle;
    case GW_HWNDNEXT: return (it != list.end() && it + 1 != list.end()) ? (*(it + 1))->handle : nullptr;
    case GW_HWNDPREV: return (it != list.end() && it != list.begin()) ? (*(it - 1))->handle : nullptr;
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    if (!hwnd) return ws().topLevels.empty() ? nullptr : ws().topLevels.front()->handle;
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetDesktopWindow() { return nullptr; }

HWND GetAncestor(HWND hwnd, UINT flags)
{
    Window* w = ws().find(hwnd);
    if (!w) return nullptr;
    switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT: return ws().topOf(w)->handle;
    case GA_ROOTOWNER: {
        Window* t = ws().topOf(w);
        while (t->owner) {
            Window* o = ws().find(t->owner);
            if (!o) break;
            t = ws().topOf(o);
        }
        return t->handle;
    }
    default: return nullptr;
    }
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* w = ws().find(hwnd);
    if (!w) return FALSE;
    for (Window* p = w->isChild() ? w->parent : nullptr; p; p = p->isChild() ? p->parent : nullptr)
        if (p->handle == parent) return TRUE;
    return FALSE;
}

HWND GetDlgItem(HWND parent, int id)
{
    Window* p = ws().find(parent);
    if (!p) return nullptr;
    Window* best = nullptr;
    for (Window* c : p->children)
        if (c->id == static_cast<UINT>(id) && (!best || c->creationSeq < best->creationSeq)) best = c;
    return best ? best->handle : nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    Window* p = ws().find(parent);
    if (!p || !proc) return FALSE;
    std::vector<HWND> all;
    for (Window* c : p->children) collectSubtree(c, all);
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

// ---- window data ------------------------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    Window* w = ws().find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : w->owner);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
            LONG_PTR v;
            std::memcpy(&v, w->extra.data() + index, sizeof v);
            return v;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w) return 0;
    const LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
        if (!w->parent) {
            Window* o = s.find(reinterpret_cast<HWND>(value));
            w->owner = o ? s.topOf(o)->handle : nullptr;
        }
        break;
    case GWLP_ID: w->id = static_cast<UINT>(value); break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        STYLESTRUCT ss;
        ss.styleOld = static_cast<DWORD>(old);
        ss.styleNew = static_cast<DWORD>(value);
        const WPARAM which = static_cast<WPARAM>(static_cast<LONG_PTR>(index));
        SendMessage(hwnd, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
        w = s.find(hwnd);
        if (!w) return 0;
        if (index == GWL_STYLE) {
            // Visibility and the child bit are not changed this way, as on the system this mimics.
            const DWORD keep = WS_VISIBLE | WS_CHILD;
            w->style = (ss.styleNew & ~keep) | (w->style & keep);
        } else {
            w->exStyle = ss.styleNew;
        }
        s.touchGeometry();
        SendMessage(hwnd, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
        break;
    }
    case GWLP_USERDATA: w->userData = value; break;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size())
            std::memcpy(w->extra.data() + index, &value, sizeof value);
        else
            return 0;
    }
    return old;
}

namespace {

// Property names fold case in ASCII only, whatever the locale the host set.
constexpr char foldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Atom names (MAKEINTATOM) and strings both key a property; strings compare case-blind.
std::string propKey(LPCTSTR name)
{
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    std::string k = name;
    for (char& c : k) c = foldCase(c);
    return k;
}

// Whether name keys the property stored under key, without making a key of it (GetProp comes with
// every message a subclassed window takes).
bool isPropKey(const std::string& key, LPCTSTR name)
{
    if (IS_INTRESOURCE(name)) return key == propKey(name);
    std::size_t i = 0;
    for (; name[i]; ++i)
        if (i == key.size() || key[i] != foldCase(name[i])) return false;
    return i == key.size();
}

}  // namespace

BOOL SetProp(HWND hwnd, LPCTSTR name, HANDLE data)
{
    Window* w = ws().find(hwnd);
    if (!w || !name) return FALSE;
    const std::string key = propKey(name);
    for (auto& [k, v] : w->props)
        if (k == key) {
            v = data;
            return TRUE;
        }
    w->props.emplace_back(key, data);
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCTSTR name)
{
    Window* w = ws().find(hwnd);
    if (!w || !name) return nullptr;
    for (auto& [k, v] : w->props)
        if (isPropKey(k, name)) return v;
    return nullptr;
}

HANDLE RemoveProp(HWND hwnd, LPCTSTR name)
{
    Window* w = ws().find(hwnd);
    if (!w || !name) return nullptr;
    const std::string key = propKey(name);
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (it->first == key) {
            HANDLE v = it->second;
            w->props.erase(it);
            return v;
        }
    return nullptr;
}

BOOL SetWindowText(HWND hwnd, LPCTSTR text)
{
    if (!IsWindow(hwnd)) return FALSE;
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    if (!IsWindow(hwnd)) return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    if (!IsWindow(hwnd)) return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- showing and enabling ---------------------------------------------------------------------------

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    return w && ws().visible(w);
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL ShowWindow(HWND hwnd, int cmd)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w) return FALSE;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (cmd == SW_HIDE) {
        if (!wasVisible) return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }

    QRect target = w->rect;
    DWORD newStyle = w->style;
    bool sizeChange = false;
    const auto maximizedRect = [&] {
        if (!w->parent) return s.workArea;
        const QRect pc = s.clientRectLocal(w->parent);
        return QRect(0, 0, pc.width(), pc.height());
    };
    const bool restoring = (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) && (w->style & (WS_MAXIMIZE | WS_MINIMIZE));
    if (cmd == SW_MAXIMIZE || (restoring && (w->style & WS_MINIMIZE) && w->restoreMaximized)) {
        // A window minimized from maximized comes back maximized; restoreRect keeps its normal place.
        if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->restoreRect = w->rect;
        target = maximizedRect();
        newStyle = (newStyle | WS_MAXIMIZE) & ~WS_MINIMIZE;
        w->restoreMaximized = false;
        sizeChange = true;
    } else if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE) {
        if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->restoreRect = w->rect;
        if (!(w->style & WS_MINIMIZE)) w->restoreMaximized = (w->style & WS_MAXIMIZE) != 0;
        newStyle = (newStyle | WS_MINIMIZE) & ~WS_MAXIMIZE;
        sizeChange = true;
    } else if (restoring) {
        target = w->restoreRect;
        newStyle &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        w->restoreMaximized = false;
        sizeChange = true;
    }
    if (!wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        w = s.find(hwnd);
        if (!w) return FALSE;
    }
    const bool wasMinimized = (w->style & WS_MINIMIZE) != 0;
    if (sizeChange) w->style = newStyle;
    const bool activate = !w->parent && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE &&
                          cmd != SW_MINIMIZE && !(w->exStyle & WS_EX_NOACTIVATE);
    UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE);
    if (!sizeChange) flags |= SWP_NOSIZE | SWP_NOMOVE;
    // The host takes the window state from the style when it syncs.
    SetWindowPos(hwnd, nullptr, target.x(), target.y(), target.width(), target.height(), flags | (sizeChange ? SWP_FRAMECHANGED : 0));
    w = s.find(hwnd);
    if (w && !w->parent && sizeChange) {
        // The windows it owns hide with a minimized window and come back with it.
        const bool minimized = (w->style & WS_MINIMIZE) != 0;
        if (minimized && !wasMinimized) s.hideOwned(w);
        if (!minimized && wasMinimized) s.showOwned(w);
        w = s.find(hwnd);
    }
    if (w && activate) SetActiveWindow(hwnd);
    return wasVisible;
}

namespace ui {

void HostStateChanged(HWND hwnd)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w || !w->top || !w->top->widget || !(w->style & WS_VISIBLE)) return;
    auto* host = static_cast<HostWidget*>(w->top->widget);
    // Only the host's state as it is now counts: a late notice never undoes a newer change.
    const Qt::WindowStates state = host->windowState();
    DWORD style = w->style & ~(WS_MINIMIZE | WS_MAXIMIZE);
    // An owned window is iconified only with its owner, and then it hides instead.
    const bool minimized = w->owner ? (w->style & WS_MINIMIZE) != 0 : (state & Qt::WindowMinimized) != 0;
    if (minimized) style |= WS_MINIMIZE;
    else if (state & Qt::WindowMaximized) style |= WS_MAXIMIZE;
    if (style == w->style) return;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->restoreRect = w->rect;
    if ((style & WS_MINIMIZE) && !(w->style & WS_MINIMIZE)) w->restoreMaximized = (w->style & WS_MAXIMIZE) != 0;
    if (!(style & WS_MINIMIZE)) w->restoreMaximized = false;
    const bool wasMinimized = (w->style & WS_MINIMIZE) != 0;
    w->style = style;
    // The window manager chose the geometry; a minimized window keeps its rectangle.
    const QRect g = (style & WS_MINIMIZE) ? w->rect : host->agreedGeometry();
    SetWindowPos(hwnd, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    w = s.find(hwnd);
    if (!w) return;
    if ((style & WS_MINIMIZE) && !wasMinimized) s.hideOwned(w);
    if (!(style & WS_MINIMIZE) && wasMinimized) s.showOwned(w);
}

}  // namespace ui

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w) return FALSE;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        w = s.find(hwnd);
        if (!w) return FALSE;
        w->style |= WS_DISABLED;
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) SetFocus(nullptr);
        if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture))) ReleaseCapture();
        SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// ---- position and Z order ------------------------------------------------------------------------------

namespace {

// Where a dialog about to be shown at `r` stands once the window manager has mapped it: a window
// manager keeps a newly mapped dialog's whole frame (the caption and border it draws around the
// host) on the work area, where our placement kept only the host's own rectangle. The dialog goes
// there before it is shown, so that its first frame is where it stays.
QPoint placedOnShow(Window* w, const QRect& r)
{
    if (w->parent || !w->owner || !hostDecorated(w) || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return r.topLeft();
    auto* host = w->top ? static_cast<HostWidget*>(w->top->widget) : nullptr;
    if (!host || host->isVisible()) return r.topLeft();
    const std::optional<QMargins> frame = host->frameBeforeShow();
    if (!frame) return r.topLeft();
    const QRect outer = r.marginsAdded(*frame);
    const QRect& area = ws().workArea;
    QPoint shift;
    // As the window manager does: not past the right and bottom edges, then not past the left and
    // top ones, on each axis where the frame fits at all.
    if (outer.width() <= area.width()) {
        if (outer.right() > area.right()) shift.rx() = area.right() - outer.right();
        if (outer.left() + shift.x() < area.left()) shift.rx() = area.left() - outer.left();
    }
    if (outer.height() <= area.height()) {
        if (outer.bottom() > area.bottom()) shift.ry() = area.bottom() - outer.bottom();
        if (outer.top() + shift.y() < area.top()) shift.ry() = area.top() - outer.top();
    }
    return r.topLeft() + shift;
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w) return FALSE;
    WINDOWPOS wp;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = insertAfter;
    wp.x = (flags & SWP_NOMOVE) ? w->rect.x() : x;
    wp.y = (flags & SWP_NOMOVE) ? w->rect.y() : y;
    wp.cx = (flags & SWP_NOSIZE) ? w->rect.width() : std::max(0, cx);
    wp.cy = (flags & SWP_NOSIZE) ? w->rect.height() : std::max(0, cy);
    wp.flags = flags;
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        w = s.find(hwnd);
        if (!w) return FALSE;
    }
    flags = wp.flags;
    if (flags & SWP_SHOWWINDOW) {
        const QPoint placed = placedOnShow(w, QRect(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy)));
        w = s.find(hwnd);
        if (!w) return FALSE;
        if (placed != QPoint(wp.x, wp.y)) {
            wp.x = placed.x();
            wp.y = placed.y();
            flags &= ~SWP_NOMOVE;
        }
    }
    const bool wasVisible = s.visible(w);
    const QRegion oldArea = wasVisible ? s.clipArea(w) : QRegion();
    const QRect newRect(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy));
    const bool moved = newRect.topLeft() != w->rect.topLeft();
    const bool resized = newRect.size() != w->rect.size();
    bool zChanged = false;
    if (!(flags & SWP_NOZORDER)) {
        if (!w->parent && (wp.hwndInsertAfter == HWND_TOPMOST)) w->exStyle |= WS_EX_TOPMOST;
        if (!w->parent && (wp.hwndInsertAfter == HWND_NOTOPMOST)) w->exStyle &= ~WS_EX_TOPMOST;
        linkChild(w->parent, w, wp.hwndInsertAfter);
        zChanged = true;
    }
    w->rect = newRect;
    const DWORD styleBefore = w->style;
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    // A call that changes nothing (controls that size themselves to their picture in every paint)
    // keeps the clip regions, geometry caches and the paint search's state.
    if (moved || resized || zChanged || w->style != styleBefore || (flags & SWP_FRAMECHANGED)) s.touchGeometry();

    if (w->top) {
        if (resized) {
            TopLevel& t = *w->top;
            if (t.painter.isActive()) t.painter.end();
            t.painterState = nullptr;
            QImage img(std::max(1, newRect.width()), std::max(1, newRect.height()), QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                QPainter p(&img);
                p.drawImage(0, 0, t.framebuffer);
            }
            t.framebuffer = std::move(img);
        }
        if (w->top->widget) w->top->widget->syncFromWindow();
        if (zChanged && (w->style & WS_VISIBLE)) s.raiseHosts(w);
    }

    const bool nowVisible = s.visible(w);
    if (flags & SWP_HIDEWINDOW) {
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) SetFocus(w->parent ? w->parent->handle : nullptr);
        w = s.find(hwnd);
        if (!w) return TRUE;
        if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture))) ReleaseCapture();
        w = s.find(hwnd);
        if (!w) return TRUE;
        if (!w->parent && s.active == hwnd) s.setActive(s.nextActive(hwnd), false);
    }
    w = s.find(hwnd);
    if (!w) return TRUE;
    if (!(flags & SWP_NOREDRAW)) {
        const bool changed = moved || resized || zChanged || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
        if (changed && wasVisible && w->parent) {
            QRegion exposed = oldArea;
            if (nowVisible) exposed -= s.clipArea(w);
            if (!exposed.isEmpty()) s.invalidate(w->parent, exposed, true, true, false);
        }
        if (nowVisible && (moved || resized || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || (zChanged && w->parent)))
            s.invalidate(w, s.surfaceRect(w), true, true, true);
    }
    if (!w->parent && w->top && w->top->widget) {
        if ((flags & SWP_SHOWWINDOW) && !w->top->widget->isVisible()) {
            // A window shown without the activation does not take the keyboard from the window manager
            // either (it would focus a newly mapped window: keys meant for the active window went to a
            // progress window shown over it).
            w->top->widget->setAttribute(Qt::WA_ShowWithoutActivating,
                                         (flags & SWP_NOACTIVATE) || (w->exStyle & WS_EX_NOACTIVATE));
            w->top->widget->show();
            w->top->widget->syncFromWindow();  // the native window exists now: it can learn its owner
        }
        // A window manager iconifies the windows an iconified window owns (they are transient for
        // it) and brings them back with it: their hosts are left to it.
        const bool leftToManager = w->hiddenWithOwner && HostHasWindowManager();
        if ((flags & SWP_HIDEWINDOW) && w->top->widget->isVisible() && !leftToManager) w->top->widget->hide();
    }
    if (!(flags & SWP_NOACTIVATE) && !w->parent && (flags & SWP_SHOWWINDOW)) SetActiveWindow(hwnd);
    w = s.find(hwnd);
    if (!w) return TRUE;
    wp.flags = flags;
    wp.x = w->rect.x();
    wp.y = w->rect.y();
    wp.cx = w->rect.width();
    wp.cy = w->rect.height();
    if (!moved) wp.flags |= SWP_NOMOVE;
    if (!resized) wp.flags |= SWP_NOSIZE;
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    Window* w = ws().find(hwnd);
    if (!w || !rect) return FALSE;
    const QRect r = ws().surfaceRect(w).translated(ws().surfaceOrigin(w));
    *rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* w = ws().find(hwnd);
    if (!w || !rect) return FALSE;
    const QRect c = ws().clientRectLocal(w);
    *rect = CRect(0, 0, c.width(), c.height());
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    Window* w = ws().find(hwnd);
    if (!w || !point) return FALSE;
    const QPoint o = ws().surfaceClient(w).topLeft() + ws().surfaceOrigin(w);
    point->x += o.x();
    point->y += o.y();
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    Window* w = ws().find(hwnd);
    if (!w || !point) return FALSE;
    const QPoint o = ws().surfaceClient(w).topLeft() + ws().surfaceOrigin(w);
    point->x -= o.x();
    point->y -= o.y();
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT d{0, 0};
    if (from && !ClientToScreen(from, &d)) return 0;
    POINT e{0, 0};
    if (to && !ClientToScreen(to, &e)) return 0;
    const int dx = d.x - e.x, dy = d.y - e.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle)
{
    if (!rect) return FALSE;
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    probe.parent = (style & WS_CHILD) ? &probe : nullptr;  // only "is child" matters for the edges
    const QMargins m = ws().insets(&probe);
    rect->left -= m.left();
    rect->top -= m.top();
    rect->right += m.right();
    rect->bottom += m.bottom();
    return TRUE;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt)
{
    Window* p = ws().find(parent);
    if (!p) return nullptr;
    const QRect client = ws().clientRectLocal(p);
    if (!client.contains(pt.x, pt.y)) return nullptr;
    for (Window* c : p->children)
        if ((c->style & WS_VISIBLE) && c->rect.contains(pt.x, pt.y)) return c->handle;
    return parent;
}

// ---- system metrics -----------------------------------------------------------------------------------

int GetSystemMetrics(int index)
{
    const WindowSystem& s = ws();
    switch (index) {
    case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: return s.screen.width();
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return s.screen.height();
    case SM_XVIRTUALSCREEN: return s.screen.x();
    case SM_YVIRTUALSCREEN: return s.screen.y();
    case SM_CXFULLSCREEN: case SM_CXMAXIMIZED: return s.workArea.width();
    case SM_CYFULLSCREEN: return s.workArea.height() - kCaption;
    case SM_CYMAXIMIZED: return s.workArea.height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return kScrollBar;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return kScrollBar;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return kFixedFrame;
    case SM_CXFRAME: case SM_CYFRAME: return kSizeFrame;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_MOUSEPRESENT: case SM_CMONITORS: return 1;
    case SM_SWAPBUTTON: return 0;
    default: return 0;
    }
}

BOOL SystemParametersInfo(UINT action, UINT, LPVOID param, UINT)
{
    switch (action) {
    case SPI_GETWORKAREA: {
        if (!param) return FALSE;
        const QRect& r = ws().workArea;
        *static_cast<RECT*>(param) = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
        return TRUE;
    }
    case SPI_GETMOUSEHOVERTIME:
        if (!param) return FALSE;
        *static_cast<UINT*>(param) = 400;
        return TRUE;
    case SPI_GETWHEELSCROLLLINES:
        if (!param) return FALSE;
        *static_cast<UINT*>(param) = 3;
        return TRUE;
    default: return FALSE;
    }
}
