/*
 * Adapts a Player to the MediaEngine interface: the constructor creates it and passes its four
 * signals on, and the stream methods go straight to the playback library. Each of those reads the
 * Player's streamHandle afresh, so it acts on the stream opened last.
 */
#include "PlayerEngine.h"

#include <cstddef>

namespace mirrun {

PlayerEngine::PlayerEngine(const Settings& settings, std::shared_ptr<peltro::Clock> clock) : player_(new Player)
{
    player_->mplayerPath = settings.mplayer;
    if (settings.audioOutput == Settings::AudioOutput::Null)
        player_->setNullAudioOutput(true, std::move(clock));
    connect(player_, &Player::sendSonginformation, this, &MediaEngine::trackInformation);
    connect(player_, &Player::sendSongPos, this, &MediaEngine::songPosition);
    connect(player_, &Player::sendUnplayable, this, &MediaEngine::trackUnplayable);
    connect(player_, &Player::sendPlaybackEnded, this, &MediaEngine::trackPlaybackEnded);
}

PlayerEngine::~PlayerEngine()
{
    // The Player was created without a parent, so it is deleted here.
    delete player_;
}

void PlayerEngine::streamFree()
{
    BASS_StreamFree(player_->streamHandle);
}

void PlayerEngine::sampleFree()
{
    BASS_SampleFree(player_->streamHandle);
}

double PlayerEngine::streamLengthSeconds() const
{
    const PeltroHandle handle = player_->streamHandle;
    // The library counts positions in bytes, and how many make a second depends on the stream, so
    // the library converts.
    return BASS_ChannelBytes2Seconds(handle, BASS_ChannelGetLength(handle, peltro::kPositionBytes));
}

double PlayerEngine::streamPositionSeconds() const
{
    const PeltroHandle handle = player_->streamHandle;
    return BASS_ChannelBytes2Seconds(handle, BASS_ChannelGetPosition(handle, peltro::kPositionBytes));
}

bool PlayerEngine::streamActive() const
{
    return BASS_ChannelIsActive(player_->streamHandle) != peltro::kActiveStopped;
}

void PlayerEngine::setStreamSeconds(double seconds)
{
    const PeltroHandle handle = player_->streamHandle;
    BASS_ChannelSetPosition(handle, BASS_ChannelSeconds2Bytes(handle, seconds), peltro::kPositionBytes);
}

std::optional<MediaEngine::DsdFacts> PlayerEngine::dsdFacts() const
{
    const PeltroHandle handle = player_->streamHandle;
    PeltroChannelInfo info{};
    if (!BASS_ChannelGetInfo(handle, &info) || info.type != peltro::kTypeDsd)
        return std::nullopt;
    DsdFacts facts;
    // A rate of 0 makes dsdRateText return nullopt, and getFiletypeLabel then keeps the rate text
    // it was given.
    if (!BASS_ChannelGetAttribute(handle, peltro::kAttribDsdRate, &facts.rate))
        facts.rate = 0;
    if (const char* artist = BASS_ChannelGetTags(handle, peltro::kTagDsdArtist))
        facts.artist = QByteArray(artist);
    // This tag is a record, not plain text, so the pointer is moved to its text member before
    // copying up to the NUL.
    if (const char* record = BASS_ChannelGetTags(handle, peltro::kTagDsdComment))
        facts.comment = QByteArray(record + offsetof(peltro::DsdCommentRecord, text));
    return facts;
}

} // namespace mirrun
