/*
 * Keeps one output channel's values and moves them in two stages: an edit setter stores the value
 * and stamps a mark, and later a push method copies the stored values into the channel's slot in
 * CurrentPreset and, when asked, builds the frame for that unit. Edit setters, image loads and
 * image stores take ModelLock themselves; TakeMark, TakeCrossoverChange and the push methods rely
 * on the caller holding it. The archive form is separate and does not pass through the preset
 * image.
 */
#include "KTV_OutData.h"

#include "Archive.h"
#include "CrossoverPair.h"
#include "FrameBuilder.h"

#include <cstring>
#include <mutex>

namespace {

using Guard = std::lock_guard<CCriticalSection>;

} // namespace

CKTV_OutData::CKTV_OutData() = default;

// Null for an index outside the table, and the push methods then skip the copy. channelIndex_ is
// an unsigned byte, so an index of -1 arrives as 255 and is caught by the one test.
OutputChannelImage* CKTV_OutData::Image() const
{
    return channelIndex_ < kOutputChannels ? &CurrentPreset.outputs[channelIndex_] : nullptr;
}

// Only the channel and unit numbers are handed on, so a push method must write the image before it
// calls this.
CSendData* CKTV_OutData::Unit(BOOL send, int unit) const
{
    return send ? BuildItemFrame(BlockType::Output, channelIndex_, unit) : nullptr;
}

// ---------------------------------------------------------------- setters

void CKTV_OutData::SetGain(int code)
{
    const Guard guard(ModelLock);
    gainCode_ = static_cast<WORD>(code);
    // Set before CopyToLinked, which hands code and flag on together.
    gainOff_ = gainCode_ == 0;
    CopyToLinked(true);
    Stamp(kMarkMain);
}

void CKTV_OutData::SetDelay(int samples)
{
    const Guard guard(ModelLock);
    // Kept to 16 bits: 70000 would be stored as 4464. Delay is not among the values CopyToLinked
    // copies, so linked channels keep theirs.
    delay_ = static_cast<WORD>(samples);
    Stamp(kMarkMain);
}

void CKTV_OutData::SetOutputOn(int on)
{
    const Guard guard(ModelLock);
    outputOn_ = static_cast<BYTE>(on);
    Stamp(kMarkMain);
}

void CKTV_OutData::SetPolarity(int inverted)
{
    const Guard guard(ModelLock);
    polarity_ = static_cast<BYTE>(inverted);
    CopyToLinked(true);
    Stamp(kMarkMain);
}

void CKTV_OutData::SetPhase(int degrees)
{
    const Guard guard(ModelLock);
    phase_ = static_cast<WORD>(degrees);
    CopyToLinked(true);
    Stamp(kMarkMain);
}

void CKTV_OutData::SetGeqMode(int mode)
{
    const Guard guard(ModelLock);
    geqMode_ = static_cast<BYTE>(mode);
    ApplyGeqToBands();
    CopyToLinked(true);
    Stamp(kMarkMain);
}

void CKTV_OutData::SetLimitThreshold(int code)
{
    const Guard guard(ModelLock);
    limitThreshold_ = static_cast<WORD>(code);
    // Carries all three limiter values, so changing only the threshold also overwrites a linked
    // channel's differing attack and release.
    CopyToLinked(false);
    Stamp(kMarkLimiter);
}

void CKTV_OutData::SetLimitAttack(int code)
{
    const Guard guard(ModelLock);
    limitAttack_ = static_cast<BYTE>(code);
    CopyToLinked(false);
    Stamp(kMarkLimiter);
}

void CKTV_OutData::SetLimitRelease(int code)
{
    const Guard guard(ModelLock);
    limitRelease_ = static_cast<BYTE>(code);
    CopyToLinked(false);
    Stamp(kMarkLimiter);
}

void CKTV_OutData::SetMixLevels1(const BYTE* levels)
{
    const Guard guard(ModelLock);
    std::memcpy(mix_, levels, 8);
    Stamp(kMarkMix1);
}

void CKTV_OutData::SetMixLevels2(const BYTE* levels)
{
    const Guard guard(ModelLock);
    std::memcpy(mix_ + 8, levels + 8, 8);
    Stamp(kMarkMix2);
}

void CKTV_OutData::SetMixLevels3(const BYTE* levels)
{
    const Guard guard(ModelLock);
    std::memcpy(mix_ + 16, levels + 16, 4);
    Stamp(kMarkMix3);
}

