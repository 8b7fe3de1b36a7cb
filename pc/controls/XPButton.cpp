/*
 * Picks one of six pictures from the checked, hover and pressed flags and stretches it over the
 * button. Mouse handlers update the flags; entering and leaving request a repaint, while new
 * bitmaps or a new check state paint at once. With auto-repeat on, a timer runs from button down
 * to button up and posts a growing count to the parent.
 */
#include "XPButton.h"

#include "ControlMessages.h"
#include "HandCursor.h"
#include "SkinPaint.h"

BEGIN_MESSAGE_MAP(CXPButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEHOVER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CXPButton::CXPButton() { m_hCursor = LoadHandCursor(); }

CXPButton::~CXPButton()
{
    // Ends the window before its cursor is destroyed.
    DestroyWindow();
    if (m_hCursor) ::DestroyCursor(m_hCursor);
}

void CXPButton::SetBitmaps(UINT checkedNormal, UINT checkedHover, UINT checkedPressed, UINT normal, UINT hover,
                           UINT pressed)
{
    m_checkedNormal = checkedNormal;
    m_checkedHover = checkedHover;
    m_checkedPressed = checkedPressed;
    m_normal = normal;
    m_hover = hover;
    m_pressedId = pressed;
    Paint();
}

void CXPButton::SetCheck(BOOL check)
{
    m_checked = check;
    Paint();
}

// The paint's own context: no second one for the same window.
void CXPButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct && lpDrawItemStruct->hDC) Paint(*CDC::FromHandle(lpDrawItemStruct->hDC));
    else Paint();
}

void CXPButton::Paint()
{
    // Before the window exists, the setters only store their values; the first paint uses them.
    if (!m_hWnd) return;
    CClientDC dc(this);
    Paint(dc);
}

void CXPButton::Paint(CDC& dc)
{
    const UINT normal = m_checked ? m_checkedNormal : m_normal;
    const UINT hover = m_checked ? m_checkedHover : m_hover;
    const UINT pressed = m_checked ? m_checkedPressed : m_pressedId;
    UINT id = normal;
    // The pressed picture shows only under the pointer and only if the trio has a hover picture;
    // with hover id 0 the button keeps its normal one even while held.
    if (m_hovered && hover != 0) id = m_pressed ? pressed : hover;
    // A missing picture keeps what the button showed last; the caption is never drawn.
    skin::PaintSkinBitmap(this, &dc, id, TRUE);
}

void CXPButton::OnMouseMove(UINT nFlags, CPoint point)
{
    // A leave request serves one notice only, so it is made anew at each entry, not at each move.
    if (!m_hovered) {
        m_hovered = TRUE;
        Invalidate(FALSE);
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        TrackMouseEvent(&tme);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CXPButton::OnMouseLeave()
{
    m_hovered = FALSE;
    Invalidate(FALSE);
}

void CXPButton::OnMouseHover(UINT, CPoint) {}

void CXPButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Set before the base call, so drawing that call causes already sees the button as pressed.
    m_pressed = TRUE;
    if (m_autoRepeat) {
        m_repeatCount = 0;
        SetTimer(kRepeatTimer, kRepeatMs);
    }
    CButton::OnLButtonDown(nFlags, point);
}

void CXPButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_pressed = FALSE;
    if (m_autoRepeat) {
        // The timer stops and the count returns to 0 before the base class reports the click to
        // the parent.
        KillTimer(kRepeatTimer);
        m_repeatCount = 0;
    }
    CButton::OnLButtonUp(nFlags, point);
}

void CXPButton::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRepeatTimer) {
        // At 80 ms a tick, a hold of about 400 ms reaches count 5. The message is posted, so the
        // timer does not wait for the parent.
        ++m_repeatCount;
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_BUTTON_REPEAT, static_cast<WPARAM>(GetDlgCtrlID()), m_repeatCount);
    }
    CButton::OnTimer(nIDEvent);
}

BOOL CXPButton::OnSetCursor(CWnd*, UINT, UINT)
{
    skin::ShowHandCursor(m_hCursor);
    // TRUE stops further handling, which would set another cursor.
    return TRUE;
}
