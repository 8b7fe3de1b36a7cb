// The output EQ panel: the 31-band equaliser of the output channel the main view has selected,
// one column per band (number, frequency, Q, gain with its fader, bypass), with bypass-all, the
// PEQ/GEQ switch, the reset of all bands, and the channel's crossover and limiter controls.
//
// It is a child panel in the view's tab control 1368, a member of the view. A band edit changes
// the band of the current channel and of every channel of its link group through the stamping
// setters of the model; the link's poller sends the changes. Only the bypass-all send queues
// frames itself, under SendLock, so the link worker sends the sequence in one run.
#pragma once

#include "BitmapSlider.h"
#include "FontStatic.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "XPButton.h"

#include "afx/Controls.h"
#include "afx/Dc.h"
#include "afx/Dialog.h"

class CFilter;
class CKTV_Data;
class CKTV_OutData;
class CTarselView;


class COutputDlg : public CDialog {
public:
    enum { IDD = 136 };
    static constexpr int kBands = 31;
    // Id bases of the band columns; band i has base + i.
    static constexpr int kFreqEdit = 5200, kFreqSpin = 5240;
    static constexpr int kQEdit = 4500, kQSpin = 4540;
    static constexpr int kGainEdit = 5000, kGainSpin = 5040;
    static constexpr int kGainSlider = 5100;
    static constexpr int kBandLabel = 5280;
    static constexpr int kBypassButton = 5320;
    // The controls beyond the last column.
    static constexpr int kBypassAllCheck = 1870, kBypassAllButton = 1976;
    static constexpr int kEqModeButton = 5686, kResetButton = 5687;
    static constexpr int kHpfFamily = 1001, kHpfSlope = 1014, kHpfEdit = 1004, kHpfSpin = 1351;
    static constexpr int kLpfFamily = 1013, kLpfSlope = 1015, kLpfEdit = 1005, kLpfSpin = 1352;
    static constexpr int kThresholdEdit = 1010, kThresholdSpin = 1308;
    static constexpr int kAttackEdit = 1609, kAttackSpin = 1613;
    static constexpr int kReleaseList = 1614;
    static constexpr int kChannelGainEdit = 1625, kChannelGainSpin = 1626;
    // The sixth output's high-pass never goes above this.
    static constexpr int kChannel6HpfCap = 100;
    static constexpr COLORREF kLabelColour = RGB(200, 200, 200);
    static constexpr COLORREF kLabelHighlight = RGB(249, 195, 109);

    COutputDlg();
    ~COutputDlg() override;

    // The view hands itself and the model's output list over before the first load.
    void SetView(CTarselView* view, CKTV_Data* model);
    CTarselView* GetView() const { return view_; }

    // One-time set-up of every control; the view calls it right after creating the panel.
    void InitControls();
    // Binds the panel to CurrentChannel: every band, the bypass-all and EQ-mode states, the
    // crossover and limiter controls; no highlight stays.
    void LoadCurrentChannel();
    // A band 0..30 was dragged on the view's EQ graph: its controls follow, the linked channels
    // take its values.
    void OnGraphBandChanged(int band);
    virtual BOOL ShowPanel(int nCmdShow);
    // TRUE when the panel's paint covers all of its client area (its background picture does).
    BOOL CoversClient();
    void OnLayoutChanged(int) {}

    void ToggleBypassAllEq();
    void SetLanguageTexts();
    // The current channel's present high-pass (low-pass) frequency to the linked channels by the
    // crossover rule.
    void CopyHpfToLinked();
    void CopyLpfToLinked();

    CKTV_OutData* CurrentOutput() const { return current_; }
    int GetEqMode() const { return eqMode_; }

    // Controls, by column kind (ids above).
    CFontStatic m_bandLabels[kBands];
    CNumEdit m_freqEdits[kBands];
    CNumSpin m_freqSpins[kBands];
    CNumEdit m_qEdits[kBands];
    CNumSpin m_qSpins[kBands];
    CNumEdit m_gainEdits[kBands];
    CNumSpin m_gainSpins[kBands];
    CBitmapSlider m_gainSliders[kBands];
    CXPButton m_bypassButtons[kBands];
    CButton m_bypassAllCheck;
    CXPButton m_bypassAllButton, m_eqModeButton, m_resetButton;
    CComboBox m_hpfFamily, m_hpfSlope, m_lpfFamily, m_lpfSlope, m_releaseList;
    CNumEdit m_hpfEdit, m_lpfEdit, m_thresholdEdit, m_attackEdit, m_channelGainEdit;
    CNumSpin m_hpfSpin, m_lpfSpin, m_thresholdSpin, m_attackSpin, m_channelGainSpin;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The panel never closes: Enter and Escape only take the focus.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnFreqChanged(UINT id);
    afx_msg void OnQChanged(UINT id);
    afx_msg void OnGainChanged(UINT id);
    // Whether a gain report of band i only repeats its bypass look.
    bool ReportsBypassLook(int i, int code) const;
    afx_msg void OnBypassButton(UINT id);
    afx_msg LRESULT OnSliderMoved(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBypassAllClicked();
    afx_msg LRESULT OnBypassAllMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEqModeClicked();
    afx_msg LRESULT OnEqModeMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnResetClicked();
    afx_msg void OnHpfFamily();
    afx_msg void OnHpfSlope();
    afx_msg void OnLpfFamily();
    afx_msg void OnLpfSlope();
    afx_msg void OnHpfFreq();
    afx_msg void OnLpfFreq();
    afx_msg void OnThreshold();
    afx_msg void OnAttack();
    afx_msg void OnRelease();
    afx_msg void OnChannelGain();
    DECLARE_MESSAGE_MAP()

private:
    // The other channels of the current channel's link group.
    template <class Fn> void ForEachLinked(Fn fn) const;
    // Gain from spin 5040 + i onwards (the edit, the spin and the slider all end here).
    void ApplyGain(int band);
    void ApplyBypassLook(int band, BOOL bypassed);
    void RefreshBypassAll();
    void SetBandEditsEnabled(BOOL enabled);
    void HighlightBand(int band, CNumEdit* edit);
    void ClearHighlights();
    void Redraw(int item);
    // The crossover rule: value of the current channel's high-pass or low-pass to channels 0..10
    // of its group, nothing from the sixth output.
    template <class Fn> void CopyCrossover(Fn fn) const;
    void LoadCrossoverAndLimiter();
    void FillFamilyLists();
    void SendBypassAll(BOOL bypassed);
    // The keyboard walk between band edits; 0 when the id is no band edit.
    static int NextEditId(int id);
    static int PreviousEditId(int id);

    CTarselView* view_ = nullptr;
    CKTV_Data* model_ = nullptr;
    CKTV_OutData* current_ = nullptr;
    // The last band edit.
    int freq_ = 0;
    int bandwidthIndex_ = 0;
    int gainCode_ = 0;
    BOOL bypass_ = FALSE;
    CFilter* editedBand_ = nullptr;
    CFontStatic* highlightedLabel_ = nullptr;
    CNumEdit* highlightedEdit_ = nullptr;
    BOOL bypassAll_ = FALSE;
    int eqMode_ = 0;
    int hpfFamily_ = 0, hpfSlope_ = 0, lpfFamily_ = 0, lpfSlope_ = 0;
    BOOL initialised_ = FALSE;
    CBitmap backgroundChinese_, backgroundEnglish_;
};
