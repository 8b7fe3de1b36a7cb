// The source volume dialog: the volume (0..100) of each of the six input sources, auxiliary bytes
// 0..5, each as a field and a vertical slider. A change is stored at once and raises
// VolumeItemPending; the link's poller then sends system item 149. Modal, from the main view's
// popup commands 32864 and 32865; Enter walks the six fields, Escape closes.
#pragma once

#include "BitmapSlider.h"
#include "FontStatic.h"
#include "NumEdit.h"
#include "NumSpin.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CTarselView;

class CSvolumeDLG : public CDialog {
public:
    enum { IDD = 977 };
    static constexpr int kSources = 6;
    static constexpr UINT kEditIds[kSources] = {2854, 8611, 8612, 8613, 8614, 8615};
    static constexpr UINT kSpinIds[kSources] = {2234, 2235, 2236, 2237, 2238, 2239};
    static constexpr UINT kSliderIds[kSources] = {2855, 2228, 2229, 2230, 2231, 2232};
    static constexpr UINT kLabelIds[kSources] = {2847, 2848, 2849, 2850, 2851, 2853};
    static constexpr UINT kBackgroundChinese = 979;
    static constexpr UINT kBackgroundEnglish = 980;

    explicit CSvolumeDLG(CWnd* pParent = nullptr);
    ~CSvolumeDLG() override;

    // Kept for the view's sake; the dialog does not call it.
    void SetView(CTarselView* view) { m_view = view; }

    CNumEdit m_edits[kSources];
    CNumSpin m_spins[kSources];
    CBitmapSlider m_sliders[kSources];
    CFontStatic m_labels[kSources];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}

    afx_msg BOOL OnFieldCommand(UINT id);
    afx_msg LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void Store(int source, int volume);

    CTarselView* m_view = nullptr;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
};
