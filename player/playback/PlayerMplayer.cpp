// The mplayer side of the Player: the probe that names a file's decoder, rate, length and tags, and
// playback in slave mode. Children are started directly (never through a shell), only the current one
// is ever killed, and every replaced one is reaped and freed once it has gone.
#include "Player.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace mirrun {

namespace {

const QStringList kProbeQueries = {"get_time_length", "get_percent_pos", "get_audio_bitrate", "get_audio_codec",
                                   "get_meta_album",  "get_meta_artist", "get_audio_samples"};

constexpr qint64 kLongestAnswer = 64 * 1024;

// A probe that over a whole period of the time-out ran or waited to run for less than this has stalled (or
// ended): the time it waited for a CPU counts, since on a machine with far more work than cores a working
// probe may get only a few clock ticks of CPU in a period. One that used this much CPU in all is not going
// to answer; a probe takes well under a second of CPU.
constexpr qint64 kProbeProgressMs = 100;
constexpr qint64 kProbeCpuBudgetMs = 2000;

// The CPU time (user and system) a process has used, in milliseconds; -1 when it cannot be read.
qint64 cpuMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
  // The fields after the command name, which ends at the last ")": utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    static const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / ticksPerSecond;
}

// The time a process has spent waiting for a CPU while ready to run, in milliseconds; 0 where the kernel
// does not keep it.
qint64 runQueueMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
  // "<time on a CPU> <time waiting on a run queue> <time slices>", in nanoseconds.
    const QList<QByteArray> fields = stat.readAll().trimmed().split(' ');
    return fields.size() >= 2 ? fields[1].toLongLong() / 1000000 : 0;
}

// True when the running process has closed its standard output. Qt says that a child's output has ended
// only once the child has exited.
bool outputClosed(qint64 pid)
{
    if (pid <= 0)
        return false;
    struct stat status;
    const QByteArray output = QStringLiteral("/proc/%1/fd/1").arg(pid).toLatin1();
    return ::lstat(output.constData(), &status) != 0 && errno == ENOENT &&
        ::access(QStringLiteral("/proc/%1").arg(pid).toLatin1().constData(), F_OK) == 0;
}

// mplayer's arguments after the file: "-slave", "-quiet", "-zoom", "-vo", "null" and the job's own.
QStringList mplayerArguments(const QString& path, const QStringList& more)
{
  // A file name that begins with "-" would be read as an option.
    QStringList arguments{path.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + path : path};
    arguments << QStringLiteral("-slave") << QStringLiteral("-quiet") << QStringLiteral("-zoom")
              << QStringLiteral("-vo") << QStringLiteral("null") << more;
    return arguments;
}

// The text after the last "=", without its first and last characters.
QString quotedValue(const QString& line)
{
    const QString value = line.mid(line.lastIndexOf(QLatin1Char('=')) + 1);
    return value.size() < 2 ? QString() : value.mid(1, value.size() - 2);
}

// A decimal number with its fraction cut off; 0 when it does not read as one.
int wholeNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// Debian's mplayer decodes MP3 with mpg123; it is the same decoder as ffmp3float everywhere the label
// is used.
QString decoderLabel(const QString& name)
{
    return name == QLatin1String("mpg123") ? QStringLiteral("ffmp3float") : name;
}

} // namespace

void Player::AnalysisID3(const QString& path)
{
    startChild(mplayerArguments(path, {QStringLiteral("-ao"), QStringLiteral("null")}), &Player::dataReceive,
               !keepProcess);
    probeWatched_ = true;
    probeProgressMs_ = 0;
  // The first period counts from the program's start: the wait for a CPU before it (the fork, on a busy
  // machine) is not the probe's work.
    connect(mplayerProcess, &QProcess::started, this, [this] {
        const qint64 pid = mplayerProcess->processId();
        probeProgressMs_ = std::max<qint64>(0, cpuMilliseconds(pid)) + runQueueMilliseconds(pid);
    });
    for (const QString& query : kProbeQueries)
        writeCommand(query.toUtf8() + '\n');
}

