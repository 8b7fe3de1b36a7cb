// The FIR designer: a modeless window in which the installer sets each output channel's FIR filter
// (type, window, taps, the two edges, Kaiser attenuation) and sees its magnitude response at once.
// Every change goes into the channel's FIR record unstamped and marks the channel pending; Apply
// stamps the record, so the link's poller sends it (unit 36). Closing the window puts the pending
// channels' records back as they were before their first unapplied change, so the model never
// keeps FIR values the device did not get; a channel whose record was replaced meanwhile (a recall,
// a whole-device read, a file load, a whole-block send) is no longer pending and is left as it is.
//
// The view makes it, hands it the view and the model, creates it from template 757 and forgets it
// on WM_FIR_WINDOW_CLOSED, which the window posts from its close button and on WM_CLOSE.
#pragma once

#include "BitButton.h"
#include "ComBoxBtn.h"
#include "FirLine.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "DialogPicture.h"

#include "FirDesign.h"
#include "KTV_OutData.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

#include <array>
#include <memory>

class CKTV_Data;
class CTarselView;

class CTestDlg : public CDialog {
public:
    enum { IDD = 757 };
    static constexpr int kChannels = 12;
    static constexpr UINT kPlotId = 2611;
    static constexpr UINT kFirstChannelId = 2587; // CH1..CH12: 2587..2598
    static constexpr UINT kTypeId = 5612;
    static constexpr UINT kWindowId = 5503;
    static constexpr UINT kTapsId = 5504;
    static constexpr UINT kHighPassEditId = 2599;
    static constexpr UINT kHighPassSpinId = 2600;
    static constexpr UINT kLowPassEditId = 8631;
    static constexpr UINT kLowPassSpinId = 2601;
    static constexpr UINT kAttenuationEditId = 8632;
    static constexpr UINT kAttenuationSpinId = 2602;
    static constexpr UINT kApplyId = 5501;
    static constexpr UINT kCloseId = 2603;
    static constexpr UINT kSpareId = 5500;
    // Tags of the three drop lists (WM_DROPLIST_SELECT's wParam).
    static constexpr int kWindowTag = 160;
    static constexpr int kTypeTag = 161;
    static constexpr int kTapsTag = 162;
    static constexpr UINT kBackgroundChinese = 839;
    static constexpr UINT kBackgroundEnglish = 785;
    static constexpr int kMinEdge = 20, kMaxEdge = 20000;
    static constexpr int kMinAttenuation = 21, kMaxAttenuation = 120;

    explicit CTestDlg(CWnd* pParent = nullptr);
    ~CTestDlg() override;

    // Set before Create: the owner view (told of the close) and the model whose outputs are edited.
    void SetView(CTarselView* view) { m_view = view; }
    void SetModel(CKTV_Data* model) { m_model = model; }

    // The size of picture 839, which the view gives the window (valid once the window exists).
    int GetWindowWidth() const { return m_width; }
    int GetWindowHeight() const { return m_height; }
    int GetCurrentChannel() const { return m_channel; }
    BOOL IsPending(int channel) const;
    // After records were replaced (a recall, a whole-device read, a file load, a whole-block send):
    // a replaced channel is no longer pending, and the shown channel shows the record the model
    // holds now with its Apply state.
    void ShowModelRecords();
    const FirDesign& Design() const { return *m_design; }

    CFirLine m_plot;
    CBitButton m_channelButtons[kChannels];
    CComBoxBtn m_type, m_window, m_taps;
    CNumEdit m_highPass, m_lowPass, m_attenuation;
    CNumSpin m_highPassSpin, m_lowPassSpin, m_attenuationSpin;
    CBitButton m_apply, m_close, m_spare;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A modeless window: Enter and Escape never end it.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnChannelButton(UINT id);
    afx_msg void OnHighPassChanged();
    afx_msg void OnLowPassChanged();
    afx_msg void OnAttenuationChanged();
    afx_msg LRESULT OnDropListSelect(WPARAM wParam, LPARAM lParam);
    afx_msg void OnApply();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CKTV_OutData* Output(int channel) const;
    void FillLists();
    void LoadChannel(int channel);
    // Designs the current channel's record into the plot and sets Apply's check.
    void Redesign();
    // One setting of the current channel: when the value differs, the record before the first
    // unapplied change is kept, the change written (unstamped), the channel marked pending.
    template <class Change>
    void ChangeSetting(Change&& change);
    // Shows an edge or attenuation in its edit and spin; a value from the device outside the
    // spin's range is shown at the nearest end (the record keeps it until the user changes it).
    static void ShowValue(CNumSpin& spin, int value, int low, int high);
    // The pending channels' records as they were before their first unapplied change.
    void RestorePending();
    // Whether the channel holds a change of this window that was not applied and that nothing has
    // replaced since.
    bool Pending(int channel) const;
    void NotifyClosed();

    CTarselView* m_view = nullptr;
    CKTV_Data* m_model = nullptr;
    int m_channel = 0;
    std::array<BYTE, kChannels> m_pending{};
    std::array<FirSettings, kChannels> m_before{};
    std::array<unsigned, kChannels> m_beforeEpoch{}; // the record's epoch when m_before was taken
    std::unique_ptr<FirDesign> m_design;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
    int m_width = 1000, m_height = 535;
    // The window follows a drag only while it holds the capture.
    CDragStrip m_drag{true};
};
