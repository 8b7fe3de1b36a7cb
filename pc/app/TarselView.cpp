#include "TarselView.h"

#include "AppGlobals.h"
#include "ControlGlobals.h"
#include "ControlMessages.h"
#include "DialogPicture.h"
#include "TarselDoc.h"
#include "ViewMessages.h"

#include "afx/AfxRes.h"
#include "afx/WinApp.h"
#include "window/WindowApi.h"

#include "Filter.h"
#include "FirmwareUpdate.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LinkMessages.h"
#include "Lock.h"
#include "Music_InData.h"
#include "ParameterImage.h"

#include <cstring>
#include <filesystem>

IMPLEMENT_DYNCREATE(CTarselView, CFormView)

BEGIN_MESSAGE_MAP(CTarselView, CFormView)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
    ON_WM_SETTINGCHANGE()
    ON_WM_SETFOCUS()
    ON_BN_CLICKED(CTarselView::kConnectButton, &CTarselView::OnConnectButton)
    ON_BN_CLICKED(CTarselView::kCloseButton, &CTarselView::OnCloseButton)
    ON_BN_CLICKED(CTarselView::kMinimizeButton, &CTarselView::OnMinimizeButton)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    // ---- parameter report (TarselViewTools.cpp) ----
    ON_BN_CLICKED(8803, &CTarselView::OnReportButton)
    // ---- popup menus, modeless windows and firmware update (TarselViewMenus.cpp) ----
    ON_BN_CLICKED(2065, &CTarselView::ShowMainMenu)
    ON_BN_CLICKED(3415, &CTarselView::ShowSoundEffectMenu)
    ON_COMMAND(32774, &CTarselView::OnLanguageCommand)
    ON_COMMAND(32777, &CTarselView::OnFirmwareUpdate)
    ON_COMMAND(32771, &CTarselView::OnSoundEffectLoad)
    ON_COMMAND(32826, &CTarselView::OnSoundEffectLoad)
    ON_COMMAND(32772, &CTarselView::OnSoundEffectSave)
    ON_COMMAND(32827, &CTarselView::OnSoundEffectSave)
    ON_COMMAND(32864, &CTarselView::OnSourceVolume)
    ON_COMMAND(32865, &CTarselView::OnSourceVolume)
    ON_COMMAND(32776, &CTarselView::OnAboutBox)
    ON_COMMAND(32868, &CTarselView::OnCustomAudioSource)
    ON_COMMAND(32869, &CTarselView::OnCustomAudioSource)
    ON_CONTROL_RANGE(BN_CLICKED, 1944, 1955, &CTarselView::OnPhaseButton)
    ON_CONTROL_RANGE(BN_CLICKED, 5690, 5701, &CTarselView::OnPhaseButton)
    ON_BN_CLICKED(3416, &CTarselView::OpenDelayWindow)
    ON_BN_CLICKED(3418, &CTarselView::OpenMixWindow)
    ON_BN_CLICKED(5714, &CTarselView::OpenFirWindow)
    ON_MESSAGE(WM_PHASE_WINDOW_CLOSED, &CTarselView::OnPhaseWindowClosed)
    ON_MESSAGE(WM_LIMITER_WINDOW_CLOSED, &CTarselView::OnMixWindowClosed)
    ON_MESSAGE(WM_DELAY_WINDOW_CLOSED, &CTarselView::OnDelayWindowClosed)
    ON_MESSAGE(WM_FIR_WINDOW_CLOSED, &CTarselView::OnFirWindowClosed)
    ON_MESSAGE(WM_DESTROY_CLOSED_WINDOWS, &CTarselView::OnDestroyClosedWindows)
    // ---- block editor windows (TarselViewBlocks.cpp) ----
    ON_MESSAGE(WM_DELAY_CHANGED, &CTarselView::OnDelayChanged)
    ON_MESSAGE(WM_NOISE_WINDOW_CLOSED, &CTarselView::OnNoiseWindowClosed)
    ON_COMMAND(32859, &CTarselView::OpenNoiseWindow)
    ON_COMMAND(32860, &CTarselView::OpenNoiseWindow)
    ON_BN_CLICKED(8802, &CTarselView::OnSystemButton)
    // Output EQ panel: bypass-all and EQ-mode triggers, graph drags (TarselViewOutput.cpp).
    ON_BN_CLICKED(2388, &CTarselView::OnBypassAllButton)
    ON_BN_CLICKED(2299, &CTarselView::OnBypassAllTrigger)
    ON_BN_CLICKED(2306, &CTarselView::OnEqModeTrigger)
    ON_MESSAGE(WM_EQ_GRAPH_CHANGED, &CTarselView::OnGraphChanged)
    // ---- preset files and preset windows (TarselViewPresets.cpp) ----
    ON_BN_CLICKED(8805, &CTarselView::OpenSourceWindow)
    ON_MESSAGE(WM_SOURCE_WINDOW_CLOSED, &CTarselView::OnSourceWindowClosed)
    ON_BN_CLICKED(8801, &CTarselView::OnProgramButton)
    // ---- data lock, factory reset and the small dialogs (TarselViewLock.cpp) ----
    ON_BN_CLICKED(3419, &CTarselView::LockOrResetDevice)
    ON_BN_CLICKED(8804, &CTarselView::OnHelpAndVersion)
    ON_BN_CLICKED(CTarselView::kWholeCarLinkButton, &CTarselView::OnWholeCarLink)
    ON_CONTROL_RANGE(BN_CLICKED, 5715, 5725, &CTarselView::OnChannelLinkChoice)
    // ---- channel editing (TarselViewChannels.cpp) ----
    ON_CONTROL_RANGE(BN_CLICKED, 6703, 6714, &CTarselView::OnChannelButton)
    ON_CONTROL_RANGE(BN_CLICKED, 2700, 2719, &CTarselView::OnPositionButton)
    ON_CONTROL_RANGE(BN_CLICKED, 2103, 2114, &CTarselView::OnCurveButton)
    ON_BN_CLICKED(2247, &CTarselView::OnPairLinkButton)
    ON_BN_CLICKED(2249, &CTarselView::OnLink56Button)
    ON_CONTROL_RANGE(BN_CLICKED, 6042, 6053, &CTarselView::OnSoundOnButton)
    ON_CONTROL_RANGE(BN_CLICKED, 5702, 5713, &CTarselView::OnMuteRowClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 8610, 8621, &CTarselView::OnGainEdit)
    ON_CONTROL_RANGE(BN_CLICKED, 8630, 8641, &CTarselView::OnGainSpin)
    ON_MESSAGE(WM_SLIDER_CHANGING, &CTarselView::OnSliderChanging)
    ON_MESSAGE(WM_SLIDER_CHANGED, &CTarselView::OnSliderChanged)
    ON_BN_CLICKED(2225, &CTarselView::OnMasterVolumeEdit)
    ON_BN_CLICKED(2226, &CTarselView::OnMasterVolumeEdit)
    ON_BN_CLICKED(2280, &CTarselView::OnMasterMuteButton)
    ON_CONTROL_RANGE(BN_CLICKED, 2285, 2287, &CTarselView::OnDelayUnitButton)
    ON_CONTROL_RANGE(BN_CLICKED, 2580, 2599, &CTarselView::OnPositionDelayEdit)
    ON_CONTROL_RANGE(BN_CLICKED, 2610, 2629, &CTarselView::OnPositionDelaySpin)
    ON_BN_CLICKED(5500, &CTarselView::OnHpfFrequency)
    ON_BN_CLICKED(5501, &CTarselView::OnHpfFrequency)
    ON_BN_CLICKED(5502, &CTarselView::OnLpfFrequency)
    ON_BN_CLICKED(5503, &CTarselView::OnLpfFrequency)
    ON_BN_CLICKED(2331, &CTarselView::OnEqResetButton)
    ON_MESSAGE(WM_DROPLIST_SELECT, &CTarselView::OnDropListSelect)
    ON_BN_CLICKED(9300, &CTarselView::OnNoiseLevel)
    ON_BN_CLICKED(9301, &CTarselView::OnNoiseLevel)
    ON_CONTROL_RANGE(BN_CLICKED, 3400, 3411, &CTarselView::OnRoleButton)
    ON_BN_CLICKED(3417, &CTarselView::OnSpeakerSetup)
    ON_COMMAND_RANGE(32793, 32819, &CTarselView::OnRoleCommand)
    ON_COMMAND_RANGE(32832, 32858, &CTarselView::OnRoleCommand)
    ON_COMMAND(32775, &CTarselView::OnSelectModel)
