// What stands behind GDI handles and the drawing state of a context. Only the drawing layer's own
// sources include this.
#pragma once

#include "gdi/Gdi.h"
#include "window/DeviceContext.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <memory>
#include <optional>
#include <vector>

class CDC;
class CGdiObject;

namespace ui::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region };

}  // namespace ui::gdi

struct HGDIOBJ__ {
    explicit HGDIOBJ__(ui::gdi::Kind k) : kind(k) {}
    virtual ~HGDIOBJ__();
    HGDIOBJ__(const HGDIOBJ__&) = delete;
    HGDIOBJ__& operator=(const HGDIOBJ__&) = delete;

    const ui::gdi::Kind kind;
    bool stock = false;    // never deleted
    bool deleted = false;  // DeleteObject came while it was selected somewhere
    int selections = 0;    // how many contexts (and their saved states) hold it
    CGdiObject* permanent = nullptr;      // the class-library object attached to it
    CGdiObject* temporary = nullptr;       // what FromHandle made for it (owned)
};

namespace ui::gdi {

struct Pen : HGDIOBJ__ {
    Pen() : HGDIOBJ__(Kind::Pen) {}
    DWORD style = PS_SOLID;  // the full style word (type, end cap, join, dash style)
    int width = 0;
    COLORREF colour = 0;
    int kindOfStyle() const { return static_cast<int>(style & PS_STYLE_MASK); }
};

struct Brush : HGDIOBJ__ {
    Brush() : HGDIOBJ__(Kind::Brush) {}
    LOGBRUSH log;
    QImage pattern;  // BS_PATTERN
    int sysColour = -1;
};

struct Font : HGDIOBJ__ {
    Font() : HGDIOBJ__(Kind::Font) {}
    LOGFONT log;
    QFont qfont;
    // The line of qfont as drawing on the 96-DPI surfaces measures it, made when first asked for.
    struct Line {
        int ascent = 0;
        int descent = 0;
        int leading = 0;
    };
    const Line& line() const;

private:
    mutable std::optional<Line> line_;
};

struct Bitmap : HGDIOBJ__ {
    Bitmap() : HGDIOBJ__(Kind::Bitmap) {}
    ~Bitmap() override;
    QImage image;  // RGB32; a monochrome bitmap holds only black and white
    int bitsPixel = 32;
    HDC selectedIn = nullptr;
    bool picture = false;  // loaded from the resources (not a buffer the program draws in)
};

struct Region : HGDIOBJ__ {
    Region() : HGDIOBJ__(Kind::Region) {}
    QRegion region;
};

// A counted reference to a selected object: an object deleted while selected is freed when the last
// reference goes.
class ObjRef {
public:
    ObjRef() = default;
    explicit ObjRef(HGDIOBJ__* p) : p_(p) { acquire(); }
    ObjRef(const ObjRef& o) : p_(o.p_) { acquire(); }
    ObjRef& operator=(const ObjRef& o)
    {
        if (this != &o) {
            HGDIOBJ__* old = p_;
            p_ = o.p_;
            acquire();
            release(old);
        }
        return *this;
    }
    ~ObjRef() { release(p_); }
    HGDIOBJ__* get() const { return p_; }
    template <class T> T* as() const { return static_cast<T*>(p_); }

private:
    void acquire() { if (p_) ++p_->selections; }
    static void release(HGDIOBJ__* p);
    HGDIOBJ__* p_ = nullptr;
};

// What SaveDC keeps and RestoreDC puts back.
struct Attributes {
    ObjRef pen, brush, font;
    COLORREF text = RGB(0, 0, 0);
    COLORREF background = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFill = ALTERNATE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    QPoint windowOrg, viewportOrg;
    QSize windowExt{1, 1}, viewportExt{1, 1};
    std::optional<QRegion> clip;  // device coordinates; none = the whole context
    QPoint position;              // current position (logical)
};

struct DcState : DcExtension {
    ~DcState() override;
    Attributes a;
    std::vector<Attributes> saved;
    // Memory contexts: the selected bitmap and the painter on it (made when first drawn with: window
    // contexts draw with their window's painter, and most memory contexts are only copied from).
    bool memory = false;
    ObjRef bitmap;
    std::unique_ptr<Bitmap> defaultBitmap;  // the 1 x 1 monochrome bitmap a new memory context holds
    std::unique_ptr<QPainter> ownPainter;
    QPainter* painter() override
    {
        if (!ownPainter) ownPainter = std::make_unique<QPainter>();
        return ownPainter.get();
    }
    bool painting() const { return ownPainter && ownPainter->isActive(); }
    // Printing contexts.
    QPagedPaintDevice* printer = nullptr;
    bool docStarted = false;
    bool pageStarted = false;
    int pages = 0;
    // The class-library objects for this context.
    CDC* permanent = nullptr;
    CDC* temporary = nullptr;  // what FromHandle made for it (owned)
};

// The class library keeps its objects in the records above; when a record dies these tell it, so
// that its objects forget the handle and its temporary objects are deleted.
using ObjectGoneHook = void (*)(CGdiObject* permanent, CGdiObject* temporary);
using DcGoneHook = void (*)(CDC* permanent, CDC* temporary);
void SetWrapperHooks(ObjectGoneHook objectGone, DcGoneHook dcGone);

// The drawing state of dc, made on first use (null for a null dc).
DcState* state(HDC dc);
// The object behind a handle: live objects, stock objects and the system-colour brushes 1..31.
HGDIOBJ__* lookup(HGDIOBJ h);
HGDIOBJ__* stockObject(int index);
// Registers a new object and returns its handle.
HGDIOBJ adopt(std::unique_ptr<HGDIOBJ__> object);
// True when drawing on dc makes black and white only.
bool monochrome(HDC dc);
QColor toQColor(COLORREF c);
COLORREF toColorRef(QRgb c);
// The font a logical font stands for (face mapping, fallbacks, pixel height at 96 DPI).
QFont makeQFont(const LOGFONT& lf);

// One line of text in rect with font, as QPainter::drawText(rect, flags, text) lays it out and
// draws it, from a layout kept per font and text (other flags, several lines, decorated fonts and
// other surfaces go through QPainter itself). Not noted in the drawing log.
void DrawTextLine(QPainter& p, const Font& font, const QRect& rect, int flags, const QString& text);
// What QPainter::boundingRect(rect, flags, text) gives for the same.
QRect TextLineBounds(QPainter& p, const Font& font, const QRect& rect, int flags, const QString& text);
// QFontMetrics::horizontalAdvance of text in font, kept.
int TextAdvance(const Font& font, const QString& text);

// A painter ready for one drawing call on dc in logical coordinates: saved on entry, restored on
// exit, translated by the context's origins and clipped by its clip region.
class DrawScope {
public:
    explicit DrawScope(HDC dc);
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;
    explicit operator bool() const { return p_ != nullptr; }
    QPainter* operator->() const { return p_; }
    QPainter& painter() const { return *p_; }
    DcState& st() const { return *st_; }
    HDC dc() const { return dc_; }
    // A colour as this context can show it (black or white on a monochrome bitmap).
    QColor colour(COLORREF c) const;

private:
    QPainter* p_ = nullptr;
    DcState* st_ = nullptr;
    HDC dc_ = nullptr;
    bool mono_ = false;
};

// Logical to device offset of dc (device = logical + offset).
QPoint logicalOffset(const Attributes& a);
// The clip of dc in device units: what the window system lets it touch, cut by its own clip.
QRegion deviceClip(HDC dc, DcState& s);
// The same within a device rectangle when the clip is one rectangle (or none): without the
// regions' allocations. False when it is not; deviceClip gives it then.
bool deviceClipRect(HDC dc, DcState& s, const QRect& device, QRect* out);
// Fills a logical rectangle of dc with an opaque colour straight into its 32-bit surface, within
// its clip: the pixels of QPainter::fillRect without a painter. False when it does not apply
// (monochrome, printer, shared or other surfaces, an empty rectangle); the caller draws through
// QPainter.
bool DirectFill(HDC dc, const QRect& logical, COLORREF colour);
// False while a test asks for the reference drawing (SetKeptDrawing(false)): everything through
// QPainter itself.
bool KeptDrawing();

}  // namespace ui::gdi
