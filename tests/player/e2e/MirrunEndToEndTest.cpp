// The mirrun program as a whole: both links on pseudo-terminals (the simulated DSP board, served in a
// thread of its own for as long as the daemon runs, and the simulated front panel), a stick of audio files
// made at run time behind fake lsblk and mount, real mplayer with the null audio output, and a TCP client on
// 127.0.0.1. Every wait is for something the daemon does, with a generous deadline.

#include "AudioTestFiles.h"
#include "EventPump.h"
#include "FakeUsb.h"
#include "ProcessStop.h"
#include "SimulatedDsp.h"
#include "SimulatedPanel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testsupport::Bytes;
using testsupport::DspRequest;
using testsupport::PanelFrame;

namespace {

constexpr auto kStartDeadline = 60s; // start-up ticks, scan, two-step start and the probe, under load

quint32 be32(const Bytes& b, std::size_t at)
{
    return quint32(b[at]) << 24 | quint32(b[at + 1]) << 16 | quint32(b[at + 2]) << 8 | quint32(b[at + 3]);
}

QString unitsBigEndian(const Bytes& b, std::size_t at, std::size_t units)
{
    QString text;
    for (std::size_t i = 0; i < units && at + 2 * i + 1 < b.size(); ++i)
        text += QChar(ushort(b[at + 2 * i] << 8 | b[at + 2 * i + 1]));
    return text;
}

std::u16string u16(const QString& text)
{
    return text.toStdU16String();
}

// The player state in a heartbeat request (4/25): track number, track count, position and length.
struct Beat {
    quint32 track, tracks, position, length;
};

std::optional<Beat> beatOf(const DspRequest& r)
{
    if (r.key() != "4/25/00" || r.data.size() < 18)
        return std::nullopt;
    return Beat{be32(r.data, 2), be32(r.data, 6), be32(r.data, 10), be32(r.data, 14)};
}

// The file name in a file-information write (5/80): three codes, three byte counts, then the name.
std::optional<QString> fileInfoName(const DspRequest& r)
{
    if (r.key() != "5/80/00" || r.type != 0xB3 || r.data.size() < 6)
        return std::nullopt;
    return unitsBigEndian(r.data, 6, r.data[3] / 2u);
}

// The simulated DSP board, answering the daemon from a thread of its own.
class DspBoard {
public:
    explicit DspBoard(testsupport::PtyPair& pty) : board_(pty) {}
    ~DspBoard() { stop(); }

    testsupport::SimulatedDsp& beforeStart() { return board_; }
    void start()
    {
        thread_ = std::thread([this] {
            while (!stop_) {
                {
                    std::lock_guard lock(mutex_);
                    board_.serveOne(20ms);
                }
                std::this_thread::sleep_for(1ms); // lets the test take the lock
            }
        });
    }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // A heartbeat reply that the board sends in turn (an operation code from the DSP's own panel).
    void queueHeartbeat(Bytes reply)
    {
        std::lock_guard lock(mutex_);
        board_.queueHeartbeat(std::move(reply));
    }
    // The board's own state in its heartbeat replies from now on.
    void answerHeartbeatsWith(Bytes reply)
    {
        std::lock_guard lock(mutex_);
        board_.idleHeartbeat = std::move(reply);
    }
    std::size_t served()
    {
        std::lock_guard lock(mutex_);
        return board_.requests().size();
    }
    // The first request from index `from` on that matches, waiting up to the deadline for it.
    std::optional<DspRequest> waitFor(const std::function<bool(const DspRequest&)>& match,
                                      std::chrono::milliseconds deadline, std::size_t from = 0)
    {
        QElapsedTimer clock;
        clock.start();
        std::size_t next = from;
        while (clock.elapsed() < deadline.count()) {
            {
                std::lock_guard lock(mutex_);
                const auto& requests = board_.requests();
                for (; next < requests.size(); ++next) {
                    if (match(requests[next]))
                        return requests[next];
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }
    std::optional<QString> waitForFileInfo(const QString& name, std::chrono::milliseconds deadline,
                                           std::size_t from = 0)
    {
        const auto r = waitFor([&](const DspRequest& q) { return fileInfoName(q) == name; }, deadline, from);
        return r ? fileInfoName(*r) : std::nullopt;
    }
    std::optional<Beat> waitForBeat(const std::function<bool(const Beat&)>& match, std::chrono::milliseconds deadline,
                                    std::size_t from = 0)
    {
        const auto r = waitFor(
            [&](const DspRequest& q) {
                const auto b = beatOf(q);
                return b && match(*b);
            },
            deadline, from);
        return r ? beatOf(*r) : std::nullopt;
    }

private:
    testsupport::SimulatedDsp board_;
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The daemon on the two pseudo-terminals, the fake USB folders and a free port; killed at the end.
class Daemon {
public:
    Daemon(const testsupport::FakeUsb& usb, const testsupport::PtyPair& panel, const testsupport::PtyPair& dsp)
    {
        port = freePort();
        log_ = logDir_.filePath(QStringLiteral("mirrun.log"));
        process_.setStandardErrorFile(log_);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(QStringLiteral(MIRRUN_PROGRAM),
                       {QStringLiteral("--panel-port"), QString::fromStdString(panel.slavePath()),
                        QStringLiteral("--dsp-port"), QString::fromStdString(dsp.slavePath()),
                        QStringLiteral("--tcp-port"), QString::number(port), QStringLiteral("--media-root"),
                        usb.mediaRoot(), QStringLiteral("--watch-dir"), usb.watchDir(), QStringLiteral("--program-dir"),
                        usb.programDir(), QStringLiteral("--audio-output"), QStringLiteral("null")});
        started = process_.waitForStarted();
    }
    ~Daemon()
    {
        // Stopped as a service manager stops it; it ends its own children (mplayer) and passes the leak
        // check on the way out. Children left behind by a daemon that failed to are ended by their ids.
        const QList<qint64> children = childIds();
        if (running()) {
            const QString problem = testsupport::stopWithSigterm(process_, log_);
            if (!problem.isEmpty())
                ADD_FAILURE() << problem.toStdString();
        }
        for (const qint64 child : children)
            ::kill(pid_t(child), SIGKILL);
    }
    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() == QProcess::Running; }
    QString log() const
    {
        QFile f(log_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The ids of the daemon's child processes.
    QList<qint64> childIds() const
    {
        QList<qint64> ids;
        if (pid() <= 0)
            return ids;
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid()));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile list(tasks.filePath(task + QStringLiteral("/children")));
            if (!list.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& child : list.readAll().split(' ')) {
                bool ok = false;
                const qint64 id = child.trimmed().toLongLong(&ok);
                if (ok && id > 0)
                    ids << id;
            }
        }
        return ids;
    }
    // The names of the daemon's child processes.
    QStringList children() const
    {
        QStringList names;
        for (const qint64 id : childIds()) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(id));
            if (comm.open(QIODevice::ReadOnly))
                names << QString::fromUtf8(comm.readAll().trimmed());
        }
        return names;
    }
    // The id of the daemon's live mplayer child whose arguments name the file `name`; 0 when none.
    qint64 mplayerFor(const QString& name) const
    {
        for (const qint64 id : childIds()) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(id));
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(id));
            if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "mplayer" ||
                !command.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& argument : command.readAll().split('\0')) {
                if (argument.endsWith('/' + name.toUtf8()))
                    return id;
            }
        }
        return 0;
    }
    // The resident set size in KiB, from the kernel's own account.
    qint64 residentKiB() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
        return -1;
    }

    quint16 port = 0;
    bool started = false;

