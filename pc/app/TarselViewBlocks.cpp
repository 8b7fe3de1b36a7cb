// The block editor windows the view opens (delay, mix grid, phase, noise suppression as modeless
// windows; the limiter and source volume dialogs modally), what it hands them, and the routines
// through which they and the view keep each other in step.
#include "TarselView.h"

#include "CurSYSDlg.h"
#include "DelayDlg.h"
#include "LimiterDlg.h"
#include "SoungPhase.h"
#include "SvolumeDLG.h"
#include "ViewMessages.h"
#include "mNosieDialog.h"

#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "ParameterImage.h"

#include <memory>

// ---------------------------------------------------------------- routines the windows call

void CTarselView::ToggleChannelPolarity(int channel)
{
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    if (!out) return;
    // The new state comes from the channel object, not from the button: a stored 0 becomes TRUE
    // and a nonzero value becomes FALSE.
    const BOOL inverted = out->GetPolarity() ? FALSE : TRUE;
    out->SetPolarity(inverted);
    // The channel has already taken the new polarity here, so a button without a window loses
    // nothing but its check mark.
    if (channel >= 0 && channel < kChannels && m_polarity[channel].m_hWnd) m_polarity[channel].SetCheck(inverted);
}

void CTarselView::SetChannelPhaseValue(int channel, int value)
{
    if (CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr) out->SetPhase(value);
}

void CTarselView::QueueCommand(int item, int arg)
{
    // Without a link the command is dropped, not kept for later.
    if (link_) link_->QueueCommand(item, arg);
}

// ---------------------------------------------------------------- keeping the windows in step

void CTarselView::RefreshBlockWindows()
{
    if (MixWindow) MixWindow->LoadMixGrid();
    if (DelayWindow) {
        DelayWindow->RefreshAllDelays();
        DelayWindow->UpdateSpeakerPositions();
    }
}

void CTarselView::ReloadBlockWindowsAfterRoles()
{
    // Role changes rewrite mixes and speaker places but no delay, so the delay values are not
    // reloaded as they are in RefreshBlockWindows.
    if (MixWindow) MixWindow->LoadMixGrid();
    if (DelayWindow) DelayWindow->UpdateSpeakerPositions();
}

LRESULT CTarselView::OnDelayChanged(WPARAM, LPARAM)
{
    // The message parameters are ignored, so the values of all channels are shown again whichever
    // one changed.
    RefreshChannelValues();
    return 0;
}

// ---------------------------------------------------------------- openers

void CTarselView::OpenPhaseWindow(int channel)
{
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    // The window starts from the channel's stored phase, so without a channel object nothing
    // opens.
    if (!out) return;
    // The lambda captures channel and out by reference, so it has to run before this function
    // returns.
    OpenModelessWindow(PhaseWindow, WM_PHASE_WINDOW_CLOSED, [&] {
        auto w = std::make_unique<CSoungPhase>();
        w->SetView(this);
        w->SetModel(model_);
        w->SetPhase(out->GetPhase());
        w->SetChannel(channel);
        CString title;
        // Channels count from 0 inside and from 1 on screen: channel 0 gives "CH1".
        title.Format("CH%d", channel + 1);
        w->SetTitle(title);
        return w;
    });
}

void CTarselView::OpenDelayWindow()
{
    OpenModelessWindow(DelayWindow, WM_DELAY_WINDOW_CLOSED, [&] {
        auto w = std::make_unique<CDelayDlg>();
        w->SetView(this);
        w->SetModel(model_);
        return w;
    });
}

void CTarselView::OpenMixWindow()
{
    // The mix grid is a CLimiterDlg, which is why its close message carries the limiter name.
    OpenModelessWindow(MixWindow, WM_LIMITER_WINDOW_CLOSED, [&] {
        auto w = std::make_unique<CLimiterDlg>();
        w->SetView(this);
        w->SetCurrentChannel(currentChannel_);
        w->SetModel(model_);
        return w;
    });
}

void CTarselView::OpenNoiseWindow()
{
    OpenModelessWindow(NoiseWindow, WM_NOISE_WINDOW_CLOSED, [&] {
        auto w = std::make_unique<CmNosieDialog>();
        w->SetView(this);
        return w;
    });
}

LRESULT CTarselView::OnNoiseWindowClosed(WPARAM, LPARAM)
{
    // The message code tells CloseModelessWindow which window is meant.
    CloseModelessWindow(WM_NOISE_WINDOW_CLOSED);
    return 0;
}

void CTarselView::OnSourceVolume()
{
    CSvolumeDLG dlg(this);
    dlg.SetView(this);
    dlg.DoModal();
}

void CTarselView::OnSystemButton()
{
    auto dlg = std::make_unique<CCurSYSDlg>();
    dlg->SetModel(model_);
    // DoModal returns after the dialog has closed, so the unique_ptr frees it only then.
    dlg->DoModal();
}
