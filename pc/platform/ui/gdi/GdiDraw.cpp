// Shapes, lines and block transfers. One-pixel pens are drawn pixel by pixel (so styled pens have
// GDI's dot pattern with opaque or transparent gaps and lines leave out their last point); wider
// pens and curves go through QPainter without anti-aliasing.
#include "gdi/GdiInternal.h"
#include "gdi/DrawingLog.h"

#include <QPainterPath>

#include <algorithm>
#include <cstring>
#include <cstdlib>

namespace ui::gdi {

namespace {

// On and off runs of the styled one-pixel pens, starting with "on".
std::vector<int> dashRuns(int style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    default: return {};
    }
}

// Walks the pixels of one-pixel lines, sorting them into drawn and gap pixels by the pen's pattern,
// which runs on from one segment to the next.
class ThinPen {
public:
    explicit ThinPen(int style) : runs_(dashRuns(style)) {}

    void segment(QPoint a, QPoint b)
    {
        int dx = std::abs(b.x() - a.x()), sx = a.x() < b.x() ? 1 : -1;
        int dy = -std::abs(b.y() - a.y()), sy = a.y() < b.y() ? 1 : -1;
        int err = dx + dy;
        QPoint p = a;
        while (p != b) {
            plot(p);
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; p.rx() += sx; }
            if (e2 <= dx) { err += dx; p.ry() += sy; }
        }
    }
    void plot(QPoint p)
    {
        if (runs_.empty()) { on_ << p; return; }
        ((run_ % 2 == 0) ? on_ : off_) << p;
        if (++inRun_ >= runs_[run_]) {
            inRun_ = 0;
            run_ = (run_ + 1) % runs_.size();
        }
    }
    void draw(DrawScope& d, const QColor& pen, const QColor* gaps)
    {
        if (drawDirect(d, pen, gaps)) return;
        d->setBrush(Qt::NoBrush);
        if (gaps && !off_.isEmpty()) {
            d->setPen(QPen(*gaps, 0));
            d->drawPoints(off_);
        }
        if (!on_.isEmpty()) {
            d->setPen(QPen(pen, 0));
            d->drawPoints(on_);
        }
    }

private:
    // Opaque pixels put straight into a 32-bit surface within the clip: what the painter's
    // one-pixel points give (each point's pixel, gaps first), without a painter.
    bool drawDirect(DrawScope& d, const QColor& pen, const QColor* gaps)
    {
        if (!KeptDrawing() || d->compositionMode() != QPainter::CompositionMode_SourceOver || pen.alpha() != 255 ||
            (gaps && gaps->alpha() != 255))
            return false;
        HDC dc = d.dc();
        DcState& s = d.st();
        if (s.printer || !dc->surface || (!s.memory && !ui::IsWindowDc(dc))) return false;
        QImage& out = *dc->surface;
        if (out.format() != QImage::Format_RGB32 || !out.isDetached()) return false;
        const QRegion clip = deviceClip(dc, s).translated(dc->origin) & out.rect();
        const QRect bounds = clip.boundingRect();
        const bool simple = clip.rectCount() == 1;
        const QPoint shift = logicalOffset(s.a) + dc->origin;
        auto* const bits = const_cast<uchar*>(out.constBits());  // detached: no copy to make
        const qsizetype stride = out.bytesPerLine();
        const auto put = [&](const QPolygon& points, QRgb value) {
            for (const QPoint& logical : points) {
                const QPoint p = logical + shift;
                if (!bounds.contains(p) || (!simple && !clip.contains(p))) continue;
                reinterpret_cast<QRgb*>(bits + p.y() * stride)[p.x()] = value;
            }
        };
        if (gaps) put(off_, gaps->rgb());
        put(on_, pen.rgb());
        return true;
    }

    std::vector<int> runs_;
    std::size_t run_ = 0;
    int inRun_ = 0;
    QPolygon on_, off_;
};

Pen* penOf(DcState& s) { return s.a.pen.as<Pen>(); }
Brush* brushOf(DcState& s) { return s.a.brush.as<Brush>(); }

