// Test drivers for the modal services: message boxes, popup menus, file dialogs, the print dialog
// and the shell's open. While a driver for a service is installed, the service asks it instead of
// opening any window, so a test answers a message box, picks a menu item, chooses a file or
// cancels without a real modal window:
//
//   ui::ScopedModalDrivers drivers;
//   drivers->messageBox = [&](const ui::MessageBoxRequest& r) { seen.push_back(r.text); return IDYES; };
//   drivers->popupMenu = [](const ui::PopupMenuRequest& r) { return UINT{32771}; };   // 0: dismissed
//   drivers->fileDialog = [&](const ui::FileDialogRequest&) { return ui::FileDialogAnswer{true, path}; };
//
// The service keeps everything around the answer as it is with a real window: the owner is
// disabled while the driver answers, the overwrite prompt and default extension of a file dialog
// apply to the driver's path, a chosen menu command reaches the owner as WM_COMMAND.
#pragma once

#include "window/WindowApi.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QDialog;

namespace ui {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;                    // MB_* style
    std::vector<std::string> buttons; // button texts in the current language, in order
};

struct PopupMenuItem {
    UINT id = 0;            // command id; 0 for separators and sub-menus
    std::string text;
    bool separator = false;
    bool grayed = false;    // MF_GRAYED or MF_DISABLED: cannot be chosen
    bool checked = false;
    std::vector<PopupMenuItem> items; // a sub-menu
};

struct PopupMenuRequest {
    HWND owner = nullptr;
    POINT at{};      // screen coordinates
    UINT flags = 0;  // TPM_*
    std::vector<PopupMenuItem> items;
};

struct FileDialogRequest {
    HWND owner = nullptr;
    bool open = true;
    std::string title;
    std::string initialDir;
    std::string fileName;
    std::string pattern;  // a wildcard ("*.dsps") from an initial name such as "...\DataFile\*.dsps"
    std::string defaultExt;
    std::vector<std::pair<std::string, std::string>> filters; // description, patterns ("*.a;*.b")
    int filterIndex = 1;                                      // 1-based, as the class library counts
    DWORD flags = 0;                                          // OFN_*
};

struct FileDialogAnswer {
    bool ok = false;
    std::string path;     // what the user chose or typed (the default extension is added after)
    int filterIndex = 0;  // 0: the request's
};

struct PrintDialogRequest {
    HWND owner = nullptr;
    DWORD flags = 0; // PD_*
    WORD fromPage = 0, toPage = 0, minPage = 0, maxPage = 0;
};

struct PrintDialogAnswer {
    bool ok = false;
    bool printToFile = false;
    std::string outputFile; // with printToFile: the PDF to write
    bool pageRange = false;  // PD_PAGENUMS with fromPage..toPage
    WORD fromPage = 0, toPage = 0;
    int copies = 1;
};

struct ShellRequest {
    HWND owner = nullptr;
    std::string verb;
    std::string file;
    std::string parameters;
    std::string directory;
    int show = 0;
};

struct ModalDrivers {
    std::function<int(const MessageBoxRequest&)> messageBox;          // returns IDOK, IDYES ...
    std::function<UINT(const PopupMenuRequest&)> popupMenu;           // returns the command, 0 to dismiss
    std::function<FileDialogAnswer(const FileDialogRequest&)> fileDialog;
    std::function<PrintDialogAnswer(const PrintDialogRequest&)> printDialog;
    std::function<bool(const ShellRequest&)> shellOpen;               // true when the handler took it
};

ModalDrivers& CurrentModalDrivers();

// Installs an empty set of drivers for its lifetime and puts the previous set back afterwards.
class ScopedModalDrivers {
public:
    ScopedModalDrivers();
    ~ScopedModalDrivers();
    ScopedModalDrivers(const ScopedModalDrivers&) = delete;
    ScopedModalDrivers& operator=(const ScopedModalDrivers&) = delete;
    ModalDrivers* operator->() { return &CurrentModalDrivers(); }

private:
    ModalDrivers saved_;
};

// ---- for the services themselves ----

// Disables a modal service's owner (a top-level window) for the scope, when it was enabled.
class ModalOwnerScope {
public:
    explicit ModalOwnerScope(HWND owner);
    ~ModalOwnerScope();
    ModalOwnerScope(const ModalOwnerScope&) = delete;
    ModalOwnerScope& operator=(const ModalOwnerScope&) = delete;

private:
    HWND owner_ = nullptr;
};

// Keeps the window system's messages flowing (timers, painting, posts) until finished() is true;
// a Qt window shown by the service runs in the same event loop. The service calls WakeModalLoop
// when it sets what finished() reads from outside a window message.
void RunModalService(const std::function<bool()>& finished);
void WakeModalLoop();

// The nested modal loop of dialog boxes and modal services: pumps messages while keepRunning() is
// true; FALSE when a WM_QUIT ended it (the quit is posted again for the outer loop). The class
// library puts its own loop here, so that its pre-translation runs inside every modal loop.
using ModalLoop = BOOL (*)(const std::function<bool()>& keepRunning);
void SetModalLoop(ModalLoop loop);
BOOL RunModalLoop(const std::function<bool()>& keepRunning);
// Shows a Qt dialog (message box, file or print dialog) and runs the modal service until it is done;
// returns its result (QDialog::Accepted or Rejected).
int RunQtDialog(QDialog& dialog);

} // namespace ui
