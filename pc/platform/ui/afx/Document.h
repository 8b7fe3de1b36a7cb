// The class library's document: what a file holds while views show it. A document belongs to
// its template (which made it) and knows its views; it is deleted when its last view goes
// (m_bAutoDelete) or when it is closed.
//
// Files: OnOpenDocument reads the file through Serialize in one pass and reports a failure with
// a message box (the document is then left as the template found it: no path, not opened);
// OnSaveDocument writes to a temporary file beside the target and replaces the target only when
// the whole document was written, so a failed save never damages the file that was there.
//
// Command routing: a view hands the commands it does not handle to its document, the document to
// its template. ID_FILE_SAVE and ID_FILE_SAVE_AS are handled here.
#pragma once

#include "afx/CmdUI.h"
#include "afx/Wnd.h"

#include <vector>

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

// A place in one of the class library's lists (opaque).
struct __POSITION;
using POSITION = __POSITION*;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The title becomes the file's name; with bAddToMRU the path goes to the recent-file list.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Views, in the order they were added.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    const std::vector<CView*>& Views() const { return m_viewList; }
    // OnUpdate on every view except pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // ---- overridables ----
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys every frame that shows the document, then deletes it when m_bAutoDelete.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // Asks whether to save a modified document: FALSE when the user cancelled or the save failed.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd*) {}
    virtual void OnChangedViewList();
    // Saves to lpszPathName, or asks for a path first when it is null. With bReplace the saved
    // path becomes the document's. FALSE when nothing was saved.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    afx_msg void OnFileSave() { DoFileSave(); }
    afx_msg void OnFileSaveAs() { DoSave(nullptr); }
    afx_msg void OnFileClose();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    // Reports a failed load or save.
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, BOOL bSaving, LPCTSTR reason);

    DECLARE_MESSAGE_MAP()
};
