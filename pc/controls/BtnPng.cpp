/*
 * Draws a button from PNG pictures that are blended once onto a copy of the parent's pixels and
 * kept as one ready memory context per state. Compose builds these contexts on the first colour
 * request or draw, and DrawItem then merely copies the one that fits the checked, hover, pressed
 * and disabled flags. Since finished contexts are not rebuilt, the pictures have to be loaded
 * before the first paint. The mouse handlers change flags and invalidate; they never touch the
 * pictures.
 */
#include "BtnPng.h"

#include "HandCursor.h"
#include "SkinPaint.h"

BEGIN_MESSAGE_MAP(CBtnPng, CButton)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CBtnPng::CBtnPng() { m_hCursor = LoadHandCursor(); }

CBtnPng::~CBtnPng()
{
    // The window goes first, so that nothing paints while the contexts are taken apart.
    DestroyWindow();
    // GDI does not delete a bitmap that is still selected into a context, so the original ones are
    // put back before the members are destroyed.
    for (int i = 0; i < StateCount; ++i)
        if (m_states[i].m_hDC) m_states[i].SelectObject(m_oldBitmaps[i]);
    if (m_background.m_hDC) m_background.SelectObject(m_oldBitmaps[StateCount]);
    if (m_hCursor) ::DestroyCursor(m_hCursor);
}

