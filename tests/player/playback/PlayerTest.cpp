// The playback engine with the real playback library on the null output (virtual time), a scripted
// fake mplayer for the answers and failures, and the real mplayer for one run per route.
#include "AudioClock.h"
#include "AudioTestFiles.h"
#include "FakeMplayer.h"
#include "Peltro.h"
#include "Player.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <functional>
#include <map>

#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using mirrun::Player;
using mirrun::Songinformation;

namespace {

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "player_playback_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

QStringList* debugLog = nullptr;

void collectDebug(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (debugLog)
        debugLog->append(message);
}

// The files of one test process, made when first asked for.
QString file(const std::string& name)
{
    static audiotest::FileShelf shelf([](const audiotest::TempDir& dir, const std::string& name) -> std::string {
        using audiotest::makeTone;
        const std::string path = dir.file(name);
        if (name == "tone.mp3")
            return makeTone(dir, name, 3, 44100, {"-c:a", "libmp3lame"});
        if (name == "tone.ogg")
            return makeTone(dir, name, 3, 44100, {"-c:a", "libvorbis"});
        if (name == "long.ogg")
            return makeTone(dir, name, 60, 44100, {"-c:a", "libvorbis"});
        if (name == "flac-inside.ape") { // no APE encoder here: a FLAC file under the APE suffix
            std::filesystem::copy_file(file("tone.flac").toStdString(), path);
            return path;
        }
        if (name == "tagged.dsf") {
            audiotest::writeDsf(path, 2822400, 3, {"Ann Artist", "Album: Blue Train"});
            return path;
        }
        if (name == "tagged.dff") {
            audiotest::writeDff(path, 2822400, 3, {"Dee Dff", "Album: Kind of Blue"});
            return path;
        }
        return makeTone(dir, name, 3, 44100);
    });
    return QString::fromStdString(shelf.get(name));
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        debugLog = &log_;
        qInstallMessageHandler(collectDebug);
        player_ = std::make_unique<Player>();
        player_->mplayerPath = fake_.program();
        player_->setNullAudioOutput(true, clock_);
        QObject::connect(player_.get(), &Player::sendSonginformation,
                         [this](const Songinformation& info) { records_.push_back(info); });
        QObject::connect(player_.get(), &Player::sendSongPos, [this](int position) { positions_.push_back(position); });
        peltro::testing::setCallObserver([this](std::string_view call) { calls_.emplace_back(call); });
    }

    void TearDown() override
    {
        peltro::testing::setCallObserver({});
        player_.reset();
        waitUntil([] { return true; }); // lets freed children go
        qInstallMessageHandler(nullptr);
        debugLog = nullptr;
        peltro::chooseOutput({});
    }

  // The library calls made since the last look, without the observer's own queries.
    std::vector<std::string> takeCalls() { return std::exchange(calls_, {}); }

    std::uint32_t typeOf(PeltroHandle handle)
    {
        PeltroChannelInfo info{};
        return BASS_ChannelGetInfo(handle, &info) ? info.type : 0;
    }

  // Waits until the fake has logged n starts.
    bool startsReach(int n)
    {
        return waitUntil([&] { return fake_.runs().size() >= n; });
    }

  // The probe timer's expiry, as it comes two seconds after the start: by then the start has been
  // reported, and the fake, which only waits for commands, has not been working.
    void probeTimerExpires()
    {
        ASSERT_TRUE(waitUntil([&] { return player_->mplayerProcess->state() != QProcess::Starting; }));
        player_->ParseID3_Time();
    }

    std::shared_ptr<peltro::VirtualClock> clock_ = std::make_shared<peltro::VirtualClock>();
    FakeMplayer fake_;
    std::unique_ptr<Player> player_;
    std::vector<Songinformation> records_;
    std::vector<int> positions_;
    std::vector<std::string> calls_;
    QStringList log_;
};

const QStringList kProbeArguments{"-slave", "-quiet", "-zoom", "-vo", "null", "-ao", "null"};
const QStringList kPlayArguments{"-slave", "-quiet", "-zoom", "-vo", "null"};

// ----- the engine choice -----------------------------------------------------------------------------

struct ChoiceCase {
    const char* decoder;
    const char* suffix;
    const char* file; // what filePath names
    std::vector<std::string> calls;
    const char* engine;
    std::uint32_t streamType; // 0: no stream
    bool unplayable = false;  // no engine takes the file (none was opened for it before)
};

const std::vector<std::string> kStart{"BASS_GetVersion", "BASS_Init"};
std::vector<std::string> startAnd(const char* create)
{
    auto calls = kStart;
    calls.emplace_back(create);
    return calls;
}

