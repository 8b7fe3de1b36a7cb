// The library's streams by handle. Handles count up from 1 for the life of the process and are never
// given twice, so a handle that was freed (or belonged to an earlier start of the library) stays unknown.
#pragma once

#include "AudioStream.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace peltro {

class StreamTable {
public:
    std::uint32_t add(std::shared_ptr<AudioStream> stream);
    std::shared_ptr<AudioStream> find(std::uint32_t handle) const;
  // Takes the stream out of the table; nullptr for an unknown handle.
    std::shared_ptr<AudioStream> remove(std::uint32_t handle);
    std::vector<std::shared_ptr<AudioStream>> removeAll();
    std::vector<std::shared_ptr<AudioStream>> all() const;

private:
    mutable std::mutex mutex_;
    std::map<std::uint32_t, std::shared_ptr<AudioStream>> streams_;
    std::uint32_t next_ = 1;
};

} // namespace peltro
