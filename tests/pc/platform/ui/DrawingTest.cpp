// Device contexts, GDI objects and operations, text and fonts, images with alpha, printing.
#include "afx/Dc.h"
#include "gdi/DrawingLog.h"
#include "gdi/GdiInternal.h"
#include "gdi/GdiPlus.h"
#include "gdi/ResourceApi.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"
#include "window/WindowSystem.h"

#include "Resources.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

// COLORREF keeps red in its low byte, so kRed is 0x0000FF and kBlue 0xFF0000. Pixels read through
// Qt have the opposite order, 0xRRGGBB, which is why the checks on env.pixel compare against
// literals such as 0xFF0000 for red and not against these constants.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A colour memory context of the given size, filled white; frees everything at the end.
struct Canvas {
    // Members are initialised in declaration order, so the context exists before the constructor
    // body selects the bitmap into it. Until then it holds the small monochrome bitmap of a fresh
    // memory context, on which colour drawing would be lost.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    int width, height;

    // CreateBitmap without initial bits leaves the pixels undefined, so the fill is what gives a
    // test a known start. The bitmap that was selected before is kept in old for the destructor.
    Canvas(int w, int h, COLORREF fill = kWhite) : bitmap(CreateBitmap(w, h, 1, 32, nullptr)), width(w), height(h)
    {
        old = SelectObject(dc, bitmap);
        HBRUSH b = CreateSolidBrush(fill);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // The earlier bitmap goes back into the context first: GDI does not free a bitmap that is
    // still selected. The context goes last because the reselection needs it.
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Takes logical coordinates, as GetPixel does. After SetWindowOrgEx(dc, -1, -1) a call of
    // at(0, 0) therefore reads device pixel (1, 1); tests that want device pixels put the origin
    // back before they read.
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    // Reads through at(), so the current origin applies here too, and converts the COLORREF order
    // to Qt's. qRgb sets alpha to 255, so two such images differ just where a colour differs; the
    // tests that care about the stored alpha byte copy the bitmap's QImage instead.
    QImage image() const
    {
        QImage img(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = at(x, y);
                img.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        return img;
    }
    // Bounding box (half-open) of every pixel that is not the background colour.
    QRect ink(COLORREF background = kWhite) const
    {
        // A default QRect is null, and uniting a null rectangle with another gives that other one.
        // The first inked pixel thus sets the box instead of stretching it from (0, 0), and an
        // empty canvas gives a null box. Note that right() and bottom() are the last pixel, one
        // less than a RECT's edges.
        QRect box;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) != background) box |= QRect(x, y, 1, 1);
        return box;
    }
};

// GoogleTest builds a new fixture for each test, so the environment exists before the windows and
// contexts a test body creates and outlives them. In the derived text fixture it is likewise built
// before the canvas and font members.
struct Drawing : ::testing::Test {
    UiTestEnv env;
};

// ---- Block transfers ---------------------------------------------------------------------------

TEST_F(Drawing, MaskDrawingShowsTheBackgroundWhereTheSpriteHasItsKeyColour)
{
    constexpr int W = 8, H = 6;
    constexpr COLORREF kKey = RGB(255, 0, 255);
    Canvas background(W, H), sprite(W, H);
    // Within 8 by 6 pixels none of the products exceeds 255, so the colours differ from pixel to
    // pixel. The sprite's red is fixed at 200, so no ordinary sprite pixel can equal the key
    // colour and land in the mask by accident.
    auto bgColour = [](int x, int y) { return RGB(static_cast<BYTE>(x * 30), static_cast<BYTE>(y * 40), 77); };
    auto spriteColour = [](int x, int y) { return RGB(200, static_cast<BYTE>(x * 20 + 5), static_cast<BYTE>(y * 25 + 3)); };
    auto isKey = [](int x, int y) { return (x + y) % 3 == 0 || x == 0; };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            SetPixel(background.dc, x, y, bgColour(x, y));
            SetPixel(sprite.dc, x, y, isKey(x, y) ? kKey : spriteColour(x, y));
        }

    // The mask: a monochrome bitmap, white where the sprite has the key colour.
    HDC maskDc = CreateCompatibleDC(sprite.dc);
    HBITMAP mask = CreateBitmap(W, H, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // Copying colour to monochrome turns pixels equal to the source context's background colour
    // white and the rest black. Setting that colour to the key is what makes the copy below
    // produce the mask.
    SetBkColor(sprite.dc, kKey);
    ASSERT_TRUE(BitBlt(maskDc, 0, 0, W, H, sprite.dc, 0, 0, SRCCOPY));
    // Key pixels of the sprite made black.
    SetBkColor(sprite.dc, kBlack);
    // Going from monochrome to colour, black bits take the target's text colour and white bits its
    // background colour. With white text on black, the AND keeps the ordinary sprite pixels and
    // clears the key pixels to 0, so that the later OR adds nothing there.
    SetTextColor(sprite.dc, kWhite);
    ASSERT_TRUE(BitBlt(sprite.dc, 0, 0, W, H, maskDc, 0, 0, SRCAND));
    // AND with the mask, then OR with the sprite.
    SetBkColor(background.dc, kWhite);
    // The colours are the other way round from the sprite step: the AND now keeps the background
    // at key pixels and clears the others. At (1, 0), not a key pixel, (30, 0, 77) becomes 0 and
    // the OR brings in (200, 25, 3); at (0, 1), a key pixel, (0, 40, 77) stays because the sprite
    // is 0 there.
    SetTextColor(background.dc, kBlack);
    ASSERT_TRUE(BitBlt(background.dc, 0, 0, W, H, maskDc, 0, 0, SRCAND));
    ASSERT_TRUE(BitBlt(background.dc, 0, 0, W, H, sprite.dc, 0, 0, SRCPAINT));

    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The mask is checked apart from the composed picture, so that a failure tells whether
            // the colour-to-monochrome copy or the later raster operations went wrong.
            EXPECT_EQ(GetPixel(maskDc, x, y), isKey(x, y) ? kWhite : kBlack) << x << "," << y;
            EXPECT_EQ(background.at(x, y), isKey(x, y) ? bgColour(x, y) : spriteColour(x, y)) << x << "," << y;
        }
    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
}

