// The playback library through its calls, on files made at test time, with the null output on a virtual
// clock: what has played after a given time is exact.
#include "AudioClock.h"
#include "AudioTestFiles.h"
#include "Peltro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;
using audiotest::TempDir;

namespace {

constexpr std::uint32_t kRate = 44100;
// 176400 bytes, the unit in which the position checks below are written.
constexpr std::uint64_t kBytesPerSecond = kRate * 4; // 16-bit stereo

using Create = std::function<PeltroHandle(const std::string& path)>;

// These are named objects, not functions, because the case tables below store pointers to them.
Create plainFile = [](const std::string& p) { return BASS_StreamCreateFile(false, p.c_str(), 0, 0, 0); };
Create aacFile = [](const std::string& p) { return BASS_AAC_StreamCreateFile(false, p.c_str(), 0, 0, 0); };
Create mp4File = [](const std::string& p) { return BASS_MP4_StreamCreateFile(false, p.c_str(), 0, 0, 0); };
Create ac3File = [](const std::string& p) { return BASS_AC3_StreamCreateFile(false, p.c_str(), 0, 0, 0); };
Create flacFile = [](const std::string& p) { return BASS_FLAC_StreamCreateFile(false, p.c_str(), 0, 0, 0); };
Create apeFile = [](const std::string& p) { return BASS_APE_StreamCreateFile(false, p.c_str(), 0, 0, 0); };
// The DSD call also takes the PCM rate to convert to, which the tests then expect as the stream's
// rate.
Create dsdFile = [](const std::string& p) { return BASS_DSD_StreamCreateFile(false, p.c_str(), 0, 0, 0, kRate); };

// The files of one test process, made when first asked for.
audiotest::FileShelf& files()
{
    // Built on the first call and destroyed at process exit, which also removes its folder. Tests
    // share these files, so a test that damages one must work on a copy.
    static audiotest::FileShelf shelf([](const TempDir& dir, const std::string& name) -> std::string {
        using audiotest::makeTone;
        const std::string path = dir.file(name);
        // The names that need a particular codec must be tested before the general "tone." branch,
        // which would otherwise take them and let ffmpeg choose.
        if (name == "tone.mp3")
            return makeTone(dir, name, 3, kRate, {"-c:a", "libmp3lame"});
        if (name == "tone.ogg")
            return makeTone(dir, name, 3, kRate, {"-c:a", "libvorbis"});
        if (name == "tone.wma")
            return makeTone(dir, name, 3, kRate, {"-c:a", "wmav2"});
        if (name == "alac.m4a")
            return makeTone(dir, name, 3, kRate, {"-c:a", "alac"});
        if (name == "mp3in.m4a")
            return makeTone(dir, name, 3, kRate, {"-c:a", "libmp3lame", "-f", "mp4"});
        if (name == "tone48k.wav")
            return makeTone(dir, name, 3, 48000);
        // ffmpeg picks the codec from the extension here. "tone48k.wav" does not match, since its
        // fifth character is not a dot.
        if (name.starts_with("tone."))
            return makeTone(dir, name, 3, kRate);
        if (name == "ramp.wav") {
            // 3 * 44100 = 132300 frames, so the ramp passes through its 20000 values more than six
            // times.
            audiotest::writeRampWav(path, kRate, 3 * kRate);
            return path;
        }
        if (name == "ramp.flac") {
            // Asks the same shelf again from inside a recipe. That works because the shelf is
            // already built and the entry for ramp.flac is not yet inserted.
            const std::string wav = files().get("ramp.wav");
            // FLAC is lossless, so the result holds the same samples as ramp.wav and can be
            // compared with ramp() directly.
            if (audiotest::runProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", wav, path}) != 0)
                throw std::runtime_error("ffmpeg could not make ramp.flac");
            return path;
        }
        if (name == "tagged.dsf") {
            audiotest::writeDsf(path, 2822400, 3, {"Ann Artist", "Album: Blue Train"});
            return path;
        }
        if (name == "tagged.dff") {
            audiotest::writeDff(path, 5644800, 3, {"Dee Dff", "Album: Kind of Blue"});
            return path;
        }
        if (name == "plain.dsf") {
            audiotest::writeDsf(path, 2822400, 3, {});
            return path;
        }
        if (name == "garbage.mp3") {
            // Plain text under an .mp3 name, so that a refusal has to come from the content.
            std::ofstream(path) << "this is not sound at all, just some words\n";
            return path;
        }
        throw std::runtime_error("no recipe for " + name);
    });
    return shelf;
}

// Starts the library before each test and stops it afterwards. googletest makes a new fixture
// object per test, so the clock and the recorded sound begin fresh; time moves only when a test
// calls advance.
class PeltroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The output has to be chosen before BASS_Init, which starts the library on it.
        peltro::OutputChoice choice;
        choice.kind = peltro::OutputChoice::Kind::Null;
        choice.clock = clock_;
        // count is in frames, and each frame is two floats, hence count * 2. The lambda holds
        // this, so it must not be called once the fixture is gone.
        choice.tap = [this](const float* frames, std::size_t count) {
            played_.insert(played_.end(), frames, frames + count * 2);
        };
        peltro::chooseOutput(choice);
        ASSERT_TRUE(BASS_Init(-1, kRate, 0, nullptr, nullptr));
    }
    void TearDown() override
    {
        // Stop the library first, then put back the default choice, so that no later test starts
        // with a tap into this destroyed fixture. The result is not checked because some tests
        // have already stopped the library.
        BASS_Free();
        peltro::chooseOutput({});
    }

