// The application framework with a sample application shaped like the tuning application: a
// multiple-document main frame (resource 128: menu and accelerators), the document template 129
// with a child frame and the main form (template 101) as its view, started through InitInstance
// on the offscreen host against a settings file of the test's own.
#include "afx/CommonControls.h"
#include "afx/CommonDialogs.h"
#include "afx/Controls.h"
#include "afx/DDX.h"
#include "afx/Dc.h"
#include "afx/Dialog.h"
#include "afx/Menu.h"
#include "afx/WinApp.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ModalDrivers.h"
#include "gdi/Gdi.h"
#include "UiTestEnv.h"

#include "Archive.h"
#include "SettingsStore.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using ui::test::UiTestEnv;

namespace {

// Commands of the routing table; each handler writes who took it.
constexpr UINT kCmdAll = 40001;       // every target has a handler
constexpr UINT kCmdNoView = 40002;    // document, child frame, main frame, application
constexpr UINT kCmdFrames = 40003;    // child frame, main frame, application
constexpr UINT kCmdMain = 40004;      // main frame, application
constexpr UINT kCmdApp = 40005;       // application only
constexpr UINT kCmdNobody = 40006;    // no handler at all
constexpr UINT kCmdDisabled = 40007;  // handled by the view, disabled by its update handler

constexpr int kPlainEdit = 8610;      // channel 1 gain
constexpr int kConsumingEdit = 8611;  // channel 2 gain: keeps Ctrl+N to itself

// These records are globals because the framework creates the document, frames and view itself
// from their runtime classes, so a test has no chance to hand them a recorder. The fixture's
// constructor empties them before each test, apart from documentsAlive.
std::vector<std::string> handled;
int initialUpdates = 0;
// Counted by the document's constructor and destructor and not reset by the fixture. A document
// left behind by one test would therefore upset the counts of the next.
int documentsAlive = 0;
// Holds two kinds of value: the flags of each WM_SETTINGCHANGE, and the message number itself for
// a WM_DISPLAYCHANGE.
std::vector<UINT> settingChanges;
std::vector<std::pair<std::string, int>> capsSeen;  // what the view's OnPrint read from the printer
bool failNextSave = false;

class CSampleDoc : public CDocument {
    DECLARE_DYNCREATE(CSampleDoc)
public:
    CSampleDoc() { ++documentsAlive; }
    ~CSampleDoc() override { --documentsAlive; }
    CString content = "sample";

    // The string is stored behind a length byte, so "one" becomes the bytes 03 6F 6E 65; the tests
    // compare files with this form and write files in it by hand. A requested failure is thrown
    // after the content has gone into the archive, which makes it a save that breaks off halfway.
    // The flag is cleared before the throw, so one request fails one save.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << content;
            if (failNextSave) {
                failNextSave = false;
                throw CFileException(CFileException::diskFull);
            }
        } else {
            ar >> content;
        }
    }

protected:
    // Serves kCmdAll as well as kCmdNoView; for kCmdAll the view comes first, and "document" must
    // not appear.
    void OnNoView() { handled.push_back("document"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSampleDoc, CDocument)
BEGIN_MESSAGE_MAP(CSampleDoc, CDocument)
    ON_COMMAND(kCmdAll, &CSampleDoc::OnNoView)
    ON_COMMAND(kCmdNoView, &CSampleDoc::OnNoView)
END_MESSAGE_MAP()

// An edit that uses Ctrl+N itself, in its own pre-translation.
class CConsumingEdit : public CEdit {
public:
    int consumed = 0;
    // A negative GetKeyState means the key is down, and the virtual key of a letter is its
    // upper-case character. Returning TRUE ends the message's way here, before the main frame's
    // accelerator table can turn it into a new document. All other messages go on to CEdit.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'N' && GetKeyState(VK_CONTROL) < 0) {
            ++consumed;
            return TRUE;
        }
        return CEdit::PreTranslateMessage(pMsg);
    }
};

class CSampleView : public CFormView {
    DECLARE_DYNCREATE(CSampleView)
public:
    CSampleView() : CFormView(101) {}
    // The cast is unchecked and relies on the document template pairing this view with CSampleDoc.
    CSampleDoc* GetDocument() const { return static_cast<CSampleDoc*>(m_pDocument); }
    CConsumingEdit consuming;

