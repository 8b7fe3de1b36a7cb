// The memory drawing contexts: where their bitmap lies, what it starts with, one copy back, drawing
// straight onto a window's paint, and printing straight through.
#include "SkinTestKit.h"

#include "MYMemDC.h"
#include "MemDC.h"

#include "dialogs/Printing.h"

#include <QDir>
#include <QTemporaryDir>

using namespace skin_test;

namespace {

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);

class MemoryContexts : public ::testing::Test {
public:
    ui::test::UiTestEnv env;
    CTestParent window;
    MemoryContexts()
    {
        window.Make({100, 100, 300, 220});
        env.pump();
    }
    QRgb at(int x, int y) { return env.pixel(window, {x, y}); }
    // Measures the bitmap selected into the context, which is the buffer the memory context made
    // for itself.
    static CSize BitmapSize(CDC& dc)
    {
        BITMAP bm{};
        dc.GetCurrentBitmap()->GetBitmap(&bm);
        return {bm.bmWidth, bm.bmHeight};
    }
};

TEST_F(MemoryContexts, WithoutARectangleTheClipBoxIsCovered)
{
    CClientDC dc(&window);
    // The clip runs from 30 to 90 and from 20 to 70, so the buffer must be 60 by 50. The window
    // origin at (30, 20) puts that corner on the first pixel of the bitmap, and callers can go on
    // drawing in the real context's coordinates.
    dc.IntersectClipRect(30, 20, 90, 70);
    {
        CMemDC mem(&dc);
        EXPECT_EQ(BitmapSize(mem), CSize(60, 50));
        EXPECT_EQ(mem.GetWindowOrg(), CPoint(30, 20));
    }
    {
        CMYMemDC mem(&dc);
        EXPECT_EQ(BitmapSize(mem), CSize(60, 50));
        EXPECT_EQ(mem.GetWindowOrg(), CPoint(30, 20));
    }
}

TEST_F(MemoryContexts, DrawsWithTheRealContextsCoordinatesAwayFromTheOrigin)
{
    CClientDC dc(&window);
    const CRect r(20, 15, 60, 45);
    {
        CMemDC mem(&dc, &r, TRUE);
        // Covers columns 25 to 29 and rows 20 to 24 of the window, which is (5, 5) onwards inside
        // the buffer. The four checks after the block read its first and last pixel and the pixels
        // just outside.
        mem->FillSolidRect(25, 20, 5, 5, kGreen);
        EXPECT_EQ(at(25, 20), Rgb(kParentColour)) << "nothing shows before the copy back";
    }
    EXPECT_EQ(at(25, 20), Rgb(kGreen));
    EXPECT_EQ(at(29, 24), Rgb(kGreen));
    EXPECT_EQ(at(24, 20), Rgb(kParentColour));
    EXPECT_EQ(at(30, 24), Rgb(kParentColour));
}

TEST_F(MemoryContexts, UndrawnPartsShowTheOldScreenOrTheBackgroundColour)
{
    CClientDC dc(&window);
    // Must be set on the real context before the memory context is made, because the background
    // fill takes its colour from there.
    dc.SetBkColor(kRed);
    const CRect left(10, 10, 50, 50), right(60, 10, 100, 50);
    {
        // Nothing is drawn in either block, so what shows afterwards is only what the buffer
        // started with: TRUE copies the screen, FALSE fills with the background colour.
        CMemDC copied(&dc, &left, TRUE);
    }
    {
        CMemDC filled(&dc, &right, FALSE);
    }
    EXPECT_EQ(at(30, 30), Rgb(kParentColour));
    EXPECT_EQ(at(80, 30), Rgb(kRed));
    EXPECT_EQ(at(100, 30), Rgb(kParentColour)) << "nothing beyond the rectangle";
}

TEST_F(MemoryContexts, CopiesBackExactlyOnce)
{
    CClientDC dc(&window);
    const CRect r(10, 10, 50, 50);
    {
        CMemDC mem(&dc, &r, TRUE);
        mem.FillSolidRect(&r, kGreen);
        mem.Flush();
        EXPECT_EQ(at(20, 20), Rgb(kGreen));
        // Red goes straight onto the window and blue into the memory context after its Flush. A
        // second copy by the destructor would turn the pixel blue.
        dc.FillSolidRect(&r, kRed);
        mem.FillSolidRect(&r, RGB(0, 0, 200));
    }
    EXPECT_EQ(at(20, 20), Rgb(kRed)) << "the destructor copies nothing after Flush";
}