    double seconds(PeltroHandle h, std::uint64_t bytes) { return BASS_ChannelBytes2Seconds(h, bytes); }

    std::shared_ptr<peltro::VirtualClock> clock_ = std::make_shared<peltro::VirtualClock>();
    std::vector<float> played_; // interleaved stereo, as the output took it
};

// One row of the format table. create points to one of the file-scope creation objects above, so
// it stays valid for the whole run.
struct FormatCase {
    const char* file;
    Create* create;
    std::uint32_t type;
    double lengthTolerance; // seconds the file's own length may differ from the tone's 3 s
};

// The lossless and DSD files must match 3 s within a millisecond. The lossy ones get more room
// because encoders work in fixed-size frames and may add padding.
const FormatCase kFormats[] = {
    {"tone.wav", &plainFile, peltro::kTypeWave, 0.001}, {"tone.aiff", &plainFile, peltro::kTypeWave, 0.001},
    {"tone.mp3", &plainFile, peltro::kTypeMpeg, 0.06},  {"tone.ogg", &plainFile, peltro::kTypeVorbis, 0.06},
    {"tone.flac", &flacFile, peltro::kTypeFlac, 0.001}, {"tone.aac", &aacFile, peltro::kTypeAac, 0.15},
    {"tone.m4a", &mp4File, peltro::kTypeMp4, 0.06},     {"tone.ac3", &ac3File, peltro::kTypeAc3, 0.06},
    {"tagged.dsf", &dsdFile, peltro::kTypeDsd, 0.001},  {"tagged.dff", &dsdFile, peltro::kTypeDsd, 0.001},
};

class PeltroFormatTest : public PeltroTest, public ::testing::WithParamInterface<FormatCase> {};

