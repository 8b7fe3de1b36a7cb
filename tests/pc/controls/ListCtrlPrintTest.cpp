// List printing to PDF: pages, header and page numbers, column titles and rows (pdfinfo and
// pdftotext read the file back), the print-to-file dialog and the lists that print nothing.
#include "ControlsTestKit.h"
#include "ListCtrlPrint.h"
#include "ParameterImage.h"
#include "afx/CommonControls.h"
#include "dialogs/ModalDrivers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

using namespace controls_test;

namespace {

// Returns what the program wrote to standard output. The result is empty when it cannot be started
// or runs longer than a minute; the exit code is not looked at, so a failing tool shows up as
// missing text in the caller.
std::string Run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) return {};
    return p.readAllStandardOutput().toStdString();
}

// Finds "Pages:" in the output of pdfinfo and reads the number behind it; 6 is the length of that
// word, and stoi skips the blanks that follow. Gives -1 when the word is missing, as it is when
// there is no such file.
int PdfPages(const std::string& path)
{
    const std::string info = Run("pdfinfo", {QString::fromStdString(path)});
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The same number as first and last page limits the text to one page, and the final "-" sends it
// to standard output, where Run picks it up.
std::string PdfText(const std::string& path, int page)
{
    return Run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), QString::fromStdString(path), "-"});
}

class ListCtrlPrintTest : public ::testing::Test {
protected:
    ui::test::UiTestEnv env;
    // Built from env, so env has to be declared before it; members are destroyed in reverse order,
    // and env therefore outlives the windows.
    RecordingParent parent{env};
    CListCtrl list;
    QTemporaryDir folder;
    ui::ScopedModalDrivers drivers;
    int printDialogs = 0;
    std::vector<ui::FileDialogRequest> fileDialogs;
    // The answer to the file dialog. Empty means the dialog is cancelled.
    std::string chosenFile;

    ListCtrlPrintTest()
    {
        // A global, set for each test so that a value left by another one cannot change the texts.
        LanguageFlag = 0;
        EXPECT_TRUE(parent.Open());
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 400, 300), &parent, 102));
        // Accepts every print dialog with print-to-file on. The tests look for their PDF at
        // chosenFile and not at dialog.pdf, because the path comes from the file dialog that
        // follows.
        drivers->printDialog = [this](const ui::PrintDialogRequest&) {
            ++printDialogs;
            ui::PrintDialogAnswer a;
            a.ok = true;
            a.printToFile = true;
            a.outputFile = Path("dialog.pdf");
            return a;
        };
        drivers->fileDialog = [this](const ui::FileDialogRequest& r) {
            fileDialogs.push_back(r);
            if (chosenFile.empty()) return ui::FileDialogAnswer{};
            return ui::FileDialogAnswer{true, chosenFile};
        };
    }

    std::string Path(const char* name) const { return QDir(folder.path()).filePath(name).toStdString(); }

    // The number of widths sets the number of columns, three at most since there are three titles
    // and formats; an empty list gives rows without columns. Row i, counted from 0, reads "Row"
    // and i + 1 with the value i * 5, so the third row is Row003 with 10.
    void Fill(int rows, std::initializer_list<int> widths = {100, 50, 50})
    {
        list.DeleteAllItems();
        // Deleting the first column moves the others down, so index 0 is right each time, and the
        // call fails once none is left.
        while (list.DeleteColumn(0)) {
        }
        const char* titles[] = {"Parameter", "Value", "Unit"};
        const int formats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
        int c = 0;
        for (int w : widths) {
            list.InsertColumn(c, titles[c], formats[c], w);
            ++c;
        }
        for (int i = 0; i < rows; ++i) {
            list.InsertItem(i, FormatString("Row%03d", i + 1));
            list.SetItemText(i, 1, FormatString("%d", i * 5));
            list.SetItemText(i, 2, "dB");
        }
    }

    void Print(CListCtrlPrint& job)
    {
        job.List = &list;
        job.HeaderText = "Tessaro parameter report";
        job.FooterText = "Output channels";
        job.PageFormat = "Page %d of %d";
        job.DoPrint();
        env.pump();
    }
};

