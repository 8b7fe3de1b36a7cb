/*
 * Turns key presses into commands, keeps a menu handle with each window, and runs the frame
 * windows that surround views, alone or as children of one main frame. A frame loads its title,
 * menu and accelerators before its window exists, because creation runs OnCreate at once, and that
 * attaches the menu, makes the view and lays it out. Keys enter through PreTranslateMessage,
 * become WM_COMMAND, and return through OnCommand and OnCmdMsg, which ask the active view first
 * and the application last. The multiple-document frame and its children share one list in order
 * of activation; a child joins it during creation and has to leave it before its object is
 * deleted.
 */
#include "afx/FrameWnd.h"

#include "afx/Document.h"
#include "afx/Menu.h"
#include "afx/View.h"
#include "afx/WinApp.h"

#include "Resources.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <set>

// ---- accelerators --------------------------------------------------------------------------------------

namespace {

// Tables handed out as handles; resources live for the whole run, so a handle stays valid, and
// anything that was never handed out is refused.
std::set<const res::AcceleratorTable*>& KnownTables()
{
    // Built on first use, so a caller that runs during another file's static initialisation still
    // finds a constructed set.
    static std::set<const res::AcceleratorTable*> tables;
    return tables;
}

// SetMenu and GetMenu meet only through this property name, so both have to use the same one.
constexpr LPCTSTR kMenuProperty = "Afx.Menu";
// WM_SETICON's kinds.
constexpr WPARAM kIconSmall = 0;
constexpr WPARAM kIconBig = 1;

}  // namespace

// The handle is the resource table's own address in another type, so nothing is allocated here.
// Loading a table again leaves the set as it was.
HACCEL LoadAccelerators(HINSTANCE, LPCTSTR lpTableName)
{
    // The narrowed value is used only after the next line has shown that the pointer really is a
    // small integer id. A table asked for by a text name gives null.
    const auto id = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(lpTableName));
    if (!IS_INTRESOURCE(lpTableName)) return nullptr;
    const res::AcceleratorTable* table = res::FindAccelerators(id);
    if (!table) return nullptr;
    KnownTables().insert(table);
    return reinterpret_cast<HACCEL>(const_cast<res::AcceleratorTable*>(table));
}

// Releases nothing: it only tells whether the handle was handed out. The table stays in the set,
// so the handle keeps working and a second call answers TRUE again.
BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    return KnownTables().count(reinterpret_cast<const res::AcceleratorTable*>(hAccel)) != 0;
}

// Takes the first entry, in table order, whose key and modifiers fit. The handle is looked up in
// the set before it is dereferenced, so an unknown one is only compared as an address. TRUE means
// the key is used up, not that a command handler ran.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg)
{
    const auto* table = reinterpret_cast<const res::AcceleratorTable*>(hAccTable);
    if (!lpMsg || !table || !KnownTables().count(table) || !::IsWindow(hWnd)) return FALSE;
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) return FALSE;
    // GetKeyState sets the high bit while a key is down, which makes the result negative.
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    for (const res::Accelerator& a : table->entries) {
        // The wParam of a key-down message is a virtual-key code, so an entry that holds a
        // character instead cannot be compared with it and is passed over.
        if (!(a.fVirt & res::FVIRTKEY) || a.key != lpMsg->wParam) continue;
        // An entry for S with only FCONTROL fits Ctrl+S. With Ctrl+Shift+S, shift is true while
        // FSHIFT is clear, so the entry is skipped and a later one may fit.
        if (ctrl != ((a.fVirt & res::FCONTROL) != 0) || shift != ((a.fVirt & res::FSHIFT) != 0) ||
            alt != ((a.fVirt & res::FALT) != 0))
            continue;
        // A disabled window (behind a modal dialog) takes no commands; the key is still used up.
        if (::IsWindowEnabled(hWnd)) ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return TRUE;
    }
    return FALSE;
}

// Stores just the handle. A menu set earlier is replaced without being destroyed, so whoever swaps
// menus still has to dispose of the old one. A handle that is not a menu is refused and the
// current menu stays.
BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    if (!::IsWindow(hWnd) || (hMenu && !::IsMenu(hMenu))) return FALSE;
    if (hMenu) ::SetProp(hWnd, kMenuProperty, reinterpret_cast<HANDLE>(hMenu));
    else ::RemoveProp(hWnd, kMenuProperty);
    return TRUE;
}

