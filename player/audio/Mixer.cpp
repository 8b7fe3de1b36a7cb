/*
 * Sums a table's playing streams into one buffer.
 */
#include "AudioOutput.h"

#include <algorithm>

namespace peltro {

bool Mixer::mix(float* out, std::size_t count, bool wait) const
{
    std::fill(out, out + count * 2, 0.0f);
    bool any = false;
    // mixInto stands before || so that no stream is skipped.
    for (const auto& stream : table_.all())
        any = stream->mixInto(out, count, wait) || any;
    return any;
}

} // namespace peltro
