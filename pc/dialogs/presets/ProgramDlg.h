// The preset group manager (template 172): device preset slots 1 to 6 ("groups") in one list. The
// user picks a group, recalls it from the device, stores the working data into it under a typed
// name, or clears its name; a second set of controls loads or saves presets as files through the
// main view's file commands. Modal, on the shared dialog brush; while a transfer it started runs,
// the transfer window disables this dialog instead of the view (ActiveProgramWnd).
//
// The device radios choose what the name row is for: recall (the name read-only, the recall button
// shown) or store (the name writable, the store button shown). Only the button that does what its
// caption says is ever visible.
#pragma once

#include "ButtonRadio.h"
#include "ChEnEdit.h"
#include "FontStatic.h"
#include "VrGroupBox.h"

#include "afx/CommonControls.h"
#include "afx/Controls.h"
#include "afx/Dialog.h"

class CTarselView;

class CProgramDlg : public CDialog {
public:
    enum { IDD = 172 };
    static constexpr int kGroups = 6;
    static constexpr int kNameItem = 134;
    // The name edit takes this many characters; duplicates are found in as many bytes.
    static constexpr int kNameChars = 13;
    static constexpr int kWidth = 505, kHeight = 348;
    enum : UINT {
        kNameEdit = 1002,
        kComputerFrame = 1532,
        kDeviceRecallMode = 1533,
        kGroupList = 1534,
        kDeviceStoreMode = 1536,
        kGroupNumber = 1537,
        kComputerRecallOne = 1538,
        kComputerStoreOne = 1539,
        kComputerRecallAll = 1540,
        kComputerStoreAll = 1541,
        kComputerStore = 1542,
        kRecallGroup = 1543,
        kClearGroup = 1544,
        kComputerRecall = 1553,
        kStoreGroup = 1557,
        kNumberLabel = 1847,
        kNameLabel = 1971,
    };

    explicit CProgramDlg(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

    void SetView(CTarselView* view) { m_view = view; }
    // The current group, 1 to 6.
    int CurrentGroup() const { return m_group; }

    CFontStatic m_nameLabel, m_numberLabel, m_groupNumber;
    CButtonRadio m_deviceRecallMode, m_deviceStoreMode;
    CButtonRadio m_computerRecallAll, m_computerRecallOne, m_computerStoreAll, m_computerStoreOne;
    CButton m_computerStore, m_computerRecall, m_recallGroup, m_clearGroup, m_storeGroup;
    CVrGroupBox m_computerFrame;
    CListCtrl m_groups;
    CChEnEdit m_name;
    // 0 all groups, 1 one group (radios 1540/1538 and 1541/1539).
    int m_computerRecallChoice = 0;
    int m_computerStoreChoice = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDeviceRecallMode();
    afx_msg void OnDeviceStoreMode();
    afx_msg void OnGroupClicked(NMHDR* header, LRESULT* result);
    afx_msg void OnGroupKey(NMHDR* header, LRESULT* result);
    afx_msg void OnRecallGroup();
    afx_msg void OnStoreGroup();
    afx_msg void OnClearGroup();
    afx_msg void OnComputerRecall();
    afx_msg void OnComputerStore();
    DECLARE_MESSAGE_MAP()

private:
    // Row g's name from the stored presets, for every group.
    void FillNames();
    // The name edit and the number display show the current group.
    void ShowCurrentGroup();
    // Refuses the typed name: the edit emptied and focused.
    void RefuseName(const char* chinese, const char* english);

    CTarselView* m_view = nullptr;
    int m_group = 1;
};
