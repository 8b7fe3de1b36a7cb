#include "ComBoxBtn.h"

#include "ControlMessages.h"
#include "HandCursor.h"
#include "SkinPaint.h"

#include <algorithm>
#include <cstdint>

BEGIN_MESSAGE_MAP(CComBoxBtn, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEHOVER()
    ON_WM_KILLFOCUS()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_DROPLIST_SELECT, &CComBoxBtn::OnDropListSelect)
END_MESSAGE_MAP()

namespace {
CFont* MakeCaptionFont()
{
    auto* font = new CFont;
    font->CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_CHARACTER_PRECIS, CLIP_LH_ANGLES,
                     DRAFT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    return font;
}
}  // namespace

CComBoxBtn::CComBoxBtn()
{
    m_pNormalFont = MakeCaptionFont();
    m_pHoverFont = MakeCaptionFont();
    m_hCursor = LoadHandCursor();
}

CComBoxBtn::~CComBoxBtn()
{
    if (m_ownFonts) {
        delete m_pNormalFont;
        delete m_pHoverFont;
    }
    if (m_pDropWnd) ResetContent();
    m_pDropWnd.reset();
    DestroyWindow();
    if (m_hCursor) ::DestroyCursor(m_hCursor);
}

void CComBoxBtn::PreSubclassWindow()
{
    m_drawMode = skin::DrawModeOfButtonType(GetStyle());
    if (m_drawMode == 0) ModifyStyle(0, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
    GetClientRect(&m_client);
}

void CComBoxBtn::SetBitmaps(UINT normal, UINT hover)
{
    m_normalBitmap = normal;
    m_hoverBitmap = hover;
    CBitmap picture;
    if (m_hWnd && normal && picture.LoadBitmap(normal)) {
        BITMAP bm{};
        picture.GetBitmap(&bm);
        SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL CComBoxBtn::CreateDropList(CWnd* owner, int tag)
{
    if (m_pDropWnd) return TRUE;
    CRect client;
    GetClientRect(&client);
    m_listWidth = client.Width();
    auto drop = std::make_unique<CDropWnd>();
    if (!drop->Create(this)) return FALSE;
    m_pDropWnd = std::move(drop);
    m_pDropWnd->GetListBox()->SetItemFont(m_pNormalFont);
    m_pOwner = owner;
    m_tag = tag;
    return TRUE;
}

void CComBoxBtn::AddString(LPCTSTR text)
{
    if (CDropListBox* list = List()) list->AddString(text);
}

void CComBoxBtn::ResetContent()
{
    if (CDropListBox* list = List()) list->ResetContent();
}

void CComBoxBtn::SetCurSel(int index)
{
    CDropListBox* list = List();
    if (!list) return;
    list->SetCurSel(index);
    CString text;
    if (index >= 0 && index < list->GetCount()) list->GetText(index, text);
    SetWindowText(text);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CComBoxBtn::GetCurSel() const
{
    const CDropListBox* list = m_pDropWnd ? m_pDropWnd->GetListBox() : nullptr;
    return list ? list->GetCurSel() : LB_ERR;
}

void CComBoxBtn::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (m_drawMode != 0) return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    CString caption;
    GetWindowText(caption);
    dc->SetBkMode(TRANSPARENT);

    UINT bitmap = m_normalBitmap;
    COLORREF colour = m_normalText;
    CFont* font = m_pNormalFont;
    if (lpDrawItemStruct->itemState & ODS_DISABLED) {
        bitmap = 0;
        colour = m_disabledText;
        font = nullptr;
    } else if (m_hovered) {
        bitmap = m_hoverBitmap;
        colour = m_hoverText;
        font = m_pHoverFont;
    }
    if (!skin::PaintSkinBitmap(this, dc, bitmap)) {
        GetClientRect(&client);
        dc->FillRect(&client, CBrush::FromHandle(::GetSysColorBrush(COLOR_BTNFACE)));
    }
    if (caption.IsEmpty()) return;
    GetClientRect(&client);
    dc->SetTextColor(colour);
    // The right margin keeps the caption off the picture's arrow.
    client.left += m_marginLeft;
    client.right -= m_marginRight;
    skin::DrawFittingCaption(dc, caption, client, m_format | DT_VCENTER | DT_NOPREFIX, font, client.Width() - 2);
}

void CComBoxBtn::OpenList()
{
    CDropListBox* list = List();
    CRect button = m_client;
    ClientToScreen(&button);
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);

    int height = m_maxListHeight;
    const int count = list->GetCount();
    const int itemsHeight = count * list->GetItemHeight(0);
    if (count > 0 && itemsHeight < height) height = itemsHeight;

    m_listRect.SetRect(button.left, button.bottom - 1, button.left + m_listWidth, button.bottom + height);
    if (m_listRect.bottom > work.bottom) {
        m_listRect.bottom = button.top;
        m_listRect.top = m_listRect.bottom - height;
    }
    m_pDropWnd->MoveWindow(&m_listRect, FALSE);
    CRect listBox;
    list->GetWindowRect(&listBox);
    if (listBox.bottom != m_listRect.bottom) {
        listBox.InflateRect(1, 1);
        m_pDropWnd->MoveWindow(&listBox, TRUE);
    }
    m_pDropWnd->ShowWindow(SW_SHOWNORMAL);
}

void CComBoxBtn::ListClosedUnderPointer()
{
    m_closedUnderPointer = TRUE;
    m_closedAt = ::GetTickCount();
}

void CComBoxBtn::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A list that this very press closed (its window was activated, the list lost the focus) stays
    // closed: the press comes at once after that, within a double click's time. The press's time is
    // when it was taken from the queue, and the close it causes can be stamped a millisecond later:
    // the times compare as signed, so such a close does not look four billion milliseconds old.
    const auto sinceClose = static_cast<std::int32_t>(::GetMessageTime() - m_closedAt);
    const BOOL closedByThisPress =
        m_closedUnderPointer && sinceClose <= static_cast<std::int32_t>(::GetDoubleClickTime());
    // Whether the list is open is what it was when the press came: the press's own focus change below
    // closes it (the list loses the focus to the button) before it is looked at again, and then it
    // would open once more.
    const BOOL wasOpen = m_pDropWnd && m_pDropWnd->IsWindowVisible();
    m_closedUnderPointer = FALSE;
    m_hovered = FALSE;
    // The button's own press takes the focus (and the capture) first, so the list can have the
    // focus from the moment it opens: a click anywhere else then takes it away and closes the list.
    Invalidate(TRUE);
    CButton::OnLButtonDown(nFlags, point);
    m_closedUnderPointer = FALSE;  // a close the press itself caused is this press's
    if (!m_pDropWnd) return;
    if (wasOpen || m_pDropWnd->IsWindowVisible()) {
        if (m_pDropWnd->IsWindowVisible()) m_pDropWnd->ShowWindow(SW_HIDE);
    } else if (!closedByThisPress) {
        OpenList();
        m_justOpened = TRUE;
        if (CDropListBox* list = List(); list && m_pDropWnd->IsWindowVisible()) list->SetFocus();
    }
}

void CComBoxBtn::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_hovered) {
        m_hovered = TRUE;
        Invalidate(FALSE);
    }
    skin::TrackHoverAndLeave(m_hWnd);
    if (m_hoverFocus && point != m_lastPoint) {
        m_lastPoint = point;
        if (m_pDropWnd && m_pDropWnd->IsWindowVisible()) List()->SetFocus();
    }
    CButton::OnMouseMove(nFlags, point);
}

