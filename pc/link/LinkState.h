// Process-wide values of the device link that the user-interface thread and the link worker share.
#pragma once

#include "SendData.h"
#include "WinTypes.h"

#include <atomic>

// The last USB input report read (byte 0 the report id). Only the thread that owns the current
// exchange reads into it and hands it to the command channel.
extern BYTE HidInputReport[kHidReportBytes];

// Set by a zero-length data reply; while set, normal exchanges are skipped. The next connect clears it.
extern std::atomic<int> FirmwareUpdateRequired;
// Set when the last DSP update step (179) has been answered; the worker then stops update exchanges.
extern std::atomic<int> UpgradeFinished;
// 1 when the loaded update file is a DSP image (not a hand-controller file).
extern std::atomic<int> DspImageLoaded;
