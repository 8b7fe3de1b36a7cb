// State requests on one TCP connection, the real mirrun beside another server. The rig starts mirrun on two
// pseudo-terminals with the simulated DSP board answering on one of them and no storage (fake lsblk), waits
// until the daemon listens (it does once the DSP has answered its start-up reads), then runs rounds of
// requests with one blocking client, alternating between mirrun ("/Q9/Get/Currentdata", reply up to the
// JSON's closing brace) and, when a port is given, MPD ("status", reply up to "OK"). Each request is
// written alone and its whole reply awaited. Prints each round, both rates and their ratio, and the
// servers' own CPU time per request (their main threads, where both serve the client), which a loaded
// machine disturbs far less than the rates. Run through bench/player_remote/remote_vs_mpd.sh.
//   player_remote_rig MIRRUN [--mpd-port N] [--mpd-pid P] [--rounds R] [--requests K]
#include "FakeUsb.h"
#include "SimulatedDsp.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// One client connection: a request written alone, then reads until the reply ends with `end`.
class Client {
public:
    Client(int port, std::string request, std::string end)
        : fd_(connectTo(port)), request_(std::move(request)), end_(std::move(end))
    {}
    ~Client()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool connected() const { return fd_ >= 0; }
    // Reads what the server says first (MPD's greeting line) up to `end`.
    bool readUntil(const std::string& end)
    {
        reply_.clear();
        char buffer[65536];
        while (reply_.size() < end.size() || reply_.compare(reply_.size() - end.size(), end.size(), end) != 0) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            reply_.append(buffer, std::size_t(n));
        }
        return true;
    }
    bool ask() { return ::write(fd_, request_.data(), request_.size()) == ssize_t(request_.size()) && readUntil(end_); }
    const std::string& reply() const { return reply_; }

private:
    int fd_;
    std::string request_;
    std::string end_;
    std::string reply_;
};

// Seconds the process's main thread has run on a CPU; 0 when it cannot be read.
double cpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    if (pid <= 0 || !(stat >> nanoseconds))
        return 0;
    return nanoseconds / 1e9;
}

struct Tally {
    long requests = 0;
    double seconds = 0;
    double cpu = 0; // the server's
    double rate() const { return seconds > 0 ? double(requests) / seconds : 0; }
    double cpuMicroseconds() const { return requests > 0 ? cpu * 1e6 / double(requests) : 0; }
};

bool round(Client& client, pid_t server, int requests, Tally& tally)
{
    const double cpuBefore = cpuSeconds(server);
    const auto start = Clock::now();
    for (int i = 0; i < requests; ++i) {
        if (!client.ask())
            return false;
    }
    tally.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    tally.cpu += cpuSeconds(server) - cpuBefore;
    tally.requests += requests;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MIRRUN [--mpd-port N] [--mpd-pid P] [--rounds R] [--requests K]\n", argv[0]);
        return 2;
    }
    const std::string mirrun = argv[1];
    int mpdPort = 0, mpdPid = 0, rounds = 10, requests = 20000;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--mpd-port")
            mpdPort = value;
        else if (option == "--mpd-pid")
            mpdPid = value;
        else if (option == "--rounds")
            rounds = value;
        else if (option == "--requests")
            requests = value;
    }

    testsupport::FakeUsb usb; // no sticks; its lsblk and mount come first on the PATH mirrun inherits
    testsupport::PtyPair panel, dsp;
    testsupport::SimulatedDsp board(dsp);
    std::atomic<bool> stop{false};
    std::thread boardThread([&] {
        while (!stop)
            board.serveOne(20ms);
    });

    const int port = freePort();
    const std::string portText = std::to_string(port);
    const std::string media = usb.mediaRoot().toStdString(), watch = usb.watchDir().toStdString(),
                      program = usb.programDir().toStdString();
    std::vector<std::string> args = {mirrun,
                                     "--panel-port",
                                     panel.slavePath(),
                                     "--dsp-port",
                                     dsp.slavePath(),
                                     "--tcp-port",
                                     portText,
                                     "--media-root",
                                     media,
                                     "--watch-dir",
                                     watch,
                                     "--program-dir",
                                     program,
                                     "--audio-output",
                                     "null"};
    std::vector<char*> argvChild;
    for (std::string& arg : args)
        argvChild.push_back(arg.data());
    argvChild.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, mirrun.c_str(), &actions, nullptr, argvChild.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 1;
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", mirrun.c_str());
    } else {
        // The daemon listens only after the DSP has answered its start-up reads.
        int probe = -1;
        for (const auto deadline = Clock::now() + 60s; probe < 0 && Clock::now() < deadline;) {
            probe = connectTo(port);
            if (probe < 0)
                std::this_thread::sleep_for(50ms);
        }
        if (probe < 0) {
            std::fprintf(stderr, "mirrun did not listen on port %d\n", port);
        } else {
            ::close(probe);
            Client ours(port, "/Q9/Get/Currentdata", "}\n");
            Client theirs(mpdPort, "status\n", "\nOK\n");
            const bool withMpd = mpdPort > 0;
            bool ok = ours.connected() && ours.ask();
            if (withMpd)
                ok = ok && theirs.connected() && theirs.readUntil("\n") && theirs.ask();
            if (!ok) {
                std::fprintf(stderr, "a server did not answer the first request\n");
            } else {
                std::printf("reply sizes: mirrun %zu bytes", ours.reply().size());
                if (withMpd)
                    std::printf(", MPD %zu bytes", theirs.reply().size());
                std::printf("\n");
                Tally mirrunTally, mpdTally;
                status = 0;
                for (int r = 0; r < rounds && status == 0; ++r) {
                    Tally ourRound, theirRound;
                    if (!round(ours, pid, requests, ourRound) ||
                        (withMpd && !round(theirs, mpdPid, requests, theirRound))) {
                        std::fprintf(stderr, "a reply was missing in round %d\n", r + 1);
                        status = 1;
                        break;
                    }
                    mirrunTally.requests += ourRound.requests;
                    mirrunTally.seconds += ourRound.seconds;
                    mirrunTally.cpu += ourRound.cpu;
                    mpdTally.requests += theirRound.requests;
                    mpdTally.seconds += theirRound.seconds;
                    mpdTally.cpu += theirRound.cpu;
                    std::printf("round %2d: mirrun %8.0f requests/s", r + 1, ourRound.rate());
                    if (withMpd)
                        std::printf("   MPD %8.0f requests/s   ratio %.2f", theirRound.rate(),
                                    ourRound.rate() / theirRound.rate());
                    std::printf("\n");
                }
                if (status == 0) {
                    std::printf("all rounds: mirrun %.0f requests/s (%.1f us each)", mirrunTally.rate(),
                                1e6 / mirrunTally.rate());
                    if (withMpd)
                        std::printf("   MPD %.0f requests/s (%.1f us each)   ratio mirrun/MPD %.2f", mpdTally.rate(),
                                    1e6 / mpdTally.rate(), mirrunTally.rate() / mpdTally.rate());
                    std::printf("\nserver CPU per request: mirrun %.2f us", mirrunTally.cpuMicroseconds());
                    if (withMpd && mpdPid > 0)
                        std::printf("   MPD %.2f us   ratio mirrun/MPD %.2f", mpdTally.cpuMicroseconds(),
                                    mirrunTally.cpuMicroseconds() / mpdTally.cpuMicroseconds());
                    std::printf("\n");
                }
            }
        }
        ::kill(pid, SIGTERM);
        int child = 0;
        ::waitpid(pid, &child, 0);
    }
    stop = true;
    boardThread.join();
    return status;
}
