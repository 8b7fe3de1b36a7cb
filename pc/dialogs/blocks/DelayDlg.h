// The delay window: the delay of all twelve output channels at once, each as a slider and as
// milliseconds, centimetres and inches, with six link groups of its own (moving one member moves the
// others by the same amount) and a car picture with a speaker icon at each channel's role.
//
// Modeless, opened by the main view (button 3416), which sets the view and the model root before
// Create. Changes go into the channels through their stamping setters; the link's poller sends them.
// The window posts WM_DELAY_CHANGED after every applied change and WM_DELAY_WINDOW_CLOSED when its
// close button is clicked; the view destroys it then.
#pragma once

#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "FontStatic.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "DialogPicture.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CKTV_Data;
class CKTV_OutData;
class CTarselView;

class CDelayDlg : public CDialog {
public:
    enum { IDD = 361 };
    static constexpr int kChannels = 12;
    static constexpr int kGroups = 6;
    static constexpr int kIcons = 20;
    static constexpr int kMaxDelay = 2646;
    // Control ids: base + channel (link cells: base + 6 x channel + group; icons: base + icon).
    static constexpr UINT kCloseId = 2612;
    static constexpr UINT kSliderBase = 2614;
    static constexpr UINT kLinkCellBase = 2628;
    static constexpr UINT kClearBase = 2700;
    static constexpr UINT kMsEditBase = 2720;
    static constexpr UINT kMsSpinBase = 2733;
    static constexpr UINT kCmEditBase = 2745;
    static constexpr UINT kInchEditBase = 2757;
    static constexpr UINT kCmSpinBase = 2769;
    static constexpr UINT kInchSpinBase = 2781;
    static constexpr UINT kLabelBase = 2794;
    static constexpr UINT kIconBase = 2900;
    // Label colours.
    static constexpr COLORREF kPlainLabel = RGB(239, 239, 239);
    static constexpr COLORREF kMovedLabel = RGB(249, 195, 109);
    static constexpr COLORREF kRoleLabel = RGB(254, 168, 18);
    static constexpr COLORREF kOtherRoleLabel = RGB(229, 99, 222);

    CDelayDlg();
    ~CDelayDlg() override;

    void SetView(CTarselView* view) { m_view = view; }
    void SetModel(CKTV_Data* model) { m_model = model; }

    // Shows the icon of every channel's role (1..26); checked states stay.
    void UpdateSpeakerPositions();
    // The slider and the three unit fields of one channel from its stored delay.
    void RefreshChannelDelay(int channel);
    void RefreshAllDelays();
    // The size the window keeps: its background picture's.
    int GetWindowWidth() const { return m_width; }
    int GetWindowHeight() const { return m_height; }

    // Link flags of the window's own groups (0 or 1).
    BOOL GetLinkFlag(int channel, int group) const { return m_links[channel][group]; }

    CFontStatic m_labels[kChannels];
    CBitmapSlider m_sliders[kChannels];
    CNumEdit m_msEdits[kChannels], m_cmEdits[kChannels], m_inchEdits[kChannels];
    CNumSpin m_msSpins[kChannels], m_cmSpins[kChannels], m_inchSpins[kChannels];
    CBitButton m_linkCells[kChannels * kGroups];
    CBitButton m_clearButtons[kChannels];
    CBitButton m_close;
    CBtnPng m_icons[kIcons];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnMsCommand(UINT id);
    afx_msg void OnCmCommand(UINT id);
    afx_msg void OnInchCommand(UINT id);
    afx_msg LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSliderClicked(UINT id);
    afx_msg void OnLinkCell(UINT id);
    afx_msg void OnClearButton(UINT id);
    afx_msg void OnSpeakerIcon(UINT id);
    afx_msg void OnCloseButton();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    enum Unit { kMs, kCm, kInch };
    CKTV_OutData* Output(int channel) const;
    CNumSpin& Spin(Unit unit, int channel);
    void SetupControls();
    void DelayFromUnit(int channel, Unit unit);
    void DelayFromSlider(int channel);
    void ApplyLinkedDelay(int channel, int delta);
    void ShowDelay(int channel, int steps);
    void ClearLinkRow(int channel);
    void RefreshLinkRow(int channel);
    void UncheckSpeakerIcons();
    void LightRoleIcon(int role);
    void HighlightRoleChannel(int role);
    int RoleOf(int channel) const;
    void PostToView(UINT message);

    CTarselView* m_view = nullptr;
    CKTV_Data* m_model = nullptr;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
    int m_width = 938, m_height = 665;
    BYTE m_links[kChannels][kGroups] = {};
    CDragStrip m_drag;
};
