// The status texts of the firmware update dialog that answered update steps show. The reply parser
// picks the status on the link thread and posts it (WM_UPGRADE_STEP, or WM_UPGRADE_STATUS for a text
// without a step); the dialog's thread turns it into the text of the current language.
#pragma once

enum UpgradeStatus : int {
    UpgradeStatusUnchanged = 0,
    UpgradeStatusReady,        // step 176 answered
    UpgradeStatusProgramming,  // first step 178 answered
    UpgradeStatusUpdated,      // step 179 answered
    UpgradeStatusTransferring, // step 225 answered: a Chinese text only
    UpgradeStatusDspStarted,   // step 226 answered
    UpgradeStatusDspEnded,     // step 227 answered
    UpgradeStatusSearching,    // the update waits for its device to appear
    UpgradeStatusCleaning,     // step 225 sent: the hand controller cleans up
};

// The UTF-8 text for status in the language (1 Chinese, 0 English), or null when the text stays as
// it is.
const char* UpgradeStatusText(int status, int language);
