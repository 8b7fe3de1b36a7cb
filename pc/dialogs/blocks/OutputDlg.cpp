/*
 * Edits the equaliser bands, crossovers, limiter and gain of one output channel. InitControls must
 * run once the window exists, then LoadCurrentChannel points current_ at the output numbered
 * CurrentChannel and fills the controls. An edit handler reads its spin or list, writes to
 * current_, in most cases copies the value to the outputs of the same link group, and asks the
 * view to redraw the graph. Changes made on the graph come back through OnGraphBandChanged. The
 * writes use current_ but the link tests use CurrentChannel, so LoadCurrentChannel has to follow
 * each change of that number.
 */
#include "OutputDlg.h"

#include "AppGlobals.h"
#include "ControlMessages.h"
#include "DialogPicture.h"
#include "TarselView.h"
#include "ViewMessages.h"

#include "afx/DDX.h"
#include "dialogs/MessageBox.h"

#include "Filter.h"
#include "KTVCommand.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "ParameterImage.h"

#include <algorithm>
#include <mutex>

namespace {

// LanguageFlag 1 means Chinese; every other value falls to English, here and in the rest of the
// panel.
const char* Text(const char* chinese, const char* english) { return LanguageFlag == 1 ? chinese : english; }

// The class library's question in the current language: Chinese asks Yes/No, English OK/Cancel.
bool ConfirmYesNoOrOkCancel(const char* chinese, const char* english)
{
    // The two button sets return different codes, so each branch compares with its own: IDYES for
    // Yes/No, IDOK for OK/Cancel.
    if (LanguageFlag == 1) return AfxMessageBox(chinese, MB_YESNO) == IDYES;
    return AfxMessageBox(english, MB_OKCANCEL) == IDOK;
}

bool ConfirmOkCancel(const char* chinese, const char* english)
{
    return AfxMessageBox(Text(chinese, english), MB_OKCANCEL) == IDOK;
}

// Output numbers count from 0, so index 5 is the sixth output and index 10 the eleventh, the last
// one CopyCrossover writes to.
constexpr int kSixthOutput = 5;
constexpr int kLastCrossoverTarget = 10;
// What Redraw is told besides a plain band index: the high-pass handlers pass 31 and the low-pass
// handlers 32. The handlers that touch several bands or the channel gain pass -1, and so does a
// band already changed on the graph.
constexpr int kRedrawNone = -1;
constexpr int kRedrawHpf = 31;
constexpr int kRedrawLpf = 32;
constexpr int kMaxBandwidthCode = kQTableSize - 1;
// The codes count steps from the bottom of each range; InitControls gives the fields the step and
// offset that turn them into shown values.
constexpr int kMaxGainCode = 400;
constexpr int kMaxThresholdCode = 360;
constexpr int kMaxAttackCode = 106;
constexpr int kMaxChannelGainCode = 120;
constexpr int kLabelFontHeight = 15;
constexpr DWORD kLabelNotBold = 1;
constexpr UINT kBackgroundChinese = 287;
constexpr UINT kBackgroundEnglish = 286;

// The position in these lists is the code the filters store, since the handlers pass the selected
// index to SetFamily, SetSlope and SetLimitRelease as it is. Slope 3 is 24 dB per octave;
// reordering the texts would change what a stored code means.
const char* const kTemplateFamilies[3] = {"Link_Ril", "Bessel", "BTWorth"};
const char* const kSlopes[8] = {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct",
                                "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct"};
const char* const kReleases[6] = {"Atk × 2", "Atk × 4", "Atk × 6", "Atk × 8", "Atk × 16", "Atk × 32"};

// Refills a list and keeps the selection by position, not by text, so a list in another language
// still shows the same code. ResetContent drops the selection, which is why it is read first; a
// list with nothing selected stays that way.
void Fill(CComboBox& list, const char* const* texts, int count)
{
    const int selected = list.GetCurSel();
    list.ResetContent();
    for (int i = 0; i < count; ++i) list.AddString(texts[i]);
    if (selected >= 0) list.SetCurSel(selected);
}

}  // namespace

