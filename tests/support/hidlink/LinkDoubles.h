// The model and view sides of the USB link for tests: the model works straight on the parameter
// image (output-on byte, item-31 frames, a poller that gives queued test frames and otherwise the
// status read); the view records what it was asked to show.
#pragma once

#include "FrameBuilder.h"
#include "ParameterImage.h"
#include "UsbLink.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace testsupport {

class ImageLinkModel final : public LinkModel {
public:
    // The poller gives these first (link worker thread), then status reads.
    void PushChange(CSendData* frame)
    {
        std::lock_guard lock{mutex_};
        changes_.push_back(frame);
    }
    ~ImageLinkModel() override
    {
        for (CSendData* f : changes_)
            delete f;
    }
    CSendData* NextChangeFrame() override
    {
        ++polls;
        {
            std::lock_guard lock{mutex_};
            if (!changes_.empty()) {
                CSendData* f = changes_.front();
                changes_.pop_front();
                return f;
            }
        }
        return BuildItemFrame(BlockType::StatusRead, 0, 0);
    }
    void ClearChangedFlags() override { ++clears; }
    void StoreToImage() override { ++stores; }
    void LoadFromImage(int mode) override { loads.push_back(mode); }
    void LoadEffectFromImage() override { ++effectLoads; }
    int GetOutputOn(int c) override { return CurrentPreset.outputs[c].outputOn; }
    void SetOutputOn(int c, int on) override { CurrentPreset.outputs[c].outputOn = static_cast<BYTE>(on); }
    void ClearMainStamp(int) override {}
    CSendData* PushMain(int c) override { return BuildItemFrame(BlockType::Output, c, 31); }
    void StoreChannelToImage(int) override {}

    std::atomic<int> polls{0};
    int clears = 0, stores = 0, effectLoads = 0;
    std::vector<int> loads;

private:
    std::mutex mutex_;
    std::deque<CSendData*> changes_;
};

class RecordingLinkView final : public LinkView {
public:
    void SetConnectLed(BOOL on) override { leds.push_back(on); }
    void ResetLinkDisplay() override { ++resets; }
    void ShowProgress(int range, BOOL over) override { ranges.push_back(range); }
    void SetBusyProgress(int p) override { progress.push_back(p); }
    void HideProgress() override { ++hides; }
    void RefreshAllControls() override { ++refreshes; }
    BOOL ChooseAllPresetsFile() override { return chooseFile; }
    void StoreAllPresetsFile() override { ++filesStored; }
    int SelectedLinkButton() override { return linkButton; }

    std::vector<BOOL> leds;
    std::vector<int> ranges, progress;
    int resets = 0, hides = 0, refreshes = 0, filesStored = 0;
    BOOL chooseFile = TRUE;
    int linkButton = 0;
};

} // namespace testsupport
