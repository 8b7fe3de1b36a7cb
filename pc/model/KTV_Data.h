// The root of the parameter model: the effect block, the microphone list, the music list and the
// twelve output channels. It moves the model to and from CurrentPreset, clears the change marks,
// lays out the response curves, and runs the change poller through which edits reach the device.
//
// The change poller: setters only store and stamp; the link worker asks NextChangeFrame for one
// frame per exchange and gets the frame of the first stamped value (pending system items first,
// then channel 0 before channel 1 and so on), or the device-status read when nothing is stamped.
// It holds ModelLock for its pass, so a setter on the user-interface thread either lands before a
// mark is taken (and its value travels with it) or stamps again after (and is sent next time).
#pragma once

#include "Effect_Data.h"
#include "KTV_OutData.h"
#include "MIC_InData.h"
#include "Music_InData.h"
#include "Object.h"
#include "ParameterImage.h"

class CArchive;
class CSendData;

// The lists own their blocks: each builds them in its constructor and deletes them with itself.
// Serialize writes or reads the elements in index order, without a count.
class CKTV_MicRoute : public CObArray {
public:
    CKTV_MicRoute();
};

class CKTV_MusicRoute : public CObArray {
public:
    CKTV_MusicRoute();
};

class CKTV_OutRoute : public CObArray {
public:
    CKTV_OutRoute();
    // Loads output i from a channel image.
    void LoadChannel(const OutputChannelImage& channelImage, int i);
};

class CKTV_Data : public CObject {
public:
    CKTV_Data();
    ~CKTV_Data() override;
    CKTV_Data(const CKTV_Data&) = delete;
    CKTV_Data& operator=(const CKTV_Data&) = delete;

    // Unlinks every channel and points OutputChannels at this model's outputs; the model holds the
    // table from then on. A model built while another holds it leaves the table alone, and only
    // the holder empties it when it goes.
    void InitChannelTables();

    CEffect_Data* GetEffect() { return &effect_; }
    CMIC_InData* GetMicInput(int i) const { return static_cast<CMIC_InData*>(mics_.GetAt(i)); }
    CMusic_InData* GetMusicInput(int i) const { return static_cast<CMusic_InData*>(music_.GetAt(i)); }
    // Output i (0..11), or null out of range.
    CKTV_OutData* GetOutput(int i) const { return static_cast<CKTV_OutData*>(outputs_.GetAt(i)); }

    // Mode 0 or 6 also loads the effect block. Channels 0..5 get their crossovers held to 20 Hz ..
    // 20 kHz in the image first; then every output loads. The input blocks are not loaded.
    void LoadFromImage(PresetImage* image, int mode);
    // The effect, microphone and music blocks from image: what a loaded file brings, so that the
    // next save writes those blocks back rather than the model's own values.
    void LoadKeptBlocks(const PresetImage& image);
    // Every block into CurrentPreset, nothing sent.
    void StoreToImage();
    // Clears every change mark of every block.
    void ClearChangedFlags();
    void LayoutCurves(int left, int top, int right, int bottom);

    // One frame for the link to send; never null. Runs on the link worker.
    CSendData* NextChangeFrame();

    // Effect, microphone list, music list, output list.
    void Serialize(CArchive& ar) override;

private:
    CEffect_Data effect_;
    CKTV_MicRoute mics_;
    CKTV_MusicRoute music_;
    CKTV_OutRoute outputs_;
};
