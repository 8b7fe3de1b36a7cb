/*
 * Shows and edits the mix levels of twelve outputs by twenty inputs as one flat array of 240
 * cells. OnInitDialog prepares the controls and fills them from the model; from then on the
 * sliders are the working copy. A slider message goes straight to ApplyMixChange, while a field or
 * spin command first moves the cell's slider and then takes the same path. ApplyMixChange stores
 * the eight or four levels of the cell's group from the sliders and writes the level back to the
 * spin. Without a model the grid stays unfilled until LoadMixGrid runs again.
 */
#include "LimiterDlg.h"

#include "ViewMessages.h"
#include "ControlMessages.h"
#include "DialogPicture.h"
#include "TarselView.h"

#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "ParameterImage.h"
#include "SkinPaint.h"

#include "afx/DDX.h"

#include <algorithm>

namespace {

constexpr int kMaxLevel = 100;

}  // namespace

BEGIN_MESSAGE_MAP(CLimiterDlg, CDialog)
    ON_MESSAGE(WM_SLIDER_CHANGING, &CLimiterDlg::OnSliderMessage)
    ON_MESSAGE(WM_SLIDER_CHANGED, &CLimiterDlg::OnSliderMessage)
    ON_CONTROL_RANGE(0, CLimiterDlg::kEditBase, CLimiterDlg::kEditBase + CLimiterDlg::kCells - 1,
                     &CLimiterDlg::OnGridCommand)
    ON_CONTROL_RANGE(0, CLimiterDlg::kSpinBase, CLimiterDlg::kSpinBase + CLimiterDlg::kCells - 1,
                     &CLimiterDlg::OnGridCommand)
    ON_BN_CLICKED(CLimiterDlg::kCloseId, &CLimiterDlg::OnCloseButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CLimiterDlg::CLimiterDlg() : CDialog(IDD, nullptr)
{
    // Loaded before the window exists, so that the view can ask for the size it should give the
    // window.
    LoadDialogPictures(m_backgroundChinese, kBackgroundChinese, m_backgroundEnglish, kBackgroundEnglish, m_width,
                       m_height);
}

CLimiterDlg::~CLimiterDlg() = default;

// The three id ranges do not overlap, so at most one base matches: field 7325 gives cell 25, which
// is input 5 of channel 1. An id outside the grid gives -1.
int CLimiterDlg::CellOf(UINT id)
{
    for (UINT base : {kSliderBase, kSpinBase, kEditBase})
        if (id >= base && id < base + kCells) return static_cast<int>(id - base);
    return -1;
}

void CLimiterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kCloseId, m_close);
    for (int k = 0; k < kCells; ++k) {
        DDX_Control(pDX, kSliderBase + k, m_sliders[k]);
        DDX_Control(pDX, kEditBase + k, m_edits[k]);
        DDX_Control(pDX, kSpinBase + k, m_spins[k]);
    }
}

BOOL CLimiterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_close.SetBitmaps(739, 738, 738);
    // Sized to its picture before the first paint: a button that takes its picture's size while painting
    // is left with rows that paint did not cover.
    if (CBitmap* picture = skin::SkinBitmap(739)) {
        BITMAP bm{};
        picture->GetBitmap(&bm);
        m_close.SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (int k = 0; k < kCells; ++k) {
        m_spins[k].SetBuddy(&m_edits[k]);
        m_edits[k].SetStep(1);
        m_edits[k].SetFormat(kNumLevel, "");
        m_spins[k].SetRange32(0, kMaxLevel);
        m_edits[k].SetLimitText(6);
    }
    for (CBitmapSlider& slider : m_sliders) {
        slider.SetDirectValue(TRUE);
        slider.SetVertical(FALSE);
        slider.SetBitmapChannel(745, 744);
        slider.SetBitmapThumb(740, 743, TRUE, 0xFF000000, 0, 0);
        slider.SetRange(0, kMaxLevel, FALSE);
        slider.SetMargin(0, 1, 2, 0);
        slider.SetReverseKeys(TRUE);
    }
    // Last of the control set-up, since the values need the ranges and buddies set above.
    LoadMixGrid();
    m_drag.Reset(*this);
    return TRUE;
}