HMENU GetMenu(HWND hWnd)
{
    auto menu = reinterpret_cast<HMENU>(::GetProp(hWnd, kMenuProperty));
    // The property can outlast the menu it names, so a handle whose menu has been destroyed is
    // reported as no menu.
    return menu && ::IsMenu(menu) ? menu : nullptr;
}

// ---- the multiple-document client area ---------------------------------------------------------------

namespace {

constexpr LPCTSTR kMdiClientClass = "MDIClient";

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        // Maximised children follow the client area.
        for (HWND c = ::GetWindow(hwnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            // MDIMaximize on a child that is already maximised only fits it to the new area.
            // Windows without a permanent CMDIChildWnd object fail the cast and are left alone.
            if (::IsZoomed(c)) {
                if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(c))) child->MDIMaximize();
            }
        }
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterMdiClientClass()
{
    // A window class name can be registered once per process, while every multiple-document frame
    // calls this when it makes its client area.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &MdiClientProc;
        wc.lpszClassName = kMdiClientClass;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        // Windows takes a system colour as its index plus one here, so that index 0 is not
        // mistaken for having no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        ::RegisterClass(&wc);
    });
}

}  // namespace

// ---- CFrameWnd ------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_DISPLAYCHANGE, &CFrameWnd::OnDisplayChange)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd()
{
    // OnDestroy normally destroys the menu and clears the member. This covers a frame that loaded
    // its resources but never got a window.
    if (m_hMenuDefault && ::IsMenu(m_hMenuDefault)) ::DestroyMenu(m_hMenuDefault);
}

// Has to run before the window is created: the title is passed to creation, and OnCreate attaches
// the menu loaded here.
void CFrameWnd::LoadFrameResources(UINT nIDResource)
{
    m_nIDResource = nIDResource;
    m_nIDHelp = nIDResource;
    CString full;
    if (AfxLoadString(nIDResource, full)) {
        // "Editor\nText" gives the title "Editor"; a string without a line break is taken whole.
        // When the string does not exist, the title is left as it was.
        const int lf = full.Find('\n');
        m_strTitle = lf >= 0 ? full.Left(lf) : full;
    }
    // A table assigned before loading is kept, so a frame can bring its own accelerators.
    if (!m_hAccelTable) m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(nIDResource));
    // The resource is looked up first so that an id without a menu leaves m_hMenuDefault
    // untouched.
    if (res::BuiltInResources().FindMenu(nIDResource)) m_hMenuDefault = ::LoadMenu(nullptr, MAKEINTRESOURCE(nIDResource));
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    LoadFrameResources(nIDResource);
    // After a failed creation no member may be used: if the window was made and then destroyed
    // again, PostNcDestroy has already deleted this object.
    if (!Create(nullptr, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext)) return FALSE;
    if (HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(nIDResource) : nullptr) {
        SendMessage(WM_SETICON, kIconBig, reinterpret_cast<LPARAM>(icon));
    }
    // A frame made without a document gets its initial update now.
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    // A menu already loaded by LoadFrameResources wins over the name given here.
    if (lpszMenuName && !m_hMenuDefault) m_hMenuDefault = ::LoadMenu(nullptr, lpszMenuName);
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    // CW_USEDEFAULT is the smallest int, so subtracting it, as with rectDefault, would overflow;
    // it is passed on as it is. An ordinary rectangle from 10,20 to 110,70 gives 100 by 50.
    const int width = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    const int height = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, width, height,
                    AfxHwndOf(pParentWnd), nullptr, pContext);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    }
    // Every frame that adds the document to its title therefore shows the document's name first;
    // see OnUpdateFrameTitle.
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

// Returning -1 makes the window creation fail. The layout comes last because the view is made with
// an empty rectangle and gets its first real size from RecalcLayout.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    if (m_hMenuDefault) ::SetMenu(m_hWnd, m_hMenuDefault);
    // This is the context pointer given to CreateEx, null for a frame made without a document.
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, context)) return -1;
    RecalcLayout();
    return 0;
}

