// The sound-preset save dialog (template 457): a click on slot k stores the working data into
// device slot k under a name the user types; Save writes the working preset to a *.dsps file, or
// reads presets 1 to 6 back from the device and writes them to a *.dspa file.
#pragma once

#include "SourceSlotDlg.h"

class CSourceSaveDlg : public CSourceSlotDlg {
public:
    enum { IDD = 457 };
    static constexpr UINT kFirstSlot = 2401;
    static constexpr UINT kSave = 2410;
    static constexpr UINT kMultipleFiles = 2409;
    static constexpr UINT kSingleFile = 2411;
    static constexpr int kPresetReads = 72;

    explicit CSourceSaveDlg(CWnd* pParent = nullptr);

    CBitButton m_save;
    CBitButton m_multipleFiles;
    CBitButton m_singleFile;

    // Queues the 72 read requests of the output blocks of slots 1 to 6 under SendLock, progress
    // indexes 0 to 71, the read-end flag on the last; shows the transfer window.
    void QueuePresetReads();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    const char* Title() const override;

    afx_msg void OnSlotClicked(UINT id);
    afx_msg void OnSave();
    afx_msg void OnMultipleFiles();
    afx_msg void OnSingleFile();
    DECLARE_MESSAGE_MAP()
};
