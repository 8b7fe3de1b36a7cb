// The built program end to end on a real X server: tessaro under openbox on an Xvfb of its own,
// looked at with the standard X screenshot tool (xwd) and closed by the window manager, which sends
// it WM_DELETE_WINDOW; its drop-down list and About box opened by clicks at screen positions and
// looked for on the screen; and the README's ./run.sh, which starts the same program under
// xvfb-run when there is no display.
#include "Resources.h"
#include "XTestKit.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

// Last: Xlib defines names (None, Bool, Status) that Qt's and the test framework's headers use.
#include <X11/Xlib.h>

using testsupport::x11::Geometry;
using testsupport::x11::WaitUntil;
using testsupport::x11::XDisplay;
using testsupport::x11::XServer;

namespace {

// Start-up and the close both have a long way to go under the sanitizers on a loaded machine.
constexpr std::chrono::seconds kProgramDeadline{90};
constexpr char kTitle[] = "VORN-TARSAPRO";

int qtArgc = 1;
char qtArg0[] = "app_program_test";
char* qtArgv[] = {qtArg0, nullptr};

QImage Picture(unsigned id)
{
    const auto* picture = res::FindBitmap(id);
    if (!picture) return {};
    return QImage::fromData(picture->bytes.data(), int(picture->bytes.size()), "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage Background() { return Picture(285); }  // the main form in Chinese, unlocked

// Points of the form where the background picture shows, away from every control.
const QPoint kBackgroundPoints[] = {{640, 5}, {1000, 20}, {20, 40}, {1100, 40}, {226, 200}, {10, 300}, {1245, 450}, {20, 690}};

// Whether the screen shows the form's background with the form's top-left corner at `origin`.
bool ShowsTheForm(const QImage& shot, QPoint origin, const QImage& background, std::string* why)
{
    why->clear();
    for (QPoint p : kBackgroundPoints) {
        const QPoint at = origin + p;
        if (!shot.rect().contains(at)) {
            *why = "point off the screen";
            return false;
        }
        const QRgb got = shot.pixel(at) & 0xFFFFFF, want = background.pixel(p) & 0xFFFFFF;
        if (got != want) {
            char text[96];
            std::snprintf(text, sizeof text, "at (%d, %d) of the form %06x, the picture %06x", p.x(), p.y(), got, want);
            *why = text;
            return false;
        }
    }
    return true;
}

void SaveScreen(const QImage& shot, const char* name)
{
    const QByteArray dirEnv = qgetenv("TESSARO_UI_SNAPSHOT_DIR");
    const QString dir = dirEnv.isEmpty() ? QDir::current().filePath("ui-snapshots") : QString::fromLocal8Bit(dirEnv);
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QString(name) + ".png");
    if (!shot.isNull() && shot.save(path)) std::fprintf(stderr, "screen written to %s\n", qPrintable(path));
}

// The program's main window on `display`: found by its title, mapped, and painted with the form,
// which starts 2 pixels in, where the window region begins. The window system paints one control
// after the other, and the screen may show any step between, so the paint counts as complete once
// the window's pixels stay the same over three screenshots in a row.
struct MainWindowSeen {
    std::string id;
    Geometry geometry;
    QImage shot;
    std::string why;
    bool painted = false;
};

MainWindowSeen WaitForTheMainWindow(const XDisplay& display, const QProcess* program = nullptr)
{
    MainWindowSeen seen;
    const QImage background = Background();
    QImage previous;
    int same = 0;
    WaitUntil(
        [&] {
            if (program && program->state() == QProcess::NotRunning) return true;
            const auto ids = display.windowsNamed(kTitle);
            if (ids.size() != 1) {
                seen.why = std::to_string(ids.size()) + " windows named " + kTitle;
                return false;
            }
            seen.id = ids.front();
            seen.geometry = display.geometry(seen.id);
            if (!seen.geometry.viewable) {
                seen.why = "the window is not mapped";
                return false;
            }
            seen.shot = display.screenshot();
            if (seen.shot.isNull()) {
                seen.why = "no screenshot";
                return false;
            }
            const QRect frame(seen.geometry.x, seen.geometry.y, seen.geometry.width, seen.geometry.height);
            const QImage window = seen.shot.copy(frame);
            same = window == previous ? same + 1 : 0;
            previous = window;
            seen.painted = ShowsTheForm(seen.shot, frame.topLeft() + QPoint(2, 2), background, &seen.why) && same >= 2;
            if (same < 2 && seen.why.empty()) seen.why = "the window is still being painted";
            return seen.painted;
        },
        kProgramDeadline);
    return seen;
}

// The screen as the X server shows it, grabbed through ffmpeg. (xwd's dump of the root window
// shows the program's pop-up and dialog windows black, which a user never sees.)
QImage GrabScreen(const XDisplay& display, QSize size)
{
    QProcess grab;
    grab.setProcessEnvironment(display.env());
    grab.start("ffmpeg", {"-loglevel", "error", "-f", "x11grab", "-video_size",
                          QString("%1x%2").arg(size.width()).arg(size.height()), "-i", display.env().value("DISPLAY"),
                          "-frames:v", "1", "-f", "image2pipe", "-vcodec", "png", "-"});
    if (!grab.waitForFinished(30000) || grab.exitCode() != 0) {
        grab.kill();
        grab.waitForFinished();
        return {};
    }
    return QImage::fromData(grab.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

// Whether the screen shows `want` at each point (screen positions), and the first point that differs.
struct Sample {
    QPoint at;
    QRgb want;
};
bool ScreenShows(const QImage& shot, const std::vector<Sample>& samples, std::string* why)
{
    for (const Sample& s : samples) {
        if (!shot.rect().contains(s.at)) {
            *why = "no screen image or a point off it";
            return false;
        }
        const QRgb got = shot.pixel(s.at) & 0xFFFFFF;
        if (got != (s.want & 0xFFFFFF)) {
            char text[96];
            std::snprintf(text, sizeof text, "at (%d, %d) %06x, wanted %06x", s.at.x(), s.at.y(), got, s.want & 0xFFFFFF);
            *why = text;
            return false;
        }
    }
    return true;
}

// A running process of `program` whose environment carries `marker` (NAME=value): its id and its
// environment; no id when no such process runs.
struct FoundProcess {
    pid_t pid = 0;
    std::map<std::string, std::string> env;
};

FoundProcess FindProcess(const std::string& program, const std::string& marker)
{
    FoundProcess process;
    char wanted[4096];
    const ssize_t wantedLength = readlink(program.c_str(), wanted, sizeof wanted);
    const std::string target = wantedLength > 0 ? std::string(wanted, std::size_t(wantedLength)) : program;
    DIR* proc = opendir("/proc");
    if (!proc) return process;
    while (dirent* entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        char exe[4096];
        const ssize_t n = readlink(("/proc/" + pid + "/exe").c_str(), exe, sizeof exe);
        if (n <= 0 || (std::string(exe, std::size_t(n)) != program && std::string(exe, std::size_t(n)) != target)) continue;
        QFile file(QString::fromStdString("/proc/" + pid + "/environ"));
        if (!file.open(QIODevice::ReadOnly)) continue;
        std::map<std::string, std::string> found;
        bool marked = false;
        for (const QByteArray& item : file.readAll().split('\0')) {
            const std::string text = item.toStdString();
            marked = marked || text == marker;
            const auto eq = text.find('=');
            if (eq != std::string::npos) found[text.substr(0, eq)] = text.substr(eq + 1);
        }
        if (marked) {
            process = {pid_t(std::stol(pid)), found};
            break;
        }
    }
    closedir(proc);
    return process;
}

// What a window manager sends when the user closes a window, for a server that has none.
bool SendDeleteWindow(const std::string& displayName, const std::string& authority, const std::string& windowId)
{
    const QByteArray saved = qgetenv("XAUTHORITY");
    qputenv("XAUTHORITY", QByteArray::fromStdString(authority));
    Display* display = XOpenDisplay(displayName.c_str());
    if (saved.isNull()) qunsetenv("XAUTHORITY");
    else qputenv("XAUTHORITY", saved);
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::stoul(windowId));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) new QCoreApplication(qtArgc, qtArgv);
        ASSERT_TRUE(dir.isValid());
    }

    // The environment of a program started here: its own settings file and runtime folder.
    QProcessEnvironment ProgramEnvironment(QProcessEnvironment env) const
    {
        env.insert("TESSARO_SETTINGS", dir.filePath("settings.ini"));
        env.insert("XDG_RUNTIME_DIR", dir.path());
        return env;
    }

    // Waits for the end of a program; its exit code, or nothing when it had to be killed.
    static std::optional<int> WaitExit(QProcess& program)
    {
        if (!program.waitForFinished(int(std::chrono::milliseconds(kProgramDeadline).count()))) {
            program.kill();
            program.waitForFinished();
            return std::nullopt;
        }
        if (program.exitStatus() != QProcess::NormalExit) return 128 + SIGKILL;
        return program.exitCode();
    }

    QTemporaryDir dir;
};

TEST_F(ProgramTest, StartsUnderAWindowManagerShowsTheSkinAndEndsWithStatusZeroWhenClosedByIt)
{
    XServer x({1400, 900});
    ASSERT_TRUE(x.up()) << "Xvfb with openbox did not start: " << x.problem();
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment(x.env()));
    program.setWorkingDirectory(dir.path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(TESSARO_PROGRAM, QStringList{});
    ASSERT_TRUE(program.waitForStarted());

    const MainWindowSeen seen = WaitForTheMainWindow(x, &program);
    SaveScreen(seen.shot, "program-screen");
    ASSERT_TRUE(seen.painted) << "the skin's background on the screen: " << seen.why;
    // The whole frame is on the screen: centred, 1284 x 730, with no decoration of the window manager.
    EXPECT_EQ(seen.geometry, (Geometry{(1400 - 1284) / 2, (900 - 730) / 2, 1284, 730, true}));
    const std::vector<int> extents = x.frameExtents(seen.id);
    EXPECT_TRUE(extents.empty() || extents == std::vector<int>({0, 0, 0, 0})) << "the window manager adds a frame";
    // Icon 273 (32 x 32) is the window's icon as the window manager and the task bar read it.
    const std::string icon = x.xprop(seen.id, "_NET_WM_ICON");
    EXPECT_NE(icon.find("Icon (32 x 32)"), std::string::npos) << icon.substr(0, 200);

    // Closed as a user closes a window through the window manager: it sends WM_DELETE_WINDOW.
    x.tool("wmctrl", {"-i", "-c", QString::fromStdString(seen.id)});
    EXPECT_EQ(WaitExit(program), std::optional<int>(0)) << "the program ended by itself with status 0";
}

// A user's clicks at screen positions on the real program: the input-source list opens over the
// form under its button and a second click closes it; the popup menu's last item opens the About
// box, which shows its picture over the main window.
TEST_F(ProgramTest, ItsDropDownListAndItsAboutBoxShowOverTheMainWindow)
{
    const QSize screen(1400, 900);
    XServer x(screen);
    ASSERT_TRUE(x.up()) << "Xvfb with openbox did not start: " << x.problem();
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment(x.env()));
    program.setWorkingDirectory(dir.path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(TESSARO_PROGRAM, QStringList{});
    ASSERT_TRUE(program.waitForStarted());
    const MainWindowSeen seen = WaitForTheMainWindow(x, &program);
    ASSERT_TRUE(seen.painted) << "the skin's background on the screen: " << seen.why;
    const QPoint form = QPoint(seen.geometry.x, seen.geometry.y) + QPoint(2, 2);
    auto click = [&](QPoint at) {
        x.xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        x.xdotool({"click", "1"});
    };
    QImage shot;
    std::string why;

    // Where the form puts them: the input-source list's button (2400, 80 x 20, its list of seven
    // 14-pixel items opens one pixel over its bottom edge) and the popup menu's button (2065).
    const QRect sourceButton(form + QPoint(9, 46), QSize(80, 20));
    const QPoint menuButton = form + QPoint(38, 18);
    std::vector<Sample> list;
    for (int item = 0; item < 7; ++item)  // the current source (the first) drawn selected
        list.push_back({sourceButton.bottomLeft() + QPoint(2, 7 + 14 * item), item == 0 ? qRgb(0, 120, 215) : qRgb(50, 50, 50)});
    const QImage before = GrabScreen(x, screen);
    ASSERT_FALSE(before.isNull()) << "ffmpeg grabbed no screen";
    std::vector<Sample> closed;
    for (const Sample& s : list) closed.push_back({s.at, before.pixel(s.at)});

    // Opened, the pointer moved on over the button as a hand moves it, then closed by a click on the
    // button again or on the form's background.
    for (const QPoint closing : {sourceButton.center() + QPoint(4, 1), form + QPoint(226, 200)}) {
        click(sourceButton.center());
        EXPECT_TRUE(WaitUntil([&] { return ScreenShows(shot = GrabScreen(x, screen), list, &why); }))
            << "the open list on the screen: " << why;
        SaveScreen(shot, "program-drop-down-list");
        x.xdotool({"mousemove", QString::number(sourceButton.center().x() + 3), QString::number(sourceButton.center().y())});
        click(closing);
        EXPECT_TRUE(WaitUntil([&] { return ScreenShows(shot = GrabScreen(x, screen), closed, &why); }))
            << "the form again where the list was: " << why;
    }

    // The popup menu: a window of the program's beside the menu button; its last item is About.
    click(menuButton);
    Geometry menu;
    ASSERT_TRUE(WaitUntil([&] {
        std::istringstream in(x.xdotool({"search", "--onlyvisible", "--class", "tessaro"}));
        for (std::string id; in >> id;) {
            if (id == seen.id) continue;
            const Geometry g = x.geometry(id);
            if (g.viewable && g.height > 40 && std::abs(g.x - menuButton.x()) < 80 && g.y > menuButton.y()) menu = g;
        }
        return menu.viewable;
    })) << "no popup menu beside the menu button";
    click(QPoint(menu.x + menu.width / 2, menu.y + menu.height * 9 / 10));

    // The About box: its picture where its client area is.
    const QImage about = Picture(529);
    ASSERT_FALSE(about.isNull());
    std::string box;
    ASSERT_TRUE(WaitUntil([&] {
        const auto ids = x.windowsNamed("关于");
        if (ids.size() == 1) box = ids.front();
        return !box.empty();
    })) << "no About box";
    EXPECT_TRUE(WaitUntil([&] {
        const Geometry g = x.geometry(box);
        std::vector<Sample> points;
        for (QPoint p : {QPoint(5, 5), QPoint(100, 20), QPoint(g.width - 8, 5), QPoint(g.width - 8, g.height - 8),
                         QPoint(20, 60), QPoint(20, g.height - 12), QPoint(300, g.height - 12)})
            points.push_back({QPoint(g.x, g.y) + p, about.pixel(p)});
        return g.viewable && ScreenShows(shot = GrabScreen(x, screen), points, &why);
    })) << "the About box's picture on the screen: " << why;
    SaveScreen(shot, "program-about-box");

    x.xdotool({"key", "Escape"});
    EXPECT_TRUE(WaitUntil([&] { return x.windowsNamed("关于").empty(); })) << "Escape ends the About box";
    x.tool("wmctrl", {"-i", "-c", QString::fromStdString(seen.id)});
    EXPECT_EQ(WaitExit(program), std::optional<int>(0));
}

// The program draws no GL: on an X server it leaves Qt's GL integration (and with it the GL
// libraries and a software renderer) unloaded, unless the user chose an integration himself.
TEST_F(ProgramTest, LoadsNoGlIntegrationUnlessTheUserChoseOne)
{
    struct Case {
        const char* userValue;  // nullptr: not set
        bool loaded;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"xcb_glx", true}}) {
        SCOPED_TRACE(c.userValue ? c.userValue : "not set");
        XServer x({1400, 900});
        ASSERT_TRUE(x.up()) << "Xvfb with openbox did not start: " << x.problem();
        QProcessEnvironment env = ProgramEnvironment(x.env());
        env.remove("QT_XCB_GL_INTEGRATION");
        if (c.userValue) env.insert("QT_XCB_GL_INTEGRATION", c.userValue);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(TESSARO_PROGRAM, QStringList{});
        ASSERT_TRUE(program.waitForStarted());
        const MainWindowSeen seen = WaitForTheMainWindow(x, &program);
        ASSERT_TRUE(seen.painted) << seen.why;
        QFile maps(QString("/proc/%1/maps").arg(program.processId()));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        EXPECT_EQ(mapped.contains("libqxcb-glx-integration"), c.loaded);
        if (!c.loaded) EXPECT_FALSE(mapped.contains("swrast_dri")) << "no software GL renderer";
        x.tool("wmctrl", {"-i", "-c", QString::fromStdString(seen.id)});
        EXPECT_EQ(WaitExit(program), std::optional<int>(0));
    }
}

