/*
 * Makes sound files in a temporary folder, either by starting ffmpeg or by assembling the bytes in
 * memory and writing them out in one go. TempDir owns the folder and deletes it when destroyed, so
 * a path from it is good just as long as the object lives. FileShelf runs its recipe on the first
 * request for a name and afterwards hands back the stored path. The byte writers build a string
 * field by field, little-endian for WAV and DSF and big-endian for DFF, with sizes worked out from
 * the data length.
 */
#include "AudioTestFiles.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace audiotest {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    // mkdtemp replaces the X characters in the buffer itself, so the name must be writable and
    // path_ can be set only after the call.
    std::string pattern = (fs::temp_directory_path() / "mirrun-audio-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload does not throw on a file system error, which would end the process
    // inside a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

const std::string& FileShelf::get(const std::string& name)
{
    // The recipe runs before the entry is inserted, so one that throws leaves nothing behind, and
    // one may ask the shelf for another name. Map nodes do not move, so returned references stay
    // valid as files are added.
    auto it = made_.find(name);
    if (it == made_.end())
        it = made_.emplace(name, recipe_(dir_, name)).first;
    return it->second;
}

int runProgram(const std::vector<std::string>& argv)
{
    // The pointers refer to argv's own strings and the list must end in a null pointer. argv needs
    // at least the program name.
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number directly; there is no child to wait for in that case.
    if (spawned != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child has been collected.
    while (::waitpid(pid, &status, 0) < 0) {}
    // A child ended by a signal has no exit status and counts as -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string makeTone(const TempDir& dir, const std::string& name, double seconds, int rate,
                     const std::vector<std::string>& extra)
{
    const std::string path = dir.file(name);
    std::vector<std::string> argv{
        "ffmpeg",
        "-nostdin",
        "-v",
        "error",
        "-y",
        "-f",
        "lavfi",
        "-i",
        "sine=frequency=440:sample_rate=" + std::to_string(rate) + ":duration=" + std::to_string(seconds),
        "-ac",
        "2"};
    // ffmpeg applies options to the next file named, so extra must stand after the input and
    // before the output path.
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(path);
    if (runProgram(argv) != 0)
        throw std::runtime_error("ffmpeg could not make " + name);
    return path;
}

namespace {

// Low byte first: 44100 in 4 bytes becomes 44 AC 00 00 in hex.
void putLe(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void putBe(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void save(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

// An ID3v2.4 tag with the artist (TPE1) and comment (COMM) frames, texts in UTF-8.
std::string id3Tag(const DsdTags& tags)
{
    // Seven bits go in each byte with the top bit clear: 200 becomes 00 00 01 48 in hex, as 200 =
    // 1 * 128 + 72.
    auto syncsafe = [](std::string& out, std::uint32_t value) {
        for (int i = 3; i >= 0; --i)
            out.push_back(static_cast<char>((value >> (7 * i)) & 0x7f));
    };
    std::string frames;
    auto frame = [&](const char* id, const std::string& body) {
        frames += id;
        syncsafe(frames, static_cast<std::uint32_t>(body.size()));
        frames += std::string(2, '\0');
        frames += body;
    };
    if (!tags.artist.empty())
        frame("TPE1", std::string(1, '\3') + tags.artist);
    // The body is the encoding byte, the language, an empty description closed by a zero byte,
    // then the text.
    if (!tags.comment.empty())
        frame("COMM", std::string(1, '\3') + "eng" + std::string(1, '\0') + tags.comment);
    std::string tag = "ID3";
    tag += '\4';
    tag += '\0';
    tag += '\0';
    syncsafe(tag, static_cast<std::uint32_t>(frames.size()));
    return tag + frames;
}

// DSD silence: the alternating bit pattern.
constexpr char kDsdSilence = 0x69;

} // namespace

// Runs from -10000 to 9999 and repeats after 20000 frames, so neighbouring frames always differ
// and the negated value still fits 16 bits.
std::int16_t ramp(std::uint64_t frame)
{
    return static_cast<std::int16_t>(static_cast<int>(frame % 20000) - 10000);
}

void writeRampWav(const std::string& path, int rate, std::uint64_t frames)
{
    std::string out = "RIFF";
    const std::uint64_t dataBytes = frames * 4;
    // The RIFF size leaves out its first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data header make 36.
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, 2, 2);
    putLe(out, static_cast<std::uint64_t>(rate), 4);
    putLe(out, static_cast<std::uint64_t>(rate) * 4, 4);
    putLe(out, 4, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    for (std::uint64_t i = 0; i < frames; ++i) {
        putLe(out, static_cast<std::uint16_t>(ramp(i)), 2);
        putLe(out, static_cast<std::uint16_t>(-ramp(i)), 2);
    }
    save(path, out);
}

void writeDsf(const std::string& path, std::uint32_t rate, double seconds, const DsdTags& tags)
{
    constexpr std::uint32_t kChannels = 2;
    constexpr std::uint32_t kBlock = 4096;
    const auto samples = static_cast<std::uint64_t>(rate * seconds);
    // Rounds up to whole blocks per channel: 3 s at 2822400 is 1058400 bytes, so 259 blocks. The
    // header's sample count stays unpadded.
    const std::uint64_t blocks = (samples / 8 + kBlock - 1) / kBlock;
    const std::uint64_t dataBytes = blocks * kBlock * kChannels;
    const std::string id3 = id3Tag(tags);
    const std::uint64_t metadataAt = 28 + 52 + 12 + dataBytes;
    std::string out = "DSD ";
    putLe(out, 28, 8);
    putLe(out, metadataAt + id3.size(), 8);
    putLe(out, metadataAt, 8);
    out += "fmt ";
    putLe(out, 52, 8);
    putLe(out, 1, 4);         // format version
    putLe(out, 0, 4);         // raw DSD
    putLe(out, 2, 4);         // stereo
    putLe(out, kChannels, 4);
    putLe(out, rate, 4);
    putLe(out, 1, 4);         // bits per sample, LSB first
    putLe(out, samples, 8);
    putLe(out, kBlock, 4);
    putLe(out, 0, 4);
    out += "data";
    // DSF chunk sizes include the 12 bytes of id and size, unlike the DFF sizes below.
    putLe(out, 12 + dataBytes, 8);
    out.append(dataBytes, kDsdSilence);
    out += id3;
    save(path, out);
}

void writeDff(const std::string& path, std::uint32_t rate, double seconds, const DsdTags& tags)
{
    auto chunk = [](const std::string& id, const std::string& body) {
        std::string out = id;
        putBe(out, body.size(), 8);
        out += body;
        // The pad byte keeps chunks at even offsets and is not counted in the chunk's own size,
        // but an enclosing chunk counts it.
        if (body.size() % 2)
            out.push_back('\0');
        return out;
    };
    std::string channels;
    putBe(channels, 2, 2);
    channels += "SLFTSRGT";
    std::string fs;
    putBe(fs, rate, 4);
    std::string fver;
    putBe(fver, 0x01050000, 4);
    // The name is stored as a length byte, 14, and its 14 letters; the closing zero makes those 16
    // bytes even.
    const std::string prop = chunk("PROP",
                                   "SND " + chunk("FS  ", fs) + chunk("CHNL", channels) +
                                       chunk("CMPR", std::string("DSD ") + '\x0e' + "not compressed" + '\0'));
    std::string body = "DSD " + chunk("FVER", fver) + prop;
    if (!tags.comment.empty()) {
        std::string comments;
        // After this count of comments, 14 bytes come before the text: 6 of date and time, two
        // zero fields of 2, and the 4-byte text length.
        putBe(comments, 1, 2);
        putBe(comments, 2024, 2);
        comments += std::string{'\x05', '\x06', '\x07', '\x08'};
        putBe(comments, 0, 2);
        putBe(comments, 0, 2);
        putBe(comments, tags.comment.size(), 4);
        comments += tags.comment;
        if (tags.comment.size() % 2)
            comments.push_back('\0');
        body += chunk("COMT", comments);
    }
    if (!tags.artist.empty()) {
        std::string artist;
        putBe(artist, tags.artist.size(), 4);
        artist += tags.artist;
        body += chunk("DIIN", chunk("DIAR", artist));
    }
    // One bit per sample in two channels, with no block padding: 3 s at 5644800 gives 4233600
    // bytes.
    const auto bytes = static_cast<std::uint64_t>(rate * seconds) / 8 * 2;
    body += chunk("DSD ", std::string(bytes, kDsdSilence));
    save(path, chunk("FRM8", body));
}

} // namespace audiotest
