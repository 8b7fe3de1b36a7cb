/*
 * Keeps the streams in a map by handle, with mutex_ held for the whole of each method. Results are
 * shared pointers, so callers use or close a stream after the lock is released, and it lives as
 * long as somebody holds it.
 */
#include "StreamTable.h"

namespace peltro {

std::uint32_t StreamTable::add(std::shared_ptr<AudioStream> stream)
{
    std::scoped_lock lock{mutex_};
    if (next_ == 0)
        return 0; // all handles used up: refuse rather than give one twice
    // After handle 4294967295 next_ wraps to 0 and stays there.
    const std::uint32_t handle = next_++;
    streams_.emplace(handle, std::move(stream));
    return handle;
}

std::shared_ptr<AudioStream> StreamTable::find(std::uint32_t handle) const
{
    std::scoped_lock lock{mutex_};
    const auto it = streams_.find(handle);
    return it == streams_.end() ? nullptr : it->second;
}

std::shared_ptr<AudioStream> StreamTable::remove(std::uint32_t handle)
{
    std::scoped_lock lock{mutex_};
    const auto it = streams_.find(handle);
    if (it == streams_.end())
        return nullptr;
    auto stream = std::move(it->second);
    streams_.erase(it);
    return stream;
}

std::vector<std::shared_ptr<AudioStream>> StreamTable::removeAll()
{
    std::scoped_lock lock{mutex_};
    std::vector<std::shared_ptr<AudioStream>> streams;
    for (auto& [handle, stream] : streams_)
        streams.push_back(std::move(stream));
    // next_ is not reset, which keeps the removed handles unknown.
    streams_.clear();
    return streams;
}

// A snapshot in handle order; later changes to the table do not alter it.
std::vector<std::shared_ptr<AudioStream>> StreamTable::all() const
{
    std::scoped_lock lock{mutex_};
    std::vector<std::shared_ptr<AudioStream>> streams;
    streams.reserve(streams_.size());
    for (const auto& [handle, stream] : streams_)
        streams.push_back(stream);
    return streams;
}

} // namespace peltro
