/*
 * Runs the application object from start to exit. AfxWinMain finds the object its constructor
 * registered, starts the platform, hands over the arguments, then calls InitInstance and Run,
 * whose loop sends messages through the pre-translate filter before dispatch. Profile calls build
 * a key path and go to one settings store, which also holds the recent-file list. Document
 * commands go to the template list, whose first entry makes new documents and opens files not yet
 * open. An application name not given to the constructor must be filled in, by SetCommandLine or
 * SetRegistryKey, before profile paths are built from it.
 */
#include "afx/WinApp.h"

#include "afx/CommonDialogs.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Printing.h"
#include "window/WindowSystem.h"

#include "Resources.h"
#include "SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <strings.h>

namespace {

// Not owned: the constructor sets it and the destructor clears it, so AfxGetApp returns null
// before and after the object's life.
CWinApp* theApplication = nullptr;
// Empty means no override: AfxSocketInit then gives its own answer.
std::optional<BOOL> socketInitResult;

// A plain function, because the filter hook takes a function and not a member. Without an
// application object the message still walks its window chain, with no main window given as the
// end of the walk.
BOOL ApplicationPreTranslate(MSG* pMsg)
{
    CWinApp* app = AfxGetApp();
    return app ? app->PreTranslateMessage(pMsg) : CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

constexpr LPCTSTR kRecentSection = "Recent File List";

CString RecentEntryName(UINT i)
{
    CString name;
    name.Format("File%u", i);
    return name;
}

// Icons handed out by LoadIcon: one handle per resource, alive for the whole run.
struct IconHandle {
    // The struct's address serves as the HICON; the id lets the icon resolver get back to the
    // picture.
    unsigned id;
};

}  // namespace

CWinApp* AfxGetApp() { return theApplication; }
CWnd* AfxGetMainWnd() { return theApplication ? theApplication->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return nullptr; }
HINSTANCE AfxGetResourceHandle() { return nullptr; }

// An entry that exists but is empty returns TRUE; a missing one also leaves rString empty but
// returns FALSE, so test the result and not the text.
BOOL AfxLoadString(UINT nID, CString& rString)
{
    const auto text = res::FindString(nID, ui::UiLanguage());
    rString = text ? std::string(*text).c_str() : "";
    return text.has_value();
}

int LoadString(HINSTANCE, UINT uID, LPTSTR lpBuffer, int nBufferMax)
{
    if (!lpBuffer || nBufferMax <= 0) return 0;
    const auto text = res::FindString(uID, ui::UiLanguage());
    // One byte is kept back for the terminator: with nBufferMax 4 the text "Hello" is stored as
    // "Hel" and 3 is returned. A missing string gives n = 0, so the buffer becomes "" and the
    // result is 0.
    const std::size_t n = text ? std::min<std::size_t>(text->size(), static_cast<std::size_t>(nBufferMax - 1)) : 0;
    if (n) std::copy_n(text->data(), n, lpBuffer);
    lpBuffer[n] = '\0';
    return static_cast<int>(n);
}

void AfxEnableControlContainer() {}

BOOL AfxSocketInit(WSADATA* lpwsaData)
{
    // The override answers before lpwsaData is looked at, so the caller's structure stays as it
    // was.
    if (socketInitResult) return *socketInitResult;
    if (lpwsaData) {
        lpwsaData->wVersion = 0x0101;
        lpwsaData->wHighVersion = 0x0202;
    }
    return TRUE;
}

HRESULT CoInitialize(LPVOID) { return S_OK; }
HRESULT CoInitializeEx(LPVOID, DWORD) { return S_OK; }
void CoUninitialize() {}

namespace ui {
void SetSocketInitResult(std::optional<BOOL> result) { socketInitResult = result; }
}  // namespace ui

// ---- CCommandLineInfo ------------------------------------------------------------------------------------

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    // Names are compared whole and without regard to case, so "PT" selects FilePrintTo and never
    // matches "p". A switch found in neither the table nor the two tests below is ignored.
    if (bFlag) {
        struct Switch {
            const char* name;
            int command;
        };
        static const Switch switches[] = {
            {"pt", FilePrintTo},         {"p", FilePrint},          {"Register", AppRegister},
            {"Regserver", AppRegister},  {"Unregister", AppUnregister}, {"Unregserver", AppUnregister},
            {"dde", FileDDE},
        };
        for (const Switch& s : switches) {
            if (strcasecmp(pszParam, s.name) == 0) {
                m_nShellCommand = s.command;
                if (s.command == FileDDE) m_bShowSplash = FALSE;
            }
        }
        if (strcasecmp(pszParam, "Embedding") == 0) m_bRunEmbedded = TRUE;
        if (strcasecmp(pszParam, "Automation") == 0) m_bRunAutomated = TRUE;
    } else if (m_strFileName.IsEmpty()) {
        // The first plain argument is the file. Later ones count only after a "pt" switch: "/pt
        // a.txt P D X" gives file a.txt, printer P, driver D and port X, and a fifth plain
        // argument is dropped.
        m_strFileName = pszParam;
    } else if (m_nShellCommand == FilePrintTo) {
        // After the file: printer, driver, port.
        CString* fields[] = {&m_strPrinterName, &m_strDriverName, &m_strPortName};
        if (m_printToArgs < 3) *fields[m_printToArgs++] = pszParam;
    }
    // Decided at the last argument because switches may follow the file: "a.txt" alone turns
    // FileNew into FileOpen, while "a.txt /p" has already become FilePrint and stays so.
    if (bLast) {
        if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
        m_bShowSplash = m_bShowSplash && !m_bRunEmbedded && !m_bRunAutomated;
    }
}

