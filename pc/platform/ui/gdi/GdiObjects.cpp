// GDI objects (pens, brushes, fonts, bitmaps, regions), the handle table, memory and printing
// contexts and the drawing state every context carries.
#include "gdi/GdiInternal.h"
#include "gdi/DrawingLog.h"
#include "window/WindowApi.h"
#include "window/PointerSet.h"
#include "window/WindowSystem.h"

#include "Resources.h"

#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {
// Both hooks stay null until SetWrapperHooks is called, and the destructors test for that, so
// records can be created and freed without the class library being present.
ui::gdi::ObjectGoneHook gObjectGone = nullptr;
ui::gdi::DcGoneHook gDcGone = nullptr;
}  // namespace

void ui::gdi::SetWrapperHooks(ObjectGoneHook objectGone, DcGoneHook dcGone)
{
    gObjectGone = objectGone;
    gDcGone = dcGone;
}

HGDIOBJ__::~HGDIOBJ__()
{
    // This base destructor runs after the derived part (pen, bitmap and so on) is already gone, so
    // the hook is given just the two wrapper pointers and not the dying object. It is skipped when
    // no wrapper was attached.
    if ((permanent || temporary) && gObjectGone) gObjectGone(permanent, temporary);
}

namespace ui::gdi {

namespace {

// The pixels of the last large bitmap let go. Memory contexts that double-buffer a repaint make a
// bitmap of the same size every time; the next one of that size takes these instead of a fresh
// allocation (which the system hands out as untouched pages).
QImage& spareBitmapImage()
{
    thread_local QImage spare;
    return spare;
}

}  // namespace

Bitmap::~Bitmap()
{
    // The pixels are kept only if no other QImage shares them; otherwise the next bitmap to take
    // them would not own its memory alone. The limit of 65536 bytes is reached by a 128 x 128
    // image at 4 bytes a pixel; smaller ones are simply freed. Moving into the spare drops
    // whatever it held before, so at most one image waits per thread.
    if (image.format() == QImage::Format_RGB32 && image.isDetached() && image.sizeInBytes() >= 64 * 1024)
        spareBitmapImage() = std::move(image);
}

namespace {

// The set of handles that count as valid. lookup and DeleteObject test membership before they
// touch the record, so a stale pointer is rejected without being read. Being local to the
// function, it is built on first use, even if that comes from a static initialiser elsewhere.
ui::PointerSet<HGDIOBJ__>& liveObjects()
{
    static ui::PointerSet<HGDIOBJ__> s;
    return s;
}

// Objects found live lately, by a hash of the handle: drawing looks the same few handles up again
// and again, and the table of all live objects is mostly out of the processor's cache by then. An
// object leaving the table leaves this too, so whatever is here is live.
struct RecentObjects {
    std::array<HGDIOBJ__*, 64> entries{};
    // Multiplying spreads the address bits and the shift by 58 keeps the top 6 of 64, giving a
    // slot from 0 to 63 that matches the array size. If the array is resized the shift must change
    // with it. Two handles that share a slot just displace each other, which costs a table lookup
    // and nothing else.
    static std::size_t slot(HGDIOBJ__* p) { return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ULL) >> 58); }
};
RecentObjects recentObjects;

// Takes a handle out of both the table and the recent list. Both steps are needed: lookup trusts
// the recent list without asking the table, so an entry left there would keep a freed object
// looking live. The slot is cleared only if it still holds this object, as another may have taken
// it over.
void forgetObject(HGDIOBJ__* o)
{
    liveObjects().erase(o);
    if (HGDIOBJ__*& seen = recentObjects.entries[RecentObjects::slot(o)]; seen == o) seen = nullptr;
}

// Memory and printing contexts this layer made (window contexts belong to the window system).
ui::PointerSet<HDC__>& ownDcs()
{
    static ui::PointerSet<HDC__> s;
    return s;
}

// Zero means not pinned. Any other value is what GetDeviceCaps answers for every index on a
// context without a printer.
int pinnedCaps = 0;

// Makes an object that lives until the program ends: nothing owns the pointer, and the stock flag
// makes DeleteObject report success without freeing it. It is registered like any other object so
// that lookup accepts its handle.
template <class T> T* makeStock()
{
    auto* o = new T;
    o->stock = true;
    liveObjects().insert(o);
    return o;
}

Brush* solidStock(COLORREF c, UINT style = BS_SOLID)
{
    Brush* b = makeStock<Brush>();
    b->log.lbStyle = style;
    b->log.lbColor = c;
    return b;
}

Pen* penStock(DWORD style, COLORREF c)
{
    Pen* p = makeStock<Pen>();
    p->style = style;
    p->colour = c;
    return p;
}

// The height follows the GDI sign convention, positive for the cell height and negative for the
// character height, so 12 and -11 are different measures. The log must be complete before
// makeQFont reads it. The copy stops one short of the array so that the last character is left
// alone.
Font* fontStock(LONG height, LONG weight, const char* face, BYTE pitch)
{
    Font* f = makeStock<Font>();
    f->log.lfHeight = height;
    f->log.lfWeight = weight;
    f->log.lfPitchAndFamily = pitch;
    std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
    f->qfont = makeQFont(f->log);
    return f;
}

// A device point of dc as a pixel of its surface, or nothing outside what the context may touch.
std::optional<QPoint> surfacePixel(HDC dc, DcState& s, QPoint device)
{
    if (!dc->surface) return std::nullopt;
    if (s.a.clip && !s.a.clip->contains(device)) return std::nullopt;
    if (!s.memory) {
        if (!DcClipRegion(dc).contains(device)) return std::nullopt;
    }
    const QPoint p = device + dc->origin;
    if (!dc->surface->rect().contains(p)) return std::nullopt;
    return p;
}

// Gives the region type code that the clip and region calls return. An empty region is NULLREGION,
// which is a success and distinct from RGN_ERROR.
int regionKind(const QRegion& r)
{
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Points the context at the pixels of b. An active painter must be ended first because it is bound
// to the previous image. The surface is a bare pointer into the Bitmap record, so the record has
// to stay alive while selected, which the ObjRef in DcState::bitmap sees to.
void selectSurface(HDC dc, DcState& s, Bitmap* b)
{
    if (s.painting()) s.ownPainter->end();
    dc->surface = &b->image;
    b->selectedIn = dc;
    // Begun by DcPainter at the first drawing call.
    dc->ownPainter = !b->image.isNull();
}

// Registers the context before returning it, because state() refuses a handle that is neither in
// this set nor a window context. The callers ask for its state straight away and use the result
// without a null test.
HDC newOwnDc()
{
    auto* dc = new HDC__;
    ownDcs().insert(dc);
    return dc;
}

// Turns GDI edges, where right and bottom are exclusive, into a QRect, whose corners are
// inclusive, and accepts the edges in either order. For example 30, 40, 10, 20 becomes the corners
// (10, 20) to (29, 39), which is 20 x 20. Equal edges give an empty rectangle.
QRect normalised(int l, int t, int r, int b) { return QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1)); }

}  // namespace

