// The view's tool windows: the parameter report (button 8803, hidden in the form) and the FIR
// designer (button 5714).
#include "TarselView.h"

#include "DataViewDlg.h"
#include "TestDlg.h"
#include "ViewMessages.h"

void CTarselView::OnReportButton()
{
    CDataViewDlg report(this);
    report.SetModel(model_);
    report.SetView(this);
    report.DoModal();
}

void CTarselView::OpenFirWindow()
{
    OpenModelessWindow(FirWindow, WM_FIR_WINDOW_CLOSED, [this] {
        auto* window = new CTestDlg(this);
        window->SetView(this);
        window->SetModel(model_);
        return window;
    });
}

void CTarselView::ShowReplacedFirRecords()
{
    if (FirWindow) FirWindow->ShowModelRecords();
}
