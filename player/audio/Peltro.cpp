// The library's calls: argument checks, the handle table and the per-thread error code. The work is done
// by the streams (AudioStream), their decoders (AudioDecoder) and the output (NullOutput, AlsaOutput).
#include "Peltro.h"

#include "AlsaOutput.h"
#include "AudioClock.h"
#include "AudioOutput.h"
#include "NullOutput.h"
#include "StreamTable.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace peltro {

namespace {

// All bits set. BASS_ChannelSetPosition and BASS_ChannelBytes2Seconds refuse it as input, so a
// failed length or position that is passed straight on fails there too.
constexpr std::uint64_t kFailed = std::numeric_limits<std::uint64_t>::max();

// The state of the whole process. The mixer is built on streams, so streams must be declared
// before it. The output may refer to the mixer but is declared earlier and would be destroyed
// later; the destructor therefore lets shutDown() take the output away first.
struct Library {
    std::mutex mutex; // guards everything below but the table, which guards itself
    OutputChoice choice;
    bool started = false;
    // Set by BASS_Init together with started and under the same lock, so createStream() never
    // reads the value given here.
    std::uint32_t rate = 44100;
    std::unique_ptr<AudioOutput> output;
    std::optional<std::uint32_t> reportedVersion;
    std::function<void(std::string_view)> observer;
    StreamTable streams;
    Mixer mixer{streams};

    ~Library() { shutDown(); }

  // Stops the output and frees every stream. Called without the mutex held: the output's thread may be
  // waiting on a stream, and closing the streams first is what lets it stop.
    void shutDown()
    {
        // Filled under the lock and worked on after it is released. A second call finds no output
        // and no streams and does nothing, so the destructor can follow BASS_Free.
        std::unique_ptr<AudioOutput> stopping;
        std::vector<std::shared_ptr<AudioStream>> freed;
        {
            std::scoped_lock lock{mutex};
            started = false;
            stopping = std::move(output);
            freed = streams.removeAll();
        }
        for (const auto& stream : freed)
            stream->close();
        if (stopping)
            stopping->stop();
    }
};

// The instance is built on first use, by one thread even if several arrive together, and destroyed
// at process exit, which runs shutDown().
Library& library()
{
    static Library instance;
    return instance;
}

// Each thread has its own, so the reason for a failure must be read on the thread that made the
// call.
thread_local int lastError = kOk;

// Sets the code and hands back the result, so one return statement does both. Success goes through
// here too, with kOk, to clear an earlier error.
template <typename T>
T fail(int error, T result)
{
    lastError = error;
    return result;
}

// Copies the observer and calls it with the mutex released: an observer that itself made a library
// call would otherwise lock the mutex twice on one thread. A copy already taken may still run just
// after the observer is replaced.
void observe(std::string_view call)
{
    Library& lib = library();
    std::function<void(std::string_view)> observer;
    {
        std::scoped_lock lock{lib.mutex};
        observer = lib.observer;
    }
    if (observer)
        observer(call);
}

// The stream of a handle, or nullptr with the handle error set.
std::shared_ptr<AudioStream> streamOf(PeltroHandle handle)
{
    // The shared pointer keeps the stream object alive for the whole call, even if another thread
    // frees the handle meanwhile. A good handle also resets the code to kOk, so callers set it
    // again only when they fail.
    auto stream = library().streams.find(handle);
    lastError = stream ? kOk : kErrHandle;
    return stream;
}

// Bytes of one frame of 16-bit PCM: 4 for stereo, so one second at 44100 Hz is 176400 bytes. The
// channel count is widened first to keep the arithmetic in 64 bits.
std::uint64_t frameBytes(const AudioStream& stream)
{
    return std::uint64_t{stream.facts().channels} * 2;
}

// What a creation call names: the daemon plays whole files only (memory false, offset and length 0).
struct FileArguments {
    bool memory;
    const void* file;
    std::uint64_t offset;
    std::uint64_t length;
};

// Shared by all the creation calls. It checks for a started library before it looks at the
// arguments, so a call before BASS_Init reports kErrNotInitialised even if its arguments are wrong
// too. The file is opened without the mutex, so other calls need not wait for it.
PeltroHandle createStream(const char* call, Family family, FileArguments args, std::uint32_t dsdRate = 0)
{
    observe(call);
    Library& lib = library();
    std::uint32_t rate = 0;
    {
        std::scoped_lock lock{lib.mutex};
        if (!lib.started)
            return fail(kErrNotInitialised, PeltroHandle{0});
        rate = lib.rate;
    }
    // A DSD stream must name its PCM rate, from 1 to 384000 Hz, the same range BASS_Init takes for
    // the output. The other families leave dsdRate at 0.
    if (args.memory || !args.file || args.offset != 0 || args.length != 0 ||
        (family == Family::Dsd && (dsdRate == 0 || dsdRate > 384000)))
        return fail(kErrParameter, PeltroHandle{0});
    int error = kOk;
    auto decoder = AudioDecoder::open(static_cast<const char*>(args.file), family, rate, dsdRate, error);
    if (!decoder)
        return fail(error, PeltroHandle{0});
    auto stream = std::make_shared<AudioStream>(std::move(decoder), rate);
    std::scoped_lock lock{lib.mutex};
    // Asked again because the mutex was free while the file was opened. Checking and adding under
    // one lock means that a BASS_Free on another thread either finds this stream in removeAll() or
    // makes this test fail.
    if (!lib.started) {
        stream->close(); // freed meanwhile
        return fail(kErrNotInitialised, PeltroHandle{0});
    }
    // A handle of 0 means the table has none left to give, which is reported as kErrMemory.
    const PeltroHandle handle = lib.streams.add(stream);
    return handle ? fail(kOk, handle) : fail(kErrMemory, PeltroHandle{0});
}

// Taking the stream out of the table comes first, so if two threads free the same handle, one gets
// the stream and closes it and the other gets kErrHandle.
bool freeStream(PeltroHandle handle)
{
    auto stream = library().streams.remove(handle);
    if (!stream)
        return fail(kErrHandle, false);
    stream->close();
    return fail(kOk, true);
}

} // namespace