TEST_F(Drawing, BlockTransfersWriteThePixelsOfQPainter)
{
    // Copies and the mask operations between 32-bit surfaces are written straight into the
    // target; they must give the pixels QPainter draws for them (the reference drawing), alpha
    // byte included, with the target's clip, origins and edges, onto a memory context and onto a
    // window, from colour and monochrome sources.
    constexpr int W = 40, H = 30;
    SpyWindow top(nullptr, {0, 0, 60, 50}, WS_POPUP | WS_VISIBLE);
    env.pump();
    // The casts to BYTE let the sums wrap, which spreads the values over the whole range. The seed
    // keeps source and target apart: 7 for the source, 91 for the target, so that a pixel left
    // uncopied or combined wrongly shows. For example pattern(1, 0, 7) is (44, 26, 20).
    const auto pattern = [](int x, int y, int seed) {
        return RGB(static_cast<BYTE>(x * 37 + y * 11 + seed), static_cast<BYTE>(x * 5 + y * 29 + seed * 3), static_cast<BYTE>((x ^ y) * 13 + seed));
    };
    Canvas colour(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) SetPixel(colour.dc, x, y, pattern(x, y, 7));
    HDC monoDc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(W, H, 1, 1, nullptr);
    HGDIOBJ oldMono = SelectObject(monoDc, mono);
    // Row 0 starts white, black, white, black, black, and each further row is displaced against
    // it. The bits change within a few pixels, so a wrong bit offset in the monochrome source
    // alters the picture.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) SetPixel(monoDc, x, y, (x * 3 + y) % 5 < 2 ? kWhite : kBlack);
    struct Case {
        DWORD rop;
        bool monoSource;
        bool window;
        bool clipped;
        bool shifted;  // viewport origin moved
        // Its size is also the size copied from the source, beginning at source pixel (0, 0).
        // Negative or far positions make the copy run over the target's edges; with the moved
        // origin, logical (-5, 2) is device (-2, 0).
        QRect to;      // logical target
        bool oneRect = false;  // the clip is one rectangle
        bool covered = false;  // the window clips a child out of its contexts
    };
    // The cases mix the raster operation, source depth and target kind with the clip and origin.
    // The two with a child window come last because the clip-children style they put on the shared
    // window is not taken off again.
    const Case cases[] = {
        {SRCCOPY, false, false, false, false, {3, 4, 20, 15}},
        {SRCCOPY, false, false, true, true, {-5, 2, 30, 20}},
        {SRCAND, false, false, false, false, {0, 0, 40, 30}},
        {SRCPAINT, false, false, true, false, {10, 5, 25, 20}},
        {SRCAND, true, false, false, true, {1, 1, 30, 25}},
        {SRCPAINT, true, false, true, false, {2, 3, 33, 21}},
        {SRCCOPY, true, false, false, false, {0, 0, 40, 30}},
        {SRCCOPY, false, true, false, false, {5, 5, 30, 20}},
        {SRCAND, true, true, true, true, {-3, 4, 40, 30}},
        {SRCPAINT, false, true, false, false, {30, 30, 40, 30}},
        {SRCCOPY, false, false, true, true, {-5, 2, 30, 20}, true},
        {SRCCOPY, false, true, true, false, {2, 2, 40, 30}, true},
        {SRCCOPY, false, true, false, false, {2, 2, 40, 30}, false, true},
        {SRCAND, true, true, true, true, {-3, 4, 40, 30}, true, true},
    };
    for (const Case& c : cases) {
        QImage results[2];
        // Pass 0 switches the kept drawing off and yields the reference picture; pass 1 switches
        // it on and must match it. Both passes go through the same calls on targets prepared
        // alike, so a difference comes from the switch alone.
        for (int kept = 0; kept < 2; ++kept) {
            ui::gdi::SetKeptDrawing(kept == 1);
            Canvas memoryTarget(W + 10, H + 10);
            std::unique_ptr<SpyWindow> child;
            // The style and the child must be in place before GetDC below, since they decide which
            // part of the window the context may touch. The child belongs to one pass and is
            // destroyed at its end, so the other pass makes its own.
            if (c.covered) {
                SetWindowLongPtr(top, GWL_STYLE, GetWindowLongPtr(top, GWL_STYLE) | WS_CLIPCHILDREN);
                child = std::make_unique<SpyWindow>(top, RECT{12, 8, 25, 20});
            }
            HDC target = c.window ? GetDC(top) : memoryTarget.dc;
            // The window is shared by both passes and still holds the previous result, so the
            // whole compared area is painted anew. This happens before the origin is moved and the
            // clip is set, as either would leave part of the old picture standing.
            for (int y = 0; y < H + 10; ++y)
                for (int x = 0; x < W + 10; ++x) SetPixel(target, x, y, pattern(x, y, 91));
            // These two colours matter for the monochrome sources: their black bits arrive as (20,
            // 200, 60) and their white bits as (250, 30, 140) before the raster operation is
            // applied. For colour sources they should have no influence.
            SetTextColor(target, RGB(20, 200, 60));
            SetBkColor(target, RGB(250, 30, 140));
            if (c.shifted) SetViewportOrgEx(target, 3, -2, nullptr);
            if (c.clipped) {
                // The two rectangles leave columns 18 to 21 open and end at different heights, so
                // the clip is a true region with several parts. The oneRect cases replace it by a
                // single rectangle. Clip regions are in device coordinates and are not shifted by
                // the moved origin.
                HRGN a = CreateRectRgn(4, 4, 18, 30);
                HRGN b = CreateRectRgn(22, 0, 45, 12);
                if (c.oneRect) SetRectRgn(a, 4, 3, 33, 25);
                else CombineRgn(a, a, b, RGN_OR);
                // The context takes a copy of the region, so both handles can be deleted at once
                // while the clip stays in force.
                SelectClipRgn(target, a);
                DeleteObject(a);
                DeleteObject(b);
            }
            EXPECT_TRUE(BitBlt(target, c.to.x(), c.to.y(), c.to.width(), c.to.height(), c.monoSource ? monoDc : colour.dc, 0, 0, c.rop));
            if (c.window) {
                // The window's pixels are read from its framebuffer and the memory target's from
                // the QImage behind the bitmap handle. Neither goes through GetPixel, so the alpha
                // byte is compared as well. The copy is taken before the canvas of this pass is
                // destroyed.
                results[kept] = ui::Framebuffer(top)->copy(0, 0, W + 10, H + 10);
                ReleaseDC(top, target);
            } else {
                results[kept] = static_cast<ui::gdi::Bitmap*>(ui::gdi::lookup(memoryTarget.bitmap))->image.copy();
            }
        }
        ui::gdi::SetKeptDrawing(true);
        EXPECT_EQ(results[1], results[0]) << "rop " << std::hex << c.rop << std::dec << " mono " << c.monoSource << " window " << c.window
                                          << " clipped " << c.clipped << " one rectangle " << c.oneRect << " covered " << c.covered;
    }
    SelectObject(monoDc, oldMono);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST_F(Drawing, SolidFillsWriteThePixelsOfQPainter)
{
    // Solid fills (FillRect with a solid or a system-colour brush, ExtTextOut's opaque rectangle
    // without text) are written straight into the target; they must give QPainter's pixels, with
    // the clip, the origins and rectangles reaching past the edges or turned inside out.
    SpyWindow top(nullptr, {0, 0, 60, 50}, WS_POPUP | WS_VISIBLE);
    env.pump();
    HBRUSH solid = CreateSolidBrush(RGB(12, 200, 99));
    struct Case {
        // The flags say how the target is set up, r is the logical rectangle, and how picks one of
        // the three calls that can fill it.
        bool window;
        bool clipped;
        bool shifted;
        RECT r;
        int how;  // 0 solid brush, 1 system-colour brush, 2 opaque ExtTextOut
        bool oneRect = false;  // the clip is one rectangle
    };
    // The rectangle {20, 10, 5, 3} has its corners exchanged, and {-4, -4, 70, 70} reaches past
    // all sides of the 50 by 40 canvas. Both must come out the same with the kept drawing on and
    // off.
    const Case cases[] = {
        {false, false, false, {2, 3, 30, 20}, 0}, {false, true, true, {-4, -4, 70, 70}, 1},
        {false, false, true, {20, 10, 5, 3}, 2},  {true, false, false, {1, 1, 59, 49}, 0},
        {true, true, false, {10, 0, 45, 40}, 2},  {true, true, true, {0, 5, 50, 45}, 1},
        {false, true, true, {-4, -4, 70, 70}, 0, true}, {true, true, false, {10, 0, 45, 40}, 2, true},
    };
    for (const Case& c : cases) {
        QImage results[2];
        for (int kept = 0; kept < 2; ++kept) {
            ui::gdi::SetKeptDrawing(kept == 1);
            Canvas memoryTarget(50, 40, RGB(1, 2, 3));
            HDC target = c.window ? GetDC(top) : memoryTarget.dc;
            if (c.window) {
                // The window outlives the passes and would otherwise still show the fill of the
                // one before. A second pass that drew nothing would then look right. The memory
                // target needs no such step because it is made new each time.
                RECT all{0, 0, 60, 50};
                FillRect(target, &all, GetStockObject(WHITE_BRUSH));
            }
            // Device is logical minus window origin, so the origin (-3, 2) moves the drawing 3
            // pixels right and 2 up. The clip below is given in device coordinates and does not
            // move with it.
            if (c.shifted) SetWindowOrgEx(target, -3, 2, nullptr);
            if (c.clipped) {
                HRGN a = CreateRectRgn(4, 4, 18, 30);
                HRGN b = CreateRectRgn(22, 0, 45, 12);
                if (c.oneRect) SetRectRgn(a, 4, 3, 33, 25);
                else CombineRgn(a, a, b, RGN_OR);
                SelectClipRgn(target, a);
                DeleteObject(a);
                DeleteObject(b);
            }
            if (c.how == 0) FillRect(target, &c.r, solid);
            if (c.how == 1) FillRect(target, &c.r, GetSysColorBrush(COLOR_HIGHLIGHT));
            if (c.how == 2) {
                // ETO_OPAQUE fills with the context's background colour and uses no brush, hence
                // the colour is set just for this variant.
                SetBkColor(target, RGB(240, 120, 7));
                ExtTextOut(target, 0, 0, ETO_OPAQUE, &c.r, "", 0, nullptr);
            }
            if (c.window) {
                results[kept] = ui::Framebuffer(top)->copy(0, 0, 60, 50);
                ReleaseDC(top, target);
            } else {
                results[kept] = static_cast<ui::gdi::Bitmap*>(ui::gdi::lookup(memoryTarget.bitmap))->image.copy();
            }
        }
        ui::gdi::SetKeptDrawing(true);
        EXPECT_EQ(results[1], results[0]) << "window " << c.window << " clipped " << c.clipped << " one rectangle " << c.oneRect << " how " << c.how;
    }
    DeleteObject(solid);
}

TEST_F(Drawing, OnePixelLinesWriteThePixelsOfQPainter)
{
    // One-pixel pens put their pixels straight into the target; lines, frames and polygons must
    // give the pixels of the painter's own points, with dotted pens' opaque gaps, the clip, the
    // origins and raster operations (which go through the painter).
    SpyWindow top(nullptr, {0, 0, 60, 50}, WS_POPUP | WS_VISIBLE);
    env.pump();
    // A case holds the target setup, the pen style and the raster operation. The brush and the
    // figures drawn are the same throughout, so a failure message with these values is enough to
    // find the case.
    struct Case {
        bool window;
        bool clipped;
        bool shifted;
        int style;
        int rop2;
    };
    const Case cases[] = {
        {false, false, false, PS_SOLID, R2_COPYPEN}, {false, true, true, PS_DOT, R2_COPYPEN},
        {true, false, true, PS_DASHDOT, R2_COPYPEN}, {true, true, false, PS_SOLID, R2_COPYPEN},
        {false, true, false, PS_SOLID, R2_XORPEN},   {true, false, false, PS_DOT, R2_NOT},
    };
    // The points (52, 44) and (-6, 47) lie outside the 50 by 40 canvas, so edges of the polygon
    // are cut at the borders. The sides have differing slopes, which tests the choice of pixels
    // along steep and flat lines alike.
    const POINT shape[] = {{3, 3}, {40, 8}, {52, 44}, {20, 30}, {-6, 47}, {8, 12}};
    for (const Case& c : cases) {
        QImage results[2];
        for (int kept = 0; kept < 2; ++kept) {
            ui::gdi::SetKeptDrawing(kept == 1);
            Canvas memoryTarget(50, 40, RGB(90, 2, 3));
            HDC target = c.window ? GetDC(top) : memoryTarget.dc;
            if (c.window) {
                RECT all{0, 0, 60, 50};
                FillRect(target, &all, GetStockObject(WHITE_BRUSH));
            }
            if (c.shifted) SetViewportOrgEx(target, 2, -3, nullptr);
            if (c.clipped) {
                HRGN a = CreateRectRgn(4, 4, 18, 30);
                HRGN b = CreateRectRgn(22, 0, 45, 12);
                CombineRgn(a, a, b, RGN_OR);
                SelectClipRgn(target, a);
                DeleteObject(a);
                DeleteObject(b);
            }
            HPEN pen = CreatePen(c.style, 1, RGB(250, 200, 10));
            HBRUSH brush = CreateSolidBrush(RGB(30, 60, 200));
            HGDIOBJ oldPen = SelectObject(target, pen);
            HGDIOBJ oldBrush = SelectObject(target, brush);
            // The raster operation applies to the pen and the brush interior alike, so with
            // R2_XORPEN or R2_NOT overlapping figures combine with what lies below them. The order
            // of the three drawings is therefore part of the expected picture.
            SetROP2(target, c.rop2);
            // With an opaque background the gaps of the dotted and dash-dotted pens are painted in
            // the background colour set next; in transparent mode those pixels would keep what was
            // there and the gap drawing would go untested.
            SetBkMode(target, OPAQUE);
            SetBkColor(target, RGB(0, 255, 120));
            Polygon(target, shape, 6);
            Rectangle(target, 12, 5, 33, 25);
            MoveToEx(target, 0, 39, nullptr);
            LineTo(target, 49, 1);
            // The pen and brush are taken out of the context before they are deleted and before
            // the window's context is released, so nothing selected here remains behind in the
            // context.
            SelectObject(target, oldPen);
            SelectObject(target, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
            if (c.window) {
                results[kept] = ui::Framebuffer(top)->copy(0, 0, 60, 50);
                ReleaseDC(top, target);
            } else {
                results[kept] = static_cast<ui::gdi::Bitmap*>(ui::gdi::lookup(memoryTarget.bitmap))->image.copy();
            }
        }
        ui::gdi::SetKeptDrawing(true);
        EXPECT_EQ(results[1], results[0]) << "window " << c.window << " clipped " << c.clipped << " style " << c.style << " rop2 " << c.rop2;
    }
}

TEST_F(Drawing, StretchingByTwoReplicatesEveryPixel)
{
    Canvas src(3, 2), dst(8, 6);
    // The largest values are 170 and 120, so nothing wraps and the six source pixels have six
    // different colours. A pixel taken from the wrong place is thus noticed.
    auto colour = [](int x, int y) { return RGB(static_cast<BYTE>(10 + x * 80), static_cast<BYTE>(20 + y * 100), 50); };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) SetPixel(src.dc, x, y, colour(x, y));
    // COLORONCOLOR picks whole source pixels and does not mix neighbours, so exact colours can be
    // expected after the stretch.
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dst.dc, 1, 1, 6, 4, src.dc, 0, 0, 3, 2, SRCCOPY));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // The picture starts at (1, 1) and leaves a white border one pixel wide that must stay
            // untouched. Inside, the target offset is halved with integer division: (4, 3) gives
            // ((4 - 1) / 2, (3 - 1) / 2) = (1, 1), which is the colour (90, 120, 50).
            const bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
            EXPECT_EQ(dst.at(x, y), inside ? colour((x - 1) / 2, (y - 1) / 2) : kWhite) << x << "," << y;
        }
}

