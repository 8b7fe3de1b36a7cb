// The playback library the daemon plays its files with: streams created from files, played through one
// output device (the sound card through ALSA, or a null output that keeps time with a clock), each stream
// decoded by FFmpeg on a thread of its own.
//
// Conventions every call follows:
// - Every call returns at once; decoding and output run on the library's own threads.
// - A stream handle is never reused, not even after BASS_Free: a stale handle is always refused.
// - A failed call returns 0, false or -1 and leaves its reason for BASS_ErrorGetCode (per thread).
// - Positions and lengths are in bytes of the stream's 16-bit PCM at its own rate:
//   bytes = frames x channels x 2. A DSD stream is PCM at the frequency given when it was created.
// - Stream-creation calls take a file (memory = false) named by a local 8-bit path, offset 0 and
//   length 0 (the whole file); each takes only its own family of formats (see the table in AudioDecoder.cpp).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using PeltroHandle = std::uint32_t;

namespace peltro {

class Clock;

// Modes of positions and lengths.
inline constexpr std::uint32_t kPositionBytes = 0;

// Channel attributes.
inline constexpr std::uint32_t kAttribVolume = 2;        // gain factor, 1.0 = unchanged
inline constexpr std::uint32_t kAttribDsdRate = 0x14001; // a DSD stream's own rate in Hz (read only)

// Tags. The DSD comment tag points at a record whose text starts 14 bytes in (see DsdCommentRecord).
inline constexpr std::uint32_t kTagDsdArtist = 0x13000;  // NUL-terminated UTF-8 text
inline constexpr std::uint32_t kTagDsdComment = 0x13100; // + n for the comment n (0 = first)

// Channel types reported by BASS_ChannelGetInfo.
inline constexpr std::uint32_t kTypeWave = 0x10100;
inline constexpr std::uint32_t kTypeMpeg = 0x10200;
inline constexpr std::uint32_t kTypeVorbis = 0x10300;
inline constexpr std::uint32_t kTypeFlac = 0x10400;
inline constexpr std::uint32_t kTypeApe = 0x10500;
inline constexpr std::uint32_t kTypeAac = 0x10600;
inline constexpr std::uint32_t kTypeMp4 = 0x10700;
inline constexpr std::uint32_t kTypeAc3 = 0x10800;
inline constexpr std::uint32_t kTypeDsd = 0x11700;

// Results of BASS_ChannelIsActive.
inline constexpr std::uint32_t kActiveStopped = 0; // not started yet, or played to its end
inline constexpr std::uint32_t kActivePlaying = 1;
inline constexpr std::uint32_t kActivePaused = 3;

// The version word: bits 16..31 hold the interface version 2.4.
inline constexpr std::uint32_t kVersion = 0x02040100;

// Error codes of BASS_ErrorGetCode.
enum Error : int {
    kOk = 0,
    kErrNotInitialised = 1,
    kErrAlreadyInitialised = 2,
    kErrHandle = 3,      // unknown or stale handle
    kErrFileOpen = 4,    // the file cannot be opened or read
    kErrFileFormat = 5,  // not a format this creation call takes
    kErrCodec = 6,       // no decoder for the file's audio
    kErrDevice = 7,      // the output device cannot be opened
    kErrParameter = 8,
    kErrPosition = 9,    // position outside the stream
    kErrNotPlaying = 10,
    kErrNotAvailable = 11, // attribute or tag the stream does not have, or length unknown
    kErrMemory = 12,
};

// The record of a DSD comment tag: the header of the comment as the file holds it, then the text.
struct DsdCommentRecord {
    std::uint16_t year;
    std::uint8_t month, day, hour, minutes;
    std::uint16_t type;
    std::uint16_t reference;
    std::uint32_t count; // bytes of text
    char text[1];        // NUL-terminated UTF-8, starts 14 bytes into the record
} __attribute__((packed));
static_assert(sizeof(DsdCommentRecord) == 15);

// What a test may see of the sound the null output plays: interleaved stereo float frames.
using OutputTap = std::function<void(const float* frames, std::size_t count)>;

// Where BASS_Init sends the sound. Takes effect at the next BASS_Init.
struct OutputChoice {
    enum class Kind { Alsa, Null };
    Kind kind = Kind::Alsa;
    std::string alsaDevice = "default";
    std::shared_ptr<Clock> clock; // paces the null output; a steady clock when empty
    OutputTap tap;                // null output only
};
void chooseOutput(OutputChoice choice);

namespace testing {
// Makes BASS_GetVersion report another version word (nullopt: the real one), so the caller's
// version check can be seen failing.
void setReportedVersion(std::optional<std::uint32_t> version);
// Called with the name of every library call as it is made; empty to stop.
void setCallObserver(std::function<void(std::string_view call)> observer);
} // namespace testing

} // namespace peltro

