// The channel link choice: which channel of each left/right speaker pair leads when the pairs are
// linked (left or right), or no link at all. It returns the choice; the opener links or unlinks.
#pragma once

#include "XPButton.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class ChLinkDialog : public CDialog {
public:
    enum { IDD = 916 };
    static constexpr UINT kFirstChoice = 2802; // 2802 left, 2803 right, 2804 no link
    static constexpr UINT kConfirmId = 2805;
    static constexpr UINT kCancelId = 2806;
    static constexpr int kChoices = 3;
    static constexpr int kButtons = 8; // 2802..2809; the last three stay hidden
    // Results besides the choices 0..2 and IDCANCEL (the close box).
    static constexpr int kCancelled = 255;
    enum : int { kLeftReference = 0, kRightReference = 1, kNoLink = 2 };

    explicit ChLinkDialog(CWnd* pParent = nullptr);
    ~ChLinkDialog() override;

    int Choice() const { return m_choice; }

    CXPButton m_buttons[kButtons];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}

    afx_msg void OnChoice(UINT id);
    afx_msg void OnConfirm();
    afx_msg void OnCancelButton();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void Select(int choice);

    BYTE m_choice = 0;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
};