TEST_F(Drawing, BitBltCopiesFromAnyWindowOriginAndReadsTheScreen)
{
    SpyWindow top(nullptr, {0, 0, 200, 150}, WS_POPUP | WS_VISIBLE);
    SpyWindow child(top, {20, 30, 80, 70});
    env.pump();
    HDC dc = GetDC(child);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{0, 0, 5, 5};
    FillRect(dc, &r, red);
    // The window origin moves drawing: logical (100, 100) is the child's corner.
    SetWindowOrgEx(dc, 100, 100, nullptr);
    RECT moved{110, 100, 112, 102};
    FillRect(dc, &moved, red);
    // The mask drops the alpha byte. Logical columns 110 and 111 are device columns 10 and 11, and
    // RECT edges on the right and bottom are left out, so column 12 must not be red.
    EXPECT_EQ(env.pixel(child, {10, 0}) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(env.pixel(child, {11, 1}) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(env.pixel(child, {12, 0}) & 0xFFFFFF, 0xFF0000u);
    // A copy of what the screen shows, taken at the same logical coordinates.
    Canvas copy(6, 6);
    // The source position (100, 100) is the child's corner under the moved origin. The red square
    // filled earlier spans pixels 0 to 4, so (4, 4) of the copy is its last pixel and (5, 5)
    // already lies outside.
    ASSERT_TRUE(BitBlt(copy.dc, 0, 0, 6, 6, dc, 100, 100, SRCCOPY));
    EXPECT_EQ(copy.at(0, 0), kRed);
    EXPECT_EQ(copy.at(4, 4), kRed);
    EXPECT_NE(copy.at(5, 5), kRed);
    // Drawing beyond the child's client area never reaches the parent.
    RECT beyond{100 - 10, 100 - 10, 100 + 100, 100 + 100};
    HBRUSH blue = CreateSolidBrush(kBlue);
    // The rectangle covers device -10 to 100 both ways, while the child is 60 by 40. Its last
    // pixel (59, 39) must be blue; the parent's columns 19 and 80 lie directly beside the child
    // and must not be.
    FillRect(dc, &beyond, blue);
    EXPECT_EQ(env.pixel(child, {59, 39}) & 0xFFFFFF, 0x0000FFu);
    EXPECT_NE(env.pixel(top, {19, 30}) & 0xFFFFFF, 0x0000FFu);
    EXPECT_NE(env.pixel(top, {80, 30}) & 0xFFFFFF, 0x0000FFu);
    ReleaseDC(child, dc);
    DeleteObject(red);
    DeleteObject(blue);
}

// The drawing log notes a copied picture with the part of its target that the context's clip and
// its bitmap let the copy reach, in the copy's own coordinates: a benchmark's floor copies only that.
TEST_F(Drawing, TheDrawingLogNotesWhereACopiedPictureShows)
{
    Canvas source(40, 30, kRed), target(100, 100);
    SetViewportOrgEx(target.dc, 5, 5, nullptr);
    // The viewport origin was moved first, so this logical rectangle is device (25, 25) to (35,
    // 45). The log is expected to report in logical coordinates again, which the shift by 5 makes
    // visible.
    ExcludeClipRect(target.dc, 20, 20, 30, 40);
    ui::gdi::DrawingLog log;
    // The log is a local object registered by address. It is taken out again right after the two
    // copies, before an assertion can leave the function and end its life while it is still
    // registered.
    ui::gdi::SetDrawingLog(&log);
    BitBlt(target.dc, 10, 10, 40, 30, source.dc, 0, 0, SRCCOPY);
    BitBlt(target.dc, 90, 90, 40, 30, source.dc, 0, 0, SRCCOPY); // reaches past the bitmap's corner
    ui::gdi::SetDrawingLog(nullptr);
    ASSERT_EQ(log.pictures.size(), 2u);
    EXPECT_EQ(log.pictures[0].to, QRect(10, 10, 40, 30));
    // QRegion takes a width and height, ExcludeClipRect right and bottom edges: 20, 20, 30, 40
    // there is 10 by 20 here. The target rectangle itself stays whole; just the shown part has the
    // hole.
    EXPECT_EQ(log.pictures[0].shown, QRegion(10, 10, 40, 30) - QRegion(20, 20, 10, 20));
    // Logical 90 is device 95 and the bitmap ends at 100, so 5 of the 40 columns and 5 of the 30
    // rows are left.
    EXPECT_EQ(log.pictures[1].shown, QRegion(90, 90, 5, 5));
    // What shows is what was drawn.
    SelectClipRgn(target.dc, nullptr);
    // The clip has been lifted so that the excluded pixels can be read, but the viewport origin
    // still applies. Logical (14, 14) lies in the copied picture, and (26, 26) in the hole that
    // kept its white.
    EXPECT_EQ(target.at(14, 14), kRed);
    EXPECT_EQ(target.at(26, 26), kWhite);
}

TEST_F(Drawing, DefaultControlColoursSetTheTextAndBackgroundColours)
{
    SpyWindow top(nullptr, {0, 0, 50, 50}, WS_POPUP | WS_VISIBLE);
    HDC dc = GetDC(top);
    for (const auto& [message, background] : {std::pair{WM_CTLCOLORSTATIC, COLOR_BTNFACE}, std::pair{WM_CTLCOLOREDIT, COLOR_WINDOW}}) {
        // Red is neither of the expected colours, so both checks below pass only if DefWindowProc
        // really wrote to the context. It also resets what the first round of the loop left there.
        SetTextColor(dc, kRed);
        SetBkColor(dc, kRed);
        const LRESULT brush = DefWindowProc(top, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(top.hwnd()));
        // System-colour brushes are shared handles that the caller does not delete, so comparing
        // the handle itself is enough to identify the brush.
        EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(background)));
        EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(GetBkColor(dc), GetSysColor(background));
    }
    ReleaseDC(top, dc);
}

