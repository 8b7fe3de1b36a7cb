/*
 * Builds a text report of six output channels in a list control and lets the user print it or
 * export it as an Excel workbook. FillReport asks ColumnTitle, RowLabel and ValueText for the
 * texts once, when the dialog opens; printing and export then work from the list and do not go
 * back to the model. Row numbers carry the meaning: 31 equalizer bands of five rows come first,
 * then the fixed rows for crossover and output settings. RowLabel and ValueText have to divide the
 * rows in the same way. The model and view have to be set before the dialog runs.
 */
#include "DataViewDlg.h"

#include "ListCtrlPrint.h"
#include "TarselView.h"

#include "FileSystem.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Lock.h"
#include "ParameterImage.h"

#include "afx/CommonDialogs.h"
#include "afx/DDX.h"
#include "dialogs/MessageBox.h"

#include <xlsxwriter.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kBands = 31;
// Type, gain, frequency, Q and an empty spacer row.
constexpr int kBandRows = 5;
constexpr int kCrossoverRow = kBands * kBandRows; // row 156 of the table, index 155
constexpr int kChannelsShown = 6;

const char* Text(const char* chinese, const char* english) { return LanguageFlag == 1 ? chinese : english; }

const char* const kTitlesChinese[CDataViewDlg::kColumns] = {"参数", "前左", "前右", "后左", "后右", "中置", "超低"};
const char* const kTitlesEnglish[CDataViewDlg::kColumns] = {"Args",       "Front.Left", "Front.Right", "Rear.Left",
                                                            "Rear.Right", "Center",     "Sub"};

// Rows 156 to 172, Chinese and English; empty ones are spacers.
struct FixedRow {
    const char* chinese;
    const char* english;
};
// The order is tied to the case numbers in ValueText: entry 9 is the delay and is filled by case
// 9, and the spacers at 3, 7, 12 and 16 have no case. Moving an entry means moving its case too.
const FixedRow kFixedRows[CDataViewDlg::kRows - kCrossoverRow] = {
    {"低切类型", "HPF_Type"}, {"低切频率", "HPF_Freq"}, {"低切斜率", "HPF_Oct"}, {"", ""},
    {"高切类型", "LPF_Type"}, {"高切频率", "LPF_Freq"}, {"高切斜率", "LPF_Oct"}, {"", ""},
    {"相  位", "POL"},       {"延  时", "Delay"},     {"增益", "Gain"},        {"静  音", "Mute"}, {"", ""},
    {"限幅电平", "Threshold"}, {"响应时间", "Attach"}, {"释放时间", "Release"}, {"", ""},
};

// The delay of channel c in the selected listening position. A position index from the device
// beyond the four positions reads position 0, never past the block.
int PositionDelay(int channel)
{
    // Takes no lock itself; ValueText calls it with ModelLock held.
    int position = PositionModeBlock[kPositionSelected];
    if (position < 0 || position > 3)
        position = 0;
    std::int16_t steps = 0;
    // The block is raw bytes, so the 16-bit value is copied out and not read through a cast
    // pointer, which could be misaligned. Position 2, channel 3 starts at 2 * kPositionModeBytes +
    // 6.
    std::memcpy(&steps, &PositionModeBlock[position * kPositionModeBytes + channel * 2], sizeof steps);
    return steps;
}

} // namespace

BEGIN_MESSAGE_MAP(CDataViewDlg, CDialog)
    ON_BN_CLICKED(CDataViewDlg::kPrintId, &CDataViewDlg::OnPrintReport)
    ON_BN_CLICKED(CDataViewDlg::kCloseId, &CDataViewDlg::OnCloseButton)
    ON_BN_CLICKED(CDataViewDlg::kExportId, &CDataViewDlg::OnExportExcel)
END_MESSAGE_MAP()

CDataViewDlg::CDataViewDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CDataViewDlg::~CDataViewDlg() = default;

void CDataViewDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
    DDX_Control(pDX, kPrintId, m_print);
    DDX_Control(pDX, kCloseId, m_close);
    DDX_Control(pDX, kExportId, m_export);
}

BOOL CDataViewDlg::OnInitDialog()
{
    // Attaches the list and buttons through DoDataExchange, so it has to come before they are
    // used.
    CDialog::OnInitDialog();
    SetWindowText(Text("参数值显示", "Report"));
    m_print.SetWindowText(Text("打印", "Print"));
    m_export.SetWindowText(Text("导出Excel", "Export Excel"));
    m_close.SetWindowText(Text("关闭", "Close"));

    // The new bits are added to the present style, which keeps those already set.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.SetBkColor(RGB(247, 247, 255));
    m_list.SetTextBkColor(RGB(247, 247, 255));
    m_list.SetTextColor(RGB(0, 0, 255));
    FillReport();
    return TRUE;
}

