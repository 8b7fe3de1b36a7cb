/*
 * Edits the FIR filter settings of the output channels and plots the response they give. Each
 * control change goes through ChangeSetting, which keeps a copy of the record from before the
 * first unapplied change, writes the model at once and redraws the curve. OnApply marks the record
 * as changed; closing or destroying the window puts unapplied records back instead. A kept copy
 * counts only while the record's epoch is the same, so a record replaced elsewhere is not
 * overwritten. ModelLock guards the records, and the controls are filled from copies taken under
 * it.
 */
#include "TestDlg.h"

#include "ControlMessages.h"
#include "DialogPicture.h"
#include "TarselView.h"
#include "ViewMessages.h"

#include "KTV_Data.h"
#include "Lock.h"
#include "ParameterImage.h"

#include "afx/DDX.h"

#include <algorithm>

namespace {

struct ButtonPictures {
    UINT normal, hover, pressed;
};

// Channel buttons CH1..CH12: normal, hover, and the pressed picture, which also serves all three
// checked states.
constexpr ButtonPictures kChannelPictures[CTestDlg::kChannels] = {
    {787, 786, 788}, {790, 789, 791}, {793, 792, 794}, {796, 795, 797}, {799, 798, 800}, {802, 801, 803},
    {806, 804, 807}, {809, 808, 810}, {812, 811, 813}, {815, 814, 816}, {818, 817, 819}, {821, 820, 822},
};
constexpr ButtonPictures kApplyChinese = {832, 829, 833};
constexpr ButtonPictures kApplyEnglish = {831, 830, 834};
constexpr ButtonPictures kSparePictures = {825, 823, 827};
constexpr ButtonPictures kClosePictures = {739, 738, 738};

// The position in each of these lists is the code stored in the record, so reordering the texts
// would change what existing settings mean. Each list needs at least as many texts as the count
// FillLists pairs it with.
const char* const kTypesChinese[] = {"高通", "低通", "带通", "带阻", "全通", "关闭"};
const char* const kTypesEnglish[] = {"HFP", "LFP", "Band - Pass", "Band-Sotp", "ALL PASS", "OFF"};
const char* const kWindowsChinese[] = {"矩形窗", "图基窗", "三角窗", "汉宁窗", "海明窗",
                                       "布来克曼窗", "凯塞窗", "Black-harr", "Black-hutt", "Nuttal"};
const char* const kWindowsEnglish[] = {"Rect", "Tukey", "Triangular", "Hanning", "Hamming",
                                       "Blackman", "Kaiser", "Black-harr", "Black-hutt", "Nuttal"};
// Tap codes 0, 1 and 2 stand for these lengths; code 1 shows 128.
const char* const kTaps[] = {"64", "128", "256"};

// ChangeSetting uses this to drop edits that change nothing. A setting left out of the comparison
// could never be changed on its own from this window.
bool SameRecord(const FirSettings& a, const FirSettings& b)
{
    return a.type == b.type && a.tapCode == b.tapCode && a.attenuation == b.attenuation && a.window == b.window &&
           a.lowPassEdge == b.lowPassEdge && a.highPassEdge == b.highPassEdge;
}

// Channel and Apply buttons are checked by this dialog and need pictures for that state; the close
// and spare buttons are never checked here, so three pictures do.
void SetPictures(CBitButton& button, const ButtonPictures& p, bool checkedLikePressed)
{
    if (checkedLikePressed)
        button.SetBitmaps(p.normal, p.hover, p.pressed, p.pressed, p.pressed, p.pressed);
    else
        button.SetBitmaps(p.normal, p.hover, p.pressed);
}

} // namespace

