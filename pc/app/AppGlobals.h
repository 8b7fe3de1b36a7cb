// Process-wide objects of the tuning application: the shared fonts and dialog brush every window
// uses, the values start-up sets, and the two pointers through which dialogs and the main frame
// reach the main view and its command channel.
#pragma once

#include "afx/Dc.h"

#include "CString.h"
#include "WinTypes.h"

#include <cstdint>

class CTarselView;
class CKTVCommand;
class CDisplayDlg;
class CMyProgressCtrl;

extern CFont SharedFont14;
extern CFont SharedFont12;
extern CFont SharedFont16;
extern CFont SharedFont18;

extern int SystemLcid;            // the system's default locale, read once at start-up
extern std::int64_t PerfFrequency; // ticks per second of the high-resolution counter
extern int CurrentBlockType;      // 3: output channels are edited
extern int CurrentChannel;        // 0..11, the output channel being edited
extern int DelayUnit;             // delay display: 0 milliseconds, 1 and 2 distances
extern const CString WindowTitle; // "VORN-TARSAPRO", the main window's title

// The main view while it lives (the first view that made its initial update) and its command
// channel; null before and after. They never own.
extern CTarselView* MainView;
extern CKTVCommand* ReplyParser;
// The main view's transfer window and its progress bar; null while there is no main view.
extern CDisplayDlg* BusyPopup;
extern CMyProgressCtrl* BusyProgress;

// Creates the shared fonts and the brush (start-up) and lets them go (exit).
void CreateSharedGdiObjects();
void DeleteSharedGdiObjects();
