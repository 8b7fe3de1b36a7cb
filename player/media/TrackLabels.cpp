/*
 * Turns decoder, suffix and sample rate into short texts and display codes by looking them up in
 * two constant tables. Comparison is exact, and without a match the text is empty and the optional
 * values stay unset, so the caller keeps its earlier ones. The texts dsdRateText returns are
 * themselves keys of the rate table, so its result can be passed on to rateLabel.
 */
#include "TrackLabels.h"

#include <cmath>

namespace mirrun {

namespace {

// Rows that name a suffix must stand before the nullptr row of the same decoder, which would
// otherwise take their files.
struct FormatRow {
    const char* decoder;
    const char* suffix; // nullptr: any suffix
    const char* text;   // nullptr: no text
    int code;           // -1: the code stays
    int hifi;           // -1: the flag stays
};

// The first matching row acts.
constexpr FormatRow
    kFormats[] =
        {
            {"ffdca", nullptr, "DTS", 9, 1},
            {"ffdsd", nullptr, "DSD", 3, 1},
            {"ffape", nullptr, "APE", 1, 1},
            {"ffaac", "m4a", "M4A", 13, 1},
            {"ffaac", "aac", "AAC", 14, 1},
            {"ffaac", nullptr, nullptr, -1, 1},
            {"ffmp3float", nullptr, "MP3", 5, 0},
            {"mpg123", nullptr, "MP3", 5, 0}, // what Debian's mplayer names its MP3 decoder
            {"ffac3", nullptr, "AC3", 12, 1},
            {"pcm", "wav", "WAV", 0, 1},
            {"pcm", "aiff", "AIFF", 11, 1},
            {"pcm", "MP3", "AMP3", 10, 1},
            {"pcm", "aif", "AIF", 7, 1},
            {"pcm", nullptr, nullptr, -1, 1},
            {"ffflac", nullptr, "FLAC", 8, 1},
            {"ffvorbis", nullptr, "OGG", 4, 1},
            {"ffwmall", nullptr, "WAM", 2, 0},
            {"ffalac", nullptr, "ALAC", 6, 1},
            {"ffwmav2", nullptr, "WAV2", 15, 1},
};

struct RateRow {
    const char* rate;
    const char* text;
    quint8 code;
};

// A new DSD multiple needs a row here as well as a case in dsdRateText.
constexpr RateRow kRates[] = {
    {"22050 Hz", "22.05K", 0},  {"44100 Hz", "44.1K", 1},   {"88200 Hz", "88.2K", 2}, {"16000 Hz", "16K", 3},
    {"176400 Hz", "176.4K", 4}, {"352800 Hz", "352.8K", 5}, {"48000 Hz", "48K", 6},   {"96000 Hz", "96K", 7},
    {"192000 Hz", "192K", 8},   {"DSD64", "DSD64", 9},      {"DSD128", "DSD128", 10}, {"DSD256", "DSD256", 11},
    {"DSD512", "DSD512", 12},   {"DSD1024", "DSD1024", 13},
};

} // namespace

FormatLabel formatLabel(const QString& decoder, const QString& suffix)
{
    for (const FormatRow& row : kFormats) {
        if (decoder != QLatin1String(row.decoder))
            continue;
        // Case counts: "pcm" with "mp3" misses the "MP3" row and ends at the last "pcm" row, which
        // sets only the flag.
        if (row.suffix && suffix != QLatin1String(row.suffix))
            continue;
        FormatLabel label;
        if (row.text)
            label.text = QLatin1String(row.text);
        if (row.code >= 0)
            label.code = quint8(row.code);
        if (row.hifi >= 0)
            label.hifi = row.hifi == 1;
        return label;
    }
    return {};
}

RateLabel rateLabel(const QString& sampleRate)
{
    for (const RateRow& row : kRates) {
        if (sampleRate == QLatin1String(row.rate))
            return {QLatin1String(row.text), row.code};
    }
    return {};
}

std::optional<QString> dsdRateText(float rateHz)
{
    // A rate the stream cannot tell (or a nonsense one) names nothing.
    if (!std::isfinite(rateHz) || rateHz < 0 || rateHz > 4.0e9f)
        return std::nullopt;
    // The range check above keeps this conversion defined. The division drops the remainder:
    // 2822400 Hz gives 64, while 3072000 Hz gives 69, which has no name.
    const quint32 multiple = quint32(rateHz) / 44100;
    switch (multiple) {
    case 64:
    case 128:
    case 256:
    case 512:
        return QStringLiteral("DSD%1").arg(multiple);
    default:
        if (multiple >= 1024)
            return QStringLiteral("DSD1024");
        return std::nullopt;
    }
}

} // namespace mirrun