// Column 0 holds the row labels, so channel c has its title and values in column c + 1.
CString CDataViewDlg::ColumnTitle(int column)
{
    if (column < 0 || column >= kColumns)
        return "";
    return LanguageFlag == 1 ? kTitlesChinese[column] : kTitlesEnglish[column];
}

CString CDataViewDlg::RowLabel(int row)
{
    if (row < 0 || row >= kRows)
        return "";
    if (row >= kCrossoverRow) {
        const FixedRow& fixed = kFixedRows[row - kCrossoverRow];
        return LanguageFlag == 1 ? fixed.chinese : fixed.english;
    }
    // Row 77 gives band 77 / 5 + 1 = 16 and part 77 % 5 = 2, so its English label is "EQ16 Freq".
    const int band = row / kBandRows + 1;
    const int part = row % kBandRows;
    if (part == 4)
        return "";
    CString label;
    if (LanguageFlag == 1) {
        static const char* const parts[] = {"类型", "增益", "频率", "Q值"};
        label.Format("均衡%d%s", band, parts[part]);
    } else if (band == 15 || band == 30 || band == 31) {
        // These three bands carry their own labels.
        static const char* const parts[] = {" Type", "Gain", "req", "Q"};
        label.Format("EQ%d%s", band, parts[part]);
    } else {
        static const char* const parts[] = {" Type", " Gain", " Freq", " Q"};
        label.Format("EQ%d%s", band, parts[part]);
    }
    return label;
}

CString CDataViewDlg::ValueText(int channel, int row) const
{
    // A missing model or output, or a channel or row out of range, gives an empty cell and no
    // error.
    CKTV_OutData* out = m_model && channel >= 0 && channel < kChannelsShown ? m_model->GetOutput(channel) : nullptr;
    if (!out || row < 0 || row >= kRows)
        return "";
    // Held until the text is finished, so a value cannot change while it is being formatted. It is
    // taken per cell, which leaves the model free between cells.
    CSingleLock lock(&ModelLock, TRUE);
    if (row < kCrossoverRow) {
        CFilter* band = out->GetBand(row / kBandRows);
        if (!band)
            return "";
        switch (row % kBandRows) {
        case 0: return band->FormatKind();
        case 1: return band->FormatGain();
        case 2: return band->FormatFreq();
        // Kinds 1 and 2 show their shelf slope in the Q row; the other kinds show Q.
        case 3: return band->GetKind() == 1 || band->GetKind() == 2 ? band->FormatShelfSlope() : band->FormatQ();
        default: return "";
        }
    }
    CFilter* hpf = out->GetHpf();
    CFilter* lpf = out->GetLpf();
    // Row 160 becomes 160 - 155 = 5, the low-pass frequency. Spacer rows end in the default
    // branch.
    switch (row - kCrossoverRow) {
    case 0: return hpf ? hpf->FormatFamily() : "";
    case 1: return hpf ? hpf->FormatFreq() : "";
    case 2: return hpf ? hpf->FormatSlope() : "";
    case 4: return lpf ? lpf->FormatFamily() : "";
    case 5: return lpf ? lpf->FormatFreq() : "";
    case 6: return lpf ? lpf->FormatSlope() : "";
    case 8: return out->FormatPolarity();
    // The delay belongs to the listening position and not to the output; the view turns its raw
    // steps into text.
    case 9: return m_view ? CString(m_view->FormatDelay(PositionDelay(channel))) : CString();
    case 10: return out->FormatGain();
    case 11: return out->FormatOutputOn();
    case 13: return out->FormatLimitThreshold();
    case 14: return out->FormatLimitAttack();
    case 15: return out->FormatLimitRelease();
    default: return "";
    }
}

// Columns come first, then the rows with their labels in column 0, then the values, because
// SetItemText can fill just those rows that already exist.
void CDataViewDlg::FillReport()
{
    for (int column = 0; column < kColumns; ++column)
        m_list.InsertColumn(column, ColumnTitle(column), LVCFMT_CENTER, kColumnWidth);
    for (int row = 0; row < kRows; ++row)
        m_list.InsertItem(row, RowLabel(row));
    for (int channel = 0; channel < kChannelsShown; ++channel)
        for (int row = 0; row < kRows; ++row)
            m_list.SetItemText(row, channel + 1, ValueText(channel, row));
}

void CDataViewDlg::OnCloseButton() { EndDialog(IDOK); }

