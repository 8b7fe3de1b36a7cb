// The class library's dialogs and forms, built on the dialog manager (DialogManager.h).
//
//   class CAboutDlg : public CDialog {
//   public:
//       enum { IDD = 130 };                        // the template id in pc/res/dialogs
//       CAboutDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
//   protected:
//       void DoDataExchange(CDataExchange* pDX) override;   // DDX_Control, DDX_Text ... (DDX.h)
//       BOOL OnInitDialog() override;                       // call the base first (it fills the controls)
//       DECLARE_MESSAGE_MAP()
//   };
//   INT_PTR r = CAboutDlg(this).DoModal();   // whatever EndDialog was given; IDCANCEL (2) for the close box
//
// The dialog object takes the window over before its first message (as CWnd::Create does), so the
// message map sees WM_CREATE, WM_INITDIALOG and everything after; the template's controls keep their
// own procedures until DDX_Control hands them to member objects. PreTranslateMessage runs the
// dialog manager's keyboard handling (IsDialogMessage); a dialog that must keep Enter or Escape from
// it answers those keys in its own PreTranslateMessage without calling the base.
#pragma once

#include "afx/FrameWnd.h"
#include "afx/View.h"
#include "afx/Wnd.h"
#include "dialogs/DialogManager.h"

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // Modal: disables the owner, runs until EndDialog, destroys the window and returns the result
    // (-1 when the dialog could not be made).
    virtual INT_PTR DoModal();
    // DoModal with a template of the caller's own instead of a resource.
    BOOL InitModalIndirect(const res::DialogTemplate* pTemplate, CWnd* pParentWnd = nullptr);
    // Modeless, or a child dialog inside pParentWnd when the template has WS_CHILD.
    using CWnd::Create;
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const res::DialogTemplate* pTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;
    const res::DialogTemplate* m_lpDialogTemplate = nullptr;

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    // Builds the window from the template, taking it over before its first message.
    BOOL CreateDlg(const res::DialogTemplate* pTemplate, HWND hWndParent);
    DECLARE_MESSAGE_MAP()
};

// A view whose window is a child dialog made from a template (the main editor form). Made by its
// frame like any view; its edge follows the requested style (the frame asks for the sunken client
// edge). OnInitialUpdate fills its controls (UpdateData(FALSE)). Keys: the frames above the form
// translate their accelerators before the dialog keys (Tab, arrows, Enter, Escape) are handled.
class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCTSTR lpszTemplateName);

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Sizes the parent frame so that its view shows the whole form; with bShrinkOnly the frame
    // only ever becomes smaller.
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);

    LPCTSTR m_lpszTemplateName = nullptr;

protected:
    void OnDraw(CDC*) override {}
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CCreateContext* m_pCreateContext = nullptr;
    SIZE m_sizeTemplate{};  // the form's size as its template made it
};
