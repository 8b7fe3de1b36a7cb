#include "DropWnd.h"

#include "ComBoxBtn.h"
#include "ControlMessages.h"

BEGIN_MESSAGE_MAP(CDropWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_LBN_SELCHANGE(CDropListBox::kId, &CDropWnd::OnListSelChange)
END_MESSAGE_MAP()

CDropWnd::~CDropWnd()
{
    m_list.reset();
    DestroyWindow();
}

BOOL CDropWnd::Create(CComBoxBtn* owner)
{
    LPCTSTR cls = AfxRegisterWndClass(CS_SAVEBITS);
    // A plain owned popup: it lies in screen coordinates, stays on top and takes no part in the
    // owner dialog's layout. Hidden until the button opens it.
    if (!CreateEx(WS_EX_TOPMOST, cls, "", WS_POPUP, 0, 0, 0, 0, owner->GetSafeHwnd(), nullptr)) return FALSE;
    m_list = std::make_unique<CDropListBox>();
    const CRect none(0, 0, 0, 0);
    if (!m_list->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                            LBS_NOINTEGRALHEIGHT,
                        none, this, CDropListBox::kId)) {
        m_list.reset();
        DestroyWindow();
        return FALSE;
    }
    m_list->SetItemHeight(0, 16);
    m_list->m_drop = this;
    m_owner = owner;
    return TRUE;
}

void CDropWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_list && m_list->m_hWnd) m_list->MoveWindow(0, 0, cx, cy);
}

void CDropWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    m_shown = bShow;
    CWnd::OnShowWindow(bShow, nStatus);
}

void CDropWnd::ListLostFocus()
{
    // A press on the owner button activates its window, which takes the focus from the list before
    // the button sees the press; the button must not open the list again for it.
    if (m_owner && IsWindowVisible()) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        CRect button;
        m_owner->GetWindowRect(&button);
        if (button.PtInRect(cursor)) m_owner->ListClosedUnderPointer();
    }
    ShowWindow(SW_HIDE);
}

void CDropWnd::OnListSelChange()
{
    if (const CDropListBox::ItemRecord* current = m_list->CurrentItem(); current && current->header) return;
    ShowWindow(SW_HIDE);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect r;
    GetWindowRect(&r);
    if (r.PtInRect(cursor)) {
        if (m_owner) m_owner->SendMessage(WM_DROPLIST_SELECT, static_cast<WPARAM>(m_list->GetCurSel()), 0);
    } else {
        // A change by the keyboard: the list goes back to the last pick.
        m_list->SetCurSel(m_list->GetLastSel());
    }
}