// Destructors of the records behind handles: the class-library objects they carry let go of them.
DcState::~DcState()
{
    if ((permanent || temporary) && gDcGone) gDcGone(permanent, temporary);
    if (painting()) ownPainter->end();
    if (Bitmap* b = bitmap.as<Bitmap>()) b->selectedIn = nullptr;
    bitmap = ObjRef();
    if (defaultBitmap) forgetObject(defaultBitmap.get());
}

void ObjRef::release(HGDIOBJ__* p)
{
    // The count reaching zero is not enough to free an object: one that is merely deselected still
    // belongs to the program. It is freed here only if DeleteObject has already been called on it,
    // since that call left the freeing to the last reference.
    if (p && --p->selections == 0 && p->deleted) delete p;
}

QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF toColorRef(QRgb c) { return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qBlue(c))); }

// The table is built on the first call and shared from then on. Several font indices name the same
// object, so comparing two such handles gives equal. Indices in range that are not filled in give
// null, as do those out of range.
HGDIOBJ__* stockObject(int index)
{
    static const std::array<HGDIOBJ__*, 18> stock = [] {
        std::array<HGDIOBJ__*, 18> a{};
        a[WHITE_BRUSH] = solidStock(RGB(255, 255, 255));
        a[LTGRAY_BRUSH] = solidStock(RGB(192, 192, 192));
        a[GRAY_BRUSH] = solidStock(RGB(128, 128, 128));
        a[DKGRAY_BRUSH] = solidStock(RGB(64, 64, 64));
        a[BLACK_BRUSH] = solidStock(RGB(0, 0, 0));
        a[NULL_BRUSH] = solidStock(0, BS_NULL);
        a[WHITE_PEN] = penStock(PS_SOLID, RGB(255, 255, 255));
        a[BLACK_PEN] = penStock(PS_SOLID, RGB(0, 0, 0));
        a[NULL_PEN] = penStock(PS_NULL, 0);
        a[OEM_FIXED_FONT] = fontStock(12, FW_NORMAL, "Courier New", FIXED_PITCH | FF_MODERN);
        a[ANSI_FIXED_FONT] = a[OEM_FIXED_FONT];
        a[SYSTEM_FIXED_FONT] = a[OEM_FIXED_FONT];
        a[ANSI_VAR_FONT] = fontStock(-11, FW_NORMAL, "Arial", VARIABLE_PITCH | FF_SWISS);
        a[DEFAULT_GUI_FONT] = a[ANSI_VAR_FONT];
        a[SYSTEM_FONT] = fontStock(16, FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS);
        a[DEVICE_DEFAULT_FONT] = a[SYSTEM_FONT];
        return a;
    }();
    return index >= 0 && index < static_cast<int>(stock.size()) ? stock[static_cast<std::size_t>(index)] : nullptr;
}

// Turns a handle into its record without reading through it until it is known to be live. The
// result is null for a null, deleted or unknown handle, so callers need just one test.
HGDIOBJ__* lookup(HGDIOBJ h)
{
    const auto v = reinterpret_cast<std::uintptr_t>(h);
    // A system-colour brush is passed as the colour index plus one, cast to a handle. Handle 6,
    // for instance, gives sys[5], the brush for GetSysColor(5). These small values are not
    // addresses and must be caught before anything treats them as pointers. The colours are read
    // once, when the table is first built.
    if (v >= 1 && v <= 31) {
        static const std::array<Brush*, 31> sys = [] {
            std::array<Brush*, 31> a{};
            for (int i = 0; i < 31; ++i) {
                a[static_cast<std::size_t>(i)] = solidStock(GetSysColor(i));
                a[static_cast<std::size_t>(i)]->sysColour = i;
            }
            return a;
        }();
        return sys[v - 1];
    }
    if (!h) return nullptr;
    HGDIOBJ__*& seen = recentObjects.entries[RecentObjects::slot(h)];
    // A match needs no look at the table because forgetObject clears the slot when an object goes.
    // A miss falls through to the table, and a handle found there takes over the slot.
    if (seen == h) return h;
    if (!liveObjects().count(h)) return nullptr;
    seen = h;
    return h;
}

// From here the table knows the object but does not own it: it lives until DeleteObject, or until
// the last selection ends if it is deleted while selected.
HGDIOBJ adopt(std::unique_ptr<HGDIOBJ__> object)
{
    HGDIOBJ__* o = object.release();
    liveObjects().insert(o);
    return o;
}

namespace {

// A memory or printing context of the drawing layer (the last one found is remembered until a
// context dies).
bool isOwnDc(HDC dc)
{
    static HDC known = nullptr;
    static std::uint64_t knownAt = 0;
    if (dc == known && knownAt == dcDeaths) return true;
    if (!ownDcs().count(dc)) return false;
    known = dc;
    knownAt = dcDeaths;
    return true;
}

}  // namespace

// The common way into a context: it checks the handle, creates the drawing state on first use and
// returns it. The pointer stays good until the context dies, because the state is a heap object
// owned by the context. Unknown handles give null, which callers turn into their own failure
// value.
DcState* state(HDC dc)
{
    // The last two contexts asked about (a copy goes from one to the other), live still while no
    // context has died since they were found.
    static HDC knownDc[2] = {};
    static DcState* knownState[2] = {};
    static std::uint64_t knownAt = 0;
    if (knownAt == dcDeaths && dc) {
        if (dc == knownDc[0]) return knownState[0];
        if (dc == knownDc[1]) return knownState[1];
    }
    if (!dc || (!isOwnDc(dc) && !IsWindowDc(dc))) return nullptr;
    if (!dc->drawing) {
        auto s = std::make_unique<DcState>();
        // GDI's default selection for a new context. Since these three are set here, the pen,
        // brush and font of a state obtained through this function can be used without a null
        // test.
        s->a.pen = ObjRef(stockObject(BLACK_PEN));
        s->a.brush = ObjRef(stockObject(WHITE_BRUSH));
        s->a.font = ObjRef(stockObject(SYSTEM_FONT));
        dc->drawing = std::move(s);
    }
    auto* st = static_cast<DcState*>(dc->drawing.get());
    // A context has died since the pairs were stored, so both are dropped before the new count is
    // taken over. Updating the count alone would make an entry for a dead context valid again.
    if (knownAt != dcDeaths) {
        knownDc[0] = knownDc[1] = nullptr;
        knownAt = dcDeaths;
    }
    // The newest pair moves to second place and the one before it drops out. This keeps both the
    // source and the target of a copy at hand when they are asked for in turn.
    knownDc[1] = knownDc[0];
    knownState[1] = knownState[0];
    knownDc[0] = dc;
    knownState[0] = st;
    return st;
}

