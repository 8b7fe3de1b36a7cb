// Window system hot paths: posting and dispatching messages (also from another thread), and one
// full repaint of a main-view sized window with 500 painted children.
#include "afx/Wnd.h"
#include "window/DeviceContext.h"
#include "window/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <atomic>
#include <thread>

namespace {

// A message number from the WM_USER range, so countingProc counts only what the benchmarks post or
// send, not the system's own window messages.
constexpr UINT kCount = WM_USER + 1;
// A plain long is enough: the posting thread never touches it, only the thread that dispatches
// resets, raises and reads it.
long received = 0;

LRESULT CALLBACK countingProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == kCount) {
        ++received;
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

// A control-like child: background, a small skin picture and a frame, as the skinned controls draw.
LRESULT CALLBACK paintingProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    static const QImage skin = [] {
        QImage img(24, 16, QImage::Format_RGB32);
        img.fill(QColor(40, 90, 160));
        QPainter p(&img);
        p.fillRect(4, 4, 16, 8, QColor(220, 220, 60));
        return img;
    }();
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        // Without a painter the drawing is skipped, but EndPaint still runs to pair with
        // BeginPaint.
        if (QPainter* p = ui::DcPainter(dc)) {
            RECT rc;
            GetClientRect(h, &rc);
            p->fillRect(QRect(0, 0, rc.right, rc.bottom), QColor(230, 228, 238));
            p->drawImage(2, 2, skin);
            p->setPen(QColor(90, 90, 90));
            // A one-pixel pen covers one pixel more than the given size, so a 49 x 34 child needs
            // 48 x 33 to keep its right and bottom edges visible.
            p->drawRect(0, 0, rc.right - 1, rc.bottom - 1);
        }
        EndPaint(h, &ps);
        return 0;
    }
    // Nonzero means the background is done; WM_PAINT fills the whole client area itself, so
    // erasing would only paint it twice.
    if (m == WM_ERASEBKGND) return 1;
    return DefWindowProc(h, m, w, l);
}

void startPlatform()
{
    // Every benchmark calls this, and the library may run a benchmark function several times, but
    // the classes must be registered once.
    static bool started = false;
    if (started) return;
    started = true;
    // Qt reads this when its application object is created, so it must be set before
    // StartPlatform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    ui::StartPlatform(argc, argv);
    WNDCLASS wc;
    wc.lpfnWndProc = &countingProc;
    wc.lpszClassName = "BenchCounter";
    RegisterClass(&wc);
    wc.lpfnWndProc = &paintingProc;
    wc.lpszClassName = "BenchPainted";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterClass(&wc);
}

void BM_PostAndDispatchSameThread(benchmark::State& state)
{
    startPlatform();
    HWND h = CreateWindowEx(0, "BenchCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const long batch = state.range(0);
    for (auto _ : state) {
        received = 0;
        for (long i = 0; i < batch; ++i) PostMessage(h, kCount, static_cast<WPARAM>(i), 0);
        // The count is tested before GetMessage, which would otherwise block on the empty queue
        // after the last message of the batch.
        MSG msg;
        while (received < batch && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    }
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(h);
}
BENCHMARK(BM_PostAndDispatchSameThread)->Arg(1000);

// The link thread's road: another thread posts, the user-interface thread waits in its loop.
void BM_PostFromAnotherThreadAndDispatch(benchmark::State& state)
{
    startPlatform();
    HWND h = CreateWindowEx(0, "BenchCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const long batch = state.range(0);
    for (auto _ : state) {
        received = 0;
        std::thread poster([&] {
            for (long i = 0; i < batch; ++i) PostMessage(h, kCount, static_cast<WPARAM>(i), 0);
        });
        MSG msg;
        while (received < batch && GetMessage(&msg, nullptr, 0, 0)) {
            if (!AfxPreTranslateMessage(&msg)) DispatchMessage(&msg);
        }
        // The thread borrows h and batch by reference, and destroying an unjoined std::thread ends
        // the program.
        poster.join();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(h);
}
// Wall time, because CPU time would leave out the waits for the poster.
BENCHMARK(BM_PostFromAnotherThreadAndDispatch)->Arg(1000)->UseRealTime();

void BM_SendMessage(benchmark::State& state)
{
    startPlatform();
    HWND h = CreateWindowEx(0, "BenchCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    for (auto _ : state) SendMessage(h, kCount, 0, 0);
    DestroyWindow(h);
}
BENCHMARK(BM_SendMessage);

// Invalidate the whole 1280 x 726 window and run the paint cycle until every child has painted.
void BM_FullRepaint500Children(benchmark::State& state)
{
    startPlatform();
    HWND top = CreateWindowEx(0, "BenchPainted", "view", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 726, nullptr, nullptr, nullptr, nullptr);
    // Whole-number division gives cells of 51 x 36. Child 26 is in column 1, row 1, so it starts
    // at 52, 37 and measures 49 x 34.
    const int cols = 25, rows = 20, w = 1280 / cols, hgt = 726 / rows;
    for (int i = 0; i < 500; ++i) {
        const int x = (i % cols) * w, y = (i / cols) * hgt;
        CreateWindowEx(0, "BenchPainted", "", WS_CHILD | WS_VISIBLE, x + 1, y + 1, w - 2, hgt - 2, top,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1000 + i)), nullptr, nullptr);
    }
    // Drains the messages of creation and first painting, which would otherwise be counted in the
    // first measured round.
    AfxPumpPendingMessages();
    for (auto _ : state) {
        InvalidateRect(top, nullptr, TRUE);
        const int painted = AfxPumpPendingMessages();
        // 501 is the 500 children plus the top window.
        if (painted != 501) state.SkipWithError("not every window painted");
    }
    DestroyWindow(top);
    AfxPumpPendingMessages();
}
BENCHMARK(BM_FullRepaint500Children)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
