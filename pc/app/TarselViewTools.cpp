// The view's tool windows: the FIR designer (button 5714).
#include "TarselView.h"

#include "TestDlg.h"
#include "ViewMessages.h"

void CTarselView::OpenFirWindow()
{
    OpenModelessWindow(FirWindow, WM_FIR_WINDOW_CLOSED, [this] {
        auto* window = new CTestDlg(this);
        window->SetView(this);
        window->SetModel(model_);
        return window;
    });
}