END_MESSAGE_MAP()

namespace {
HidBackend* viewBackend = nullptr;

constexpr UINT kBackgroundIds[4] = {285, 284, 962, 963};
constexpr int kOutputChannelCount = 12;
}  // namespace

void CTarselView::SetHidBackend(HidBackend* backend) { viewBackend = backend; }

CTarselView::CTarselView() : CFormView(IDD) {}

CTarselView::~CTarselView()
{
    // The worker ends before the channel and the model it uses go; the update engine before it.
    firmware_.reset();
    link_.reset();
    if (MainView == this) {
        MainView = nullptr;
        ReplyParser = nullptr;
        BusyPopup = nullptr;
        BusyProgress = nullptr;
    }
}

CTarselDoc* CTarselView::GetDocument() const { return static_cast<CTarselDoc*>(m_pDocument); }

CKTV_Data* CTarselView::BindModel()
{
    model_ = GetDocument() ? &GetDocument()->GetModel() : nullptr;
    return model_;
}

void CTarselView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    ViewClosing = FALSE;
    ResizeParentToFit(TRUE);
    // The first view is the program's main view while it lives; a second one (Ctrl+N, open)
    // leaves the process-wide pointers and the link with it.
    const bool mainView = MainView == nullptr;
    if (mainView) MainView = this;
    channel_.SetOwner(m_hWnd);
    for (int i = 0; i < 4; ++i) backgrounds_[i].LoadBitmap(kBackgroundIds[i]);
    BindModel();
    PresetDialogMode = 0;
    m_titleLabel.SetText(WindowTitle);
    std::error_code error;
    BaseFolder = std::filesystem::current_path(error).string();
    FirmwareFolderPattern = BaseFolder;
    m_graph.SetOwner(this);
    m_graph.SetData(model_);
    InitControls();
    ApplyLanguage();

    {
        CSingleLock lock(&ModelLock, TRUE);
        for (int i = 0; i < kOutputChannelCount; ++i)
            if (CKTV_OutData* out = model_->GetOutput(i)) out->LoadFromImage(DefaultOutputImages[i]);
    }
    modelLink_ = std::make_unique<CModelLink>(*model_);
    link_ = std::make_unique<CUsbLink>(channel_, *modelLink_, *this, settings_,
                                       viewBackend ? *viewBackend : SystemHidBackend());
    RefreshAllControls();
    if (mainView) deviceMonitor_.Start(m_hWnd);
    ApplyVariantLayout();
    if (mainView) ReplyParser = &channel_;
    m_msgBox.CreateHidden(this);
    LoadRegistrySettings();
    InitFirmwareUpdate();
    GetClientRect(&dragRect_);
    dragging_ = FALSE;
    if (mainView) BusyProgress = m_busyPopup ? &m_busyPopup->m_progress : nullptr;
    PostMessage(WM_AUTO_CONNECT, 0, 0);
}

