// One of the twelve output channels: main values (on, polarity, gain, delay, phase), the equaliser
// of 31 bands with its high-pass and low-pass, the limiter, the 20 mix levels with the phase
// filter, and the FIR settings.
//
// Setters store a value, copy it to the linked channels where the design says so and stamp a
// change mark with DataSynced. The change poller (CKTV_Data::NextChangeFrame) takes the marks one at
// a time and builds the unit frame through the push operations, which copy the values into the
// channel's OutputChannelImage in CurrentPreset.
//
// Threads: setters, loads and stores run on the user-interface thread and take ModelLock; the
// poller holds ModelLock while it takes marks and pushes, so a mark and the value it stands for
// always travel together.
#pragma once

#include "BlockCurve.h"
#include "CString.h"
#include "KTVEQ.h"
#include "Object.h"
#include "ParameterImage.h"
#include "WinTypes.h"

class CArchive;
class CSendData;

// Unit numbers of an OutputChannelImage.
constexpr int kUnitMain = 31;
constexpr int kUnitCrossover = 32;
constexpr int kUnitMix1 = 33;
constexpr int kUnitMix2 = 34;
constexpr int kUnitMix3 = 35;
constexpr int kUnitFir = 36;
constexpr int kOutputFilterCount = kOutputBands + 2; // bands, high-pass, low-pass

// The FIR designer's six values (unit 36), carried unchanged; FirDesign.h reads them.
struct FirSettings {
    BYTE type = 0;          // 0 high-pass .. 4 all-pass, 5 off
    BYTE tapCode = 0;       // 0, 1, 2: 64, 128, 256 taps
    BYTE attenuation = 0;   // dB, Kaiser window only
    BYTE window = 0;        // 0..9
    WORD lowPassEdge = 0;   // Hz
    WORD highPassEdge = 0;  // Hz
};

class CKTV_OutData : public CObject {
public:
    // The change marks; 0 = nothing to send, else the DataSynced value when stamped.
    enum Mark { kMarkFir, kMarkMix1, kMarkMain, kMarkLimiter, kMarkMix2, kMarkMix3, kMarkCount };

    CKTV_OutData();
    ~CKTV_OutData() override = default;
    CKTV_OutData(const CKTV_OutData&) = delete;
    CKTV_OutData& operator=(const CKTV_OutData&) = delete;

    // ------------------------------------------------------------ stamping setters
    // Gain code (0.5 dB steps from -60 dB); a code whose low 16 bits are 0 switches the gain off.
    // Linked channels take the gain and GEQ mode.
    void SetGain(int code);
    void SetDelay(int samples);
    void SetOutputOn(int on);
    // Polarity and phase are the channel's own; the linked channels' main units are sent again.
    void SetPolarity(int inverted);
    void SetPhase(int degrees);
    // 0 parametric, 1 graphic; sets the bands' GEQ flags. Linked.
    void SetGeqMode(int mode);
    // Limiter values go to every channel of the link group; the poller does not send them.
    void SetLimitThreshold(int code);
    void SetLimitAttack(int code);
    void SetLimitRelease(int code);
    // Mix bytes 0..7 from levels[0..7]; 8..15 from levels[8..15]; 16..19 from levels[16..19];
    // the phase-filter bytes 20..23 from record[20..23]. The last three take 24-byte arrays.
    void SetMixLevels1(const BYTE* levels);
    void SetMixLevels2(const BYTE* levels);
    void SetMixLevels3(const BYTE* levels);
    void SetPhaseFilter(const BYTE* record);
    // The FIR designer changed GetFir().
    void MarkFirChanged();

    // ------------------------------------------------------------ marks
    void SetMainChangedStamp(int stamp);
    // Every mark := stamp (FIR and mix marks too, so nothing stale is sent after a load or a
    // whole-device read), then StepSentFreq(stamp) on every filter.
    void ClearChangedFlags(int stamp);
    int GetMark(Mark m) const { return marks_[m]; }
    // TRUE when the mark was set; clears it. The caller holds ModelLock.
    BOOL TakeMark(Mark m);

    // ------------------------------------------------------------ equaliser
    // Bypass-all on every filter, crossovers included; returns the filter count.
    int SetAllBandsBypass(BOOL on);
    BOOL IsAllBandsBypassed();
    // Filters, gain and GEQ mode of source; stamps nothing (the caller sends the whole block).
    void CopyEqFrom(const CKTV_OutData& source);
    CKTVEQ& GetEq() { return eq_; }
    const CKTVEQ& GetEq() const { return eq_; }
    CFilter* GetBand(int j) const { return eq_.At(j); }
    CFilter* GetHpf() const { return eq_.At(GetHpfIndex()); }
    CFilter* GetLpf() const { return eq_.At(GetLpfIndex()); }
    int GetHpfIndex() const { return static_cast<int>(eq_.GetSize()) - 2; }
    int GetLpfIndex() const { return static_cast<int>(eq_.GetSize()) - 1; }

