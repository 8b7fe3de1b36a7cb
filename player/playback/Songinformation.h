// What the playback engine has learnt about the current track, sent whole to the media library.
#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>

namespace mirrun {

struct Songinformation {
    QString bitRate;
    QString decoder;    // decoder label, e.g. "ffmp3float", "pcm", "ffdsd"
    QString sampleRate; // e.g. "44100 Hz"
    QString extra;
    QString album;
    QString artist;
    QString engine = QStringLiteral("NULL"); // "NULL", "PTplayer" (the library) or "Mplayer"
    QString suffix;
    std::int32_t length = 0; // whole seconds
};

} // namespace mirrun

Q_DECLARE_METATYPE(mirrun::Songinformation)
