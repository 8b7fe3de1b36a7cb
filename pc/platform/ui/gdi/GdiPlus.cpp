// Images with alpha and anti-aliased lines on a device context.
#include "gdi/GdiPlus.h"
#include "gdi/GdiInternal.h"
#include "gdi/DrawingLog.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <vector>

ULONG IStream::Release()
{
    const ULONG left = --refs_;
    if (left == 0) {
        if (onRelease) onRelease();
        delete this;
    }
    return left;
}

IStream* SHCreateMemStream(const BYTE* data, UINT size)
{
    if (!data && size) return nullptr;
    auto* s = new IStream;
    s->bytes.assign(data, data + size);
    return s;
}

namespace Gdiplus {

namespace {

QColor toQ(const Color& c) { return QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA()); }

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput*, GdiplusStartupOutput*)
{
    if (!token) return InvalidParameter;
    *token = 1;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

Bitmap::Bitmap(IStream* stream, BOOL)
{
    QImage decoded;
    if (!stream || stream->bytes.empty() ||
        !decoded.loadFromData(stream->bytes.data(), static_cast<int>(stream->bytes.size()))) {
        status_ = stream ? UnknownImageFormat : InvalidParameter;
        return;
    }
    image_ = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Bitmap::Bitmap(INT width, INT height)
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > 64LL * 1024 * 1024) {
        status_ = InvalidParameter;
        return;
    }
    image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
}

Status Bitmap::GetPixel(INT x, INT y, Color* colour) const
{
    if (!colour || !image_.rect().contains(x, y)) return InvalidParameter;
    const QRgb p = image_.pixel(x, y);  // unpremultiplied
    *colour = Color(static_cast<BYTE>(qAlpha(p)), static_cast<BYTE>(qRed(p)), static_cast<BYTE>(qGreen(p)), static_cast<BYTE>(qBlue(p)));
    return Ok;
}

template <class Draw> Status Graphics::draw(Draw&& body)
{
    ui::gdi::DrawScope d(dc_);
    if (!d) return InvalidParameter;
    d->setRenderHint(QPainter::Antialiasing, smoothing_ == SmoothingModeAntiAlias || smoothing_ == SmoothingModeHighQuality);
    if (clip_) d->setClipRect(QRectF(clip_->X, clip_->Y, clip_->Width, clip_->Height), Qt::IntersectClip);
    body(d.painter());
    return Ok;
}

Status Graphics::SetClip(const Rect& r, CombineMode mode)
{
    return SetClip(RectF(static_cast<REAL>(r.X), static_cast<REAL>(r.Y), static_cast<REAL>(r.Width), static_cast<REAL>(r.Height)), mode);
}

Status Graphics::SetClip(const RectF& r, CombineMode mode)
{
    if (mode == CombineModeIntersect && clip_) {
        const QRectF both = QRectF(clip_->X, clip_->Y, clip_->Width, clip_->Height).intersected(QRectF(r.X, r.Y, r.Width, r.Height));
        clip_ = RectF(static_cast<REAL>(both.x()), static_cast<REAL>(both.y()), static_cast<REAL>(both.width()), static_cast<REAL>(both.height()));
    } else {
        clip_ = r;
    }
    return Ok;
}

