/*
 * Makes modal and modeless dialogs and form views out of dialog templates, and gives windows their
 * helpers for centring and for reaching controls by id. Both classes create through
 * ui::CreateDialogFromTemplate with takeOver, which binds the new window to its C++ object.
 * DoModal disables the owner, creates the window, runs the loop until EndDialog supplies a result,
 * then undoes those steps in a fixed order. CFormView::Create passes the creation context to
 * OnCreate through a member and records the size that ResizeParentToFit later needs.
 */
#include "afx/Dialog.h"

#include "Resources.h"

namespace {

// Accepts only integer ids packed into a pointer: MAKEINTRESOURCE(130) becomes FindDialog(130).
// Null and real strings give null, which the callers turn into FALSE, or -1 from DoModal.
const res::DialogTemplate* templateNamed(LPCTSTR name)
{
    if (!name || !IS_INTRESOURCE(name)) return nullptr;
    return res::FindDialog(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
}

// The object arrives as a void pointer made from this and is read back as a CWnd, so CWnd has to
// stay at the start of the dialog and form objects.
void takeOver(HWND hwnd, void* object) { static_cast<CWnd*>(object)->SubclassWindow(hwnd); }

bool isKeyMessage(const MSG* m) { return m->message >= WM_KEYFIRST && m->message <= WM_KEYLAST; }

} // namespace

// ---- CDialog ----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
}

BOOL CDialog::CreateDlg(const res::DialogTemplate* pTemplate, HWND hWndParent)
{
    // An object holds one window at a time, so creation is refused while m_hWnd is set.
    if (!pTemplate || m_hWnd) return FALSE;
    return ui::CreateDialogFromTemplate(*pTemplate, hWndParent, nullptr, 0, &takeOver, this) != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A help id set earlier is kept: an object built with 130 keeps 130, while a
    // default-constructed one takes the id of its first Create.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    return CreateIndirect(templateNamed(lpszTemplateName), pParentWnd);
}

BOOL CDialog::CreateIndirect(const res::DialogTemplate* pTemplate, CWnd* pParentWnd)
{
    // A null parent keeps the one given to the constructor.
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return CreateDlg(pTemplate, AfxHwndOf(m_pParentWnd));
}

BOOL CDialog::InitModalIndirect(const res::DialogTemplate* pTemplate, CWnd* pParentWnd)
{
    // Only the pointer is kept, so the template has to live until DoModal has used it. DoModal
    // prefers it to the template name.
    m_lpDialogTemplate = pTemplate;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return pTemplate != nullptr;
}

INT_PTR CDialog::DoModal()
{
    const res::DialogTemplate* t = m_lpDialogTemplate ? m_lpDialogTemplate : templateNamed(m_lpszTemplateName);
    // Leaves before the owner is touched, so there is nothing to restore.
    if (!t || m_hWnd) return -1;
    const HWND owner = ui::ModalOwnerOf(AfxHwndOf(m_pParentWnd));
    // Remembered so that an owner that was already disabled, say by an outer modal dialog, is not
    // enabled on the way out.
    const bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner) ::EnableWindow(owner, FALSE);

    // Stays the result when the window cannot be created.
    m_nModalResult = -1;
    // Set before the window exists, so that EndDialog from OnInitDialog skips the loop.
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlg(t, owner) && (m_nFlags & WF_CONTINUEMODAL)) {
        ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
    }
    // From here EndDialog only records a result, as no loop is left to stop.
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    // Hidden but not yet destroyed: if it went while the owner was still disabled, Windows could
    // activate some other window instead.
    if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (disabledOwner && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
    // The owner is active again before the dialog goes, so the focus returns to it.
    if (owner && ::IsWindow(owner)) ::SetActiveWindow(owner);
    DestroyWindow();
    // Read from a member after the window is gone, so the object must not delete itself when its
    // window is destroyed.
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // WF_CONTINUEMODAL alone is enough, which covers a call made before the loop has started.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
    else m_nModalResult = nResult;
    ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

// TRUE lets the dialog manager set the initial focus; an override that sets the focus itself
// returns FALSE.
BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open so that the user can correct the entry.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

// No UpdateData here, so edits not yet exchanged never reach the member variables.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    return isKeyMessage(pMsg) && ::IsDialogMessage(m_hWnd, pMsg);
}

// With lParam 0, wParam is a direction: 0 for the next tab stop, nonzero for the previous.
// GotoDlgCtrl passes TRUE instead, which makes wParam a control handle.
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(AfxHwndOf(pWndCtrl)), TRUE);
}
void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
// The low word is the id and the high word is DC_HASDEFID; the whole value is 0 without a default
// button. Take LOWORD before comparing it with a control id.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

// ---- CFormView --------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
    ON_WM_CREATE()
    ON_MESSAGE(WM_INITDIALOG, &CFormView::HandleInitDialog)
