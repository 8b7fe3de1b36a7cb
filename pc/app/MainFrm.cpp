#include "MainFrm.h"

#include "AppGlobals.h"
#include "TarselView.h"

#include "afx/AfxRes.h"
#include "gdi/Gdi.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_DISPLAYCHANGE, &CMainFrame::OnDisplayChange)
END_MESSAGE_MAP()

namespace {
constexpr int kFrameWidth = 1284;
constexpr int kFrameHeight = 730;
constexpr int kRegionInset = 2;
}  // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.x = 0;
    cs.y = 0;
    cs.cx = kFrameWidth;
    cs.cy = kFrameHeight;
    cs.style &= ~(FWS_PREFIXTITLE | WS_THICKFRAME);
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

void CMainFrame::OnUpdateFrameTitle(BOOL)
{
    if (m_hWnd) SetWindowText(WindowTitle);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    ModifyStyle(WS_CAPTION | WS_BORDER | WS_THICKFRAME, 0);
    CenterWindow();
    return 0;
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CMDIFrameWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MAXIMIZED || nType == SIZE_RESTORED) SetWindowText(WindowTitle);
    CRect rect;
    GetWindowRect(&rect);
    rect.OffsetRect(-rect.left, -rect.top);
    rect.DeflateRect(kRegionInset, kRegionInset);
    SetWindowRgn(::CreateRectRgnIndirect(&rect), TRUE);
}

void CMainFrame::OnClose()
{
    // Without a main view (its initial update failed) there is no link to stop.
    if (MainView) MainView->StopExchange(0);
    CMDIFrameWnd::OnClose();
}

// The whole window back on the screen, in its own size (the close and minimise buttons sit at
// its right edge).
LRESULT CMainFrame::OnDisplayChange(WPARAM, LPARAM)
{
    SetWindowPos(nullptr /* top of the Z order */, 0, 0, kFrameWidth, kFrameHeight, SWP_SHOWWINDOW);
    return 1;
}
