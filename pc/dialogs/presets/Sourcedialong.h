// The custom audio source dialog: one tick box per input source; each tick is one bit of the
// source-enable byte of the system block (bits 0..6; bit 7 is left alone), stored at once and sent
// to the device as system item 145 while it is connected.
#pragma once

#include "XPButton.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CTarselView;

class CSourcedialong : public CDialog {
public:
    enum { IDD = 874 };
    static constexpr UINT kFirstBox = 2856; // 2856 + b shows bit b
    static constexpr int kSources = 7;
    static constexpr int kSourceItem = 145;

    explicit CSourcedialong(CWnd* pParent = nullptr);
    ~CSourcedialong() override;

    // The main view, through which the item is queued; may stay null (nothing is sent then).
    void SetView(CTarselView* view) { m_view = view; }

    CXPButton m_boxes[kSources];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}

    afx_msg void OnSourceToggled(UINT id);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CTarselView* m_view = nullptr;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
};
