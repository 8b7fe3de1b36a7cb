// The three files: sizes and offsets, tags, loads that take all or nothing, byte-identical
// save-load-save, and fixtures built outside the program.

#include "Archive.h"
#include "BlockTestKit.h"
#include "FailureReport.h"
#include "TarselDocModel.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using DocRoutine = BOOL (CTarselDocModel::*)(CArchive&);

// Gives each test a document loaded from the start-up image, and runs its three serialize routines
// through files in memory by way of a member pointer.
class FileFormatsTest : public ModelTest {
protected:
    // The base class comes first, because the model is then loaded from CurrentPreset. One test
    // calls TearDown and SetUp itself to imitate a new program start.
    void SetUp() override
    {
        ModelTest::SetUp();
        doc = std::make_unique<CTarselDocModel>();
        doc->GetModel().LoadFromImage(&CurrentPreset, 0);
    }
    void TearDown() override { doc.reset(); }

    Bytes Save(DocRoutine routine)
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        // unique_ptr has no ->* operator, so the member pointer is applied to the raw pointer.
        EXPECT_TRUE((doc.get()->*routine)(ar));
        return file.Data();
    }
    // TRUE/FALSE as the routine answers; throws what the archive throws.
    BOOL Load(DocRoutine routine, const Bytes& bytes)
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        return (doc.get()->*routine)(ar);
    }
    // Copies the global parameter blocks only. What the model's objects hold is not in it, so
    // tests ask the model separately where that matters.
    static Bytes ImageBytes() { return Bytes(reinterpret_cast<const BYTE*>(&ParameterImage), reinterpret_cast<const BYTE*>(&ParameterImage) + sizeof ParameterImage); }
    // A fixture that cannot be opened reads as empty, which the size checks or the load then
    // report.
    static Bytes ReadFixture(const char* name)
    {
        std::ifstream in(std::string(TESSARO_MODEL_FIXTURES) + "/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<CTarselDocModel> doc;
};

const std::string kTagHex = "13 56 4F 52 4E 2D 54 41 52 53 41 56 32 2E 48 49 2D 31 2E 30"; // 19, "VORN-TARSAV2.HI-1.0"

// Puts a recognisable value into each block and looks for it at its place in the three files.
TEST_F(FileFormatsTest, SizesAndOffsets)
{
    // Each mode takes 12 bytes, so mode 2 begins at 2 x 12 = 24, where the loop writes C0 to CB.
    PositionModeBlock[kPositionSelected] = 2;
    for (int i = 0; i < 12; ++i)
        PositionModeBlock[24 + i] = static_cast<BYTE>(0xC0 + i);
    SystemBlock[0] = 5;
    StoredPresets[19].name[0] = 'Z';
    PositionModeBlock[49] = 0x77;

    const Bytes preset = Save(&CTarselDocModel::SerializePreset);
    // 20 bytes of tag and 3,960 of preset.
    ASSERT_EQ(preset.size(), 3980u);
    EXPECT_EQ(HexOf(preset.data(), 20), kTagHex);

    const Bytes device = Save(&CTarselDocModel::SerializeDevice);
    // Tag 20, SystemBlock 24, twenty stored presets of 3,960 each, the working preset 3,960 and
    // PositionModeBlock 50 add up to 83,254.
    ASSERT_EQ(device.size(), 83254u);
    EXPECT_EQ(HexOf(device.data(), 20), kTagHex);
    EXPECT_EQ(device[20], 5);                      // SystemBlock at 20
    EXPECT_EQ(device[44 + 19 * 3960], 'Z');        // stored preset 20 at 44 + 19 x 3,960
    for (int k = 0; k < 20; ++k)                   // the music mark of every stored preset
        EXPECT_EQ(device[415 + 3960 * k], 1) << k;
    EXPECT_EQ(device[79244 + 371], 1);             // and of the working preset
    // Apart from the tag, the preset file must hold the very bytes that the device file has for
    // the working preset.
    EXPECT_EQ(Bytes(device.begin() + 79244, device.begin() + 83204), Bytes(preset.begin() + 20, preset.end()));
    EXPECT_EQ(device[83204 + 49], 0x77);           // PositionModeBlock at 83,204

    const Bytes mode = Save(&CTarselDocModel::SerializePositionMode);
    // The tag's 20 bytes, one byte for the mode's index and that mode's 12 bytes. The other modes
    // are not in the file.
    ASSERT_EQ(mode.size(), 33u);
    EXPECT_EQ(HexOf(mode.data(), 20), kTagHex);
    EXPECT_EQ(HexOf(mode.data() + 20, 13), "02 C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB");
}

TEST_F(FileFormatsTest, PositionModeGoesIntoTheModeItNames)
{
    Bytes file = ParseHex(kTagHex + " 02 01 02 03 04 05 06 07 08 09 0A 0B 0C");
    ASSERT_TRUE(Load(&CTarselDocModel::SerializePositionMode, file));
    // The index byte 02 sends the twelve values to 2 x 12 = 24.
    EXPECT_EQ(HexOf(PositionModeBlock + 24, 12), "01 02 03 04 05 06 07 08 09 0A 0B 0C");
    EXPECT_EQ(PositionModeBlock[kPositionLastLoaded], 2);
    // Loading records the mode as last loaded but does not select it.
    EXPECT_EQ(PositionModeBlock[kPositionSelected], 0);

    // An index above 3 would reach past the four modes: refused, nothing changes.
    const Bytes before = ImageBytes();
    // Byte 20 is the index, straight after the tag.
    file[20] = 4;
    try {
        Load(&CTarselDocModel::SerializePositionMode, file);
        ADD_FAILURE() << "index 4 accepted";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    EXPECT_EQ(ImageBytes(), before);

    // Nor is such a mode saved.
    PositionModeBlock[kPositionSelected] = 9;
    // The file is kept here instead of going through Save, so that it can be inspected after the
    // throw. It must be empty: the index is judged before even the tag is written.
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    EXPECT_THROW(doc->SerializePositionMode(ar), CArchiveException);
    EXPECT_TRUE(out.Data().empty());
}

TEST_F(FileFormatsTest, TagsOldAcceptedCaseRefused)
{
    Bytes device = Save(&CTarselDocModel::SerializeDevice);
    device[20] = 6; // a SystemBlock value to see whether the load took place

    Bytes old = ParseHex("10 44 53 50 2D 4B 4F 52 56 2D 50 52 4F 2D 31 2E 30"); // "DSP-KORV-PRO-1.0"
    // The old tag takes 17 bytes with its length byte, so the body moves forward by three. It is
    // taken from byte 20 of the new file and must load unchanged.
    old.insert(old.end(), device.begin() + 20, device.end());
    ASSERT_TRUE(Load(&CTarselDocModel::SerializeDevice, old));
    EXPECT_EQ(SystemBlock[0], 6);

    // Back to 0, so that a wrongly accepted file would show itself by bringing the 6 in again.
    SystemBlock[0] = 0;
    const Bytes before = ImageBytes();
    for (const char* tag : {"vorn-tarsav2.hi-1.0", "VORN-TARSAV2.HI-1.1", "dsp-korv-pro-1.0", ""}) {
        // Each wrong tag has a correct length byte and a complete body behind it, so only the text
        // can be the reason for the refusal.
        Bytes wrong{static_cast<BYTE>(std::strlen(tag))};
        wrong.insert(wrong.end(), tag, tag + std::strlen(tag));
        wrong.insert(wrong.end(), device.begin() + 20, device.end());
        // A wrong tag answers FALSE. Exceptions are for files that have the right tag but are cut
        // short or hold values out of range.
        EXPECT_FALSE(Load(&CTarselDocModel::SerializeDevice, wrong)) << tag;
        EXPECT_FALSE(Load(&CTarselDocModel::SerializePreset, wrong)) << tag;
        EXPECT_FALSE(Load(&CTarselDocModel::SerializePositionMode, wrong)) << tag;
    }
    // The preset and mode files do not take the old tag.
    EXPECT_FALSE(Load(&CTarselDocModel::SerializePreset, old));
    EXPECT_EQ(ImageBytes(), before);

    // A text that announces 4 GB (or any length no tag has) is refused from its prefix.
    for (const char* prefix : {"FF FF FF FF FF FF FE", "FF 00 10", "FF FE FF 40", "41"}) {
        // An archive text starts with a length byte; FF announces a 16-bit length, and FF FF there
        // a 32-bit one. The first prefix thus reads as 4,278,190,079 characters, the second as
        // 4,096. In the third, FF FE FF marks 16-bit text of 64 characters, and the last is a
        // plain length of 65.
        Bytes big = ParseHex(prefix);
        big.insert(big.end(), device.begin() + 20, device.end());
        EXPECT_FALSE(Load(&CTarselDocModel::SerializeDevice, big)) << prefix;
    }
    // The 16-bit text form of the right tag is the right tag.
    Bytes wide = ParseHex("FF FE FF 13");
    // The count 13 hex is 19 characters, not bytes: each one follows as two bytes, low byte first,
    // 38 in all.
    for (char ch : std::string("VORN-TARSAV2.HI-1.0")) {
        wide.push_back(static_cast<BYTE>(ch));
        wide.push_back(0);
    }
    wide.insert(wide.end(), device.begin() + 20, device.end());
    EXPECT_TRUE(Load(&CTarselDocModel::SerializeDevice, wide));
    EXPECT_EQ(SystemBlock[0], 6);
}

// Cuts all three files at telling places and expects the same exception and an untouched state
// each time.
TEST_F(FileFormatsTest, TruncatedFilesChangeNothing)
{
    DataSynced = 1;
    // The files carry a delay of 777 while memory later holds 5, so even a partly applied load
    // would be noticed.
    doc->GetModel().GetOutput(3)->SetDelay(777);
    doc->GetModel().ClearChangedFlags();
    const Bytes device = Save(&CTarselDocModel::SerializeDevice);
    const Bytes preset = Save(&CTarselDocModel::SerializePreset);
    const Bytes mode = Save(&CTarselDocModel::SerializePositionMode);
    // Now change what the files would bring, and see that no cut file brings anything back.
    doc->GetModel().GetOutput(3)->SetDelay(5);
    SystemBlock[0] = 3;
    StoredPresets[4].name[0] = 'Q';
    const Bytes before = ImageBytes();

    struct Case {
        DocRoutine routine;
        const Bytes* file;
    };
    for (const Case& c : {Case{&CTarselDocModel::SerializeDevice, &device}, Case{&CTarselDocModel::SerializePreset, &preset},
                          Case{&CTarselDocModel::SerializePositionMode, &mode}}) {
        // The cuts leave nothing, the length byte alone, a tag one byte short, the tag alone, one
        // byte of body, half the file, and all but the last byte. For the 33-byte mode file the
        // last two are 16 and 32.
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{19}, std::size_t{20}, std::size_t{21},
                                c.file->size() / 2, c.file->size() - 1}) {
            if (cut >= c.file->size())
                continue;
            const Bytes part(c.file->begin(), c.file->begin() + static_cast<std::ptrdiff_t>(cut));
            try {
                Load(c.routine, part);
                ADD_FAILURE() << "cut at " << cut << " loaded";
            } catch (const CArchiveException& e) {
                // A cut inside the tag must also end this way, not with the FALSE that a wrong tag
                // gets.
                EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            }
            EXPECT_EQ(ImageBytes(), before) << "cut at " << cut;
            // The image comparison cannot see the model's objects, so a load that changed only
            // them would slip through without this.
            EXPECT_EQ(doc->GetModel().GetOutput(3)->GetDelay(), 5);
        }
    }
    // A global that this fixture's TearDown does not reset; left at 1 it would carry over into the
    // next test.
    DataSynced = 0;
}

