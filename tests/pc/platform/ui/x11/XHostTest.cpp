// The Qt host under a real window manager: each test starts its own Xvfb (on a free display, through
// -displayfd), openbox and the two-window program, drives them with xdotool and wmctrl as a user
// and a task bar would, and checks the X side with xwininfo, xprop and xev and the window system's
// side with the program's own report. Every wait polls for the state it needs with a generous
// deadline; nothing waits for a fixed time.
#include "XTestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>


#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef XHOST_APP
#error XHOST_APP must name the program under test
#endif

namespace {

using namespace std::chrono_literals;
using testsupport::x11::Geometry;
using testsupport::x11::GeometryText;
using testsupport::x11::WaitUntil;
using testsupport::x11::WindowManager;
using testsupport::x11::XServer;

// The two-window program, spoken to through its standard input and output.
class App {
public:
    using State = std::map<std::string, std::string>;

    void start(const QProcessEnvironment& env)
    {
        proc_.setProcessEnvironment(env);
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc_.start(XHOST_APP, QStringList{});
    }

    ~App() { finish(); }

    // Asks the program to end; its exit code (-1 when it had to be killed).
    int finish()
    {
        if (proc_.state() == QProcess::NotRunning) return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
        send("quit");
        if (!proc_.waitForFinished(30000)) {
            proc_.kill();
            proc_.waitForFinished();
            return -1;
        }
        return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
    }

    void send(const std::string& command)
    {
        proc_.write((command + "\n").c_str());
        proc_.waitForBytesWritten(5000);
    }

    const std::vector<std::string>& lines()
    {
        read(0ms);
        return lines_;
    }

    // Index of the first line from `from` on that starts with `prefix` (waits for it).
    std::optional<std::size_t> waitLine(const std::string& prefix, std::size_t from = 0)
    {
        std::optional<std::size_t> found;
        WaitUntil([&] {
            read(50ms);
            for (std::size_t i = from; i < lines_.size(); ++i)
                if (lines_[i].rfind(prefix, 0) == 0) {
                    found = i;
                    return true;
                }
            return proc_.state() == QProcess::NotRunning;
        });
        return found;
    }

    void command(const std::string& command)
    {
        const std::size_t from = lines().size();
        send(command);
        EXPECT_TRUE(waitLine("done " + command, from)) << command;
    }

    State state()
    {
        const std::size_t from = lines().size();
        send("state");
        State s;
        const auto at = waitLine("state ", from);
        if (!at) return s;
        std::istringstream in(lines_[*at].substr(6));
        for (std::string item; in >> item;) {
            const auto eq = item.find('=');
            if (eq != std::string::npos) s[item.substr(0, eq)] = item.substr(eq + 1);
        }
        return s;
    }

    // Polls the program's state until every key has its value.
    bool waitState(const State& want, State* last = nullptr)
    {
        State s;
        const bool ok = WaitUntil([&] {
            s = state();
            for (const auto& [k, v] : want)
                if (s[k] != v) return false;
            return true;
        });
        if (last) *last = s;
        return ok;
    }

    int count(const std::string& prefix, std::size_t from = 0)
    {
        int n = 0;
        const auto& all = lines();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].rfind(prefix, 0) == 0) ++n;
        return n;
    }

private:
    void read(std::chrono::milliseconds wait)
    {
        if (wait.count() > 0 && proc_.bytesAvailable() == 0) proc_.waitForReadyRead(static_cast<int>(wait.count()));
        partial_ += proc_.readAllStandardOutput().toStdString();
        for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
    }

    QProcess proc_;
    std::vector<std::string> lines_;
    std::string partial_;
};

// Structure events of one X window, as xev prints them.
class StructureSpy {
public:
    StructureSpy(const QProcessEnvironment& env, const std::string& window)
    {
        proc_.setProcessEnvironment(env);
        proc_.start("stdbuf", {"-oL", "xev", "-id", QString::fromStdString(window), "-event", "structure"});
        proc_.waitForStarted();
    }
    ~StructureSpy()
    {
        proc_.kill();
        proc_.waitForFinished();
    }
    int count(const std::string& event)
    {
        text_ += proc_.readAllStandardOutput().toStdString();
        int n = 0;
        for (std::size_t at = 0; (at = text_.find(event, at)) != std::string::npos; at += event.size()) ++n;
        return n;
    }

private:
    QProcess proc_;
    std::string text_;
};

