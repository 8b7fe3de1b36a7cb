// The output device: a thread (or a clock) that takes the mixed sound of the playing streams.
#pragma once

#include "StreamTable.h"

#include <cstddef>

namespace peltro {

// Mixes the playing streams of a table.
class Mixer {
public:
    explicit Mixer(const StreamTable& table) : table_(table) {}
  // Fills out (count interleaved stereo frames) with the playing streams summed; false when none plays.
  // With wait, each stream waits for its decoder (see AudioStream::mixInto).
    bool mix(float* out, std::size_t count, bool wait) const;

private:
    const StreamTable& table_;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
  // False when the device cannot be opened.
    virtual bool start() = 0;
  // Ends the output; no more mixing after it returns.
    virtual void stop() = 0;
};

} // namespace peltro
