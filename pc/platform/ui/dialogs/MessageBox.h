// The standard message box: modal over its owner's top-level window, its buttons labelled in the
// current language of the user interface, the application's title as the default caption. A test
// answers it through ui::ModalDrivers (ModalDrivers.h).
#pragma once

#include "window/WindowApi.h"

#include "Resources.h"

#include <string>

// Returns the id of the button chosen (IDOK, IDCANCEL, IDYES ...). Closing the box gives IDCANCEL
// when it has a Cancel button and the only button's id for a single-button box.
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
// The class library's form: owner = the active window, caption = the application's title.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is a string-table entry in the current language.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));

namespace ui {

// The language of the layer's own texts (message box buttons, data-exchange prompts). The
// application sets it whenever its language changes.
void SetUiLanguage(res::Language language);
res::Language UiLanguage();
// The caption of message boxes that name none.
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();

// The text of one of the layer's own messages, in the current language.
const char* UiText(const char* chinese, const char* english);

} // namespace ui
