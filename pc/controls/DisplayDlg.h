// The data-transmission window that covers the editor while a batch of frames goes to or comes from
// the device. Showing it disables the window underneath (the open preset-group dialog or the
// owner); hiding it enables exactly that window again. The user cannot close it. Its progress bar
// is public: owners set its range and position.
#pragma once

#include "FontStatic.h"
#include "MyProgressCtrl.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CDisplayDlg : public CDialog {
public:
    enum { IDD = 104 };
    static constexpr UINT kProgressId = 1414;
    static constexpr UINT kLabelId = 1433;
    static constexpr UINT kBackground = 837;

    explicit CDisplayDlg(CWnd* pParent = nullptr);
    ~CDisplayDlg() override;

    // overPresetDialog: disable the open preset-group dialog (if any) instead of the owner.
    void ShowProgress(BOOL overPresetDialog);
    void HideProgress();

    CMyProgressCtrl m_progress;
    CFontStatic m_label;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape would put the window away and leave the editor disabled.
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_owner = nullptr;
    CBrush m_brush;
    BOOL m_overPresetDialog = FALSE;
    HWND m_disabled = nullptr;  // the window ShowProgress disabled
    CBitmap m_background;
};