private:
    QTemporaryDir logDir_;
    QString log_;
    QProcess process_;
};

// A remote client on 127.0.0.1.
class Client {
public:
    // Connects once the daemon's command server listens (it starts with the media library).
    bool connectTo(quint16 port, std::chrono::milliseconds deadline)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < deadline.count()) {
            socket_.connectToHost(QHostAddress::LocalHost, port);
            if (socket_.waitForConnected(1000))
                return true;
            socket_.abort();
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }
    void send(const QByteArray& command)
    {
        socket_.write(command);
        socket_.waitForBytesWritten(5000);
    }
    // Sends a command and reads until the reply ends with `end`.
    QByteArray ask(const QByteArray& command, const QByteArray& end, std::chrono::milliseconds deadline = 20s)
    {
        send(command);
        QByteArray reply;
        QElapsedTimer clock;
        clock.start();
        while (!reply.endsWith(end) && clock.elapsed() < deadline.count()) {
            if (socket_.bytesAvailable() > 0 || socket_.waitForReadyRead(200))
                reply += socket_.readAll();
        }
        return reply;
    }
    QJsonObject state()
    {
        const QByteArray reply = ask("/Q9/Get/Currentdata", "}\n");
        return QJsonDocument::fromJson(reply.mid(reply.indexOf('{'))).object();
    }

private:
    QTcpSocket socket_;
};

// The lock file that a serial program takes before it opens a device: "LCK.." and the device's name below
// /dev with "/" as "_", in the first lock folder that holds it or may hold it.
QString portLockPath(const std::string& device)
{
    QString name = QString::fromStdString(device);
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const char* folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp",
                               "/var/lock/lockdev", "/run/lock"}) {
        const QString path = QLatin1String(folder) + QStringLiteral("/LCK..") + name;
        const QFileInfo lockFolder{QString::fromLatin1(folder)};
        if (lockFolder.isReadable() && (QFile::exists(path) || lockFolder.isWritable()))
            return path;
    }
    return QDir::tempPath() + QStringLiteral("/LCK..") + name;
}

// Who else holds the lock of a pseudo-terminal the daemon is to open: a program of the machine that had a
// terminal of the same number and still runs. Empty when nobody but `daemon` does.
QString lockClash(const std::string& device, qint64 daemon)
{
    QFile lock(portLockPath(device));
    if (!lock.open(QIODevice::ReadOnly))
        return {};
    const qint64 pid = lock.readLine().trimmed().toLongLong();
    if (pid <= 0 || pid == daemon || ::kill(pid_t(pid), 0) != 0)
        return {};
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QString();
    return QStringLiteral("%1 is locked by process %2 (%3) in %4")
        .arg(QString::fromStdString(device))
        .arg(pid)
        .arg(name, lock.fileName());
}

// A page frame from the front panel's link: the row names, the selected row and the depth.
struct Page {
    QStringList rows;
    int selectedRow = -1;
    int depth = -1;
};

std::optional<Page> pageOf(const std::optional<PanelFrame>& frame)
{
    if (!frame || frame->key() != "66 8/86" || frame->data.size() < 11)
        return std::nullopt;
    const Bytes& d = frame->data;
    Page page;
    page.selectedRow = d[8];
    page.depth = d[10];
    std::size_t at = 11;
    for (int r = 0; r < d[9] && at + 3 <= d.size(); ++r) {
        const std::size_t bytes = d[at + 1] | std::size_t(d[at + 2]) << 8;
        page.rows << unitsBigEndian(d, at + 3, bytes / 2);
        at += 3 + bytes;
    }
    return page;
}

// Kinds of files that cannot be played.
enum class Broken { Empty, Text, Random, Truncated, Unreadable };

const char* brokenName(Broken kind)
{
    switch (kind) {
    case Broken::Empty:
        return "Empty";
    case Broken::Text:
        return "Text";
    case Broken::Random:
        return "Random";
    case Broken::Truncated:
        return "Truncated";
    case Broken::Unreadable:
        return "Unreadable";
    }
    return "?";
}