// An edit and its spin share one handler, which reads the value from the spin whichever of the two
// sent the message.
BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CTestDlg::kFirstChannelId, CTestDlg::kFirstChannelId + CTestDlg::kChannels - 1,
                     &CTestDlg::OnChannelButton)
    ON_BN_CLICKED(CTestDlg::kHighPassEditId, &CTestDlg::OnHighPassChanged)
    ON_BN_CLICKED(CTestDlg::kHighPassSpinId, &CTestDlg::OnHighPassChanged)
    ON_BN_CLICKED(CTestDlg::kLowPassEditId, &CTestDlg::OnLowPassChanged)
    ON_BN_CLICKED(CTestDlg::kLowPassSpinId, &CTestDlg::OnLowPassChanged)
    ON_BN_CLICKED(CTestDlg::kAttenuationEditId, &CTestDlg::OnAttenuationChanged)
    ON_BN_CLICKED(CTestDlg::kAttenuationSpinId, &CTestDlg::OnAttenuationChanged)
    ON_MESSAGE(WM_DROPLIST_SELECT, &CTestDlg::OnDropListSelect)
    ON_BN_CLICKED(CTestDlg::kApplyId, &CTestDlg::OnApply)
    ON_BN_CLICKED(CTestDlg::kCloseId, &CTestDlg::OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CTestDlg::CTestDlg(CWnd* pParent) : CDialog(IDD, pParent), m_design(std::make_unique<FirDesign>()) {}

CTestDlg::~CTestDlg() = default;

void CTestDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPlotId, m_plot);
    for (int i = 0; i < kChannels; ++i)
        DDX_Control(pDX, kFirstChannelId + i, m_channelButtons[i]);
    DDX_Control(pDX, kTypeId, m_type);
    DDX_Control(pDX, kWindowId, m_window);
    DDX_Control(pDX, kTapsId, m_taps);
    DDX_Control(pDX, kHighPassEditId, m_highPass);
    DDX_Control(pDX, kHighPassSpinId, m_highPassSpin);
    DDX_Control(pDX, kLowPassEditId, m_lowPass);
    DDX_Control(pDX, kLowPassSpinId, m_lowPassSpin);
    DDX_Control(pDX, kAttenuationEditId, m_attenuation);
    DDX_Control(pDX, kAttenuationSpinId, m_attenuationSpin);
    DDX_Control(pDX, kApplyId, m_apply);
    DDX_Control(pDX, kCloseId, m_close);
    DDX_Control(pDX, kSpareId, m_spare);
}

BOOL CTestDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Also fills m_width and m_height, which the window size below depends on.
    LoadDialogPictures(m_backgroundChinese, kBackgroundChinese, m_backgroundEnglish, kBackgroundEnglish, m_width,
                       m_height);
    // The window is its picture (the view gives it the same size before it shows it).
    SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    for (int i = 0; i < kChannels; ++i)
        SetPictures(m_channelButtons[i], kChannelPictures[i], true);
    SetPictures(m_apply, LanguageFlag == 1 ? kApplyChinese : kApplyEnglish, true);
    SetPictures(m_close, kClosePictures, false);
    SetPictures(m_spare, kSparePictures, false);
    m_channelButtons[0].SetCheck(TRUE);

    FillLists();

    m_highPass.SetFormat(kNumHertzUnit, "");
    m_highPassSpin.SetBuddy(&m_highPass);
    m_highPassSpin.SetRange32(kMinEdge, kMaxEdge);
    m_lowPass.SetFormat(kNumHertzUnit, "");
    m_lowPassSpin.SetBuddy(&m_lowPass);
    m_lowPassSpin.SetRange32(kMinEdge, kMaxEdge);
    m_attenuation.SetFormat(kNumLevel, "");
    m_attenuation.SetStep(1);
    m_attenuationSpin.SetBuddy(&m_attenuation);
    m_attenuationSpin.SetRange32(kMinAttenuation, kMaxAttenuation);

    // The plot's colour is the owner's to set; the designer draws in the first colour.
    m_plot.ColourIndex = 0;
    // The flags and m_channel must be set before LoadChannel, because Redesign reads both to set
    // the Apply button.
    m_pending.fill(0);
    m_channel = 0;
    LoadChannel(0);

    m_drag.Reset(*this);
    return TRUE;
}

void CTestDlg::FillLists()
{
    const bool chinese = LanguageFlag == 1;
    struct List {
        CComBoxBtn& button;
        int tag;
        const char* const* texts;
        int count;
    };
    const List lists[] = {
        {m_type, kTypeTag, chinese ? kTypesChinese : kTypesEnglish, kFirTypeCount},
        {m_window, kWindowTag, chinese ? kWindowsChinese : kWindowsEnglish, kFirWindowCount},
        {m_taps, kTapsTag, kTaps, kFirTapCodeCount},
    };
    for (const List& list : lists) {
        list.button.SetBitmaps(240, 241);
        list.button.SetHoverFocus(TRUE);
        // The tag comes back as the wParam of WM_DROPLIST_SELECT, which is how OnDropListSelect
        // tells the lists apart.
        list.button.CreateDropList(this, list.tag);
        list.button.ResetContent();
        for (int i = 0; i < list.count; ++i)
            list.button.AddString(list.texts[i]);
    }
}

// Gives null when there is no model or the channel is out of range, so callers test the result
// before using it.
CKTV_OutData* CTestDlg::Output(int channel) const
{
    if (!m_model || channel < 0 || channel >= kChannels)
        return nullptr;
    return m_model->GetOutput(channel);
}

