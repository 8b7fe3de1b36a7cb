// The engine's track information: the pending resume seek, the format and rate labels, the front panel's
// display record and the remote client's track fields; and the remote client's search of the play list.
#include "MusicBox.h"

#include "FileNames.h"
#include "QHttpServer.h"
#include "TrackLabels.h"

#include <algorithm>

namespace mirrun {

namespace {

constexpr qsizetype kShortNameUnits = 8; // names shorter than this are padded, longer ones cut
constexpr qsizetype kCutNameUnits = 5;

// Copies up to `limit` units of `text` into `units`; returns how many.
template <std::size_t N>
qsizetype copyUnits(const QString& text, std::array<quint16, N>& units, qsizetype limit)
{
    const qsizetype count = std::min<qsizetype>({text.size(), limit, qsizetype(N)});
    units.fill(0);
    for (qsizetype i = 0; i < count; ++i)
        units[std::size_t(i)] = text.at(i).unicode();
    return count;
}

} // namespace

void MusicBox::RevtSonginformation(Songinformation info)
{
    endTicks = 0;
    mplayerPosition = 0;
    trackInfo = info;

    if (resumeSeekPending) {
        resumeSeekPending = false;
        const int seconds = resumeMinute * 60;
        if (trackInfo.engine == QLatin1String("PTplayer")) {
            player->setStreamSeconds(double(seconds));
        } else {
            player->Playing_Setpos(seconds);
            player->Playing_pos();
        }
    }

    if (startAwaitsReport) {
        startAwaitsReport = false;
        // As the second step would have: the fresh stream is paused and played again, unless it was
        // paused meanwhile.
        if (trackInfo.engine == QLatin1String("PTplayer") && player->isPlaying()) {
            player->Play();
            player->Play();
        }
    }

    getFiletypeLabel(trackInfo.sampleRate, trackInfo.decoder);

    const QString unknown = displayLanguage == 0 ? QStringLiteral("未知") : QStringLiteral("Unknown");
    if (trackInfo.album.isEmpty())
        trackInfo.album = unknown;
    if (trackInfo.artist.isEmpty())
        trackInfo.artist = unknown;

    // A name longer than the record is cut; the panel shows its beginning.
    curfileInfo.nameLength =
        quint16(copyUnits(shownName(currentTrack.name), curfileInfo.name, CurfileInfo::kNameUnits));
    curfileInfo.albumLength = quint8(copyUnits(trackInfo.album, curfileInfo.album, CurfileInfo::kTagFilled));
    curfileInfo.artistLength = quint8(copyUnits(trackInfo.artist, curfileInfo.artist, CurfileInfo::kTagFilled));
    for (const Deviceinformation& device : std::as_const(deviceList)) {
        if (device.uuid != currentTrack.device)
            continue;
        QString shown = device.displayName;
        if (shown.size() < kShortNameUnits)
            shown = shown.leftJustified(CurfileInfo::kDeviceUnits, QLatin1Char(' '));
        else
            shown = shown.left(kCutNameUnits) + QStringLiteral("..");
        copyUnits(shown, curfileInfo.deviceName, CurfileInfo::kDeviceUnits);
    }

    server->Currentlyname = shownName(currentTrack.name);
    server->Currentlypath = shownName(currentTrack.path);
    server->Albumname = trackInfo.album;
    server->Artistname = trackInfo.artist;
    emit UploadFeilInfo(curfileInfo);

    heartbeat.track = quint32(currentIndex + 1);
    server->CurrentlyID = currentIndex + 1;
    emit Uploadheartbeat(heartbeat);
}

void MusicBox::getFiletypeLabel(const QString& sampleRate, const QString& decoder)
{
    QString rate = sampleRate;
    if (decoder == QLatin1String("ffdsd")) {
        if (const std::optional<MediaEngine::DsdFacts> dsd = player->dsdFacts()) {
            if (dsd->artist)
                trackInfo.artist = QString::fromUtf8(*dsd->artist);
            if (dsd->comment) {
                // "...:<blank><album>": the last piece after ":", without its first character.
                const QString comment = QString::fromUtf8(*dsd->comment);
                trackInfo.album = comment.section(QLatin1Char(':'), -1).mid(1);
            }
            if (const std::optional<QString> dsdRate = dsdRateText(dsd->rate))
                rate = *dsdRate;
        }
    }

    const FormatLabel format = formatLabel(decoder, trackInfo.suffix);
    if (format.code)
        curfileInfo.format = *format.code;
    if (format.hifi) {
        curfileInfo.hifi = *format.hifi ? 1 : 0;
        server->IsHiFi = *format.hifi;
    }
    const RateLabel rateText = rateLabel(rate);
    if (rateText.code)
        curfileInfo.rateClass = *rateText.code;
    server->Currentlydecoder = format.text + QLatin1Char('/') + rateText.text;
}

void MusicBox::GetHttpSearchFileName(QString text)
{
    if (playList.isEmpty())
        return;
    server->searchResults.clear();
    for (const MediaObjectInfo& entry : std::as_const(playList)) {
        if (shownName(entry.name).contains(text))
            server->searchResults.append(entry);
    }
    if (!server->searchResults.isEmpty())
        server->sendsearchresult();
}

} // namespace mirrun