// The README's command: run.sh starts the built program, on an Xvfb of its own through xvfb-run
// when there is no display, and ends with the program's status.
TEST_F(ProgramTest, RunScriptStartsTessaroUnderXvfbRunWithoutADisplay)
{
    QProcessEnvironment env = ProgramEnvironment(QProcessEnvironment::systemEnvironment());
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"}) env.remove(name);
    if (env.contains("ASAN_OPTIONS")) env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
    env.insert("TESSARO_BUILD_DIR", TESSARO_BINARY_DIR);
    env.insert("TESSARO_NO_BUILD", "1");
    QProcess script;
    script.setProcessEnvironment(env);
    script.setWorkingDirectory(dir.path());
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(TESSARO_SOURCE_DIR "/run.sh", QStringList{});
    ASSERT_TRUE(script.waitForStarted());

    // The program started by the script, known by its settings file; its display and authority.
    const std::string marker = "TESSARO_SETTINGS=" + dir.filePath("settings.ini").toStdString();
    FoundProcess program;
    ASSERT_TRUE(WaitUntil([&] {
        program = FindProcess(TESSARO_PROGRAM, marker);
        return program.pid != 0 || script.state() == QProcess::NotRunning;
    }, kProgramDeadline) && program.pid != 0) << "the script started no tessaro";
    // Should the test stop early, the program goes, and xvfb-run with it.
    struct StopProgram {
        const std::string& marker;
        pid_t pid;
        ~StopProgram()
        {
            if (FindProcess(TESSARO_PROGRAM, marker).pid == pid) kill(pid, SIGTERM);
        }
    } stop{marker, program.pid};
    ASSERT_FALSE(program.env["DISPLAY"].empty());
    ASSERT_FALSE(program.env["XAUTHORITY"].empty()) << "xvfb-run gives the program its authority file";
    QProcessEnvironment xEnv = QProcessEnvironment::systemEnvironment();
    xEnv.insert("DISPLAY", QString::fromStdString(program.env["DISPLAY"]));
    xEnv.insert("XAUTHORITY", QString::fromStdString(program.env["XAUTHORITY"]));
    const XDisplay display(xEnv);

    const MainWindowSeen seen = WaitForTheMainWindow(display, &script);
    SaveScreen(seen.shot, "run-script-screen");
    EXPECT_TRUE(seen.painted) << "the skin's background on the screen: " << seen.why;
    if (!seen.id.empty())
        EXPECT_TRUE(SendDeleteWindow(program.env["DISPLAY"], program.env["XAUTHORITY"], seen.id));
    EXPECT_EQ(WaitExit(script), std::optional<int>(0)) << "the script ended with the program's status 0";
}

}  // namespace
