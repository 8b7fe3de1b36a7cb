// The EQ graph's hot paths: one drag step of a band point (the mouse move, the band's new values
// and the finished repaint of the plot with all twelve curves shown) and a full repaint of the
// graph through the paint cycle (frame and plot).
#include "CFStatic.h"
#include "KTV_Data.h"
#include "ParameterImage.h"
#include "window/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <algorithm>
#include <memory>

namespace {

void StartPlatform()
{
    static bool started = false;
    if (started) return;
    started = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    ui::StartPlatform(argc, argv);
}

// The main view's graph: 945 x 270 client, channel 1 in colour, all twelve curves in grey.
struct GraphBench {
    // First: the graph's pictures and fonts need the platform.
    struct Platform {
        Platform() { StartPlatform(); }
    } platform;
    CWnd parent;
    std::unique_ptr<CKTV_Data> model;
    CCFStatic graph;

    GraphBench()
    {
        InitData();
        std::fill(std::begin(CurveVisible), std::end(CurveVisible), 1);
        model = std::make_unique<CKTV_Data>();
        parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 320, nullptr, nullptr);
        graph.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 955, 280), &parent, 1368);
        graph.SetOwner(&parent);
        graph.SetData(model.get());
        graph.ShowOutputChannel(0);
        graph.SetMode(4);
        AfxPumpPendingMessages();
    }
    ~GraphBench()
    {
        graph.DestroyWindow();
        parent.DestroyWindow();
        AfxPumpPendingMessages();
    }
};

LPARAM At(CPoint p) { return MAKELPARAM(p.x, p.y); }

void BM_EqGraphDragStep(benchmark::State& state)
{
    GraphBench bench;
    CFilter* band = bench.model->GetOutput(0)->GetBand(17);
    const CPoint grab = band->GetBandPointRect().CenterPoint();
    bench.graph.SendMessage(WM_MOUSEMOVE, 0, At(grab));
    bench.graph.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(grab));
    // Up and down between +6 dB and -6 dB, so that every step changes the band.
    const CPoint steps[] = {{grab.x + 40, 94}, {grab.x + 40, 166}};
    int i = 0;
    for (auto _ : state) {
        bench.graph.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(steps[i]));
        i ^= 1;
    }
    bench.graph.SendMessage(WM_LBUTTONUP, 0, At(steps[i]));
    if (band->GetFreq() == 1000) state.SkipWithError("the drag did not move the band");
}
BENCHMARK(BM_EqGraphDragStep)->Unit(benchmark::kMicrosecond);

void BM_EqGraphFullRepaint(benchmark::State& state)
{
    GraphBench bench;
    for (auto _ : state) {
        bench.graph.Invalidate();
        AfxPumpPendingMessages();
    }
}
BENCHMARK(BM_EqGraphFullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
