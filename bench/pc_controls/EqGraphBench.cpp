// The EQ graph's hot paths: one drag step of a band point (the mouse move, the band's new values
// and the finished repaint of the plot with all twelve curves shown) and a full repaint of the
// graph through the paint cycle (frame and plot). Beside the drag step, in the same run, its
// floor: what a step changes (the band's area, the channel's grey and coloured curves, its handle
// and mark, its Q handles and its info text) drawn straight into one image with QPainter.
#include "CFStatic.h"
#include "KTV_Data.h"
#include "ParameterImage.h"
#include "gdi/DrawingLog.h"
#include "window/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <memory>

namespace {

// Thread CPU time: on a loaded machine the wall clock also counts the stretches in which other
// programs had the CPU, the CPU time only the work; ratios are taken from it.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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

// What one drag step changes, drawn with QPainter as the graph draws it: the band's area, the
// grey and the coloured curve of the channel, the band's handle with its mark, its Q handles and
// its info text.
void DrawStepFloor(QPainter& p, CKTV_OutData& channel, CFilter& band)
{
    const QColor area(68, 86, 98);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(area);
    p.setBrush(area);
    QPolygon polygon;
    for (int i = 0; i < kPolygonPoints; ++i) polygon << QPoint(band.GetPolygon()[i].x, band.GetPolygon()[i].y);
    p.drawPolygon(polygon);

    const CurvePointF* points = channel.GetCurve().GetPointsExact();
    QPolygonF curve;
    for (int i = 0; i < kFrequencyPoints; ++i) curve << QPointF(points[i].X + 0.5, points[i].Y + 0.5);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    const ArgbColor c = channel.GetCurveColor();
    for (const QColor& colour : {QColor(83, 83, 83), QColor(c.r, c.g, c.b)}) {
        QPen pen(colour, 2.0);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        ui::gdi::StrokePolyline(p, curve, pen);
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    p.setFont(font);
    const CRect r = band.GetBandPointRect();
    p.setPen(QColor(62, 62, 65));
    p.setBrush(QColor(249, 185, 85));
    p.drawEllipse(QRect(r.left - 3, r.top - 3, r.Width() + 6, r.Height() + 6));
    p.setPen(Qt::white);
    p.drawText(QRect(r.left, r.top, r.Width(), r.Height()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, "18");
    p.setPen(QColor(254, 168, 18));
    p.setBrush(QColor(254, 168, 18));
    for (const CRect& q : {band.GetLeftQRect(), band.GetRightQRect()}) p.drawEllipse(QRect(q.left, q.top, q.Width(), q.Height()));
    const CRect label = band.GetLabelRect();
    p.setPen(Qt::white);
    p.drawText(QRect(label.left, label.top, label.Width(), label.Height()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
               QString::fromUtf8(band.GetInfoText().GetString()));
}

void BM_EqGraphDragStep(benchmark::State& state)
{
    GraphBench bench;
    CFilter* band = bench.model->GetOutput(0)->GetBand(17);
    const CPoint grab = band->GetBandPointRect().CenterPoint();
    bench.graph.SendMessage(WM_MOUSEMOVE, 0, At(grab));
    bench.graph.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(grab));
    // Up and down between +6 dB and -6 dB, so that every step changes the band.
    const CPoint steps[] = {{grab.x + 40, 94}, {grab.x + 40, 166}};
    QImage floorImage(945, 270, QImage::Format_RGB32);
    floorImage.fill(QColor(27, 27, 27));
    QImage scratch(160, 40, QImage::Format_RGB32);
    QPolygonF other;
    for (int x = 0; x < 120; x += 4) other << QPointF(x + 0.5, 20.5 + (x % 3));
    QPen otherPen(Qt::white, 2.0);
    otherPen.setCapStyle(Qt::FlatCap);
    otherPen.setJoinStyle(Qt::MiterJoin);
    using Clock = std::chrono::steady_clock;
    Clock::duration drags{}, floors{};
    double dragCpu = 0, floorCpu = 0;
    int i = 0;
    for (auto _ : state) {
        // Taken in turns, so that a load on the machine falls on both alike.
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuSeconds();
        bench.graph.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(steps[i]));
        const double c1 = ThreadCpuSeconds();
        const auto t1 = Clock::now();
        // The drawing layer keeps the outline of the last curve it stroked, and the step has just
        // stroked this one: the floor makes its own outline, as the step made its own (its curve
        // was new), so another curve is stroked first, untimed.
        {
            QPainter p(&scratch);
            p.setRenderHint(QPainter::Antialiasing);
            ui::gdi::StrokePolyline(p, other, otherPen);
        }
        const double c1b = ThreadCpuSeconds();
        const auto t1b = Clock::now();
        {
            QPainter p(&floorImage);
            DrawStepFloor(p, *bench.model->GetOutput(0), *band);
        }
        const double c2 = ThreadCpuSeconds();
        const auto t2 = Clock::now();
        drags += t1 - t0;
        floors += t2 - t1b;
        dragCpu += c1 - c0;
        floorCpu += c2 - c1b;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        i ^= 1;
    }
    bench.graph.SendMessage(WM_LBUTTONUP, 0, At(steps[i]));
    if (band->GetFreq() == 1000) state.SkipWithError("the drag did not move the band");
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["step_cpu_us"] = dragCpu * 1e6 / n;
    state.counters["floor_cpu_us"] = floorCpu * 1e6 / n;
    state.counters["floor_wall_us"] = std::chrono::duration<double, std::micro>(floors).count() / n;
    state.counters["ratio_cpu"] = dragCpu / floorCpu;
    state.counters["ratio_wall"] = std::chrono::duration<double>(drags) / std::chrono::duration<double>(floors);
}
BENCHMARK(BM_EqGraphDragStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