END_MESSAGE_MAP()

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)) {}
CFormView::CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext)
{
    const res::DialogTemplate* t = templateNamed(m_lpszTemplateName);
    // The form is made as a child window, so unlike CDialog it cannot do without a parent.
    if (!t || !pParentWnd || m_hWnd) return FALSE;
    // The view's preferred edge, as for any view.
    CREATESTRUCT cs{};
    cs.style = dwStyle ? dwStyle : WS_CHILD | WS_VISIBLE | WS_BORDER;
    // PreCreateWindow may change cs, but only its border, caption and client edge bits are used
    // afterwards.
    if (!PreCreateWindow(cs)) return FALSE;
    // The form is always a hidden child first; the caller's style decides whether it shows.
    res::DialogTemplate form = *t;
    // Changed on a copy, since the template is const and may serve other windows. WS_POPUP must go
    // because it excludes WS_CHILD.
    form.style = (form.style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME)) | WS_CHILD;
    // WM_CREATE of a dialog carries no creation context: OnCreate takes it from here.
    m_pCreateContext = static_cast<CCreateContext*>(pContext);
    const bool made = ui::CreateDialogFromTemplate(form, pParentWnd->m_hWnd, nullptr, 0, &takeOver, this);
    // The context belongs to the caller (CreateNewFrame keeps it in a local), so the pointer is
    // dropped once creation is over.
    m_pCreateContext = nullptr;
    if (!made) return FALSE;
    // The template's style, with the edge the view asked for.
    ModifyStyle(WS_BORDER | WS_CAPTION, cs.style & (WS_BORDER | WS_CAPTION));
    ModifyStyleEx(WS_EX_CLIENTEDGE, cs.dwExStyle & WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    SetDlgCtrlID(static_cast<int>(nID));
    RECT made_rect;
    // Measured after the edges are final and before the move to rect; later the template's own
    // size could not be read from the window.
    GetWindowRect(&made_rect);
    m_sizeTemplate = {made_rect.right - made_rect.left, made_rect.bottom - made_rect.top};
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (dwStyle & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpcs)
{
    // Puts the context where creation parameters normally arrive, before the base handler runs.
    if (lpcs) lpcs->lpCreateParams = m_pCreateContext;
    return CView::OnCreate(lpcs);
}

// Forms fill their controls in OnInitialUpdate and leave the focus where it is.
LRESULT CFormView::HandleInitDialog(WPARAM, LPARAM) { return FALSE; }

void CFormView::OnInitialUpdate()
{
    // Fills the controls first, so that anything the base call triggers finds them ready.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    if (CView::PreTranslateMessage(pMsg)) return TRUE;
    // The dialog keys would use up the frames' accelerators: the frames translate first.
    for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame()) {
        if (frame->PreTranslateMessage(pMsg)) return TRUE;
    }
    // Reached only when no frame claimed the key as an accelerator. A form without children has no
    // control to navigate to, so it skips the dialog keys.
    return isKeyMessage(pMsg) && ::GetWindow(m_hWnd, GW_CHILD) && ::IsDialogMessage(m_hWnd, pMsg);
}

// Works by difference: the frame changes by as much as the view's client area must. With a 400x300
// template client area, a 500x250 view and a 520x300 frame, shrinking only gives wantX 400 and
// wantY 250, so the frame becomes 420x300.
void CFormView::ResizeParentToFit(BOOL bShrinkOnly)
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return;
    // Client sizes as if the form had no edges: the view's client area against the template's.
    RECT client;
    GetClientRect(&client);
    RECT window;
    GetWindowRect(&window);
    const int edgeX = (window.right - window.left) - client.right;
    const int edgeY = (window.bottom - window.top) - client.bottom;
    const int templateX = m_sizeTemplate.cx - edgeX;
    const int templateY = m_sizeTemplate.cy - edgeY;
    int wantX = templateX;
    int wantY = templateY;
    if (bShrinkOnly) {
        if (client.right <= templateX) wantX = client.right;
        if (client.bottom <= templateY) wantY = client.bottom;
    }
    RECT frameRect;
    frame->GetWindowRect(&frameRect);
    const int cx = (frameRect.right - frameRect.left) + wantX - client.right;
    const int cy = (frameRect.bottom - frameRect.top) + wantY - client.bottom;
    frame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- the dialog helpers every window has --------------------------------------------------------------

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT area{};
    const bool child = (GetStyle() & WS_CHILD) != 0;
    // An explicit window wins; otherwise a child centres in its parent and a top-level window on
    // its owner.
    HWND around = pAlternateOwner ? pAlternateOwner->m_hWnd : child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (child && around) {
        ::GetClientRect(around, &area);
    } else if (around && ::IsWindowVisible(around) && !::IsIconic(around)) {
        ::GetWindowRect(around, &area);
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        // No usable window to centre on, so the work area is used. Null also tells MapWindowPoints
        // below that the point is in screen coordinates.
        around = nullptr;
    }
    RECT me{};
    ::GetWindowRect(m_hWnd, &me);
    const int w = me.right - me.left;
    const int h = me.bottom - me.top;
    // A 300 wide window in an area from 0 to 1024 lands at 362. One wider than the area starts
    // left of it, as nothing is clamped.
    int x = area.left + (area.right - area.left - w) / 2;
    int y = area.top + (area.bottom - area.top - h) / 2;
    // A child is positioned in its parent's client coordinates, so a point computed in another
    // window has to be converted first.
    if (child && pAlternateOwner && around != ::GetParent(m_hWnd)) {
        POINT p{x, y};
        ::MapWindowPoints(around, ::GetParent(m_hWnd), &p, 1);
        x = p.x;
        y = p.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control yields an empty string and length 0.
    rString.Empty();
    if (const HWND c = ::GetDlgItem(m_hWnd, nID)) CWnd::FromHandle(c)->GetWindowText(rString);
    return rString.GetLength();
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const { return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned); }
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    // Ids in the range must be consecutive for the group. The lowest checked id wins, and 0 means
    // none is checked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
    return 0;
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, AfxHwndOf(pWndCtl), bPrevious));
}
