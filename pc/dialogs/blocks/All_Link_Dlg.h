// The whole-car link: which of outputs 1 to 6 the other five follow. The caller reads the reference
// index after OK; the dialog itself touches no parameter.
#pragma once

#include "afx/Dialog.h"

class CAll_Link_Dlg : public CDialog {
public:
    enum { IDD = 369 };
    static constexpr UINT kFirstRadio = 2251; // 2251..2256: CH1..CH6
    static constexpr int kRadios = 6;
    static constexpr UINT kQuestionLabel = 2277;

    explicit CAll_Link_Dlg(CWnd* pParent = nullptr);
    ~CAll_Link_Dlg() override;

    int m_reference = 0; // 0..5, the checked radio

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnRadio(UINT id);
    DECLARE_MESSAGE_MAP()
};
