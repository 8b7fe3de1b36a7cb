// An output without a device: it takes the mixed sound as fast as a clock says real sound would go,
// and drops it (or shows it to a test). On a virtual clock, advancing the clock plays exactly that time,
// waiting for the decoders, so what a stream has played is known to the frame.
#pragma once

#include "AudioClock.h"
#include "AudioOutput.h"
#include "Peltro.h"

#include <memory>
#include <mutex>
#include <vector>

namespace peltro {

class NullOutput final : public AudioOutput {
public:
    NullOutput(const Mixer& mixer, std::shared_ptr<Clock> clock, std::uint32_t rate, OutputTap tap);
    ~NullOutput() override;
    bool start() override;
    void stop() override;

private:
    void render(std::chrono::nanoseconds now);

    const Mixer& mixer_;
    const std::shared_ptr<Clock> clock_;
    const std::uint32_t rate_;
    const OutputTap tap_;
    std::chrono::nanoseconds start_{0};
    std::uint64_t rendered_ = 0; // frames taken since start
    std::vector<float> buffer_;
    std::unique_ptr<Clock::Subscription> ticks_;
};

} // namespace peltro
