// The class library's application object: one global object derived from CWinApp, reached by
// AfxGetApp(). The program's main (AfxWinMain) hands it the command line, calls InitInstance and,
// when that succeeds, Run: the message loop, until the main window goes or WM_QUIT arrives, then
// ExitInstance, whose result is the program's exit code.
//
// The profile (SetRegistryKey, GetProfileString/Int, WriteProfileString/Int) lives in the
// settings store under "Software\<registry key>\<profile name>\<section>"; the profile name is the
// application's name, string AFX_IDS_APP_TITLE unless the constructor names one. The recent-file
// list (LoadStdProfileSettings(n), AddToRecentFileList) is the section "Recent File List" with the
// values "File1".."Filen", most recent first; it is written whenever it changes.
//
// Commands the application handles when its map names them:
//     ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
//     ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
//     ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
#pragma once

#include "afx/DocTemplate.h"
#include "afx/FrameWnd.h"
#include "gdi/ResourceApi.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPrintDialog;
struct PRINTDLG;
namespace device {
class CSettingsStore;
}

// The command line as the class library parses it: switches ("-x" or "/x") and one file name.
class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    // One argument: bFlag when it began with '-' or '/' (which is then left off); bLast for the last.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

private:
    int m_printToArgs = 0;
};

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // lpszAppName null: the application's name is string AFX_IDS_APP_TITLE.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The program's arguments (argv[0] first); m_lpCmdLine is what follows the program's name.
    void SetCommandLine(int argc, const char* const* argv);

    virtual BOOL InitApplication() { return TRUE; }
    virtual BOOL InitInstance() { return TRUE; }
    // The message loop; returns ExitInstance's result.
    virtual int Run();
    // Saves the profile settings; returns the exit code the loop ended with.
    virtual int ExitInstance();
    // Pre-translation of every message of the loops: the window chain up to the main window,
    // then the main window's accelerators for windows outside it (modeless windows).
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // ---- profile ----
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // The recent files, most recent first.
    std::vector<CString> GetRecentFileList() const { return m_recentFiles; }

    // ---- documents ----
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // The file dialog of the file commands; FALSE when cancelled.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    virtual INT_PTR DoPrintDialog(CPrintDialog* pPD);
    // A printer context of the default printer into pPrintDlg (hDC); FALSE when there is none.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);

    // ---- command line ----
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Does what the parsed command line asks: a new document, a file opened, or nothing.
    // FALSE when the program should end (registration switches, or the document could not be made).
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // ---- resources ----
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;

    // Start-up switches with nothing to do here.
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnAppExit();

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszExeName = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::string ProfileKey(LPCTSTR lpszSection) const;
    device::CSettingsStore& Store();
    void WriteRecentFileList();

    std::vector<std::string> m_args;
    std::string m_cmdLine, m_appName, m_registryKey, m_profileName, m_exeName;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::vector<CString> m_recentFiles;
    UINT m_nMaxMRU = 0;
    int m_exitCode = 0;
    std::unique_ptr<device::CSettingsStore> m_store;
};

CWinApp* AfxGetApp();
// The application's main window (null before InitInstance made it).
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The program's entry: arguments to the application object, InitInstance, Run.
int AfxWinMain(int argc, char** argv);

// A string-table entry in the current language; FALSE (and rString emptied) when there is none.
BOOL AfxLoadString(UINT nID, CString& rString);
// The window system's form: copies at most nBufferMax - 1 bytes and a terminator; the length copied.
int LoadString(HINSTANCE hInstance, UINT uID, LPTSTR lpBuffer, int nBufferMax);

// Start-up calls that have nothing to prepare on this platform; they succeed.
void AfxEnableControlContainer();
struct WSADATA {
    WORD wVersion = 0;
    WORD wHighVersion = 0;
};
BOOL AfxSocketInit(WSADATA* lpwsaData = nullptr);
HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize();

namespace ui {
// The test seam of AfxSocketInit: while set, it answers instead.
void SetSocketInitResult(std::optional<BOOL> result);
}  // namespace ui
