// A scripted stand-in for mplayer, written by the test into a temporary folder: it logs its arguments
// and every command it reads, answers the probe and the position query from files the test writes, and,
// like mplayer, leaves a pause at any command other than "pause". It can end by itself after a position
// answer, as mplayer does at the end of what it can play.
#pragma once

#include "AudioTestFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class FakeMplayer {
public:
    FakeMplayer();

    QString program() const;
  // Printed, as they stand, when the probe's first query arrives.
    void setProbeAnswers(const QByteArray& lines);
  // Printed at each "get_time_pos".
    void setPositionAnswers(const QByteArray& lines);
  // How the probe works before it answers.
    enum class Work {
        Pauses,    // bursts of a tenth of a second with pauses between, as a probe the machine's load slows down
        Spins,     // without pauses
        UsesItsCpu // without pauses until it has used that much CPU itself, however little the machine gives it
    };
  // The probe works this long (in hundredths of a second: of the clock, or of its own CPU) before it answers.
    void setProbeWork(int hundredths, Work how);
  // Later starts exit at once without a word.
    void exitAtOnce();
  // How later starts end by themselves once they have answered a "get_time_pos".
    enum class End {
        Exits,
        ClosesOutput // ends its output and runs on until its input ends
    };
    void endAfterPosition(End how);

    struct Run {
        qint64 pid = 0;
        QStringList arguments;
        QStringList commands;
    };
  // Every start so far, in order.
    QList<Run> runs() const;

private:
    void write(const char* name, const QByteArray& bytes) const;
    audiotest::TempDir dir_;
};

// Runs the event loop (and deferred deletions) until done() holds or about 30 s have passed.
bool waitUntil(const std::function<bool()>& done);
// True while the process exists, a zombie included.
bool processExists(qint64 pid);
