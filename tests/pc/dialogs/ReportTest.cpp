// The parameter report opened by the real view (its hidden button 8803 by command) over a model
// the test sets up: the 172 rows against texts computed here, the workbook export read back by an
// independent reader (openpyxl), failed exports, and printing to a PDF read back with pdfinfo and
// pdftotext; screenshots in both languages.
#include "DataViewDlg.h"

#include "AppTestBase.h"
#include "WindowShot.h"

#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "ValueCodes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kReportButton = 8803;

std::string RunTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // Gives an empty string if the program cannot be started or does not finish within 60 seconds.
    // The exit code is not looked at, so a failing tool shows itself only through missing output
    // in the caller's checks.
    if (!p.waitForFinished(60000))
        return {};
    return p.readAllStandardOutput().toStdString();
}

// The workbook as openpyxl reads it: sheet names, the sheet's row count and every cell (null for empty).
QJsonObject ReadWorkbook(const std::string& path)
{
    // Run with -c, so sys.argv[1] is the workbook's path. The cells come from the first sheet
    // only, row by row.
    const char* script = R"(import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb[wb.sheetnames[0]]
cells = [[c.value for c in row] for row in ws.iter_rows()]
print(json.dumps({"sheets": wb.sheetnames, "rows": ws.max_row, "columns": ws.max_column, "cells": cells}))
)";
    const std::string out = RunTool("/usr/bin/python3", {"-c", script, QString::fromStdString(path)});
    // Output that is not valid JSON, including none at all, gives an empty object, which callers
    // can test for with isEmpty.
    return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
}

// The report's labels, from the table of rows: bands of five rows, then the crossovers and the
// channel values.
std::string EnglishLabel(int row)
{
    // These seventeen entries belong to rows 155 to 171, so row 163 is entry 8, POL, and row 164
    // is entry 9, Delay. The empty ones are separator rows.
    static const char* const tail[] = {"HPF_Type", "HPF_Freq", "HPF_Oct", "", "LPF_Type", "LPF_Freq",
                                       "LPF_Oct",  "",         "POL",     "Delay", "Gain", "Mute", "",
                                       "Threshold", "Attach",  "Release", ""};
    if (row >= 155)
        return tail[row - 155];
    // Row 72 gives band 72 / 5 + 1 = 15 and part 2, the frequency. The 31 bands take rows 0 to
    // 154, and part 4 is the blank row that ends each band.
    const int band = row / 5 + 1, part = row % 5;
    if (part == 4)
        return "";
    // Bands 15, 30 and 31 carry labels that differ from the rest, so row 72 reads "EQ15req" where
    // band 14 has "EQ14 Freq".
    const bool odd = band == 15 || band == 30 || band == 31;
    static const char* const usual[] = {" Type", " Gain", " Freq", " Q"};
    static const char* const own[] = {" Type", "Gain", "req", "Q"};
    return "EQ" + std::to_string(band) + (odd ? own : usual)[part];
}

