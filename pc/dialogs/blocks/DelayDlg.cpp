/*
 * Edits the delay of each output channel through a slider and three fields, in milliseconds,
 * centimetres and inches, which all hold the same step count. A change from any of them brings the
 * channel's other controls into line, goes into the model, and is announced to the view by a
 * posted message. ApplyLinkedDelay then moves the other channels of the same link group by the
 * same difference and recolours the labels. The speaker icons follow the role codes in
 * SystemBlock, which are read under ModelLock. The link table m_links lives in the window, and the
 * link cells mirror it.
 */
#include "DelayDlg.h"

#include "ViewMessages.h"
#include "ControlMessages.h"
#include "DialogPicture.h"
#include "TarselView.h"

#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Lock.h"
#include "ParameterImage.h"

#include "afx/DDX.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr UINT kBackgroundChinese = 841;
constexpr UINT kBackgroundEnglish = 842;

// The icon of each role code (0: none).
constexpr UINT kIconOfRole[27] = {0,    2900, 2901, 2902, 2900, 2902, 2902, 2903, 2904, 2905, 2903, 2905, 2905, 2906,
                                  2908, 2908, 2909, 2911, 2911, 2912, 2914, 2913, 2915, 2916, 2917, 2918, 2919};

// Per icon 2900..2919: normal picture, the picture of hover, pressed and checked, and the roles it
// stands for in the order they are tried.
struct IconLook {
    UINT normal, lit;
    // Zeros are fillers that OnSpeakerIcon skips.
    int roles[3];
};
// Must stay the reverse of kIconOfRole: role 20 maps to 2914, so entry 14 lists 20, and role 21
// maps to 2913, so entry 13 lists 21. Entries 7 and 10 list no role, and no role maps to 2907 or
// 2910, so UpdateSpeakerPositions never shows those two.
constexpr IconLook kIconLooks[CDelayDlg::kIcons] = {
    {851, 853, {1, 4, 0}},   {854, 852, {2, 0, 0}},   {855, 856, {3, 5, 6}},   {857, 858, {7, 10, 0}},
    {859, 860, {8, 0, 0}},   {861, 862, {9, 11, 12}}, {851, 853, {13, 0, 0}},  {854, 852, {0, 0, 0}},
    {855, 856, {14, 15, 0}}, {857, 858, {16, 0, 0}},  {859, 860, {0, 0, 0}},   {861, 862, {17, 18, 0}},
    {865, 866, {19, 0, 0}},  {863, 864, {21, 0, 0}},  {867, 868, {20, 0, 0}},  {869, 871, {22, 0, 0}},
    {869, 871, {23, 0, 0}},  {869, 871, {24, 0, 0}},  {854, 852, {25, 0, 0}},  {859, 860, {26, 0, 0}},
};

