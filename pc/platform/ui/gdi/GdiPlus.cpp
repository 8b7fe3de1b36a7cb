// Images with alpha and anti-aliased lines on a device context.
#include "gdi/GdiPlus.h"
#include "gdi/GdiInternal.h"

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

}  // namespace

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2)
{
    const Point pts[2] = {{x1, y1}, {x2, y2}};
    return DrawLines(pen, pts, 2);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count)
{
    if (!pen || !points || count < 2) return InvalidParameter;
    const QPolygonF poly = chain(points, count);
    return draw([&](QPainter& p) {
        p.setPen(qtPen(pen));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
    });
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    if (!pen || !points || count < 2) return InvalidParameter;
    const QPolygonF poly = chain(points, count);
    return draw([&](QPainter& p) {
        p.setPen(qtPen(pen));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
    });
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
        p.drawImage(target, image->pixels());
    });
}

}  // namespace Gdiplus
