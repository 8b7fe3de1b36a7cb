// A region of a surface kept as one rectangle while it is one (or empty). Most update regions and
// most device contexts are a window's client rectangle: a rectangle needs no allocation to
// intersect or to unite, and it clips a painter more cheaply than a region does.
#pragma once

#include <QRect>
#include <QRegion>

namespace ui {

struct SurfaceArea {
    QRect rect;          // the area while it is not complex (QRect() when empty)
    QRegion region;      // the area while it is complex (two or more rectangles)
    bool complex = false;

    SurfaceArea() = default;
    explicit SurfaceArea(const QRect& r) { set(r); }
    explicit SurfaceArea(const QRegion& r) { set(r); }
    SurfaceArea& operator=(const QRegion& r)
    {
        set(r);
        return *this;
    }

    void set(const QRect& r)
    {
        rect = r.isEmpty() ? QRect() : r;
        if (complex) region = QRegion();
        complex = false;
    }
    void set(const QRegion& r)
    {
        if (r.rectCount() > 1) {
            rect = QRect();
            region = r;
            complex = true;
        } else {
            set(r.boundingRect());
        }
    }
    bool isEmpty() const { return !complex && rect.isEmpty(); }
    QRect boundingRect() const { return complex ? region.boundingRect() : rect; }
    QRegion toRegion() const { return complex ? region : QRegion(rect); }
    bool intersects(const QRect& r) const { return complex ? region.intersects(r) : rect.intersects(r); }
    // Whether the area is one rectangle that holds r.
    bool holds(const QRect& r) const { return !complex && !rect.isEmpty() && rect.contains(r); }

    void intersect(const QRect& r)
    {
        if (complex) set(region & r);
        else set(rect & r);
    }
    void intersect(const QRegion& r)
    {
        if (r.rectCount() <= 1) intersect(r.boundingRect());
        else set(toRegion() & r);
    }
    void intersect(const SurfaceArea& a)
    {
        if (a.complex) intersect(a.region);
        else intersect(a.rect);
    }
    void unite(const QRect& r)
    {
        if (r.isEmpty()) return;
        if (complex) set(region.united(r));
        else if (rect.isEmpty() || r.contains(rect)) rect = r;
        else if (!rect.contains(r)) set(QRegion(rect).united(r));
    }
    void unite(const SurfaceArea& a)
    {
        if (a.complex) set(toRegion().united(a.region));
        else unite(a.rect);
    }
    void subtract(const QRegion& r)
    {
        if (!isEmpty() && !r.isEmpty()) set(toRegion().subtracted(r));
    }
};

}  // namespace ui
