// The mirrun program itself: its command line, its working folder, and the DSP link it starts on the given
// port.

#include "EventPump.h"
#include "SimulatedDsp.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using testsupport::DspRequest;

namespace {

// Each captured stream stays separate, so a test can require help text on standard output and
// complaints on standard error.
struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

// Blocks until the program exits. A run longer than 30 seconds records a failure, yet the result
// is still filled from whatever has arrived.
ProgramRun runToEnd(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(MIRRUN_PROGRAM), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(MirrunProgram, CommandLineHelpAndErrors)
{
    testsupport::ensureCoreApplication();
    const ProgramRun help = runToEnd({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QLatin1String("--dsp-port")));
    EXPECT_TRUE(help.out.contains(QLatin1String("--audio-output")));

    const ProgramRun badPort = runToEnd({QStringLiteral("--tcp-port"), QStringLiteral("http")});
    // A port that is not a number must end the run with code 2, and the message must quote the
    // rejected word.
    EXPECT_EQ(badPort.exitCode, 2);
    EXPECT_TRUE(badPort.err.contains(QLatin1String("http")));

    QTemporaryDir dir;
    const ProgramRun noFolder = runToEnd({QStringLiteral("--program-dir"), dir.path() + QStringLiteral("/missing")});
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_TRUE(noFolder.err.contains(QLatin1String("missing")));
}

TEST(MirrunProgram, ReadsTheDspOnTheGivenPort)
{
    testsupport::ensureCoreApplication();
    testsupport::PtyPair pty;
    testsupport::SimulatedDsp board(pty);
    board.channelCount = 1;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    QProcess mirrun;
    mirrun.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mirrun.start(QStringLiteral(MIRRUN_PROGRAM),
                 {QStringLiteral("--dsp-port"), QString::fromStdString(pty.slavePath()), QStringLiteral("--panel-port"),
                  QStringLiteral("/nonexistent/panel"), QStringLiteral("--program-dir"), dir.path(),
                  QStringLiteral("--audio-output"), QStringLiteral("null")});
    ASSERT_TRUE(mirrun.waitForStarted());

    std::vector<std::string> keys;
    // A request that does not come within 10 seconds ends the loop early, so a silent program
    // fails at the key comparison below instead of using up six timeouts.
    for (int i = 0; i < 6; ++i) {
        const std::optional<DspRequest> r = board.serveOne(std::chrono::seconds(10));
        if (!r)
            break;
        keys.push_back(r->key());
    }
    // By then it works in its program folder.
    const QString cwd = QStringLiteral("/proc/%1/cwd").arg(mirrun.processId());
    // Both sides are made canonical because the temporary folder may itself be reached through a
    // symbolic link. The check has to precede kill(), as the /proc entry goes away with the
    // process.
    EXPECT_EQ(QFileInfo(cwd).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
    mirrun.kill();
    mirrun.waitForFinished();
    // The order counts as well as the content. The board has one channel, so a single 3/00/AB
    // request is expected before 4/25/00.
    EXPECT_EQ(keys, (std::vector<std::string>{"5/A2/00", "4/90/00", "4/92/00", "4/94/00", "3/00/AB", "4/25/00"}));
}

} // namespace