void chooseOutput(OutputChoice choice)
{
    Library& lib = library();
    std::scoped_lock lock{lib.mutex};
    lib.choice = std::move(choice);
}

namespace testing {

void setReportedVersion(std::optional<std::uint32_t> version)
{
    Library& lib = library();
    std::scoped_lock lock{lib.mutex};
    lib.reportedVersion = version;
}

void setCallObserver(std::function<void(std::string_view call)> observer)
{
    Library& lib = library();
    std::scoped_lock lock{lib.mutex};
    lib.observer = std::move(observer);
}

} // namespace testing

} // namespace peltro

using namespace peltro;

// Works before BASS_Init too, and leaves the thread's error code as it was.
std::uint32_t BASS_GetVersion()
{
    observe("BASS_GetVersion");
    Library& lib = library();
    std::scoped_lock lock{lib.mutex};
    return lib.reportedVersion.value_or(kVersion);
}

// flags, window and classId are ignored. The mutex is held from the first check to the end, so two
// threads cannot both start an output.
bool BASS_Init(int device, std::uint32_t freq, std::uint32_t flags, void* window, const void* classId)
{
    observe("BASS_Init");
    Library& lib = library();
    std::scoped_lock lock{lib.mutex};
    if (lib.started)
        return fail(kErrAlreadyInitialised, false);
    if (device != -1 && device != 1)
        return fail(kErrDevice, false);
    if (freq == 0 || freq > 384000)
        return fail(kErrParameter, false);
    std::unique_ptr<AudioOutput> output;
    if (lib.choice.kind == OutputChoice::Kind::Null) {
        // The clock and the tap are copied out of the choice, which stays as it is, so a BASS_Init
        // after BASS_Free uses them again.
        auto clock = lib.choice.clock ? lib.choice.clock : std::make_shared<SteadyClock>();
        output = std::make_unique<NullOutput>(lib.mixer, std::move(clock), freq, lib.choice.tap);
    } else {
        output = std::make_unique<AlsaOutput>(lib.mixer, lib.choice.alsaDevice, freq);
    }
    // The output is stored only once it has started. On failure the local pointer destroys it and
    // the library's state is unchanged, so BASS_Init can be tried again, for example after another
    // chooseOutput().
    if (!output->start())
        return fail(kErrDevice, false);
    lib.output = std::move(output);
    lib.rate = freq;
    lib.started = true;
    return fail(kOk, true);
}

bool BASS_Free()
{
    observe("BASS_Free");
    Library& lib = library();
    {
        // Locked in a block of its own: shutDown() takes the same mutex, which a thread must not
        // lock twice.
        std::scoped_lock lock{lib.mutex};
        if (!lib.started)
            return fail(kErrNotInitialised, false);
    }
    lib.shutDown();
    return fail(kOk, true);
}

