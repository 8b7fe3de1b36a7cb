// One stream: a file being decoded on a thread of its own into a ring that the output plays from,
// with its play state, position, volume and tags. Positions count frames at the stream's own rate.
#pragma once

#include "AudioDecoder.h"
#include "PcmRing.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace peltro {

class AudioStream {
public:
  // Starts decoding at once; the stream plays only after play().
    AudioStream(std::unique_ptr<AudioDecoder> decoder, std::uint32_t outputRate);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    const StreamFacts& facts() const { return facts_; }

  // Starts or resumes; restart, or a stream that has played to its end, starts from the beginning.
    void play(bool restart);
  // False when the stream is not playing.
    bool pause();
  // kActiveStopped, kActivePlaying or kActivePaused.
    std::uint32_t activity() const;

  // Known once the file says it or once it has been decoded to its end.
    std::optional<std::uint64_t> lengthFrames() const;
    std::uint64_t positionFrame() const;
  // False when the frame lies beyond the length.
    bool setPositionFrame(std::uint64_t frame);

    void setVolume(float gain);
    float volume() const;

    const std::string& artist() const { return facts_.artist; }
  // The comment record n (see DsdCommentRecord), or nullptr.
    const char* commentRecord(std::size_t n) const;

  // For the output: adds up to count frames of this stream, times its volume, onto out. With wait, waits
  // for the decoder until it has them all, unless the stream ends, pauses, moves or closes meanwhile.
  // Returns false when the stream is not playing.
    bool mixInto(float* out, std::size_t count, bool wait);

  // Stops decoding and wakes an output waiting on the stream; the stream plays no more.
    void close();

private:
    void run();
    void moveLocked(std::uint64_t frame);

    enum class State { Stopped, Playing, Paused };

    const std::unique_ptr<AudioDecoder> decoder_;
    const StreamFacts facts_;
    const std::uint32_t outputRate_;
    std::vector<std::vector<char>> commentRecords_;

    mutable std::mutex mutex_;
    std::condition_variable cv_; // any change either side waits for
    PcmRing ring_;
    State state_ = State::Stopped;
    bool ended_ = false;       // played to its end
    bool closing_ = false;
    bool eof_ = false;         // the decoder has given everything since the last move
    bool movePending_ = false; // the decoder must go to moveTarget_
    std::uint64_t moveTarget_ = 0;
    std::uint64_t generation_ = 0; // counts moves, so that the decoder drops what it made before one
    std::uint64_t base_ = 0;       // frame at the start of the ring's content since the last move
    std::uint64_t consumed_ = 0;   // output frames played since the last move
    std::uint64_t endFrame_ = 0;   // valid with eof_
    std::optional<std::uint64_t> length_;
    float volume_ = 1.0f;
    std::thread thread_; // last: starts after everything it uses
};

} // namespace peltro