// The range-checked form of Pending, which indexes its arrays without a check.
BOOL CTestDlg::IsPending(int channel) const
{
    return channel >= 0 && channel < kChannels && Pending(channel);
}

// True only if the channel has an unapplied change and its record is still the one that was
// changed. If the epoch was 7 at the first change and now reads 8, the answer is false although
// the flag is still 1.
bool CTestDlg::Pending(int channel) const
{
    if (m_pending[channel] != 1)
        return false;
    const CKTV_OutData* out = Output(channel);
    // ChangeSetting calls this while it already holds ModelLock, so the lock must let the same
    // thread take it twice.
    CSingleLock lock(&ModelLock, TRUE);
    return out && out->GetFirEpoch() == m_beforeEpoch[channel];
}

// To be called after records in the model were replaced. Flags whose epoch no longer matches are
// dropped, changes still valid stay pending, and the shown channel is reloaded if the window
// exists.
void CTestDlg::ShowModelRecords()
{
    for (int i = 0; i < kChannels; ++i)
        if (!Pending(i))
            m_pending[i] = 0;
    if (m_hWnd)
        LoadChannel(m_channel);
}

void CTestDlg::ShowValue(CNumSpin& spin, int value, int low, int high)
{
    // Only the displayed value is clamped; this function leaves the record itself as it is.
    spin.SetPos(std::clamp(value, low, high));
}

void CTestDlg::LoadChannel(int channel)
{
    CKTV_OutData* out = Output(channel);
    if (!out)
        return;
    FirSettings record;
    {
        CSingleLock lock(&ModelLock, TRUE);
        // A copy is taken so that the controls are filled without holding the lock.
        record = out->GetFir();
    }
    // A code the lists do not know (from the device or a file) shows an empty list button.
    m_window.SetCurSel(record.window);
    m_type.SetCurSel(record.type);
    m_taps.SetCurSel(record.tapCode);
    ShowValue(m_highPassSpin, record.highPassEdge, kMinEdge, kMaxEdge);
    ShowValue(m_lowPassSpin, record.lowPassEdge, kMinEdge, kMaxEdge);
    ShowValue(m_attenuationSpin, record.attenuation, kMinAttenuation, kMaxAttenuation);
    Redesign();
}

void CTestDlg::Redesign()
{
    // The check on Apply doubles as the sign that the shown channel has unapplied changes.
    m_apply.SetCheck(Pending(m_channel));
    CKTV_OutData* out = Output(m_channel);
    if (!out)
        return;
    FirSettings record;
    {
        CSingleLock lock(&ModelLock, TRUE);
        record = out->GetFir();
    }
    DesignFir(*m_design, record);
    // std::copy does not check the target, so the plot's two arrays must be at least as long as
    // those of the design.
    std::copy(m_design->frequency.begin(), m_design->frequency.end(), m_plot.FreqPoints);
    std::copy(m_design->level.begin(), m_design->level.end(), m_plot.LevelPoints);
    if (m_plot.m_hWnd)
        m_plot.Invalidate();
}

// Runs the change on a copy of the shown channel's record and commits the copy only if it differs.
// The callable runs under ModelLock, so it should do no more than set fields.
template <class Change>
void CTestDlg::ChangeSetting(Change&& change)
{
    CKTV_OutData* out = Output(m_channel);
    if (!out)
        return;
    {
        CSingleLock lock(&ModelLock, TRUE);
        FirSettings& record = out->GetFir();
        FirSettings changed = record;
        change(changed);
        // A click into an edit or a pick of the shown entry changes nothing and leaves Apply alone.
        if (SameRecord(changed, record))
            return;
        // Only the first unapplied change takes the snapshot. If attenuation goes from 40 to 50
        // and then 60, the copy keeps 40, and that is what closing without Apply brings back. A
        // snapshot whose epoch is outdated is replaced.
        if (!Pending(m_channel)) {
            m_before[m_channel] = record;
            m_beforeEpoch[m_channel] = out->GetFirEpoch();
        }
        // record is a reference into the model, so this assignment is the actual write.
        record = changed;
    }
    // Set before Redesign, which otherwise would leave Apply unchecked after the first change.
    m_pending[m_channel] = 1;
    Redesign();
}

void CTestDlg::OnChannelButton(UINT id)
{
    const int channel = static_cast<int>(id - kFirstChannelId);
    if (channel < 0 || channel >= kChannels)
        return;
    // Switching channels neither applies nor drops changes; those of the channel being left stay
    // pending until Apply or close.
    m_channel = channel;
    LoadChannel(channel);
    Redesign();
    for (int i = 0; i < kChannels; ++i)
        m_channelButtons[i].SetCheck(i == channel);
}

