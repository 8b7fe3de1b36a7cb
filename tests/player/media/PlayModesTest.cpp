// The play modes (next, previous, end of track and seek in each mode), the two-step start of a track,
// the minute saves in virtual time and the resume record.
#include "MediaTestKit.h"

#include "QHttpServer.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace mirrun;
using namespace mirrun::test;

namespace {

// Nine tracks in three folders: X at 0..3, Y at 4..7, Z (one track) at 8.
const char* const kTracks[] = {"X/x0.mp3", "X/x1.mp3", "X/x2.mp3", "X/x3.mp3", "Y/y0.mp3",
                               "Y/y1.mp3", "Y/y2.mp3", "Y/y3.mp3", "Z/z0.mp3"};
constexpr int kTrackCount = 9;

enum class Action { Next, Previous, End, SeekBack, SeekForward };

const char* actionName(Action a)
{
    switch (a) {
    case Action::Next:
        return "next";
    case Action::Previous:
        return "previous";
    case Action::End:
        return "end";
    case Action::SeekBack:
        return "seek back";
    case Action::SeekForward:
        return "seek forward";
    }
    return "?";
}

struct ModeCase {
    int mode;
    int start;
    Action action;
    QSet<int> allowed; // where the current track may be afterwards
};

class PlayModes : public ::testing::Test {
protected:
    void fill()
    {
        for (const char* track : kTracks)
            fx.report(QString::fromLatin1(track));
        ASSERT_EQ(fx.box->playlist().size(), kTrackCount);
    }
    // Makes `index` the current track, reported by the library engine, playing.
    void playAt(int index)
    {
        fx.box->SetplayTackPath(fx.box->playlist()[index].path);
        fx.engine->report(trackInfo(QStringLiteral("PTplayer")));
        fx.engine->playing = true;
    }
    void act(Action action)
    {
        switch (action) {
        case Action::Next:
            fx.box->NextSong();
            break;
        case Action::Previous:
            fx.box->LastSong();
            break;
        case Action::End:
            // The stream has played to its end: position + 0.5 s reaches the length and it has stopped.
            fx.engine->length = 240.2;
            fx.engine->position = [] { return 239.6; };
            fx.engine->active = false;
            fx.timers.advance(500);
            break;
        case Action::SeekBack:
            fx.box->FastForWard();
            break;
        case Action::SeekForward:
            fx.box->FastForBack();
            break;
        }
    }

