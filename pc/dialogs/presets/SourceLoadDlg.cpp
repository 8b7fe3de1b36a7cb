/*
 * Turns clicks in the load dialog into calls on the main view. A slot click becomes a slot number
 * for the base class's ReadSlot, while Import lets the user pick a file and hands it to one of two
 * view routines chosen by its extension. The dialog parses no file itself and changes no preset
 * data.
 */
#include "SourceLoadDlg.h"

#include "TarselView.h"

#include "ControlGlobals.h"
#include "ParameterImage.h"

#include "afx/CommonDialogs.h"
#include "afx/DDX.h"

BEGIN_MESSAGE_MAP(CSourceLoadDlg, CSourceSlotDlg)
    ON_CONTROL_RANGE(BN_CLICKED, CSourceLoadDlg::kFirstSlot, CSourceLoadDlg::kFirstSlot + 5,
                     &CSourceLoadDlg::OnSlotClicked)
    ON_BN_CLICKED(CSourceLoadDlg::kImport, &CSourceLoadDlg::OnImport)
END_MESSAGE_MAP()

CSourceLoadDlg::CSourceLoadDlg(CWnd* pParent)
    : CSourceSlotDlg(IDD, kFirstSlot, ActiveSourceLoadWnd, 457, 458, pParent)
{
}

void CSourceLoadDlg::DoDataExchange(CDataExchange* pDX)
{
    CSourceSlotDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kImport, m_import);
}

const char* CSourceLoadDlg::Title() const { return LanguageFlag == 1 ? "音效调用" : "Source Load"; }

BOOL CSourceLoadDlg::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_import, so its pictures can only be set
    // afterwards.
    CSourceSlotDlg::OnInitDialog();
    if (LanguageFlag == 1)
        m_import.SetBitmaps(475, 474, 476);
    else
        m_import.SetBitmaps(478, 477, 479);
    UpdateSlotNames();
    return TRUE;
}

void CSourceLoadDlg::OnSlotClicked(UINT id)
{
    // A recall clears DataSynced until its last reply, so a second click meanwhile does nothing.
    if (DataSynced) ReadSlot(static_cast<int>(id - kFirstSlot) + 1);
}

void CSourceLoadDlg::OnImport()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                       "*.dsps;*.dspa|*.dsps;*.dspa||", this);
    if (dialog.DoModal() != IDOK || !m_view) return;
    const CString path = dialog.GetPathName();
    const int dot = path.ReverseFind('.');
    if (dot < 0) return;
    // The last dot decides: live.v2.dsps gives dsps. An extension that matches neither test below
    // loads nothing.
    const CString extension = path.Mid(dot + 1);
    if (extension == "dsps")
        m_view->ImportPresetFile(path, dialog.GetFileTitle());
    else if (extension == "dspa")
        m_view->ImportDeviceFile(path, dialog.GetFileTitle());
}
