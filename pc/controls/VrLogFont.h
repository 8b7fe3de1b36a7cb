// A LOGFONT for a point font of the group box: height in tenths of a point, weight, one value for
// the italic, underline, strike-out and character-set bytes, and the face.
#pragma once

#include "gdi/Gdi.h"

#include <cstring>

struct CVrLogFont : public LOGFONT {
    CVrLogFont(LONG pointSize10, LONG weight = FW_NORMAL, BYTE styleBytes = 0, const char* face = "Arial")
    {
        std::memset(static_cast<LOGFONT*>(this), 0, sizeof(LOGFONT));
        lfHeight = pointSize10;
        lfWeight = weight;
        lfItalic = lfUnderline = lfStrikeOut = lfCharSet = styleBytes;
        std::strncpy(lfFaceName, face ? face : "", sizeof lfFaceName - 1);
        lfOutPrecision = OUT_STROKE_PRECIS;
        lfClipPrecision = CLIP_STROKE_PRECIS;
        lfQuality = PROOF_QUALITY;
        lfPitchAndFamily = 0;
    }
};