// The format must take exactly one double; a result longer than 63 characters would be cut off.
std::string Text(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

class ReportTest : public testsupport::AppTestBase {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        // Each request is recorded before it is answered, so the tests can count and inspect the
        // dialogs. Answers are used up from the front, and once none is left the default answer
        // counts as a cancel.
        drivers->fileDialog = [this](const ui::FileDialogRequest& r) {
            fileRequests.push_back(r);
            if (answers.empty())
                return ui::FileDialogAnswer{};
            const std::string path = answers.front();
            answers.erase(answers.begin());
            return ui::FileDialogAnswer{true, path};
        };
        // The path is read from pdf when the dialog is asked for, not when this function is
        // installed, so assigning pdf further down is early enough.
        drivers->printDialog = [this](const ui::PrintDialogRequest&) {
            ui::PrintDialogAnswer a;
            a.ok = true;
            a.printToFile = true;
            a.outputFile = pdf;
            return a;
        };
        pdf = Path("report.pdf");
    }
    // The layout is a global, and the failed export test leaves it at 3; later tests count on 1.
    void TearDown() override { LayoutVariant = 1; }

    std::string Path(const std::string& name) const { return (fs::path(dir.path().toStdString()) / name).string(); }

    // A model with values the table must show: a low shelf on band 3 of output 1, Q of both kinds,
    // crossovers, polarity, gains, on and off, a limiter, and delays in listening position 2.
    void SetUpModel()
    {
        CKTV_Data* model = View()->Model();
        // Held for the whole setup, so the running application never sees a half-written model.
        CSingleLock lock(&ModelLock, TRUE);
        CKTV_OutData* out1 = model->GetOutput(0);
        out1->GetBand(0)->SetFreq(1000, FALSE);
        out1->GetBand(0)->SetGainCode(260);
        // highQ and lowQ must be set by the test before this call; otherwise both bands get index
        // 0.
        out1->GetBand(0)->SetBandwidthIndex(highQ);
        out1->GetBand(1)->SetBandwidthIndex(lowQ);
        // Kind 1 is the low shelf. It has a slope instead of a Q, and slope 1 is expected to read
        // 12dB/Oct in the table.
        out1->GetBand(2)->SetKind(1);
        out1->GetBand(2)->SetSlope(1, FALSE);
        CKTV_OutData* out2 = model->GetOutput(1);
        out2->GetHpf()->SetFamily(2, FALSE);
        out2->GetHpf()->SetFreq(80, FALSE);
        // Slope 3 is the one shown as 24dB/Oct; slope 8, given to output 3 below, is shown as OFF.
        out2->GetHpf()->SetSlope(3, FALSE);
        CKTV_OutData* out3 = model->GetOutput(2);
        out3->GetLpf()->SetFamily(1, FALSE);
        out3->GetLpf()->SetFreq(5000, FALSE);
        out3->GetLpf()->SetSlope(8, FALSE);
        model->GetOutput(3)->SetPolarity(1);
        model->GetOutput(3)->SetGain(100);
        model->GetOutput(4)->SetGain(0);
        model->GetOutput(4)->SetOutputOn(0);
        model->GetOutput(5)->SetOutputOn(1);
        model->GetOutput(5)->SetLimitThreshold(250);
        model->GetOutput(5)->SetLimitAttack(3);
        model->GetOutput(5)->SetLimitRelease(4);
        for (int position = 0; position < 4; ++position)
            for (int c = 0; c < 6; ++c) {
                // 48 steps make one millisecond: position 2, output 0 gets 48 * 3 * 1 = 144 steps,
                // shown as 3.000MS. The largest value, 48 * 4 * 6 = 1152, fits easily in 16 bits.
                const std::int16_t steps = static_cast<std::int16_t>(48 * (position + 1) * (c + 1));
                // Each position takes 12 bytes, two for each of six outputs, so position 2, output
                // 1 starts at byte 26. The block is a byte array, and memcpy writes the 16-bit
                // value without depending on alignment.
                std::memcpy(&PositionModeBlock[position * 12 + c * 2], &steps, sizeof steps);
            }
    }

    // Opens the report by sending the view its hidden button's command; each step runs inside the
    // report's modal loop with the report at hand; the report is closed by its Close button after.
    void RunReport(std::vector<std::function<void(CDataViewDlg&)>> steps)
    {
        // Queued before the command goes out, because the report is modal and SendMessage returns
        // only after it has closed.
        for (auto& step : steps)
            env.whenIdle([step] {
                if (CDataViewDlg* report = Report())
                    step(*report);
            });
        // Runs after all the steps and ends the modal loop with a real click. If the report is not
        // the active window, Report has already recorded the failure and nothing is clicked.
        env.whenIdle([this] {
            if (CDataViewDlg* report = Report())
                env.click(report->m_close.m_hWnd, {5, 5});
        });
        View()->SendMessage(WM_COMMAND, MAKEWPARAM(kReportButton, BN_CLICKED), 0);
        env.pump();
    }
    static CDataViewDlg* Report()
    {
        // FromHandlePermanent returns only objects already attached to a window and creates no
        // temporary wrapper, so the cast sees the real report object or null.
        auto* report = dynamic_cast<CDataViewDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        EXPECT_NE(report, nullptr) << "the report is not the active window";
        return report;
    }
    static void Press(CDataViewDlg& report, UINT id)
    {
        // Sends what a clicked button would send its parent. The call returns only when the
        // handler is done, including any file or message dialog it raises, so results can be
        // checked straight after.
        report.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(report.GetDlgItem(id)->m_hWnd));
    }
    static std::string Cell(CDataViewDlg& report, int row, int column)
    {
        return report.m_list.GetItemText(row, column).str();
    }

    // Bandwidth indexes for the first two bands, read by SetUpModel. The table test sets them
    // first and then replaces them with what the bands actually kept.
    int highQ = 0, lowQ = 0;
    std::string pdf;
    std::vector<std::string> answers;
    std::vector<ui::FileDialogRequest> fileRequests;
};

