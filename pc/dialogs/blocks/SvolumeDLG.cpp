/*
 * Edits the volumes of six input sources, keeping a number field, a spin and a slider per source
 * in step. OnInitDialog copies the bytes out of the shared settings block; afterwards a control
 * message is turned into a source index, the partner control is updated and Store writes the byte
 * back. The same index 0..5 selects the entry in the id tables, the control arrays and the
 * settings bytes, so their order has to agree. The block is shared and is accessed under
 * ModelLock.
 */
#include "SvolumeDLG.h"

#include "ControlMessages.h"
#include "DialogPicture.h"

#include "Lock.h"
#include "ParameterImage.h"

#include "afx/DDX.h"

#include <algorithm>

namespace {

constexpr int kMaxVolume = 100;

// Turns a control id into its source index by searching the table, since the ids are not
// consecutive: edit 2854 is 0 and 8611 is 1. An id not in the table gives -1.
template <std::size_t N>
int IndexOf(const UINT (&ids)[N], UINT id)
{
    for (std::size_t i = 0; i < N; ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSvolumeDLG, CDialog)
    ON_COMMAND_EX(2854, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(8611, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(8612, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(8613, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(8614, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(8615, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(2234, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(2235, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(2236, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(2237, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(2238, &CSvolumeDLG::OnFieldCommand)
    ON_COMMAND_EX(2239, &CSvolumeDLG::OnFieldCommand)
    ON_MESSAGE(WM_SLIDER_CHANGING, &CSvolumeDLG::OnSliderMessage)
    ON_MESSAGE(WM_SLIDER_CHANGED, &CSvolumeDLG::OnSliderMessage)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSvolumeDLG::CSvolumeDLG(CWnd* pParent) : CDialog(IDD, pParent) {}

CSvolumeDLG::~CSvolumeDLG() = default;

void CSvolumeDLG::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int k = 0; k < kSources; ++k) {
        DDX_Control(pDX, kEditIds[k], m_edits[k]);
        DDX_Control(pDX, kSpinIds[k], m_spins[k]);
        DDX_Control(pDX, kSliderIds[k], m_sliders[k]);
        DDX_Control(pDX, kLabelIds[k], m_labels[k]);
    }
}

BOOL CSvolumeDLG::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_backgroundChinese.LoadBitmap(kBackgroundChinese);
    m_backgroundEnglish.LoadBitmap(kBackgroundEnglish);
    // The Chinese picture sets the client size whichever language is painted.
    FitClientToPicture(*this, m_backgroundChinese);
    BYTE volumes[kSources] = {};
    {
        // The bytes are copied out in a short locked block, so the lock is not held while the
        // controls are set up.
        CSingleLock lock(&ModelLock, TRUE);
        std::copy_n(AuxSettingsBlock + kAuxSourceVolumes, kSources, volumes);
    }
    for (int k = 0; k < kSources; ++k) {
        m_edits[k].SetStep(1);
        m_edits[k].SetFormat(kNumLevel, "");
        m_edits[k].SetLimitText(6);
        m_spins[k].SetBuddy(&m_edits[k]);
        m_spins[k].SetRange32(0, kMaxVolume);
        CBitmapSlider& slider = m_sliders[k];
        slider.SetVertical(TRUE);
        slider.SetDirectValue(FALSE);
        slider.SetBitmapChannel(978, 981);
        slider.SetBitmapThumb(982, 982, TRUE, 0xFF000000, 0, 0);
        slider.SetRange(0, kMaxVolume);
        slider.SetMargin(5, 0, 2, 2);
        m_edits[k].SetBuddySlider(&slider);
        slider.SetBuddyEdit(&m_edits[k]);
        // A volume from the device beyond 100 is shown at 100 (the spin would refuse it).
        const int volume = std::min<int>(volumes[k], kMaxVolume);
        m_spins[k].SetPos(volume);
        slider.SetValue(volume);
    }
    return TRUE;
}

// The byte is in place before the flag is raised, so whoever acts on the flag finds the new
// volume. The controls' range of 0..100 fits a byte.
void CSvolumeDLG::Store(int source, int volume)
{
    {
        CSingleLock lock(&ModelLock, TRUE);
        AuxSettingsBlock[kAuxSourceVolumes + source] = static_cast<BYTE>(volume);
    }
    VolumeItemPending = 1;
}

// Serves edits and spins alike: id 2236 is no edit, is found at index 2 of the spins and so sets
// source 2. FALSE for an unknown id lets the command be routed further.
BOOL CSvolumeDLG::OnFieldCommand(UINT id)
{
    int k = IndexOf(kEditIds, id);
    if (k < 0) k = IndexOf(kSpinIds, id);
    if (k < 0) return FALSE;
    const int volume = m_spins[k].GetPos();
    m_sliders[k].SetValue(volume);
    Store(k, volume);
    return TRUE;
}

LRESULT CSvolumeDLG::OnSliderMessage(WPARAM wParam, LPARAM)
{
    // Slider id 2230 has index 3, so its value goes to spin 3 and settings byte 3.
    const int k = IndexOf(kSliderIds, static_cast<UINT>(wParam));
    if (k < 0) return 0;
    const int volume = m_sliders[k].GetValue();
    m_spins[k].SetPos(volume);
    Store(k, volume);
    return 1;
}

BOOL CSvolumeDLG::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        HWND focus = ::GetFocus();
        // The parent check accepts direct children of this dialog alone, as another window may use
        // the same ids.
        const int k = focus && ::GetParent(focus) == m_hWnd ? IndexOf(kEditIds, ::GetDlgCtrlID(focus)) : -1;
        // The modulo wraps from the last field to the first: (5 + 1) % 6 is 0. Enter is swallowed
        // even when no field has the focus.
        if (k >= 0) m_edits[(k + 1) % kSources].SetFocus();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CSvolumeDLG::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}

// OnPaint draws the background picture, so erasing first would just flicker.
BOOL CSvolumeDLG::OnEraseBkgnd(CDC*) { return TRUE; }