int qtArgc = 1;
char qtArg0[] = "ui_xhost_test";
char* qtArgv[] = {qtArg0, nullptr};

class XHost : public ::testing::Test {
protected:
    virtual WindowManager windowManager() const { return WindowManager::Openbox; }
    bool withWindowManager() const { return windowManager() != WindowManager::Absent; }

    void SetUp() override
    {
        if (!QCoreApplication::instance()) new QCoreApplication(qtArgc, qtArgv);
        x_ = std::make_unique<XServer>(QSize(1280, 800), windowManager());
        ASSERT_TRUE(x_->up()) << "Xvfb with " << NameOf(windowManager()) << " did not start: " << x_->problem();
        app_.start(x_->env());
        const auto ready = app_.waitLine("ready ");
        ASSERT_TRUE(ready) << "the program did not start";
        std::istringstream in(app_.lines()[*ready].substr(6));
        for (std::string item; in >> item;) {
            if (item.rfind("main=", 0) == 0) main_ = item.substr(5);
            if (item.rfind("dialog=", 0) == 0) dialog_ = item.substr(7);
        }
        ASSERT_TRUE(WaitUntil([&] { return x_->geometry(main_).viewable && x_->geometry(dialog_).viewable; }))
            << "the windows were not mapped";
        // (i3 draws a frame but tells none.)
        if (withWindowManager() && windowManager() != WindowManager::I3)
            ASSERT_TRUE(WaitUntil([&] { return x_->frameExtents(dialog_).size() == 4; })) << "the dialog got no frame";
    }

    void TearDown() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QByteArray dirEnv = qgetenv("TESSARO_UI_SNAPSHOT_DIR");
        const QString dir = dirEnv.isEmpty() ? QDir::current().filePath("ui-snapshots") : QString::fromLocal8Bit(dirEnv);
        QDir().mkpath(dir);
        const std::string path = QDir(dir).filePath(QString("XHost.%1.png").arg(info->name())).toStdString();
        app_.command("shot " + path);
        std::fprintf(stderr, "screen written to %s\n", path.c_str());
        // The program ends cleanly: no sanitizer report, no crash on the way out.
        EXPECT_EQ(app_.finish(), 0);
    }

    // Clicks at a point of a window, given relative to its top-left corner.
    void clickAt(const std::string& window, int x, int y)
    {
        const Geometry g = x_->geometry(window);
        x_->xdotool({"mousemove", "--sync", QString::number(g.x + x), QString::number(g.y + y), "click", "1"});
    }

    // Clicks into the window's edit and waits until the edit has the keyboard on both sides.
    void clickIntoEdit(const std::string& name)
    {
        const std::string& window = name == "main" ? main_ : dialog_;
        clickAt(window, 60, 34);
        App::State s;
        EXPECT_TRUE(app_.waitState({{"active", name}, {"focus", name + "-edit"}}, &s))
            << "active " << s["active"] << ", focus " << s["focus"];
        EXPECT_TRUE(WaitUntil([&] { return x_->focusWindow() == window; })) << "X focus is on " << x_->focusWindow();
    }

    // The X window the program reports under `key` in its state ("0" while there is none).
    std::string reportedWindow(const std::string& key)
    {
        std::string id = "0";
        WaitUntil([&] {
            id = app_.state()[key];
            return !id.empty() && id != "0";
        });
        return id;
    }

    // The share of a window's pixels that the screen shows as the window draws them: 1 when it lies
    // on top, little when another window covers it.
    double shownShare(const std::string& name, const std::string& window)
    {
        const QString path = QDir(QDir::tempPath()).filePath(QString("xhost-%1-%2.png").arg(getpid()).arg(QString::fromStdString(name)));
        app_.command("content " + name + " " + path.toStdString());
        const QImage content(path);
        QFile::remove(path);
        const Geometry g = x_->geometry(window);
        const QImage screen = x_->screenshot();
        if (content.isNull() || screen.isNull() || !g.viewable) return 0;
        const QRect area = QRect(g.x, g.y, std::min(g.width, content.width()), std::min(g.height, content.height())) & screen.rect();
        if (area.isEmpty()) return 0;
        long same = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb a = screen.pixel(x, y), b = content.pixel(x - g.x, y - g.y);
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) <= 24) ++same;
            }
        return double(same) / double(long(area.width()) * area.height());
    }

    void expectOnTop(const std::string& name, const std::string& window)
    {
        double share = 0;
        EXPECT_TRUE(WaitUntil([&] { return (share = shownShare(name, window)) > 0.97; }))
            << "the screen shows " << int(share * 100) << "% of the " << name << " window";
    }

    // The window the X window is transient for, in decimal ("" when none).
    std::string transientFor(const std::string& window)
    {
        const std::string text = x_->xprop(window, "WM_TRANSIENT_FOR");
        const auto at = text.find("0x");
        return at == std::string::npos ? "" : std::to_string(std::stoul(text.substr(at), nullptr, 16));
    }

    std::unique_ptr<XServer> x_;
    App app_;
    std::string main_;
    std::string dialog_;
};

