/*
 * Runs the file and print dialogs behind a Windows-style interface. DoModal turns the m_ofn or
 * m_pd fields and the constructor's arguments into a request, has it answered by the driver in
 * CurrentModalDrivers or, without one, by a Qt dialog, and writes an accepted answer back into the
 * object. The file dialog also checks the chosen path itself and asks again when it is refused, so
 * answers from a driver and from Qt obey the same flags. The file name getters and CreatePrinterDC
 * read what DoModal stored, so call them after it has returned IDOK.
 */
#include "afx/CommonDialogs.h"

#include "dialogs/MessageBox.h"
#include "dialogs/ModalDrivers.h"
#include "dialogs/Printing.h"
#include "window/WindowSystem.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// How many times a refused choice (missing file, no overwrite) is asked again before giving up.
constexpr int kMaxAsks = 32;

// Splits the filter at its bars into pairs of description and pattern. "Text|*.txt||" gives the
// parts Text, *.txt and two empty ones; the second loop takes the first pair and stops at the
// empty description. An empty filter gives no pairs.
std::vector<std::pair<std::string, std::string>> parseFilter(const std::string& filter)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start <= filter.size()) {
        const auto bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // An entry with a description only ("*.dsps||") lists by its description.
    for (std::size_t i = 0; i < parts.size() && !parts[i].empty(); i += 2) {
        const bool hasPattern = i + 1 < parts.size() && !parts[i + 1].empty();
        out.emplace_back(parts[i], hasPattern ? parts[i + 1] : parts[i]);
    }
    return out;
}

// The application writes folders with '\'.
std::string withSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Qt wants patterns separated by spaces inside parentheses: Images with *.bmp;*.png becomes
// "Images (*.bmp *.png)".
QString qtNameFilter(const std::pair<std::string, std::string>& f)
{
    QString patterns = QString::fromStdString(f.second);
    patterns.replace(';', ' ');
    return QString::fromStdString(f.first) + " (" + patterns + ")";
}

