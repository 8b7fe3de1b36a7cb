// Update regions, the paint cycle and the device contexts handed out for windows.
#include "window/DeviceContext.h"
#include "window/HostWidget.h"
#include "window/PointerSet.h"
#include "window/WindowSystem.h"

namespace ui {

namespace {

PointerSet<HDC__>& liveDcs()
{
    static PointerSet<HDC__> s;
    return s;
}

// What visibleRegion gives, worked out on rectangles while the window's area is one rectangle and
// no child it clips out reaches into it (a control's context: no children).
SurfaceArea visibleArea(Window* w, bool client)
{
    WindowSystem& s = ws();
    if (!s.visible(w)) return {};
    QRect r;
    if (!s.clipAreaRect(w, &r)) return SurfaceArea(s.visibleRegion(w, client));
    if (client) r &= s.surfaceClient(w);
    if (w->style & WS_CLIPCHILDREN)
        for (Window* c : w->children)
            if ((c->style & WS_VISIBLE) && s.surfaceRect(c).intersects(r)) return SurfaceArea(s.visibleRegion(w, client));
    return SurfaceArea(r);
}

void computeClip(HDC dc, Window* w)
{
    WindowSystem& s = ws();
    dc->origin = dc->windowArea ? s.surfaceRect(w).topLeft() : s.surfaceClient(w).topLeft();
    dc->clip = visibleArea(w, !dc->windowArea);
    if (dc->paintContext) dc->clip.intersect(dc->paintRegion);
    if (dc->limited) dc->clip.intersect(dc->limit.translated(dc->origin));
    dc->geometryGen = s.geometryGen;
}

HDC makeDc(Window* w, bool windowArea, bool paint, const SurfaceArea& paintRegion)
{
    auto* dc = new HDC__;
    dc->hwnd = w->handle;
    dc->windowArea = windowArea;
    dc->paintContext = paint;
    dc->paintRegion = paintRegion;
    dc->surface = &ws().topOf(w)->top->framebuffer;
    computeClip(dc, w);
    liveDcs().insert(dc);
    return dc;
}

void releaseDc(HDC dc)
{
    if (!liveDcs().erase(dc)) return;
    ++dcDeaths;
    if (Window* w = ws().find(dc->hwnd)) {
        Window* t = ws().topOf(w);
        if (t->top->painterState == dc) t->top->painterState = nullptr;
        if (dc->clip.complex) ws().present(t, dc->clip.region);
        else ws().present(t, dc->clip.rect);
    }
    delete dc;
}

enum class ChildMode { Default, All, None };

// Moves on whenever a window is given something to paint (markPending).
std::uint64_t pendingMarks = 0;

// Where the last search for a window to paint ended: the window it found, in which tree, at which
// count of marks and geometry generation.
struct PaintFind {
    HWND found = nullptr;
    HWND top = nullptr;
    std::uint64_t marks = 0;
    std::uint64_t gen = 0;
};
PaintFind lastFind;

// A window with something to paint takes itself and its ancestors out of the searched-and-empty
// state. An ancestor found settled at the current generation was settled after all its children
// were, so the walk ends at the first one that is not.
void markPending(Window* w)
{
    ++pendingMarks;
    const std::uint64_t gen = ws().geometryGen;
    for (Window* a = w; a; a = a->parent) {
        if (a->parent) a->parent->scanGen = 0;
        if (a->settledGen != gen) break;
        a->settledGen = 0;
    }
}

// Whether region reaches into the window's non-client edges.
bool reachesFrame(const SurfaceArea& region, const QRect& window, const QRect& client)
{
    if (region.complex) return !(region.region & window).subtracted(QRegion(client)).isEmpty();
    const QRect inWindow = region.rect & window;
    return !inWindow.isEmpty() && !client.contains(inWindow);
}

void invalidateTree(Window* w, const SurfaceArea& region, bool erase, ChildMode mode, bool frame)
{
    WindowSystem& s = ws();
    const QRect client = s.surfaceClient(w);
    SurfaceArea inClient = region;
    inClient.intersect(client);
    if (!inClient.isEmpty()) {
        w->update.unite(inClient);
        if (erase) w->erase = true;
        s.anyPaintPending = true;
        markPending(w);
    }
    if (frame && reachesFrame(region, s.surfaceRect(w), client)) {
        w->ncDirty = true;
        s.anyPaintPending = true;
        markPending(w);
    }
    const bool children = mode == ChildMode::All || (mode == ChildMode::Default && !(w->style & WS_CLIPCHILDREN));
    if (!children || inClient.isEmpty()) return;
    for (Window* c : w->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        const QRect cr = s.surfaceRect(c);
        if (!inClient.intersects(cr)) continue;
        SurfaceArea piece = inClient;
        piece.intersect(cr);
        invalidateTree(c, piece, erase, mode == ChildMode::All ? ChildMode::All : ChildMode::Default, true);
    }
}

void validateTree(Window* w, const QRegion& region, bool children)
{
    w->update.subtract(region);
    if (w->update.isEmpty()) w->erase = false;
    if (!children) return;
    for (Window* c : w->children) validateTree(c, region, true);
}

QRect clientToSurface(Window* w, LPCRECT r)
{
    const QRect client = ws().surfaceClient(w);
    if (!r) return client;
    return QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1)).translated(client.topLeft());
}

