/*
 * Runs the six slot buttons shared by the load and save dialogs. Set-up attaches and styles the
 * buttons, UpdateSlotNames fills their captions, and the slot menu sets m_selected, which the
 * three menu commands then act on. Names sit in 16-byte fields of StoredPresets guarded by
 * ModelLock; storing and deleting change the field first and then go through the view. Slot
 * numbers start at 1 while the arrays start at 0, and a selection of 0 means no slot.
 */
#include "SourceSlotDlg.h"

#include "AppGlobals.h"
#include "DialogKit.h"
#include "InputSourceNameDlg.h"
#include "TarselView.h"

#include "ControlGlobals.h"
#include "ControlMessages.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "ValueCodes.h"

#include "afx/DDX.h"
#include "afx/Menu.h"
#include "dialogs/MessageBox.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CSourceSlotDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SLOT_BUTTON_MENU, &CSourceSlotDlg::OnSlotMenu)
    ON_COMMAND(CSourceSlotDlg::kMenuLoad, &CSourceSlotDlg::OnMenuLoad)
    ON_COMMAND(CSourceSlotDlg::kMenuSave, &CSourceSlotDlg::OnMenuSave)
    ON_COMMAND(CSourceSlotDlg::kMenuDelete, &CSourceSlotDlg::OnMenuDelete)
END_MESSAGE_MAP()

CSourceSlotDlg::CSourceSlotDlg(UINT templateId, UINT firstSlotButton, CWnd*& active, UINT backgroundChinese,
                               UINT backgroundEnglish, CWnd* pParent)
    : CDialog(templateId, pParent), m_firstSlotButton(firstSlotButton), m_active(active),
      m_backgroundIds{backgroundChinese, backgroundEnglish}
{
}

CSourceSlotDlg::~CSourceSlotDlg()
{
    // m_active refers to a pointer variable owned by the caller. It is cleared only while it still
    // names this dialog, so destroying an older dialog cannot wipe out the entry of a newer one.
    if (m_active == this) m_active = nullptr;
}

void CSourceSlotDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The template must number the six buttons consecutively from m_firstSlotButton.
    for (int k = 0; k < kSlots; ++k)
        DDX_Control(pDX, static_cast<int>(m_firstSlotButton) + k, m_slots[k]);
}

CString CSourceSlotDlg::DefaultSlotName(int slot)
{
    CString name;
    name.Format(LanguageFlag == 1 ? "音效%d" : "Source%d", slot);
    return name;
}

BOOL CSourceSlotDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_active = this;
    m_selected = 0;
    m_backgroundChinese.LoadBitmap(m_backgroundIds[0]);
    m_backgroundEnglish.LoadBitmap(m_backgroundIds[1]);
    // The Chinese picture sets the window size for both languages.
    FitClientToPicture(*this, m_backgroundChinese);
    SetWindowText(Title());
    for (CBitButton& slot : m_slots) {
        slot.SetBitmaps(463, 459, 464);
        SizeToPicture(slot, 463);
        slot.SetFonts(&SharedFont16, &SharedFont16, &SharedFont16);
        slot.SetTextColors(0xF2ECE8, 0xFFFFFF, 0xFFFFFF, 0xF2ECE8, 0xFFFFFF, 0xFFFFFF);
    }
    return TRUE;
}

void CSourceSlotDlg::UpdateSlotNames()
{
    // May be called before the window exists; the captions are then left for a later call.
    if (!m_hWnd) return;
    const BOOL connected = m_view && m_view->IsConnected();
    for (int k = 1; k <= kSlots; ++k) {
        CString caption;
        if (connected) {
            // The lock covers only the copy of the name and is released before the button is
            // touched.
            CSingleLock lock(&ModelLock, TRUE);
            caption = FixedFieldToString(StoredPresets[k - 1].name, 16);
        }
        if (caption.IsEmpty()) caption = DefaultSlotName(k);
        m_slots[k - 1].SetWindowText(caption);
        m_slots[k - 1].Invalidate();
    }
}

void CSourceSlotDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}

