// What the media library needs of the playback engine: the Player's operations it calls, the members it
// reads and writes, and the queries it makes on the engine's current library stream. PlayerEngine puts
// the real Player behind it; the media library's tests put a scripted engine in its place, so the play
// modes, the tick and the track information run without sound and in virtual time.
//
// The engine reports the current track with trackInformation, the mplayer position answers with
// songPosition, a file it cannot play with trackUnplayable and an mplayer child that ended by itself after it
// had played some of the file with trackPlaybackEnded (the Player's sendSonginformation, sendSongPos,
// sendUnplayable and sendPlaybackEnded).
#pragma once

#include "Songinformation.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace mirrun {

class Player;

class MediaEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The Player's operations.
    virtual void SetFilePath(const QString& path, const QString& suffix) = 0;
    virtual void Play() = 0; // play/pause toggle
    virtual void killptPlayer(bool all) = 0;
    virtual void PlayeringProgress(float seconds) = 0; // the library stream: positive moves back
    virtual void Playing_pos() = 0;
    virtual void Playing_percent_pos() = 0;
    virtual void Playing_Setpos(int seconds) = 0;
    virtual void Playing_Fastback() = 0;
    virtual void Playing_Fastforward() = 0;
    // Ends our own mplayer child by its process handle and has it reaped; true when one was running.
    virtual bool stopMplayerChild() = 0;

    // The Player's play/pause flag.
    virtual bool isPlaying() const = 0;
    virtual void setPlaying(bool playing) = 0;

    // The current library stream (the Player's streamHandle); every query below is on it.
    virtual bool hasStream() const = 0;
    virtual void streamFree() = 0; // BASS_StreamFree
    virtual void sampleFree() = 0; // BASS_SampleFree; a stale or empty handle is harmless
    // Length and position in seconds, negative when the stream cannot tell.
    virtual double streamLengthSeconds() const = 0;
    virtual double streamPositionSeconds() const = 0;
    virtual bool streamActive() const = 0; // false once it has stopped (played to its end)
    virtual void setStreamSeconds(double seconds) = 0;

    // What a DSD stream tells about itself; nullopt when the stream is not a DSD stream.
    struct DsdFacts {
        float rate = 0;                    // the DSD sample rate in Hz
        std::optional<QByteArray> artist;  // the artist tag, when the file has one
        std::optional<QByteArray> comment; // the first comment's text, when the file has one
    };
    virtual std::optional<DsdFacts> dsdFacts() const = 0;

    // The real Player behind the engine, for the application object; none in tests.
    virtual Player* player() { return nullptr; }

signals:
    void trackInformation(mirrun::Songinformation info);
    void songPosition(int position);
    // The file handed over last cannot be played (the Player's sendUnplayable); once per file.
    void trackUnplayable();
    // The mplayer child playing the file handed over last ended by itself after it had played some of it;
    // once per file.
    void trackPlaybackEnded();
};

} // namespace mirrun