// A field and its spin share one handler, which takes the value from the spin whichever of the two
// reported. The slider's moving and finished messages share one too, so a gain is applied during
// the drag as well as at its end.
BEGIN_MESSAGE_MAP(COutputDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_COMMAND_RANGE(COutputDlg::kFreqEdit, COutputDlg::kFreqEdit + COutputDlg::kBands - 1, &COutputDlg::OnFreqChanged)
    ON_COMMAND_RANGE(COutputDlg::kFreqSpin, COutputDlg::kFreqSpin + COutputDlg::kBands - 1, &COutputDlg::OnFreqChanged)
    ON_COMMAND_RANGE(COutputDlg::kQEdit, COutputDlg::kQEdit + COutputDlg::kBands - 1, &COutputDlg::OnQChanged)
    ON_COMMAND_RANGE(COutputDlg::kQSpin, COutputDlg::kQSpin + COutputDlg::kBands - 1, &COutputDlg::OnQChanged)
    ON_COMMAND_RANGE(COutputDlg::kGainEdit, COutputDlg::kGainEdit + COutputDlg::kBands - 1, &COutputDlg::OnGainChanged)
    ON_COMMAND_RANGE(COutputDlg::kGainSpin, COutputDlg::kGainSpin + COutputDlg::kBands - 1, &COutputDlg::OnGainChanged)
    ON_COMMAND_RANGE(COutputDlg::kBypassButton, COutputDlg::kBypassButton + COutputDlg::kBands - 1,
                     &COutputDlg::OnBypassButton)
    ON_MESSAGE(WM_SLIDER_CHANGING, &COutputDlg::OnSliderMoved)
    ON_MESSAGE(WM_SLIDER_CHANGED, &COutputDlg::OnSliderMoved)
    ON_BN_CLICKED(COutputDlg::kBypassAllCheck, &COutputDlg::OnBypassAllClicked)
    ON_BN_CLICKED(COutputDlg::kBypassAllButton, &COutputDlg::OnBypassAllClicked)
    ON_MESSAGE(WM_SKIN_BUTTON_TIMER, &COutputDlg::OnBypassAllMessage)
    ON_BN_CLICKED(COutputDlg::kEqModeButton, &COutputDlg::OnEqModeClicked)
    ON_MESSAGE(WM_BUTTON_REPEAT, &COutputDlg::OnEqModeMessage)
    ON_BN_CLICKED(COutputDlg::kResetButton, &COutputDlg::OnResetClicked)
    ON_CBN_SELCHANGE(COutputDlg::kHpfFamily, &COutputDlg::OnHpfFamily)
    ON_CBN_SELCHANGE(COutputDlg::kHpfSlope, &COutputDlg::OnHpfSlope)
    ON_CBN_SELCHANGE(COutputDlg::kLpfFamily, &COutputDlg::OnLpfFamily)
    ON_CBN_SELCHANGE(COutputDlg::kLpfSlope, &COutputDlg::OnLpfSlope)
    ON_CBN_SELCHANGE(COutputDlg::kReleaseList, &COutputDlg::OnRelease)
    ON_COMMAND(COutputDlg::kHpfEdit, &COutputDlg::OnHpfFreq)
    ON_COMMAND(COutputDlg::kHpfSpin, &COutputDlg::OnHpfFreq)
    ON_COMMAND(COutputDlg::kLpfEdit, &COutputDlg::OnLpfFreq)
    ON_COMMAND(COutputDlg::kLpfSpin, &COutputDlg::OnLpfFreq)
    ON_COMMAND(COutputDlg::kThresholdEdit, &COutputDlg::OnThreshold)
    ON_COMMAND(COutputDlg::kThresholdSpin, &COutputDlg::OnThreshold)
    ON_COMMAND(COutputDlg::kAttackEdit, &COutputDlg::OnAttack)
    ON_COMMAND(COutputDlg::kAttackSpin, &COutputDlg::OnAttack)
    ON_COMMAND(COutputDlg::kChannelGainEdit, &COutputDlg::OnChannelGain)
    ON_COMMAND(COutputDlg::kChannelGainSpin, &COutputDlg::OnChannelGain)
END_MESSAGE_MAP()

COutputDlg::COutputDlg() : CDialog(IDD, nullptr) {}

COutputDlg::~COutputDlg() = default;

// Keeps the two pointers and loads nothing, so LoadCurrentChannel must follow before the controls
// show the model. The panel does not delete either object.
void COutputDlg::SetView(CTarselView* view, CKTV_Data* model)
{
    view_ = view;
    model_ = model;
}

// Ties each control to its member; CDialog::OnInitDialog calls this, so the members can be used as
// windows only after that. The controls of band i have the id base + i, and the handlers rely on
// it to get back from an id to a band.
void COutputDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kBands; ++i) {
        DDX_Control(pDX, kBandLabel + i, m_bandLabels[i]);
        DDX_Control(pDX, kFreqEdit + i, m_freqEdits[i]);
        DDX_Control(pDX, kFreqSpin + i, m_freqSpins[i]);
        DDX_Control(pDX, kQEdit + i, m_qEdits[i]);
        DDX_Control(pDX, kQSpin + i, m_qSpins[i]);
        DDX_Control(pDX, kGainEdit + i, m_gainEdits[i]);
        DDX_Control(pDX, kGainSpin + i, m_gainSpins[i]);
        DDX_Control(pDX, kGainSlider + i, m_gainSliders[i]);
        DDX_Control(pDX, kBypassButton + i, m_bypassButtons[i]);
    }
    DDX_Control(pDX, kBypassAllCheck, m_bypassAllCheck);
    DDX_Control(pDX, kBypassAllButton, m_bypassAllButton);
    DDX_Control(pDX, kEqModeButton, m_eqModeButton);
    DDX_Control(pDX, kResetButton, m_resetButton);
    DDX_Control(pDX, kHpfFamily, m_hpfFamily);
    DDX_Control(pDX, kHpfSlope, m_hpfSlope);
    DDX_Control(pDX, kLpfFamily, m_lpfFamily);
    DDX_Control(pDX, kLpfSlope, m_lpfSlope);
    DDX_Control(pDX, kReleaseList, m_releaseList);
    DDX_Control(pDX, kHpfEdit, m_hpfEdit);
    DDX_Control(pDX, kHpfSpin, m_hpfSpin);
    DDX_Control(pDX, kLpfEdit, m_lpfEdit);
    DDX_Control(pDX, kLpfSpin, m_lpfSpin);
    DDX_Control(pDX, kThresholdEdit, m_thresholdEdit);
    DDX_Control(pDX, kThresholdSpin, m_thresholdSpin);
    DDX_Control(pDX, kAttackEdit, m_attackEdit);
    DDX_Control(pDX, kAttackSpin, m_attackSpin);
    DDX_Control(pDX, kChannelGainEdit, m_channelGainEdit);
    DDX_Control(pDX, kChannelGainSpin, m_channelGainSpin);
}

// Loads the pictures and clears the highlight only. Ranges, lists and button pictures wait for
// InitControls, which is a separate call.
BOOL COutputDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    backgroundChinese_.LoadBitmap(kBackgroundChinese);
    backgroundEnglish_.LoadBitmap(kBackgroundEnglish);
    highlightedLabel_ = nullptr;
    highlightedEdit_ = nullptr;
    return TRUE;
}

BOOL COutputDlg::ShowPanel(int nCmdShow) { return ShowWindow(nCmdShow); }

