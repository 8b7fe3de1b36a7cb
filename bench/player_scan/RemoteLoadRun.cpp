// Load run of the command server on loopback: the server runs in its own thread and event loop, a plain
// TCP client asks for the state, one request at a time, each written alone and its reply awaited.
//   1. 20,000 state requests in sequence over one connection;
//   2. 1,000 cycles of connect, one state request, disconnect.
// Prints requests per second and the median and 99th-percentile latency of each. Run by hand:
//   bench/player_scan/player_remote_load
#include "RemoteTestKit.h"
#include "ScanTestKit.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace mirrun::test;

namespace {

const QByteArray kRequest = "/Q9/Get/Currentdata";

void report(const char* what, std::vector<double>& micros, double seconds)
{
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * micros.size()))]; };
    std::printf("%-44s %6zu requests  %9.0f requests/s  median %7.1f us  p99 %7.1f us  max %8.1f us\n", what,
                micros.size(), double(micros.size()) / seconds, at(0.5), at(0.99), micros.back());
}

bool isState(const QByteArray& reply)
{
    return reply.startsWith("/Q9/Get/Currentdata {") && reply.endsWith(kStateEnd);
}

} // namespace

int main()
{
    FolderTree media;
    ServerThread server(media.root());
    server.onServer([](mirrun::QHttpServer& s) {
        s.Currentlypath = "/run/media/1234-ABCD/Music/Artist/Album/07 - A Song.flac";
        s.Currentlyname = "07 - A Song.flac";
        s.Totaltime = 245;
        s.TotalID = 1200;
    });

    {
        TcpClient client(server.port());
        std::vector<double> micros;
        micros.reserve(20000);
        const auto start = Clock::now();
        for (int i = 0; i < 20000; ++i) {
            const auto sent = Clock::now();
            if (!isState(client.ask(kRequest, kStateEnd))) {
                std::fprintf(stderr, "request %d got no state reply\n", i);
                return 1;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
        }
        report("state requests on one connection", micros, std::chrono::duration<double>(Clock::now() - start).count());
    }
    {
        std::vector<double> micros;
        micros.reserve(1000);
        const int filesBefore = openFileCount();
        const auto start = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            const auto begun = Clock::now();
            TcpClient client(server.port());
            if (!isState(client.ask(kRequest, kStateEnd))) {
                std::fprintf(stderr, "cycle %d got no state reply\n", i);
                return 1;
            }
            client.close();
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begun).count());
        }
        report("connect, state request, disconnect cycles", micros,
               std::chrono::duration<double>(Clock::now() - start).count());
        pollUntil([&] { return openFileCount() == filesBefore; });
        std::printf("open files before the cycles %d, after %d\n", filesBefore, openFileCount());
    }
    return 0;
}