void CKTV_OutData::SetPhaseFilter(const BYTE* record)
{
    const Guard guard(ModelLock);
    std::memcpy(mix_ + kMixPhaseFilterType, record + kMixPhaseFilterType, 4);
    // The phase filter shares the mark of mix levels 16..19 because PushMix3 copies bytes 16..23
    // as one unit.
    Stamp(kMarkMix3);
}

void CKTV_OutData::MarkFirChanged()
{
    const Guard guard(ModelLock);
    // Call this after the new values are in GetFir(): marked earlier, the poller could take the
    // mark and send the old ones, with nothing left to send the new.
    Stamp(kMarkFir);
}

void CKTV_OutData::ApplyGeqToBands()
{
    for (int j = 0; j < kOutputBands; ++j)
        if (CFilter* band = eq_.At(j))
            band->SetGeq(geqMode_);
}

// The caller holds ModelLock. Linked channels are written field by field rather than through their
// setters, which would copy back to this channel and recurse without end. With group ids 0, 0, 2
// for the first three channels, an edit on channel 1 reaches channel 0 and leaves channel 2 alone.
void CKTV_OutData::CopyToLinked(bool copyMain)
{
    if (channelIndex_ >= kOutputChannels)
        return;
    const int group = LinkGroupIds[channelIndex_];
    for (int i = 0; i < kOutputChannels; ++i) {
        CKTV_OutData* other = Sibling(i);
        if (i == channelIndex_ || LinkGroupIds[i] != group || !other || other == this)
            continue;
        if (copyMain) {
            other->gainCode_ = gainCode_;
            other->gainOff_ = gainOff_;
            if (other->geqMode_ != geqMode_) {
                other->geqMode_ = geqMode_;
                other->ApplyGeqToBands();
            }
            other->Stamp(kMarkMain);
        } else {
            other->limitThreshold_ = limitThreshold_;
            other->limitAttack_ = limitAttack_;
            other->limitRelease_ = limitRelease_;
            other->Stamp(kMarkLimiter);
        }
    }
}

// A second document's model shares the process-wide link groups but not the main model's
// channels: its linked edits stay among its own.
CKTV_OutData* CKTV_OutData::Sibling(int i) const
{
    return siblings_ ? static_cast<CKTV_OutData*>(siblings_->GetAt(i)) : OutputChannels[i];
}

// ---------------------------------------------------------------- marks

void CKTV_OutData::SetMainChangedStamp(int stamp)
{
    const Guard guard(ModelLock);
    marks_[kMarkMain] = stamp;
}

void CKTV_OutData::ClearChangedFlags(int stamp)
{
    const Guard guard(ModelLock);
    for (int& mark : marks_)
        mark = stamp;
    for (INT_PTR k = 0; k < eq_.GetSize(); ++k)
        eq_.At(k)->StepSentFreq(stamp);
}

BOOL CKTV_OutData::TakeMark(Mark m)
{
    if (marks_[m] == 0)
        return FALSE;
    marks_[m] = 0;
    return TRUE;
}

// ---------------------------------------------------------------- equaliser

int CKTV_OutData::SetAllBandsBypass(BOOL on)
{
    const Guard guard(ModelLock);
    for (INT_PTR k = 0; k < eq_.GetSize(); ++k)
        eq_.At(k)->SetBypassAll(on);
    return static_cast<int>(eq_.GetSize());
}

BOOL CKTV_OutData::IsAllBandsBypassed()
{
    BOOL all = TRUE;
    // An empty equaliser counts as bypassed. The result is also kept in allBypassed_, the copy
    // that Serialize writes.
    for (INT_PTR k = 0; k < eq_.GetSize(); ++k)
        if (!eq_.At(k)->IsBypassed())
            all = FALSE;
    allBypassed_ = all;
    return all;
}

void CKTV_OutData::CopyEqFrom(const CKTV_OutData& source)
{
    {
        // The band flags are set after the filters are copied, so that they agree with the copied
        // GEQ mode. The lock ends with this block, so the poller need not wait for the curve
        // update.
        const Guard guard(ModelLock);
        eq_.CopyFrom(source.eq_);
        gainCode_ = source.gainCode_;
        gainOff_ = source.gainOff_;
        geqMode_ = source.geqMode_;
        ApplyGeqToBands();
    }
    UpdateCurve();
}

