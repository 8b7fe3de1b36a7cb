/*
 * Forwards the link's requests to the document's model, which exchanges its values with the
 * parameter image. Requests for one output look the channel up first and, when there is none, do
 * nothing or return 0 or null. Only PushMain and StoreChannelToImage take ModelLock here.
 */
#include "ModelLink.h"

#include "KTV_Data.h"
#include "ParameterImage.h"

CSendData* CModelLink::NextChangeFrame()
{
    return model_.NextChangeFrame();
}

void CModelLink::ClearChangedFlags()
{
    model_.ClearChangedFlags();
}

void CModelLink::StoreToImage()
{
    model_.StoreToImage();
}

void CModelLink::LoadFromImage(int mode)
{
    // Whatever the mode, the source is the working preset.
    model_.LoadFromImage(&CurrentPreset, mode);
}

void CModelLink::LoadEffectFromImage()
{
    model_.GetEffect()->LoadFromImage(CurrentPreset.effect);
}

int CModelLink::GetOutputOn(int channel)
{
    CKTV_OutData* out = model_.GetOutput(channel);
    return out ? out->GetOutputOn() : 0;
}

void CModelLink::SetOutputOn(int channel, int on)
{
    if (CKTV_OutData* out = model_.GetOutput(channel))
        out->SetOutputOn(on);
}

void CModelLink::ClearMainStamp(int channel)
{
    if (CKTV_OutData* out = model_.GetOutput(channel))
        out->SetMainChangedStamp(0);
}

CSendData* CModelLink::PushMain(int channel)
{
    // The poller pushes under ModelLock too; the image bytes are written by one side at a time.
    CSingleLock lock(&ModelLock, TRUE);
    CKTV_OutData* out = model_.GetOutput(channel);
    return out ? out->PushMain(TRUE) : nullptr;
}

void CModelLink::StoreChannelToImage(int channel)
{
    // Data replies are stored under this lock too, so the two writes cannot interleave.
    CSingleLock lock(&ModelLock, TRUE);
    if (CKTV_OutData* out = model_.GetOutput(channel))
        out->StoreToImage();
}