    // The base class has to run first: it leads to the data exchange that binds the controls. The
    // count then tells the tests how many views have been through their first update.
    void OnInitialUpdate() override
    {
        CFormView::OnInitialUpdate();
        ++initialUpdates;
        ResizeParentToFit();
    }
    // Records five capabilities per page, so five entries in capsSeen stand for exactly one
    // printed page. The frame is inset by 100 device units and 500 high; the text starts 200 units
    // in from the corner, inside that frame, and is what the test looks for in the finished PDF.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        for (auto [name, index] : {std::pair<const char*, int>{"HORZRES", HORZRES},
                                   {"VERTRES", VERTRES},
                                   {"LOGPIXELSX", LOGPIXELSX},
                                   {"PHYSICALWIDTH", PHYSICALWIDTH},
                                   {"PHYSICALHEIGHT", PHYSICALHEIGHT}})
            capsSeen.emplace_back(name, pDC->GetDeviceCaps(index));
        pDC->Rectangle(pInfo->m_rectDraw.left + 100, pInfo->m_rectDraw.top + 100, pInfo->m_rectDraw.right - 100,
                       pInfo->m_rectDraw.top + 600);
        pDC->TextOut(pInfo->m_rectDraw.left + 200, pInfo->m_rectDraw.top + 200, "Tessaro sample page");
    }

protected:
    // Binds the member to the template's control, so that messages for that edit pass through the
    // override of PreTranslateMessage above.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kConsumingEdit, consuming); }
    void OnAll() { handled.push_back("view"); }
    // Leaves a trace if the command gets through although its update handler disables it. The
    // routing test expects no trace.
    void OnDisabled() { handled.push_back("view"); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR) { settingChanges.push_back(uFlags); }
    afx_msg LRESULT OnDisplayChange(WPARAM, LPARAM)
    {
        settingChanges.push_back(WM_DISPLAYCHANGE);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSampleView, CFormView)
BEGIN_MESSAGE_MAP(CSampleView, CFormView)
    ON_COMMAND(kCmdAll, &CSampleView::OnAll)
    ON_COMMAND(kCmdDisabled, &CSampleView::OnDisabled)
    ON_UPDATE_COMMAND_UI(kCmdDisabled, &CSampleView::OnUpdateDisabled)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_DISPLAYCHANGE, &CSampleView::OnDisplayChange)
END_MESSAGE_MAP()

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    // The base class fills in its defaults first; the changes below would be lost if it ran after
    // them. The size given here is not the one the start test measures, since the child is shown
    // maximised by then.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        if (!CMDIChildWnd::PreCreateWindow(cs)) return FALSE;
        cs.style &= ~(WS_SYSMENU | FWS_PREFIXTITLE | WS_BORDER | WS_THICKFRAME);
        cs.x = cs.y = 0;
        cs.cx = 1204;
        cs.cy = 70;
        return TRUE;
    }