TEST_F(FileFormatsTest, SaveLoadSaveIsByteIdentical)
{
    // A working preset with every block away from its defaults.
    DataSynced = 1;
    CKTV_Data& m = doc->GetModel();
    m.GetOutput(0)->SetGain(77);
    m.GetOutput(4)->GetBand(9)->SetGainCode(333);
    m.GetOutput(4)->GetBand(9)->SetBandwidthIndex(60);
    m.GetOutput(11)->GetLpf()->SetFreq(9000, TRUE);
    m.GetMicInput(0)->SetName("Solo");
    m.GetMusicInput(0)->SetEnabled(TRUE);
    m.ClearChangedFlags();
    // Off again before the files are loaded, as while a file loads in the program.
    DataSynced = 0;
    std::memcpy(StoredPresets[7].name, "Stage          ", 16);

    for (DocRoutine routine : {&CTarselDocModel::SerializeDevice, &CTarselDocModel::SerializePreset}) {
        // In the second round the model still holds what the device file brought back, so the
        // preset file is saved with the same settings.
        const Bytes first = Save(routine);
        // Another program start: fresh image and model, then the file.
        TearDown();
        // After a fresh start the values checked below can only have come from the file.
        SetUp();
        ASSERT_TRUE(Load(routine, first));
        EXPECT_EQ(Save(routine), first);
        EXPECT_EQ(doc->GetModel().GetOutput(0)->GetGain(), 77);
        EXPECT_STREQ(doc->GetModel().GetMicInput(0)->GetName(), "Solo");
    }
}