// The channel a clear-row button clears: 2706 and 2707 sit in each other's row.
int ChannelOfClearButton(UINT id)
{
    // Button 2706 gives 6 and so clears row 7; indexes other than 6 and 7 pass through unchanged.
    const int k = static_cast<int>(id - CDelayDlg::kClearBase);
    if (k == 6) return 7;
    if (k == 7) return 6;
    return k;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDelayDlg, CDialog)
    ON_CONTROL_RANGE(0, CDelayDlg::kMsEditBase, CDelayDlg::kMsEditBase + 11, &CDelayDlg::OnMsCommand)
    ON_CONTROL_RANGE(0, CDelayDlg::kMsSpinBase, CDelayDlg::kMsSpinBase + 11, &CDelayDlg::OnMsCommand)
    ON_CONTROL_RANGE(0, CDelayDlg::kCmEditBase, CDelayDlg::kCmEditBase + 11, &CDelayDlg::OnCmCommand)
    ON_CONTROL_RANGE(0, CDelayDlg::kCmSpinBase, CDelayDlg::kCmSpinBase + 11, &CDelayDlg::OnCmCommand)
    ON_CONTROL_RANGE(0, CDelayDlg::kInchEditBase, CDelayDlg::kInchEditBase + 11, &CDelayDlg::OnInchCommand)
    ON_CONTROL_RANGE(0, CDelayDlg::kInchSpinBase, CDelayDlg::kInchSpinBase + 11, &CDelayDlg::OnInchCommand)
    ON_MESSAGE(WM_SLIDER_CHANGED, &CDelayDlg::OnSliderMessage)
    ON_MESSAGE(WM_SLIDER_CHANGING, &CDelayDlg::OnSliderMessage)
    ON_CONTROL_RANGE(STN_CLICKED, CDelayDlg::kSliderBase, CDelayDlg::kSliderBase + 11, &CDelayDlg::OnSliderClicked)
    ON_CONTROL_RANGE(BN_CLICKED, CDelayDlg::kLinkCellBase, CDelayDlg::kLinkCellBase + 71, &CDelayDlg::OnLinkCell)
    ON_CONTROL_RANGE(BN_CLICKED, CDelayDlg::kClearBase, CDelayDlg::kClearBase + 11, &CDelayDlg::OnClearButton)
    ON_CONTROL_RANGE(BN_CLICKED, CDelayDlg::kIconBase, CDelayDlg::kIconBase + 19, &CDelayDlg::OnSpeakerIcon)
    ON_BN_CLICKED(CDelayDlg::kCloseId, &CDelayDlg::OnCloseButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDelayDlg::CDelayDlg() : CDialog(IDD, nullptr) {}

CDelayDlg::~CDelayDlg() = default;

void CDelayDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kCloseId, m_close);
    for (int i = 0; i < kChannels * kGroups; ++i) DDX_Control(pDX, kLinkCellBase + i, m_linkCells[i]);
    for (int i = 0; i < kChannels; ++i) {
        DDX_Control(pDX, kClearBase + i, m_clearButtons[i]);
        DDX_Control(pDX, kSliderBase + i, m_sliders[i]);
        DDX_Control(pDX, kMsEditBase + i, m_msEdits[i]);
        DDX_Control(pDX, kMsSpinBase + i, m_msSpins[i]);
        DDX_Control(pDX, kCmEditBase + i, m_cmEdits[i]);
        DDX_Control(pDX, kCmSpinBase + i, m_cmSpins[i]);
        DDX_Control(pDX, kInchEditBase + i, m_inchEdits[i]);
        DDX_Control(pDX, kInchSpinBase + i, m_inchSpins[i]);
        DDX_Control(pDX, kLabelBase + i, m_labels[i]);
    }
    for (int i = 0; i < kIcons; ++i) DDX_Control(pDX, kIconBase + i, m_icons[i]);
}

BOOL CDelayDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Also fills m_width and m_height, which the resize below needs.
    LoadDialogPictures(m_backgroundChinese, kBackgroundChinese, m_backgroundEnglish, kBackgroundEnglish, m_width,
                       m_height);
    // The window is its picture; the template only approximates it.
    SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_drag.Reset(*this);
    // Ranges and buddies must be in place before the delays are shown, so the setup runs ahead of
    // the refresh.
    SetupControls();
    RefreshAllDelays();
    UpdateSpeakerPositions();
    return TRUE;
}

