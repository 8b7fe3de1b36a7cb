// Walks a generated stick of 20,000 files in 2,000 folders (16,000 audio files) the way the enumeration
// thread does, and runs find over the same tree for comparison. Run by hand from a release build:
//   bench/player_scan/player_scan_bench
// BM_ThreadPassDelivered is the daemon's real figure: the walk on its thread with every file delivered
// to a receiver in the event loop, as the media library gets them. Compare it with BM_FindCommand; it
// is meant to stay within 1.5 times find's time. BM_FindFile is the walk alone, for reference.
#include "EumeThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kTopFolders = 40;
constexpr int kSubFolders = 49;   // 40 + 40 x 49 = 2,000 folders
constexpr int kFilesPerFolder = 10; // 20,000 files
constexpr int kAudioFiles = 16000; // 8 of every 10 files carry an audio suffix

const QString& stick()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        const char* suffixes[kFilesPerFolder] = {"mp3", "flac", "MP3", "wav", "m4a", "ape", "dsf", "ogg", "jpg", "txt"};
        auto fill = [&](const QString& folder) {
            QDir().mkpath(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                QFile file(QString("%1/%2 Track %3 - Some Title.%4")
                               .arg(folder)
                               .arg(i % 3)
                               .arg(i, 2, 10, QChar('0'))
                               .arg(suffixes[i]));
                file.open(QIODevice::WriteOnly);
            }
        };
        const QString root = dir.path() + "/stick";
        for (int a = 0; a < kTopFolders; ++a) {
            const QString top = QString("%1/Artist %2").arg(root).arg(a, 3, 10, QChar('0'));
            fill(top);
            for (int b = 0; b < kSubFolders; ++b)
                fill(QString("%1/Album %2").arg(top).arg(b, 2, 10, QChar('0')));
        }
        return root;
    }();
    return root;
}

void BM_FindFile(benchmark::State& state)
{
    mirrun::EumeThread thread;
    long found = 0;
    QObject::connect(
        &thread, &mirrun::EumeThread::sendmediaFiles, &thread,
        [&](QVector<mirrun::FoundFile> files) { found += files.size(); }, Qt::DirectConnection);
    const QString root = stick();
    for (auto _ : state) {
        found = 0;
        thread.FindFile(root, "BENCH-UUID");
        if (found != kAudioFiles)
            state.SkipWithError("wrong number of audio files");
    }
    state.SetItemsProcessed(state.iterations() * kAudioFiles);
}
BENCHMARK(BM_FindFile)->Unit(benchmark::kMillisecond);

// The whole pass as the daemon runs it: the thread walks, the files cross to the event loop in queued
// batches, the receiver takes each file as the media library does (a copy of its four texts appended
// to a list), and it has them all once the end report arrives.
void BM_ThreadPassDelivered(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    mirrun::EumeThread thread;
    QObject receiver;
    long found = 0;
    bool over = false;
    QVector<mirrun::FoundFile> playList;
    QObject::connect(&thread, &mirrun::EumeThread::sendmediaFiles, &receiver, [&](QVector<mirrun::FoundFile> files) {
        for (mirrun::FoundFile& file : files)
            playList.append(std::move(file));
        found += files.size();
    });
    QObject::connect(&thread, &mirrun::EumeThread::sendEumOver, &receiver, [&](QString) { over = true; });
    const QString root = stick();
    for (auto _ : state) {
        found = 0;
        over = false;
        playList.clear();
        thread.addDevice({root, "BENCH-UUID"});
        while (!over)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (found != kAudioFiles)
            state.SkipWithError("wrong number of audio files");
    }
    state.SetItemsProcessed(state.iterations() * kAudioFiles);
}
BENCHMARK(BM_ThreadPassDelivered)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindCommand(benchmark::State& state)
{
    const QByteArray root = stick().toUtf8();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "find";
    for (auto _ : state) {
        char* argv[] = {program, const_cast<char*>(root.constData()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start find");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_FindCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