// ---------------------------------------------------------------- builder setters

void CKTV_OutData::SetName(const CString& name)
{
    name_ = name;
    Stamp(kMarkFir);
}

void CKTV_OutData::SetChannelIndex(int i)
{
    channelIndex_ = static_cast<BYTE>(i);
    if (i == 0 || i == 2 || i == 4) {
        carriedLevels_[0] = 1;
        carriedOff_[0] = FALSE;
    } else if (i == 1 || i == 3 || i == 5) {
        carriedLevels_[1] = 1;
        carriedOff_[1] = FALSE;
    }
}

// ---------------------------------------------------------------- texts

CString CKTV_OutData::FormatGain() const
{
    if (gainOff_)
        return "-60.0dB";
    // Half-decibel steps up from -60: the default code 60 reads -30.0dB and 120 reads 0.0dB.
    return FormatString("%0.1fdB", gainCode_ * 0.5 - 60);
}

CString CKTV_OutData::FormatPolarity() const
{
    if (polarity_)
        return LanguageFlag == 1 ? "反相" : "Pol-";
    return LanguageFlag == 1 ? "正相" : "Pol+";
}

CString CKTV_OutData::FormatOutputOn() const
{
    if (outputOn_)
        return LanguageFlag == 1 ? "开音" : "On";
    return LanguageFlag == 1 ? "静音" : "OFF";
}

CString CKTV_OutData::FormatLimitThreshold() const
{
    // Tenths of a dBu up from -30: the default code 300 reads 0.0dBu and 0 reads -30.0dBu.
    return FormatString("%0.1fdBu", limitThreshold_ * 0.1 - 30);
}

CString CKTV_OutData::FormatLimitAttack() const
{
    // Two scales meet here: codes 0..6 give 0.3 to 0.9 ms in tenths, and codes from 7 give whole
    // milliseconds, 7 being 1ms and the default 106 being 100ms.
    if (limitAttack_ <= 6)
        return FormatString("%0.1fms", (limitAttack_ + 3) * 0.1);
    return FormatString("%dms", limitAttack_ - 6);
}

CString CKTV_OutData::FormatLimitRelease() const
{
    static const char* const kTexts[] = {"Atk * 2", "Atk * 4", "Atk * 6", "Atk * 8", "Atk * 16", "Atk * 32"};
    return limitRelease_ < 6 ? kTexts[limitRelease_] : "";
}

// ---------------------------------------------------------------- image and frames

void CKTV_OutData::LoadFromImage(const OutputChannelImage& image)
{
    const Guard guard(ModelLock);
    // The last two filters are the crossovers, so the bound stops short of them; they load from
    // their own record below.
    for (int j = 0; j < kOutputBands && j < eq_.GetSize() - 2; ++j)
        eq_.SetBandFromRecord(image.bands[j], j);
    LoadCrossoverRecord(image.crossover, GetHpf(), GetLpf());
    outputOn_ = image.outputOn;
    polarity_ = image.polarity;
    delay_ = image.delay;
    gainCode_ = image.gainCode;
    // The image has no separate off flag: a code of 0 stands for it, which is also how PushMain
    // writes it.
    gainOff_ = gainCode_ == 0;
    phase_ = image.phase;
    // GEQ mode is not read from the image: the channel keeps its own and applies it to the freshly
    // loaded bands.
    ApplyGeqToBands();
    std::memcpy(mix_, image.mix, sizeof mix_);
    fir_ = FirSettings{image.firType, image.firTapCode, image.firAttenuation, image.firWindow,
                       image.firLowPassEdge, image.firHighPassEdge};
    ++firEpoch_;
}

void CKTV_OutData::StoreToImage(BOOL keepFirEpoch)
{
    const Guard guard(ModelLock);
    OutputChannelImage* image = Image();
    if (!image)
        return;
    if (!keepFirEpoch)
        ++firEpoch_;
    for (int j = 0; j < kOutputBands; ++j)
        eq_.CopyBandRecord(j, image->bands[j]);
    // With FALSE the push methods only write the image and return null, so no frame is built. The
    // mix array is copied whole in place of the three mix pushes.
    PushMain(FALSE);
    PushCrossover(FALSE);
    std::memcpy(image->mix, mix_, sizeof mix_);
    PushFir(FALSE);
}

