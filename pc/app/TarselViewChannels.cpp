// Channel editing in the main view: choosing the current channel, curve toggles, pair and 5-6
// links, sound-on and mute rows, gains, master volume and mute, position delays and their units,
// listening positions, crossovers, the EQ reset of the form, input sources, speaker roles, the
// speaker setup and the device model.
//
// A per-channel value goes into its channel object, whose setter stamps it; the change poller
// sends it. System items are queued at once through the link, and only while it is connected.
#include "TarselView.h"

#include "AppGlobals.h"
#include "CH_Link_Dlg.h"
#include "DelayDlg.h"
#include "SPEKDlg.h"
#include "SelectModalDlg.h"

#include "ControlMessages.h"

#include "Filter.h"
#include "FrameBuilder.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Lock.h"
#include "ParameterImage.h"

#include "afx/Menu.h"
#include "dialogs/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr int kChannels = CTarselView::kChannels;
// Handlers turn a control id into an index by subtracting the first id of its row: selector 6705 -
// 6703 gives channel 2. The ids of a row must therefore stay consecutive and in channel order.
constexpr int kFirstSelector = 6703;
constexpr int kFirstPositionButton = 2700;
constexpr int kFirstCurveButton = 2103;
constexpr int kFirstSoundOn = 6042;
constexpr int kFirstMuteRow = 5702;
constexpr int kFirstGainEdit = 8610;
constexpr int kFirstGainSpin = 8630;
constexpr int kFirstGainSlider = 8650;
constexpr int kFirstPositionEdit = 2580;
constexpr int kFirstPositionSpin = 2610;
constexpr int kFirstRoleButton = 3400;
constexpr int kMasterVolumeEdit = 2225;
constexpr int kMasterVolumeSlider = 2227;
// Codes for the graph's Redraw beside the EQ band numbers 0..29, so they must stay outside that
// range.
constexpr int kGraphHpf = 31;
constexpr int kGraphLpf = 32;
constexpr int kListeningPositions = 4;
constexpr int kPositionDelays = 6;

// Tags of the drop lists handled here.
constexpr int kInputSourceTag = 3965;
constexpr int kAuxSourceTag = 3967;
constexpr int kHpfFamilyTag = 5514;
constexpr int kHpfSlopeTag = 5515;
constexpr int kLpfFamilyTag = 5516;
constexpr int kLpfSlopeTag = 5517;

// Items of the role popups: Chinese menu 455 sub-menu 1, English menu 456 sub-menu 2.
constexpr UINT kRoleMenuChinese = 455;
constexpr UINT kRoleMenuEnglish = 456;
// A menu item's id is this base plus the role code: role 7 is 32800 in the Chinese menu and 32839
// in the English one. The items must stay in role order.
constexpr UINT kFirstRoleItemChinese = 32793;
constexpr UINT kFirstRoleItemEnglish = 32832;

// The link buttons in m_linkButtons (2247..2250).
constexpr int kPairLink = 0;   // 2247
// An index into m_linkButtons, counted from 2247, not a control id.
constexpr int kLink56 = 2;     // 2249

// The first role of each speaker position 0..19 (0: the position belongs to no role).
constexpr int kPositionFirstRole[CTarselView::kPositions] = {1,  2,  3,  7,  8,  9,  13, 0,  14, 16,
                                                             0, 17, 22, 24, 23, 20, 21, 19, 25, 26};

// The ten stereo pairs by role code: left, right.
constexpr int kPairRoles[CTarselView::kStereoPairs][2] = {{1, 7},   {2, 8},   {3, 9},   {4, 10},  {5, 11},
                                                          {6, 12},  {13, 16}, {14, 17}, {15, 18}, {22, 23}};