TEST_F(PlayerTest, ChoosesTheEngineByDecoderAndSuffix)
{
    const ChoiceCase cases[] = {
        {"ffaac", "aac", "tone.aac", startAnd("BASS_AAC_StreamCreateFile"), "PTplayer", peltro::kTypeAac},
        {"ffaac", "m4a", "tone.m4a", startAnd("BASS_MP4_StreamCreateFile"), "PTplayer", peltro::kTypeMp4},
        {"ffaac", "mp4", "tone.m4a", kStart, "PTplayer", 0, true},
        {"ffdca", "dts", "tone.wav", {"BASS_Free"}, "Mplayer", 0},
        {"ffac3", "ac3", "tone.ac3", startAnd("BASS_AC3_StreamCreateFile"), "PTplayer", peltro::kTypeAc3},
        {"pcm", "wav", "tone.wav", startAnd("BASS_StreamCreateFile"), "PTplayer", peltro::kTypeWave},
        {"pcm", "aiff", "tone.aiff", {"BASS_Free"}, "Mplayer", 0},
        {"pcm", "MP3", "tone.wav", {"BASS_Free"}, "Mplayer", 0},
        {"pcm", "aif", "tone.aiff", {"BASS_Free"}, "Mplayer", 0},
        {"pcm", "flac", "tone.flac", {}, "NULL", 0, true},
        {"ffmp3float", "m4a", "tone.m4a", {"BASS_Free"}, "Mplayer", 0},
        {"ffmp3float", "wav", "tone.wav", {"BASS_Free"}, "Mplayer", 0},
        {"ffmp3float", "mp3", "tone.mp3", {}, "NULL", 0, true},
        {"ffvorbis", "ogg", "tone.ogg", {"BASS_Free"}, "Mplayer", 0},
        {"ffwmall", "wma", "tone.wav", {"BASS_Free"}, "Mplayer", 0},
        {"ffwmav2", "wma", "tone.wav", {"BASS_Free"}, "Mplayer", 0},
        {"ffalac", "m4a", "tone.wav", {"BASS_Free"}, "Mplayer", 0},
        {"ffflac", "flac", "tone.flac", {}, "NULL", 0, true},
        {"ffaac", "AAC", "tone.aac", kStart, "PTplayer", 0, true},
        {"pcm", "wav", "missing.wav", startAnd("BASS_StreamCreateFile"), "PTplayer", 0, true},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::string(c.decoder) + " " + c.suffix);
        Player player;
        player.songInfo.decoder = c.decoder;
        player.songInfo.suffix = c.suffix;
        player.filePath = std::string_view(c.file) == "missing.wav" ? file("tone.wav") + ".gone" : file(c.file);
        records_.clear();
        QObject::connect(&player, &Player::sendSonginformation,
                         [this](const Songinformation& info) { records_.push_back(info); });
        int unplayable = 0;
        QObject::connect(&player, &Player::sendUnplayable, [&] { ++unplayable; });
        takeCalls();
        player.StartPlaying();
        EXPECT_EQ(unplayable, c.unplayable ? 1 : 0);
        EXPECT_EQ(takeCalls(), c.calls);
        EXPECT_EQ(player.songInfo.engine, c.engine);
        EXPECT_EQ(player.lastEngine, QString(c.engine) == "NULL" ? "null" : c.engine);
        EXPECT_EQ(player.playDelayTimer->isActive(), QString(c.engine) == "Mplayer");
        if (player.playDelayTimer->isActive())
            EXPECT_EQ(player.playDelayTimer->interval(), 1000);
        EXPECT_EQ(typeOf(player.streamHandle), c.streamType);
        ASSERT_EQ(records_.size(), 1u);
        EXPECT_EQ(records_[0].engine, c.engine);
        EXPECT_EQ(records_[0].decoder, c.decoder);
        BASS_Free();
    }
}

TEST_F(PlayerTest, LeavingTheLibraryForMplayerFreesItOnce)
{
    player_->filePath = file("tone.ogg");
    player_->songInfo.decoder = "ffvorbis";
    player_->songInfo.suffix = "ogg";
    takeCalls();
    player_->StartPlaying(); // first decision ever: lastEngine is still "null"
    player_->StartPlaying(); // a second mplayer file
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"BASS_Free"});

    player_->songInfo.decoder = "pcm";
    player_->songInfo.suffix = "wav";
    player_->filePath = file("tone.wav");
    player_->StartPlaying(); // back to the library: it starts again
    EXPECT_EQ(takeCalls(), startAnd("BASS_StreamCreateFile"));
    EXPECT_TRUE(log_.contains("PCMdecoder"));
    player_->songInfo.decoder = "ffvorbis";
    player_->StartPlaying();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"BASS_Free"});
    EXPECT_EQ(player_->streamHandle, 0u);
}

// ----- opening files ---------------------------------------------------------------------------------

TEST_F(PlayerTest, OpensTheLibrarysOwnSuffixesAtOnceAndProbesAllButDsd)
{
    struct Case {
        const char* file;
        const char* suffix;
        std::vector<std::string> calls;
        std::uint32_t streamType;
    };
    const Case cases[] = {
        {"tone.mp3", "mp3", startAnd("BASS_StreamCreateFile"), peltro::kTypeMpeg},
        {"tone.flac", "flac", startAnd("BASS_FLAC_StreamCreateFile"), peltro::kTypeFlac},
        {"flac-inside.ape", "ape", startAnd("BASS_APE_StreamCreateFile"), 0},
        {"tone.ogg", "ogg", {}, 0},
    };
    int probes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        BASS_Free();
        player_->streamHandle = 0;
        records_.clear();
        takeCalls();
        player_->SetFilePath(file(c.file), c.suffix);
        EXPECT_EQ(takeCalls(), c.calls);
        EXPECT_EQ(typeOf(player_->streamHandle), c.streamType);
        if (!c.calls.empty())
            EXPECT_EQ(player_->songInfo.engine, "PTplayer");
        EXPECT_TRUE(records_.empty()); // the probe's answers lead to the record
        EXPECT_TRUE(player_->probeTimeoutTimer->isActive());
        EXPECT_EQ(player_->probeTimeoutTimer->interval(), 2000);
        ASSERT_TRUE(startsReach(++probes));
        EXPECT_EQ(fake_.runs().back().arguments, QStringList{file(c.file)} + kProbeArguments);
        player_->probeTimeoutTimer->stop();
    }
}

