/*
 * Turns a ShellExecute call into a request, gives it to the installed test driver or else to the
 * desktop, and returns the outcome as a number in handle form.
 */
#include "dialogs/Shell.h"

#include "dialogs/ModalDrivers.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include <string>

HINSTANCE ShellExecute(HWND owner, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, INT showCommand)
{
    const auto answer = [](int code) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code)); };
    const std::string v = verb ? verb : "";
    if (!file || !*file) return answer(SE_ERR_FNF);
    if (!v.empty() && v != "open") return answer(SE_ERR_NOASSOC);

    ui::ShellRequest r;
    r.owner = owner;
    r.verb = v.empty() ? "open" : v;
    r.file = file;
    r.parameters = parameters ? parameters : "";
    r.directory = directory ? directory : "";
    r.show = showCommand;
    bool taken = false;
    if (const auto& driver = ui::CurrentModalDrivers().shellOpen) {
        taken = driver(r);
    } else {
        // A relative file name is looked up from this folder.
        const QString base = r.directory.empty() ? QDir::currentPath() : QString::fromStdString(r.directory);
        taken = QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(r.file), base, QUrl::AssumeLocalFile));
    }
    // Any value above 32 would mean success; callers compare with 32 and must not use the result
    // as a handle.
    return answer(taken ? 42 : SE_ERR_NOASSOC);
}