protected:
    void OnFrames() { handled.push_back("child frame"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_COMMAND(kCmdAll, &CChildFrame::OnFrames)
    ON_COMMAND(kCmdNoView, &CChildFrame::OnFrames)
    ON_COMMAND(kCmdFrames, &CChildFrame::OnFrames)
END_MESSAGE_MAP()

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    // As in the child frame, the base class goes first. With the sizing border and the client edge
    // taken off, the start test finds a client area of exactly 1284 x 730, the full window size; a
    // style bit that adds an edge would shrink the client area and the form with it.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
        cs.x = cs.y = 0;
        cs.cx = 1284;
        cs.cy = 730;
        cs.style &= ~(FWS_PREFIXTITLE | WS_THICKFRAME);
        cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
        return TRUE;
    }

protected:
    void OnMain() { handled.push_back("main frame"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(kCmdAll, &CMainFrame::OnMain)
    ON_COMMAND(kCmdNoView, &CMainFrame::OnMain)
    ON_COMMAND(kCmdFrames, &CMainFrame::OnMain)
    ON_COMMAND(kCmdMain, &CMainFrame::OnMain)
END_MESSAGE_MAP()

class CSampleApp : public CWinApp {
public:
    // The fixture walks the open documents through this pointer. It is null until InitInstance has
    // created the template and is not deleted in this class.
    CMultiDocTemplate* docTemplate = nullptr;

    // The order matters. The registry key comes before the profile settings, which are read from
    // under it; the template is registered before OnFileNew needs it; and the main window is set
    // before the first document's child frame is created in it. Each failure returns FALSE before
    // m_pMainWnd is set, so a failed start leaves it null.
    BOOL InitInstance() override
    {
        CCommandLineInfo cmdInfo;
        ParseCommandLine(cmdInfo);
        AfxEnableControlContainer();
        if (!AfxSocketInit()) {
            AfxMessageBox(105);
            return FALSE;
        }
        // Anything but S_OK ends the start, including S_FALSE, with which COM answers a repeated
        // initialisation on the same thread.
        if (CoInitialize(nullptr) != S_OK) return FALSE;
        Enable3dControlsStatic();
        // From here on the screen answers 96 to the capabilities the printing test asks for, while
        // a printer still answers its own values. ExitInstance takes the pin off again with 0.
        ui::PinDeviceCaps(96);
        SetRegistryKey("Local AppWizard-Generated Applications");
        // Keeps at most four recent files, which the recent-list test fills and overflows.
        LoadStdProfileSettings(4);
        docTemplate = new CMultiDocTemplate(129, RUNTIME_CLASS(CSampleDoc), RUNTIME_CLASS(CChildFrame),
                                            RUNTIME_CLASS(CSampleView));
        AddDocTemplate(docTemplate);
        auto* frame = new CMainFrame;
        if (!frame->LoadFrame(128)) {
            delete frame;
            return FALSE;
        }
        m_pMainWnd = frame;
        OnFileNew();
        // Removes the menu bar but not the accelerators: Ctrl+N and Ctrl+P still work in the
        // tests.
        frame->SetMenu(nullptr);
        frame->ShowWindow(m_nCmdShow);
        frame->UpdateWindow();
        // There is no active child if OnFileNew created no document, hence the check.
        if (CMDIChildWnd* child = frame->MDIGetActive()) child->ShowWindow(SW_SHOWMAXIMIZED);
        return TRUE;
    }
    int ExitInstance() override
    {
        ui::PinDeviceCaps(0);
        return CWinApp::ExitInstance();
    }

protected:
    void OnApp() { handled.push_back("application"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSampleApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(kCmdAll, &CSampleApp::OnApp)
    ON_COMMAND(kCmdNoView, &CSampleApp::OnApp)
    ON_COMMAND(kCmdFrames, &CSampleApp::OnApp)
    ON_COMMAND(kCmdMain, &CSampleApp::OnApp)
    ON_COMMAND(kCmdApp, &CSampleApp::OnApp)
END_MESSAGE_MAP()

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the length byte and line ends as they are on disk. A file that cannot be
    // opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the sample application within the test's own process. Start and Stop stand for the
// program's beginning and end, so a restart can be played by calling them in turn; the settings
// file stays in the temporary directory between the two. Message boxes and dialogs are answered by
// the drivers, and what they were asked is kept in messages and fileRequests.
class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest()
    {
        settingsFile = dir.filePath("settings.ini").toStdString();
        // Set before an application object exists, so that every read and write of the profile
        // goes to the temporary directory.
        setenv("TESSARO_SETTINGS", settingsFile.c_str(), 1);
        handled.clear();
        settingChanges.clear();
        capsSeen.clear();
        initialUpdates = 0;
        failNextSave = false;
        // Each message box is answered with OK at once and its text recorded; no test has to wait
        // for a click.
        drivers->messageBox = [this](const ui::MessageBoxRequest& r) {
            messages.push_back(r.text);
            return IDOK;
        };
    }
    // The application goes first, while the settings path, the drivers and the window environment
    // are still there. The last line takes back the result forced by the socket test, which would
    // otherwise reach the next test.
    ~FrameworkTest() override
    {
        app.reset();
        unsetenv("TESSARO_SETTINGS");
        ui::SetSocketInitResult(std::nullopt);
    }

    // The program's start: the application object, its command line, InitInstance.
    void Start(std::vector<const char*> args = {"tessaro"})
    {
        app = std::make_unique<CSampleApp>();
        // InitInstance parses the command line, so it has to be set before.
        app->SetCommandLine(static_cast<int>(args.size()), args.data());
        ASSERT_TRUE(app->InitInstance());
        env.pump();
    }
    // The program's end: ExitInstance, then the object goes.
    void Stop()
    {
        app->ExitInstance();
        app.reset();
        env.pump();
    }
    CMainFrame* Main() const { return static_cast<CMainFrame*>(app->m_pMainWnd); }
    CSampleView* ActiveView() const { return static_cast<CSampleView*>(Main()->GetActiveView()); }
    // SendMessage returns after the command has been handled, so a test can look at the results
    // without pumping. The zero high word marks the command as coming from a menu.
    void Command(UINT id) { Main()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    std::vector<CDocument*> Documents() const
    {
        std::vector<CDocument*> docs;
        // GetNextDoc returns the document at the position and moves the position on; it becomes
        // null after the last one, which ends the loop.
        POSITION pos = app->docTemplate->GetFirstDocPosition();
        while (pos) docs.push_back(app->docTemplate->GetNextDoc(pos));
        return docs;
    }
    void ControlN()
    {
        env.keyDown(Qt::Key_Control);
        // N is the 14th letter, so Ctrl+N produces the control character 14.
        env.pressKey(Qt::Key_N, QString(QChar(14)), Qt::ControlModifier);
        env.keyUp(Qt::Key_Control);
        env.pump();
    }
    // The file dialog answers with path and records what it was asked.
    void AnswerFileDialog(const std::string& path)
    {
        // An empty path stands for a cancelled dialog, since the first field of the answer is then
        // false. The path is captured by value because the driver is called long after this
        // function has returned. The answer stays in force until another one is set.
        drivers->fileDialog = [this, path](const ui::FileDialogRequest& r) {
            fileRequests.push_back(r);
            return ui::FileDialogAnswer{!path.empty(), path, 0};
        };
    }

    // Members are destroyed in reverse order, so the environment declared first goes last, after
    // the drivers and the temporary directory.
    UiTestEnv env;
    ui::ScopedModalDrivers drivers;
    QTemporaryDir dir;
    std::string settingsFile;
    std::unique_ptr<CSampleApp> app;
    std::vector<std::string> messages;
    std::vector<ui::FileDialogRequest> fileRequests;
};

TEST_F(FrameworkTest, StartsAMultipleDocumentFrameWithOneMaximisedChildAndItsFormView)
{
    Start();
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(AfxGetApp(), app.get());
    EXPECT_EQ(AfxGetMainWnd(), Main());
    EXPECT_STREQ(app->m_pszAppName, "VORN-TARSAV2.HI") << "string 57344";
    EXPECT_TRUE(Main()->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)));
    EXPECT_TRUE(Main()->IsWindowVisible());
    EXPECT_EQ(Main()->GetMenu(), nullptr) << "the application removed the menu";

    // The maximised state comes back through the optional argument of MDIGetActive.
    BOOL maximized = FALSE;
    CMDIChildWnd* child = Main()->MDIGetActive(&maximized);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->IsKindOf(RUNTIME_CLASS(CChildFrame)));
    EXPECT_TRUE(maximized);
    EXPECT_EQ(child->GetMDIFrame(), Main());

    CSampleView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CFormView)));
    EXPECT_EQ(view->GetParentFrame(), child);
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(initialUpdates, 1);
    EXPECT_EQ(view->consuming.m_hWnd, view->GetDlgItem(kConsumingEdit)->m_hWnd) << "controls bound at the initial update";

    CDocument* doc = Main()->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CSampleDoc)));
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(doc->GetDocTemplate(), app->docTemplate);
    EXPECT_EQ(doc->GetTitle(), CString("VORN-TARSAV2.HI1")) << "document name of string 129 and a count";
    EXPECT_TRUE(doc->GetPathName().IsEmpty());

    // The maximised child shows only its client area, and the form fills it: the main frame's
    // client area (1284 x 730, no edges) less the view's sunken edge is the form's 1280 x 726.
    RECT mainClient, viewClient;
    Main()->GetClientRect(&mainClient);
    view->GetClientRect(&viewClient);
    EXPECT_EQ(mainClient.right, 1284);
    EXPECT_EQ(mainClient.bottom, 730);
    EXPECT_EQ(viewClient.right, 1280);
    EXPECT_EQ(viewClient.bottom, 726);
    POINT origin{0, 0};
    view->ClientToScreen(&origin);
    POINT mainOrigin{0, 0};
    Main()->ClientToScreen(&mainOrigin);
    // The sunken edge is 2 pixels on each side: 1284 - 4 = 1280 and 730 - 4 = 726, with the view's
    // origin 2 pixels in from both edges.
    EXPECT_EQ(origin.x - mainOrigin.x, 2);
    EXPECT_EQ(origin.y - mainOrigin.y, 2);
    env.saveSnapshots("framework-started");
}