bool monochrome(HDC dc)
{
    DcState* s = state(dc);
    return s && s->memory && s->bitmap.get() && s->bitmap.as<Bitmap>()->bitsPixel == 1;
}

// Mapping is by translation alone. With a window origin of (10, 0) and a viewport origin of (100,
// 50) the offset is (90, 50), so logical (10, 0) lands on device (100, 50).
QPoint logicalOffset(const Attributes& a) { return a.viewportOrg - a.windowOrg; }

// Answers without building a QRegion in the common case. The out rectangle is written only on
// success and may be empty, which means that nothing in the asked area can be touched; that is
// different from returning false. An empty clip has no rectangles and passes the count test, and
// its empty bounds then empty the result.
bool deviceClipRect(HDC dc, DcState& s, const QRect& device, QRect* out)
{
    QRect r;
    if (s.memory) r = dc->surface ? dc->surface->rect() : QRect();
    else if (s.printer || !ui::DcClipRect(dc, &r)) return false;
    if (s.a.clip) {
        if (s.a.clip->rectCount() > 1) return false;
        r &= s.a.clip->boundingRect();
    }
    *out = r & device;
    return true;
}

// The outer limit depends on the kind of context: the bitmap's bounds, the printer's page area, or
// what the window system lets through. A memory context without a surface gives an empty region.
// The context's own clip can narrow this but not widen it.
QRegion deviceClip(HDC dc, DcState& s)
{
    QRegion r;
    if (s.memory) r = QRegion(dc->surface ? dc->surface->rect() : QRect());
    else if (s.printer) r = QRegion(QRect(0, 0, s.printer->width(), s.printer->height()));
    else r = DcClipRegion(dc);
    if (s.a.clip) r &= *s.a.clip;
    return r;
}

// If the handle is unknown or no painter is available, the scope stays empty and tests false;
// callers must check that before drawing. Nothing has been saved in that case, so the destructor
// has nothing to restore.
DrawScope::DrawScope(HDC dc) : dc_(dc)
{
    st_ = state(dc);
    if (!st_) return;
    p_ = DcPainter(dc);
    if (!p_) return;
    mono_ = monochrome(dc);
    p_->save();
    // Set before the translation because the clip is kept in device coordinates; afterwards the
    // origins would shift it as well. Intersecting keeps any clip the painter already has in
    // force.
    if (st_->a.clip) p_->setClipRegion(*st_->a.clip, Qt::IntersectClip);
    p_->translate(logicalOffset(st_->a));
    // Only what differs is set: each setting marks the paint engine's fill and stroke set-up to be
    // made again.
    if (p_->renderHints() & (QPainter::Antialiasing | QPainter::SmoothPixmapTransform))
        p_->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (p_->opacity() != 1.0) p_->setOpacity(1.0);
}

DrawScope::~DrawScope()
{
    if (p_) p_->restore();
}

QColor DrawScope::colour(COLORREF c) const
{
    if (!mono_) return toQColor(c);
    // Thresholds the weighted grey value, in which green counts most and blue least. Yellow (255,
    // 255, 0) comes to 215 and turns white; red (255, 0, 0) comes to 87 and turns black.
    return qGray(GetRValue(c), GetGValue(c), GetBValue(c)) >= 128 ? Qt::white : Qt::black;
}

}  // namespace ui::gdi

using namespace ui::gdi;

// ---- Contexts ------------------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC)
{
    HDC dc = newOwnDc();
    DcState* s = state(dc);
    s->memory = true;
    s->defaultBitmap = std::make_unique<Bitmap>();
    // The stock flag keeps DeleteObject from freeing a bitmap that the context owns through
    // defaultBitmap. It is still entered in the handle table, because programs keep this handle
    // and select it back before they delete the context.
    s->defaultBitmap->stock = true;
    s->defaultBitmap->bitsPixel = 1;
    // One black pixel shared by every new context until one draws on it (drawing makes its own copy).
    static const QImage blank = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    }();
    s->defaultBitmap->image = blank;
    liveObjects().insert(s->defaultBitmap.get());
    s->bitmap = ObjRef(s->defaultBitmap.get());
    selectSurface(dc, *s, s->defaultBitmap.get());
    return dc;
}

namespace ui {

// The device is borrowed, not owned: the state keeps a bare pointer, so the device has to outlive
// the use of the context. No painter is started here; StartDoc does that.
HDC CreatePrinterDC(QPagedPaintDevice* device)
{
    if (!device) return nullptr;
    HDC dc = gdi::newOwnDc();
    gdi::state(dc)->printer = device;
    return dc;
}

void PinDeviceCaps(int value) { gdi::pinnedCaps = value; }

}  // namespace ui

BOOL DeleteDC(HDC dc)
{
    // Window contexts are not in this set, so they are refused here and stay with the window
    // system.
    if (!dc || !ownDcs().count(dc)) return FALSE;
    // An open document is closed while the handle still resolves, because EndDoc finds its state
    // through the handle.
    if (DcState* s = state(dc); s && s->docStarted) EndDoc(dc);
    ownDcs().erase(dc);
    // Raised before the memory is released, so the handles remembered in isOwnDc and state() are
    // already out of date when the destructors and their hooks run, and when a new context is
    // given the same address.
    ++ui::dcDeaths;
    delete dc;  // the state lets go of its objects
    return TRUE;
}

int GetObjectType(HGDIOBJ object)
{
    HGDIOBJ__* o = lookup(object);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    }
    return 0;
}

