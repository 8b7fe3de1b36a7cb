/*
 * Turns a list control into printed pages in three steps that must run in order. OnPreparePrinting
 * reads the row count and the column titles, widths and alignments; OnBeginPrinting makes the
 * fonts, scales the columns to the paper and works out the rows per page; OnPrint then draws one
 * page from these values. The cell texts are not copied, so the list must stay alive and keep its
 * rows until the last page is drawn.
 */
#include "ListCtrlPrint.h"

#include "afx/CommonControls.h"
#include "afx/View.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kTitleChars = 128;

// A point size as a font height on the printer, which has its own resolution.
BOOL CreatePrinterFont(CFont& font, CDC* pDC, const CString& face, int points)
{
    LOGFONT lf;
    // Tenths of a point over 720 tenths to the inch: 8 points at 600 dpi give -67. The negative
    // sign asks for character height rather than cell height.
    lf.lfHeight = -MulDiv(points * 10, pDC->GetDeviceCaps(LOGPIXELSY), 720);
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    // Frees the font of an earlier print job, as the font members are used again.
    font.DeleteObject();
    return font.CreateFontIndirect(&lf);
}

// The page number text: each %d (flags and width allowed) takes the next of page and page count,
// "%%" is a percent sign; anything else stays as written, so no format can read what is not there.
CString PageNumberText(const CString& format, int page, int pages)
{
    const std::string in = format.GetString();
    const int values[2] = {page, pages};
    // Counts the values used up: "Page %d of %d" with 2 and 5 becomes "Page 2 of 5", and a third
    // %d would stay as text.
    int used = 0;
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        std::size_t j = i + 1;
        while (j < in.size() && (std::strchr("-+ 0#", in[j]) || std::isdigit(static_cast<unsigned char>(in[j])))) ++j;
        // Only two adjacent percent signs count; with flags or digits between them the first is
        // copied as it stands.
        if (j < in.size() && in[j] == '%' && j == i + 1) {
            out += '%';
            i = j;
        } else if (j < in.size() && (in[j] == 'd' || in[j] == 'i' || in[j] == 'u') && used < 2) {
            char piece[32];
            // The conversion is rebuilt with 'd' because both values are int, so "%03u" with 7
            // gives "007". A specification of 12 characters or more falls back to plain %d, and
            // snprintf cuts the result to the buffer.
            const std::string spec = in.substr(i, j - i) + 'd';
            std::snprintf(piece, sizeof piece, spec.size() < 12 ? spec.c_str() : "%d", values[used++]);
            out += piece;
            i = j;
        } else {
            // Copies just the percent sign; the characters after it go through the loop in their
            // turn.
            out += in[i];
        }
    }
    return CString(out.c_str());
}

UINT Alignment(int format)
{
    if (format & HDF_CENTER) return DT_CENTER;
    if (format & HDF_RIGHT) return DT_RIGHT;
    return DT_LEFT;
}

}  // namespace

int CListCtrlPrint::GetPageCount() const
{
    // Rounds up, so 45 rows at 20 a page make 3 pages. The count is final only once
    // OnBeginPrinting has set rowsPerPage_.
    return std::max(1, (rows_ + rowsPerPage_ - 1) / std::max(1, rowsPerPage_));
}

BOOL CListCtrlPrint::OnPreparePrinting(CPrintInfo* pInfo, BOOL bPrintPreview)
{
    pInfo->SetMinPage(1);
    // These checks come before the base class call, so an empty list ends the job early.
    if (!List || !List->m_hWnd) return FALSE;
    rows_ = List->GetItemCount();
    CHeaderCtrl* header = List->GetHeaderCtrl();
    columns_ = header ? header->GetItemCount() : 0;
    if (rows_ <= 0 || columns_ <= 0) return FALSE;
    // One entry more than there are columns: entry 0 stays 0, and entry i + 1 holds the width of
    // column i until OnBeginPrinting turns the widths into edges.
    positions_.assign(static_cast<std::size_t>(columns_) + 1, 0);
    formats_.assign(static_cast<std::size_t>(columns_), 0);
    titles_.assign(static_cast<std::size_t>(columns_), CString());
    for (int i = 0; i < columns_; ++i) {
        // Zeroed and one longer than the limit given to the header, so the title is always
        // terminated.
        char text[kTitleChars + 1] = {};
        HDITEM item;
        item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = kTitleChars;
        header->GetItem(i, &item);
        positions_[static_cast<std::size_t>(i) + 1] = std::max(0, item.cxy);
        formats_[static_cast<std::size_t>(i)] = item.fmt;
        titles_[static_cast<std::size_t>(i)] = text;
    }
    return CPrinterJob::OnPreparePrinting(pInfo, bPrintPreview);
}