TEST_F(PlayerTest, DsdFilesAreNotProbedAndReportAtOnce)
{
    player_->mplayerPlaying(file("tone.ogg")); // a playing child, which a DSD file ends
    ASSERT_TRUE(startsReach(1));
    const qint64 child = fake_.runs()[0].pid;
    player_->songInfo.length = 245;
    player_->songInfo.album = "old album";
    player_->songInfo.sampleRate = "48000 Hz";
    for (const char* name : {"tagged.dsf", "tagged.dff"}) {
        SCOPED_TRACE(name);
        records_.clear();
        const QString suffix = QString(name).section('.', 1);
        player_->SetFilePath(file(name), suffix);
        EXPECT_FALSE(player_->probeTimeoutTimer->isActive());
        ASSERT_EQ(records_.size(), 1u);
        const Songinformation& info = records_[0];
        EXPECT_EQ(info.decoder, "ffdsd");
        EXPECT_EQ(info.suffix, suffix);
        EXPECT_EQ(info.engine, "PTplayer");
        EXPECT_TRUE(info.sampleRate.isEmpty() && info.album.isEmpty() && info.artist.isEmpty() &&
                    info.bitRate.isEmpty());
        EXPECT_EQ(info.length, 245); // kept from the previous file
        EXPECT_EQ(typeOf(player_->streamHandle), peltro::kTypeDsd);
        BASS_StreamFree(player_->streamHandle);
    }
    EXPECT_TRUE(waitUntil([&] { return !processExists(child); }));
    EXPECT_EQ(fake_.runs().size(), 1); // no probe
}

// ----- the probe's answers ---------------------------------------------------------------------------

struct ProbeCase {
    const char* name;
    QByteArray answers;
    std::map<std::string, QString> texts; // expected record texts by field name
    int length;
};

QString field(const Songinformation& info, const std::string& name)
{
    const std::map<std::string, QString> fields{{"bitRate", info.bitRate},
                                                {"decoder", info.decoder},
                                                {"sampleRate", info.sampleRate},
                                                {"album", info.album},
                                                {"artist", info.artist}};
    return fields.at(name);
}

TEST_F(PlayerTest, ParsesEveryProbeAnswer)
{
    static const char nulLine[] = "ANS_META_ALBUM='Al\0junk'\nANS_AUDIO_SAMPLES='x'\n";
    const QByteArray withNul(nulLine, sizeof nulLine - 1);
    const ProbeCase cases[] = {
        {"a full set",
         "ANS_LENGTH=245.87\nANS_PERCENT_POSITION=6\nANS_AUDIO_BITRATE='128 kbps'\nANS_AUDIO_CODEC='ffvorbis'\n"
         "ANS_META_ALBUM='Blue'\nANS_META_ARTIST='Zo\xc3\xab \xe6\xad\x8c\xe6\x89\x8b'\nANS_AUDIO_SAMPLES='44100 Hz, 2 "
         "ch.'\n",
         {{"bitRate", "128 kbps"},
          {"decoder", "ffvorbis"},
          {"album", "Blue"},
          {"artist", QString::fromUtf8("Zoë 歌手")},
          {"sampleRate", "44100 Hz"}},
         245},
        {"mpg123 is the MP3 decoder",
         "ANS_AUDIO_CODEC='mpg123'\nANS_AUDIO_SAMPLES='48000 Hz, 2 ch.'\n",
         {{"decoder", "ffmp3float"}, {"sampleRate", "48000 Hz"}},
         0},
        {"an author line names the album",
         " author: Some One\nANS_AUDIO_SAMPLES='44100 Hz'\n",
         {{"album", " Some One"}, {"sampleRate", "44100 Hz"}},
         0},
        {"two equals signs", "ANS_META_ARTIST='a=bcd'\nANS_AUDIO_SAMPLES='x'\n", {{"artist", "cd"}}, 0},
        {"values without quotes lose two characters",
         "ANS_AUDIO_BITRATE=1280\nANS_AUDIO_SAMPLES=22050 Hz\n",
         {{"bitRate", "28"}, {"sampleRate", "2050 H"}},
         0},
        {"sample rate of several parts",
         "ANS_AUDIO_SAMPLES='96000 Hz, 6 ch., s16le'\n",
         {{"sampleRate", "96000 Hz"}},
         0},
        {"a NUL byte ends the line", withNul, {{"album", "A"}}, 0},
        {"a length that is no number", "ANS_LENGTH=soon\nANS_AUDIO_SAMPLES='x'\n", {}, 0},
        {"other lines are ignored", "ANS_ERROR=PROPERTY_UNAVAILABLE\nPlaying x.\nANS_AUDIO_SAMPLES='x'\n", {}, 0},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        player_->songInfo = Songinformation{};
        player_->songInfo.suffix = "xyz"; // no engine for it: only the record
        records_.clear();
        fake_.setProbeAnswers(c.answers);
        player_->keepProcess = true;
        player_->AnalysisID3(file("tone.ogg"));
        ASSERT_TRUE(waitUntil([&] { return !records_.empty(); }));
        ASSERT_EQ(records_.size(), 1u);
        for (const auto& [name, value] : c.texts)
            EXPECT_EQ(field(records_[0], name), value) << name;
        EXPECT_EQ(records_[0].length, c.length);
        EXPECT_FALSE(player_->keepProcess);
        player_->playDelayTimer->stop(); // an mplayer decision: its playback is not wanted here
    }
}