    MediaFixture fx;
};

TEST_F(PlayModes, NextPreviousEndAndSeekInEveryMode)
{
    const QSet<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8};
    const ModeCase cases[] = {
        // 0 sequence
        {0, 3, Action::Next, {4}},
        {0, 8, Action::Next, {0}},
        {0, 0, Action::Previous, {8}},
        {0, 5, Action::Previous, {4}},
        {0, 2, Action::End, {3}},
        {0, 8, Action::End, {0}},
        {0, 5, Action::SeekBack, {5}},
        {0, 5, Action::SeekForward, {5}},
        // 1 random: any track, each time
        {1, 2, Action::Next, all},
        {1, 2, Action::Previous, all},
        {1, 2, Action::End, all},
        {1, 2, Action::SeekBack, {2}},
        {1, 2, Action::SeekForward, {2}},
        // 2 single: the end repeats the track, the keys move as in sequence
        {2, 5, Action::End, {5}},
        {2, 5, Action::Next, {6}},
        {2, 8, Action::Next, {0}},
        {2, 0, Action::Previous, {8}},
        {2, 5, Action::SeekBack, {5}},
        {2, 5, Action::SeekForward, {5}},
        // 3 folder loop
        {3, 7, Action::Next, {4}},
        {3, 4, Action::Previous, {7}},
        {3, 5, Action::Next, {6}},
        {3, 7, Action::End, {4}},
        {3, 8, Action::Next, {8}},
        {3, 8, Action::Previous, {8}},
        {3, 8, Action::End, {8}},
        {3, 5, Action::SeekBack, {5}},
        {3, 5, Action::SeekForward, {5}},
        // 4 folder random
        {4, 5, Action::Next, {4, 5, 6, 7}},
        {4, 1, Action::Previous, {0, 1, 2, 3}},
        {4, 6, Action::End, {4, 5, 6, 7}},
        {4, 8, Action::Next, {8}},
        {4, 8, Action::End, {8}},
        {4, 5, Action::SeekBack, {5}},
        {4, 5, Action::SeekForward, {5}},
    };
    fill();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << actionName(c.action) << " from " << c.start);
        fx.box->playMode = quint8(c.mode);
        const bool random = c.mode == 1 || c.mode == 4;
        QSet<int> seen;
        for (int trial = 0; trial < (random ? 64 : 1); ++trial) {
            playAt(c.start);
            fx.engine->calls.clear();
            fx.minutesSaved.clear();
            act(c.action);
            const int now = fx.box->currentPosition();
            ASSERT_TRUE(c.allowed.contains(now)) << "went to " << now;
            seen.insert(now);
            EXPECT_EQ(fx.box->current().path, fx.box->playlist()[now].path);
            if (c.action == Action::SeekBack || c.action == Action::SeekForward) {
                // The track stays; the library stream moves half a second.
                EXPECT_EQ(fx.engine->callsOf(QStringLiteral("PlayeringProgress")),
                          QStringList{c.action == Action::SeekBack ? QStringLiteral("PlayeringProgress 0.5")
                                                                   : QStringLiteral("PlayeringProgress -0.5")});
                EXPECT_TRUE(fx.engine->callsOf(QStringLiteral("SetFilePath")).isEmpty());
                continue;
            }
            // Another start: the new track reaches the engine 1.5 s later, and its minute starts at 0.
            EXPECT_EQ(fx.minutesSaved, QList<int>{0});
            fx.timers.advance(1500);
            EXPECT_EQ(fx.engine->callsOf(QStringLiteral("SetFilePath")),
                      QStringList{QStringLiteral("SetFilePath %1 mp3").arg(fx.box->playlist()[now].path)});
            fx.timers.advance(1500);
        }
        if (c.allowed.size() <= 4)
            EXPECT_EQ(seen, c.allowed); // a random choice reaches every track of its range
    }
}

TEST_F(PlayModes, EmptyListAndOutsideChoicesChangeNothing)
{
    fx.box->NextSong();
    fx.box->LastSong();
    fx.timers.advance(5000);
    EXPECT_TRUE(fx.engine->callsOf(QStringLiteral("SetFilePath")).isEmpty());

    fill();
    fx.startTrack();
    playAt(3);
    fx.startTrack();
    fx.engine->calls.clear();
    fx.box->SetplayTackPath(fx.usb.mediaRoot() + QStringLiteral("/X/none.mp3"));
    QMetaObject::invokeMethod(fx.box.get(), "GetHttpSeverPlayStatus", Qt::DirectConnection, Q_ARG(QString, "3"));
    fx.timers.advance(3000);
    EXPECT_EQ(fx.box->currentPosition(), 3);
    EXPECT_TRUE(fx.engine->calls.isEmpty());

    // The remote client's play status: "2" next, "1" previous.
    QMetaObject::invokeMethod(fx.box.get(), "GetHttpSeverPlayStatus", Qt::DirectConnection, Q_ARG(QString, "2"));
    EXPECT_EQ(fx.box->currentPosition(), 4);
    QMetaObject::invokeMethod(fx.box.get(), "GetHttpSeverPlayStatus", Qt::DirectConnection, Q_ARG(QString, "1"));
    EXPECT_EQ(fx.box->currentPosition(), 3);
}

TEST_F(PlayModes, SeekKeysOnMplayerCountRepeatsAndNeedPlaying)
{
    fill();
    playAt(2);
    fx.engine->report(trackInfo(QStringLiteral("Mplayer")));
    fx.engine->calls.clear();
    for (int i = 0; i < 5; ++i)
        fx.box->FastForBack();
    EXPECT_EQ(fx.engine->calls, QStringList{QStringLiteral("Playing_Fastforward")});
    fx.engine->calls.clear();
    for (int i = 0; i < 6; ++i)
        fx.box->FastForWard();
    EXPECT_EQ(fx.engine->calls, QStringList{QStringLiteral("Playing_Fastback")});

    fx.engine->calls.clear();
    fx.engine->playing = false; // paused: the keys do nothing
    for (int i = 0; i < 12; ++i) {
        fx.box->FastForWard();
        fx.box->FastForBack();
    }
    EXPECT_TRUE(fx.engine->calls.isEmpty());
}