// Writes a file of that kind at `path`; `tone` is a playable file to cut short.
void writeBroken(Broken kind, const QString& path, const std::string& tone)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    std::string bytes;
    switch (kind) {
    case Broken::Empty:
        break;
    case Broken::Text:
        for (int i = 0; i < 200; ++i)
            bytes += "These are notes, not music.\n";
        break;
    case Broken::Random: {
        std::mt19937 noise(35);
        for (int i = 0; i < 64 * 1024; ++i)
            bytes += char(noise() & 0xFF);
        break;
    }
    case Broken::Truncated:
    case Broken::Unreadable: {
        std::ifstream in(tone, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (kind == Broken::Truncated)
            bytes.resize(std::min<std::size_t>(bytes.size(), 1000));
        break;
    }
    }
    std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << bytes;
    if (kind == Broken::Unreadable)
        QFile::setPermissions(path, QFileDevice::WriteOwner);
}

// The first `bytes` bytes of a file made at run time, as a file of its own.
std::string firstBytes(const audiotest::TempDir& dir, const std::string& whole, const std::string& name,
                       std::uintmax_t bytes)
{
    std::ifstream in(whole, std::ios::binary);
    std::string data(bytes, '\0');
    in.read(data.data(), std::streamsize(bytes));
    data.resize(std::size_t(in.gcount()));
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << data;
    return path;
}

// Its first quarter: mplayer takes the whole length from the header, plays the quarter and ends.
std::string firstQuarter(const audiotest::TempDir& dir, const std::string& whole, const std::string& name)
{
    return firstBytes(dir, whole, name, std::filesystem::file_size(whole) / 4);
}

// The scheduler's state letter of a process ('T' when stopped by a signal); 0 when it is gone.
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const int end = text.lastIndexOf(')');
    return end >= 0 && end + 2 < text.size() ? text[end + 2] : 0;
}