CSendData* CKTV_OutData::PushMain(BOOL send)
{
    if (OutputChannelImage* image = Image()) {
        image->outputOn = outputOn_;
        image->polarity = polarity_;
        image->gainCode = gainOff_ ? 0 : gainCode_;
        image->delay = delay_;
        image->phase = phase_;
    }
    return Unit(send, kUnitMain);
}

CSendData* CKTV_OutData::PushCrossover(BOOL send)
{
    if (OutputChannelImage* image = Image())
        image->crossover = MakeCrossoverRecord(GetHpf(), GetLpf());
    return Unit(send, kUnitCrossover);
}

CSendData* CKTV_OutData::PushMix1(BOOL send)
{
    // The marks for units 34 and 35 are left standing, so levels 8..19, copied here early, still
    // go out in their own frames when stamped.
    if (OutputChannelImage* image = Image())
        std::memcpy(image->mix, mix_, kMixLevels);
    return Unit(send, kUnitMix1);
}

CSendData* CKTV_OutData::PushMix2(BOOL send)
{
    if (OutputChannelImage* image = Image())
        std::memcpy(image->mix + 8, mix_ + 8, 8);
    return Unit(send, kUnitMix2);
}

CSendData* CKTV_OutData::PushMix3(BOOL send)
{
    if (OutputChannelImage* image = Image())
        std::memcpy(image->mix + 16, mix_ + 16, 8);
    return Unit(send, kUnitMix3);
}

CSendData* CKTV_OutData::PushFir(BOOL send)
{
    if (OutputChannelImage* image = Image()) {
        image->firType = fir_.type;
        image->firTapCode = fir_.tapCode;
        image->firAttenuation = fir_.attenuation;
        image->firWindow = fir_.window;
        image->firLowPassEdge = fir_.lowPassEdge;
        image->firHighPassEdge = fir_.highPassEdge;
    }
    return Unit(send, kUnitFir);
}

CSendData* CKTV_OutData::PushBand(int j, int unit)
{
    OutputChannelImage* image = Image();
    if (image && j >= 0 && j < kOutputBands)
        eq_.CopyBandRecord(j, image->bands[j]);
    return Unit(TRUE, unit);
}

BOOL CKTV_OutData::TakeCrossoverChange()
{
    BOOL changed = FALSE;
    // Both filters share one record, so both are checked and advanced before the single crossover
    // frame. Returning at the first hit would leave the other stamped and cost a second frame.
    for (CFilter* f : {GetHpf(), GetLpf()}) {
        if (f && f->GetChangeStamp() != 0) {
            f->StepSentFreq(0);
            changed = TRUE;
        }
    }
    return changed;
}

// ---------------------------------------------------------------- archive

void CKTV_OutData::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The reading half below must follow this order. Phase, GEQ mode, mix bytes and FIR
        // settings are not written, so loading an archive leaves those fields as they are.
        ar << name_ << outputOn_ << polarity_ << gainCode_ << delay_ << carriedWord_;
        for (BYTE level : carriedLevels_)
            ar << level;
        ar << limitAttack_ << limitThreshold_ << limitRelease_ << static_cast<int>(allBypassed_);
        eq_.Serialize(ar);
        return;
    }
    // The plain values are read into locals first, so a throw from the archive partway through
    // leaves the channel untouched.
    CString name;
    BYTE outputOn, polarity, levels[4], attack, release;
    WORD gain, delay, carried, threshold;
    int allBypassed;
    ar >> name >> outputOn >> polarity >> gain >> delay >> carried;
    for (BYTE& level : levels)
        ar >> level;
    ar >> attack >> threshold >> release >> allBypassed;
    const Guard guard(ModelLock);
    eq_.Serialize(ar); // all or nothing; throws before anything below is applied
    name_ = name;
    outputOn_ = outputOn;
    polarity_ = polarity;
    gainCode_ = gain;
    gainOff_ = gain == 0;
    delay_ = delay;
    carriedWord_ = carried;
    std::memcpy(carriedLevels_, levels, sizeof levels);
    limitAttack_ = attack;
    limitThreshold_ = threshold;
    limitRelease_ = release;
    allBypassed_ = allBypassed;
    carriedOff_[0] = levels[3] == 0;
    carriedOff_[1] = levels[1] == 0;
    carriedOff_[2] = levels[2] == 0;
}
