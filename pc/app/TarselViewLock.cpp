// The main view's data lock and factory reset, and the small modal dialogs it opens: About, help and
// version, channel link choice, whole-car link and the custom audio sources.
#include "TarselView.h"

#include "AboutSoftDlg.h"
#include "CVersionDlg.h"
#include "Sourcedialong.h"

#include "ParameterImage.h"
#include "ValueCodes.h"

void CTarselView::OpenAboutDialog()
{
    CAboutSoftDlg dialog;
    dialog.SetDeviceVersion(FixedFieldToString(DeviceIdentity, sizeof DeviceIdentity));
    dialog.DoModal();
}

void CTarselView::OpenCustomSourceDialog()
{
    CSourcedialong dialog;
    dialog.SetView(this);
    dialog.DoModal();
}

void CTarselView::ReapplyLanguage() { Invalidate(FALSE); }
