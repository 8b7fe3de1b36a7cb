// The daemon's Player behind the media library's engine seam: its operations and members, and the
// playback library's queries on its current stream.
#pragma once

#include "MediaEngine.h"
#include "Player.h"
#include "Settings.h"

namespace mirrun {

class PlayerEngine final : public MediaEngine {
    Q_OBJECT
public:
    // Creates the Player on the settings' mplayer and sound output (the null output keeps time with
    // `clock`, real time when none).
    explicit PlayerEngine(const Settings& settings, std::shared_ptr<peltro::Clock> clock = nullptr);
    ~PlayerEngine() override;

    void SetFilePath(const QString& path, const QString& suffix) override { player_->SetFilePath(path, suffix); }
    void Play() override { player_->Play(); }
    void killptPlayer(bool all) override { player_->killptPlayer(all); }
    void PlayeringProgress(float seconds) override { player_->PlayeringProgress(seconds); }
    void Playing_pos() override { player_->Playing_pos(); }
    void Playing_percent_pos() override { player_->Playing_percent_pos(); }
    void Playing_Setpos(int seconds) override { player_->Playing_Setpos(seconds); }
    void Playing_Fastback() override { player_->Playing_Fastback(); }
    void Playing_Fastforward() override { player_->Playing_Fastforward(); }
    bool stopMplayerChild() override { return player_->stopMplayerChild(); }

    bool isPlaying() const override { return player_->isPlaying; }
    void setPlaying(bool playing) override { player_->isPlaying = playing; }

    bool hasStream() const override { return player_->streamHandle != 0; }
    void streamFree() override;
    void sampleFree() override;
    double streamLengthSeconds() const override;
    double streamPositionSeconds() const override;
    bool streamActive() const override;
    void setStreamSeconds(double seconds) override;
    std::optional<DsdFacts> dsdFacts() const override;

    Player* player() override { return player_; }

private:
    Player* player_;
};

} // namespace mirrun
