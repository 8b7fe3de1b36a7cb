// Mirrun, the player-board daemon.

#include "LinkRecords.h"
#include "Settings.h"
#include "appinit.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextCodec>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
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

    mirrun::appinit daemon(settings);
    return app.exec();
}
