// The class library's view: a child window of a frame that shows one document.
//
// The view is made by its frame from the template's view class (CreateObject); WM_CREATE adds it
// to the document of the creation context, the destructor takes it out again. Views delete
// themselves when their window goes (PostNcDestroy). OnInitialUpdate runs once, when the frame
// and all its views exist (WM_INITIALUPDATE).
//
// Printing: OnFilePrint (print, print direct and print preview, which runs as print) asks
// OnPreparePrinting, which normally calls DoPreparePrinting (the application's print dialog),
// then prints page by page to the chosen printer or file: OnBeginPrinting, for each page
// OnPrepareDC and OnPrint (the default OnPrint draws the view with OnDraw), OnEndPrinting. The
// view's command map must name the print commands it takes:
//     ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
//     ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
//     ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
#pragma once

#include "afx/CmdUI.h"
#include "Geometry.h"
#include "afx/Wnd.h"

class CDC;
class CDocument;
class CFrameWnd;
class CPrintDialog;

// What one print job knows: the dialog (and through it the printer context), the page range and
// the page being printed. The page range starts at 1..0xFFFF (length unknown): a view that does
// not set a maximum page prints one page.
class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage);
    void SetMaxPage(UINT nMaxPage);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    UINT GetFromPage() const;
    UINT GetToPage() const;
    UINT GetOffsetPage() const { return 0; }

    CPrintDialog* m_pPD;        // owned; its printer context is deleted with it
    BOOL m_bDocObject = FALSE;
    BOOL m_bDirect = FALSE;     // print without the dialog, on the default printer
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;           // the page, in logical units, for OnPrint
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The frame the view lives in (its nearest ancestor that is a frame).
    CFrameWnd* GetParentFrame() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // ---- overridables ----
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    // lHint/pHint: what changed, as the caller of UpdateAllViews said; the default repaints.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    void PostNcDestroy() override;

    // The print dialog (or, printing direct, the default printer): FALSE when the user cancelled
    // or no printer context could be made.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    // The standard print commands (public, so a derived view's map can name them).
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

    CDocument* m_pDocument = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // One whole print job on the dialog's printer context.
    void PrintJob(CPrintInfo& info);
    BOOL m_bPrintDirect = FALSE;
};
