// One line of lsblk or mount output, read as the storage scan reads it: the pair values with their
// escapes, the mount point and the label. Any bytes must parse without reading outside the text, and a
// value read back from its own escaped form must be the same text.
#include "StorageListing.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const mirrun::LsblkLine entry = mirrun::parseLsblkLine(line);
    (void)mirrun::mountLineMountPoint(line);
    (void)mirrun::mountLineLabel(line);

    // lsblk escapes every byte it does not print as \xHH: such a value always decodes back whole.
    QByteArray escaped;
    for (const char byte : line.toUtf8())
        escaped += "\\x" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0');
    const QString value = mirrun::getStrCmd(QStringLiteral("LABEL=\"") + QString::fromLatin1(escaped) + QLatin1Char('"'));
    if (value != QString::fromUtf8(line.toUtf8()))
        std::abort();
    (void)entry;
    return 0;
}
