// The class library's drawing classes over the GDI functions.
#include "afx/Dc.h"
#include "gdi/GdiInternal.h"

#include <cstdlib>
#include <cstring>

using namespace ui::gdi;

namespace {

// Takes the two wrappers recorded for a handle, either of which may be null. The permanent one
// belongs to whoever attached it and is only emptied; the temporary one was allocated by
// FromHandle and is deleted here.
void objectGone(CGdiObject* permanent, CGdiObject* temporary)
{
    if (permanent) permanent->m_hObject = nullptr;
    if (temporary) {
        // The handle must be cleared before the delete: ~CGdiObject calls DeleteObject, which
        // would otherwise pass the same handle to ::DeleteObject again.
        temporary->m_hObject = nullptr;
        delete temporary;
    }
}

void dcGone(CDC* permanent, CDC* temporary)
{
    // Emptying both fields makes a later ~CDC or DeleteDC on the owner's object do nothing, since
    // both test m_hDC first.
    if (permanent) permanent->m_hDC = permanent->m_hAttribDC = nullptr;
    if (temporary) {
        temporary->m_hDC = temporary->m_hAttribDC = nullptr;
        delete temporary;
    }
}

// Installed before any object of this file can be attached to a handle.
const bool wrapperHooksInstalled = (SetWrapperHooks(&objectGone, &dcGone), true);

}  // namespace

// ---- CGdiObject ----------------------------------------------------------------------------------

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    HGDIOBJ__* o = lookup(h);
    if (!o) return nullptr;
    // An attached wrapper takes precedence over a temporary one, so callers get back the very
    // object that was attached.
    if (o->permanent) return o->permanent;
    if (!o->temporary) {
        // The class created follows the object's kind. The typed FromHandle functions in Dc.h
        // depend on this, because they downcast without a check.
        switch (o->kind) {
        case Kind::Pen: o->temporary = new CPen; break;
        case Kind::Brush: o->temporary = new CBrush; break;
        case Kind::Font: o->temporary = new CFont; break;
        case Kind::Bitmap: o->temporary = new CBitmap; break;
        case Kind::Region: o->temporary = new CRgn; break;
        }
        // Set directly rather than through Attach, which would register this wrapper as the
        // permanent one.
        o->temporary->m_hObject = h;
    }
    return o->temporary;
}

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    HGDIOBJ__* o = lookup(h);
    if (!o || m_hObject) return FALSE;
    m_hObject = h;
    // Stock objects and system-colour brushes are shared: nobody owns them as a permanent object.
    if (!o->stock && !o->permanent) o->permanent = this;
    // Also reached when the permanent slot was not taken, for a stock object or a handle another
    // wrapper has already claimed. This wrapper then holds the handle, but FromHandle does not
    // return it.
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    // The slot is cleared only if this wrapper fills it; a second wrapper on the same handle must
    // not unregister the first.
    if (HGDIOBJ__* o = lookup(h); o && o->permanent == this) o->permanent = nullptr;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // Detach comes first, so the wrapper is empty and unregistered whatever ::DeleteObject
    // returns.
    return ::DeleteObject(Detach());
}

BOOL CFont::CreatePointFont(int pointSize10, LPCTSTR face, CDC* dc)
{
    LOGFONT lf;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Still tenths of a point here; CreatePointFontIndirect does the conversion to pixels.
    lf.lfHeight = pointSize10;
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC*)
{
    if (!font) return FALSE;
    // Works on a copy, so the caller's structure keeps its height in tenths of a point. A height
    // of 90 (9 points) becomes 90 * 96 / 720 = 12, stored as -12.
    LOGFONT lf = *font;
    // Tenths of a point to pixels at 96 DPI, negative: the character height.
    lf.lfHeight = -std::abs(MulDiv(font->lfHeight, 96, 720));
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return dc && Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}

// ---- the window's region and font ----------------------------------------------------------------

int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }

// ---- CDC -----------------------------------------------------------------------------------------

CDC::~CDC()
{
    // The window contexts detach in their own destructors, which run before this one, so only a
    // context still held here reaches ::DeleteDC.
    if (m_hDC) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc)
{
    DcState* s = state(dc);
    if (!s) return nullptr;
    if (s->permanent) return s->permanent;
    if (!s->temporary) {
        s->temporary = new CDC;
        // Filled in directly so that the permanent slot stays free for a later Attach.
        s->temporary->m_hDC = s->temporary->m_hAttribDC = dc;
        s->temporary->m_bPrinting = s->printer != nullptr;
    }
    return s->temporary;
}

