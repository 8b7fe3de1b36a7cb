// What the sound-preset load and save dialogs share: six slot buttons for device preset slots 1 to
// 6 (entries 0 to 5 of StoredPresets), their captions, the right-press slot menu (load, save under
// a name, delete the name) and the language background. Every device exchange goes through the
// main view's routines.
#pragma once

#include "BitButton.h"

#include "afx/Dc.h"
#include "afx/Dialog.h"

class CTarselView;

class CSourceSlotDlg : public CDialog {
public:
    static constexpr int kSlots = 6;
    static constexpr int kNameItem = 134;
    enum : UINT { kMenuLoad = 3001, kMenuSave = 3002, kMenuDelete = 3003 };

    CSourceSlotDlg(UINT templateId, UINT firstSlotButton, CWnd*& active, UINT backgroundChinese,
                   UINT backgroundEnglish, CWnd* pParent);
    ~CSourceSlotDlg() override;

    void SetView(CTarselView* view) { m_view = view; }
    // The six captions: the slot names while connected, the defaults for empty names or no device.
    void UpdateSlotNames();
    // "音效k" / "Sourcek".
    static CString DefaultSlotName(int slot);
    int SelectedSlot() const { return m_selected; }

    CBitButton m_slots[kSlots];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The title of the language.
    virtual const char* Title() const = 0;

    // Rename and store: the name dialog on the slot's caption, then the name and the working data
    // into the slot.
    void RenameAndStore(int slot);
    void ReadSlot(int slot);

    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSlotMenu(WPARAM slot, LPARAM);
    afx_msg void OnMenuLoad();
    afx_msg void OnMenuSave();
    afx_msg void OnMenuDelete();
    DECLARE_MESSAGE_MAP()

    CTarselView* m_view = nullptr;
    int m_selected = 0;

private:
    UINT m_firstSlotButton;
    CWnd*& m_active;
    UINT m_backgroundIds[2];
    CBitmap m_backgroundChinese, m_backgroundEnglish;
};
