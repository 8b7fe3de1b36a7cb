/*
 * Shows the source-enable byte of SystemBlock as seven tick boxes and writes each click back.
 * OnInitDialog copies the byte and ticks box b when bit b is set; OnSourceToggled flips the box,
 * changes that one bit and then queues the item through the view. ModelLock guards both accesses
 * to the byte.
 */
#include "Sourcedialong.h"

#include "DialogKit.h"
#include "TarselView.h"

#include "Lock.h"
#include "ParameterImage.h"

#include "afx/DDX.h"

BEGIN_MESSAGE_MAP(CSourcedialong, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CSourcedialong::kFirstBox, CSourcedialong::kFirstBox + 6,
                     &CSourcedialong::OnSourceToggled)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSourcedialong::CSourcedialong(CWnd* pParent) : CDialog(IDD, pParent) {}

CSourcedialong::~CSourcedialong() = default;

void CSourcedialong::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int b = 0; b < kSources; ++b)
        DDX_Control(pDX, static_cast<int>(kFirstBox) + b, m_boxes[b]);
}

BOOL CSourcedialong::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_backgroundChinese.LoadBitmap(983);
    m_backgroundEnglish.LoadBitmap(984);
    FitClientToPicture(*this, m_backgroundChinese);
    BYTE enabled = 0;
    {
        CSingleLock lock(&ModelLock, TRUE);
        enabled = SystemBlock[kSysSourceEnable];
    }
    for (int b = 0; b < kSources; ++b) {
        m_boxes[b].SetBitmaps(1026, 1026, 1026, 1025, 1024, 1024);
        m_boxes[b].SetAutoRepeat(FALSE);
        m_boxes[b].SetCheck(FALSE);
    }
    // A byte of 0x05 ticks boxes 0 and 2.
    for (int b = 0; b < kSources; ++b)
        if (enabled & (1u << b))
            m_boxes[b].SetCheck(TRUE);
    return TRUE;
}

void CSourcedialong::OnSourceToggled(UINT id)
{
    const int b = static_cast<int>(id - kFirstBox);
    CXPButton& box = m_boxes[b];
    // The new state is worked out from the old one and set by hand, then used for the bit below.
    const BOOL ticked = !box.GetCheck();
    box.SetCheck(ticked);
    {
        // The link worker builds system frames from these bytes.
        CSingleLock lock(&ModelLock, TRUE);
        const BYTE bit = static_cast<BYTE>(1u << b);
        BYTE& enabled = SystemBlock[kSysSourceEnable];
        // Unticking box 2 with the byte at 0x85 gives 0x85 & 0xFB = 0x81, so bit 7 and the other
        // sources keep their values.
        enabled = ticked ? static_cast<BYTE>(enabled | bit) : static_cast<BYTE>(enabled & ~bit);
    }
    if (m_view)
        m_view->QueueCommand(kSourceItem, 0);
}

BOOL CSourcedialong::PreTranslateMessage(MSG* pMsg)
{
    // Neither Enter nor Escape closes the dialog; the close box does.
    if (pMsg->message == WM_KEYDOWN)
        return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CSourcedialong::OnPaint()
{
    CPaintDC dc(this);
    const bool chinese = LanguageFlag == 1;
    // Picture and title are both chosen while painting, so a repaint is enough to follow a change
    // of LanguageFlag.
    PaintDialogPicture(dc, chinese ? m_backgroundChinese : m_backgroundEnglish);
    SetTitleIfChanged(*this, chinese ? "自定义音源" : "Customize sound source");
}