// Opening alone must not start anything: the stream reports stopped and position 0 until it is
// played.
TEST_P(PeltroFormatTest, OpensWithItsLengthAndType)
{
    const FormatCase& format = GetParam();
    const PeltroHandle h = (*format.create)(files().get(format.file));
    ASSERT_NE(h, 0u) << "error " << BASS_ErrorGetCode();
    PeltroChannelInfo info{};
    ASSERT_TRUE(BASS_ChannelGetInfo(h, &info));
    EXPECT_EQ(info.type, format.type);
    EXPECT_EQ(info.rate, kRate);
    EXPECT_EQ(info.channels, 2u);
    const std::uint64_t length = BASS_ChannelGetLength(h, peltro::kPositionBytes);
    // A stereo 16-bit frame is 4 bytes, so a length that is no multiple of 4 would end inside a
    // frame.
    EXPECT_EQ(length % 4, 0u);
    EXPECT_NEAR(seconds(h, length), 3.0, format.lengthTolerance);
    EXPECT_EQ(BASS_ChannelIsActive(h), peltro::kActiveStopped);
    EXPECT_EQ(BASS_ChannelGetPosition(h, peltro::kPositionBytes), 0u);
}

// Walks one stream through its life. In bytes the position goes to 176400 after 1 s, stays there
// while paused, reaches 264600 after another half second, jumps to 352800, then plays on to 396900
// and finally to the end.
TEST_P(PeltroFormatTest, PlaysPausesSeeksAndEndsInRealTime)
{
    const PeltroHandle h = (*GetParam().create)(files().get(GetParam().file));
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    EXPECT_EQ(BASS_ChannelIsActive(h), peltro::kActivePlaying);
    clock_->advance(1s);
    EXPECT_EQ(BASS_ChannelGetPosition(h, 0), kBytesPerSecond);

    ASSERT_TRUE(BASS_ChannelPause(h));
    EXPECT_EQ(BASS_ChannelIsActive(h), peltro::kActivePaused);
    // Time passes while paused, so a position derived from the clock alone would fail the next
    // check.
    clock_->advance(1s);
    EXPECT_EQ(BASS_ChannelGetPosition(h, 0), kBytesPerSecond);

    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    clock_->advance(500ms);
    EXPECT_EQ(BASS_ChannelGetPosition(h, 0), kBytesPerSecond * 3 / 2);

    // The move happens while playing: the new position is readable at once, and playback carries
    // on from it without another play call.
    ASSERT_TRUE(BASS_ChannelSetPosition(h, BASS_ChannelSeconds2Bytes(h, 2.0), 0));
    EXPECT_EQ(BASS_ChannelGetPosition(h, 0), 2 * kBytesPerSecond);
    clock_->advance(250ms);
    EXPECT_EQ(BASS_ChannelGetPosition(h, 0), 2 * kBytesPerSecond + kBytesPerSecond / 4);

    // From 2.25 s this reaches 4.25 s, past the end of the longest length the tolerances allow, so
    // the stream must have stopped by itself.
    clock_->advance(2s);
    EXPECT_EQ(BASS_ChannelIsActive(h), peltro::kActiveStopped);
    const std::uint64_t length = BASS_ChannelGetLength(h, 0);
    EXPECT_EQ(BASS_ChannelGetPosition(h, 0), length);
    EXPECT_NEAR(seconds(h, length), 3.0, GetParam().lengthTolerance);
}

// googletest accepts only letters, digits and underscores in these names, so "tone.wav" becomes
// "tone_wav".
INSTANTIATE_TEST_SUITE_P(Formats, PeltroFormatTest, ::testing::ValuesIn(kFormats), [](const auto& info) {
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

// The output runs at 44100 while the file has 48000 frames a second. One second must count as
// 48000 * 4 = 192000 bytes, not 176400, and both conversions must use the same rate.
TEST_F(PeltroTest, PositionCountsTheStreamsOwnRate)
{
    const PeltroHandle h = plainFile(files().get("tone48k.wav"));
    ASSERT_NE(h, 0u);
    PeltroChannelInfo info{};
    ASSERT_TRUE(BASS_ChannelGetInfo(h, &info));
    EXPECT_EQ(info.rate, 48000u);
    BASS_ChannelPlay(h, false);
    clock_->advance(1s);
    EXPECT_EQ(BASS_ChannelGetPosition(h, 0), 48000u * 4);
    EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(h, 48000u * 4), 1.0);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(h, 0.5), 24000u * 4);
}