void Player::dataReceive()
{
    QString line;
    while (readAnswer(line)) {
        if (line.startsWith(QLatin1String("ANS_AUDIO_CODEC"))) {
            songInfo.decoder = decoderLabel(quotedValue(line));
        } else if (line.startsWith(QLatin1String("ANS_AUDIO_SAMPLES"))) {
            probeTimeoutTimer->stop();
            probeWatched_ = false;
            const QString value = quotedValue(line);
            songInfo.sampleRate = value.left(value.indexOf(QLatin1Char(',')));
            killChild();
            keepProcess = false;
            StartPlaying();
        } else if (line.startsWith(QLatin1String("ANS_AUDIO_BITRATE"))) {
            songInfo.bitRate = quotedValue(line);
        } else if (line.startsWith(QLatin1String("ANS_META_ALBUM"))) {
            songInfo.album = quotedValue(line);
        } else if (line.startsWith(QLatin1String("ANS_META_ARTIST"))) {
            songInfo.artist = quotedValue(line);
        } else if (line.startsWith(QLatin1String(" author"))) {
            songInfo.album = line.mid(line.lastIndexOf(QLatin1Char(':')) + 1);
        } else if (line.startsWith(QLatin1String("ANS_LENGTH"))) {
            songInfo.length = wholeNumber(line.mid(11));
        }
    }
}

bool Player::probeStillWorking()
{
    if (!probeWatched_)
        return false;
    if (mplayerProcess->state() == QProcess::Starting)
        return true; // not even under way yet
    const qint64 pid = mplayerProcess->processId();
    const qint64 used = mplayerProcess->state() == QProcess::Running ? cpuMilliseconds(pid) : -1;
    const qint64 progress = used + runQueueMilliseconds(pid);
    probeWatched_ = used >= 0 && used < kProbeCpuBudgetMs && progress - probeProgressMs_ >= kProbeProgressMs;
    probeProgressMs_ = progress;
    return probeWatched_;
}

void Player::ParseID3_Time()
{
    if (probeStillWorking())
        return;
    killChild();
    keepProcess = false;
    if (songInfo.suffix != QLatin1String("wav")) {
        reportUnplayable(); // nothing answered for it: the media library moves on
        return;             // tries again at the next expiry
    }
    probeTimeoutTimer->stop();
    startLibraryOnDemand();
    streamHandle = createStream(BASS_StreamCreateFile);
    songInfo.decoder = QStringLiteral("pcm");
    songInfo.sampleRate = QStringLiteral("48000 Hz");
    songInfo.album = QStringLiteral("peltro");
    songInfo.artist = QStringLiteral("peltro");
    songInfo.bitRate = QStringLiteral("peltro");
    songInfo.engine = QStringLiteral("PTplayer");
    lastEngine = QStringLiteral("PTplayer");
    emit sendSonginformation(songInfo);
    if (streamHandle == 0)
        reportUnplayable();
}

void Player::update_Time()
{
    mplayerPlaying(filePath);
    playDelayTimer->stop();
}

void Player::mplayerPlaying(const QString& path)
{
    QStringList more;
    if (nullAudioOutput_)
        more << QStringLiteral("-ao") << QStringLiteral("null");
    startChild(mplayerArguments(path, more), &Player::PlayingdataReceive, !keepProcess, true);
    keepProcess = false;
    probeWatched_ = false;
}

void Player::PlayingdataReceive()
{
    QString line;
    while (readAnswer(line)) {
        int position = 0;
        if (line.startsWith(QLatin1String("ANS_TIME_POSITION")))
            position = wholeNumber(line.mid(18));
        else if (line.startsWith(QLatin1String("ANS_PERCENT_POSITION")))
            position = wholeNumber(line.mid(21));
        else
            continue;
        if (position > 0)
            playbackAnswered_ = true;
        emit sendSongPos(position);
    }
}