TEST_F(ListCtrlPrintTest, AListOfThreePagesPrintsToAPdf)
{
    // First learn how many rows a page takes on this printer, then print one row more than two pages.
    chosenFile = Path("probe.pdf");
    Fill(5);
    CListCtrlPrint probe;
    Print(probe);
    const int perPage = probe.GetRowsPerPage();
    // The probe's 5 rows must fit on one page, or its page count of 1 below would not hold.
    ASSERT_GT(perPage, 5);
    EXPECT_EQ(PdfPages(chosenFile), 1);

    chosenFile = Path("report.pdf");
    // With 40 rows a page this makes 81 rows: two full pages and a single row on the third.
    Fill(2 * perPage + 1);
    CListCtrlPrint job;
    Print(job);
    // One dialog for the probe and one for the report.
    EXPECT_EQ(printDialogs, 2);
    ASSERT_EQ(PdfPages(chosenFile), 3);
    const std::string first = PdfText(chosenFile, 1), last = PdfText(chosenFile, 3);
    EXPECT_NE(first.find("Tessaro parameter report"), std::string::npos) << first;
    EXPECT_NE(first.find("Page 1 of 3"), std::string::npos) << first;
    EXPECT_NE(first.find("Parameter"), std::string::npos);
    EXPECT_NE(first.find("Row001"), std::string::npos);
    EXPECT_NE(first.find("Output channels"), std::string::npos);
    EXPECT_NE(last.find("Page 3 of 3"), std::string::npos) << last;
    EXPECT_NE(last.find(FormatString("Row%03d", 2 * perPage + 1).GetString()), std::string::npos) << last;
    // The row before the last must have ended page two; finding it here would mean the page break
    // came a row early.
    EXPECT_EQ(last.find(FormatString("Row%03d", 2 * perPage).GetString()), std::string::npos);

    // Columns of 100, 50 and 50 share the printable width in that ratio.
    const std::vector<int>& at = job.GetColumnPositions();
    // Three columns have four positions: the left edge of each and the right end of the last.
    ASSERT_EQ(at.size(), 4u);
    // at[3] stands for the whole width, so positions such as 0, 400, 600 and 800 fit widths of
    // 100, 50 and 50.
    EXPECT_NEAR(at[1] - at[0], at[3] / 2, 1);
    EXPECT_NEAR(at[2] - at[1], at[3] / 4, 1);
}

TEST_F(ListCtrlPrintTest, PrintingToAFileAsksForThePathAndCancellingPrintsNothing)
{
    Fill(3);
    CListCtrlPrint job;
    Print(job);  // no file chosen: cancelled
    ASSERT_EQ(fileDialogs.size(), 1u);
    const ui::FileDialogRequest& r = fileDialogs[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.fileName, "Output.prn");
    EXPECT_EQ(r.defaultExt, "prn");
    EXPECT_EQ(r.title, "Print to File");
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].first, "Printer Files (*.prn)");
    EXPECT_TRUE(r.flags & OFN_OVERWRITEPROMPT);
    // Cancelling must leave no file at all, not even the dialog.pdf that the print dialog's answer
    // named.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ListCtrlPrintTest, AListWithoutRowsOrColumnsPrintsNothing)
{
    Fill(0);
    CListCtrlPrint empty;
    Print(empty);
    Fill(4, {});
    CListCtrlPrint noColumns;
    Print(noColumns);
    // List is not set here, so DoPrint has to cope without a list. It is called directly because
    // the Print helper would set one.
    CListCtrlPrint noList;
    noList.DoPrint();
    // All three jobs must give up before the first dialog opens.
    EXPECT_EQ(printDialogs, 0);
    EXPECT_TRUE(fileDialogs.empty());
}

TEST_F(ListCtrlPrintTest, ColumnsWithoutWidthShareThePageEvenly)
{
    chosenFile = Path("even.pdf");
    // Widths that add up to 0 give no ratio to share the page by, so each column gets a third.
    Fill(2, {0, 0, 0});
    CListCtrlPrint job;
    Print(job);
    const std::vector<int>& at = job.GetColumnPositions();
    ASSERT_EQ(at.size(), 4u);
    EXPECT_NEAR(at[1], at[3] / 3, 1);
    EXPECT_NEAR(at[2], 2 * at[3] / 3, 1);
    EXPECT_EQ(PdfPages(chosenFile), 1);
}

TEST_F(ListCtrlPrintTest, AFooterTallerThanThePageStillPrintsOneRowAPage)
{
    chosenFile = Path("tall.pdf");
    Fill(3);
    CListCtrlPrint job;
    // Filled in by hand, since the Print helper would replace the footer with its short one.
    job.List = &list;
    CString tall;
    for (int i = 0; i < 400; ++i) tall += "line\n";
    job.FooterText = tall;
    job.DoPrint();
    env.pump();
    // No height is left for rows, yet one is still placed on each page; with none the job could
    // not get through the list. Three rows therefore make three pages.
    EXPECT_EQ(job.GetRowsPerPage(), 1);
    EXPECT_EQ(PdfPages(chosenFile), 3);
}

}  // namespace