// The raster operation of the pen applied to the painter; false when nothing is to be drawn.
bool applyRop2(DrawScope& d, QColor& colour)
{
    switch (d.st().a.rop2) {
    case R2_NOP: return false;
    case R2_BLACK: colour = Qt::black; break;
    case R2_WHITE: colour = Qt::white; break;
    case R2_NOT: d->setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case R2_XORPEN: d->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case R2_MASKPEN: d->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case R2_MERGEPEN: d->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    default: break;
    }
    return true;
}

bool penVisible(DcState& s) { return penOf(s)->kindOfStyle() != PS_NULL; }
bool thinPen(DcState& s) { return penOf(s)->width <= 1; }

QPen widePen(DrawScope& d, const Pen& pen)
{
    QPen q(d.colour(pen.colour), std::max(pen.width, 1));
    q.setStyle(Qt::SolidLine);
    switch (pen.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: q.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: q.setCapStyle(Qt::FlatCap); break;
    default: q.setCapStyle(Qt::RoundCap); break;
    }
    switch (pen.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: q.setJoinStyle(Qt::BevelJoin); break;
    case PS_JOIN_MITER: q.setJoinStyle(Qt::MiterJoin); break;
    default: q.setJoinStyle(Qt::RoundJoin); break;
    }
    return q;
}

// Draws a chain of points with the selected pen; closed chains return to the first point.
void strokePoints(DrawScope& d, const QPolygon& points, bool closed)
{
    DcState& s = d.st();
    if (!penVisible(s) || points.size() < 2) return;
    Pen& pen = *penOf(s);
    QColor colour = d.colour(pen.colour);
    if (!applyRop2(d, colour)) return;
    if (thinPen(s) && s.printer) {
        // On paper a one-pixel pen stays a vector line (one device pixel wide), not a cloud of dots.
        QPen q(colour, 0);
        if (const auto runs = dashRuns(pen.kindOfStyle()); !runs.empty()) q.setDashPattern(QVector<qreal>(runs.begin(), runs.end()));
        d->setPen(q);
        d->setBrush(Qt::NoBrush);
        if (closed) d->drawPolygon(points);
        else d->drawPolyline(points);
        return;
    }
    if (thinPen(s)) {
        ThinPen walker(pen.kindOfStyle());
        for (int i = 1; i < points.size(); ++i) walker.segment(points[i - 1], points[i]);
        if (closed && points.first() != points.last()) walker.segment(points.last(), points.first());
        const QColor gaps = d.colour(s.a.background);
        walker.draw(d, colour, s.a.bkMode == OPAQUE ? &gaps : nullptr);
        return;
    }
    QPen q = widePen(d, pen);
    q.setColor(colour);
    d->setPen(q);
    d->setBrush(Qt::NoBrush);
    QPolygonF centred;
    for (const QPoint& p : points) centred << QPointF(p) + QPointF(0.5, 0.5);
    if (closed) d->drawPolygon(centred);
    else d->drawPolyline(centred);
}

// The QBrush of the selected brush; false for the null brush.
bool qtBrush(DrawScope& d, const Brush& b, QBrush* out)
{
    switch (b.log.lbStyle) {
    case BS_SOLID: *out = QBrush(d.colour(b.log.lbColor)); return true;
    case BS_HATCHED: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        *out = QBrush(d.colour(b.log.lbColor), hatches[std::min<ULONG_PTR>(b.log.lbHatch, 5)]);
        return true;
    }
    case BS_PATTERN: *out = QBrush(b.pattern); return true;
    default: return false;
    }
}

void fillWithBrush(DrawScope& d, const Brush& b, const QPainterPath& area)
{
    QBrush q;
    if (!qtBrush(d, b, &q)) return;
    if (b.log.lbStyle == BS_HATCHED && d.st().a.bkMode == OPAQUE) d->fillPath(area, d.colour(d.st().a.background));
    d->fillPath(area, q);
}

