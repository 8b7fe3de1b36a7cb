// The main view's side of the output EQ panel: the buttons that drive it, the graph drags it
// follows, and the linked-channel sends and resets it asks for.
#include "TarselView.h"

#include "AppGlobals.h"
#include "ControlMessages.h"
#include "ViewMessages.h"

#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "SendData.h"
#include "UsbLink.h"
#include "ValueCodes.h"

#include <mutex>

namespace {

constexpr int kGraphHpf = 31;
constexpr int kGraphLpf = 32;

}  // namespace

// ---------------------------------------------------------------- panel triggers

void CTarselView::OnBypassAllButton()
{
    if (::IsWindow(m_outputPanel.m_hWnd)) m_outputPanel.ToggleBypassAllEq();
}

void CTarselView::OnBypassAllTrigger()
{
    // Posted rather than called as in OnBypassAllButton, so this returns at once and the toggle
    // runs when the panel takes the message from its queue.
    if (::IsWindow(m_outputPanel.m_hWnd)) m_outputPanel.PostMessage(WM_SKIN_BUTTON_TIMER, 0, 0);
}

void CTarselView::OnEqModeTrigger()
{
    if (::IsWindow(m_outputPanel.m_hWnd)) m_outputPanel.PostMessage(WM_BUTTON_REPEAT, 0, 0);
}

BOOL CTarselView::IsBypassAllChecked() const { return m_bypassAllButton.GetCheck(); }

void CTarselView::SetBypassAllCheck(BOOL check)
{
    if (::IsWindow(m_bypassAllButton.m_hWnd)) m_bypassAllButton.SetCheck(check);
}

void CTarselView::SetEqModeCheck(BOOL check)
{
    if (::IsWindow(m_eqModeButton.m_hWnd)) m_eqModeButton.SetCheck(check);
}

void CTarselView::RedrawEqGraph(int item)
{
    if (::IsWindow(m_graph.m_hWnd)) m_graph.Redraw(item);
}

// A drag on the graph: a band goes to the panel; a crossover point to the form's crossover control
// and to every other channel of the link group (the sixth and twelfth outputs included, unlike the
// panel's own crossover entries).
LRESULT CTarselView::OnGraphChanged(WPARAM item, LPARAM)
{
    if (CurrentBlockType != 3 || !model_) return 0;
    CKTV_OutData* current = model_->GetOutput(CurrentChannel);
    if (!current) return 0;
    const int band = static_cast<int>(item);
    // The message carries only the item, so the new frequency is read back from the model's
    // filter. Items 31 and 32 are tested before the band range, so neither is ever taken for a
    // band.
    if (band == kGraphHpf || band == kGraphLpf) {
        const bool high = band == kGraphHpf;
        const CFilter* filter = high ? current->GetHpf() : current->GetLpf();
        if (!filter) return 0;
        (high ? m_hpfSpin : m_lpfSpin).SetPos(filter->GetFreq());
        if (high)
            ApplyHpfToLinked(0);
        else
            ApplyLpfToLinked(0);
    } else if (band >= 0 && band < COutputDlg::kBands && ::IsWindow(m_outputPanel.m_hWnd)) {
        m_outputPanel.OnGraphBandChanged(band);
    }
    RedrawEqGraph(-1);
    return 0;
}

// ---------------------------------------------------------------- linked-channel sends

void CTarselView::MuteLinkedChannels(int channel, BOOL mute)
{
    if (!IsConnected() || !model_ || channel < 0 || channel >= kOutputChannels) return;
    // SendLock is held over the whole loop, so a sender that takes the same lock cannot put its
    // frames between those of the group. ModelLock is taken inside it, here and in the methods
    // below; the reverse order could deadlock.
    const std::lock_guard<CCriticalSection> sending(SendLock);
    for (int i = 0; i < kOutputChannels; ++i) {
        if (LinkGroupIds[i] != LinkGroupIds[channel]) continue;
        CKTV_OutData* out = model_->GetOutput(i);
        if (!out) continue;
        const std::lock_guard<CCriticalSection> editing(ModelLock);
        if (mute) {
            // Mute and unmute must come in pairs: a second mute would save the 0 set by the first,
            // and the unmute would then leave the channel off.
            savedOutputOn_[i] = out->GetOutputOn();
            out->SetOutputOn(0);
        } else {
            out->SetOutputOn(savedOutputOn_[i]);
        }
        // The frame carries the change; the poller must not send it again.
        out->SetMainChangedStamp(0);
        channel_.AddFrame(out->PushMain(TRUE));
    }
}