// The sound after a move starts exactly at the frame asked for; the volume scales it.
TEST_F(PeltroTest, PlaysTheExactFramesAfterAMoveAtItsVolume)
{
    struct Case {
        const char* file;
        Create* create;
    };
    // Both files carry the same samples, so one set of expected values serves the WAV and the FLAC
    // decoder.
    for (const Case& c : {Case{"ramp.wav", &plainFile}, Case{"ramp.flac", &flacFile}}) {
        SCOPED_TRACE(c.file);
        played_.clear();
        const PeltroHandle h = (*c.create)(files().get(c.file));
        ASSERT_NE(h, 0u);
        BASS_ChannelPlay(h, false);
        clock_->advance(100ms);
        // 100 ms at 44100 is 4410 frames, or 8820 floats. Frame 4409, checked below, is the last
        // of them.
        ASSERT_EQ(played_.size(), 4410u * 2);
        for (std::uint64_t frame : {0u, 1u, 4409u}) {
            // 16-bit samples become floats by division by 32768: frame 0 is -10000, so about
            // -0.305 on the left and +0.305 on the right.
            EXPECT_FLOAT_EQ(played_[frame * 2], audiotest::ramp(frame) / 32768.0f);
            EXPECT_FLOAT_EQ(played_[frame * 2 + 1], -audiotest::ramp(frame) / 32768.0f);
        }

        // 1.5 s is frame 66150; the extra 7 frames catch a move that lands merely on a nearby
        // round position. The ramp there is 6157 - 10000 = -3843.
        constexpr std::uint64_t kTarget = 66150 + 7;
        ASSERT_TRUE(BASS_ChannelSetAttribute(h, peltro::kAttribVolume, 0.25f));
        ASSERT_TRUE(BASS_ChannelSetPosition(h, kTarget * 4, 0));
        // played_ still holds the first 100 ms, so the index is taken after the move and before
        // time advances; sound from the new place starts there.
        const std::size_t mark = played_.size();
        clock_->advance(10ms);
        EXPECT_FLOAT_EQ(played_[mark], 0.25f * audiotest::ramp(kTarget) / 32768.0f);
        // Two floats on is the left sample of the next frame, which shows that the ramp continues
        // and is not held.
        EXPECT_FLOAT_EQ(played_[mark + 2], 0.25f * audiotest::ramp(kTarget + 1) / 32768.0f);
        float volume = 0;
        ASSERT_TRUE(BASS_ChannelGetAttribute(h, peltro::kAttribVolume, &volume));
        EXPECT_EQ(volume, 0.25f);
        // Freed here so that the next case is not played together with this stream.
        BASS_StreamFree(h);
    }
}

// A gain above 1 is allowed, but negative, NaN and infinite values must fail with a parameter
// error.
TEST_F(PeltroTest, VolumeRefusesValuesThatAreNoGain)
{
    const PeltroHandle h = flacFile(files().get("tone.flac"));
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(BASS_ChannelSetAttribute(h, peltro::kAttribVolume, 10.0f));
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(BASS_ChannelSetAttribute(h, peltro::kAttribVolume, bad));
        EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrParameter);
    }
    // The DSD rate cannot be set on a FLAC stream, even with an ordinary finite value.
    EXPECT_FALSE(BASS_ChannelSetAttribute(h, peltro::kAttribDsdRate, 1.0f));
}

