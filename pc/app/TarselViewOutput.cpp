// The main view's side of the output EQ panel: the buttons that drive it, the graph drags it
// follows, and the linked-channel sends and resets it asks for.
#include "TarselView.h"

#include "AppGlobals.h"
#include "BitButton.h"
#include "CFStatic.h"
#include "ControlMessages.h"
#include "NumSpin.h"
#include "ViewMessages.h"
#include "XPButton.h"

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

constexpr int kEqGraph = 1000;
constexpr int kBypassAllButton = 2388;
constexpr int kEqModeButton = 2306;
constexpr int kHpfSpin = 5501;
constexpr int kLpfSpin = 5503;
// Link buttons and the channel each one's group ends with, in the order they are asked.
struct LinkButtonEnd {
    int id;
    int lastChannel;
};
constexpr LinkButtonEnd kLinkButtonEnds[] = {{2250, 5}, {2247, 1}, {2248, 3}, {2249, 5}};
constexpr int kGraphHpf = 31;
constexpr int kGraphLpf = 32;

// A control of the form as the control set-up bound it; null while it is not bound to that class.
template <class Control>
Control* FormControl(const CWnd& view, int id)
{
    HWND hwnd = ::GetDlgItem(view.m_hWnd, id);
    return hwnd ? dynamic_cast<Control*>(CWnd::FromHandlePermanent(hwnd)) : nullptr;
}

BOOL IsChecked(const CWnd& view, int id)
{
    if (auto* xp = FormControl<CXPButton>(view, id)) return xp->GetCheck();
    if (auto* bit = FormControl<CBitButton>(view, id)) return bit->GetCheck();
    return FALSE;
}

}  // namespace

// ---------------------------------------------------------------- panel triggers

void CTarselView::OnBypassAllButton()
{
    if (::IsWindow(m_outputPanel.m_hWnd)) m_outputPanel.ToggleBypassAllEq();
}

void CTarselView::OnBypassAllTrigger()
{
    if (::IsWindow(m_outputPanel.m_hWnd)) m_outputPanel.PostMessage(WM_SKIN_BUTTON_TIMER, 0, 0);
}

void CTarselView::OnEqModeTrigger()
{
    if (::IsWindow(m_outputPanel.m_hWnd)) m_outputPanel.PostMessage(WM_BUTTON_REPEAT, 0, 0);
}

BOOL CTarselView::IsBypassAllChecked() const { return IsChecked(*this, kBypassAllButton); }

void CTarselView::SetBypassAllCheck(BOOL check)
{
    if (auto* button = FormControl<CBitButton>(*this, kBypassAllButton)) button->SetCheck(check);
}

void CTarselView::SetEqModeCheck(BOOL check)
{
    if (auto* button = FormControl<CXPButton>(*this, kEqModeButton)) button->SetCheck(check);
}

void CTarselView::RedrawEqGraph(int item)
{
    if (auto* graph = FormControl<CCFStatic>(*this, kEqGraph)) graph->Redraw(item);
}

// A drag on the graph: a band goes to the panel; a crossover point to the form's crossover control
// and to every other channel of the link group.
LRESULT CTarselView::OnGraphChanged(WPARAM item, LPARAM)
{
    if (CurrentBlockType != 3 || !model_) return 0;
    CKTV_OutData* current = model_->GetOutput(CurrentChannel);
    if (!current) return 0;
    const int band = static_cast<int>(item);
    if (band == kGraphHpf || band == kGraphLpf) {
        const bool high = band == kGraphHpf;
        const int hz = (high ? current->GetHpf() : current->GetLpf())->GetFreq();
        if (auto* spin = FormControl<CNumSpin>(*this, high ? kHpfSpin : kLpfSpin)) spin->SetPos(hz);
        for (int j = 0; j < kOutputChannels; ++j) {
            if (j == CurrentChannel || LinkGroupIds[j] != LinkGroupIds[CurrentChannel]) continue;
            if (CKTV_OutData* out = model_->GetOutput(j)) (high ? out->GetHpf() : out->GetLpf())->SetFreq(hz, TRUE);
        }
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
    const std::lock_guard<CCriticalSection> sending(SendLock);
    for (int i = 0; i < kOutputChannels; ++i) {
        if (LinkGroupIds[i] != LinkGroupIds[channel]) continue;
        CKTV_OutData* out = model_->GetOutput(i);
        if (!out) continue;
        const std::lock_guard<CCriticalSection> editing(ModelLock);
        if (mute) {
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
    if (block && IsLastLinkedChannel(channel)) {
        block->SetAckNotify(1);
        BulkTransferActive = 1;
    }
    channel_.AddFrame(block);

    out->SetOutputOn(savedChannelOutputOn_);
    out->SetMainChangedStamp(0);
    channel_.AddFrame(out->PushMain(TRUE));
}

BOOL CTarselView::IsLastLinkedChannel(int channel) const
{
    for (const LinkButtonEnd& link : kLinkButtonEnds)
        if (IsChecked(*this, link.id)) return channel == link.lastChannel;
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
        for (int i = 0; i < COutputDlg::kBands; ++i)
            if (CFilter* band = out->GetBand(i)) band->ResetBand(IsoBandCentres[i]);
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
}

void CTarselView::ResetGroupEq(BOOL releaseBeforeReload)
{
    std::unique_lock<CCriticalSection> sending(SendLock);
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
