/*
 * Storage for the link's shared values, all zero at start-up.
 */
#include "LinkState.h"

BYTE HidInputReport[kHidReportBytes] = {};
std::atomic<int> FirmwareUpdateRequired{0};
std::atomic<int> UpgradeFinished{0};
std::atomic<int> DspImageLoaded{0};