// The memory-context pattern of the custom-painted controls: a bitmap covering the paint's clip box,
// its window origin at the box's corner so that drawing uses the window's own coordinates, the
// screen copied in first and the picture copied back in one transfer.
TEST_F(Drawing, OffScreenPaintingUsesTheWindowsCoordinates)
{
    SpyWindow top(nullptr, {0, 0, 120, 100}, WS_POPUP | WS_VISIBLE);
    env.pump();
    CRect clipBox;
    // Returning nullopt passes the message on to the normal handling; a value ends it there. The
    // handler is set after the first pump, so the recorded clip box comes from the small
    // invalidation below and not from the initial paint of the whole window.
    top.onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        // CPaintDC begins the paint and its destructor ends it, which also validates the area. Its
        // clip is limited to what was invalidated, and that is the source of the clip box.
        CPaintDC dc(CWnd::FromHandle(h));
        dc.GetClipBox(&clipBox);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap bitmap;
        // The bitmap is made for the window's context and not for mem: a fresh memory context
        // holds a monochrome bitmap, and a bitmap compatible with it would have one bit per pixel.
        bitmap.CreateCompatibleBitmap(&dc, clipBox.Width(), clipBox.Height());
        CBitmap* old = mem.SelectObject(&bitmap);
        // Logical (40, 30) becomes pixel (0, 0) of the 6 by 6 bitmap. Without this the fill at
        // (42, 32) would lie outside the bitmap and the copy back would bring nothing of it.
        mem.SetWindowOrg(clipBox.left, clipBox.top);
        mem.BitBlt(clipBox.left, clipBox.top, clipBox.Width(), clipBox.Height(), &dc, clipBox.left, clipBox.top, SRCCOPY);
        mem.FillSolidRect(42, 32, 6, 6, kRed);  // partly outside the box: cut at its edge
        dc.BitBlt(clipBox.left, clipBox.top, clipBox.Width(), clipBox.Height(), &mem, clipBox.left, clipBox.top, SRCCOPY);
        // The bitmap object was declared after mem and is therefore destroyed first, so it has to
        // be out of the context by then.
        mem.SelectObject(old);
        return 0;
    };
    HDC screen = GetDC(top);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 120, 100};
    FillRect(screen, &all, green);
    ReleaseDC(top, screen);
    RECT box{40, 30, 46, 36};
    // FALSE asks for no background erase, so the green put on the window before is still there
    // when the paint copies the screen.
    InvalidateRect(top, &box, FALSE);
    env.pump();
    EXPECT_EQ(clipBox, CRect(40, 30, 46, 36));
    EXPECT_EQ(env.pixel(top, {41, 31}) & 0xFFFFFF, 0x00FF00u);  // the copied screen
    EXPECT_EQ(env.pixel(top, {42, 32}) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(env.pixel(top, {45, 35}) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(env.pixel(top, {46, 36}) & 0xFFFFFF, 0x00FF00u);  // outside the paint
    DeleteObject(green);
}

TEST_F(Drawing, BitmapBitsRoundTrip)
{
    const std::uint32_t colour[] = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x000001};
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, colour));
    std::uint32_t back[6] = {};
    // The return value is the number of bytes copied, here 6 pixels of 4 bytes. The top byte of
    // each test value is 0, so the comparison covers the three colour bytes and a zero fourth
    // byte.
    EXPECT_EQ(bitmap.GetBitmapBits(sizeof back, back), sizeof back);
    EXPECT_TRUE(std::equal(std::begin(colour), std::end(colour), std::begin(back)));
    // Monochrome rows are WORD aligned; a short buffer takes whole rows only.
    const std::uint8_t mono[] = {0xA0, 0x00, 0x50, 0x00};
    CBitmap mask;
    // The rows are 4 pixels wide and stored in 2 bytes, highest bit first. 0xA0 begins with bits
    // 1010, so row 0 is white, black, white, black; 0x50 begins with 0101 and gives the reverse
    // for row 1.
    ASSERT_TRUE(mask.CreateBitmap(4, 2, 1, 1, mono));
    std::uint8_t monoBack[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // Three bytes hold one row of two bytes and half of the next, so one row is copied and 2 is
    // returned. The buffer was preset to 0xFF, which shows that the third byte was left alone.
    EXPECT_EQ(mask.GetBitmapBits(3, monoBack), 2u);
    EXPECT_EQ(monoBack[0], 0xA0);
    EXPECT_EQ(monoBack[2], 0xFF);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* old = mem.SelectObject(&mask);
    EXPECT_EQ(mem.GetPixel(0, 0), kWhite);
    EXPECT_EQ(mem.GetPixel(1, 0), kBlack);
    EXPECT_EQ(mem.GetPixel(1, 1), kWhite);
    mem.SelectObject(old);
}

// ---- Shapes ------------------------------------------------------------------------------------

TEST_F(Drawing, ShapesCoverExactlyTheirHalfOpenRectangles)
{
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        QRect expected;
    };
    // The corners are inclusive points: columns 10 to 29 and rows 10 to 24 make a box of 20 by 15.
    // Polygon closes the figure and inks its last point, while Polyline leaves its end point out,
    // so the row 24 is missing and the height is 14.
    const POINT triangle[] = {{10, 10}, {29, 10}, {10, 24}};
    // The right and bottom edges of a rectangle are left out, so 10 to 30 is 20 pixels wide.
    // Without a pen, Windows makes the figure one pixel smaller both ways, hence 19 by 14. The
    // vertical line runs upwards from 24 and omits its end at 10, leaving rows 11 to 24.
    const Case cases[] = {
        {"Rectangle", [](HDC dc) { Rectangle(dc, 10, 10, 30, 25); }, QRect(10, 10, 20, 15)},
        {"Ellipse", [](HDC dc) { Ellipse(dc, 10, 10, 30, 25); }, QRect(10, 10, 20, 15)},
        {"RoundRect", [](HDC dc) { RoundRect(dc, 10, 10, 30, 25, 8, 8); }, QRect(10, 10, 20, 15)},
        {"FillRect", [](HDC dc) { RECT r{10, 10, 30, 25}; FillRect(dc, &r, GetStockObject(BLACK_BRUSH)); }, QRect(10, 10, 20, 15)},
        {"Rectangle without pen", [](HDC dc) { SelectObject(dc, GetStockObject(NULL_PEN)); Rectangle(dc, 10, 10, 30, 25); }, QRect(10, 10, 19, 14)},
        {"Reversed corners", [](HDC dc) { Rectangle(dc, 30, 25, 10, 10); }, QRect(10, 10, 20, 15)},
        {"LineTo leaves out its end", [](HDC dc) { MoveToEx(dc, 10, 10, nullptr); LineTo(dc, 30, 10); }, QRect(10, 10, 20, 1)},
        {"Vertical line", [](HDC dc) { MoveToEx(dc, 12, 24, nullptr); LineTo(dc, 12, 10); }, QRect(12, 11, 1, 14)},
        {"Polygon", [&triangle](HDC dc) { Polygon(dc, triangle, 3); }, QRect(10, 10, 20, 15)},
        {"Polyline", [&triangle](HDC dc) { Polyline(dc, triangle, 3); }, QRect(10, 10, 20, 14)},
        {"FrameRect", [](HDC dc) { RECT r{10, 10, 30, 25}; FrameRect(dc, &r, GetStockObject(BLACK_BRUSH)); }, QRect(10, 10, 20, 15)},
    };
    for (const Case& c : cases) {
        // A new canvas for each case keeps the ink of one shape out of the next box, and also
        // drops what a case selected itself, such as the null pen.
        Canvas canvas(40, 40);
        SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
        HBRUSH brush = CreateSolidBrush(kRed);
        HGDIOBJ old = SelectObject(canvas.dc, brush);
        c.draw(canvas.dc);
        EXPECT_EQ(canvas.ink(), c.expected) << c.name;
        SelectObject(canvas.dc, old);
        DeleteObject(brush);
    }
}

TEST_F(Drawing, RectangleFillsInsideItsOneLinePenFrame)
{
    Canvas canvas(20, 20);
    HBRUSH brush = CreateSolidBrush(kRed);
    SelectObject(canvas.dc, brush);
    Rectangle(canvas.dc, 2, 3, 8, 9);
    // The default black pen draws the frame on the outermost pixels of the half-open rectangle:
    // (2, 3) is its first corner and (7, 8) its last. The brush fills what is left from (3, 4) to
    // (6, 7).
    EXPECT_EQ(canvas.at(2, 3), kBlack);
    EXPECT_EQ(canvas.at(7, 8), kBlack);
    EXPECT_EQ(canvas.at(3, 4), kRed);
    EXPECT_EQ(canvas.at(6, 7), kRed);
    EXPECT_EQ(canvas.at(8, 9), kWhite);
    // A stock brush takes the place of the red one so that the latter is no longer selected when
    // it is deleted. Stock objects need no deletion themselves.
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST_F(Drawing, ThreeDRectangleLightensTopLeftAndDarkensBottomRight)
{
    Canvas canvas(12, 12);
    CDC* dc = CDC::FromHandle(canvas.dc);
    dc->Draw3dRect(CRect(2, 3, 9, 10), kRed, kBlue);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            COLORREF expected = kWhite;
            if (x >= 2 && x < 9 && y >= 3 && y < 10) {
                // The rectangle's last column is 8 and its last row 9. The second colour is tested
                // first because it wins the two shared corners: (8, 3) and (2, 9) are blue,
                // although they also lie on the top row and left column.
                if (x == 8 || y == 9) expected = kBlue;
                else if (x == 2 || y == 3) expected = kRed;
            }
            EXPECT_EQ(canvas.at(x, y), expected) << x << "," << y;
        }
}

TEST_F(Drawing, DottedPensHaveOpaqueOrTransparentGaps)
{
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        Canvas canvas(30, 3);
        HPEN pen = CreatePen(PS_DOT, 1, kRed);
        HGDIOBJ old = SelectObject(canvas.dc, pen);
        SetBkColor(canvas.dc, kBlue);
        SetBkMode(canvas.dc, mode);
        MoveToEx(canvas.dc, 0, 1, nullptr);
        LineTo(canvas.dc, 24, 1);
        for (int x = 0; x < 30; ++x) {
            const COLORREF gap = mode == OPAQUE ? kBlue : kWhite;
            // The pen alternates three pixels of colour with three of gap: x 0 to 2 gives 0 and
            // red, x 3 to 5 gives 1 and a gap. The line ends before 24, so the last gap covers 21
            // to 23 and from 24 on the canvas must be white in either mode.
            const COLORREF expected = x >= 24 ? kWhite : (x / 3) % 2 == 0 ? kRed : gap;
            EXPECT_EQ(canvas.at(x, 1), expected) << "mode " << mode << " x " << x;
            EXPECT_EQ(canvas.at(x, 0), kWhite);
        }
        SelectObject(canvas.dc, old);
        DeleteObject(pen);
    }
}