TEST_F(FrameworkTest, CommandsGoToViewDocumentFramesAndApplicationInThatOrder)
{
    Start();
    // Each command has a handler in the targets from some point of the chain onwards, and the
    // first one must take it alone. kCmdAll could be taken by all five, yet expects "view" and
    // nothing more. An empty list means that no handler ran.
    const struct {
        UINT id;
        std::vector<std::string> expected;
    } cases[] = {
        {kCmdAll, {"view"}},
        {kCmdNoView, {"document"}},
        {kCmdFrames, {"child frame"}},
        {kCmdMain, {"main frame"}},
        {kCmdApp, {"application"}},
        {kCmdNobody, {}},
        {kCmdDisabled, {}},
        // Standard commands without a handler in this application do nothing.
        {ID_EDIT_COPY, {}},
        {ID_EDIT_PASTE, {}},
        {ID_NEXT_PANE, {}},
        {ID_PREV_PANE, {}},
        {ID_FILE_PRINT_SETUP, {}},
    };
    for (const auto& c : cases) {
        handled.clear();
        Command(c.id);
        EXPECT_EQ(handled, c.expected) << "command " << c.id;
    }
    // The document from the start is still the only one, so no command in the table opened another
    // or raised a message.
    EXPECT_EQ(Documents().size(), 1u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrameworkTest, AcceleratorFiresFromAPlainEditButNotFromAControlThatConsumesTheKey)
{
    Start();
    CSampleView* view = ActiveView();
    ::SetFocus(view->GetDlgItem(kPlainEdit)->m_hWnd);
    ControlN();
    ASSERT_EQ(Documents().size(), 2u) << "Ctrl+N is table 128's new document";
    // The view's own consuming edit did not have the focus, so its pre-translation never counted
    // the key.
    EXPECT_EQ(view->consuming.consumed, 0);

    // The new document's view is active now; its consuming edit gets the key.
    CSampleView* second = ActiveView();
    // Without this check the rest of the test could run on the first view and still appear to
    // pass.
    ASSERT_NE(second, view);
    ::SetFocus(second->consuming.m_hWnd);
    ControlN();
    EXPECT_EQ(second->consuming.consumed, 1);
    EXPECT_EQ(Documents().size(), 2u) << "the control kept the key from the table";

    // Dialog keys of the form still work: Tab moves on from the plain edit.
    ::SetFocus(second->GetDlgItem(kPlainEdit)->m_hWnd);
    env.pressKey(Qt::Key_Tab);
    env.pump();
    EXPECT_NE(::GetFocus(), second->GetDlgItem(kPlainEdit)->m_hWnd);
    EXPECT_TRUE(::IsChild(second->m_hWnd, ::GetFocus()));
}

TEST_F(FrameworkTest, NewDocumentTwiceGivesTwoMoreDocumentsEachWithItsOwnViewAndFrame)
{
    Start();
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    env.pump();
    const std::vector<CDocument*> docs = Documents();
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(documentsAlive, 3);
    std::vector<CView*> views;
    // Documents are expected in the order of their creation, with the one from the start first, so
    // index 0 has the title ending in 1 and index 2 the one ending in 3.
    for (std::size_t i = 0; i < docs.size(); ++i) {
        ASSERT_EQ(docs[i]->Views().size(), 1u);
        views.push_back(docs[i]->Views().front());
        EXPECT_EQ(docs[i]->GetTitle(), CString("VORN-TARSAV2.HI") + CString(std::to_string(i + 1).c_str()));
    }
    EXPECT_NE(views[1], views[2]);
    EXPECT_NE(views[1]->GetParentFrame(), views[2]->GetParentFrame());
    EXPECT_EQ(Main()->GetActiveView(), views[2]) << "the newest child is the active one";
    EXPECT_TRUE(views[2]->GetParentFrame()->IsZoomed()) << "opened maximised like the child before it";
    EXPECT_TRUE(::GetFocus() == views[2]->m_hWnd || ::IsChild(views[2]->m_hWnd, ::GetFocus())) << "the focus is in the new view";
    EXPECT_EQ(initialUpdates, 3);

    // Closing a child frame closes its document; the others stay.
    views[1]->GetParentFrame()->SendMessage(WM_CLOSE);
    env.pump();
    EXPECT_EQ(documentsAlive, 2);
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Main()->GetActiveView(), views[2]);

    // Closing the main window closes everything and ends the loop.
    Main()->PostMessage(WM_CLOSE);
    // The close was posted, not sent, so it is still in the queue when Run starts; Run handles it
    // and returns the exit code 0.
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_EQ(documentsAlive, 0);
}

