// The file and print dialogs, the printer context and the shell's open, answered by test drivers;
// and the Qt windows behind the message box, popup menus and file dialogs, answered by hand, so
// that the real paths are known to come back.
#include "afx/CommonDialogs.h"
#include "afx/Menu.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ModalDrivers.h"
#include "dialogs/Shell.h"
#include "gdi/Gdi.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using ui::test::SpyWindow;
using ui::test::UiTestEnv;

namespace {

// Most tests answer the dialogs through driver functions, which receive the request as data and
// return the user's choice. The tests for the real Qt windows put an empty set of drivers over
// these for their own scope.
class CommonDialogsTest : public ::testing::Test {
protected:
    UiTestEnv env;
    ui::ScopedModalDrivers drivers;
    QTemporaryDir dir;
    SpyWindow owner{nullptr, {50, 50, 450, 350}, WS_OVERLAPPEDWINDOW | WS_VISIBLE};
    std::vector<std::string> boxes;
    // Read when a box is asked for, not when the driver is installed, so a test can change it at
    // any time before the call.
    int boxAnswer = IDYES;

    void SetUp() override
    {
        // The tests need a real folder, which QTemporaryDir removes again with its contents.
        ASSERT_TRUE(dir.isValid());
        env.pump();
        // Some tests compare message texts and button labels, so the language is fixed here;
        // TearDown puts Chinese back for whatever runs next.
        ui::SetUiLanguage(res::Language::English);
        drivers->messageBox = [this](const ui::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return boxAnswer;
        };
    }
    void TearDown() override { ui::SetUiLanguage(res::Language::Chinese); }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Creates an empty file, enough for the existence checks. A failing ASSERT here leaves only
    // this helper, not the calling test.
    void touch(const char* name) const
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

// Plays the overwrite question through: "taken" becomes taken.prn, which exists; the answer is No,
// so the dialog is shown again; the same name comes back and Yes lets it through.
TEST_F(CommonDialogsTest, SaveDialogAddsTheDefaultExtensionAndAsksBeforeReplacing)
{
    touch("taken.prn");
    std::vector<ui::FileDialogRequest> requests;
    std::vector<std::string> answers = {"taken", "taken", "fresh.txt"};
    drivers->fileDialog = [&](const ui::FileDialogRequest& r) {
        requests.push_back(r);
        EXPECT_FALSE(IsWindowEnabled(owner.hwnd())) << "the owner waits disabled";
        // The request is stored first, so its count minus one is the index of its answer. `at`
        // throws if the dialog asks more often than there are answers.
        return ui::FileDialogAnswer{true, answers.at(requests.size() - 1)};
    };
    // The first argument FALSE makes this a save dialog. The filter string alternates description
    // and pattern, parted by bars, with a double bar at the end.
    CFileDialog dlg(FALSE, "prn", "Output.prn", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                    "Printer Files (*.prn)|*.prn|All Files (*.*)|*.*||", CWnd::FromHandle(owner));
    // The dialog structure keeps only a pointer to this text, so the string must outlive both
    // dialogs that use it.
    const std::string initial = dir.path().toStdString();
    dlg.m_ofn.lpstrInitialDir = initial.c_str();
    dlg.m_ofn.lpstrTitle = "Print to File";
    boxAnswer = IDNO; // the first "taken" is not replaced; the dialog asks again
    // Replaces the fixture's driver with one that gives the preset answer once and Yes from then
    // on; with a constant No the dialog would keep asking.
    drivers->messageBox = [&](const ui::MessageBoxRequest& r) {
        boxes.push_back(r.text);
        const int a = boxAnswer;
        boxAnswer = IDYES;
        return a;
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
    // The third prepared answer is never used.
    ASSERT_EQ(requests.size(), 2u) << "answered No once, then Yes";
    EXPECT_FALSE(requests[0].open);
    EXPECT_EQ(requests[0].title, "Print to File");
    EXPECT_EQ(requests[0].fileName, "Output.prn");
    EXPECT_EQ(requests[0].defaultExt, "prn");
    ASSERT_EQ(requests[0].filters.size(), 2u);
    EXPECT_EQ(requests[0].filters[0], (std::pair<std::string, std::string>{"Printer Files (*.prn)", "*.prn"}));
    EXPECT_EQ(requests[0].filters[1], (std::pair<std::string, std::string>{"All Files (*.*)", "*.*"}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"taken.prn already exists.\nDo you want to replace it?",
                                               "taken.prn already exists.\nDo you want to replace it?"}));
    EXPECT_EQ(dlg.GetPathName(), path("taken.prn"));
    EXPECT_EQ(dlg.GetFileName(), "taken.prn");
    EXPECT_EQ(dlg.GetFileTitle(), "taken");
    EXPECT_EQ(dlg.GetFileExt(), "prn");

    // A name with an extension keeps it; nothing exists there, so nothing is asked.
    boxes.clear();
    answers = {"fresh.txt"};
    // The driver still refers to these two vectors, so emptying the requests makes the index start
    // again at 0.
    requests.clear();
    CFileDialog again(FALSE, "prn", nullptr, OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, nullptr, CWnd::FromHandle(owner));
    again.m_ofn.lpstrInitialDir = initial.c_str();
    ASSERT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(again.GetPathName(), path("fresh.txt"));
    EXPECT_TRUE(boxes.empty());
}

// The dialog itself checks the chosen name. A missing file brings a message and a second round,
// and without OFN_NOCHANGEDIR a success also moves the process into the chosen folder.
TEST_F(CommonDialogsTest, OpenDialogRefusesMissingFilesCancelsAndLeavesTheChosenFolderCurrent)
{
    touch("board.dsp");
    std::vector<std::string> answers = {path("missing.dsp"), path("board.dsp")};
    std::size_t asked = 0;
    drivers->fileDialog = [&](const ui::FileDialogRequest& r) {
        EXPECT_TRUE(r.open);
        return ui::FileDialogAnswer{true, answers.at(asked++)};
    };
    // The current folder belongs to the whole process, so it is kept here and restored below,
    // before the temporary folder is removed.
    const QString before = QDir::currentPath();
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                    "*.contr;*.dsp|*.contr;*.dsp||", CWnd::FromHandle(owner));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(boxes, (std::vector<std::string>{path("missing.dsp") + "\nFile not found.\nCheck the file name and try again."}));
    EXPECT_EQ(dlg.GetPathName(), path("board.dsp"));
    // Both sides are made canonical, because the temporary folder may be reached through a
    // symbolic link.
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(dir.path()).canonicalPath());
    QDir::setCurrent(before);