// Checks three DSD files, two tagged and one without tags, and then that a FLAC stream offers none
// of the DSD extras.
TEST_F(PeltroTest, DsdStreamsGiveTheirTypeRateAndTags)
{
    struct Case {
        const char* file;
        float rate;
        const char* artist; // nullptr: no tag
        const char* comment;
    };
    for (const Case& c : {Case{"tagged.dsf", 2822400.0f, "Ann Artist", "Album: Blue Train"},
                          Case{"tagged.dff", 5644800.0f, "Dee Dff", "Album: Kind of Blue"},
                          Case{"plain.dsf", 2822400.0f, nullptr, nullptr}}) {
        SCOPED_TRACE(c.file);
        const PeltroHandle h = dsdFile(files().get(c.file));
        ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
        PeltroChannelInfo info{};
        ASSERT_TRUE(BASS_ChannelGetInfo(h, &info));
        // The type, attribute and tag numbers are written out in this test, so it also notices if
        // the library's named constants change value.
        EXPECT_EQ(info.type, 0x11700u);
        // The stream's rate is the PCM rate asked for in dsdFile; the file's own DSD rate is
        // available only through the attribute read below.
        EXPECT_EQ(info.rate, kRate);
        float rate = 0;
        ASSERT_TRUE(BASS_ChannelGetAttribute(h, 0x14001, &rate));
        EXPECT_EQ(rate, c.rate);
        const char* artist = BASS_ChannelGetTags(h, 0x13000);
        const char* comment = BASS_ChannelGetTags(h, 0x13100);
        if (c.artist) {
            ASSERT_NE(artist, nullptr);
            EXPECT_STREQ(artist, c.artist);
            ASSERT_NE(comment, nullptr);
            // The text starts after 14 bytes of fixed fields, the layout writeDff stores. The DSF
            // file keeps its comment in an ID3 tag instead, yet the same offset must work for
            // both.
            EXPECT_STREQ(comment + 14, c.comment);
        } else {
            EXPECT_EQ(artist, nullptr);
            EXPECT_EQ(comment, nullptr);
        }
        // The number after the comment tag must give nothing even for the tagged files, which hold
        // a single comment.
        EXPECT_EQ(BASS_ChannelGetTags(h, 0x13101), nullptr);
        BASS_StreamFree(h);
    }

    const PeltroHandle flac = flacFile(files().get("tone.flac"));
    float rate = 0;
    // A missing attribute is an error of its own, kErrNotAvailable, distinct from a bad handle or
    // a bad parameter.
    EXPECT_FALSE(BASS_ChannelGetAttribute(flac, 0x14001, &rate));
    EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrNotAvailable);
    EXPECT_EQ(BASS_ChannelGetTags(flac, 0x13000), nullptr);
}