void CDataViewDlg::OnPrintReport()
{
    CListCtrlPrint job;
    // The job points at the live list, so it prints the texts FillReport put there.
    job.List = &m_list;
    job.HeaderText = "This is the report of the file\r\nMultiline!\r\n";
    job.FooterText = "Just a huar for the footers\r\neventually multiline too ..";
    job.PageFormat = "Page %d of %d";
    job.DoPrint();
}

void CDataViewDlg::OnExportExcel()
{
    // With any other layout value the click does nothing.
    if (LayoutVariant == 1 || LayoutVariant == 2)
        ExportToExcel(m_list, kSheetName);
}

std::string CDataViewDlg::ChooseExportFile()
{
    // Without a view the suggested path starts at the current folder.
    const std::string base = m_view ? m_view->BaseFolder : std::string(".");
    const std::string initial = base + "/MusicFile/CHS.xlsx";
    // The program's working folder stays where it is: other commands build their paths on it.
    CFileDialog dialog(FALSE, "xlsx", initial.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                       "Excel(*.xlsx)|*.xlsx||", this);
    const char* title = Text("导出", "Load");
    // The structure keeps the bare pointer, so the text has to outlive DoModal; Text returns
    // string literals, which do.
    dialog.m_ofn.lpstrTitle = title;
    // Cancelling gives an empty path, which ExportToExcel takes as a quiet end without a message.
    if (dialog.DoModal() != IDOK)
        return {};
    return static_cast<const char*>(dialog.GetPathName());
}

bool CDataViewDlg::EnsureFolders(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (folder.empty())
        return true;
    std::error_code error;
    // The error_code form does not throw on a file system error. Its result is not used, because
    // it is also false when the folder already exists; the test below decides.
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

void CDataViewDlg::ExportToExcel(CListCtrl& list, const char* sheet)
{
    // An empty list ends the export before the user is asked for a file.
    if (list.GetItemCount() == 0)
        return;
    const std::string path = ChooseExportFile();
    if (path.empty())
        return;
    // The workbook is attempted only when the folder is there; a failure of either step gives the
    // same message.
    if (!EnsureFolders(path) || !WriteWorkbook(list, path, sheet))
        AfxMessageBox(Text("导出失败!", "Export failed!"));
}

bool CDataViewDlg::WriteWorkbook(CListCtrl& list, const std::string& path, const char* sheet)
{
    CHeaderCtrl* header = list.GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 0;
    const int rows = list.GetItemCount();
    // Also covers a missing header control; past this point columns - 1 is a valid column index.
    if (columns <= 0)
        return false;

    // The workbook is made whole first; only then does the user's file change.
    return ReplaceFileWith(path.c_str(), [&](const char* temporary) {
        // Each step runs only if the workbook was created; a null page or format leaves written
        // false, and the filling is skipped.
        lxw_workbook* book = workbook_new(temporary);
        lxw_worksheet* page = book ? workbook_add_worksheet(book, sheet) : nullptr;
        lxw_format* text = book ? workbook_add_format(book) : nullptr;
        bool written = page && text;
        if (written) {
            // "@" is Excel's text format, so cells that look like numbers stay text as shown in
            // the list.
            format_set_num_format(text, "@");
            worksheet_set_column(page, 0, static_cast<lxw_col_t>(columns - 1), 14, nullptr);
            for (int c = 0; c < columns && written; ++c) {
                char title[128] = {};
                HDITEM item{};
                item.mask = HDI_TEXT;
                item.pszText = title;
                // The size includes the ending zero, so a title is cut after 127 bytes.
                item.cchTextMax = sizeof title;
                header->GetItem(c, &item);
                written = worksheet_write_string(page, 0, static_cast<lxw_col_t>(c), title, text) == LXW_NO_ERROR;
            }
            // An empty cell is written as a blank in the text format, so every row exists in the sheet.
            for (int r = 0; r < rows && written; ++r)
                for (int c = 0; c < columns && written; ++c) {
                    const CString value = list.GetItemText(r, c);
                    // Sheet row 0 holds the titles, so list row r goes to sheet row r + 1. The
                    // first failed write clears written, which stops both loops.
                    written = worksheet_write_string(page, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c),
                                                     value.GetString(), text) == LXW_NO_ERROR;
                }
        }
        // Closing writes the file (and frees the workbook whatever happened before).
        if (book)
            written = workbook_close(book) == LXW_NO_ERROR && written;
        // True only if the cells were written and the close succeeded; workbook_close stands left
        // of the && so that it runs after a failed write as well.
        return written;
    });
}
