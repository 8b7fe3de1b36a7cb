// Runs one test program on an X server of its own: Xvfb with a window manager (the kit's XServer;
// openbox unless --wm names another: fluxbox, i3 or none), the program told to use it through DISPLAY
// and TESSARO_UI_X=1. Exits with the program's status; when the server or the window manager does not
// come up, says why and exits with 2 at once. A test listing (--gtest_list_tests) needs no server and
// runs the program directly.
//
//   ui_realx_run [--wm=NAME] <test program> [arguments...]
#include "XTestKit.h"

#include <QSize>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t child = -1;

void Forward(int sig)
{
    if (child > 0) kill(child, sig);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* self = argv[0];
    auto wm = std::optional(testsupport::x11::WindowManager::Openbox);
    if (argc >= 2 && std::strncmp(argv[1], "--wm=", 5) == 0) {
        wm = testsupport::x11::WindowManagerNamed(argv[1] + 5);
        if (!wm) {
            std::fprintf(stderr, "%s: no such window manager: %s\n", self, argv[1] + 5);
            return 2;
        }
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [--wm=openbox|fluxbox|i3|none] <test program> [arguments...]\n", self);
        return 2;
    }
    for (int i = 2; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) {
            execv(argv[1], argv + 1);
            std::perror(argv[1]);
            return 127;
        }

    // The screen the offscreen tests assume.
    testsupport::x11::XServer server(QSize(1920, 1080), *wm);
    if (!server.up()) {
        std::fprintf(stderr, "ui_realx_run: no X server for the test: %s\n", server.problem().c_str());
        return 2;
    }
    QProcessEnvironment env = server.env();
    env.insert("TESSARO_UI_X", "1");
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    std::vector<std::string> vars;
    for (const QString& k : env.keys()) vars.push_back(k.toStdString() + "=" + env.value(k).toStdString());
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    std::signal(SIGTERM, Forward);
    std::signal(SIGINT, Forward);
    child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execve(argv[1], argv + 1, envp.data());
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "ui_realx_run: %s ended by signal %d\n", argv[1], WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