TEST_F(Drawing, SaveAndRestoreBringBackColoursOriginsAndObjects)
{
    Canvas canvas(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    // SaveDC returns the level to restore to. What is changed from here on, including the selected
    // pen, the origin and the clip, must be undone by the one RestoreDC.
    const int saved = SaveDC(canvas.dc);
    SelectObject(canvas.dc, pen);
    SetTextColor(canvas.dc, kBlue);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetWindowOrgEx(canvas.dc, 4, 5, nullptr);
    // The clip rectangle is logical, so under the origin (4, 5) it keeps the device pixels 0 and 1
    // both ways. GetClipBox answers in logical coordinates too and therefore gives the same
    // numbers back.
    IntersectClipRect(canvas.dc, 4, 5, 6, 7);
    RECT box;
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(CRect(box), CRect(4, 5, 6, 7));
    // The pen dies while selected; it lives until the context lets go of it.
    EXPECT_TRUE(DeleteObject(pen));
    // The line is drawn with the pen whose handle has just been deleted. The red pixels checked
    // after the restore prove that the selected pen still worked.
    MoveToEx(canvas.dc, 0, 5, nullptr);
    LineTo(canvas.dc, 10, 5);
    ASSERT_TRUE(RestoreDC(canvas.dc, saved));
    EXPECT_EQ(GetTextColor(canvas.dc), kBlack);
    EXPECT_EQ(GetBkMode(canvas.dc), OPAQUE);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(CRect(box), CRect(0, 0, 10, 10));
    // Logical (0, 5) was device (-4, 0); the clip kept device columns 0 and 1.
    EXPECT_EQ(canvas.at(0, 0), kRed);
    EXPECT_EQ(canvas.at(1, 0), kRed);
    EXPECT_EQ(canvas.at(2, 0), kWhite);
    EXPECT_EQ(canvas.at(0, 1), kWhite);
    // Restoring a level also removes it from the stack, so the same number cannot be used twice.
    EXPECT_FALSE(RestoreDC(canvas.dc, saved));
    EXPECT_EQ(SelectObject(canvas.dc, pen), nullptr);  // gone for good
}

TEST_F(Drawing, CompatibleBitmapsFollowTheContextTheyAreMadeFor)
{
    SpyWindow top(nullptr, {0, 0, 50, 50}, WS_POPUP | WS_VISIBLE);
    HDC screen = GetDC(top);
    HDC mem = CreateCompatibleDC(screen);
    BITMAP bm;
    // Compatible bitmaps take their depth from the bitmap behind the context: 32 bits for the
    // window. This one is tested for selection into two contexts further down.
    HBITMAP colour = CreateCompatibleBitmap(screen, 4, 3);
    ASSERT_EQ(GetObject(colour, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 3);
    // A fresh memory context holds a monochrome bitmap, so what is made compatible with it is too.
    HBITMAP mono = CreateCompatibleBitmap(mem, 4, 3);
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // A bitmap can be selected into one context at a time.
    HDC other = CreateCompatibleDC(screen);
    EXPECT_NE(SelectObject(mem, colour), nullptr);
    // The bitmap is still selected in mem, so a second context must refuse it and return null. The
    // previous object that the successful call returned is not null.
    EXPECT_EQ(SelectObject(other, colour), nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(mem, LOGPIXELSY), 96);
    // While pinned, HORZRES reports the given number instead of the real resolution. The setting
    // is not tied to a context, so passing 0 ends it before other tests ask for device
    // capabilities.
    ui::PinDeviceCaps(96);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 96);
    ui::PinDeviceCaps(0);
    // Both contexts go before the bitmaps: deleting mem releases the colour bitmap it still has
    // selected, which can then be freed.
    DeleteDC(other);
    DeleteDC(mem);
    DeleteObject(colour);
    DeleteObject(mono);
    ReleaseDC(top, screen);
}

// ---- Text --------------------------------------------------------------------------------------

struct Text : Drawing {
    Canvas canvas{120, 40};
    CFont font;
    HGDIOBJ oldFont = nullptr;
    Text()
    {
        // The size is in tenths of a point, so 100 is 10 points. The font is created and selected
        // after the canvas member exists, as members are built in their declared order.
        font.CreatePointFont(100, "Arial");
        oldFont = SelectObject(canvas.dc, font);
        SetBkMode(canvas.dc, TRANSPARENT);
    }
    // The destructor body runs before the members are destroyed. The context thus lets go of the
    // font while both still exist; afterwards the font and then the canvas are freed.
    ~Text() override { SelectObject(canvas.dc, oldFont); }
    void clear()
    {
        RECT all{0, 0, canvas.width, canvas.height};
        FillRect(canvas.dc, &all, GetStockObject(WHITE_BRUSH));
    }
    // Clears first, so the returned image and a following canvas.ink() show this text alone. The
    // rectangle is passed by value, hence changes DrawText makes to it do not reach the caller.
    // The length -1 means the text ends at its null character.
    QImage draw(const char* text, RECT r, UINT format)
    {
        clear();
        DrawText(canvas.dc, text, -1, &r, format);
        return canvas.image();
    }
    // The length is counted in bytes, so a UTF-8 text counts three for each of the Chinese
    // characters used below. The result belongs to the font selected at the time of the call.
    CSize extent(const char* text)
    {
        SIZE s{};
        GetTextExtentPoint32(canvas.dc, text, static_cast<int>(std::strlen(text)), &s);
        return s;
    }
};

TEST_F(Text, TenPointsAreThirteenPixelsAtNinetySixDpi)
{
    LOGFONT lf;
    font.GetLogFont(&lf);
    // 10 points at 96 dpi are 10 * 96 / 72 = 13.33 pixels, rounded to 13. The negative sign means
    // character height, that is the cell without its internal leading, which the next check
    // confirms from the metrics.
    EXPECT_EQ(lf.lfHeight, -13);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13);
    EXPECT_GE(tm.tmHeight, 14);
    EXPECT_LE(tm.tmHeight, 15);
    EXPECT_EQ(extent("Hg").cy, tm.tmHeight);
}

TEST_F(Text, FacesMapToTheInstalledFontsAndHeightsFollowTheirSign)
{
    const RECT box{0, 0, 120, 40};
    // Draws with a temporary font and returns both the picture and the metrics. The metrics are
    // read while that font is still selected, and the previous font goes back before the temporary
    // one is destroyed at the end of the lambda.
    auto drawIn = [&](int height, const char* face) {
        CFont f;
        f.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, face);
        HGDIOBJ previous = SelectObject(canvas.dc, f);
        const QImage img = draw("Gain 12", box, DT_SINGLELINE);
        TEXTMETRIC tm;
        GetTextMetrics(canvas.dc, &tm);
        SelectObject(canvas.dc, previous);
        return std::pair{img, tm};
    };
    // Equal pictures show that two face names lead to the same installed font. The Times case
    // guards against a mapping that gives one font for every name, with which the equalities would
    // hold as well.
    EXPECT_EQ(drawIn(-14, "Arial").first, drawIn(-14, "Liberation Sans").first);
    EXPECT_EQ(drawIn(-14, "MS Shell Dlg").first, drawIn(-14, "Liberation Sans").first);
    EXPECT_NE(drawIn(-14, "Times New Roman").first, drawIn(-14, "Arial").first);
    // A positive height is the cell: ascent and descent together.
    EXPECT_EQ(drawIn(16, "Arial").second.tmHeight, 16);
    // A height of -16 asks for 16 pixels without the internal leading, so the leading is
    // subtracted from the cell height before comparing.
    EXPECT_EQ(drawIn(-16, "Arial").second.tmHeight - drawIn(-16, "Arial").second.tmInternalLeading, 16);
}

