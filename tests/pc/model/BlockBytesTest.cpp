// Effect, microphone and music blocks against the bytes and frames they must give.

#include "ArchiveBytes.h"
#include "BlockTestKit.h"
#include "FailureReport.h"

namespace {

using BlockBytesTest = ModelRootTest;

const BYTE* Raw(const void* p) { return static_cast<const BYTE*>(p); }

TEST_F(BlockBytesTest, FreshEffectBlockStoresItsDefaults)
{
    DataSynced = 0; // as at start-up, when the model is built
    CEffect_Data effect;
    effect.StoreToImage();
    EXPECT_EQ(HexOf(Raw(&CurrentPreset.effect) + 128, 16), "14 54 32 44 00 00 00 00 12 32 00 28 32 00 00 00");
    EXPECT_EQ(HexOf(Raw(CurrentPreset.effect.name), 8), "45 66 66 65 63 74 00 00"); // "Effect"
    // Bands at 100, 1000 and 10000 Hz; crossovers 20 Hz and 20 kHz, Butterworth.
    EXPECT_EQ(CurrentPreset.effect.bands[0].freq, 100);
    EXPECT_EQ(CurrentPreset.effect.bands[2].freq, 10000);
    EXPECT_EQ(HexOf(Raw(&CurrentPreset.effect.crossover), 8), "14 00 02 02 20 4E 02 02");
    EXPECT_EQ(effect.GetFilterCount(), 5);
    EXPECT_EQ(effect.GetHpf()->GetKind(), kKindHighPass);
    EXPECT_EQ(effect.GetLpf()->GetKind(), kKindLowPass);
}

TEST_F(BlockBytesTest, EffectRecordLoadsAndStoresBack)
{
    DataSynced = 0; // as while a file loads or the device is read
    EffectRecord& r = CurrentPreset.effect;
    for (int b = 0; b < 3; ++b)
        r.bands[b] = BandRecord{static_cast<WORD>(200 + 1000 * b), static_cast<WORD>(500 + 50 * b), 40, 0, 0};
    for (int i = 24; i < 120; ++i)
        reinterpret_cast<BYTE*>(&r)[i] = static_cast<BYTE>(i); // not the block's: must stay
    r.crossover = CrossoverRecord{80, 0, 3, 12000, 1, 4};
    const BYTE params[16] = {1, 2, 3, 4, 0, 0, 5, 0, 6, 7, 8, 9, 10, 0, 0, 11};
    std::memcpy(reinterpret_cast<BYTE*>(&r) + 128, params, 16);
    std::memcpy(r.name, "Hall\0\0\0\0", 8);
    const EffectRecord before = r;

    CEffect_Data& effect = *model->GetEffect();
    EXPECT_EQ(effect.LoadFromImage(r), 3);
    EXPECT_STREQ(effect.GetName(), "Hall");
    EXPECT_EQ(effect.GetParam(10), 11);
    std::memset(&r, 0, 24);
    std::memset(reinterpret_cast<BYTE*>(&r) + 120, 0, 32);
    effect.StoreToImage();
    EXPECT_EQ(HexOf(Raw(&r), sizeof r), HexOf(Raw(&before), sizeof before));

    // Eight characters in the field load as seven.
    std::memcpy(r.name, "ABCDEFGH", 8);
    effect.LoadFromImage(r);
    EXPECT_STREQ(effect.GetName(), "ABCDEFG");
}

TEST_F(BlockBytesTest, EffectArchiveKeepsParameterNine)
{
    CEffect_Data effect;
    const Bytes stored = StoreToBytes(effect);
    // Name (1 + 6), ten parameters and the carried word, five filters of 48 bytes.
    EXPECT_EQ(stored.size(), 7u + 11 * 4 + 5 * 48);
    CEffect_Data other;
    CurrentPreset.effect.params5to9[4] = 77; // parameter 9
    other.LoadFromImage(CurrentPreset.effect);
    LoadFromBytes(other, stored);
    EXPECT_EQ(other.GetParam(9), 77);
    EXPECT_EQ(other.GetParam(8), effect.GetParam(8));
}

TEST_F(BlockBytesTest, FreshMicrophoneImageBytes)
{
    CMIC_InData& mic = *model->GetMicInput(0);
    mic.StoreToImage();
    const BYTE* in = Raw(&CurrentPreset.mic);
    EXPECT_EQ(HexOf(in + 72, 8), "00 00 01 01 00 00 28 00");
    EXPECT_EQ(in[88], 40);
    EXPECT_EQ(HexOf(in + 96, 4), "F4 01 00 00");
    EXPECT_EQ(HexOf(in + 104, 8), "4D 69 63 20 31 00 00 00"); // "Mic 1"
    EXPECT_EQ(HexOf(in + 80, 8), "14 00 02 00 20 4E 02 00");
    EXPECT_EQ(CurrentPreset.mic.bands[0].freq, 40);
    EXPECT_EQ(CurrentPreset.mic.bands[8].freq, 10000);
    EXPECT_EQ(CurrentPreset.mic.bands[0].kind, kKindLowShelf);
    EXPECT_EQ(CurrentPreset.mic.bands[8].kind, kKindHighShelf);
    // The music image is not touched by the microphone.
    EXPECT_EQ(HexOf(Raw(&CurrentPreset.music) + 72, 8), "00 00 00 00 00 00 00 00");

    EXPECT_EQ(FrameHex(mic.PushMain(TRUE)), Frame("B3 01 00 01 00 09 00 00 08 00", "00 00 01 01 00 00 28 00"));
    EXPECT_EQ(FrameHex(mic.PushSlot12(FALSE)), "null");
}

TEST_F(BlockBytesTest, MicrophoneTexts)
{
    CMIC_InData& mic = *model->GetMicInput(0);
    LanguageFlag = 0;
    EXPECT_STREQ(mic.FormatLevel(), " OFF ");
    EXPECT_STREQ(mic.FormatThreshold(), "-80.0dBu");
    EXPECT_STREQ(mic.FormatGain(), "-40dB");
    EXPECT_STREQ(mic.FormatEnabled(), "On");
    LanguageFlag = 1;
    EXPECT_STREQ(mic.FormatLevel(), " 关 ");
}

TEST_F(BlockBytesTest, FreshMusicBlockAndItsFrames)
{
    CMusic_InData& music = *model->GetMusicInput(0);
    BYTE* in = reinterpret_cast<BYTE*>(&CurrentPreset.music);
    in[72] = 0x5A;
    in[74] = 0xA5;
    music.StoreToImage();
    EXPECT_EQ(HexOf(in + 72, 8), "5A 00 A5 00 00 00 3C 00");
    EXPECT_EQ(HexOf(in + 104, 8), "4D 75 73 69 63 20 31 00"); // "Music 1"
    EXPECT_STREQ(music.FormatGain(), "-20dB");
    EXPECT_STREQ(music.FormatEnabled(), "OFF");

    // Channel byte 2, data from the music image (preset bytes 296..407), not two images further on.
    EXPECT_EQ(FrameHex(music.PushMain(TRUE)), Frame("B3 01 00 02 02 09 00 00 08 00", "5A 00 A5 00 00 00 3C 00"));
    EXPECT_EQ(FrameHex(music.PushSlot12(TRUE)), Frame("B3 01 00 02 02 0C 00 00 08 00", "F4 01 00 00 00 00 00 00"));
    EXPECT_EQ(FrameHex(music.PushThreshold(TRUE)), Frame("B3 01 00 02 02 0B 00 00 08 00", "28 00 00 00 00 00 00 00"));
    EXPECT_EQ(FrameHex(music.PushCrossovers(TRUE)), Frame("B3 01 00 02 02 0A 00 00 08 00", "14 00 02 00 20 4E 02 00"));
    EXPECT_EQ(Raw(&CurrentPreset) + 296, in);

    // A music block given another index writes nothing and sends nothing.
    CMusic_InData stray;
    stray.BuildEq(8, 10, 20000);
    stray.SetInputIndex(3);
    const PresetImage before = CurrentPreset;
    stray.StoreToImage();
    EXPECT_EQ(FrameHex(stray.PushMain(TRUE)), "null");
    EXPECT_EQ(std::memcmp(&before, &CurrentPreset, sizeof before), 0);
}

TEST_F(BlockBytesTest, InputArchives)
{
    CMusic_InData& music = *model->GetMusicInput(0);
    music.SetName("Twelve chars");
    CMusic_InData music2;
    music2.BuildEq(8, 10, 20000);
    LoadFromBytes(music2, StoreToBytes(music));
    EXPECT_STREQ(music2.GetName(), "Twelve chars");
    EXPECT_EQ(music2.GetGain(), 60);
    EXPECT_FALSE(music2.GetEnabled());
    // The image refuses the long name (with a message) and leaves the field as it was.
    std::vector<CString> reports;
    {
        ScopedFailureReporter record([&](const CString& text) { reports.push_back(text); });
        music.StoreToImage();
    }
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(HexOf(Raw(&CurrentPreset.music) + 104, 8), "00 00 00 00 00 00 00 00");

    CMIC_InData& mic = *model->GetMicInput(0);
    Bytes stored = StoreToBytes(mic);
    // Name "Mic 1" (1 + 5), then level, on, polarity, flag, gain: make the stored gain 0.
    PutBytes(stored, 6 + 4 * 4, 0);
    CMIC_InData mic2;
    mic2.BuildEq(8, 10, 20000);
    LoadFromBytes(mic2, stored);
    EXPECT_EQ(mic2.GetGain(), 0);
    EXPECT_EQ(mic2.GetThreshold(), 40);
    EXPECT_EQ(mic2.GetValueC(), 500);
    mic2.SetName("Microphone");
    EXPECT_STREQ(mic2.GetName(), "Micropho");
    // Cut short, the load throws and changes nothing.
    EXPECT_THROW(LoadFromBytes(mic2, Bytes(stored.begin(), stored.end() - 1)), CArchiveException);
    EXPECT_STREQ(mic2.GetName(), "Micropho");
}

TEST_F(BlockBytesTest, FlatInputCurveLiesOnTheZeroLine)
{
    CMIC_InData& mic = *model->GetMicInput(0);
    mic.SetGraphRect(CRect(0, 0, 600, 400));
    for (int i = 120; i <= 150; i += 10) // well inside both crossovers
        EXPECT_EQ(mic.GetCurve().GetPoints()[i].y, 200 + kPlotTop) << i;
    EXPECT_EQ(mic.GetCurve().GetZeroLine(), 210);
}

} // namespace
