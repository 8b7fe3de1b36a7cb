// One filter of an equaliser: a parametric or graphic EQ band, a low or high shelf, or a high-pass
// or low-pass crossover. It holds what the device stores for it (its BandRecord), the editing state
// the device does not see (target against sent frequency, the two bypass states, the bandwidth in
// octaves), its magnitude response on the 241-point FrequencyGrid, and where its handles sit on the
// EQ graph with the rules for dragging them.
//
// Stamping setters copy DataSynced into the change stamp; the change poller sends stamped filters
// and advances them with StepSentFreq. A rising frequency reaches the device in octave steps: the
// sent frequency doubles once per poll until it is within an octave of the target.
//
// Threads: everything runs on the user-interface thread except StepSentFreq and the record getters,
// which the link worker's poller calls without a lock. The frequency, sent frequency and stamp are
// atomic so those calls see whole values; the response and the graph geometry are read on the
// user-interface thread only.
//
// Values from files and the device never turn into NaN or infinity: frequencies are held to
// 20..20000 Hz, gain codes to 0..400, bandwidth indexes to 0..295; kind, family and slope codes
// outside their tables are refused (the old value stays). Every curve stays finite.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "LinkedSlider.h"
#include "Object.h"
#include "ParameterImage.h"
#include "ValueCodes.h"
#include "WinTypes.h"

#include <atomic>
#include <cstdint>

class CArchive;

// Kind codes.
enum FilterKind : int { kKindPeq = 0, kKindLowShelf = 1, kKindHighShelf = 2, kKindHighPass = 3, kKindLowPass = 4 };
// Crossover family codes.
enum FilterFamily : int { kFamilyLinkwitzRiley = 0, kFamilyBessel = 1, kFamilyButterworth = 2 };
constexpr int kSlopeOff = 8; // crossover slope code that passes everything

constexpr int kMinFilterHz = 20;
constexpr int kMaxFilterHz = 20000;
constexpr int kMaxBandGainCode = 400;
constexpr int kFlatBandGainCode = 200;
constexpr int kMaxBandwidthIndex = kQTableSize - 1;
// The highest record slot any equaliser uses (an output channel's crossover record).
constexpr int kMaxBandIndex = 32;

// The plot area of the EQ graph starts this far into the graph's client area.
constexpr int kPlotLeft = 35;
constexpr int kPlotTop = 10;
constexpr int kPolygonPoints = kFrequencyPoints + 2;

// How a crossover follows the mouse (set by the equaliser builder).
enum CrossoverDragMode : int {
    kDragInput = 0,    // input equalisers
    kDragEffect = 6,   // effect block: high-pass at most 1 kHz, low-pass at least 5 kHz
    kDragOutput7 = 7,
    kDragOutput8 = 8,  // no snap to 20 Hz left of the plot
    kDragOutput9 = 9,  // the high-pass may pass the low-pass only at 20 kHz
};

class CFilter : public CObject {
public:
    CFilter();
    ~CFilter() override = default;
    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;

    // ------------------------------------------------------------ setters
    // Sets the target frequency and, by the stepping rule, the sent frequency; refreshes the band
    // point or crossover handle. With stamp the change stamp becomes DataSynced, and a crossover
    // tells its linked slider. While DataSynced is 0, or without stamp, both frequencies follow at once.
    void SetFreq(int hz, BOOL stamp);
    // The sent frequency alone: no recompute, no stamp.
    void SetSentFreq(int hz);
    // Gain = code x 0.1 - 20 dB. Exactly 0 dB sets bypassed; any other gain clears both bypass
    // states. Stamps.
    void SetGainCode(int code);
    // Bandwidth = 0.05 + 0.01 x index octaves; indexes 0..3 give 0.09 octaves. Stamps.
    void SetBandwidthIndex(int index);
    void SetSlope(int code, BOOL stamp);
    void SetFamily(int family, BOOL stamp);
    // Kind 4 (low-pass) also puts the sent frequency at 20000 Hz. Stamps.
    void SetKind(int kind);
    // Band bypass; a band at exactly 0 dB stays bypassed whatever is asked. Switching it off also
    // clears bypass-all. Stamps when it changes the band.
    void SetBypass(BOOL on);
    // Bypass imposed by the channel's bypass-all command. Switching it on again while it is on keeps
    // the state from before the first switch, so one switch off restores the band. No stamp.
    void SetBypassAll(BOOL on);
    // Back to a flat band at hz: 0.19 octaves, 0 dB, bypassed. No stamp.
    void ResetBand(int hz);
    // Plain stores.
    void SetLinkedSlider(CLinkedSlider* slider) { linkedSlider_ = slider; }
    void SetBandHandles(BOOL on) { bandHandles_ = on ? TRUE : FALSE; }
    // The slope mode changes how the slope code reads, so the curve is brought up to date.
    void SetSlopeMode(int mode);
    void SetBandIndex(int index) { bandIndex_ = index; }
    void SetGeq(BOOL on) { geq_ = on ? TRUE : FALSE; }
    void SetDragMode(int mode) { dragMode_ = mode; }