// The returned level counts from 1 and can be passed to RestoreDC. Copying the attributes takes a
// further reference on the pen, brush and font, so they survive DeleteObject while saved. A memory
// context's bitmap is not among the attributes and is not affected by saving or restoring.
int SaveDC(HDC dc)
{
    DcState* s = state(dc);
    if (!s) return 0;
    s->saved.push_back(s->a);
    return static_cast<int>(s->saved.size());
}

BOOL RestoreDC(HDC dc, int saved)
{
    DcState* s = state(dc);
    if (!s) return FALSE;
    const int depth = static_cast<int>(s->saved.size());
    // A negative number counts back from the newest state. With three saved, -1 gives level 3 and
    // -3 gives level 1; -4 gives 0 and is refused, as is 0 itself.
    const int level = saved < 0 ? depth + saved + 1 : saved;
    if (level < 1 || level > depth) return FALSE;
    s->a = s->saved[static_cast<std::size_t>(level - 1)];
    // The restored level is discarded along with those above it. Going back to level 1 of three
    // leaves nothing saved, and the references the dropped states held are released.
    s->saved.resize(static_cast<std::size_t>(level - 1));
    return TRUE;
}

// A null or unknown context is answered as the screen, at 96 DPI.
int GetDeviceCaps(HDC dc, int index)
{
    DcState* s = state(dc);
    QPagedPaintDevice* printer = s ? s->printer : nullptr;
    // Printers keep their own answers, so pages are laid out on the paper.
    if (pinnedCaps && !printer) return pinnedCaps;
    const int dpiX = printer ? printer->logicalDpiX() : 96;
    const int dpiY = printer ? printer->logicalDpiY() : 96;
    const int width = printer ? printer->width() : GetSystemMetrics(SM_CXSCREEN);
    const int height = printer ? printer->height() : GetSystemMetrics(SM_CYSCREEN);
    switch (index) {
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES: return width;
    case VERTRES: return height;
    // The whole sheet, of which HORZRES x VERTRES is the printable part.
    case PHYSICALWIDTH: return printer ? printer->pageLayout().fullRectPixels(dpiX).width() : width;
    case PHYSICALHEIGHT: return printer ? printer->pageLayout().fullRectPixels(dpiY).height() : height;
    case PHYSICALOFFSETX: return printer ? printer->pageLayout().paintRectPixels(dpiX).left() : 0;
    case PHYSICALOFFSETY: return printer ? printer->pageLayout().paintRectPixels(dpiY).top() : 0;
    // Pixels to millimetres: width / dpi * 25.4, with both factors scaled by ten to stay in
    // integers. A width of 1920 at 96 DPI gives 1920 * 254 / 960 = 508.
    case HORZSIZE: return MulDiv(width, 254, dpiX * 10);
    case VERTSIZE: return MulDiv(height, 254, dpiY * 10);
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    default: return 0;
    }
}

// ---- Objects -------------------------------------------------------------------------------------

HGDIOBJ GetStockObject(int index) { return stockObject(index); }

BOOL DeleteObject(HGDIOBJ object)
{
    const auto v = reinterpret_cast<std::uintptr_t>(object);
    // System-colour handles are small numbers and not pointers, so they are answered before
    // anything could read through them. They count as deleted successfully, like stock objects.
    if (v >= 1 && v <= 31) return TRUE;
    if (!object || !liveObjects().count(object)) return FALSE;
    if (object->stock) return TRUE;
    // The handle stops being valid at once, even if a context still uses the object. A second
    // DeleteObject then returns FALSE, and the object cannot be selected again.
    forgetObject(object);
    // Still held by a context or one of its saved states: the object is only marked, and
    // ObjRef::release frees it when the last holder lets go.
    if (object->selections > 0) object->deleted = true;
    else delete object;
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer)
{
    HGDIOBJ__* o = lookup(object);
    if (!o) return 0;
    // The shared rule for the kinds that have a structure: without a buffer it returns the size
    // needed, a buffer that is too small gets nothing and 0, and otherwise the whole structure is
    // copied.
    auto give = [&](const auto& value) {
        const int n = static_cast<int>(sizeof(value));
        if (!buffer) return n;
        if (size < n) return 0;
        std::memcpy(buffer, &value, sizeof(value));
        return n;
    };
    switch (o->kind) {
    case Kind::Pen: {
        auto* p = static_cast<Pen*>(o);
        LOGPEN lp;
        lp.lopnStyle = p->style;
        lp.lopnWidth = POINT{p->width, 0};
        lp.lopnColor = p->colour;
        return give(lp);
    }
    case Kind::Brush: return give(static_cast<Brush*>(o)->log);
    case Kind::Font: return give(static_cast<Font*>(o)->log);
    case Kind::Bitmap: {
        auto* b = static_cast<Bitmap*>(o);
        BITMAP bm;
        bm.bmWidth = b->image.width();
        bm.bmHeight = b->image.height();
        bm.bmBitsPixel = static_cast<WORD>(b->bitsPixel);
        // Monochrome rows are padded to 16-bit words, so 20 pixels take (35 / 16) * 2 = 4 bytes.
        // Other bitmaps take 4 bytes a pixel.
        bm.bmWidthBytes = b->bitsPixel == 1 ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
        return give(bm);
    }
    case Kind::Region: return 0;
    }
    return 0;
}