TEST_F(FileFormatsTest, PresetLoadLeavesTheOtherBlocks)
{
    const Bytes preset = Save(&CTarselDocModel::SerializePreset);
    // These three blocks are changed after the save. A preset load that reached beyond the working
    // preset would undo them or overwrite them.
    SystemBlock[9] = 42;
    StoredPresets[0].name[3] = 'x';
    PositionModeBlock[3] = 9;
    const Bytes before = ImageBytes();
    ASSERT_TRUE(Load(&CTarselDocModel::SerializePreset, preset));
    const Bytes after = ImageBytes();
    const std::size_t current = offsetof(ParameterImageBlocks, currentPreset);
    const std::size_t stored = offsetof(ParameterImageBlocks, storedPresets);
    // The two comparisons cover what lies before the working preset and everything from the stored
    // presets to the end, leaving out only the part the load may change.
    EXPECT_EQ(std::memcmp(before.data(), after.data(), current), 0);
    EXPECT_EQ(std::memcmp(before.data() + stored, after.data() + stored, before.size() - stored), 0);
}

TEST_F(FileFormatsTest, FixtureBuiltByHand)
{
    const Bytes fixture = ReadFixture("preset.dsps");
    ASSERT_EQ(fixture.size(), 3980u);
    ASSERT_TRUE(Load(&CTarselDocModel::SerializePreset, fixture));
    CKTV_Data& m = doc->GetModel();
    // Values as the fixture script writes them.
    EXPECT_EQ(m.GetOutput(3)->GetDelay(), 300);
    EXPECT_EQ(m.GetOutput(3)->GetGain(), 7);
    EXPECT_EQ(m.GetOutput(3)->GetPolarity(), 0);
    EXPECT_EQ(m.GetOutput(5)->GetHpf()->GetFreq(), 80);
    EXPECT_EQ(m.GetOutput(0)->GetBand(30)->GetFreq(), 19225);
    EXPECT_EQ(m.GetOutput(0)->GetFir().attenuation, 20);
    EXPECT_STREQ(m.GetEffect()->GetName(), "Echo");
    EXPECT_EQ(m.GetEffect()->GetParam(10), 123);
    EXPECT_STREQ(m.GetMicInput(0)->GetName(), "Vox");
    EXPECT_EQ(m.GetMicInput(0)->GetLevel(), 3);
    EXPECT_EQ(m.GetMicInput(0)->GetGain(), 70);
    EXPECT_STREQ(m.GetMusicInput(0)->GetName(), "Line");
    EXPECT_EQ(m.GetMusicInput(0)->GetDelay(), 487);
    // The preset's own name is read from the image, since it is a field of the preset and not of a
    // block.
    EXPECT_EQ(FixedFieldToString(CurrentPreset.name, 16), CString("Fixture preset"));

    // Compared as hex so that a failure shows the bytes. The saved vector is a temporary that
    // lasts until the whole statement ends, so its data pointer remains valid here.
    EXPECT_EQ(HexOf(Save(&CTarselDocModel::SerializePreset).data(), 3980), HexOf(fixture.data(), 3980));
}