// Roles that cannot live beside a role another channel holds; each list ends with 0.
struct Exclusion {
    // One row may fill all four places and then has no closing 0, so a search has to be bounded by
    // the array size as well.
    int roles[4];
    // The longest row has ten codes, which leaves exactly one place for the closing 0.
    int greyed[11];
};
// The rows mirror each other: 19 and 20 grey 21, and 21 greys 19 and 20. A new rule needs both
// directions, or the outcome depends on which channel got its role first. Roles 25 and 26 name
// themselves, since they exclude nothing else.
constexpr Exclusion kExclusions[] = {
    {{1, 7}, {4, 6, 10, 12}},
    {{2, 8}, {4, 5, 6, 10, 11, 12}},
    {{3, 9}, {5, 6, 11, 12}},
    {{4, 10}, {1, 2, 5, 6, 7, 8, 11, 12}},
    {{5, 11}, {2, 3, 4, 6, 8, 9, 10, 12}},
    {{6, 12}, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
    {{13, 14, 16, 17}, {15, 18}},
    {{15, 18}, {13, 14, 16, 17}},
    {{19, 20}, {21}},
    {{21}, {19, 20}},
    {{22, 23}, {24}},
    {{24}, {22, 23}},
    {{25}, {25}},
    {{26}, {26}},
};

// A mix: the inputs at a level, the rest 0.
struct Mix {
    int level;
    // The end mark is -1 because 0 is a real input. The longest lists hold ten inputs, so the mark
    // still fits.
    int inputs[11]; // ends with -1
};
// The list ends at once, so writing this mix sets all the levels to 0.
constexpr Mix kNoMix = {0, {-1}};
constexpr Mix kFrontLeftMix = {100, {0, 6, 12, 14, 16, 18, -1}};
constexpr Mix kFrontRightMix = {100, {1, 7, 13, 15, 17, 19, -1}};
constexpr Mix kRearLeftMix = {100, {2, 8, 13, 15, 17, 19, -1}};
constexpr Mix kRearRightMix = {100, {3, 9, 13, 15, 17, 19, -1}};
constexpr Mix kCentreMix = {50, {0, 1, 13, 15, 17, 19, -1}};
constexpr Mix kCentreFullMix = {50, {0, 1, 12, 13, 14, 15, 16, 17, 18, 19, -1}};
constexpr Mix kSubLeftMix = {100, {0, 12, 14, 16, 18, -1}};
constexpr Mix kSubRightMix = {100, {0, 13, 15, 17, 19, -1}};
constexpr Mix kSubMix = {50, {0, 1, 12, 13, 14, 15, 16, 17, 18, 19, -1}};

// Defaults a role brings: low pass and high pass in Hz (0: unchanged) and the mix.
struct RoleDefaults {
    // Roles 25 and 26 carry 0 in both frequencies and so keep the channel's crossover; role 0
    // opens it to 20..20000 Hz.
    int lowPass;
    int highPass;
    const Mix* mix;
};
// The index is the role code, so the order of the entries is fixed. Role 22, for example, brings a
// low pass of 150 Hz, a high pass of 20 Hz and kSubLeftMix.
constexpr RoleDefaults kRoleDefaults[kRoleCount] = {
    {20000, 20, &kNoMix},                                                                   // 0 Empty
    {20000, 2200, &kFrontLeftMix}, {1500, 500, &kFrontLeftMix}, {500, 20, &kFrontLeftMix},   // 1..3
    {20000, 600, &kFrontLeftMix},  {1600, 20, &kFrontLeftMix},  {20000, 20, &kFrontLeftMix}, // 4..6
    {20000, 2200, &kFrontRightMix}, {1500, 500, &kFrontRightMix}, {500, 20, &kFrontRightMix},    // 7..9
    {20000, 600, &kFrontRightMix},  {1600, 20, &kFrontRightMix},  {20000, 20, &kFrontRightMix},  // 10..12
    {20000, 2200, &kRearLeftMix},  {500, 20, &kRearLeftMix},  {20000, 20, &kRearLeftMix},     // 13..15
    {20000, 2200, &kRearRightMix}, {500, 20, &kRearRightMix}, {20000, 20, &kRearRightMix},    // 16..18
    {20000, 2200, &kCentreMix}, {500, 20, &kCentreMix}, {20000, 20, &kCentreFullMix},          // 19..21
    {150, 20, &kSubLeftMix}, {150, 20, &kSubRightMix}, {150, 20, &kSubMix},                    // 22..24
    {0, 0, &kNoMix}, {0, 0, &kNoMix},                                                          // 25, 26
};

// The speaker setup's defaults: roles of channels 1..12 and the mix of each channel.
constexpr int kSetupRoles[kChannels] = {3, 9, 2, 8, 1, 7, 14, 17, 13, 16, 21, 24};
constexpr Mix kSetupMixOf2 = {100, {2, 7, 12, 14, 16, 18, -1}};
constexpr Mix kSetupRearLeftMix = {100, {2, 8, 12, 14, 16, 18, -1}};
// The setup has its own mixes and does not read kRoleDefaults: channel 12 gets role 24 here with
// kRearRightMix, while choosing role 24 from the menu brings kSubMix. A change to one table does
// not reach the other.
constexpr const Mix* kSetupMixes[kChannels] = {&kFrontLeftMix, &kFrontRightMix, &kSetupMixOf2,     &kRearRightMix,
                                               &kFrontLeftMix, &kFrontRightMix, &kSetupRearLeftMix, &kRearRightMix,
                                               &kFrontLeftMix, &kFrontRightMix, &kSetupRearLeftMix, &kRearRightMix};

// The upper bound is applied last: with 0..100, -5 gives 0 and 130 gives 100.
int Clamp(int value, int lower, int upper) { return std::min(std::max(value, lower), upper); }

bool Contains(const int* list, int n, int value)
{
    // The search ends at the first 0 or after n entries, so value 0 is never found. An empty
    // channel, whose role is 0, therefore matches no list.
    for (int i = 0; i < n && list[i]; ++i)
        if (list[i] == value) return true;
    return false;
}

// Writes one mix into all three mix parts of a channel (the phase-filter bytes stay).
void WriteMix(CKTV_OutData& out, const Mix& mix)
{
    // The levels start at 0, so the mix replaces what the channel had instead of adding to it;
    // inputs the list does not name go silent.
    BYTE levels[kMixArrayBytes] = {};
    for (int k = 0; k < 11 && mix.inputs[k] >= 0; ++k) levels[mix.inputs[k]] = static_cast<BYTE>(mix.level);
    out.SetMixLevels1(levels);
    out.SetMixLevels2(levels);
    out.SetMixLevels3(levels);
}

std::int16_t ReadInt16(const BYTE* bytes)
{
    std::int16_t value = 0;
    // The bytes are copied because a block offset need not be aligned for a 16-bit read. The value
    // is taken in the machine's own byte order, as StoreMasterVolume writes it.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace

// ---------------------------------------------------------------- panel

void CTarselView::ReloadOutputPanel()
{
    // The panel may have no window yet, in which case there is nothing to reload.
    if (::IsWindow(m_outputPanel.m_hWnd)) m_outputPanel.LoadCurrentChannel();
}


// ---------------------------------------------------------------- selection

void CTarselView::ChooseChannel(int channel)
{
    // In other layouts the request is ignored, and callers such as OnPositionDelay still complete
    // their own change.
    if (LayoutVariant == 1 || LayoutVariant == 2) SelectChannel(channel);
}

int CTarselView::FindChannelByRole(int role) const
{
    // A role that stands for its position: the first channel with any role of the position.
    struct Group {
        int role;
        // Shorter lists are filled up with 0, where Contains stops.
        int members[3];
    };
    // Only the position's first role acts for the group: a search for role 1 also accepts a
    // channel with role 4, but a search for role 4 finds role 4 alone.
    static constexpr Group kGroups[] = {{1, {1, 4}},      {3, {3, 5, 6}},  {7, {7, 10}},
                                        {9, {9, 11, 12}}, {14, {14, 15}}, {17, {17, 18}}};
    // Channels are tried from 0 upwards here, so the lowest one holding any member wins, even if a
    // later channel holds the exact role.
    for (const Group& group : kGroups) {
        if (group.role != role) continue;
        for (int i = 0; i < kChannels; ++i)
            if (Contains(group.members, 3, RoleOfChannel(i))) return i;
        // The exact search below could find nothing more, as each group contains its own role.
        return -1;
    }
    // This search runs downwards, so when several channels share a role the highest one is
    // returned.
    for (int i = kChannels - 1; i >= 0; --i)
        if (RoleOfChannel(i) == role) return i;
    return -1;
}

void CTarselView::OnChannelButton(UINT id)
{
    const int channel = static_cast<int>(id) - kFirstSelector;
    if (channel != SelectedChannel) ChooseChannel(channel);
}

void CTarselView::OnPositionButton(UINT id)
{
    const int k = static_cast<int>(id) - kFirstPositionButton;
    if (k < 0 || k >= kPositions) return;
    // The button stands for the first role of its position.
    for (int role = 1; role < kRoleCount; ++role) {
        // Several roles can map to one button. The lowest code decides, and the search ends there
        // even if no channel answers to it.
        if (RoleToPositionButton(role) != static_cast<int>(id)) continue;
        const int channel = FindChannelByRole(role);
        if (channel >= 0) ChooseChannel(channel);
        return;
    }
}

void CTarselView::OnCurveButton(UINT id) { ToggleCurveVisible(static_cast<int>(id) - kFirstCurveButton); }

void CTarselView::ToggleCurveVisible(int channel)
{
    // The selected channel's curve cannot be toggled, nor can a number outside the channels.
    if (channel < 0 || channel >= kChannels || channel == SelectedChannel) return;
    CurveVisible[channel] = !CurveVisible[channel];
    m_curveButtons[channel].SetCheck(CurveVisible[channel] != 0);
    m_graph.Redraw(-1);
}

// ---------------------------------------------------------------- links

int CTarselView::BuildStereoPairs()
{
    // Both arrays are indexed by pair and hold channel numbers, with -1 for a side that no channel
    // plays.
    int left[kStereoPairs], right[kStereoPairs];
    std::fill(std::begin(left), std::end(left), -1);
    std::fill(std::begin(right), std::end(right), -1);
    for (int i = 0; i < kChannels; ++i) {
        const int role = RoleOfChannel(i);
        for (int p = 0; p < kStereoPairs; ++p) {
            // If two channels hold the same role, the later one overwrites the earlier, so the
            // highest channel joins the pair.
            if (role == kPairRoles[p][0]) left[p] = i;
            if (role == kPairRoles[p][1]) right[p] = i;
        }
    }
    int present = 0;
    for (int p = 0; p < kStereoPairs; ++p) {
        StereoPairRecord& pair = StereoPairTable[p];
        // Clearing first removes the pair of an earlier call when one of its sides has gone since.
        pair = {};
        if (left[p] < 0 || right[p] < 0) continue;
        pair.present = 1;
        pair.left = static_cast<BYTE>(left[p]);
        pair.right = static_cast<BYTE>(right[p]);
        ++present;
    }
    // With the setup roles, channels 0 and 1 hold roles 3 and 9 and form pair 2; pairs 0, 1, 6 and
    // 7 are complete as well, so the result is 5.
    return present;
}

void CTarselView::SetLinkGroup(int group, int channel)
{
    if (channel < 0 || channel >= kChannels) return;
    {
        CSingleLock lock(&ModelLock, TRUE);
        // A channel already in the group returns here and is neither copied nor sent again.
        if (LinkGroupIds[channel] == group) return;
        // A group is named after the reference channel, whose own id equals its number while it is
        // unlinked. SetLinkGroup(5, 4) thus puts channel 4 into channel 5's group, and channel 4
        // takes over channel 5's EQ.
        LinkGroupIds[channel] = group;
    }
    // ModelLock is released before this loop because CopyLinkedChannel takes SendLock first and
    // ModelLock inside it; holding ModelLock here would reverse that order. With several members
    // already in the group, the last copy stands.
    for (int i = 0; i < kChannels; ++i)
        if (i != channel && LinkGroupIds[i] == group) CopyLinkedChannel(i, channel);
    // The crossover and output panel show the current channel, so they need a refresh only if that
    // one was overwritten.
    if (channel == CurrentChannel) {
        ShowCrossover();
        ReloadOutputPanel();
    }
    RefreshChannelMain(channel);
    m_graph.Redraw(-1);
}

void CTarselView::LinkStereoPairs(bool rightReference)
{
    // The two calls form a bracket around all the pairs, so a new early return in between must not
    // skip the closing one.
    LockLinkedUpdate(TRUE);
    for (const StereoPairRecord& pair : StereoPairTable) {
        if (!pair.present) continue;
        // The reference side keeps its settings and the other side is overwritten. For a pair with
        // left 4 and right 5, TRUE copies 5 to 4 and FALSE copies 4 to 5.
        if (rightReference)
            SetLinkGroup(pair.right, pair.left);
        else
            SetLinkGroup(pair.left, pair.right);
        // Both selectors of the current pair look pressed, as a sign that an edit concerns the two
        // channels.
        if (pair.left == CurrentChannel || pair.right == CurrentChannel) {
            m_channelButtons[pair.left].SetCheck(TRUE);
            m_channelButtons[pair.right].SetCheck(TRUE);
        }
    }
    LockLinkedUpdate(FALSE);
}

void CTarselView::CopyLinkedChannel(int from, int to)
{
    if (!model_) return;
    CKTV_OutData* source = model_->GetOutput(from);
    CKTV_OutData* target = model_->GetOutput(to);
    if (!source || !target) return;
    {
        CSingleLock lock(&ModelLock, TRUE);
        // Source and target are both model data, so the whole copy is made under ModelLock.
        target->CopyEqFrom(*source);
    }
    // The curve is renewed before the connection test, so linking also shows correctly without a
    // device.
    target->UpdateCurve();
    if (!IsConnected()) return;
    BOOL lastOfGroup = FALSE;
    {
        // The copy goes out as the whole channel block; nothing of it is stamped.
        CSingleLock sending(&SendLock, TRUE);
        // SendLock is held from building the block until it is queued, so no other sender that
        // takes the lock can put a frame in between.
        CSendData* block = nullptr;
        {
            CSingleLock lock(&ModelLock, TRUE);
            // The frame call receives a block type and a channel number, not the object, so the
            // copied values have to be in the image first. Both steps share one ModelLock so the
            // image cannot change between them.
            target->StoreToImage();
            block = BuildBlockFrame(0, BlockType::Output, to, TRUE, TRUE);
        }
        if (!block) return;
        // The notice and the transfer flag are set before AddFrame, so they are in place by the
        // time the block can leave.
        if (const int last = IsLastLinkedChannel(to)) {
            block->SetAckNotify(last);
            BulkTransferActive = 1;
            lastOfGroup = TRUE;
        }
        channel_.AddFrame(block);
    }
    ShowReplacedFirRecords();
    // The board's notice for the group's last block hides it again (the link's transfer end).
    if (lastOfGroup) ShowBusyPopup(TRUE);
}

void CTarselView::RefreshChannelMain(int channel)
{
    if (!model_ || channel < 0 || channel >= kChannels) return;
    CKTV_OutData* out = model_->GetOutput(channel);
    if (!out) return;
    // The clamp affects the controls alone; a stored gain outside the range stays as it is.
    const int gain = Clamp(out->GetGain(), 0, kMaxGainCode);
    m_polarity[channel].SetCheck(out->GetPolarity() != 0);
    m_gainSpins[channel].SetPos(gain);
    m_gainSliders[channel].SetValue(gain);
}

// The role buttons show whether the pairs are linked.
void CTarselView::SetRoleButtonsLinkedLook(BOOL linked)
{
    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 32, 32);
    for (CBitButton& role : m_roleButtons) {
        // The linked look uses one bitmap in all six places, so the button no longer changes its
        // picture. That fits OnRoleButton, which ignores clicks while pairs are linked.
        if (linked)
            role.SetBitmaps(988, 988, 988, 988, 988, 988);
        else
            role.SetBitmaps(240, 241, 240, 240, 240, 240);
        role.SetTextColors(white, red, white, white, white, white);
        role.Invalidate(FALSE);
    }
}

void CTarselView::OnPairLinkButton()
{
    CXPButton& button = m_linkButtons[kPairLink];
    // The button's check mark is the link state, and it is set by hand after success. Cancelling
    // the dialog or finding no complete pair leaves it unchecked.
    if (!button.GetCheck()) {
        CCH_Link_Dlg dlg;
        dlg.m_pairKind = CCH_Link_Dlg::kFrontPair;
        if (dlg.DoModal() != IDOK) return;
        // This fills StereoPairTable, which LinkStereoPairs walks, so it has to come first.
        if (BuildStereoPairs() == 0) {
            MessageBox("无通道可以联调");
            return;
        }
        button.SetCheck(TRUE);
        // SendLock is held over all the pairs so that their blocks leave as one run.
        // CopyLinkedChannel takes the same lock again on this thread, so it must allow nested
        // entry.
        CSingleLock sending(&SendLock, TRUE);
        LinkStereoPairs(dlg.m_sideChoice != 0);
        SetRoleButtonsLinkedLook(TRUE);
        PairsLinked = TRUE;
        return;
    }
    // Unlinking sends nothing: every channel keeps what it has.
    const int partner = PairPartner(CurrentChannel);
    // The partner is looked up before the pair table and the group ids are reset, while they still
    // describe the link.
    if (partner >= 0) m_channelButtons[partner].SetCheck(FALSE);
    {
        CSingleLock lock(&ModelLock, TRUE);
        // A channel whose group id is its own number is in a group by itself, which is the
        // unlinked state.
        for (int i = 0; i < kChannels; ++i) LinkGroupIds[i] = i;
    }
    for (StereoPairRecord& pair : StereoPairTable) pair = {};
    SetRoleButtonsLinkedLook(FALSE);
    // With this flag cleared, the role buttons open their menus again.
    PairsLinked = FALSE;
    button.SetCheck(FALSE);
}

void CTarselView::OnLink56Button()
{
    CXPButton& button = m_linkButtons[kLink56];
    if (!button.GetCheck()) {
        CCH_Link_Dlg dlg;
        dlg.m_pairKind = CCH_Link_Dlg::kSubPair;
        if (dlg.DoModal() != IDOK) return;
        // These are indexes, so 4 and 5 stand for channels 5 and 6. A nonzero choice makes channel
        // 6 the reference and overwrites channel 5; otherwise it is the other way round.
        if (dlg.m_sideChoice)
            SetLinkGroup(5, 4);
        else
            SetLinkGroup(4, 5);
        button.SetCheck(TRUE);
        if (CurrentChannel == 4 || CurrentChannel == 5) {
            m_channelButtons[4].SetCheck(TRUE);
            m_channelButtons[5].SetCheck(TRUE);
        }
        return;
    }
    UnlinkChannels56();
}

void CTarselView::UnlinkChannels56()
{
    {
        CSingleLock lock(&ModelLock, TRUE);
        // Both ids return to their own numbers. The settings copied while linked remain in both
        // channels, and nothing is sent.
        LinkGroupIds[4] = 4;
        LinkGroupIds[5] = 5;
    }
    m_linkButtons[kLink56].SetCheck(FALSE);
    // The current channel's selector stays pressed; just the one pressed for the link is released.
    for (int i : {4, 5})
        if (i != CurrentChannel) m_channelButtons[i].SetCheck(FALSE);
}

// ---------------------------------------------------------------- sound, polarity and gain

void CTarselView::OnSoundOnButton(UINT id) { ToggleChannelSound(static_cast<int>(id) - kFirstSoundOn); }

void CTarselView::ToggleChannelSound(int channel)
{
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    if (!out) return;
    // The new state is the reverse of the stored flag, so the click works from the model even if
    // the button shows something else.
    const int on = out->GetOutputOn() ? 0 : 1;
    out->SetOutputOn(on);
    m_soundOn[channel].SetCheck(on);
}

void CTarselView::OnMuteRowClicked(UINT id) { OnMuteRowButton(static_cast<int>(id) - kFirstMuteRow); }

void CTarselView::OnMuteRowButton(int channel)
{
    if (!model_ || channel < 0 || channel >= kChannels) return;
    // The row first shows the channels as they are (its buttons start checked, and the sound-on
    // buttons change the same flags), so a click mutes or unmutes its own channel only.
    for (int i = 0; i < kChannels; ++i)
        if (CKTV_OutData* out = model_->GetOutput(i)) m_muteRow[i].SetCheck(out->GetOutputOn() == 0);
    // A checked row button means muted, the reverse of the sound-on button. The check is turned
    // here, and the loop below reads the flags back from the row.
    m_muteRow[channel].SetCheck(!m_muteRow[channel].GetCheck());
    bool anyOn = false;
    for (int i = 0; i < kChannels; ++i) {
        CKTV_OutData* out = model_->GetOutput(i);
        if (!out) continue;
        const int on = m_muteRow[i].GetCheck() ? 0 : 1;
        out->SetOutputOn(on);
        m_soundOn[i].SetCheck(on);
        // One audible channel is enough for the row to be accepted as it stands.
        anyOn = anyOn || on;
    }
    // A device with every channel muted is never left silent this way.
    if (anyOn) return;
    // All channels come back on, not just the clicked one: with eleven muted, a click that mutes
    // the twelfth switches all twelve on.
    for (int i = 0; i < kChannels; ++i) {
        if (CKTV_OutData* out = model_->GetOutput(i)) out->SetOutputOn(1);
        m_soundOn[i].SetCheck(TRUE);
    }
}



void CTarselView::OnGainEdit(UINT id) { SetGainFromEdit(static_cast<int>(id) - kFirstGainEdit); }

void CTarselView::OnGainSpin(UINT id) { SetGainFromEdit(static_cast<int>(id) - kFirstGainSpin); }

void CTarselView::SetGainFromEdit(int channel)
{
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    if (!out) return;
    // Events from the edit and from the spin both end here, and the value is read from the spin in
    // either case; the edit's text is not parsed.
    const int value = m_gainSpins[channel].GetPos();
    out->SetGain(value);
    // The slider is set from the value just stored; SetGainFromSlider does the reverse, so each
    // routine updates the control that did not start the change.
    m_gainSliders[channel].SetValue(value);
    // This must follow SetGain, since it shows what the linked channels hold by then.
    RefreshLinkedGains(channel);
}

void CTarselView::SetGainFromSlider(int channel)
{
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    if (!out) return;
    const int value = m_gainSliders[channel].GetValue();
    out->SetGain(value);
    m_gainSpins[channel].SetPos(value);
    RefreshLinkedGains(channel);
}

void CTarselView::RefreshLinkedGains(int channel)
{
    if (!model_ || channel < 0 || channel >= kChannels) return;
    for (int i = 0; i < kChannels; ++i) {
        // Channels of the same group are those with an equal id. An unlinked channel shares its id
        // with no other, so the loop then changes nothing.
        if (i == channel || LinkGroupIds[i] != LinkGroupIds[channel]) continue;
        CKTV_OutData* out = model_->GetOutput(i);
        if (!out) continue;
        // The gain is read from the linked channel's own object, not copied from the edited
        // channel, so the controls show what is really stored. No gain is written here.
        const int gain = Clamp(out->GetGain(), 0, kMaxGainCode);
        m_gainSpins[i].SetPos(gain);
        m_gainSliders[i].SetValue(gain);
    }
}

LRESULT CTarselView::OnSliderChanging(WPARAM id, LPARAM) { return OnSliderMoved(static_cast<int>(id), FALSE); }

LRESULT CTarselView::OnSliderChanged(WPARAM id, LPARAM) { return OnSliderMoved(static_cast<int>(id), TRUE); }

LRESULT CTarselView::OnSliderMoved(int id, BOOL released)
{
    // The id alone tells which slider moved: 8650 up to 8661 are the gains of channels 0 to 11.
    if (id >= kFirstGainSlider && id < kFirstGainSlider + kChannels) {
        SetGainFromSlider(id - kFirstGainSlider);
        // Once the slider is let go, the focus moves to the gain edit 40 ids below it: slider 8653
        // leads to edit 8613.
        if (released)
            if (CWnd* edit = GetDlgItem(id - (kFirstGainSlider - kFirstGainEdit))) edit->SetFocus();
        return 1;
    }
    if (id == kMasterVolumeSlider) {
        const int value = m_masterVolumeSlider.GetValue();
        m_masterVolumeSpin.SetPos(value);
        // The change poller sends item 144 while the slider moves; nothing is queued here.
        if (StoreMasterVolume(value)) SystemItemPending = 1;
        if (released) m_masterVolumeEdit.SetFocus();
        return 1;
    }
    // 0 tells the sender that the id belongs to no slider handled here.
    return 0;
}

BOOL CTarselView::StoreMasterVolume(int value)
{
    {
        CSingleLock lock(&ModelLock, TRUE);
        // An equal value returns FALSE, so callers do not send a volume the block already holds.
        if (ReadInt16(&SystemBlock[kSysMasterVolume]) == value) return FALSE;
        // The block keeps the volume in two bytes, so it is narrowed before the copy; copying the
        // int itself would overwrite the two bytes behind it.
        const std::int16_t stored = static_cast<std::int16_t>(value);
        std::memcpy(&SystemBlock[kSysMasterVolume], &stored, sizeof stored);
    }
    // A new volume shows the sound-on look; the device's mute byte stays as it is.
    m_masterMute.SetCheck(TRUE);
    return TRUE;
}

void CTarselView::OnMasterVolumeEdit()
{
    const int value = m_masterVolumeSpin.GetPos();
    m_masterVolumeSlider.SetValue(value);
    // The spin path queues the item itself, unlike the slider path, which leaves a pending mark
    // for the poller.
    if (StoreMasterVolume(value)) QueueCommand(Item::SystemLow, 0);
}

void CTarselView::OnMasterMuteButton()
{
    const BOOL on = !m_masterMute.GetCheck();
    m_masterMute.SetCheck(on);
    {
        CSingleLock lock(&ModelLock, TRUE);
        // The byte follows the button's check: 1 when checked, 0 when not. It is stored before the
        // command is queued, and ModelLock is already free by then.
        SystemBlock[kSysMasterMute] = static_cast<BYTE>(on ? 1 : 0);
    }
    QueueCommand(Item::SystemLow, 0);
}

// ---------------------------------------------------------------- delays and listening positions

void CTarselView::OnDelayUnitButton(UINT id) { SetDelayUnit(static_cast<int>(id) - 2285); }

void CTarselView::OnPositionDelayEdit(UINT id) { OnPositionDelay(static_cast<int>(id) - kFirstPositionEdit); }

void CTarselView::OnPositionDelaySpin(UINT id) { OnPositionDelay(static_cast<int>(id) - kFirstPositionSpin); }

void CTarselView::OnPositionDelay(int k)
{
    // Positions 7 and 10 have no role and are ignored along with numbers outside the table. Spin
    // 2613 gives position 3 and role 7, for which FindChannelByRole also accepts a channel holding
    // role 10.
    if (k < 0 || k >= kPositions || !kPositionFirstRole[k]) return;
    const int channel = FindChannelByRole(kPositionFirstRole[k]);
    if (channel < 0) return;
    // The delay goes to the channel that plays the position, which need not be the current one;
    // that channel is chosen afterwards.
    SetPositionDelay(m_positionDelaySpins[k].GetPos(), channel);
    if (channel != CurrentChannel) ChooseChannel(channel);
}

void CTarselView::SetPositionDelay(int value, int channel)
{
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    // An unchanged delay ends here, so the channel is not stamped again and nothing is redrawn.
    if (!out || value == out->GetDelay()) return;
    // A result of 0 means the role has no delay spin; the delay is stored all the same.
    if (const int spin = RoleToDelaySpin(RoleOfChannel(channel)))
        m_positionDelaySpins[spin - kFirstPositionSpin].SetPos(value);
    out->SetDelay(value);
    // The delay window shows the same value, so it is told at once if it is open.
    if (DelayWindow) DelayWindow->RefreshChannelDelay(channel);
}


CString CTarselView::FormatDelay(int steps) const
{
    const bool chinese = LanguageFlag == 1;
    // 48 steps make one millisecond. 480 steps are 10.000 ms, 346.00 cm or 136.19 inches (10 *
    // 0.346 * 3.28 * 12).
    const double ms = steps / 48.0;
    char text[64];
    // The unit affects the text alone; delays stay in steps everywhere else. A unit other than 1
    // or 2 reads as milliseconds.
    switch (DelayUnit) {
    case 1: // inches: metres at 346 m/s, then feet, then inches
        std::snprintf(text, sizeof text, chinese ? "%0.2f英寸" : "%0.2fINCH", ms * 0.346 * 3.28 * 12);
        break;
    case 2: // centimetres
        std::snprintf(text, sizeof text, chinese ? "%0.2f厘米" : "%0.2fCM", ms * 0.346 * 100);
        break;
    default:
        std::snprintf(text, sizeof text, chinese ? "%0.3f毫秒" : "%0.3fMS", ms);
        break;
    }
    return text;
}

int CTarselView::SelectedListeningPosition() const
{
    CSingleLock lock(&ModelLock, TRUE);
    // A position the device reports beyond the four there are reads as the last one.
    return Clamp(PositionModeBlock[kPositionSelected], 0, kListeningPositions - 1);
}

void CTarselView::SelectListeningPosition(int index, BOOL apply)
{
    // With apply set, index is a new choice to be stored and sent. Without it, index is ignored
    // and the position in the block is shown again, which suits a refresh after the block has
    // changed.
    int p = SelectedListeningPosition();
    if (apply) {
        // Choosing the position already in use, or one outside 0..3, changes and sends nothing.
        if (index == p || index < 0 || index >= kListeningPositions) return;
        // The old button is released while p still names it.
        m_listeningPositions[p].SetCheck(FALSE);
        p = index;
        {
            CSingleLock lock(&ModelLock, TRUE);
            PositionModeBlock[kPositionSelected] = static_cast<BYTE>(p);
        }
        // The selected position travels with the item called GlobalLimiter, so that is the one to
        // queue after a change to this block.
        QueueCommand(Item::GlobalLimiter, 0);
    } else {
        m_listeningPositions[p].SetCheck(FALSE);
    }
    ShowListeningDelays(p, TRUE);
    m_listeningPositions[p].SetCheck(TRUE);
    ShowPositionLabel(p);
}

// The spins are left alone here, so a value being edited in one is not overwritten.
void CTarselView::ShowPositionDelays() { ShowListeningDelays(SelectedListeningPosition(), FALSE); }

void CTarselView::ShowListeningDelays(int position, BOOL spins)
{
    int delays[kPositionDelays];
    {
        CSingleLock lock(&ModelLock, TRUE);
        // The six values are copied under the lock and shown after it is released. Each position
        // has its own record of kPositionModeBytes, starting with the delays at two bytes each:
        // delay 3 of position 2 lies at 2 * kPositionModeBytes + 6.
        for (int i = 0; i < kPositionDelays; ++i)
            delays[i] = ReadInt16(&PositionModeBlock[position * kPositionModeBytes + 2 * i]);
    }
    for (int i = 0; i < kPositionDelays; ++i) {
        // The two can differ: a stored -48 reads as -1.000 in milliseconds, while its spin stands
        // at 0.
        m_positionDelayTexts[i].SetText(FormatDelay(delays[i]));
        // The spin holds the range it can show; the text says the stored value.
        if (spins) m_positionDelaySpins[i].SetPos(Clamp(delays[i], 0, kMaxDelaySteps));
    }
}

void CTarselView::ShowPositionLabel(int index)
{
    static const char* const kChinese[kListeningPositions] = {"前左", "前中置", "前右", "后中置"};
    // The ampersand is doubled because a single one in Windows label text marks an access key and
    // is not drawn.
    static const char* const kEnglish[kListeningPositions] = {"L&&Front", "C&&Front", "R&&Front", "C&&Rear"};
    if (index < 0 || index >= kListeningPositions) return;
    m_positionModeLabel.SetText(LanguageFlag == 1 ? kChinese[index] : kEnglish[index]);
}

// ---------------------------------------------------------------- crossovers and EQ

CKTV_OutData* CTarselView::CurrentOutput() const { return model_ ? model_->GetOutput(CurrentChannel) : nullptr; }

void CTarselView::CopyCrossoverToLinked(BOOL highPass, int what)
{
    CKTV_OutData* current = CurrentOutput();
    if (!current) return;
    const CFilter* source = highPass ? current->GetHpf() : current->GetLpf();
    // what selects the setting: 0 frequency, 1 family, anything else slope. It is read from the
    // current channel's filter, so that filter must be set before this runs.
    const int value = what == 0 ? source->GetFreq() : what == 1 ? source->GetFamily() : source->GetSlope();
    for (int i = 0; i < kChannels; ++i) {
        // The current channel is the source and is skipped; channels of other groups keep their
        // crossovers.
        if (i == CurrentChannel || LinkGroupIds[i] != LinkGroupIds[CurrentChannel]) continue;
        CKTV_OutData* out = model_->GetOutput(i);
        if (!out) continue;
        CFilter* filter = highPass ? out->GetHpf() : out->GetLpf();
        if (what == 0)
            filter->SetFreq(value, TRUE);
        else if (what == 1)
            filter->SetFamily(value, TRUE);
        else
            filter->SetSlope(value, TRUE);
    }
}

// The frequency argument is unused: the value comes from the current channel's filter.
void CTarselView::ApplyHpfToLinked(int) { CopyCrossoverToLinked(TRUE, 0); }
void CTarselView::ApplyLpfToLinked(int) { CopyCrossoverToLinked(FALSE, 0); }
void CTarselView::ApplyHpfFamilyToLinked() { CopyCrossoverToLinked(TRUE, 1); }
void CTarselView::ApplyLpfFamilyToLinked() { CopyCrossoverToLinked(FALSE, 1); }
void CTarselView::ApplyHpfSlopeToLinked() { CopyCrossoverToLinked(TRUE, 2); }
void CTarselView::ApplyLpfSlopeToLinked() { CopyCrossoverToLinked(FALSE, 2); }

void CTarselView::OnHpfFrequency()
{
    CKTV_OutData* current = CurrentOutput();
    if (!current) return;
    int hp = m_hpfSpin.GetPos();
    const int lp = m_lpfSpin.GetPos();
    // The high pass never lies above the low pass.
    if (lp < hp) {
        // The edge being moved gives way, not the other one: a high pass of 800 Hz over a low pass
        // of 500 Hz becomes 500, and the spin is set back to match.
        hp = lp;
        m_hpfSpin.SetPos(hp);
    }
    current->GetHpf()->SetFreq(hp, TRUE);
    // This copies from the filter, so it has to follow SetFreq; linked channels thus get the
    // limited value, not the one typed.
    ApplyHpfToLinked(0);
    m_graph.Redraw(kGraphHpf);
}

void CTarselView::OnLpfFrequency()
{
    CKTV_OutData* current = CurrentOutput();
    if (!current) return;
    const int hp = m_hpfSpin.GetPos();
    int lp = m_lpfSpin.GetPos();
    if (lp < hp) {
        // Here the low pass is the moving edge, so it is raised to the high pass: 300 Hz under 500
        // Hz becomes 500.
        lp = hp;
        m_lpfSpin.SetPos(lp);
    }
    current->GetLpf()->SetFreq(lp, TRUE);
    ApplyLpfToLinked(0);
    m_graph.Redraw(kGraphLpf);
}

void CTarselView::SetEqBandFreqFromSpin(int band)
{
    // Spins 2352..2381 stand for bands 0..29; the control after them is a page button.
    if (band < 0 || band >= 30 || !m_bandSpins[band].m_hWnd || !model_) return;
    CKTV_OutData* out = CurrentOutput();
    CFilter* filter = out ? out->GetBand(band) : nullptr;
    // A missing channel and a missing band both end here, before anything is drawn.
    if (!filter) return;
    filter->SetFreq(m_bandSpins[band].GetPos(), TRUE);
    m_graph.Redraw(band);
}

void CTarselView::OnEqResetButton()
{
    const char* question = LanguageFlag == 1 ? "是否恢复所有EQ的初始值" : "Whether the reset all EQ?";
    if (AfxMessageBox(question, MB_OKCANCEL) != IDOK) return;
    {
        // The mutes, the blocks and the unmutes leave as one run.
        CSingleLock sending(&SendLock, TRUE);
        LockLinkedUpdate(TRUE);
        // The linked channels are muted before the filters change and released after the last
        // block, so the reset is not heard as it happens.
        MuteLinkedChannels(CurrentChannel, TRUE);
        ResetChannelEq(CurrentChannel);
        // With pairs linked, the partner gets a reset of its own; a channel without a partner is
        // reset alone.
        if (m_linkButtons[kPairLink].GetCheck()) {
            const int partner = PairPartner(SelectedChannel);
            if (partner >= 0) ResetChannelEq(partner);
        }
        // The panel is reloaded after the resets so that it shows the new bands.
        ReloadOutputPanel();
        MuteLinkedChannels(CurrentChannel, FALSE);
        LockLinkedUpdate(FALSE);
    }
    m_graph.Redraw(-1);
}

// ---------------------------------------------------------------- sources and system settings

LRESULT CTarselView::OnDropListSelect(WPARAM tag, LPARAM)
{
    // The source lists work without a channel object, so a null here matters only in the crossover
    // cases, which test it themselves.
    CKTV_OutData* current = CurrentOutput();
    switch (static_cast<int>(tag)) {
    case kInputSourceTag: {
        const int selection = m_inputSource.GetCurSel();
        // GetCurSel gives -1 when nothing is selected, which would be stored in the byte as 255.
        if (selection < 0) return 0;
        {
            CSingleLock lock(&ModelLock, TRUE);
            // The byte is written before the item is queued, and the lock is released in between.
            // The other block settings follow the same order.
            SystemBlock[kSysInputSource] = static_cast<BYTE>(selection);
        }
        QueueCommand(Item::SystemLow, 0);
        return 0;
    }
    case kAuxSourceTag: {
        const int selection = m_auxSource.GetCurSel();
        if (selection < 0) return 0;
        {
            CSingleLock lock(&ModelLock, TRUE);
            // This source lies in another block than the input source, so a different item carries
            // it.
            AuxSettingsBlock[kAuxSecondSource] = static_cast<BYTE>(selection);
        }
        QueueCommand(Item::Aux16, 0);
        return 0;
    }
    case kHpfFamilyTag:
    case kLpfFamilyTag: {
        const bool high = tag == kHpfFamilyTag;
        // The four lists are ordered high-pass family, high-pass slope, low-pass family, low-pass
        // slope: families at 0 and 2, slopes at 1 and 3.
        const int selection = m_crossoverLists[high ? 0 : 2].GetCurSel();
        if (!current || selection < 0) return 0;
        (high ? current->GetHpf() : current->GetLpf())->SetFamily(selection, TRUE);
        // A new family also refreshes the crossover controls; a new slope does not.
        ShowCrossover();
        high ? ApplyHpfFamilyToLinked() : ApplyLpfFamilyToLinked();
        m_graph.Redraw(high ? kGraphHpf : kGraphLpf);
        return 0;
    }
    case kHpfSlopeTag:
    case kLpfSlopeTag: {
        const bool high = tag == kHpfSlopeTag;
        const int selection = m_crossoverLists[high ? 1 : 3].GetCurSel();
        if (!current || selection < 0) return 0;
        (high ? current->GetHpf() : current->GetLpf())->SetSlope(selection, TRUE);
        high ? ApplyHpfSlopeToLinked() : ApplyLpfSlopeToLinked();
        m_graph.Redraw(high ? kGraphHpf : kGraphLpf);
        return 0;
    }
    default: return 0;
    }
}

void CTarselView::OnNoiseLevel()
{
    // The limit keeps the level within 0..100, so it also fits the byte it is stored in.
    const int level = Clamp(m_auxValueSpin.GetPos(), 0, 100);
    {
        CSingleLock lock(&ModelLock, TRUE);
        AuxSettingsBlock[kAuxNoiseLevel] = static_cast<BYTE>(level);
    }
    QueueCommand(Item::Aux16, 0);
}

// ---------------------------------------------------------------- speaker roles

void CTarselView::OnRoleButton(UINT id)
{
    // The pair table was built from the roles at the time of linking. A role changed now would
    // leave it naming channels that no longer form a pair, so the links must be released first.
    if (PairsLinked) return;
    ShowRoleMenu(static_cast<int>(id) - kFirstRoleButton);
}

void CTarselView::ShowRoleMenu(int channel)
{
    if (channel < 0 || channel >= kChannels) return;
    // The channel is chosen before the menu opens because OnRoleCommand receives just the item id
    // and applies the role to the current channel.
    if (channel != SelectedChannel) ChooseChannel(channel);
    const bool chinese = LanguageFlag == 1;
    CMenu menu;
    if (!menu.LoadMenu(chinese ? kRoleMenuChinese : kRoleMenuEnglish)) return;
    // The popup belongs to menu, which therefore has to live until TrackPopupMenu returns.
    CMenu* popup = menu.GetSubMenu(chinese ? 1 : 2);
    if (!popup) return;
    PrepareRoleMenu(*popup, channel);
    CRect button;
    m_roleButtons[channel].GetWindowRect(&button);
    // No item id is asked for as a return value, so the choice arrives as a command message and is
    // handled in OnRoleCommand.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.bottom, this);
}

void CTarselView::PrepareRoleMenu(CMenu& menu, int channel)
{
    const UINT first = LanguageFlag == 1 ? kFirstRoleItemChinese : kFirstRoleItemEnglish;
    const auto grey = [&](int role) { menu.EnableMenuItem(first + role, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED); };
    for (int i = 0; i < kChannels; ++i) {
        const int role = RoleOfChannel(i);
        // Role 0 is skipped, so Empty stays available: many channels may be empty at once, and a
        // role can be given up at any time.
        if (!role) continue;
        // A role in use cannot be picked again, and its check mark shows that it is taken. This
        // includes the role of the channel whose menu is open.
        grey(role);
        menu.CheckMenuItem(first + role, MF_BYCOMMAND | MF_CHECKED);
        // The channel's own role excludes nothing further, as the choice would replace it. If this
        // channel holds 21, then 19 and 20 stay open in its own menu but are greyed in the menus
        // of the others.
        if (i == channel) continue;
        for (const Exclusion& e : kExclusions) {
            if (!Contains(e.roles, 4, role)) continue;
            for (int k = 0; k < 11 && e.greyed[k]; ++k) grey(e.greyed[k]);
        }
    }
}

void CTarselView::OnRoleCommand(UINT id)
{
    const UINT first = LanguageFlag == 1 ? kFirstRoleItemChinese : kFirstRoleItemEnglish;
    // Only the items of the current language's menu name a role.
    if (id < first || id >= first + kRoleCount) return;
    // The item id minus the base is the role code: 32800 in the Chinese menu gives 7.
    const int role = static_cast<int>(id - first);
    const int channel = CurrentChannel;
    {
        CSingleLock lock(&ModelLock, TRUE);
        SystemBlock[kSysRoles + channel] = static_cast<BYTE>(role);
    }
    QueueCommand(Item::SystemHigh, 0);
    // The role and its defaults are stored before the controls and windows reload, so they read
    // the final values and not a half-made change.
    ApplyRoleDefaults(role, channel);
    RefreshAllControls();
    ReloadBlockWindowsAfterRoles();
}


void CTarselView::ApplyRoleDefaults(int role, int channel)
{
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    if (!out || role < 0 || role >= kRoleCount) return;
    const RoleDefaults& d = kRoleDefaults[role];
    // A 0 in the table leaves the filter as it is, so roles 25 and 26 keep the crossover.
    if (d.lowPass) out->GetLpf()->SetFreq(d.lowPass, TRUE);
    if (d.highPass) out->GetHpf()->SetFreq(d.highPass, TRUE);
    // The mix is written for each role, including those with kNoMix; roles 0, 25 and 26 thus set
    // all the input levels to 0.
    WriteMix(*out, *d.mix);
}

void CTarselView::OnSpeakerSetup()
{
    CSPEKDlg dlg;
    const INT_PTR result = dlg.DoModal();
    // Only the two setup buttons go on; cancelling leaves roles and mixes untouched.
    if (result != CSPEKDlg::kDefaultId && result != CSPEKDlg::kEmptyId) return;
    const bool defaults = result == CSPEKDlg::kDefaultId;
    {
        CSingleLock lock(&ModelLock, TRUE);
        // All the roles change under one lock, so no reader that takes it sees a mixture of old
        // and new ones.
        for (int i = 0; i < kChannels; ++i) SystemBlock[kSysRoles + i] = static_cast<BYTE>(defaults ? kSetupRoles[i] : 0);
    }
    // The setup writes roles and mixes but leaves the crossovers alone, unlike a role chosen from
    // the menu. The empty setup clears each channel's mix.
    for (int i = 0; i < kChannels; ++i)
        if (CKTV_OutData* out = model_ ? model_->GetOutput(i) : nullptr) WriteMix(*out, defaults ? *kSetupMixes[i] : kNoMix);
    QueueCommand(Item::SystemHigh, 0);
    ReloadBlockWindowsAfterRoles();
    RefreshAllControls();
}

// ---------------------------------------------------------------- device model

void CTarselView::OnSelectModel()
{
    CSelectModalDlg dlg;
    dlg.SetView(this);
    dlg.DoModal();
}

void CTarselView::ApplyModelSelection(int model)
{
    const bool chinese = LanguageFlag == 1;
    CXPButton& five = m_channelButtons[4];
    CXPButton& six = m_channelButtons[5];
    CKTV_OutData* fifth = model_ ? model_->GetOutput(4) : nullptr;
    // Model 1 is the one with the 5-6 link; any other number takes the second branch.
    if (model == 1) {
        m_linkButtons[kLink56].ShowWindow(SW_SHOW);
        if (chinese) {
            five.SetBitmaps(537, 537, 537, 536, 535, 535);
            six.SetBitmaps(540, 540, 540, 539, 538, 538);
        } else {
            five.SetBitmaps(543, 543, 543, 542, 541, 541);
            six.SetBitmaps(546, 546, 546, 545, 544, 544);
        }
        if (fifth) {
            // The channel's crossover is overwritten whenever a model is applied, whatever it was:
            // 20..500 Hz for model 1, 256..2000 Hz for the others.
            fifth->GetHpf()->SetFreq(20, TRUE);
            fifth->GetLpf()->SetFreq(500, TRUE);
        }
    } else {
        m_linkButtons[kLink56].ShowWindow(SW_HIDE);
        if (chinese) {
            five.SetBitmaps(427, 427, 427, 407, 417, 417);
            six.SetBitmaps(428, 428, 428, 408, 418, 418);
        } else {
            five.SetBitmaps(327, 327, 327, 307, 317, 317);
            six.SetBitmaps(328, 328, 328, 308, 318, 318);
        }
        // The link is dissolved when its button is hidden, since the user would have no means left
        // to release it.
        if (m_linkButtons[kLink56].GetCheck()) UnlinkChannels56();
        if (fifth) {
            fifth->GetHpf()->SetFreq(256, TRUE);
            fifth->GetLpf()->SetFreq(2000, TRUE);
        }
    }
    // Only the crossover of channel index 4 has changed, so the display needs a refresh just when
    // that channel is the current one.
    if (CurrentChannel == 4) {
        ShowCrossover();
        m_graph.Redraw(-1);
    }
}

