// The phase window of one output channel: its polarity (through the main view, whose POL button
// follows), its phase filter (off, first or second order, a frequency and for second order a Q) and
// a phase-angle control that the template keeps hidden.
//
// Modeless, opened by the main view from a channel's POL button with the view, the model, the
// channel, its phase angle and the title "CH<n>" given before Create. The filter goes into bytes
// 20..23 of the channel's mix array through its stamping setter; the poller sends mix unit 35. The
// window posts WM_PHASE_WINDOW_CLOSED when its close box is used; the view destroys it.
#pragma once

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ComBoxBtn.h"
#include "NumEdit.h"
#include "NumSpin.h"

#include "CString.h"
#include "afx/Dc.h"
#include "afx/Dialog.h"

class CKTV_Data;
class CKTV_OutData;
class CTarselView;

class CSoungPhase : public CDialog {
public:
    enum { IDD = 872 };
    static constexpr UINT kPictureId = 2795;
    static constexpr UINT kPolarityId = 2796;
    static constexpr UINT kTypeId = 2797;
    static constexpr UINT kAngleSliderId = 2798;
    static constexpr UINT kFreqSliderId = 2799;
    static constexpr UINT kAngleEditId = 2800;
    static constexpr UINT kAngleSpinId = 2801;
    static constexpr UINT kQEditId = 2802;
    static constexpr UINT kFreqEditId = 2803;
    static constexpr UINT kFreqSpinId = 2804;
    static constexpr UINT kQSpinId = 2805;
    static constexpr int kTypeListTag = 3980;
    static constexpr UINT kBackgroundChinese = 875;
    static constexpr UINT kBackgroundEnglish = 876;

    CSoungPhase();
    ~CSoungPhase() override;

    void SetView(CTarselView* view) { m_view = view; }
    void SetModel(CKTV_Data* model) { m_model = model; }
    void SetChannel(int channel) { m_channel = channel; }
    void SetPhase(int angle) { m_phase = static_cast<WORD>(angle); }
    // Written into the window title at every paint.
    void SetTitle(const CString& title) { m_title = title; }
    int GetChannel() const { return m_channel; }
    // The size of the background picture, which the view gives the window.
    int GetWindowWidth() const { return m_width; }
    int GetWindowHeight() const { return m_height; }

    CBitButton m_polarity, m_picture;
    CComBoxBtn m_type;
    CBitmapSlider m_angleSlider, m_freqSlider;
    CNumEdit m_angleEdit, m_qEdit, m_freqEdit;
    CNumSpin m_angleSpin, m_qSpin, m_freqSpin;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPolarity();
    afx_msg void OnFrequencyCommand();
    afx_msg void OnQCommand();
    afx_msg void OnAngleCommand();
    afx_msg LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDropListSelect(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CKTV_OutData* Output() const;
    // The record (type, Q index, frequency) into the channel's mix array.
    void ApplyPhaseFilter();
    void ShowQForType();

    CTarselView* m_view = nullptr;
    CKTV_Data* m_model = nullptr;
    int m_channel = 0;
    WORD m_phase = 0;
    CString m_title;
    BYTE m_filterType = 0;
    BYTE m_q = 0;
    WORD m_freq = 20;
    BOOL m_inverted = FALSE;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
    int m_width = 0, m_height = 0;
};