// Replaces the object of the same kind and returns the previous one, so that the caller can put it
// back. Null means failure: an unknown context or object, or a bitmap that this context may not
// take.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DcState* s = state(dc);
    HGDIOBJ__* o = lookup(object);
    if (!s || !o) return nullptr;
    switch (o->kind) {
    case Kind::Pen: {
        HGDIOBJ old = s->a.pen.get();
        s->a.pen = ObjRef(o);
        return old;
    }
    case Kind::Brush: {
        HGDIOBJ old = s->a.brush.get();
        s->a.brush = ObjRef(o);
        return old;
    }
    case Kind::Font: {
        HGDIOBJ old = s->a.font.get();
        s->a.font = ObjRef(o);
        return old;
    }
    case Kind::Region:
        // A region does not replace an object: it becomes the clip, and the region type code is
        // returned in the guise of a handle. It must not be selected back or deleted.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(SelectClipRgn(dc, object)));
    case Kind::Bitmap: {
        auto* b = static_cast<Bitmap*>(o);
        if (!s->memory) return nullptr;
        // A bitmap can be in one memory context at a time, because selectedIn has room for just
        // one and each context would run its own painter on the same image.
        if (b->selectedIn && b->selectedIn != dc) return nullptr;
        HGDIOBJ old = s->bitmap.get();
        // Selecting the bitmap that is already there changes nothing, so a running painter is left
        // alone.
        if (old == o) return old;
        s->bitmap.as<Bitmap>()->selectedIn = nullptr;
        s->bitmap = ObjRef(o);
        selectSurface(dc, *s, b);
        return old;
    }
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    DcState* s = state(dc);
    if (!s) return nullptr;
    switch (type) {
    case OBJ_PEN: return s->a.pen.get();
    case OBJ_BRUSH: return s->a.brush.get();
    case OBJ_FONT: return s->a.font.get();
    case OBJ_BITMAP: return s->bitmap.get();
    default: return nullptr;
    }
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    auto p = std::make_unique<Pen>();
    p->style = static_cast<DWORD>(style);
    p->width = std::max(width, 0);
    // Drops the top byte, so just the red, green and blue parts are stored.
    p->colour = colour & 0xFFFFFF;
    return adopt(std::move(p));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*)
{
    if (!brush) return nullptr;
    // Cosmetic pens are one pixel wide whatever is asked.
    const int w = (style & PS_TYPE_MASK) == PS_GEOMETRIC ? static_cast<int>(width) : 1;
    return CreatePen(static_cast<int>(style), w, brush->lbStyle == BS_NULL ? 0 : brush->lbColor);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush || brush->lbStyle > BS_PATTERN) return nullptr;
    auto b = std::make_unique<Brush>();
    b->log = *brush;
    b->log.lbColor &= 0xFFFFFF;
    if (brush->lbStyle == BS_PATTERN) {
        // For a pattern brush lbHatch carries the bitmap's handle, so it goes through lookup like
        // any other handle and must name a bitmap.
        HGDIOBJ__* o = lookup(reinterpret_cast<HGDIOBJ>(brush->lbHatch));
        if (!o || o->kind != Kind::Bitmap) return nullptr;
        // A deep copy, so the brush keeps its look when the bitmap is later drawn on or deleted.
        // Sharing the pixels instead would also force the bitmap to detach at its next write and
        // move away from the address CreateDIBSection handed out.
        b->pattern = static_cast<Bitmap*>(o)->image.copy();
    }
    return adopt(std::move(b));
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    LOGBRUSH lb{BS_SOLID, colour, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    LOGBRUSH lb{BS_HATCHED, colour, static_cast<ULONG_PTR>(hatch)};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    LOGBRUSH lb{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
    return CreateBrushIndirect(&lb);
}

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font) return nullptr;
    auto f = std::make_unique<Font>();
    f->log = *font;
    // The caller's structure may fill the whole array without a terminator. The last character is
    // forced to zero before makeQFont reads the name as a string.
    f->log.lfFaceName[LF_FACESIZE - 1] = 0;
    f->qfont = makeQFont(f->log);
    return adopt(std::move(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCTSTR face)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

namespace {

HBITMAP makeBitmap(int width, int height, int bitsPixel)
{
    // A size of zero or less is not an error: it yields a 1 x 1 monochrome bitmap, whatever depth
    // was asked for.
    if (width <= 0 || height <= 0) {
        width = height = 1;
        bitsPixel = 1;
    }
    // Multiplied in 64 bits so that large sides cannot overflow. The limit is 67108864 pixels,
    // which 8192 x 8192 just meets.
    if (static_cast<long long>(width) * height > 64LL * 1024 * 1024) return nullptr;
    auto b = std::make_unique<Bitmap>();
    b->bitsPixel = bitsPixel;
    // Taking the spare leaves an empty image in its place, so no two bitmaps end up with the same
    // pixels. An empty spare has size 0 x 0 and cannot match, since both sides are at least 1
    // here.
    if (QImage& spare = spareBitmapImage(); spare.size() == QSize(width, height)) b->image = std::exchange(spare, QImage());
    else b->image = QImage(width, height, QImage::Format_RGB32);
    if (b->image.isNull()) return nullptr;
    // Needed in both cases: a reused image still shows its former content, and a fresh QImage is
    // uninitialised.
    b->image.fill(Qt::black);
    return adopt(std::move(b));
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (!state(dc)) return nullptr;
    // A memory context with its first, monochrome bitmap makes monochrome bitmaps, as GDI does.
    return makeBitmap(width, height, monochrome(dc) ? 1 : 32);
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 32) return nullptr;
    HBITMAP h = makeBitmap(width, height, static_cast<int>(bitsPerPixel));
    if (!h || !bits) return h;
    const auto* b = static_cast<Bitmap*>(h);
    // The caller's buffer has to hold this many bytes for every row, as no length is passed in. A
    // 20 x 10 bitmap needs 4 * 10 = 40 bytes at one bit a pixel and 80 * 10 = 800 at 32.
    const long long stride = bitsPerPixel == 1 ? ((b->image.width() + 15) / 16) * 2 : b->image.width() * 4LL;
    SetBitmapBits(h, static_cast<DWORD>(stride * b->image.height()), bits);
    return h;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    if (bits) *bits = nullptr;
    if (!info || !bits || section || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Only uncompressed 32-bit, top-down bitmaps are accepted (a negative height means top-down).
    // Their layout matches the QImage row for row, so the program can write straight into the
    // image's memory; a bottom-up one would need the rows reversed.
    if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight >= 0) return nullptr;
    HBITMAP made = makeBitmap(h.biWidth, -h.biHeight, 32);
    if (!made) return nullptr;
    *bits = static_cast<Bitmap*>(made)->image.bits();
    return made;
}

namespace {

// Gives null for a dead handle and for a live one of another kind, so the callers' single null
// test also covers the cast.
Bitmap* bitmapOf(HBITMAP h)
{
    HGDIOBJ__* o = lookup(h);
    return o && o->kind == Kind::Bitmap ? static_cast<Bitmap*>(o) : nullptr;
}

int rowBytes(const Bitmap& b) { return b.bitsPixel == 1 ? ((b.image.width() + 15) / 16) * 2 : b.image.width() * 4; }

}  // namespace

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits)
{
    Bitmap* b = bitmapOf(bitmap);
    if (!b || !bits || count <= 0) return 0;
    const int stride = rowBytes(*b);
    // Only whole rows are transferred. With 4 bytes a row, a count of 10 copies 2 rows and the
    // function returns 8.
    const int rows = std::min<long long>(b->image.height(), count / stride);
    auto* out = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(b->image.constScanLine(y));
        std::uint8_t* row = out + static_cast<std::size_t>(y) * stride;
        if (b->bitsPixel == 1) {
            // The row is cleared first because the loop only sets bits; this also leaves the
            // padding bits at zero.
            std::memset(row, 0, static_cast<std::size_t>(stride));
            // The leftmost pixel is the highest bit of the first byte: pixel 10 sets 0x20 in the
            // second byte. Any colour other than black counts as a set bit.
            for (int x = 0; x < b->image.width(); ++x)
                if (line[x] & 0xFFFFFF) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        } else {
            for (int x = 0; x < b->image.width(); ++x) {
                // The image keeps 0xFF in the top byte, which is handed out as zero. The copy goes
                // through memcpy because the caller's buffer need not be aligned for 32-bit
                // access.
                const std::uint32_t v = line[x] & 0xFFFFFF;
                std::memcpy(row + x * 4, &v, 4);
            }
        }
    }
    return rows * stride;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits)
{
    Bitmap* b = bitmapOf(bitmap);
    if (!b || !bits) return 0;
    const int stride = rowBytes(*b);
    const int rows = static_cast<int>(std::min<long long>(b->image.height(), count / static_cast<DWORD>(stride)));
    const auto* in = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < rows; ++y) {
        // Written in place: a context that has the bitmap selected keeps painting on the same pixels.
        auto* line = reinterpret_cast<QRgb*>(b->image.scanLine(y));
        const std::uint8_t* row = in + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < b->image.width(); ++x) {
            if (b->bitsPixel == 1) {
                // The reverse of the packing in GetBitmapBits: pixel 10 reads the second byte
                // shifted right by 5. A set bit becomes white and a clear one black, both opaque.
                line[x] = ((row[x / 8] >> (7 - x % 8)) & 1) ? 0xFFFFFFFF : 0xFF000000;
            } else {
                std::uint32_t v;
                std::memcpy(&v, row + x * 4, 4);
                // The top byte of the input is ignored and forced to 0xFF, which the RGB32 format
                // expects of its pixels.
                line[x] = 0xFF000000 | (v & 0xFFFFFF);
            }
        }
    }
    return rows * stride;
}