TEST_F(PlayerTest, MissingAnswersKeepThePreviousFilesValues)
{
    player_->songInfo.album = "Earlier";
    player_->songInfo.length = 61;
    player_->songInfo.suffix = "xyz";
    fake_.setProbeAnswers("ANS_AUDIO_CODEC='ffflac'\nANS_AUDIO_SAMPLES='44100 Hz, 2 ch.'\nANS_LENGTH=5\n");
  // Long enough never to cut a probe short on a loaded machine; the answer still stops it.
    player_->probeTimeoutTimer->start(600000);
    player_->AnalysisID3(file("tone.flac"));
    ASSERT_TRUE(waitUntil([&] { return !records_.empty(); }));
    EXPECT_EQ(records_[0].album, "Earlier");
    EXPECT_EQ(records_[0].length, 61); // the length came after the last answer
    EXPECT_FALSE(player_->probeTimeoutTimer->isActive());
    const qint64 probe = fake_.runs()[0].pid;
    EXPECT_TRUE(waitUntil([&] { return !processExists(probe); })); // the probe is killed and reaped
}

// ----- the probe time-out ----------------------------------------------------------------------------

// A file that cannot be played is reported once, after its record when there is one: the media library
// moves on from it.
TEST_F(PlayerTest, FilesThatCannotBePlayedAreReportedOnce)
{
    struct Case {
        const char* what;
        QString path;
        const char* suffix;
        const char* answers; // the probe's answers; none: it never answers and is given up
        bool unplayable;
    };
    const QString gone = file("tone.wav") + ".gone";
    const Case cases[] = {
        {"an mp3 file that plays", file("tone.mp3"), "mp3", "ANS_AUDIO_CODEC='mp3'\nANS_AUDIO_SAMPLES='44100 Hz, 2 ch.'\n",
         false},
        {"an mp3 file without a stream", gone, "mp3", "ANS_AUDIO_CODEC='mp3'\nANS_AUDIO_SAMPLES='44100 Hz, 2 ch.'\n",
         true},
        {"an mp3 file whose probe never answers", file("tone.mp3"), "mp3", nullptr, true},
        {"an ogg file whose probe never answers", file("tone.ogg"), "ogg", nullptr, true},
        {"a wav file whose fallback stream fails", gone, "wav", nullptr, true},
        {"a dsf file without a stream", gone, "dsf", nullptr, true},
    };
    int unplayable = 0;
    QObject::connect(player_.get(), &Player::sendUnplayable, [&] { ++unplayable; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake_.setProbeAnswers(c.answers ? c.answers : "");
        unplayable = 0;
        const int runs = int(fake_.runs().size());
        player_->SetFilePath(c.path, c.suffix);
        if (std::string_view(c.suffix) != "dsf") {
            ASSERT_TRUE(startsReach(runs + 1));
            if (c.answers) {
                EXPECT_TRUE(waitUntil([&] { return !player_->probeTimeoutTimer->isActive(); }));
            } else {
                probeTimerExpires();
                probeTimerExpires(); // a later expiry says nothing more
            }
        }
        EXPECT_EQ(unplayable, c.unplayable ? 1 : 0);
        player_->probeTimeoutTimer->stop();
        player_->playDelayTimer->stop();
    }
}

TEST_F(PlayerTest, ProbeTimeOutPlaysAWavFileThroughTheLibrary)
{
    player_->SetFilePath(file("tone.wav"), "wav"); // the fake never answers
    ASSERT_TRUE(startsReach(1));
    const qint64 probe = fake_.runs()[0].pid;
    takeCalls();
    probeTimerExpires();
    EXPECT_FALSE(player_->probeTimeoutTimer->isActive());
    EXPECT_EQ(takeCalls(), startAnd("BASS_StreamCreateFile"));
    EXPECT_EQ(typeOf(player_->streamHandle), peltro::kTypeWave);
    ASSERT_EQ(records_.size(), 1u);
    const Songinformation& info = records_[0];
    EXPECT_EQ(info.decoder, "pcm");
    EXPECT_EQ(info.sampleRate, "48000 Hz");
    EXPECT_EQ(info.album, "peltro");
    EXPECT_EQ(info.artist, "peltro");
    EXPECT_EQ(info.bitRate, "peltro");
    EXPECT_EQ(info.engine, "PTplayer");
    EXPECT_EQ(player_->lastEngine, "PTplayer");
    EXPECT_TRUE(waitUntil([&] { return !processExists(probe); }));
}

TEST_F(PlayerTest, ProbeTimeOutOfOtherFilesKeepsTrying)
{
    player_->SetFilePath(file("tone.ogg"), "ogg");
    ASSERT_TRUE(startsReach(1));
    const QStringList queries{"get_time_length", "get_percent_pos", "get_audio_bitrate", "get_audio_codec",
                              "get_meta_album",  "get_meta_artist", "get_audio_samples"};
    EXPECT_TRUE(waitUntil([&] { return fake_.runs()[0].commands == queries; }));
    player_->keepProcess = true;
    probeTimerExpires();
    EXPECT_TRUE(player_->probeTimeoutTimer->isActive());
    EXPECT_FALSE(player_->keepProcess);
    EXPECT_TRUE(records_.empty());
    EXPECT_EQ(player_->songInfo.engine, "NULL");
    const qint64 probe = fake_.runs()[0].pid;
    EXPECT_TRUE(waitUntil([&] { return !processExists(probe); }));
}

// Busy programs tied to one CPU together with a given process, as other work on a machine with many times
// more work than cores: the process gets a small share of that CPU whatever the rest of the machine does.
class CpuRivals {
public:
    CpuRivals(qint64 pid, int count)
    {
        if (count == 0)
            return;
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        EXPECT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
        int cpu = 0;
        while (cpu < CPU_SETSIZE - 1 && !CPU_ISSET(cpu, &allowed))
            ++cpu;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        EXPECT_EQ(::sched_setaffinity(static_cast<pid_t>(pid), sizeof one, &one), 0);
        char sh[] = "/bin/sh", dashC[] = "-c", loop[] = "while :; do :; done";
        char* argv[] = {sh, dashC, loop, nullptr};
        for (int i = 0; i < count; ++i) {
            pid_t rival = 0;
            if (::posix_spawn(&rival, sh, nullptr, nullptr, argv, environ) != 0)
                continue;
            rivals_.push_back(rival);
            EXPECT_EQ(::sched_setaffinity(rival, sizeof one, &one), 0);
        }
        EXPECT_EQ(rivals_.size(), static_cast<std::size_t>(count));
    }
    ~CpuRivals()
    {
        for (pid_t rival : rivals_)
            ::kill(rival, SIGKILL);
        for (pid_t rival : rivals_)
            ::waitpid(rival, nullptr, 0);
    }

private:
    std::vector<pid_t> rivals_;
};

// The time-out counts the probe's own work: a probe that a busy machine slows down is waited for; one that
// stalls, or works on without answering, is still given up.
TEST_F(PlayerTest, ProbeTimeOutWaitsForAProbeThatIsStillWorking)
{
    struct Case {
        const char* what;
        int hundredths; // how long the probe works before it answers
        FakeMplayer::Work how;
        int rivals; // busy programs on the probe's CPU
        bool answered;
    };
    const Case cases[] = {
        {"slowed down by the machine's load, past two periods", 500, FakeMplayer::Work::Pauses, 0, true},
        // Always ready to run, but given a thirty-first of its CPU: well under a tenth of a second of CPU in a
        // period.
        {"sharing its CPU with thirty busy programs, past two periods", 500, FakeMplayer::Work::Spins, 30, true},
        // Counted in its own CPU: on a machine so loaded that fifteen seconds of the clock gave it less than
        // two seconds of CPU, a probe working by the clock would answer before its budget was spent.
        {"working on past its own two seconds of CPU", 1500, FakeMplayer::Work::UsesItsCpu, 0, false},
    };
    fake_.setProbeAnswers("ANS_AUDIO_CODEC='ffvorbis'\nANS_AUDIO_SAMPLES='44100 Hz, 2 ch.'\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake_.setProbeWork(c.hundredths, c.how);
        records_.clear();
        player_->SetFilePath(file("tone.ogg"), "ogg");
        QProcess* child = player_->mplayerProcess;
        ASSERT_TRUE(waitUntil([&] { return child->state() == QProcess::Running; }));
        const qint64 probe = child->processId();
        const CpuRivals rivals(probe, c.rivals);
        if (c.answered) {
            EXPECT_TRUE(waitUntil([&] { return !records_.empty(); })) << "the probe was not waited for";
            ASSERT_EQ(records_.size(), 1u);
            EXPECT_EQ(records_[0].decoder, "ffvorbis");
          // The answer starts the file a second later; the next case's probe must not meet that start.
            EXPECT_TRUE(waitUntil([&] { return !player_->playDelayTimer->isActive(); }));
        } else {
            EXPECT_TRUE(waitUntil([&] { return !processExists(probe); })) << "the probe was not given up";
            EXPECT_TRUE(records_.empty());
            EXPECT_TRUE(player_->probeTimeoutTimer->isActive()); // as for any other file whose probe timed out
        }
    }
}

TEST_F(PlayerTest, AMissingMplayerLeavesOnlyTheTimeOut)
{
    player_->mplayerPath = file("tone.wav") + ".no-such-program";
    player_->SetFilePath(file("tone.wav"), "wav");
    player_->Playing_pos(); // nothing runs: nothing happens
    probeTimerExpires();
    EXPECT_EQ(player_->songInfo.engine, "PTplayer");
    EXPECT_EQ(typeOf(player_->streamHandle), peltro::kTypeWave);
}

// ----- mplayer playback ------------------------------------------------------------------------------

TEST_F(PlayerTest, PlaybackCommandLineNamesNoAudioOutputUnlessTheSettingSaysNull)
{
    player_->setNullAudioOutput(false);
    player_->filePath = file("tone.ogg");
    player_->update_Time();
    EXPECT_FALSE(player_->playDelayTimer->isActive());
    ASSERT_TRUE(startsReach(1));
    EXPECT_EQ(fake_.runs()[0].arguments, QStringList{player_->filePath} + kPlayArguments);

    player_->setNullAudioOutput(true, clock_);
    player_->update_Time();
    ASSERT_TRUE(startsReach(2));
    EXPECT_EQ(fake_.runs()[1].arguments,
              (QStringList{player_->filePath} + kPlayArguments + QStringList{"-ao", "null"}));
    EXPECT_TRUE(fake_.runs()[1].commands.isEmpty()); // nothing is written at start

    player_->mplayerPlaying("-rf.ogg"); // would read as an option
    ASSERT_TRUE(startsReach(3));
    EXPECT_EQ(fake_.runs()[2].arguments.value(0), "./-rf.ogg");
}

TEST_F(PlayerTest, SendsTheSlaveCommandsAsTheyStand)
{
    player_->mplayerPlaying(file("tone.ogg"));
    ASSERT_TRUE(startsReach(1));
    player_->Playing_pos();
    player_->Playing_percent_pos();
    player_->Playing_Setpos(75);
    player_->Playing_Fastback();
    player_->Playing_Fastforward();
    player_->mplayerStop();
    const QStringList expected{"get_time_pos", "get_percent_pos", "seek 75 2", "seek -2 0", "seek +1 0", "pause"};
    EXPECT_TRUE(waitUntil([&] { return fake_.runs()[0].commands == expected; }))
        << fake_.runs()[0].commands.join('|').toStdString();
}

TEST_F(PlayerTest, ParsesThePlaybackAnswers)
{
    fake_.setPositionAnswers("ANS_TIME_POSITION=12.9\nANS_PERCENT_POSITION=42\nANS_LENGTH=99\nANS_TIME_POSITION=x\n"
                             "ANS_TIME_POSITION=-3.7\nA:   1.2 (01.1)\n");
    player_->mplayerPlaying(file("tone.ogg"));
    player_->Playing_pos();
    ASSERT_TRUE(waitUntil([&] { return positions_.size() >= 4; }));
    EXPECT_EQ(positions_, (std::vector<int>{12, 42, 0, -3}));
}

TEST_F(PlayerTest, PausingMplayerSendsPauseAndResumingSendsNothing)
{
    player_->songInfo.engine = "Mplayer";
    player_->mplayerPlaying(file("tone.ogg"));
    ASSERT_TRUE(startsReach(1));
    player_->isPlaying = true;
    player_->Play();
    EXPECT_FALSE(player_->isPlaying);
    player_->Play(); // mplayer resumes at its next command
    EXPECT_TRUE(player_->isPlaying);
    player_->Playing_percent_pos();
    EXPECT_TRUE(waitUntil([&] { return fake_.runs()[0].commands == QStringList{"pause", "get_percent_pos"}; }));
}

// ----- the children ----------------------------------------------------------------------------------

TEST_F(PlayerTest, OpeningTheNextFileEndsThePlayingChildUnlessKept)
{
    player_->mplayerPlaying(file("tone.ogg"));
    ASSERT_TRUE(startsReach(1));
    QPointer<QProcess> first = player_->mplayerProcess;
    const qint64 playing = fake_.runs()[0].pid;
    player_->SetFilePath(file("tone.ogg"), "ogg");
    player_->probeTimeoutTimer->stop(); // its expiry would end the current child: on a busy machine, a later one
    ASSERT_TRUE(startsReach(2));
    EXPECT_TRUE(waitUntil([&] { return !processExists(playing) && first.isNull(); })); // reaped and freed

    player_->mplayerPlaying(file("tone.ogg"));
    ASSERT_TRUE(startsReach(3));
    const qint64 kept = fake_.runs()[2].pid;
    player_->keepProcess = true;
    player_->SetFilePath(file("tone.ogg"), "ogg");
    player_->probeTimeoutTimer->stop();
    ASSERT_TRUE(startsReach(4));
    EXPECT_TRUE(processExists(kept));
    EXPECT_TRUE(player_->keepProcess); // cleared only by a playback start, a probe answer or a time-out
}

TEST_F(PlayerTest, StoppingEndsOnlyTheOwnChild)
{
  // Another program's mplayer: the same program, not started by the Player.
    QProcess other;
    other.start(fake_.program(), {"other"});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(startsReach(1));

    EXPECT_FALSE(player_->stopMplayerChild()); // nothing of ours runs yet
    player_->mplayerPlaying(file("tone.ogg"));
    ASSERT_TRUE(startsReach(2));
    const qint64 ours = fake_.runs()[1].pid;
    EXPECT_TRUE(player_->stopMplayerChild());
    EXPECT_TRUE(waitUntil([&] { return !processExists(ours); })); // ended and reaped, not left stopped
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
}

// A playback child that ends by itself is reported once: as the end of playback when it had answered a
// position past the start, else as a file that cannot be played. A child whose output ends is ended too.
TEST_F(PlayerTest, PlaybackChildThatEndsByItselfIsReportedOnce)
{
    struct Case {
        const char* what;
        const char* answers;
        FakeMplayer::End end;
        bool played;
    };
    const Case cases[] = {
        {"exits after 3.5 s", "ANS_TIME_POSITION=3.5\n", FakeMplayer::End::Exits, true},
        {"ends its output at 12 %", "ANS_PERCENT_POSITION=12\n", FakeMplayer::End::ClosesOutput, true},
        {"exits at 0 %", "ANS_PERCENT_POSITION=0\n", FakeMplayer::End::Exits, false},
        {"ends its output at 0.4 s", "ANS_TIME_POSITION=0.4\n", FakeMplayer::End::ClosesOutput, false},
    };
    int ended = 0;
    int unplayable = 0;
    QObject::connect(player_.get(), &Player::sendPlaybackEnded, [&] { ++ended; });
    QObject::connect(player_.get(), &Player::sendUnplayable, [&] { ++unplayable; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ended = unplayable = 0;
        fake_.setPositionAnswers(c.answers);
        fake_.endAfterPosition(c.end);
        const int runs = int(fake_.runs().size());
        player_->SetFilePath(file("tone.ogg"), "ogg"); // the probe never answers
        player_->probeTimeoutTimer->stop();
        ASSERT_TRUE(startsReach(runs + 1));
        player_->mplayerPlaying(file("tone.ogg"));
        ASSERT_TRUE(startsReach(runs + 2));
        const qint64 child = fake_.runs().last().pid;
        // Asked on, as the media library asks every tick.
        ASSERT_TRUE(waitUntil([&] {
            player_->Playing_pos();
            return !processExists(child);
        })) << "the child was not ended and reaped";
        EXPECT_EQ(ended, c.played ? 1 : 0);
        EXPECT_EQ(unplayable, c.played ? 0 : 1);
    }
}

// A playback child stopped by the Player itself, or replaced, is not taken for one that ended by itself.
TEST_F(PlayerTest, PlaybackChildStoppedOnPurposeIsNotReported)
{
    int reports = 0;
    QObject::connect(player_.get(), &Player::sendPlaybackEnded, [&] { ++reports; });
    QObject::connect(player_.get(), &Player::sendUnplayable, [&] { ++reports; });
    fake_.setPositionAnswers("ANS_TIME_POSITION=3.5\n");
    const std::vector<std::pair<const char*, std::function<void()>>> stops = {
        {"a removed stick", [&] { player_->stopMplayerChild(); }},
        {"the next file's probe", [&] { player_->SetFilePath(file("tone.ogg"), "ogg"); }},
        {"a DSD file opened", [&] { player_->SetFilePath(file("tagged.dsf"), "dsf"); }},
        {"a playback start", [&] { player_->mplayerPlaying(file("tone.ogg")); }},
    };
    for (const auto& [what, stop] : stops) {
        SCOPED_TRACE(what);
        const int runs = int(fake_.runs().size());
        player_->mplayerPlaying(file("tone.ogg"));
        ASSERT_TRUE(startsReach(runs + 1));
        const qint64 child = fake_.runs().last().pid;
        player_->Playing_pos();
        ASSERT_TRUE(waitUntil([&] { return !positions_.empty(); })); // it played
        positions_.clear();
        stop();
        player_->probeTimeoutTimer->stop();
        ASSERT_TRUE(waitUntil([&] { return !processExists(child); }));
    }
    player_.reset(); // the last child goes with the Player
    waitUntil([] { return true; });
    EXPECT_EQ(reports, 0);
}

TEST_F(PlayerTest, DestroyingThePlayerEndsItsChildren)
{
    player_->mplayerPlaying(file("tone.ogg"));
    ASSERT_TRUE(startsReach(1));
    player_->keepProcess = true;
    player_->AnalysisID3(file("tone.ogg")); // the kept child is let go alive
    ASSERT_TRUE(startsReach(2));
    player_.reset();
    for (const auto& run : fake_.runs())
        EXPECT_FALSE(processExists(run.pid));
}

// ----- the library side ------------------------------------------------------------------------------

TEST_F(PlayerTest, PlayTogglesTheLibraryStream)
{
    player_->SetFilePath(file("tone.flac"), "flac");
    player_->probeTimeoutTimer->stop();
    player_->Play();
    EXPECT_TRUE(player_->isPlaying);
    EXPECT_EQ(BASS_ChannelIsActive(player_->streamHandle), peltro::kActivePlaying);
    clock_->advance(2s);
    player_->PlayeringProgress(0.5f); // half a second back
    EXPECT_DOUBLE_EQ(
        BASS_ChannelBytes2Seconds(player_->streamHandle, BASS_ChannelGetPosition(player_->streamHandle, 0)), 1.5);
    player_->PlayeringProgress(-0.5f);
    EXPECT_DOUBLE_EQ(
        BASS_ChannelBytes2Seconds(player_->streamHandle, BASS_ChannelGetPosition(player_->streamHandle, 0)), 2.0);
    player_->Play();
    EXPECT_FALSE(player_->isPlaying);
    EXPECT_EQ(BASS_ChannelIsActive(player_->streamHandle), peltro::kActivePaused);

  // The media library's start: isPlaying set before, then pause and play.
    player_->isPlaying = true;
    player_->Play();
    player_->Play();
    EXPECT_TRUE(player_->isPlaying);
    EXPECT_EQ(BASS_ChannelIsActive(player_->streamHandle), peltro::kActivePlaying);
}

TEST_F(PlayerTest, PlayingAStreamThatFailedLogsTheErrorCode)
{
    player_->SetFilePath(file("tone.ogg"), "flac"); // not a FLAC file
    EXPECT_EQ(player_->streamHandle, 0u);
    player_->Play();
    EXPECT_TRUE(player_->isPlaying);
    EXPECT_TRUE(log_.contains(QString::number(peltro::kErrHandle)));
}

TEST_F(PlayerTest, VolumeLaw)
{
    player_->SetFilePath(file("tone.flac"), "flac");
    for (const auto& [level, gain] : {std::pair{60, 1.0f}, {40, 0.1f}, {0, 0.001f}, {80, 10.0f}, {66, 1.9952623f}}) {
        player_->SetVolume(level);
        float value = 0;
        ASSERT_TRUE(BASS_ChannelGetAttribute(player_->streamHandle, peltro::kAttribVolume, &value));
        EXPECT_NEAR(value, gain, gain * 1e-5) << level;
    }
}

TEST_F(PlayerTest, FreeingStreamsAndTheLibrary)
{
    takeCalls();
    player_->killptPlayer(false); // no stream: nothing is called
    player_->PlayeringProgress(0.5f);
    EXPECT_TRUE(takeCalls().empty());

    player_->SetFilePath(file("tone.flac"), "flac");
    const PeltroHandle stream = player_->streamHandle;
    takeCalls();
    player_->killptPlayer(false);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"BASS_SampleFree"});
    EXPECT_EQ(player_->streamHandle, stream); // not cleared
    EXPECT_EQ(typeOf(stream), 0u);            // but gone
    takeCalls();

    player_->killptPlayer(true);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"BASS_Free"});
    EXPECT_EQ(player_->streamHandle, 0u);
}

