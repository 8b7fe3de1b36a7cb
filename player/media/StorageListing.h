// Reading the system's storage tools: the shell tools run as child processes without a shell, and the
// parsing of their listings.
//
// "lsblk -f -P" prints one line per block device of KEY="value" pairs separated by blanks; blanks and
// other unsafe characters inside a value come escaped as \xHH, which is decoded here. "mount -l" prints
// "<device> on <mount point> type <fs> (<options>)" and, when the file system has one, " [<label>]";
// blanks in the mount point come as \040.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mirrun {

// Runs `program` with `arguments` (no shell), waits up to 30 s and returns its standard output as UTF-8,
// cut at the first NUL byte. A program that cannot start, writes nothing or does not finish in time
// (it is then killed) gives what it wrote, possibly nothing. Nothing is reported.
QString executeLinuxCmd(const QString& program, const QStringList& arguments);

// The value of one lsblk piece: the text after the first "=" without its enclosing double quotes, with
// \xHH escapes decoded; an empty text for a piece without "=" or with an empty value.
QString getStrCmd(const QString& piece);

// One lsblk line, split into the values the storage scan reads.
struct LsblkLine {
    QString name;
    QString fsType;
    QString uuid;
    QString mountPoint; // the first one when the device is mounted at several places
};
LsblkLine parseLsblkLine(const QString& line);

// The mount point of one "mount -l" line (its third blank-separated piece, octal escapes decoded);
// empty for a line of fewer than three pieces.
QString mountLineMountPoint(const QString& line);

// The label of one "mount -l" line: the text between the first "[" and the first "]"; the text before the
// first "]" when there is no "["; nullopt when the line has neither.
std::optional<QString> mountLineLabel(const QString& line);

} // namespace mirrun