CRect CListCtrlPrint::PrintableArea(CDC* pDC, const CRect& draw) const
{
    // Millimetres through hundredths of a millimetre to the printer's own units.
    const int dpiX = pDC->GetDeviceCaps(LOGPIXELSX), dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    CRect r = draw;
    // 10 mm at 600 dpi is 1000 * 600 / 2540, rounded to 236 units.
    r.left += MulDiv(margins_.left * 100, dpiX, 2540);
    r.top += MulDiv(margins_.top * 100, dpiY, 2540);
    r.right -= MulDiv(margins_.right * 100, dpiX, 2540);
    r.bottom -= MulDiv(margins_.bottom * 100, dpiY, 2540);
    return r;
}

// The page number is measured first and set at the right; the header text wraps in what is left of
// the width. In an area 4000 wide, a number 300 wide leaves 3700. The block is as high as the
// taller of the two. Measuring and drawing share this code, so the space reserved follows the same
// layout as the space used.
int CListCtrlPrint::HeaderBlock(CDC* pDC, const CRect& area, int page, bool draw)
{
    CFont* old = pDC->SelectObject(&headerFont_);
    int height = 0;
    int numberLeft = area.right;
    if (!PageFormat.IsEmpty()) {
        const CString number = PageNumberText(PageFormat, page, GetPageCount());
        CRect measure(area.left, area.top, area.right, area.bottom);
        pDC->DrawText(number, &measure, DT_CALCRECT | DT_WORDBREAK | DT_RIGHT);
        const int width = measure.Width();
        CRect place(area.right - width, area.top, area.right, area.top + measure.Height());
        numberLeft = place.left;
        height = measure.Height();
        if (draw) pDC->DrawText(number, &place, DT_WORDBREAK | DT_RIGHT);
    }
    if (!HeaderText.IsEmpty()) {
        // Keeps the rectangle from turning inside out when the number is wider than the area.
        CRect text(area.left, area.top, std::max(area.left, numberLeft), area.bottom);
        CRect measure = text;
        pDC->DrawText(HeaderText, &measure, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
        height = std::max(height, static_cast<int>(measure.Height()));
        if (draw) pDC->DrawText(HeaderText, &text, DT_WORDBREAK | DT_LEFT);
    }
    pDC->SelectObject(old);
    return height;
}

int CListCtrlPrint::FooterHeight(CDC* pDC, const CRect& area)
{
    CFont* old = pDC->SelectObject(&footerFont_);
    CRect measure = area;
    const int height = FooterText.IsEmpty() ? 0 : pDC->DrawText(FooterText, &measure, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
    pDC->SelectObject(old);
    // The 2 units are added even when there is no footer text.
    return height + 2;
}

void CListCtrlPrint::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CreatePrinterFont(printFont_, pDC, printFace_, printSize_);
    CreatePrinterFont(headerFont_, pDC, headerFace_, headerSize_);
    CreatePrinterFont(footerFont_, pDC, footerFace_, footerSize_);
    const auto measureX = [&](CFont& font) {
        CFont* old = pDC->SelectObject(&font);
        const CSize size = pDC->GetTextExtent(CString("X"));
        pDC->SelectObject(old);
        return size;
    };
    printLine_ = measureX(printFont_);
    headerLine_ = measureX(headerFont_);
    footerLine_ = measureX(footerFont_);
    // Leaves room for the ruled lines around the text.
    printLine_.cy += 4;
    headerLine_.cy += 4;

    // Widths 100, 50 and 150 become the edges 0, 100, 150 and 300; on a page 6000 wide the factor
    // 20 then makes them 0, 2000, 3000 and 6000. This works in place, so each run needs fresh
    // widths from OnPreparePrinting.
    for (int i = 1; i <= columns_; ++i) positions_[i] += positions_[i - 1];
    CRect r = PrintableArea(pDC, pInfo->m_rectDraw);
    const int total = columns_ > 0 ? positions_[columns_] : 0;
    if (total > 0) {
        const double factor = static_cast<double>(r.Width()) / total;
        for (int& p : positions_) p = static_cast<int>(p * factor);
    } else {
        // Columns without width share the page evenly.
        for (int i = 0; i <= columns_; ++i) positions_[i] = columns_ > 0 ? r.Width() * i / columns_ : 0;
    }

    // The title row, the header block and the footer are taken off before the rows are counted.
    r.top += printLine_.cy;
    r.top += HeaderBlock(pDC, r, 1, false);
    footerBand_ = FooterHeight(pDC, r);
    r.bottom -= footerBand_;
    // A header or footer taller than the page still leaves one row a page.
    rowsPerPage_ = std::max(1, r.Height() / (printLine_.cy + 1) - 1);
    pInfo->SetMaxPage(static_cast<UINT>(GetPageCount()));
}

void CListCtrlPrint::DrawCell(CDC* pDC, const CRect& cell, const CString& text, int format)
{
    CRect inner = cell;
    // Keeps the text off the vertical rules.
    inner.DeflateRect(2, 0);
    pDC->DrawText(text, &inner, Alignment(format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CListCtrlPrint::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CRect r = PrintableArea(pDC, pInfo->m_rectDraw);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const int page = static_cast<int>(pInfo->m_nCurPage);

    // The table starts directly below the header, whose height is worked out again for this page's
    // number.
    r.top += HeaderBlock(pDC, r, page, true);

    CFont* oldFont = pDC->SelectObject(&printFont_);
    const int line = printLine_.cy;
    const int tableRight = r.left + positions_[columns_];
    pDC->Rectangle(r.left, r.top, tableRight, r.top + line);
    for (int j = 0; j < columns_; ++j) {
        const CRect cell(r.left + positions_[j], r.top, r.left + positions_[j + 1], r.top + line);
        pDC->Rectangle(&cell);
        DrawCell(pDC, cell, titles_[j], formats_[j]);
        pDC->MoveTo(cell.left, cell.bottom);
        pDC->LineTo(cell.left, cell.top);
        pDC->LineTo(cell.right, cell.top);
    }
    r.top += line;

    int y = r.top;
    // Page 3 at 20 rows a page starts at row 40, counted from 0.
    const int first = (page - 1) * rowsPerPage_;
    for (int row = first; row < first + rowsPerPage_; ++row, y += line + 1) {
        for (int j = 0; j < columns_; ++j) {
            const CRect cell(r.left + positions_[j], y, r.left + positions_[j + 1], y + line);
            // Past the last row only the rules are drawn, so the last page shows a full grid too.
            if (row < rows_) DrawCell(pDC, cell, List->GetItemText(row, j), formats_[j]);
            pDC->MoveTo(cell.left, cell.bottom);
            pDC->LineTo(cell.left, cell.top);
            pDC->LineTo(cell.right, cell.top);
        }
        // Cells draw just their left and top edges, so the table's right edge is added row by row.
        pDC->MoveTo(tableRight, y);
        pDC->LineTo(tableRight, y + line);
    }
    // y is already one row further, so y - 1 is the bottom of the last row. LineTo leaves out its
    // end point, hence the + 1.
    pDC->MoveTo(r.left, y - 1);
    pDC->LineTo(tableRight + 1, y - 1);
    pDC->SelectObject(oldFont);

    oldFont = pDC->SelectObject(&footerFont_);
    // rowsPerPage_ was counted without this band, which keeps it free of rows.
    CRect footer(r.left, r.bottom - footerBand_, r.right, r.bottom);
    if (!FooterText.IsEmpty()) pDC->DrawText(FooterText, &footer, DT_WORDBREAK | DT_LEFT | DT_NOPREFIX);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
}