void paintNow(Window* w)
{
    const HWND h = w->handle;
    SendMessage(h, WM_PAINT, 0, 0);
    if (Window* again = ws().find(h); again && (!again->update.isEmpty() || again->ncDirty)) {
        again->update = SurfaceArea();
        again->erase = false;
        again->ncDirty = false;
    }
}

void updateTree(HWND h)
{
    Window* w = ws().find(h);
    if (!w || !ws().visible(w)) return;
    if (!w->update.isEmpty() || w->ncDirty) paintNow(w);
    w = ws().find(h);
    if (!w) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) updateTree(k);
}

}  // namespace

void WindowSystem::invalidate(Window* w, const QRegion& region, bool erase, bool allChildren, bool frame)
{
    if (!visible(w)) return;
    invalidateTree(w, SurfaceArea(region), erase, allChildren ? ChildMode::All : ChildMode::Default, frame);
}

void WindowSystem::validate(Window* w, const QRegion& region, bool children) { validateTree(w, region, children); }

namespace {

Window* searchPaint(Window* w);

// The search below a window whose own paint is done: its children in Z order from where the last
// find in them left off, then its transparent ones; with nothing found it is settled.
Window* searchChildren(Window* w)
{
    const std::uint64_t gen = ws().geometryGen;
    // The children before the last find were passed without one, and nothing below has been
    // invalidated since, so a full repaint does not walk all the painted ones again for each find.
    const std::size_t from = w->scanGen == gen ? std::min(w->scanFrom, w->children.size()) : 0;
    for (std::size_t i = from; i < w->children.size(); ++i) {
        Window* c = w->children[i];
        if (c->exStyle & WS_EX_TRANSPARENT) continue;
        if (Window* r = searchPaint(c)) {
            w->scanFrom = i;
            w->scanGen = gen;
            return r;
        }
    }
    w->scanFrom = w->children.size();
    w->scanGen = gen;
    // Transparent windows paint after their siblings, so what lies under them is already there.
    for (Window* c : w->children) {
        if (!(c->exStyle & WS_EX_TRANSPARENT)) continue;
        if (Window* r = searchPaint(c)) return r;
    }
    w->settledGen = gen;
    return nullptr;
}

Window* searchPaint(Window* w)
{
    // Subtrees searched before without a find are passed over until something in them is
    // invalidated or the tree changes (a window shown, hidden, moved, made or reparented moves the
    // geometry generation on); a full repaint so finds each window without walking all the
    // painted ones before it again.
    if (w->settledGen == ws().geometryGen) return nullptr;
    if (!(w->style & WS_VISIBLE)) return nullptr;
    if (!w->update.isEmpty() || w->ncDirty) return w;
    return searchChildren(w);
}

}  // namespace

Window* WindowSystem::findPaintWindow(Window* root, HWND)
{
    // The ancestors of the window found last were passed on the way to it with nothing of their own
    // to paint. While nothing has been invalidated and the tree has not changed since, they still
    // have nothing, so the search goes on from that window upwards, each ancestor's children from
    // where the way down left them: what a search from the top would find, without walking down to
    // it again for each paint of a full repaint.
    Window* found = nullptr;
    Window* last = lastFind.top == root->handle && lastFind.marks == pendingMarks && lastFind.gen == geometryGen
                       ? find(lastFind.found)
                       : nullptr;
    if (last && topOf(last) == root) {
        found = searchPaint(last);
        for (Window* a = last->parent; !found && a; a = a->parent) found = searchChildren(a);
    } else {
        found = searchPaint(root);
    }
    lastFind = found ? PaintFind{found->handle, root->handle, pendingMarks, geometryGen} : PaintFind{};
    return found;
}

void WindowSystem::present(Window* top, const QRegion& region)
{
    if (!top || !top->top || !top->top->widget || region.isEmpty()) return;
    // Most contexts cover one rectangle, which the widget takes without cutting regions.
    if (region.rectCount() == 1) top->top->widget->update(region.boundingRect());
    else top->top->widget->update(region);
}

