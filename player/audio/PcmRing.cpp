/*
 * Moves stereo frames through a circular buffer: size_ frames wait from head_ on, and write()
 * fills what follows them, so both calls split their copy where the buffer wraps.
 */
#include "PcmRing.h"

#include <algorithm>
#include <cstring>

namespace peltro {

std::size_t PcmRing::write(const float* frames, std::size_t count)
{
    const std::size_t cap = capacity();
    const std::size_t n = std::min(count, space());
    std::size_t tail = (head_ + size_) % cap;
    std::size_t done = 0;
    while (done < n) {
        // With capacity 8, head_ 5 and size_ 1, writing 4 frames puts 2 at frame 6 and 2 at frame
        // 0.
        const std::size_t part = std::min(n - done, cap - tail);
        std::memcpy(&samples_[tail * 2], frames + done * 2, part * 2 * sizeof(float));
        done += part;
        tail = (tail + part) % cap;
    }
    size_ += n;
    return n;
}

std::size_t PcmRing::mixInto(float* out, std::size_t count, float gain)
{
    const std::size_t cap = capacity();
    const std::size_t n = std::min(count, size_);
    std::size_t done = 0;
    while (done < n) {
        const std::size_t part = std::min(n - done, cap - head_);
        const float* in = &samples_[head_ * 2];
        float* dst = out + done * 2;
        for (std::size_t i = 0; i < part * 2; ++i)
            dst[i] += in[i] * gain;
        done += part;
        head_ = (head_ + part) % cap;
    }
    size_ -= n;
    // An empty ring restarts at frame 0, so the next write needs only one copy.
    if (size_ == 0)
        head_ = 0;
    return n;
}

} // namespace peltro
