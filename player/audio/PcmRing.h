// A fixed ring of interleaved stereo float frames between a stream's decoding thread and the output.
// Not locked itself: the stream that owns it guards it.
#pragma once

#include <cstddef>
#include <vector>

namespace peltro {

class PcmRing {
public:
    explicit PcmRing(std::size_t capacityFrames) : samples_(capacityFrames * 2) {}

    std::size_t capacity() const { return samples_.size() / 2; }
    std::size_t size() const { return size_; }
    std::size_t space() const { return capacity() - size_; }
    void clear() { head_ = size_ = 0; }

  // Copies up to count frames in; returns how many fitted.
    std::size_t write(const float* frames, std::size_t count);
  // Adds up to count frames, times gain, onto out and removes them; returns how many there were.
    std::size_t mixInto(float* out, std::size_t count, float gain);

private:
    std::vector<float> samples_;
    std::size_t head_ = 0; // first frame to read
    std::size_t size_ = 0; // frames held
};

} // namespace peltro