void WindowSystem::present(Window* top, const QRect& rect)
{
    if (!top || !top->top || !top->top->widget || rect.isEmpty()) return;
    TopLevel& t = *top->top;
    if (t.showPending.contains(rect)) return;
    t.widget->update(rect);
    // A widget not shown takes no update; the larger of two pending rectangles is the one kept.
    if (t.widget->isVisible() && t.widget->updatesEnabled() &&
        qint64(rect.width()) * rect.height() > qint64(t.showPending.width()) * t.showPending.height())
        t.showPending = rect;
}

void WindowSystem::flushPresent() {}

QPainter* DcPainter(HDC dc)
{
    if (dc && dc->ownPainter) {
        // A memory context of the drawing layer: its painter is made and begins when something
        // draws, not when a bitmap is selected (most are only copied from).
        QPainter* p = dc->drawing ? dc->drawing->painter() : nullptr;
        if (!p) return nullptr;
        if (!p->isActive() && dc->surface) p->begin(dc->surface);
        return p->isActive() ? p : nullptr;
    }
    if (!IsWindowDc(dc)) return nullptr;
    Window* w = ws().find(dc->hwnd);
    if (!w) return nullptr;
    TopLevel& t = *ws().topOf(w)->top;
    if (dc->geometryGen != ws().geometryGen) {
        computeClip(dc, w);
        if (t.painterState == dc) t.painterState = nullptr;
    }
    if (!t.painter.isActive()) {
        t.painter.begin(&t.framebuffer);
        t.painterState = nullptr;
    }
    if (t.painterState != dc) {
        t.painter.resetTransform();
        // An empty clip would mean none: a pixel outside the surface stands for nothing.
        if (dc->clip.complex) t.painter.setClipRegion(dc->clip.region);
        else t.painter.setClipRect(dc->clip.rect.isEmpty() ? QRect(-2, -2, 1, 1) : dc->clip.rect);
        t.painter.translate(dc->origin);
        t.painterState = dc;
    }
    return &t.painter;
}

QRegion DcClipRegion(HDC dc)
{
    if (!dc || !liveDcs().count(dc)) return {};
    if (Window* w = ws().find(dc->hwnd); w && dc->geometryGen != ws().geometryGen) computeClip(dc, w);
    return dc->clip.toRegion().translated(-dc->origin);
}

bool DcClipRect(HDC dc, QRect* rect)
{
    if (!IsWindowDc(dc)) {
        *rect = QRect();
        return true;
    }
    if (Window* w = ws().find(dc->hwnd); w && dc->geometryGen != ws().geometryGen) computeClip(dc, w);
    if (dc->clip.complex) return false;
    *rect = dc->clip.rect.translated(-dc->origin);
    return true;
}

HDC DuplicateWindowDc(HDC dc, const QRegion& limit)
{
    if (!IsWindowDc(dc)) return nullptr;
    Window* w = ws().find(dc->hwnd);
    if (!w) return nullptr;
    auto* d = new HDC__;
    d->hwnd = dc->hwnd;
    d->windowArea = dc->windowArea;
    d->paintContext = dc->paintContext;
    d->paintRegion = dc->paintRegion;
    d->surface = dc->surface;
    d->limit = dc->limited ? limit & dc->limit : limit;
    d->limited = true;
    if (dc->geometryGen == ws().geometryGen) {
        d->origin = dc->origin;
        d->clip = dc->clip;
        d->clip.intersect(d->limit.translated(d->origin));
        d->geometryGen = dc->geometryGen;
    } else {
        computeClip(d, w);
    }
    liveDcs().insert(d);
    return d;
}

void LimitWindowDc(HDC dc, const QRegion& limit)
{
    if (!IsWindowDc(dc)) return;
    Window* w = ws().find(dc->hwnd);
    if (!w) return;
    dc->limit = dc->limited ? dc->limit & limit : limit;
    dc->limited = true;
    if (dc->limit.isEmpty() && dc->geometryGen == ws().geometryGen) dc->clip = SurfaceArea();
    else computeClip(dc, w);
    if (TopLevel& t = *ws().topOf(w)->top; t.painterState == dc) t.painterState = nullptr;
}

bool IsWindowDc(HDC dc)
{
    static HDC known = nullptr;
    static std::uint64_t knownAt = 0;
    if (!dc) return false;
    if (dc == known && knownAt == dcDeaths) return true;
    if (!liveDcs().count(dc)) return false;
    known = dc;
    knownAt = dcDeaths;
    return true;
}

void InvalidateClientRegion(HWND hwnd, const QRegion& clientRegion, bool erase)
{
    Window* w = ws().find(hwnd);
    if (!w) return;
    ws().invalidate(w, clientRegion.translated(ws().surfaceClient(w).topLeft()), erase, false, false);
}

}  // namespace ui