// ---------------------------------------------------------------- set-up

void COutputDlg::InitControls()
{
    for (int i = 0; i < kBands; ++i) {
        m_freqSpins[i].SetBuddy(&m_freqEdits[i]);
        m_freqEdits[i].SetFormat(kNumHertz, "");
        m_freqSpins[i].SetRange32(kMinFilterHz, kMaxFilterHz);

        m_qSpins[i].SetBuddy(&m_qEdits[i]);
        m_qEdits[i].SetFormat(kNumQ, "");
        // The spin holds an index into the Q table, not the Q itself, so its top is the last index
        // of that table.
        m_qSpins[i].SetRange32(0, kMaxBandwidthCode);

        m_gainSpins[i].SetBuddy(&m_gainEdits[i]);
        // Shown value is code x 0.1 - 20: code 0 is -20.0, 200 is 0.0 and the top code 400 is
        // +20.0.
        m_gainEdits[i].SetStep(0.1);
        m_gainEdits[i].SetOffset(20);
        m_gainEdits[i].SetFormat(kNumBandGain, "");
        m_gainSpins[i].SetRange32(0, kMaxGainCode);

        CBitmapSlider& slider = m_gainSliders[i];
        slider.SetBitmapChannel(420, 217, FALSE);
        slider.SetBitmapThumb(218, 219, TRUE, 0xFF000000, 0, 0);
        slider.SetRange(0, kMaxGainCode);
        slider.SetMargin(6, 5, 1, 1);
        m_gainEdits[i].SetBuddySlider(&slider);

        m_bandLabels[i].SetFont("", kLabelFontHeight, kLabelColour, kLabelNotBold);
        m_bypassButtons[i].SetBitmaps(8832, 8833, 8833, 8830, 8831, 8831);
    }

    // These family names only stand in until SetLanguageTexts, called at the end, puts in those of
    // the current language.
    Fill(m_hpfFamily, kTemplateFamilies, 3);
    Fill(m_lpfFamily, kTemplateFamilies, 3);
    Fill(m_hpfSlope, kSlopes, 8);
    Fill(m_lpfSlope, kSlopes, 8);
    Fill(m_releaseList, kReleases, 6);

    m_hpfSpin.SetBuddy(&m_hpfEdit);
    m_hpfEdit.SetFormat(kNumHertzUnit, "");
    m_hpfSpin.SetRange32(kMinFilterHz, kMaxFilterHz);
    m_lpfSpin.SetBuddy(&m_lpfEdit);
    m_lpfEdit.SetFormat(kNumHertzUnit, "");
    m_lpfSpin.SetRange32(kMinFilterHz, kMaxFilterHz);

    m_thresholdSpin.SetBuddy(&m_thresholdEdit);
    // The same scheme as the band gain: code 0 is -30.0 and the top code 360 is +6.0.
    m_thresholdEdit.SetStep(0.1);
    m_thresholdEdit.SetOffset(30);
    m_thresholdEdit.SetFormat(kNumDbu, "");
    m_thresholdSpin.SetRange32(0, kMaxThresholdCode);
    m_attackSpin.SetBuddy(&m_attackEdit);
    m_attackEdit.SetFormat(kNumAttack, "");
    m_attackSpin.SetRange32(0, kMaxAttackCode);
    m_channelGainSpin.SetBuddy(&m_channelGainEdit);
    // Half steps below zero: code 0 is -60.0, 100 is -10.0 and the top code 120 is 0.0.
    m_channelGainEdit.SetStep(0.5);
    m_channelGainEdit.SetOffset(60);
    m_channelGainEdit.SetFormat(kNumDb, "");
    m_channelGainEdit.SetLimitText(6);
    m_channelGainSpin.SetRange32(0, kMaxChannelGainCode);

    // Lets LoadCurrentChannel through, which until now returns at once because the spins had no
    // ranges to take its values.
    initialised_ = TRUE;
    SetLanguageTexts();
}

// Can be called again after a language change: it swaps the button pictures and family names and
// asks for a repaint, in which OnPaint picks the background of the new language. Before the window
// exists it does nothing.
void COutputDlg::SetLanguageTexts()
{
    if (!::IsWindow(m_hWnd)) return;
    const bool chinese = LanguageFlag == 1;
    if (chinese) {
        m_resetButton.SetBitmaps(3302, 3303, 3303, 3302, 3303, 3303);
        m_eqModeButton.SetBitmaps(3318, 3319, 3319, 3316, 3317, 3317);
        m_bypassAllButton.SetBitmaps(8812, 8813, 8813, 8810, 8811, 8811);
    } else {
        m_resetButton.SetBitmaps(3300, 3301, 3301, 3300, 3301, 3301);
        m_eqModeButton.SetBitmaps(3312, 3313, 3313, 3310, 3311, 3311);
        m_bypassAllButton.SetBitmaps(8822, 8823, 8823, 8820, 8821, 8821);
    }
    FillFamilyLists();
    Invalidate(FALSE);
}

// Both languages list the families in the same order, so the selected index keeps its meaning when
// the texts change.
void COutputDlg::FillFamilyLists()
{
    static const char* const chinese[3] = {"宁克", "贝塞尔", "巴特沃斯"};
    static const char* const english[3] = {"Link_Ril", "Bessel", "Butter_W"};
    const char* const* texts = LanguageFlag == 1 ? chinese : english;
    Fill(m_hpfFamily, texts, 3);
    Fill(m_lpfFamily, texts, 3);
}

// ---------------------------------------------------------------- loading