// Each creation call must refuse content meant for another one with a format error, while paths
// that cannot be opened and bad arguments give different codes.
TEST_F(PeltroTest, EachCreationCallTakesOnlyItsOwnFormats)
{
    struct Case {
        const char* file;
        Create* create;
        int error;
    };
    // alac.m4a and mp3in.m4a are in the container that mp4File reads but hold another codec, so
    // looking at the container alone is not enough to pass.
    const Case cases[] = {
        {"tone.flac", &plainFile, peltro::kErrFileFormat},  {"tone.wma", &plainFile, peltro::kErrFileFormat},
        {"tagged.dsf", &plainFile, peltro::kErrFileFormat}, {"tone.m4a", &aacFile, peltro::kErrFileFormat},
        {"tone.aac", &mp4File, peltro::kErrFileFormat},     {"alac.m4a", &mp4File, peltro::kErrFileFormat},
        {"mp3in.m4a", &mp4File, peltro::kErrFileFormat},    {"tone.wav", &flacFile, peltro::kErrFileFormat},
        {"tone.mp3", &apeFile, peltro::kErrFileFormat},     {"tone.flac", &dsdFile, peltro::kErrFileFormat},
        {"tone.wav", &ac3File, peltro::kErrFileFormat},     {"garbage.mp3", &plainFile, peltro::kErrFileFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ((*c.create)(files().get(c.file)), 0u);
        // The error code is read straight after the call it belongs to, before another library
        // call can change it.
        EXPECT_EQ(BASS_ErrorGetCode(), c.error);
    }
  // Missing files, folders and pipes (which could keep the call waiting) are refused.
    TempDir dir;
    const std::string pipe = dir.file("pipe.wav");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A name that does not exist, the folder itself and the pipe must all report an open error,
    // not a format error.
    for (const std::string& path : {files().get("tone.wav") + ".missing", dir.path().string(), pipe}) {
        EXPECT_EQ(plainFile(path), 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrFileOpen) << path;
    }
    // A null path and a true first argument are both refused as bad parameters, the second even
    // though the path names a good file.
    EXPECT_EQ(BASS_StreamCreateFile(false, nullptr, 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrParameter);
    EXPECT_EQ(BASS_StreamCreateFile(true, files().get("tone.wav").c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrParameter);
}

// A freed handle is refused by every call, and no later stream, not even after a restart of the library,
// is given the same number.
TEST_F(PeltroTest, StaleHandlesAreRefusedAndNeverReused)
{
    // The reference stays usable throughout, since the shelf keeps its entries until the process
    // ends.
    const std::string& path = files().get("tone.flac");
    const PeltroHandle first = flacFile(path);
    ASSERT_NE(first, 0u);
    // BASS_SampleFree must accept a stream handle as well; the first stream is released this way.
    ASSERT_TRUE(BASS_SampleFree(first));
    const PeltroHandle second = flacFile(path);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    // second is never freed by itself: stopping the library has to make its handle stale.
    ASSERT_TRUE(BASS_Free());
    ASSERT_TRUE(BASS_Init(-1, kRate, 0, nullptr, nullptr));
    const PeltroHandle third = flacFile(path);
    ASSERT_NE(third, 0u);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);

    float value = 0;
    PeltroChannelInfo info{};
    // Each entry returns true when its call fails in its own manner: false, the stopped state, all
    // bits set, a negative time or a null pointer.
    const std::vector<std::pair<const char*, std::function<bool(PeltroHandle)>>> calls = {
        {"Play", [](PeltroHandle h) { return !BASS_ChannelPlay(h, false); }},
        {"Pause", [](PeltroHandle h) { return !BASS_ChannelPause(h); }},
        {"IsActive", [](PeltroHandle h) { return BASS_ChannelIsActive(h) == peltro::kActiveStopped; }},
        {"StreamFree", [](PeltroHandle h) { return !BASS_StreamFree(h); }},
        {"SampleFree", [](PeltroHandle h) { return !BASS_SampleFree(h); }},
        {"SetAttribute", [](PeltroHandle h) { return !BASS_ChannelSetAttribute(h, peltro::kAttribVolume, 1.0f); }},
        {"GetAttribute", [&](PeltroHandle h) { return !BASS_ChannelGetAttribute(h, peltro::kAttribVolume, &value); }},
        {"GetLength", [](PeltroHandle h) { return BASS_ChannelGetLength(h, 0) == ~0ull; }},
        {"GetPosition", [](PeltroHandle h) { return BASS_ChannelGetPosition(h, 0) == ~0ull; }},
        {"SetPosition", [](PeltroHandle h) { return !BASS_ChannelSetPosition(h, 0, 0); }},
        {"Bytes2Seconds", [](PeltroHandle h) { return BASS_ChannelBytes2Seconds(h, 4) < 0; }},
        {"Seconds2Bytes", [](PeltroHandle h) { return BASS_ChannelSeconds2Bytes(h, 1.0) == ~0ull; }},
        {"GetInfo", [&](PeltroHandle h) { return !BASS_ChannelGetInfo(h, &info); }},
        {"GetTags", [](PeltroHandle h) { return BASS_ChannelGetTags(h, peltro::kTagDsdArtist) == nullptr; }},
    };
    // Covers a handle freed singly, one lost in the restart, and 0, the value a failed creation
    // returns.
    for (PeltroHandle stale : {first, second, PeltroHandle{0}}) {
        for (const auto& [name, failed] : calls) {
            SCOPED_TRACE(std::string(name) + " on handle " + std::to_string(stale));
            EXPECT_TRUE(failed(stale));
            // This check is what decides for IsActive and GetTags, because a live stream can also
            // be stopped or have no tag.
            EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrHandle);
        }
    }
    EXPECT_TRUE(BASS_ChannelGetInfo(third, &info)); // the live stream is untouched
}

// SetUp has already started the library, so the first call here is the second start.
TEST_F(PeltroTest, StartingTwiceAndCallsBeforeStartingFail)
{
    EXPECT_FALSE(BASS_Init(-1, kRate, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrAlreadyInitialised);
    ASSERT_TRUE(BASS_Free());
    // Stopping twice fails as well, and creating a stream now must report the missing start, not a
    // problem with the file.
    EXPECT_FALSE(BASS_Free());
    EXPECT_EQ(flacFile(files().get("tone.flac")), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrNotInitialised);
    // The library is stopped at this point, so the refusal is about device 5 and not about a
    // second start.
    EXPECT_FALSE(BASS_Init(5, kRate, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrDevice);
}

TEST_F(PeltroTest, VersionWordAndItsTestHook)
{
    // The upper 16 bits hold the version under test, so 0x02030000 reads as 0x0203; the lower bits
    // are left unchecked.
    EXPECT_EQ(BASS_GetVersion() >> 16, 0x0204u);
    peltro::testing::setReportedVersion(0x02030000);
    EXPECT_EQ(BASS_GetVersion() >> 16, 0x0203u);
    // Must be undone before the test ends, since the reported version is not tied to the fixture
    // and would carry over into later tests.
    peltro::testing::setReportedVersion(std::nullopt);
    EXPECT_EQ(BASS_GetVersion() >> 16, 0x0204u);
}

TEST_F(PeltroTest, PositionsOutsideTheStreamAreRefused)
{
    const PeltroHandle h = flacFile(files().get("tone.flac"));
    ASSERT_NE(h, 0u);
    const std::uint64_t length = BASS_ChannelGetLength(h, 0);
    // One frame past the end is already too far.
    EXPECT_FALSE(BASS_ChannelSetPosition(h, length + 4, 0));
    EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrPosition);
    // All bits set is also what the length and conversion calls return on failure, so passing such
    // a result on unchecked is refused.
    EXPECT_FALSE(BASS_ChannelSetPosition(h, ~0ull, 0));
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(h, -0.3), 0u); // rewinding past the start lands on it
    EXPECT_FALSE(BASS_ChannelPause(h));                 // not playing
    EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrNotPlaying);
}

