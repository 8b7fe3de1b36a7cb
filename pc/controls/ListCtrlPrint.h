// Prints the rows of a list control as a ruled table, page by page: a header (free text and a
// page number), a row of column titles and a footer on every page. The owner sets the list, the
// texts and the page-number format (two integer fields: page, page count), then calls DoPrint.
// A list without rows or columns prints nothing and shows no dialog.
#pragma once

#include "PrinterJob.h"
#include "afx/Dc.h"

#include <vector>

class CListCtrl;

class CListCtrlPrint : public CPrinterJob {
public:
    CListCtrlPrint() = default;
    ~CListCtrlPrint() override = default;

    CListCtrl* List = nullptr;
    CString HeaderText;
    CString FooterText;
    CString PageFormat;

    BOOL OnPreparePrinting(CPrintInfo* pInfo, BOOL bPrintPreview = FALSE) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override {}

    int GetRowsPerPage() const { return rowsPerPage_; }
    int GetPageCount() const;
    // The left edge of each column and the right edge of the last, in printer units from the
    // printable area's left edge (after OnBeginPrinting).
    const std::vector<int>& GetColumnPositions() const { return positions_; }

private:
    // The drawing rectangle less the margins, in device units.
    CRect PrintableArea(CDC* pDC, const CRect& draw) const;
    // Height of the header block for page; draws it unless measuring.
    int HeaderBlock(CDC* pDC, const CRect& area, int page, bool draw);
    int FooterHeight(CDC* pDC, const CRect& area);
    void DrawCell(CDC* pDC, const CRect& cell, const CString& text, int format);

    CRect margins_{10, 10, 10, 10};  // millimetres
    CFont printFont_;
    CFont headerFont_;
    CFont footerFont_;
    CSize printLine_;
    CSize headerLine_;
    CSize footerLine_;
    std::vector<int> positions_;
    std::vector<int> formats_;
    std::vector<CString> titles_;
    int rowsPerPage_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    CString headerFace_ = "Arial";
    CString footerFace_ = "Times New Roman";
    CString printFace_ = "Arial";
    int headerSize_ = 12;
    int footerSize_ = 6;
    int printSize_ = 8;
    int footerBand_ = 0;
};