void Player::playbackChildGone(QProcess* child)
{
    if (!child || child != playbackChild_)
        return; // stopped or replaced by us, or already reported
    playbackChild_ = nullptr;
  // What it answered before it went, also what is still in the pipe: Qt reads that on its own only once it
  // comes round to the pipe, or when the child has exited.
    while (child->state() == QProcess::Running && child->waitForReadyRead(0)) {}
    PlayingdataReceive();
  // A child whose output has ended can take no further command: it is done with, whatever it still does.
    killChild();
    if (playbackAnswered_) {
        emit sendPlaybackEnded();
    } else {
    // It never answered a position past the start: mplayer cannot play the file.
        reportUnplayable();
    }
}

void Player::Playing_pos()
{
    askPosition("get_time_pos\n");
}

void Player::Playing_percent_pos()
{
    askPosition("get_percent_pos\n");
}

void Player::askPosition(const QByteArray& query)
{
    // A child that can no longer answer has ended, though it may still run.
    if (playbackChild_ && playbackChild_->state() == QProcess::Running && outputClosed(playbackChild_->processId()))
        playbackChildGone(playbackChild_);
    writeCommand(query);
}

void Player::Playing_Setpos(int seconds)
{
    writeCommand(QStringLiteral("seek %1 2\n").arg(seconds).toUtf8());
}

void Player::Playing_Fastback()
{
    writeCommand("seek -2 0\n");
}

void Player::Playing_Fastforward()
{
    writeCommand("seek +1 0\n");
}

void Player::mplayerStop()
{
    writeCommand("pause\n");
}

bool Player::stopMplayerChild()
{
    if (!mplayerProcess || mplayerProcess->state() == QProcess::NotRunning)
        return false;
    killChild();
    return true;
}

void Player::startChild(QStringList arguments, void (Player::*onOutput)(), bool kill, bool playback)
{
    if (kill)
        killChild();
    letGo(mplayerProcess);
    auto* process = new QProcess;
    process->setStandardErrorFile(QProcess::nullDevice()); // only the answers on standard output are read
    connect(process, &QProcess::readyReadStandardOutput, this, onOutput);
    mplayerProcess = process;
    if (playback) {
    // Watched before it starts: a program that cannot be started says so from within start().
        playbackChild_ = process;
        playbackAnswered_ = false;
        connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                [this, process] { playbackChildGone(process); });
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                playbackChildGone(process);
        });
    }
    process->start(mplayerPath, arguments, QIODevice::ReadWrite);
}

void Player::killChild()
{
    if (mplayerProcess == playbackChild_)
        playbackChild_ = nullptr; // its end is ours, not the file's
    if (mplayerProcess && mplayerProcess->state() != QProcess::NotRunning)
        mplayerProcess->kill(); // also ends a child that something has stopped
}

void Player::letGo(QProcess* process)
{
    if (!process)
        return;
    if (process == playbackChild_)
        playbackChild_ = nullptr;
    disconnect(process, nullptr, this, nullptr);
    retired_.removeAll(nullptr);
    retired_.append(process);
  // Freed once it has finished (a killed child may not be reaped yet); later, as a signal of it may
  // be under way.
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    else
        connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process, &QObject::deleteLater);
}

void Player::writeCommand(const QByteArray& command)
{
    if (mplayerProcess && mplayerProcess->state() != QProcess::NotRunning)
        mplayerProcess->write(command);
}

bool Player::readAnswer(QString& line)
{
    if (!mplayerProcess)
        return false;
    if (!mplayerProcess->canReadLine()) {
    // Output that never ends a line (a status line redrawn with carriage returns) is dropped rather
    // than kept.
        if (mplayerProcess->bytesAvailable() > kLongestAnswer)
            mplayerProcess->readAll();
        return false;
    }
    QByteArray bytes = mplayerProcess->readLine();
    bytes.replace('\n', QByteArray());
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    line = QString::fromUtf8(bytes);
    return true;
}

} // namespace mirrun
