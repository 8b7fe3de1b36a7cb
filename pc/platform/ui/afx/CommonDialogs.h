// The common dialogs of the class library: the open and save file dialogs (over Qt's non-native
// file dialog) and the print dialog (over Qt's print dialog, giving a printer device context).
// While ui::ModalDrivers has a driver for them, the driver answers instead of any window; what the
// class library does around the answer still happens: the default extension is added to a name
// typed without one, OFN_FILEMUSTEXIST / OFN_PATHMUSTEXIST refuse missing files or folders and ask
// again, and OFN_OVERWRITEPROMPT asks through the message box before an existing file is replaced.
#pragma once

#include "afx/Dialog.h"

#include "CString.h"

#include <string>

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    LPCTSTR lpstrFilter = nullptr;      // "Text|*.txt;*.log|All Files (*.*)|*.*||" as the class library takes it
    DWORD nFilterIndex = 1;             // 1-based
    LPCTSTR lpstrInitialDir = nullptr;
    LPCTSTR lpstrTitle = nullptr;
    DWORD Flags = 0;                    // OFN_*
    LPCTSTR lpstrDefExt = nullptr;      // without the dot
};

struct PRINTDLG {
    DWORD lStructSize = sizeof(PRINTDLG);
    HWND hwndOwner = nullptr;
    HDC hDC = nullptr;
    DWORD Flags = 0; // PD_*
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 1;
};

class CCommonDialog : public CDialog {
public:
    explicit CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
};

class CFileDialog : public CCommonDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    // IDOK with the chosen path, IDCANCEL when the user cancelled. Unless OFN_NOCHANGEDIR is set,
    // the chosen file's folder becomes the current folder, as the system's dialog does.
    INT_PTR DoModal() override;

    CString GetPathName() const { return m_path; }
    CString GetFileName() const;   // with its extension
    CString GetFileExt() const;    // without the dot
    CString GetFileTitle() const;  // without the extension
    CString GetFolderPath() const;

    OPENFILENAME m_ofn;

private:
    bool m_bOpenFileDialog;
    CString m_filter;
    CString m_defExt;
    CString m_initialName;
    CString m_path;
};

class CPrintDialog : public CCommonDialog {
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    // IDOK when the user confirmed; with PD_RETURNDC, m_pd.hDC is then a printer context (the
    // caller deletes it with DeleteDC). Printing to a file writes a PDF.
    INT_PTR DoModal() override;
    // A printer context for the choice made (a new one each call; the caller deletes it).
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    int GetCopies() const { return m_pd.nCopies; }
    CString GetDeviceName() const { return m_deviceName; }
    // The file a print-to-file choice writes (empty otherwise).
    CString GetOutputFile() const { return m_outputFile; }

    PRINTDLG m_pd;

private:
    BOOL m_bPrintSetupOnly;
    CString m_deviceName;
    CString m_outputFile;
};