void fillRectWithBrush(DrawScope& d, const Brush& b, const QRect& r)
{
    if (r.isEmpty()) return;
    if (b.log.lbStyle == BS_SOLID) {
        d->fillRect(r, d.colour(b.log.lbColor));
        return;
    }
    QPainterPath path;
    path.addRect(r);
    fillWithBrush(d, b, path);
}

QRect halfOpen(int l, int t, int r, int b)
{
    return QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1));
}

QPolygon toPolygon(const POINT* points, int count)
{
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    return poly;
}

// A shape of Qt (ellipse, rounded rectangle) filled with the brush and outlined with the pen.
template <class Outline> BOOL drawCurvedShape(HDC dc, int l, int t, int r, int b, Outline outline)
{
    DrawScope d(dc);
    if (!d) return FALSE;
    DcState& s = d.st();
    const QRect box = halfOpen(l, t, r, b);
    if (box.isEmpty()) return TRUE;
    // Without a pen GDI's fill is one pixel smaller to the right and bottom.
    const bool pen = penVisible(s);
    const QRectF path = pen ? QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(box).adjusted(0, 0, -1, -1);
    QPainterPath area;
    outline(area, path);
    DrawingLog* log = CurrentDrawingLog();
    DrawingLog::Shape* noted = nullptr;
    if (log) {
        log->shapes.push_back({area, Qt::NoBrush, Qt::NoPen, d->testRenderHint(QPainter::Antialiasing)});
        noted = &log->shapes.back();
    }
    Brush* brush = brushOf(s);
    if (brush->log.lbStyle != BS_NULL) {
        d->setPen(Qt::NoPen);
        fillWithBrush(d, *brush, area);
        if (QBrush q; noted && qtBrush(d, *brush, &q)) noted->brush = q;
    }
    if (!pen) return TRUE;
    Pen& p = *penOf(s);
    QColor colour = d.colour(p.colour);
    if (!applyRop2(d, colour)) return TRUE;
    QPen q = thinPen(s) ? QPen(colour, 0) : widePen(d, p);
    if (noted) noted->pen = q;
    q.setColor(colour);
    const auto runs = dashRuns(p.kindOfStyle());
    d->setBrush(Qt::NoBrush);
    if (thinPen(s) && !runs.empty()) {
        if (s.a.bkMode == OPAQUE) {
            d->setPen(QPen(d.colour(s.a.background), 0));
            d->drawPath(area);
        }
        q.setDashPattern(QVector<qreal>(runs.begin(), runs.end()));
    }
    d->setPen(q);
    d->drawPath(area);
    return TRUE;
}

// ---- Block transfers ---------------------------------------------------------------------------

QPainter::CompositionMode compositionOf(DWORD rop)
{
    switch (rop) {
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

bool needsSource(DWORD rop) { return rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS; }

// The source pixels of a logical rectangle of src, in the colour depth of dst: monochrome to colour
// gives dst's text colour for black and its background colour for white; colour to monochrome gives
// white where the source has its own background colour.
bool grab(HDC src, const QRect& logical, HDC dst, QImage* out)
{
    DcState* s = state(src);
    if (!s || !src->surface) return false;
    const QRect device = logical.translated(logicalOffset(s->a)).translated(src->origin);
    QImage piece = src->surface->copy(device);
    if (piece.isNull()) return false;
    const bool srcMono = monochrome(src);
    const bool dstMono = monochrome(dst);
    if (srcMono && !dstMono) {
        DcState* d = state(dst);
        const QRgb fore = toQColor(d->a.text).rgb(), back = toQColor(d->a.background).rgb();
        for (int y = 0; y < piece.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int x = 0; x < piece.width(); ++x) line[x] = (line[x] & 0xFFFFFF) ? back : fore;
        }
    } else if (!srcMono && dstMono) {
        const QRgb key = toQColor(s->a.background).rgb() & 0xFFFFFF;
        for (int y = 0; y < piece.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int x = 0; x < piece.width(); ++x) line[x] = (line[x] & 0xFFFFFF) == key ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    *out = std::move(piece);
    return true;
}

// Nearest-neighbour scaling: destination pixel i takes source pixel i * source / destination.
QImage scaleNearest(const QImage& src, int w, int h)
{
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(static_cast<long long>(y) * src.height() / h)));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = in[static_cast<long long>(x) * src.width() / w];
    }
    return out;
}