// Waits until the process has gone (reaped); true when it has.
bool waitForExit(qint64 pid, std::chrono::milliseconds deadline)
{
    QElapsedTimer clock;
    clock.start();
    while (processState(pid) != 0) {
        if (clock.elapsed() > deadline.count())
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Everything one run needs: a stick, both boards and the daemon.
class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() { testsupport::ensureCoreApplication(); }
    ~EndToEnd() override
    {
        if (HasFailure() && daemon) {
            std::fprintf(stderr, "--- mirrun's log ---\n%s\n", qPrintable(daemon->log()));
            // The daemon waits for a locked port; a clash that lasted the whole case is said plainly.
            for (const testsupport::PtyPair* pty : {&panelPty, &dspPty}) {
                const QString clash = lockClash(pty->slavePath(), daemon->pid());
                if (!clash.isEmpty())
                    std::fprintf(stderr, "pseudo-terminal clash: %s\n", qPrintable(clash));
            }
        }
        dsp.stop();
    }

    // A stick "STICK" with UUID 1234-ABCD, mounted as sda1.
    void plugStick()
    {
        stick = usb.plug(QStringLiteral("sda1"), kUuid, QStringLiteral("STICK"), QStringLiteral("sda1"));
    }
    // Copies a file made at run time onto the stick.
    QString put(const std::string& made, const QString& relative)
    {
        const QString path = stick + QLatin1Char('/') + relative;
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        EXPECT_TRUE(QFile::copy(QString::fromStdString(made), path));
        return path;
    }
    // Sends the play command for path and waits until the DSP is told of the file named name and the
    // state shows it playing; gives the last state read.
    QJsonObject playByCommand(Client& client, const QString& path, const QString& name)
    {
        const std::size_t from = dsp.served();
        client.send("/Q9/Set/File" + path.toUtf8());
        EXPECT_EQ(dsp.waitForFileInfo(name, 30s, from), name);
        QJsonObject state;
        EXPECT_TRUE(testsupport::pumpUntil(
            [&] {
                state = client.state();
                return state.value(QStringLiteral("Currentlyname")).toString() == name &&
                    state.value(QStringLiteral("Playbacktime")).toInt() >= 1;
            },
            30s))
            << QJsonDocument(state).toJson().constData();
        return state;
    }
    // The DSP's saved play position: a file on the stick (or anywhere) and its minute.
    void resumeAt(const QString& path, int minute)
    {
        testsupport::SimulatedDsp& board = dsp.beforeStart();
        board.channelCount = 1;
        board.resumeDevice = u16(kUuid);
        board.resumePath = u16(path);
        board.resumeMinute = std::uint8_t(minute);
    }
    void startDaemon()
    {
        daemon = std::make_unique<Daemon>(usb, panelPty, dspPty);
        ASSERT_TRUE(daemon->started);
        dsp.start();
    }

    const QString kUuid = QStringLiteral("1234-ABCD");
    testsupport::FakeUsb usb;
    audiotest::TempDir made;
    QString stick;
    testsupport::PtyPair panelPty;
    testsupport::PtyPair dspPty;
    testsupport::SimulatedPanel panel{panelPty};
    DspBoard dsp{dspPty};
    std::unique_ptr<Daemon> daemon;
};

TEST_F(EndToEnd, StartUpPlaysTheResumedTrackFromItsMinute)
{
    plugStick();
    put(audiotest::makeTone(made, "first.mp3", 5, 44100), QStringLiteral("Music/first.mp3"));
    const QString song = put(audiotest::makeTone(made, "song.mp3", 75, 44100), QStringLiteral("Music/song.mp3"));
    resumeAt(song, 1);
    startDaemon();

    // The DSP hears of the resumed track, and the heartbeats run on from its minute.
    EXPECT_EQ(dsp.waitForFileInfo(QStringLiteral("song.mp3"), kStartDeadline), QStringLiteral("song.mp3"));
    const auto first =
        dsp.waitForBeat([](const Beat& b) { return b.position >= 60 && b.length == 75; }, kStartDeadline);
    ASSERT_TRUE(first.has_value()) << "no heartbeat from the resumed minute";
    EXPECT_EQ(first->tracks, 2u);
    EXPECT_EQ(first->track, 2u);
    const auto later = dsp.waitForBeat([&](const Beat& b) { return b.position >= first->position + 2; }, 20s);
    ASSERT_TRUE(later.has_value()) << "the position does not move: not playing";
    EXPECT_LE(later->position, 75u);

    // The resume record that the daemon writes back names the same file.
    const auto saved = dsp.waitFor([](const DspRequest& r) { return r.key() == "5/A2/00" && r.type == 0xB3; }, 20s);
    ASSERT_TRUE(saved.has_value());
    const std::size_t idBytes = saved->data[0];
    const std::size_t pathBytes = saved->data[1 + idBytes] | std::size_t(saved->data[2 + idBytes]) << 8;
    EXPECT_EQ(unitsBigEndian(saved->data, 1, idBytes / 2), kUuid);
    EXPECT_EQ(unitsBigEndian(saved->data, 3 + idBytes, pathBytes / 2), song);
}

// A folder of a playable file, an empty one and another playable one: after the first the empty one is
// passed over and the third plays.
TEST_F(EndToEnd, FileThatCannotBePlayedIsPassedOver)
{
    plugStick();
    put(audiotest::makeTone(made, "a.mp3", 3, 44100), QStringLiteral("Music/a.mp3"));
    writeBroken(Broken::Empty, stick + QStringLiteral("/Music/b.mp3"), {});
    put(audiotest::makeTone(made, "c.mp3", 20, 44100), QStringLiteral("Music/c.mp3"));
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    startDaemon();
    ASSERT_EQ(dsp.waitForFileInfo(QStringLiteral("a.mp3"), kStartDeadline), QStringLiteral("a.mp3"));
    EXPECT_EQ(dsp.waitForFileInfo(QStringLiteral("c.mp3"), kStartDeadline), QStringLiteral("c.mp3"))
        << "playback stopped at the file that cannot be played";
    EXPECT_TRUE(dsp.waitForBeat([](const Beat& b) { return b.track == 3 && b.position >= 1; }, 30s).has_value())
        << "the third file does not play";
    EXPECT_TRUE(daemon->log().contains(QStringLiteral("cannot play ") + stick + QStringLiteral("/Music/b.mp3")));
}

// When no file of the stick can be played, each is tried once and playback stops: nothing is tried again
// while the daemon runs on.
TEST_F(EndToEnd, PlaybackStopsWhenNoTrackCanBePlayed)
{
    plugStick();
    writeBroken(Broken::Empty, stick + QStringLiteral("/x.mp3"), {});
    writeBroken(Broken::Text, stick + QStringLiteral("/y.mp3"), {});
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    startDaemon();
    const QString stops = QStringLiteral("playback stops");
    ASSERT_TRUE(testsupport::pumpUntil([&] { return daemon->log().contains(stops); }, kStartDeadline));

    // The DSP link runs on for a hundred heartbeats: no file is tried again and no mplayer runs.
    int beats = 0;
    EXPECT_TRUE(dsp.waitFor([&](const DspRequest& r) { return r.key() == "4/25/00" && ++beats >= 100; }, 60s,
                            dsp.served())
                    .has_value());
    const QString log = daemon->log();
    EXPECT_EQ(log.count(QStringLiteral("cannot play ")), 2) << qPrintable(log);
    EXPECT_EQ(log.count(stops), 1);
    EXPECT_FALSE(daemon->children().contains(QStringLiteral("mplayer")));
}

// The DSP's saved play position names a file that cannot be played: the track after it plays, and the
// client counts every file of the stick.
class ResumedFileThatCannotBePlayed : public EndToEnd, public ::testing::WithParamInterface<Broken> {};

TEST_P(ResumedFileThatCannotBePlayed, IsPassedOverForTheNextTrack)
{
    if (GetParam() == Broken::Unreadable && ::geteuid() == 0)
        GTEST_SKIP() << "every file is readable to root";
    plugStick();
    const std::string tone = audiotest::makeTone(made, "tone.mp3", 20, 44100);
    const QString broken = stick + QStringLiteral("/Music/broken.mp3");
    writeBroken(GetParam(), broken, tone);
    put(tone, QStringLiteral("Music/good.mp3"));
    put(tone, QStringLiteral("Other/more.mp3"));
    resumeAt(broken, 1);
    startDaemon();
    // The next track plays from its start: the saved minute was the failed file's.
    const auto first = dsp.waitForBeat([](const Beat& b) { return b.track == 2 && b.tracks == 3; }, kStartDeadline);
    ASSERT_TRUE(first.has_value()) << "nothing plays after the resumed file";
    EXPECT_LT(first->position, 15u);
    EXPECT_TRUE(dsp.waitForBeat([](const Beat& b) { return b.track == 2 && b.position >= 1; }, 30s).has_value())
        << "the next track does not play";
    Client client;
    ASSERT_TRUE(client.connectTo(daemon->port, 30s));
    const QJsonObject state = client.state();
    EXPECT_EQ(state.value(QStringLiteral("Currentlyname")).toString(), QStringLiteral("good.mp3"));
    EXPECT_EQ(state.value(QStringLiteral("TotalID")).toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResumedFileThatCannotBePlayed,
                         ::testing::Values(Broken::Empty, Broken::Text, Broken::Random, Broken::Truncated,
                                           Broken::Unreadable),
                         [](const ::testing::TestParamInfo<Broken>& info) { return brokenName(info.param); });

// Files that mplayer ends early, before a good one: an .aiff and a .wma cut to a quarter (mplayer takes the
// whole 16 s from the header, plays 4 s and exits) and the first 4 KB of a .wma (it exits before it has played
// anything). Each ends when its mplayer child does, and the good file plays without a key. The time from the
// end of the first child to the next track is written out.
TEST_F(EndToEnd, TracksWhoseMplayerEndsEarlyGiveWayToTheNext)
{
    plugStick();
    put(firstQuarter(made, audiotest::makeTone(made, "a.aiff", 16, 44100), "cut-a.aiff"),
        QStringLiteral("Music/a.aiff"));
    put(firstQuarter(made, audiotest::makeTone(made, "b.wma", 16, 44100, {"-c:a", "wmav2"}), "cut-b.wma"),
        QStringLiteral("Music/b.wma"));
    put(firstBytes(made, audiotest::makeTone(made, "c.wma", 60, 44100, {"-c:a", "wmav2"}), "cut-c.wma", 4096),
        QStringLiteral("Music/c.wma"));
    put(audiotest::makeTone(made, "d.mp3", 20, 44100), QStringLiteral("Music/d.mp3"));
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    startDaemon();

    ASSERT_TRUE(dsp.waitForBeat([](const Beat& b) { return b.track == 1 && b.length == 16; }, kStartDeadline))
        << "the cut .aiff is not played";
    qint64 child = 0;
    ASSERT_TRUE(testsupport::pumpUntil([&] { return (child = daemon->mplayerFor(QStringLiteral("a.aiff"))) > 0; }, 30s))
        << "no mplayer plays the cut .aiff";
    ASSERT_TRUE(waitForExit(child, 60s)) << "mplayer plays on past the cut";
    QElapsedTimer sinceExit;
    sinceExit.start();
    ASSERT_EQ(dsp.waitForFileInfo(QStringLiteral("b.wma"), 30s), QStringLiteral("b.wma"))
        << "the track after the cut .aiff does not follow";
    const qint64 toReport = sinceExit.elapsed();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return daemon->mplayerFor(QStringLiteral("b.wma")) > 0; }, 30s));
    const qint64 toPlayback = sinceExit.elapsed();
    RecordProperty("exit_to_next_track_reported_ms", int(toReport));
    RecordProperty("exit_to_next_mplayer_ms", int(toPlayback));
    std::printf("from the exit of mplayer to the next track: reported to the DSP after %lld ms, its mplayer "
                "started after %lld ms\n",
                static_cast<long long>(toReport), static_cast<long long>(toPlayback));

    // The good file's position moves: it plays.
    EXPECT_TRUE(dsp.waitForBeat([](const Beat& b) { return b.track == 4 && b.position >= 2; }, 90s).has_value())
        << "the good file does not play by itself";
    const QString log = daemon->log();
    const QString music = stick + QStringLiteral("/Music/");
    EXPECT_EQ(log.count(QStringLiteral("mplayer ended at")), 2) << qPrintable(log);
    for (const char* name : {"a.aiff", "b.wma"})
        EXPECT_TRUE(log.contains(QStringLiteral("of %1%2; the next track follows").arg(music, QLatin1String(name))))
            << name;
    EXPECT_EQ(log.count(QStringLiteral("cannot play ")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("cannot play ") + music + QStringLiteral("c.wma")));
}

