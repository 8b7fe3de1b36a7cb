// The small part of the vector graphics library the controls use: images decoded from a PNG stream
// and drawn with their alpha, and anti-aliased lines, on a device context. A Graphics draws in the
// context's logical coordinates (its window and viewport origins apply) and within its clip.
#pragma once

#include "gdi/Gdi.h"

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A stream of bytes in memory, counted: Release frees it at zero.
struct IStream {
    std::vector<std::uint8_t> bytes;
    std::function<void()> onRelease;  // runs when the last reference goes
    // A new stream already counts one reference, so its creator calls Release once without a
    // matching AddRef.
    ULONG AddRef() { return ++refs_; }
    // At zero, onRelease runs before the delete, so the stream still exists during the callback.
    // The object frees itself and must therefore come from new.
    ULONG Release();

private:
    std::atomic<ULONG> refs_{1};
};

// A stream holding a copy of size bytes (null on bad arguments).
IStream* SHCreateMemStream(const BYTE* data, UINT size);

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;

enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, NotImplemented = 6, UnknownImageFormat = 13 };
// Only HighQuality and AntiAlias turn on anti-aliasing in draw; the other modes, the default
// included, leave it off.
enum SmoothingMode { SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1, SmoothingModeHighQuality = 2, SmoothingModeNone = 3, SmoothingModeAntiAlias = 4 };
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1 };

struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {};
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

// Packed as 0xAARRGGBB, so opaque red is 0xFFFF0000. COLORREF keeps red in its low byte, hence the
// conversions go channel by channel instead of copying the value.
class Color {
public:
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : argb_(0xFF000000u | (DWORD(r) << 16) | (DWORD(g) << 8) | b) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_((DWORD(a) << 24) | (DWORD(r) << 16) | (DWORD(g) << 8) | b) {}
    explicit Color(ARGB argb) : argb_(argb) {}
    BYTE GetA() const { return static_cast<BYTE>(argb_ >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(argb_ >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(argb_ >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(argb_); }
    ARGB GetValue() const { return argb_; }
    // COLORREF carries no alpha, so the result is fully opaque.
    void SetFromCOLORREF(COLORREF c) { argb_ = 0xFF000000u | (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c); }
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }

private:
    ARGB argb_ = 0xFF000000u;
};

struct Point {
    Point() = default;
    Point(INT x_, INT y_) : X(x_), Y(y_) {}
    INT X = 0, Y = 0;
};
struct PointF {
    PointF() = default;
    PointF(REAL x_, REAL y_) : X(x_), Y(y_) {}
    REAL X = 0, Y = 0;
};
struct Rect {
    Rect() = default;
    Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
    INT X = 0, Y = 0, Width = 0, Height = 0;
};
struct RectF {
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
    REAL X = 0, Y = 0, Width = 0, Height = 0;
};

class Pen {
public:
    explicit Pen(const Color& colour, REAL width = 1.0f) : colour_(colour), width_(width) {}
    Color GetColor() const { return colour_; }
    REAL GetWidth() const { return width_; }
    Status SetColor(const Color& c) { colour_ = c; return Ok; }
    Status SetWidth(REAL w) { width_ = w; return Ok; }

private:
    Color colour_;
    REAL width_;
};

class Brush {
public:
    virtual ~Brush() = default;
    virtual Color colour() const = 0;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& colour) : colour_(colour) {}
    Color GetColor() const { return colour_; }
    Color colour() const override { return colour_; }

private:
    Color colour_;
};

class Image {
public:
    virtual ~Image() = default;
    UINT GetWidth() const { return static_cast<UINT>(image_.width()); }
    UINT GetHeight() const { return static_cast<UINT>(image_.height()); }
    Status GetLastStatus() const { return status_; }
    // The decoded pixels (premultiplied ARGB) for the drawing layer.
    const QImage& pixels() const { return image_; }

protected:
    Image() = default;
    QImage image_;
    // Stays Ok unless a Bitmap constructor fails; the image is then left empty, and DrawImage
    // refuses it.
    Status status_ = Ok;
};

class Bitmap : public Image {
public:
    // Decodes a PNG (or any picture format Qt reads) from the stream; GetLastStatus tells the result.
    explicit Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    // Starts fully transparent. Both sides must be positive and the area at most 64 * 1024 * 1024
    // pixels: 8192 x 8192 just fits, 8193 x 8192 gives InvalidParameter.
    Bitmap(INT width, INT height);
    // A failed decode still returns an object, so check GetLastStatus. The caller deletes the
    // bitmap and keeps its own stream reference.
    static Bitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE)
    {
        return new Bitmap(stream, useEmbeddedColorManagement);
    }
    // Yields straight, not premultiplied, channels. A point outside the image returns
    // InvalidParameter and leaves colour untouched.
    Status GetPixel(INT x, INT y, Color* colour) const;
};

class Graphics {
public:
    explicit Graphics(HDC dc) : dc_(dc) {}
    static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
    Status GetLastStatus() const { return dc_ ? Ok : InvalidParameter; }

    Status SetSmoothingMode(SmoothingMode mode) { smoothing_ = mode; return Ok; }
    SmoothingMode GetSmoothingMode() const { return smoothing_; }
    Status SetPageUnit(Unit unit) { return unit == UnitPixel || unit == UnitDisplay ? Ok : NotImplemented; }
    Status SetClip(const Rect& r, CombineMode mode = CombineModeReplace);
    // Intersecting with no clip set just takes r. Otherwise 0,0,100,50 intersected with
    // 80,10,40,40 leaves 80,10,20,40.
    Status SetClip(const RectF& r, CombineMode mode = CombineModeReplace);
    // Drops only this object's clip; the context's own still applies, since draw intersects with
    // it.
    Status ResetClip() { clip_.reset(); return Ok; }

    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
    // Needs at least two points. Inner points of a level run are merged first: (0,5) (1,5) (2,5)
    // (2,9) is stroked as three points, each moved half a pixel to its centre.
    Status DrawLines(const Pen* pen, const Point* points, INT count);
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    // The outline is shifted by half a pixel like the lines; FillEllipse uses the rectangle
    // unshifted.
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, INT x, INT y);
    // Smooth scaling is switched on only when the target size differs from the image's, so a
    // same-size draw skips filtering.
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, const Rect& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }

private:
    HDC dc_;
    SmoothingMode smoothing_ = SmoothingModeDefault;
    // In logical coordinates; empty means no clip beyond the context's own.
    std::optional<RectF> clip_;
    // Applies smoothing and clip afresh on each call, then runs body; without a usable context
    // body never runs and the result is InvalidParameter. Defined in GdiPlus.cpp, so only code
    // there can instantiate it.
    template <class Draw> Status draw(Draw&& body);
};

}  // namespace Gdiplus
