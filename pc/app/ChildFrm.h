// The child frame that holds the main editor view: no system menu, no border, shown maximised
// so that the form fills the main window.
#pragma once

#include "afx/FrameWnd.h"

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() = default;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    DECLARE_MESSAGE_MAP()
};