// A picture copied from one off-screen bitmap into another (or into a window context standing in for
// one, CreatePaintThroughDC), or from a loaded picture into a window (a background), for the drawing
// log; copies between windows and their buffers are not pictures.
void notePicture(HDC dc, HDC source, const QRect& from, const QRect& to)
{
    DrawingLog* log = CurrentDrawingLog();
    DcState* s = state(source);
    DcState* t = state(dc);
    if (!log || !s || !t || !s->memory || !source->surface) return;
    if (!t->memory && !dc->standsInForBuffer && !(s->bitmap.get() && s->bitmap.as<Bitmap>()->picture)) return;
    // A copy of the piece: a shared one would make the bitmap's next drawing move its pixels.
    const QImage piece = source->surface->copy(from.translated(logicalOffset(s->a)));
    const QPoint offset = logicalOffset(t->a);
    log->pictures.push_back({piece, piece.rect(), to, (deviceClip(dc, *t) & to.translated(offset)).translated(-offset)});
}

void blit(DrawScope& d, const QRect& target, QImage piece, DWORD rop)
{
    if (rop == MERGECOPY) {
        QBrush q;
        const QRgb mask = qtBrush(d, *brushOf(d.st()), &q) ? q.color().rgb() : 0xFF000000;
        for (int y = 0; y < piece.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int x = 0; x < piece.width(); ++x) line[x] &= mask;
        }
    }
    d->setCompositionMode(compositionOf(rop));
    d->drawImage(target.topLeft(), piece);
}

// SRCCOPY, SRCAND and SRCPAINT between two 32-bit surfaces (a monochrome source taking the
// target's text and background colours), written straight into the target within its clip: the
// pixels QPainter gives (the raster operations keep the target opaque), without a painter's state
// to save, clip and restore for every picture. False when it does not apply; the caller draws
// through QPainter.
bool directBlit(HDC dc, const QRect& target, HDC source, QPoint from, DWORD rop)
{
    if (!KeptDrawing() || (rop != SRCCOPY && rop != SRCAND && rop != SRCPAINT)) return false;
    DcState* t = state(dc);
    DcState* s = state(source);
    if (!t || !s || t->printer || s->printer || !dc->surface || !source->surface || dc->surface == source->surface) return false;
    if (!t->memory && !ui::IsWindowDc(dc)) return false;  // a window context already released
    QImage& out = *dc->surface;
    const QImage& in = *source->surface;
    // Writing into an image shared with another would change that one too.
    if (out.format() != QImage::Format_RGB32 || in.format() != QImage::Format_RGB32 || !out.isDetached()) return false;
    if (monochrome(dc)) return false;
    const bool mono = monochrome(source);
    const QRect src = QRect(from, target.size()).translated(logicalOffset(s->a)).translated(source->origin);
    if (!in.rect().contains(src)) return false;  // black beyond the edge: the long way
    const QRect device = target.translated(logicalOffset(t->a));
    const QRgb fore = toQColor(t->a.text).rgb(), back = toQColor(t->a.background).rgb();
    const QPoint toSurface = dc->origin;
    const QPoint toSource = src.topLeft() - device.topLeft();
    auto* const bits = const_cast<uchar*>(out.constBits());  // detached: no copy to make
    const qsizetype outLine = out.bytesPerLine();
    const uchar* const inBits = in.constBits();
    const qsizetype inLine = in.bytesPerLine();
    const QRect outRect = out.rect();
    const auto copy = [&](const QRect& r) {
        const QRect onSurface = r.translated(toSurface) & outRect;
        if (onSurface.isEmpty()) return;
        const QPoint shift = toSource - toSurface;
        for (int y = onSurface.top(); y <= onSurface.bottom(); ++y) {
            // Two different images: the rows never overlap.
            QRgb* __restrict o = reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * outLine) + onSurface.left();
            const QRgb* __restrict i =
                reinterpret_cast<const QRgb*>(inBits + static_cast<qsizetype>(y + shift.y()) * inLine) + onSurface.left() + shift.x();
            const int n = onSurface.width();
            if (mono) {
                for (int x = 0; x < n; ++x) {
                    const QRgb v = (i[x] & 0xFFFFFF) ? back : fore;
                    o[x] = rop == SRCCOPY ? v : rop == SRCAND ? ((v & o[x]) | 0xFF000000) : ((v | o[x]) | 0xFF000000);
                }
            } else if (rop == SRCCOPY) {
                std::memcpy(o, i, static_cast<std::size_t>(n) * sizeof(QRgb));
            } else if (rop == SRCAND) {
                for (int x = 0; x < n; ++x) o[x] = (i[x] & o[x]) | 0xFF000000;
            } else {
                for (int x = 0; x < n; ++x) o[x] = i[x] | o[x] | 0xFF000000;
            }
        }
    };
    if (QRect single; deviceClipRect(dc, *t, device, &single)) {
        copy(single);
    } else {
        for (const QRect& r : deviceClip(dc, *t) & device) copy(r);
    }
    return true;
}

}  // namespace

