// A whole print job for a window that is not a document view: the print dialog, the print-to-file
// dialog when the user chose printing to a file, the document, the page loop (the program's
// windows go on between pages) and the end. It follows the view printing protocol (CPrintInfo,
// a printing CDC) and leaves the page work to its overridables.
#pragma once

#include "CString.h"
#include "WinTypes.h"

class CDC;
class CPrintInfo;

class CPrinterJob {
public:
    CPrinterJob() = default;
    virtual ~CPrinterJob() = default;
    CPrinterJob(const CPrinterJob&) = delete;
    CPrinterJob& operator=(const CPrinterJob&) = delete;

    // Runs the job; returns when it is finished, cancelled or failed.
    virtual void DoPrint();
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    // TRUE for a preview; otherwise the print dialog's answer (DoPreparePrinting).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo, BOOL bPrintPreview = FALSE);

    // Runs the application's print dialog over the job's page range; FALSE when the user did not
    // confirm or no printer context came back.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    // The document name the spooler shows.
    CString m_strTitle = "senza nome";

private:
    // Lets the program's windows go on between pages; FALSE when the quit message came.
    static BOOL PumpWaitingMessages();
};
