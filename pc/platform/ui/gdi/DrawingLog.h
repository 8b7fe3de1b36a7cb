// What drawing put on the screens, in the terms QPainter takes: pictures copied from bitmaps into
// off-screen pictures or from loaded pictures into windows, texts, anti-aliased lines and curved
// shapes (ellipses, rounded rectangles), with their places on the context drawn on.
// The benchmarks draw the same straight into one image, to compare a repaint with what the toolkit
// itself needs for those pixels. Nothing is noted while no log is set.
#pragma once

#include "gdi/Gdi.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QString>

#include <vector>

namespace ui::gdi {

struct DrawingLog {
    struct Picture {
        QImage source;
        QRect from;    // in the source
        QRect to;      // on the context drawn on
        QRegion shown; // the part of `to` the copy reached (the context's clip), in the same coordinates
    };
    struct Text {
        QFont font;
        QString text;
        QPoint baseline;
        QColor colour;
    };
    struct Line {
        QPolygonF points;
        QPen pen;
    };
    // Filled with brush (Qt::NoBrush: not filled), then outlined with pen (Qt::NoPen: not outlined).
    struct Shape {
        QPainterPath path;
        QBrush brush;
        QPen pen;
        bool antialiased = false;
    };
    std::vector<Picture> pictures;
    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Shape> shapes;
};

// Notes all drawing from now on into log; null stops.
void SetDrawingLog(DrawingLog* log);
DrawingLog* CurrentDrawingLog();

// Tests: false draws every text with QPainter itself, laid out and measured anew, which gives the
// pixels the kept text layouts must match; true (the default) keeps them.
void SetKeptDrawing(bool kept);

// The Qt font a font handle stands for (an empty font for anything else).
QFont QFontOf(HFONT font);

// Strokes an anti-aliased polyline (points as Qt names them, pixel corners) with pen as the
// anti-aliased lines of the drawing layer are stroked: the pixels of QPainter::drawPolyline, with
// long lines filled in strips, which QPainter's own stroke takes many times as long for.
void StrokePolyline(QPainter& p, const QPolygonF& points, const QPen& pen);

}  // namespace ui::gdi