// Queues one channel's block between two main frames: the first switches the output off, the last
// puts back the value kept in savedChannelOutputOn_. An output at 1 thus goes 0, block, 1.
void CTarselView::SendOutputChannel(int channel)
{
    if (!IsConnected() || !model_ || channel < 0 || channel >= kOutputChannels) return;
    CKTV_OutData* out = model_->GetOutput(channel);
    if (!out) return;
    const std::lock_guard<CCriticalSection> sending(SendLock);
    const std::lock_guard<CCriticalSection> editing(ModelLock);
    savedChannelOutputOn_ = out->GetOutputOn();
    out->SetOutputOn(0);
    out->SetMainChangedStamp(0);
    channel_.AddFrame(out->PushMain(TRUE));

    out->StoreToImage();
    CSendData* block = BuildBlockFrame(0, 3, channel, TRUE, TRUE);
    // Only the block that ends the linked group's send asks for an acknowledgement, and
    // BulkTransferActive is raised with it.
    if (block && IsLastLinkedChannel(channel)) {
        block->SetAckNotify(1);
        BulkTransferActive = 1;
    }
    channel_.AddFrame(block);

    out->SetOutputOn(savedChannelOutputOn_);
    out->SetMainChangedStamp(0);
    channel_.AddFrame(out->PushMain(TRUE));
    ShowReplacedFirRecords();
}

// The link buttons are asked whole-car first, then 1-2, 3-4 and 5-6; the first one down names the
// channel its group's send ends with.
BOOL CTarselView::IsLastLinkedChannel(int channel) const
{
    // The order decides when several buttons are down: with indexes 3 and 0 both checked, {3, 5}
    // is met first, so channel 5 gives TRUE and channel 1 FALSE. With none down, no channel counts
    // as last.
    static constexpr struct {
        int button; // index in m_linkButtons (2247..2250)
        int lastChannel;
    } kEnds[] = {{3, 5}, {0, 1}, {1, 3}, {2, 5}};
    for (const auto& end : kEnds)
        if (m_linkButtons[end.button].GetCheck()) return channel == end.lastChannel;
    return FALSE;
}

// ---------------------------------------------------------------- EQ resets

void CTarselView::ResetChannelEq(int channel)
{
    if (!model_) return;
    CKTV_OutData* out = model_->GetOutput(channel);
    if (!out) return;
    {
        const std::lock_guard<CCriticalSection> sending(SendLock);
        const std::lock_guard<CCriticalSection> editing(ModelLock);
        // Band i goes back to its own centre, so IsoBandCentres must have at least kBands entries.
        for (int i = 0; i < COutputDlg::kBands; ++i)
            if (CFilter* band = out->GetBand(i)) band->ResetBand(IsoBandCentres[i]);
        // Without a connection the model is still reset and its curve updated; only the block is
        // skipped.
        if (IsConnected()) {
            out->StoreToImage();
            CSendData* block = BuildBlockFrame(0, 3, channel, TRUE, TRUE);
            if (block && IsLastLinkedChannel(channel)) {
                block->SetAckNotify(1);
                BulkTransferActive = 1;
            }
            channel_.AddFrame(block);
        }
    }
    out->UpdateCurve();
    ShowReplacedFirRecords();
}

// Resets the channels that share the current channel's link id, between a mute and an unmute of
// that group. MuteLinkedChannels and ResetChannelEq take SendLock again on this thread, so the
// lock must be re-entrant. With releaseBeforeReload it is dropped before the panel reloads;
// otherwise it is held until the return.
void CTarselView::ResetGroupEq(BOOL releaseBeforeReload)
{
    std::unique_lock<CCriticalSection> sending(SendLock);
    // Read once, so that mute, reset and unmute start from the same channel even if the selection
    // changes meanwhile.
    const int me = CurrentChannel;
    LockLinkedUpdate(TRUE);
    MuteLinkedChannels(me, TRUE);
    for (int i = 0; i < kOutputChannels; ++i)
        if (LinkGroupIds[i] == LinkGroupIds[me]) ResetChannelEq(i);
    MuteLinkedChannels(me, FALSE);
    LockLinkedUpdate(FALSE);
    if (releaseBeforeReload) sending.unlock();
    if (::IsWindow(m_outputPanel.m_hWnd)) m_outputPanel.LoadCurrentChannel();
    RedrawEqGraph(-1);
}

void CTarselView::ResetLinkedEq() { ResetGroupEq(FALSE); }

void CTarselView::ResetLinkedEqAfterModeChange() { ResetGroupEq(TRUE); }