// Damaged files play what can be played and then end; nothing is read outside the file.
TEST_F(PeltroTest, DamagedFilesPlayToAnEnd)
{
    // The damage is done to copies in a folder of this test's own; the shelf's originals are used
    // by other tests.
    TempDir dir;
    const std::string flac = dir.file("damaged.flac");
    std::filesystem::copy_file(files().get("tone.flac"), flac);
    {
        // Opening for both reading and writing keeps the existing content, where writing alone
        // would empty the file. The block closes the stream, so the bytes are on disk before the
        // library opens it.
        std::fstream file(flac, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(12000);
        // Overwrites bytes 12000 to 14999 with a changing pattern and leaves the start of the file
        // as it was.
        for (int i = 0; i < 3000; ++i)
            file.put(static_cast<char>(i * 37));
    }
    const std::string wav = dir.file("short.wav");
    std::filesystem::copy_file(files().get("tone.wav"), wav);
    // Leaves 40044 bytes, room for at most 10000 frames, or about 0.23 s of sound.
    std::filesystem::resize_file(wav, 44 + 4 * 10000); // the header still claims 3 s

    for (const auto& [path, create] : {std::pair{flac, &flacFile}, std::pair{wav, &plainFile}}) {
        SCOPED_TRACE(path);
        const PeltroHandle h = (*create)(path);
        ASSERT_NE(h, 0u);
        BASS_ChannelPlay(h, false);
        // Longer than the undamaged 3 s, so a stream still active afterwards is stuck and not
        // merely slow.
        clock_->advance(4s);
        EXPECT_EQ(BASS_ChannelIsActive(h), peltro::kActiveStopped);
        // The length is asked for after playing, and the final position must agree with it for the
        // damaged files too.
        EXPECT_EQ(BASS_ChannelGetPosition(h, 0), BASS_ChannelGetLength(h, 0));
        BASS_StreamFree(h);
    }
}

TEST_F(PeltroTest, PlayingAgainAfterTheEndStartsOver)
{
    const PeltroHandle h = plainFile(files().get("ramp.wav"));
    BASS_ChannelPlay(h, false);
    clock_->advance(4s);
    ASSERT_EQ(BASS_ChannelIsActive(h), peltro::kActiveStopped);
    // Drops the first run, so that index 0 below is the first sample of the second one.
    played_.clear();
    BASS_ChannelPlay(h, false);
    clock_->advance(10ms);
    // 10 ms is 441 frames: the position counts from the start again and does not continue from the
    // old end.
    EXPECT_EQ(BASS_ChannelGetPosition(h, 0), 441u * 4);
    EXPECT_FLOAT_EQ(played_[0], audiotest::ramp(0) / 32768.0f);
}

// The sound card route, on ALSA's own null device so that it runs on machines without a card.
TEST(PeltroAlsaTest, PlaysThroughAnAlsaDevice)
{
    peltro::OutputChoice choice;
    choice.kind = peltro::OutputChoice::Kind::Alsa;
    choice.alsaDevice = "no-such-device";
    peltro::chooseOutput(choice);
    // A failed start must leave the library stopped; otherwise the second BASS_Init below would
    // report that it is already running.
    EXPECT_FALSE(BASS_Init(-1, kRate, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), peltro::kErrDevice);

    choice.alsaDevice = "null";
    peltro::chooseOutput(choice);
    ASSERT_TRUE(BASS_Init(-1, kRate, 0, nullptr, nullptr));
    const PeltroHandle h = flacFile(files().get("tone.flac"));
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
  // Waits for the device to take sound; the test asserts nothing about how fast.
    for (int i = 0; i < 2000 && BASS_ChannelGetPosition(h, 0) == 0; ++i)
        std::this_thread::sleep_for(5ms);
    // The loop above gives up after 2000 waits of 5 ms, about 10 s, so a device that takes nothing
    // fails here and does not hang the test.
    EXPECT_GT(BASS_ChannelGetPosition(h, 0), 0u);
    EXPECT_TRUE(BASS_Free());
    peltro::chooseOutput({});
}

} // namespace