    // A default answer stands for Cancel, after which no path is left to read.
    drivers->fileDialog = [](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{}; };
    CFileDialog cancelled(TRUE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetPathName(), "");
}

// Goes the whole way from the dialog's answer to a finished file and lets a separate program count
// the pages, so the result is not judged by the code that wrote it.
TEST_F(CommonDialogsTest, PrintJobOfTwoPagesToAFileMakesATwoPagePdf)
{
    const std::string pdf = path("report.pdf");
    std::vector<ui::PrintDialogRequest> requests;
    drivers->printDialog = [&](const ui::PrintDialogRequest& r) {
        requests.push_back(r);
        ui::PrintDialogAnswer a;
        a.ok = true;
        // With this set, the context from the dialog prints into `outputFile` and needs no
        // printer.
        a.printToFile = true;
        a.outputFile = pdf;
        return a;
    };
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_NOSELECTION, CWnd::FromHandle(owner));
    // The page limits must be in the structure before DoModal, since the request is built from it;
    // the maximum is read back from the request below.
    dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nMaxPage = 0xFFFF;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].maxPage, 0xFFFF);
    EXPECT_TRUE(dlg.PrintToFile());
    EXPECT_TRUE(dlg.PrintAll());
    // The context now belongs to the test, which frees it with DeleteDC after the document has
    // ended.
    const HDC dc = dlg.GetPrinterDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), 1000) << "a printer page, not a screen";

    DOCINFO info;
    info.lpszDocName = "senza nome";
    // The calls nest: StartDoc, then a StartPage and EndPage for each sheet, then EndDoc. They
    // return a value above zero on success.
    ASSERT_GT(StartDoc(dc, &info), 0);
    for (const char* text : {"Page one", "Page two"}) {
        ASSERT_GT(StartPage(dc), 0);
        TextOut(dc, 100, 100, text, static_cast<int>(std::string(text).size()));
        ASSERT_GT(EndPage(dc), 0);
    }
    // The file is complete only after EndDoc, so it must not be inspected earlier.
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    QProcess pdfinfo;
    // Runs the `pdfinfo` tool, which must be installed where the test runs; if it cannot start,
    // the wait below returns false and the test fails.
    pdfinfo.start("pdfinfo", {QString::fromStdString(pdf)});
    ASSERT_TRUE(pdfinfo.waitForFinished(30000));
    const QString out = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // The line break in the pattern is needed: without it a count of 20 would match as well.
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+2\\n"))) << out.toStdString();

    // Cancelled: no context.
    drivers->printDialog = [](const ui::PrintDialogRequest&) { return ui::PrintDialogAnswer{}; };
    CPrintDialog cancelled(FALSE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetPrinterDC(), nullptr);
}

