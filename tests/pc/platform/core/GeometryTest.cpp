/*
 * Fixes the conventions of the geometry types: right and bottom edges lie outside a rectangle,
 * edges that only touch give no intersection, and packed mouse coordinates carry a sign.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

TEST(Geometry, RectanglesAreHalfOpen)
{
    const CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(29, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(29, 40)));
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
}

TEST(Geometry, IntersectionAndUnion)
{
    CRect out;
    const CRect a(0, 0, 10, 10), b(5, 5, 20, 20), c(10, 0, 20, 10);
    EXPECT_TRUE(out.IntersectRect(a, b));
    EXPECT_EQ(out, CRect(5, 5, 10, 10));
    // Touching edges do not overlap: the result is empty and zeroed.
    EXPECT_FALSE(out.IntersectRect(a, c));
    EXPECT_TRUE(out.IsRectNull());
    EXPECT_TRUE(out.UnionRect(a, c));
    EXPECT_EQ(out, CRect(0, 0, 20, 10));
}

TEST(Geometry, PackedMouseCoordinatesAreSigned)
{
    const LPARAM lp = MAKELPARAM(static_cast<WORD>(-5), 300);
    // The low word 0xFFFB must be sign-extended to -5; read unsigned it would give 65531.
    const CPoint p(lp);
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 300);
    // Red sits in the lowest byte.
    EXPECT_EQ(RGB(0xE3, 0xE4, 0xEE), 0xEEE4E3u);
}
