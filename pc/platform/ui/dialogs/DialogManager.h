// The dialog manager: windows built from the dialog templates of the resources, their default
// procedure and their keyboard handling.
//
// A dialog is a window of class WC_DIALOG ("#32770") whose procedure is DefDlgProc; DefDlgProc asks
// the dialog procedure first and does the standard handling when it declines. The template's
// dialog units become pixels through fixed base units of the template font (Arial 8: 6 x 14 px, so
// one unit is 1.5 px across and 1.75 px down), never through the screen's fonts. Controls are made
// in template order, which is also their tab and Z order; a WS_CHILD template makes a child dialog
// inside its parent at (0, 0). Then WM_INITDIALOG is sent (wParam = the first tab stop); when it
// answers TRUE, that control takes the focus.
//
// Keyboard (IsDialogMessage, which the class library's dialogs and forms call from
// PreTranslateMessage): Tab and Shift+Tab walk the WS_TABSTOP controls (descending into
// WS_EX_CONTROLPARENT children), arrows walk a WS_GROUP group, Enter presses the focused push
// button or else the default button (DM_GETDEFID; IDOK when there is none), Escape sends IDCANCEL.
// A control keeps a key by answering WM_GETDLGCODE. The close box sends IDCANCEL too.
#pragma once

#include "window/WindowApi.h"

#include <string>

namespace res {
struct DialogTemplate;
}

// Templates are named by MAKEINTRESOURCE(id) and found in the built-in resources.
HWND CreateDialogParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam);
HWND CreateDialogIndirectParam(HINSTANCE instance, const res::DialogTemplate* tmpl, HWND parent, DLGPROC proc,
                               LPARAM initParam);
inline HWND CreateDialog(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc)
{
    return CreateDialogParam(instance, templateName, parent, proc, 0);
}
// Modal: the owner (parent's top-level window) is disabled until EndDialog; returns the value given
// to EndDialog, or -1 when the dialog could not be made.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const res::DialogTemplate* tmpl, HWND parent, DLGPROC proc,
                               LPARAM initParam);
BOOL EndDialog(HWND hDlg, INT_PTR result);
LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// Handles a keyboard message meant for hDlg or one of its controls (dispatching it); FALSE when the
// message is not for this dialog.
BOOL IsDialogMessage(HWND hDlg, LPMSG msg);
HWND GetNextDlgTabItem(HWND hDlg, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND hDlg, HWND control, BOOL previous);
BOOL MapDialogRect(HWND hDlg, LPRECT rect);
// Base units of the system font (8 x 16), as dialogs without a font of their own use them.
LONG GetDialogBaseUnits();

LRESULT SendDlgItemMessage(HWND hDlg, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND hDlg, int id, LPCTSTR text);
UINT GetDlgItemText(HWND hDlg, int id, LPTSTR buffer, int size);
BOOL SetDlgItemInt(HWND hDlg, int id, UINT value, BOOL isSigned);
// Reads a whole decimal number (blanks around it allowed); *translated says whether it was one.
UINT GetDlgItemInt(HWND hDlg, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND hDlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND hDlg, int id);
BOOL CheckRadioButton(HWND hDlg, int firstId, int lastId, int checkId);

namespace ui {

struct DialogUnits {
    int cx = 0; // base width in pixels (4 dialog units across)
    int cy = 0; // base height in pixels (8 dialog units down)
};
// The base units of a template font at 96 DPI; Arial 8 is 6 x 14 as the templates were laid out.
DialogUnits BaseUnitsOf(const std::string& face, int points);
// The base units a dialog was built with.
DialogUnits DialogBaseUnitsOf(HWND hDlg);

// Builds a dialog; `attach` (when given) runs once the dialog window exists and before any message
// reaches it (the class library's dialogs take the window over there).
using DialogAttach = void (*)(HWND hDlg, void* context);
HWND CreateDialogFromTemplate(const res::DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM initParam,
                              DialogAttach attach = nullptr, void* context = nullptr);
// True once EndDialog was called for hDlg (or it is gone).
bool DialogEnded(HWND hDlg);
INT_PTR DialogResult(HWND hDlg);

// The owner a modal window gets: the top-level window of `parent`, else the active window.
HWND ModalOwnerOf(HWND parent);

} // namespace ui
