// The main view's controls: the binding of every control of form 101 to its skinned class, the
// one-time set-up of pictures, ranges, lists and fonts, and the display routines that bring the
// controls into line with the model (channel selection, full refresh, role positions, crossovers,
// role captions, link reset, data lock).
#include "TarselView.h"

#include "AppGlobals.h"
#include "TarselDoc.h"

#include "afx/DDX.h"

#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Lock.h"
#include "ParameterImage.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>


namespace {

// The captions of the role buttons: Arial of 10 pixels, made at first use and kept for the process.
CFont& RoleButtonFont()
{
    // Created on the first call and then shared by every role button. If creation fails, the
    // handle stays null and the next call tries again. The negative height asks for a character
    // height of 10 pixels rather than a cell height.
    static CFont font;
    if (!font.m_hObject)
        font.CreateFont(-10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 32, "Arial");
    return font;
}

// Speaker positions of the car picture: position k has the delay edit 2580 + k, the spin
// 2610 + k and this button; the first six buttons go left, right, left ... down the front.
constexpr int kPositionButton[CTarselView::kPositions] = {2700, 2702, 2704, 2701, 2703, 2705, 2706, 2707, 2708, 2709,
                                                          2710, 2711, 2712, 2713, 2714, 2715, 2716, 2717, 2718, 2719};
// Position of each role code 0..26 (-1: role 0 has none).
constexpr int kRolePosition[kRoleCount] = {-1, 0, 1, 2, 0, 2, 2, 3, 4, 5, 3, 5, 5, 6,
                                           8, 8, 9, 11, 11, 17, 15, 16, 12, 14, 13, 18, 19};
constexpr int kFirstPositionEdit = 2580;
constexpr int kFirstPositionSpin = 2610;
constexpr int kUnitEditCount = 18; // the delay unit switches 2580..2597; 2598 and 2599 keep theirs

// The index of a text is the slope number held by the filter: ShowCrossover passes GetSlope()
// straight to the list, so 0 must stay 6dB/Oct and 8 must stay OFF.
const char* const kSlopeTexts[CTarselView::kSlopeEntries] = {"6dB/Oct",  "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct",
                                                             "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF"};

// Element k of the array gets control id first + k, so the ids of a family must run without a
// break unless the gaps are listed in absent.
template <class T, size_t N>
void BindFamily(CDataExchange* pDX, int first, T (&controls)[N], std::initializer_list<int> absent = {})
{
    for (size_t k = 0; k < N; ++k) {
        const int id = first + static_cast<int>(k);
        // A skipped id still uses up its index, so the elements after a gap keep the offset of
        // their id. The skipped element itself stays without a window.
        if (std::find(absent.begin(), absent.end(), id) != absent.end()) continue;
        DDX_Control(pDX, id, controls[k]);
    }
}

// Builds the drop list before adding to it and empties it first, so the items always start at
// index 0. Their order matters, since the display routines select by the number stored in the
// model.
void FillList(CComBoxBtn& list, CWnd* owner, int tag, std::initializer_list<const char*> items)
{
    list.SetBitmaps(240, 241);
    list.CreateDropList(owner, tag);
    list.ResetContent();
    for (const char* item : items) list.AddString(item);
    list.SetHoverFocus(TRUE);
}

// Emptying the list also drops its selection, so a caller that refills it has to set the selection
// again afterwards, as ShowCrossover does.
void FillSlopes(CComBoxBtn& list)
{
    list.ResetContent();
    for (const char* text : kSlopeTexts) list.AddString(text);
}

// Spin and edit of one value: the edit's kind first, since the spin's range decides its walk.
void SetUpValue(CNumEdit& edit, CNumSpin& spin, int kind, double step, double offset, int lower, int upper, int limit)
{
    edit.SetStep(step);
    edit.SetOffset(offset);
    edit.SetFormat(kind, "");
    // A limit of 0 leaves the length of the edit's text as it is; the two crossover frequency
    // edits use this.
    if (limit > 0) edit.LimitText(limit);
    spin.SetBuddy(&edit);
    spin.SetRange32(lower, upper);
}

// Holds a value to lower..upper, both included: Clamp(-5, 0, 2) gives 0 and Clamp(7, 0, 2) gives
// 2. The bounds must be in order, otherwise upper is returned.
int Clamp(int value, int lower, int upper) { return std::min(std::max(value, lower), upper); }

// A control without a window is passed over, so callers can hand in whole families without testing
// each member.
void Show(CWnd& control, BOOL show)
{
    if (control.m_hWnd) control.ShowWindow(show ? SW_SHOWNORMAL : SW_HIDE);
}

}  // namespace

// ---------------------------------------------------------------- binding