// The same, with no window manager on the server.
class XHostBare : public XHost {
protected:
    WindowManager windowManager() const override { return WindowManager::Absent; }
};

// Where the main window's controls are, from its top-left corner: the view starts 60 pixels down
// its client area, inside its 4-pixel sizing frame.
constexpr int kViewLeft = 4, kViewTop = 64;
const QPoint kOpenBlock(kViewLeft + 60, kViewTop + 73), kOpenModal(kViewLeft + 150, kViewTop + 73),
    kOpenBox(kViewLeft + 240, kViewTop + 73), kCombo(kViewLeft + 100, kViewTop + 30), kMainBlank(kViewLeft + 480, kViewTop + 260);

struct OverTheView {
    const char* name;         // the program's name for the window (and its state keys)
    QPoint opener;            // what is clicked on the main window to open it
    const char* visibleKey;   // state key of its visibility ("" when not reported)
    bool staysOpen;           // it stays open while the main window is clicked and minimized
    const char* activeAfter;  // the active window after a click on the main window (null: not ours)
    QPoint closer;            // what is clicked on it to close it (none: the program's command)
    const char* close;
};

const OverTheView kOverTheView[] = {
    {"block", kOpenBlock, "block-visible", true, "main", QPoint(56, 26), ""},
    {"modal", kOpenModal, "modal-visible", true, "modal", QPoint(67, 99), ""},
    {"box", kOpenBox, "", true, nullptr, QPoint(), "end-message-box"},
    {"list", kCombo, "list-visible", false, nullptr, QPoint(), "close-list"},
};

TEST_F(XHost, TypedTextGoesToTheWindowClickedAndActivationNeitherUnmapsNorMoves)
{
    StructureSpy mainSpy(x_->env(), main_);
    StructureSpy dialogSpy(x_->env(), dialog_);
    const Geometry mainBefore = x_->geometry(main_);
    const Geometry dialogBefore = x_->geometry(dialog_);
    const std::size_t from = app_.lines().size();

    struct Step {
        const char* window;
        const char* typed;
        const char* mainEdit;
        const char* dialogEdit;
    };
    const Step steps[] = {
        {"dialog", "abc", "", "abc"},
        {"main", "xyz", "xyz", "abc"},
        {"dialog", "de", "xyz", "abcde"},
        {"main", "w", "xyzw", "abcde"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("typing ") + step.typed + " into the " + step.window);
        clickIntoEdit(step.window);
        x_->xdotool({"type", "--delay", "40", step.typed});
        App::State s;
        EXPECT_TRUE(app_.waitState({{"main-edit", step.mainEdit}, {"dialog-edit", step.dialogEdit}}, &s))
            << "main edit \"" << s["main-edit"] << "\", dialog edit \"" << s["dialog-edit"] << "\"";
    }

    // One activation and one deactivation for each change of window, give or take the first.
    EXPECT_LE(app_.count("msg main WM_ACTIVATE", from) + app_.count("msg dialog WM_ACTIVATE", from), 2 * 4 + 2);
    EXPECT_EQ(app_.count("msg main WM_MOVE", from) + app_.count("msg dialog WM_MOVE", from), 0);
    EXPECT_EQ(mainSpy.count("UnmapNotify"), 0);
    EXPECT_EQ(dialogSpy.count("UnmapNotify"), 0);
    EXPECT_EQ(mainSpy.count("ReparentNotify") + dialogSpy.count("ReparentNotify"), 0);
    EXPECT_EQ(x_->geometry(main_), mainBefore);
    EXPECT_EQ(x_->geometry(dialog_), dialogBefore);
}

