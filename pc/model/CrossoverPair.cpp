/*
 * Converts between two filters and one image record, treating a null filter as absent in both
 * directions.
 */
#include "CrossoverPair.h"

CrossoverRecord MakeCrossoverRecord(const CFilter* hpf, const CFilter* lpf)
{
    CrossoverRecord r{};
    // Overwrites the whole record, so it has to come before the low-pass half is filled in.
    if (hpf)
        r = CrossoverRecord{static_cast<WORD>(hpf->GetSentFreq()), static_cast<BYTE>(hpf->GetFamily()),
                            hpf->GetSlopeCode(), 0, 0, 0};
    if (lpf) {
        r.lpfFreq = static_cast<WORD>(lpf->GetSentFreq());
        r.lpfFamily = static_cast<BYTE>(lpf->GetFamily());
        r.lpfSlope = lpf->GetSlopeCode();
    }
    return r;
}

void LoadCrossoverRecord(const CrossoverRecord& record, CFilter* hpf, CFilter* lpf)
{
    struct {
        CFilter* filter;
        int freq, family, slope;
    } const pair[2] = {{hpf, record.hpfFreq, record.hpfFamily, record.hpfSlope},
                       {lpf, record.lpfFreq, record.lpfFamily, record.lpfSlope}};
    for (const auto& c : pair) {
        if (!c.filter)
            continue;
        c.filter->SetFreq(c.freq, FALSE);
        c.filter->SetFamily(c.family, FALSE);
        c.filter->SetSlope(c.slope, FALSE);
        // SetFreq without a stamp has already made wanted and sent frequency equal, so this call
        // sets the change stamp to 0.
        c.filter->StepSentFreq(0);
    }
}
