// The class library's drawing classes: CDC and its window forms (CPaintDC, CClientDC, CWindowDC),
// and the GDI object wrappers (CGdiObject, CPen, CBrush, CFont, CBitmap, CRgn).
//
// Ownership as in the class library: a CDC made with CreateCompatibleDC deletes its context when
// destroyed; CPaintDC, CClientDC and CWindowDC end their context (EndPaint / ReleaseDC); a CGdiObject
// deletes its object when destroyed. FromHandle gives the object already attached to a handle, or
// a temporary one that lives as long as the handle does.
#pragma once

#include "afx/Wnd.h"
#include "gdi/Gdi.h"

#include "CString.h"
#include "Object.h"

// Holds at most one GDI handle. The creation functions of the derived classes pass their new
// handle to Attach, which refuses it when the wrapper is already filled, so call DeleteObject or
// Detach before creating again.
class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    // Deletes whatever handle is still held, including one taken over with Attach. Call Detach
    // first if the handle must outlive the wrapper.
    ~CGdiObject() override { DeleteObject(); }
    // Copying is barred because two wrappers holding one handle would both delete it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;
    // Lets a wrapper stand where a handle is expected; ownership stays with the wrapper.
    operator HGDIOBJ() const { return m_hObject; }
    // Reads the member directly, so it needs a real object. CWnd::SetFont tests its pointer before
    // calling this.
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // The caller must not delete the result: it is either somebody's attached object or a
    // temporary one whose deletion is tied to the handle.
    static CGdiObject* FromHandle(HGDIOBJ h);
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, void* buffer) const { return ::GetObject(m_hObject, size, buffer); }
    UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
    // Attach does not register a wrapper on a stock object, so FromHandle on the same handle gives
    // a different, temporary wrapper.
    BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor cannot report failure; if the pen was not created, m_hObject stays null. The
    // same holds for the other creating constructors of pens and brushes.
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    // The pen's colour comes from the brush description. styles lists dash and gap lengths and
    // styleCount says how many there are; the defaults give no custom pattern.
    CPen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr)
    {
        CreatePen(style, width, brush, styleCount, styles);
    }
    // The downcast is unchecked, so h must really be a pen. The same rule applies to each typed
    // FromHandle below.
    static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
    operator HPEN() const { return m_hObject; }
    BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr)
    {
        return Attach(::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush, static_cast<DWORD>(styleCount), styles));
    }
    BOOL CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }
    int GetLogPen(LOGPEN* pen) const { return ::GetObject(m_hObject, sizeof(LOGPEN), pen); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Explicit, so that a plain colour number is not silently turned into a brush object.
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }
    static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
    operator HBRUSH() const { return m_hObject; }
    BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
    BOOL CreateHatchBrush(int hatch, COLORREF colour) { return Attach(::CreateHatchBrush(hatch, colour)); }
    // A null pointer gives FALSE without calling GDI. The parameter is the base class, so a
    // CBitmap, declared further down, can be passed.
    BOOL CreatePatternBrush(CGdiObject* bitmap) { return bitmap && Attach(::CreatePatternBrush(bitmap->m_hObject)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }
    // The brush is shared by the system, so this wrapper holds it without being registered as its
    // permanent object.
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
    int GetLogBrush(LOGBRUSH* brush) const { return ::GetObject(m_hObject, sizeof(LOGBRUSH), brush); }
};

// CFont and CBitmap name CDC in their parameters before it is defined. Functions that look inside
// a CDC, such as CreateCompatibleBitmap, therefore have their bodies in Dc.cpp.
class CDC;

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
    operator HFONT() const { return m_hObject; }
    // lfHeight is handed on unchanged, in the units of GDI; only the two point-font functions
    // below convert from tenths of a point.
    BOOL CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR face)
    {
        return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                   outPrecision, clipPrecision, quality, pitchAndFamily, face));
    }
    // Heights in tenths of a point, at the 96 DPI every layout of this program uses.
    BOOL CreatePointFont(int pointSize10, LPCTSTR face, CDC* dc = nullptr);
    // The sign of lfHeight does not matter: 90 and -90 both end as -12. The font description is
    // not modified, and dc does not affect the scale.
    BOOL CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* font) const { return ::GetObject(m_hObject, sizeof(LOGFONT), font); }
};

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
    operator HBITMAP() const { return m_hObject; }
    // MAKEINTRESOURCE packs the number into a name pointer, so loading by id and by name end in
    // the same GDI call.
    BOOL LoadBitmap(UINT id) { return Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(id))); }
    BOOL LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmap(nullptr, name)); }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bm) const { return ::GetObject(m_hObject, sizeof(BITMAP), bm); }
    // count passes through a signed LONG, so it must stay below 2 to the power 31.
    DWORD GetBitmapBits(DWORD count, void* bits) const { return static_cast<DWORD>(::GetBitmapBits(m_hObject, static_cast<LONG>(count), bits)); }
    DWORD SetBitmapBits(DWORD count, const void* bits) { return static_cast<DWORD>(::SetBitmapBits(m_hObject, count, bits)); }
};

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
    operator HRGN() const { return m_hObject; }
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) { return Attach(::CreateRoundRectRgn(l, t, r, b, w, h)); }
    BOOL CreatePolygonRgn(const POINT* points, int count, int mode) { return Attach(::CreatePolygonRgn(points, count, mode)); }
    // The result replaces the content of this region, which must already hold a handle: create one
    // first, for instance an empty CreateRectRgn(0, 0, 0, 0). This region may also be one of the
    // sources, and b may be null for RGN_COPY.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode)
    {
        return ::CombineRgn(m_hObject, a ? a->m_hObject : nullptr, b ? b->m_hObject : nullptr, mode);
    }
    // Reshapes the region already held instead of creating a new one, so the handle and its
    // registration stay the same.
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(m_hObject, l, t, r, b); }
    void SetRectRgn(LPCRECT rect) { ::SetRectRgn(m_hObject, rect->left, rect->top, rect->right, rect->bottom); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(m_hObject, dx, dy); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(m_hObject, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(m_hObject, p.x, p.y); }
    int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(m_hObject, rect); }
};

