/*
 * The timer is armed before the box because AfxMessageBox blocks until it is closed, and its modal
 * loop delivers the tick; without a window the box still appears, untimed.
 */
#include "MsgBox.h"

#include "dialogs/MessageBox.h"

IMPLEMENT_DYNAMIC(CMsgBox, CWnd)

BEGIN_MESSAGE_MAP(CMsgBox, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CMsgBox::~CMsgBox() { DestroyWindow(); }

void CMsgBox::CreateHidden(CWnd* parent)
{
    if (m_created) return;
    m_created = Create(nullptr, kWindowName, WS_CHILD, CRect(0, 0, 0, 0), parent, kControlId);
}

void CMsgBox::ShowMessage(CString text)
{
    if (m_hWnd) SetTimer(kTimerId, kTimerMs);
    AfxMessageBox(text.GetString(), MB_OK);
}

void CMsgBox::OnTimer(UINT_PTR nIDEvent)
{
    KillTimer(kTimerId);
    CWnd::OnTimer(nIDEvent);
}