TEST_F(ReportTest, TheTableShowsTheModelInBothLanguages)
{
    // Bandwidth indexes whose Q lies above 10 and below it, as the band keeps them.
    highQ = 4;
    lowQ = 40;
    SetUpModel();
    // Read back because the expected texts must be computed from the index the band holds, not
    // from the one it was given.
    highQ = View()->Model()->GetOutput(0)->GetBand(0)->GetBandwidthIndex();
    lowQ = View()->Model()->GetOutput(0)->GetBand(1)->GetBandwidthIndex();
    // The number of decimals depends on which side of 10 the Q lies, so the test stops here if the
    // two indexes do not cover both cases.
    ASSERT_GT(QTable[highQ], 10);
    ASSERT_LT(QTable[lowQ], 10);
    PositionModeBlock[kPositionSelected] = 2;
    LanguageFlag = 0;
    RunReport({[&](CDataViewDlg& r) {
        CString title;
        r.GetWindowText(title);
        EXPECT_EQ(title.str(), "Report");
        // 31 bands of five rows make 155, and the seventeen rows of crossovers and channel values
        // bring it to 172.
        ASSERT_EQ(r.m_list.GetItemCount(), 172);
        ASSERT_EQ(r.m_list.GetHeaderCtrl()->GetItemCount(), 7);
        const char* titles[] = {"Args", "Front.Left", "Front.Right", "Rear.Left", "Rear.Right", "Center", "Sub"};
        for (int c = 0; c < 7; ++c) {
            // The header copies its text into this buffer, so both the pointer and the size must
            // be set before GetItem is called.
            char text[64] = {};
            HDITEM item{};
            item.mask = HDI_TEXT | HDI_WIDTH;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            r.m_list.GetHeaderCtrl()->GetItem(c, &item);
            EXPECT_STREQ(text, titles[c]);
            EXPECT_EQ(item.cxy, 100);
        }
        for (int row = 0; row < 172; ++row)
            EXPECT_EQ(Cell(r, row, 0), EnglishLabel(row)) << row;
        // Output 1: band 1 at 1000 Hz, +6.0 dB, a Q above 10 with two decimals; band 2 three decimals;
        // band 3 a low shelf showing its slope in row 14; band 4 still starts in row 16.
        EXPECT_EQ(Cell(r, 0, 1), "PEQ");
        EXPECT_EQ(Cell(r, 1, 1), "6.0dB");
        EXPECT_EQ(Cell(r, 2, 1), "1000Hz");
        EXPECT_EQ(Cell(r, 3, 1), Text("%0.2f", QTable[highQ]));
        EXPECT_EQ(Cell(r, 8, 1), Text("%0.3f", QTable[lowQ]));
        EXPECT_EQ(Cell(r, 10, 1), "Lo_Shf");
        // Band 3 starts at row 2 * 5 = 10, and its fourth row, 13, holds the Q for an ordinary
        // band; for a shelf the slope stands there.
        EXPECT_EQ(Cell(r, 13, 1), "12dB/Oct");
        EXPECT_EQ(Cell(r, 15, 1), "PEQ");
        // The blank separator rows must be empty in every output column: samples from the bands
        // (4, 9 and 154) and the four blanks among the last seventeen rows.
        for (int c = 1; c <= 6; ++c)
            for (int row : {4, 9, 154, 158, 162, 167, 171})
                EXPECT_EQ(Cell(r, row, c), "") << row << "," << c;
        // Crossovers of outputs 2 and 3.
        EXPECT_EQ(Cell(r, 155, 2), "Butter_W");
        // Column 0 holds the labels, so output index n is found in column n + 1; the high-pass of
        // GetOutput(1) is in column 2.
        EXPECT_EQ(Cell(r, 156, 2), "80Hz");
        EXPECT_EQ(Cell(r, 157, 2), "24dB/Oct");
        EXPECT_EQ(Cell(r, 159, 3), "Bessel");
        EXPECT_EQ(Cell(r, 160, 3), "5000Hz");
        EXPECT_EQ(Cell(r, 161, 3), "OFF");
        // Polarity, delay of listening position 2 (3 x (c + 1) ms), gain, on, limiter.
        EXPECT_EQ(Cell(r, 163, 4), "Pol-");
        EXPECT_EQ(Cell(r, 163, 1), "Pol+");
        // Position 2 holds 48 * 3 * (c + 1) steps, which at 48 steps to the millisecond runs from
        // 3.000MS in column 1 to 18.000MS in column 6.
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(Cell(r, 164, c + 1), Text("%0.3fMS", 3.0 * (c + 1)));
        // Gain 100 reads -10.0dB and gain 0 reads -60.0dB, so 0 is the bottom of the scale and not
        // unity.
        EXPECT_EQ(Cell(r, 165, 4), "-10.0dB");
        EXPECT_EQ(Cell(r, 165, 5), "-60.0dB");
        EXPECT_EQ(Cell(r, 166, 5), "OFF");
        EXPECT_EQ(Cell(r, 166, 6), "On");
        EXPECT_EQ(Cell(r, 168, 6), "-5.0dBu");
        EXPECT_EQ(Cell(r, 169, 6), "0.6ms");
        EXPECT_EQ(Cell(r, 170, 6), "Atk * 16");
        EXPECT_TRUE(SaveWindowShot(env, r.m_hWnd, "ParameterReport-en"));
    }});

    // Another listening position gives its own delays; Chinese texts throughout.
    PositionModeBlock[kPositionSelected] = 1;
    LanguageFlag = 1;
    RunReport({[&](CDataViewDlg& r) {
        CString title;
        r.GetWindowText(title);
        EXPECT_EQ(title.str(), "参数值显示");
        EXPECT_EQ(Cell(r, 0, 0), "均衡1类型");
        EXPECT_EQ(Cell(r, 13, 0), "均衡3Q值");
        // Row 72 again: in Chinese, band 15 is labelled like any other band, unlike its English
        // label.
        EXPECT_EQ(Cell(r, 72, 0), "均衡15频率");
        EXPECT_EQ(Cell(r, 163, 0), "相  位");
        EXPECT_EQ(Cell(r, 170, 0), "释放时间");
        EXPECT_EQ(Cell(r, 10, 1), "低架");
        EXPECT_EQ(Cell(r, 163, 4), "反相");
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(Cell(r, 164, c + 1), Text("%0.3f毫秒", 2.0 * (c + 1)));
        EXPECT_TRUE(SaveWindowShot(env, r.m_hWnd, "ParameterReport-zh"));
    }});
    // A position index beyond the four positions reads position 0.
    PositionModeBlock[kPositionSelected] = 200;
    LanguageFlag = 0;
    // Column 2 is output index 1. Position 0 gives 48 * 1 * 2 = 96 steps, or 2.000MS, whereas the
    // previously selected position 1 would give 4.000MS.
    RunReport({[&](CDataViewDlg& r) { EXPECT_EQ(Cell(r, 164, 2), "2.000MS"); }});
}