LRESULT CTarselView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_AUTO_CONNECT && MainView && MainView != this && MainView->Link() &&
        MainView->Link()->IsHidOpen())
        return 0;  // the main view's link has the board
    // The update engine sees every message first and hands the link's own on to it.
    if (firmware_ ? firmware_->HandleMessage(message, wParam, lParam)
                  : link_ && link_->HandleMessage(message, wParam, lParam))
        return 0;
    return CFormView::WindowProc(message, wParam, lParam);
}

BOOL CTarselView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        // Enter and Escape never press a default or cancel button of the form.
        SetFocus();
        return FALSE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        HWND focus = ::GetFocus();
        const int id = focus ? ::GetDlgCtrlID(focus) : 0;
        if (id == kTabControl && ::IsWindow(m_outputPanel.m_hWnd)) {
            m_outputPanel.SetFocus();
            return FALSE;
        }
        if (id == kLastPositionDelay) {
            if (CWnd* tab = GetDlgItem(kTabControl)) tab->SetFocus();
            return FALSE;
        }
        if (id == kLastPanelBandControl) {
            if (CWnd* gain = GetDlgItem(kFirstGainEdit)) gain->SetFocus();
            return FALSE;
        }
    }
    if (pMsg->message == WM_LBUTTONDOWN) SetFocus();
    return CFormView::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- link

