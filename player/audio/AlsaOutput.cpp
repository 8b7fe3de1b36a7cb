/*
 * Plays the mixer's output on an ALSA device from a thread that lives from start() to stop(). The
 * thread mixes a block of floats, converts it to 16-bit samples and writes it out, until stop_ is
 * set or the device fails for good. stop() joins the thread before it closes pcm_, so the handle
 * is never closed while in use.
 */
#include "AlsaOutput.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace peltro {

namespace {
constexpr std::size_t kPeriodFrames = 1024;
constexpr unsigned kLatencyMicroseconds = 100'000;
} // namespace

AlsaOutput::AlsaOutput(const Mixer& mixer, std::string device, std::uint32_t rate)
    : mixer_(mixer), device_(std::move(device)), rate_(rate)
{}

AlsaOutput::~AlsaOutput()
{
    stop();
}

bool AlsaOutput::start()
{
    if (snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        pcm_ = nullptr;
        return false;
    }
    if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 2, rate_, 1, kLatencyMicroseconds) <
        0) {
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
        return false;
    }
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void AlsaOutput::stop()
{
    stop_ = true;
    // Makes a second stop(), or one after a failed start(), harmless.
    if (thread_.joinable())
        thread_.join();
    if (pcm_) {
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
}

void AlsaOutput::run()
{
    std::vector<float> mixed(kPeriodFrames * 2);
    std::vector<std::int16_t> samples(kPeriodFrames * 2);
    while (!stop_) {
        mixer_.mix(mixed.data(), kPeriodFrames, false);
        std::transform(mixed.begin(), mixed.end(), samples.begin(), [](float v) {
            // Clamping prevents overflow: 1.5 gives 32767 and -1.0 gives -32767.
            return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        });
        std::size_t done = 0;
        while (done < kPeriodFrames && !stop_) {
            // A write may take fewer frames than offered: after 600, the next starts at sample
            // 1200 with 424 frames left.
            const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples.data() + done * 2, kPeriodFrames - done);
            if (n < 0) {
                if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0)
                    return; // the device is gone: the streams stay where they are
                continue;
            }
            done += static_cast<std::size_t>(n);
        }
    }
}

} // namespace peltro
