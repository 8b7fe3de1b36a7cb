// Mirrun, the player-board daemon. SIGTERM and SIGINT end it cleanly: the event loop returns and every
// part is taken down in order (threads joined, our mplayer child stopped) before the program exits 0.

#include "EpollEventDispatcher.h"
#include "FileNames.h"
#include "LinkRecords.h"
#include "Settings.h"
#include "appinit.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <unistd.h>

namespace {

int quitSocket[2] = {-1, -1}; // the handler writes to [1]; the event loop reads [0]

void requestQuit(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(quitSocket[1], &byte, 1);
}

// Turns SIGTERM and SIGINT into a quit of the event loop; false when that cannot be set up.
bool quitOnTermination(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, quitSocket) != 0)
        return false;
    auto* notifier = new QSocketNotifier(quitSocket[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        while (::read(quitSocket[0], &byte, 1) > 0) {}
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = requestQuit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Installed before the application exists, so the main thread's event loop runs on it.
    auto* dispatcher = new mirrun::EpollEventDispatcher;
    if (dispatcher->isValid())
        QCoreApplication::setEventDispatcher(dispatcher);
    else
        delete dispatcher;
    QCoreApplication app(argc, argv);
    // UTF-8, keeping the bytes of file names that are not valid UTF-8 (mplayer gets the real path).
    mirrun::useFileNameCodecForLocale();
    mirrun::registerLinkRecords();

    mirrun::Settings settings;
    const mirrun::Settings::Result parsed = settings.parse(app.arguments(), QCoreApplication::applicationDirPath());
    if (parsed.outcome == mirrun::Settings::Parse::Help) {
        std::fputs(qPrintable(parsed.text), stdout);
        return 0;
    }
    if (parsed.outcome == mirrun::Settings::Parse::Error) {
        std::fprintf(stderr, "mirrun: %s\n", qPrintable(parsed.text));
        return 2;
    }
    if (!QDir::setCurrent(settings.programDir)) {
        std::fprintf(stderr, "mirrun: cannot change to the program folder %s\n", qPrintable(settings.programDir));
        return 2;
    }

    if (!quitOnTermination(app))
        std::fprintf(stderr, "mirrun: SIGTERM will end the program without its clean-up\n");
    mirrun::appinit daemon(settings);
    return app.exec();
}