TEST_F(PlayModes, TwoStepStart)
{
    fx.report(QStringLiteral("X/first.flac"));
    const QString path = fx.box->playlist()[0].path;
    // The first file reported starts at once, while the scan goes on.
    ASSERT_EQ(fx.chosen.size(), 1);
    EXPECT_EQ(fx.chosen[0].path, path);
    EXPECT_TRUE(fx.engine->playing);
    EXPECT_TRUE(fx.engine->callsOf(QStringLiteral("SetFilePath")).isEmpty());

    fx.timers.advance(1499);
    EXPECT_TRUE(fx.engine->callsOf(QStringLiteral("SetFilePath")).isEmpty());
    fx.timers.advance(1);
    EXPECT_EQ(fx.engine->callsOf(QStringLiteral("SetFilePath")), QStringList{"SetFilePath " + path + " flac"});

    fx.engine->report(trackInfo(QStringLiteral("PTplayer"), QStringLiteral("ffflac")));
    fx.timers.advance(1499);
    EXPECT_TRUE(fx.engine->callsOf(QStringLiteral("Play")).isEmpty());
    EXPECT_TRUE(fx.recordsSaved.isEmpty());
    fx.timers.advance(1);
    // The fresh stream is paused and played again: it plays, and the library knows it does.
    EXPECT_EQ(fx.engine->callsOf(QStringLiteral("Play")).size(), 2);
    EXPECT_TRUE(fx.engine->playing);
    ASSERT_EQ(fx.recordsSaved.size(), 1);
    EXPECT_EQ(fx.recordsSaved[0].pathText(), path);
    EXPECT_EQ(fx.recordsSaved[0].idText(), QStringLiteral("UUID-1"));
    fx.timers.advance(10000);
    EXPECT_EQ(fx.engine->callsOf(QStringLiteral("SetFilePath")).size(), 1);
    EXPECT_EQ(fx.recordsSaved.size(), 1);
}

TEST_F(PlayModes, SlowProbeStartsTheStreamWhenItsReportComesAndANewChoiceRestarts)
{
    fill();
    fx.timers.advance(3000); // the first track: no information before the second step
    EXPECT_TRUE(fx.engine->callsOf(QStringLiteral("Play")).isEmpty());
    EXPECT_EQ(fx.recordsSaved.size(), 1);
    // A busy machine delays the probe past the second step: the stream starts when the report comes.
    fx.timers.advance(5000);
    fx.engine->report(trackInfo(QStringLiteral("PTplayer"), QStringLiteral("ffmp3float")));
    EXPECT_EQ(fx.engine->callsOf(QStringLiteral("Play")).size(), 2);
    EXPECT_TRUE(fx.engine->playing);
    fx.engine->report(trackInfo(QStringLiteral("PTplayer"), QStringLiteral("ffmp3float")));
    EXPECT_EQ(fx.engine->callsOf(QStringLiteral("Play")).size(), 2); // once only

    fx.engine->calls.clear();
    fx.box->SetplayTackPath(fx.box->playlist()[2].path);
    fx.timers.advance(1000);
    fx.box->SetplayTackPath(fx.box->playlist()[6].path); // chosen again within the start time
    fx.timers.advance(1500);
    EXPECT_EQ(fx.engine->callsOf(QStringLiteral("SetFilePath")),
              QStringList{"SetFilePath " + fx.box->playlist()[6].path + " mp3"});
}