TEST_F(FrameworkTest, OpenAddsTheFileToTheRecentListWhichSurvivesARestart)
{
    std::vector<std::string> files;
    for (int i = 1; i <= 5; ++i) {
        files.push_back(dir.filePath(QString("preset%1.dsps").arg(i)).toStdString());
        // The first byte is the length, 6 for "stored", the form in which the document reads its
        // string.
        std::ofstream(files.back(), std::ios::binary) << '\x06' << "stored";
    }
    Start();
    AnswerFileDialog(files[0]);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(fileRequests[0].open);
    // The untitled document from the start stays open beside the new one.
    ASSERT_EQ(Documents().size(), 2u);
    auto* opened = static_cast<CSampleDoc*>(Main()->GetActiveDocument());
    EXPECT_EQ(opened->GetPathName(), CString(files[0].c_str()));
    EXPECT_EQ(opened->GetTitle(), CString("preset1.dsps"));
    EXPECT_EQ(opened->content, CString("stored"));
    ASSERT_EQ(app->GetRecentFileList().size(), 1u);
    EXPECT_EQ(app->GetRecentFileList()[0], CString(files[0].c_str()));

    // In the settings file under the profile's key, as the class library keeps it.
    device::CSettingsStore store(settingsFile);
    // The path is made of the registry key set in InitInstance, the application name and the
    // section.
    const std::string key = "Software\\Local AppWizard-Generated Applications\\VORN-TARSAV2.HI\\Recent File List";
    EXPECT_EQ(store.GetString(key, "File1"), files[0]);

    // Four entries at most, newest first; a file opened again moves to the front.
    for (int i = 1; i <= 4; ++i) app->AddToRecentFileList(files[static_cast<std::size_t>(i)].c_str());
    // Adding files 1 to 4 after file 0 gives 4, 3, 2, 1 and pushes 0 out of the four places.
    // Adding 2 again moves it to the front without a second entry: 2, 4, 3, 1.
    app->AddToRecentFileList(files[2].c_str());
    const std::vector<CString> expected = {files[2].c_str(), files[4].c_str(), files[3].c_str(), files[1].c_str()};
    EXPECT_EQ(app->GetRecentFileList(), expected);

    Stop();
    EXPECT_EQ(documentsAlive, 0);
    Start();
    // The application object is a new one, so the list can only have come from the settings file.
    // File1 is the newest entry and File4 the oldest, here files[1].
    EXPECT_EQ(app->GetRecentFileList(), expected) << "read back from " << settingsFile;
    EXPECT_EQ(store.GetString(key, "File4"), files[1]);

    // Opening a file that is open already shows that document again.
    AnswerFileDialog(files[2]);
    Command(ID_FILE_OPEN);
    Command(ID_FILE_OPEN);
    // The first command opens the file beside the untitled document; the second finds it open and
    // adds nothing.
    EXPECT_EQ(Documents().size(), 2u);

    // A damaged file is reported and opens nothing.
    const std::string damaged = dir.filePath("damaged.dsps").toStdString();
    // The length byte promises 64 characters but five follow, so reading runs past the end of the
    // file.
    std::ofstream(damaged, std::ios::binary) << '\x40' << "short";
    messages.clear();
    AnswerFileDialog(damaged);
    Command(ID_FILE_OPEN);
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(messages.size(), 1u);
    // The damaged file did not get into the recent list: the file opened before it is still in
    // front.
    EXPECT_EQ(app->GetRecentFileList().front(), CString(files[2].c_str()));
}

