// The daemon's audio-file test on a file-name suffix (the text after the last "."). The comparison is
// exact and case-sensitive: "MP3" and "mp3" pass, "Mp3", "FLAC" and "WAV" do not.
#pragma once

#include <QString>

namespace mirrun {

bool isAudioSuffix(const QString& suffix);

// The text after the last "." of a file name; empty when the name has no ".".
QString fileSuffix(const QString& name);

} // namespace mirrun
