// Construction, the play list, the choice and start of tracks, the play modes, the seek keys and the tick.
#include "MusicBox.h"

#include "FileNames.h"
#include "FolderListing.h"
#include "QHttpServer.h"
#include "QtPollTimer.h"
#include "StorageListing.h"

#include <QDebug>
#include <QRandomGenerator>

#include <climits>
#include <limits>

namespace mirrun {

namespace {

const QString kNoEngine = QStringLiteral("NULL");
const QString kLibraryEngine = QStringLiteral("PTplayer");
const QString kMplayerEngine = QStringLiteral("Mplayer");

constexpr int kStartStepMs = 1500;
constexpr int kTickMs = 500;
constexpr int kMplayerEndTicks = 10; // the track ends on the tick after these, 5 s after it first ran out
// An mplayer child that ends by itself this close to the length has played the track to its end: the
// position is asked for every tick and answered in whole percent, so the last answer falls short of the
// length by up to a tick and a percent, and more on a busy machine.
constexpr qint64 kMplayerEndSlackSeconds = 3;

// Whole seconds of a stream time; a failed query (negative) or a nonsense value reads as 0.
quint32 wholeSeconds(double seconds)
{
    if (!(seconds >= 0))
        return 0;
    if (seconds >= double(std::numeric_limits<quint32>::max()))
        return std::numeric_limits<quint32>::max();
    return quint32(seconds);
}

QString folderOf(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

} // namespace

MusicBox::MusicBox(const Settings& settings_, std::unique_ptr<MediaEngine> engine_, Seams seams_)
    : settings(settings_), seams(std::move(seams_)), engine(std::move(engine_))
{
    registerMediaRecords();
    startDelayTimer = makeTimer();

    // Whatever the script leaves behind of an earlier run must be gone before the first scan.
    executeLinuxCmd(settings.programDir + QStringLiteral("/rm.sh"), {});

    enumerationTimer = makeTimer();
    enumerationTimer->setTick([this] { enumerationtiming(); });
    tickTimer = makeTimer();
    tickTimer->setTick([this] { update_Time(); });
    tickTimer->start(kTickMs);

    player = engine.get();
    startDelayTimer->setTick([this] { playdeaytimerout(); });

    devWatcher = new QFileSystemWatcher(this);
    if (!devWatcher->addPath(settings.watchDir))
        qDebug() << "fileSystemWatcher invalid path!";

    server = new QHttpServer(settings.mediaRoot, this);
    server->listen(seams.listenAddress, settings.tcpPort);
    connect(server, &QHttpServer::SetPlayerFile, this, &MusicBox::GetHttpSeverPlayFeilePath);
    connect(server, &QHttpServer::SetPlaybackStatus, this, &MusicBox::GetHttpSeverPlayStatus);
    connect(server, &QHttpServer::SendSearchFileName, this, &MusicBox::GetHttpSearchFileName);

    playMode = 0;
    heartbeat.playmode = 0;
    server->Playbackmode = 0;

    mountRetryTimer = makeTimer();
    mountRetryTimer->setTick([this] { Losetiontiming(); });

    connect(player, &MediaEngine::trackInformation, this, &MusicBox::RevtSonginformation);
    connect(player, &MediaEngine::songPosition, this, &MusicBox::RevtSonginPos);
    connect(player, &MediaEngine::trackUnplayable, this, &MusicBox::RecUnplayable);
    connect(player, &MediaEngine::trackPlaybackEnded, this, &MusicBox::RecPlaybackEnded);

    connect(devWatcher, &QFileSystemWatcher::directoryChanged, this, &MusicBox::refreshUSBdeviceList);
    connect(&enumerator, &EumeThread::sendmediaFiles, this, &MusicBox::RecmediaFiles);
    connect(&enumerator, &EumeThread::sendEumOver, this, &MusicBox::RecmedieOver);

    refreshUSBdeviceList();
}

MusicBox::~MusicBox()
{
    // The enumeration thread must be finished before the slots it reports to go away.
    disconnect(&enumerator, nullptr, this, nullptr);
}

std::unique_ptr<PollTimer> MusicBox::makeTimer()
{
    if (seams.makeTimer)
        return seams.makeTimer();
    return std::make_unique<QtPollTimer>();
}

void MusicBox::setResume(int minute, const QString& path, const QString& device)
{
    resumeMinute = minute;
    lastSavedMinute = minute;
    resumePath = path;
    resumeDevice = device;
    // The DSP holds this minute; a track start that writes the record must not set it back to 0.
    resumeRecord.minute = quint8(qBound(0, minute, 255));
}

// --- play list ---------------------------------------------------------------------------------------

void MusicBox::RecmediaFiles(QVector<FoundFile> files)
{
    for (FoundFile& file : files)
        RecmediaInfo(std::move(file.name), std::move(file.path), std::move(file.suffix), std::move(file.device));
}

void MusicBox::RecmediaInfo(QString name, QString path, QString suffix, QString device)
{
    playList.append({name, path, suffix, device});
    if (trackChosen && path == currentTrack.path && device == currentTrack.device)
        currentIndex = int(playList.size()) - 1;
    if (!trackChosen) {
        trackChosen = true;
        player->sampleFree();
        currentTrack = playList.first();
        emit UpdatePlayerInfor(currentTrack);
        startOwnMinute();
        testPlay(currentTrack.path, currentTrack.suffix);
        qDebug() << "RecmediaInfo";
    }
}

void MusicBox::RecmedieOver(QString device)
{
    // The pass that took the device queued last has ended: every queued device has been scanned. (The
    // thread's own idle flag may not be set yet when this arrives.)
    if (device == lastQueuedDevice)
        scanUnderway = false;
    if (advanceWhenListed && !scanUnderway) {
        // Every scan is over: the resumed track that failed is listed now, or will not be.
        advanceWhenListed = false;
        followCurrentTrack();
        moveOnFromUnplayable();
    }
    if (!trackChosen || device != currentTrack.device)
        return;
    qDebug() << "RecmedieOver";
    followCurrentTrack();
}

void MusicBox::followCurrentTrack()
{
    for (int i = int(playList.size()) - 1; i >= 0; --i) {
        if (playList[i].path == currentTrack.path) {
            currentIndex = i;
            return;
        }
    }
}

void MusicBox::delemediaList(const QString& device)
{
    QVector<MediaObjectInfo> kept;
    kept.reserve(playList.size());
    for (const MediaObjectInfo& entry : std::as_const(playList)) {
        if (entry.device != device)
            kept.append(entry);
    }
    playList = std::move(kept);
    followCurrentTrack();
    if (currentIndex >= playList.size())
        currentIndex = 0;
}

// --- choosing and starting a track -------------------------------------------------------------------

void MusicBox::Changesonghandle(int index)
{
    if (player->hasStream()) {
        player->streamFree();
        player->setPlaying(false);
    }
    trackInfo.engine = kNoEngine; // the tick ignores the old track from now on
    currentTrack = playList[index];
    emit UpdatePlayerInfor(currentTrack);
    testPlay(currentTrack.path, currentTrack.suffix);
}

void MusicBox::testPlay(const QString& path, const QString& suffix)
{
    pendingPath = path;
    pendingSuffix = suffix;
    startPhase = 0;
    startAwaitsReport = false;
    engineHasTrack = false;
    advanceWhenListed = false;
    player->killptPlayer(false);
    startDelayTimer->start(kStartStepMs);
    player->setPlaying(true);
}

void MusicBox::playdeaytimerout()
{
    if (startPhase == 0) {
        engineHasTrack = true; // from now on what the engine says of a file is said of this one
        player->SetFilePath(pendingPath, pendingSuffix);
        startPhase = 1;
        startDelayTimer->start(kStartStepMs);
    } else if (startPhase == 1) {
        if (trackInfo.engine == kLibraryEngine) {
            // isPlaying was set by testPlay: the first toggle pauses the fresh stream, the second plays it.
            player->Play();
            player->Play();
        } else if (trackInfo.engine == kNoEngine) {
            startAwaitsReport = true;
        }
        startPhase = 0;
        // The track being started, also when a resume started it before its device was scanned.
        Writepath(currentTrack);
        startDelayTimer->stop();
    }
}

void MusicBox::Writepath(const MediaObjectInfo& track)
{
    if (track.path.isEmpty())
        return;
    // A position the record cannot hold whole is not saved: cut, it would resume another file.
    if (track.path.size() > qsizetype(PlayFileinfo::kPathUnits) ||
        track.device.size() > qsizetype(PlayFileinfo::kMaxIdBytes / 2)) {
        qDebug() << "resume position too long to save:" << track.path;
        resumeRecordHeld = false;
        return;
    }
    resumePath = track.path;
    resumeRecord.setTexts(track.device, track.path);
    resumeDevice = track.device;
    resumeRecordHeld = true;
    emit DspsavesendFeildata(resumeRecord);
}

void MusicBox::startOwnMinute()
{
    lastSavedMinute = 0;
    resumeRecord.minute = 0;
    emit DspsavesendTimerdata(resumeRecord);
}

// --- play modes --------------------------------------------------------------------------------------

void MusicBox::sequencePlay()
{
    if (playList.isEmpty())
        return;
    currentIndex = currentIndex + 1 >= playList.size() ? 0 : currentIndex + 1;
    Changesonghandle(currentIndex);
}

void MusicBox::randomplay()
{
    if (playList.isEmpty())
        return;
    currentIndex = random(int(playList.size()));
    Changesonghandle(currentIndex);
}

void MusicBox::singlePlay()
{
    if (playList.isEmpty())
        return;
    Changesonghandle(currentIndex);
}

void MusicBox::FLoopPlay(bool forward)
{
    if (playList.isEmpty())
        return;
    Findfolderrange();
    if (forward) {
        currentIndex = currentIndex + 1 > folderEnd ? folderStart : currentIndex + 1;
    } else {
        currentIndex = currentIndex - 1 < folderStart ? folderEnd : currentIndex - 1;
    }
    Changesonghandle(currentIndex);
}

void MusicBox::FRPlay()
{
    if (playList.isEmpty())
        return;
    Findfolderrange();
    currentIndex = playList.size() == 1 ? 0 : randomxy(folderStart, folderEnd + 1);
    Changesonghandle(currentIndex);
}

void MusicBox::Findfolderrange()
{
    const QString folder = folderOf(playList[currentIndex].path);
    bool found = false;
    for (int i = 0; i < playList.size(); ++i) {
        if (folderOf(playList[i].path) != folder)
            continue;
        if (!found)
            folderStart = i;
        folderEnd = i;
        found = true;
    }
}

int MusicBox::random(int n)
{
    return int(QRandomGenerator::global()->bounded(quint32(n)));
}

int MusicBox::randomxy(int x, int y)
{
    return x + int(QRandomGenerator::global()->bounded(quint32(y - x)));
}

void MusicBox::NextSong()
{
    stepByKey(true);
}

void MusicBox::LastSong()
{
    stepByKey(false);
}

void MusicBox::stepByKey(bool forward)
{
    trackInfo.engine = kNoEngine;
    unplayableRun.clear(); // a track chosen by hand starts a new run
    if (playList.isEmpty())
        return;
    switch (playMode) {
    case 0:
    case 2: {
        const int last = int(playList.size()) - 1;
        if (forward)
            currentIndex = currentIndex + 1 > last ? 0 : currentIndex + 1;
        else
            currentIndex = currentIndex - 1 < 0 ? last : currentIndex - 1;
        Changesonghandle(currentIndex);
        break;
    }
    case 1:
        randomplay();
        break;
    case 3:
        FLoopPlay(forward);
        break;
    case 4:
        FRPlay();
        break;
    default:
        break;
    }
    startOwnMinute();
}

void MusicBox::advanceAtTrackEnd()
{
    switch (playMode) {
    case 0:
        sequencePlay();
        break;
    case 1:
        randomplay();
        break;
    case 2:
        singlePlay();
        break;
    case 3:
        FLoopPlay(true);
        break;
    case 4:
        FRPlay();
        break;
    default:
        break;
    }
    startOwnMinute();
}

// --- tracks that cannot be played ----------------------------------------------------------------------

void MusicBox::RecUnplayable()
{
    if (!engineHasTrack)
        return; // a late word on a file that is no longer the one being started
    engineHasTrack = false;
    startDelayTimer->stop();
    startPhase = 0;
    startAwaitsReport = false;
    resumeSeekPending = false; // the saved minute was this track's
    trackInfo.engine = kNoEngine;
    unplayableRun.insert(currentTrack.path);
    if (scanUnderway && (!currentTrackListed() || runCoversPlayRange())) {
        // A resumed track that its device's scan has not reached yet, or a list still growing: what comes
        // next is known once the scan is over.
        advanceWhenListed = true;
        return;
    }
    moveOnFromUnplayable();
}

bool MusicBox::runCoversPlayRange()
{
    return playList.isEmpty() || unplayableRun.size() >= playRangeSize();
}

void MusicBox::moveOnFromUnplayable()
{
    // The same broken file again and again would be all the repeat-one mode does; a run of failures that
    // covers the play range would go round it for ever.
    if (playMode == 2 || playMode > 4 || runCoversPlayRange()) {
        qInfo().noquote() << QStringLiteral("No track of the play range can be played; playback stops");
        unplayableRun.clear();
        return;
    }
    if (!currentTrackListed()) {
        // A resumed track that no scan lists: the list is played from its start.
        currentIndex = 0;
        Changesonghandle(0);
        startOwnMinute();
        return;
    }
    advanceAtTrackEnd();
}

int MusicBox::playRangeSize()
{
    if ((playMode == 3 || playMode == 4) && currentTrackListed()) {
        Findfolderrange();
        return folderEnd - folderStart + 1;
    }
    return int(playList.size());
}

bool MusicBox::currentTrackListed() const
{
    return currentIndex >= 0 && currentIndex < playList.size() && playList[currentIndex].path == currentTrack.path &&
        playList[currentIndex].device == currentTrack.device;
}

// --- selection from the browser and the remote client ------------------------------------------------

void MusicBox::SetplayTackPath(const QString& path)
{
    bool found = false;
    for (int i = 0; i < playList.size(); ++i) {
        if (playList[i].path == path) {
            playListID(i);
            found = true;
        }
    }
    if (!found)
        playListID(entryLeadingTo(path));
}

int MusicBox::entryLeadingTo(const QString& path) const
{
    // The walk enters a folder once, by the first path that reaches it: through a folder link on the stick,
    // its files are listed under the link's path only, while a listing of the folder itself shows its own
    // path. Such a path is matched by the file both lead to, among the entries of the same name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    QByteArray wanted; // resolved once there is an entry of that name
    for (int i = 0; i < playList.size(); ++i) {
        if (playList[i].name != name)
            continue;
        if (wanted.isEmpty()) {
            wanted = canonicalPath(encodeFileName(path));
            if (wanted.isEmpty())
                return -1;
        }
        if (canonicalPath(encodeFileName(playList[i].path)) == wanted)
            return i;
    }
    return -1;
}

void MusicBox::playListID(int index)
{
    if (index < 0 || index >= playList.size())
        return;
    unplayableRun.clear();
    currentIndex = index;
    Changesonghandle(index);
    startOwnMinute();
}

void MusicBox::GetHttpSeverPlayFeilePath(QString path)
{
    // The client knows a path only as it was shown, so a name that is not valid UTF-8 matches by its
    // shown form; of several such, the first plays.
    for (int i = 0; i < playList.size(); ++i) {
        if (playList[i].path == path || shownName(playList[i].path) == path) {
            playListID(i);
            return;
        }
    }
    playListID(entryLeadingTo(path));
}

void MusicBox::GetHttpSeverPlayStatus(QString text)
{
    if (text == QLatin1String("1"))
        LastSong();
    else if (text == QLatin1String("2"))
        NextSong();
}

// --- the tick ----------------------------------------------------------------------------------------

void MusicBox::saveMinute(int secondsPlayed)
{
    const int minute = (secondsPlayed % 3600) / 60;
    if (minute - lastSavedMinute != 1)
        return;
    lastSavedMinute = minute;
    resumeRecord.minute = quint8(minute);
    // The record names another file while the current one could not be recorded.
    if (resumeRecordHeld)
        emit DspsavesendTimerdata(resumeRecord);
}

void MusicBox::update_Time()
{
    if (trackInfo.engine == kLibraryEngine) {
        if (!player->hasStream())
            return;
        const double length = player->streamLengthSeconds();
        const double position = player->streamPositionSeconds();
        const quint32 lengthSeconds = wholeSeconds(length);
        const quint32 positionSeconds = wholeSeconds(position);
        heartbeat.position = positionSeconds;
        heartbeat.length = lengthSeconds;
        heartbeat.tracks = quint32(playList.size());
        heartbeat.playmode = playMode;
        server->Playbacktime = int(qMin<quint32>(positionSeconds, INT_MAX));
        server->Totaltime = int(qMin<quint32>(lengthSeconds, INT_MAX));
        server->TotalID = int(playList.size());
        emit Uploadheartbeat(heartbeat);
        saveMinute(int(positionSeconds % 3600));
        if (lengthSeconds <= wholeSeconds(position + 0.5) && !player->streamActive()) {
            trackInfo.engine = kNoEngine;
            player->sampleFree();
            unplayableRun.clear();
            advanceAtTrackEnd();
        }
    } else if (trackInfo.engine == kMplayerEngine) {
        if (player->isPlaying())
            player->Playing_percent_pos();
        const int position = mplayerPosition < INT_MAX ? mplayerPosition + 1 : INT_MAX;
        heartbeat.position = quint32(qMax(0, position));
        heartbeat.length = quint32(qMax(0, trackInfo.length));
        heartbeat.tracks = quint32(playList.size());
        heartbeat.playmode = playMode;
        server->Playbacktime = position;
        server->Totaltime = trackInfo.length;
        server->TotalID = int(playList.size());
        server->Playbackmode = playMode;
        emit Uploadheartbeat(heartbeat);
        saveMinute(qMax(0, position) % 3600);
        if (trackInfo.length <= mplayerPosition) {
            if (endTicks < 0xFFFF)
                ++endTicks;
            if (endTicks > kMplayerEndTicks)
                endMplayerTrack();
        }
    }
}

void MusicBox::endMplayerTrack()
{
    mplayerPosition = 0;
    trackInfo.engine = kNoEngine;
    unplayableRun.clear();
    advanceAtTrackEnd();
}

void MusicBox::RecPlaybackEnded()
{
    // Only the track that mplayer plays now: a child of an earlier file, or of a file that is being
    // replaced, has nothing to say about the current one.
    if (!engineHasTrack || trackInfo.engine != kMplayerEngine)
        return;
    if (qint64(trackInfo.length) - mplayerPosition <= kMplayerEndSlackSeconds) {
        // It played to its end; the track ends as every mplayer track does, on the ticks at its length.
        mplayerPosition = qMax(mplayerPosition, trackInfo.length);
        return;
    }
    // It broke off: nothing more of the track will come, so it has ended here.
    const QString where = QStringLiteral("mplayer ended at %1 s of %2 s of %3")
                              .arg(mplayerPosition)
                              .arg(trackInfo.length)
                              .arg(shownName(currentTrack.path));
    if (playMode == 2) {
        // Again it would break off at the same place, again and again.
        qInfo().noquote() << where + QStringLiteral("; repeat-one stops here");
        engineHasTrack = false;
        mplayerPosition = 0;
        trackInfo.engine = kNoEngine;
        return;
    }
    qInfo().noquote() << where + QStringLiteral("; the next track follows");
    endMplayerTrack();
}

void MusicBox::RevtSonginPos(int value)
{
    // The answer is read as a percentage of the track length.
    const double seconds = double(float(value) + 1.0f) * 0.01 * double(float(trackInfo.length));
    if (!(seconds > double(INT_MIN)) || !(seconds < double(INT_MAX)))
        mplayerPosition = seconds > 0 ? INT_MAX : 0;
    else
        mplayerPosition = int(seconds);
}

// --- seek keys ---------------------------------------------------------------------------------------

void MusicBox::FastForWard()
{
    seekKey(5, &MediaEngine::Playing_Fastback, 0.5f); // mplayer: 2 s back on every sixth repeat
}

void MusicBox::FastForBack()
{
    seekKey(4, &MediaEngine::Playing_Fastforward, -0.5f); // mplayer: 1 s forward on every fifth repeat
}

void MusicBox::seekKey(int repeatsBefore, void (MediaEngine::*mplayerSeek)(), float librarySeconds)
{
    if (!player->isPlaying())
        return;
    if (trackInfo.engine == kMplayerEngine) {
        // Both keys count on the same repeat counter.
        if (++seekRepeat > repeatsBefore) {
            (player->*mplayerSeek)();
            seekRepeat = 0;
        }
    } else {
        player->PlayeringProgress(librarySeconds); // positive moves back
    }
}

void registerMediaRecords()
{
    qRegisterMetaType<MediaObjectInfo>();
    qRegisterMetaType<MediaObjectInfo>("MediaObjectInfo");
    qRegisterMetaType<Deviceinformation>();
    qRegisterMetaType<Deviceinformation>("Deviceinformation");
    qRegisterMetaType<QList<Deviceinformation>>();
    qRegisterMetaType<QList<Deviceinformation>>("QList<Deviceinformation>");
    qRegisterMetaType<Songinformation>();
    qRegisterMetaType<Songinformation>("Songinformation");
}

} // namespace mirrun