// Without a context or a view class the frame stays empty, and that counts as success.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass) {
        if (!CreateView(pContext, AFX_IDW_PANE_FIRST)) return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* made = pContext->m_pNewViewClass->CreateObject();
    // A class that is not a window gives null here and is deleted again. Deleting null is
    // harmless, so a failed CreateObject takes the same path.
    auto* view = dynamic_cast<CWnd*>(made);
    if (!view) {
        delete made;
        return nullptr;
    }
    // Set before Create, so the view can already find its frame in the context while its own
    // window is being made.
    pContext->m_pCurrentFrame = this;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext)) {
        // A view whose window was never made deletes nothing by itself.
        if (!view->m_hWnd) delete view;
        return nullptr;
    }
    // The view shows the sunken edge; the frame does not repeat it.
    if (view->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return view;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    CRect client;
    GetClientRect(&client);
    // A frame without a pane has nothing to lay out.
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)) {
        ::SetWindowPos(pane, nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    // A minimised frame has no useful client area, so the view keeps the size it had.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (old == pViewNew) return;
    // The member changes before anyone is told, so a handler that asks for the active view gets
    // the new one. The old view is told first, and only if its window still exists.
    m_pViewActive = pViewNew;
    if (!bNotify) return;
    if (old && ::IsWindow(old->m_hWnd)) old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    // GetActiveView is virtual, so for a multiple-document frame this is the active child's
    // document.
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetParentFrame() const
{
    // The search starts at the parent, so a frame never finds itself. From a child frame it passes
    // the client area, which has no CWnd object, and reaches the main frame.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(w);
    }
    return nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 lets the frame choose: a hidden one is shown, a minimised one restored. Otherwise it
    // stays -1 and ShowWindow is skipped, which leaves a maximised frame maximised.
    if (nCmdShow == -1) {
        if (!IsWindowVisible()) nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic()) nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // The first view made becomes the active one.
    CView* view = nullptr;
    if (!GetActiveView()) {
        if (auto* pane = dynamic_cast<CView*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)))) {
            // Made active silently, because the view has not had its initial update yet.
            // OnActivateView follows below, once the view is updated and the frame shown.
            SetActiveView(pane, FALSE);
            view = pane;
        }
    }
    if (bMakeVisible) {
        // The views are filled before the frame appears. Handlers run here may destroy the view,
        // hence the IsWindow test before it is activated.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        ActivateFrame(-1);
        if (view && ::IsWindow(view->m_hWnd)) view->OnActivateView(TRUE, view, view);
    }
    OnUpdateFrameTitle(TRUE);
    (void)pDoc;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Without FWS_ADDTOTITLE the window keeps whatever title it was given.
    if (!m_hWnd || !(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* doc = GetActiveDocument();
    if (!bAddToTitle || !doc) {
        SetWindowText(m_strTitle);
        return;
    }
    CString text;
    // With frame title "Editor" and document "a.txt" this gives "a.txt - Editor", and without the
    // prefix style "Editor - a.txt". An empty frame title leaves just "a.txt".
    if (GetStyle() & FWS_PREFIXTITLE) text = doc->GetTitle() + " - " + m_strTitle;
    else text = m_strTitle + " - " + doc->GetTitle();
    if (m_strTitle.IsEmpty()) text = doc->GetTitle();
    SetWindowText(text);
}

CMenu* CFrameWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CFrameWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }

BOOL CFrameWnd::TranslateFrameAccelerator(HACCEL hAccel, MSG* pMsg)
{
    return hAccel && ::TranslateAccelerator(m_hWnd, hAccel, pMsg);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The range takes in character messages too; TranslateAccelerator turns those down.
    // GetDefaultAccelerator is virtual, so a derived frame can choose another table for each key.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return TranslateFrameAccelerator(GetDefaultAccelerator(), pMsg);
    return FALSE;
}

