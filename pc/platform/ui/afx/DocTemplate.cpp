/*
 * Creates documents with their frames and views from runtime class records, and keeps the list of
 * open documents of one kind. OpenDocumentFile drives it: it makes the document, then the frame,
 * then fills the document by OnNewDocument or OnOpenDocument, and only then runs the first view
 * update. Documents and template point at each other, and AddDocument and RemoveDocument keep both
 * sides in step. Once the frame exists, a failure is cleaned up by destroying its window.
 */
#include "afx/DocTemplate.h"

#include "afx/FrameWnd.h"
#include "dialogs/MessageBox.h"
#include "afx/View.h"
#include "afx/WinApp.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    AfxLoadString(nIDResource, m_strDocStrings);
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    // Fields are separated by line feeds; a missing field is empty.
    const std::string all = m_strDocStrings.GetString();
    // For "Main\nDoc\nNew", index 1 moves start to 5 and returns "Doc"; index 3 runs out of line
    // feeds and returns FALSE. A field that is present but empty returns TRUE, so callers also
    // test IsEmpty.
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const auto lf = all.find('\n', start);
        if (lf == std::string::npos) {
            rString.Empty();
            return FALSE;
        }
        start = lf + 1;
    }
    const auto end = all.find('\n', start);
    rString = all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str();
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // A document that has since moved to another template keeps that link.
    if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass) return nullptr;
    CObject* made = m_pDocClass->CreateObject();
    // The class record may build something that is not a document; that object is deleted here,
    // and a null result passes through harmlessly.
    auto* doc = dynamic_cast<CDocument*>(made);
    if (!doc) {
        delete made;
        return nullptr;
    }
    // Virtual, so CMultiDocTemplate also puts the document in its list.
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // Lives only for this call, so windows must not keep a pointer to it after LoadFrame returns.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass) return nullptr;
    CObject* made = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(made);
    if (!frame) {
        delete made;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame whose window was made deletes itself when the window goes.
        if (!frame->m_hWnd) delete frame;
        else frame->DestroyWindow();
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        // One refusal or failed save stops the walk, and the remaining documents are not asked.
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Each close takes the document out of the list.
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        GetNextDoc(pos)->OnCloseDocument();
        // Starts over from the front, because the position GetNextDoc advanced to would skip a
        // document once the list has shrunk.
        pos = GetFirstDocPosition();
    }
}

// ---- CMultiDocTemplate ------------------------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents still open when the template goes are deleted with it.
    while (!m_docList.empty()) {
        CDocument* doc = m_docList.back();
        m_docList.pop_back();
        // Cleared before the delete, so the document's destructor does not call RemoveDocument on
        // a template that is itself being destroyed.
        doc->m_pDocTemplate = nullptr;
        delete doc;
    }
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    // A position is a 1-based index cast to a pointer, which leaves null free to mean the end.
    return m_docList.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    const auto index = reinterpret_cast<std::uintptr_t>(rPos);
    if (index == 0 || index > m_docList.size()) {
        rPos = nullptr;
        return nullptr;
    }
    // With two documents, position 1 returns the first and advances to 2; position 2 returns the
    // second and sets null. Removing a document shifts those behind it, so positions do not
    // survive changes to the list.
    rPos = index < m_docList.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_docList[index - 1];
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString name;
    if (GetDocString(name, docName) && !name.IsEmpty()) {
        CString number;
        // A name of "Doc" with the count at 0 gives "Doc1". The count rises only after
        // OnNewDocument succeeds, so a failed attempt uses up no number.
        number.Format("%u", m_nUntitledCount + 1);
        name += number;
    } else {
        name = ui::UiText("无标题", "Untitled");
    }
    pDocument->SetTitle(name);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(ui::UiText("无法创建空文档。", "Failed to create empty document."), MB_ICONEXCLAMATION);
        return nullptr;
    }
    // The document lives on its own until its frame and view exist.
    const BOOL autoDelete = doc->m_bAutoDelete;
    // If frame creation fails, its view may go and leave the document without views; with
    // auto-delete on, that would delete it before the delete below.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(ui::UiText("无法创建文档窗口。", "Failed to create the document's window."), MB_ICONEXCLAMATION);
        delete doc;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();  // the view goes, and with the last view the document
            return nullptr;
        }
        ++m_nUntitledCount;
    } else {
        if (!doc->OnOpenDocument(lpszPathName)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Set only after a successful read, so a file that fails to open does not reach the recent
        // files through here.
        doc->SetPathName(lpszPathName);
    }
    // Comes last, so the views' first update sees the loaded or new contents and the final title.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
