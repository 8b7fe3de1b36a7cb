// The tuning application's own figures: the start through the real InitInstance to the first
// complete paint of the main window, a full repaint of the main view with all its controls beside
// its floor (the same pictures, texts and curves drawn straight into one image with QPainter, laid
// out once), and
// the resident memory of the running program once it is idle, on the offscreen host and on an X
// server (Xvfb, which needs to be installed). Run from a release build:
//   build/bench/pc_app/app_bench
#include "MainFrm.h"
#include "TarselApp.h"
#include "TarselView.h"

#include "afx/Wnd.h"
#include "gdi/DrawingLog.h"
#include "window/WindowSystem.h"

#include <QImage>
#include <QGlyphRun>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Thread CPU time: on a loaded machine the wall clock also counts the stretches in which other
// programs had the CPU, the CPU time only the work; ratios are taken from it.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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

// The texts the standard controls of a window tree paint themselves with QPainter, outside the
// drawing layer's log: edits, and statics and buttons that are not owner-drawn.
void addControlTexts(HWND parent, ui::gdi::DrawingLog& log)
{
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c)) continue;
        addControlTexts(c, log);
        char cls[32] = {};
        ::GetClassName(c, cls, sizeof cls);
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(c, GWL_STYLE));
        const std::string name = cls;
        const bool own = name == "Edit" || (name == "Static" && (style & SS_TYPEMASK) <= SS_RIGHT) ||
                         (name == "Button" && (style & 0xF) != BS_OWNERDRAW);
        char text[256] = {};
        if (!own || ::GetWindowText(c, text, sizeof text) <= 0) continue;
        const QFont font = ui::gdi::QFontOf(reinterpret_cast<HFONT>(::SendMessage(c, WM_GETFONT, 0, 0)));
        log.texts.push_back({font, QString::fromUtf8(text), QPoint(2, 12), QColor(Qt::black)});
    }
}

// The floor of a repaint: what it drew, drawn straight into one image the size of the view the way a
// QPainter program at its best draws a window it knows: laid out once (texts shaped into glyph runs,
// pictures cut to the parts of them that show, shapes moved into place), then at every paint the
// pictures copied where they show, the glyph runs, the curved shapes and the lines. Each piece is
// kept inside the image, so that all of it is drawn.
class Floor {
public:
    Floor(const ui::gdi::DrawingLog& log, QSize size)
    {
        const QRect all(QPoint(0, 0), size);
        const auto inside = [&](QRect r) {
            r.moveLeft(std::clamp(r.left(), 0, std::max(0, all.width() - r.width())));
            r.moveTop(std::clamp(r.top(), 0, std::max(0, all.height() - r.height())));
            return r;
        };
        for (const auto& picture : log.pictures) {
            const QPoint moved = inside(picture.to).topLeft() - picture.to.topLeft();
            if (picture.from.size() != picture.to.size()) {
                // Stretched: drawn whole wherever any of it shows.
                if (!picture.shown.isEmpty()) copies_.push_back({&picture.source, picture.from, picture.to.translated(moved)});
                continue;
            }
            const QPoint toSource = picture.from.topLeft() - picture.to.topLeft();
            for (const QRect& r : picture.shown) copies_.push_back({&picture.source, r.translated(toSource), r.translated(moved)});
        }
        for (const auto& text : log.texts) {
            QTextLayout layout(text.text, text.font);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            if (!line.isValid()) continue;
            line.setLineWidth(1e6);
            layout.endLayout();
            const QPoint baseline = inside(QRect(text.baseline, QSize(1, 1))).topLeft();
            texts_.push_back({QPointF(baseline.x(), baseline.y() - line.ascent()), text.colour, layout.glyphRuns()});
        }
        for (const auto& shape : log.shapes) {
            const QRectF box = shape.path.boundingRect();
            const QPointF to = inside(box.toAlignedRect()).topLeft();
            shapes_.push_back(shape);
            shapes_.back().path.translate(to - box.topLeft());
        }
        lines_ = log.lines;
    }

    void Draw(QImage& image) const
    {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Copy& c : copies_) {
            if (c.from.size() == c.to.size())
                p.drawImage(c.to.topLeft(), *c.source, c.from);
            else
                p.drawImage(c.to, *c.source, c.from);
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const Text& text : texts_) {
            p.setPen(text.colour);
            for (const QGlyphRun& run : text.runs) p.drawGlyphRun(text.origin, run);
        }
        for (const auto& shape : shapes_) {
            p.setRenderHint(QPainter::Antialiasing, shape.antialiased);
            if (shape.brush.style() != Qt::NoBrush) p.fillPath(shape.path, shape.brush);
            if (shape.pen.style() == Qt::NoPen) continue;
            p.setPen(shape.pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape.path);
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        for (const auto& line : lines_) ui::gdi::StrokePolyline(p, line.points, line.pen);
    }