// Stops short of the application on purpose: the multiple-document frame calls this on its active
// child and still has to ask itself before the application.
BOOL CFrameWnd::RouteToViewAndFrame(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (RouteToViewAndFrame(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    // Menus and accelerators send a zero lParam, controls send their window handle. Control
    // notifications therefore skip the update check.
    if (!lParam) {
        if (nID == 0) return FALSE;
        // A menu or accelerator command that an update handler disabled does not run.
        CCmdUI state;
        state.m_nID = nID;
        // The question takes the same route as the command itself, so the object that would handle
        // the command also decides whether it is enabled.
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE reports the disabled command as dealt with, so nothing further tries to run it.
        if (!state.m_bEnabled) return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    // Saving is asked for before anything is closed, so a refusal leaves every document and frame
    // open.
    if (app && app->m_pMainWnd == this) {
        // The main window: every document is asked to save, then everything closes.
        if (!app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        if (!::IsWindow(m_hWnd)) return;
        DestroyWindow();
        return;
    }
    if (CDocument* doc = GetActiveDocument()) {
        if (!doc->CanCloseFrame(this)) return;
        // The last frame of a document closes the document (and with it this frame).
        bool otherFrame = false;
        // Two views of the document inside this frame leave otherFrame false; one view in a
        // different frame makes it true, and then only this frame is destroyed.
        for (CView* v : doc->Views()) otherFrame = otherFrame || v->GetParentFrame() != this;
        if (!otherFrame) {
            doc->PreCloseFrame(this);
            // This destroys the frame too, so the object may be gone afterwards and the function
            // has to return without touching a member.
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // The menu goes with the window, whether it is still set or was taken away.
    const HMENU current = ::GetMenu(m_hWnd);
    ::SetMenu(m_hWnd, nullptr);
    // The window may carry a menu set later through SetMenu. It is destroyed separately only when
    // it differs from the default one, so no handle is destroyed twice.
    if (current && current != m_hMenuDefault) ::DestroyMenu(current);
    if (m_hMenuDefault) {
        ::DestroyMenu(m_hMenuDefault);
        // Cleared so that the destructor does not try the same handle again.
        m_hMenuDefault = nullptr;
    }
    // The view is a child window and goes with the frame, so the pointer must not be followed from
    // here on.
    m_pViewActive = nullptr;
    Default();
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // The application must not keep a pointer to an object that is deleted a few lines further
        // on.
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Has to be the last statement. It also means that frames are created with new and that their
    // creator does not delete them once they have had a window.
    delete this;
}

// The view must belong directly to this frame. A multiple-document frame gets its active child's
// view from GetActiveView, whose parent frame is the child, so that frame takes the default
// handling instead.
void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The focus belongs in the active view.
    if (CView* view = GetActiveView(); view && ::IsWindow(view->m_hWnd) && view->GetParentFrame() == this) {
        view->SetFocus();
        return;
    }
    CWnd::OnSetFocus(pOldWnd);
}

// A top-level frame hands the change to every window inside it (once: frames inside it do not
// pass it on again).
void CFrameWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    if (!(GetStyle() & WS_CHILD))
        SendMessageToDescendants(WM_SETTINGCHANGE, uFlags, reinterpret_cast<LPARAM>(lpszSection), TRUE);
    CWnd::OnSettingChange(uFlags, lpszSection);
}

LRESULT CFrameWnd::OnDisplayChange(WPARAM wParam, LPARAM lParam)
{
    // Child frames carry WS_CHILD, so only the top-level frame sends the message down, and the
    // deep send reaches each window once.
    if (!(GetStyle() & WS_CHILD)) SendMessageToDescendants(WM_DISPLAYCHANGE, wParam, lParam, TRUE);
    return Default();
}

// ---- CMDIFrameWnd ----------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

// The creation context is ignored, since views are made by the child frames. The client area takes
// the pane's place.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    return CreateClient(lpcs, nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpcs, CMenu*)
{
    RegisterMdiClientClass();
    DWORD exStyle = 0;
    // The sunken edge belongs to the client area, not to the frame.
    if (lpcs->dwExStyle & WS_EX_CLIENTEDGE) {
        exStyle |= WS_EX_CLIENTEDGE;
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    }
    CRect client;
    // Measured after the edge has been taken off the frame, so the size includes the room that
    // frees.
    GetClientRect(&client);
    m_hWndMDIClient = ::CreateWindowEx(exStyle, kMdiClientClass, nullptr,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                       client.Width(), client.Height(), m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr,
                                       nullptr);
    return m_hWndMDIClient != nullptr;
}

void CMDIFrameWnd::RecalcLayout(BOOL)
{
    // Before CreateClient has succeeded, or after the client area is destroyed, there is nothing
    // to place.
    if (!::IsWindow(m_hWndMDIClient)) return;
    CRect client;
    GetClientRect(&client);
    ::SetWindowPos(m_hWndMDIClient, nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // The active child is by definition the last in the list. Without children the result is null
    // and *pbMaximized becomes false.
    CMDIChildWnd* active = m_children.empty() ? nullptr : m_children.back();
    if (pbMaximized) *pbMaximized = active && active->IsZoomed();
    return active;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(pWndActivate);
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    // A window that is not a child frame of this list is ignored, which includes a child that
    // ChildGone has already removed.
    if (!child || it == m_children.end()) return;
    // Activating A in A, B, C gives B, C, A. The child already at the end keeps its place, but is
    // still raised and the title is still refreshed.
    if (it + 1 != m_children.end()) {
        m_children.erase(it);
        m_children.push_back(child);
    }
    ::SetWindowPos(child->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (auto* child = dynamic_cast<CMDIChildWnd*>(pWnd)) child->MDIMaximize();
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (auto* child = dynamic_cast<CMDIChildWnd*>(pWnd)) child->MDIRestore();
}

// With A, B, C and C active, the list becomes C, A, B and B is active; repeated calls go round all
// the children. With fewer than two there is nothing to change.
void CMDIFrameWnd::MDINext()
{
    if (m_children.size() < 2) return;
    // The active child goes to the back; the one behind it comes forward.
    CMDIChildWnd* front = m_children.back();
    m_children.pop_back();
    m_children.insert(m_children.begin(), front);
    MDIActivate(m_children.back());
}

void CMDIFrameWnd::ChildGone(CMDIChildWnd* pChild)
{
    // Has to be found out before the removal, which changes what the last entry is. Losing an
    // inactive child leaves the activation alone, and a child that is not in the list changes
    // nothing.
    const bool wasActive = !m_children.empty() && m_children.back() == pChild;
    m_children.erase(std::remove(m_children.begin(), m_children.end(), pChild), m_children.end());
    if (wasActive && !m_children.empty()) MDIActivate(m_children.back());
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* active = MDIGetActive();
    return active ? static_cast<CFrameWnd*>(active) : this;
}

CView* CMDIFrameWnd::GetActiveView() const
{
    // When a child is active but has no view, the answer is null, not a view of the main frame.
    CMDIChildWnd* active = MDIGetActive();
    return active ? active->GetActiveView() : CFrameWnd::GetActiveView();
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The active child frame translates first, then this frame's table.
    if (CMDIChildWnd* active = MDIGetActive(); active && active->PreTranslateMessage(pMsg)) return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child's view (with its document and template) and the child frame, then this
    // frame, then the application: every frame comes before the application.
    if (CMDIChildWnd* active = MDIGetActive(); active && active->RouteToViewAndFrame(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Calls the CWnd version because CFrameWnd's would ask GetActiveView again, which here is the
    // child's view that has just declined the command.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CMDIChildWnd ------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The child lives in the client area of the main multiple-document frame.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    // A parent that is null or no multiple-document frame falls back to the application's main
    // window. Without a live client area the load fails before anything is created.
    if (!frame) frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!frame || !::IsWindow(frame->m_hWndMDIClient)) return FALSE;
    // Set before CreateEx, because OnCreate runs inside it and uses this pointer to enter the
    // child in the frame's list.
    m_pMDIFrame = frame;
    LoadFrameResources(nIDResource);
    if (!CreateEx(WS_EX_MDICHILD, nullptr, m_strTitle, dwDefaultStyle | WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, frame->m_hWndMDIClient, nullptr, pContext))
        return FALSE;
    if (HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(nIDResource) : nullptr) {
        SendMessage(WM_SETICON, kIconSmall, reinterpret_cast<LPARAM>(icon));
    }
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
    // Without a size of its own a child takes two thirds of the client area, cascaded.
    if (cs.x == CW_USEDEFAULT) cs.x = cs.y = 0;
    if (cs.cx == CW_USEDEFAULT) {
        CRect client;
        ::GetClientRect(cs.hwndParent, &client);
        // A client area of 900 by 600 gives a child of 600 by 400. A default width decides both
        // measures.
        cs.cx = client.Width() * 2 / 3;
        cs.cy = client.Height() * 2 / 3;
    }
    return TRUE;
}

// Entered at the front, a new child N turns A, B into N, A, B and B stays active. In an empty list
// it is also the last entry, so the first child counts as active at once.
int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // A new child is not the active one until it is activated.
    if (m_pMDIFrame) m_pMDIFrame->m_children.insert(m_pMDIFrame->m_children.begin(), this);
    return CFrameWnd::OnCreate(lpcs);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (m_pMDIFrame) {
        // Leaves the list while the object is still whole, and brings the next child forward.
        // Clearing the pointer afterwards keeps OnNcDestroy from doing it a second time.
        m_pMDIFrame->ChildGone(this);
        m_pMDIFrame = nullptr;
    }
    return CFrameWnd::DestroyWindow();
}

void CMDIChildWnd::OnNcDestroy()
{
    // Also when the window goes with its parent, without DestroyWindow on this object.
    if (m_pMDIFrame) {
        m_pMDIFrame->ChildGone(this);
        m_pMDIFrame = nullptr;
    }
    // Comes last because the base handling leads to PostNcDestroy, which deletes this object.
    CFrameWnd::OnNcDestroy();
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) {
        // A child opened while the active one is maximised opens maximised too.
        BOOL maximized = FALSE;
        // Reads the state of the child that was active until now. That is why MDIActivate comes at
        // the very end: called earlier, it would make this child the answer.
        CMDIChildWnd* active = m_pMDIFrame ? m_pMDIFrame->MDIGetActive(&maximized) : nullptr;
        if ((active && active != this && maximized) || IsZoomed()) nCmdShow = SW_SHOWMAXIMIZED;
        else if (!IsWindowVisible()) nCmdShow = SW_SHOWNORMAL;
    }
    if (nCmdShow == SW_SHOWMAXIMIZED || nCmdShow == SW_MAXIMIZE) MDIMaximize();
    else if (nCmdShow != -1) ShowWindow(nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame) m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize()
{
    // The first maximising produces a size message, and OnSize then fits the child. A child
    // already maximised gets no such message, so it is fitted directly.
    if (!IsZoomed()) ShowWindow(SW_SHOWMAXIMIZED);
    else FitMaximized();
}

void CMDIChildWnd::MDIRestore() { ShowWindow(SW_RESTORE); }

// Works out the window rectangle whose client area equals the parent's. For a parent of 800 by 600
// and edges of 4, with 24 at the top, it runs from -4,-24 to 804,604.
void CMDIChildWnd::FitMaximized()
{
    const HWND client = ::GetParent(m_hWnd);
    CRect area;
    ::GetClientRect(client, &area);
    ::AdjustWindowRectEx(&area, GetStyle(), FALSE, GetExStyle());
    CRect now;
    GetWindowRect(&now);
    ::MapWindowPoints(nullptr, client, reinterpret_cast<LPPOINT>(&now), 2);
    // Both rectangles are in the parent's coordinates by now. Moving the window can bring another
    // size message and so another call, and the comparison ends that chain once the position is
    // right.
    if (now.left != area.left || now.top != area.top || now.right != area.right || now.bottom != area.bottom) {
        ::SetWindowPos(m_hWnd, nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    // The base lays out the view first; if the fitting then changes the size, the next size
    // message lays it out again.
    CFrameWnd::OnSize(nType, cx, cy);
    // A maximised child shows only its client area: its edges lie outside the client area.
    if (nType == SIZE_MAXIMIZED) FitMaximized();
}

// A click anywhere in the child makes it the active one. The base class's result is passed back
// unchanged, since it decides what happens to the click itself.
int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    const int result = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    MDIActivate();
    return result;
}

// The command goes to the main frame's window, not the child's, so it passes that frame's enabled
// check and takes the usual route, starting at the active child.
BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // Only the child's own table (templates of this program have none); the main frame has its own.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable && m_pMDIFrame)
        return ::TranslateAccelerator(m_pMDIFrame->m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}