namespace {

// The null output on real time, as the daemon uses it without a sound card.
TEST(PeltroRealTimeTest, PlaysOnTheSteadyClock)
{
    // choice.clock is left unset, in contrast to the fixture, which supplies a virtual one.
    peltro::OutputChoice choice;
    choice.kind = peltro::OutputChoice::Kind::Null;
    peltro::chooseOutput(choice);
    ASSERT_TRUE(BASS_Init(-1, kRate, 0, nullptr, nullptr));
    const PeltroHandle h = flacFile(files().get("tone.flac"));
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
  // Waits for sound to be taken; nothing is asserted about how fast.
    for (int i = 0; i < 4000 && BASS_ChannelGetPosition(h, 0) == 0; ++i)
        std::this_thread::sleep_for(5ms);
    // The wait is limited to 4000 rounds of 5 ms, about 20 s. It ends at the first movement,
    // normally well before the 3 s file is over, so the pause below finds it playing.
    EXPECT_GT(BASS_ChannelGetPosition(h, 0), 0u);
    ASSERT_TRUE(BASS_ChannelPause(h));
    // Read after the pause, because sound may still be taken up to that call.
    const std::uint64_t paused = BASS_ChannelGetPosition(h, 0);
    // If the stream were still running, 30 ms would move it by about 1323 frames, enough for the
    // next check to see.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(BASS_ChannelGetPosition(h, 0), paused);
    EXPECT_TRUE(BASS_Free());
    peltro::chooseOutput({});
}

} // namespace
