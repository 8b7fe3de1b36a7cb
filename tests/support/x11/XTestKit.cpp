#include "XTestKit.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <QDir>
#include <QFile>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <thread>

namespace testsupport::x11 {

using namespace std::chrono_literals;

namespace {

int MaskShift(std::uint32_t mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& check, Clock::duration deadline)
{
    const auto end = Clock::now() + deadline;
    while (Clock::now() < end) {
        if (check()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return check();
}

std::string RunTool(const QProcessEnvironment& env, const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << " did not finish";
        return {};
    }
    return p.readAllStandardOutput().toStdString();
}

std::ostream& operator<<(std::ostream& os, const Geometry& g)
{
    return os << g.x << "," << g.y << " " << g.width << "x" << g.height << (g.viewable ? " viewable" : " unmapped");
}

std::string GeometryText(const Geometry& g)
{
    return std::to_string(g.x) + "," + std::to_string(g.y) + "," + std::to_string(g.width) + "," + std::to_string(g.height);
}

// ---- any display ----------------------------------------------------------------------------------------------

std::string XDisplay::xprop(const std::string& window, const std::string& atom) const
{
    if (window == "-root") return tool("xprop", {"-root", QString::fromStdString(atom)});
    return tool("xprop", {"-id", QString::fromStdString(window), QString::fromStdString(atom)});
}

Geometry XDisplay::geometry(const std::string& window) const
{
    Geometry g;
    std::istringstream in(tool("xwininfo", {"-id", QString::fromStdString(window)}));
    for (std::string line; std::getline(in, line);) {
        auto value = [&](const char* key, int* out) {
            const auto at = line.find(key);
            if (at != std::string::npos) *out = std::stoi(line.substr(at + std::strlen(key)));
        };
        value("Absolute upper-left X:", &g.x);
        value("Absolute upper-left Y:", &g.y);
        value("Width:", &g.width);
        value("Height:", &g.height);
        if (line.find("Map State: IsViewable") != std::string::npos) g.viewable = true;
    }
    return g;
}

std::vector<int> XDisplay::frameExtents(const std::string& window) const
{
    std::vector<int> v;
    const std::string text = xprop(window, "_NET_FRAME_EXTENTS");
    const auto eq = text.find('=');
    if (eq == std::string::npos) return v;
    std::istringstream in(text.substr(eq + 1));
    for (std::string item; std::getline(in, item, ',');) v.push_back(std::stoi(item));
    return v;
}

std::string XDisplay::focusWindow() const
{
    std::string id = xdotool({"getwindowfocus"});
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

std::vector<std::string> XDisplay::windowsNamed(const std::string& name) const
{
    // xdotool matches a regular expression; the name is taken literally.
    std::string pattern = "^";
    for (char c : name) {
        if (std::strchr(".^$*+?()[]{}|\\", c)) pattern += '\\';
        pattern += c;
    }
    pattern += "$";
    std::vector<std::string> ids;
    std::istringstream in(xdotool({"search", "--onlyvisible", "--name", QString::fromStdString(pattern)}));
    for (std::string id; in >> id;) ids.push_back(id);
    return ids;
}

QImage XDisplay::screenshot() const
{
    const QByteArray name = env_.value("DISPLAY").toLocal8Bit();
    // The connection is made in this process, which reads the authority file from its own environment:
    // a server started by another program (xvfb-run) takes the one this display was given.
    const QByteArray savedAuthority = qgetenv("XAUTHORITY");
    if (env_.contains("XAUTHORITY")) qputenv("XAUTHORITY", env_.value("XAUTHORITY").toLocal8Bit());
    Display* display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (savedAuthority.isNull()) qunsetenv("XAUTHORITY");
    else qputenv("XAUTHORITY", savedAuthority);
    if (!display) return {};
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    QImage image;
    if (XGetWindowAttributes(display, root, &attributes)) {
        if (XImage* x = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap)) {
            const unsigned long masks[3] = {x->red_mask, x->green_mask, x->blue_mask};
            if (masks[0] && masks[1] && masks[2]) {
                image = QImage(x->width, x->height, QImage::Format_RGB32);
                for (int y = 0; y < x->height; ++y) {
                    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
                    for (int col = 0; col < x->width; ++col) {
                        const unsigned long v = XGetPixel(x, col, y);
                        int rgb[3];
                        for (int c = 0; c < 3; ++c) rgb[c] = int((v & masks[c]) >> MaskShift(std::uint32_t(masks[c]))) & 0xFF;
                        out[col] = qRgb(rgb[0], rgb[1], rgb[2]);
                    }
                }
            }
            XDestroyImage(x);
        }
    }
    XCloseDisplay(display);
    return image;
}

// ---- a server of our own --------------------------------------------------------------------------------------

std::optional<WindowManager> WindowManagerNamed(const std::string& name)
{
    for (WindowManager wm : {WindowManager::Absent, WindowManager::Openbox, WindowManager::Fluxbox, WindowManager::I3})
        if (NameOf(wm) == name) return wm;
    return std::nullopt;
}

std::string NameOf(WindowManager wm)
{
    switch (wm) {
    case WindowManager::Absent: return "none";
    case WindowManager::Openbox: return "openbox";
    case WindowManager::Fluxbox: return "fluxbox";
    case WindowManager::I3: return "i3";
    }
    return "?";
}

XServer::XServer(QSize screen, WindowManager wm) : wmKind_(wm)
{
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    xvfb_ = fork();
    if (xvfb_ == 0) {
        // The server goes with the process that started it, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: by default the server resets when its last client leaves, and a reset drops
        // every connection that is still being set up. The tools come and go one at a time while
        // the window manager connects, so a reset at that moment ended openbox before it was up.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", size.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    const auto end = Clock::now() + kDeadline;
    while (Clock::now() < end && number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char c[16];
        const ssize_t n = read(fds[0], c, sizeof c);
        if (n <= 0) break;
        number.append(c, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return;
    number.erase(number.find('\n'));
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("DISPLAY", QString::fromStdString(":" + number));
    env_.remove("XAUTHORITY");
    env_.insert("QT_QPA_PLATFORM", "xcb");
    // The X keyboard library copies counted, unterminated strings with strndup, which strict
    // string checks take for an overflow; every other check stays.
    if (env_.contains("ASAN_OPTIONS")) env_.insert("ASAN_OPTIONS", env_.value("ASAN_OPTIONS") + ":strict_string_checks=0");
    problem_.clear();
    wmUp_ = wm == WindowManager::Absent || startWindowManager();
}

bool XServer::startWindowManager()
{
    const std::string name = NameOf(wmKind_);
    // Each window manager reads and writes its settings in a home of its own.
    QProcessEnvironment wmEnv = env_;
    wmEnv.insert("HOME", wmHome_.path());
    const auto write = [&](const QString& file, const char* text) {
        QFile f(wmHome_.filePath(file));
        return f.open(QIODevice::WriteOnly) && f.write(text) == qint64(std::strlen(text));
    };
    QStringList args;
    QString program = QString::fromStdString(name);
    if (wmKind_ == WindowManager::Openbox) {
        args = QStringList{"--sm-disable"};
    } else if (wmKind_ == WindowManager::Fluxbox) {
        // Its usual keys (Alt+Tab, Alt+F4), click to focus and raise, and no tool bar taking a strip of
        // the screen from the work area.
        write("init",
              "session.configVersion: 13\n"
              "session.keyFile: /etc/X11/fluxbox/keys\n"
              "session.screen0.toolbar.visible: false\n"
              "session.screen0.slit.autoHide: true\n"
              "session.screen0.focusModel: ClickFocus\n"
              "session.screen0.clickRaises: true\n"
              "session.screen0.workspaces: 1\n");
        args = QStringList{"-rc", wmHome_.filePath("init")};
        // Its style sets the desktop's picture through fbsetbg, which finds no program to set it with on
        // a bare server and says so in a window of its own (over the program's windows, in the focus
        // order): a setter that does nothing comes first on its path.
        QDir(wmHome_.path()).mkpath("bin");
        if (write("bin/fbsetbg", "#!/bin/sh\nexit 0\n"))
            QFile::setPermissions(wmHome_.filePath("bin/fbsetbg"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        wmEnv.insert("PATH", wmHome_.filePath("bin") + ":" + wmEnv.value("PATH"));
    } else {
        // Every window floating, as a user of a program of many windows sets it; no bar, no focus
        // following the pointer, the usual Alt+F4.
        write("config",
              "font pango:monospace 8\n"
              "focus_follows_mouse no\n"
              "for_window [class=\".*\"] floating enable\n"
              "bindsym Mod1+F4 kill\n");
        args = QStringList{"-c", wmHome_.filePath("config")};
    }
    wm_.setProcessEnvironment(wmEnv);
    wm_.setProcessChannelMode(QProcess::MergedChannels);
    wm_.start(program, args);
    if (!wm_.waitForStarted(30000)) {
        problem_ = "display " + env_.value("DISPLAY").toStdString() + ": " + name + " did not start";
        return false;
    }
    bool ended = false;
    const bool up = WaitUntil([&] {
        // Waiting 0 ms lets QProcess notice an end without an event loop.
        ended = wm_.state() == QProcess::NotRunning || wm_.waitForFinished(0);
        return ended || xprop("-root", "_NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
    });
    if (up && !ended) {
        if (framesAWindow()) return true;
        problem_ = "display " + env_.value("DISPLAY").toStdString() + ": " + name + " never framed a window mapped on it";
        return false;
    }
    problem_ = "display " + env_.value("DISPLAY").toStdString() + ", " + name + " " +
               (ended ? "ended with " + std::to_string(wm_.exitCode()) : std::string("running")) +
               ", root check: " + xprop("-root", "_NET_SUPPORTING_WM_CHECK") + ", " + name + " said: " +
               wm_.readAll().toStdString();
    return false;
}

bool XServer::framesAWindow() const
{
    // The window manager names itself on the root before its start is over, and a window mapped in
    // that time could stay unmapped for good: a test's first window never showed. A window of our
    // own is mapped (again, while it is not taken) until the window manager has put it in a frame.
    Display* d = XOpenDisplay(env_.value("DISPLAY").toLocal8Bit().constData());
    if (!d) return false;
    const ::Window root = DefaultRootWindow(d);
    const ::Window probe = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    auto framed = [&] {
        ::Window r = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, probe, &r, &parent, &children, &n)) return false;
        if (children) XFree(children);
        return parent != root;
    };
    bool taken = false;
    for (const auto end = Clock::now() + kDeadline; !taken && Clock::now() < end;) {
        XMapWindow(d, probe);
        XSync(d, False);
        taken = WaitUntil(framed, 1s);
    }
    XDestroyWindow(d, probe);
    XCloseDisplay(d);
    return taken;
}

void XServer::pauseWindowManager(bool paused)
{
    if (wm_.state() == QProcess::Running) kill(pid_t(wm_.processId()), paused ? SIGSTOP : SIGCONT);
}

XServer::~XServer()
{
    if (wm_.state() != QProcess::NotRunning) {
        pauseWindowManager(false);
        wm_.terminate();
        if (!wm_.waitForFinished(10000)) {
            wm_.kill();
            wm_.waitForFinished();
        }
    }
    if (xvfb_ > 0) {
        kill(xvfb_, SIGTERM);
        waitpid(xvfb_, nullptr, 0);
    }
}

// ---- screenshots ----------------------------------------------------------------------------------------------

namespace {

std::uint32_t BigEndian(const std::string& bytes, std::size_t at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

}  // namespace

QImage ReadXwd(const std::string& data)
{
    // The header: 25 big-endian 32-bit fields, then the window name; then the colour entries of
    // 12 bytes each, then the pixels.
    if (data.size() < 100) return {};
    const std::uint32_t headerSize = BigEndian(data, 0), format = BigEndian(data, 8);
    const std::uint32_t width = BigEndian(data, 16), height = BigEndian(data, 20);
    const std::uint32_t byteOrder = BigEndian(data, 28), bitsPerPixel = BigEndian(data, 44);
    const std::uint32_t bytesPerLine = BigEndian(data, 48);
    const std::uint32_t masks[3] = {BigEndian(data, 56), BigEndian(data, 60), BigEndian(data, 64)};
    const std::uint32_t colours = BigEndian(data, 76);
    constexpr std::uint32_t kZPixmap = 2;
    // With windows of several visuals on the screen xwd packs 3 bytes a pixel into lines as long
    // as 4-byte pixels would need.
    const std::uint32_t bytesPerPixel = bitsPerPixel / 8;
    if (format != kZPixmap || (bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0 || width > 16384 ||
        height > 16384 || headerSize < 100 || colours > 65536 || masks[0] == 0 || masks[1] == 0 || masks[2] == 0 ||
        bytesPerLine < width * bytesPerPixel)
        return {};
    const std::size_t start = std::size_t(headerSize) + std::size_t(colours) * 12;
    if (start + std::size_t(bytesPerLine) * height > data.size()) return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const unsigned char*>(data.data() + start + std::size_t(y) * bytesPerLine);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = line + x * bytesPerPixel;
            std::uint32_t v = 0;
            for (std::uint32_t i = 0; i < bytesPerPixel; ++i) {
                const std::uint32_t b = p[i];
                v |= byteOrder == 0 ? b << (8 * i) : b << (8 * (bytesPerPixel - 1 - i));
            }
            int rgb[3];
            for (int c = 0; c < 3; ++c) rgb[c] = int((v & masks[c]) >> MaskShift(masks[c])) & 0xFF;
            out[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    return image;
}

}  // namespace testsupport::x11