bool DirectFill(HDC dc, const QRect& logical, COLORREF colour)
{
    if (!KeptDrawing() || !logical.isValid()) return false;
    DcState* t = state(dc);
    if (!t || t->printer || !dc->surface || (!t->memory && !ui::IsWindowDc(dc))) return false;
    QImage& out = *dc->surface;
    if (out.format() != QImage::Format_RGB32 || !out.isDetached() || monochrome(dc)) return false;
    const QRect device = logical.translated(logicalOffset(t->a));
    const QRgb value = toQColor(colour).rgb();
    auto* const bits = const_cast<uchar*>(out.constBits());  // detached: no copy to make
    const auto fill = [&](const QRect& r) {
        const QRect onSurface = r.translated(dc->origin) & out.rect();
        if (onSurface.isEmpty()) return;
        // One row filled, the others copied from it (the copy is the faster loop).
        const auto row = [&](int y) { return reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * out.bytesPerLine()) + onSurface.left(); };
        const QRgb* first = row(onSurface.top());
        std::fill(row(onSurface.top()), row(onSurface.top()) + onSurface.width(), value);
        for (int y = onSurface.top() + 1; y <= onSurface.bottom(); ++y)
            std::memcpy(row(y), first, static_cast<std::size_t>(onSurface.width()) * sizeof(QRgb));
    };
    if (QRect single; deviceClipRect(dc, *t, device, &single)) {
        fill(single);
    } else {
        for (const QRect& r : deviceClip(dc, *t) & device) fill(r);
    }
    return true;
}

}  // namespace ui::gdi

using namespace ui::gdi;