    // Called by the poller after each send and by the loaders: when the sent frequency has reached
    // the target the stamp becomes stamp (0 clears it); otherwise the sent frequency takes one step
    // (doubles, halves, or reaches the target) and the stamp becomes 1 so that it is sent again.
    void StepSentFreq(int stamp);

    // ------------------------------------------------------------ getters
    int GetFreq() const { return freq_.load(); }
    int GetFrequency() const { return freq_.load(); }
    int GetSentFreq() const { return sentFreq_.load(); }
    int GetKind() const { return kind_; }
    int GetFamily() const { return family_; }
    int GetSlope() const { return slope_; }
    int GetSlopeMode() const { return slopeMode_; }
    int GetChangeStamp() const { return changeStamp_.load(); }
    int GetBandIndex() const { return bandIndex_; }
    int GetDragMode() const { return dragMode_; }
    BOOL IsGeq() const { return geq_; }
    BOOL HasBandHandles() const { return bandHandles_; }
    double GetGain() const { return gain_; }
    double GetBandwidth() const { return bandwidth_; }
    BYTE GetSlopeCode() const { return static_cast<BYTE>(slope_); }
    BYTE GetKindCode() const { return static_cast<BYTE>(kind_); }
    BYTE GetBandIndexCode() const { return static_cast<BYTE>(bandIndex_); }
    CLinkedSlider* GetLinkedSlider() const { return linkedSlider_; }

    BOOL IsBypassed() const { return bypassAll_ || bypassed_; }
    BOOL IsBandBypassed() const { return bypassed_; }
    BOOL IsBypassAll() const { return bypassAll_; }
    // 200 while bypassed; else the gain in 0.1 dB steps from -20 dB, a half step going up.
    int GetGainCode() const;
    // Index of the bandwidth on the 0.01-octave grid, the QTable index (0.05 oct = 0, 3.00 = 295).
    int GetBandwidthIndex() const;
    // The band as the device stores it: sent frequency, gain field (600 while bypassed), bandwidth
    // index, slope, kind.
    BandRecord GetRecord() const;

    // ------------------------------------------------------------ texts (LanguageFlag: 1 Chinese)
    CString FormatFreq() const;
    CString FormatGain() const;
    CString FormatBandwidth() const;
    CString FormatQ() const;
    CString FormatFamily() const;
    CString FormatShelfSlope() const;
    CString FormatSlope() const;
    CString FormatKind() const;
    // The graph's label for this filter; also kept as the info text.
    CString GetInfoText();
    const CString& GetLastInfoText() const { return infoText_; }

    // ------------------------------------------------------------ archive and copy
    // Ten values: kind, frequency, sent frequency, gain, bypass-all, bypassed, bandwidth, family,
    // slope, band index (48 bytes). Loading refuses a non-finite number or a code outside its
    // table with CArchiveException and leaves the filter as it was; it holds frequencies, gain and
    // bandwidth to their ranges.
    void Serialize(CArchive& ar) override;
    // The stored values, read and checked, not yet applied; lets an equaliser load all or nothing.
    struct StoredValues {
        int kind, freq, sentFreq;
        double gain;
        BOOL bypassAll, bypassed;
        double bandwidth;
        int family, slope, bandIndex;
    };
    static StoredValues ReadStored(CArchive& ar);
    void ApplyStored(const StoredValues& v);
    // Kind, frequencies, gain, both bypass states, bandwidth, family and slope of source.
    void CopyFrom(const CFilter& source);

