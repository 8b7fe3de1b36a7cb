// The mix grid window: for each of the twelve outputs the level (0..100) at which each of the twenty
// inputs is mixed in, one slider and one field per cell. The ids of a cell's controls follow from its
// index k = 20 x channel + input: slider 6500 + k, field 7300 + k, hidden spin 6900 + k.
//
// Modeless, made by the main view from its mixer button; the view gives it the view, the channel and
// the model root before Create, reloads it after bulk changes (LoadMixGrid) and destroys it on
// WM_LIMITER_WINDOW_CLOSED. A change stores the moved cell's whole mix group (levels 0..7, 8..15 or
// 16..19) through the channel's stamping setter; the link's poller sends that unit.
#pragma once

#include "BitButton.h"
#include "BitmapSlider.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "DialogPicture.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CKTV_Data;
class CTarselView;

class CLimiterDlg : public CDialog {
public:
    enum { IDD = 402 };
    static constexpr int kChannels = 12;
    static constexpr int kInputs = 20;
    static constexpr int kCells = kChannels * kInputs;
    static constexpr UINT kSliderBase = 6500;
    static constexpr UINT kSpinBase = 6900;
    static constexpr UINT kEditBase = 7300;
    static constexpr UINT kCloseId = 2281;
    static constexpr UINT kBackgroundChinese = 737;
    static constexpr UINT kBackgroundEnglish = 838;

    // Loads both background pictures.
    CLimiterDlg();
    ~CLimiterDlg() override;

    void SetView(CTarselView* view) { m_view = view; }
    void SetCurrentChannel(int channel) { m_channel = channel; }
    void SetModel(CKTV_Data* model) { m_model = model; }

    // Every cell from the channels' mix levels; sends and stamps nothing. Levels above 100 (from the
    // device or a file) show as 100.
    void LoadMixGrid();
    // Stores the whole mix group of the cell of slider id from the group's sliders, then shows the
    // cell's level in its field.
    void ApplyMixChange(UINT sliderId);
    // The size of the background picture, which the view gives the window.
    int GetWindowWidth() const { return m_width; }
    int GetWindowHeight() const { return m_height; }

    static int CellOf(UINT id);
    static int ChannelOfCell(int k) { return k / kInputs; }
    static int InputOfCell(int k) { return k % kInputs; }

    CBitmapSlider m_sliders[kCells];
    CNumEdit m_edits[kCells];
    CNumSpin m_spins[kCells];
    CBitButton m_close;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnGridCommand(UINT id);
    afx_msg void OnCloseButton();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CTarselView* m_view = nullptr;
    CKTV_Data* m_model = nullptr;
    int m_channel = 0;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
    int m_width = 0, m_height = 0;
    CDragStrip m_drag;
};