// The DSP mutes the player while a cut file plays, and something stops (suspends) the mplayer child as the
// device's own scripts do: the track stays current and paused however long that lasts. Sound on again and
// the child let go, it plays on to the cut, and the next track follows.
TEST_F(EndToEnd, PausedTrackWhoseMplayerIsSuspendedStaysPaused)
{
    plugStick();
    put(firstQuarter(made, audiotest::makeTone(made, "a.aiff", 48, 44100), "cut-a.aiff"),
        QStringLiteral("Music/a.aiff"));
    put(audiotest::makeTone(made, "b.mp3", 20, 44100), QStringLiteral("Music/b.mp3"));
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    startDaemon();
    ASSERT_TRUE(dsp.waitForBeat([](const Beat& b) { return b.track == 1 && b.length == 48; }, kStartDeadline));
    qint64 child = 0;
    ASSERT_TRUE(
        testsupport::pumpUntil([&] { return (child = daemon->mplayerFor(QStringLiteral("a.aiff"))) > 0; }, 30s));
    Client client;
    ASSERT_TRUE(client.connectTo(daemon->port, 30s));

    // Muted: the daemon pauses the track (the client sees the sound state it takes it from).
    dsp.answerHeartbeatsWith(testsupport::SimulatedDsp::heartbeatReply(5, 20, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !client.state().value(QStringLiteral("SysMute")).toBool(); }, 30s));
    ASSERT_EQ(::kill(pid_t(child), SIGSTOP), 0);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return processState(child) == 'T'; }, 10s));

    // Longer than the rest of the file would play: 400 heartbeats, all of the same track at the same place.
    const std::size_t from = dsp.served();
    std::optional<quint32> held;
    int beats = 0;
    bool still = true;
    ASSERT_TRUE(dsp.waitFor(
                       [&](const DspRequest& r) {
                           const auto beat = beatOf(r);
                           if (!beat)
                               return false;
                           still = still && beat->track == 1 && (!held || *held == beat->position);
                           held = beat->position;
                           return ++beats >= 400;
                       },
                       90s, from)
                    .has_value());
    EXPECT_TRUE(still) << "the track moved on or its position moved while paused";
    EXPECT_FALSE(dsp.waitFor([](const DspRequest& r) { return r.key() == "5/80/00"; }, 0ms, from).has_value())
        << "another track was started";
    EXPECT_EQ(processState(child), 'T');
    EXPECT_FALSE(daemon->log().contains(QStringLiteral("mplayer ended")));

    // Sound on and the child let go: it plays on, ends at the cut, and the next track follows.
    ASSERT_EQ(::kill(pid_t(child), SIGCONT), 0);
    dsp.answerHeartbeatsWith(testsupport::SimulatedDsp::heartbeatReply(5, 20, 1, 0, 0, 0, 0, 0));
    const quint32 pausedAt = held.value_or(0);
    EXPECT_TRUE(
        dsp.waitForBeat([&](const Beat& b) { return b.track == 1 && b.position > pausedAt; }, 30s, from).has_value())
        << "the track does not play on";
    EXPECT_TRUE(dsp.waitForBeat([](const Beat& b) { return b.track == 2 && b.position >= 2; }, 90s, from).has_value())
        << "the next track does not follow";
    EXPECT_EQ(daemon->log().count(QStringLiteral("mplayer ended at")), 1) << qPrintable(daemon->log());
}