TEST_F(FrameworkTest, ProfileValuesLiveUnderTheApplicationsKey)
{
    Start();
    EXPECT_TRUE(app->WriteProfileInt("Settings", "PreviewPages", 2));
    EXPECT_TRUE(app->WriteProfileString("Settings", "Folder", "C:\\DataFile"));
    EXPECT_EQ(app->GetProfileInt("Settings", "PreviewPages", 1), 2u);
    EXPECT_EQ(app->GetProfileString("Settings", "Folder"), CString("C:\\DataFile"));
    EXPECT_EQ(app->GetProfileInt("Settings", "Missing", 7), 7u);
    EXPECT_EQ(app->GetProfileString("Settings", "Missing", "none"), CString("none"));
    EXPECT_TRUE(app->WriteProfileString("Settings", "Folder", "not a number"));
    EXPECT_EQ(app->GetProfileInt("Settings", "Folder", 5), 5u) << "a value that is no number reads as the default";
    // A null value deletes the entry, so the next read falls back to the default.
    EXPECT_TRUE(app->WriteProfileString("Settings", "Folder", nullptr));
    EXPECT_EQ(app->GetProfileString("Settings", "Folder", "gone"), CString("gone"));

    device::CSettingsStore store(settingsFile);
    EXPECT_EQ(store.GetString("Software\\Local AppWizard-Generated Applications\\VORN-TARSAV2.HI\\Settings", "PreviewPages"),
              "2");

    // A settings file that cannot be written refuses every change, and the profile says so.
    std::filesystem::remove(settingsFile);
    // A directory in the place of the file makes writing fail whatever rights the test runs with;
    // removing write permission would not stop an administrator.
    std::filesystem::create_directory(settingsFile);
    EXPECT_FALSE(app->WriteProfileInt("Settings", "PreviewPages", 3));
    EXPECT_FALSE(app->WriteProfileString("Settings", "Folder", "C:\\DataFile"));
    EXPECT_FALSE(app->WriteProfileString("Settings", "PreviewPages", nullptr));
    // The default comes back and not the 2 written earlier, so the value is not served from memory
    // once the file is gone.
    EXPECT_EQ(app->GetProfileInt("Settings", "PreviewPages", 1), 1u);
    std::filesystem::remove(settingsFile);
}

