// The engine side of the Player: opening files, the engine choice, play/pause, volume and seeking on
// the playback library. The mplayer side is in PlayerMplayer.cpp.
#include "Player.h"

#include "AudioClock.h"

#include <QDebug>
#include <QFile>

#include <cmath>

namespace mirrun {

namespace {

// MusicBox compares the reported engine with this same text, so the two must stay equal.
const QString kLibraryEngine = QStringLiteral("PTplayer");
const QString kMplayerEngine = QStringLiteral("Mplayer");

constexpr std::uint32_t kOutputRate = 44100;

// Fits the DSD call, which takes an output rate as well, to the five-argument form that
// createStream expects.
PeltroHandle createDsdStream(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                             std::uint32_t flags)
{
    return BASS_DSD_StreamCreateFile(memory, file, offset, length, flags, kOutputRate);
}

enum class Route {
    Library,          // create the stream with the row's call
    LibraryStartOnly, // start the library, create nothing
    Mplayer,
    Nothing,
};

// The engine choice by decoder label and suffix; the first matching row wins. An empty suffix list
// matches every suffix.
struct EngineRule {
    const char* decoder;
    QStringList suffixes;
    Route route;
    // Read only for Route::Library; the other rows leave it nullptr.
    PeltroHandle (*create)(bool, const void*, std::uint64_t, std::uint64_t, std::uint32_t);
    const char* log = nullptr; // written to the debug log when the row acts
};

// Order matters: a decoder's row without suffixes must come after its rows with suffixes, or those
// are never reached. Suffixes are compared with case, so "MP3" here does not cover "mp3".
const std::vector<EngineRule>& engineRules()
{
    static const std::vector<EngineRule> rules = {
        {"ffaac", {"aac"}, Route::Library, BASS_AAC_StreamCreateFile},
        {"ffaac", {"m4a"}, Route::Library, BASS_MP4_StreamCreateFile},
        {"ffaac", {}, Route::LibraryStartOnly, nullptr},
        {"ffdca", {}, Route::Mplayer, nullptr},
        {"ffac3", {}, Route::Library, BASS_AC3_StreamCreateFile},
        {"pcm", {"wav"}, Route::Library, BASS_StreamCreateFile, "PCMdecoder"},
        {"pcm", {"aiff", "MP3", "aif"}, Route::Mplayer, nullptr},
        {"pcm", {}, Route::Nothing, nullptr},
        {"ffmp3float", {"m4a", "wav"}, Route::Mplayer, nullptr},
        {"ffmp3float", {}, Route::Nothing, nullptr}, // an "mp3" file already has its stream
        {"ffvorbis", {}, Route::Mplayer, nullptr},
        {"ffwmall", {}, Route::Mplayer, nullptr},
        {"ffwmav2", {}, Route::Mplayer, nullptr},
        {"ffalac", {}, Route::Mplayer, nullptr},
    };
    return rules;
}

} // namespace

Player::Player(QObject* parent) : QObject(parent)
{
    // Qt can look up a signal's argument type by its written name, so both spellings are
    // registered.
    qRegisterMetaType<Songinformation>("Songinformation");
    qRegisterMetaType<Songinformation>("mirrun::Songinformation");
    mplayerProcess = new QProcess;
    // Both output channels of mplayer arrive as one, so a reader needs to watch only standard
    // output.
    mplayerProcess->setProcessChannelMode(QProcess::MergedChannels);
    playDelayTimer = new QTimer(this);
    probeTimeoutTimer = new QTimer(this);
    connect(playDelayTimer, &QTimer::timeout, this, &Player::update_Time);
    connect(probeTimeoutTimer, &QTimer::timeout, this, &Player::ParseID3_Time);
}

Player::~Player()
{
    BASS_Free();
    killChild();
    letGo(mplayerProcess);
    mplayerProcess = nullptr;
    for (const QPointer<QProcess>& process : std::as_const(retired_)) {
        // The QPointer turns null when its process has been deleted elsewhere.
        if (!process)
            continue;
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(1000);
        }
        delete process.data();
    }
}