void COutputDlg::LoadCurrentChannel()
{
    // Called too early, this leaves the controls and current_ as they were. If the model has no
    // such output, current_ becomes null and the edit handlers then do nothing.
    if (!model_ || !initialised_) return;
    current_ = model_->GetOutput(CurrentChannel);
    if (!current_) return;

    RefreshBypassAll();
    eqMode_ = current_->GetGeqMode();
    m_eqModeButton.SetCheck(eqMode_ == 1);
    if (view_) view_->SetEqModeCheck(eqMode_ == 1);
    // In graphic mode, code 1, the frequency and Q fields are locked and only the gains can be
    // edited; SetBandEditsEnabled leaves the gain fields alone for that reason.
    SetBandEditsEnabled(eqMode_ != 1);

    for (int i = 0; i < kBands; ++i) {
        CFilter* band = current_->GetBand(i);
        if (!band) continue;
        m_freqSpins[i].SetPos(band->GetFreq());
        m_qSpins[i].SetPos(band->GetBandwidthIndex());
        m_gainSpins[i].SetPos(band->GetGainCode());
        m_gainSliders[i].SetValue(band->GetGainCode());
        band->SetLinkedSlider(&m_gainSliders[i]);
        // Must come after the gain is set: for a bypassed band it replaces the gain just shown
        // with the flat one, while the filter keeps the real gain.
        ApplyBypassLook(i, band->IsBypassed());
    }
    LoadCrossoverAndLimiter();
    OnLayoutChanged(1);
    // The highlight marks the last edit, and that was made in the channel shown before.
    ClearHighlights();
}

// The controls hold the current channel's values, so an entry there never carries another
// channel's stale crossover or limiter into this one.
void COutputDlg::LoadCrossoverAndLimiter()
{
    // Needs current_ to be set; LoadCurrentChannel has checked it.
    CFilter* hpf = current_->GetHpf();
    CFilter* lpf = current_->GetLpf();
    hpfFamily_ = hpf->GetFamily();
    hpfSlope_ = hpf->GetSlope();
    lpfFamily_ = lpf->GetFamily();
    lpfSlope_ = lpf->GetSlope();
    // Selecting an entry from code sends no selection message, so loading the lists does not run
    // OnHpfFamily and its like and writes nothing back to the filters.
    m_hpfFamily.SetCurSel(hpfFamily_);
    m_lpfFamily.SetCurSel(lpfFamily_);
    // The off code has no entry in the panel's slope lists: nothing is selected then.
    m_hpfSlope.SetCurSel(hpfSlope_ < 8 ? hpfSlope_ : -1);
    m_lpfSlope.SetCurSel(lpfSlope_ < 8 ? lpfSlope_ : -1);
    m_hpfSpin.SetPos(hpf->GetFreq());
    m_lpfSpin.SetPos(lpf->GetFreq());
    // A gain code read from the device, or limiter codes from a file, may lie beyond the spins'
    // ranges, which would report an error.
    m_thresholdSpin.SetPos(std::clamp(current_->GetLimitThreshold(), 0, kMaxThresholdCode));
    m_attackSpin.SetPos(std::clamp(current_->GetLimitAttack(), 0, kMaxAttackCode));
    m_releaseList.SetCurSel(current_->GetLimitRelease());
    // A stored code of 130, for example, is shown as 120, the top of the range.
    m_channelGainSpin.SetPos(std::clamp(current_->GetGain(), 0, kMaxChannelGainCode));
}

void COutputDlg::SetBandEditsEnabled(BOOL enabled)
{
    for (int i = 0; i < kBands; ++i) {
        m_freqEdits[i].EnableWindow(enabled);
        m_qEdits[i].EnableWindow(enabled);
    }
}

// ---------------------------------------------------------------- painting

void COutputDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? backgroundChinese_ : backgroundEnglish_);
}

// Reports the background as erased without painting it; OnPaint draws the picture over it, and
// erasing first would flicker.
BOOL COutputDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// Has to pick the picture by the same language test as OnPaint, or the answer would be about a
// picture that is not on screen.
BOOL COutputDlg::CoversClient() { return PictureCoversClient(*this, LanguageFlag == 1 ? backgroundChinese_ : backgroundEnglish_); }

// ---------------------------------------------------------------- band columns

template <class Fn>
void COutputDlg::ForEachLinked(Fn fn) const
{
    // Runs fn on the outputs that share the current channel's link group id, leaving out the
    // current channel, which the caller has already changed. If outputs 0, 1 and 3 share an id and
    // 0 is current, fn gets 1 and 3.
    if (!model_) return;
    const int me = CurrentChannel;
    for (int j = 0; j < kOutputChannels; ++j) {
        if (j == me || LinkGroupIds[j] != LinkGroupIds[me]) continue;
        if (CKTV_OutData* out = model_->GetOutput(j)) fn(*out);
    }
}

void COutputDlg::Redraw(int item)
{
    if (view_) view_->RedrawEqGraph(item);
}

void COutputDlg::OnFreqChanged(UINT id)
{
    // Tells spin from field by comparing with the spin base alone, so the spin ids must stay above
    // the field ids. Spin base + 4 and field base + 4 both give band 4. OnQChanged and
    // OnGainChanged rely on the same order.
    const int i = static_cast<int>(id) - (id >= static_cast<UINT>(kFreqSpin) ? kFreqSpin : kFreqEdit);
    if (!current_ || i < 0 || i >= kBands) return;
    freq_ = m_freqSpins[i].GetPos();
    editedBand_ = current_->GetBand(i);
    editedBand_->SetFreq(freq_, TRUE);
    // Band i of each linked output takes the same frequency, whatever it had before.
    ForEachLinked([&](CKTV_OutData& out) { out.GetBand(i)->SetFreq(freq_, TRUE); });
    Redraw(i);
    HighlightBand(i, &m_freqEdits[i]);
}

