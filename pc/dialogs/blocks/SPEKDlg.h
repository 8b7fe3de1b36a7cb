// The channel-type reset dialog of the speaker setup: it asks whether the speaker roles of the
// twelve outputs become their defaults, are cleared or stay. It changes no data; the result says
// which button closed it.
#pragma once

#include "BitButton.h"
#include "FontStatic.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CSPEKDlg : public CDialog {
public:
    enum { IDD = 751 };
    static constexpr UINT kQuestionId = 2603;
    static constexpr UINT kDefaultId = IDOK;  // result 1
    static constexpr UINT kExitId = IDCANCEL; // result 2, also Escape and the close box
    static constexpr UINT kEmptyId = 3;       // result 3

    explicit CSPEKDlg(CWnd* pParent = nullptr);
    ~CSPEKDlg() override;

    CFontStatic m_question;
    CBitButton m_default, m_empty, m_exit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnEmpty();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_background;
};
