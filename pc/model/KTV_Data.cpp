/*
 * Builds the parameter tree with its starting names, colours and equalisers, carries values
 * between it and preset images, and turns stamped edits into frames. Edits go straight to the
 * blocks through the getters; NextChangeFrame later collects the outputs' marks on the link
 * worker. ModelLock keeps that walk apart from image loads, the output part of a store and the
 * clearing of marks. The channel table is process-wide, so channelTableHolder records which single
 * model it points into.
 */
#include "KTV_Data.h"

#include "FrameBuilder.h"

#include <mutex>

namespace {

struct OutputLook {
    const char* name;
    BYTE r, g, b;
    int dragMode;
};

// The row number is the channel index, so reordering rows renames and recolours channels. A
// missing row would still compile and leave a null name and black.
constexpr OutputLook kOutputs[kOutputChannels] = {
    {"FL", 255, 14, 198, kDragOutput9},  {"FR", 255, 0, 0, kDragOutput8},    {"SL", 255, 127, 39, kDragOutput7},
    {"SR", 255, 180, 0, kDragOutput9}, {"Center", 0, 255, 0, kDragOutput8}, {"ULF", 0, 0, 255, kDragOutput7},
    {"CH7", 255, 128, 192, kDragOutput7}, {"CH8", 45, 244, 235, kDragOutput7}, {"CH9", 23, 255, 139, kDragOutput7},
    {"CH10", 72, 153, 206, kDragOutput7}, {"CH11", 255, 128, 0, kDragOutput7}, {"CH12", 0, 128, 255, kDragOutput7},
};

// The channels whose crossovers are held to the audio band when an image is loaded.
constexpr int kClampedChannels = 6;

// T is not checked: the cast is right only if every element was added as a T. A null element would
// be dereferenced, so the lists passed here must have no gaps.
template <class T>
void ForEach(const CObArray& list, auto&& f)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        f(*static_cast<T*>(list.GetAt(i)));
}

} // namespace

// ---------------------------------------------------------------- lists

CKTV_MicRoute::CKTV_MicRoute()
{
    auto* mic = new CMIC_InData;
    Add(mic);
    mic->SetHandleColor(RGB(255, 128, 51));
    mic->SetCurveColor({255, 255, 128, 51});
    mic->SetName("Mic 1");
    mic->SetInputIndex(kMicInputIndex);
    mic->BuildEq(8, 10, 20000);
}

CKTV_MusicRoute::CKTV_MusicRoute()
{
    auto* music = new CMusic_InData;
    Add(music);
    music->SetHandleColor(RGB(54, 121, 237));
    music->SetCurveColor({255, 54, 121, 237});
    music->SetName("Music 1");
    music->SetInputIndex(kMusicInputIndex);
    music->BuildEq(8, 10, 20000);
}

CKTV_OutRoute::CKTV_OutRoute()
{
    for (int i = 0; i < kOutputChannels; ++i) {
        const OutputLook& look = kOutputs[i];
        auto* out = new CKTV_OutData;
        Add(out);
        out->SetSiblings(this);
        out->SetHandleColor(RGB(look.r, look.g, look.b));
        out->SetCurveColor({255, look.r, look.g, look.b});
        // SetName copies DataSynced into the FIR mark, so channels built while it is nonzero start
        // with a FIR frame waiting unless the marks are cleared.
        out->SetName(look.name);
        out->GetEq().BuildOutputEq(30, 32, look.dragMode, 20, 20000);
        out->SetChannelIndex(i);
    }
}

void CKTV_OutRoute::LoadChannel(const OutputChannelImage& channelImage, int i)
{
    if (auto* out = static_cast<CKTV_OutData*>(GetAt(i)))
        out->LoadFromImage(channelImage);
}

// ---------------------------------------------------------------- root

namespace {
// The model whose outputs the process-wide channel table names; null while none does.
const CKTV_Data* channelTableHolder = nullptr;
} // namespace

// The first model takes the table and keeps it while it lives: a second document's model (Ctrl+N,
// Open) neither points the main window's linked edits at its own channels nor unlinks them, and
// its going leaves the table alone.
CKTV_Data::CKTV_Data()
{
    if (!channelTableHolder)
        InitChannelTables();
}

CKTV_Data::~CKTV_Data()
{
    // The process-wide table must not keep pointers to channels that are gone.
    if (channelTableHolder != this)
        return;
    // Members are destroyed after this body, so the table lets go of the channels while they still
    // exist. CopyToLinked skips null entries; the link groups stay as they are.
    for (int i = 0; i < kOutputChannels; ++i)
        OutputChannels[i] = nullptr;
    channelTableHolder = nullptr;
}

void CKTV_Data::InitChannelTables()
{
    channelTableHolder = this;
    for (int i = 0; i < kOutputChannels; ++i) {
        LinkGroupIds[i] = i;
        OutputChannels[i] = GetOutput(i);
    }
}