// Repeat-one on a file that mplayer ends early: the file is not played again and again; playback stops
// with one line in the log, and nothing else starts by itself.
TEST_F(EndToEnd, RepeatOneOnAFileThatEndsEarlyStops)
{
    plugStick();
    put(firstQuarter(made, audiotest::makeTone(made, "a.aiff", 16, 44100), "cut-a.aiff"),
        QStringLiteral("Music/a.aiff"));
    put(audiotest::makeTone(made, "b.mp3", 20, 44100), QStringLiteral("Music/b.mp3"));
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    dsp.beforeStart().system[0x20] = 2; // the play mode: repeat-one
    startDaemon();
    ASSERT_TRUE(dsp.waitForBeat([](const Beat& b) { return b.track == 1 && b.length == 16; }, kStartDeadline));
    const QString stops = QStringLiteral("; repeat-one stops here");
    ASSERT_TRUE(testsupport::pumpUntil([&] { return daemon->log().contains(stops); }, 60s))
        << "repeat-one does not stop at the cut";

    // Two hundred heartbeats later no file was started again and no mplayer runs.
    const std::size_t from = dsp.served();
    int beats = 0;
    ASSERT_TRUE(dsp.waitFor([&](const DspRequest& r) { return r.key() == "4/25/00" && ++beats >= 200; }, 60s, from)
                    .has_value());
    EXPECT_FALSE(dsp.waitFor([](const DspRequest& r) { return r.key() == "5/80/00"; }, 0ms, from).has_value())
        << "a track was started again";
    EXPECT_FALSE(daemon->children().contains(QStringLiteral("mplayer")));
    const QString log = daemon->log();
    EXPECT_EQ(log.count(QStringLiteral("mplayer ended at")), 1) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("of ") + stick + QStringLiteral("/Music/a.aiff") + stops));
}

// Another program holds the lock of the DSP's port when the daemon starts, and lets it go a while later:
// the daemon says once why the DSP is not read, and reads it once the port can be had.
TEST_F(EndToEnd, DspPortLockedAtStartIsReadOnceReleased)
{
    plugStick();
    put(audiotest::makeTone(made, "a.mp3", 20, 44100), QStringLiteral("a.mp3"));
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    const QString lockPath = portLockPath(dspPty.slavePath());
    QLockFile lock(lockPath);
    ASSERT_TRUE(lock.tryLock(0)) << qPrintable(lockPath);
    {
        QSerialPort other(QString::fromStdString(dspPty.slavePath()));
        ASSERT_FALSE(other.open(QIODevice::ReadWrite)) << "the lock does not keep serial programs out";
    }
    startDaemon();
    const QString refused = QStringLiteral("Serial port %1 does not open").arg(QString::fromStdString(dspPty.slavePath()));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return daemon->log().contains(refused); }, 30s));
    EXPECT_EQ(dsp.served(), 0u);

    lock.unlock();
    const auto first = dsp.waitFor([](const DspRequest&) { return true; }, 30s);
    ASSERT_TRUE(first.has_value()) << "the DSP was not read after the lock went";
    EXPECT_EQ(first->key(), "5/A2/00");
    for (const char* key : {"4/90/00", "4/92/00", "4/94/00", "3/00/AB"})
        EXPECT_TRUE(dsp.waitFor([&](const DspRequest& r) { return r.key() == key; }, 30s).has_value()) << key;
    EXPECT_EQ(dsp.waitForFileInfo(QStringLiteral("a.mp3"), kStartDeadline), QStringLiteral("a.mp3"));
    EXPECT_EQ(daemon->log().count(refused), 1);
}

TEST_F(EndToEnd, FrontPanelBrowsesAndChoosesAFile)
{
    plugStick();
    const std::string tone = audiotest::makeTone(made, "tone.mp3", 20, 44100);
    put(tone, QStringLiteral("Music/a.mp3"));
    put(tone, QStringLiteral("Music/b.mp3"));
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    startDaemon();
    ASSERT_EQ(dsp.waitForFileInfo(QStringLiteral("a.mp3"), kStartDeadline), QStringLiteral("a.mp3"));

    // Open at the playing file: its folder, the playing file selected, two levels below the device list.
    panel.write(8, 0xA0, 0, {});
    auto page = pageOf(panel.receive(5s));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->rows, (QStringList{"a.mp3", "b.mp3"}));
    EXPECT_EQ(page->selectedRow, 0);
    EXPECT_EQ(page->depth, 2);

    // Up to the device list, into the stick and its folder.
    panel.write(8, 0x8A, 0, {1, 0, 0, 0, 0});
    page = pageOf(panel.receive(5s));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->rows, QStringList{"STICK"});
    EXPECT_EQ(page->depth, 0);
    for (const QStringList& rows : {QStringList{"Music"}, QStringList{"a.mp3", "b.mp3"}}) {
        panel.write(8, 0x8A, 0, {0, 0, 0, 0, 0});
        const auto ack = panel.receive(5s);
        ASSERT_TRUE(ack.has_value());
        EXPECT_EQ(ack->type, 0x64);
        page = pageOf(panel.receive(5s));
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->rows, rows);
    }

    // Choosing a file: the acknowledge only, and that file plays.
    const std::size_t from = dsp.served();
    panel.write(8, 0x8A, 0, {0, 0, 0, 0, 1});
    const auto ack = panel.receive(5s);
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(ack->type, 0x64);
    EXPECT_EQ(dsp.waitForFileInfo(QStringLiteral("b.mp3"), 30s, from), QStringLiteral("b.mp3"));
    EXPECT_TRUE(dsp.waitForBeat([](const Beat& b) { return b.track == 2 && b.position >= 1; }, 30s, from).has_value());
    EXPECT_TRUE(panel.quietFor(200ms)) << "a page after a file was chosen";

    // The DSP board's own panel opens at the playing file: the page goes out in the DSP's form.
    const std::size_t before = dsp.served();
    dsp.queueHeartbeat(testsupport::SimulatedDsp::heartbeatReply(5, 20, 1, 0, 6, 0, 0, 0));
    const auto dspPage = dsp.waitFor([](const DspRequest& r) { return r.key() == "5/82/00"; }, 10s, before);
    ASSERT_TRUE(dspPage.has_value());
    EXPECT_EQ(dspPage->type, 0xB4);
    // Header: last page 0, page 0, b.mp3 selected (row 1), two rows, depth 2; rows with one byte of count.
    const Bytes& d = dspPage->data;
    ASSERT_EQ(d.size(), 11u + 2u * (2u + 10u));
    EXPECT_EQ(Bytes(d.begin(), d.begin() + 11), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2}));
    EXPECT_EQ(d[11], 1);
    EXPECT_EQ(d[12], 10);
    EXPECT_EQ(unitsBigEndian(d, 13, 5), QStringLiteral("a.mp3"));
    EXPECT_EQ(unitsBigEndian(d, 25, 5), QStringLiteral("b.mp3"));
}