TEST_F(Text, DrawTextAlignsWithinAPixel)
{
    const RECT box{0, 0, 100, 30};
    const CSize size = extent("Hello");
    draw("Hello", box, DT_SINGLELINE);
    // Ink does not start exactly at the box edge because a glyph has some space beside it.
    // Comparing the other placements with this one cancels that space: a text 30 wide should move
    // by 35 when centred in 100 and by 70 when set right.
    const QRect left = canvas.ink();
    ASSERT_FALSE(left.isEmpty());
    draw("Hello", box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const QRect centred = canvas.ink();
    draw("Hello", box, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    const QRect right = canvas.ink();
    EXPECT_NEAR(centred.left() - left.left(), (100 - size.cx) / 2, 1);
    EXPECT_NEAR(centred.top() - left.top(), (30 - size.cy) / 2, 1);
    EXPECT_NEAR(right.left() - left.left(), 100 - size.cx, 1);
    EXPECT_NEAR(right.top() - left.top(), 30 - size.cy, 1);
}

TEST_F(Text, ExtentMatchesWhatIsDrawn)
{
    for (const char* text : {"Hello", "+20", "W", "0dB"}) {
        clear();
        // In opaque mode the background fills the text's cell, and ink() counts it together with
        // the glyphs. The inked box therefore measures the extent directly instead of the narrower
        // letters.
        SetBkMode(canvas.dc, OPAQUE);
        SetBkColor(canvas.dc, kBlue);
        TextOut(canvas.dc, 3, 2, text, static_cast<int>(std::strlen(text)));
        const CSize size = extent(text);
        // The background box is the extent; an anti-aliased glyph edge may reach one pixel beyond it.
        const QRect box = canvas.ink();
        EXPECT_EQ(box.topLeft(), QPoint(3, 2)) << text;
        EXPECT_EQ(box.height(), size.cy) << text;
        EXPECT_NEAR(box.width(), size.cx, 1) << text;
        clear();
        SetBkMode(canvas.dc, TRANSPARENT);
        TextOut(canvas.dc, 3, 2, text, static_cast<int>(std::strlen(text)));
        const QRect ink = canvas.ink();
        EXPECT_TRUE(QRect(3, 2, size.cx + 1, size.cy).contains(ink)) << text;
        // Being inside the extent would also hold for a text drawn too narrow. This lower limit
        // asks that the ink ends at most two columns before the end of the extent.
        EXPECT_GE(ink.right() + 1, 3 + size.cx - 2) << text;  // the last glyph reaches the end of the extent
    }
}

TEST_F(Text, EllipsisKeepsTheTextInsideTheBox)
{
    const char* longText = "Channel output gain and delay settings";
    const RECT box{0, 0, 70, 20};
    for (const UINT flag : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS, DT_PATH_ELLIPSIS}) {
        // DT_CALCRECT draws nothing and rewrites the rectangle, so it works on a copy. The width
        // must be that of the shortened text: it fits into 70 but still uses more than 50 of it.
        RECT calc = box;
        DrawText(canvas.dc, longText, -1, &calc, DT_SINGLELINE | DT_CALCRECT | flag);
        EXPECT_LE(calc.right, 70);
        EXPECT_GT(calc.right, 50);
        // DT_NOCLIP is needed for the check to mean something: with clipping, a text that was not
        // shortened would also end at the box edge.
        draw(longText, box, DT_SINGLELINE | DT_NOCLIP | flag);
        EXPECT_LT(canvas.ink().right(), 70);
    }
    // A path keeps its last element: the picture is that of the shortened text.
    const RECT narrow{0, 0, 110, 20};
    const char* path = "C:\\Presets\\Living room\\front.dsps";
    const QImage shortened = draw(path, narrow, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_NOPREFIX);
    bool matched = false;
    const std::string head = "C:\\Presets\\Living room";
    // How much of the beginning is kept depends on the font, so the test tries each possible
    // length until a picture matches. With n = 3 the candidate is C:\...\front.dsps. Both drawings
    // use the same flags, so equal text means equal pixels.
    for (std::size_t n = 0; n <= head.size() && !matched; ++n) {
        const std::string candidate = head.substr(0, n) + "...\\front.dsps";
        matched = draw(candidate.c_str(), narrow, DT_SINGLELINE | DT_NOPREFIX) == shortened;
    }
    EXPECT_TRUE(matched);
    // Text that fits is left alone.
    EXPECT_EQ(draw("Gain", box, DT_SINGLELINE | DT_END_ELLIPSIS), draw("Gain", box, DT_SINGLELINE));
}

TEST_F(Text, AmpersandsArePrefixesUnlessTheFlagSaysOtherwise)
{
    const RECT box{0, 0, 120, 30};
    // A doubled ampersand stands for one literal character, so it must look like a single one
    // drawn with prefixes off. DT_HIDEPREFIX below drops the mark without underlining, and
    // DT_NOPREFIX prints it.
    EXPECT_EQ(draw("A&&B", box, DT_SINGLELINE), draw("A&B", box, DT_SINGLELINE | DT_NOPREFIX));
    EXPECT_EQ(draw("&File", box, DT_SINGLELINE | DT_HIDEPREFIX), draw("File", box, DT_SINGLELINE));
    EXPECT_NE(draw("&File", box, DT_SINGLELINE | DT_NOPREFIX), draw("File", box, DT_SINGLELINE));
    // The prefix underlines its letter: the picture differs from the plain one only under the 'F'.
    const QImage plain = draw("File", box, DT_SINGLELINE);
    const QImage marked = draw("&File", box, DT_SINGLELINE);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc, &tm);
    const int fWidth = extent("F").cx;
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) {
                ++differing;
                // Columns at or beyond the width of the F must be equal, and so must the rows
                // above the baseline. The underline may start at row tmAscent, the first one below
                // the baseline.
                EXPECT_LT(x, fWidth);
                EXPECT_GT(y, tm.tmAscent - 1);
            }
    // The limits above would also hold if no underline were drawn. The count asks for a line about
    // as wide as the letter.
    EXPECT_GE(differing, fWidth - 1);
}