    // Pixels of pictures copied at each paint.
    double CopiedPixels() const
    {
        double n = 0;
        for (const Copy& c : copies_) n += double(c.to.width()) * c.to.height();
        return n;
    }

private:
    struct Copy {
        const QImage* source;
        QRect from, to;
    };
    struct Text {
        QPointF origin;  // the top left of the line the runs were shaped in
        QColor colour;
        QList<QGlyphRun> runs;
    };
    std::vector<Copy> copies_;
    std::vector<Text> texts_;
    std::vector<ui::gdi::DrawingLog::Shape> shapes_;
    std::vector<ui::gdi::DrawingLog::Line> lines_;
};

// The main view and every one of its controls invalidated and painted again; beside it, in the
// same run, its floor and the ratio of the two.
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
    const auto repaint = [&] {
        ::RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return pumpUntilIdle();
    };
    ui::gdi::DrawingLog log;
    ui::gdi::SetDrawingLog(&log);
    repaint();
    ui::gdi::SetDrawingLog(nullptr);
    addControlTexts(view, log);
    CRect client;
    ::GetClientRect(view, &client);
    QImage floorImage(client.Width(), client.Height(), QImage::Format_RGB32);
    floorImage.fill(Qt::white);
    const Floor floorDrawing(log, floorImage.size());

    using Clock = std::chrono::steady_clock;
    Clock::duration repaints{}, floors{};
    double repaintCpu = 0, floorCpu = 0;
    int dispatched = 0;
    for (auto _ : state) {
        // Taken in turns, so that a load on the machine falls on both alike.
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuSeconds();
        dispatched = repaint();
        const double c1 = ThreadCpuSeconds();
        const auto t1 = Clock::now();
        floorDrawing.Draw(floorImage);
        const double c2 = ThreadCpuSeconds();
        const auto t2 = Clock::now();
        repaints += t1 - t0;
        floors += t2 - t1;
        repaintCpu += c1 - c0;
        floorCpu += c2 - c1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["repaint_cpu_ms"] = repaintCpu * 1e3 / n;
    state.counters["floor_cpu_ms"] = floorCpu * 1e3 / n;
    state.counters["floor_wall_ms"] = std::chrono::duration<double, std::milli>(floors).count() / n;
    state.counters["ratio_cpu"] = repaintCpu / floorCpu;
    state.counters["ratio_wall"] = std::chrono::duration<double>(repaints) / std::chrono::duration<double>(floors);
    state.counters["pictures"] = static_cast<double>(log.pictures.size());
    state.counters["picture_kpixels"] = floorDrawing.CopiedPixels() / 1e3;
    state.counters["texts"] = static_cast<double>(log.texts.size());
    state.counters["curves"] = static_cast<double>(log.lines.size());
    state.counters["shapes"] = static_cast<double>(log.shapes.size());
    state.counters["visible_controls"] = children;
    state.counters["messages_per_repaint"] = dispatched;
    running.stop();
}
BENCHMARK(BM_FullRepaintOfTheMainView)->UseManualTime()->Unit(benchmark::kMillisecond);

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Starts the built program with `display` (empty: the offscreen host) and waits until its resident
// size has settled (unchanged over a second); that size in kB, or -1.
long idleResidentKb(const std::string& display)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (display.empty()) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        } else {
            unsetenv("QT_QPA_PLATFORM");
            setenv("DISPLAY", display.c_str(), 1);
        }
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
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return same < 10 ? -1 : last;
}

// The built program on the offscreen host, without a board, once its resident size has settled;
// the time is the program's start to that point.
void BM_IdleResidentMemoryOfTheProgram(benchmark::State& state)
{
    long settled = 0;
    for (auto _ : state) {
        settled = idleResidentKb({});
        if (settled < 0) {
            state.SkipWithError("the program ended or never settled");
            break;
        }
    }
    state.counters["resident_MB"] = double(settled) / 1024.0;
}
BENCHMARK(BM_IdleResidentMemoryOfTheProgram)->Unit(benchmark::kSecond)->Iterations(1);

// An X server of its own (Xvfb on a free display number, which it reports through -displayfd).
struct Xvfb {
    pid_t pid = -1;
    std::string display;

    Xvfb()
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1400x900x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (number.find('\n') == std::string::npos && read(fds[0], &c, 1) == 1) number += c;
        close(fds[0]);
        if (!number.empty() && number.back() == '\n') display = ":" + number.substr(0, number.size() - 1);
    }
    ~Xvfb()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// The same on a real X server: what a desktop user's program holds at idle.
void BM_IdleResidentMemoryUnderX(benchmark::State& state)
{
    long settled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Xvfb x;
        state.ResumeTiming();
        if (x.display.empty()) {
            state.SkipWithError("Xvfb did not start");
            break;
        }
        settled = idleResidentKb(x.display);
        if (settled < 0) {
            state.SkipWithError("the program ended or never settled");
            break;
        }
    }
    state.counters["resident_MB"] = double(settled) / 1024.0;
}
BENCHMARK(BM_IdleResidentMemoryUnderX)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