void CSourceSlotDlg::OnDestroy()
{
    // Cleared here as well as in the destructor, because the object can outlive its window.
    if (m_active == this) m_active = nullptr;
    m_backgroundChinese.DeleteObject();
    m_backgroundEnglish.DeleteObject();
    CDialog::OnDestroy();
}

LRESULT CSourceSlotDlg::OnSlotMenu(WPARAM slot, LPARAM)
{
    if (slot < 1 || slot > kSlots) return 0;
    m_selected = static_cast<int>(slot);
    const bool chinese = LanguageFlag == 1;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kMenuLoad, chinese ? "读取" : "Load");
    menu.AppendMenu(MF_STRING, kMenuSave, chinese ? "保存" : "Save");
    menu.AppendMenu(MF_STRING, kMenuDelete, chinese ? "删除" : "Delete");
    POINT at{};
    ::GetCursorPos(&at);
    // The chosen entry reaches this window as a command message, so m_selected has to be set
    // before the menu opens.
    menu.TrackPopupMenu(TPM_CENTERALIGN, at.x, at.y, this);
    return 0;
}

void CSourceSlotDlg::ReadSlot(int slot)
{
    if (m_view) m_view->ReadAllChannels(slot);
}

void CSourceSlotDlg::OnMenuLoad()
{
    if (m_selected) ReadSlot(m_selected);
}

void CSourceSlotDlg::OnMenuSave()
{
    if (m_selected) RenameAndStore(m_selected);
}

void CSourceSlotDlg::RenameAndStore(int slot)
{
    char buffer[CInputSourceNameDlg::kBufferBytes] = {};
    CString caption;
    m_slots[slot - 1].GetWindowText(caption);
    const std::string current = caption.ToGbk();
    // At most sizeof buffer - 1 bytes go into the zeroed buffer, so the text always keeps its
    // terminating zero.
    std::memcpy(buffer, current.data(), CInputSourceNameDlg::FittingGbkBytes(current, sizeof buffer - 1));
    CInputSourceNameDlg names(this);
    names.SetNameBuffer(buffer);
    // The name dialog edits buffer in place, so the buffer must stay alive until the result has
    // been read back below.
    if (names.DoModal() != IDOK) return;
    const CString name = CString::FromGbk(buffer, strnlen(buffer, sizeof buffer - 1));
    if (IsBlankString(name)) {
        AfxMessageBox(LanguageFlag == 1 ? "组名不能全为空格!" : "The name can not be all spaces!");
        return;
    }
    {
        CSingleLock lock(&ModelLock, TRUE);
        // A name too long for the field is refused (with its message) and nothing is stored or sent.
        if (!StringToFixedField(StoredPresets[slot - 1].name, 16, name)) return;
        // Both copies of the name change under one lock, so a reader holding ModelLock never sees
        // the slot and the working preset disagree halfway through. The lock ends before the view
        // is called.
        std::memcpy(CurrentPreset.name, StoredPresets[slot - 1].name, 16);
    }
    if (m_view) {
        m_view->ShowDevicePresetName();
        m_view->SendPreset(slot, 1);
    }
    m_slots[slot - 1].SetWindowText(name);
    m_slots[slot - 1].Invalidate();
}

void CSourceSlotDlg::OnMenuDelete()
{
    const int slot = m_selected;
    if (!slot) return;
    if (AfxMessageBox(LanguageFlag == 1 ? "是否删除本组音效数据?" : "Are you delete this Source Data?", MB_OKCANCEL) !=
        IDOK)
        return;
    // Tested after the question, so what counts is the state when the user answers, not when the
    // box opened.
    if (!DataSynced) return;
    {
        CSingleLock lock(&ModelLock, TRUE);
        // Only the name is wiped; the rest of the stored preset stays as it was. The caption falls
        // back to the default, for example Source3 for slot 3.
        std::memset(StoredPresets[slot - 1].name, 0, 16);
    }
    m_slots[slot - 1].SetWindowText(DefaultSlotName(slot));
    m_slots[slot - 1].Invalidate();
    if (m_view) m_view->QueueCommand(kNameItem, slot);
}
