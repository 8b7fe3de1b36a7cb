/*
 * Shows message boxes with button texts in the current interface language and returns the Windows
 * id of the button chosen. The type bits select a list of buttons, and that list feeds both the
 * request for an installed driver and the Qt box, which is used only when there is no driver. The
 * AfxMessageBox forms add the active window and the application title, and the one taking an id
 * looks the text up first. Language and title are shared by all callers.
 */
#include "dialogs/MessageBox.h"

#include "dialogs/ModalDrivers.h"
#include "window/WindowSystem.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <array>
#include <vector>

namespace {

res::Language gLanguage = res::Language::Chinese;
std::string gTitle = "Tessaro";

// Holds both texts, so the language is chosen when a box is shown and not when these constants are
// built.
struct ButtonSpec {
    int id;
    const char* chinese;
    const char* english;
};

constexpr ButtonSpec kOk{IDOK, "确定", "OK"};
constexpr ButtonSpec kCancel{IDCANCEL, "取消", "Cancel"};
constexpr ButtonSpec kAbort{IDABORT, "中止", "Abort"};
constexpr ButtonSpec kRetry{IDRETRY, "重试", "Retry"};
constexpr ButtonSpec kIgnore{IDIGNORE, "忽略", "Ignore"};
constexpr ButtonSpec kYes{IDYES, "是", "Yes"};
constexpr ButtonSpec kNo{IDNO, "否", "No"};

std::vector<ButtonSpec> buttonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE: return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL: return {kYes, kNo, kCancel};
    case MB_YESNO: return {kYes, kNo};
    case MB_RETRYCANCEL: return {kRetry, kCancel};
    // MB_OK and unknown button types both give a single OK button.
    default: return {kOk};
    }
}

// What closing the box (Escape, close box) answers; 0 when it cannot be closed that way.
int closeAnswer(const std::vector<ButtonSpec>& buttons)
{
    for (const ButtonSpec& b : buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    // A lone OK box can be closed and answers IDOK. Yes/No and Abort/Retry/Ignore give 0, because
    // closing them would not say which answer was meant.
    return buttons.size() == 1 ? buttons.front().id : 0;
}

int showQtBox(HWND owner, const std::string& text, const std::string& caption, UINT type,
              const std::vector<ButtonSpec>& buttons)
{
    QMessageBox box(ui::HostWidgetOf(owner));
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<std::pair<QAbstractButton*, int>> made;
    // `made` keeps the order of `buttons`, which the default button index below relies on. All
    // buttons share one role, so the ids, not Qt's roles, tell them apart.
    for (const ButtonSpec& b : buttons)
        made.emplace_back(box.addButton(QString::fromUtf8(ui::UiText(b.chinese, b.english)), QMessageBox::AcceptRole), b.id);
    // MB_DEFBUTTON2 is 0x100, so the shift gives index 1. An index past the last button, such as
    // MB_DEFBUTTON3 in a Yes/No box, falls back to the first.
    const std::size_t def = ((type & MB_DEFMASK) >> 8) < made.size() ? (type & MB_DEFMASK) >> 8 : 0;
    box.setDefaultButton(static_cast<QPushButton*>(made[def].first));
    const int onClose = closeAnswer(buttons);
    // When closeAnswer gave 0, no button matches and no escape button is set.
    for (const auto& [button, id] : made)
        if (id == onClose) box.setEscapeButton(button);

    // A short text makes a narrow box whose title the window manager cuts short ("VOR... .HI"): the
    // box is kept wide enough for its whole title beside the title bar's icon and buttons.
    constexpr int kTitleBarExtras = 120;
    const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    // The spacer goes in a new row across all columns, with height 0, so it only forces the width.
    // If the layout is not a grid, the box keeps its natural width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());

    ui::RunQtDialog(box);
    for (const auto& [button, id] : made)
        if (box.clickedButton() == button) return id;
    // Reached when the box ended without a click on one of its buttons.
    return onClose ? onClose : IDCANCEL;
}

} // namespace

namespace ui {

void SetUiLanguage(res::Language language) { gLanguage = language; }
res::Language UiLanguage() { return gLanguage; }
void SetApplicationTitle(const std::string& title) { gTitle = title; }
const std::string& ApplicationTitle() { return gTitle; }
const char* UiText(const char* chinese, const char* english)
{
    // Returns one of the two pointers passed in, without a copy, so the result lives as long as
    // that argument.
    return gLanguage == res::Language::Chinese ? chinese : english;
}

} // namespace ui

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type)
{
    // A child control may be passed as owner; the box belongs to its top-level window.
    const HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    const std::vector<ButtonSpec> buttons = buttonsOf(type);
    ui::MessageBoxRequest request;
    request.owner = top;
    request.text = text ? text : "";
    // A null caption becomes the word for "Error", while an empty one stays empty.
    request.caption = caption ? caption : ui::UiText("错误", "Error");
    request.type = type;
    for (const ButtonSpec& b : buttons) request.buttons.emplace_back(ui::UiText(b.chinese, b.english));

    // Must stay a named local: it lives until the return and so covers both the driver and the Qt
    // box.
    ui::ModalOwnerScope disabled(top);
    if (const auto& driver = ui::CurrentModalDrivers().messageBox) return driver(request);
    return showQtBox(top, request.text, request.caption, type, buttons);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    const HWND active = GetActiveWindow();
    return MessageBox(active, lpszText, ui::ApplicationTitle().c_str(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    const auto text = res::FindString(nIDPrompt, ui::UiLanguage());
    // The temporary string lives until the call returns, which keeps the c_str pointer valid. An
    // id with no string still shows a box, with empty text.
    return AfxMessageBox(text ? std::string(*text).c_str() : "", nType, nIDHelp);
}
