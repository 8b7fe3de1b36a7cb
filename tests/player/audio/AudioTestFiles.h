// Audio files made at test time: tones encoded by ffmpeg, sample ramps written as WAV, and DSD files
// (DSF, DFF) written byte by byte, all in a temporary folder that is removed afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace audiotest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Files made when first asked for and kept for the test process.
class FileShelf {
public:
  // Makes the file of that name in dir and returns its path.
    using Recipe = std::function<std::string(const TempDir& dir, const std::string& name)>;
    explicit FileShelf(Recipe recipe) : recipe_(std::move(recipe)) {}
    const std::string& get(const std::string& name);

private:
    Recipe recipe_;
    TempDir dir_;
    std::map<std::string, std::string> made_;
};

// Runs a program directly (no shell) with its output discarded; returns its exit status, -1 when it
// could not run.
int runProgram(const std::vector<std::string>& argv);

// A stereo sine tone of the given seconds made by ffmpeg; extra holds codec and container options.
// Returns the path.
std::string makeTone(const TempDir& dir, const std::string& name, double seconds, int rate,
                     const std::vector<std::string>& extra = {});

// Left channel = ramp(frame), right channel = -ramp(frame): 16-bit PCM WAV.
std::int16_t ramp(std::uint64_t frame);
void writeRampWav(const std::string& path, int rate, std::uint64_t frames);

struct DsdTags {
    std::string artist;
    std::string comment;
};
// Stereo DSD files of silence at rate (2822400 is DSD64) lasting seconds.
void writeDsf(const std::string& path, std::uint32_t rate, double seconds, const DsdTags& tags);
void writeDff(const std::string& path, std::uint32_t rate, double seconds, const DsdTags& tags);

} // namespace audiotest