// The clock is used only when the null output is turned on; turning it off passes a default choice
// to the library.
void Player::setNullAudioOutput(bool on, std::shared_ptr<peltro::Clock> clock)
{
    nullAudioOutput_ = on;
    peltro::OutputChoice choice;
    if (on) {
        choice.kind = peltro::OutputChoice::Kind::Null;
        choice.clock = std::move(clock);
    }
    peltro::chooseOutput(std::move(choice));
}

// Opens a file by its suffix. An mp3, ape or flac file gets its stream at once, and a DSD file its
// stream and its report too. For other suffixes only the probe starts here, and StartPlaying
// chooses the engine by decoder.
void Player::SetFilePath(const QString& path, const QString& suffix)
{
    filePath = path;
    songInfo.suffix = suffix;
    // Both flags describe one file, so they are cleared for each new one.
    fileHasStream_ = false;
    unplayableReported_ = false;
    const bool dsd = suffix == QLatin1String("dsf") || suffix == QLatin1String("dff");
    if (!dsd) {
        probeTimeoutTimer->start(2000);
        AnalysisID3(path);
    }
    if (suffix == QLatin1String("mp3")) {
        playOnLibrary(BASS_StreamCreateFile); // the probe's answers only fill the record
        fileHasStream_ = streamHandle != 0;
    } else if (dsd) {
        killChild();
        startLibraryOnDemand();
        streamHandle = createStream(createDsdStream);
        songInfo.decoder = QStringLiteral("ffdsd");
        // These texts would otherwise still show the previous file. MusicBox fills in what it can
        // from the stream's own tags and rate.
        songInfo.sampleRate.clear();
        songInfo.album.clear();
        songInfo.artist.clear();
        songInfo.bitRate.clear();
        songInfo.engine = kLibraryEngine;
        lastEngine = kLibraryEngine;
        // No probe runs for a DSD file, so the record is reported here, before a possible failure
        // report.
        emit sendSonginformation(songInfo);
        if (streamHandle == 0)
            reportUnplayable();
    } else if (suffix == QLatin1String("ape")) {
        playOnLibrary(BASS_APE_StreamCreateFile);
        fileHasStream_ = streamHandle != 0;
    } else if (suffix == QLatin1String("flac")) {
        playOnLibrary(BASS_FLAC_StreamCreateFile);
        fileHasStream_ = streamHandle != 0;
    }
}

// Needs songInfo.decoder to be set. For "ffaac" with "m4a" the "aac" row is passed over and the
// MP4 call makes the stream. A decoder without a row, such as "ffflac", relies on the stream
// SetFilePath made.
void Player::StartPlaying()
{
    // Without a route of its own the file plays only on a stream made when it was opened.
    bool playable = fileHasStream_;
    for (const EngineRule& rule : engineRules()) {
        if (songInfo.decoder != QLatin1String(rule.decoder))
            continue;
        if (!rule.suffixes.isEmpty() && !rule.suffixes.contains(songInfo.suffix))
            continue;
        if (rule.log)
            qDebug() << rule.log;
        switch (rule.route) {
        case Route::Library:
            playOnLibrary(rule.create);
            // A failed creation also overrides a stream that was there from opening.
            playable = streamHandle != 0;
            break;
        case Route::LibraryStartOnly:
            startLibraryOnDemand();
            songInfo.engine = kLibraryEngine;
            lastEngine = kLibraryEngine;
            break;
        case Route::Mplayer:
            takeMplayerRoute();
            // There is no stream to test on this route, so the file counts as playable.
            playable = true;
            break;
        case Route::Nothing:
            break;
        }
        // Ends the search at the first matching row; the breaks above leave only the switch.
        break;
    }
    emit sendSonginformation(songInfo);
    if (!playable)
        reportUnplayable();
}