ui::FileDialogAnswer askQt(const ui::FileDialogRequest& r)
{
    QFileDialog d(ui::HostWidgetOf(r.owner), QString::fromStdString(r.title), QString::fromStdString(r.initialDir));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setOption(QFileDialog::DontConfirmOverwrite); // asked through the message box afterwards
    d.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    d.setFileMode(r.open && (r.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& f : r.filters) filters << qtNameFilter(f);
    // An initial wildcard lists by the filter with that pattern, else by a filter of its own in front.
    int shown = r.filterIndex;
    int extra = 0;
    if (!r.pattern.empty()) {
        const auto same = std::find_if(r.filters.begin(), r.filters.end(), [&](const auto& f) { return f.second == r.pattern; });
        if (same != r.filters.end()) {
            shown = static_cast<int>(same - r.filters.begin()) + 1;
        } else {
            filters.prepend(qtNameFilter({r.pattern, r.pattern}));
            extra = 1;
            shown = 1;
        }
    }
    if (!filters.isEmpty()) {
        d.setNameFilters(filters);
        if (shown >= 1 && shown <= filters.size()) d.selectNameFilter(filters[shown - 1]);
    }
    if (!r.fileName.empty()) d.selectFile(QString::fromStdString(r.fileName));
    ui::RunQtDialog(d);
    ui::FileDialogAnswer a;
    if (d.result() != QDialog::Accepted || d.selectedFiles().isEmpty()) return a;
    a.ok = true;
    a.path = d.selectedFiles().front().toStdString();
    // indexOf counts from 0 and the caller's filters from 1, hence the + 1; extra takes away the
    // filter put in front. With two filters and an added one, picking the caller's second gives 2
    // + 1 - 1 = 2.
    a.filterIndex = static_cast<int>(filters.indexOf(d.selectedNameFilter())) + 1 - extra;  // 0: the initial wildcard
    return a;
}

// Formats twice: the first call measures, the second writes into a buffer with one more byte for
// the terminating null, which the last resize removes. A negative length, snprintf's failure,
// gives an empty string. pattern must hold exactly one %s and no other conversion.
std::string format(const char* pattern, const std::string& text)
{
    const int n = std::snprintf(nullptr, 0, pattern, text.c_str());
    std::string out(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, text.c_str());
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

} // namespace

// ---- CFileDialog ------------------------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog != FALSE), m_filter(lpszFilter),
      m_defExt(lpszDefExt), m_initialName(lpszFileName)
{
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    // These pointers lead into the object's own strings, so m_defExt and m_filter must stay
    // unchanged while m_ofn is in use. Callers may set other m_ofn fields before DoModal, which
    // reads them when it runs.
    m_ofn.lpstrDefExt = m_defExt.IsEmpty() ? nullptr : m_defExt.GetString();
    m_ofn.lpstrFilter = m_filter.IsEmpty() ? nullptr : m_filter.GetString();
}

INT_PTR CFileDialog::DoModal()
{
    ui::FileDialogRequest r;
    r.owner = ui::ModalOwnerOf(m_ofn.hwndOwner ? m_ofn.hwndOwner : AfxHwndOf(m_pParentWnd));
    r.open = m_bOpenFileDialog;
    r.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : m_bOpenFileDialog ? ui::UiText("打开", "Open") : ui::UiText("另存为", "Save As");
    r.initialDir = withSlashes(m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "");
    r.fileName = withSlashes(m_initialName.str());
    // "folder/*.ext" opens that folder listing by that pattern, with no name filled in.
    const auto slash = r.fileName.rfind('/');
    const std::string last = slash == std::string::npos ? r.fileName : r.fileName.substr(slash + 1);
    if (last.find_first_of("*?") != std::string::npos) {
        if (slash != std::string::npos) r.initialDir = slash == 0 ? "/" : r.fileName.substr(0, slash);
        r.pattern = last;
        r.fileName.clear();
    }
    r.defaultExt = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : "";
    r.filters = parseFilter(m_ofn.lpstrFilter ? m_ofn.lpstrFilter : "");
    r.filterIndex = static_cast<int>(m_ofn.nFilterIndex);
    r.flags = m_ofn.Flags;

    ui::ModalOwnerScope disabled(r.owner);
    // A refusal goes round again with the refused name filled in. The limit ends the loop for a
    // driver that keeps giving the same refused answer, and the result is then IDCANCEL.
    for (int ask = 0; ask < kMaxAsks; ++ask) {
        const auto& driver = ui::CurrentModalDrivers().fileDialog;
        const ui::FileDialogAnswer a = driver ? driver(r) : askQt(r);
        if (!a.ok || a.path.empty()) return IDCANCEL;
        // 0 means that none of the caller's filters was chosen, so the earlier index stays.
        if (a.filterIndex > 0) r.filterIndex = a.filterIndex;

        QFileInfo chosen(QString::fromStdString(a.path));
        // A relative answer counts from the starting folder, or from the current folder when none
        // was given.
        if (chosen.isRelative())
            chosen.setFile(QDir(QString::fromStdString(r.initialDir.empty() ? QDir::currentPath().toStdString() : r.initialDir)),
                           QString::fromStdString(a.path));
        QString path = QDir::cleanPath(chosen.absoluteFilePath());
        // "report" with the extension txt becomes report.txt, while "report.v2" has a dot and
        // stays. This comes before the checks so that they test the completed name.
        if (!r.defaultExt.empty() && !QFileInfo(path).fileName().contains('.')) path += "." + QString::fromStdString(r.defaultExt);
        const QFileInfo info(path);
        const std::string shown = path.toStdString();
        r.fileName = shown;

        if ((r.flags & OFN_PATHMUSTEXIST) && !info.dir().exists()) {
            ::MessageBox(r.owner, format(ui::UiText("%s\n路径不存在。\n请检查路径是否正确。", "%s\nPath does not exist.\nCheck the path and try again."), shown).c_str(),
                       r.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (r.open && (r.flags & OFN_FILEMUSTEXIST) && !info.isFile()) {
            ::MessageBox(r.owner, format(ui::UiText("%s\n找不到文件。\n请检查文件名是否正确。", "%s\nFile not found.\nCheck the file name and try again."), shown).c_str(),
                       r.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // Applies to saving only. An answer other than IDYES returns to the dialog rather than
        // cancelling.
        if (!r.open && (r.flags & OFN_OVERWRITEPROMPT) && info.exists() &&
            ::MessageBox(r.owner, format(ui::UiText("%s 已存在。\n要替换它吗?", "%s already exists.\nDo you want to replace it?"), info.fileName().toStdString()).c_str(),
                       r.title.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            continue;

        // The stored path and filter index change only here, after the checks have passed, so a
        // cancelled run leaves the former ones in place.
        m_path = shown;
        m_ofn.nFilterIndex = static_cast<DWORD>(r.filterIndex);
        // The system's dialog leaves the chosen folder as the current one; callers read it back.
        if (!(r.flags & OFN_NOCHANGEDIR)) QDir::setCurrent(info.absolutePath());
        return IDOK;
    }
    return IDCANCEL;
}

CString CFileDialog::GetFileName() const { return QFileInfo(QString::fromStdString(m_path.str())).fileName().toStdString(); }

// Text after the last dot, without the dot: "a.tar.gz" gives gz here and a.tar from GetFileTitle.
// A name without a dot has an empty extension and is its own title.
CString CFileDialog::GetFileExt() const
{
    const std::string name = GetFileName().str();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName().str();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

CString CFileDialog::GetFolderPath() const
{
    return QFileInfo(QString::fromStdString(m_path.str())).absolutePath().toStdString();
}

// ---- CPrintDialog -------------------------------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bPrintSetupOnly(bPrintSetupOnly)
{
    // PD_RETURNDC makes DoModal create a device context on acceptance; a setup-only dialog does
    // not request one.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
}

CPrintDialog::~CPrintDialog() { ui::ReleaseUnusedPrinters(); }

INT_PTR CPrintDialog::DoModal()
{
    ui::PrintDialogRequest r;
    r.owner = ui::ModalOwnerOf(m_pd.hwndOwner ? m_pd.hwndOwner : AfxHwndOf(m_pParentWnd));
    r.flags = m_pd.Flags;
    r.fromPage = m_pd.nFromPage;
    r.toPage = m_pd.nToPage;
    r.minPage = m_pd.nMinPage;
    r.maxPage = m_pd.nMaxPage;

    ui::ModalOwnerScope disabled(r.owner);
    ui::PrintDialogAnswer a;
    if (const auto& driver = ui::CurrentModalDrivers().printDialog) {
        a = driver(r);
    } else {
        // This printer only collects the user's choices and goes away with the block; the context
        // to print on is made later by CreatePrinterDC from the values copied out.
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog d(&printer, ui::HostWidgetOf(r.owner));
        d.setOption(QAbstractPrintDialog::PrintPageRange, !(r.flags & PD_NOPAGENUMS));
        d.setOption(QAbstractPrintDialog::PrintSelection, !(r.flags & PD_NOSELECTION));
        d.setOption(QAbstractPrintDialog::PrintToFile, !(r.flags & (PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE)));
        if (r.minPage || r.maxPage) d.setMinMax(r.minPage, r.maxPage);
        if (r.flags & PD_PAGENUMS) d.setFromTo(r.fromPage, r.toPage);
        ui::RunQtDialog(d);
        if (d.result() == QDialog::Accepted) {
            a.ok = true;
            a.outputFile = printer.outputFileName().toStdString();
            a.printToFile = !a.outputFile.empty();
            a.pageRange = printer.printRange() == QPrinter::PageRange;
            a.fromPage = static_cast<WORD>(printer.fromPage());
            a.toPage = static_cast<WORD>(printer.toPage());
            a.copies = printer.copyCount();
            m_deviceName = printer.printerName().toStdString();
        }
    }
    if (!a.ok) return IDCANCEL;

    // These bits served as input; they are cleared so that those set below describe the answer.
    // The page numbers keep the caller's values unless a range was chosen.
    m_pd.Flags &= ~(PD_PRINTTOFILE | PD_PAGENUMS | PD_SELECTION);
    if (a.printToFile) m_pd.Flags |= PD_PRINTTOFILE;
    if (a.pageRange) {
        m_pd.Flags |= PD_PAGENUMS;
        m_pd.nFromPage = a.fromPage;
        m_pd.nToPage = a.toPage;
    }
    // At least one copy, even if the answer holds 0 or less.
    m_pd.nCopies = static_cast<WORD>(std::max(1, a.copies));
    m_outputFile = a.outputFile;
    if (m_deviceName.IsEmpty()) m_deviceName = a.printToFile ? std::string("PDF") : ui::DefaultPrinterName();
    // Comes last because CreatePrinterDC reads nCopies, m_outputFile and m_deviceName, filled just
    // above.
    if ((m_pd.Flags & PD_RETURNDC) && !m_bPrintSetupOnly) m_pd.hDC = CreatePrinterDC();
    return IDOK;
}

// Passes on the output file and copies, and a printer name only when no file is set. "PDF" is the
// label DoModal gives file output, not a printer, so it is not passed on as a name.
HDC CPrintDialog::CreatePrinterDC()
{
    ui::PrinterChoice choice;
    choice.outputFile = m_outputFile.str();
    choice.copies = m_pd.nCopies;
    if (m_outputFile.IsEmpty() && m_deviceName != "PDF") choice.printerName = m_deviceName.str();
    return ui::CreatePrinterContext(choice);
}