void COutputDlg::OnQChanged(UINT id)
{
    const int i = static_cast<int>(id) - (id >= static_cast<UINT>(kQSpin) ? kQSpin : kQEdit);
    if (!current_ || i < 0 || i >= kBands) return;
    // A table index, as set up in InitControls, so the linked bands receive the index and not a
    // rounded Q.
    bandwidthIndex_ = m_qSpins[i].GetPos();
    editedBand_ = current_->GetBand(i);
    editedBand_->SetBandwidthIndex(bandwidthIndex_);
    ForEachLinked([&](CKTV_OutData& out) { out.GetBand(i)->SetBandwidthIndex(bandwidthIndex_); });
    Redraw(i);
    HighlightBand(i, &m_qEdits[i]);
}

// A bypassed band's gain controls show the flat look. A report that carries that look (the edit
// clicked or left, the slider taking the focus) is no new gain: taken as one it would overwrite
// the gain that un-bypassing brings back.
bool COutputDlg::ReportsBypassLook(int i, int code) const
{
    // If a bypassed band stores code 260, its controls show the flat code. A report of the flat
    // code is then ignored and 260 survives, while another code counts as a real gain. On a band
    // that is not bypassed, the flat code is a normal edit.
    return code == kFlatBandGainCode && current_->GetBand(i)->IsBypassed();
}

void COutputDlg::OnGainChanged(UINT id)
{
    const int i = static_cast<int>(id) - (id >= static_cast<UINT>(kGainSpin) ? kGainSpin : kGainEdit);
    if (!current_ || i < 0 || i >= kBands) return;
    const int code = m_gainSpins[i].GetPos();
    if (ReportsBypassLook(i, code)) return;
    // The slider follows the spin here, and in OnSliderMoved the spin follows the slider. Both end
    // in ApplyGain, which reads the spin, so the spin must hold the new code by then.
    m_gainSliders[i].SetValue(code);
    ApplyGain(i);
}

LRESULT COutputDlg::OnSliderMoved(WPARAM wParam, LPARAM)
{
    // The message carries the control id of the slider; an id outside the band sliders is turned
    // away by the range test.
    const int i = static_cast<int>(wParam) - kGainSlider;
    if (!current_ || i < 0 || i >= kBands) return 0;
    if (ReportsBypassLook(i, m_gainSliders[i].GetValue())) return 0;
    m_gainSpins[i].SetPos(m_gainSliders[i].GetValue());
    ApplyGain(i);
    return 0;
}

void COutputDlg::ApplyGain(int i)
{
    editedBand_ = current_->GetBand(i);
    gainCode_ = m_gainSpins[i].GetPos();
    editedBand_->SetGainCode(gainCode_);
    // Asked of the filter after the gain is set, not assumed, so the button and controls show the
    // state the filter is really in.
    bypass_ = editedBand_->IsBypassed();
    ApplyBypassLook(i, bypass_);
    // A linked band elsewhere on the axis keeps its own gain: the same gain there would be a
    // different correction.
    const int hz = editedBand_->GetFrequency();
    ForEachLinked([&](CKTV_OutData& out) {
        CFilter* band = out.GetBand(i);
        // With this band at 1000 Hz, a linked band i at 1000 Hz takes the gain and one at 1250 Hz
        // is passed over.
        if (band->GetFrequency() == hz) band->SetGainCode(gainCode_);
    });
    // One band's gain can decide whether all bands count as bypassed, so the bypass-all marks are
    // worked out again.
    RefreshBypassAll();
    Redraw(i);
    HighlightBand(i, &m_gainEdits[i]);
}

// Changes controls only, never the filter. For a band that is not bypassed it just clears the
// button; putting the stored gain back on the spin and slider is left to the caller, as
// OnBypassButton does.
void COutputDlg::ApplyBypassLook(int i, BOOL bypassed)
{
    if (bypassed) {
        m_bypassButtons[i].SetCheck(TRUE);
        m_gainSpins[i].SetPos(kFlatBandGainCode);
        m_gainEdits[i].SetWindowText("0.0");
        m_gainSliders[i].SetValue(kFlatBandGainCode);
    } else {
        m_bypassButtons[i].SetCheck(FALSE);
    }
}

void COutputDlg::OnBypassButton(UINT id)
{
    const int i = static_cast<int>(id) - kBypassButton;
    if (!current_ || i < 0 || i >= kBands) return;
    editedBand_ = current_->GetBand(i);
    // Asks for the opposite of what the button shows.
    editedBand_->SetBypass(!m_bypassButtons[i].GetCheck());
    // A band at 0 dB stays bypassed whatever was asked; the linked bands follow what it became.
    bypass_ = editedBand_->IsBypassed();
    if (bypass_) {
        ApplyBypassLook(i, TRUE);
    } else {
        // The filter kept its gain while the controls showed the flat look, so the old value comes
        // back from there.
        m_gainSpins[i].SetPos(editedBand_->GetGainCode());
        m_gainSliders[i].SetValue(editedBand_->GetGainCode());
        m_bypassButtons[i].SetCheck(FALSE);
    }
    ForEachLinked([&](CKTV_OutData& out) { out.GetBand(i)->SetBypass(bypass_); });
    RefreshBypassAll();
    Redraw(i);
    HighlightBand(i, &m_gainEdits[i]);
}