TEST_F(Text, WordBreakWrapsAndCalcRectMeasures)
{
    // The height starts at 0 because DT_CALCRECT fills in the bottom edge. As the top is 0, the
    // bottom equals the returned height, and the width of 60 limits the lines.
    RECT calc{0, 0, 60, 0};
    const int height = DrawText(canvas.dc, "one two three four", -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_GE(height, 2 * tm.tmHeight);
    EXPECT_EQ(calc.bottom, height);
    EXPECT_LE(calc.right, 60);
    RECT single{0, 0, 60, 0};
    EXPECT_EQ(DrawText(canvas.dc, "one two three four", -1, &single, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
    // A single line is not broken at the given width: the right edge is moved out to the full
    // extent of the text, whatever the rectangle held before.
    EXPECT_EQ(single.right, extent("one two three four").cx);
}

TEST_F(Text, ChineseTextDrawsVisibleGlyphs)
{
    const char* text = "调音软件";
    TextOut(canvas.dc, 2, 2, text, static_cast<int>(std::strlen(text)));
    const QImage img = canvas.image();
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
    // Missing glyphs could still give a plausible width, so the dark pixels are counted as well.
    // The two width checks ask for about a full 13-pixel cell for each of the four characters,
    // with a small allowance.
    EXPECT_GT(dark, 60);
    EXPECT_GE(extent(text).cx, 4 * 11);
    EXPECT_GE(canvas.ink().width(), 4 * 10);
}

TEST_F(Text, KeptLayoutsDrawThePixelsOfQPainter)
{
    // Texts are laid out once and kept: drawn a first and a second time (a font made anew for
    // the second, as windows do in every paint) they must give what QPainter draws itself.
    struct Case {
        const char* text;
        int height;
        int weight;
        const char* face;
    };
    const Case cases[] = {
        {"Gain +6.0dB  Q 1.41", -12, FW_NORMAL, "Arial"}, {"31", -12, FW_NORMAL, "Arial"},
        {"AVA Wy To", -15, FW_BOLD, "Arial"},             {"0dB", -11, FW_NORMAL, "Tahoma"},
        {"输出通道 1", -14, FW_NORMAL, "SimSun"},          {"混音 Mix", -13, FW_BOLD, "Arial"},
        {"Times 12", -16, FW_NORMAL, "Times New Roman"},
    };
    for (const Case& c : cases) {
        QImage want(200, 30, QImage::Format_RGB32);
        want.fill(QColor(27, 27, 27));
        QFont qfont;
        // Round 0 lays the text out for the first time and round 1 repeats it with a new font
        // object of the same attributes. Both are compared with the same reference, so a kept
        // layout found again must not change a pixel.
        for (int round = 0; round < 2; ++round) {
            CFont font;
            font.CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.face);
            Canvas canvas(200, 30, RGB(27, 27, 27));
            HGDIOBJ old = SelectObject(canvas.dc, font);
            SetBkMode(canvas.dc, TRANSPARENT);
            SetTextColor(canvas.dc, RGB(250, 240, 10));
            TEXTMETRIC tm;
            GetTextMetrics(canvas.dc, &tm);
            if (round == 0) {
                qfont = ui::gdi::QFontOf(static_cast<HFONT>(font.GetSafeHandle()));
                QPainter p(&want);
                p.setFont(qfont);
                p.setPen(QColor(250, 240, 10));
                // QPainter places text by its baseline and TextOut by the top of the cell, so the
                // ascent is added to the top at 2. The reference is drawn once, from the QFont
                // behind the GDI font.
                p.drawText(QPoint(3, 2 + tm.tmAscent), QString::fromUtf8(c.text));
                p.drawText(QPoint(100, 2 + tm.tmAscent), QString::fromUtf8(c.text));
            }
            TextOut(canvas.dc, 3, 2, c.text, static_cast<int>(std::strlen(c.text)));
            RECT box{100, 2, 200, 30};
            // The second copy at x = 100 goes through DrawText, so both text calls are checked
            // against the same image in one comparison.
            DrawText(canvas.dc, c.text, -1, &box, DT_SINGLELINE | DT_NOCLIP);
            SelectObject(canvas.dc, old);
            EXPECT_EQ(canvas.image(), want) << c.text << " round " << round;
        }
    }
}

TEST_F(Text, KeptLinesInABoxDrawThePixelsOfQPainter)
{
    // The controls draw their one-line texts from kept layouts: each must give what
    // QPainter::drawText(box, flags, text) draws, placed, aligned and clipped alike, also for boxes
    // of odd heights (half-pixel centring), boxes too small for the text and spaces at the ends.
    struct Case {
        const char* text;
        int height;
        int weight;
        const char* face;
        QRect box;
        int flags;
    };
    const int single = Qt::TextSingleLine;
    // Boxes of 17, 21 or 23 rows can leave half a pixel when centring, and {10, 4, 50, 9} is too
    // small for its texts, once with clipping and once without. Spaces at the ends count for right
    // and centred alignment.
    const Case cases[] = {
        {"100", -11, FW_NORMAL, "Arial", {4, 3, 60, 17}, Qt::AlignLeft | Qt::AlignVCenter | single},
        {"-12.5", -12, FW_NORMAL, "Arial", {4, 3, 60, 18}, Qt::AlignLeft | Qt::AlignVCenter | single},
        {"Gain +6.0dB ", -12, FW_BOLD, "Arial", {2, 2, 150, 21}, Qt::AlignRight | Qt::AlignVCenter | single},
        {"  Q 1.41  ", -13, FW_NORMAL, "Tahoma", {2, 2, 150, 20}, Qt::AlignHCenter | Qt::AlignVCenter | single},
        {"Centre", -15, FW_NORMAL, "Arial", {0, 0, 151, 25}, Qt::AlignCenter | single},
        {"Bottom Wy", -14, FW_NORMAL, "Times New Roman", {1, 0, 120, 27}, Qt::AlignLeft | Qt::AlignBottom | single},
        {"Top", -12, FW_NORMAL, "Arial", {1, 1, 120, 20}, Qt::AlignRight | Qt::AlignTop},
        {"Too wide for its box", -13, FW_NORMAL, "Arial", {10, 4, 50, 9}, Qt::AlignHCenter | Qt::AlignVCenter | single},
        {"Unclipped wide text", -13, FW_NORMAL, "Arial", {10, 4, 50, 9},
         Qt::AlignRight | Qt::AlignVCenter | single | Qt::TextDontClip},
        {"输出通道 1", -14, FW_NORMAL, "SimSun", {3, 2, 150, 23}, Qt::AlignLeft | Qt::AlignVCenter | single},
        {"混音 Mix", -13, FW_BOLD, "Arial", {3, 2, 150, 22}, Qt::AlignHCenter | Qt::AlignVCenter | single},
        // Handed to QPainter itself: several lines, wrapping.
        {"Two\nlines", -12, FW_NORMAL, "Arial", {3, 2, 150, 34}, Qt::AlignLeft | Qt::AlignTop},
        {"wrapped words in a box", -12, FW_NORMAL, "Arial", {3, 2, 60, 34}, Qt::AlignLeft | Qt::TextWordWrap},
    };
    for (const Case& c : cases) {
        CFont font;
        font.CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.face);
        // Looks up the record behind the font handle, which the text functions below take
        // directly. The handle stays valid for both rounds because the CFont lives to the end of
        // the loop body.
        const auto* record = static_cast<const ui::gdi::Font*>(ui::gdi::lookup(font.GetSafeHandle()));
        ASSERT_NE(record, nullptr);
        const QString text = QString::fromUtf8(c.text);
        QImage want(170, 40, QImage::Format_RGB32);
        want.fill(QColor(27, 27, 27));
        QRect wantBounds;
        {
            QPainter p(&want);
            p.setFont(record->qfont);
            p.setPen(QColor(250, 240, 10));
            // Besides drawing, this call reports the bounding rectangle, which the measuring
            // function must reproduce. The block ends the painter before the image is used for
            // comparison.
            p.drawText(c.box, c.flags, text, &wantBounds);
        }
        for (int round = 0; round < 2; ++round) {  // laid out, then kept
            QImage got(170, 40, QImage::Format_RGB32);
            got.fill(QColor(27, 27, 27));
            QPainter p(&got);
            p.setPen(QColor(250, 240, 10));
            // No font is set on this painter; it comes from the record. Colour is taken from the
            // painter's pen.
            ui::gdi::DrawTextLine(p, *record, c.box, c.flags, text);
            EXPECT_EQ(ui::gdi::TextLineBounds(p, *record, c.box, c.flags, text), wantBounds) << c.text;
            // The painter is closed before the image is compared, so that its drawing is complete
            // and nothing is still painting on the image.
            p.end();
            EXPECT_EQ(got, want) << c.text << " round " << round;
        }
    }
}

TEST_F(Drawing, TextOnAWindowShowsInItsSnapshot)
{
    SpyWindow top(nullptr, {0, 0, 240, 60}, WS_POPUP | WS_VISIBLE);
    env.pump();
    CClientDC dc(CWnd::FromHandle(top));
    CFont font;
    font.CreatePointFont(100, "Arial");
    CFont* old = dc.SelectObject(&font);
    dc.FillSolidRect(0, 0, 240, 60, RGB(27, 27, 27));
    dc.SetTextColor(kWhite);
    dc.SetBkMode(TRANSPARENT);
    CRect r(0, 0, 240, 60);
    dc.DrawText(CString("调音软件 Tuning &Gain"), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    dc.SelectObject(old);
    int light = 0;
    const QImage shot = env.snapshot(top);
    // The ground is a dark (27, 27, 27) and the text white, so pixels lighter than 128 can come
    // only from the glyphs or the underline of the prefix letter. Their number is checked, not
    // their places, since fonts may differ.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) light += qGray(shot.pixel(x, y)) > 128;
    EXPECT_GT(light, 100);
}

TEST_F(Drawing, AWindowTakesItsShapeFromAnHrgnAndOwnsTheRegion)
{
    SpyWindow top(nullptr, {0, 0, 200, 100}, WS_POPUP | WS_VISIBLE);
    SpyWindow child(top, {20, 20, 80, 80});
    env.pump();
    CWnd* wnd = CWnd::FromHandle(child);

    CRgn round;
    ASSERT_TRUE(round.CreateEllipticRgn(0, 0, 60, 60));
    // The handle is noted first because the call below detaches it from the CRgn. It serves to ask
    // afterwards what became of the region.
    const HRGN handle = round;
    ASSERT_TRUE(wnd->SetWindowRgn(round, TRUE));
    EXPECT_EQ(round.GetSafeHandle(), nullptr) << "the CRgn lets go of what the window owns now";
    EXPECT_EQ(GetObjectType(handle), 0) << "the system deleted the region";
    const auto shape = ui::GetWindowRegion(child);
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->contains(QPoint(30, 30)));
    // The circle has its centre at (30, 30) and a radius of 30. The point (2, 2) is about 40
    // pixels away from the centre and so falls in the corner that was cut off.
    EXPECT_FALSE(shape->contains(QPoint(2, 2)));
    top.clear();
    child.clear();
    // Both clicks are given in the child's coordinates, and just the second lies within its shape.
    // The counters were cleared before, so earlier messages do not count.
    env.click(child, {2, 2});
    env.click(child, {30, 30});
    env.pump();
    EXPECT_EQ(top.count(WM_LBUTTONDOWN), 1) << "the cut-away corner belongs to the parent";
    EXPECT_EQ(child.count(WM_LBUTTONDOWN), 1);

    // A call that fails leaves the region with the caller; null gives the rectangle back.
    const HRGN mine = CreateRectRgn(0, 0, 10, 10);
    HWND gone = nullptr;
    {
        // The window is destroyed at the end of the block, which leaves a handle that is no longer
        // valid for the failing call.
        SpyWindow brief(top, {0, 0, 5, 5});
        gone = brief.hwnd();
    }
    EXPECT_FALSE(SetWindowRgn(gone, mine, TRUE));
    EXPECT_EQ(GetObjectType(mine), OBJ_REGION);
    EXPECT_FALSE(SetWindowRgn(child, reinterpret_cast<HRGN>(GetStockObject(WHITE_BRUSH)), TRUE)) << "not a region";
    EXPECT_TRUE(SetWindowRgn(child, nullptr, TRUE));
    EXPECT_FALSE(ui::GetWindowRegion(child));
    // The test still owns this region, since the only call that was given it failed. After a
    // successful call the deletion would belong to the window.
    DeleteObject(mine);
}

// ---- Images and anti-aliased lines -------------------------------------------------------------

TEST_F(Drawing, PngWithAlphaBlendsOverTheBackground)
{
    // The three pixels are the same red with alpha 128, 0 and 255: half covering, invisible and
    // opaque. The picture is encoded to PNG in memory so that the decoder must bring the alpha
    // channel through.
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 128));
    picture.setPixel(1, 0, qRgba(255, 0, 0, 0));
    picture.setPixel(2, 0, qRgba(255, 0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));

    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(png.constData()), static_cast<UINT>(png.size()));
    Gdiplus::Bitmap* bitmap = Gdiplus::Bitmap::FromStream(stream);
    stream->Release();
    ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(bitmap->GetWidth(), 3u);
    Canvas canvas(6, 4, kBlue);
    SetWindowOrgEx(canvas.dc, -1, -1, nullptr);  // the image lands at device (1, 1)
    {
        Gdiplus::Graphics g(canvas.dc);
        EXPECT_EQ(g.DrawImage(bitmap, 0, 0), Gdiplus::Ok);
    }
    delete bitmap;
    const COLORREF half = canvas.at(0, 0);  // logical (0, 0) is device (1, 1)
    // Alpha 128 of 255 leaves 255 * 128 / 255 = 128 of the red and 127 of the blue below it. One
    // step of rounding is allowed either way.
    EXPECT_NEAR(GetRValue(half), 128, 1);
    EXPECT_EQ(GetGValue(half), 0);
    EXPECT_NEAR(GetBValue(half), 127, 1);
    EXPECT_EQ(canvas.at(1, 0), kBlue);
    EXPECT_EQ(canvas.at(2, 0), kRed);

    IStream* junk = SHCreateMemStream(reinterpret_cast<const BYTE*>("not a picture"), 13);
    // The constructor cannot return an error, so bytes that are no picture must show up in the
    // status. The length 13 covers the text without its terminating null.
    Gdiplus::Bitmap broken(junk);
    junk->Release();
    EXPECT_NE(broken.GetLastStatus(), Gdiplus::Ok);
}

TEST_F(Drawing, AntiAliasedPolylineStaysInsideItsClip)
{
    Canvas canvas(60, 60, RGB(27, 27, 27));
    Gdiplus::Graphics g(canvas.dc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPageUnit(Gdiplus::UnitPixel);
    g.SetClip(Gdiplus::Rect(10, 10, 40, 40));
    // The line begins and ends outside the clip, so drawing must be cut on both sides. Its level
    // middle part gives pixels in the full pen colour and its slopes give blended edges.
    const Gdiplus::Point curve[] = {{0, 55}, {20, 20}, {40, 20}, {59, 0}};
    Gdiplus::Pen pen(Gdiplus::Color(255, 249, 185, 85), 2.0f);
    ASSERT_EQ(g.DrawLines(&pen, curve, 4), Gdiplus::Ok);
    // Counting both kinds proves that the line was really drawn and really smoothed: a solid line
    // without anti-aliasing would have no blended pixels, and an empty canvas would pass the clip
    // check.
    int blended = 0, full = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = canvas.at(x, y);
            if (c == RGB(27, 27, 27)) continue;
            EXPECT_TRUE(QRect(10, 10, 40, 40).contains(x, y)) << x << "," << y;
            (c == RGB(249, 185, 85) ? full : blended)++;
        }
    EXPECT_GT(full, 10);
    EXPECT_GT(blended, 10);
}

