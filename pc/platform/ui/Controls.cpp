// Registration of the control classes and the class-library wrappers' shared parts.
#include "Controls.h"

#include "CommonControls.h"
#include "ControlCommon.h"

namespace ui {

// Runs again for each control made through AfxCreateControl, so every function called here has to
// accept being called repeatedly.
void RegisterStandardControls()
{
    ctl::RegisterButtonClass();
    ctl::RegisterStaticClass();
    ctl::RegisterEditClass();
    ctl::RegisterScrollBarClass();
    ctl::RegisterListBoxClass();
    ctl::RegisterComboBoxClass();
    ctl::RegisterUpDownClass();
    ctl::RegisterProgressClass();
    ctl::RegisterTabControlClass();
    ctl::RegisterListViewClass();
}

}  // namespace ui

BOOL AfxCreateControl(CWnd* wnd, LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // CreateEx needs a class that is already registered; doing it here spares callers a set-up
    // step.
    ui::RegisterStandardControls();
    return wnd->CreateEx(0, className, text, style, rect, parent, id);
}

// These maps pick up only the owner-draw messages a parent hands back. The list box and combo box
// also take the measuring one, because their item height can be asked for; everything else goes on
// to CWnd.
BEGIN_MESSAGE_MAP(CButton, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CStatic, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CListBox, CWnd)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CComboBox, CWnd)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTabCtrl, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()