// The opposite direction to the other band handlers: the filter has already changed, and the
// controls are brought into line with it. The linked bands get frequency, Q and gain together, so
// the gain needs no test for an equal frequency as in ApplyGain.
void COutputDlg::OnGraphBandChanged(int i)
{
    if (!current_ || i < 0 || i >= kBands) return;
    editedBand_ = current_->GetBand(i);
    freq_ = editedBand_->GetFreq();
    bandwidthIndex_ = editedBand_->GetBandwidthIndex();
    gainCode_ = editedBand_->GetGainCode();
    bypass_ = editedBand_->IsBypassed();
    m_freqSpins[i].SetPos(freq_);
    m_qSpins[i].SetPos(bandwidthIndex_);
    m_gainSpins[i].SetPos(gainCode_);
    m_gainSliders[i].SetValue(gainCode_);
    // After the gain controls, because it overwrites them when the band is bypassed.
    ApplyBypassLook(i, bypass_);
    ForEachLinked([&](CKTV_OutData& out) {
        CFilter* band = out.GetBand(i);
        band->SetFreq(freq_, TRUE);
        band->SetBandwidthIndex(bandwidthIndex_);
        band->SetGainCode(gainCode_);
    });
    Redraw(kRedrawNone);
    RefreshBypassAll();
    HighlightBand(i, &m_gainEdits[i]);
}

void COutputDlg::HighlightBand(int i, CNumEdit* edit)
{
    // The old marks are taken off before the new ones are set. The other way round, a second edit
    // in the same field would remove its own highlight.
    if (highlightedLabel_) highlightedLabel_->SetFont("", kLabelFontHeight, kLabelColour, kLabelNotBold);
    m_bandLabels[i].SetFont("", kLabelFontHeight, kLabelHighlight, kLabelNotBold);
    highlightedLabel_ = &m_bandLabels[i];
    if (highlightedEdit_) highlightedEdit_->SetHighlight(FALSE);
    edit->SetHighlight(TRUE);
    highlightedEdit_ = edit;
}

void COutputDlg::ClearHighlights()
{
    if (highlightedLabel_) highlightedLabel_->SetFont("", kLabelFontHeight, kLabelColour, kLabelNotBold);
    if (highlightedEdit_) highlightedEdit_->SetHighlight(FALSE);
    // With both pointers null, the next HighlightBand has no old mark to undo.
    highlightedLabel_ = nullptr;
    highlightedEdit_ = nullptr;
}

// ---------------------------------------------------------------- keyboard

int COutputDlg::NextEditId(int id)
{
    // The fields form one ring: all frequencies, then all Qs, then all gains, then back to the
    // first frequency. The last frequency field leads to the first Q field. An id outside the ring
    // gives 0, which PreTranslateMessage uses to tell whether a field belongs to it.
    if (id >= kFreqEdit && id < kFreqEdit + kBands) return id == kFreqEdit + kBands - 1 ? kQEdit : id + 1;
    if (id >= kQEdit && id < kQEdit + kBands) return id == kQEdit + kBands - 1 ? kGainEdit : id + 1;
    if (id >= kGainEdit && id < kGainEdit + kBands) return id == kGainEdit + kBands - 1 ? kFreqEdit : id + 1;
    return 0;
}

// Walks the same ring backwards, so it undoes NextEditId: the first Q field leads to the last
// frequency field.
int COutputDlg::PreviousEditId(int id)
{
    if (id >= kFreqEdit && id < kFreqEdit + kBands) return id == kFreqEdit ? kGainEdit + kBands - 1 : id - 1;
    if (id >= kQEdit && id < kQEdit + kBands) return id == kQEdit ? kFreqEdit + kBands - 1 : id - 1;
    if (id >= kGainEdit && id < kGainEdit + kBands) return id == kGainEdit ? kQEdit + kBands - 1 : id - 1;
    return 0;
}

BOOL COutputDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN) return CDialog::PreTranslateMessage(pMsg);
    const UINT key = static_cast<UINT>(pMsg->wParam);
    HWND focus = ::GetFocus();
    // Only direct children of the panel count; for a focus elsewhere id stays 0, which matches
    // none of the ranges below.
    const bool ours = focus && ::GetParent(focus) == m_hWnd;
    const int id = ours ? ::GetDlgCtrlID(focus) : 0;

    if ((key == VK_LEFT || key == VK_RIGHT) && id >= kGainSlider && id < kGainSlider + kBands) {
        const int i = id - kGainSlider;
        // Left and right move between the band sliders and wrap at both ends. Adding kBands - 1
        // instead of subtracting 1 keeps the left side of the remainder from going negative, so
        // band 0 leads to the last band.
        const int next = key == VK_LEFT ? (i + kBands - 1) % kBands : (i + 1) % kBands;
        m_gainSliders[next].PostMessage(WM_TAKE_FOCUS, 0, 0);
        return TRUE;
    }
    char className[16] = {};
    if (ours) ::GetClassName(focus, className, sizeof className);
    const bool bandEdit = std::string_view(className) == "Edit" && NextEditId(id) != 0;
    // In these fields the left and right arrows change the field and no longer move the caret. The
    // message is swallowed, so the field does not see the key.
    if (bandEdit && (key == VK_RETURN || key == VK_RIGHT || key == VK_LEFT)) {
        const int target = key == VK_LEFT ? PreviousEditId(id) : NextEditId(id);
        if (CWnd* edit = GetDlgItem(target)) edit->SetFocus();
        return TRUE;
    }
    // Takes the focus out of the control and swallows the key, so neither Enter nor Escape reaches
    // the dialog's own handling, which could end the dialog.
    if (key == VK_RETURN || key == VK_ESCAPE) {
        SetFocus();
        return TRUE;
    }
    // Tab from the last gain edit leaves the panel: the view takes it on to channel 1's gain.
    if (key == VK_TAB && id == kGainEdit + kBands - 1) return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- bypass-all

void COutputDlg::RefreshBypassAll()
{
    if (!current_) return;
    // Worked out from the bands each time, then shown in three places that must agree: the panel's
    // check box, its button and the view's own check.
    bypassAll_ = current_->IsAllBandsBypassed();
    m_bypassAllCheck.SetCheck(bypassAll_ ? BST_CHECKED : BST_UNCHECKED);
    m_bypassAllButton.SetCheck(bypassAll_);
    if (view_) view_->SetBypassAllCheck(bypassAll_);
}

