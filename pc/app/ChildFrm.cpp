/*
 * Strips the child window's border styles before it is created.
 */
#include "ChildFrm.h"

#include "afx/AfxRes.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
END_MESSAGE_MAP()

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIChildWnd::PreCreateWindow(cs)) return FALSE;
    cs.style &= ~(WS_SYSMENU | FWS_PREFIXTITLE | WS_BORDER | WS_THICKFRAME);
    // This small strip lasts only until InitInstance maximises the active child.
    cs.x = 0;
    cs.y = 0;
    cs.cx = 1204;
    cs.cy = 70;
    return TRUE;
}
