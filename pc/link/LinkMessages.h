// The private window messages that the command channel posts to its owner window (the main view).
// The link runs on its own thread and never touches a window: every notification, and every change
// of a progress bar or status text that an answer causes, reaches the user-interface thread as one
// of these posted messages.
#pragma once

#include "window/WindowDefs.h"

constexpr UINT kLinkMessageBase = WM_USER;

// Data replies stored in the parameter image.
constexpr UINT WM_ALL_DATA_RECEIVED = kLinkMessageBase + 110;       // 1134, wParam slot: output 12 of a read-all
constexpr UINT WM_ALL_PRESETS_RECEIVED = kLinkMessageBase + 111;    // 1135, wParam 6: output 12 of stored preset 6
constexpr UINT WM_POSITION_RECEIVED = kLinkMessageBase + 112;       // 1136: item 64 stored
constexpr UINT WM_EFFECT_BLOCK_RECEIVED = kLinkMessageBase + 119;   // 1143, wParam slot
constexpr UINT WM_EFFECT_PRESETS_RECEIVED = kLinkMessageBase + 120; // 1144, wParam 40
constexpr UINT WM_IDENTITY_RECEIVED = kLinkMessageBase + 161;       // 1185: identity text stored
constexpr UINT WM_PRESET_NAME_RECEIVED = kLinkMessageBase + 163;    // 1187
// Status reply differing from the image (only the first difference is reported).
constexpr UINT WM_DEVICE_SOURCE = kLinkMessageBase + 165; // 1189, wParam input source
constexpr UINT WM_DEVICE_VOLUME = kLinkMessageBase + 166; // 1190, wParam master volume
constexpr UINT WM_DEVICE_MUTE = kLinkMessageBase + 167;   // 1191, wParam master mute

// The USB link (UsbLink.h).
constexpr UINT WM_LINK_FAILED = kLinkMessageBase + 154;  // 1178: no answer, or the device went away
constexpr UINT WM_AUTO_CONNECT = kLinkMessageBase + 156; // 1180: the view's connect at start-up

// Batches and firmware steps.
// lParam 1: a write batch ended; 0: a read batch ended or an ack-notify frame was answered.
constexpr UINT WM_TRANSFER_DONE = kLinkMessageBase + 150;     // 1174
constexpr UINT WM_UPGRADE_DONE = kLinkMessageBase + 151;      // 1175, lParam 179: last step answered
constexpr UINT WM_FIRMWARE_REQUIRED = kLinkMessageBase + 160; // 1184: zero-length data reply

// In place of the link thread moving controls itself:
// the transfer window's bar goes to position wParam (the answered frame's progress index);
constexpr UINT WM_BUSY_PROGRESS = kLinkMessageBase + 170; // 1194
// the update dialog's bar moves one step on, and its status text becomes
// UpgradeStatusText(wParam, LanguageFlag) when that is not null (UpgradeStatus.h).
constexpr UINT WM_UPGRADE_STEP = kLinkMessageBase + 171; // 1195
// the update dialog's status text becomes UpgradeStatusText(wParam, LanguageFlag); the bar stays.
constexpr UINT WM_UPGRADE_STATUS = kLinkMessageBase + 172; // 1196
