// The sound-preset load dialog (template 456): a click on slot k recalls device slot k into the
// working data; the Import button loads a preset file (*.dsps) or a whole-device file (*.dspa) and
// sends it to the device.
#pragma once

#include "SourceSlotDlg.h"

class CSourceLoadDlg : public CSourceSlotDlg {
public:
    enum { IDD = 456 };
    static constexpr UINT kFirstSlot = 2419;
    static constexpr UINT kImport = 2409;

    explicit CSourceLoadDlg(CWnd* pParent = nullptr);

    CBitButton m_import;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    const char* Title() const override;

    afx_msg void OnSlotClicked(UINT id);
    afx_msg void OnImport();
    DECLARE_MESSAGE_MAP()
};