using namespace ui;

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase)
{
    WindowSystem& s = ws();
    if (!hwnd) {
        for (Window* t : s.topLevels) s.invalidate(t, s.surfaceRect(t), erase, true, true);
        return TRUE;
    }
    Window* w = s.find(hwnd);
    if (!w) return FALSE;
    if (s.visible(w)) invalidateTree(w, SurfaceArea(clientToSurface(w, rect)), erase, ChildMode::Default, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect)
{
    Window* w = ws().find(hwnd);
    if (!w) return FALSE;
    ws().validate(w, QRegion(clientToSurface(w, rect)), false);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN, UINT flags)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w) return FALSE;
    const QRect region = (flags & RDW_FRAME) && !rect ? s.surfaceRect(w) : clientToSurface(w, rect);
    if (flags & RDW_INVALIDATE) {
        if (s.visible(w))
            invalidateTree(w, SurfaceArea(region), (flags & RDW_ERASE) != 0,
                           (flags & RDW_ALLCHILDREN) ? ChildMode::All : (flags & RDW_NOCHILDREN) ? ChildMode::None : ChildMode::Default,
                           (flags & RDW_FRAME) != 0);
    }
    if (flags & RDW_VALIDATE) {
        s.validate(w, QRegion(region), (flags & RDW_ALLCHILDREN) != 0);
        if (flags & RDW_NOFRAME) w->ncDirty = false;
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        if (flags & RDW_NOCHILDREN) {
            if (!w->update.isEmpty() || w->ncDirty) paintNow(w);
        } else {
            updateTree(hwnd);
        }
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    if (!ws().find(hwnd)) return FALSE;
    updateTree(hwnd);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w) return FALSE;
    const QRect b = w->update.boundingRect().translated(-s.surfaceClient(w).topLeft());
    if (rect) *rect = w->update.isEmpty() ? CRect() : CRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    return !w->update.isEmpty();
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    WindowSystem& s = ws();
    Window* w = s.find(hwnd);
    if (!w || !ps) return nullptr;
    if (w->ncDirty) {
        w->ncDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        w = s.find(hwnd);
        if (!w) return nullptr;
    }
    const QRect client = s.surfaceClient(w);
    SurfaceArea region = w->update;
    region.intersect(client);
    const bool erase = w->erase;
    w->update = SurfaceArea();
    w->erase = false;
    if (!(w->style & WS_CLIPCHILDREN)) {
        // This paint covers the children under the region. The invalidation gave them the same
        // region, but one that painted at once since (UpdateWindow after a new value) spent it and
        // would stay covered: each paints again after this window.
        const bool oneRect = !region.complex && !region.isEmpty();
        for (Window* c : w->children) {
            if (!(c->style & WS_VISIBLE)) continue;
            const QRect cr = s.surfaceRect(c);
            if (!region.intersects(cr)) continue;
            if (oneRect && (c->erase || !erase)) {
                // Still waiting to paint all of its piece inside its client area (a full repaint
                // reached it with this window): nothing to add, and its own paint covers its
                // children again.
                const QRect piece = region.boundingRect() & cr;
                if (s.surfaceClient(c).contains(piece) && c->update.holds(piece)) continue;
            }
            SurfaceArea piece = region;
            piece.intersect(cr);
            invalidateTree(c, piece, erase, ChildMode::Default, true);
        }
    }
    HDC dc = makeDc(w, false, true, region);
    *ps = PAINTSTRUCT{};
    ps->hdc = dc;
    const QRect b = region.boundingRect().translated(-client.topLeft());
    ps->rcPaint = region.isEmpty() ? CRect() : CRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    ps->fErase = FALSE;
    if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    if (Window* again = s.find(hwnd)) again->inPaint = true;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (Window* w = ws().find(hwnd)) w->inPaint = false;
    if (ps) releaseDc(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    return w ? makeDc(w, false, false, {}) : nullptr;
}

HDC GetWindowDC(HWND hwnd)
{
    Window* w = ws().find(hwnd);
    return w ? makeDc(w, true, false, {}) : nullptr;
}

int ReleaseDC(HWND, HDC dc)
{
    if (!ui::IsWindowDc(dc)) return 0;
    releaseDc(dc);
    return 1;
}

HWND WindowFromDC(HDC dc) { return ui::IsWindowDc(dc) ? dc->hwnd : nullptr; }

DWORD GetSysColor(int index)
{
    static const COLORREF colours[31] = {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
        RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(51, 153, 255),  RGB(255, 255, 255),
        RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
        RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(51, 153, 255),
        RGB(240, 240, 240)};
    return index >= 0 && index < 31 ? colours[index] : 0;
}

HBRUSH GetSysColorBrush(int index) { return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(index + 1)); }