void CTarselView::StopExchange(BOOL forget)
{
    if (link_) link_->StopExchange(forget);
}

void CTarselView::RemoveDeviceInUseMarker()
{
    if (link_) link_->RemoveDeviceInUseMarker();
}

// The way back after a link failure or a finished firmware update, both of which leave the
// link closed, and the way to let the board go.
void CTarselView::OnConnectButton()
{
    if (link_) link_->OnConnectButton();
}

// ---------------------------------------------------------------- display

UINT CTarselView::BackgroundId() const
{
    const int chinese = LanguageFlag == 1 ? 0 : 1;
    return kBackgroundIds[(dataUnlocked_ ? 0 : 2) + chinese];
}

void CTarselView::OnPaint()
{
    CPaintDC dc(this);
    // The output panel and the graph's plot paint every pixel of their rectangles after the form:
    // its picture leaves them out rather than be copied there only to be covered.
    const auto leaveOut = [&](CWnd& child, CRect area) {
        if (!child.IsWindowVisible()) return;
        child.ClientToScreen(&area);
        // What shows of the child: within each window it lies in.
        for (CWnd* p = child.GetParent(); p && p != this; p = p->GetParent()) {
            CRect within;
            p->GetClientRect(&within);
            p->ClientToScreen(&within);
            area.IntersectRect(&area, &within);
        }
        ScreenToClient(&area);
        if (!area.IsRectEmpty()) dc.ExcludeClipRect(&area);
    };
    CRect area;
    if (::IsWindow(m_outputPanel.m_hWnd) && m_outputPanel.CoversClient()) {
        m_outputPanel.GetClientRect(&area);
        leaveOut(m_outputPanel, area);
    }
    if (::IsWindow(m_graph.m_hWnd) && m_graph.GetCoveredRect(&area)) leaveOut(m_graph, area);
    PaintDialogPicture(dc, backgrounds_[(dataUnlocked_ ? 0 : 2) + (LanguageFlag == 1 ? 0 : 1)]);
}

BOOL CTarselView::OnEraseBkgnd(CDC*) { return TRUE; }

// The view keeps a focus it is given (Enter and Escape put it here, so that an edit gives up its
// value); the form does not hand it on to a control.
void CTarselView::OnSetFocus(CWnd*) {}

HBRUSH CTarselView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_DLG) return DialogBrush;
    return CFormView::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CTarselView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

// ---------------------------------------------------------------- chrome