void COutputDlg::OnBypassAllClicked() { ToggleBypassAllEq(); }

LRESULT COutputDlg::OnBypassAllMessage(WPARAM, LPARAM)
{
    ToggleBypassAllEq();
    return 0;
}

void COutputDlg::ToggleBypassAllEq()
{
    if (!current_ || !view_) return;
    // The view's check is the reference for the present state, which is why each change of state
    // is also written back to it.
    const BOOL wanted = !view_->IsBypassAllChecked();
    current_->SetAllBandsBypass(wanted);
    // Read back because the request may not take effect: with all bands at 0 dB, lifting the
    // bypass leaves them bypassed.
    const BOOL bypassed = current_->IsAllBandsBypassed();
    // The new state is already in the current channel when the question is asked. Asking for
    // bypass, or lifting it with at least one band active afterwards, brings up the question;
    // lifting it with all bands still bypassed skips the question and falls through to the undo
    // below.
    if (wanted || !bypassed) {
        const bool confirmed = bypassed
                                   ? ConfirmYesNoOrOkCancel("是否直通所有均衡？", "Whether ByPass All EQ?")
                                   : ConfirmYesNoOrOkCancel("是否恢复所有均衡？", "Whether Restore All EQ?");
        if (confirmed) {
            for (int i = 0; i < kBands; ++i) {
                CFilter* band = current_->GetBand(i);
                // Coming out of bypass, the stored gains go back on the controls first;
                // ApplyBypassLook then flattens the bands that are bypassed even so.
                if (!bypassed) {
                    m_gainSpins[i].SetPos(band->GetGainCode());
                    m_gainSliders[i].SetValue(band->GetGainCode());
                }
                ApplyBypassLook(i, band->IsBypassed());
            }
            // Only after the answer is yes do the linked outputs change, so the undo below has
            // just the current channel to put back.
            SendBypassAll(bypassed);
            bypassAll_ = bypassed;
            m_bypassAllCheck.SetCheck(bypassed ? BST_CHECKED : BST_UNCHECKED);
            m_bypassAllButton.SetCheck(bypassed);
            view_->SetBypassAllCheck(bypassed);
            Redraw(kRedrawNone);
            return;
        }
    }
    // Refused, or nothing to restore: the channel goes back to where it was.
    current_->SetAllBandsBypass(!wanted);
    bypassAll_ = !wanted;
    m_bypassAllCheck.SetCheck(bypassAll_ ? BST_CHECKED : BST_UNCHECKED);
    m_bypassAllButton.SetCheck(bypassAll_);
    view_->SetBypassAllCheck(bypassAll_);
}

// The group is muted while its channels take the new state, and the whole sequence is queued
// under SendLock so the link worker sends nothing of its own in between.
void COutputDlg::SendBypassAll(BOOL bypassed)
{
    // Held until the function returns, so it also covers the unmuting. The caller has checked
    // view_; this function does not.
    const std::lock_guard<CCriticalSection> sending(SendLock);
    const int me = CurrentChannel;
    view_->LockLinkedUpdate(TRUE);
    view_->MuteLinkedChannels(me, TRUE);
    for (int i = 0; i < kOutputChannels; ++i) {
        // Unlike ForEachLinked, the loop takes in the current channel: it already has the new
        // state but still has to be sent.
        if (LinkGroupIds[i] != LinkGroupIds[me]) continue;
        if (i != me)
            if (CKTV_OutData* out = model_->GetOutput(i)) out->SetAllBandsBypass(bypassed);
        view_->SendOutputChannel(i);
    }
    // Taken back in the reverse order of the start, so the unmuting still happens while the linked
    // update is locked.
    view_->MuteLinkedChannels(me, FALSE);
    view_->LockLinkedUpdate(FALSE);
}

// ---------------------------------------------------------------- EQ mode and reset

void COutputDlg::OnEqModeClicked()
{
    OnEqModeMessage(0, 0);
}

LRESULT COutputDlg::OnEqModeMessage(WPARAM, LPARAM)
{
    if (!current_ || !view_) return 0;
    // The button shows the present mode, so the target is the other one: 1 for graphic, 0 for
    // parametric.
    const int mode = m_eqModeButton.GetCheck() ? 0 : 1;
    const bool confirmed =
        mode == 1 ? ConfirmOkCancel("是否把参量均衡模式转换为图示均衡模式?", "Whether the PEQMode convert to GEQMode?")
                  : ConfirmOkCancel("是否把图示均衡模式转换为参量均衡模式?", "Whether the GEQMode convert to PEQMode?");
    // Nothing has been changed up to here, so a refusal needs no undo, unlike in
    // ToggleBypassAllEq.
    if (!confirmed) return 0;
    eqMode_ = mode;
    m_eqModeButton.SetCheck(mode == 1);
    view_->SetEqModeCheck(mode == 1);
    SetBandEditsEnabled(mode == 0);
    // The channel takes its new mode before the view is asked to reset the linked equalisers that
    // go with it.
    current_->SetGeqMode(mode);
    view_->ResetLinkedEqAfterModeChange();
    Redraw(kRedrawNone);
    return 0;
}

void COutputDlg::OnResetClicked()
{
    if (!view_) return;
    if (!ConfirmOkCancel("是否恢复所有EQ的初始值", "Whether the reset all EQ?")) return;
    // The reset itself is the view's work; the panel only asks the question and has the graph
    // redrawn.
    view_->ResetLinkedEq();
    Redraw(kRedrawNone);
}

// ---------------------------------------------------------------- crossovers and limiter

