/*
 * Shows a picture-backed progress window and locks one other window while it is up. The set-up in
 * OnInitDialog binds the controls, then sizes the window to the picture that the constructor
 * loaded. ShowProgress keeps the handle it disabled and HideProgress enables that handle again, so
 * the two calls belong in pairs.
 */
#include "DisplayDlg.h"

#include "ControlGlobals.h"
#include "DialogPicture.h"

#include "afx/DDX.h"

#include "ParameterImage.h"

BEGIN_MESSAGE_MAP(CDisplayDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDisplayDlg::CDisplayDlg(CWnd* pParent) : CDialog(IDD, pParent), m_owner(pParent)
{
    m_background.LoadBitmap(kBackground);
}

CDisplayDlg::~CDisplayDlg() { DestroyWindow(); }

void CDisplayDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kProgressId, m_progress);
    DDX_Control(pDX, kLabelId, m_label);
}

BOOL CDisplayDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Frees the brush of an earlier set-up, since a brush object must be empty before it takes a
    // new handle.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(RGB(229, 229, 229));

    m_label.SetFont("", 18, RGB(0, 0, 128), 0x21);
    m_label.SetBkColor(RGB(230, 230, 230));

    m_progress.ModifyStyleEx(WS_EX_STATICEDGE, 0);
    m_progress.SetBackBitmap(411);
    m_progress.SetBarBitmap(410);
    CBitmap back;
    if (back.LoadBitmap(411)) {
        BITMAP bm{};
        back.GetBitmap(&bm);
        CRect r;
        // The bar keeps its corner and takes the bitmap's size; its screen rectangle must become
        // client coordinates before a child can be moved by it.
        m_progress.GetWindowRect(&r);
        ScreenToClient(&r);
        m_progress.MoveWindow(r.left, r.top, bm.bmWidth, bm.bmHeight, TRUE);
    }
    m_progress.SetRange32(0, 100);
    m_progress.SetStep(1);
    m_progress.SetPos(0);

    SetWindowText(LanguageFlag == 1 ? "数据传输中" : "Data transmissionning");
    // The template's units come to more than the picture: the window takes the picture's size.
    FitClientToPicture(*this, m_background);
    // Centred only now, when the window has its final size.
    CenterWindow(m_owner);
    return TRUE;
}

void CDisplayDlg::ShowProgress(BOOL overPresetDialog)
{
    m_overPresetDialog = overPresetDialog;
    // With the flag set and no preset-group dialog open, this is null and nothing gets disabled.
    CWnd* below = overPresetDialog ? ActiveProgramWnd : m_owner;
    if (below && below->m_hWnd) {
        below->EnableWindow(FALSE);
        m_disabled = below->m_hWnd;
    }
    ShowWindow(SW_SHOW);
}

void CDisplayDlg::HideProgress()
{
    // The window that was disabled, even when the preset-group dialog's pointer was cleared since.
    if (m_disabled && ::IsWindow(m_disabled)) ::EnableWindow(m_disabled, TRUE);
    m_disabled = nullptr;
    m_overPresetDialog = FALSE;
    ShowWindow(SW_HIDE);
}

void CDisplayDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, m_background);
}

HBRUSH CDisplayDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_DLG) return m_brush;
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDisplayDlg::OnClose() {}