TEST_F(FrameworkTest, SaveAndSaveAsGoThroughTheDocument)
{
    Start();
    auto* doc = static_cast<CSampleDoc*>(Main()->GetActiveDocument());
    const std::string first = dir.filePath("first.dsps").toStdString();
    const std::string second = dir.filePath("second.dsps").toStdString();

    // An untitled document asks for a name, proposing its title.
    AnswerFileDialog(first);
    doc->content = "one";
    doc->SetModifiedFlag();
    Command(ID_FILE_SAVE);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_FALSE(fileRequests[0].open);
    EXPECT_EQ(fileRequests[0].fileName, "VORN-TARSAV2.HI1");
    // A length byte of 3, then the text. In such literals a hex escape runs on over following hex
    // digits: "\x03one" is fine because 'o' is none, but "\x04four" would swallow the 'f'.
    EXPECT_EQ(ReadFile(first), std::string("\x03one"));
    EXPECT_EQ(doc->GetPathName(), CString(first.c_str()));
    EXPECT_EQ(doc->GetTitle(), CString("first.dsps"));
    EXPECT_FALSE(doc->IsModified());

    // A document with a file saves there without asking.
    doc->content = "two";
    // The content was changed without setting the modified flag, and the command still writes the
    // file.
    Command(ID_FILE_SAVE);
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(ReadFile(first), std::string("\x03two"));

    // Save as asks again and the new file becomes the document's.
    AnswerFileDialog(second);
    doc->content = "three";
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(ReadFile(second), std::string("\x05three"));
    // Save as leaves the earlier file as it was.
    EXPECT_EQ(ReadFile(first), std::string("\x03two"));
    EXPECT_EQ(doc->GetPathName(), CString(second.c_str()));

    // Cancelled: nothing written, the path stays.
    AnswerFileDialog("");
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(doc->GetPathName(), CString(second.c_str()));

    // A save that fails halfway leaves the file that was there, and no stray file.
    failNextSave = true;
    // Serialize writes "four" and then throws a full disk. The user gets one message, and the file
    // still holds "three".
    doc->content = "four";
    messages.clear();
    Command(ID_FILE_SAVE);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ReadFile(second), std::string("\x05three"));
    QDir folder(dir.path());
    // The three are the settings file, first.dsps and second.dsps. Hidden files are listed too, so
    // a temporary file left by the failed save would be counted.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), 3) << folder.entryList(QDir::Files | QDir::Hidden).join(" ").toStdString();
}

