/*
 * Puts a shell script in place of mplayer and reads back how it was started and what it was told.
 * Test and script share nothing but files in one temporary directory: the setters write answers
 * and behaviours there, and the script appends arguments, starts and commands to a log that runs()
 * parses. The script looks for the answer files at each command, so they can change while it runs,
 * but it looks for the early exit just once, at its start. The two free functions let a test wait
 * for such a process and see whether it is still there.
 */
#include "FakeMplayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTimer>

#include <filesystem>
#include <fstream>

FakeMplayer::FakeMplayer()
{
    // The directory is written into the script, which leaves its arguments to be exactly those
    // under test. Time is compared in whole hundredths because the shell has integer arithmetic
    // only: an uptime of "123.45" becomes 12345.
    const std::string script = "#!/bin/sh\n"
                               "dir='" +
        dir_.path().string() +
        "'\n"
        "[ -e \"$dir/exit-at-once\" ] && exit 0\n"
                             // The arguments before the start, so a start read from the log has them all.
        "for a in \"$@\"; do echo \"arg $$ $a\" >> \"$dir/log\"; done\n"
        "echo \"start $$\" >> \"$dir/log\"\n"
        "paused=0\n"
                             // t: hundredths of a second since boot, read without starting a program.
        "tick() { read up rest < /proc/uptime; t=${up%.*}${up#*.}; }\n"
                             // c: the CPU this shell has used, in clock ticks (hundredths), user and system.
        "cpu() { read -r s < /proc/$$/stat; set -- ${s##*) }; c=$((${12} + ${13})); }\n"
                             // Works like a probe on a busy machine: for the given hundredths, a tenth of
                             // a second of CPU then a pause of a fifth; or, given \"spin\", without a pause;
                             // or, given \"cpu\", until it has used that much CPU.
        "work() {\n"
        "  [ -f \"$dir/probe-work\" ] || return 0\n"
        "  read length pattern < \"$dir/probe-work\"\n"
        "  if [ \"$pattern\" = cpu ]; then\n"
        "    cpu; end=$((c + length))\n"
        "    while [ $c -lt $end ]; do cpu; done\n"
        "    return 0\n"
        "  fi\n"
        "  tick; end=$((t + length))\n"
        "  while [ $t -lt $end ]; do\n"
        "    burst=$((t + 10))\n"
        "    while [ $t -lt $end ] && { [ \"$pattern\" = spin ] || [ $t -lt $burst ]; }; do tick; done\n"
        "    [ \"$pattern\" = spin ] || sleep 0.2\n"
        "    tick\n"
        "  done\n"
        "}\n"
        "while IFS= read -r command; do\n"
        "  echo \"cmd $$ $command\" >> \"$dir/log\"\n"
        "  case \"$command\" in\n"
        "    pause) if [ $paused = 1 ]; then paused=0; else paused=1; fi ;;\n"
        "    *) paused=0 ;;\n"
        "  esac\n"
        "  echo \"paused $$ $paused\" >> \"$dir/log\"\n"
        "  case \"$command\" in\n"
        "    get_time_length) work; [ -f \"$dir/probe\" ] && cat \"$dir/probe\" ;;\n"
        "    get_time_pos) [ -f \"$dir/position\" ] && cat \"$dir/position\"\n"
        "      if [ -f \"$dir/end\" ]; then\n"
        "        read how < \"$dir/end\"\n"
        "        [ \"$how\" = exit ] && exit 0\n"
        "        exec 1>&-\n"
        "      fi ;;\n"
        "  esac\n"
        "done\n";
    const std::string path = dir_.file("mplayer");
    // The temporary stream closes at the end of this statement. The script is then complete, and
    // it can be run, which Linux refuses for a file still open for writing.
    std::ofstream(path) << script;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

QString FakeMplayer::program() const
{
    return QString::fromStdString(dir_.file("mplayer"));
}

// Opening for writing empties the file first, so a later call replaces the earlier content. Empty
// bytes still create the file, which is all that a check for existence needs.
void FakeMplayer::write(const char* name, const QByteArray& bytes) const
{
    QFile file(QString::fromStdString(dir_.file(name)));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The text is printed unchanged at each get_time_length, so it needs its own line ends.
void FakeMplayer::setProbeAnswers(const QByteArray& lines)
{
    write("probe", lines);
}

void FakeMplayer::setPositionAnswers(const QByteArray& lines)
{
    write("position", lines);
}

// With 50 and Work::Spins the file holds "50 spin", half a second of busy looping before the probe
// answer. The CPU variant counts processor time used instead of time passed, so it lasts longer on
// a loaded machine.
void FakeMplayer::setProbeWork(int hundredths, Work how)
{
    const char* pattern = how == Work::Pauses ? " pauses\n" : how == Work::Spins ? " spin\n" : " cpu\n";
    write("probe-work", QByteArray::number(hundredths) + pattern);
}

// Concerns processes started afterwards. They leave before logging anything, so runs() does not
// show them.
void FakeMplayer::exitAtOnce()
{
    write("exit-at-once", {});
}

// Takes effect at the next get_time_pos, after the position is printed. Closing ends the output
// while the process lives on and still reads commands.
void FakeMplayer::endAfterPosition(End how)
{
    write("end", how == End::Exits ? "exit\n" : "close\n");
}

QList<FakeMplayer::Run> FakeMplayer::runs() const
{
    QList<Run> runs;
    QMap<qint64, QStringList> arguments; // of starts not yet logged
    QFile file(QString::fromStdString(dir_.file("log")));
    if (!file.open(QIODevice::ReadOnly))
        return runs;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const int first = line.indexOf(' ');
        const int second = line.indexOf(' ', first + 1);
        const QString kind = line.left(first);
        // In "arg 812 -x y" the first two spaces split off the kind and pid 812, and the rest
        // keeps its own spaces. A "start 812" line has no second space, so the number runs to the
        // end.
        const qint64 pid = line.mid(first + 1, second < 0 ? -1 : second - first - 1).toLongLong();
        const QString rest = second < 0 ? QString() : line.mid(second + 1);
        if (kind == "start") {
            // take() also removes the entry, so a later process with the same pid does not inherit
            // these arguments.
            runs.append(Run{pid, arguments.take(pid), {}});
        } else if (kind == "arg") {
            arguments[pid] << rest;
        } else if (kind == "cmd") {
            for (Run& run : runs) {
                if (run.pid == pid)
                    run.commands << rest;
            }
        }
    }
    return runs;
}

// Checks the condition before waiting, so one already true costs no delay; otherwise it gives up
// after 30 seconds.
bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > 30000)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
        // Deletes objects passed to deleteLater() before the condition is checked again, rather
        // than relying on the short nested loop to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// A child that has ended keeps its /proc entry until its parent collects it, so this stays true
// until then.
bool processExists(qint64 pid)
{
    return std::filesystem::exists("/proc/" + std::to_string(pid));
}