TEST_F(XHost, ADragByTheCaptionEndsWhereThePointerEnds)
{
    const Geometry before = x_->geometry(dialog_);
    const std::vector<int> frame = x_->frameExtents(dialog_);
    ASSERT_EQ(frame.size(), 4u);
    ASSERT_GT(frame[2], 4) << "the dialog has no caption";
    const int startX = before.x + 60;
    const int startY = before.y - frame[2] / 2;
    constexpr int dx = 180, dy = 110;
    x_->xdotool({"mousemove", "--sync", QString::number(startX), QString::number(startY), "mousedown", "1"});
    for (int i = 1; i <= 10; ++i)
        x_->xdotool({"mousemove", "--sync", QString::number(startX + dx * i / 10), QString::number(startY + dy * i / 10)});
    x_->xdotool({"mouseup", "1"});

    Geometry want = before;
    want.x += dx;
    want.y += dy;
    EXPECT_TRUE(WaitUntil([&] { return x_->geometry(dialog_) == want; })) << "the dialog is at " << x_->geometry(dialog_);
    App::State s;
    EXPECT_TRUE(app_.waitState({{"dialog-rect", GeometryText(want)}}, &s)) << "the window system has " << s["dialog-rect"];
    EXPECT_GE(app_.count("msg dialog WM_MOVE " + std::to_string(want.x) + " " + std::to_string(want.y)), 1);
}