// Here load and save do not give back the file that was read: the result must match a second
// fixture, which holds the changes that loading is meant to make.
TEST_F(FileFormatsTest, FixtureWithTheDeliberateChanges)
{
    ASSERT_TRUE(Load(&CTarselDocModel::SerializePreset, ReadFixture("changes.dsps")));
    const Bytes expected = ReadFixture("changes-saved.dsps");
    ASSERT_EQ(expected.size(), 3980u);
    const Bytes saved = Save(&CTarselDocModel::SerializePreset);
    // Comparing byte by byte lets a failure name the offset.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(saved[i], expected[i]) << "byte " << i;
}

// Every field of a loaded working preset whose range is known: the top of the range (and the
// bottom, where it is not 0) loads; one beyond it, and the largest value the field holds, refuse
// the whole load and change nothing. Offsets are within the preset image: effect at 32, microphone
// at 184, music at 296, output c at 408 + 296 c.
TEST_F(FileFormatsTest, WorkingPresetFieldsBeyondTheirRangesRefuseTheLoad)
{
    // One number in the preset image: its offset, its width of one or two bytes, and the lowest
    // and highest value that loads, both included.
    struct Field {
        std::string name;
        std::size_t at;
        int width;
        unsigned low, top;
    };
    std::vector<Field> fields;
    // Adds the parts of a record at its place in the preset. For band 30 of output 11 the gain is
    // at 408 + 296 x 11 + 240 + 2 = 3,906, which is byte 3,926 of the preset file and 83,150 of
    // the device file.
    auto record = [&](const std::string& name, std::size_t at, const std::vector<Field>& parts) {
        for (const Field& part : parts)
            fields.push_back({name + " " + part.name, at + part.at, part.width, part.low, part.top});
    };
    // A band record: gain field 400..800, bandwidth index 0..295, slope code 0..8, kind 0..4.
    const std::vector<Field> bandFields{
        {"gain", 2, 2, 400, 800}, {"bandwidth", 4, 2, 0, 295}, {"slope", 6, 1, 0, 8}, {"kind", 7, 1, 0, 4}};
    // A crossover record: family 0..2 and slope code 0..8 of each filter.
    const std::vector<Field> crossoverFields{{"high-pass family", 2, 1, 0, 2},
                                             {"high-pass slope", 3, 1, 0, 8},
                                             {"low-pass family", 6, 1, 0, 2},
                                             {"low-pass slope", 7, 1, 0, 8}};
    auto band = [&](const std::string& name, std::size_t at) { record(name, at, bandFields); };
    auto crossover = [&](const std::string& name, std::size_t at) { record(name, at, crossoverFields); };
    band("effect band 0", 32);
    // A band record takes 8 bytes, so band 2 lies 16 bytes in.
    band("effect band 2", 32 + 16);
    crossover("effect", 32 + 120);
    // Microphone and music share one layout, so a single list serves both at different bases.
    for (auto [name, at] : {std::pair<std::string, std::size_t>{"microphone", 184}, {"music", 296}}) {
        band(name + " band 0", at);
        band(name + " band 8", at + 64);
        crossover(name, at + 80);
        record(name, at, {{"polarity", 73, 1, 0, 1}, {"on", 75, 1, 0, 1}, {"delay", 76, 2, 0, 2646}});
    }
    // The first and the last output: an offset or count that is wrong for the array shows at its
    // ends.
    for (int c : {0, 11}) {
        const std::string name = "output " + std::to_string(c);
        const std::size_t at = 408 + 296 * static_cast<std::size_t>(c);
        band(name + " band 0", at);
        band(name + " band 30", at + 240);
        crossover(name, at + 256);
        record(name, at,
               {{"on", 248, 1, 0, 1},
                {"polarity", 249, 1, 0, 1},
                {"gain", 250, 2, 0, 120},
                {"delay", 252, 2, 0, 2646},
                {"phase", 254, 2, 0, 360},
                {"mix level 0", 264, 1, 0, 100},
                {"mix level 19", 283, 1, 0, 100},
                {"phase-filter type", 284, 1, 0, 2}});
    }
    struct Kind {
        const char* name;
        DocRoutine routine;
        std::size_t workingAt; // the working preset within the file
        Bytes base;
    };
    // Each base is a file that loads; every trial below changes a single field of a fresh copy, so
    // the outcome depends on that field alone.
    const Kind kinds[] = {{"preset", &CTarselDocModel::SerializePreset, 20, Save(&CTarselDocModel::SerializePreset)},
                          {"device", &CTarselDocModel::SerializeDevice, 79244, Save(&CTarselDocModel::SerializeDevice)}};
    for (const Kind& kind : kinds) {
        for (const Field& f : fields) {
            // For a field up to 1 this tries 1, which loads, and 2 and 255, which do not. For the
            // bandwidth index it tries 295, 296 and 65,535.
            std::vector<std::pair<unsigned, bool>> values{{f.top, true}, {f.top + 1, false}, {f.width == 1 ? 0xFFu : 0xFFFFu, false}};
            // Only the gain field has a lower limit above 0: 400 loads and 399 is refused. With a
            // limit of 0 there is nothing below to try.
            if (f.low > 0) {
                values.emplace_back(f.low, true);
                values.emplace_back(f.low - 1, false);
            }
            for (auto [value, loads] : values) {
                SCOPED_TRACE(f.name + " = " + std::to_string(value) + " (" + kind.name + ")");
                Bytes file = kind.base;
                const std::size_t at = kind.workingAt + f.at;
                // Two-byte fields are stored low byte first: 800 is 0320 hex and goes in as 20 03.
                file[at] = static_cast<BYTE>(value & 0xFF);
                if (f.width == 2)
                    file[at + 1] = static_cast<BYTE>(value >> 8);
                // Taken anew for each value, because the loads that succeed may change the image.
                const Bytes before = ImageBytes();
                if (loads) {
                    EXPECT_TRUE(Load(kind.routine, file));
                    continue;
                }
                try {
                    Load(kind.routine, file);
                    ADD_FAILURE() << "loaded";
                } catch (const CArchiveException& e) {
                    // badIndex tells a value out of range from a file that ended early.
                    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
                }
                EXPECT_EQ(ImageBytes(), before);
            }
        }
    }
}

