// The class library's frames: the frame window, the multiple-document frame with its client area,
// and the multiple-document child frame that holds a document's view.
//
// LoadFrame(id) makes the frame from resource id: the first line of string id as its title, menu
// id (kept, never drawn; SetMenu/GetMenu change it), accelerator table id and icon id, each when
// it exists. A frame made with a creation context makes its view (the context's view class) as
// the pane AFX_IDW_PANE_FIRST, filling the client area (RecalcLayout).
//
// Keys: a frame translates its accelerators in its PreTranslateMessage; the window system walks
// PreTranslateMessage from the focused window up, so a control that consumes a key in its own
// PreTranslateMessage keeps it from the table. A form view gives its frames the key before the
// dialog keys (Tab, Enter, arrows), as the class library does.
//
// Commands reaching a frame go to the active view (which passes them to its document and the
// document's template), then to the frame itself, then to the application; the multiple-document
// frame first asks its active child frame's view and the child frame, then itself, then the
// application. A command no one handles does nothing. Frames delete
// themselves when their window goes; when the main window goes, the message loop ends.
#pragma once

#include "afx/AfxRes.h"
#include "afx/CmdUI.h"
#include "afx/Wnd.h"

#include <vector>

class CDocTemplate;
class CMenu;
class CDocument;
class CMDIChildWnd;
class CView;

// What a frame needs to make its view: handed through CreateEx as the creation parameter.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
};

// Accelerator tables: LoadAccelerators gives the table of a resource (null when there is none);
// TranslateAccelerator turns a matching WM_KEYDOWN/WM_SYSKEYDOWN into WM_COMMAND
// (MAKEWPARAM(command, 1), 0) sent to hwnd and returns TRUE. Modifiers must match exactly. A
// disabled hwnd translates nothing.
struct HACCEL__;
using HACCEL = HACCEL__*;
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCTSTR lpTableName);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);

// A window's menu: kept with the window and destroyed with it (no menu bar is drawn).
BOOL SetMenu(HWND hWnd, HMENU hMenu);
HMENU GetMenu(HWND hWnd);

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    using CWnd::Create;
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    virtual CView* GetActiveView() const { return m_pViewActive; }
    virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: itself, or for a multiple-document frame its active child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // The nearest frame above this one (the multiple-document frame of a child frame).
    CFrameWnd* GetParentFrame() const;
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);
    // Sends WM_INITIALUPDATE to the views, activates the frame and shows it (bMakeVisible).
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // The active view (which passes on to its document) and this frame's own map.
    BOOL RouteToViewAndFrame(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The menu (the window's menu while one is set).
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);

    static const CRect rectDefault;
    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;
    UINT m_nIDHelp = 0;
    CString m_strTitle;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // The accelerator table keys are translated with.
    virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }
    void LoadFrameResources(UINT nIDResource);
    BOOL TranslateFrameAccelerator(HACCEL hAccel, MSG* pMsg);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CView* m_pViewActive = nullptr;
    UINT m_nIDResource = 0;
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    CFrameWnd* GetActiveFrame() override;
    CView* GetActiveView() const override;
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // The active child frame, null when there is none. *pbMaximized tells whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    void MDINext();
    // Makes the client area (done by OnCreateClient).
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);

    HWND m_hWndMDIClient = nullptr;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIChildWnd;
    void ChildGone(CMDIChildWnd* pChild);
    std::vector<CMDIChildWnd*> m_children;  // most recently activated last
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL DestroyWindow() override;

    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnNcDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // A maximised child covers the client area with its client area: its edges lie outside.
    void FitMaximized();
    CMDIFrameWnd* m_pMDIFrame = nullptr;
};
