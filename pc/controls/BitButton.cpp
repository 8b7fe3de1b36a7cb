/*
 * Paints an owner-drawn push button from a table of six looks and keeps the flags that pick one of
 * them. The mouse handlers change the hover and pressed flags and SetCheck changes the checked
 * flag; they ask for a repaint where one is needed, and DrawItem later hands the system's context
 * to Paint, which works out the look from the flags. The draw mode read in PreSubclassWindow
 * decides whether DrawItem paints at all. Bitmaps, colours and fonts are set independently, so an
 * owner can change one without touching the others.
 */
#include "BitButton.h"

#include "ControlGlobals.h"
#include "ControlMessages.h"
#include "HandCursor.h"
#include "SkinPaint.h"

BEGIN_MESSAGE_MAP(CBitButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEHOVER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CBitButton::CBitButton()
{
    // Default caption colours: black for unchecked normal and hover, white for pressed and the
    // three checked looks.
    m_looks[0].colour = RGB(0, 0, 0);
    m_looks[1].colour = RGB(0, 0, 0);
    m_looks[2].colour = RGB(255, 255, 255);
    for (int i = 3; i < 6; ++i) m_looks[i].colour = RGB(255, 255, 255);
    m_hCursor = LoadHandCursor();
}

CBitButton::~CBitButton()
{
    // Destroyed here, while the object is still a CBitButton, so that no window is left to use the
    // cursor freed next.
    DestroyWindow();
    if (m_hCursor) ::DestroyCursor(m_hCursor);
}

void CBitButton::PreSubclassWindow()
{
    // The type has to be read before BS_OWNERDRAW is added, because that changes the very style
    // bits being examined.
    m_drawMode = skin::DrawModeOfButtonType(GetStyle());
    if (m_drawMode == 0) ModifyStyle(0, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

void CBitButton::SetBitmaps(UINT normal, UINT hover, UINT pressed, UINT checkedNormal, UINT checkedHover,
                            UINT checkedPressed)
{
    m_looks[0].bitmap = normal;
    m_looks[1].bitmap = hover;
    m_looks[2].bitmap = pressed;
    m_looks[3].bitmap = checkedNormal ? checkedNormal : normal;
    m_looks[4].bitmap = checkedHover ? checkedHover : hover;
    m_looks[5].bitmap = checkedPressed ? checkedPressed : pressed;
    if (m_hWnd) Invalidate(FALSE);
}

void CBitButton::SetTextColors(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF checkedNormal,
                               COLORREF checkedHover, COLORREF checkedPressed)
{
    // All six colours are taken as given: a checked colour has no fallback, since 0 is a valid
    // colour (black). No repaint is asked for, so a change shows at the next one.
    const COLORREF colours[6] = {normal, hover, pressed, checkedNormal, checkedHover, checkedPressed};
    for (int i = 0; i < 6; ++i) m_looks[i].colour = colours[i];
}

void CBitButton::SetFonts(CFont* normal, CFont* hover, CFont* pressed, CFont* checkedNormal, CFont* checkedHover,
                          CFont* checkedPressed)
{
    m_looks[0].font = normal;
    m_looks[1].font = hover;
    m_looks[2].font = pressed;
    m_looks[3].font = checkedNormal ? checkedNormal : normal;
    m_looks[4].font = checkedHover ? checkedHover : hover;
    m_looks[5].font = checkedPressed ? checkedPressed : pressed;
}

void CBitButton::SetCheck(BOOL check)
{
    m_checked = check;
    if (m_hWnd) Invalidate(FALSE);
}

int CBitButton::SlotOfButton(int id)
{
    // Two id ranges map to the same slots: 2401 and 2419 both give 1, 2406 and 2424 both give 6.
    if (id >= 2401 && id <= 2406) return id - 2400;
    if (id >= 2419 && id <= 2424) return id - 2418;
    return 0;
}

void CBitButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    m_pDrawItem = lpDrawItemStruct;
    // Mode 2 belongs to owner-draw templates, whose control would only ask again: nothing to draw.
    if (m_drawMode == 0) Paint(CDC::FromHandle(lpDrawItemStruct->hDC), lpDrawItemStruct->itemState);
    m_pDrawItem = nullptr;
}

void CBitButton::Paint(CDC* dc, UINT itemState)
{
    CRect client;
    GetClientRect(&client);
    CString caption;
    GetWindowText(caption);
    dc->SetBkMode(TRANSPARENT);
    const UINT textFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

    // A disabled button ignores the look table: plain button face, black caption and no font of
    // its own.
    if (itemState & ODS_DISABLED) {
        dc->FillRect(&client, CBrush::FromHandle(::GetSysColorBrush(COLOR_BTNFACE)));
        dc->SetTextColor(RGB(0, 0, 0));
        skin::DrawFittingCaption(dc, caption, client, textFormat, nullptr, client.Width() - 2);
        return;
    }

    // Index into m_looks: 0 to 2 unchecked, 3 to 5 checked. Checked, hovered and pressed gives 3 +
    // 2 = 5; pressed without hover stays at 3, so dragging off the button drops the pressed look.
    const int look = (m_checked ? 3 : 0) + (m_hovered ? (m_pressed ? 2 : 1) : 0);
    const Look& l = m_looks[look];
    if (!skin::PaintSkinBitmap(this, dc, l.bitmap)) {
        GetClientRect(&client);
        dc->FillRect(&client, CBrush::FromHandle(::GetSysColorBrush(COLOR_BTNFACE)));
    }
    if (caption.IsEmpty()) return;
    GetClientRect(&client);
    dc->SetTextColor(l.colour);
    // Centred 5 pixels left of the middle: a caption that would come closer than 3 pixels to the
    // button's left edge is drawn smaller.
    const int room = client.Width() - 16;
    // For a width of 100 the rectangle runs from -10 to 100 and its centre is 45; a caption
    // filling the room of 84 then starts at 45 - 42 = 3.
    client.left -= 10;
    skin::DrawFittingCaption(dc, caption, client, textFormat, l.font, room);
}

void CBitButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_hovered) {
        m_hovered = TRUE;
        Invalidate(FALSE);
    }
    // Asked for again on every move, because Windows ends leave tracking once WM_MOUSELEAVE has
    // been delivered.
    skin::TrackHoverAndLeave(m_hWnd);
    CButton::OnMouseMove(nFlags, point);
}