void CDelayDlg::SetupControls()
{
    m_close.SetBitmaps(739, 738, 738);
    for (int i = 0; i < kChannels * kGroups; ++i) {
        // The column picks the picture, so a group looks the same in every row: column 2 uses 702,
        // 727 and 714.
        const UINT j = static_cast<UINT>(i % kGroups);
        m_linkCells[i].SetBitmaps(700 + j, 700 + j, 700 + j, 725 + j, 712 + j, 712 + j);
        m_linkCells[i].SetCheck(FALSE);
    }
    for (CBitButton& clear : m_clearButtons) {
        clear.SetBitmaps(846, 846, 846, 847, 845, 845);
        clear.SetCheck(FALSE);
    }
    for (CBitmapSlider& slider : m_sliders) {
        slider.SetBitmapChannel(843, 844);
        slider.SetBitmapThumb(740, 743, TRUE, 0xFF000000, 0, 0);
        slider.SetMargin(0, 0, 1, 0);
        slider.SetVertical(FALSE);
        slider.SetDirectValue(TRUE);
        slider.SetRange(0, kMaxDelay);
        slider.SetReverseKeys(TRUE);
    }
    // The three units differ only in the edit's format. Their spins share the range 0 to
    // kMaxDelay, so a position can be copied from one unit to another without conversion.
    const struct {
        CNumEdit* edits;
        CNumSpin* spins;
        int kind;
    } units[3] = {{m_msEdits, m_msSpins, kNumDelayMs}, {m_cmEdits, m_cmSpins, kNumDelayCm},
                  {m_inchEdits, m_inchSpins, kNumDelayInch}};
    for (const auto& unit : units) {
        for (int i = 0; i < kChannels; ++i) {
            unit.edits[i].SetFormat(unit.kind, "");
            unit.edits[i].SetLimitText(10);
            unit.spins[i].SetBuddy(&unit.edits[i]);
            unit.spins[i].SetRange32(0, kMaxDelay);
        }
    }
    for (int i = 0; i < kChannels; ++i) {
        CString text;
        text.Format("CH%d", i + 1);
        m_labels[i].SetFontHeight(20);
        m_labels[i].SetTextColor(kPlainLabel);
        m_labels[i].SetAlignLeft(TRUE);
        m_labels[i].SetText(text);
    }
    for (int i = 0; i < kIcons; ++i) {
        const IconLook& look = kIconLooks[i];
        m_icons[i].LoadPng(look.normal, look.lit, look.lit);
        m_icons[i].LoadPngChecked(look.lit, look.lit, look.lit);
    }
}

CKTV_OutData* CDelayDlg::Output(int channel) const
{
    // Null without a model, and callers must also expect null for a single channel.
    return m_model ? m_model->GetOutput(channel) : nullptr;
}

CNumSpin& CDelayDlg::Spin(Unit unit, int channel)
{
    return unit == kMs ? m_msSpins[channel] : unit == kCm ? m_cmSpins[channel] : m_inchSpins[channel];
}

int CDelayDlg::RoleOf(int channel) const
{
    // Held until the return, so the role byte is read under the lock. Callers get a copy that may
    // be out of date by the time they use it.
    CSingleLock lock(&ModelLock, TRUE);
    return SystemBlock[kSysRoles + channel];
}

void CDelayDlg::PostToView(UINT message)
{
    // Posting does not wait for the view, and the window test covers a view that was never set or
    // whose window is already gone.
    if (m_view && ::IsWindow(m_view->m_hWnd)) m_view->PostMessage(message, 0, 0);
}

// A delay from the device may lie outside the steps the fields take; it is shown at the nearest end
// (the spin would refuse it with a message per field).
void CDelayDlg::ShowDelay(int channel, int steps)
{
    const int shown = std::clamp(steps, 0, kMaxDelay);
    m_sliders[channel].SetPos(shown);
    for (Unit unit : {kMs, kCm, kInch}) Spin(unit, channel).SetPos(shown);
}

void CDelayDlg::RefreshChannelDelay(int channel)
{
    // Ignores a channel out of range, and does nothing before the window exists, when there are no
    // controls to set.
    if (channel < 0 || channel >= kChannels || !m_hWnd) return;
    // The delay is read as a signed 16-bit number: 65535 becomes -1, which ShowDelay then shows as
    // 0.
    if (CKTV_OutData* out = Output(channel)) ShowDelay(channel, static_cast<std::int16_t>(out->GetDelay()));
}

void CDelayDlg::RefreshAllDelays()
{
    for (int i = 0; i < kChannels; ++i) RefreshChannelDelay(i);
}

void CDelayDlg::OnMsCommand(UINT id) { DelayFromUnit(static_cast<int>(id < kMsSpinBase ? id - kMsEditBase : id - kMsSpinBase), kMs); }
// The boundary differs from the one for milliseconds: the cm edits must lie below the inch edits,
// and the cm spins must not.
void CDelayDlg::OnCmCommand(UINT id) { DelayFromUnit(static_cast<int>(id < kInchEditBase ? id - kCmEditBase : id - kCmSpinBase), kCm); }
// Here the inch edits must lie below the cm spins and the inch spins must not. Changing the id
// blocks means checking all three of these tests.
void CDelayDlg::OnInchCommand(UINT id) { DelayFromUnit(static_cast<int>(id < kCmSpinBase ? id - kInchEditBase : id - kInchSpinBase), kInch); }

