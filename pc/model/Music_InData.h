// The music input block: the microphone block's twin without level and flag byte, with a name of
// any length (the image keeps 7 characters) and a 32-bit value C. The model root's music list
// holds one, "Music 1", input index 2.
#pragma once

#include "InputBlock.h"

class CArchive;

class CMusic_InData : public CInputBlock {
public:
    // Off, gain 60 (-20 dB), threshold 40, value C 500.
    CMusic_InData();

    void SetName(const CString& name) override;

    // Byte 73 (polarity), 75 (on), 76..77 (delay), 78..79 (gain); bytes 72 and 74 stay.
    CSendData* PushMain(BOOL send) override;

    // Name, on, polarity, gain, delay, threshold, values C, D and E (32-bit), then the eleven
    // filters. A load takes everything or nothing.
    void Serialize(CArchive& ar) override;

private:
    void LoadOwnMain(const BYTE*) override {}
};