TEST_F(ReportTest, TheExportWritesTheWorkbookAnIndependentReaderSees)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        LanguageFlag = language;
        // The test creates neither the language folder nor MusicFile, so the export has to make
        // the folders on the way to the workbook.
        const std::string path = Path(language ? "zh/MusicFile/CHS.xlsx" : "en/MusicFile/CHS.xlsx");
        // Just one answer is supplied; a second request would be cancelled, and the count checked
        // below would no longer be 1.
        answers = {path};
        fileRequests.clear();
        std::vector<std::vector<std::string>> shown(172, std::vector<std::string>(7));
        RunReport({[&](CDataViewDlg& r) {
            // The texts are copied while the report is open, since its list is gone by the time
            // the workbook is read.
            for (int row = 0; row < 172; ++row)
                for (int c = 0; c < 7; ++c)
                    shown[row][c] = Cell(r, row, c);
            Press(r, CDataViewDlg::kExportId);
        }});
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(fileRequests.size(), 1u);
        const ui::FileDialogRequest& q = fileRequests[0];
        EXPECT_FALSE(q.open);
        EXPECT_EQ(q.title, language ? "导出" : "Load");
        ASSERT_EQ(q.filters.size(), 1u);
        EXPECT_EQ(q.filters[0].first, "Excel(*.xlsx)");
        EXPECT_EQ(q.filters[0].second, "*.xlsx");
        // The suggested name may come as a folder plus a file name or as one full path, and this
        // accepts either form.
        EXPECT_EQ(fs::path(q.initialDir.empty() ? q.fileName : q.initialDir + "/" + q.fileName).filename(), "CHS.xlsx");
        EXPECT_NE((q.initialDir + "/" + q.fileName).find("MusicFile"), std::string::npos);

        const QJsonObject book = ReadWorkbook(path);
        ASSERT_FALSE(book.isEmpty()) << "openpyxl could not read " << path;
        EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"CHS"}));
        // One heading row plus the 172 rows of the table.
        EXPECT_EQ(book["rows"].toInt(), 173);
        EXPECT_EQ(book["columns"].toInt(), 7);
        const QJsonArray cells = book["cells"].toArray();
        ASSERT_EQ(cells.size(), 173);
        const char* const zh[] = {"参数", "前左", "前右", "后左", "后右", "中置", "超低"};
        const char* const en[] = {"Args", "Front.Left", "Front.Right", "Rear.Left", "Rear.Right", "Center", "Sub"};
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(cells[0].toArray()[c].toString().toStdString(), (language ? zh : en)[c]);
        // Every cell is the table's text (an empty text reads as an empty cell).
        for (int row = 0; row < 172; ++row)
            for (int c = 0; c < 7; ++c) {
                // Sheet row 0 is the heading, hence row + 1. Q values look like plain numbers, so
                // requiring a string makes sure they were written as text; a null reads as "" and
                // matches an empty table cell.
                const QJsonValue v = cells[row + 1].toArray()[c];
                EXPECT_TRUE(v.isString() || v.isNull()) << row << "," << c;
                EXPECT_EQ(v.toString().toStdString(), shown[row][c]) << row << "," << c;
            }
        // Nothing else was left beside it.
        int files = 0;
        // Looks only at the workbook's own folder, so a temporary file left next to it would raise
        // the count to 2.
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
            files += entry.is_regular_file();
        EXPECT_EQ(files, 1);
    }
}

