/*
 * Runs a whole print job from DoPrint: the print dialog, an optional output file, then StartDoc,
 * one OnPrint call per page, and EndDoc or AbortDoc. Derived classes hook in through
 * OnPreparePrinting, OnBeginPrinting, OnPrint and OnEndPrinting. Once OnBeginPrinting has run,
 * both ways out re-enable the main window, call OnEndPrinting and detach the printer context.
 */
#include "PrinterJob.h"

#include "ParameterImage.h"
#include "Resources.h"
#include "afx/CommonDialogs.h"
#include "afx/Dc.h"
#include "afx/View.h"
#include "afx/WinApp.h"
#include "dialogs/MessageBox.h"

#include <algorithm>

namespace {

// The class library's own texts of a print job.
constexpr UINT kPrintFileExtension = 61509;
constexpr UINT kPrintFileName = 61510;
constexpr UINT kPrintFileFilter = 61511;
constexpr UINT kPrintFileTitle = 61512;
constexpr UINT kCouldNotStartJob = 61702;

// An id without a text in the chosen language gives an empty string, not an error.
CString Text(UINT id)
{
    const auto text = res::FindString(id, LanguageFlag ? res::Language::Chinese : res::Language::English);
    return text ? CString(std::string(*text).c_str()) : CString();
}

}  // namespace

BOOL CPrinterJob::OnPreparePrinting(CPrintInfo* pInfo, BOOL bPrintPreview)
{
    if (bPrintPreview) return TRUE;
    return DoPreparePrinting(pInfo);
}

BOOL CPrinterJob::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo->GetMaxPage() < pInfo->GetMinPage()) pInfo->SetMaxPage(pInfo->GetMinPage());
    PRINTDLG& pd = pInfo->m_pPD->m_pd;
    pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
    pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    CWinApp* app = AfxGetApp();
    const INT_PTR answer = app ? app->DoPrintDialog(pInfo->m_pPD) : pInfo->m_pPD->DoModal();
    // OK without a device context also counts as a refusal, since DoPrint needs the handle.
    return answer == IDOK && pd.hDC != nullptr;
}

BOOL CPrinterJob::PumpWaitingMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        // The peek leaves the message queued for AfxPumpMessage, which returns FALSE on WM_QUIT;
        // the peeked copy supplies the exit code for posting it again.
        if (!AfxPumpMessage()) {
            // The quit message belongs to the outer loop too.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
    }
    return TRUE;
}

void CPrinterJob::DoPrint()
{
    CPrintInfo info;
    if (!info.m_pPD) {
        AfxMessageBox("Error");
        return;
    }
    if (!OnPreparePrinting(&info, FALSE)) return;

    CString output;
    if (info.m_pPD->PrintToFile()) {
        const CString extension = Text(kPrintFileExtension), name = Text(kPrintFileName), filter = Text(kPrintFileFilter);
        CFileDialog dialog(FALSE, extension, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
        const CString title = Text(kPrintFileTitle);
        // The structure keeps only a pointer, so title must live until DoModal returns.
        dialog.m_ofn.lpstrTitle = title;
        if (dialog.DoModal() != IDOK) return;
        output = dialog.GetPathName();
    }

    DOCINFO doc;
    doc.lpszDocName = m_strTitle;
    doc.lpszOutput = output.IsEmpty() ? nullptr : output.GetString();

    CDC dc;
    dc.Attach(info.m_pPD->m_pd.hDC);
    dc.m_bPrinting = TRUE;
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    dc.DPtoLP(&info.m_rectDraw);

    OnBeginPrinting(&dc, &info);
    // The main window takes no input while the job runs, though it keeps painting.
    CWnd* mainWnd = AfxGetMainWnd();
    // Remembers whether this job did the disabling, so a window that was already disabled stays
    // that way afterwards.
    const bool disabled = mainWnd && mainWnd->m_hWnd && mainWnd->IsWindowEnabled();
    if (disabled) mainWnd->EnableWindow(FALSE);
    const auto enableMain = [&] {
        if (disabled && ::IsWindow(mainWnd->m_hWnd)) mainWnd->EnableWindow(TRUE);
    };

    if (dc.StartDoc(&doc) <= 0) {
        enableMain();
        OnEndPrinting(&dc, &info);
        // Without this the CDC destructor would delete a handle that info still holds.
        dc.Detach();
        AfxMessageBox(Text(kCouldNotStartJob));
        return;
    }

    const UINT minPage = info.GetMinPage(), maxPage = std::max(info.GetMinPage(), info.GetMaxPage());
    const UINT from = std::clamp(info.GetFromPage(), minPage, maxPage);
    const UINT to = std::clamp(info.GetToPage(), minPage, maxPage);
    // A reversed range prints backwards: from 5 to 3 gives step -1 and end 2, so pages 5, 4 and 3
    // come out.
    const int step = to >= from ? 1 : -1;
    const UINT end = to == 0xFFFF ? 0xFFFF : to + step;
    bool failed = false;
    for (info.m_nCurPage = from; info.m_nCurPage != end; info.m_nCurPage += step) {
        // A job that does not know its length prints one page.
        info.m_bContinuePrinting = maxPage != 0xFFFF || info.m_nCurPage == 1;
        // Stopping here is no failure, so EndDoc still completes the pages already printed.
        if (!info.m_bContinuePrinting) break;
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
        if (dc.StartPage() <= 0) {
            failed = true;
            break;
        }
        // Saving and restoring keeps the fonts, modes and other settings OnPrint selects from
        // carrying over to the next page.
        const int saved = dc.SaveDC();
        OnPrint(&dc, &info);
        // A quit message during the job counts as a failure too, so the document is aborted.
        if (dc.EndPage() <= 0 || !PumpWaitingMessages()) {
            failed = true;
            break;
        }
        dc.RestoreDC(saved);
    }
    if (failed) dc.AbortDoc();
    else dc.EndDoc();
    enableMain();
    OnEndPrinting(&dc, &info);
    dc.Detach();
}
