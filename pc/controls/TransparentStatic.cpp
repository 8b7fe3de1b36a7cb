/*
 * Draws the label's text over whatever the parent has painted, taking font, text and style afresh
 * at each paint. Because nothing here erases old text, a text change has to make the parent
 * repaint the area first, which OnSetText arranges.
 */
#include "TransparentStatic.h"

IMPLEMENT_DYNAMIC(CTransparentStatic, CStatic)

BEGIN_MESSAGE_MAP(CTransparentStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(WM_SETTEXT, &CTransparentStatic::OnSetText)
END_MESSAGE_MAP()

void CTransparentStatic::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    Invalidate(TRUE);
}

UINT CTransparentStatic::FormatFromStyle(DWORD style)
{
    UINT format = 0;
    if (style & SS_RIGHT) format |= DT_RIGHT;
    if (style & SS_CENTER) format |= DT_CENTER;
    if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_WORDELLIPSIS) format |= DT_WORD_ELLIPSIS;
    if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    if (style & SS_PATHELLIPSIS) format |= DT_PATH_ELLIPSIS;
    // Wraps only when none of these bits is set; SS_CENTERIMAGE (0x200) is among them, so a
    // vertically centred label stays on one line.
    if ((style & 0xC20C) == 0) format |= DT_WORDBREAK;
    return format;
}

void CTransparentStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    CString text;
    GetWindowText(text);
    CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textColour);
    dc.DrawText(text, &r, FormatFromStyle(GetStyle()));
    if (old) dc.SelectObject(old);
}

HBRUSH CTransparentStatic::CtlColor(CDC* pDC, UINT)
{
    pDC->SetBkMode(TRANSPARENT);
    // A stock brush that paints nothing, so erasing leaves the parent's picture; stock objects
    // need no deletion.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CTransparentStatic::OnSetText(WPARAM wParam, LPARAM lParam)
{
    // The new text is stored first, so the repaint requested below shows it.
    const LRESULT result = Default();
    if (CWnd* parent = GetParent()) {
        CRect r;
        GetWindowRect(&r);
        parent->ScreenToClient(&r);
        parent->InvalidateRect(&r, TRUE);
    }
    return result;
}
