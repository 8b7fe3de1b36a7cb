/*
 * Turns a genre button and a menu choice into a recall, store or clear of one device slot.
 * OnGenreClicked encodes slot and action in a command id, and OnMenuCommand decodes it, updates
 * the names under ModelLock and hands the device work to the view. OnActivate asks the view to
 * close the window when the activation goes elsewhere; m_busy and m_transferring suppress that
 * while the window's own boxes and transfers run. A bitmap supplies the window's size and
 * background, and the mouse handlers drag it by a strip at its top.
 */
#include "SourceChangeDlg.h"

#include "AppGlobals.h"
#include "DialogKit.h"
#include "TarselView.h"
#include "ViewMessages.h"

#include "Lock.h"
#include "ParameterImage.h"
#include "UsbLink.h"
#include "ValueCodes.h"

#include "afx/DDX.h"
#include "afx/Menu.h"
#include "dialogs/MessageBox.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CSourceChangeDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_CONTROL_RANGE(BN_CLICKED, CSourceChangeDlg::kPop, CSourceChangeDlg::kDance, &CSourceChangeDlg::OnGenreClicked)
    ON_COMMAND_RANGE(CSourceChangeDlg::kFirstMenuCommand, CSourceChangeDlg::kFirstMenuCommand + 11,
                     &CSourceChangeDlg::OnMenuCommand)
    ON_BN_CLICKED(CSourceChangeDlg::kClose, &CSourceChangeDlg::OnCloseButton)
END_MESSAGE_MAP()

namespace {

constexpr int kNameItem = 134;

// Busy for the scope: the window's own message boxes and the transfer window take the activation.
class BusyScope {
public:
    // The destructor writes FALSE, not the earlier value, so scopes on one flag must not nest.
    explicit BusyScope(BOOL& busy) : busy_(busy) { busy_ = TRUE; }
    ~BusyScope() { busy_ = FALSE; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BOOL& busy_;
};

} // namespace

CSourceChangeDlg::CSourceChangeDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    // Loaded here so that the size can be asked for before the window exists; it stays 0 by 0 if
    // loading fails.
    if (m_background.LoadBitmap(401)) {
        BITMAP info{};
        m_background.GetBitmap(&info);
        m_width = info.bmWidth;
        m_height = info.bmHeight;
    }
}

void CSourceChangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kRock, m_rock);
    DDX_Control(pDX, kPop, m_pop);
    DDX_Control(pDX, kJazz, m_jazz);
    DDX_Control(pDX, kDance, m_dance);
    DDX_Control(pDX, kClose, m_close);
}

// Relies on the four ids being consecutive: 2391 gives 2391 - 2389 + 1 = 3, and an id outside the
// range gives 0.
int CSourceChangeDlg::SlotOfGenre(UINT id) { return id >= kPop && id <= kDance ? static_cast<int>(id - kPop) + 1 : 0; }

CBitButton& CSourceChangeDlg::GenreButton(int slot)
{
    // The order is that of the ids, and slot must be 1 to 4, as it is not checked here.
    CBitButton* buttons[4] = {&m_pop, &m_jazz, &m_rock, &m_dance};
    return *buttons[slot - 1];
}

BOOL CSourceChangeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    static const char* const chinese[4] = {"流行", "爵士", "摇滚", "舞曲"};
    static const char* const english[4] = {"Pop", "Jazz", "Rock", "Dance"};
    for (int k = 1; k <= 4; ++k) {
        CBitButton& b = GenreButton(k);
        b.SetBitmaps(400, 399, 399);
        b.SetFonts(&SharedFont16, &SharedFont16, &SharedFont16);
        b.SetTextColors(0xF2ECE8, 0xFFFFFF, 0xFFFFFF, 0xF2ECE8, 0xFFFFFF, 0xFFFFFF);
        b.SetWindowText(LanguageFlag == 1 ? chinese[k - 1] : english[k - 1]);
    }
    m_close.SetBitmaps(398, 397, 397);
    GetClientRect(&m_captionStrip);
    m_captionStrip.bottom = m_captionStrip.top + kCaptionHeight;
    m_dragging = FALSE;
    m_busy = FALSE;
    m_transferring = FALSE;
    return TRUE;
}

void CSourceChangeDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, m_background);
}