void CLimiterDlg::LoadMixGrid()
{
    if (!m_model || !m_hWnd) return;
    for (int c = 0; c < kChannels; ++c) {
        CKTV_OutData* out = m_model->GetOutput(c);
        if (!out) continue;
        const BYTE* levels = out->GetMixLevels();
        for (int j = 0; j < kInputs; ++j) {
            const int k = kInputs * c + j;
            // A byte can hold up to 255, so a stored 180 is shown as 100.
            const int level = std::min<int>(levels[j], kMaxLevel);
            m_sliders[k].SetValue(level);
            m_spins[k].SetPos(level);
        }
    }
}

// The setters take a whole group, so the neighbours' levels are gathered too. Cell 30 is input 10
// of channel 1: from is 8, count is 8, and sliders 28 to 35 go to SetMixLevels2 in positions 8 to
// 15.
void CLimiterDlg::ApplyMixChange(UINT sliderId)
{
    // An id below the slider base comes out negative here, so the range test below turns it away.
    const int k = static_cast<int>(sliderId - kSliderBase);
    if (k < 0 || k >= kCells || !m_model) return;
    const int c = ChannelOfCell(k);
    CKTV_OutData* out = m_model->GetOutput(c);
    if (!out) return;
    const int first = kInputs * c;
    const int input = InputOfCell(k);
    BYTE levels[kMixArrayBytes] = {};
    const int from = input < 8 ? 0 : input < 16 ? 8 : 16;
    const int count = from < 16 ? 8 : 4;
    for (int j = from; j < from + count; ++j) levels[j] = static_cast<BYTE>(m_sliders[first + j].GetValue());
    if (from == 0) out->SetMixLevels1(levels);
    else if (from == 8) out->SetMixLevels2(levels);
    else out->SetMixLevels3(levels);
    m_spins[k].SetPos(m_sliders[k].GetValue());
}

LRESULT CLimiterDlg::OnSliderMessage(WPARAM wParam, LPARAM)
{
    const UINT id = static_cast<UINT>(wParam);
    if (id >= kSliderBase && id < kSliderBase + kCells) ApplyMixChange(id);
    return 1;
}

void CLimiterDlg::OnGridCommand(UINT id)
{
    const int k = CellOf(id);
    if (k < 0) return;
    // The slider is moved first because ApplyMixChange reads the sliders, not the spins.
    m_sliders[k].SetPos(m_spins[k].GetPos());
    ApplyMixChange(kSliderBase + k);
}

void CLimiterDlg::OnCloseButton()
{
    // Posted, not sent, so this click handler can return before the view destroys the window.
    if (m_view && ::IsWindow(m_view->m_hWnd)) m_view->PostMessage(WM_LIMITER_WINDOW_CLOSED, 0, 0);
}

BOOL CLimiterDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam != VK_RETURN) return FALSE;  // no dialog keys: Tab and Escape stay with the control
        HWND focus = ::GetFocus();
        const UINT id = focus ? static_cast<UINT>(::GetDlgCtrlID(focus)) : 0;
        if (focus && ::GetParent(focus) == m_hWnd && id >= kEditBase && id < kEditBase + kCells) {
            // Enter walks the fields in id order, along one channel's inputs and on to the next
            // channel; the last field, 7539, leads back to 7300.
            const UINT next = id + 1 < kEditBase + kCells ? id + 1 : kEditBase;
            m_edits[next - kEditBase].SetFocus();
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CLimiterDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}

BOOL CLimiterDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// The window keeps the focus where it is when it is activated or deactivated.
void CLimiterDlg::OnActivate(UINT, CWnd*, BOOL) {}

void CLimiterDlg::OnLButtonDown(UINT, CPoint point)
{
    m_drag.Press(*this, point);
    Default();
}

void CLimiterDlg::OnMouseMove(UINT, CPoint point)
{
    m_drag.Move(*this, point);
    Default();
}

void CLimiterDlg::OnLButtonUp(UINT, CPoint)
{
    m_drag.Release();
    Default();
}
