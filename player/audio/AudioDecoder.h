// One file decoded by FFmpeg into interleaved stereo float frames at the output's rate. Synchronous and
// single-threaded: the stream that owns it runs it on its decoding thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace peltro {

// The families of formats, one per stream-creation call.
enum class Family { File, Aac, Mp4, Ac3, Ape, Flac, Dsd };

// What the file is, learnt when it is opened.
struct StreamFacts {
    std::uint32_t rate = 0;     // the stream's own rate: positions count frames of it
    std::uint32_t channels = 0;
    std::uint32_t type = 0;     // channel type (peltro::kType...)
    std::uint32_t bits = 0;     // bits per sample of the source, 0 when not known
    std::uint32_t dsdRate = 0;  // a DSD file's own rate in Hz, else 0
    std::optional<std::uint64_t> lengthFrames; // at the stream's rate; empty when the file does not say
    std::string artist;
    std::vector<std::string> comments;
};

class AudioDecoder {
public:
  // Opens a file of the given family. dsdPcmRate is the PCM rate a DSD file plays at. On failure returns
  // nullptr and sets error to one of peltro::Error.
    static std::unique_ptr<AudioDecoder> open(const std::string& path, Family family, std::uint32_t outputRate,
                                              std::uint32_t dsdPcmRate, int& error);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    const StreamFacts& facts() const { return facts_; }

  // Appends the next decoded frames to out. Returns false, appending nothing, once the file has ended.
  // Damaged data is skipped; a file that cannot be read any further counts as ended.
    bool decode(std::vector<float>& out);
  // Goes to the frame (at the stream's rate); the next decode() starts exactly there where the file's
  // timestamps allow.
    void seek(std::uint64_t frame);
  // May be called from any thread: reading stops at once, decode() soon reports the end.
    void abandon();
  // The frame (at the stream's rate) just after the last one decode() gave.
    std::uint64_t nextFrame() const;

private:
    struct Av;
    explicit AudioDecoder(std::unique_ptr<Av> av);
    bool convert(std::vector<float>& out);
    bool drainResampler(std::vector<float>& out);

    std::unique_ptr<Av> av_;
    StreamFacts facts_;
};

} // namespace peltro
