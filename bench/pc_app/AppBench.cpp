// The tuning application's own figures: the start through the real InitInstance to the first
// complete paint of the main window, a full repaint of the main view with all its controls, and
// the resident memory of the running program once it is idle. Run from a release build:
//   build/bench/pc_app/app_bench
#include "MainFrm.h"
#include "TarselApp.h"
#include "TarselView.h"

#include "afx/Wnd.h"
#include "window/WindowSystem.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QTemporaryDir& settingsDir()
{
    static QTemporaryDir dir;
    return dir;
}

void startPlatform()
{
    static bool started = false;
    if (started) return;
    started = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A settings file of its own, so the figures do not depend on (or change) the user's.
    qputenv("TESSARO_SETTINGS", settingsDir().filePath("settings.ini").toLocal8Bit());
    static int argc = 1;
    static char arg0[] = "tessaro";
    static char* argv[] = {arg0, nullptr};
    ui::StartPlatform(argc, argv);
}

// Dispatches until nothing is left to do, paints included; the number of messages dispatched.
int pumpUntilIdle()
{
    int total = 0;
    while (const int n = AfxPumpPendingMessages()) total += n;
    return total;
}

struct RunningApp {
    std::unique_ptr<CTarselApp> app;

    bool start()
    {
        app = std::make_unique<CTarselApp>();
        const char* args[] = {"tessaro"};
        app->SetCommandLine(1, args);
        return app->InitApplication() && app->InitInstance();
    }
    void stop()
    {
        if (app->m_pMainWnd && ::IsWindow(app->m_pMainWnd->m_hWnd)) app->m_pMainWnd->DestroyWindow();
        pumpUntilIdle();
        app->ExitInstance();
        app.reset();
        pumpUntilIdle();
        // The main window's end posted WM_QUIT; the next start runs in the same loop.
        MSG quit;
        while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    }
    CTarselView* view() const
    {
        return static_cast<CTarselView*>(static_cast<CMainFrame*>(app->m_pMainWnd)->GetActiveView());
    }
};

// From a new application object to the main window painted with every control of the form.
void BM_StartToFirstCompletePaint(benchmark::State& state)
{
    startPlatform();
    for (auto _ : state) {
        RunningApp running;
        if (!running.start()) {
            state.SkipWithError("InitInstance failed");
            break;
        }
        const int dispatched = pumpUntilIdle();
        state.PauseTiming();
        state.counters["messages_to_first_paint"] = dispatched;
        running.stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstCompletePaint)->Unit(benchmark::kMillisecond);

// The main view and every one of its controls invalidated and painted again.
void BM_FullRepaintOfTheMainView(benchmark::State& state)
{
    startPlatform();
    RunningApp running;
    if (!running.start()) {
        state.SkipWithError("InitInstance failed");
        return;
    }
    pumpUntilIdle();
    HWND view = running.view()->m_hWnd;
    int children = 0;
    for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::IsWindowVisible(c)) ++children;
    int dispatched = 0;
    for (auto _ : state) {
        ::RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        dispatched = pumpUntilIdle();
    }
    state.counters["visible_controls"] = children;
    state.counters["messages_per_repaint"] = dispatched;
    running.stop();
}
BENCHMARK(BM_FullRepaintOfTheMainView)->Unit(benchmark::kMillisecond);

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The built program on the offscreen host, without a board, once its resident size has settled
// (unchanged over a second); the time is the program's start to that point.
void BM_IdleResidentMemoryOfTheProgram(benchmark::State& state)
{
    long settled = 0;
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("TESSARO_SETTINGS", settingsDir().filePath("program.ini").toLocal8Bit().constData(), 1);
            if (chdir(settingsDir().path().toLocal8Bit().constData()) != 0) _exit(126);
            execl(TESSARO_PROGRAM, "tessaro", static_cast<char*>(nullptr));
            _exit(127);
        }
        long last = -1;
        int same = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (same < 10 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const long now = residentKb(pid);
            if (now < 0) break;
            same = now == last ? same + 1 : 0;
            last = now;
        }
        settled = last;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (same < 10) {
            state.SkipWithError("the program ended or never settled");
            break;
        }
    }
    state.counters["resident_MB"] = double(settled) / 1024.0;
}
BENCHMARK(BM_IdleResidentMemoryOfTheProgram)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
