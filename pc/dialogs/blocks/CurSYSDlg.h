// The limiter dialog: level, response (attack) time and release of the six main outputs (front
// left and right, rear left and right, centre, sub), each change copied by the model to the channels
// of the same link group, and the input-source list. A classic dialog on the shared brush, run
// modally by the main view's "System" command; Enter and Escape commit a typed field and close
// nothing, the close box ends it.
#pragma once

#include "FontStatic.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "VrGroupBox.h"

#include "afx/Controls.h"
#include "afx/Dialog.h"

class CKTV_Data;

class CCurSYSDlg : public CDialog {
public:
    enum { IDD = 108 };
    static constexpr int kRows = 6;
    static constexpr UINT kFrameBase = 2297;
    static constexpr UINT kCaptionBase = 5600;
    static constexpr UINT kSourceCaption = 2061;
    static constexpr UINT kSourceList = 2063;
    static constexpr UINT kLevelEditBase = 5620;
    static constexpr UINT kAttackEditBase = 5630;
    static constexpr UINT kReleaseListBase = 5640;
    static constexpr UINT kLevelSpinBase = 5650;
    static constexpr UINT kAttackSpinBase = 5660;
    static constexpr int kMaxLevel = 360;
    static constexpr int kMaxAttack = 106;

    explicit CCurSYSDlg(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

    void SetModel(CKTV_Data* model) { m_model = model; }

    CVrGroupBox m_frames[kRows];
    CFontStatic m_captions[kRows];
    CFontStatic m_sourceCaption;
    CComboBox m_source;
    CNumEdit m_levelEdits[kRows], m_attackEdits[kRows];
    CNumSpin m_levelSpins[kRows], m_attackSpins[kRows];
    CComboBox m_releaseLists[kRows];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}

    afx_msg void OnLevelCommand(UINT id);
    afx_msg void OnAttackCommand(UINT id);
    afx_msg void OnReleaseChange(UINT id);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyLevel(int row);
    void ApplyAttack(int row);
    void ApplyRelease(int row);
    // The rows other than `row` whose channels share its link group.
    template <class Refresh>
    void RefreshLinkedRows(int row, Refresh refresh);

    CKTV_Data* m_model = nullptr;
};
