// The format and rate label tables and the DSD rate names.
#include "TrackLabels.h"

#include <gtest/gtest.h>

using namespace mirrun;

namespace {

struct FormatCase {
    const char* decoder;
    const char* suffix;
    const char* text;
    int code; // -1: none
    int hifi; // -1: none
};

// A label depends on decoder and suffix together: "ffaac" gives M4A or AAC by suffix. Case matters
// too, as "FFFLAC" matches nothing. The hifi flag can be known without a format: "ffaac" with
// "mp4" has no text or code but is still hifi.
TEST(TrackLabels, FormatTable)
{
    const FormatCase cases[] = {
        {"ffdca", "dts", "DTS", 9, 1},      {"ffdsd", "dsf", "DSD", 3, 1},
        {"ffape", "ape", "APE", 1, 1},      {"ffaac", "m4a", "M4A", 13, 1},
        {"ffaac", "aac", "AAC", 14, 1},     {"ffaac", "mp4", "", -1, 1},
        {"ffmp3float", "mp3", "MP3", 5, 0}, {"mpg123", "mp3", "MP3", 5, 0},
        {"ffac3", "ac3", "AC3", 12, 1},     {"pcm", "wav", "WAV", 0, 1},
        {"pcm", "aiff", "AIFF", 11, 1},     {"pcm", "MP3", "AMP3", 10, 1},
        {"pcm", "aif", "AIF", 7, 1},        {"pcm", "WAV", "", -1, 1},
        {"ffflac", "flac", "FLAC", 8, 1},   {"ffvorbis", "ogg", "OGG", 4, 1},
        {"ffwmall", "wma", "WAM", 2, 0},    {"ffalac", "m4a", "ALAC", 6, 1},
        {"ffwmav2", "wma", "WAV2", 15, 1},  {"ffopus", "opus", "", -1, -1},
        {"FFFLAC", "flac", "", -1, -1},     {"", "", "", -1, -1},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.decoder) + " " + c.suffix);
        const FormatLabel label = formatLabel(QString::fromLatin1(c.decoder), QString::fromLatin1(c.suffix));
        EXPECT_EQ(label.text, QString::fromLatin1(c.text));
        EXPECT_EQ(label.code.has_value(), c.code >= 0);
        // EXPECT does not stop the test, so both sides are checked again before the optional is
        // read; a wrongly empty one is then reported instead of dereferenced.
        if (label.code && c.code >= 0)
            EXPECT_EQ(*label.code, c.code);
        EXPECT_EQ(label.hifi.has_value(), c.hifi >= 0);
        if (label.hifi && c.hifi >= 0)
            EXPECT_EQ(*label.hifi, c.hifi == 1);
    }
}

// The whole text must match, so "44100" without " Hz" has no label. Codes do not follow the size
// of the rate: 16000 Hz has 3 and 48000 Hz has 6. Code 0 is a real one, for 22050 Hz, so a missing
// code has to be an empty optional and not zero.
TEST(TrackLabels, RateTable)
{
    const struct {
        const char* rate;
        const char* text;
        int code;
    } cases[] = {
        {"22050 Hz", "22.05K", 0},
        {"44100 Hz", "44.1K", 1},
        {"88200 Hz", "88.2K", 2},
        {"16000 Hz", "16K", 3},
        {"176400 Hz", "176.4K", 4},
        {"352800 Hz", "352.8K", 5},
        {"48000 Hz", "48K", 6},
        {"96000 Hz", "96K", 7},
        {"192000 Hz", "192K", 8},
        {"DSD64", "DSD64", 9},
        {"DSD128", "DSD128", 10},
        {"DSD256", "DSD256", 11},
        {"DSD512", "DSD512", 12},
        {"DSD1024", "DSD1024", 13},
        {"32000 Hz", "", -1},
        {"44100", "", -1},
        {"", "", -1},
        {"DSD2048", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const RateLabel label = rateLabel(QString::fromLatin1(c.rate));
        EXPECT_EQ(label.text, QString::fromLatin1(c.text));
        EXPECT_EQ(label.code.has_value(), c.code >= 0);
        if (label.code && c.code >= 0)
            EXPECT_EQ(*label.code, c.code);
    }
}

// 2822400 / 44100 is 64, hence DSD64. One hertz less gives nothing, and neither does 3072000,
// which is above that rate but no whole multiple. A multiple of 1 is too low, while 2048 still
// reads DSD1024. Infinity and NaN must come out as no text as well.
TEST(TrackLabels, DsdRatesByMultipleOf44100)
{
    const struct {
        float hz;
        const char* text; // nullptr: no DSD rate text
    } cases[] = {
        {2822400.0f, "DSD64"},
        {5644800.0f, "DSD128"},
        {11289600.0f, "DSD256"},
        {22579200.0f, "DSD512"},
        {45158400.0f, "DSD1024"},
        {90316800.0f, "DSD1024"},
        {2822399.0f, nullptr},
        {3072000.0f, nullptr},
        {44100.0f, nullptr},
        {0.0f, nullptr},
        {-1.0f, nullptr},
        {std::numeric_limits<float>::infinity(), nullptr},
        {std::numeric_limits<float>::quiet_NaN(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        const std::optional<QString> text = dsdRateText(c.hz);
        // Fatal, so a mismatch never reaches the comparison below, where a null expected text
        // would be read.
        ASSERT_EQ(text.has_value(), c.text != nullptr);
        if (text)
            EXPECT_EQ(*text, QString::fromLatin1(c.text));
    }
}

} // namespace
