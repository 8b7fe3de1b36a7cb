// The device context as the window system hands it out: a view of one surface (a top-level
// window's framebuffer) moved to a window's origin and clipped to what that window may touch.
// GetDC, GetWindowDC and BeginPaint make them; ReleaseDC and EndPaint end them.
//
// The drawing layer (device contexts of the class library, pens, brushes, fonts, bitmaps, memory
// contexts) builds on this record: it keeps its drawing state here and draws through DcPainter,
// which gives a QPainter already translated and clipped for this context. Memory contexts may use
// the same record with their own surface (owner null).
#pragma once

#include "window/SurfaceArea.h"
#include "window/WindowDefs.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cstdint>
#include <memory>

namespace ui {
// What the drawing layer keeps in a context (selected objects, colours, modes, origins, saved states).
struct DcExtension {
    virtual ~DcExtension() = default;
    // A memory or printing context's own painter, made when first asked for.
    virtual QPainter* painter() { return nullptr; }
};
}  // namespace ui

struct HDC__ {
    HWND hwnd = nullptr;            // the window drawn on (null for a memory context)
    bool windowArea = false;        // GetWindowDC: origin at the window's corner, non-client included
    bool paintContext = false;      // made by BeginPaint
    QImage* surface = nullptr;      // where the pixels go
    bool ownPainter = false;        // draws with its drawing state's own painter (a memory context with a
                                    // bitmap, begun on the surface by DcPainter when first drawn with, or a
                                    // printing context)
    QPoint origin;                  // surface position of the context's (0, 0)
    ui::SurfaceArea clip;           // surface region the context may touch
    ui::SurfaceArea paintRegion;    // BeginPaint: the update region being painted (surface coordinates)
    std::uint64_t geometryGen = 0;  // the window geometry the clip was computed for
    QRegion limit;                  // DuplicateWindowDc: the region the context is held to (its own coordinates)
    bool limited = false;
    bool standsInForBuffer = false;  // draws what would have gone into an off-screen buffer of the window
    std::unique_ptr<ui::DcExtension> drawing;  // the drawing layer's state, made on first use
    virtual ~HDC__() = default;
};

namespace ui {

// The painter that draws for dc, translated so that (0, 0) is the context's origin and clipped to
// its region (null for an unknown context). Valid until the next call for another context.
QPainter* DcPainter(HDC dc);
// The context's clip region in its own coordinates (what drawing can reach).
QRegion DcClipRegion(HDC dc);
// The same as one rectangle, when it is one (or empty); false when it has several.
bool DcClipRect(HDC dc, QRect* rect);
// True while dc is a live context made by the window system.
bool IsWindowDc(HDC dc);
// A further context of the same kind on dc's window and surface, held to limit (in dc's own
// coordinates) within what dc may touch, with no drawing state yet; null when dc is not a live window
// context. Released with ReleaseDC.
HDC DuplicateWindowDc(HDC dc, const QRegion& limit);
// Holds the window context dc further to limit (in its own coordinates).
void LimitWindowDc(HDC dc, const QRegion& limit);
// Moves on whenever a context dies (ReleaseDC, EndPaint, DeleteDC): a context found live since it
// last moved is live still, so the checks of a handle that is used again and again stay cheap.
inline std::uint64_t dcDeaths = 0;

}  // namespace ui