void CDelayDlg::DelayFromUnit(int channel, Unit unit)
{
    CKTV_OutData* out = Output(channel);
    if (!out) return;
    // Read before SetDelay, since the difference passed to the linked channels needs the old
    // value.
    const int old = static_cast<std::int16_t>(out->GetDelay());
    m_sliders[channel].SetPos(Spin(unit, channel).GetPos());
    // The position is read back from the slider, so the other units and the model get what the
    // slider took.
    const int position = m_sliders[channel].GetPos();
    for (Unit other : {kMs, kCm, kInch})
        if (other != unit) Spin(other, channel).SetPos(position);
    out->SetDelay(position);
    // One notice covers the whole change; ApplyLinkedDelay posts none for the channels it moves
    // along.
    PostToView(WM_DELAY_CHANGED);
    // The new delay is read from the model again, so the linked channels follow what was stored
    // and not what was asked for.
    ApplyLinkedDelay(channel, static_cast<std::int16_t>(out->GetDelay()) - old);
}

LRESULT CDelayDlg::OnSliderMessage(WPARAM wParam, LPARAM)
{
    const UINT id = static_cast<UINT>(wParam);
    // wParam carries the slider's control id; ids outside the twelve sliders are ignored. Both
    // slider messages come here, so the delay is also applied while the slider is still moving.
    if (id >= kSliderBase && id < kSliderBase + kChannels) DelayFromSlider(static_cast<int>(id - kSliderBase));
    return 1;
}

void CDelayDlg::OnSliderClicked(UINT id) { DelayFromSlider(static_cast<int>(id - kSliderBase)); }

void CDelayDlg::DelayFromSlider(int channel)
{
    CKTV_OutData* out = Output(channel);
    if (!out) return;
    const int position = m_sliders[channel].GetPos();
    // The slider already stands at the new position, so only the three fields need to follow.
    for (Unit unit : {kMs, kCm, kInch}) Spin(unit, channel).SetPos(position);
    const int old = static_cast<std::int16_t>(out->GetDelay());
    out->SetDelay(position);
    PostToView(WM_DELAY_CHANGED);
    ApplyLinkedDelay(channel, static_cast<std::int16_t>(out->GetDelay()) - old);
}

// Moves the group by a difference, not to a common value. If a channel goes from 100 to 130, delta
// is 30 and a linked channel at 50 goes to 80. With a delta of -30, a linked channel at 10 stops
// at 0, and its distance to the others has changed from then on.
void CDelayDlg::ApplyLinkedDelay(int channel, int delta)
{
    // Stays -1 for a channel in no group; then nothing else is moved, and the code below just
    // updates the labels and icons.
    int group = -1;
    for (int j = 0; j < kGroups; ++j)
        if (m_links[channel][j]) group = j;
    if (group >= 0) {
        for (int i = 0; i < kChannels; ++i) {
            // The moved channel is skipped because its caller has already stored its delay;
            // without this it would move twice.
            if (i == channel || !m_links[i][group]) continue;
            CKTV_OutData* out = Output(i);
            if (!out) continue;
            const int v = std::clamp(static_cast<std::int16_t>(out->GetDelay()) + delta, 0, kMaxDelay);
            ShowDelay(i, v);
            // Stored from the slider after ShowDelay, so the model and the display agree.
            out->SetDelay(m_sliders[i].GetPos());
        }
    }
    for (int i = 0; i < kChannels; ++i) {
        // The moved channel and its group are lit, and every other label goes back to plain, which
        // also wipes the colours left by a speaker icon click.
        const bool lit = i == channel || (group >= 0 && m_links[i][group]);
        m_labels[i].SetTextColor(lit ? kMovedLabel : kPlainLabel);
    }
    UncheckSpeakerIcons();
    // Lights the icon of the moved channel alone; linked channels get no icon.
    LightRoleIcon(RoleOf(channel));
}

