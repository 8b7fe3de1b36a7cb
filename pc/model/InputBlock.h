// What the microphone and music input blocks share: the same image layout in their
// InputChannelImage of CurrentPreset (nine bands, main values in slot 9, crossovers in slot 10,
// threshold in slot 11, values C..E in slot 12, name in slot 13), the same frames, equaliser,
// curve and report texts. CMIC_InData and CMusic_InData add what differs.
//
// The blocks run on the user-interface thread only: the change poller never sends them.
#pragma once

#include "BlockCurve.h"
#include "CString.h"
#include "KTVEQ.h"
#include "Object.h"
#include "ParameterImage.h"
#include "WinTypes.h"

class CSendData;

// Byte positions in an InputChannelImage.
constexpr int kInLevel = 72;
constexpr int kInPolarity = 73;
constexpr int kInFlag = 74;
constexpr int kInOn = 75;
constexpr int kInDelay = 76;     // 16-bit
constexpr int kInGain = 78;      // 16-bit, 0 while the gain is off
constexpr int kInCrossover = 80; // CrossoverRecord
constexpr int kInThreshold = 88;
constexpr int kInValueC = 96;    // 16-bit
constexpr int kInValueD = 98;
constexpr int kInValueE = 99;
constexpr int kInName = 104;
constexpr int kInNameBytes = 8;
constexpr int kInputFilterCount = kInputBands + 2;

class CInputBlock : public CObject {
public:
    CInputBlock(const CInputBlock&) = delete;
    CInputBlock& operator=(const CInputBlock&) = delete;

    // ------------------------------------------------------------ set-up
    void SetHandleColor(COLORREF c) { handleColor_ = c; }
    void SetCurveColor(ArgbColor c) { curveColor_ = c; }
    // The number of the input: the channel byte of its frames and which input image it uses.
    void SetInputIndex(int i) { inputIndex_ = static_cast<BYTE>(i); }
    int GetInputIndex() const { return inputIndex_; }
    // Builds the equaliser once: n + 1 bands, crossovers at crossoverIndex.
    void BuildEq(int n, int crossoverIndex, int ignored);

    // ------------------------------------------------------------ values
    virtual void SetName(const CString& name) = 0;
    const CString& GetName() const { return name_; }
    void SetEnabled(BOOL on);
    BOOL GetEnabled() const { return on_; }
    void SetChangedStamp(int stamp) { stamps_[kStampMain] = stamp; }
    // 0 while the gain is off, else the gain code (dB + 80).
    int GetGain() const { return gainOff_ ? 0 : gain_; }
    int GetPolarity() const { return polarity_; }
    int GetDelay() const { return delay_; }
    int GetThreshold() const { return threshold_; }
    int GetValueC() const { return valueC_; }
    int GetValueD() const { return valueD_; }
    int GetValueE() const { return valueE_; }
    // The four stamps := v, then StepSentFreq(v) on every filter.
    void ClearStamps(int v);
    int GetStamp(int k) const { return stamps_[k]; }

    CKTVEQ& GetEq() { return eq_; }
    CFilter* GetBand(int i) const { return eq_.At(i); }
    CFilter* GetHpf() const { return eq_.GetHighPass(); }
    CFilter* GetLpf() const { return eq_.GetLowPass(); }
    COLORREF GetHandleColor() const { return handleColor_; }
    ArgbColor GetCurveColor() const { return curveColor_; }

    // ------------------------------------------------------------ image and frames
    // Each writes its slot of the input image and, with send, returns the slot's frame.
    virtual CSendData* PushMain(BOOL send) = 0;
    CSendData* PushCrossovers(BOOL send);
    CSendData* PushThreshold(BOOL send);
    CSendData* PushSlot12(BOOL send);
    // Bands, name and every slot of the image, nothing sent.
    void StoreToImage();
    // The reverse of StoreToImage, for a file that brings its own input blocks: bands, name, main
    // values, crossovers (advanced at once), threshold and values C..E from the image.
    void LoadFromImage(const InputChannelImage& image);

    // ------------------------------------------------------------ texts (LanguageFlag: 1 Chinese)
    CString FormatGain() const;
    CString FormatEnabled() const;
    CString FormatThreshold() const;

    // ------------------------------------------------------------ curve
    void SetGraphRect(const CRect& plot) { curve_.SetGraphRect(eq_, plot); }
    void UpdateCurve() { curve_.Update(eq_); }
    const BlockCurve& GetCurve() const { return curve_; }

    enum Stamp { kStampMain, kStampName, kStampThreshold, kStampValues, kStampCount };
    static constexpr int kMainSlot = 9;
    static constexpr int kCrossoverSlot = 10;
    static constexpr int kThresholdSlot = 11;
    static constexpr int kValuesSlot = 12;

protected:
    CInputBlock(int blockType, BOOL on, int gain);
    // The input image of CurrentPreset this block writes, or null for an index that has none.
    InputChannelImage* Image() const;
    BYTE* ImageBytes() const { return reinterpret_cast<BYTE*>(Image()); }
    CSendData* Slot(BOOL send, int slot) const;
    // Bytes 73, 75..79, which both blocks write.
    void WriteCommonMain(BYTE* bytes) const;
    // The block's own bytes of slot 9 that the other block leaves alone.
    virtual void LoadOwnMain(const BYTE* bytes) = 0;
    // The values both archive forms carry, applied once a load has read everything.
    struct ArchivedValues {
        int on, polarity, gain, delay, threshold, valueC, valueD, valueE;
    };
    void ApplyArchived(const ArchivedValues& v);

    BlockCurve curve_;
    CKTVEQ eq_;
    CString name_;
    int blockType_;
    BOOL on_;
    int polarity_ = 0;
    int delay_ = 0;
    int gain_;
    BOOL gainOff_ = FALSE;
    int threshold_ = 40;
    int valueC_ = 500;
    int valueD_ = 0;
    int valueE_ = 0;
    BYTE inputIndex_ = 0;
    COLORREF handleColor_ = 0;
    ArgbColor curveColor_;
    int stamps_[kStampCount] = {};
};
