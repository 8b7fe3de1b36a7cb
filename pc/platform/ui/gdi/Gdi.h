// The drawing functions of the API: device contexts and their state, pens, brushes, fonts, bitmaps,
// regions, shapes, block transfers and text. Numbers are the real ones.
//
// Coordinates are logical: device = logical - window origin + viewport origin (the extents are kept
// but only MM_TEXT is drawn). Rectangles are half-open, as GDI draws them: Rectangle(0, 0, 10, 10)
// touches columns 0..9; lines leave out their last point. Layout is at 96 DPI whatever the screen.
//
// Handles: a GDI object handle is a pointer this layer checks before use (unknown or deleted handles
// are refused). Brush handles 1..31 are the system-colour brushes (COLOR_x + 1). An object deleted
// while a context still has it selected lives on until it is no longer selected anywhere.
// Everything here runs on the user-interface thread.
#pragma once

#include "gdi/GdiDefs.h"
#include "window/WindowApi.h"

class QPagedPaintDevice;

// ---- Contexts --------------------------------------------------------------------------------------
HDC CreateCompatibleDC(HDC dc);  // a memory context with a 1 x 1 monochrome bitmap selected
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);  // saved < 0: relative to the latest
int GetDeviceCaps(HDC dc, int index);
int GetObjectType(HGDIOBJ object);

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // a region is copied as the clip and gives its kind
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* buffer);

COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous);
BOOL GetWindowExtEx(HDC dc, LPSIZE extent);
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous);
BOOL GetViewportExtEx(HDC dc, LPSIZE extent);
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);

// Clipping: the clip box is in logical coordinates; regions given to SelectClipRgn are in device units.
int GetClipBox(HDC dc, LPRECT rect);
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);

// ---- Objects ---------------------------------------------------------------------------------------
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* pen);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH CreateHatchBrush(int hatch, COLORREF colour);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCTSTR face);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// bitsPerPixel 1 (rows of WORD-aligned bits, 1 = white) or 32 (0x00RRGGBB per pixel); bits may be null.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// The pixels as rows: 32 bits per pixel 0x00RRGGBB, or for monochrome bitmaps WORD-aligned rows of
// bits (1 = white). Both copy at most count bytes and return how many they copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
// Only 32-bit, uncompressed, top-down (negative height) sections: *bits gets the rows of 0xAARRGGBB
// pixels, width * 4 bytes apart, while the bitmap lives. The fourth byte of every pixel stays 255.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// A bitmap resource of the program by id (MAKEINTRESOURCE); null when there is none.
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour);

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
// Shapes a window (region in window coordinates; null: the whole rectangle again). On success the
// window system owns the region and deletes it: the caller must not use the handle afterwards. On
// failure (no such window or region) the caller keeps it. Nonzero on success.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);

// ---- Drawing ---------------------------------------------------------------------------------------
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL DrawFocusRect(HDC dc, const RECT* rect);

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

BOOL TextOut(HDC dc, int x, int y, LPCTSTR text, int length);  // UTF-8; length in bytes
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT length, const INT* dx);
// Returns the height of the text (with DT_VCENTER or DT_BOTTOM: from rect's top to the text's bottom).
int DrawText(HDC dc, LPCTSTR text, int length, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32(HDC dc, LPCTSTR text, int length, LPSIZE size);
BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics);
int GetTextFace(HDC dc, int size, LPTSTR face);

// ---- Printing --------------------------------------------------------------------------------------
int StartDoc(HDC dc, const DOCINFO* info);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
int StartPage(HDC dc);
int EndPage(HDC dc);

namespace ui {

// A printing context on a paged device (a PDF writer or a printer): StartDoc begins painting on it,
// StartPage after the first starts a new page, EndDoc ends. The device must outlive the context.
HDC CreatePrinterDC(QPagedPaintDevice* device);

// From now on every GetDeviceCaps of a screen or memory context answers value (the application
// pins 96 for every capability); printer contexts keep answering their own device. 0 goes back to
// the table.
void PinDeviceCaps(int value);

// A context that draws straight onto the window paint context dc where an off-screen buffer of the
// logical rectangle rect would be drawn and then copied to dc: the paint goes into the window's
// framebuffer, which reaches the screen only once the paint is over, so the buffer would add nothing
// but two copies. It maps coordinates as dc does, has a drawing state of its own (as a new memory
// context has) and is held to rect. Made only when all of rect is within what dc may touch, so that
// every pixel the buffer would hold is drawn and reads back as the buffer's would; null otherwise, and
// for any other kind of context. Released with ReleaseDC.
HDC CreatePaintThroughDC(HDC dc, const RECT& rect);

}  // namespace ui