void CDelayDlg::OnLinkCell(UINT id)
{
    const int a = static_cast<int>(id - kLinkCellBase);
    // The cells are numbered row by row. With six groups, cell 8 is row 1, column 2.
    const int row = a / kGroups, column = a % kGroups;
    // Taken before the row is wiped. A click on a set cell therefore leaves the row empty, and a
    // click on another cell moves the mark, so a channel belongs to at most one group.
    const BYTE flag = m_links[row][column] ? 0 : 1;
    std::fill(std::begin(m_links[row]), std::end(m_links[row]), 0);
    m_links[row][column] = flag;
    RefreshLinkRow(row);
}

void CDelayDlg::OnClearButton(UINT id) { ClearLinkRow(ChannelOfClearButton(id)); }

void CDelayDlg::ClearLinkRow(int channel)
{
    std::fill(std::begin(m_links[channel]), std::end(m_links[channel]), 0);
    RefreshLinkRow(channel);
}

void CDelayDlg::RefreshLinkRow(int channel)
{
    // Repaints the whole row, since a click can change two cells. The index reverses the split in
    // OnLinkCell.
    for (int j = 0; j < kGroups; ++j) m_linkCells[channel * kGroups + j].SetCheck(m_links[channel][j]);
}

void CDelayDlg::UpdateSpeakerPositions()
{
    if (!m_hWnd) return;
    // All icons are hidden first, so one whose role is no longer assigned disappears. Roles 1 and
    // 4 share icon 2900, which is shown if either is in use.
    for (CBtnPng& icon : m_icons) icon.ShowWindow(SW_HIDE);
    for (int i = 0; i < kChannels; ++i) {
        const int role = RoleOf(i);
        if (role >= 1 && role <= 26) m_icons[kIconOfRole[role] - kIconBase].ShowWindow(SW_SHOW);
    }
}

void CDelayDlg::UncheckSpeakerIcons()
{
    for (CBtnPng& icon : m_icons) icon.SetCheck(FALSE);
}

void CDelayDlg::LightRoleIcon(int role)
{
    // The range test keeps role 0 and codes above 26 away from the table, whose last index is 26.
    if (role >= 1 && role <= 26) m_icons[kIconOfRole[role] - kIconBase].SetCheck(TRUE);
}

void CDelayDlg::OnSpeakerIcon(UINT id)
{
    const int k = static_cast<int>(id - kIconBase);
    UncheckSpeakerIcons();
    // Each role found recolours all the labels, so the last one wins: for roles 3, 5 and 6, with 3
    // and 5 assigned, the channel of role 5 ends up highlighted.
    for (int role : kIconLooks[k].roles)
        if (role) HighlightRoleChannel(role);
    m_icons[k].SetCheck(TRUE);
}

void CDelayDlg::HighlightRoleChannel(int role)
{
    int found = -1;
    // If several channels have the role, the last of them is taken.
    for (int i = 0; i < kChannels; ++i)
        if (RoleOf(i) == role) found = i;
    // A role that no channel has leaves the labels as they are, keeping the result of a role tried
    // before it.
    if (found < 0) return;
    for (int i = 0; i < kChannels; ++i) m_labels[i].SetTextColor(i == found ? kRoleLabel : kOtherRoleLabel);
}

// The window does not hide or end itself here; it just tells the view about the click.
void CDelayDlg::OnCloseButton() { PostToView(WM_DELAY_WINDOW_CLOSED); }

BOOL CDelayDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        // No dialog keys: Enter and Escape only take the focus from an edit, which commits it.
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) SetFocus();
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDelayDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}

// Reports the background as done, because OnPaint covers it with the picture; erasing first would
// flicker.
BOOL CDelayDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CDelayDlg::OnLButtonDown(UINT, CPoint point)
{
    // The window can be dragged by its picture: press, move and release feed m_drag in turn, and
    // Default still gives each message its normal handling.
    m_drag.Press(*this, point);
    Default();
}

void CDelayDlg::OnMouseMove(UINT, CPoint point)
{
    m_drag.Move(*this, point);
    Default();
}

void CDelayDlg::OnLButtonUp(UINT, CPoint)
{
    m_drag.Release();
    Default();
}
