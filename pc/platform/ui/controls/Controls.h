// The standard controls of the window system (their class-library wrappers are in afx/Controls.h).
//
// Window classes (registered by RegisterStandardControls, which every wrapper's Create calls and
// which the dialog manager calls before it builds a template): "Button", "Static", "Edit",
// "ListBox", "ComboBox", "ScrollBar". Each control tells its parent what happened with WM_COMMAND
// (MAKEWPARAM(id, code), control handle) or WM_NOTIFY, sent (never posted), so the parent's handler
// runs before the control goes on. Colours come from the parent's WM_CTLCOLOR* answer (brush for
// the background; text colour and background mode set on the context).
//
// Text is UTF-8. Positions and lengths of the edit's selection, caret and limit count characters
// (code points), not bytes.
#pragma once

#include "gdi/Gdi.h"
#include "window/WindowApi.h"

constexpr const char* WC_BUTTON = "Button";
constexpr const char* WC_STATIC = "Static";
constexpr const char* WC_EDIT = "Edit";
constexpr const char* WC_LISTBOX = "ListBox";
constexpr const char* WC_COMBOBOX = "ComboBox";
constexpr const char* WC_SCROLLBAR = "ScrollBar";

namespace ui {
// Registers every standard and common control class (a second call does nothing).
void RegisterStandardControls();
}  // namespace ui

namespace ui::ctl {
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
}  // namespace ui::ctl

// Scroll bars of windows (SB_HORZ, SB_VERT) and of scroll-bar controls (SB_CTL).
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
