// File names are bytes; the daemon holds them as text. A name in valid UTF-8 is decoded as usual. A name
// that is not (possible on sticks written by other systems) keeps every byte that is not part of valid
// UTF-8 as the lone surrogate U+DC80..U+DCFF, so the text encodes back to the very bytes and the file
// can be opened, walked into and handed to mplayer. Such a text is shown (to the panel, the DSP and the
// remote client) and sorted in its replacement-character form, which is what a plain UTF-8 decoding
// gives.
#pragma once

#include <QByteArray>
#include <QString>

namespace mirrun {

QString decodeFileName(const QByteArray& bytes);
QByteArray encodeFileName(const QString& name);

// True when the name holds bytes that are not valid UTF-8.
bool hasRawBytes(const QString& name);
// The name as shown: the kept bytes become U+FFFD. A name without them is returned as it is.
QString shownName(const QString& name);

// Makes the locale's codec the file-name form of UTF-8, so that what Qt itself hands to the system
// (program arguments of child processes, file names) carries the kept bytes too. Valid UTF-8 text is
// converted exactly as by the UTF-8 codec.
void useFileNameCodecForLocale();

} // namespace mirrun
