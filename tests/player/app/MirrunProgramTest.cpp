// The mirrun program itself: its command line, its working folder, and both links on pseudo-terminals with
// the simulated DSP board and the simulated front panel: the start-up reads, the front-panel gate, the moment
// the media library may start, the 10 s re-read after a play-mode change (this one runs in real time), and a
// link whose far end hangs up and comes back.

#include "EventPump.h"
#include "ProcessStop.h"
#include "SimulatedDsp.h"
#include "SimulatedPanel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

using namespace std::chrono_literals;
using testsupport::Bytes;
using testsupport::PanelFrame;
using testsupport::SimulatedDsp;

using testsupport::DspRequest;

namespace {

struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

ProgramRun runToEnd(const QStringList& args, const QString& program = QStringLiteral(MIRRUN_PROGRAM),
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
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
    EXPECT_EQ(badPort.exitCode, 2);
    EXPECT_TRUE(badPort.err.contains(QLatin1String("http")));

    QTemporaryDir dir;
    const ProgramRun noFolder = runToEnd({QStringLiteral("--program-dir"), dir.path() + QStringLiteral("/missing")});
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_TRUE(noFolder.err.contains(QLatin1String("missing")));
}

// The README's way of starting the daemon, against this build and without building.
TEST(MirrunProgram, RunScriptStartsTheBuiltDaemon)
{
    testsupport::ensureCoreApplication();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSARO_BUILD_DIR"), QStringLiteral(TESSARO_BINARY_DIR));
    env.insert(QStringLiteral("TESSARO_NO_BUILD"), QStringLiteral("1"));
    const QString script = QStringLiteral(TESSARO_SOURCE_DIR "/run.sh");

    const ProgramRun help = runToEnd({QStringLiteral("mirrun"), QStringLiteral("--help")}, script, env);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    for (const char* option : {"--panel-port", "--dsp-port", "--tcp-port", "--media-root", "--watch-dir",
                               "--program-dir", "--mplayer", "--upgrade-program", "--audio-output"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;

    const ProgramRun badPort =
        runToEnd({QStringLiteral("mirrun"), QStringLiteral("--tcp-port"), QStringLiteral("http")}, script, env);
    EXPECT_EQ(badPort.exitCode, 2);
    EXPECT_TRUE(badPort.err.contains(QLatin1String("http")));

    env.insert(QStringLiteral("TESSARO_BUILD_DIR"), QStringLiteral(TESSARO_BINARY_DIR "/no-such-build"));
    const ProgramRun missing = runToEnd({QStringLiteral("mirrun"), QStringLiteral("--help")}, script, env);
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains(QLatin1String("not built")));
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
    for (int i = 0; i < 6; ++i) {
        const std::optional<DspRequest> r = board.serveOne(std::chrono::seconds(10));
        if (!r)
            break;
        keys.push_back(r->key());
    }
    // By then it works in its program folder.
    const QString cwd = QStringLiteral("/proc/%1/cwd").arg(mirrun.processId());
    EXPECT_EQ(QFileInfo(cwd).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_EQ(testsupport::stopWithSigterm(mirrun).toStdString(), "");
    EXPECT_EQ(keys, (std::vector<std::string>{"5/A2/00", "4/90/00", "4/92/00", "4/94/00", "3/00/AB", "4/25/00"}));
}

// Serves the DSP's requests until one matches, and returns the keys of all it served.
std::vector<std::string> serveUntil(SimulatedDsp& board, const std::string& key, std::chrono::seconds deadline)
{
    std::vector<std::string> keys;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < std::chrono::milliseconds(deadline).count()) {
        const std::optional<DspRequest> r = board.serveOne(5s);
        if (!r)
            break;
        keys.push_back(r->key());
        if (keys.back() == key)
            break;
    }
    return keys;
}

std::optional<PanelFrame> statusRead(testsupport::SimulatedPanel& panel)
{
    panel.read(4, 0x03);
    return panel.receive(5s);
}

TEST(MirrunProgram, BothLinksFromStartUpToTheReReadAfterAPlayModeChange)
{
    testsupport::ensureCoreApplication();
    testsupport::PtyPair panelPty;
    testsupport::PtyPair dspPty;
    testsupport::SimulatedPanel panel(panelPty);
    SimulatedDsp board(dspPty);
    board.channelCount = 2;
    board.system[0] = 5;
    board.system[2] = 20;
    board.system[5] = 1;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("mirrun.log"));

    QProcess mirrun;
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            p.kill();
            p.waitForFinished();
        }
    } stop{mirrun};
    mirrun.setStandardErrorFile(log);
    mirrun.start(QStringLiteral(MIRRUN_PROGRAM),
                 {QStringLiteral("--panel-port"), QString::fromStdString(panelPty.slavePath()),
                  QStringLiteral("--dsp-port"), QString::fromStdString(dspPty.slavePath()),
                  QStringLiteral("--program-dir"), dir.path(), QStringLiteral("--tcp-port"), QStringLiteral("0"),
                  QStringLiteral("--audio-output"), QStringLiteral("null")});
    ASSERT_TRUE(mirrun.waitForStarted());
    auto logText = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    // Start-up reads; the panel gets no answer until the last channel block has arrived.
    std::vector<std::string> keys = serveUntil(board, "3/00/AB", 20s);
    EXPECT_EQ(keys, (std::vector<std::string>{"5/A2/00", "4/90/00", "4/92/00", "4/94/00", "3/00/AB"}));
    EXPECT_TRUE(panel.quietFor(300ms)) << "answered before the DSP data were complete";
    keys = serveUntil(board, "4/25/00", 20s);
    // The heartbeat shows that the last block has been read.
    EXPECT_EQ(keys, (std::vector<std::string>{"3/01/AB", "4/25/00"}));
    std::optional<PanelFrame> status = statusRead(panel);
    ASSERT_TRUE(status.has_value()) << "no status reply after the synchronisation";
    EXPECT_EQ(status->key(), "66 4/03");
    ASSERT_EQ(status->data.size(), 58u);
    EXPECT_EQ(status->data[0], 5);
    EXPECT_EQ(status->data[1], 20);
    EXPECT_EQ(status->data[2], 1);
    EXPECT_EQ(status->data[5], 0);

    // A play-mode write that changes System byte 0x26 is acknowledged and goes to the DSP.
    panel.write(4, 0x96, 0, {3, 0, 0, 0, 0, 0, 1, 0});
    std::optional<PanelFrame> ack = panel.receive(5s);
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(ack->type, 0x64);
    QElapsedTimer sinceWrite;
    sinceWrite.start();
    keys = serveUntil(board, "4/96/00", 20s);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), "4/96/00");
    EXPECT_EQ(board.requests().back().type, 0xB3);
    EXPECT_EQ(board.requests().back().data, (Bytes{3, 0, 0, 0, 0, 0, 1, 0}));

    // About ten seconds later the DSP is read again (not the saved position); heartbeats meanwhile.
    keys = serveUntil(board, "4/90/00", 30s);
    const qint64 waited = sinceWrite.elapsed();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), "4/90/00");
    EXPECT_GE(waited, 9000);
    keys.pop_back();
    for (const std::string& k : keys)
        EXPECT_EQ(k, "4/25/00");
    keys = serveUntil(board, "3/01/AB", 20s);
    EXPECT_EQ(keys, (std::vector<std::string>{"4/92/00", "4/94/00", "3/00/AB", "3/01/AB"}));
    EXPECT_EQ(serveUntil(board, "4/25/00", 10s), std::vector<std::string>{"4/25/00"});

    // The panel hears of it once through status byte 5.
    status = statusRead(panel);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->data[5], 1);
    status = statusRead(panel);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->data[5], 0);

    // The media library was allowed to start once, after the saved position, not before the fourth tick.
    EXPECT_EQ(testsupport::stopWithSigterm(mirrun, log).toStdString(), "");
    const QString text = logText();
    EXPECT_TRUE(text.contains(QLatin1String("KEL-PRELK-2022")));
    const QRegularExpression started(
        QStringLiteral("Media library starts at start-up tick (\\d+): resume minute 3, device \"1234-ABCD\", "
                       "file \"/run/media/sda1/Music/song.mp3\""));
    const QRegularExpressionMatch m = started.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 4);
    EXPECT_EQ(text.count(QLatin1String("Media library starts")), 1);
}

