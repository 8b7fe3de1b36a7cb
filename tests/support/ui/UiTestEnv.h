// The test environment for everything that has windows. One UiTestEnv per test, declared before
// every window object of the test (so it is destroyed after them):
//
//   ui::test::UiTestEnv env;            // offscreen Qt, virtual clock, clean window system
//   SpyWindow top(nullptr, {0, 0, 400, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
//   env.pump();                          // every waiting message: sent, posted, input, paint, due timers
//   env.click(child, {5, 5});            // real Qt events on the host widget, routed by the window system
//   env.advance(250);                    // virtual time moves on; timers fire exactly as often as due
//   QRgb c = env.pixel(child, {1, 1});   // what the window shows (its top-level's framebuffer)
//
// Modal loops: a loop that waits with nothing to do runs the next step given to whenIdle();
// inside such a step, advance() only moves time (the loop itself delivers the ticks) and pump()
// must not be called. A loop that waits with no step left fails the test and is ended.
// When a check fails, every top-level framebuffer is written as PNG at that moment to
// $TESSARO_UI_SNAPSHOT_DIR (default: ui-snapshots/ in the working folder), named after the test.
//
// Real-X mode (TESSARO_UI_X=1 with DISPLAY set; tests/support/x11's ui_realx_run gives each test
// process its own server with a window manager): Qt's xcb platform instead of offscreen, the same
// calls. Input goes through the X server at the screen position of the point, so the server and the
// window manager decide which window gets it, and each call waits with a generous real-time deadline
// until the window system has taken it; timers still run on the virtual clock. After every input and
// every pump or idle loop that changed windows the environment checks that the screen shows each top-level
// window the window system believes visible, where no window of ours above it covers it, exactly
// as its framebuffer has it (the caret aside), and that a click reaches the window under its point;
// a violation fails the test naming the windows and writes the screen and the framebuffer as PNG.
#pragma once

#include "window/WindowApi.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace ui::test {

class UiTestEnv {
public:
    UiTestEnv();
    ~UiTestEnv();
    UiTestEnv(const UiTestEnv&) = delete;
    UiTestEnv& operator=(const UiTestEnv&) = delete;

    // Dispatches everything waiting (through the class library's pump, so PreTranslateMessage runs).
    void pump();
    // Moves virtual time on by ms, stopping at every due timer so that each tick is delivered.
    void advance(int ms);
    std::uint64_t now() const { return now_; }

    void whenIdle(std::function<void()> step) { steps_.push_back(std::move(step)); }

    // Input at a point in hwnd's client coordinates, given to hwnd's top-level host widget as Qt events.
    void mouseMove(HWND hwnd, POINT client);
    void mouseDown(HWND hwnd, POINT client, Qt::MouseButton button = Qt::LeftButton);
    void mouseUp(HWND hwnd, POINT client, Qt::MouseButton button = Qt::LeftButton);
    void click(HWND hwnd, POINT client, Qt::MouseButton button = Qt::LeftButton);
    void wheel(HWND hwnd, POINT client, int delta);
    // The pointer leaves the top-level window of hwnd.
    void mouseLeave(HWND hwnd);
    // The pointer moves onto a point of one of the toolkit's own windows (a popup menu), given in its
    // coordinates: a Qt motion event offscreen; on a real X server the pointer itself, waited for
    // until the window has had the motion.
    void pointerOnQtWindow(QWidget* window, QPoint local);
    // Keys go to the active window's host widget.
    void keyDown(int qtKey, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false);
    void keyUp(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void pressKey(int qtKey, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Real-X mode: a chord the window manager takes (Alt+Tab, Alt+F4), its keys pressed in order and
    // released the other way through the X server (once the active window has the keyboard, while the
    // program has it). Nothing
    // is waited for after that: the program sees only the keys the window manager leaves it. (There is
    // no window manager offscreen: a failure there.)
    void windowManagerChord(std::initializer_list<int> qtKeys);
    // Text committed by an input method.
    void commitText(const QString& text);
    // The window manager's close button on hwnd's top-level window.
    void requestClose(HWND hwnd);

    // A copy of what hwnd shows (its window rectangle cut from the top-level framebuffer).
    QImage snapshot(HWND hwnd) const;
    QRgb pixel(HWND hwnd, POINT client) const;
    // Writes every top-level framebuffer as PNG; returns the files written.
    std::vector<std::string> saveSnapshots(const std::string& name) const;
    const std::string& testName() const { return testName_; }

    // Whether the environment runs on a real X server (decided once per process).
    static bool realX();
    // Real-X mode: writes what the screen shows of hwnd's top-level window, with the window manager's
    // frame, as <test>-<name>-screen.png once the screen shows the window's latest picture; false
    // (and nothing written) in the offscreen mode.
    bool saveScreenShot(HWND hwnd, const std::string& name) const;

private:
    struct Real;
    void idle();
    void sendMouse(HWND hwnd, POINT client, int type, Qt::MouseButton button);
    // Real-X mode: waits until the screen shows every uncovered window of ours as its framebuffer
    // has it, or fails the test once.
    void checkScreen(const char* step) const;
    std::unique_ptr<Real> real_;
    std::uint64_t now_ = 1'000'000;
    std::deque<std::function<void()>> steps_;
    std::optional<std::uint64_t> idleAdvanceTarget_;
    bool inIdleStep_ = false;
    Qt::MouseButtons buttons_;
    Qt::KeyboardModifiers heldModifiers_;  // offscreen: the modifier keys held, which every event tells
    std::string testName_ = "ui-test";
};

}  // namespace ui::test