// ---- CWinApp -------------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    // The name is copied first, so the public pointer refers to the object's own string and not to
    // the caller's buffer.
    if (lpszAppName) {
        m_appName = lpszAppName;
        m_pszAppName = m_appName.c_str();
    }
    theApplication = this;
    AfxSetPreTranslateFilter(&ApplicationPreTranslate);
}

CWinApp::~CWinApp()
{
    // Windows still up go first (their views and documents with them), then the templates.
    // Not the main window any more, so its end posts no quit message for a loop that is over.
    CWnd* mainWnd = m_pMainWnd;
    m_pMainWnd = nullptr;
    if (mainWnd && ::IsWindow(mainWnd->m_hWnd)) mainWnd->DestroyWindow();
    m_templates.clear();
    // If another application object has registered itself since, its pointer and filter are left
    // in place.
    if (theApplication == this) {
        theApplication = nullptr;
        AfxSetPreTranslateFilter(nullptr);
    }
}

void CWinApp::SetCommandLine(int argc, const char* const* argv)
{
    // A negative argc counts as 0, which leaves every derived string empty except the application
    // name.
    m_args.assign(argv, argv + std::max(argc, 0));
    m_cmdLine.clear();
    // Joined with single spaces and no quoting: the arguments "a b" and "c" become "a b c".
    // ParseCommandLine therefore reads m_args, where the boundaries survive.
    for (std::size_t i = 1; i < m_args.size(); ++i) {
        if (i > 1) m_cmdLine += ' ';
        m_cmdLine += m_args[i];
    }
    // Points into m_cmdLine, so that string must not be changed without setting this pointer
    // again.
    m_lpCmdLine = m_cmdLine.data();
    m_exeName = m_args.empty() ? std::string() : std::filesystem::path(m_args[0]).stem().string();
    m_pszExeName = m_exeName.c_str();
    // Comes after m_exeName is set, since the program's file name without its extension is the
    // fallback when the title string is missing or empty.
    if (m_appName.empty()) {
        CString title;
        m_appName = AfxLoadString(AFX_IDS_APP_TITLE, title) && !title.IsEmpty() ? title.str() : m_exeName;
        m_pszAppName = m_appName.c_str();
    }
    ui::SetApplicationTitle(m_appName);
}

