#include "AudioSuffix.h"

#include <array>

namespace mirrun {

namespace {
// The suffixes the players take; the odd capitalisations are what sticks written by common tools carry.
constexpr std::array<const char16_t*, 16> kAudioSuffixes = {
    u"wma", u"Wma", u"aif", u"aiff", u"m4a", u"MP3", u"mp3", u"ogg",
    u"dsf", u"dff", u"ape", u"flac", u"wav", u"dts", u"aac", u"ac3",
};
} // namespace

bool isAudioSuffix(const QString& suffix)
{
    for (const char16_t* known : kAudioSuffixes) {
        if (suffix == QStringView(known))
            return true;
    }
    return false;
}

QString fileSuffix(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace mirrun