namespace {

QPen qtPen(const Pen* pen)
{
    QPen q(toQ(pen->GetColor()), static_cast<qreal>(pen->GetWidth()));
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    return q;
}

// Coordinates name pixel centres as in the library the callers were written for; Qt's name
// pixel corners.
QPointF centre(REAL x, REAL y) { return QPointF(x + 0.5, y + 0.5); }

// The polyline through points, leaving out the inner points of level runs: a level line is one
// edge however many points name it, and the anti-aliased stroke of a long level run costs the
// rasterizer one cell per pixel for every point left in (a flat response curve has hundreds).
// Only exactly level points go, so the stroke's outline and its pixels stay the same.
template <class P> QPolygonF chain(const P* points, INT count)
{
    QPolygonF poly;
    poly.reserve(count);
    for (INT i = 0; i < count; ++i) {
        const QPointF p = centre(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
        const int n = poly.size();
        if (n >= 2 && poly[n - 1].y() == p.y() && poly[n - 2].y() == p.y() &&
            (poly[n - 2].x() <= poly[n - 1].x()) == (poly[n - 1].x() <= p.x())) {
            poly[n - 1] = p;  // the run goes on in the same direction
            continue;
        }
        poly << p;
    }
    return poly;
}

// A wide anti-aliased polyline is stroked into an outline, and the rasterizer keeps the cells of
// each pixel row in a sorted list: a long, nearly level stroke puts hundreds of cells in a row and
// costs time growing with the square of its length. Such outlines are filled in narrow vertical
// strips instead, each clipped to its strip and given only the edges that reach into it. A run of
// edges wholly left of a strip adds to each of its rows only the cover between the run's end points,
// and a run wholly right of it adds nothing there, so either run is replaced by a vertical and a
// level edge between the same end points (on the same side, a cell per row at most). Every pixel is
// blended once, with the coverage the whole outline gives it: the pixels stay those of the stroke
// drawn in one piece.
constexpr int kStripWidth = 32;

bool fillsInStrips(const QPainter& p, const QPolygonF& poly, qreal width)
{
    if (poly.size() < 8 || width <= 1 || !p.testRenderHint(QPainter::Antialiasing)) return false;
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster || !p.device()) return false;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return false;
    for (const QPointF& point : poly)
        if (!std::isfinite(point.x()) || !std::isfinite(point.y())) return false;
    return poly.boundingRect().width() > 2 * kStripWidth;
}

void fillInStrips(QPainter& p, const QPainterPath& outline, const QColor& colour)
{
    // The pixels the outline can reach on the device, within the clip (logical coordinates, a
    // whole-pixel shift of the device's).
    const QTransform t = p.deviceTransform();
    QRectF reach = outline.controlPointRect().adjusted(-1, -1, 2, 2);
    reach &= QRectF(-t.dx(), -t.dy(), p.device()->width(), p.device()->height());
    if (p.hasClipping()) reach &= p.clipBoundingRect();
    if (reach.isEmpty()) return;
    const int first = static_cast<int>(std::floor(reach.left()));
    const int strips = (static_cast<int>(std::ceil(reach.right())) - first + kStripWidth - 1) / kStripWidth;
    const int top = static_cast<int>(std::floor(reach.top()));
    const int height = static_cast<int>(std::ceil(reach.bottom())) - top;
    // The outline's contours as vertex lists; each closes back to its first vertex.
    std::vector<QPointF> v;
    std::vector<int> contour;
    v.reserve(static_cast<size_t>(outline.elementCount()));
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element& e = outline.elementAt(i);
        if (e.isMoveTo()) contour.push_back(static_cast<int>(v.size()));
        v.emplace_back(e.x, e.y);
    }
    contour.push_back(static_cast<int>(v.size()));
    // For every strip, the edges (named by their first vertex, in order) within a pixel of it.
    std::vector<std::vector<int>> reaching(static_cast<size_t>(strips));
    for (size_t c = 0; c + 1 < contour.size(); ++c)
        for (int i = contour[c]; i < contour[c + 1]; ++i) {
            const qreal a = v[i].x(), b = v[i + 1 < contour[c + 1] ? i + 1 : contour[c]].x();
            const int from = static_cast<int>(std::clamp(std::floor((std::min(a, b) - 1 - first) / kStripWidth), 0.0, 1.0 * strips));
            const int to = static_cast<int>(std::clamp(std::floor((std::max(a, b) + 1 - first) / kStripWidth), -1.0, strips - 1.0));
            for (int k = from; k <= to; ++k) reaching[static_cast<size_t>(k)].push_back(i);
        }
    QPainterPath piece;
    for (int k = 0; k < strips; ++k) {
        const std::vector<int>& edges = reaching[static_cast<size_t>(k)];
        if (edges.empty()) continue;
        piece.clear();
        piece.setFillRule(outline.fillRule());
        size_t j = 0;
        for (size_t c = 0; c + 1 < contour.size(); ++c) {
            const int begin = contour[c], end = contour[c + 1];
            const size_t j0 = j;
            while (j < edges.size() && edges[j] < end) ++j;
            if (j == j0) continue;  // a closed contour wholly on one side adds no cover
            piece.moveTo(v[edges[j0]]);
            for (size_t m = j0; m < j; ++m) {
                const int after = edges[m] + 1 < end ? edges[m] + 1 : begin;
                const int next = m + 1 < j ? edges[m + 1] : edges[j0];
                piece.lineTo(v[after]);
                if (after != next) {
                    piece.lineTo(QPointF(v[after].x(), v[next].y()));
                    piece.lineTo(v[next]);
                }
            }
        }
        p.save();
        p.setClipRect(QRect(first + k * kStripWidth, top, kStripWidth, height), Qt::IntersectClip);
        p.fillPath(piece, colour);
        p.restore();
    }
}