TEST_F(EndToEnd, RemoteClientListsSearchesAndPlays)
{
    plugStick();
    const std::string tone = audiotest::makeTone(made, "tone.mp3", 20, 44100);
    put(tone, QStringLiteral("Music/a.mp3"));
    const QString b = put(tone, QStringLiteral("Music/b.mp3"));
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    startDaemon();
    ASSERT_EQ(dsp.waitForFileInfo(QStringLiteral("a.mp3"), kStartDeadline), QStringLiteral("a.mp3"));

    Client client;
    ASSERT_TRUE(client.connectTo(daemon->port, 30s));
    const QByteArray devices = client.ask("/Q9/Get/Folder" + usb.mediaRoot().toUtf8() + "/", "]]]");
    EXPECT_TRUE(devices.contains("\"STICK\"")) << devices.constData();
    const QByteArray folder = client.ask("/Q9/Get/Folder" + stick.toUtf8() + "/Music/", "]]]");
    EXPECT_EQ(folder.count("\"FileName\""), 2) << folder.constData();
    EXPECT_TRUE(folder.contains("\"b.mp3\""));
    const QByteArray found = client.ask("/Q9/Get/Search/b.mp", "]]]");
    EXPECT_TRUE(found.startsWith("/Q9/Get/Search/[[[")) << found.constData();
    EXPECT_TRUE(found.contains(b.toUtf8())) << found.constData();

    const std::size_t from = dsp.served();
    client.send("/Q9/Set/File" + b.toUtf8());
    EXPECT_EQ(dsp.waitForFileInfo(QStringLiteral("b.mp3"), 30s, from), QStringLiteral("b.mp3"));
    QJsonObject state;
    ASSERT_TRUE(testsupport::pumpUntil(
        [&] {
            state = client.state();
            return state.value(QStringLiteral("Currentlyname")).toString() == QStringLiteral("b.mp3") &&
                state.value(QStringLiteral("Playbacktime")).toInt() >= 1;
        },
        30s))
        << QJsonDocument(state).toJson().constData();
    EXPECT_EQ(state.value(QStringLiteral("Currentlypath")).toString(), b);
    EXPECT_EQ(state.value(QStringLiteral("TotalID")).toInt(), 2);
    EXPECT_EQ(state.value(QStringLiteral("Soundsource")).toInt(), 5);
}

// A folder reached first through a folder link on the stick (links/sub -> ../weird) has its files listed under
// the link's path; they play by that path and by their own, which a listing of the folder shows.
TEST_F(EndToEnd, FilesOfALinkedFolderPlayByEitherPath)
{
    plugStick();
    const std::string tone = audiotest::makeTone(made, "tone.mp3", 20, 44100);
    put(tone, QStringLiteral("weird/x.mp3"));
    put(tone, QStringLiteral("weird/y.mp3"));
    ASSERT_TRUE(QDir().mkpath(stick + QStringLiteral("/links")));
    ASSERT_EQ(::symlink("../weird", QFile::encodeName(stick + QStringLiteral("/links/sub")).constData()), 0);
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    startDaemon();
    ASSERT_EQ(dsp.waitForFileInfo(QStringLiteral("x.mp3"), kStartDeadline), QStringLiteral("x.mp3"));

    Client client;
    ASSERT_TRUE(client.connectTo(daemon->port, 30s));
    const QByteArray listed = client.ask("/Q9/Get/Folder" + stick.toUtf8() + "/weird/", "]]]");
    EXPECT_TRUE(listed.contains((stick + QStringLiteral("/weird/y.mp3")).toUtf8())) << listed.constData();
    for (const char* path : {"/weird/y.mp3", "/links/sub/x.mp3", "/links/sub/y.mp3", "/weird/x.mp3"}) {
        SCOPED_TRACE(path);
        const QString name = QString::fromLatin1(path).section(QLatin1Char('/'), -1);
        playByCommand(client, stick + QString::fromLatin1(path), name);
    }
    EXPECT_EQ(client.state().value(QStringLiteral("TotalID")).toInt(), 2);
}