// CPU time (user and system) the process has used so far, in seconds.
double cpuSeconds(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which ends at the last ")": state is field 3, utime 14, stime 15.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n >= 14)
            ticks += std::stod(field);
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Points a link in the test's folder at a new device, replacing the old link in one step.
bool pointLink(const QString& link, const std::string& target)
{
    const QString fresh = link + QStringLiteral(".new");
    QFile::remove(fresh);
    return QFile::link(QString::fromStdString(target), fresh) &&
        std::rename(fresh.toLocal8Bit().constData(), link.toLocal8Bit().constData()) == 0;
}

enum class HangUp { Panel, Dsp };

class MirrunHangUp : public ::testing::TestWithParam<HangUp> {};

// No remote client connects here: a client's connection once hid the spin after a hang-up.
TEST_P(MirrunHangUp, LinkWhoseFarEndHangsUpStaysIdleAndAnswersWhenTheDeviceIsBack)
{
    testsupport::ensureCoreApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto panelPty = std::make_unique<testsupport::PtyPair>();
    auto dspPty = std::make_unique<testsupport::PtyPair>();
    auto panel = std::make_unique<testsupport::SimulatedPanel>(*panelPty);
    auto board = std::make_unique<SimulatedDsp>(*dspPty);
    board->channelCount = 1;
    const QString panelPath = dir.filePath(QStringLiteral("ttyPanel"));
    const QString dspPath = dir.filePath(QStringLiteral("ttyDsp"));
    ASSERT_TRUE(pointLink(panelPath, panelPty->slavePath()));
    ASSERT_TRUE(pointLink(dspPath, dspPty->slavePath()));
    const QString log = dir.filePath(QStringLiteral("mirrun.log"));

    QProcess mirrun;
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            p.kill();
            p.waitForFinished();
        }
    } stop{mirrun};
    mirrun.setStandardErrorFile(log);
    mirrun.start(QStringLiteral(MIRRUN_PROGRAM),
                 {QStringLiteral("--panel-port"), panelPath, QStringLiteral("--dsp-port"), dspPath,
                  QStringLiteral("--program-dir"), dir.path(), QStringLiteral("--tcp-port"), QStringLiteral("0"),
                  QStringLiteral("--audio-output"), QStringLiteral("null")});
    ASSERT_TRUE(mirrun.waitForStarted());
    auto logText = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    ASSERT_EQ(serveUntil(*board, "4/25/00", 30s).back(), "4/25/00");
    ASSERT_TRUE(statusRead(*panel).has_value());

    // The far end hangs up: both its sides close and the device node goes, as when an adapter is pulled. The
    // link goes first: a link left pointing at the closed pty would lead the daemon's reopening to whatever
    // program gets that pty number next.
    ASSERT_TRUE(QFile::remove(GetParam() == HangUp::Panel ? panelPath : dspPath));
    if (GetParam() == HangUp::Panel) {
        panel.reset();
        panelPty.reset();
    } else {
        board.reset();
        dspPty.reset();
    }
    const double cpuBefore = cpuSeconds(mirrun.processId());
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < 3000) {
        if (board)
            board->serveOne(100ms); // the DSP link goes on while the panel is away
        else
            panel->quietFor(100ms);
    }
    const double cpu = cpuSeconds(mirrun.processId()) - cpuBefore;
    EXPECT_LT(cpu, 0.3 * double(wall.elapsed()) / 1000.0)
        << "CPU seconds used in " << wall.elapsed() << " ms after the hang-up";

    // The device comes back at the same path.
    if (GetParam() == HangUp::Panel) {
        panelPty = std::make_unique<testsupport::PtyPair>();
        panel = std::make_unique<testsupport::SimulatedPanel>(*panelPty);
        ASSERT_TRUE(pointLink(panelPath, panelPty->slavePath()));
        std::optional<PanelFrame> status;
        QElapsedTimer clock;
        clock.start();
        while (!status && clock.elapsed() < 30000) {
            board->serveOne(0ms);
            panel->read(4, 0x03);
            status = panel->receive(500ms);
        }
        ASSERT_TRUE(status.has_value()) << "the panel is not answered again";
        EXPECT_EQ(status->key(), "66 4/03");
    } else {
        dspPty = std::make_unique<testsupport::PtyPair>();
        board = std::make_unique<SimulatedDsp>(*dspPty);
        board->channelCount = 1;
        ASSERT_TRUE(pointLink(dspPath, dspPty->slavePath()));
        // Read again as after a falling busy byte: everything but the saved position, then heartbeats.
        EXPECT_EQ(serveUntil(*board, "4/25/00", 30s),
                  (std::vector<std::string>{"4/90/00", "4/92/00", "4/94/00", "3/00/AB", "4/25/00"}));
    }
    EXPECT_EQ(logText().count(QLatin1String(" lost;")), 1) << logText().toStdString();
    EXPECT_EQ(testsupport::stopWithSigterm(mirrun, log).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Links, MirrunHangUp, ::testing::Values(HangUp::Panel, HangUp::Dsp),
                         [](const ::testing::TestParamInfo<HangUp>& info) {
                             return info.param == HangUp::Panel ? std::string("Panel") : std::string("Dsp");
                         });

} // namespace