// What BASS_ChannelGetInfo tells of a stream.
struct PeltroChannelInfo {
    std::uint32_t rate;     // the stream's rate in Hz (a DSD stream: its PCM rate)
    std::uint32_t channels;
    std::uint32_t type;     // channel type, one of peltro::kType...
    std::uint32_t bits;     // bits per sample of the source (1 for DSD), 0 when not known
};

std::uint32_t BASS_GetVersion();
// device -1 (or 1) is the output chosen with peltro::chooseOutput; freq is its rate.
bool BASS_Init(int device, std::uint32_t freq, std::uint32_t flags, void* window, const void* classId);
// Stops the output and frees every stream.
bool BASS_Free();
int BASS_ErrorGetCode();

// WAV and AIFF PCM, MPEG layer 1 to 3, Ogg Vorbis.
PeltroHandle BASS_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                   std::uint32_t flags);
PeltroHandle BASS_AAC_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                       std::uint32_t flags); // raw AAC (ADTS)
PeltroHandle BASS_MP4_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                       std::uint32_t flags); // AAC in MP4/M4A
PeltroHandle BASS_AC3_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                       std::uint32_t flags);
PeltroHandle BASS_APE_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                       std::uint32_t flags);
PeltroHandle BASS_FLAC_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                        std::uint32_t flags);
// DSF or DFF, turned into PCM at freq Hz.
PeltroHandle BASS_DSD_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                       std::uint32_t flags, std::uint32_t freq);

bool BASS_StreamFree(PeltroHandle handle);
// Frees a stream as BASS_StreamFree does (callers release their current stream with it).
bool BASS_SampleFree(PeltroHandle handle);

// Starts or resumes; restart = true plays from the beginning.
bool BASS_ChannelPlay(PeltroHandle handle, bool restart);
bool BASS_ChannelPause(PeltroHandle handle);
std::uint32_t BASS_ChannelIsActive(PeltroHandle handle);

bool BASS_ChannelSetAttribute(PeltroHandle handle, std::uint32_t attribute, float value);
bool BASS_ChannelGetAttribute(PeltroHandle handle, std::uint32_t attribute, float* value);

// -1 (all bits set) on failure.
std::uint64_t BASS_ChannelGetLength(PeltroHandle handle, std::uint32_t mode);
std::uint64_t BASS_ChannelGetPosition(PeltroHandle handle, std::uint32_t mode);
bool BASS_ChannelSetPosition(PeltroHandle handle, std::uint64_t position, std::uint32_t mode);
// -1 on failure. Negative seconds give byte 0.
double BASS_ChannelBytes2Seconds(PeltroHandle handle, std::uint64_t position);
std::uint64_t BASS_ChannelSeconds2Bytes(PeltroHandle handle, double seconds);

bool BASS_ChannelGetInfo(PeltroHandle handle, PeltroChannelInfo* info);
// The tag's data, valid while the stream lives; nullptr when the stream has no such tag.
const char* BASS_ChannelGetTags(PeltroHandle handle, std::uint32_t tag);