void CTarselView::DoDataExchange(CDataExchange* pDX)
{
    // Only ties controls to members; no values are exchanged here. InitControls sets texts and
    // fonts on these members, so it has to run after the binding.
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, 1000, m_graph);
    DDX_Control(pDX, kTabControl, m_panelTab);
    DDX_Control(pDX, 1413, m_connect);
    DDX_Control(pDX, 2225, m_masterVolumeEdit);
    DDX_Control(pDX, 2226, m_masterVolumeSpin);
    DDX_Control(pDX, 2227, m_masterVolumeSlider);
    DDX_Control(pDX, 2280, m_masterMute);
    DDX_Control(pDX, 2400, m_inputSource);
    DDX_Control(pDX, 9400, m_auxSource);
    DDX_Control(pDX, 9300, m_auxValueEdit);
    DDX_Control(pDX, 9301, m_auxValueSpin);
    BindFamily(pDX, 2285, m_delayUnit);
    BindFamily(pDX, 2307, m_delayUnitAlt);
    DDX_Control(pDX, 2064, m_delayUnitList);
    DDX_Control(pDX, 2065, m_popupButton);
    DDX_Control(pDX, kCloseButton, m_closeButton);
    DDX_Control(pDX, kMinimizeButton, m_minimizeButton);
    BindFamily(pDX, 3415, m_toolButtons);
    DDX_Control(pDX, 5714, m_firButton);
    BindFamily(pDX, 2247, m_linkButtons);
    BindFamily(pDX, 6703, m_channelButtons);
    BindFamily(pDX, 8650, m_gainSliders);
    BindFamily(pDX, kFirstGainEdit, m_gainEdits);
    BindFamily(pDX, 8630, m_gainSpins);
    BindFamily(pDX, 6042, m_soundOn);
    BindFamily(pDX, 1944, m_polarity);
    BindFamily(pDX, 5690, m_phaseButtons);
    BindFamily(pDX, 5702, m_muteRow);
    BindFamily(pDX, 5715, m_channelLinks);
    BindFamily(pDX, 3400, m_roleButtons);
    BindFamily(pDX, 2428, m_channelLabels);
    BindFamily(pDX, 2103, m_curveButtons);
    BindFamily(pDX, 8600, m_linkGroupLists);
    // These elements are indexed by id minus 2700, while the delay edits and spins below are
    // indexed by position number. kPositionButton translates between the two: position 1 is button
    // 2702, element 2.
    BindFamily(pDX, 2700, m_positionButtons);
    BindFamily(pDX, kFirstPositionEdit, m_positionDelayEdits);
    BindFamily(pDX, kFirstPositionSpin, m_positionDelaySpins);
    BindFamily(pDX, 2066, m_listeningPositions);
    BindFamily(pDX, 2070, m_positionFileButtons);
    DDX_Control(pDX, 2072, m_positionModeLabel);
    BindFamily(pDX, 8914, m_delayStepButtons);
    DDX_Control(pDX, 2246, m_editDelayButton);
    BindFamily(pDX, 2384, m_channelDelayEdits);
    BindFamily(pDX, 8646, m_channelDelaySpins);
    DDX_Control(pDX, 5500, m_hpfEdit);
    DDX_Control(pDX, 5501, m_hpfSpin);
    DDX_Control(pDX, 5502, m_lpfEdit);
    DDX_Control(pDX, 5503, m_lpfSpin);
    BindFamily(pDX, 5510, m_crossoverLists);
    DDX_Control(pDX, 2331, m_eqResetButton);
    DDX_Control(pDX, 2388, m_bypassAllButton);
    DDX_Control(pDX, 2228, m_eqButton2228);
    DDX_Control(pDX, 2299, m_eqButton2299);
    DDX_Control(pDX, 2306, m_eqModeButton);
    BindFamily(pDX, 2321, m_bandBypass);
    // With the gaps left out, elements 3 to 6, 8, 17 and 18 have no window; element 7 is id 2339
    // and element 9 is id 2341.
    BindFamily(pDX, 2332, m_bandEdits, {2335, 2336, 2337, 2338, 2340, 2349, 2350});
    BindFamily(pDX, 1004, m_bandGainEdits, {1007});
    BindFamily(pDX, 2352, m_bandSpins);
    BindFamily(pDX, 2382, m_bandPageButtons);
    BindFamily(pDX, 7001, m_routing);
    DDX_Control(pDX, 8800, m_languageButton);
    BindFamily(pDX, 8801, m_hiddenCommands);
    BindFamily(pDX, 8805, m_hiddenBitButtons);
    DDX_Control(pDX, 1873, m_titleLabel);
    DDX_Control(pDX, 2284, m_presetTitle);
    DDX_Control(pDX, 1483, m_positionName);
    DDX_Control(pDX, 2440, m_trackName);
    DDX_Control(pDX, 2441, m_trackTime);
    BindFamily(pDX, 1404, m_meters);
    DDX_Control(pDX, 2399, m_levelMeter);
    DDX_Control(pDX, 1414, m_transferProgress);
    DDX_Control(pDX, 2397, m_secondProgress);
    DDX_Control(pDX, 1002, m_fontEdit);
    DDX_Control(pDX, 1970, m_picture);
    BindFamily(pDX, 8960, m_positionDelayTexts);
}

// ---------------------------------------------------------------- set-up

