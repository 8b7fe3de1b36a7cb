// Registration of the control classes.
#include "controls/Controls.h"

#include "controls/CommonControls.h"
#include "controls/ControlCommon.h"

namespace ui {

// Makes the window classes of the standard and common controls known by calling one register
// function per class, so windows can then be created by those class names.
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