// A file the engine cannot play counts as ended at once and the play mode's next track follows; the
// repeat-one mode stops rather than try the same file again, and once every track of the play range has
// failed in a row playback stops. Here every file fails.
TEST_F(PlayModes, UnplayableTracksAreSkippedUntilThePlayRangeHasFailed)
{
    struct Case {
        int mode;
        int start;
        std::vector<int> handedOver; // the files the engine is given, in order; empty: every track, in any order
    };
    const Case cases[] = {
        {0, 2, {2, 3, 4, 5, 6, 7, 8, 0, 1}},
        {1, 2, {}},
        {2, 5, {5}},
        {3, 6, {6, 7, 4, 5}},
        {3, 8, {8}},
        {4, 8, {8}},
    };
    fill();
    const auto handedCount = [&] { return fx.engine->callsOf(QStringLiteral("SetFilePath")).size(); };
    const auto lastHanded = [&] {
        const QString call = fx.engine->callsOf(QStringLiteral("SetFilePath")).last();
        for (int i = 0; i < kTrackCount; ++i) {
            if (call.startsWith(QStringLiteral("SetFilePath ") + fx.box->playlist()[i].path + QLatin1Char(' ')))
                return i;
        }
        return -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from " << c.start);
        fx.box->playMode = quint8(c.mode);
        fx.box->SetplayTackPath(fx.box->playlist()[c.start].path);
        std::vector<int> handed;
        for (int i = 0; i < 1000; ++i) {
            const qsizetype before = handedCount();
            fx.timers.advance(1500); // the first start step hands the file to the engine
            if (handedCount() == before)
                break;
            handed.push_back(lastHanded());
            emit fx.engine->trackUnplayable();
        }
        if (c.handedOver.empty()) {
            EXPECT_EQ(QSet<int>(handed.begin(), handed.end()).size(), kTrackCount);
        } else {
            EXPECT_EQ(handed, c.handedOver);
        }
        // Stopped: no file is tried again, however long it stays so.
        const qsizetype stoppedAt = handedCount();
        fx.timers.advance(60000);
        EXPECT_EQ(handedCount(), stoppedAt);
    }
}

// What the engine says of a file no longer being started does not skip the file chosen after it.
TEST_F(PlayModes, UnplayableWordCountsOnlyForTheFileBeingStarted)
{
    fill();
    fx.box->SetplayTackPath(fx.box->playlist()[0].path);
    fx.timers.advance(1500);
    fx.box->NextSong(); // file 1 is chosen before the engine's word on file 0 comes
    emit fx.engine->trackUnplayable();
    fx.timers.advance(1500);
    EXPECT_TRUE(fx.engine->calls.last().startsWith(QStringLiteral("SetFilePath ") + fx.box->playlist()[1].path))
        << fx.engine->calls.last().toStdString();
}

// The mplayer child of the current track ends by itself. Far from the track's length the track has ended
// there: the play mode's next track follows at once, except in repeat-one, which would only break off at
// the same place again and stops. Close to the length it played to its end, and the track ends as every
// mplayer track does. What a child of another track says changes nothing.
TEST_F(PlayModes, MplayerChildThatEndsByItselfEndsTheTrack)
{
    enum class When { Playing, AfterNextKey, OnTheLibrary };
    struct Case {
        const char* name;
        int mode;
        int start;
        int percent; // the last position answer before the child ended, of a 40 s track
        When when;
        int handedNext; // the file handed to the engine next, within 1.5 s (-1: none for a minute)
        int handedAfterTicks; // ... or once the ticks at the length have run out (-1: none)
    };
    const Case cases[] = {
        {"broke off, sequence", 0, 2, 24, When::Playing, 3, -1},
        {"broke off, folder loop", 3, 3, 24, When::Playing, 0, -1},
        {"broke off, repeat-one", 2, 2, 24, When::Playing, -1, -1},
        {"to its end, repeat-one", 2, 2, 94, When::Playing, -1, 2},
        {"to its end, sequence", 0, 2, 95, When::Playing, -1, 3},
        {"a child of the track before", 0, 2, 24, When::AfterNextKey, 3, -1},
        {"a library track", 0, 2, 24, When::OnTheLibrary, -1, -1},
    };
    fill();
    const auto handed = [&] { return fx.engine->callsOf(QStringLiteral("SetFilePath")); };
    const auto isHanded = [&](const QString& call, int index) {
        return call.startsWith(QStringLiteral("SetFilePath ") + fx.box->playlist()[index].path + QLatin1Char(' '));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fx.box->playMode = quint8(c.mode);
        fx.box->SetplayTackPath(fx.box->playlist()[c.start].path);
        const Songinformation info = c.when == When::OnTheLibrary
            ? trackInfo(QStringLiteral("PTplayer"))
            : trackInfo(QStringLiteral("Mplayer"), QStringLiteral("ffvorbis"), QStringLiteral("44100 Hz"), 40);
        fx.startTrack(&info);
        fx.engine->playing = true;
        fx.engine->onPercentQuery = [&] { fx.engine->answerPosition(c.percent); };
        fx.timers.advance(500);
        fx.engine->onPercentQuery = nullptr; // the child has gone: nothing answers any more
        if (c.when == When::AfterNextKey)
            fx.box->NextSong(); // file 3 is chosen; the word on file 2 comes before file 3 reaches the engine
        const qsizetype before = handed().size();
        emit fx.engine->trackPlaybackEnded();
        fx.timers.advance(1500);
        if (c.handedNext >= 0) {
            ASSERT_EQ(handed().size(), before + 1);
            EXPECT_TRUE(isHanded(handed().last(), c.handedNext)) << handed().last().toStdString();
            continue;
        }
        EXPECT_EQ(handed().size(), before);
        fx.timers.advance(60000);
        if (c.handedAfterTicks >= 0) {
            ASSERT_EQ(handed().size(), before + 1);
            EXPECT_TRUE(isHanded(handed().last(), c.handedAfterTicks)) << handed().last().toStdString();
        } else {
            EXPECT_EQ(handed().size(), before);
        }
    }
}

