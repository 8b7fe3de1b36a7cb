// The media library and playback controller: the play list of every audio file on the mounted USB
// storage, the current track, the five play modes, the delayed two-step start of every track, the play
// state published every 500 ms, and the resume position (device, file, minute) kept in the DSP.
//
// Its parts, one file each:
//   MusicBox.cpp         construction, play list, choice and start of tracks, play modes, seek keys, tick
//   MusicBoxStorage.cpp  USB storage discovery: lsblk and mount after a change in the watched folder,
//                        dropped and new devices, the resume of the last track when its stick returns
//   MusicBoxTrack.cpp    the engine's track information: display record, labels, remote state; search
//
// It owns the engine (behind MediaEngine), the enumeration thread and the command server. Everything runs
// in the event-loop thread; only the enumeration thread's work list is shared (EumeThread::addDevice).
//
// Seams for tests: the engine, the timers (PollTimer: a test drives them in virtual time) and the
// server's listening address. The folder browser and the application object's wiring plug in through
// the public operations and signals below.
//
// Outside input is handled conservatively: only partitions mounted under the media root count as sticks;
// a resume path from the DSP must resolve to a regular file under the stick's mount point; a resume
// position longer than its record is not saved at all; each partition has its own mount-wait count; a
// track chosen from the browser or the remote client starts its own resume minute; a stick pulled while
// mplayer plays from it has our own mplayer child stopped by its process handle.
#pragma once

#include "Deviceinformation.h"
#include "EumeThread.h"
#include "LinkRecords.h"
#include "MediaEngine.h"
#include "MediaObjectInfo.h"
#include "PollTimer.h"
#include "Settings.h"

#include <QFileSystemWatcher>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace mirrun {

class QHttpServer;

// What a test puts in place of the library's surroundings.
struct MusicBoxSeams {
    std::function<std::unique_ptr<PollTimer>()> makeTimer; // default: Qt timers
    QHostAddress listenAddress = QHostAddress::Any;        // of the command server
};

class MusicBox : public QObject {
    Q_OBJECT
public:
    using Seams = MusicBoxSeams;

    // Runs the program folder's clean-up script (waited for), creates the timers, the watcher on the
    // watched folder and the command server (listening on the settings' port), and schedules the first
    // storage scan 800 ms later. `engine` is the playback engine (PlayerEngine in the daemon).
    MusicBox(const Settings& settings, std::unique_ptr<MediaEngine> engine, Seams seams = {});
    ~MusicBox() override;

    // Resume data from the DSP, handed over right after construction: the minute also becomes the last
    // saved minute and the resume record's minute.
    void setResume(int minute, const QString& path, const QString& device);

    // --- operations of the application object and the folder browser ----------------------------------
    void SetplayTackPath(const QString& path); // a file chosen in a folder browser
    void NextSong();                           // short press of the right key
    void LastSong();                           // short press of the left key
    void FastForWard();                        // long press of the left key: back
    void FastForBack();                        // long press of the right key: forward

    // --- state the application object writes and reads --------------------------------------------------
    MediaEngine* player = nullptr; // the engine, owned
    QHttpServer* server = nullptr; // the command server (child)
    quint8 playMode = 0;           // 0 sequence, 1 random, 2 single, 3 folder loop, 4 folder random
    quint8 displayLanguage = 0;    // 0 Chinese texts, any other value English texts
    QString resumePath;
    int resumeMinute = 0;
    QString resumeDevice;
    int lastSavedMinute = 0;

    // --- read by tests and the folder browser ------------------------------------------------------------
    const QVector<MediaObjectInfo>& playlist() const { return playList; }
    const QList<Deviceinformation>& devices() const { return deviceList; }
    const MediaObjectInfo& current() const { return currentTrack; }
    int currentPosition() const { return currentIndex; }
    const Songinformation& track() const { return trackInfo; }
    const CurfileInfo& displayRecord() const { return curfileInfo; }
    const PlayFileinfo& resumeRecordSent() const { return resumeRecord; }
    bool enumerationIdle() const { return enumerator.getStop(); }