void CSourceChangeDlg::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_captionStrip.PtInRect(point)) {
        // Capture keeps the moves coming when the pointer leaves the window during a drag.
        SetCapture();
        m_grab = point;
        m_dragging = TRUE;
    }
    CDialog::OnLButtonDown(flags, point);
}

void CSourceChangeDlg::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragging) {
        CPoint screen = point;
        ClientToScreen(&screen);
        // Keeps the grabbed point under the pointer: grabbed at (40, 10) with the pointer now at
        // screen (500, 300), the window goes to (460, 290).
        SetWindowPos(nullptr, screen.x - m_grab.x, screen.y - m_grab.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    CDialog::OnMouseMove(flags, point);
}

void CSourceChangeDlg::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_dragging) {
        m_dragging = FALSE;
        ReleaseCapture();
    }
    CDialog::OnLButtonUp(flags, point);
}

void CSourceChangeDlg::OnGenreClicked(UINT id)
{
    const int slot = SlotOfGenre(id);
    if (!slot) return;
    // Slot 3 gets 706, 707 and 708.
    const UINT first = kFirstMenuCommand + 3 * static_cast<UINT>(slot - 1);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, first, "读取");
    menu.AppendMenu(MF_STRING, first + 1, "保存");
    menu.AppendMenu(MF_STRING, first + 2, "删除");
    POINT at{};
    ::GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_CENTERALIGN, at.x, at.y, this);
}

void CSourceChangeDlg::OnMenuCommand(UINT id)
{
    // For 707 the offset is 7: 7 / 3 + 1 is slot 3, and 7 % 3 is action 1, store.
    const int slot = static_cast<int>(id - kFirstMenuCommand) / 3 + 1;
    const int action = static_cast<int>(id - kFirstMenuCommand) % 3;
    if (!m_view) return;
    if (action == 0) {
        if (!DataSynced) return;
        {
            CSingleLock lock(&ModelLock, TRUE);
            std::memcpy(CurrentPreset.name, StoredPresets[slot - 1].name, 16);
        }
        {
            BusyScope busy(m_busy);
            m_view->ReadAllChannels(slot);
        }
        // Read after the call: if no bulk transfer is running by then, nothing holds the window
        // open.
        m_transferring = BulkTransferActive.load() != 0;
        return;
    }
    if (action == 1) {
        CString name;
        name.Format("%d", slot);
        {
            CSingleLock lock(&ModelLock, TRUE);
            // The slot number itself is the name, so slot 3 is stored as "3"; both copies are set
            // under one lock, before the send.
            StringToFixedField(StoredPresets[slot - 1].name, 16, name);
            std::memcpy(CurrentPreset.name, StoredPresets[slot - 1].name, 16);
        }
        {
            BusyScope busy(m_busy);
            m_view->SendPreset(slot, 1);
        }
        m_transferring = BulkTransferActive.load() != 0;
        return;
    }
    int answer = IDCANCEL;
    {
        BusyScope busy(m_busy);
        answer = AfxMessageBox(LanguageFlag == 1 ? "是否删除本组音效数据?" : "Are you delete this Source Data?",
                               MB_OKCANCEL);
    }
    if (answer != IDOK || !DataSynced) return;
    {
        CSingleLock lock(&ModelLock, TRUE);
        std::memset(StoredPresets[slot - 1].name, 0, 16);
    }
    // The command carries only the item and the slot, not the name, so the model is cleared first.
    m_view->QueueCommand(kNameItem, slot);
}

void CSourceChangeDlg::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CDialog::OnActivate(state, other, minimized);
    if (state != WA_INACTIVE || !m_view) return;
    // The window's own transfer holds it open until it ended (the flag clears or the link closed).
    if (m_transferring && (BulkTransferActive.load() == 0 || !m_view->IsConnected())) m_transferring = FALSE;
    // Only the window the view currently holds as SourceWindow asks to be closed.
    if (IsBusy() || m_view->SourceWindow != this) return;
    // Posted, so this handler returns before the view acts on it.
    m_view->PostMessage(WM_SOURCE_WINDOW_CLOSED, 0, 0);
}

void CSourceChangeDlg::OnCloseButton()
{
    if (m_view && ::IsWindow(m_view->m_hWnd)) m_view->PostMessage(WM_SOURCE_WINDOW_CLOSED, 0, 0);
}

BOOL CSourceChangeDlg::PreTranslateMessage(MSG* pMsg)
{
    // No key closes the window; Enter and Escape only take the focus back to it.
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) SetFocus();
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
