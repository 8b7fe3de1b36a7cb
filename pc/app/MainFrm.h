// The main window: a multiple-document frame without caption, border, menu, tool bar or status
// bar. The view draws the chrome (close, minimise, dragging); the frame keeps
// its title and its 2-pixel inset shape, and stops the link before the documents close.
#pragma once

#include "afx/FrameWnd.h"

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The window keeps the program's title whatever document is active.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