BOOL CDC::Attach(HDC dc)
{
    DcState* s = state(dc);
    if (!s || m_hDC) return FALSE;
    m_hDC = m_hAttribDC = dc;
    m_bPrinting = s->printer != nullptr;
    // A wrapper registered earlier keeps its place; this one still holds the context, but
    // FromHandle goes on returning the first.
    if (!s->permanent) s->permanent = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    if (DcState* s = state(dc); s && s->permanent == this) s->permanent = nullptr;
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

CGdiObject* CDC::selectGdi(CGdiObject* object)
{
    if (!object) return nullptr;
    // The result wraps the object that was selected before, so the caller can select it back when
    // done.
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

namespace {

// Calls an API function whose last argument receives a point or size, and gives that.
template <class Out, class F, class... Args> Out answer(F function, HDC dc, Args... args)
{
    // Zeroed first, so a call that fails without writing its output yields a zero point or size.
    Out out{};
    function(dc, args..., &out);
    return out;
}

}  // namespace

CPoint CDC::GetWindowOrg() const { return answer<POINT>(::GetWindowOrgEx, m_hAttribDC); }
CPoint CDC::SetWindowOrg(int x, int y) { return answer<POINT>(::SetWindowOrgEx, m_hDC, x, y); }
CPoint CDC::OffsetWindowOrg(int dx, int dy) { return answer<POINT>(::OffsetWindowOrgEx, m_hDC, dx, dy); }
CPoint CDC::GetViewportOrg() const { return answer<POINT>(::GetViewportOrgEx, m_hAttribDC); }
CPoint CDC::SetViewportOrg(int x, int y) { return answer<POINT>(::SetViewportOrgEx, m_hDC, x, y); }
CPoint CDC::OffsetViewportOrg(int dx, int dy) { return answer<POINT>(::OffsetViewportOrgEx, m_hDC, dx, dy); }
CSize CDC::GetWindowExt() const { return answer<SIZE>(::GetWindowExtEx, m_hAttribDC); }
CSize CDC::SetWindowExt(int x, int y) { return answer<SIZE>(::SetWindowExtEx, m_hDC, x, y); }
CSize CDC::GetViewportExt() const { return answer<SIZE>(::GetViewportExtEx, m_hAttribDC); }
CSize CDC::SetViewportExt(int x, int y) { return answer<SIZE>(::SetViewportExtEx, m_hDC, x, y); }
CPoint CDC::GetCurrentPosition() const { return answer<POINT>(::GetCurrentPositionEx, m_hAttribDC); }
CPoint CDC::MoveTo(int x, int y) { return answer<POINT>(::MoveToEx, m_hDC, x, y); }

// Sizes are the same in both units: only MM_TEXT is drawn.
void CDC::LPtoDP(LPSIZE) const {}
void CDC::DPtoLP(LPSIZE) const {}

// Opaque text output with no characters paints just the rectangle, so no brush has to be created
// or selected. Both calls go straight to GDI and bypass overrides of SetBkColor and ExtTextOut.
void CDC::FillSolidRect(LPCRECT rect, COLORREF colour)
{
    if (!rect) return;
    ::SetBkColor(m_hDC, colour);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    const CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, colour);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect) Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// The top and left edges stop one pixel short, leaving the shared corners to bottomRight. With x =
// y = 0, cx = 10 and cy = 5, the top edge covers columns 0 to 8 and the left edge rows 0 to 3;
// column 9 and row 4 are then drawn in full.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

CSize CDC::GetTextExtent(LPCTSTR text, int length) const { return answer<SIZE>(::GetTextExtentPoint32, m_hAttribDC, text, length); }

int CDC::StartDoc(LPCTSTR name)
{
    DOCINFO info;
    info.lpszDocName = name;
    return StartDoc(&info);
}

// ---- Window contexts -----------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(AfxHwndOf(wnd))
{
    // BeginPaint also fills m_ps, which the destructor hands back to EndPaint.
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // Empties the wrapper so that ~CDC does not delete a context that EndPaint is about to end.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(AfxHwndOf(wnd))
{
    Attach(::GetDC(m_hWnd));
}

// Detach both supplies the handle to release and leaves m_hDC null, so ~CDC, which runs next, has
// nothing to delete.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(AfxHwndOf(wnd))
{
    Attach(::GetWindowDC(m_hWnd));
}

// As in CClientDC, the context is released to the window and never reaches ::DeleteDC.
CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
