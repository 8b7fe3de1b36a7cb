// The noise suppression window: the microphone noise-suppression level (off or 1..7, auxiliary byte
// 11), sent at once as system item 150 through the main view, and the advanced value (byte 17) whose
// controls the template keeps hidden.
//
// Modeless, opened by the main view (commands 32859 and 32860, which no menu carries); it posts
// WM_NOISE_WINDOW_CLOSED when its close box is used and the view destroys it.
#pragma once

#include "BitButton.h"
#include "ComBoxBtn.h"
#include "FontStatic.h"
#include "NumEdit.h"
#include "NumSpin.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CTarselView;

class CmNosieDialog : public CDialog {
public:
    enum { IDD = 930 };
    static constexpr UINT kLevelId = 2841;
    static constexpr UINT kAdvancedEditId = 2842;
    static constexpr UINT kAdvancedSpinId = 2843;
    static constexpr UINT kPictureButtonId = 2844;
    static constexpr UINT kLabelId = 2603;
    static constexpr UINT kRightLabelId = 2604;
    static constexpr int kLevelListTag = 2804;
    static constexpr int kNoiseItem = 150;
    static constexpr UINT kBackgroundChinese = 836;
    static constexpr UINT kBackgroundEnglish = 934;

    CmNosieDialog();
    ~CmNosieDialog() override;

    void SetView(CTarselView* view) { m_view = view; }
    // The background picture's size; the window shows its top-left part, 100 narrower and 50 lower.
    int GetPictureWidth() const { return m_width; }
    int GetPictureHeight() const { return m_height; }
    // The size the view gives the window.
    int GetWindowWidth() const { return m_width - 100; }
    int GetWindowHeight() const { return m_height - 50; }

    CComBoxBtn m_level;
    CNumEdit m_advancedEdit;
    CNumSpin m_advancedSpin;
    CBitButton m_pictureButton;
    CFontStatic m_label, m_rightLabel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg LRESULT OnDropListSelect(WPARAM wParam, LPARAM lParam);
    afx_msg void OnAdvancedEdit();
    afx_msg void OnAdvancedSpin();
    afx_msg void OnPictureButton();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void StoreAdvanced(int value);
    void ShowPicture();

    CTarselView* m_view = nullptr;
    BOOL m_pictureFlag = FALSE;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
    int m_width = 0, m_height = 0;
};