void CKTV_Data::LoadFromImage(PresetImage* image, int mode)
{
    if (!image)
        return;
    // ModelLock must be re-entrant, as each output's LoadFromImage takes it again below. Holding
    // it across the loop keeps the poller from seeing some outputs loaded and others not.
    const std::lock_guard<CCriticalSection> guard(ModelLock);
    if (mode == 0 || mode == 6)
        effect_.LoadFromImage(image->effect);
    for (int i = 0; i < kOutputChannels; ++i) {
        CrossoverRecord& x = image->outputs[i].crossover;
        // The bounds are one-sided: an hpfFreq of 25000 becomes 20000 and an lpfFreq of 5 becomes
        // 20, while an hpfFreq of 5 passes unchanged. The caller's image itself is altered, before
        // the channel loads from it.
        if (i < kClampedChannels) {
            if (static_cast<SHORT>(x.hpfFreq) > 20000)
                x.hpfFreq = 20000;
            if (static_cast<SHORT>(x.lpfFreq) < 20)
                x.lpfFreq = 20;
        }
        outputs_.LoadChannel(image->outputs[i], i);
    }
}

void CKTV_Data::LoadKeptBlocks(const PresetImage& image)
{
    effect_.LoadFromImage(image.effect);
    ForEach<CMIC_InData>(mics_, [&](CMIC_InData& mic) {
        // InputImage is handed a mutable image, hence the cast; the result is only read. When it
        // gives null, the block keeps its present values.
        if (const InputChannelImage* in = InputImage(const_cast<PresetImage&>(image), BlockType::Mic,
                                                     mic.GetInputIndex()))
            mic.LoadFromImage(*in);
    });
    ForEach<CMusic_InData>(music_, [&](CMusic_InData& music) {
        if (const InputChannelImage* in = InputImage(const_cast<PresetImage&>(image), BlockType::Music,
                                                     music.GetInputIndex()))
            music.LoadFromImage(*in);
    });
}

void CKTV_Data::StoreToImage()
{
    // Only the outputs are shared with the poller. The other blocks may report a name too long
    // for the image, and no message box may be open while the poller waits for the lock.
    effect_.StoreToImage();
    ForEach<CMIC_InData>(mics_, [](CMIC_InData& mic) { mic.StoreToImage(); });
    ForEach<CMusic_InData>(music_, [](CMusic_InData& music) { music.StoreToImage(); });
    const std::lock_guard<CCriticalSection> guard(ModelLock);
    // A file or a stored slot takes the working values without sending them.
    ForEach<CKTV_OutData>(outputs_, [](CKTV_OutData& out) { out.StoreToImage(TRUE); });
}

void CKTV_Data::ClearChangedFlags()
{
    const std::lock_guard<CCriticalSection> guard(ModelLock);
    effect_.ClearChangedFlags(0);
    ForEach<CMIC_InData>(mics_, [](CMIC_InData& mic) { mic.ClearStamps(0); });
    ForEach<CMusic_InData>(music_, [](CMusic_InData& music) { music.ClearStamps(0); });
    ForEach<CKTV_OutData>(outputs_, [](CKTV_OutData& out) { out.ClearChangedFlags(0); });
}

void CKTV_Data::LayoutCurves(int left, int top, int right, int bottom)
{
    const CRect plot(left, top, right, bottom);
    effect_.SetGraphRect(plot);
    ForEach<CMIC_InData>(mics_, [&](CMIC_InData& mic) { mic.SetGraphRect(plot); });
    ForEach<CMusic_InData>(music_, [&](CMusic_InData& music) { music.SetGraphRect(plot); });
    ForEach<CKTV_OutData>(outputs_, [&](CKTV_OutData& out) { out.SetGraphRect(plot); });
}

CSendData* CKTV_Data::NextChangeFrame()
{
    // The exchange reads and clears in one step, so a request raised just after it is kept for the
    // next call. With both flags up, the volume item waits one call longer.
    if (SystemItemPending.exchange(0))
        return BuildSystemFrame(Item::SystemLow, 0);
    if (VolumeItemPending.exchange(0))
        return BuildSystemFrame(Item::Aux0, 0);

    const std::lock_guard<CCriticalSection> guard(ModelLock);
    // Each call returns at its first hit and leaves later marks standing. If only mix mark 1 of
    // output 2 and the main mark of output 5 are set, the first call sends the mix unit, the
    // second the main unit and the third the status read. Steady edits on a low channel therefore
    // hold back higher ones.
    for (int i = 0; i < kOutputChannels; ++i) {
        CKTV_OutData& out = *GetOutput(i);
        if (out.TakeMark(CKTV_OutData::kMarkFir))
            return out.PushFir(TRUE);
        if (out.TakeMark(CKTV_OutData::kMarkMain))
            return out.PushMain(TRUE);
        if (out.TakeCrossoverChange())
            return out.PushCrossover(TRUE);
        if (out.TakeMark(CKTV_OutData::kMarkMix1))
            return out.PushMix1(TRUE);
        if (out.TakeMark(CKTV_OutData::kMarkMix2))
            return out.PushMix2(TRUE);
        if (out.TakeMark(CKTV_OutData::kMarkMix3))
            return out.PushMix3(TRUE);
        for (int j = 0; j < kOutputBands; ++j) {
            CFilter* band = out.GetBand(j);
            if (band && band->GetChangeStamp() != 0) {
                // The step precedes PushBand, so the record copied into the image is taken from
                // the filter after it.
                band->StepSentFreq(0);
                return out.PushBand(j, band->GetBandIndex());
            }
        }
    }
    return BuildItemFrame(BlockType::StatusRead, 0, 0);
}

void CKTV_Data::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // Position alone tells the blocks apart on reading, so archives written in this order would be
    // misread if it changed.
    effect_.Serialize(ar);
    mics_.Serialize(ar);
    music_.Serialize(ar);
    outputs_.Serialize(ar);
}