TEST_F(FrameworkTest, PrintingTheViewToAFileGivesAPdfOfThePapersSize)
{
    Start();
    const std::string pdf = dir.filePath("view.pdf").toStdString();
    int dialogs = 0;
    // Prints to a file without asking anyone. The page range offered runs from 1 to 0xFFFF, as the
    // view sets no last page.
    drivers->printDialog = [&](const ui::PrintDialogRequest& r) {
        ++dialogs;
        EXPECT_EQ(r.minPage, 1);
        EXPECT_EQ(r.maxPage, 0xFFFF);
        ui::PrintDialogAnswer a;
        a.ok = true;
        a.printToFile = true;
        a.outputFile = pdf;
        return a;
    };
    // Ctrl+P through the accelerators of the main frame, with the focus in the form.
    ::SetFocus(ActiveView()->GetDlgItem(kPlainEdit)->m_hWnd);
    env.keyDown(Qt::Key_Control);
    // P is the 16th letter, hence the control character 16.
    env.pressKey(Qt::Key_P, QString(QChar(16)), Qt::ControlModifier);
    env.keyUp(Qt::Key_Control);
    env.pump();
    ASSERT_EQ(dialogs, 1);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_TRUE(Main()->IsWindowEnabled()) << "the main window takes input again";

    std::map<std::string, int> caps(capsSeen.begin(), capsSeen.end());
    // Five entries are one call of OnPrint; a second page would add five more.
    ASSERT_EQ(capsSeen.size(), 5u) << "one page printed";
    EXPECT_GT(caps["LOGPIXELSX"], 96) << "the printer answers its own resolution while screens are pinned";
    HDC screen = ::GetDC(ActiveView()->m_hWnd);
    // These five have nothing in common on a real screen, so the same 96 from each shows that the
    // pin is in force.
    for (int index : {LOGPIXELSX, LOGPIXELSY, HORZRES, BITSPIXEL, TECHNOLOGY}) EXPECT_EQ(::GetDeviceCaps(screen, index), 96);
    ::ReleaseDC(ActiveView()->m_hWnd, screen);

    QProcess info;
    // The size is read with pdfinfo and the text with pdftotext, so both programs must be
    // installed where the test runs.
    info.start("pdfinfo", {QString::fromStdString(pdf)});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+1\\n"))) << out.toStdString();
    const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(out);
    ASSERT_TRUE(size.hasMatch()) << out.toStdString();
    const double dpi = caps["LOGPIXELSX"];
    // Device pixels become points of 1/72 inch. A page 2480 pixels wide at 300 dpi, for example,
    // is 2480 * 72 / 300 = 595.2 points. One point of tolerance covers rounding.
    EXPECT_NEAR(size.captured(1).toDouble(), caps["PHYSICALWIDTH"] * 72.0 / dpi, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), caps["PHYSICALHEIGHT"] * 72.0 / dpi, 1.0);
    QProcess text;
    // The "-" makes pdftotext write to standard output.
    text.start("pdftotext", {QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(text.readAllStandardOutput().contains("Tessaro sample page"));

    // Print preview prints too; a cancelled dialog prints nothing.
    QFile::remove(QString::fromStdString(pdf));
    Command(ID_FILE_PRINT_PREVIEW);
    // The preview went through the same print dialog, and the file removed before it exists again.
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    QFile::remove(QString::fromStdString(pdf));
    // An answer left at its defaults counts as a cancelled dialog.
    drivers->printDialog = [&](const ui::PrintDialogRequest&) { return ui::PrintDialogAnswer{}; };
    Command(ID_FILE_PRINT);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(FrameworkTest, FramePassesSettingAndDisplayChangesToItsDescendants)
{
    Start();
    Main()->SendMessage(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    Main()->SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
    // The frame has no handlers for these messages; the entries come from the view, once for each
    // message and in the order sent.
    EXPECT_EQ(settingChanges, (std::vector<UINT>{SPI_SETWORKAREA, WM_DISPLAYCHANGE}));
}

TEST_F(FrameworkTest, ASocketFailureEndsTheStartWithItsMessage)
{
    ui::SetSocketInitResult(FALSE);
    // Start cannot be used here because it asserts that InitInstance succeeds.
    app = std::make_unique<CSampleApp>();
    const char* args[] = {"tessaro"};
    app->SetCommandLine(1, args);
    EXPECT_FALSE(app->InitInstance());
    // The start ended before a main frame was made, and one message was shown.
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "网络初始化失败。") << "prompt 105 in the starting language";
}

TEST(CommandLine, ParsesTheClassLibrarysSwitchesAndFileName)
{
    const struct {
        std::vector<const char*> args;
        int command;
        const char* file;
        const char* line;
    } cases[] = {
        {{"tessaro"}, CCommandLineInfo::FileNew, "", ""},
        {{"tessaro", "a.dsps"}, CCommandLineInfo::FileOpen, "a.dsps", "a.dsps"},
        {{"tessaro", "/p", "a.dsps"}, CCommandLineInfo::FilePrint, "a.dsps", "/p a.dsps"},
        {{"tessaro", "-RegServer"}, CCommandLineInfo::AppRegister, "", "-RegServer"},
        {{"tessaro", "/UNREGSERVER"}, CCommandLineInfo::AppUnregister, "", "/UNREGSERVER"},
    };
    for (const auto& c : cases) {
        // Lives for one round of the loop, so each case gets a fresh application object and none
        // is left when AfxGetApp is asked after the loop.
        CWinApp app("Sample");
        app.SetCommandLine(static_cast<int>(c.args.size()), c.args.data());
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.line;
        EXPECT_EQ(info.m_strFileName, CString(c.file)) << c.line;
        EXPECT_STREQ(app.m_lpCmdLine, c.line);
        EXPECT_STREQ(app.m_pszAppName, "Sample");
    }
    EXPECT_EQ(AfxGetApp(), nullptr) << "the application object is gone with its object";
}

}  // namespace
