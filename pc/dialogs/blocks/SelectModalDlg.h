// The device model selection dialog: two car pictures, the first model (every channel alone) and
// the second (channels 5 and 6 a woofer pair with a link button of their own). A click on the
// model not chosen yet applies it to the main view at once and ends the dialog.
#pragma once

#include "BitButton.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CTarselView;

class CSelectModalDlg : public CDialog {
public:
    enum { IDD = 521 };
    static constexpr UINT kFirstModelId = 2415;
    static constexpr UINT kSecondModelId = 2416;
    // ModelMarker of each model.
    static constexpr WORD kFirstModelMarker = 255;
    static constexpr WORD kSecondModelMarker = 0;

    explicit CSelectModalDlg(CWnd* pParent = nullptr);
    ~CSelectModalDlg() override;

    // The view whose model index the dialog reads and sets; set before the run.
    void SetView(CTarselView* view) { m_view = view; }

    CBitButton m_firstModel, m_secondModel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The first model ends the dialog with IDOK, the second with IDCANCEL; either is applied first.
    virtual void OnSelectModel1();
    virtual void OnSelectModel2();

    afx_msg void OnFirstModelClicked() { OnSelectModel1(); }
    afx_msg void OnSecondModelClicked() { OnSelectModel2(); }
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void Choose(int model);

    CTarselView* m_view = nullptr;
    CBitmap m_backgroundChinese, m_backgroundEnglish;
};