// Reports a file once, even when opening it and StartPlaying both find it unplayable.
void Player::reportUnplayable()
{
    if (unplayableReported_)
        return;
    unplayableReported_ = true;
    qDebug().noquote() << "cannot play" << filePath;
    emit sendUnplayable();
}

// Toggles between playing and paused, so two calls in a row on a playing stream pause and resume
// it, as RevtSonginformation does.
void Player::Play()
{
    if (!isPlaying) {
        // Passing false continues from the current position instead of restarting.
        if (songInfo.engine == kLibraryEngine && !BASS_ChannelPlay(streamHandle, false))
            Error(QString::number(BASS_ErrorGetCode()));
    } else if (songInfo.engine == kLibraryEngine) {
        BASS_ChannelPause(streamHandle);
    } else {
        mplayerStop();
    }
    isPlaying = !isPlaying;
}

void Player::killptPlayer(bool all)
{
    if (all) {
        BASS_Free();
        // BASS_Free invalidates the handle, and the 0 also makes startLibraryOnDemand initialize
        // the library again for the next stream.
        streamHandle = 0;
    } else if (streamHandle != 0) {
        BASS_SampleFree(streamHandle);
    }
}

void Player::SetVolume(int level)
{
    // The curve is exponential, as hearing is roughly logarithmic: level 0 gives 0.001, and full
    // volume, 1.0, is reached at about 6.9 times volumeDbScale.
    const float value = std::exp(static_cast<float>(level) / volumeDbScale) / 1000.0f;
    BASS_ChannelSetAttribute(streamHandle, peltro::kAttribVolume, value);
}

void Player::PlayeringProgress(float seconds)
{
    if (streamHandle == 0)
        return;
    const std::uint64_t position = BASS_ChannelGetPosition(streamHandle, peltro::kPositionBytes);
    // The seconds are subtracted: at 90 s, a value of 10 goes back to 80 s and -10 goes forward to
    // 100 s.
    const double at = BASS_ChannelBytes2Seconds(streamHandle, position) - static_cast<double>(seconds);
    BASS_ChannelSetPosition(streamHandle, BASS_ChannelSeconds2Bytes(streamHandle, at), peltro::kPositionBytes);
}

void Player::Initialize()
{
    // The high word holds the main version: 0x02041100 gives 0x0204, that is 2.4. A mismatch is
    // only logged.
    if ((BASS_GetVersion() >> 16) != 0x0204)
        Error(QStringLiteral("An incorrect version of BASS was loaded"));
    if (!BASS_Init(-1, kOutputRate, 0, nullptr, nullptr))
        Error(QStringLiteral("Can't initialize device"));
}

void Player::Error(const QString& message)
{
    qDebug().noquote() << message;
}

void Player::startLibraryOnDemand()
{
    if (streamHandle == 0) {
        qDebug() << "PeltroIinit";
        Initialize();
    }
}

void Player::playOnLibrary(CreateStream create)
{
    // Must come first, since creating a stream needs an initialized library. The engine is
    // recorded even when creation fails, so callers judge success by streamHandle.
    startLibraryOnDemand();
    streamHandle = createStream(create);
    songInfo.engine = kLibraryEngine;
    lastEngine = kLibraryEngine;
}

PeltroHandle Player::createStream(CreateStream create) const
{
    // Kept in a variable so that the pointer stays valid during the call. The zero offset and
    // length mean the whole file.
    const QByteArray path = QFile::encodeName(filePath);
    return create(false, path.constData(), 0, 0, 0);
}

void Player::takeMplayerRoute()
{
    // Frees the library and its output device before mplayer takes over; skipped when mplayer was
    // already the last engine.
    if (lastEngine == QLatin1String("null") || lastEngine == kLibraryEngine)
        killptPlayer(true);
    // update_Time follows a second later, not within this call.
    playDelayTimer->start(1000);
    songInfo.engine = kMplayerEngine;
    lastEngine = kMplayerEngine;
}

} // namespace mirrun