TEST_F(ReportTest, AnExistingWorkbookIsReplacedOnlyAfterTheQuestion)
{
    LanguageFlag = 0;
    const std::string path = Path("CHS.xlsx");
    {
        // The inner scope closes the file, so its contents are on disk before the export meets it.
        QFile old(QString::fromStdString(path));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file");
    }
    // No: the save dialog asks again and is cancelled; the old file stays.
    messageAnswer = IDNO;
    // The first request uses up this answer. After No, the save dialog is asked for again, finds
    // no answer left and is cancelled, which makes the two requests counted below.
    answers = {path};
    RunReport({[&](CDataViewDlg& r) { Press(r, CDataViewDlg::kExportId); }});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("CHS.xlsx"), std::string::npos) << messages[0]; // the overwrite question
    EXPECT_EQ(fileRequests.size(), 2u);
    // "an older file" is 13 characters long, so an unchanged size shows that the refused export
    // did not write to it.
    EXPECT_EQ(fs::file_size(path), 13u);

    messages.clear();
    messageAnswer = IDYES;
    answers = {path};
    RunReport({[&](CDataViewDlg& r) { Press(r, CDataViewDlg::kExportId); }});
    ASSERT_EQ(messages.size(), 1u);
    // The old contents were no workbook at all, so reading 173 rows proves that the file was
    // replaced.
    EXPECT_EQ(ReadWorkbook(path)["rows"].toInt(), 173);
}