// Wraps a device context through two handles: drawing and setters use m_hDC, while most attribute
// queries read m_hAttribDC. Attach and Detach keep the two in step; the SetOutputDC and
// SetAttribDC family changes one at a time.
class CDC : public CObject {
public:
    CDC() = default;
    // Deletes the context in m_hDC if there is one. A derived class whose context must end
    // differently has to detach it in its own destructor.
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;        // where output goes
    HDC m_hAttribDC = nullptr;  // what attribute queries read (the same context here)
    // Determined from the context's printer when it is attached or wrapped by FromHandle;
    // SetOutputDC and SetAttribDC leave it as it was.
    BOOL m_bPrinting = FALSE;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC dc);
    BOOL Attach(HDC dc);
    HDC Detach();
    // Changes the query side only: nothing is registered with the context, and the previous handle
    // is simply forgotten, not deleted.
    virtual void SetAttribDC(HDC dc) { m_hAttribDC = dc; }
    // DeleteDC and the destructor act on whatever m_hDC holds at the time, so a handle put here is
    // the one they delete.
    virtual void SetOutputDC(HDC dc) { m_hDC = dc; }
    virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    // Drops the output handle without deleting the context; after this the destructor has nothing
    // to delete.
    virtual void ReleaseOutputDC() { m_hDC = nullptr; }
    // A null dc asks for a memory context compatible with the screen. Returns FALSE if this object
    // already holds a context.
    BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
    BOOL DeleteDC();
    BOOL IsPrinting() const { return m_bPrinting; }
    CWnd* GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

    virtual int SaveDC() { return ::SaveDC(m_hDC); }
    // saved is the level SaveDC returned, or a negative number counted back from the latest save:
    // -1 undoes the last one.
    virtual BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

    // ---- objects ----
    CPen* SelectObject(CPen* pen) { return static_cast<CPen*>(selectGdi(pen)); }
    // The downcast holds because GDI gives back the previous object of the same kind: selecting a
    // brush returns a brush. A null argument selects nothing and returns null.
    CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(selectGdi(brush)); }
    virtual CFont* SelectObject(CFont* font) { return static_cast<CFont*>(selectGdi(font)); }
    CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(selectGdi(bitmap)); }
    // Regions differ from the other overloads: the result is a region type code, not the previous
    // object, and null removes the clipping instead of being ignored.
    int SelectObject(CRgn* region) { return SelectClipRgn(region); }
    // Overloads are chosen by the pointer's declared type, so a pen held as a CGdiObject* comes
    // here and its predecessor is returned without a downcast.
    CGdiObject* SelectObject(CGdiObject* object) { return selectGdi(object); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    // Returns the base type because the kind of object depends on index; the caller casts when it
    // needs the typed wrapper.
    virtual CGdiObject* SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))); }
    // The object may have been selected by raw handle, in which case the result is a temporary
    // wrapper. The type asked for matches the downcast, here and in the three functions below.
    CPen* GetCurrentPen() const { return CPen::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

    // ---- attributes ----
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    // Returns the previous colour, which the caller can set again to restore the context.
    virtual COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    virtual COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetROP2() const { return ::GetROP2(m_hAttribDC); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }

    // ---- mapping ----
    int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
    virtual int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    CPoint GetWindowOrg() const;
    // The setters and offsets of origins and extents return the value that was in force before the
    // call.
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    virtual CPoint SetViewportOrg(int x, int y);
    // Forwards to the virtual form, so a derived class that overrides that one also catches calls
    // made with a POINT.
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    virtual CPoint OffsetViewportOrg(int dx, int dy);
    CSize GetWindowExt() const;
    virtual CSize SetWindowExt(int x, int y);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetViewportExt() const;
    virtual CSize SetViewportExt(int x, int y);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hAttribDC, points, count); }
    // A RECT has the layout of two POINTs, left/top then right/bottom, so both corners are
    // converted in place by one call with a count of 2.
    void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(rect), 2); }
    // Leaves the size untouched, unlike the point and rectangle forms, which apply the context's
    // mapping.
    void LPtoDP(LPSIZE size) const;
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hAttribDC, points, count); }
    void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(rect), 2); }
    void DPtoLP(LPSIZE size) const;

    // ---- clipping ----
    virtual int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? region->m_hObject : nullptr); }
    // Clipping can only shrink this way. To widen it again, restore a saved state or select
    // another clip region.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    // The rectangle is read without a test, so it must not be null; this applies to the other
    // overloads here that split a rectangle into four numbers.
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }

    // ---- drawing ----
    CPoint GetCurrentPosition() const;
    // Returns the previous position. The new one is where the next LineTo starts.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(LPCRECT rect, POINT corner) { return RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? brush->m_hObject : nullptr); }
    void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? brush->m_hObject : nullptr); }
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL FillRgn(CRgn* region, CBrush* brush) { return ::FillRgn(m_hDC, region ? region->m_hObject : nullptr, brush ? brush->m_hObject : nullptr); }
    // Fills through the background colour, which stays set to colour afterwards (as the class library does).
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    // Takes a width and height, while the four-number forms of Rectangle and Ellipse take right
    // and bottom. For x = 10 and cx = 5 the right edge passed on is 15.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // Reads through m_hDC, not m_hAttribDC, because the pixels belong to the output side.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
    // Reports only success or failure, whereas SetPixel returns a colour.
    BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }

    // src may be null for raster operations that use no source, such as PATCOPY or BLACKNESS.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    // How pixels are combined or dropped when the two sizes differ depends on the mode set with
    // SetStretchBltMode.
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
    }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }

    // ---- text ----
    virtual BOOL TextOut(int x, int y, LPCTSTR text, int length) { return ::TextOut(m_hDC, x, y, text, length); }
    // Goes through the virtual TextOut, so an override sees text passed as a CString too. The
    // CString forms of ExtTextOut and DrawText work the same way.
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT length, LPINT dx)
    {
        return ::ExtTextOut(m_hDC, x, y, options, rect, text, length, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx)
    {
        return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
    }
    // rect is not const because DT_CALCRECT makes the call write the measured size into it instead
    // of drawing.
    virtual int DrawText(LPCTSTR text, int length, LPRECT rect, UINT format) { return ::DrawText(m_hDC, text, length, rect, format); }
    int DrawText(const CString& text, LPRECT rect, UINT format) { return DrawText(text.GetString(), text.GetLength(), rect, format); }
    // Measures with the font selected in m_hAttribDC, so select the font before measuring.
    CSize GetTextExtent(LPCTSTR text, int length) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetrics(m_hAttribDC, tm); }
    int GetTextFace(int size, LPTSTR face) const { return ::GetTextFace(m_hAttribDC, size, face); }

    // ---- printing ----
    int StartDoc(const DOCINFO* info) { return ::StartDoc(m_hDC, info); }
    // Wraps the name in a DOCINFO and calls the other overload. Pages then go between StartPage
    // and EndPage, and EndDoc or AbortDoc closes the job.
    int StartDoc(LPCTSTR name);
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }

private:
    // Common path of the typed SelectObject overloads: selects the object's handle and wraps the
    // one it replaced.
    CGdiObject* selectGdi(CGdiObject* object);
};

// The context of a WM_PAINT: BeginPaint at construction, EndPaint at destruction.
class CPaintDC : public CDC {
public:
    // Create one in a WM_PAINT handler even if nothing is drawn: BeginPaint validates the update
    // region, and without that the window keeps being asked to paint.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // EndPaint needs this structure as BeginPaint filled it; its rcPaint tells which part has to
    // be redrawn.
    PAINTSTRUCT m_ps;

protected:
    // Kept as a handle, so the destructor does not need the CWnd object again.
    HWND m_hWnd = nullptr;
};

// The client area of a window outside the paint cycle: GetDC / ReleaseDC.
class CClientDC : public CDC {
public:
    // The context is held until this object is destroyed, so keep it in a short scope rather than
    // as a long-lived member.
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// The whole window, edges included: GetWindowDC / ReleaseDC.
class CWindowDC : public CDC {
public:
    // Coordinates start at the window's top left corner, not at that of its client area.
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