// ShellExecute reports through a number dressed as a handle: above 32 is success, anything else an
// error code. The driver stands for the desktop's handler and records what reaches it.
TEST_F(CommonDialogsTest, ShellOpensWithTheDesktopHandlerAndOnlyTheOpenVerb)
{
    std::vector<ui::ShellRequest> requests;
    drivers->shellOpen = [&](const ui::ShellRequest& r) {
        requests.push_back(r);
        return true;
    };
    const auto code = [](HINSTANCE h) { return reinterpret_cast<INT_PTR>(h); };
    EXPECT_GT(code(ShellExecute(owner, "open", "http://www.example.com", nullptr, nullptr, SW_SHOWMINIMIZED)), 32);
    // Another verb is refused before the handler is asked, and so is the empty name below; that is
    // why one request is expected in all.
    EXPECT_EQ(code(ShellExecute(owner, "runas", "setup.exe", nullptr, nullptr, SW_SHOW)), SE_ERR_NOASSOC);
    EXPECT_EQ(code(ShellExecute(owner, "open", "", nullptr, nullptr, SW_SHOW)), SE_ERR_FNF);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file, "http://www.example.com");
    EXPECT_EQ(requests[0].show, SW_SHOWMINIMIZED);
    // When the handler fails, the caller must see a value of 32 or less.
    drivers->shellOpen = [](const ui::ShellRequest&) { return false; };
    EXPECT_LE(code(ShellExecute(owner, nullptr, "x.txt", nullptr, nullptr, SW_SHOW)), 32);
}

// ---- the Qt windows themselves ----

template <typename T>
T* shownWidget()
{
    // Returns the first visible top-level widget of the wanted type, or null. Hidden ones are
    // passed over, since a closed dialog may still exist.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// Waits, with a generous deadline, until the window is on the screen.
bool shownOnScreen(QWidget* w)
{
    // Keeps handling events, as the window can only be exposed while they run. The native handle
    // may not exist at first, so it is tested before use. Returns false after 60 seconds.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !(w->windowHandle() && w->windowHandle()->isExposed());) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // A short sleep keeps the loop from using a full processor core while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The start value goes in as the file name and is taken apart: the part before the last backslash
// is the folder, the rest with the star is the pattern, and no file name remains. The first half
// checks the request, the second Qt's dialog.
TEST_F(CommonDialogsTest, InitialFolderAndWildcardOpenThatFolderWithThatPattern)
{
    // The application writes its default paths as the base folder followed by "\DataFile\*.dsps".
    ASSERT_TRUE(QDir(dir.path()).mkdir("DataFile"));
    touch("DataFile/a.dsps");
    // Mixes the slashes of the temporary path with backslashes on purpose; the request must come
    // back with a plain folder path.
    const std::string initial = dir.path().toStdString() + "\\DataFile\\*.dsps";
    const std::string folder = path("DataFile");
    std::vector<ui::FileDialogRequest> requests;
    drivers->fileDialog = [&](const ui::FileDialogRequest& r) {
        requests.push_back(r);
        return ui::FileDialogAnswer{true, "a.dsps"};
    };
    CFileDialog dlg(TRUE, nullptr, initial.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "*.dsps||",
                    CWnd::FromHandle(owner));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].initialDir, folder);
    EXPECT_EQ(requests[0].pattern, "*.dsps");
    EXPECT_EQ(requests[0].fileName, "");
    // A filter entry with a description only lists by its description.
    EXPECT_EQ(requests[0].filters, (std::vector<std::pair<std::string, std::string>>{{"*.dsps", "*.dsps"}}));
    EXPECT_EQ(dlg.GetPathName(), path("DataFile/a.dsps")) << "a bare name is taken in the folder shown";

    // Qt's dialog shows the folder and lists by the pattern: the filter that has it, else one of its own.
    ui::ScopedModalDrivers none;
    struct Case {
        const char* filter;
        QString shownFilter;
    };
    // The three filters cover an entry without a description, a matching second entry, which must
    // be chosen over the first, and a list lacking the pattern, for which an entry of its own is
    // added.
    for (const Case& c : {Case{"*.dsps||", "*.dsps (*.dsps)"}, Case{"Presets|*.dsp|Single|*.dsps||", "Single (*.dsps)"},
                          Case{"All Files (*.*)|*.*||", "*.dsps (*.dsps)"}}) {
        SCOPED_TRACE(c.filter);
        // Queued before DoModal, which does not return until the dialog closes; the function runs
        // from inside the dialog's event loop. The captures by reference hold because the loop
        // body is still active then.
        env.whenIdle([&] {
            auto* fd = shownWidget<QFileDialog>();
            ASSERT_NE(fd, nullptr);
            EXPECT_EQ(QDir(fd->directory()).canonicalPath(), QDir(QString::fromStdString(folder)).canonicalPath());
            EXPECT_EQ(fd->selectedNameFilter(), c.shownFilter);
            // The object name of the name field in Qt's own dialog; a native dialog has no such
            // child.
            auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("a.dsps");
            // QFileDialog's `accept` is protected, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(fd, "accept");
        });
        CFileDialog real(TRUE, nullptr, initial.c_str(), OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, c.filter, CWnd::FromHandle(owner));
        ASSERT_EQ(real.DoModal(), IDOK);
        EXPECT_EQ(real.GetPathName(), path("DataFile/a.dsps"));
    }
}

