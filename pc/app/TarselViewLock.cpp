// The main view's data lock and factory reset, and the small modal dialogs it opens: About, help and
// version, channel link choice, whole-car link and the custom audio sources.
#include "TarselView.h"

#include "AboutSoftDlg.h"
#include "CVersionDlg.h"
#include "Sourcedialong.h"

#include "Lock.h"
#include "ParameterImage.h"
#include "ValueCodes.h"

#include <cstring>

void CTarselView::OnAboutBox()
{
    CAboutSoftDlg dialog;
    char identity[sizeof DeviceIdentity];
    {
        // The parser writes the identity on the link worker.
        CSingleLock lock(&ModelLock, TRUE);
        std::memcpy(identity, DeviceIdentity, sizeof identity);
    }
    dialog.SetDeviceVersion(FixedFieldToString(identity, sizeof identity));
    dialog.DoModal();
}

void CTarselView::OnCustomAudioSource()
{
    CSourcedialong dialog;
    dialog.SetView(this);
    dialog.DoModal();
}

void CTarselView::OnHelpAndVersion()
{
    CCVersionDlg dialog;
    dialog.SetView(this);
    if (dialog.DoModal() == IDOK)
        OnFirmwareUpdate();
}

void CTarselView::ReapplyLanguage() { ApplyLanguage(); }