// In a paint, a rectangle the paint context can touch all of is drawn straight onto the window;
// one it cannot keeps its buffer. Either way the start, the clip, what reads back and Flush are
// the same.
TEST_F(MemoryContexts, InAPaintTheyDrawStraightOntoTheWindowWhereThePaintReachesAllOfTheRectangle)
{
    struct Case {
        const char* name;
        CRect paintClip;
        bool straight;
    };
    const Case cases[] = {
        {"the whole rectangle is painted", CRect(0, 0, 200, 120), true},
        {"the paint reaches only some of it", CRect(0, 0, 40, 120), false},
    };
    // The wide clip holds both rectangles. The narrow one ends at column 40, so it cuts through
    // the first and misses the second entirely.
    const CRect copied(10, 10, 50, 50), filled(60, 10, 100, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND drawnOn = nullptr;
        COLORREF readBack = 0;
        // Holds references to c and to locals of this loop pass, so it is taken off again before
        // they go. An empty result leaves other messages to their usual handling.
        window.react = [&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT) return std::nullopt;
            CPaintDC paint(&window);
            paint.IntersectClipRect(&c.paintClip);
            paint.SetBkColor(kRed);
            {
                CMemDC mem(&paint, &copied, TRUE);
                // WindowFromDC gives the window for a window's own context and null for a memory
                // context, which tells the two ways of drawing apart.
                drawnOn = ::WindowFromDC(mem);
                mem.FillSolidRect(20, 20, 10, 10, kGreen);
                // Read before Flush, so the pixel comes from wherever the drawing went, window or
                // buffer.
                readBack = mem.GetPixel(25, 25);
                mem.Flush();
                // Must not show: after Flush the context takes no more drawing onto the window,
                // even where it draws straight.
                mem.FillSolidRect(&copied, RGB(0, 0, 200));
            }
            {
                CMemDC mem(&paint, &filled, FALSE);
                mem.FillSolidRect(70, 20, 5, 5, kGreen);
            }
            return 0;
        };
        window.Invalidate();
        env.pump();
        window.react = nullptr;
        EXPECT_EQ(drawnOn == window.m_hWnd, c.straight);
        EXPECT_EQ(readBack, kGreen);
        EXPECT_EQ(at(25, 25), Rgb(kGreen));
        EXPECT_EQ(at(15, 15), Rgb(kParentColour)) << "a copy of the screen, and nothing drawn after Flush";
        EXPECT_EQ(at(45, 45), Rgb(kParentColour));
        // In the narrow case column 80 lies outside the paint's clip, so the parent's colour
        // stays.
        EXPECT_EQ(at(80, 30), Rgb(c.straight ? kRed : kParentColour)) << "the background colour, where painted";
        EXPECT_EQ(at(72, 22), Rgb(c.straight ? kGreen : kParentColour));
        EXPECT_EQ(at(105, 30), Rgb(kParentColour)) << "nothing beyond the rectangle";
    }
}

TEST_F(MemoryContexts, PrintingDrawsStraightIntoThePrinter)
{
    QTemporaryDir dir;
    HDC printer = ui::CreatePrinterContext({"", QDir(dir.path()).filePath("page.pdf").toStdString(), 1});
    ASSERT_NE(printer, nullptr);
    {
        CDC dc;
        // dc takes over the printer handle and deletes it at the end of this block, which is why
        // the unused printers are released only after it.
        dc.Attach(printer);
        ASSERT_TRUE(dc.IsPrinting());
        ASSERT_GT(dc.StartDoc("memory"), 0);
        ASSERT_GT(dc.StartPage(), 0);
        const CRect r(100, 100, 400, 300);
        {
            CMemDC mem(&dc, &r);
            // The very same handle means there is no buffer in between, and the drawing goes into
            // the page itself.
            EXPECT_EQ(mem.m_hDC, printer);
            EXPECT_TRUE(mem.IsPrinting());
            mem->Rectangle(120, 120, 200, 200);
        }
        {
            CMYMemDC mem(&dc);
            EXPECT_EQ(mem.m_hDC, printer);
        }
        EXPECT_GT(dc.EndPage(), 0);
        EXPECT_GT(dc.EndDoc(), 0);
        // The printer context survives both: they handed its handles back.
        EXPECT_GT(dc.GetDeviceCaps(HORZRES), 0);
    }
    ui::ReleaseUnusedPrinters();
}

}  // namespace