    // ------------------------------------------------------------ response (user-interface thread)
    // Computes the response and the polygon's y values now. Setters only mark the curve stale; the
    // getters below bring it up to date before they answer, so a read always sees the current values.
    void Recompute();
    // Level in dB at the 241 grid points.
    const double* GetResponse();
    // Moves on, to a value no filter had before, whenever the response is computed anew.
    std::uint64_t GetResponseRevision() const { return responseRevision_; }
    // The response outline for the graph: the 0 dB point at the left, the 241 curve points, the
    // 0 dB point at the right.
    const CPoint* GetPolygon();

    // ------------------------------------------------------------ graph geometry
    // Lays the filter out for the plot rectangle; refreshes its handles and the polygon's x values.
    void SetGraphRect(const CRect& plot);
    void UpdateBandHandle();
    void UpdateQHandles();
    void UpdateCrossoverHandle();
    int GetGraphWidth() const { return graphWidth_; }
    int GetGraphHeight() const { return graphHeight_; }
    // The band point (a crossover's handle too), the Q handles and the label, in client pixels.
    const CRect& GetBandPointRect() const { return bandPointRect_; }
    const CRect& GetLeftQRect() const { return leftQRect_; }
    const CRect& GetRightQRect() const { return rightQRect_; }
    const CRect& GetLabelRect() const { return labelRect_; }

    // ------------------------------------------------------------ dragging
    void BeginDrag(CPoint point);
    void SetQHandleOffset(int x);
    CPoint GetDragOffset() const { return dragOffset_; }
    int GetLeftQGrabOffset() const { return leftQGrabOffset_; }
    int GetRightQGrabOffset() const { return rightQGrabOffset_; }
    // Moves an EQ band or shelf to the mouse (whole dB, frequency from x unless GEQ); TRUE when
    // frequency or gain code changed. Crossovers and an unlaid graph answer FALSE.
    BOOL DragBandPoint(CPoint point);
    // Bandwidth from the grabbed Q handle's x, snapped to the 0.01-octave grid; always TRUE.
    BOOL DragQHandle(int x);
    // Moves a crossover to the mouse by its drag mode; other is the frequency of the same
    // equaliser's other crossover. TRUE when the filter changed.
    BOOL TrackMouse(CPoint point, int other);

    // Hover and grab state, written by the EQ graph only. A crossover uses the band-point pair.
    BOOL pointHot = FALSE;
    BOOL leftQHot = FALSE;
    BOOL rightQHot = FALSE;
    BOOL pointGrabbed = FALSE;
    BOOL leftQGrabbed = FALSE;
    BOOL rightQGrabbed = FALSE;

private:
    void CalcPeaking();
    void CalcShelf();
    void CalcHighPass();
    void CalcLowPass();
    void CalcCrossover(bool highPass);
    void SetFlat();
    void MarkStale() { stale_ = true; }
    void Stamp() { changeStamp_.store(DataSynced.load()); }
    // Band point (with its Q handles) or crossover handle, as the filter has.
    void UpdateHandles();
    // Crossover order index 0..7 of the slope code in the filter's slope mode.
    int OrderIndex() const;

    double response_[kFrequencyPoints] = {};
    CPoint polygon_[kPolygonPoints];
    bool stale_ = true;
    std::uint64_t responseRevision_ = 0;

    CPoint dragOffset_;
    int leftQGrabOffset_ = 0;
    int rightQGrabOffset_ = 0;
    CRect bandPointRect_;
    CRect leftQRect_;
    CRect rightQRect_;
    CRect labelRect_;
    CLinkedSlider* linkedSlider_ = nullptr;

    int kind_ = kKindPeq;
    std::atomic<int> freq_{1000};
    std::atomic<int> sentFreq_{20};
    int dragMode_ = kDragInput;
    double gain_ = 0.0;
    BOOL bypassed_ = TRUE;
    BOOL bypassAll_ = FALSE;
    BOOL savedBypassAll_ = FALSE;
    double bandwidth_ = 0.2;
    int family_ = kFamilyButterworth;
    int slope_ = 2;
    int bandIndex_ = 0;
    int graphWidth_ = 0;
    int graphHeight_ = 0;
    BOOL bandHandles_ = TRUE;
    std::atomic<int> changeStamp_{0};
    int slopeMode_ = 0;
    BOOL geq_ = FALSE;
    CString infoText_;
};