TEST_F(PlayerTest, StartUpFailuresAreLoggedAndPassedOver)
{
    peltro::testing::setReportedVersion(0x02030000);
    player_->SetFilePath(file("tone.flac"), "flac");
    peltro::testing::setReportedVersion(std::nullopt);
    EXPECT_TRUE(log_.contains("PeltroIinit"));
    EXPECT_TRUE(log_.contains("An incorrect version of BASS was loaded"));
    EXPECT_NE(player_->streamHandle, 0u); // the library was started all the same

  // A failed creation runs the start-up again; the library is up already, so that fails and the
  // creation goes on.
    player_->SetFilePath(file("tone.ogg"), "flac");
    EXPECT_EQ(player_->streamHandle, 0u);
    log_.clear();
    player_->SetFilePath(file("tone.flac"), "flac");
    EXPECT_TRUE(log_.contains("Can't initialize device"));
    EXPECT_EQ(typeOf(player_->streamHandle), peltro::kTypeFlac);
}

// ----- the real mplayer, one run per route -----------------------------------------------------------

class RealMplayerTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        player_->mplayerPath = "mplayer";
    }
  // Opens the file and waits for the probe's record; the time-out has tests of its own.
    Songinformation probe(const std::string& name, const QString& suffix)
    {
        player_->SetFilePath(file(name), suffix);
        player_->probeTimeoutTimer->stop();
        if (!waitUntil([&] { return !records_.empty(); }))
            ADD_FAILURE() << "mplayer did not answer";
        return records_.empty() ? Songinformation{} : records_.back();
    }
};

