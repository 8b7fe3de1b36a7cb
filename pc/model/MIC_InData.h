// The microphone input block: the shared input block with a level, a flag byte and a name of at
// most 8 characters. The model root's microphone list holds one, "Mic 1", input index 0.
#pragma once

#include "InputBlock.h"

class CArchive;

class CMIC_InData : public CInputBlock {
public:
    // On, gain 40 (-40 dB), threshold 40 (-80.0 dBu), value C 500, flag byte 1.
    CMIC_InData();

    // Keeps at most 8 characters (GBK bytes); stamps the name.
    void SetName(const CString& name) override;
    int GetLevel() const { return level_; }
    int GetFlagByte() const { return flag_; }

    // Bytes 72..79 (level, polarity, flag byte, on, delay, gain); with send the slot-9 frame.
    CSendData* PushMain(BOOL send) override;

    // " OFF " for level 0, else the level.
    CString FormatLevel() const;

    // Name, level, on, polarity, flag byte, gain, delay, threshold, value C (16-bit), values D and
    // E, all-bypassed, then the eleven filters. A load takes everything or nothing.
    void Serialize(CArchive& ar) override;

private:
    void LoadOwnMain(const BYTE* bytes) override;

    int level_ = 0;
    int flag_ = 1;
    int allBypassed_ = 0;
};