int CWinApp::Run()
{
    MSG msg{};
    for (;;) {
        MSG peeked;
        // An empty queue means GetMessage is about to wait, so the temporary window wrappers are
        // dropped now. PM_NOREMOVE leaves a waiting message for GetMessage to fetch. Pointers to
        // temporary wrappers must not be kept across messages.
        if (!::PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE)) CWnd::DeleteTempMap();
        if (!::GetMessage(&msg, nullptr, 0, 0)) break;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    // Stored before ExitInstance runs, because the base version returns m_exitCode; the value is
    // the one carried by WM_QUIT.
    m_exitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    if (m_nMaxMRU) WriteRecentFileList();
    return m_exitCode;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // TRUE means the message is used up, and Run then neither translates nor dispatches it. The
    // window chain goes first, so a window's own handling wins over the main window's
    // accelerators.
    const HWND mainWnd = AfxHwndOf(m_pMainWnd);
    if (CWnd::WalkPreTranslateTree(mainWnd, pMsg)) return TRUE;
    // Keys in a window outside the main window (a modeless one) still reach the main
    // window's accelerators, while the main window takes input.
    if (mainWnd && pMsg->hwnd && ::GetAncestor(pMsg->hwnd, GA_ROOT) != mainWnd && ::IsWindowEnabled(mainWnd))
        return m_pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

// ---- profile ---------------------------------------------------------------------------------------------------

device::CSettingsStore& CWinApp::Store()
{
    // Opened on first use, so TESSARO_SETTINGS is read when the profile is first needed.
    if (!m_store) m_store = std::make_unique<device::CSettingsStore>();
    return *m_store;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_registryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_registryKey.c_str();
    // The profile name is fixed by the first call; a later call changes the registry key but keeps
    // this name. Entries written before a key change stay under the old path.
    if (m_profileName.empty()) {
        if (m_appName.empty()) {
            CString title;
            if (AfxLoadString(AFX_IDS_APP_TITLE, title)) m_appName = title.str();
            m_pszAppName = m_appName.c_str();
        }
        m_profileName = m_appName;
        m_pszProfileName = m_profileName.c_str();
    }
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    AfxLoadString(nIDRegistryKey, key);
    SetRegistryKey(key);
}

std::string CWinApp::ProfileKey(LPCTSTR lpszSection) const
{
    // Empty parts are left out together with their backslash: key "K", name "App" and section "S"
    // give "Software\K\App\S", and without key and section "Software\App".
    std::string key = "Software";
    if (!m_registryKey.empty()) key += "\\" + m_registryKey;
    key += "\\" + (m_profileName.empty() ? m_appName : m_profileName);
    if (lpszSection && *lpszSection) key += std::string("\\") + lpszSection;
    return key;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    if (!lpszEntry) return lpszDefault ? lpszDefault : "";
    return Store().GetString(ProfileKey(lpszSection), lpszEntry, lpszDefault ? lpszDefault : "").c_str();
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    const std::string key = ProfileKey(lpszSection);
    // HasValue tells a missing entry from a stored one, so a stored 0 is returned as 0 and not
    // replaced by the default.
    if (!lpszEntry || !Store().HasValue(key, lpszEntry)) return static_cast<UINT>(nDefault);
    const std::string text = Store().GetString(key, lpszEntry);
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // No digits at all gives the default, while "12abc" gives 12. A stored "-5" returns as
    // 4294967291, which is -5 again once cast to int.
    if (end == text.c_str()) return static_cast<UINT>(nDefault);
    return static_cast<UINT>(value);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (!lpszEntry) return FALSE;
    // The store's answer: FALSE when the settings file refused the change.
    if (lpszValue) return Store().WriteString(ProfileKey(lpszSection), lpszEntry, lpszValue);
    // A null value deletes the entry; WriteRecentFileList uses this to clear unused slots.
    return Store().DeleteValue(ProfileKey(lpszSection), lpszEntry);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    CString text;
    text.Format("%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, text);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // The limit also switches the list on: while it is 0, AddToRecentFileList does nothing. Empty
    // slots are skipped on loading, so the files close up in order.
    m_nMaxMRU = std::min<UINT>(nMaxMRU, 16);
    m_recentFiles.clear();
    for (UINT i = 1; i <= m_nMaxMRU; ++i) {
        CString path = GetProfileString(kRecentSection, RecentEntryName(i), "");
        if (!path.IsEmpty()) m_recentFiles.push_back(path);
    }
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (!m_nMaxMRU || !lpszPathName || !*lpszPathName) return;
    const CString path = lpszPathName;
    // Removing the path before inserting it moves a known file to the front without a duplicate:
    // a, b, c plus b becomes b, a, c. With a limit of 3, a, b, c plus d becomes d, a, b. Paths are
    // compared as text, so two spellings of one file make two entries.
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > m_nMaxMRU) m_recentFiles.resize(m_nMaxMRU);
    // Written at once, so a program that ends without its exit processing keeps the list.
    WriteRecentFileList();
}

void CWinApp::WriteRecentFileList()
{
    // Runs over the whole limit and not just the files held: with a limit of 4 and two files,
    // File3 and File4 are deleted, so old entries do not come back at the next load.
    for (UINT i = 1; i <= m_nMaxMRU; ++i) {
        const CString entry = RecentEntryName(i);
        WriteProfileString(kRecentSection, entry, i <= m_recentFiles.size() ? m_recentFiles[i - 1].GetString() : nullptr);
    }
}

// ---- documents ------------------------------------------------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // Takes ownership: the template is deleted with the application object, so the caller must not
    // delete it.
    if (pTemplate) m_templates.emplace_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    // A position is the index plus one, cast to a pointer, because index 0 would look like the
    // null that ends the walk.
    return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    const auto index = reinterpret_cast<std::uintptr_t>(pos);
    // With two templates, position 1 returns the first and moves to 2, and position 2 returns the
    // second and sets null. A position beyond the list ends the walk instead of reading past it.
    if (index == 0 || index > m_templates.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = index < m_templates.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_templates[index - 1].get();
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (m_templates.empty() || !lpszFileName || !*lpszFileName) return nullptr;
    std::error_code error;
    // The error_code form reports failure without throwing, and the name is then used as given.
    // Normalising works on the text alone, so "/d/x/../a.txt" becomes "/d/a.txt" without resolving
    // symbolic links.
    std::filesystem::path full = std::filesystem::absolute(lpszFileName, error);
    const CString path = error ? CString(lpszFileName) : CString(full.lexically_normal().string().c_str());
    // A file already open is shown again rather than opened twice.
    for (const auto& t : m_templates) {
        POSITION pos = t->GetFirstDocPosition();
        while (pos) {
            CDocument* doc = t->GetNextDoc(pos);
            if (doc->GetPathName() != path) continue;
            if (!doc->Views().empty()) {
                if (CFrameWnd* frame = doc->Views().front()->GetParentFrame()) frame->ActivateFrame();
            }
            return doc;
        }
    }
    return m_templates.front()->OpenDocumentFile(path);
}

BOOL CWinApp::SaveAllModified()
{
    for (const auto& t : m_templates) {
        // The first refusal ends the loop; templates after it are not asked, and saves already
        // made stand.
        if (!t->SaveAllModified()) return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (const auto& t : m_templates) t->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT, DWORD lFlags, BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    // The template's own kind first (when it names one), then every file.
    CString filter;
    CString defExt;
    CString filterName, filterExt;
    if (pTemplate && pTemplate->GetDocString(filterName, CDocTemplate::filterName) && !filterName.IsEmpty() &&
        pTemplate->GetDocString(filterExt, CDocTemplate::filterExt) && !filterExt.IsEmpty()) {
        // A template with name "App Files" and extension ".app" gives "App Files|*.app|" ahead of
        // the all-files pair, and the default extension becomes "app" without its dot. The closing
        // "||" ends the list.
        filter = filterName + "|*" + filterExt + "|";
        defExt = filterExt.Mid(filterExt[0] == '.' ? 1 : 0);
    }
    filter += CString(ui::UiText("所有文件 (*.*)", "All Files (*.*)")) + "|*.*||";
    CFileDialog dialog(bOpenFileDialog, defExt.IsEmpty() ? nullptr : defExt.GetString(), fileName,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | lFlags, filter, m_pMainWnd);
    // Held in a local because lpstrTitle only points at the text, which must last until DoModal
    // returns.
    const CString title = bOpenFileDialog ? ui::UiText("打开", "Open") : ui::UiText("另存为", "Save As");
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK) return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    if (!pPD) return IDCANCEL;
    // The main window becomes owner only when the caller named neither an owner handle nor a
    // parent.
    if (!pPD->m_pd.hwndOwner && !pPD->m_pParentWnd) pPD->m_pd.hwndOwner = AfxHwndOf(m_pMainWnd);
    return pPD->DoModal();
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    if (!pPrintDlg) return FALSE;
    ui::PrinterChoice choice;
    choice.printerName = ui::DefaultPrinterName();
    if (choice.printerName.empty()) return FALSE;
    // A context the caller already supplied is kept and not replaced, though a default printer
    // must exist even then.
    if (!pPrintDlg->hDC) pPrintDlg->hDC = ui::CreatePrinterContext(choice);
    return pPrintDlg->hDC != nullptr;
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(name);
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dialog(TRUE);
    DoPrintDialog(&dialog);
}

void CWinApp::OnAppExit()
{
    // Asks the window to close instead of ending the loop here, so its WM_CLOSE handling can still
    // refuse.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---- command line ------------------------------------------------------------------------------------------

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // Starts after the program's name. With no further arguments ParseParam is never called, and
    // the command keeps its initial FileNew.
    for (std::size_t i = 1; i < m_args.size(); ++i) {
        const std::string& arg = m_args[i];
        const bool flag = !arg.empty() && (arg[0] == '-' || arg[0] == '/');
        rCmdInfo.ParseParam(flag ? arg.c_str() + 1 : arg.c_str(), flag, i + 1 == m_args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command route comes first, so a map entry for ID_FILE_NEW takes precedence;
        // OnFileNew is called directly only when nothing handled it. Success is judged by whether
        // a main window exists afterwards.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
        // Nothing to register on this platform; the program ends as it would after registering.
        return FALSE;
    default:
        return TRUE;
    }
}

// ---- resources -------------------------------------------------------------------------------------------------

HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    if (!IS_INTRESOURCE(lpszResourceName)) return nullptr;
    const auto id = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(lpszResourceName));
    if (!res::FindIcon(id)) return nullptr;
    // Shared by all calls, so asking twice for one id returns the same handle. Each struct is held
    // by pointer, so its address stays valid as the map grows.
    static std::map<unsigned, std::unique_ptr<IconHandle>> icons;
    auto& icon = icons[id];
    if (!icon) icon = std::make_unique<IconHandle>(IconHandle{id});
    // The window system shows an icon handle (WM_SETICON) through its picture; only handles made
    // here are read, so a handle of another kind is never taken for one of ours.
    static const bool resolving = [] {
        // Handles are compared by address and never dereferenced. The static initialiser installs
        // the resolver once, on the first icon that is found.
        ui::SetIconResolver([](HICON handle, QImage* image) {
            for (const auto& [iconId, made] : icons)
                if (reinterpret_cast<HICON>(made.get()) == handle) {
                    const res::Picture* picture = res::FindIcon(iconId);
                    return picture && image->loadFromData(picture->bytes.data(), static_cast<int>(picture->bytes.size()), "PNG");
                }
            return false;
        });
        return true;
    }();
    (void)resolving;
    return reinterpret_cast<HICON>(icon.get());
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return ::LoadCursor(nullptr, MAKEINTRESOURCE(nIDResource)); }

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }

// ---- the program's entry ----------------------------------------------------------------------------------------

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    // The application object must exist before this call, normally as a global built before main.
    if (!app) return -1;
    // Comes before SetCommandLine, which may load the title in the interface language and sets the
    // application title.
    ui::StartPlatform(argc, argv);
    app->SetCommandLine(argc, argv);
    // A failed InitApplication skips InitInstance. Either failure skips the loop but still runs
    // ExitInstance, whose base version then returns the initial exit code 0.
    if (!app->InitApplication() || !app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