// What is not judged on load: the FIR bytes A..F travel into the next save as they are, and the
// stored presets of a whole-device file are kept as the board gave them.
TEST_F(FileFormatsTest, FirBytesAndStoredPresetsAreCarriedAsRead)
{
    Bytes device = Save(&CTarselDocModel::SerializeDevice);
    // Output 11 is the last, and these are its last 8 bytes: they start at 83,196 and end at
    // 83,204, where PositionModeBlock begins.
    const std::size_t fir = 79244 + 408 + 296 * 11 + 288;
    for (std::size_t i = 0; i < 8; ++i)
        device[fir + i] = 0xFF;
    const std::size_t storedMix = 44 + 3960 * 19 + 408 + 264; // stored preset 20, output 0, mix level 0
    // 255 is beyond the 0 to 100 a mix level may have; in the working preset it would refuse the
    // whole file.
    device[storedMix] = 0xFF;
    ASSERT_TRUE(Load(&CTarselDocModel::SerializeDevice, device));
    EXPECT_EQ(StoredPresets[19].outputs[0].mix[0], 0xFF);
    const Bytes saved = Save(&CTarselDocModel::SerializeDevice);
    EXPECT_EQ(HexOf(saved.data() + fir, 8), "FF FF FF FF FF FF FF FF");
    EXPECT_EQ(saved[storedMix], 0xFF);
}

