// The parameter report: the output-channel parameters of the working data as a read-only table
// (one row per parameter, one column per channel for outputs 1 to 6), printed through the list
// printing or exported as an Excel workbook. The view opens it modally and hands it the model root
// and itself (for the delay texts in the current unit). The table is a snapshot taken at opening.
//
// The export writes an .xlsx workbook with one sheet "CHS": row 1 the seven column titles, then
// the 172 rows, every cell as text. It is written under a temporary name beside the chosen file
// and renamed over it only when complete, so a failed export leaves no partial file behind.
#pragma once

#include "afx/CommonControls.h"
#include "afx/Controls.h"
#include "afx/Dialog.h"

#include <string>
#include <vector>

class CKTV_Data;
class CTarselView;

class CDataViewDlg : public CDialog {
public:
    enum { IDD = 102 };
    static constexpr UINT kPrintId = 1366;
    static constexpr UINT kListId = 1367;
    static constexpr UINT kCloseId = 1368;
    static constexpr UINT kExportId = 1369;
    static constexpr int kRows = 172;
    static constexpr int kColumns = 7;      // the labels, then outputs 1 to 6
    static constexpr int kColumnWidth = 100;
    static constexpr const char* kSheetName = "CHS";

    explicit CDataViewDlg(CWnd* pParent = nullptr);
    ~CDataViewDlg() override;

    void SetModel(CKTV_Data* model) { m_model = model; }
    void SetView(CTarselView* view) { m_view = view; }

    // The label of a row (0..171) and the title of a column (0..6) in the current language.
    static CString RowLabel(int row);
    static CString ColumnTitle(int column);
    // The value text of output channel (0..5) in row (0..171); empty for the spacer rows.
    CString ValueText(int channel, int row) const;

    // Writes the list (titles and every row, all as text) as a workbook with one sheet named
    // sheet, through a temporary file renamed over path. False when it could not be written; no
    // file is left behind then.
    static bool WriteWorkbook(CListCtrl& list, const std::string& path, const char* sheet);

    CListCtrl m_list;
    CButton m_print, m_close, m_export;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPrintReport();
    afx_msg void OnCloseButton();
    afx_msg void OnExportExcel();
    DECLARE_MESSAGE_MAP()

private:
    void FillReport();
    // The save dialog's answer (empty when cancelled); the folders on the path are created.
    std::string ChooseExportFile();
    static bool EnsureFolders(const std::string& path);
    void ExportToExcel(CListCtrl& list, const char* sheet);

    CKTV_Data* m_model = nullptr;
    CTarselView* m_view = nullptr;
};