void CTarselView::InitControls()
{
    m_popupButton.SetBitmaps(451, 443, 443);
    m_toolButtons[1].SetBitmaps(783, 781, 781); // 3416
    m_toolButtons[0].SetBitmaps(692, 693, 693); // 3415
    m_toolButtons[2].SetBitmaps(694, 695, 695); // 3417
    m_toolButtons[3].SetBitmaps(696, 697, 697); // 3418
    m_toolButtons[4].SetBitmaps(780, 778, 778); // 3419
    m_minimizeButton.SetBitmaps(444, 445, 445, 0, 0, 0);
    m_closeButton.SetBitmaps(446, 447, 447, 0, 0, 0);
    m_positionModeLabel.SetTextColor(0x0000FF);
    m_hiddenBitButtons[0].SetBitmaps(384, 383, 383);
    m_hiddenBitButtons[1].SetBitmaps(386, 385, 385);
    m_positionFileButtons[0].SetBitmaps(3362, 3361, 3360, 0, 0, 0);
    m_positionFileButtons[1].SetBitmaps(3365, 3364, 3363, 0, 0, 0);
    m_linkButtons[2].SetBitmaps(3330, 3330, 3330, 3331, 3331, 3331); // 2249
    for (CBitButton& page : m_bandPageButtons) page.SetBitmaps(392, 391, 391, 393, 393, 393);
    m_eqResetButton.SetBitmaps(390, 389, 389);
    for (int i = 0; i < kChannels; ++i) {
        // Each channel takes consecutive pictures from three runs starting at 656, 640 and 615:
        // channel 2 uses 658, 642 and 617. Moving one picture breaks the run for the channels
        // after it.
        m_channelButtons[i].SetBitmaps(656 + i, 656 + i, 656 + i, 640 + i, 615 + i, 615 + i);
        m_channelButtons[i].SetCheck(FALSE);
    }
    for (CBitButton& phase : m_phaseButtons) phase.SetBitmaps(886, 885, 885);
    for (int i = 0; i < kChannels; ++i) {
        // Spin, edit and slider all work on the same gain code, 0 to kMaxGainCode; the step of 0.5
        // and the offset of 60 are handed to the edit only.
        SetUpValue(m_gainEdits[i], m_gainSpins[i], kNumDb, 0.5, 60.0, 0, kMaxGainCode, 6);
        CBitmapSlider& slider = m_gainSliders[i];
        slider.SetBitmapChannel(283, 281, FALSE, 0xFF000000, 0, 0);
        slider.SetBitmapThumb(985, 985, TRUE, 0xFF000000, 0, 0);
        slider.SetRange(0, kMaxGainCode, FALSE);
        slider.SetMargin(3, 5, 0, 0);
        // Edit and slider are given each other's address. Both are members of the view, so the
        // pointers hold for as long as the view does; the reference named slider is only a local
        // name for the member.
        m_gainEdits[i].SetBuddySlider(&slider);
        slider.SetBuddyEdit(&m_gainEdits[i]);
    }
    // The same code range as the channel gains, but edit and slider are not tied together here:
    // the display routines write the spin and the slider one after the other.
    SetUpValue(m_masterVolumeEdit, m_masterVolumeSpin, kNumDb, 0.5, 60.0, 0, kMaxGainCode, 6);
    SetUpValue(m_auxValueEdit, m_auxValueSpin, kNumLevel, 1.0, 0.0, 0, 100, 6);
    m_masterVolumeSlider.SetDirectValue(TRUE);
    m_masterVolumeSlider.SetVertical(FALSE);
    m_masterVolumeSlider.SetBitmapChannel(394, 357, FALSE, 0xFF000000, 0, 0);
    m_masterVolumeSlider.SetBitmapThumb(681, 681, TRUE, 0xFF000000, 0, 0);
    m_masterVolumeSlider.SetRange(0, kMaxGainCode, FALSE);
    m_masterVolumeSlider.SetMargin(3, 8, 10, 0);
    m_masterMute.SetBitmaps(238, 237, 237, 239, 547, 239);
    m_delayUnitList.SetBitmaps(449, 448);
    m_delayUnitList.CreateDropList(this, 2060);
    m_delayUnitList.AddString("毫秒");
    m_delayUnitList.AddString("厘米");
    m_delayUnitList.SetCurSel(DelayUnit);
    m_delayUnitList.SetHoverFocus(TRUE);
    for (int k = 0; k < kPositions; ++k) {
        SetUpValue(m_positionDelayEdits[k], m_positionDelaySpins[k], kNumDelayInch, 1.0, 0.0, 0, kMaxDelaySteps, 10);
        // Replaces the format just set by the unit in use; the unit number 0..2 doubles as the
        // format kind. All 20 edits get it here, whereas SetDelayUnit later changes the first 18
        // only, so the last two keep the unit that held at set-up.
        m_positionDelayEdits[k].SetFormat(Clamp(DelayUnit, 0, 2), "");
        m_positionDelayEdits[k].SetValue(0);
    }
    // The first curve button has pictures of its own. Button i + 1 takes a group of three starting
    // at 991 + 3 * i: for button 3, i is 2 and the pictures are 999, 998 and 997.
    m_curveButtons[0].SetBitmaps(684, 684, 684, 683, 682, 682);
    for (int i = 0; i + 1 < kChannels; ++i)
        m_curveButtons[i + 1].SetBitmaps(993 + 3 * i, 993 + 3 * i, 993 + 3 * i, 992 + 3 * i, 991 + 3 * i, 991 + 3 * i);
    for (CXPButton& curve : m_curveButtons) {
        curve.SetAutoRepeat(FALSE);
        curve.SetCheck(FALSE);
    }
    for (CFontStatic& label : m_channelLabels) {
        label.SetFontHeight(15);
        label.SetTextColor(0x898989);
    }
    for (CFontStatic* label : {&m_trackName, &m_trackTime, &m_positionDelayTexts[4]}) { // 2440, 2441, 8964
        label->SetFontHeight(15);
        label->SetTextColor(0xFFFFFF);
    }
    for (CBitButton& role : m_roleButtons) {
        role.SetBitmaps(240, 241, 240, 240, 240, 240);
        // A placeholder until ShowRoleNames writes the caption of the channel's role in the
        // current language.
        role.SetWindowText("空");
        // The form's own 11-pixel Arial puts the longest role names ("FR-Midrange", "L-Subwoofer") into
        // the list arrow: every name of both languages fits left of it in Arial of 10 pixels.
        role.SetFonts(&RoleButtonFont(), &RoleButtonFont(), &RoleButtonFont());
        role.SetTextColors(0xFFFFFF, 0x2020FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
    }
    m_routing[0].SetBitmaps(973, 976, 976, 976, 976, 976);
    m_routing[1].SetBitmaps(975, 974, 974, 974, 974, 974);
    for (int u : {0, 2, 1}) m_delayUnit[u].SetBitmaps(686, 685, 687, 687, 687, 0);
    // Looks like a change to the same value, but it checks the right unit button for the first
    // time and brings a DelayUnit outside 0..2 back into range: 5 would become 2.
    SetDelayUnit(DelayUnit);
    m_languageButton.SetBitmaps(8700, 8710, 8710, 8720, 8730, 8730);
    m_connect.SetBitmaps(8751, 8740, 8740, 0, 0, 0);
    for (CXPButton& on : m_soundOn) on.SetBitmaps(235, 234, 234, 236, 548, 236);
    // The order of the three items is the family number of the filter, which ShowCrossover uses as
    // the index. The low-pass list below has to keep the same order.
    FillList(m_crossoverLists[0], this, 5514, {"宁克", "贝塞尔", "巴特沃斯"});
    FillList(m_crossoverLists[1], this, 5515, {});
    FillSlopes(m_crossoverLists[1]);
    // The row number is the source byte in SystemBlock, which RefreshAllControls selects directly.
    // Items can be renamed, but moving one would show the wrong source.
    FillList(m_inputSource, this, 3965, {"高电平", "低电平", "蓝牙", "光纤", "同轴", "播放器", "USB输入"});
    // Indexed by the second source byte in AuxSettingsBlock; its order differs from that of the
    // main source list, so the two cannot share one set of items.
    FillList(m_auxSource, this, 3967, {"高电平", "低电平", "蓝牙", "数字", "播放器", "USB-Audio", "关闭"});
    // The bounds of 20 and 20000 are the same ones ShowCrossover clamps to before it sets the
    // spins; change them together.
    SetUpValue(m_lpfEdit, m_lpfSpin, kNumHertzLowPass, 1.0, 0.0, 20, 20000, 0);
    SetUpValue(m_hpfEdit, m_hpfSpin, kNumHertzUnit, 1.0, 0.0, 20, 20000, 0);
    FillList(m_crossoverLists[2], this, 5516, {"宁克", "贝塞尔", "巴特沃斯"});
    FillList(m_crossoverLists[3], this, 5517, {});
    FillSlopes(m_crossoverLists[3]);
    m_titleLabel.SetBkColor(0x0000FF);
    m_titleLabel.SetFont("", 18, 0xFFFFFF, 1);
    m_levelMeter.InitMeter();

    m_panelTab.SetBkgndColor(0xEEE4E3);
    m_panelTab.EnableDraw(2);
    CEnTabCtrl::EnableCustomLook(TRUE, 0x1F);
    m_panelTab.Invalidate();
    m_panelTab.SetItemSize(CSize(-10, -20));
    // The output EQ panel lives on the tab's client area, hidden until a channel is chosen.
    if (m_outputPanel.Create(COutputDlg::IDD, &m_panelTab)) {
        // Reached only if the panel window was created. Otherwise the view runs on without it,
        // which is why the later uses of the panel test IsWindow first.
        m_outputPanel.InitControls();
        m_outputPanel.ShowPanel(SW_HIDE);
        // The tab is the panel's parent, so its client rectangle is already in the coordinates
        // MoveWindow expects.
        CRect area;
        m_panelTab.GetClientRect(&area);
        m_outputPanel.MoveWindow(&area);
    }

    // Kept as members because the controls given these fonts go on using them after this method
    // returns.
    m_viewFontA.CreateFont(16, 0, 0, 0, 900, 0, 0, 0, 0, 0, 0, 0, 32, "Arial");
    m_viewFontB.CreateFont(20, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 32, "Arial");
    m_fontEdit.SetFont(&m_viewFontA);
    m_presetTitle.SetTextColor(0xACACAE);
    m_presetTitle.SetFont(&m_viewFontA);
    m_presetTitle.SetWindowText(DeviceName);
    m_positionName.SetFont(&m_viewFontB);
    currentChannel_ = 0;
    // Comes after the set-up of lists, spin ranges and output panel because it fills them:
    // selecting a channel leads on to ShowOutputPanel and ShowCrossover.
    SelectChannel(0);

    m_busyPopup = std::make_unique<CDisplayDlg>(this);
    if (m_busyPopup->Create(CDisplayDlg::IDD, this)) m_busyPopup->HideProgress();
    // Only the main view publishes its popup to the rest of the program; a second view keeps its
    // own to itself. BusyPopup is a plain pointer, and m_busyPopup remains the owner.
    if (MainView == this) BusyPopup = m_busyPopup.get();

    m_delayUnitAlt[0].SetBitmaps(461, 462, 460);
    m_delayUnitAlt[1].SetBitmaps(460, 462, 461);
    m_delayUnitAlt[2].SetBitmaps(460, 462, 461);
    for (int k = 0; k < kPositions; ++k) {
        // Here k is the button index, not the position number, so the five exceptions are the
        // buttons 2700, 2701, 2706, 2709 and 2717. They use pictures 433 and 434, the rest 431 and
        // 432.
        const UINT p = (k == 0 || k == 1 || k == 6 || k == 9 || k == 17) ? 433 : 431;
        m_positionButtons[k].LoadPng(p + 1, p, p);
        m_positionButtons[k].LoadPngChecked(p, p, p);
    }
}

// ---------------------------------------------------------------- role positions

int CTarselView::RoleOfChannel(int channel)
{
    // A channel out of range and a stored code past the table both come back as role 0, so callers
    // can index the role tables with the result without testing it.
    if (channel < 0 || channel >= kChannels) return 0;
    // RefreshChannelValues calls this while it already holds ModelLock, so the lock has to allow a
    // second entry by the thread that owns it.
    CSingleLock lock(&ModelLock, TRUE);
    const int role = SystemBlock[kSysRoles + channel];
    return role < kRoleCount ? role : 0;
}

// Returns -1 where there is no position. Several roles can share one: roles 1 and 4 both give
// position 0. No role leads to position 7 or 10, so ShowRolePositions never shows those buttons.
int CTarselView::PositionOfRole(int role) { return role > 0 && role < kRoleCount ? kRolePosition[role] : -1; }

int CTarselView::RoleToPositionButton(int role)
{
    // Two steps, role to position and position to button id: role 7 is at position 3, whose button
    // is 2701. A result of 0 means no button.
    const int k = PositionOfRole(role);
    return k < 0 ? 0 : kPositionButton[k];
}

int CTarselView::RoleToDelaySpin(int role)
{
    // Roles 25 and 26 have positions 18 and 19 but get 0 here, so their spins are not written by
    // RefreshChannelValues. Role 24 is the last with a spin: position 13, id 2623.
    const int k = role <= 24 ? PositionOfRole(role) : -1;
    return k < 0 ? 0 : kFirstPositionSpin + k;
}

int CTarselView::PairPartner(int channel) const
{
    // Searches both sides of each pair marked present and returns the other side of the first
    // match, or -1 for a channel without a partner.
    for (const StereoPairRecord& pair : StereoPairTable) {
        if (!pair.present) continue;
        if (pair.left == channel) return pair.right;
        if (pair.right == channel) return pair.left;
    }
    return -1;
}

void CTarselView::ShowRolePositions()
{
    // Everything is hidden first, so a position whose role was taken away disappears. Two channels
    // on the same position simply show the same button and edit twice.
    for (int k = 0; k < kPositions; ++k) {
        Show(m_positionButtons[k], FALSE);
        Show(m_positionDelayEdits[k], FALSE);
    }
    for (int i = 0; i < kChannels; ++i) {
        const int k = PositionOfRole(RoleOfChannel(i));
        if (k < 0) continue;
        // Buttons are held in id order (2700 + index); positions do not follow it.
        Show(m_positionButtons[kPositionButton[k] - 2700], TRUE);
        Show(m_positionDelayEdits[k], TRUE);
    }
}

void CTarselView::SetDelayUnit(int unit)
{
    // Clears the old button before checking the new one, so choosing the current unit again leaves
    // it checked. Only the format of the edits changes; the stored delays are not converted.
    unit = Clamp(unit, 0, 2);
    m_delayUnit[Clamp(DelayUnit, 0, 2)].SetCheck(FALSE);
    DelayUnit = unit;
    m_delayUnit[unit].SetCheck(TRUE);
    for (int k = 0; k < kUnitEditCount; ++k) m_positionDelayEdits[k].SetFormat(unit, "");
}

// ---------------------------------------------------------------- channel selection

void CTarselView::SelectChannel(int channel)
{
    // The marks of the old channel are removed before SelectedChannel is overwritten, since
    // afterwards it would not be known which buttons to clear.
    const int old = SelectedChannel;
    // Pairs count as linked while the first link button is checked; then the partner's channel
    // button is marked and cleared along with the selected one.
    const BOOL pairsShown = m_linkButtons[0].m_hWnd && m_linkButtons[0].GetCheck();
    if (old >= 0 && old < kChannels) {
        // Selection forces the curve button on, so on leaving it goes back to the channel's own
        // visibility setting instead of simply being unchecked.
        m_curveButtons[old].SetCheck(CurveVisible[old] != 0);
        m_channelButtons[old].SetCheck(FALSE);
        const int partner = pairsShown ? PairPartner(old) : -1;
        if (partner >= 0) m_channelButtons[partner].SetCheck(FALSE);
    }
    for (CBtnPng& position : m_positionButtons) position.SetCheck(FALSE);

    SelectedChannel = channel;
    // A channel out of range, such as -1, works as a deselection: the marks are gone, but
    // currentChannel_, CurrentChannel and the panels stay with the last valid channel.
    if (channel < 0 || channel >= kChannels) return;
    if (const int button = RoleToPositionButton(RoleOfChannel(channel)))
        m_positionButtons[button - 2700].SetCheck(TRUE);
    m_curveButtons[channel].SetCheck(TRUE);
    m_channelButtons[channel].SetCheck(TRUE);
    const int partner = pairsShown ? PairPartner(channel) : -1;
    if (partner >= 0) m_channelButtons[partner].SetCheck(TRUE);

    // These must be set before the display calls below: ShowCrossover reads currentChannel_, and
    // the panel's LoadCurrentChannel is given no channel as an argument.
    CurrentBlockType = 3;
    currentChannel_ = channel;
    CurrentChannel = channel;
    m_graph.ShowOutputChannel(channel);
    m_graph.SetMode(4);
    ShowOutputPanel();
    ShowCrossover();
}

void CTarselView::ShowOutputPanel()
{
    if (!::IsWindow(m_outputPanel.m_hWnd)) return;
    // Handed over on each call and before loading, so that the panel works with the model the view
    // holds now.
    m_outputPanel.SetView(this, model_);
    m_outputPanel.LoadCurrentChannel();
    m_outputPanel.ShowPanel(SW_SHOW);
}

// ---------------------------------------------------------------- values

void CTarselView::ShowCrossover()
{
    if (!model_) return;
    int hpFreq, hpFamily, hpSlope, lpFreq, lpFamily, lpSlope;
    {
        // Copies the six values as one consistent set and releases the lock before the controls
        // are touched. A missing output or filter leaves the display as it was.
        CSingleLock lock(&ModelLock, TRUE);
        CKTV_OutData* out = model_->GetOutput(currentChannel_);
        if (!out) return;
        const CFilter* hp = out->GetHpf();
        const CFilter* lp = out->GetLpf();
        if (!hp || !lp) return;
        hpFreq = hp->GetFreq(), hpFamily = hp->GetFamily(), hpSlope = hp->GetSlope();
        lpFreq = lp->GetFreq(), lpFamily = lp->GetFamily(), lpSlope = lp->GetSlope();
    }
    // Values read from a file or the device are held to the lists and ranges they index.
    m_crossoverLists[0].SetCurSel(Clamp(hpFamily, 0, kCrossoverFamilies - 1));
    m_hpfSpin.SetPos(Clamp(hpFreq, 20, 20000));
    FillSlopes(m_crossoverLists[1]);
    // A slope beyond the table shows as the last entry: a stored 12 becomes 8, which is OFF. The
    // clamp affects the display only, not the filter.
    m_crossoverLists[1].SetCurSel(Clamp(hpSlope, 0, kSlopeEntries - 1));
    m_crossoverLists[2].SetCurSel(Clamp(lpFamily, 0, kCrossoverFamilies - 1));
    m_lpfSpin.SetPos(Clamp(lpFreq, 20, 20000));
    m_crossoverLists[3].SetCurSel(Clamp(lpSlope, 0, kSlopeEntries - 1));
}

void CTarselView::RefreshChannelValues()
{
    if (!model_) return;
    CSingleLock lock(&ModelLock, TRUE);
    for (int i = 0; i < kChannels; ++i) {
        const int spin = RoleToDelaySpin(RoleOfChannel(i));
        CKTV_OutData* out = model_->GetOutput(i);
        // If channels share a position, they write to the same spin in ascending order and the
        // highest channel's delay remains: with roles 1 and 4 on channels 0 and 3, position 0
        // shows channel 3. A spin id of 0 means there is none to write.
        if (spin && out) m_positionDelaySpins[spin - kFirstPositionSpin].SetPos(Clamp(out->GetDelay(), 0, kMaxDelaySteps));
    }
    for (int i = 0; i < kChannels; ++i) {
        CKTV_OutData* out = model_->GetOutput(i);
        if (!out) continue;
        const int gain = Clamp(out->GetGain(), 0, kMaxGainCode);
        m_soundOn[i].SetCheck(out->GetOutputOn() != 0);
        m_gainSpins[i].SetPos(gain);
        m_gainSliders[i].SetValue(gain);
    }
}

void CTarselView::ShowRoleNames()
{
    for (int i = 0; i < kChannels; ++i) {
        const int role = RoleOfChannel(i);
        m_roleButtons[i].SetWindowText(LanguageFlag == 1 ? RoleNamesCn[role] : RoleNamesEn[role]);
    }
}

void CTarselView::ResetLinking()
{
    // The process-wide channel table belongs to the main view's model: a second view (Ctrl+N)
    // would otherwise point the main window's linked edits at its own document.
    if (model_ && (MainView == this || MainView == nullptr)) {
        CSingleLock lock(&ModelLock, TRUE);
        model_->InitChannelTables();
    }
    // Other channel buttons may still be marked as pair partners; the current channel keeps its
    // mark.
    for (int i = 0; i < kChannels; ++i)
        if (i != currentChannel_) m_channelButtons[i].SetCheck(FALSE);
    // With the link buttons cleared, the next SelectChannel no longer marks a partner.
    // RefreshAllControls therefore resets the links before it selects the channel.
    for (CXPButton& link : m_linkButtons) link.SetCheck(FALSE);
    for (CBitButton& role : m_roleButtons) {
        // Makes each role button usable again and restores its look; pictures and colours must
        // match those given in InitControls.
        role.EnableWindow(TRUE);
        role.SetBitmaps(240, 241, 240, 240, 240, 240);
        role.SetTextColors(0xFFFFFF, 0x2020FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
    }
}

void CTarselView::RefreshAllControls()
{
    BindModel();
    PairsLinked = FALSE;
    if (!model_) return;
    std::uint32_t password = 0;
    {
        // The link worker writes these records as replies arrive.
        CSingleLock lock(&ModelLock, TRUE);
        // Corrected in the model itself, because the byte is used unclamped as the list index
        // below. The other values in this block are clamped for display only.
        if (SystemBlock[kSysInputSource] >= kInputSources) SystemBlock[kSysInputSource] = kInputSources - 1;
        std::int16_t volume = 0;
        // The volume is a signed 16-bit value inside a byte block; copying it avoids any demand on
        // alignment. A negative value shows as 0.
        std::memcpy(&volume, &SystemBlock[kSysMasterVolume], sizeof volume);
        m_masterMute.SetCheck(SystemBlock[kSysMasterMute] != 0);
        m_masterVolumeSpin.SetPos(Clamp(volume, 0, kMaxGainCode));
        m_masterVolumeSlider.SetValue(Clamp(volume, 0, kMaxGainCode));
        m_inputSource.SetCurSel(SystemBlock[kSysInputSource]);
        m_auxSource.SetCurSel(Clamp(AuxSettingsBlock[kAuxSecondSource], 0, kAuxSources - 1));
        m_auxValueSpin.SetPos(Clamp(AuxSettingsBlock[kAuxNoiseLevel], 0, 100));
        m_firButton.SetCheck(SystemBlock[kSysFirState] != 0);
        for (int i = 0; i < kChannels; ++i) {
            CKTV_OutData* out = model_->GetOutput(i);
            if (!out) continue;
            const int gain = Clamp(out->GetGain(), 0, kMaxGainCode);
            m_soundOn[i].SetCheck(out->GetOutputOn() != 0);
            m_curveButtons[i].SetCheck(CurveVisible[i] != 0);
            m_polarity[i].SetCheck(out->GetPolarity() != 0);
            m_gainSpins[i].SetPos(gain);
            m_gainSliders[i].SetValue(gain);
        }
        // Copied while the lock is held, since it is evaluated only after the refresh further
        // down.
        std::memcpy(&password, &AuxSettingsBlock[kAuxLockPassword], sizeof password);
    }
    RefreshChannelValues();
    if (::IsWindow(m_outputPanel.m_hWnd)) m_outputPanel.LoadCurrentChannel();
    if (CurrentBlockType == 3) m_curveButtons[currentChannel_].SetCheck(TRUE);
    ResetLinking();
    ShowCrossover();
    m_graph.Redraw(-1);
    ShowRoleNames();
    ShowRolePositions();
    // Comes last among the channel steps: it sets the channel, curve and position marks again from
    // the roles just read, after the steps above have reset or redrawn them.
    SelectChannel(currentChannel_);

    // A password of 0 means that no lock is set. dataUnlocked_ has to be updated before
    // SetEditingVisible, which reads it to choose the lock button's picture.
    const BOOL unlocked = password == 0;
    const BOOL changed = unlocked != dataUnlocked_;
    dataUnlocked_ = unlocked;
    SetEditingVisible(unlocked);
    if (changed) Invalidate(FALSE);
    // An open sound-effect load or save dialog shows the slot names just read.
    OnPresetNameReceived();
    ShowReplacedFirRecords();
}

// ---------------------------------------------------------------- data lock

void CTarselView::SetEditingVisible(BOOL show)
{
    // m_toolButtons[4] is left out on purpose of this list: it stays visible in both states, and
    // its picture, set below, tells them apart.
    for (CWnd* control : std::initializer_list<CWnd*>{
             &m_delayUnit[0], &m_delayUnit[1], &m_delayUnit[2], &m_eqResetButton, &m_bypassAllButton, &m_hpfEdit,
             &m_lpfEdit, &m_crossoverLists[0], &m_crossoverLists[1], &m_crossoverLists[2], &m_crossoverLists[3],
             &m_toolButtons[0], &m_toolButtons[1], &m_toolButtons[2], &m_toolButtons[3], &m_linkButtons[0], &m_graph,
             &m_panelTab})
        Show(*control, show);
    for (int i = 0; i < kChannels; ++i) {
        for (CWnd* control : std::initializer_list<CWnd*>{&m_curveButtons[i], &m_channelButtons[i], &m_gainEdits[i],
                                                          &m_gainSliders[i], &m_soundOn[i], &m_polarity[i],
                                                          &m_roleButtons[i], &m_muteRow[i]})
            Show(*control, show);
    }
    // Showing is not the reverse of hiding here: only positions that a channel's role uses come
    // back, so the choice is left to ShowRolePositions.
    if (show) {
        ShowRolePositions();
    } else {
        for (int k = 0; k < kPositions; ++k) {
            Show(m_positionButtons[k], FALSE);
            Show(m_positionDelayEdits[k], FALSE);
        }
    }
    const bool chinese = LanguageFlag == 1;
    // The picture follows dataUnlocked_ and not the argument, so a caller has to keep the two in
    // step.
    if (dataUnlocked_)
        chinese ? m_toolButtons[4].SetBitmaps(780, 778, 778) : m_toolButtons[4].SetBitmaps(961, 960, 960);
    else
        chinese ? m_toolButtons[4].SetBitmaps(970, 969, 969) : m_toolButtons[4].SetBitmaps(972, 971, 971);
    Invalidate(FALSE);
}

// ---------------------------------------------------------------- link display

void CTarselView::SetConnectLed(BOOL connected)
{
    static constexpr UINT kLamp[2][2][2] = {{{8753, 8742}, {8743, 8752}},  // English: off, on
                                            {{8751, 8740}, {8741, 8750}}}; // Chinese: off, on
    // The indices are language, then link state, then picture: Chinese and connected gives 8741
    // and 8750, the second being used for two states. Call this again after a change of language.
    const UINT* ids = kLamp[LanguageFlag == 1 ? 1 : 0][connected ? 1 : 0];
    m_connect.SetBitmaps(ids[0], ids[1], ids[1], 0, 0, 0);
}

void CTarselView::ResetLinkDisplay()
{
    // Returns the link display to idle: empty progress, no text, the device name as title, meter
    // at zero and the popup hidden.
    m_transferProgress.SetPos(0);
    m_fontEdit.SetWindowText("");
    m_presetTitle.SetWindowText(DeviceName);
    m_levelMeter.SetLevel(0);
    HideProgress();
}

void CTarselView::ShowProgress(int range, BOOL overPresetDialog)
{
    // Sets the scale for the positions later passed to SetBusyProgress, so it has to come first in
    // a transfer. The form's own bar is set up even when the popup has no window.
    m_transferProgress.SetRange(0, range);
    m_transferProgress.SetPos(0);
    if (!m_busyPopup || !::IsWindow(m_busyPopup->m_hWnd)) return;
    m_busyPopup->m_progress.SetRange32(0, range);
    m_busyPopup->m_progress.SetPos(0);
    m_busyPopup->ShowProgress(overPresetDialog);
}

void CTarselView::SetBusyProgress(int position)
{
    m_transferProgress.SetPos(position);
    if (m_busyPopup && ::IsWindow(m_busyPopup->m_hWnd)) m_busyPopup->m_progress.SetPos(position);
}

void CTarselView::ShowBusyPopup(BOOL overPresetDialog)
{
    // Brings up the popup with the range and position it already has; ShowProgress is the one that
    // starts a new count.
    if (m_busyPopup && ::IsWindow(m_busyPopup->m_hWnd)) m_busyPopup->ShowProgress(overPresetDialog);
}

void CTarselView::HideProgress()
{
    if (m_busyPopup && ::IsWindow(m_busyPopup->m_hWnd)) m_busyPopup->HideProgress();
}

void CTarselView::UncheckPositionButtons()
{
    for (CXPButton& position : m_listeningPositions) position.SetCheck(FALSE);
}

// A value the device reports is held to the control it is shown in.
void CTarselView::ShowInputSource(int source)
{
    // Limits only the row shown; unlike RefreshAllControls, this leaves the source byte in
    // SystemBlock alone.
    m_inputSource.SetCurSel(Clamp(source, 0, kInputSources - 1));
    // Reported between other paints: the list button paints again with the next one.
    m_inputSource.Invalidate(FALSE);
}

void CTarselView::ShowMasterVolume(int volume)
{
    // Only the low 16 bits count, read as signed like the stored volume: 65535 becomes -1 and
    // shows as 0.
    const int shown = Clamp(static_cast<std::int16_t>(volume), 0, kMaxGainCode);
    m_masterVolumeSpin.SetPos(shown);
    m_masterVolumeSlider.SetValue(shown);
}

void CTarselView::ShowMasterMute(int mute) { m_masterMute.SetCheck(mute != 0); }
