// A full repaint of a main-view sized window holding 300 skinned buttons: bitmap buttons (each
// paint loads and stretches its skin bitmap and draws its caption), and a mix of bitmap, XP and
// PNG buttons.
#include "BitButton.h"
#include "BtnPng.h"
#include "XPButton.h"

#include "afx/Dc.h"
#include "afx/Wnd.h"
#include "afx/Controls.h"
#include "window/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Only the first call does the work, so each benchmark can call this without knowing which one
// runs first. The argument count and array are static so that they outlive this call.
void startPlatform()
{
    static bool started = false;
    if (started) return;
    started = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    ui::StartPlatform(argc, argv);
    ui::RegisterStandardControls();
}

// Paints its own background: the erase message carries the device context in wParam, and returning
// TRUE here keeps it from reaching CWnd.
class CView : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            CRect r;
            GetClientRect(&r);
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&r, RGB(38, 44, 56));
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

HWND makeButton(CWnd& view, int i, DWORD style, int w, int h)
{
    constexpr int cols = 15;
    // Fills rows of 15 in cells of 84 by 36. The last button, i = 299, lands in column 14, row 19,
    // at x = 1180, y = 688; at 64 by 28 it ends at 1244, 716, still inside the 1280 by 726 view.
    const int x = 4 + (i % cols) * 84, y = 4 + (i / cols) * 36;
    // Odd buttons get a caption and even ones none, so both cases are painted.
    return CreateWindowEx(0, WC_BUTTON, i % 2 ? "CH" : "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, view,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(3000 + i)), nullptr, nullptr);
}

// `fill` creates the buttons as children of the view and hands their objects to the vector, which
// must keep them alive through the timed loop.
template <class Fill>
void repaint(benchmark::State& state, Fill&& fill)
{
    startPlatform();
    CView view;
    view.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 726, nullptr, nullptr);
    std::vector<std::unique_ptr<CWnd>> buttons;
    fill(view, buttons);
    // Drains the messages left from creation, which would otherwise be counted in the first timed
    // pass.
    AfxPumpPendingMessages();
    for (auto _ : state) {
        view.Invalidate(TRUE);
        const int painted = AfxPumpPendingMessages();
        // The view plus its 300 buttons, one message each; a `fill` that makes another number of
        // windows has to change this figure too.
        if (painted != 301) state.SkipWithError("not every window painted");
    }
    // The button objects go while their parent window still exists, and the last pump empties the
    // queue for the next benchmark in this process.
    buttons.clear();
    view.DestroyWindow();
    AfxPumpPendingMessages();
}

void BM_FullRepaint300BitButtons(benchmark::State& state)
{
    repaint(state, [](CWnd& view, std::vector<std::unique_ptr<CWnd>>& buttons) {
        for (int i = 0; i < 300; ++i) {
            auto b = std::make_unique<CBitButton>();
            b->SubclassWindow(makeButton(view, i, BS_PUSHBUTTON, 64, 28));
            b->SetBitmaps(692, 693, 693);
            // Checks 100 of the 300, so both check states are in the figure.
            b->SetCheck(i % 3 == 0);
            buttons.push_back(std::move(b));
        }
    });
}
BENCHMARK(BM_FullRepaint300BitButtons)->Unit(benchmark::kMillisecond);

void BM_FullRepaint300MixedButtons(benchmark::State& state)
{
    repaint(state, [](CWnd& view, std::vector<std::unique_ptr<CWnd>>& buttons) {
        for (int i = 0; i < 300; ++i) {
            // One hundred of each kind; as 15 is a multiple of 3, each column holds a single kind.
            if (i % 3 == 0) {
                auto b = std::make_unique<CBitButton>();
                b->SubclassWindow(makeButton(view, i, BS_PUSHBUTTON, 64, 28));
                b->SetBitmaps(692, 693, 693);
                buttons.push_back(std::move(b));
            } else if (i % 3 == 1) {
                auto b = std::make_unique<CXPButton>();
                b->SubclassWindow(makeButton(view, i, BS_OWNERDRAW, 48, 18));
                b->SetBitmaps(235, 548, 238, 236, 234, 547);
                buttons.push_back(std::move(b));
            } else {
                auto b = std::make_unique<CBtnPng>();
                b->SubclassWindow(makeButton(view, i, BS_PUSHBUTTON, 24, 24));
                b->LoadPng(432, 431, 431);
                b->LoadPngChecked(431, 431, 431);
                buttons.push_back(std::move(b));
            }
        }
    });
}
BENCHMARK(BM_FullRepaint300MixedButtons)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