void CBitButton::OnMouseLeave()
{
    m_hovered = FALSE;
    Invalidate(FALSE);
}

// Nothing left to do: the hover look already began with the first move.
void CBitButton::OnMouseHover(UINT, CPoint) {}

void CBitButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_pressed = TRUE;
    Invalidate(TRUE);
    CButton::OnLButtonDown(nFlags, point);
}

void CBitButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Cleared before the base call, which may send BN_CLICKED to the parent: a repaint made by
    // that handler must not find the button still pressed.
    m_pressed = FALSE;
    CButton::OnLButtonUp(nFlags, point);
}

void CBitButton::OnRButtonDown(UINT nFlags, CPoint point)
{
    // Slot 0 means this is no slot button. The slot number travels in wParam, and posting lets
    // this press finish before a menu opens.
    if (const int slot = SlotOfButton(GetDlgCtrlID())) {
        if (ActiveSourceLoadWnd) ActiveSourceLoadWnd->PostMessage(WM_SLOT_BUTTON_MENU, static_cast<WPARAM>(slot), 0);
        if (ActiveSourceSaveWnd) ActiveSourceSaveWnd->PostMessage(WM_SLOT_BUTTON_MENU, static_cast<WPARAM>(slot), 0);
    }
    CButton::OnRButtonDown(nFlags, point);
}

BOOL CBitButton::OnSetCursor(CWnd*, UINT, UINT)
{
    skin::ShowHandCursor(m_hCursor);
    // TRUE ends the handling of WM_SETCURSOR, so the default cursor does not replace the hand.
    return TRUE;
}
