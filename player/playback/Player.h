// The playback engine: plays one audio file at a time, either through the playback library inside the
// daemon (engine "PTplayer") or through an mplayer child process in slave mode (engine "Mplayer").
// Every file but a DSD file is first probed by mplayer; the probe's answers fill the track record and
// choose the engine. The media library drives the engine and also reads and writes its public members.
#pragma once

#include "Peltro.h"
#include "Songinformation.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <memory>

namespace peltro {
class Clock;
}

namespace mirrun {

class Player : public QObject {
    Q_OBJECT

public:
    explicit Player(QObject* parent = nullptr);
  // Frees the library and ends the mplayer child.
    ~Player() override;

  // --- the engine -------------------------------------------------------------------------------------
  // Opens a file: probes it (not a DSD file) and, for the suffixes the library always takes, creates its
  // stream at once. The stream is not started; Play() starts it.
    void SetFilePath(const QString& path, const QString& suffix);
  // The engine choice once the probe has answered, by the decoder label and the suffix; emits the record.
    void StartPlaying();
  // Play/pause toggle. On mplayer only pausing sends a command: mplayer resumes at its next command.
    void Play();
  // all: frees the whole library (the next library use starts it again); else frees the current stream.
    void killptPlayer(bool all);
  // level 60 is unchanged, 20 steps are a factor of 10.
    void SetVolume(int level);
  // Moves the library's stream back by seconds (forward when negative).
    void PlayeringProgress(float seconds);
    void Initialize();
    void Error(const QString& message);

  // --- mplayer ----------------------------------------------------------------------------------------
    void AnalysisID3(const QString& path);
    void mplayerPlaying(const QString& path);
    void Playing_pos();
    void Playing_percent_pos();
    void Playing_Setpos(int seconds);
    void Playing_Fastback();
    void Playing_Fastforward();
    void mplayerStop();
  // Ends the current mplayer child, if it runs, by its own process handle (never any other program's
  // mplayer); it is reaped and freed once it has gone. True when a child was running.
    bool stopMplayerChild();

  // --- settings ---------------------------------------------------------------------------------------
  // Sound to nowhere: the library plays on its null output (paced by clock; real time when empty) and
  // mplayer is started with "-ao null". Default: the sound card, and mplayer's own choice.
    void setNullAudioOutput(bool on, std::shared_ptr<peltro::Clock> clock = nullptr);

  // --- state, also used by the media library ----------------------------------------------------------
    float volumeDbScale = 8.685889f; // single precision nearest to 20 / ln 10
    QString mplayerPath = QStringLiteral("/usr/bin/mplayer");
    Songinformation songInfo;
    QProcess* mplayerProcess = nullptr; // the current child: probe or playback
    QTimer* playDelayTimer = nullptr;   // starts mplayer playback
    QTimer* probeTimeoutTimer = nullptr;
    bool isPlaying = false;
    QString filePath;
    PeltroHandle streamHandle = 0; // 0: none
    bool keepProcess = false;      // the next mplayer start leaves the current child alone
    QString lastEngine = QStringLiteral("null");

signals:
    void sendSonginformation(mirrun::Songinformation info);
    void sendSongPos(int position);
  // The file opened last cannot be played: its probe was given up without an answer (a wav file's fallback
  // aside), or no engine took it (no stream could be made, no route for its decoder), or its mplayer child
  // ended by itself before it had played any of it. Once per file.
    void sendUnplayable();
  // The mplayer child playing the current file ended by itself (it exited, or its output ended) after it
  // had played some of it. A child stopped or replaced by the Player is not reported. Once per file.
    void sendPlaybackEnded();

public slots:
    void dataReceive();
    void PlayingdataReceive();
    void update_Time();
    void ParseID3_Time();

private:
    using CreateStream = PeltroHandle (*)(bool, const void*, std::uint64_t, std::uint64_t, std::uint32_t);

    void startLibraryOnDemand();
    void playOnLibrary(CreateStream create);
    void takeMplayerRoute();
    PeltroHandle createStream(CreateStream create) const;
  // Starts a new child as the current one; the previous one is let go (and killed first when kill).
  // A playback child is watched for its end.
    void startChild(QStringList arguments, void (Player::*onOutput)(), bool kill, bool playback = false);
    void killChild();
    void letGo(QProcess* process);
    void writeCommand(const QByteArray& command);
  // Writes a position query; a playback child that has closed its output is taken as ended first.
    void askPosition(const QByteArray& query);
  // The next whole answer line of the current child, without line feeds and cut at a NUL byte.
    bool readAnswer(QString& line);

  // The probe's wait counts its own work, not the clock: on a loaded machine a probe that is still working
  // gets further periods. True while the current probe ran or waited for a CPU at least kProbeProgressMs
  // since the last expiry and used less than kProbeCpuBudgetMs of CPU in all.
    bool probeStillWorking();

  // The current file is unplayable: says so once.
    void reportUnplayable();
  // The watched playback child exited, ended its output or did not start.
    void playbackChildGone(QProcess* child);

    bool nullAudioOutput_ = false;
    bool fileHasStream_ = false;        // SetFilePath made a library stream for the current file
    bool unplayableReported_ = false;   // for the current file
    bool probeWatched_ = false; // the current child is a probe not yet given up
    qint64 probeProgressMs_ = 0; // its CPU and run-queue time at the last expiry
    QList<QPointer<QProcess>> retired_; // replaced children not yet finished
  // The playback child whose own end is reported; cleared when the Player stops or replaces it.
    QPointer<QProcess> playbackChild_;
    bool playbackAnswered_ = false; // it answered a position past the start
};

} // namespace mirrun