void CBtnPng::PreSubclassWindow()
{
    // Read before BS_OWNERDRAW alters the type bits. The style is added in every mode, but
    // DrawItem paints only in mode 0.
    m_drawMode = skin::DrawModeOfButtonType(GetStyle());
    ModifyStyle(0, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

void CBtnPng::LoadPng(UINT normal, UINT hover, UINT pressed)
{
    const UINT ids[3] = {normal, hover, pressed};
    for (int i = 0; i < 3; ++i) {
        m_pictures[Normal + i] = std::make_unique<CPngResource>();
        m_pictures[Normal + i]->Load(ids[i]);
    }
    // A missing picture leaves the button as it is.
    if (Gdiplus::Bitmap* first = m_pictures[Normal]->GetBitmap()) {
        // The normal picture alone sets the button's size; the others are stretched to the client
        // area in Compose.
        m_width = static_cast<int>(first->GetWidth());
        m_height = static_cast<int>(first->GetHeight());
        if (m_hWnd) SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CBtnPng::LoadPngChecked(UINT normal, UINT hover, UINT pressed)
{
    const UINT ids[3] = {normal, hover, pressed};
    for (int i = 0; i < 3; ++i) {
        m_pictures[CheckedNormal + i] = std::make_unique<CPngResource>();
        m_pictures[CheckedNormal + i]->Load(ids[i]);
    }
}

void CBtnPng::SetCheck(BOOL check)
{
    if (check == m_checked) return;
    m_checked = check;
    if (m_hWnd) Invalidate(FALSE);
}

BOOL CBtnPng::ShowWindow(int nCmdShow)
{
    Invalidate(FALSE);
    return CButton::ShowWindow(nCmdShow);
}

HBRUSH CBtnPng::CtlColor(CDC* pDC, UINT)
{
    // Prepares the contexts before the drawing itself. With a null brush returned, MFC passes the
    // colour request on to the parent.
    Compose(pDC);
    return nullptr;
}

void CBtnPng::Compose(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    // The parent's pixels under the button are captured once and reused for all states, so a later
    // change of the parent's background or the button's size is not picked up.
    if (!m_background.m_hDC) {
        CWnd* parent = GetParent();
        // The states then stay empty, and DrawItem copies nothing.
        if (!parent) return;
        CRect r;
        GetWindowRect(&r);
        parent->ScreenToClient(&r);
        CClientDC parentDC(parent);
        m_background.CreateCompatibleDC(&parentDC);
        m_backgroundBitmap.CreateCompatibleBitmap(&parentDC, w, h);
        // The extra element after the states' own holds the background context's original bitmap,
        // which the destructor puts back.
        m_oldBitmaps[StateCount] = m_background.SelectObject(&m_backgroundBitmap);
        m_background.BitBlt(0, 0, w, h, &parentDC, r.left, r.top, SRCCOPY);
    }
    for (int i = 0; i < StateCount; ++i) {
        if (m_states[i].m_hDC) continue;
        // A state without a picture of its own shows the nearest loaded one: the unchecked state for
        // a checked one, the normal picture for a hover or pressed one.
        int source = i;
        // State 4, for example, tries picture 4, then 4 % 3 = 1, then (4 / 3) * 3 = 3, and finally
        // Normal. If none is loaded, the state shows the bare background.
        if (!m_pictures[source] || !m_pictures[source]->GetBitmap()) source = i % 3;
        if (!m_pictures[source] || !m_pictures[source]->GetBitmap()) source = (i / 3) * 3;
        if (!m_pictures[source] || !m_pictures[source]->GetBitmap()) source = Normal;
        m_states[i].CreateCompatibleDC(dc);
        m_stateBitmaps[i].CreateCompatibleBitmap(dc, w, h);
        m_oldBitmaps[i] = m_states[i].SelectObject(&m_stateBitmaps[i]);
        // The background goes in first, because the PNG's transparent parts blend with whatever is
        // already there.
        m_states[i].BitBlt(0, 0, w, h, &m_background, 0, 0, SRCCOPY);
        if (m_pictures[source] && m_pictures[source]->GetBitmap()) {
            Gdiplus::Graphics graphics(m_states[i].m_hDC);
            graphics.DrawImage(m_pictures[source]->GetBitmap(), 0, 0, w, h);
        }
    }
    if (!m_current) m_current = &m_states[Normal];
}

CDC* CBtnPng::ContextOfState(BOOL disabled)
{
    // A disabled button shows its normal or checked normal picture.
    if (disabled) return &m_states[m_checked ? CheckedNormal : Normal];
    const int base = m_checked ? CheckedNormal : Normal;
    // The pressed picture needs the hover flag too, so a press before the hover has begun still
    // shows the base picture.
    if (!m_hovered) return &m_states[base];
    return &m_states[base + (m_pressed ? 2 : 1)];
}

void CBtnPng::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    m_pDrawItem = lpDrawItemStruct;
    if (m_drawMode == 0) {
        CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
        // Covers a draw that comes without an earlier colour request.
        if (!m_states[Normal].m_hDC) Compose(dc);
        m_current = ContextOfState(lpDrawItemStruct->itemState & ODS_DISABLED);
        if (m_current->m_hDC) {
            const CRect& r = lpDrawItemStruct->rcItem;
            dc->BitBlt(0, 0, r.right - r.left, r.bottom - r.top, m_current, 0, 0, SRCCOPY);
        }
    }
    m_pDrawItem = nullptr;
}

BOOL CBtnPng::OnEraseBkgnd(CDC*) { return TRUE; }

void CBtnPng::OnMouseMove(UINT nFlags, CPoint point)
{
    // Repeated on each move because Windows drops a tracking request once it has been fulfilled.
    skin::TrackHoverAndLeave(m_hWnd);
    CButton::OnMouseMove(nFlags, point);
}

void CBtnPng::OnMouseHover(UINT, CPoint)
{
    // The hover look starts when the pointer has rested, not at the first move. Invalidating
    // before the flag is set does no harm, since the painting happens later.
    if (!m_hovered) Invalidate(TRUE);
    m_hovered = TRUE;
}

void CBtnPng::OnMouseLeave()
{
    m_hovered = FALSE;
    Invalidate(TRUE);
}

void CBtnPng::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_pressed = TRUE;
    Invalidate(TRUE);
    CButton::OnLButtonDown(nFlags, point);
}

void CBtnPng::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Cleared before the base call, whose click notice can make the parent repaint the button.
    m_pressed = FALSE;
    CButton::OnLButtonUp(nFlags, point);
}

BOOL CBtnPng::OnSetCursor(CWnd*, UINT, UINT)
{
    skin::ShowHandCursor(m_hCursor);
    return TRUE;
}
