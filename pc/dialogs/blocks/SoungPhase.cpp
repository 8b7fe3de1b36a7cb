/*
 * Runs the modeless phase window of one output channel. OnInitDialog loads polarity and the filter
 * record from the channel's output into the controls and the cached members. After that, a change
 * in a slider, spin or list updates its partner control and is passed on: type, Q and frequency go
 * to the output as one record through ApplyPhaseFilter, while polarity and angle go through the
 * main view. The view, model, channel and angle have to be set before the window is created,
 * because OnInitDialog reads the last three and the handlers use the view.
 */
#include "SoungPhase.h"

#include "ControlMessages.h"
#include "DialogPicture.h"
#include "TarselView.h"
#include "ViewMessages.h"

#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "ParameterImage.h"

#include "afx/DDX.h"

#include <algorithm>

namespace {

constexpr int kMinFreq = 20;
constexpr int kMaxFreq = 20000;
constexpr int kMinQ = 1;
// Q is an index that has to fit the single byte of the filter record, which 200 does.
constexpr int kMaxQ = 200;
constexpr int kMaxAngle = 360;
const char* const kTypeTexts[3] = {"0FF", "1st Order", "2nd Order"};

}  // namespace

BEGIN_MESSAGE_MAP(CSoungPhase, CDialog)
    ON_BN_CLICKED(CSoungPhase::kPolarityId, &CSoungPhase::OnPolarity)
    ON_CONTROL(0, CSoungPhase::kFreqEditId, &CSoungPhase::OnFrequencyCommand)
    ON_CONTROL(0, CSoungPhase::kFreqSpinId, &CSoungPhase::OnFrequencyCommand)
    ON_CONTROL(0, CSoungPhase::kQEditId, &CSoungPhase::OnQCommand)
    ON_CONTROL(0, CSoungPhase::kQSpinId, &CSoungPhase::OnQCommand)
    ON_CONTROL(0, CSoungPhase::kAngleEditId, &CSoungPhase::OnAngleCommand)
    ON_CONTROL(0, CSoungPhase::kAngleSpinId, &CSoungPhase::OnAngleCommand)
    ON_MESSAGE(WM_SLIDER_CHANGING, &CSoungPhase::OnSliderMessage)
    ON_MESSAGE(WM_SLIDER_CHANGED, &CSoungPhase::OnSliderMessage)
    ON_MESSAGE(WM_DROPLIST_SELECT, &CSoungPhase::OnDropListSelect)
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSoungPhase::CSoungPhase() : CDialog(IDD, nullptr)
{
    // Loaded here and not in OnInitDialog, so that GetWindowWidth and GetWindowHeight already
    // answer before the window exists.
    LoadDialogPictures(m_backgroundChinese, kBackgroundChinese, m_backgroundEnglish, kBackgroundEnglish, m_width,
                       m_height);
}

CSoungPhase::~CSoungPhase() = default;

// Looked up afresh at each use; null without a model, which callers have to check.
CKTV_OutData* CSoungPhase::Output() const { return m_model ? m_model->GetOutput(m_channel) : nullptr; }

void CSoungPhase::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPolarityId, m_polarity);
    DDX_Control(pDX, kPictureId, m_picture);
    DDX_Control(pDX, kTypeId, m_type);
    DDX_Control(pDX, kAngleSliderId, m_angleSlider);
    DDX_Control(pDX, kFreqSliderId, m_freqSlider);
    DDX_Control(pDX, kAngleEditId, m_angleEdit);
    DDX_Control(pDX, kAngleSpinId, m_angleSpin);
    DDX_Control(pDX, kQEditId, m_qEdit);
    DDX_Control(pDX, kQSpinId, m_qSpin);
    DDX_Control(pDX, kFreqEditId, m_freqEdit);
    DDX_Control(pDX, kFreqSpinId, m_freqSpin);
}

