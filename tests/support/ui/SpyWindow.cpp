/*
 * Creates a window whose procedure logs each message that reaches its object, then offers it to
 * the test's hooks and finally to DefWindowProc. The object travels through CreateWindowEx's last
 * parameter into the window's user data, where the static procedure finds it again. The query
 * methods only read that log.
 */
#include "SpyWindow.h"

#include "window/DeviceContext.h"
#include "window/WindowSystem.h"

#include <algorithm>
#include <string>

namespace ui::test {

namespace {

// The class style is the cache key and part of the name, so each style is registered once: style 8
// gives "TessaroSpy8".
LPCTSTR spyClass(UINT classStyle, WNDPROC proc)
{
    static std::vector<std::pair<UINT, std::string>> names;
    for (auto& [style, name] : names)
        if (style == classStyle) return name.c_str();
    names.emplace_back(classStyle, "TessaroSpy" + std::to_string(classStyle));
    WNDCLASS wc;
    wc.style = classStyle;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = names.back().second.c_str();
    RegisterClass(&wc);
    return names.back().second.c_str();
}

}  // namespace

SpyWindow::SpyWindow(HWND parent, RECT r, DWORD style, UINT id, DWORD exStyle, UINT classStyle)
{
    if (!parent) style &= ~WS_CHILD;
    hwnd_ = CreateWindowEx(exStyle, spyClass(classStyle, &SpyWindow::Proc), "spy", style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, this);
}

SpyWindow::~SpyWindow()
{
    if (IsWindow(hwnd_)) {
        // Detaching first sends the messages of the destruction straight to DefWindowProc, so no
        // hook runs on an object being destroyed.
        SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

LRESULT CALLBACK SpyWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    // Messages that arrive before WM_NCCREATE find no object and go unlogged.
    auto* self = reinterpret_cast<SpyWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
    const MSG* q = ws().dispatching;
    // A message sent while another is being dispatched differs from it in some field and so counts
    // as sent.
    const bool queued = q && q->hwnd == hwnd && q->message == message && q->wParam == wParam && q->lParam == lParam;
    // Logged before the hook, so a message that onMessage ends is still recorded.
    self->log_.push_back({message, wParam, lParam, queued});
    if (self->onMessage)
        if (auto r = self->onMessage(hwnd, message, wParam, lParam)) return *r;
    if (message == WM_PAINT && self->onPaint) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (QPainter* p = DcPainter(dc)) self->onPaint(*p);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_NCDESTROY) self->hwnd_ = nullptr;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::vector<UINT> SpyWindow::messages(std::initializer_list<UINT> only) const
{
    std::vector<UINT> out;
    for (const Record& r : log_)
        if (only.size() == 0 || std::find(only.begin(), only.end(), r.message) != only.end()) out.push_back(r.message);
    return out;
}

int SpyWindow::count(UINT message) const
{
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const Record& r) { return r.message == message; }));
}

// The pointer goes into the log: use it before another message arrives or clear() runs.
const SpyWindow::Record* SpyWindow::last(UINT message) const
{
    for (auto it = log_.rbegin(); it != log_.rend(); ++it)
        if (it->message == message) return &*it;
    return nullptr;
}

}  // namespace ui::test