// The preset fixture with one byte flipped: output 6's gain code reads 65291.
TEST_F(FileFormatsTest, FixtureWithAFlippedGainByteIsRefused)
{
    const Bytes before = ImageBytes();
    // 65,291 is FF0B hex: the low byte still says 11, but the value is far above the highest gain
    // code, 120.
    EXPECT_THROW(Load(&CTarselDocModel::SerializePreset, ReadFixture("flipped-gain.dsps")), CArchiveException);
    EXPECT_EQ(ImageBytes(), before);
    // The model must still hold the start-up gain, which the image comparison alone would not
    // show.
    EXPECT_EQ(doc->GetModel().GetOutput(5)->GetGain(), DefaultOutputImages[5].gainCode);
}

// Whatever a preset file holds, its curves stay finite, and what one load makes of it is what the
// model keeps: saving, loading that save and saving again gives the same bytes.
TEST_F(FileFormatsTest, ArbitraryPresetBodiesSettleAfterOneLoad)
{
    // Turns each message reported during the rounds into a test failure, so the loads and saves
    // must also pass without complaint.
    const ScopedFailureReporter quiet([](const CString& text) { ADD_FAILURE() << "reported: " << text.str(); });
    // A fixed seed gives the same thirty bodies in every run, so a failing round can be repeated.
    std::mt19937 rng(7);
    const Bytes fresh = Save(&CTarselDocModel::SerializePreset);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Bytes file = fresh;
        // Starts behind the tag, which must stay right for the file to be read at all.
        for (std::size_t i = 20; i < file.size(); ++i)
            file[i] = static_cast<BYTE>(rng());
        // Fields beyond their ranges refuse the file; these bodies are about everything else.
        PresetImage preset;
        std::memcpy(&preset, file.data() + 20, sizeof preset);
        // Brings the judged fields of a band into range and leaves its frequency as random as it
        // came. For the gain, 65,535 % 401 is 172, giving 572, and the result can only be 400 to
        // 800.
        auto settle = [](BandRecord& b) {
            b.gain = static_cast<WORD>(400 + b.gain % 401);
            b.bandwidthIndex %= 296;
            b.slope %= 9;
            b.kind %= 5;
        };
        // Family and slope of the two filters lie at 2, 3, 6 and 7; the frequencies between them
        // stay random.
        auto settleCrossover = [](BYTE* x) {
            x[2] %= 3;
            x[3] %= 9;
            x[6] %= 3;
            x[7] %= 9;
        };
        for (BandRecord& b : preset.effect.bands)
            settle(b);
        settleCrossover(reinterpret_cast<BYTE*>(&preset.effect.crossover));
        for (InputChannelImage* in : {&preset.mic, &preset.music}) {
            for (BandRecord& b : in->bands)
                settle(b);
            BYTE* values = reinterpret_cast<BYTE*>(in);
            settleCrossover(values + 80);
            values[73] %= 2;
            values[75] %= 2;
            // The shift binds before the or, so the two bytes form one little-endian number, which
            // is then reduced and written back in the same order.
            const int delay = (values[76] | values[77] << 8) % (kMaxDelaySamples + 1);
            values[76] = static_cast<BYTE>(delay & 0xFF);
            values[77] = static_cast<BYTE>(delay >> 8);
        }
        for (OutputChannelImage& out : preset.outputs) {
            for (BandRecord& b : out.bands)
                settle(b);
            settleCrossover(reinterpret_cast<BYTE*>(&out.crossover));
            out.outputOn %= 2;
            out.polarity %= 2;
            out.gainCode %= kMaxOutputGainCode + 1;
            out.delay %= kMaxDelaySamples + 1;
            out.phase %= kMaxPhaseDegrees + 1;
            for (int i = 0; i < kMixLevels; ++i)
                out.mix[i] %= 101;
            // The phase-filter type sits in the mix array behind the levels and has its own range
            // of 0 to 2.
            out.mix[kMixPhaseFilterType] %= 3;
        }
        std::memcpy(file.data() + 20, &preset, sizeof preset);
        ASSERT_TRUE(Load(&CTarselDocModel::SerializePreset, file));
        CKTV_Data& m = doc->GetModel();
        m.LayoutCurves(35, 10, 635, 410);
        for (int c = 0; c < kOutputChannels; ++c) {
            CKTVEQ& eq = m.GetOutput(c)->GetEq();
            // The sum is worked out afresh from the loaded bands and filters before its levels are
            // read; one infinite or undefined level fails the test.
            eq.UpdateSumCurve();
            for (int i = 0; i < kFrequencyPoints; ++i)
                ASSERT_TRUE(std::isfinite(eq.GetSumLevels()[i])) << "output " << c << " point " << i;
        }
        // This first save may differ from the random file, since loading can adjust what it reads.
        // From here on nothing may move: loading the saved bytes and saving again must give them
        // back exactly.
        const Bytes once = Save(&CTarselDocModel::SerializePreset);
        ASSERT_TRUE(Load(&CTarselDocModel::SerializePreset, once));
        EXPECT_EQ(Save(&CTarselDocModel::SerializePreset), once);
    }
}

} // namespace
