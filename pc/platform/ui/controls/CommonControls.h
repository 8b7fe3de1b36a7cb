// The common controls (up-down, progress bar, tab control, list view in report mode); their
// class-library wrappers are in afx/CommonControls.h.
//
// Window classes: "msctls_updown32", "msctls_progress32", "SysTabControl32", "SysListView32",
// registered with the standard controls (RegisterStandardControls, InitCommonControls). They tell
// their parent what happened with WM_NOTIFY (sent, NMHDR first: hwndFrom, idFrom, code) or, for
// the up-down control, WM_VSCROLL/WM_HSCROLL. A notice a handler answers nonzero vetoes the change
// where the control asks first (UDN_DELTAPOS, TCN_SELCHANGING, LVN_ITEMCHANGING).
#pragma once

#include "controls/Controls.h"

constexpr const char* UPDOWN_CLASS = "msctls_updown32";
constexpr const char* PROGRESS_CLASS = "msctls_progress32";
constexpr const char* WC_TABCONTROL = "SysTabControl32";
constexpr const char* WC_LISTVIEW = "SysListView32";

namespace ui::ctl {
void RegisterUpDownClass();
void RegisterProgressClass();
void RegisterTabControlClass();
void RegisterListViewClass();
}  // namespace ui::ctl

inline void InitCommonControls() { ui::RegisterStandardControls(); }