TEST_F(XHost, MaximizeAndMinimizeByTheWindowManagerReachTheWindowSystemAndComeBack)
{
    // The caption-less main window is an ordinary application window: it has a task bar entry.
    EXPECT_NE(x_->xprop(main_, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_NORMAL"), std::string::npos);
    EXPECT_EQ(x_->xprop(main_, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos);

    const Geometry normal = x_->geometry(main_);
    App::State s;
    ASSERT_TRUE(app_.waitState({{"main-rect", GeometryText(normal)}, {"main-zoomed", "0"}}, &s)) << s["main-rect"];

    struct Step {
        QStringList tool;
        const char* zoomed;
        const char* iconic;
        const char* sizeKind;  // WM_SIZE's wParam
        const char* netState;  // what _NET_WM_STATE must show, or "" for nothing of the two
    };
    const Step steps[] = {
        {{"wmctrl", "-i", "-r", "@", "-b", "add,maximized_vert,maximized_horz"}, "1", "0", "2", "_NET_WM_STATE_MAXIMIZED_VERT"},
        {{"wmctrl", "-i", "-r", "@", "-b", "remove,maximized_vert,maximized_horz"}, "0", "0", "0", ""},
        {{"xdotool", "windowminimize", "@"}, "0", "1", "1", "_NET_WM_STATE_HIDDEN"},
        {{"xdotool", "windowactivate", "@"}, "0", "0", "0", ""},
        // Minimized from maximized, it comes back maximized, by the window manager or the program.
        {{"wmctrl", "-i", "-r", "@", "-b", "add,maximized_vert,maximized_horz"}, "1", "0", "2", "_NET_WM_STATE_MAXIMIZED_VERT"},
        {{"xdotool", "windowminimize", "@"}, "0", "1", "1", "_NET_WM_STATE_HIDDEN"},
        {{"xdotool", "windowactivate", "@"}, "1", "0", "2", "_NET_WM_STATE_MAXIMIZED_VERT"},
        {{"xdotool", "windowminimize", "@"}, "0", "1", "1", "_NET_WM_STATE_HIDDEN"},
        {{"app", "restore-main"}, "1", "0", "2", "_NET_WM_STATE_MAXIMIZED_VERT"},
        {{"wmctrl", "-i", "-r", "@", "-b", "remove,maximized_vert,maximized_horz"}, "0", "0", "0", ""},
    };
    for (const Step& step : steps) {
        QStringList args = step.tool.mid(1);
        args.replaceInStrings("@", QString::fromStdString(main_));
        SCOPED_TRACE(step.tool.join(' ').toStdString());
        const std::size_t from = app_.lines().size();
        if (step.tool.front() == "app") app_.command(args.join(' ').toStdString());
        else x_->tool(step.tool.front(), args);
        EXPECT_TRUE(app_.waitState({{"main-zoomed", step.zoomed}, {"main-iconic", step.iconic}}, &s))
            << "zoomed " << s["main-zoomed"] << ", iconic " << s["main-iconic"];
        EXPECT_TRUE(app_.waitLine(std::string("msg main WM_SIZE ") + step.sizeKind, from));
        const std::string net = x_->xprop(main_, "_NET_WM_STATE");
        if (*step.netState) {
            EXPECT_NE(net.find(step.netState), std::string::npos) << net;
        } else {
            EXPECT_EQ(net.find("MAXIMIZED"), std::string::npos) << net;
            EXPECT_EQ(net.find("HIDDEN"), std::string::npos) << net;
        }
        if (step.sizeKind == std::string("2")) {
            // Maximized over the whole screen (there is no panel), and the window system agrees.
            EXPECT_TRUE(WaitUntil([&] { return x_->geometry(main_) == Geometry{0, 0, 1280, 800, true}; }))
                << x_->geometry(main_);
            EXPECT_TRUE(app_.waitState({{"main-rect", "0,0,1280,800"}}, &s)) << s["main-rect"];
        }
        if (step.sizeKind == std::string("0")) {
            EXPECT_TRUE(WaitUntil([&] { return x_->geometry(main_) == normal; })) << x_->geometry(main_);
            EXPECT_TRUE(app_.waitState({{"main-rect", GeometryText(normal)}}, &s)) << s["main-rect"];
        }
    }
}

TEST_F(XHost, AFixedSizeDialogOffersNoResizeOrMaximize)
{
    // The owned captioned window is a dialog to the window manager.
    EXPECT_NE(x_->xprop(dialog_, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos)
        << x_->xprop(dialog_, "_NET_WM_WINDOW_TYPE");

    const std::string dialogActions = x_->xprop(dialog_, "_NET_WM_ALLOWED_ACTIONS");
    const std::string mainActions = x_->xprop(main_, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
        EXPECT_EQ(dialogActions.find(action), std::string::npos) << dialogActions;
        EXPECT_NE(mainActions.find(action), std::string::npos) << mainActions;
    }
    EXPECT_NE(dialogActions.find("_NET_WM_ACTION_MOVE"), std::string::npos) << dialogActions;

    // Asked to maximize anyway, the window manager refuses: by the time it has handled a later
    // request for the main window, the dialog is as it was.
    const Geometry before = x_->geometry(dialog_);
    x_->tool("wmctrl", {"-i", "-r", QString::fromStdString(dialog_), "-b", "add,maximized_vert,maximized_horz"});
    x_->tool("wmctrl", {"-i", "-r", QString::fromStdString(main_), "-b", "add,maximized_vert,maximized_horz"});
    App::State s;
    EXPECT_TRUE(app_.waitState({{"main-zoomed", "1"}}, &s));
    EXPECT_EQ(x_->geometry(dialog_), before);
    EXPECT_EQ(x_->xprop(dialog_, "_NET_WM_STATE").find("MAXIMIZED"), std::string::npos);
    s = app_.state();
    EXPECT_EQ(s["dialog-rect"], GeometryText(before));
}

TEST_F(XHost, AfterTheActiveWindowHidesAnotherVisibleWindowTakesTheKeyboard)
{
    struct Step {
        const char* hidden;
        const char* other;
        const char* typed;
    };
    // The owned dialog gives the keyboard to its owner; the main window gives it to the dialog it owns.
    const Step steps[] = {{"dialog", "main", "k"}, {"main", "dialog", "m"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("hiding the ") + step.hidden);
        const std::string& hidden = step.hidden == std::string("main") ? main_ : dialog_;
        const std::string& other = step.other == std::string("main") ? main_ : dialog_;
        app_.command("show-main");
        app_.command("show-dialog");
        ASSERT_TRUE(WaitUntil([&] { return x_->geometry(main_).viewable && x_->geometry(dialog_).viewable; }));
        clickIntoEdit(step.hidden);
        app_.command(std::string("hide-") + step.hidden);
        EXPECT_TRUE(WaitUntil([&] { return !x_->geometry(hidden).viewable; }));
        App::State s;
        EXPECT_TRUE(app_.waitState({{"active", step.other}, {"focus", std::string(step.other) + "-edit"}, {std::string(step.hidden) + "-visible", "0"}}, &s))
            << "active " << s["active"] << ", focus " << s["focus"];
        EXPECT_TRUE(WaitUntil([&] { return x_->focusWindow() == other; })) << "X focus is on " << x_->focusWindow();
        x_->xdotool({"type", "--delay", "40", step.typed});
        EXPECT_TRUE(app_.waitState({{std::string(step.other) + "-edit", step.typed}}, &s))
            << "the edit has \"" << s[std::string(step.other) + "-edit"] << "\"";
    }
}

TEST_F(XHost, WindowsOverTheMainWindowStayOnTopOfItAndGoWithIt)
{
    for (const OverTheView& w : kOverTheView) {
        SCOPED_TRACE(w.name);
        clickAt(main_, w.opener.x(), w.opener.y());
        const std::string window = reportedWindow(std::string(w.name) + "-x");
        ASSERT_NE(window, "0") << "the " << w.name << " window did not open";
        // Transient for the main window itself, not for a hidden group leader: the window manager
        // keeps it above its owner and iconifies it with it.
        EXPECT_EQ(transientFor(window), main_);
        expectOnTop(w.name, window);
        if (w.staysOpen) {
            clickAt(main_, kMainBlank.x(), kMainBlank.y());
            App::State s;
            if (w.activeAfter) EXPECT_TRUE(app_.waitState({{"active", w.activeAfter}}, &s)) << s["active"];
            expectOnTop(w.name, window);

            x_->xdotool({"windowminimize", QString::fromStdString(main_)});
            EXPECT_TRUE(app_.waitState({{"main-iconic", "1"}}, &s));
            EXPECT_TRUE(WaitUntil([&] { return !x_->geometry(window).viewable && !x_->geometry(main_).viewable; }))
                << "still on the screen with its owner minimized";
            if (*w.visibleKey) EXPECT_TRUE(app_.waitState({{w.visibleKey, "0"}}, &s));

            x_->xdotool({"windowactivate", QString::fromStdString(main_)});
            EXPECT_TRUE(app_.waitState({{"main-iconic", "0"}}, &s));
            if (*w.visibleKey) EXPECT_TRUE(app_.waitState({{w.visibleKey, "1"}}, &s));
            expectOnTop(w.name, window);
        }
        if (w.closer.isNull()) app_.command(w.close);
        else clickAt(window, w.closer.x(), w.closer.y());
        EXPECT_TRUE(WaitUntil([&] { return !x_->geometry(window).viewable; })) << "the " << w.name << " window did not close";
        App::State s;
        EXPECT_TRUE(app_.waitState({{"main-enabled", "1"}}, &s));
    }
}

TEST_F(XHostBare, WithoutAWindowManagerWindowsOverTheMainWindowStayOnTopOfIt)
{
    for (const OverTheView& w : kOverTheView) {
        if (!w.staysOpen) continue;
        SCOPED_TRACE(w.name);
        clickAt(main_, w.opener.x(), w.opener.y());
        const std::string window = reportedWindow(std::string(w.name) + "-x");
        ASSERT_NE(window, "0") << "the " << w.name << " window did not open";
        expectOnTop(w.name, window);
        clickAt(main_, kMainBlank.x(), kMainBlank.y());
        // The click on the main window reached the program before the check.
        app_.state();
        expectOnTop(w.name, window);
        if (w.closer.isNull()) app_.command(w.close);
        else clickAt(window, w.closer.x(), w.closer.y());
        EXPECT_TRUE(WaitUntil([&] { return !x_->geometry(window).viewable; })) << "the " << w.name << " window did not close";
    }
}

TEST_F(XHost, AModalDialogOffersNeitherMinimizeNorMaximizeAndGoesOnlyWithItsOwner)
{
    clickAt(main_, kOpenModal.x(), kOpenModal.y());
    const std::string modal = reportedWindow("modal-x");
    ASSERT_NE(modal, "0");
    // The motif hints: the functions are given (flag 1) and hold neither minimize (8) nor maximize
    // (16); the decorations (flag 2) hold neither button (32, 64).
    std::vector<unsigned long> hints;
    const std::string text = x_->xprop(modal, "_MOTIF_WM_HINTS");
    const auto eq = text.find('=');
    ASSERT_NE(eq, std::string::npos) << text;
    std::istringstream in(text.substr(eq + 1));
    for (std::string item; std::getline(in, item, ',');) hints.push_back(std::stoul(item, nullptr, 16));
    ASSERT_GE(hints.size(), 3u) << text;
    EXPECT_TRUE(hints[0] & 1) << text;
    EXPECT_EQ(hints[1] & (8 | 16), 0u) << text;
    EXPECT_EQ(hints[2] & (32 | 64), 0u) << text;
    const std::string actions = x_->xprop(modal, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
    // The main window, with both boxes, keeps both. (openbox lists minimize for every dialog whatever
    // its hints say: it honours the motif hints only for the title, border, move and resize.)
    const std::string mainActions = x_->xprop(main_, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_NE(mainActions.find(action), std::string::npos) << mainActions;

    // A window manager that minimizes it anyway minimizes its owner with it, and both come back
    // together: the main window is never left without its dialog.
    x_->xdotool({"windowminimize", QString::fromStdString(modal)});
    App::State s;
    EXPECT_TRUE(app_.waitState({{"main-iconic", "1"}}, &s));
    EXPECT_TRUE(WaitUntil([&] { return !x_->geometry(main_).viewable && !x_->geometry(modal).viewable; }));
    x_->xdotool({"windowactivate", QString::fromStdString(main_)});
    EXPECT_TRUE(app_.waitState({{"main-iconic", "0"}, {"modal-visible", "1"}, {"active", "modal"}}, &s)) << s["active"];
    expectOnTop("modal", modal);
    app_.command("end-modal");
    EXPECT_TRUE(app_.waitState({{"main-enabled", "1"}}, &s));
}

TEST_F(XHost, ADisabledOwnerActivatedBringsBackItsModalDialogIconifiedAlone)
{
    // The modal dialog is the only window the main window owns.
    app_.command("hide-dialog");
    clickAt(main_, kOpenModal.x(), kOpenModal.y());
    const std::string modal = reportedWindow("modal-x");
    ASSERT_NE(modal, "0");
    App::State s;
    ASSERT_TRUE(app_.waitState({{"active", "modal"}, {"main-enabled", "0"}}, &s)) << s["active"];

    // A window manager that iconifies a dialog without its owner (openbox iconifies the owner with
    // it, as long as the dialog is transient for it; here the link is taken away first).
    x_->tool("xprop", {"-id", QString::fromStdString(modal), "-remove", "WM_TRANSIENT_FOR"});
    ASSERT_TRUE(WaitUntil([&] { return transientFor(modal).empty(); }));
    x_->xdotool({"windowminimize", QString::fromStdString(modal)});
    // The main window, disabled, is what the user has left to click: the dialog comes back and takes
    // the activation (the window manager's own focus on the main window may already have done it).
    clickAt(main_, kMainBlank.x(), kMainBlank.y());
    EXPECT_TRUE(WaitUntil([&] { return x_->geometry(modal).viewable; })) << "the dialog stays iconified";
    EXPECT_NE(x_->xprop(modal, "WM_STATE").find("Normal"), std::string::npos) << x_->xprop(modal, "WM_STATE");
    EXPECT_TRUE(app_.waitState({{"active", "modal"}, {"main-iconic", "0"}}, &s)) << s["active"];
    EXPECT_TRUE(WaitUntil([&] { return x_->focusWindow() == modal; })) << "X focus is on " << x_->focusWindow();
    expectOnTop("modal", modal);
    app_.command("end-modal");
    EXPECT_TRUE(app_.waitState({{"main-enabled", "1"}}, &s));
}

// The same under each window manager a test names.
class XHostUnder : public XHost, public ::testing::WithParamInterface<WindowManager> {
protected:
    WindowManager windowManager() const override { return GetParam(); }

    // Clicks on the main window's blank part and waits until its host has had the press.
    void clickMainBlank()
    {
        const int before = std::stoi(app_.state()["main-presses"]);
        clickAt(main_, kMainBlank.x(), kMainBlank.y());
        EXPECT_TRUE(WaitUntil([&] { return std::stoi(app_.state()["main-presses"]) > before; })) << "the press never came";
    }
};

std::string WmName(const ::testing::TestParamInfo<WindowManager>& info) { return NameOf(info.param); }

// A message box keeps the keyboard as a modal dialog does: a press on its disabled owner (which the
// window manager activates) gives the activation back to the box, also after the box was minimized
// and restored; Escape and Enter then reach it.
TEST_P(XHostUnder, AMessageBoxKeepsTheKeyboardWhenItsDisabledOwnerIsClicked)
{
    for (const char* closeKey : {"Escape", "Return"}) {
        SCOPED_TRACE(closeKey);
        // i3 has no minimized windows.
        const bool restored = std::string(closeKey) == "Return" && GetParam() != WindowManager::I3;
        clickAt(main_, kOpenBox.x(), kOpenBox.y());
        const std::string box = reportedWindow("box-x");
        ASSERT_NE(box, "0") << "the message box did not open";
        App::State s;
        ASSERT_TRUE(app_.waitState({{"main-enabled", "0"}}, &s));
        EXPECT_TRUE(WaitUntil([&] { return x_->focusWindow() == box; })) << "X focus is on " << x_->focusWindow();
        if (restored) {
            x_->xdotool({"windowminimize", QString::fromStdString(box)});
            EXPECT_TRUE(WaitUntil([&] { return !x_->geometry(box).viewable; })) << "the box was not minimized";
            x_->xdotool({"windowactivate", QString::fromStdString(main_)});
            EXPECT_TRUE(WaitUntil([&] { return x_->geometry(box).viewable && x_->geometry(main_).viewable; }))
                << "the box did not come back";
        }
        // The window manager gives the main window the keyboard for the press; the press hands it back.
        clickMainBlank();
        EXPECT_TRUE(WaitUntil([&] { return x_->focusWindow() == box; })) << "X focus is on " << x_->focusWindow();
        expectOnTop("box", box);
        x_->xdotool({"key", closeKey});
        EXPECT_TRUE(WaitUntil([&] { return !x_->geometry(box).viewable; })) << closeKey << " did not reach the box";
        EXPECT_TRUE(app_.waitState({{"main-enabled", "1"}}, &s));
    }
}

// Windows the main window owns stay above it when it is clicked, also under a window manager that
// raises a window clicked over the windows it owns.
TEST_P(XHostUnder, OwnedWindowsStayAboveTheirOwnerClicked)
{
    clickAt(main_, kOpenBlock.x(), kOpenBlock.y());
    const std::string block = reportedWindow("block-x");
    ASSERT_NE(block, "0") << "the block window did not open";
    expectOnTop("block", block);
    expectOnTop("dialog", dialog_);
    for (int round = 0; round < 2; ++round) {
        clickMainBlank();
        App::State s;
        EXPECT_TRUE(app_.waitState({{"active", "main"}}, &s)) << s["active"];
        expectOnTop("block", block);
        expectOnTop("dialog", dialog_);
        // The owned window still takes clicks.
        const std::size_t from = app_.lines().size();
        clickAt(block, 150, 25);
        EXPECT_TRUE(app_.waitLine("msg block BN_CLICKED", from)) << "the block window's button took no click";
    }
}

// A window manager that is slow to frame a window, or never answers a question about it (fluxbox
// offers the request for a frame and ignores it), holds no dialog back: each appears as soon as the
// window manager maps it. (The bound is far above what a show takes and far below the seconds the
// program once waited for an answer.)
TEST_P(XHostUnder, DialogsAppearWithoutWaitingForTheWindowManager)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The pointer comes from elsewhere (xdotool waits long for a move to where the pointer is).
        const Geometry g = x_->geometry(main_);
        x_->xdotool({"mousemove", "--sync", QString::number(g.x + kMainBlank.x()), QString::number(g.y + kMainBlank.y())});
        x_->xdotool({"mousemove", "--sync", QString::number(g.x + kOpenModal.x()), QString::number(g.y + kOpenModal.y())});
        const auto clicked = std::chrono::steady_clock::now();
        x_->xdotool({"click", "1"});
        std::string modal = "0";
        EXPECT_TRUE(WaitUntil(
            [&] {
                modal = app_.state()["modal-x"];
                return modal != "0" && !modal.empty() && x_->geometry(modal).viewable;
            },
            10s));
        const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked);
        std::fprintf(stderr, "%s: click to dialog mapped: %lld ms\n", NameOf(GetParam()).c_str(), static_cast<long long>(shown.count()));
        EXPECT_LT(shown.count(), 2500);
        App::State s;
        EXPECT_TRUE(app_.waitState({{"active", "modal"}}, &s)) << s["active"];
        app_.command("end-modal");
        EXPECT_TRUE(app_.waitState({{"main-enabled", "1"}, {"modal-visible", "0"}}, &s));
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, XHostUnder,
                         ::testing::Values(WindowManager::Openbox, WindowManager::Fluxbox, WindowManager::I3), WmName);

}  // namespace
