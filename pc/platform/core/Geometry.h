// Points, sizes and rectangles in the shape the class library gives them. Rectangles are half-open:
// right and bottom lie just outside, as everywhere in the Windows drawing model.
#pragma once

#include "WinTypes.h"

#include <algorithm>

// The plain structs start at zero; CSize, CPoint and CRect derive from them without adding fields
// and convert from them implicitly.
struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int x, int y) { cx = x; cy = y; }
    CSize(SIZE s) : SIZE(s) {}
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const CSize& o) const { return !(*this == o); }
    CSize operator+(CSize o) const { return {cx + o.cx, cy + o.cy}; }
    CSize operator-(CSize o) const { return {cx - o.cx, cy - o.cy}; }
};

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int ix, int iy) { x = ix; y = iy; }
    CPoint(POINT p) : POINT(p) {}
    // The packed form of mouse messages: low word x, high word y, both signed.
    explicit CPoint(LPARAM lp) { x = GET_X_LPARAM(lp); y = GET_Y_LPARAM(lp); }
    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void SetPoint(int ix, int iy) { x = ix; y = iy; }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    CPoint operator+(CSize s) const { return {x + s.cx, y + s.cy}; }
    CPoint operator-(CSize s) const { return {x - s.cx, y - s.cy}; }
    CPoint operator+(CPoint p) const { return {x + p.x, y + p.y}; }
    CSize operator-(CPoint p) const { return {x - p.x, y - p.y}; }
    CPoint operator-() const { return {-x, -y}; }
    void operator+=(CSize s) { x += s.cx; y += s.cy; }
    void operator-=(CSize s) { x -= s.cx; y -= s.cy; }
    void operator+=(CPoint p) { x += p.x; y += p.y; }
    void operator-=(CPoint p) { x -= p.x; y -= p.y; }
};

// Coordinates are stored as given, in any order: an inverted rectangle has a negative Width or
// Height and counts as empty, and NormalizeRect swaps its edges back.
class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) : RECT(r) {}
    // The pointer is dereferenced at once, so it must not be null.
    CRect(const RECT* r) : RECT(*r) {}
    CRect(POINT topLeft, SIZE size)
    {
        left = topLeft.x; top = topLeft.y; right = left + size.cx; bottom = top + size.cy;
    }
    CRect(POINT topLeft, POINT bottomRight)
    {
        left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Integer division drops the fraction toward zero: edges 10 and 15 give 12, edges -4 and 1
    // give -1.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // With left 0 and right 10, x 9 is inside and x 10 is not, so rectangles that share only an
    // edge never both hold a point.
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT r) { *this = *r; }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Moves by the offset from the current corner, which keeps the size: left 10 and right 30
    // moved to x 5 become 5 and 25.
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // Nothing stops the edges from crossing: a width of 4 deflated by 3 turns 0 and 4 into 3 and
    // 1, which IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void NormalizeRect()
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // Intersection; an empty result is set to all zeros, as the class library does.
    bool IntersectRect(LPCRECT a, LPCRECT b)
    {
        // Built in a local first, so a or b may be this very rectangle. Edges 0 to 10 and 6 to 20
        // meet in 6 to 10; ones that only touch give a zero width and count as empty.
        CRect r(std::max(a->left, b->left), std::max(a->top, b->top),
                std::min(a->right, b->right), std::min(a->bottom, b->bottom));
        if (r.IsRectEmpty()) { SetRectEmpty(); return false; }
        *this = r;
        return true;
    }
    bool UnionRect(LPCRECT a, LPCRECT b)
    {
        // An empty operand is left out, so its position cannot stretch the result; with both empty
        // the result is a copy of b and the answer false.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty()) { *this = rb; return !rb.IsRectEmpty(); }
        if (rb.IsRectEmpty()) { *this = ra; return true; }
        // The smallest rectangle around both, any gap between them included; the arguments are
        // worked out before SetRect writes, so a or b may be this object.
        SetRect(std::min(a->left, b->left), std::min(a->top, b->top),
                std::max(a->right, b->right), std::max(a->bottom, b->bottom));
        return true;
    }

    bool operator==(const RECT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RECT& o) const { return !(*this == o); }
    // Points at this object itself, so a function taking LPRECT writes straight into it.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