TEST_F(EndToEnd, NamesThatAreNotUtf8AreListedCountedAndPlayed)
{
    plugStick();
    // Written by byte: such names cannot pass through text.
    const std::string music = QFile::encodeName(stick).toStdString() + "/Music";
    std::filesystem::create_directories(music + "/d\xff");
    const auto putRaw = [&](const std::string& madeFile, const std::string& relative) {
        std::filesystem::copy_file(madeFile, music + "/" + relative);
    };
    putRaw(audiotest::makeTone(made, "in.mp3", 20, 44100), "d\xff/in.mp3");
    putRaw(audiotest::makeTone(made, "a.mp3", 20, 44100), "a.mp3");
    putRaw(audiotest::makeTone(made, "bad.mp3", 20, 44100), "bad\xff.mp3");
    putRaw(audiotest::makeTone(made, "bad.ogg", 20, 44100), "bad\xff.ogg");
    putRaw(audiotest::makeTone(made, "bad.wav", 20, 44100), "bad\xff.wav");
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    startDaemon();

    // The walk goes into the folder: its file is the first found, and plays.
    const QString bad = QStringLiteral("bad") + QChar(QChar::ReplacementCharacter);
    const QString folder = QStringLiteral("d") + QChar(QChar::ReplacementCharacter);
    ASSERT_EQ(dsp.waitForFileInfo(QStringLiteral("in.mp3"), kStartDeadline), QStringLiteral("in.mp3"));
    EXPECT_TRUE(dsp.waitForBeat([](const Beat& b) { return b.track == 1 && b.position >= 1; }, 30s).has_value())
        << "the file in the folder does not play";

    // Listed as shown, in the shown names' order, and counted.
    Client client;
    ASSERT_TRUE(client.connectTo(daemon->port, 30s));
    const QJsonArray listed =
        QJsonDocument::fromJson(client.ask("/Q9/Get/Folder" + stick.toUtf8() + "/Music/", "]]]").mid(3).chopped(3))
            .array();
    QStringList names;
    for (const QJsonValue& entry : listed)
        names << entry.toObject().value(QStringLiteral("FileName")).toString();
    EXPECT_EQ(names,
              (QStringList{folder, QStringLiteral("a.mp3"), bad + QStringLiteral(".mp3"), bad + QStringLiteral(".ogg"),
                           bad + QStringLiteral(".wav")}));
    EXPECT_EQ(client.state().value(QStringLiteral("TotalID")).toInt(), 5);

    // The shown path plays the file: mplayer and the library got its real bytes.
    for (const char* suffix : {".mp3", ".ogg", ".wav"}) {
        const QString name = bad + QLatin1String(suffix);
        SCOPED_TRACE(name.toStdString());
        const QString shownPath = stick + QStringLiteral("/Music/") + name;
        const QJsonObject state = playByCommand(client, shownPath, name);
        EXPECT_EQ(state.value(QStringLiteral("Currentlypath")).toString(), shownPath);
    }
}

TEST_F(EndToEnd, PullingTheStickWhileMplayerPlaysStopsIt)
{
    plugStick();
    put(audiotest::makeTone(made, "a.ogg", 30, 44100, {"-c:a", "libvorbis"}), QStringLiteral("a.ogg"));
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    startDaemon();
    ASSERT_EQ(dsp.waitForFileInfo(QStringLiteral("a.ogg"), kStartDeadline), QStringLiteral("a.ogg"));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return daemon->children().contains(QStringLiteral("mplayer")); }, 30s))
        << "mplayer never played the file";
    ASSERT_TRUE(dsp.waitForBeat([](const Beat& b) { return b.position >= 2; }, 30s).has_value());

    usb.unplug(QStringLiteral("sda1"), true);
    usb.touchWatchDir();
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !daemon->children().contains(QStringLiteral("mplayer")); }, 30s))
        << "our mplayer child still runs";

    // The daemon goes on: the client sees no device any more.
    Client client;
    ASSERT_TRUE(client.connectTo(daemon->port, 10s));
    QByteArray devices;
    EXPECT_TRUE(testsupport::pumpUntil(
        [&] {
            devices = client.ask("/Q9/Get/Folder" + usb.mediaRoot().toUtf8() + "/", "]]]");
            return !devices.contains("\"FileName\"");
        },
        30s))
        << devices.constData();
    EXPECT_TRUE(daemon->running());
    const std::size_t from = dsp.served();
    EXPECT_TRUE(dsp.waitFor([](const DspRequest& r) { return r.key() == "4/25/00"; }, 5s, from).has_value());
}

TEST_F(EndToEnd, IdleMemoryWithAThousandFilesListed)
{
    plugStick();
    const std::string tone = audiotest::makeTone(made, "tone.mp3", 30, 44100);
    for (int i = 0; i < 1000; ++i) {
        const QString path = stick +
            QStringLiteral("/Album%1/track%2.mp3")
                .arg(i / 100, 2, 10, QLatin1Char('0'))
                .arg(i, 4, 10, QLatin1Char('0'));
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        // Hard links: a thousand names, one file's worth of disk.
        ASSERT_TRUE(::link(tone.c_str(), path.toUtf8().constData()) == 0 ||
                    QFile::copy(QString::fromStdString(tone), path));
    }
    resumeAt(QStringLiteral("/nowhere/x.mp3"), 0);
    startDaemon();
    const auto beat =
        dsp.waitForBeat([](const Beat& b) { return b.tracks == 1000 && b.position >= 3; }, kStartDeadline);
    ASSERT_TRUE(beat.has_value()) << "the thousand files were not listed";

    Client client;
    ASSERT_TRUE(client.connectTo(daemon->port, 10s));
    EXPECT_EQ(client.state().value(QStringLiteral("TotalID")).toInt(), 1000);
    const qint64 rss = daemon->residentKiB();
    ASSERT_GT(rss, 0);
    RecordProperty("idle_resident_kib", int(rss));
    std::printf("mirrun idle with 1000 files listed: resident set %lld KiB\n", static_cast<long long>(rss));
}

} // namespace
