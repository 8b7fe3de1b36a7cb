// The main view's data lock and factory reset, and the small modal dialogs it opens: About, help and
// version, channel link choice, whole-car link and the custom audio sources.
#include "TarselView.h"

#include "AppGlobals.h"

#include "AboutSoftDlg.h"
#include "All_Link_Dlg.h"
#include "CVersionDlg.h"
#include "ChLinkDialog.h"
#include "Encrypt.h"
#include "Sourcedialong.h"

#include "FrameBuilder.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "ValueCodes.h"

#include "dialogs/MessageBox.h"

#include <cstdint>
#include <cstring>

// The identity is copied to a local buffer so that ModelLock is free again before DoModal. Holding
// it while the dialog is open would block the link worker until the user closes it.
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

// The firmware update starts only after the dialog has closed with OK; any other way out does
// nothing.
void CTarselView::OnHelpAndVersion()
{
    CCVersionDlg dialog;
    dialog.SetView(this);
    if (dialog.DoModal() == IDOK)
        OnFirmwareUpdate();
}

void CTarselView::ReapplyLanguage()
{
    ApplyLanguage();
    ShowPositionDelays();
}

// ---------------------------------------------------------------- data lock and factory reset

namespace {
// Returns one of the two pointers unchanged, without copying, so the texts must outlive their use;
// string literals do.
const char* LanguageText(const char* chinese, const char* english) { return LanguageFlag == 1 ? chinese : english; }

const char* NotConnectedText() { return LanguageText("设备未连接", "The device is not connected"); }
}  // namespace

// The dialog's result decides the path: a new password locks, a matched one unlocks, and a factory
// reset goes on to a confirmation. Any other result changes nothing.
void CTarselView::LockOrResetDevice()
{
    // The password is a 32-bit value inside a block of bytes. memcpy reads it without relying on
    // alignment, and the lock keeps another thread from changing it halfway through.
    std::int32_t stored = 0;
    {
        CSingleLock lock(&ModelLock, TRUE);
        std::memcpy(&stored, &AuxSettingsBlock[kAuxLockPassword], sizeof stored);
    }
    CEncrypt dialog;
    dialog.SetMode(dataUnlocked_ ? 1 : 0);
    dialog.SetPassword(stored);
    const INT_PTR result = dialog.DoModal();

    if (result == CEncrypt::kNewPassword || result == CEncrypt::kMatched) {
        // A lock that only the form would show, with nothing sent, is no lock: refused offline.
        if (!IsConnected()) {
            AfxMessageBox(NotConnectedText());
            return;
        }
        // Unlocking stores 0 in place of the password, while locking stores the one just entered.
        const bool locking = result == CEncrypt::kNewPassword;
        const std::int32_t password = locking ? dialog.GetPassword() : 0;
        CSendData* frame = nullptr;
        {
            CSingleLock lock(&ModelLock, TRUE);
            std::memcpy(&AuxSettingsBlock[kAuxLockPassword], &password, sizeof password);
            // The frame is built under the same lock as the write, so no other holder of ModelLock
            // can change the password between the two steps.
            frame = BuildSystemFrame(Item::Aux16, 0);
        }
        dataUnlocked_ = locking ? FALSE : TRUE;
        SetEditingVisible(dataUnlocked_);
        channel_.AddFrame(frame);
        return;
    }
    // A factory reset is accepted only while the data is locked. This test also catches a
    // cancelled dialog.
    if (result != CEncrypt::kFactoryReset || dataUnlocked_)
        return;
    const char* warning = LanguageText(
        "恢复出厂设置后，您的所有数据都将丢失。此过程不可恢复！选择“是”清除数据，选择“否”不执行任何操作。",
        "After restoring the factory settings, all your data will be lost. This process is not recoverable!  "
        "Choose 'YES' to clear the data, and choose 'NO' to do nothing.");
    if (AfxMessageBox(warning, MB_YESNO) != IDYES)
        return;
    if (IsConnected())
        channel_.AddFrame(BuildSystemFrame(Item::FactoryReset, 0));
    else
        AfxMessageBox(NotConnectedText());
}