// The text is short and the title long, so a box sized by its text alone would cut the title off.
TEST_F(CommonDialogsTest, AMessageBoxWithAShortTextIsWideEnoughForItsWholeTitle)
{
    ui::ScopedModalDrivers none;
    const QString title = "VORN-TARSAV2.HI";
    env.whenIdle([&] {
        auto* box = shownWidget<QMessageBox>();
        ASSERT_NE(box, nullptr);
        // As the screen shows it: until the window manager has mapped the box, it may still report the
        // size the box was made with, before it set its own.
        ASSERT_TRUE(shownOnScreen(box));
        // The title, and room for the title bar's icon and buttons.
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(title) + 100);
        // Ends the box; without it the MessageBox call below would wait on.
        box->buttons().front()->click();
    });
    // The temporary byte array with the title lives until the end of this full expression, hence
    // for the whole call.
    EXPECT_EQ(::MessageBox(owner, "Wrong password!", title.toUtf8().constData(), MB_OK), IDOK);
}

// Opens three kinds of window one after another, each answered by a function queued just before
// the call that blocks.
TEST_F(CommonDialogsTest, RealWindowsComeBackWithWhatWasChosen)
{
    ui::ScopedModalDrivers none;
    // Message box: buttons in the current language; the owner waits disabled.
    env.whenIdle([&] {
        auto* box = shownWidget<QMessageBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(IsWindowEnabled(owner.hwnd()));
        QStringList texts;
        for (QAbstractButton* b : box->buttons()) texts << b->text();
        EXPECT_TRUE(texts.contains("No"));
        // Picks the button by its label, since the order of buttons differs between platforms.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "No") b->click();
    });
    EXPECT_EQ(::MessageBox(owner, "Save?", "Tessaro", MB_YESNO), IDNO);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));

    // Popup menu: the triggered item arrives as WM_COMMAND.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 41, "Load");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 42, "Save");
    env.whenIdle([&] {
        // A popup menu is found as the active popup, not by searching the top-level windows.
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->actions().size(), 2);
        EXPECT_FALSE(popup->actions()[1]->isEnabled());
        // Triggering the action records the choice but does not close the menu; hiding it lets
        // TrackPopupMenu return.
        popup->actions()[0]->trigger();
        popup->hide();
    });
    // Forgets the earlier messages, so the WM_COMMAND found below can only come from this menu.
    owner.clear();
    EXPECT_TRUE(menu.TrackPopupMenu(0, 60, 60, CWnd::FromHandle(owner)));
    // Delivers the command if it is still waiting in the queue when TrackPopupMenu returns.
    env.pump();
    ASSERT_NE(owner.last(WM_COMMAND), nullptr);
    EXPECT_EQ(owner.last(WM_COMMAND)->wParam, 41u);

    // File dialog: Qt's own, not the desktop's.
    touch("preset.dsp");
    env.whenIdle([&] {
        auto* fd = shownWidget<QFileDialog>();
        ASSERT_NE(fd, nullptr);
        EXPECT_TRUE(fd->testOption(QFileDialog::DontUseNativeDialog));
        auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        // A full path, because no start folder is given and the dialog may show any.
        name->setText(dir.filePath("preset.dsp"));
        QMetaObject::invokeMethod(fd, "accept");
    });
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, "Presets|*.dsp||", CWnd::FromHandle(owner));
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), path("preset.dsp"));
}

} // namespace

// Two output names compete: the one set on the printer and the one in the document description.
// The latter must win, and the former must not even be created.
TEST_F(CommonDialogsTest, DocumentWithAnOutputFileIsPrintedToThatFile)
{
    const std::string chosen = path("chosen.pdf");
    const std::string output = path("output.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(chosen));
    // The context prints through this local printer, so it is deleted below, before the printer
    // goes out of scope.
    const HDC dc = ui::CreatePrinterDC(&printer);
    ASSERT_NE(dc, nullptr);

    DOCINFO info;
    info.lpszDocName = "list";
    // Only the pointer is stored, so `output` has to stay alive through StartDoc.
    info.lpszOutput = output.c_str();
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    TextOut(dc, 100, 100, "Page", 4);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    // Checked after EndDoc and DeleteDC, when nothing is left to be written.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(output)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(chosen)));
}