BOOL LineTo(HDC dc, int x, int y)
{
    DrawScope d(dc);
    if (!d) return FALSE;
    strokePoints(d, QPolygon(QVector<QPoint>{d.st().a.position, QPoint(x, y)}), false);
    d.st().a.position = QPoint(x, y);
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    if (!points || count < 2) return FALSE;
    DrawScope d(dc);
    if (!d) return FALSE;
    strokePoints(d, toPolygon(points, count), false);
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    if (!points || count < 2) return FALSE;
    DrawScope d(dc);
    if (!d) return FALSE;
    const QPolygon poly = toPolygon(points, count);
    Brush* brush = brushOf(d.st());
    if (brush->log.lbStyle != BS_NULL) {
        QPainterPath area;
        area.addPolygon(poly);
        area.closeSubpath();
        area.setFillRule(d.st().a.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        d->setPen(Qt::NoPen);
        fillWithBrush(d, *brush, area);
    }
    strokePoints(d, poly, true);
    return TRUE;
}

BOOL Rectangle(HDC dc, int l, int t, int r, int b)
{
    DrawScope d(dc);
    if (!d) return FALSE;
    DcState& s = d.st();
    const QRect box = halfOpen(l, t, r, b);
    if (box.isEmpty()) return TRUE;
    Brush* brush = brushOf(s);
    if (!penVisible(s)) {
        // Without a pen GDI fills one pixel less to the right and bottom.
        fillRectWithBrush(d, *brush, box.adjusted(0, 0, -1, -1));
        return TRUE;
    }
    Pen& pen = *penOf(s);
    if (thinPen(s)) {
        fillRectWithBrush(d, *brush, box.adjusted(1, 1, -1, -1));
        strokePoints(d, QPolygon(QVector<QPoint>{box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()}), true);
        return TRUE;
    }
    // Wide pens are centred on the frame, or kept inside it with PS_INSIDEFRAME.
    const int w = pen.width;
    const QRect frame = pen.kindOfStyle() == PS_INSIDEFRAME ? box.adjusted(w / 2, w / 2, -(w - 1) / 2, -(w - 1) / 2) : box;
    fillRectWithBrush(d, *brush, frame.adjusted((w + 1) / 2, (w + 1) / 2, -(w + 1) / 2, -(w + 1) / 2));
    strokePoints(d, QPolygon(QVector<QPoint>{frame.topLeft(), frame.topRight(), frame.bottomRight(), frame.bottomLeft()}), true);
    return TRUE;
}

BOOL Ellipse(HDC dc, int l, int t, int r, int b)
{
    return drawCurvedShape(dc, l, t, r, b, [](QPainterPath& path, const QRectF& box) { path.addEllipse(box); });
}

BOOL RoundRect(HDC dc, int l, int t, int r, int b, int w, int h)
{
    return drawCurvedShape(dc, l, t, r, b, [w, h](QPainterPath& path, const QRectF& box) {
        path.addRoundedRect(box, std::min<qreal>(w / 2.0, box.width() / 2), std::min<qreal>(h / 2.0, box.height() / 2));
    });
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    HGDIOBJ__* o = lookup(brush);
    if (!rect || !o || o->kind != Kind::Brush) return 0;
    DrawScope d(dc);
    if (!d) return 0;
    const QRect r = halfOpen(rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty()) return 1;
    auto* b = static_cast<Brush*>(o);
    fillRectWithBrush(d, *b, QRect(r.left(), r.top(), r.width(), 1));
    fillRectWithBrush(d, *b, QRect(r.left(), r.bottom(), r.width(), 1));
    fillRectWithBrush(d, *b, QRect(r.left(), r.top(), 1, r.height()));
    fillRectWithBrush(d, *b, QRect(r.right(), r.top(), 1, r.height()));
    return 1;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    HGDIOBJ__* o = lookup(brush);
    if (!rect || !o || o->kind != Kind::Brush) return 0;
    const auto* b = static_cast<const Brush*>(o);
    if (b->log.lbStyle == BS_SOLID && DirectFill(dc, halfOpen(rect->left, rect->top, rect->right, rect->bottom), b->log.lbColor)) return 1;
    if (b->log.lbStyle == BS_NULL) return state(dc) ? 1 : 0;  // nothing to draw (a transparent control's background)
    DrawScope d(dc);
    if (!d) return 0;
    fillRectWithBrush(d, *static_cast<Brush*>(o), halfOpen(rect->left, rect->top, rect->right, rect->bottom));
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect)
{
    return rect && PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    if (!rect) return FALSE;
    DrawScope d(dc);
    if (!d) return FALSE;
    const QRect r = halfOpen(rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty()) return TRUE;
    // Every other pixel of the frame inverted, so a second call takes it away again.
    ThinPen walker(PS_ALTERNATE);
    const QPolygon corners(QVector<QPoint>{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
    for (int i = 0; i < 4; ++i) walker.segment(corners[i], corners[(i + 1) % 4]);
    d->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    walker.draw(d, QColor(Qt::white), nullptr);
    return TRUE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    HGDIOBJ__* g = lookup(region);
    HGDIOBJ__* b = lookup(brush);
    if (!g || g->kind != Kind::Region || !b || b->kind != Kind::Brush) return FALSE;
    DrawScope d(dc);
    if (!d) return FALSE;
    QPainterPath area;
    area.addRegion(static_cast<Region*>(g)->region);
    fillWithBrush(d, *static_cast<Brush*>(b), area);
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    DrawScope d(dc);
    if (!d) return FALSE;
    const QRect r = halfOpen(x, y, x + width, y + height);
    switch (rop) {
    case PATCOPY: fillRectWithBrush(d, *brushOf(d.st()), r); return TRUE;
    case PATINVERT:
        d->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        fillRectWithBrush(d, *brushOf(d.st()), r);
        return TRUE;
    case DSTINVERT:
        d->setCompositionMode(QPainter::RasterOp_NotDestination);
        d->fillRect(r, Qt::black);
        return TRUE;
    case BLACKNESS: d->setCompositionMode(QPainter::CompositionMode_Source); d->fillRect(r, Qt::black); return TRUE;
    case WHITENESS: d->setCompositionMode(QPainter::CompositionMode_Source); d->fillRect(r, Qt::white); return TRUE;
    default: return FALSE;
    }
}

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop)
{
    if (!needsSource(rop)) return PatBlt(dc, x, y, width, height, rop);
    if (width <= 0 || height <= 0) return FALSE;
    notePicture(dc, source, QRect(sx, sy, width, height), QRect(x, y, width, height));
    if (directBlit(dc, QRect(x, y, width, height), source, QPoint(sx, sy), rop)) return TRUE;
    if (DcState* s = state(source); s && rop == SRCCOPY && source->surface && dc->surface != source->surface &&
                                    !monochrome(source) && !monochrome(dc)) {
        // A plain copy between two colour surfaces draws straight from the source, without taking
        // the piece out first; a piece reaching past the source's edge goes the long way, which
        // gives black there.
        const QRect device = QRect(sx, sy, width, height).translated(logicalOffset(s->a)).translated(source->origin);
        if (source->surface->rect().contains(device)) {
            DrawScope d(dc);
            if (!d) return FALSE;
            d->setCompositionMode(QPainter::CompositionMode_Source);
            d->drawImage(QPoint(x, y), *source->surface, device);
            return TRUE;
        }
    }
    QImage piece;
    if (!state(dc) || !grab(source, QRect(sx, sy, width, height), dc, &piece)) return FALSE;
    DrawScope d(dc);
    if (!d) return FALSE;
    blit(d, QRect(x, y, width, height), std::move(piece), rop);
    return TRUE;
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop)
{
    if (!needsSource(rop)) return PatBlt(dc, x, y, width, height, rop);
    if (width == sw && height == sh && width > 0 && height > 0) return BitBlt(dc, x, y, width, height, source, sx, sy, rop);
    if (width == 0 || height == 0 || sw == 0 || sh == 0) return FALSE;
    notePicture(dc, source, halfOpen(sx, sy, sx + sw, sy + sh), halfOpen(x, y, x + width, y + height));
    QImage piece;
    if (!state(dc) || !grab(source, halfOpen(sx, sy, sx + sw, sy + sh), dc, &piece)) return FALSE;
    // A negative extent on one side only mirrors the picture.
    const bool flipX = (width < 0) != (sw < 0), flipY = (height < 0) != (sh < 0);
    if (flipX || flipY) piece = piece.mirrored(flipX, flipY);
    const QRect target = halfOpen(x, y, x + width, y + height);
    if (static_cast<long long>(target.width()) * target.height() > 64LL * 1024 * 1024) return FALSE;
    DcState* s = state(dc);
    piece = s->a.stretchMode == HALFTONE ? piece.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         : scaleNearest(piece, target.width(), target.height());
    DrawScope d(dc);
    if (!d) return FALSE;
    blit(d, target, std::move(piece), rop);
    return TRUE;
}
