// The playback library's cost on a ten-minute FLAC file:
// - Decode: the whole file played through the library as fast as it goes (null output on a virtual
//   clock advanced by the file's length), in CPU seconds, against "ffmpeg -i FILE -f null -" on the same
//   file; the counter "ratio" is library / ffmpeg.
// - RealTime: the share of one core the process uses while the file plays in real time on the null output.
// Run by hand from the build folder: bench/player_audio/player_audio_bench
#include "AudioClock.h"
#include "Peltro.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

double seconds(const timeval& tv)
{
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs a program directly, output discarded; returns the CPU seconds it used.
double runMeasured(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        throw std::runtime_error("cannot run " + argv[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed");
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A ten-minute stereo FLAC of pink noise under a tone, so that it compresses like music, not like silence.
class TenMinuteFlac {
public:
    TenMinuteFlac()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirrun-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        dir_ = pattern;
        path_ = (dir_ / "ten-minutes.flac").string();
        runMeasured({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                     "anoisesrc=color=pink:amplitude=0.3:sample_rate=44100:duration=600", "-f", "lavfi", "-i",
                     "sine=frequency=440:sample_rate=44100:duration=600", "-filter_complex", "[0][1]amerge=inputs=2",
                     "-ac", "2", path_});
    }
    ~TenMinuteFlac()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

const TenMinuteFlac& flac()
{
    static TenMinuteFlac file;
    return file;
}

void Decode(benchmark::State& state)
{
    const std::string& path = flac().path();
    double library = 0;
    double ffmpeg = 0;
    for (auto _ : state) {
        auto clock = std::make_shared<peltro::VirtualClock>();
        peltro::OutputChoice choice;
        choice.kind = peltro::OutputChoice::Kind::Null;
        choice.clock = clock;
        peltro::chooseOutput(choice);
        if (!BASS_Init(-1, 44100, 0, nullptr, nullptr))
            state.SkipWithError("the library does not start");
        const double before = processCpuSeconds();
        const PeltroHandle stream = BASS_FLAC_StreamCreateFile(false, path.c_str(), 0, 0, 0);
        BASS_ChannelPlay(stream, false);
        clock->advance(601s);
        if (BASS_ChannelIsActive(stream) != peltro::kActiveStopped)
            state.SkipWithError("the file did not play to its end");
        BASS_StreamFree(stream);
        const double spent = processCpuSeconds() - before;
        BASS_Free();
        library += spent;
        ffmpeg += runMeasured({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
        state.SetIterationTime(spent);
    }
    state.counters["library_cpu_s"] = library / static_cast<double>(state.iterations());
    state.counters["ffmpeg_cpu_s"] = ffmpeg / static_cast<double>(state.iterations());
    state.counters["ratio"] = library / ffmpeg;
}
BENCHMARK(Decode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void RealTime(benchmark::State& state)
{
    const std::string& path = flac().path();
    const auto playFor = std::chrono::seconds(state.range(0));
    double share = 0;
    for (auto _ : state) {
        peltro::OutputChoice choice;
        choice.kind = peltro::OutputChoice::Kind::Null;
        peltro::chooseOutput(choice);
        if (!BASS_Init(-1, 44100, 0, nullptr, nullptr))
            state.SkipWithError("the library does not start");
        const PeltroHandle stream = BASS_FLAC_StreamCreateFile(false, path.c_str(), 0, 0, 0);
        const double before = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        BASS_ChannelPlay(stream, false);
        std::this_thread::sleep_for(playFor);
        const double cpu = processCpuSeconds() - before;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double played = BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, 0));
        BASS_Free();
        share += cpu / wall;
        state.SetIterationTime(wall);
        state.counters["played_s"] = played;
    }
    state.counters["cpu_share_percent"] = 100.0 * share / static_cast<double>(state.iterations());
}
BENCHMARK(RealTime)->Arg(10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