    // --- storage tools, also used by the folder browser ----------------------------------------------------
    QStringList getDeviceInfopelt() const;           // the lsblk lines of "sd" devices
    QStringList getDeviceInfo() const;               // the mount -l lines of "/dev/sd" devices
    QString getdeviceName(const QString& mountPoint) const;

signals:
    void UploadFeilInfo(CurfileInfo info);
    void Uploadheartbeat(Heartbeat heartbeat);
    void UpdatePlayerInfor(MediaObjectInfo track);
    void DspsavesendTimerdata(PlayFileinfo record);
    void DspsavesendFeildata(PlayFileinfo record);
    void UpateSerialDeviceinfor(QList<Deviceinformation> devices);

public slots:
    void refreshUSBdeviceList(); // (re)starts the 800 ms scan delay

private slots:
    void playdeaytimerout();
    void update_Time();
    void RevtSonginPos(int value);
    void RecmediaFiles(QVector<mirrun::FoundFile> files);
    void RecmediaInfo(QString name, QString path, QString suffix, QString device);
    void RecmedieOver(QString device);
    void GetHttpSeverPlayFeilePath(QString path);
    void GetHttpSeverPlayStatus(QString text);
    void enumerationtiming();
    void Losetiontiming();
    void RevtSonginformation(Songinformation info);
    void RecUnplayable();
    void RecPlaybackEnded();
    void GetHttpSearchFileName(QString text);

private:
    // Play list and play modes (MusicBox.cpp).
    void Changesonghandle(int index);
    void testPlay(const QString& path, const QString& suffix);
    void Writepath(const MediaObjectInfo& track); // the resume record of the track being started
    void Findfolderrange();
    static int random(int n);
    static int randomxy(int x, int y);
    void sequencePlay();
    void randomplay();
    void singlePlay();
    void FLoopPlay(bool forward);
    void FRPlay();
    void playListID(int index);
    int entryLeadingTo(const QString& path) const; // -1: none
    void delemediaList(const QString& device);
    void stepByKey(bool forward);
    void seekKey(int repeatsBefore, void (MediaEngine::*mplayerSeek)(), float librarySeconds);
    void advanceAtTrackEnd();
    void endMplayerTrack();
    void moveOnFromUnplayable();
    int playRangeSize();
    bool runCoversPlayRange();
    bool currentTrackListed() const;
    void startOwnMinute();
    void saveMinute(int secondsPlayed);
    void followCurrentTrack();

    // Storage discovery (MusicBoxStorage.cpp).
    void updateUSBdeviceList();
    void resumeOn(const Deviceinformation& device);
    void stopMplayerOfRemovedDevice();

    // Track information (MusicBoxTrack.cpp).
    void getFiletypeLabel(const QString& rate, const QString& decoder);

    std::unique_ptr<PollTimer> makeTimer();

    Settings settings;
    Seams seams;
    std::unique_ptr<MediaEngine> engine;
    CurfileInfo curfileInfo;
    std::unique_ptr<PollTimer> startDelayTimer;
    std::unique_ptr<PollTimer> enumerationTimer;
    std::unique_ptr<PollTimer> tickTimer;
    QFileSystemWatcher* devWatcher = nullptr;
    QList<Deviceinformation> deviceList;
    QVector<MediaObjectInfo> playList;
    MediaObjectInfo currentTrack;
    Songinformation trackInfo;
    int currentIndex = 0;
    int folderStart = 0;
    int folderEnd = 0;
    bool trackChosen = false;
    bool resumeSeekPending = false;
    int mplayerPosition = 0;
    quint16 endTicks = 0;
    QMap<QString, int> mountRetries; // waits per partition (name and UUID) while it is not mounted
    std::unique_ptr<PollTimer> mountRetryTimer;
    Heartbeat heartbeat;
    quint8 startPhase = 0;
    QString pendingPath;
    QString pendingSuffix;
    // The second step came before the engine reported the track (a probe slowed by a busy machine): the
    // stream is started when the report comes.
    bool startAwaitsReport = false;
    // A track that cannot be played counts as ended at once. The tracks that failed since one last played
    // (or was chosen): when they cover the whole play range, playback stops instead of trying them again.
    bool engineHasTrack = false; // the engine has been handed the current track (its first start step ran)
    QSet<QString> unplayableRun;
    bool advanceWhenListed = false; // a resumed track failed before its device's scan listed it
    bool scanUnderway = false;      // a device was queued for enumeration and its files are still to come
    QString lastQueuedDevice;       // the identifier of the device queued last
    PlayFileinfo resumeRecord;
    bool resumeRecordHeld = true; // false while the current track's position could not be recorded
    quint8 seekRepeat = 0;
    EumeThread enumerator;
};

// Registers the media library's records for queued connections and signal spies (plain and qualified
// names). The library's constructor calls it; calling it again does no harm.
void registerMediaRecords();

} // namespace mirrun