HBITMAP LoadBitmap(HINSTANCE, LPCTSTR name)
{
    // Pictures are found by number, so a name given as a string is refused here before the pointer
    // is cast to an id.
    if (!IS_INTRESOURCE(name)) return nullptr;
    const res::Picture* pic = res::FindBitmap(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name)));
    if (!pic) return nullptr;
    QImage img;
    if (!img.loadFromData(pic->bytes.data(), static_cast<int>(pic->bytes.size()), "PNG")) return nullptr;
    HBITMAP h = makeBitmap(img.width(), img.height(), 32);
    if (!h) return nullptr;
    // Replaces the black image that makeBitmap allocated; that call serves to apply the size limit
    // and to register the handle. Converting to RGB32 gives the loaded picture the format the bit
    // and drawing functions rely on.
    static_cast<Bitmap*>(h)->image = img.convertToFormat(QImage::Format_RGB32);
    static_cast<Bitmap*>(h)->picture = true;
    return h;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    DcState* s = state(dc);
    if (!s) return CLR_INVALID;
    // The point is logical, so the origins are added before the clip and surface tests. A point
    // outside either gives CLR_INVALID.
    const auto p = surfacePixel(dc, *s, QPoint(x, y) + logicalOffset(s->a));
    return p ? toColorRef(dc->surface->pixel(*p)) : CLR_INVALID;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour)
{
    DrawScope d(dc);
    if (!d) return CLR_INVALID;
    // Source mode replaces the pixel instead of blending into it. The scope's destructor restores
    // the painter's previous mode.
    d->setCompositionMode(QPainter::CompositionMode_Source);
    const QColor c = d.colour(colour);
    d->fillRect(QRect(x, y, 1, 1), c);
    // Returns the colour as the context can show it, which on a monochrome bitmap is black or
    // white and may differ from the one asked for.
    return toColorRef(c.rgb());
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour) { return SetPixel(dc, x, y, colour) != CLR_INVALID; }

// ---- Attributes ----------------------------------------------------------------------------------

namespace {

// The shared body of the attribute setters: stores the value and returns the former one, or the
// failure value if the context is unknown. Range checks are the caller's job and have to come
// first.
template <class T> T swapField(HDC dc, T Attributes::*field, T value, T failure)
{
    DcState* s = state(dc);
    if (!s) return failure;
    T old = s->a.*field;
    s->a.*field = value;
    return old;
}

template <class T> T readField(HDC dc, T Attributes::*field, T failure)
{
    DcState* s = state(dc);
    return s ? s->a.*field : failure;
}

BOOL setPoint(HDC dc, QPoint Attributes::*field, int x, int y, LPPOINT previous, bool offset)
{
    DcState* s = state(dc);
    if (!s) return FALSE;
    QPoint& p = s->a.*field;
    // The old point is handed out before p is changed, as p refers directly to the stored
    // attribute.
    if (previous) *previous = POINT{p.x(), p.y()};
    p = offset ? p + QPoint(x, y) : QPoint(x, y);
    return TRUE;
}

BOOL getPoint(HDC dc, QPoint Attributes::*field, LPPOINT out)
{
    DcState* s = state(dc);
    if (!s || !out) return FALSE;
    *out = POINT{(s->a.*field).x(), (s->a.*field).y()};
    return TRUE;
}

BOOL getSize(HDC dc, QSize Attributes::*field, LPSIZE out)
{
    DcState* s = state(dc);
    if (!s || !out) return FALSE;
    *out = SIZE{(s->a.*field).width(), (s->a.*field).height()};
    return TRUE;
}

// Moves points by the logical-to-device offset, or back (sign -1).
BOOL mapPoints(HDC dc, LPPOINT points, int count, int sign)
{
    DcState* s = state(dc);
    // A null array is accepted when there is nothing to convert.
    if (!s || (!points && count > 0)) return FALSE;
    const QPoint o = logicalOffset(s->a) * sign;
    for (int i = 0; i < count; ++i) points[i] = POINT{points[i].x + o.x(), points[i].y + o.y()};
    return TRUE;
}

BOOL setSize(HDC dc, QSize Attributes::*field, int x, int y, LPSIZE previous)
{
    DcState* s = state(dc);
    if (!s) return FALSE;
    QSize& e = s->a.*field;
    if (previous) *previous = SIZE{e.width(), e.height()};
    // A zero extent is refused, but the previous one has already been reported by then; the stored
    // extent is unchanged.
    if (x == 0 || y == 0) return FALSE;
    e = QSize(x, y);
    return TRUE;
}

}  // namespace

