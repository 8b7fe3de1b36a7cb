/*
 * Draws a static control's text as a link and opens that text when it is clicked. OnMouseMove
 * keeps m_hovered in step with the pointer by means of the mouse capture, and both OnPaint and
 * CtlColor choose the text colour from that flag.
 */
#include "HyLink.h"

#include "ControlGlobals.h"
#include "HandCursor.h"

#include "dialogs/Shell.h"

BEGIN_MESSAGE_MAP(CHyLink, CStatic)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_KILLFOCUS()
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT(STN_CLICKED, &CHyLink::OnClicked)
END_MESSAGE_MAP()

CHyLink::CHyLink() { m_hCursor = LoadHandCursor(); }

CHyLink::~CHyLink()
{
    // The window goes first, so no cursor message can arrive after the cursor is destroyed.
    DestroyWindow();
    if (m_hCursor) ::DestroyCursor(m_hCursor);
}

BOOL CHyLink::OnSetCursor(CWnd*, UINT, UINT)
{
    // Tries again if the cursor could not be loaded in the constructor.
    if (!m_hCursor) m_hCursor = LoadHandCursor();
    if (m_hCursor) ::SetCursor(m_hCursor);
    return TRUE;
}

void CHyLink::OnMouseMove(UINT nFlags, CPoint point)
{
    CStatic::OnMouseMove(nFlags, point);
    // Taken on every move, because OnClicked releases the capture while m_hovered stays set;
    // without it the move that leaves the label would not arrive here.
    SetCapture();
    CRect client;
    GetClientRect(&client);
    if (!m_hovered) {
        m_hovered = TRUE;
        RedrawWindow();
        SetCapture();
    } else if (!client.PtInRect(point)) {
        m_hovered = FALSE;
        ::ReleaseCapture();
        RedrawWindow();
    }
}

UINT CHyLink::FormatFromStyle(DWORD style)
{
    UINT format = 0;
    if (style & SS_RIGHT) format |= DT_RIGHT;
    if (style & SS_CENTER) format |= DT_CENTER;
    // DT_VCENTER has an effect only together with DT_SINGLELINE.
    if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // SS_WORDELLIPSIS has the bits of both other ellipsis styles, so it serves as the mask and the
    // kinds are told apart by equality, not by single bits.
    const DWORD ellipsis = style & SS_WORDELLIPSIS;
    if (ellipsis == SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    if (ellipsis == SS_PATHELLIPSIS) format |= DT_PATH_ELLIPSIS;
    if (ellipsis == SS_WORDELLIPSIS) format |= DT_WORD_ELLIPSIS;
    // Only text with none of these styles wraps: SS_CENTER alone gives DT_CENTER with
    // DT_WORDBREAK, while adding SS_CENTERIMAGE keeps it on one line.
    if (!ellipsis && !(style & (SS_CENTERIMAGE | 0x4 | 0x8))) format |= DT_WORDBREAK;
    return format;
}

void CHyLink::OnPaint()
{
    CPaintDC dc(this);
    CString text;
    GetWindowText(text);
    CRect client;
    GetClientRect(&client);
    dc.SetTextColor(m_hovered ? m_hoverColour : m_textColour);
    dc.FillSolidRect(&client, m_bkColour);
    CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.DrawText(text, &client, FormatFromStyle(GetStyle()));
    if (old) dc.SelectObject(old);
}

void CHyLink::OnKillFocus(CWnd* pNewWnd) { CStatic::OnKillFocus(pNewWnd); }

HBRUSH CHyLink::CtlColor(CDC* pDC, UINT)
{
    pDC->SetTextColor(m_hovered ? m_hoverColour : m_textColour);
    pDC->SetBkMode(TRANSPARENT);
    return DialogBrush;
}

void CHyLink::OnClicked()
{
    ::ReleaseCapture();
    RedrawWindow();
    CString text;
    GetWindowText(text);
    // A refusal by the shell is not the user's concern here.
    ::ShellExecute(nullptr, "open", text.GetString(), nullptr, nullptr, SW_SHOWMINIMIZED);
}
