/*
 * Pulls mixed sound at the pace of a clock and hands it to an optional tap, without any device.
 */
#include "NullOutput.h"

#include <algorithm>

namespace peltro {

namespace {
constexpr std::size_t kChunkFrames = 1024;
constexpr std::chrono::milliseconds kTickPeriod{10};
} // namespace

NullOutput::NullOutput(const Mixer& mixer, std::shared_ptr<Clock> clock, std::uint32_t rate, OutputTap tap)
    : mixer_(mixer), clock_(std::move(clock)), rate_(rate), tap_(std::move(tap)), buffer_(kChunkFrames * 2)
{}

NullOutput::~NullOutput()
{
    stop();
}

bool NullOutput::start()
{
    // Both are set before subscribing, since a tick may come from another thread at once.
    start_ = clock_->now();
    rendered_ = 0;
    ticks_ = clock_->every(kTickPeriod, [this](std::chrono::nanoseconds now) { render(now); });
    return true;
}

void NullOutput::stop()
{
    ticks_.reset();
}

void NullOutput::render(std::chrono::nanoseconds now)
{
    const auto elapsed = static_cast<unsigned __int128>(std::max<std::int64_t>((now - start_).count(), 0));
    // Counted from start_, not per tick, so rounding does not add up. At 48000 Hz, 100 ms makes
    // 4800 frames due: four chunks of 1024 and one of 704.
    const auto due = static_cast<std::uint64_t>(elapsed * rate_ / 1'000'000'000u);
    while (rendered_ < due) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(due - rendered_, kChunkFrames));
        mixer_.mix(buffer_.data(), count, true);
        if (tap_)
            tap_(buffer_.data(), count);
        rendered_ += count;
    }
}

} // namespace peltro