int BASS_ErrorGetCode()
{
    // Reading does not clear the code, so asking twice gives the same answer.
    return lastError;
}

// Like the creation calls below, this only adds its name for the observer and its family for the
// decoder. The unnamed parameter is the flags, which are not used.
PeltroHandle BASS_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                   std::uint32_t)
{
    return createStream("BASS_StreamCreateFile", Family::File, {memory, file, offset, length});
}

PeltroHandle BASS_AAC_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                       std::uint32_t)
{
    return createStream("BASS_AAC_StreamCreateFile", Family::Aac, {memory, file, offset, length});
}

PeltroHandle BASS_MP4_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                       std::uint32_t)
{
    return createStream("BASS_MP4_StreamCreateFile", Family::Mp4, {memory, file, offset, length});
}

PeltroHandle BASS_AC3_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                       std::uint32_t)
{
    return createStream("BASS_AC3_StreamCreateFile", Family::Ac3, {memory, file, offset, length});
}

PeltroHandle BASS_APE_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                       std::uint32_t)
{
    return createStream("BASS_APE_StreamCreateFile", Family::Ape, {memory, file, offset, length});
}

PeltroHandle BASS_FLAC_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                        std::uint32_t)
{
    return createStream("BASS_FLAC_StreamCreateFile", Family::Flac, {memory, file, offset, length});
}

PeltroHandle BASS_DSD_StreamCreateFile(bool memory, const void* file, std::uint64_t offset, std::uint64_t length,
                                       std::uint32_t, std::uint32_t freq)
{
    // freq becomes the stream's PCM rate. There is no default: 0 is refused with kErrParameter.
    return createStream("BASS_DSD_StreamCreateFile", Family::Dsd, {memory, file, offset, length}, freq);
}

bool BASS_StreamFree(PeltroHandle handle)
{
    observe("BASS_StreamFree");
    return freeStream(handle);
}

bool BASS_SampleFree(PeltroHandle handle)
{
    observe("BASS_SampleFree");
    return freeStream(handle);
}

bool BASS_ChannelPlay(PeltroHandle handle, bool restart)
{
    observe("BASS_ChannelPlay");
    const auto stream = streamOf(handle);
    if (!stream)
        return false;
    // No result is looked at here, so a known handle gives true.
    stream->play(restart);
    return true;
}

bool BASS_ChannelPause(PeltroHandle handle)
{
    observe("BASS_ChannelPause");
    const auto stream = streamOf(handle);
    if (!stream)
        return false;
    return stream->pause() ? true : fail(kErrNotPlaying, false);
}

std::uint32_t BASS_ChannelIsActive(PeltroHandle handle)
{
    observe("BASS_ChannelIsActive");
    const auto stream = streamOf(handle);
    // An unknown handle looks like a stopped stream. Only the error code tells them apart:
    // kErrHandle for the first, kOk for the second.
    return stream ? stream->activity() : kActiveStopped;
}

bool BASS_ChannelSetAttribute(PeltroHandle handle, std::uint32_t attribute, float value)
{
    observe("BASS_ChannelSetAttribute");
    const auto stream = streamOf(handle);
    if (!stream)
        return false;
    // The volume is the one attribute that can be set; kAttribDsdRate is refused here even for a
    // DSD stream.
    if (attribute != kAttribVolume)
        return fail(kErrNotAvailable, false);
    // NaN needs the first test, because NaN < 0.0f is false. There is no upper limit, so a factor
    // above 1.0 is accepted.
    if (!std::isfinite(value) || value < 0.0f)
        return fail(kErrParameter, false);
    stream->setVolume(value);
    return true;
}

bool BASS_ChannelGetAttribute(PeltroHandle handle, std::uint32_t attribute, float* value)
{
    observe("BASS_ChannelGetAttribute");
    const auto stream = streamOf(handle);
    if (!stream)
        return false;
    if (!value)
        return fail(kErrParameter, false);
    if (attribute == kAttribVolume) {
        *value = stream->volume();
        return true;
    }
    // A dsdRate of 0 means the stream has none, and the request falls through to kErrNotAvailable.
    // A rate such as 2822400 Hz is below 2^24, so the float holds it exactly.
    if (attribute == kAttribDsdRate && stream->facts().dsdRate != 0) {
        *value = static_cast<float>(stream->facts().dsdRate);
        return true;
    }
    return fail(kErrNotAvailable, false);
}

