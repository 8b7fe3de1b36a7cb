// The high-pass and low-pass pair of a block and its CrossoverRecord in the image.
#pragma once

#include "Filter.h"
#include "ParameterImage.h"

// Sent frequency, family and slope of both filters; a missing filter leaves its half zero.
CrossoverRecord MakeCrossoverRecord(const CFilter* hpf, const CFilter* lpf);
// Each filter takes frequency, family and slope without a stamp, then its sent frequency is
// advanced at once (StepSentFreq(0)).
void LoadCrossoverRecord(const CrossoverRecord& record, CFilter* hpf, CFilter* lpf);
