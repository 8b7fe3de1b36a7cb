// The document's side of the model, without any window: the parameter model it owns for the
// program's life and the routines that write and read the program's three files. The
// application's document (CTarselDoc) derives from this class as well as from the class library's
// document, so `doc->SerializeDevice(ar)` and `doc->GetModel()` work on it.
//
// Each file is a version tag in the archive's text form followed by raw bytes of the parameter
// image:
//   whole device (.vrel, .dspa), 83,254 bytes: tag (20), SystemBlock (24), StoredPresets 1..20
//     (20 x 3,960), CurrentPreset (3,960), PositionModeBlock (50);
//   single preset (.dsps), 3,980 bytes: tag, CurrentPreset;
//   position mode (.klac), 33 bytes: tag, mode index m (0..3), the 12 bytes of mode m.
//
// Loads are all or nothing: every byte is read before anything changes. A wrong tag returns
// FALSE; a file that ends early throws CArchiveException(endOfFile); a mode index above 3, or a
// working preset with a field beyond its range, throws CArchiveException(badIndex); in each case
// the image and the model are as they were. The ranges: band records (gain field 400..800,
// bandwidth index 0..295, slope 0..8, kind 0..4) of the outputs, the inputs and effect bands 0..2;
// crossover families 0..2 and slopes 0..8 of every block; output on flag and polarity 0..1, gain
// code 0..120, delay 0..2646, phase 0..360, mix levels 0..100, phase-filter type 0..2; input
// polarity and on flag 0..1, delay 0..2646. Frequencies, names, effect parameters and the FIR bytes
// are carried as they are. (The stored presets of a whole-device file are the board's memory as
// read back and are passed on as they stand.)
// Saves set byte 75 of every music image they write to 1. Nothing is sent to the device.
#pragma once

#include "CString.h"
#include "KTV_Data.h"
#include "WinTypes.h"

class CArchive;

// The three tags, all "VORN-TARSAV2.HI-1.0".
extern const CString WholeDeviceTag;
extern const CString PresetFileTag;
extern const CString ModeFileTag;
// An older tag that whole-device loads still accept.
extern const CString OldWholeDeviceTag;

constexpr int kDeviceFileBytes = 83254;
constexpr int kPresetFileBytes = 3980;
constexpr int kModeFileBytes = 33;
constexpr int kPositionModes = 4;

class CTarselDocModel {
public:
    CTarselDocModel() = default;
    virtual ~CTarselDocModel() = default;
    CTarselDocModel(const CTarselDocModel&) = delete;
    CTarselDocModel& operator=(const CTarselDocModel&) = delete;

    CKTV_Data& GetModel() { return model_; }

    // Whole-device file. A load puts the working preset into the model: the outputs, and also
    // the effect and input blocks, so that a later save gives back what was loaded.
    BOOL SerializeDevice(CArchive& ar);
    // Single-preset file; the load leaves SystemBlock, StoredPresets and PositionModeBlock alone.
    BOOL SerializePreset(CArchive& ar);
    // Position-mode file: saves the selected mode (byte 48); a load writes the mode it names and
    // sets byte 49 to its index. Saving with a selected mode above 3 throws badIndex and writes
    // nothing.
    BOOL SerializePositionMode(CArchive& ar);

    // Save the whole device or the working preset as the file `path` names (ReplaceFileContents):
    // the file's bytes are made whole first, so nothing of the file is touched by a failure while
    // making them. False when the file is refused or cannot be written.
    bool SaveDeviceFile(const char* path);
    bool SavePresetFile(const char* path);

private:
    bool SaveFileWith(BOOL (CTarselDocModel::*routine)(CArchive&), const char* path);

    // Reads the tag; TRUE when it is one of the accepted ones. A text longer than any tag is
    // refused from its length prefix alone, without reading or allocating it.
    static BOOL ReadTag(CArchive& ar, const CString& tag, const CString* alsoAccepted = nullptr);
    // Puts a freshly read CurrentPreset into the model.
    void LoadCurrentPreset();
    // The model into CurrentPreset, with the music mark set, ready to be written.
    void StoreCurrentPreset();

    CKTV_Data model_;
};