// A track that played some of itself before its child ended is no failure: with every other track failing,
// playback goes round the list instead of stopping.
TEST_F(PlayModes, TrackThatBrokeOffAfterPlayingIsNoFailure)
{
    fill();
    fx.box->SetplayTackPath(fx.box->playlist()[0].path);
    const Songinformation info =
        trackInfo(QStringLiteral("Mplayer"), QStringLiteral("ffvorbis"), QStringLiteral("44100 Hz"), 40);
    for (int round = 0; round < 2 * kTrackCount; ++round) {
        if (round % kTrackCount == 4) {
            // Track 4 plays ten seconds, then its child ends.
            fx.startTrack(&info);
            fx.engine->playing = true;
            fx.engine->onPercentQuery = [&] { fx.engine->answerPosition(24); };
            fx.timers.advance(500);
            fx.engine->onPercentQuery = nullptr;
            emit fx.engine->trackPlaybackEnded();
        } else {
            fx.timers.advance(1500);
            emit fx.engine->trackUnplayable();
        }
    }
    fx.timers.advance(1500);
    EXPECT_TRUE(fx.engine->calls.last().startsWith(QStringLiteral("SetFilePath ") + fx.box->playlist()[0].path))
        << "playback stopped though a track of the list plays";
}

TEST_F(PlayModes, MinuteSavesInVirtualTime)
{
    fill();
    fx.startTrack();
    playAt(1);
    fx.startTrack();
    const qint64 start = fx.timers.now();
    fx.engine->length = 2 * 3600;
    fx.engine->position = [&] { return (fx.timers.now() - start) / 1000.0; };
    fx.minutesSaved.clear();

    fx.timers.advance(59'999);
    EXPECT_TRUE(fx.minutesSaved.isEmpty());
    fx.timers.advance(1);
    EXPECT_EQ(fx.minutesSaved, QList<int>{1});
    fx.timers.advance(60'000);
    EXPECT_EQ(fx.minutesSaved, (QList<int>{1, 2}));
    // Heartbeats every tick with the position and the list.
    ASSERT_FALSE(fx.heartbeats.isEmpty());
    EXPECT_EQ(fx.heartbeats.last().position, 120u);
    EXPECT_EQ(fx.heartbeats.last().length, 7200u);
    EXPECT_EQ(fx.heartbeats.last().tracks, quint32(kTrackCount));
    EXPECT_EQ(fx.box->server->Playbacktime, 120);

    // Played through the hour: minutes 1 to 59 are saved once each; minute 0 of the next hour is never
    // one above 59, so nothing follows.
    fx.timers.advance(3600'000 - 120'000 + 5 * 60'000);
    QList<int> expected;
    for (int m = 1; m <= 59; ++m)
        expected << m;
    EXPECT_EQ(fx.minutesSaved, expected);
}

TEST_F(PlayModes, SeekAheadStopsTheSavesAndAChosenTrackStartsItsOwnMinute)
{
    fill();
    fx.startTrack();
    const qint64 start = fx.timers.now();
    double offset = 0;
    fx.engine->report(trackInfo(QStringLiteral("PTplayer")));
    fx.engine->length = 3600;
    fx.engine->position = [&] { return (fx.timers.now() - start) / 1000.0 + offset; };
    fx.minutesSaved.clear();
    fx.timers.advance(60'000);
    EXPECT_EQ(fx.minutesSaved, QList<int>{1});
    offset = 300; // a jump several minutes ahead
    fx.timers.advance(300'000);
    EXPECT_EQ(fx.minutesSaved, QList<int>{1});

    // A track chosen in the browser saves from its own minute 0, not from the previous track's.
    fx.box->SetplayTackPath(fx.box->playlist()[4].path);
    EXPECT_EQ(fx.minutesSaved, (QList<int>{1, 0}));
    EXPECT_EQ(fx.box->lastSavedMinute, 0);
    fx.engine->report(trackInfo(QStringLiteral("PTplayer")));
    const qint64 chosenAt = fx.timers.now();
    fx.engine->position = [&] { return (fx.timers.now() - chosenAt) / 1000.0; };
    fx.timers.advance(60'000);
    EXPECT_EQ(fx.minutesSaved, (QList<int>{1, 0, 1}));
}

TEST_F(PlayModes, MplayerTrackEndsOnTheEleventhTickAtItsLength)
{
    fill();
    fx.startTrack();
    playAt(2);
    fx.engine->report(
        trackInfo(QStringLiteral("Mplayer"), QStringLiteral("ffvorbis"), QStringLiteral("44100 Hz"), 120));
    fx.engine->playing = true;
    // mplayer answers 99 %: (99 + 1) % of 120 s puts the position at the length.
    fx.engine->onPercentQuery = [&] { fx.engine->answerPosition(99); };
    fx.heartbeats.clear();
    fx.timers.advance(500);
    ASSERT_FALSE(fx.heartbeats.isEmpty());
    EXPECT_EQ(fx.heartbeats.last().position, 121u); // the answered position, plus one
    EXPECT_EQ(fx.box->server->Totaltime, 120);
    fx.timers.advance(500 * 9); // ten ticks at the length
    EXPECT_EQ(fx.box->currentPosition(), 2);
    fx.timers.advance(500);
    EXPECT_EQ(fx.box->currentPosition(), 3);
    EXPECT_EQ(fx.box->track().engine, QStringLiteral("NULL"));
}

TEST_F(PlayModes, OverlongResumePositionIsNotSavedCut)
{
    const QString longName = QString(300, QLatin1Char('a')) + QStringLiteral(".mp3");
    fx.report(QStringLiteral("X/") + longName);
    fx.startTrack();
    EXPECT_TRUE(fx.recordsSaved.isEmpty());
    // Nor are its minutes saved into the record of another file.
    const qint64 start = fx.timers.now();
    fx.engine->report(trackInfo(QStringLiteral("PTplayer")));
    fx.engine->length = 3600;
    fx.engine->position = [&] { return (fx.timers.now() - start) / 1000.0; };
    fx.minutesSaved.clear();
    fx.timers.advance(120'000);
    EXPECT_TRUE(fx.minutesSaved.isEmpty());

    // A path of exactly 255 units is saved whole.
    fx.report(QStringLiteral("X/") + QString(255 - fx.usb.mediaRoot().size() - 3 - 4, QLatin1Char('b')) +
              QStringLiteral(".mp3"));
    fx.box->SetplayTackPath(fx.box->playlist()[1].path);
    fx.startTrack();
    ASSERT_EQ(fx.recordsSaved.size(), 1);
    EXPECT_EQ(fx.recordsSaved[0].pathText().size(), 255);
    EXPECT_EQ(fx.recordsSaved[0].pathText(), fx.box->playlist()[1].path);
}

TEST(MusicBoxConstruction, RunsTheCleanUpScriptOnceAndListensOnTheSettingsPort)
{
    MediaFixture fx;
    EXPECT_EQ(fx.usb.cleanUpRuns(), 1);
    EXPECT_NE(fx.box->server->tcpServer, nullptr);
    EXPECT_EQ(fx.box->playMode, 0);
    EXPECT_EQ(fx.box->track().engine, QStringLiteral("NULL"));
}

} // namespace