// ---------------------------------------------------------------- whole-car link

void CTarselView::OnWholeCarLink()
{
    // The button's index is its control id minus the first link button's id.
    CXPButton& button = m_linkButtons[kWholeCarLinkButton - kFirstLinkButton];
    if (button.GetCheck()) {
        // Every channel alone again; what the channels hold stays.
        {
            CSingleLock lock(&ModelLock, TRUE);
            // A channel is alone when its group id is its own number. After a link to reference 2
            // the linked channels all hold 2; this loop returns them to 0, 1, 2 and so on.
            for (int i = 0; i < kChannels; ++i)
                LinkGroupIds[i] = i;
        }
        for (CXPButton& link : m_linkButtons)
            link.SetCheck(FALSE);
        PairsLinked = FALSE;
        SelectChannel(currentChannel_);
        return;
    }
    CAll_Link_Dlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    // The reference is used as a channel index, so it is checked before any button or group id
    // changes.
    const int reference = dialog.m_reference;
    if (reference < 0 || reference >= kWholeCarChannels || !model_)
        return;
    for (CXPButton& link : m_linkButtons)
        link.SetCheck(TRUE);
    CKTV_OutData* source = model_->GetOutput(reference);
    if (!source)
        return;
    // SendLock is taken first and held across the loop, with ModelLock taken briefly inside it.
    // Code that needs both must keep this order, or two threads could deadlock.
    CSingleLock sending(&SendLock, TRUE);
    const BOOL connected = IsConnected();
    for (int c = 0; c < kWholeCarChannels; ++c) {
        CKTV_OutData* target = model_->GetOutput(c);
        CSendData* block = nullptr;
        {
            CSingleLock lock(&ModelLock, TRUE);
            // The reference joins its own group but is not copied onto itself. With reference 2,
            // channel 2 gets id 2 and the loop moves on; leaving the block by continue also
            // releases ModelLock.
            LinkGroupIds[c] = reference;
            if (c == reference || !target)
                continue;
        }
        target->CopyEqFrom(*source);
        if (!connected)
            continue;
        {
            CSingleLock lock(&ModelLock, TRUE);
            // BuildBlockFrame receives only the channel number, not the target, so the copied
            // values must be in the image before the frame is built.
            target->StoreToImage();
            block = BuildBlockFrame(0, BlockType::Output, c, TRUE, FALSE);
        }
        channel_.AddFrame(block);
    }
    sending.Unlock();
    SelectChannel(currentChannel_);
    m_graph.Redraw(-1);
    ShowReplacedFirRecords();
}

// ---------------------------------------------------------------- channel link choice

void CTarselView::OnChannelLinkChoice(UINT)
{
    ChLinkDialog dialog;
    const INT_PTR result = dialog.DoModal();
    // Choosing no link clears the groups, the pair table and the button checks together, so no
    // stale pair remains for a later link.
    if (result == ChLinkDialog::kNoLink) { // also the close box, whose code is the same
        ResetLinking();
        for (StereoPairRecord& pair : StereoPairTable)
            pair = {};
        for (CXPButton& link : m_channelLinks)
            link.SetCheck(FALSE);
        PairsLinked = FALSE;
        return;
    }
    if (result != ChLinkDialog::kLeftReference && result != ChLinkDialog::kRightReference)
        return;
    // The pairs must be built before they can be linked. With none found, the method stops before
    // any button is checked or PairsLinked is set.
    if (BuildStereoPairs() == 0) {
        MessageBox("无通道可以联调");
        return;
    }
    m_linkButtons[0].SetCheck(TRUE);
    CSingleLock sending(&SendLock, TRUE);
    // The argument is true when the right channel is the reference and false when it is the left;
    // other results have already returned.
    LinkStereoPairs(result == ChLinkDialog::kRightReference);
    sending.Unlock();
    SetRoleButtonsLinkedLook(TRUE);
    PairsLinked = TRUE;
}
