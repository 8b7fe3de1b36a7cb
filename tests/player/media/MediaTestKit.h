// Test doubles for the media library: a scripted playback engine, and a fixture that builds a MusicBox on
// fake USB tools with it and timers in virtual time.
#pragma once

#include "FakeUsb.h"
#include "LinkTestDoubles.h"
#include "MediaEngine.h"
#include "MusicBox.h"
#include "PollTimer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace mirrun::test {

// A playback engine that plays nothing: it records the calls made to it and answers the stream queries
// from values (or functions) the test sets.
class FakeEngine final : public MediaEngine {
public:
    void SetFilePath(const QString& path, const QString& suffix) override;
    void Play() override;
    void killptPlayer(bool all) override;
    void PlayeringProgress(float seconds) override;
    void Playing_pos() override;
    void Playing_percent_pos() override;
    void Playing_Setpos(int seconds) override;
    void Playing_Fastback() override;
    void Playing_Fastforward() override;
    bool stopMplayerChild() override;
    bool isPlaying() const override { return playing; }
    void setPlaying(bool on) override { playing = on; }
    bool hasStream() const override { return stream; }
    void streamFree() override;
    void sampleFree() override;
    double streamLengthSeconds() const override { return length; }
    double streamPositionSeconds() const override { return position ? position() : 0.0; }
    bool streamActive() const override { return active; }
    void setStreamSeconds(double seconds) override;
    std::optional<DsdFacts> dsdFacts() const override { return dsd; }

    // Reports the current track as the Player does once it knows it.
    void report(const Songinformation& info) { emit trackInformation(info); }
    void answerPosition(int value) { emit songPosition(value); }

    // Calls in order, e.g. "SetFilePath /m/a.mp3 mp3", "Play", "PlayeringProgress 0.5".
    QStringList calls;
    // Calls with the given first word.
    QStringList callsOf(const QString& name) const;

    bool playing = false;
    bool stream = true;
    bool active = true;
    double length = 0;
    std::function<double()> position;
    std::optional<DsdFacts> dsd;
    bool mplayerRunning = false;
    std::function<void()> onPercentQuery; // e.g. answer with a position
};

// A MusicBox on fake USB tools, virtual timers and a FakeEngine (or the engine a maker returns from the
// fixture's settings); its server listens on 127.0.0.1.
class MediaFixture {
public:
    using EngineMaker = std::function<std::unique_ptr<MediaEngine>(const Settings&)>;
    explicit MediaFixture(const EngineMaker& makeEngine = {});
    ~MediaFixture();

    testsupport::FakeUsb usb;
    VirtualClock timers;
    Settings settings;
    FakeEngine* engine = nullptr; // owned by box; none with another engine
    std::unique_ptr<MusicBox> box;

    // Signals of the box, newest last.
    QList<MediaObjectInfo> chosen;         // UpdatePlayerInfor
    QList<PlayFileinfo> recordsSaved;      // DspsavesendFeildata
    QList<int> minutesSaved;               // DspsavesendTimerdata
    QList<Heartbeat> heartbeats;           // Uploadheartbeat
    QList<CurfileInfo> displayRecords;     // UploadFeilInfo
    QList<QList<Deviceinformation>> deviceLists; // UpateSerialDeviceinfor

    // Adds a play-list entry as the enumeration thread reports one (path under the fake media root).
    void report(const QString& relativePath, const QString& device = QStringLiteral("UUID-1"));
    // Runs the scan delay out and waits until the enumeration thread has reported everything.
    void scan();
    // Lets the two-step start run out: the file reaches the engine; with `info` it reports the track
    // (engine label and all) before the second step.
    void startTrack(const Songinformation* info = nullptr);
};

// A track record as the engine would send it.
Songinformation trackInfo(const QString& engine, const QString& decoder = QStringLiteral("ffmp3float"),
                          const QString& rate = QStringLiteral("44100 Hz"), int length = 240,
                          const QString& suffix = QStringLiteral("mp3"));

} // namespace mirrun::test
