/*
 * Runs dialogs as nested message loops on the calling thread and keeps the process-wide set of
 * modal drivers. A loop goes on until its finished condition holds, and WakeModalLoop makes it
 * look at that condition again. The two scope classes undo their change when they end: one puts
 * the saved drivers back, the other enables the owner window.
 */
#include "ModalDrivers.h"

#include "Wnd.h"

#include <QDialog>

namespace ui {

ModalDrivers& CurrentModalDrivers()
{
    static ModalDrivers drivers;
    return drivers;
}

// Saves the current drivers and leaves an empty set; nested scopes must end in reverse order to
// restore the right one.
ScopedModalDrivers::ScopedModalDrivers() : saved_(std::exchange(CurrentModalDrivers(), ModalDrivers{})) {}

ScopedModalDrivers::~ScopedModalDrivers() { CurrentModalDrivers() = std::move(saved_); }

ModalOwnerScope::ModalOwnerScope(HWND owner)
{
    // An owner that is already disabled is left alone, so an inner scope does not enable a window
    // that an outer one still blocks.
    if (owner && IsWindow(owner) && IsWindowEnabled(owner)) {
        owner_ = owner;
        EnableWindow(owner_, FALSE);
    }
}

ModalOwnerScope::~ModalOwnerScope()
{
    // The owner may have been destroyed while the dialog was up.
    if (owner_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
}

void RunModalService(const std::function<bool()>& finished)
{
    AfxRunModalLoop([&] { return !finished(); });
}

// WM_NULL asks for no work; its arrival alone ends the loop's wait for a message.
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
    // The handler refers to the local flag, and the dialog outlives this call, so the link must go
    // before the flag does.
    QObject::disconnect(connection);
    return dialog.result();
}

} // namespace ui