void CTarselView::OnLButtonDown(UINT, CPoint point)
{
    // The client area as it is now: at the initial update the child frame is not maximised yet,
    // so the rectangle taken then covers only a strip of the form.
    GetClientRect(&dragRect_);
    if (dragRect_.PtInRect(point)) {
        SetCapture();
        // The origin is kept relative to the main frame's corner, so that the frame follows the
        // mouse without first jumping by the view's offset in it.
        dragOrigin_ = point;
        ClientToScreen(&dragOrigin_);
        if (CWnd* main = AfxGetMainWnd()) {
            CRect frame;
            main->GetWindowRect(&frame);
            dragOrigin_.x -= frame.left;
            dragOrigin_.y -= frame.top;
        }
        dragging_ = TRUE;
    }
    Default();
}

void CTarselView::OnMouseMove(UINT, CPoint point)
{
    if (dragging_) {
        ClientToScreen(&point);
        if (CWnd* main = AfxGetMainWnd())
            main->SetWindowPos(nullptr, point.x - dragOrigin_.x, point.y - dragOrigin_.y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER);
    }
    Default();
}

void CTarselView::OnLButtonUp(UINT, CPoint)
{
    dragging_ = FALSE;
    ReleaseCapture();
    Default();
}

void CTarselView::OnMinimizeButton()
{
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void CTarselView::StopLinkAndMarker()
{
    StopExchange(0);
    RemoveDeviceInUseMarker();
}

void CTarselView::OnCloseButton()
{
    StopLinkAndMarker();
    ViewClosing = TRUE;
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CTarselView::OnDestroy()
{
    if (!ViewClosing) StopLinkAndMarker();
    deviceMonitor_.Stop();
    CFormView::OnDestroy();
}

void CTarselView::OnSettingChange(UINT uFlags, LPCTSTR)
{
    Default();
    if (uFlags == 0 || uFlags == SPI_SETWORKAREA) {
        ApplyVariantLayout();
        if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
    }
}

// ---------------------------------------------------------------- layout and settings

void CTarselView::ApplyVariantLayout()
{
    if (CWnd* main = AfxGetMainWnd()) main->SetWindowText(WindowTitle);
    static const char* const patterns[6] = {"*.dsps", "*.dsps", "*.dspa", "*.dspa", "*.dspc", "*.dspc"};
    for (int i = 0; i < 6; ++i) DefaultPaths[i] = BaseFolder + "/DataFile/" + patterns[i];
    ApplyVariant1Defaults();
    SelectChannel(currentChannel_);
}

// The two band kinds are stamped, but the change poller sends output channels only: this program
// never sends the input blocks, so the kinds stay in the model and the files it saves.
void CTarselView::ApplyVariant1Defaults()
{
    if (!model_) return;
    CSingleLock lock(&ModelLock, TRUE);
    if (CMusic_InData* music = model_->GetMusicInput(0)) {
        if (CFilter* band = music->GetBand(6)) band->SetKind(0);
        if (CFilter* band = music->GetBand(8)) band->SetKind(2);
    }
    for (int i = 0; i < 6; ++i) {
        if (CKTV_OutData* out = model_->GetOutput(i)) {
            out->GetHpf()->SetSlopeMode(0);
            out->GetLpf()->SetSlopeMode(0);
        }
    }
}

int CTarselView::LoadRegistrySettings()
{
    if (!settings_.HasValue(kRegistryKey, "Name") && !settings_.HasValue(kRegistryKey, "Path")) {
        settings_.WriteString(kRegistryKey, "Name", UpgradeFilePath);
        settings_.WriteString(kRegistryKey, "Path", FirmwareFolderPattern);
        return 1;
    }
    if (settings_.HasValue(kRegistryKey, "Name")) UpgradeFilePath = settings_.GetString(kRegistryKey, "Name");
    if (settings_.HasValue(kRegistryKey, "Path")) FirmwareFolderPattern = settings_.GetString(kRegistryKey, "Path");
    return 1;
}

int CTarselView::SaveRegistrySettings()
{
    settings_.WriteString(kRegistryKey, "Name", UpgradeFilePath);
    settings_.WriteString(kRegistryKey, "Path", FirmwareFolderPattern);
    return 1;
}
