/*
 * Binds six labels with consecutive ids, sizes the window to its background picture and fills in
 * two version texts. The device version is read once, during initialisation, so it must be set
 * before then.
 */
#include "AboutSoftDlg.h"

#include "DialogKit.h"

#include "ParameterImage.h"

#include "afx/DDX.h"

BEGIN_MESSAGE_MAP(CAboutSoftDlg, CDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutSoftDlg::CAboutSoftDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CAboutSoftDlg::~CAboutSoftDlg() = default;

void CAboutSoftDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kLabels; ++i)
        DDX_Control(pDX, static_cast<int>(kFirstLabel) + i, m_labels[i]);
}

BOOL CAboutSoftDlg::OnInitDialog()
{
    // The base call runs the data exchange that attaches the labels; they are used below.
    CDialog::OnInitDialog();
    m_background.LoadBitmap(529);
    FitClientToPicture(*this, m_background);
    SetWindowText(LanguageFlag == 1 ? "关于" : "About");
    for (CFontStatic& label : m_labels) {
        label.SetTextColor(RGB(255, 255, 255));
        label.SetFontHeight(16);
    }
    // The id offset is the array index: 2606 - 2604 = 2 here, and 3 for the device version.
    m_labels[kSoftwareVersionLabel - kFirstLabel].SetText(SoftwareVersionText);
    m_labels[kDeviceVersionLabel - kFirstLabel].SetText(m_deviceVersion);
    return TRUE;
}

void CAboutSoftDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, m_background);
}