void CTestDlg::OnHighPassChanged()
{
    const int hz = m_highPassSpin.GetPos();
    ChangeSetting([hz](FirSettings& f) { f.highPassEdge = static_cast<WORD>(hz); });
}

void CTestDlg::OnLowPassChanged()
{
    const int hz = m_lowPassSpin.GetPos();
    ChangeSetting([hz](FirSettings& f) { f.lowPassEdge = static_cast<WORD>(hz); });
}

void CTestDlg::OnAttenuationChanged()
{
    const int db = m_attenuationSpin.GetPos();
    ChangeSetting([db](FirSettings& f) { f.attenuation = static_cast<BYTE>(db); });
}

LRESULT CTestDlg::OnDropListSelect(WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(lParam);
    const int tag = static_cast<int>(wParam);
    // An unknown tag gets a count of 0, so every index is refused and the last branch below can
    // only mean the taps list.
    const int count = tag == kWindowTag ? kFirWindowCount : tag == kTypeTag ? kFirTypeCount
                    : tag == kTapsTag   ? kFirTapCodeCount : 0;
    if (index < 0 || index >= count)
        return 0;
    const BYTE code = static_cast<BYTE>(index);
    if (tag == kWindowTag)
        ChangeSetting([code](FirSettings& f) { f.window = code; });
    else if (tag == kTypeTag)
        ChangeSetting([code](FirSettings& f) { f.type = code; });
    else
        ChangeSetting([code](FirSettings& f) { f.tapCode = code; });
    return 0;
}

void CTestDlg::OnApply()
{
    if (!Pending(m_channel)) {
        // The record was replaced since it was changed here: nothing of this window is left to send.
        if (m_pending[m_channel])
            ShowModelRecords();
        return;
    }
    // Cleared first so that Redesign unchecks Apply and a later close does not undo the applied
    // record. The settings are already in the model; only the mark below is still to be made.
    m_pending[m_channel] = 0;
    Redesign();
    if (CKTV_OutData* out = Output(m_channel))
        out->MarkFirChanged();
}

void CTestDlg::RestorePending()
{
    for (int i = 0; i < kChannels; ++i) {
        // Pending reads the flag, so it has to be asked before the flag is cleared. Channels whose
        // record was replaced meanwhile lose the flag but keep the new record.
        const bool restore = Pending(i);
        m_pending[i] = 0;
        if (!restore)
            continue;
        if (CKTV_OutData* out = Output(i)) {
            CSingleLock lock(&ModelLock, TRUE);
            out->GetFir() = m_before[i];
        }
    }
}

// Records are restored before the view hears of the close. The message is posted, not sent, so the
// view handles it after this handler has returned; the window is not destroyed here.
void CTestDlg::NotifyClosed()
{
    RestorePending();
    if (m_view && m_view->m_hWnd)
        m_view->PostMessage(WM_FIR_WINDOW_CLOSED, 0, 0);
}

void CTestDlg::OnCloseButton() { NotifyClosed(); }

void CTestDlg::OnClose() { NotifyClosed(); }

void CTestDlg::OnDestroy()
{
    // Destroyed without a close (the program ends): the model still lives while its view does.
    if (m_view && ::IsWindow(m_view->m_hWnd))
        RestorePending();
    CDialog::OnDestroy();
}

BOOL CTestDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN) {
            // Enter moves the focus round the edits: high-pass, low-pass, attenuation, then
            // high-pass again. It is swallowed even when the focus is elsewhere, so it cannot
            // trigger a default button.
            HWND focus = ::GetFocus();
            const int id = focus ? ::GetDlgCtrlID(focus) : 0;
            const UINT next = id == static_cast<int>(kHighPassEditId)      ? kLowPassEditId
                            : id == static_cast<int>(kLowPassEditId)       ? kAttenuationEditId
                            : id == static_cast<int>(kAttenuationEditId)   ? kHighPassEditId
                                                                           : 0;
            if (next)
                if (CWnd* edit = GetDlgItem(next))
                    edit->SetFocus();
            return TRUE;
        }
        // Every other key goes straight to the focused control; Escape does not close the window.
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CTestDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}

// OnPaint covers the window with its picture, so erasing first would only add flicker.
BOOL CTestDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// The three mouse handlers feed m_drag and then call Default, so each message still gets its
// standard processing.
void CTestDlg::OnLButtonDown(UINT, CPoint point)
{
    m_drag.Press(*this, point);
    Default();
}

void CTestDlg::OnMouseMove(UINT, CPoint point)
{
    m_drag.Move(*this, point);
    Default();
}

void CTestDlg::OnLButtonUp(UINT, CPoint)
{
    m_drag.Release();
    Default();
}
