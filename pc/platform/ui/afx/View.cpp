/*
 * Implements the view side of a document window: it joins its document on creation, paints through
 * OnDraw, passes unhandled commands on to the document and runs print jobs. Printing goes from
 * OnFilePrint through OnPreparePrinting, which obtains a printer device context, to PrintJob,
 * which calls OnPrepareDC and OnPrint for each page. OnPrint leads to the same OnDraw as the
 * screen. CPrintInfo carries the page limits and the device context through all of this and
 * deletes both the context and the dialog at the end.
 */
#include "afx/View.h"

#include "afx/CommonDialogs.h"
#include "afx/Dc.h"
#include "afx/Document.h"
#include "afx/FrameWnd.h"
#include "dialogs/MessageBox.h"
#include "afx/WinApp.h"

// ---- CPrintInfo -------------------------------------------------------------------------------------

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION))
{
    SetMinPage(1);
    // 0xFFFF stands for an unknown page count; OnPrepareDC and PrintJob both test for it.
    SetMaxPage(0xFFFF);
}

CPrintInfo::~CPrintInfo()
{
    if (m_pPD && m_pPD->m_pd.hDC) ::DeleteDC(m_pPD->m_pd.hDC);
    delete m_pPD;
}

void CPrintInfo::SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
void CPrintInfo::SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
UINT CPrintInfo::GetMinPage() const { return m_pPD->m_pd.nMinPage; }
UINT CPrintInfo::GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
UINT CPrintInfo::GetFromPage() const { return m_pPD->m_pd.nFromPage; }
UINT CPrintInfo::GetToPage() const { return m_pPD->m_pd.nToPage; }

// ---- CView ----------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument) m_pDocument->RemoveView(this);
}

// Climbs the parent windows until one has a permanent object that is a frame. Null if there is
// none.
CFrameWnd* CView::GetParentFrame() const
{
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(w);
    }
    return nullptr;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (cs.style & WS_BORDER) {
        // The class library's view edge is the sunken client edge.
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    auto* context = lpcs ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
    // lpCreateParams must be null or point to a CCreateContext, as the cast above is unchecked.
    // The destructor undoes this registration.
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return 0;
}

// The view ends with its window, so it must be created with new and not be used after the window
// is destroyed.
void CView::PostNcDestroy() { delete this; }

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view's own maps come first, so it can override a command that its document handles too.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
    // A click into a view makes it the active one of its frame.
    if (CFrameWnd* frame = GetParentFrame()) {
        if (frame->GetActiveView() != this) frame->SetActiveView(this);
    }
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// The view that made a change passes itself as sender and is not repainted; a null sender, as in
// OnInitialUpdate, repaints it.
void CView::OnUpdate(CView* pSender, LPARAM, CObject*)
{
    if (pSender != this) Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (bActivate && pActivateView == this && m_hWnd) {
        // The focus goes into the view unless it is already there.
        const HWND focus = ::GetFocus();
        if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) ::SetFocus(m_hWnd);
    }
}

// pInfo is null when painting on screen. With the maximum still 0xFFFF, page 1 sets the flag to
// TRUE and page 2 to FALSE, which ends the loop in PrintJob.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // A view that did not say how many pages it has prints one.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CWinApp* app = AfxGetApp();
    PRINTDLG& pd = pInfo->m_pPD->m_pd;
    // Preselects the full range, so a direct job, which shows no dialog, prints all pages.
    pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
    pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        if (!pd.hDC && app && !app->GetPrinterDeviceDefaults(&pd)) {
            // No default printer: let the user choose one.
            if (app->DoPrintDialog(pInfo->m_pPD) != IDOK) return FALSE;
        }
        if (!pd.hDC) pd.hDC = pInfo->m_pPD->CreatePrinterDC();
    } else {
        if (!app || app->DoPrintDialog(pInfo->m_pPD) != IDOK) return FALSE;
    }
    return pd.hDC != nullptr;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    info.m_bDirect = m_bPrintDirect;
    if (OnPreparePrinting(&info) && info.m_pPD->m_pd.hDC) PrintJob(info);
}

void CView::OnFilePrintPreview()
{
    // There is no preview window: the preview command prints.
    OnFilePrint();
}

namespace {

// Lets the program's windows go on between pages. FALSE when the quit message came: the job ends.
BOOL PumpBetweenPages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        // The peek left the message in the queue, so this call is what takes it out. A quit
        // message is posted again with its exit code, or the program's outer message loop would
        // never see it.
        if (!AfxPumpMessage()) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
    }
    return TRUE;
}

}  // namespace

void CView::PrintJob(CPrintInfo& info)
{
    CString title;
    if (m_pDocument) title = m_pDocument->GetTitle();
    if (title.GetLength() > 31) title = title.Left(31);
    DOCINFO doc;
    doc.lpszDocName = title;

    CDC dc;
    dc.Attach(info.m_pPD->m_pd.hDC);
    dc.m_bPrinting = TRUE;

    // The main window takes no input while its view prints, though it keeps painting.
    CWnd* mainWnd = AfxGetMainWnd();
    // Remembers whether this job did the disabling, so that a main window disabled before stays
    // disabled.
    const bool disabled = mainWnd && mainWnd->m_hWnd && mainWnd->IsWindowEnabled();
    if (disabled) mainWnd->EnableWindow(FALSE);

    // OnEndPrinting follows on every path below, even when the job can't start, so what a view
    // sets up here can be released there.
    OnBeginPrinting(&dc, &info);
    if (dc.StartDoc(&doc) <= 0) {
        if (disabled) mainWnd->EnableWindow(TRUE);
        OnEndPrinting(&dc, &info);
        dc.Detach();
        AfxMessageBox(ui::UiText("无法开始打印作业。", "Could not start print job."), MB_ICONEXCLAMATION);
        return;
    }

    UINT from = info.GetFromPage();
    UINT to = info.GetToPage();
    const UINT minPage = info.GetMinPage();
    const UINT maxPage = info.GetMaxPage();
    from = std::clamp(from, minPage, maxPage);
    to = std::clamp(to, minPage, maxPage);
    const int step = to >= from ? 1 : -1;
    // One past the last page in the direction of travel: 5 to 8 ends at 9, while 3 to 1 prints
    // backwards and ends at 0. With an unknown count the end is 0xFFFF itself and OnPrepareDC is
    // expected to stop the loop.
    const UINT end = to == 0xFFFF ? 0xFFFF : to + step;
    bool failed = false;
    for (info.m_nCurPage = from; info.m_nCurPage != end; info.m_nCurPage += step) {
        // Runs before StartPage, so a view that finds no more pages stops without producing an
        // empty sheet.
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) break;
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        // Converted after OnPrepareDC, because the view may have changed the mapping there.
        dc.DPtoLP(&info.m_rectDraw);
        if (dc.StartPage() <= 0) {
            failed = true;
            break;
        }
        // Undoes whatever OnPrint selects or sets, so one page's drawing state doesn't reach the
        // next.
        const int saved = dc.SaveDC();
        OnPrint(&dc, &info);
        dc.RestoreDC(saved);
        if (dc.EndPage() <= 0 || !PumpBetweenPages()) {
            failed = true;
            break;
        }
    }
    if (failed) dc.AbortDoc();
    else dc.EndDoc();
    if (disabled && ::IsWindow(mainWnd->m_hWnd)) mainWnd->EnableWindow(TRUE);
    OnEndPrinting(&dc, &info);
    // The context is still owned by CPrintInfo, whose destructor deletes it.
    dc.Detach();
}