// The outline of the last long polyline stroked: a curve drawn twice in a row (a grey copy under
// its coloured one) is stroked once.
struct StrokeCache {
    QPolygonF poly;
    qreal width = 0;
    QPainterPath outline;
};

const QPainterPath& strokeOutline(const QPolygonF& poly, const QPen& pen)
{
    thread_local StrokeCache cache;
    if (cache.width != pen.widthF() || cache.poly != poly) {
        QPainterPath line;
        line.addPolygon(poly);
        cache.outline = QPainterPathStroker(pen).createStroke(line);
        cache.poly = poly;
        cache.width = pen.widthF();
    }
    return cache.outline;
}

void strokePolyline(QPainter& p, const QPolygonF& poly, const Pen* pen)
{
    const QPen q = qtPen(pen);
    if (ui::gdi::DrawingLog* log = ui::gdi::CurrentDrawingLog()) log->lines.push_back({p.transform().map(poly), q});
    ui::gdi::StrokePolyline(p, poly, q);
}

}  // namespace

}  // namespace Gdiplus

void ui::gdi::StrokePolyline(QPainter& p, const QPolygonF& poly, const QPen& q)
{
    using namespace Gdiplus;
    if (!fillsInStrips(p, poly, q.widthF())) {
        p.setPen(q);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
        return;
    }
    fillInStrips(p, strokeOutline(poly, q), q.color());
}

namespace Gdiplus {

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2)
{
    const Point pts[2] = {{x1, y1}, {x2, y2}};
    return DrawLines(pen, pts, 2);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count)
{
    if (!pen || !points || count < 2) return InvalidParameter;
    const QPolygonF poly = chain(points, count);
    return draw([&](QPainter& p) { strokePolyline(p, poly, pen); });
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    if (!pen || !points || count < 2) return InvalidParameter;
    const QPolygonF poly = chain(points, count);
    return draw([&](QPainter& p) { strokePolyline(p, poly, pen); });
}

Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height)
{
    if (!pen) return InvalidParameter;
    return draw([&](QPainter& p) {
        p.setPen(qtPen(pen));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(centre(static_cast<REAL>(x), static_cast<REAL>(y)), QSizeF(width, height)));
    });
}

Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height)
{
    if (!brush) return InvalidParameter;
    return draw([&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(toQ(brush->colour()));
        p.drawEllipse(QRectF(x, y, width, height));
    });
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height)
{
    if (!brush) return InvalidParameter;
    return draw([&](QPainter& p) { p.fillRect(QRectF(x, y, width, height), toQ(brush->colour())); });
}

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    if (!image) return InvalidParameter;
    return DrawImage(image, x, y, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    if (!image || image->GetLastStatus() != Ok) return InvalidParameter;
    return draw([&](QPainter& p) {
        const QRect target(x, y, width, height);
        p.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != image->pixels().size());
        if (ui::gdi::DrawingLog* log = ui::gdi::CurrentDrawingLog()) {
            const QRect to = p.transform().mapRect(target);
            const QRegion shown = p.hasClipping() ? p.transform().map(p.clipRegion()) & to : QRegion(to);
            log->pictures.push_back({image->pixels().copy(), image->pixels().rect(), to, shown});
        }
        p.drawImage(target, image->pixels());
    });
}

}  // namespace Gdiplus
