// The channel-pair link dialog: before left and right channels are linked in pairs, the user says
// which side of each pair gives its settings to the other. It changes no data; the opener reads
// the side choice after the dialog ended with IDOK.
#pragma once

#include "BitButton.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CCH_Link_Dlg : public CDialog {
public:
    enum { IDD = 370 };
    static constexpr UINT kConfirmId = 2418;
    static constexpr UINT kCancelId = 2419;
    static constexpr UINT kLeftId = 2420;
    static constexpr UINT kRightId = 2421;

    // Pair kinds; they choose the title only.
    enum PairKind { kFrontPair = 0, kRearPair = 1, kSubPair = 2 };

    explicit CCH_Link_Dlg(CWnd* pParent = nullptr);
    ~CCH_Link_Dlg() override;

    // Set by the opener before the run.
    int m_pairKind = kFrontPair;
    // 0: the left channel of each pair is copied from; 1: the right one.
    int m_sideChoice = 0;

    CBitButton m_left, m_right, m_confirm, m_cancel;

    // The title a pair kind gets in the current language; null keeps the template's caption.
    static const char* TitleOf(int pairKind);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnLeftChoice();
    afx_msg void OnRightChoice();
    afx_msg void OnConfirm();
    afx_msg void OnCancelButton();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_backgroundChinese, m_backgroundEnglish;
};
