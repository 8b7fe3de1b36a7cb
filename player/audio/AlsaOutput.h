// The sound card through ALSA: 16-bit stereo at the library's rate, written by a thread of its own;
// the device's own blocking paces the mixing. A stream whose decoder falls behind is not waited for.
#pragma once

#include "AudioOutput.h"

#include <atomic>
#include <string>
#include <thread>

typedef struct _snd_pcm snd_pcm_t;

namespace peltro {

class AlsaOutput final : public AudioOutput {
public:
    AlsaOutput(const Mixer& mixer, std::string device, std::uint32_t rate);
    ~AlsaOutput() override;
    bool start() override;
    void stop() override;

private:
    void run();

    const Mixer& mixer_;
    const std::string device_;
    const std::uint32_t rate_;
    snd_pcm_t* pcm_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace peltro