// Masking off the top byte also keeps the result unambiguous: a stored colour can never equal
// CLR_INVALID, so that value always means failure.
COLORREF SetTextColor(HDC dc, COLORREF c) { return swapField<COLORREF>(dc, &Attributes::text, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return readField<COLORREF>(dc, &Attributes::text, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF c) { return swapField<COLORREF>(dc, &Attributes::background, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return readField<COLORREF>(dc, &Attributes::background, CLR_INVALID); }

int SetBkMode(HDC dc, int mode)
{
    // The mode is checked before it is stored, because 0 is the failure result and must never
    // become a former mode.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return swapField(dc, &Attributes::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return readField(dc, &Attributes::bkMode, 0); }
int SetROP2(HDC dc, int mode) { return mode >= 1 && mode <= 16 ? swapField(dc, &Attributes::rop2, mode, 0) : 0; }
int GetROP2(HDC dc) { return readField(dc, &Attributes::rop2, 0); }
int SetStretchBltMode(HDC dc, int mode) { return mode >= 1 && mode <= 4 ? swapField(dc, &Attributes::stretchMode, mode, 0) : 0; }
int GetStretchBltMode(HDC dc) { return readField(dc, &Attributes::stretchMode, 0); }
int SetPolyFillMode(HDC dc, int mode) { return mode == ALTERNATE || mode == WINDING ? swapField(dc, &Attributes::polyFill, mode, 0) : 0; }
UINT SetTextAlign(HDC dc, UINT align) { return swapField<UINT>(dc, &Attributes::textAlign, align, GDI_ERROR); }
UINT GetTextAlign(HDC dc) { return readField<UINT>(dc, &Attributes::textAlign, GDI_ERROR); }
int SetMapMode(HDC dc, int mode) { return mode >= MM_TEXT && mode <= MM_ANISOTROPIC ? swapField(dc, &Attributes::mapMode, mode, 0) : 0; }
int GetMapMode(HDC dc) { return readField(dc, &Attributes::mapMode, 0); }

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) { return setPoint(dc, &Attributes::windowOrg, x, y, previous, false); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous) { return setPoint(dc, &Attributes::windowOrg, dx, dy, previous, true); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) { return setPoint(dc, &Attributes::viewportOrg, x, y, previous, false); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) { return setPoint(dc, &Attributes::viewportOrg, dx, dy, previous, true); }
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) { return getPoint(dc, &Attributes::windowOrg, origin); }
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) { return getPoint(dc, &Attributes::viewportOrg, origin); }
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) { return setPoint(dc, &Attributes::position, x, y, previous, false); }
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) { return getPoint(dc, &Attributes::position, position); }
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous) { return setSize(dc, &Attributes::windowExt, x, y, previous); }
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous) { return setSize(dc, &Attributes::viewportExt, x, y, previous); }
BOOL GetWindowExtEx(HDC dc, LPSIZE extent) { return getSize(dc, &Attributes::windowExt, extent); }
BOOL GetViewportExtEx(HDC dc, LPSIZE extent) { return getSize(dc, &Attributes::viewportExt, extent); }
BOOL LPtoDP(HDC dc, LPPOINT points, int count) { return mapPoints(dc, points, count, 1); }
BOOL DPtoLP(HDC dc, LPPOINT points, int count) { return mapPoints(dc, points, count, -1); }

// ---- Clipping ------------------------------------------------------------------------------------

int GetClipBox(HDC dc, LPRECT rect)
{
    DcState* s = state(dc);
    if (!s || !rect) return RGN_ERROR;
    const QRegion r = deviceClip(dc, *s);
    // The clip is kept in device units and the caller expects logical ones, so the offset is taken
    // off. The far edges come from left plus width, since QRect::right() is one less than the
    // exclusive edge a RECT holds.
    const QRect b = r.boundingRect().translated(-logicalOffset(s->a));
    *rect = r.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return regionKind(r);
}

// Gives a second context on the same window, limited to rect (logical coordinates of dc), or null
// if dc is not a window's paint context or any part of rect cannot be drawn on.
HDC ui::CreatePaintThroughDC(HDC dc, const RECT& rect)
{
    DcState* s = state(dc);
    if (!s || s->memory || s->printer || !dc->paintContext || !ui::IsWindowDc(dc)) return nullptr;
    const QRect device = QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)).translated(logicalOffset(s->a));
    QRect whole;
    // The whole rectangle must be inside a clip that is a single rectangle. If rect maps to
    // columns 5 to 204 and the clip ends at 199, the two differ and the answer is null.
    if (device.isEmpty() || !deviceClipRect(dc, *s, device, &whole) || whole != device) return nullptr;
    HDC through = ui::DuplicateWindowDc(dc, QRegion(device));
    DcState* t = state(through);
    if (!t) return nullptr;
    through->standsInForBuffer = true;
    // Only the mapping is carried over, so the same logical coordinates reach the same pixels.
    // Pen, brush, font, colours and the rest start from the defaults of a new context.
    t->a.mapMode = s->a.mapMode;
    t->a.windowOrg = s->a.windowOrg;
    t->a.viewportOrg = s->a.viewportOrg;
    t->a.windowExt = s->a.windowExt;
    t->a.viewportExt = s->a.viewportExt;
    return through;
}

int SelectClipRgn(HDC dc, HRGN region)
{
    DcState* s = state(dc);
    if (!s) return RGN_ERROR;
    if (!region) {
        s->a.clip.reset();
    } else {
        HGDIOBJ__* o = lookup(region);
        if (!o || o->kind != Kind::Region) return RGN_ERROR;
        // The region is copied and taken as device coordinates, without the origins. The program
        // may change or delete its own region afterwards without affecting the clip.
        s->a.clip = static_cast<Region*>(o)->region;
    }
    return regionKind(deviceClip(dc, *s));
}

