/*
 * Runs the nested message loop behind modal dialogs and holds the one set of test drivers that the
 * services consult. RunQtDialog shows a dialog, then RunModalService pumps messages through
 * RunModalLoop, using the installed loop or the plain one, until the dialog's finished signal sets
 * a flag. Disabling the owner is separate: it lasts as long as a ModalOwnerScope does.
 */
#include "dialogs/ModalDrivers.h"

#include "window/WindowApi.h"

#include <QDialog>

namespace {

BOOL plainModalLoop(const std::function<bool()>& keepRunning)
{
    MSG msg;
    while (keepRunning()) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TRUE;
}

ui::ModalLoop gModalLoop = nullptr;

} // namespace

namespace ui {

void SetModalLoop(ModalLoop loop) { gModalLoop = loop; }

BOOL RunModalLoop(const std::function<bool()>& keepRunning)
{
    return (gModalLoop ? gModalLoop : plainModalLoop)(keepRunning);
}

ModalDrivers& CurrentModalDrivers()
{
    static ModalDrivers drivers;
    return drivers;
}

ScopedModalDrivers::ScopedModalDrivers() : saved_(std::exchange(CurrentModalDrivers(), ModalDrivers{})) {}

ScopedModalDrivers::~ScopedModalDrivers() { CurrentModalDrivers() = std::move(saved_); }

ModalOwnerScope::ModalOwnerScope(HWND owner)
{
    // An owner that is already disabled is left alone, so an inner scope does not enable a window
    // that an outer one still holds.
    if (owner && IsWindow(owner) && IsWindowEnabled(owner)) {
        owner_ = owner;
        EnableWindow(owner_, FALSE);
    }
}

ModalOwnerScope::~ModalOwnerScope()
{
    if (owner_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
}

void RunModalService(const std::function<bool()>& finished)
{
    RunModalLoop([&] { return !finished(); });
}

// The message carries nothing; it makes a blocked GetMessage return, so that the loop tests its
// condition again.
void WakeModalLoop() { PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0); }

int RunQtDialog(QDialog& dialog)
{
    bool finished = false;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&] {
        finished = true;
        WakeModalLoop();
    });
    // Not modal for Qt: the service disables the owner itself, and other windows stay usable.
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    RunModalService([&] { return finished; });
    // The lambda refers to this function's locals, and the caller's dialog outlives them.
    QObject::disconnect(connection);
    return dialog.result();
}

} // namespace ui
