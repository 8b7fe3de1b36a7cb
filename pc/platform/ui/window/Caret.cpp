// The caret: state, blinking on the window system's clock, and what the host shows.
#include "window/HostWidget.h"
#include "window/WindowSystem.h"

namespace ui {

namespace {

// Asks the host to show the caret's area again (the caret appears, moves or goes).
void refreshCaretArea()
{
    WindowSystem& s = ws();
    Window* w = s.find(s.caret.hwnd);
    if (!w) return;
    // The caret's position is relative to the client area, so the client area's place on the
    // surface is added before the rectangle is presented.
    const QRect r(s.surfaceClient(w).topLeft() + s.caret.pos, s.caret.size);
    s.present(s.topOf(w), QRegion(r));
}

// Hiding is counted, not switched: only a count of zero on an existing caret makes it visible.
bool visibleNow(const WindowSystem::Caret& c) { return c.hwnd && c.hideCount == 0; }

// Starts a fresh "on" phase with a full interval ahead, so a caret just shown or moved is seen at
// once.
void restartBlink()
{
    WindowSystem& s = ws();
    s.caret.blinkOn = visibleNow(s.caret);
    s.caret.nextBlink = s.now() + s.caret.blinkMs;
    refreshCaretArea();
}

}  // namespace

// The next toggle is counted from now, so a late tick flips the caret once instead of catching up
// on the missed phases.
void WindowSystem::caretTick()
{
    if (!visibleNow(caret) || now() < caret.nextBlink) return;
    caret.blinkOn = !caret.blinkOn;
    caret.nextBlink = now() + caret.blinkMs;
    refreshCaretArea();
}

// Writes rect and clip only when it returns true. The host inverts this area while painting and
// leaves the framebuffer alone, so a repaint with blinkOn false erases the caret.
bool WindowSystem::caretShown(HWND topHandle, QRect* rect, QRegion* clip)
{
    if (!visibleNow(caret) || !caret.blinkOn) return false;
    Window* w = find(caret.hwnd);
    if (!w || topOf(w)->handle != topHandle) return false;
    *rect = QRect(surfaceClient(w).topLeft() + caret.pos, caret.size);
    *clip = visibleRegion(w, true);
    return true;
}

}  // namespace ui

using namespace ui;

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height)
{
    WindowSystem& s = ws();
    if (!s.find(hwnd)) return FALSE;
    // There is one caret for the whole window system, so a previous one is wiped from the screen
    // before its record is overwritten.
    DestroyCaret();
    s.caret.hwnd = hwnd;
    s.caret.size = QSize(width > 0 ? width : 1, height > 0 ? height : 16);
    s.caret.pos = QPoint();
    // A new caret starts hidden once; the first ShowCaret brings the count to 0 and lights it.
    s.caret.hideCount = 1;
    s.caret.blinkOn = false;
    return TRUE;
}

BOOL DestroyCaret()
{
    WindowSystem& s = ws();
    if (!s.caret.hwnd) return FALSE;
    // Turned off and refreshed while hwnd, pos and size still stand, because refreshCaretArea
    // needs them to find the old area.
    s.caret.blinkOn = false;
    refreshCaretArea();
    const UINT blink = s.caret.blinkMs;
    s.caret = WindowSystem::Caret{};
    // The blink time outlives the caret, as it is a setting of the system and not of one window.
    s.caret.blinkMs = blink;
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    WindowSystem& s = ws();
    if (!s.caret.hwnd || (hwnd && hwnd != s.caret.hwnd) || s.caret.hideCount == 0) return FALSE;
    if (--s.caret.hideCount == 0) restartBlink();
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    WindowSystem& s = ws();
    if (!s.caret.hwnd || (hwnd && hwnd != s.caret.hwnd)) return FALSE;
    // Two HideCaret calls on a visible caret raise the count from 0 to 2, so two ShowCaret calls
    // are needed; only the first hide has to repaint.
    if (s.caret.hideCount++ == 0) {
        s.caret.blinkOn = false;
        refreshCaretArea();
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    WindowSystem& s = ws();
    if (!s.caret.hwnd) return FALSE;
    const bool on = s.caret.blinkOn;
    // The old place is repainted without the caret before pos changes; afterwards that area could
    // no longer be worked out.
    s.caret.blinkOn = false;
    refreshCaretArea();
    s.caret.pos = QPoint(x, y);
    if (on || visibleNow(s.caret)) restartBlink();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point)
{
    if (!point) return FALSE;
    point->x = ws().caret.pos.x();
    point->y = ws().caret.pos.y();
    return TRUE;
}

UINT GetCaretBlinkTime() { return ws().caret.blinkMs; }

BOOL SetCaretBlinkTime(UINT ms)
{
    // Zero selects 530 ms. A phase already running keeps its nextBlink, and the new time applies
    // from the next toggle.
    ws().caret.blinkMs = ms ? ms : 530;
    return TRUE;
}