// Long curves are filled piecewise for speed; their pixels must be those of the whole stroke as the
// painter draws it in one go (2-px flat-ended, mitred line through the pixel centres).
TEST_F(Drawing, LongAntiAliasedPolylinesKeepThePixelsOfOneStroke)
{
    struct Case {
        const char* name;
        std::vector<Gdiplus::PointF> points;
        QPoint origin;  // window origin of the context
        Gdiplus::Rect clip;
    };
    // Makes points three pixels apart, x = 5 + 3 * i, from a height function. The loop stops when
    // i equals to, so the step must hit it exactly; from 239 to -1 with step -1 the same curve
    // comes out right to left.
    const auto curve = [](auto y, int from = 0, int to = 240, int step = 1) {
        std::vector<Gdiplus::PointF> points;
        for (int i = from; i != to; i += step) points.emplace_back(static_cast<float>(5 + i * 3), static_cast<float>(y(i)));
        return points;
    };
    // Nearly level tails around a peak: the shape of a response curve.
    const auto peak = [](int i) { return 100.3 - 40 / (1 + (i - 120) * (i - 120) / 30.0) + i * 0.004; };
    // The cases vary direction, steepness, origin and clip, the things that decide where one piece
    // of the stroke meets the next. At i = 120 the peak is at 100.3 - 40 + 0.48 = 60.78, with
    // almost level lines on both sides.
    std::vector<Case> cases = {
        {"peak", curve(peak), {0, 0}, {0, 0, 760, 200}},
        {"peak drawn right to left, clipped", curve(peak, 239, -1, -1), {0, 0}, {35, 10, 600, 170}},
        {"steep zigzag", curve([](int i) { return 20.5 + (i % 7) * 23.25; }), {0, 0}, {0, 0, 760, 200}},
        {"window origin moved", curve([](int i) { return 60 + 50 * std::sin(i / 17.0); }), {-13, 7}, {0, 0, 760, 200}},
        {"reaching past the canvas", curve([](int i) { return -30 + i * 1.1; }, -20, 300), {0, 0}, {-100, -100, 2000, 500}},
    };
    // A curve that turns back over itself.
    Case loop{"loop", curve(peak, 0, 160), {0, 0}, {0, 0, 760, 200}};
    // Goes back from 159 to 40, 12.7 pixels lower on the canvas, so the line folds back and parts
    // of the stroke come close to or over earlier ones. There piecewise filling could blend pixels
    // twice.
    for (int i = 159; i >= 40; --i) loop.points.emplace_back(static_cast<float>(5 + i * 3), static_cast<float>(peak(i) + 12.7));
    cases.push_back(loop);

    const QColor colour(255, 14, 198);
    for (const Case& c : cases) {
        Canvas canvas(760, 200, RGB(27, 27, 27));
        SetWindowOrgEx(canvas.dc, c.origin.x(), c.origin.y(), nullptr);
        {
            Gdiplus::Graphics g(canvas.dc);
            g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            g.SetClip(c.clip);
            Gdiplus::Color penColour;
            penColour.SetFromCOLORREF(RGB(colour.red(), colour.green(), colour.blue()));
            const Gdiplus::Pen pen(penColour, 2.0f);
            ASSERT_EQ(g.DrawLines(&pen, c.points.data(), static_cast<INT>(c.points.size())), Gdiplus::Ok);
        }
        QImage want(760, 200, QImage::Format_RGB32);
        want.fill(QColor(27, 27, 27));
        {
            QPainter p(&want);
            p.setRenderHint(QPainter::Antialiasing);
            // Translating by the negative origin maps logical to device coordinates as the context
            // does. It precedes the clip because the clip is in logical coordinates as well.
            p.translate(-c.origin);
            p.setClipRect(QRect(c.clip.X, c.clip.Y, c.clip.Width, c.clip.Height));
            QPen pen(colour, 2.0);
            // Flat ends and mitred joins are set by hand because QPen starts with square caps and
            // bevel joins, which would give other pixels at the ends and corners.
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            QPolygonF line;
            // The half pixel moves whole coordinates from the corner between pixels to the centre
            // of a pixel, where the context's drawing puts them.
            for (const Gdiplus::PointF& point : c.points) line << QPointF(point.X + 0.5, point.Y + 0.5);
            p.drawPolyline(line);
        }
        SetWindowOrgEx(canvas.dc, 0, 0, nullptr);  // read back device pixels
        const QImage got = canvas.image();
        int differing = 0, painted = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 760; ++x) {
                differing += got.pixel(x, y) != want.pixel(x, y);
                // Counts the reference pixels that differ from the ground. Without this, two empty
                // images would agree and the test would pass for nothing.
                painted += want.pixel(x, y) != QColor(27, 27, 27).rgb();
            }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_GT(painted, 500) << c.name;
    }
}

TEST_F(Drawing, BitmapResourcesLoadByIdWithTheirPixels)
{
    const res::Picture* found = nullptr;
    // Takes the first bitmap below 20000 pixels instead of a fixed id, so the test does not depend
    // on one particular resource.
    for (const res::Picture& p : res::AllPictures())
        if (p.type == res::PictureType::Bitmap && p.width * p.height < 20000) {
            found = &p;
            break;
        }
    ASSERT_NE(found, nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(found->id));
    BITMAP bm;
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, found->width);
    EXPECT_EQ(bm.bmHeight, found->height);
    QImage reference;
    ASSERT_TRUE(reference.loadFromData(found->bytes.data(), static_cast<int>(found->bytes.size())));
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* old = mem.SelectObject(&bitmap);
    // The expected pixels come from Qt decoding the same bytes. First, middle and last pixel
    // together reveal a picture that is upside down, shifted or cut, provided its colours differ
    // there.
    for (const QPoint p : {QPoint(0, 0), QPoint(found->width / 2, found->height / 2), QPoint(found->width - 1, found->height - 1)}) {
        const QRgb c = reference.pixel(p);
        EXPECT_EQ(mem.GetPixel(p.x(), p.y()), RGB(qRed(c), qGreen(c), qBlue(c)));
    }
    mem.SelectObject(old);
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(65000));
}

TEST_F(Drawing, PngResourcesDecodeThroughAStreamOverGlobalMemory)
{
    const res::Picture* found = nullptr;
    for (const res::Picture& p : res::AllPictures())
        if (p.type == res::PictureType::Png) {
            found = &p;
            break;
        }
    ASSERT_NE(found, nullptr);
    HRSRC info = FindResource(nullptr, MAKEINTRESOURCE(found->id), "PNG");
    ASSERT_NE(info, nullptr);
    const DWORD size = SizeofResource(nullptr, info);
    EXPECT_EQ(size, found->bytes.size());
    const void* bytes = LockResource(LoadResource(nullptr, info));
    ASSERT_NE(bytes, nullptr);
    // CreateStreamOnHGlobal needs a movable block, which has to be locked to obtain an address for
    // the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    IStream* stream = nullptr;
    // FALSE leaves the block with the caller. The test therefore frees it itself, after the bitmap
    // and the stream that read from it are gone.
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    Gdiplus::Bitmap* bitmap = Gdiplus::Bitmap::FromStream(stream, FALSE);
    stream->Release();
    EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(bitmap->GetWidth(), static_cast<UINT>(found->width));
    EXPECT_EQ(bitmap->GetHeight(), static_cast<UINT>(found->height));
    delete bitmap;
    GlobalUnlock(block);
    // GlobalFree returns null on success and the handle on failure.
    EXPECT_EQ(GlobalFree(block), nullptr);

    // Type names are compared without regard to case, so the same resource must be found. An
    // unknown id and a type the picture does not have both give null.
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(found->id), "png"), info);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(65000), "PNG"), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(found->id), "WAVE"), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    // A stream that owns its block frees it when it goes (the leak checker watches).
    HGLOBAL owned = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_EQ(CreateStreamOnHGlobal(owned, TRUE, &stream), S_OK);
    stream->Release();
    // With TRUE the stream freed the block on its last release, so the handle is dead and its size
    // is reported as 0.
    EXPECT_EQ(GlobalSize(owned), 0u);
}

// ---- Printing ----------------------------------------------------------------------------------

TEST_F(Drawing, PrinterContextWritesPages)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("out.pdf");
    {
        // The printer object is declared after the writer and destroyed before it, so the context
        // goes while the device it draws on still exists. The file is read after this block, when
        // the writer has finished it.
        QPdfWriter writer(file);
        HDC dc = ui::CreatePrinterDC(&writer);
        CDC printer;
        printer.Attach(dc);
        EXPECT_TRUE(printer.IsPrinting());
        EXPECT_GT(printer.GetDeviceCaps(HORZRES), 1000);
        ASSERT_GT(printer.StartDoc("List"), 0);
        // Each page needs its own StartPage and EndPage inside the document, and these calls
        // report success with a value above 0. The assertions stop at the first failure, as later
        // calls depend on earlier ones.
        for (int page = 0; page < 2; ++page) {
            ASSERT_GT(printer.StartPage(), 0);
            printer.TextOut(100, 100, CString("Output channel 1"));
            printer.Rectangle(50, 50, 2000, 400);
            ASSERT_GT(printer.EndPage(), 0);
        }
        ASSERT_GT(printer.EndDoc(), 0);
    }
    std::ifstream in(file.toStdString(), std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading the line as
    // the declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
    // The page tree of a PDF stores its number of pages as Count, so this entry shows that both
    // pages reached the file.
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos);
}

}  // namespace