    // ------------------------------------------------------------ builder setters (no stamp)
    void SetHandleColor(COLORREF c) { handleColor_ = c; }
    void SetCurveColor(ArgbColor c) { curveColor_ = c; }
    // Also copies DataSynced into the FIR mark.
    void SetName(const CString& name);
    // Channels 0, 2, 4 and 1, 3, 5 also set carried level A or B to 1.
    void SetChannelIndex(int i);
    // The output list this channel belongs to (its model's): linked edits reach only the channels
    // of that list. A channel of no list reaches those of the process-wide OutputChannels.
    void SetSiblings(const CObArray* outputs) { siblings_ = outputs; }

    // ------------------------------------------------------------ getters
    int GetGain() const { return gainOff_ ? 0 : gainCode_; }
    BOOL IsGainOff() const { return gainOff_; }
    int GetDelay() const { return delay_; }
    int GetOutputOn() const { return outputOn_; }
    int GetPolarity() const { return polarity_; }
    int GetPhase() const { return phase_; }
    int GetGeqMode() const { return geqMode_; }
    int GetLimitThreshold() const { return limitThreshold_; }
    int GetLimitAttack() const { return limitAttack_; }
    int GetLimitRelease() const { return limitRelease_; }
    BYTE* GetMixLevels() { return mix_; }
    FirSettings& GetFir() { return fir_; }
    const CString& GetName() const { return name_; }
    int GetChannelIndex() const { return channelIndex_; }
    COLORREF GetHandleColor() const { return handleColor_; }
    ArgbColor GetCurveColor() const { return curveColor_; }
    // The values kept only in the archive form.
    BYTE GetCarriedLevel(int k) const { return carriedLevels_[k]; }
    BOOL GetCarriedOffFlag(int k) const { return carriedOff_[k]; }

    // ------------------------------------------------------------ texts (LanguageFlag: 1 Chinese)
    CString FormatGain() const;
    CString FormatPolarity() const;
    CString FormatOutputOn() const;
    CString FormatLimitThreshold() const;
    CString FormatLimitAttack() const;
    CString FormatLimitRelease() const;

    // ------------------------------------------------------------ image and frames
    // Bands from units 0..30 (stamped with DataSynced as the band setters do), crossovers from
    // unit 32 (advanced at once), main values, mix array and FIR settings. The marks stay.
    void LoadFromImage(const OutputChannelImage& image);
    // Every unit of the channel's image, nothing sent. Stored on its own the channel is about to go
    // as a whole block, which counts as a new FIR record (GetFirEpoch); the root's store for a file
    // or a stored slot keeps the epoch.
    void StoreToImage(BOOL keepFirEpoch = FALSE);
    // Moves on whenever the FIR record is replaced from the image (recall, whole-device read, file
    // load) or stored for a whole-block send: the FIR designer puts a record back only while it stays.
    unsigned GetFirEpoch() const { return firEpoch_; }
    // Each writes its part of the image and, with send, returns the unit frame (else null).
    CSendData* PushMain(BOOL send);
    CSendData* PushCrossover(BOOL send);
    // Writes mix bytes 0..19 (units 33..35) but sends unit 33 only.
    CSendData* PushMix1(BOOL send);
    CSendData* PushMix2(BOOL send);
    CSendData* PushMix3(BOOL send);
    CSendData* PushFir(BOOL send);
    // Band j's record into unit j; always sends unit `unit`.
    CSendData* PushBand(int j, int unit);
    // TRUE when the high-pass or the low-pass is stamped; advances each stamped one.
    BOOL TakeCrossoverChange();

    // ------------------------------------------------------------ curve (user-interface thread)
    void SetGraphRect(const CRect& plot) { curve_.SetGraphRect(eq_, plot); }
    void UpdateCurve() { curve_.Update(eq_); }
    const BlockCurve& GetCurve() const { return curve_; }

    // Name, main values, carried values, limiter, all-bypassed, then the equaliser. A load takes
    // everything or, when the file ends early or holds a bad filter, nothing.
    void Serialize(CArchive& ar) override;

private:
    OutputChannelImage* Image() const;
    void Stamp(Mark m) { marks_[m] = DataSynced.load(); }
    void ApplyGeqToBands();
    // Each other channel of the link group: with copyMain gain, gain off and GEQ mode (main
    // mark), else the limiter values (limiter mark).
    void CopyToLinked(bool copyMain);
    CKTV_OutData* Sibling(int i) const;
    CSendData* Unit(BOOL send, int unit) const;

    BlockCurve curve_;
    CString name_;
    CKTVEQ eq_;
    BYTE polarity_ = 0;
    BYTE outputOn_ = 0;
    WORD gainCode_ = 60;
    BOOL gainOff_ = FALSE;
    WORD delay_ = 0;
    WORD carriedWord_ = 0;
    BYTE geqMode_ = 0;
    WORD phase_ = 0;
    WORD limitThreshold_ = 300;
    BYTE limitAttack_ = 106;
    BYTE limitRelease_ = 5;
    BYTE carriedLevels_[4] = {50, 50, 80, 50};
    BOOL carriedOff_[3] = {TRUE, TRUE, FALSE};
    BYTE mix_[kMixArrayBytes] = {};
    FirSettings fir_;
    unsigned firEpoch_ = 0;
    int marks_[kMarkCount] = {};
    BOOL allBypassed_ = FALSE;
    const CObArray* siblings_ = nullptr;
    COLORREF handleColor_ = 0;
    ArgbColor curveColor_;
    BYTE channelIndex_ = 0;
};