TEST_F(RealMplayerTest, WavPlaysThroughTheLibrary)
{
    const Songinformation info = probe("tone.wav", "wav");
    EXPECT_EQ(info.decoder, "pcm");
    EXPECT_EQ(info.sampleRate, "44100 Hz");
    EXPECT_EQ(info.bitRate, "1411 kbps");
    EXPECT_EQ(info.length, 3);
    EXPECT_EQ(info.engine, "PTplayer");
    EXPECT_EQ(typeOf(player_->streamHandle), peltro::kTypeWave);
}

TEST_F(RealMplayerTest, AacInM4aPlaysThroughTheLibrary)
{
    const Songinformation info = probe("tone.m4a", "m4a");
    EXPECT_EQ(info.decoder, "ffaac");
    EXPECT_EQ(info.engine, "PTplayer");
    EXPECT_EQ(typeOf(player_->streamHandle), peltro::kTypeMp4);
}

TEST_F(RealMplayerTest, Mp3KeepsItsStreamAndLearnsItsDecoder)
{
    const Songinformation info = probe("tone.mp3", "mp3");
    EXPECT_EQ(info.decoder, "ffmp3float"); // Debian's mplayer says mpg123
    EXPECT_EQ(info.engine, "PTplayer");
    EXPECT_EQ(typeOf(player_->streamHandle), peltro::kTypeMpeg);
}

TEST_F(RealMplayerTest, OggPlaysThroughMplayer)
{
    const Songinformation info = probe("long.ogg", "ogg");
    EXPECT_EQ(info.decoder, "ffvorbis");
    EXPECT_EQ(info.engine, "Mplayer");
    EXPECT_TRUE(player_->playDelayTimer->isActive());
    player_->update_Time(); // what the delay's expiry does
    player_->isPlaying = true;
    player_->Playing_pos();
    ASSERT_TRUE(waitUntil([&] { return !positions_.empty(); }));
    EXPECT_GE(positions_[0], 0);
    EXPECT_LE(positions_[0], 3);
    player_->Play(); // pause
    player_->Playing_percent_pos();
    EXPECT_TRUE(waitUntil([&] { return positions_.size() >= 2; }));
    EXPECT_EQ(player_->mplayerProcess->state(), QProcess::Running);
    EXPECT_TRUE(player_->stopMplayerChild());
    EXPECT_TRUE(waitUntil([&] { return player_->mplayerProcess->state() == QProcess::NotRunning; }));
}

} // namespace