BOOL CSoungPhase::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the control members to their windows; the
    // setup below needs them attached.
    CDialog::OnInitDialog();
    m_polarity.SetBitmaps(878, 877, 877, 879, 879, 879);
    m_picture.SetBitmaps(880, 880, 880, 881, 881, 881);
    SizeToPicture(m_picture, 880);
    m_type.SetBitmaps(240, 241);
    m_type.CreateDropList(this, kTypeListTag);
    m_type.ResetContent();
    for (const char* text : kTypeTexts) m_type.AddString(text);
    m_type.SetHoverFocus(TRUE);
    const struct {
        CBitmapSlider* slider;
        int min, max;
    } sliders[] = {{&m_freqSlider, kMinFreq, kMaxFreq}, {&m_angleSlider, 0, kMaxAngle}};
    for (const auto& s : sliders) {
        s.slider->SetVertical(FALSE);
        s.slider->SetDirectValue(TRUE);
        s.slider->SetBitmapChannel(882, 882);
        s.slider->SetBitmapThumb(883, 883, TRUE, 0xFF000000, 0, 0);
        s.slider->SetRange(s.min, s.max);
        s.slider->SetMargin(26, 42, 43, 50);
    }
    m_freqEdit.SetFormat(kNumHertzUnit, "");
    m_freqEdit.SetLimitText(6);
    m_freqSpin.SetBuddy(&m_freqEdit);
    m_freqSpin.SetRange32(kMinFreq, kMaxFreq);
    m_qEdit.SetFormat(kNumQ, "");
    m_qEdit.SetLimitText(6);
    m_qSpin.SetBuddy(&m_qEdit);
    m_qSpin.SetRange32(kMinQ, kMaxQ);
    m_angleEdit.IntegerDisplay = TRUE;
    m_angleEdit.SetStep(1);
    m_angleEdit.SetOffset(0);
    m_angleEdit.SetFormat(kNumDbu, "");
    m_angleEdit.SetLimitText(6);
    m_angleSpin.SetBuddy(&m_angleEdit);
    m_angleSpin.SetRange32(0, kMaxAngle);

    CKTV_OutData* out = Output();
    // Without an output the window opens with the member defaults: normal polarity, filter type 0,
    // 20 Hz.
    m_inverted = out && out->GetPolarity() ? TRUE : FALSE;
    m_polarity.SetCheck(m_inverted);
    m_picture.SetCheck(m_inverted);
    m_angleSlider.SetPos(m_phase);
    m_angleSpin.SetPos(std::min<int>(m_phase, kMaxAngle));
    if (out) {
        const BYTE* mix = out->GetMixLevels();
        // A type byte above 2 is taken as 2, so that SetCurSel below finds an entry in the
        // three-line list.
        m_filterType = std::min<BYTE>(mix[kMixPhaseFilterType], 2);
        m_q = mix[kMixPhaseFilterBandwidth];
        // Low byte first: the bytes 0xE8, 0x03 give 1000 Hz. ApplyPhaseFilter writes them back in
        // the same order.
        m_freq = static_cast<WORD>(mix[kMixPhaseFilterFreq] | mix[kMixPhaseFilterFreq + 1] << 8);
    }
    // A record from the device may hold values beyond what the fields show; it is sent unchanged
    // until the user changes it.
    m_freqSlider.SetValue(m_freq);
    // The clamp affects the spin position alone: a stored frequency of 0 is put at 20.
    m_freqSpin.SetPos(std::clamp<int>(m_freq, kMinFreq, kMaxFreq));
    m_type.SetCurSel(m_filterType);
    ShowQForType();
    m_qSpin.SetPos(std::clamp<int>(m_q, kMinQ, kMaxQ));
    return TRUE;
}

// Reads m_filterType and not the list, so it has to run after the member has been set.
void CSoungPhase::ShowQForType() { m_qEdit.ShowWindow(m_filterType == 2 ? SW_SHOW : SW_HIDE); }