// The sixth output's crossovers are its own; the twelfth output takes none from the others.
template <class Fn>
void COutputDlg::CopyCrossover(Fn fn) const
{
    // The group test is that of ForEachLinked, but the loop ends at index 10 and a change on index
    // 5 is not passed on. If outputs 2 and 11 share a group, a change on 11 reaches 2, but a
    // change on 2 does not reach 11.
    const int me = CurrentChannel;
    if (!model_ || me == kSixthOutput) return;
    for (int j = 0; j <= kLastCrossoverTarget; ++j) {
        if (j == me || LinkGroupIds[j] != LinkGroupIds[me]) continue;
        if (CKTV_OutData* out = model_->GetOutput(j)) fn(*out);
    }
}

void COutputDlg::CopyHpfToLinked()
{
    if (!current_) return;
    // Read from the filter, not the spin, so the linked outputs get the value after OnHpfFreq has
    // limited it; it must therefore run after SetFreq.
    const int hz = current_->GetHpf()->GetFreq();
    CopyCrossover([&](CKTV_OutData& out) { out.GetHpf()->SetFreq(hz, TRUE); });
}

void COutputDlg::CopyLpfToLinked()
{
    if (!current_) return;
    const int hz = current_->GetLpf()->GetFreq();
    CopyCrossover([&](CKTV_OutData& out) { out.GetLpf()->SetFreq(hz, TRUE); });
}

void COutputDlg::OnHpfFamily()
{
    // An empty selection, as shown for a code the list has no entry for, is not written to the
    // filter; this holds for the other list handlers too.
    if (!current_ || m_hpfFamily.GetCurSel() < 0) return;
    hpfFamily_ = m_hpfFamily.GetCurSel();
    current_->GetHpf()->SetFamily(hpfFamily_, TRUE);
    CopyCrossover([&](CKTV_OutData& out) { out.GetHpf()->SetFamily(hpfFamily_, TRUE); });
    Redraw(kRedrawHpf);
}

void COutputDlg::OnHpfSlope()
{
    if (!current_ || m_hpfSlope.GetCurSel() < 0) return;
    // The index is the slope code, so picking an entry also replaces an off code the filter may
    // have had.
    hpfSlope_ = m_hpfSlope.GetCurSel();
    current_->GetHpf()->SetSlope(hpfSlope_, TRUE);
    CopyCrossover([&](CKTV_OutData& out) { out.GetHpf()->SetSlope(hpfSlope_, TRUE); });
    Redraw(kRedrawHpf);
}

void COutputDlg::OnLpfFamily()
{
    if (!current_ || m_lpfFamily.GetCurSel() < 0) return;
    lpfFamily_ = m_lpfFamily.GetCurSel();
    current_->GetLpf()->SetFamily(lpfFamily_, TRUE);
    CopyCrossover([&](CKTV_OutData& out) { out.GetLpf()->SetFamily(lpfFamily_, TRUE); });
    Redraw(kRedrawLpf);
}

void COutputDlg::OnLpfSlope()
{
    if (!current_ || m_lpfSlope.GetCurSel() < 0) return;
    lpfSlope_ = m_lpfSlope.GetCurSel();
    current_->GetLpf()->SetSlope(lpfSlope_, TRUE);
    CopyCrossover([&](CKTV_OutData& out) { out.GetLpf()->SetSlope(lpfSlope_, TRUE); });
    Redraw(kRedrawLpf);
}

// The high-pass never lies above the channel's low-pass, and the sixth output's never above
// 100 Hz.
void COutputDlg::OnHpfFreq()
{
    if (!current_) return;
    // On most outputs a typed 500 Hz with the low-pass at 300 Hz becomes 300. On the sixth output
    // it becomes 100 with the low-pass at 2000 Hz, and 80 with the low-pass at 80 Hz.
    const int typed = m_hpfSpin.GetPos();
    const int lowPass = current_->GetLpf()->GetFreq();
    int hz = typed;
    if (CurrentChannel == kSixthOutput && hz > kChannel6HpfCap)
        hz = lowPass < kChannel6HpfCap ? lowPass : kChannel6HpfCap;
    else if (lowPass < hz)
        hz = lowPass;
    // The spin is corrected only when the value was limited, so that the field shows what is
    // stored.
    if (hz != typed) m_hpfSpin.SetPos(hz);
    current_->GetHpf()->SetFreq(hz, TRUE);
    CopyHpfToLinked();
    Redraw(kRedrawHpf);
}

void COutputDlg::OnLpfFreq()
{
    if (!current_) return;
    const int typed = m_lpfSpin.GetPos();
    const int highPass = current_->GetHpf()->GetFreq();
    // The typed value gives way, not the high-pass: 60 Hz typed with the high-pass at 100 Hz
    // becomes 100.
    const int hz = typed < highPass ? highPass : typed;
    if (hz != typed) m_lpfSpin.SetPos(hz);
    current_->GetLpf()->SetFreq(hz, TRUE);
    CopyLpfToLinked();
    Redraw(kRedrawLpf);
}

void COutputDlg::OnThreshold()
{
    // Threshold, attack, release and channel gain go to the current channel only; these handlers
    // copy nothing to the link group.
    if (current_) current_->SetLimitThreshold(m_thresholdSpin.GetPos());
}

void COutputDlg::OnAttack()
{
    if (current_) current_->SetLimitAttack(m_attackSpin.GetPos());
}

void COutputDlg::OnRelease()
{
    if (current_ && m_releaseList.GetCurSel() >= 0) current_->SetLimitRelease(m_releaseList.GetCurSel());
}

void COutputDlg::OnChannelGain()
{
    if (!current_) return;
    current_->SetGain(m_channelGainSpin.GetPos());
    // The limiter handlers leave the graph alone, but a new channel gain asks for a redraw.
    Redraw(kRedrawNone);
}
