/*
 * Stands in for the playback engine and drives a MusicBox without sound, real USB devices or real
 * waiting. FakeEngine turns most calls into lines of text and answers queries from fields the test
 * sets. MediaFixture fills in the settings, hands the engine to the box and collects the box's
 * signals in lists. A test typically adds entries with report() or scan(), lets virtual time pass
 * with startTrack(), then compares the lists and the recorded calls.
 */
#include "MediaTestKit.h"

#include "EventPump.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace mirrun::test {

// --- FakeEngine --------------------------------------------------------------------------------------

void FakeEngine::SetFilePath(const QString& path, const QString& suffix)
{
    calls << QStringLiteral("SetFilePath %1 %2").arg(path, suffix);
}

void FakeEngine::Play()
{
    calls << QStringLiteral("Play");
    // A toggle, so a second call stops playback again. Tests that need a fixed state use
    // setPlaying(), which leaves no entry in the list.
    playing = !playing;
}

void FakeEngine::killptPlayer(bool all)
{
    calls << QStringLiteral("killptPlayer %1").arg(all);
}
void FakeEngine::PlayeringProgress(float seconds)
{
    calls << QStringLiteral("PlayeringProgress %1").arg(seconds);
}
void FakeEngine::Playing_pos()
{
    calls << QStringLiteral("Playing_pos");
}

void FakeEngine::Playing_percent_pos()
{
    calls << QStringLiteral("Playing_percent_pos");
    // Runs inside the call, after it is recorded, so a test can deliver a position before the
    // caller gets control back.
    if (onPercentQuery)
        onPercentQuery();
}

void FakeEngine::Playing_Setpos(int seconds)
{
    calls << QStringLiteral("Playing_Setpos %1").arg(seconds);
}
void FakeEngine::Playing_Fastback()
{
    calls << QStringLiteral("Playing_Fastback");
}
void FakeEngine::Playing_Fastforward()
{
    calls << QStringLiteral("Playing_Fastforward");
}

bool FakeEngine::stopMplayerChild()
{
    calls << QStringLiteral("stopMplayerChild");
    // Reports whether a child was running and clears the flag, so a second call returns false.
    const bool was = mplayerRunning;
    mplayerRunning = false;
    return was;
}

void FakeEngine::streamFree()
{
    calls << QStringLiteral("streamFree");
}
void FakeEngine::sampleFree()
{
    calls << QStringLiteral("sampleFree");
}
void FakeEngine::setStreamSeconds(double seconds)
{
    // Only recorded: streamPositionSeconds() keeps answering from the test's own function.
    calls << QStringLiteral("setStreamSeconds %1").arg(seconds);
}

QStringList FakeEngine::callsOf(const QString& name) const
{
    QStringList found;
    for (const QString& call : calls) {
        // The space after the name matters. Without it, "Play" would also find "PlayeringProgress
        // 0.5" and "Playing_pos".
        if (call == name || call.startsWith(name + QLatin1Char(' ')))
            found << call;
    }
    return found;
}

// --- MediaFixture ------------------------------------------------------------------------------------

MediaFixture::MediaFixture(const EngineMaker& makeEngine)
{
    testsupport::ensureCoreApplication();
    // The record types have to be known to Qt before any of them travels through a queued signal.
    registerLinkRecords();
    registerMediaRecords();
    // The settings are completed before the engine is made, because a maker receives them as its
    // argument.
    settings.mediaRoot = usb.mediaRoot();
    settings.watchDir = usb.watchDir();
    settings.programDir = usb.programDir();
    settings.tcpPort = 0;
    settings.audioOutput = Settings::AudioOutput::Null;
    std::unique_ptr<MediaEngine> used;
    if (makeEngine) {
        used = makeEngine(settings);
    } else {
        auto fake = std::make_unique<FakeEngine>();
        // Taken before ownership moves to the box. With a maker's engine this pointer stays null.
        engine = fake.get();
        used = std::move(fake);
    }
    box = std::make_unique<MusicBox>(settings, std::move(used),
                                     MusicBoxSeams{timers.factory(), QHostAddress(QHostAddress::LocalHost)});
    MusicBox* b = box.get();
    QObject::connect(b, &MusicBox::UpdatePlayerInfor, b, [this](MediaObjectInfo t) { chosen << t; });
    QObject::connect(b, &MusicBox::DspsavesendFeildata, b, [this](PlayFileinfo r) { recordsSaved << r; });
    QObject::connect(b, &MusicBox::DspsavesendTimerdata, b, [this](PlayFileinfo r) { minutesSaved << r.minute; });
    QObject::connect(b, &MusicBox::Uploadheartbeat, b, [this](Heartbeat h) { heartbeats << h; });
    QObject::connect(b, &MusicBox::UploadFeilInfo, b, [this](CurfileInfo c) { displayRecords << c; });
    QObject::connect(b, &MusicBox::UpateSerialDeviceinfor, b, [this](QList<Deviceinformation> d) { deviceLists << d; });
}

MediaFixture::~MediaFixture()
{
    // The box goes first. The lists its signals append to are declared after it and would
    // otherwise be destroyed while it still exists.
    box.reset();
}

void MediaFixture::report(const QString& relativePath, const QString& device)
{
    const QString path = usb.mediaRoot() + QLatin1Char('/') + relativePath;
    // For "music/a.mp3" the name is "a.mp3" and the suffix "mp3". A name without a dot is passed
    // whole as its own suffix.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString suffix = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    // A direct call by name, so the entry has been handled by the time report() returns.
    QMetaObject::invokeMethod(box.get(), "RecmediaInfo", Qt::DirectConnection, Q_ARG(QString, name),
                              Q_ARG(QString, path), Q_ARG(QString, suffix), Q_ARG(QString, device));
}

void MediaFixture::scan()
{
    timers.advance(800);
    // The enumeration thread reports through queued signals: wait for the pass, then deliver them.
    testsupport::pumpUntil([this] { return box->enumerationIdle(); });
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

void MediaFixture::startTrack(const Songinformation* info)
{
    timers.advance(1500);
    // Falls between the two steps of the start. Passing a record needs the FakeEngine, as engine
    // is null otherwise.
    if (info)
        engine->report(*info);
    timers.advance(1500);
}

Songinformation trackInfo(const QString& engine, const QString& decoder, const QString& rate, int length,
                          const QString& suffix)
{
    Songinformation info;
    info.engine = engine;
    info.decoder = decoder;
    info.sampleRate = rate;
    info.length = length;
    info.suffix = suffix;
    return info;
}

} // namespace mirrun::test
