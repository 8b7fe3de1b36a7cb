/*
 * Implements the document side of document and view: the view list, loading and saving through an
 * archive, the questions about unsaved changes, and closing. Commands lead to DoSave or
 * OnCloseDocument, and SaveModified is the gate before closing. With m_bAutoDelete set, losing the
 * last view closes and deletes the document, so the calls that remove views may destroy the object
 * they run on. The modified flag is cleared only after a complete load or save, or for a new
 * document.
 */
#include "afx/Document.h"

#include "afx/CommonDialogs.h"
#include "afx/DocTemplate.h"
#include "afx/FrameWnd.h"
#include "dialogs/MessageBox.h"
#include "afx/View.h"
#include "afx/WinApp.h"

#include "Archive.h"
#include "FileSystem.h"

#include <algorithm>
#include <string_view>
#include <unistd.h>
#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The last element of a path, either separator counted.
CString FileNameOf(const CString& path)
{
    const std::string p = path.GetString();
    // Both "a/b.txt" and "a\b.txt" give "b.txt"; a path ending in a separator gives an empty name.
    const auto slash = p.find_last_of("/\\");
    return CString(slash == std::string::npos ? p.c_str() : p.c_str() + slash + 1);
}

}  // namespace

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views can outlive the document, so their back pointers are cleared before it goes.
    for (CView* view : m_viewList) view->m_pDocument = nullptr;
    m_viewList.clear();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (CView* view : m_viewList) {
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName ? lpszPathName : "";
    // Replaces any title set earlier with the bare file name, and refreshes the frames' captions
    // through SetTitle.
    SetTitle(FileNameOf(m_strPathName));
    if (bAddToMRU && !m_strPathName.IsEmpty()) {
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
    }
}

// ---- views ----------------------------------------------------------------------------------------

void CDocument::AddView(CView* pView)
{
    // Null and views already attached are ignored, so the list holds each view once.
    if (!pView || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end()) return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    const auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end()) return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();  // may delete this document
}

void CDocument::OnChangedViewList()
{
    // OnCloseDocument turns m_bAutoDelete off while it works, so the removals it causes do not
    // start a second close from here.
    if (m_bAutoDelete && m_viewList.empty()) OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    const auto index = reinterpret_cast<std::uintptr_t>(rPosition);
    // Positions are 1-based indexes cast to pointers, as in CMultiDocTemplate: with one view,
    // position 1 returns it and sets null. A stale position past the end returns null instead of
    // reading outside the list.
    if (index == 0 || index > m_viewList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    CView* view = m_viewList[index - 1];
    rPosition = index < m_viewList.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return view;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Iterates over a copy, because an OnUpdate that adds or removes views would otherwise
    // invalidate the loop.
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views) {
        if (view != pSender) view->OnUpdate(pSender, lHint, pHint);
    }
}

// ---- files ----------------------------------------------------------------------------------------

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException error;
    // A file that cannot be opened leaves the current contents untouched, as they are deleted only
    // after this succeeds.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(lpszPathName, FALSE, ui::UiText("无法打开文件。", "The file could not be opened."));
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);  // dirty while loading: a failure leaves it so
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        // Closed inside the try, so that an error raised on closing also counts as a failed load.
        ar.Close();
    } catch (const CException&) {
        // Throws away whatever was read before the error, so no half-loaded document remains.
        DeleteContents();
        ReportSaveLoadException(lpszPathName, FALSE, ui::UiText("文件格式不对或已损坏。", "The file is damaged or of another kind."));
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The whole file is made first: a failure while making it leaves the user's file alone.
    CMemFile file;
    try {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        // Has to come before file.Data() below, since the archive may still hold buffered bytes
        // until it is closed.
        ar.Close();
    } catch (const CException&) {
        ReportSaveLoadException(lpszPathName, TRUE, ui::UiText("保存文件时出错。", "The document could not be saved."));
        return FALSE;
    }
    const std::vector<BYTE>& bytes = file.Data();
    if (!ReplaceFileContents(lpszPathName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        ReportSaveLoadException(lpszPathName, TRUE, ui::UiText("无法写入文件。", "The file could not be written."));
        return FALSE;
    }
    // Either failure above returns earlier, so the document still counts as modified and will be
    // asked about again.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, BOOL bSaving, LPCTSTR reason)
{
    CString text;
    text.Format("%s\n%s", bSaving ? ui::UiText("保存文档失败。", "Failed to save document.")
                                  : ui::UiText("打开文档失败。", "Failed to open document."),
                lpszPathName ? lpszPathName : "");
    // Gives up to three lines: what failed, the path, and the reason if there is one.
    if (reason && *reason) text += CString("\n") + reason;
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// A null or empty path asks for a name, and cancelling returns FALSE. With bReplace the document
// adopts the new path and title; without it the data goes to that file and the document keeps its
// own name.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName ? lpszPathName : "";
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            // The title up to anything a file name cannot hold, with the template's extension.
            newName = m_strTitle;
            // The title "Map: one" is cut at index 3 to "Map", and an extension of ".dat" then
            // makes it "Map.dat".
            const int bad = newName.FindOneOf(":/\\");
            if (bad >= 0) newName = newName.Left(bad);
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
                newName += ext;
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(newName, 0, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE;
    }
    // A failed save wrote nothing, so the file that was there (even one chosen to be replaced) stays.
    if (!OnSaveDocument(newName)) return FALSE;
    // Only after a successful save, so a failed one leaves the document tied to its old file.
    if (bReplace) SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A document that has no file yet, or whose file cannot be written, asks for a name.
    if (m_strPathName.IsEmpty() || ::access(m_strPathName.GetString(), W_OK) != 0) return DoSave(nullptr);
    // The access test also fails for a file that has been deleted or moved, so that case asks for
    // a name instead of recreating the file.
    return DoSave(m_strPathName);
}

// TRUE means the caller may go on: nothing was changed, the user declined to save, or the save
// succeeded. Choosing Yes and then cancelling the file name prompt gives FALSE, which also stops
// the close.
BOOL CDocument::SaveModified()
{
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : FileNameOf(m_strPathName);
    CString prompt;
    prompt.Format(ui::UiText("是否保存对 %s 的更改？", "Save changes to %s?"), name.GetString());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Only the last frame that shows the document asks.
    for (CView* view : m_viewList) {
        CFrameWnd* frame = view->GetParentFrame();
        // Another frame still shows the document, so closing pFrameArg loses nothing. Views
        // without a frame are not counted.
        if (frame && frame != pFrameArg) return TRUE;
    }
    return SaveModified();
}

void CDocument::OnCloseDocument()
{
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;  // the document outlives its views while they close
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();  // the view goes with it
        } else {
            view->DestroyWindow();
        }
        // Destroying the window normally detaches the view. If it is still first in the list, it
        // is removed here, since otherwise the loop would never end.
        if (!m_viewList.empty() && m_viewList.front() == view) RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // The destructor then takes the document off its template. Callers must not touch the document
    // after OnCloseDocument returns.
    if (m_bAutoDelete) delete this;
}

void CDocument::OnFileClose()
{
    // Cancel or a failed save leaves the document and its windows open.
    if (!SaveModified()) return;
    OnCloseDocument();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The document's own handlers come first, and the template gets what they leave.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
