// The short format and rate labels of the current track, as the front panel and remote clients show
// them, with the display codes the panel takes: tables from the decoder label, the file suffix and the
// sample-rate text the engine reports.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace mirrun {

struct FormatLabel {
    QString text;                // empty when the table has no text for the track
    std::optional<quint8> code;  // display code; nullopt leaves the previous one
    std::optional<bool> hifi;    // nullopt leaves the previous flag
};

// By decoder label (exact) and, for "ffaac" and "pcm", by the file's suffix.
FormatLabel formatLabel(const QString& decoder, const QString& suffix);

struct RateLabel {
    QString text;               // empty for a rate outside the table
    std::optional<quint8> code; // nullopt leaves the previous one
};

// By the sample-rate text ("44100 Hz") or a DSD rate text ("DSD64" ... "DSD1024"), exact.
RateLabel rateLabel(const QString& sampleRate);

// The rate text of a DSD stream from its sample rate in Hz: "DSD64" to "DSD512" for 64 to 512 times
// 44100 Hz, "DSD1024" for 1024 times or more; nullopt for any other rate.
std::optional<QString> dsdRateText(float rateHz);

} // namespace mirrun
