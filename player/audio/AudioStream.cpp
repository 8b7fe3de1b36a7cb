/*
 * Decodes a file on a worker thread into a ring that the output drains, with one mutex guarding
 * the shared state and one condition variable for every wait. The worker seeks and decodes with
 * the mutex released, so that play, pause and position calls need not wait for file reading. A
 * move just empties the ring, raises generation_ and leaves a target; the worker then seeks there
 * and drops any chunk decoded across the change.
 */
#include "AudioStream.h"

#include "Peltro.h"

#include <algorithm>
#include <cstring>

namespace peltro {

namespace {

std::vector<char> makeCommentRecord(const std::string& text)
{
    // The zero fill supplies the text's terminator, which count leaves out: "abc" gives count 3
    // and four bytes of text.
    std::vector<char> record(offsetof(DsdCommentRecord, text) + text.size() + 1, '\0');
    const auto count = static_cast<std::uint32_t>(text.size());
    std::memcpy(record.data() + offsetof(DsdCommentRecord, count), &count, sizeof count);
    std::memcpy(record.data() + offsetof(DsdCommentRecord, text), text.data(), text.size());
    return record;
}

} // namespace

// The ring is sized for half a second of output, 24000 at 48000 Hz, but no less than 4096.
AudioStream::AudioStream(std::unique_ptr<AudioDecoder> decoder, std::uint32_t outputRate)
    : decoder_(std::move(decoder)),
      facts_(decoder_->facts()),
      outputRate_(outputRate),
      ring_(std::max<std::size_t>(outputRate / 2, 4096)),
      length_(facts_.lengthFrames),
      thread_([this] { run(); })
{
    // The worker is already running here, but it does not touch commentRecords_, so no lock is
    // needed.
    for (const std::string& comment : facts_.comments)
        commentRecords_.push_back(makeCommentRecord(comment));
}

AudioStream::~AudioStream()
{
    close();
}

void AudioStream::close()
{
    {
        std::scoped_lock lock{mutex_};
        closing_ = true;
        state_ = State::Stopped;
    }
    // A worker inside decode() does not look at closing_ until the call returns, so reading must
    // be broken off before the join.
    decoder_->abandon();
    cv_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void AudioStream::run()
{
    std::vector<float> chunk; // decoded frames not yet in the ring
    std::size_t written = 0;  // frames of chunk already in the ring
    std::unique_lock lock{mutex_};
    while (!closing_) {
        // Moves come before decoding. One that arrives during the unlocked seek sets movePending_
        // again and is taken on the next round.
        if (movePending_) {
            movePending_ = false;
            const std::uint64_t target = moveTarget_;
            chunk.clear();
            written = 0;
            lock.unlock();
            decoder_->seek(target);
            lock.lock();
            continue;
        }
        // written counts frames and chunk holds two samples for each, so this also holds at the
        // start, when both are empty.
        if (written * 2 == chunk.size()) {
            if (eof_) {
                cv_.wait(lock, [this] { return closing_ || movePending_; });
                continue;
            }
            chunk.clear();
            written = 0;
            // Remembered before unlocking, to show afterwards whether a move made this chunk
            // stale.
            const std::uint64_t generation = generation_;
            lock.unlock();
            const bool more = decoder_->decode(chunk);
            const std::uint64_t next = decoder_->nextFrame();
            lock.lock();
            if (generation != generation_) {
                chunk.clear(); // the stream moved meanwhile
                continue;
            }
            if (!more) {
                eof_ = true;
                endFrame_ = next;
                length_ = next; // now exact
                cv_.notify_all();
            }
            continue;
        }
        cv_.wait(lock, [this] { return closing_ || movePending_ || ring_.space() > 0; });
        if (closing_ || movePending_)
            continue;
        // The ring may take only part of the chunk; the rest waits for the next round.
        written += ring_.write(chunk.data() + written * 2, chunk.size() / 2 - written);
        cv_.notify_all();
    }
}

// The caller holds mutex_ and notifies cv_ afterwards, as the worker may be asleep at the end of
// the file.
void AudioStream::moveLocked(std::uint64_t frame)
{
    ++generation_;
    ring_.clear();
    base_ = frame;
    consumed_ = 0;
    eof_ = false;
    ended_ = false;
    moveTarget_ = frame;
    movePending_ = true;
}

void AudioStream::play(bool restart)
{
    {
        std::scoped_lock lock{mutex_};
        if (closing_)
            return;
        if (restart || ended_)
            moveLocked(0);
        state_ = State::Playing;
    }
    cv_.notify_all();
}

bool AudioStream::pause()
{
    {
        std::scoped_lock lock{mutex_};
        if (state_ != State::Playing)
            return false;
        state_ = State::Paused;
    }
    cv_.notify_all();
    return true;
}

std::uint32_t AudioStream::activity() const
{
    std::scoped_lock lock{mutex_};
    switch (state_) {
    case State::Playing:
        return kActivePlaying;
    case State::Paused:
        return kActivePaused;
    case State::Stopped:
        break;
    }
    return kActiveStopped;
}

std::optional<std::uint64_t> AudioStream::lengthFrames() const
{
    std::scoped_lock lock{mutex_};
    return length_;
}

std::uint64_t AudioStream::positionFrame() const
{
    std::scoped_lock lock{mutex_};
    // Output frames are scaled to the stream's rate: 24000 played at 48000 Hz put a 44100 Hz file
    // 22050 frames past base_.
    const std::uint64_t position = base_ + consumed_ * facts_.rate / outputRate_;
    return eof_ ? std::min(position, endFrame_) : position;
}

bool AudioStream::setPositionFrame(std::uint64_t frame)
{
    {
        std::scoped_lock lock{mutex_};
        if (closing_ || (length_ && frame > *length_))
            return false;
        moveLocked(frame);
    }
    cv_.notify_all();
    return true;
}

void AudioStream::setVolume(float gain)
{
    std::scoped_lock lock{mutex_};
    volume_ = gain;
}

float AudioStream::volume() const
{
    std::scoped_lock lock{mutex_};
    return volume_;
}

const char* AudioStream::commentRecord(std::size_t n) const
{
    return n < commentRecords_.size() ? commentRecords_[n].data() : nullptr;
}

bool AudioStream::mixInto(float* out, std::size_t count, bool wait)
{
    std::unique_lock lock{mutex_};
    if (state_ != State::Playing)
        return false;
    const std::uint64_t generation = generation_;
    std::size_t done = 0;
    while (done < count) {
        const std::size_t n = ring_.mixInto(out + done * 2, count - done, volume_);
        done += n;
        consumed_ += n;
        if (n > 0)
            cv_.notify_all(); // room for the decoder
        if (done == count)
            break;
        // eof_ alone is not the end, as the ring may still hold sound to play.
        if (eof_ && ring_.size() == 0) {
            state_ = State::Stopped;
            ended_ = true;
            // The position then stays at the end until a move.
            base_ = endFrame_;
            consumed_ = 0;
            break;
        }
        if (!wait)
            break;
        cv_.wait(lock, [&] {
            return closing_ || state_ != State::Playing || generation_ != generation || ring_.size() > 0 || eof_;
        });
        // After a move the ring holds sound from elsewhere, so this request stays partly filled.
        if (closing_ || state_ != State::Playing || generation_ != generation)
            break;
    }
    return true;
}

} // namespace peltro