void CComBoxBtn::OnMouseLeave()
{
    if (m_justOpened) {
        m_justOpened = FALSE;
    } else if (CWnd* parent = GetParent()) {
        parent->SetActiveWindow();
    }
    m_hovered = FALSE;
    Invalidate(FALSE);
}

void CComBoxBtn::OnMouseHover(UINT, CPoint) {}

void CComBoxBtn::OnKillFocus(CWnd* pNewWnd)
{
    m_hovered = FALSE;
    CButton::OnKillFocus(pNewWnd);
}

void CComBoxBtn::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    GetClientRect(&m_client);
}

BOOL CComBoxBtn::OnSetCursor(CWnd*, UINT, UINT)
{
    skin::ShowHandCursor(m_hCursor);
    return TRUE;
}

BOOL CComBoxBtn::OnMouseWheel(UINT, short zDelta, CPoint)
{
    m_wheel = std::clamp(m_wheel + zDelta, -120, 120);
    CDropListBox* list = List();
    const int count = list ? list->GetCount() : 0;
    if (m_wheel != -120 && m_wheel != 120) return TRUE;
    const int current = GetCurSel();
    const int next = m_wheel == -120 ? std::min(current + 1, count - 1) : std::max(current - 1, 0);
    m_wheel = 0;
    // An empty list has nothing to step to.
    if (count == 0) return TRUE;
    SetCurSel(next);
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_DROPLIST_SELECT, static_cast<WPARAM>(m_tag), next);
    return TRUE;
}

LRESULT CComBoxBtn::OnDropListSelect(WPARAM wParam, LPARAM)
{
    Pick(static_cast<int>(wParam));
    return 1;
}

void CComBoxBtn::Pick(int index)
{
    CDropListBox* list = List();
    if (!list || index < 0 || index >= list->GetCount()) return;
    CString text;
    list->GetText(index, text);
    SetWindowText(text);
    m_hovered = TRUE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_DROPLIST_SELECT, static_cast<WPARAM>(m_tag), index);
    list->SetLastSel(index);
}