// Builds the whole record from the three cached members, so changing one of them sends the other
// two along as last known. The remaining bytes of the array stay zero. Without an output nothing
// is sent, but the members keep the change.
void CSoungPhase::ApplyPhaseFilter()
{
    CKTV_OutData* out = Output();
    if (!out) return;
    BYTE record[kMixArrayBytes] = {};
    record[kMixPhaseFilterType] = m_filterType;
    record[kMixPhaseFilterBandwidth] = m_q;
    record[kMixPhaseFilterFreq] = static_cast<BYTE>(m_freq & 0xFF);
    record[kMixPhaseFilterFreq + 1] = static_cast<BYTE>(m_freq >> 8);
    out->SetPhaseFilter(record);
}

void CSoungPhase::OnFrequencyCommand()
{
    // The edit and its spin both notify here, and the spin is read in either case. Its upper limit
    // of 20000 fits the WORD below.
    const int hz = m_freqSpin.GetPos();
    m_freqSlider.SetValue(hz);
    m_freq = static_cast<WORD>(hz);
    ApplyPhaseFilter();
}

void CSoungPhase::OnQCommand()
{
    m_q = static_cast<BYTE>(m_qSpin.GetPos());
    ApplyPhaseFilter();
}

void CSoungPhase::OnAngleCommand()
{
    // The angle is set on the slider and read back, so the view receives the value the slider
    // holds.
    m_angleSlider.SetPos(m_angleSpin.GetPos());
    if (m_view) m_view->SetChannelPhaseValue(m_channel, m_angleSlider.GetValue());
}

// Messages sent while dragging and at its end both arrive here, so a drag takes effect as it
// moves. wParam is the slider's control id.
LRESULT CSoungPhase::OnSliderMessage(WPARAM wParam, LPARAM)
{
    if (wParam == kFreqSliderId) {
        const int hz = m_freqSlider.GetValue();
        m_freqSpin.SetPos(hz);
        m_freq = static_cast<WORD>(hz);
        ApplyPhaseFilter();
    } else if (wParam == kAngleSliderId) {
        const int angle = m_angleSlider.GetValue();
        m_angleSpin.SetPos(angle);
        if (m_view) m_view->SetChannelPhaseValue(m_channel, angle);
    }
    return 1;
}

LRESULT CSoungPhase::OnDropListSelect(WPARAM wParam, LPARAM lParam)
{
    // The range is checked before the cast to BYTE, which would turn -1 into 255.
    if (static_cast<int>(wParam) != kTypeListTag || lParam < 0 || lParam > 2) return 0;
    m_filterType = static_cast<BYTE>(lParam);
    ApplyPhaseFilter();
    ShowQForType();
    return 0;
}

// The view is asked to toggle and is not given a state, so m_inverted has to agree with the output
// beforehand; OnInitDialog reads it for that reason.
void CSoungPhase::OnPolarity()
{
    m_inverted = !m_inverted;
    m_polarity.SetCheck(m_inverted);
    m_picture.SetCheck(m_inverted);
    if (m_view) m_view->ToggleChannelPolarity(m_channel);
}

// The close box: the view is told and destroys the window once this handler has returned.
void CSoungPhase::OnClose()
{
    if (m_view && ::IsWindow(m_view->m_hWnd)) m_view->PostMessage(WM_PHASE_WINDOW_CLOSED, 0, 0);
}

BOOL CSoungPhase::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape are swallowed before the dialog or a control can act on them.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CSoungPhase::OnPaint()
{
    CPaintDC dc(this);
    CString title;
    GetWindowText(title);
    // Compared first, because setting the caption at each paint would redraw it needlessly.
    if (title != m_title) SetWindowText(m_title);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}

// Reports the background as erased, which avoids a flash before OnPaint draws the picture.
BOOL CSoungPhase::OnEraseBkgnd(CDC*) { return TRUE; }
