// The link's view of the document's model root: what the connection, the batch sends and the
// worker's poller need of CKTV_Data. Lock order: SendLock before ModelLock (the worker holds
// SendLock when it asks the poller, which takes ModelLock).
#pragma once

#include "UsbLink.h"

class CKTV_Data;

class CModelLink final : public LinkModel {
public:
    explicit CModelLink(CKTV_Data& model) : model_(model) {}

    CSendData* NextChangeFrame() override;
    void ClearChangedFlags() override;
    void StoreToImage() override;
    void LoadFromImage(int mode) override;
    void LoadEffectFromImage() override;
    int GetOutputOn(int channel) override;
    void SetOutputOn(int channel, int on) override;
    void ClearMainStamp(int channel) override;
    CSendData* PushMain(int channel) override;
    void StoreChannelToImage(int channel) override;

private:
    CKTV_Data& model_;
};
