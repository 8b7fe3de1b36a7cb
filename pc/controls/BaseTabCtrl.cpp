/*
 * Base for tab controls whose look a derived class draws. The draw mode picks who paints: 0 leaves
 * it to the control, 1 sets the owner-draw style, and 2 also replaces WM_PAINT with a loop that
 * calls the virtual drawing methods. A mode chosen before the window exists is only stored, and
 * PreSubclassWindow applies its style later. Mouse moves leave a hover flag that the cursor
 * handler reads and clears.
 */
#include "BaseTabCtrl.h"

#include "HandCursor.h"
#include "SkinPaint.h"

#include <cassert>

BEGIN_MESSAGE_MAP(CBaseTabCtrl, CTabCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CBaseTabCtrl::CBaseTabCtrl(int drawMode)
{
    m_hCursor = LoadHandCursor();
    EnableDraw(drawMode);
}

CBaseTabCtrl::~CBaseTabCtrl()
{
    // Done here, while the members are still alive, and before the cursor is released.
    DestroyWindow();
    if (m_hCursor) ::DestroyCursor(m_hCursor);
}

void CBaseTabCtrl::SetBkgndColor(COLORREF colour)
{
    m_bkColour = colour;
    if (m_hWnd) Invalidate();
}

COLORREF CBaseTabCtrl::BackgroundColour() const
{
    // The value -1 stands for "no colour set" and follows the system's face colour.
    return m_bkColour == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_3DFACE) : m_bkColour;
}

BOOL CBaseTabCtrl::EnableDraw(int mode)
{
    // A mode outside 0 to 2 is refused and the current one kept.
    if (mode < 0 || mode > 2) return FALSE;
    m_drawMode = mode;
    if (m_hWnd) {
        if (mode == 0) ModifyStyle(TCS_OWNERDRAWFIXED, 0);
        else ModifyStyle(0, TCS_OWNERDRAWFIXED);
        Invalidate();
    }
    return TRUE;
}

void CBaseTabCtrl::PreSubclassWindow()
{
    CTabCtrl::PreSubclassWindow();
    if (m_drawMode != 0) ModifyStyle(0, TCS_OWNERDRAWFIXED);
}

// The look belongs to the derived class.
void CBaseTabCtrl::DrawItem(LPDRAWITEMSTRUCT) { assert(!"CBaseTabCtrl::DrawItem"); }
void CBaseTabCtrl::DrawMainBorder(LPDRAWITEMSTRUCT) { assert(!"CBaseTabCtrl::DrawMainBorder"); }
void CBaseTabCtrl::DrawItemBorder(LPDRAWITEMSTRUCT) { assert(!"CBaseTabCtrl::DrawItemBorder"); }
COLORREF CBaseTabCtrl::GetTabColor(BOOL) { return ::GetSysColor(COLOR_3DFACE); }
COLORREF CBaseTabCtrl::GetTabTextColor(BOOL) { return ::GetSysColor(COLOR_BTNTEXT); }

BOOL CBaseTabCtrl::OnEraseBkgnd(CDC* pDC)
{
    Default();
    CRect tabs;
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        tabs.UnionRect(&tabs, &r);
    }
    // The height is taken before the inflation, which moves the top up by 3; the "+ 3" below
    // undoes that. Tabs spanning (2,2) to (202,22) give h = 20 and a width of 204, so the strips
    // are 2 high above, 2 wide at the left, and start at 202 on the right.
    const int h = tabs.Height();
    tabs.InflateRect(2, 3);
    CRect client;
    GetClientRect(&client);
    const COLORREF c = BackgroundColour();
    pDC->FillSolidRect(client.left, client.top, client.Width(), tabs.top + 3 - client.top, c);
    pDC->FillSolidRect(client.left, client.top, 2 - client.left, h + 2, c);
    const int right = client.left + tabs.Width() - 2;
    pDC->FillSolidRect(right, client.top, client.right - right, h + 2, c);
    return TRUE;
}

void CBaseTabCtrl::OnPaint()
{
    if (m_drawMode != 2) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;

    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_TAB;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.hwndItem = m_hWnd;
    dis.hDC = dc.m_hDC;
    dis.itemAction = ODA_DRAWENTIRE;

    CRect client, page;
    GetClientRect(&client);
    page = client;
    AdjustRect(FALSE, &page);
    dis.rcItem = client;
    dis.rcItem.top = page.top - 2;
    DrawMainBorder(&dis);

    const int count = GetItemCount();
    const int current = GetCurSel();
    if (count > 0) {
        // Drawn from last to first with the current tab left for the end, so that it lies over its
        // neighbours. For a tab from 2 to 22, the others are drawn from 2 to 20 and the current
        // one from 0 to 24.
        for (int i = count - 1; i >= 0; --i) {
            if (i == current) continue;
            dis.itemID = static_cast<UINT>(i);
            dis.itemState = 0;
            GetItemRect(i, &dis.rcItem);
            dis.rcItem.bottom -= 2;
            DrawItem(&dis);
            DrawItemBorder(&dis);
        }
        if (current >= 0 && current < count) {
            dis.itemID = static_cast<UINT>(current);
            dis.itemState = ODS_SELECTED;
            GetItemRect(current, &dis.rcItem);
            dis.rcItem.top -= 2;
            dis.rcItem.bottom += 2;
            DrawItem(&dis);
            DrawItemBorder(&dis);
        }
    }
    if (oldFont) dc.SelectObject(oldFont);
}

void CBaseTabCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        CRect r;
        GetItemRect(i, &r);
        if (r.PtInRect(point)) {
            // Tab 3 and the current tab cannot be chosen.
            m_hover = i != GetCurSel() && i != 3;
            // Over a tab the base class is not called; it gets only the moves outside the tabs.
            return;
        }
    }
    m_hover = FALSE;
    CTabCtrl::OnMouseMove(nFlags, point);
}

BOOL CBaseTabCtrl::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_hover) {
        skin::ShowHandCursor(m_hCursor);
        // The flag serves once: the next mouse move over a tab that can be chosen has to set it
        // again.
        m_hover = FALSE;
    } else {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    }
    return TRUE;
}
