/*
 * Lets the user pick one of two models and applies the pick before closing. The opening state
 * comes from the view's ModelIndex, and a pick goes through Choose to the view and then to the
 * shared ModelMarker.
 */
#include "SelectModalDlg.h"

#include "DialogPicture.h"
#include "TarselView.h"

#include "Lock.h"
#include "ParameterImage.h"

#include "afx/DDX.h"

BEGIN_MESSAGE_MAP(CSelectModalDlg, CDialog)
    ON_BN_CLICKED(CSelectModalDlg::kFirstModelId, &CSelectModalDlg::OnFirstModelClicked)
    ON_BN_CLICKED(CSelectModalDlg::kSecondModelId, &CSelectModalDlg::OnSecondModelClicked)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSelectModalDlg::CSelectModalDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CSelectModalDlg::~CSelectModalDlg() = default;

void CSelectModalDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kFirstModelId, m_firstModel);
    DDX_Control(pDX, kSecondModelId, m_secondModel);
}

BOOL CSelectModalDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_backgroundChinese.LoadBitmap(555);
    m_backgroundEnglish.LoadBitmap(556);
    // The Chinese picture sets the window size for both languages.
    FitClientToPicture(*this, m_backgroundChinese);
    m_firstModel.SetBitmaps(523, 522, 524, 524, 524, 524);
    m_secondModel.SetBitmaps(526, 525, 527, 527, 527, 527);
    SetWindowText(LanguageFlag == 1 ? "机型选择" : "Select Modal");
    // Without a view, or with any index but 1, the first model starts checked, and OnSelectModel1
    // then returns without closing.
    const bool second = m_view && m_view->ModelIndex == 1;
    m_firstModel.SetCheck(!second);
    m_secondModel.SetCheck(second);
    return TRUE;
}

void CSelectModalDlg::Choose(int model)
{
    if (m_view) {
        m_view->ModelIndex = model;
        m_view->ApplyModelSelection(model);
    }
    // Taken after the view's update, so the lock covers just the marker write, which happens even
    // without a view.
    CSingleLock lock(&ModelLock, TRUE);
    ModelMarker = model == 0 ? kFirstModelMarker : kSecondModelMarker;
}

void CSelectModalDlg::OnSelectModel1()
{
    // The model already chosen keeps the dialog open.
    if (m_firstModel.GetCheck())
        return;
    Choose(0);
    m_firstModel.SetCheck(TRUE);
    EndDialog(IDOK);
}

void CSelectModalDlg::OnSelectModel2()
{
    if (m_secondModel.GetCheck())
        return;
    Choose(1);
    m_secondModel.SetCheck(TRUE);
    // Model 1 ends with IDCANCEL and model 0 with IDOK, so IDCANCEL doesn't mean that nothing
    // changed.
    EndDialog(IDCANCEL);
}

void CSelectModalDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintDialogPicture(dc, LanguageFlag == 1 ? m_backgroundChinese : m_backgroundEnglish);
}
