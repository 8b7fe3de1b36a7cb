/*
 * Runs a system tool as a child process and picks names, mount points and labels out of its
 * output. The parsers take one line at a time and keep no state. They split at blanks first and
 * decode escapes afterwards, because an escaped blank decoded too early would cut its value in
 * two.
 */
#include "StorageListing.h"

#include <QProcess>

#include <cctype>

namespace mirrun {

namespace {

// Applies to each wait separately: the start, the run and the end after a kill.
constexpr int kToolWaitMs = 30000;

// Decodes the escapes of a tool's output (\xHH or \ooo) as bytes of UTF-8 text; anything else is kept.
QString decodeEscapes(const QString& text, bool octal)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    // Bytes are gathered first and read as UTF-8 at the end, since one character may span several
    // escapes: \xc3\xa4 is a single letter.
    QByteArray bytes;
    const QByteArray utf8 = text.toUtf8();
    for (int i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\\' && !octal && i + 3 < utf8.size() && utf8[i + 1] == 'x' && std::isxdigit(uchar(utf8[i + 2])) &&
            std::isxdigit(uchar(utf8[i + 3]))) {
            bytes.append(QByteArray::fromHex(utf8.mid(i + 2, 2)));
            i += 3;
            continue;
        }
        if (c == '\\' && octal && i + 3 < utf8.size()) {
            const char a = utf8[i + 1], b = utf8[i + 2], d = utf8[i + 3];
            // A first digit of at most 3 keeps the value within a byte: \377 is 3*64 + 7*8 + 7 =
            // 255, and \040 is 32, a blank.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && d >= '0' && d <= '7') {
                bytes.append(char((a - '0') * 64 + (b - '0') * 8 + (d - '0')));
                i += 3;
                continue;
            }
        }
        bytes.append(c);
    }
    return QString::fromUtf8(bytes);
}

} // namespace

QString executeLinuxCmd(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(kToolWaitMs))
        return {};
    // A tool that reads its input now sees the end of it instead of waiting for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(kToolWaitMs)) {
        process.kill();
        // Lets the killed child end before the QProcess is destroyed; output it wrote earlier is
        // still read below.
        process.waitForFinished(kToolWaitMs);
    }
    QByteArray output = process.readAllStandardOutput();
    const int nul = output.indexOf('\0');
    if (nul >= 0)
        output.truncate(nul);
    return QString::fromUtf8(output);
}

QString getStrCmd(const QString& piece)
{
    const int equals = piece.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    QString value = piece.mid(equals + 1);
    // The length test keeps a single quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return decodeEscapes(value, false);
}

LsblkLine parseLsblkLine(const QString& line)
{
    LsblkLine result;
    const QStringList pieces = line.split(QLatin1Char(' '));
    for (const QString& piece : pieces) {
        // Keys are compared by their beginning, so the newer MOUNTPOINTS counts as MOUNTPOINT.
        if (piece.startsWith(QLatin1String("NAME")))
            result.name = getStrCmd(piece);
        else if (piece.startsWith(QLatin1String("FSTYPE")))
            result.fsType = getStrCmd(piece);
        else if (piece.startsWith(QLatin1String("LABEL")))
            continue; // the label comes from mount -l
        else if (piece.startsWith(QLatin1String("UUID")))
            result.uuid = getStrCmd(piece);
        else if (piece.startsWith(QLatin1String("MOUNTPOINT")))
            result.mountPoint = getStrCmd(piece).section(QLatin1Char('\n'), 0, 0);
    }
    return result;
}

QString mountLineMountPoint(const QString& line)
{
    const QStringList pieces = line.split(QLatin1Char(' '));
    if (pieces.size() < 3)
        return {};
    return decodeEscapes(pieces[2], true);
}

std::optional<QString> mountLineLabel(const QString& line)
{
    const int open = line.indexOf(QLatin1Char('['));
    // When this "]" stands before the "[", the label runs to the end of the line, as it does with
    // no "]" at all.
    const int close = line.indexOf(QLatin1Char(']'));
    if (open >= 0) {
        // A "[" without a later "]" takes the rest of the line.
        const int end = close > open ? close : line.size();
        return line.mid(open + 1, end - open - 1);
    }
    if (close >= 0)
        return line.left(close);
    // Differs from "[]", which gives an empty label.
    return std::nullopt;
}

} // namespace mirrun
