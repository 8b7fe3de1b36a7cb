// The model's copy of the device's effect block: a name, eleven effect parameters and an
// equaliser of three bands with a high-pass and a low-pass. It moves to and from the EffectRecord
// of CurrentPreset and is drawn as one curve of the EQ graph; no setter changes it and it is never
// sent as a frame.
#pragma once

#include "BlockCurve.h"
#include "CString.h"
#include "KTVEQ.h"
#include "Object.h"
#include "ParameterImage.h"
#include "WinTypes.h"

class CArchive;

constexpr int kEffectParams = 11;
constexpr int kEffectBands = 3;

class CEffect_Data : public CObject {
public:
    CEffect_Data();
    CEffect_Data(const CEffect_Data&) = delete;
    CEffect_Data& operator=(const CEffect_Data&) = delete;

    // Name (7 characters), parameters, crossovers (advanced at once) and bands 0..2. Returns 3.
    int LoadFromImage(const EffectRecord& record);
    // Name, parameters, bands 0..2 and the crossovers into CurrentPreset's EffectRecord.
    void StoreToImage();
    // Unit 15 of CurrentPreset's EffectRecord; no frame is ever built (send is ignored).
    void PushCrossover(BOOL send);
    // The three marks := stamp, StepSentFreq(stamp) on every filter.
    void ClearChangedFlags(int stamp);

    const CString& GetName() const { return name_; }
    int GetParam(int i) const { return params_[i]; }
    int GetParamCount() const { return paramCount_; }
    // Two values kept with the block and stored nowhere.
    int GetCarriedValue(int k) const { return carried_[k]; }
    int GetFilterCount() const { return static_cast<int>(eq_.GetSize()); }
    CKTVEQ& GetEq() { return eq_; }
    CFilter* GetHpf() const { return eq_.At(3); }
    CFilter* GetLpf() const { return eq_.At(4); }
    COLORREF GetHandleColor() const { return handleColor_; }
    ArgbColor GetCurveColor() const { return curveColor_; }

    void SetGraphRect(const CRect& plot) { curve_.SetGraphRect(eq_, plot); }
    void UpdateCurve() { curve_.Update(eq_); }
    const BlockCurve& GetCurve() const { return curve_; }

    // Name, parameters 0..8 and 10 (parameter 9 is not kept), the carried word, then the
    // equaliser; all 32-bit. A load takes everything or nothing.
    void Serialize(CArchive& ar) override;

private:
    CString name_{"Effect"};
    int paramCount_ = kEffectParams;
    int params_[kEffectParams] = {20, 84, 50, 68, 0, 18, 50, 0, 40, 50, 0};
    int carried_[2] = {9, 10};
    CKTVEQ eq_;
    BlockCurve curve_;
    COLORREF handleColor_ = RGB(255, 0, 0);
    ArgbColor curveColor_{220, 255, 0, 0};
    int carriedWord_ = 0;
    int marks_[3] = {};
};