TEST_F(ReportTest, AFailedExportSaysSoAndLeavesNoFile)
{
    LanguageFlag = 0;
    // A folder in the way of the workbook, a file in the way of its folder, and (for a user the
    // file system restricts) a read-only folder.
    fs::create_directories(Path("taken/CHS.xlsx/inside"));
    { QFile f(QString::fromStdString(Path("blocker"))); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    fs::create_directories(Path("readonly"));
    // The owner may still list and enter the folder, which the before and after comparison needs,
    // but cannot create anything in it.
    fs::permissions(Path("readonly"), fs::perms::owner_read | fs::perms::owner_exec);
    // path is the answer given to the save dialog, folder is the place compared before and after,
    // and applies says whether the obstacle works for the current user.
    struct Case {
        std::string path, folder;
        bool applies;
    };
    // The first target is a folder with something in it, so no file can take its place. Path("")
    // is the test's own folder, where the blocker file lies. Root ignores permission bits, so the
    // read-only case is skipped for it.
    const Case cases[] = {
        {Path("taken/CHS.xlsx"), Path("taken"), true},
        {Path("blocker/MusicFile/CHS.xlsx"), Path(""), true},
        {Path("readonly/CHS.xlsx"), Path("readonly"), ::geteuid() != 0},
    };
    for (const Case& c : cases) {
        if (!c.applies)
            continue;
        SCOPED_TRACE(c.path);
        messages.clear();
        messageAnswer = IDYES; // replace what is there
        std::set<std::string> before;
        for (const auto& e : fs::directory_iterator(c.folder))
            before.insert(e.path().filename().string());
        answers = {c.path};
        RunReport({[&](CDataViewDlg& r) { Press(r, CDataViewDlg::kExportId); }});
        ASSERT_FALSE(messages.empty());
        // The last message is checked, because a question about replacing the existing entry may
        // come before the failure.
        EXPECT_EQ(messages.back(), "Export failed!");
        std::set<std::string> after;
        for (const auto& e : fs::directory_iterator(c.folder))
            after.insert(e.path().filename().string());
        // The names must match exactly: neither a partial workbook nor a temporary file may
        // remain, and what stood in the way must still be there.
        EXPECT_EQ(after, before);
    }
    fs::permissions(Path("readonly"), fs::perms::owner_all);

    // Another layout exports nothing and asks nothing.
    LayoutVariant = 3;
    // Cleared so that the check below sees only requests made under the other layout.
    fileRequests.clear();
    RunReport({[&](CDataViewDlg& r) { Press(r, CDataViewDlg::kExportId); }});
    EXPECT_TRUE(fileRequests.empty());
}

TEST_F(ReportTest, PrintingGivesAPdfWithEveryRowAndConsistentPageNumbers)
{
    LanguageFlag = 0;
    answers = {pdf}; // the print-to-file dialog
    RunReport({[&](CDataViewDlg& r) { Press(r, CDataViewDlg::kPrintId); }});
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
    const auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // Skips the six characters of "Pages:"; stoi passes over the spaces that follow and stops
    // after the number.
    const int pages = std::stoi(info.substr(at + 6));
    // With a single page, the numbering and page break checks below would show very little.
    ASSERT_GE(pages, 2);

    // The -layout option keeps the columns apart with runs of spaces, which the cell pattern at
    // the end relies on; the final "-" sends the text to standard output.
    const QString text = QString::fromStdString(RunTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}));
    EXPECT_TRUE(text.contains("This is the report of the file"));
    EXPECT_TRUE(text.contains("Multiline!"));
    EXPECT_TRUE(text.contains("Just a huar for the footers"));
    EXPECT_TRUE(text.contains("Front.Left"));
    std::set<int> numbered;
    auto numbers = QRegularExpression("Page (\\d+) of (\\d+)").globalMatch(text);
    while (numbers.hasNext()) {
        const auto m = numbers.next();
        // Each page must state the same total, and it must agree with the count that pdfinfo
        // gives.
        EXPECT_EQ(m.captured(2).toInt(), pages);
        numbered.insert(m.captured(1).toInt());
    }
    // As many different numbers as pages, with lowest 1 and highest the page count, means none is
    // missing: for four pages the set can only be 1, 2, 3, 4.
    EXPECT_EQ(static_cast<int>(numbered.size()), pages);
    EXPECT_EQ(*numbered.begin(), 1);
    EXPECT_EQ(*numbered.rbegin(), pages);
    // Every row label stands in its own cell.
    for (int row = 0; row < 172; ++row) {
        const std::string label = EnglishLabel(row);
        if (label.empty())
            continue;
        // A label counts only between line ends or gaps of two or more spaces. Without that, the
        // channel label "Gain" would already be found inside "EQ1 Gain", where a single space
        // precedes it. Escaping keeps any special characters in a label literal.
        const QRegularExpression cell("(^|\\s{2,})" + QRegularExpression::escape(QString::fromStdString(label)) +
                                      "(\\s{2,}|$)", QRegularExpression::MultilineOption);
        EXPECT_TRUE(text.contains(cell)) << label;
    }
}

} // namespace