namespace {

int changeClip(HDC dc, int l, int t, int r, int b, bool exclude)
{
    DcState* s = state(dc);
    if (!s) return RGN_ERROR;
    const QRegion rect(normalised(l, t, r, b).translated(logicalOffset(s->a)));
    // Without a clip of its own the context starts from all it may touch, so that an exclusion has
    // something to be cut from. The rectangle arrives in logical units and was moved to device
    // units above, to match.
    QRegion current = s->a.clip ? *s->a.clip : deviceClip(dc, *s);
    s->a.clip = exclude ? current.subtracted(rect) : current.intersected(rect);
    return regionKind(deviceClip(dc, *s));
}

}  // namespace

int IntersectClipRect(HDC dc, int l, int t, int r, int b) { return changeClip(dc, l, t, r, b, false); }
int ExcludeClipRect(HDC dc, int l, int t, int r, int b) { return changeClip(dc, l, t, r, b, true); }

// ---- Regions -------------------------------------------------------------------------------------

namespace {

Region* regionOf(HRGN h)
{
    HGDIOBJ__* o = lookup(h);
    return o && o->kind == Kind::Region ? static_cast<Region*>(o) : nullptr;
}

HRGN makeRegion(const QRegion& r)
{
    auto g = std::make_unique<Region>();
    g->region = r;
    return adopt(std::move(g));
}

}  // namespace

HRGN CreateRectRgn(int l, int t, int r, int b) { return makeRegion(QRegion(normalised(l, t, r, b))); }
HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }
HRGN CreateEllipticRgn(int l, int t, int r, int b) { return makeRegion(QRegion(normalised(l, t, r, b), QRegion::Ellipse)); }

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h)
{
    QPainterPath path;
    // The given width and height are those of the whole corner ellipse, while Qt wants radii, so
    // both are halved.
    path.addRoundedRect(QRectF(normalised(l, t, r, b)), w / 2.0, h / 2.0);
    return makeRegion(QRegion(path.toFillPolygon().toPolygon()));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 2) return nullptr;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    return makeRegion(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode)
{
    Region* d = regionOf(destination);
    Region* ra = regionOf(a);
    // Copying needs just one source. Using ra in place of the second lets the shared null test
    // pass when b is null or not a region.
    Region* rb = mode == RGN_COPY ? ra : regionOf(b);
    if (!d || !ra || !rb) return RGN_ERROR;
    switch (mode) {
    // The destination may also be one of the sources: the result is computed in full before it is
    // assigned.
    case RGN_AND: d->region = ra->region & rb->region; break;
    case RGN_OR: d->region = ra->region | rb->region; break;
    case RGN_XOR: d->region = ra->region ^ rb->region; break;
    case RGN_DIFF: d->region = ra->region - rb->region; break;
    case RGN_COPY: d->region = ra->region; break;
    default: return RGN_ERROR;
    }
    return regionKind(d->region);
}

BOOL SetRectRgn(HRGN region, int l, int t, int r, int b)
{
    Region* g = regionOf(region);
    if (!g) return FALSE;
    g->region = QRegion(normalised(l, t, r, b));
    return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    Region* g = regionOf(region);
    if (!g) return RGN_ERROR;
    g->region.translate(dx, dy);
    return regionKind(g->region);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    Region* g = regionOf(region);
    return g && g->region.contains(QPoint(x, y));
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    Region* g = regionOf(region);
    if (!g || !rect) return RGN_ERROR;
    const QRect b = g->region.boundingRect();
    *rect = g->region.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return regionKind(g->region);
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw)
{
    if (!IsWindow(hwnd)) return 0;
    std::optional<QRegion> shape;
    if (region) {
        const Region* g = regionOf(region);
        if (!g) return 0;
        shape = g->region;
    }
    if (!ui::SetWindowRegion(hwnd, std::move(shape), redraw)) return 0;
    // On success the region passes to the window system: its shape has been copied, so the handle
    // is deleted and the caller must not use it again. On the failure paths above it still belongs
    // to the caller. A null region removes the window's shape.
    if (region) DeleteObject(region);
    return 1;
}

// ---- Printing ------------------------------------------------------------------------------------

int StartDoc(HDC dc, const DOCINFO* info)
{
    DcState* s = state(dc);
    if (!s || !s->printer || s->docStarted) return -1;
    // A document given an output file goes there (print to file) instead of to the printer.
    if (info && info->lpszOutput && *info->lpszOutput) {
        auto* printer = dynamic_cast<QPrinter*>(s->printer);
        if (!printer) return -1;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromUtf8(info->lpszOutput));
    }
    // The output format and file name have to be set before this point, because begin() opens the
    // output. A document is marked as started only once this has worked, so a failed start can be
    // tried again.
    if (!s->painter()->begin(s->printer)) return -1;
    dc->ownPainter = true;
    s->docStarted = true;
    s->pages = 0;
    return 1;
}

int StartPage(HDC dc)
{
    DcState* s = state(dc);
    if (!s || !s->docStarted || s->pageStarted) return -1;
    // begin() already supplies the first page, so a new one is requested only when a page has been
    // finished before. Doing this here and not in EndPage avoids a blank sheet after the last
    // page.
    if (s->pages > 0 && !s->printer->newPage()) return -1;
    s->pageStarted = true;
    return 1;
}

int EndPage(HDC dc)
{
    DcState* s = state(dc);
    if (!s || !s->pageStarted) return -1;
    s->pageStarted = false;
    // Counts finished pages, which is what StartPage goes by: the page opened after this one is
    // the first to need newPage().
    ++s->pages;
    return 1;
}

int EndDoc(HDC dc)
{
    DcState* s = state(dc);
    if (!s || !s->docStarted) return -1;
    // Ending the painter completes the output. A page still open is closed along with the
    // document, so EndPage need not have been called.
    if (s->painting()) s->ownPainter->end();
    dc->ownPainter = false;
    s->docStarted = s->pageStarted = false;
    return 1;
}

int AbortDoc(HDC dc) { return EndDoc(dc); }

namespace ui::gdi {

namespace {

// Borrowed, not owned: whoever sets a log has to replace it or set null before the log is
// destroyed.
DrawingLog* theLog = nullptr;

}  // namespace

void SetDrawingLog(DrawingLog* log) { theLog = log; }
DrawingLog* CurrentDrawingLog() { return theLog; }

QFont QFontOf(HFONT font)
{
    HGDIOBJ__* o = lookup(font);
    // An unknown handle, or one that is not a font, gives a default QFont and not an error.
    return o && o->kind == Kind::Font ? static_cast<Font*>(o)->qfont : QFont();
}

}  // namespace ui::gdi
