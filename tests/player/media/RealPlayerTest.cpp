// The media library with the daemon's real engine: real mplayer probes, audio files made at test time on
// a fake stick, the library's null output on a virtual clock that moves with the library's timers.
#include "MediaTestKit.h"

#include "AudioClock.h"
#include "AudioTestFiles.h"
#include "EventPump.h"
#include "PlayerEngine.h"
#include "QHttpServer.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

using namespace mirrun;
using namespace mirrun::test;
using namespace std::chrono_literals;

namespace {

// True while the process exists, a zombie (not yet reaped) included.
bool processExists(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    return stat.good();
}

class RealPlayer : public ::testing::Test {
protected:
    RealPlayer() : fx([this](const Settings& settings) { return std::make_unique<PlayerEngine>(settings, clock); }) {}

    // Copies a file made at test time onto the stick.
    void put(const std::string& made, const QString& relative)
    {
        const QString target = fx.usb.addFile(stick, relative);
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(made), target));
    }
    // Library time and the library's timers move together.
    void play(std::chrono::milliseconds span)
    {
        for (auto done = 0ms; done < span; done += 100ms) {
            clock->advance(100ms);
            fx.timers.advance(100);
        }
    }
    // The engine reports the track once its mplayer probe has answered (real time).
    bool reported(const QStringList& decoders)
    {
        return testsupport::pumpUntil([&] { return decoders.contains(fx.box->track().decoder); }, 30s);
    }

    std::shared_ptr<peltro::VirtualClock> clock = std::make_shared<peltro::VirtualClock>();
    audiotest::TempDir made;
    MediaFixture fx;
    QString stick;
};

TEST_F(RealPlayer, TracksStartInTwoStepsAndFollowEachOther)
{
    stick = fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-A"), QStringLiteral("MUSIC"), QStringLiteral("sda1"));
    put(audiotest::makeTone(made, "a.flac", 3, 44100), QStringLiteral("Music/a.flac"));
    put(audiotest::makeTone(made, "b.mp3", 2, 48000), QStringLiteral("Music/b.mp3"));
    fx.scan();
    ASSERT_EQ(fx.box->playlist().size(), 2);
    Player* player = fx.box->player->player();

    fx.timers.advance(1500); // the file reaches the engine
    EXPECT_EQ(player->filePath, stick + QStringLiteral("/Music/a.flac"));
    ASSERT_TRUE(reported({QStringLiteral("ffflac")}));
    fx.timers.advance(1500); // the stream starts
    EXPECT_TRUE(player->isPlaying);
    EXPECT_EQ(BASS_ChannelIsActive(player->streamHandle), peltro::kActivePlaying);
    EXPECT_EQ(fx.box->server->Currentlydecoder, QStringLiteral("FLAC/44.1K"));
    EXPECT_EQ(fx.displayRecords.last().format, 8);
    EXPECT_EQ(fx.box->server->Currentlyname, QStringLiteral("a.flac"));
    ASSERT_EQ(fx.recordsSaved.size(), 1);
    EXPECT_EQ(fx.recordsSaved[0].pathText(), stick + QStringLiteral("/Music/a.flac"));

    // The stream started 3.8 s after construction; ticks come every 500 ms from construction.
    play(2200ms);
    EXPECT_EQ(fx.heartbeats.last().position, 2u);
    EXPECT_EQ(fx.heartbeats.last().length, 3u);
    play(1500ms); // played out: the next track in sequence
    EXPECT_EQ(fx.box->currentPosition(), 1);
    fx.timers.advance(1500);
    EXPECT_EQ(player->filePath, stick + QStringLiteral("/Music/b.mp3"));
    // Debian's mplayer may take either of its MP3 decoders; the label is the same.
    ASSERT_TRUE(reported({QStringLiteral("ffmp3float"), QStringLiteral("mpg123")}));
    fx.timers.advance(1500);
    EXPECT_EQ(fx.box->server->Currentlydecoder, QStringLiteral("MP3/48K"));
    EXPECT_EQ(fx.displayRecords.last().hifi, 0);
    EXPECT_EQ(BASS_ChannelIsActive(player->streamHandle), peltro::kActivePlaying);
}

TEST_F(RealPlayer, DsdTrackShowsItsRateAndTags)
{
    stick = fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-A"), QStringLiteral("HIRES"), QStringLiteral("sda1"));
    const std::string dsf = made.file("a.dsf");
    audiotest::writeDsf(dsf, 2822400, 1.0, {"Die Künstlerin", "Recorded: 2024: Nachtmusik"});
    put(dsf, QStringLiteral("a.dsf"));
    fx.scan();
    fx.timers.advance(1500); // a DSD file is not probed: the engine reports it at once
    EXPECT_EQ(fx.box->track().decoder, QStringLiteral("ffdsd"));
    EXPECT_EQ(fx.box->server->Currentlydecoder, QStringLiteral("DSD/DSD64"));
    EXPECT_EQ(fx.displayRecords.last().format, 3);
    EXPECT_EQ(fx.displayRecords.last().rateClass, 9);
    EXPECT_EQ(fx.box->server->Artistname, QStringLiteral("Die Künstlerin"));
    EXPECT_EQ(fx.box->server->Albumname, QStringLiteral("Nachtmusik"));
    fx.timers.advance(1500);
    EXPECT_EQ(BASS_ChannelIsActive(fx.box->player->player()->streamHandle), peltro::kActivePlaying);
}

TEST_F(RealPlayer, PullingTheStickStopsAndReapsOurMplayerChild)
{
    stick = fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-A"), {}, QStringLiteral("sda1"));
    put(audiotest::makeTone(made, "a.ogg", 30, 44100, {"-c:a", "libvorbis"}), QStringLiteral("a.ogg"));
    fx.scan();
    fx.timers.advance(1500);
    ASSERT_TRUE(reported({QStringLiteral("ffvorbis")}));
    EXPECT_EQ(fx.box->track().engine, QStringLiteral("Mplayer"));
    Player* player = fx.box->player->player();
    // mplayer playback starts a second after the engine choice.
    ASSERT_TRUE(testsupport::pumpUntil(
        [&] {
            return !player->playDelayTimer->isActive() && player->mplayerProcess &&
                player->mplayerProcess->state() == QProcess::Running;
        },
        30s));
    const qint64 pid = player->mplayerProcess->processId();
    ASSERT_TRUE(processExists(pid));

    fx.usb.unplug(QStringLiteral("sda1"));
    fx.box->refreshUSBdeviceList();
    fx.scan();
    EXPECT_TRUE(fx.box->playlist().isEmpty());
    EXPECT_FALSE(player->isPlaying);
    // Stopped by its handle and reaped: no zombie is left behind.
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !processExists(pid); }, 30s));
}

} // namespace
