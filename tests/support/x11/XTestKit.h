// A real X server for tests: its own Xvfb (on a free display, through -displayfd) with a window
// manager on it (openbox unless asked for fluxbox, i3 or none), the X tools that drive and check windows as a user and a task bar would (xdotool, wmctrl,
// xwininfo, xprop) and screenshots of the whole screen as the server shows it. Every wait polls for the
// state it needs with a generous deadline; nothing waits for a fixed time.
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport::x11 {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kDeadline{40};

// Polls `check` until it holds or the deadline passes; the last check's answer.
bool WaitUntil(const std::function<bool()>& check, Clock::duration deadline = kDeadline);

// Runs a tool to its end and gives its standard output (a failure is added to the test when the
// tool does not finish).
std::string RunTool(const QProcessEnvironment& env, const QString& program, const QStringList& args);

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
    bool operator==(const Geometry& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height && viewable == o.viewable;
    }
};
std::ostream& operator<<(std::ostream& os, const Geometry& g);
std::string GeometryText(const Geometry& g);  // "x,y,width,height"

// The X server the environment's DISPLAY (and XAUTHORITY) name.
class XDisplay {
public:
    explicit XDisplay(QProcessEnvironment env = {}) : env_(std::move(env)) {}

    const QProcessEnvironment& env() const { return env_; }
    std::string tool(const QString& program, const QStringList& args) const { return RunTool(env_, program, args); }
    std::string xprop(const std::string& window, const std::string& atom) const;
    std::string xdotool(const QStringList& args) const { return tool("xdotool", args); }

    // Absolute geometry and map state, as xwininfo reports them.
    Geometry geometry(const std::string& window) const;
    // left, right, top, bottom
    std::vector<int> frameExtents(const std::string& window) const;
    std::string focusWindow() const;
    // The top-level windows whose name is exactly `name` (xdotool's ids, in decimal).
    std::vector<std::string> windowsNamed(const std::string& name) const;
    // The whole screen as the server shows it (the root window's pixels); a null image when it
    // cannot be read. (Not through xwd: with windows of their own colormaps overlapping, as every
    // Qt window has one, xwd rebuilds the screen window by window and loses what lies on top.)
    QImage screenshot() const;

protected:
    QProcessEnvironment env_;
};

// The window managers a test can run under. They differ where the program must not care:
// openbox answers a request for a window's frame before the window is mapped and keeps owned windows
// above their owner; fluxbox offers that request and never answers it; i3 (every window floating, as
// a user of such a program sets it) raises a window clicked over the windows it owns.
enum class WindowManager { Absent, Openbox, Fluxbox, I3 };
// "none", "openbox", "fluxbox", "i3"; nothing for another name.
std::optional<WindowManager> WindowManagerNamed(const std::string& name);
std::string NameOf(WindowManager wm);

// An Xvfb of our own with a window manager on it (or, when asked, with none at all).
class XServer : public XDisplay {
public:
    explicit XServer(QSize screen = {1280, 800}, WindowManager wm = WindowManager::Openbox);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool up() const { return wmUp_; }
    WindowManager windowManager() const { return wmKind_; }
    // Stops and resumes the window manager: while it is stopped it answers nothing (a slow one, at
    // its worst).
    void pauseWindowManager(bool paused);
    // Why the server or the window manager did not come up.
    const std::string& problem() const { return problem_; }

private:
    bool startWindowManager();
    bool framesAWindow() const;

    pid_t xvfb_ = -1;
    WindowManager wmKind_;
    QTemporaryDir wmHome_;  // the window manager's settings, apart from the user's
    QProcess wm_;
    bool wmUp_ = false;
    std::string problem_ = "Xvfb gave no display";
};

// A true-colour ZPixmap dump as xwd writes it (24 or 32 bits per pixel, either byte order).
QImage ReadXwd(const std::string& bytes);

}  // namespace testsupport::x11