std::uint64_t BASS_ChannelGetLength(PeltroHandle handle, std::uint32_t mode)
{
    observe("BASS_ChannelGetLength");
    const auto stream = streamOf(handle);
    if (!stream)
        return kFailed;
    if (mode != kPositionBytes)
        return fail(kErrParameter, kFailed);
    // Empty when the length is not known. Otherwise 441000 stereo frames, ten seconds at 44100 Hz,
    // give 1764000 bytes.
    const auto frames = stream->lengthFrames();
    return frames ? *frames * frameBytes(*stream) : fail(kErrNotAvailable, kFailed);
}

std::uint64_t BASS_ChannelGetPosition(PeltroHandle handle, std::uint32_t mode)
{
    observe("BASS_ChannelGetPosition");
    const auto stream = streamOf(handle);
    if (!stream)
        return kFailed;
    if (mode != kPositionBytes)
        return fail(kErrParameter, kFailed);
    return stream->positionFrame() * frameBytes(*stream);
}

bool BASS_ChannelSetPosition(PeltroHandle handle, std::uint64_t position, std::uint32_t mode)
{
    observe("BASS_ChannelSetPosition");
    const auto stream = streamOf(handle);
    if (!stream)
        return false;
    if (mode != kPositionBytes)
        return fail(kErrParameter, false);
    // A position inside a frame is rounded down to its start: byte 4003 of a stereo stream is
    // frame 1000. kFailed is tested before the division, which would turn it into an ordinary
    // frame number.
    if (position == kFailed || !stream->setPositionFrame(position / frameBytes(*stream)))
        return fail(kErrPosition, false);
    return true;
}

double BASS_ChannelBytes2Seconds(PeltroHandle handle, std::uint64_t position)
{
    observe("BASS_ChannelBytes2Seconds");
    const auto stream = streamOf(handle);
    if (!stream)
        return -1.0;
    if (position == kFailed)
        return fail(kErrParameter, -1.0);
    // The integer division drops a partial frame before the result becomes a double: 88202 bytes
    // of stereo at 44100 Hz are 22050 frames, or 0.5 seconds.
    return static_cast<double>(position / frameBytes(*stream)) / stream->facts().rate;
}

std::uint64_t BASS_ChannelSeconds2Bytes(PeltroHandle handle, double seconds)
{
    observe("BASS_ChannelSeconds2Bytes");
    const auto stream = streamOf(handle);
    if (!stream)
        return kFailed;
    // The limit keeps the conversion to an integer below in range: 1e9 seconds at 384000 Hz are
    // 3.84e14 frames. Infinities of either sign are refused, while a finite negative time gives 0.
    if (!std::isfinite(seconds) || seconds > 1e9)
        return fail(kErrParameter, kFailed);
    if (seconds <= 0.0)
        return 0;
    // The small addition makes up for rounding in the product: 1000.9999999 becomes frame 1001 and
    // not 1000, so a time made from a frame leads back to that frame.
    const auto frames = static_cast<std::uint64_t>(std::floor(seconds * stream->facts().rate + 1e-6));
    return frames * frameBytes(*stream);
}

bool BASS_ChannelGetInfo(PeltroHandle handle, PeltroChannelInfo* info)
{
    observe("BASS_ChannelGetInfo");
    const auto stream = streamOf(handle);
    if (!stream)
        return false;
    if (!info)
        return fail(kErrParameter, false);
    const StreamFacts& facts = stream->facts();
    *info = PeltroChannelInfo{facts.rate, facts.channels, facts.type, facts.bits};
    return true;
}

const char* BASS_ChannelGetTags(PeltroHandle handle, std::uint32_t tag)
{
    observe("BASS_ChannelGetTags");
    const auto stream = streamOf(handle);
    if (!stream)
        return nullptr;
    const char* data = nullptr;
    // The artist is offered for DSD streams only. Comment tags cover 256 numbers, so 0x13102 asks
    // for comment 2 and 0x131FF is the last. The pointer leads into the stream's own data, so
    // freeing the handle can end its life.
    if (tag == kTagDsdArtist && stream->facts().type == kTypeDsd && !stream->artist().empty())
        data = stream->artist().c_str();
    else if (tag >= kTagDsdComment && tag < kTagDsdComment + 0x100)
        data = stream->commentRecord(tag - kTagDsdComment);
    return data ? data : fail(kErrNotAvailable, static_cast<const char*>(nullptr));
}
