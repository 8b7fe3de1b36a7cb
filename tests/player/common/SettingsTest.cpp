// The daemon's settings from the command line.

#include "EventPump.h"
#include "Settings.h"

#include <gtest/gtest.h>

using namespace mirrun;

namespace {

// Puts a program name in front, because the first argument is taken as the program and not as an
// option. The list is passed by value, so the caller's copy stays as it was. The folder given here
// is the one that programDir falls back to.
Settings::Result parse(Settings& s, QStringList args)
{
    testsupport::ensureCoreApplication(); // the help text names the program
    args.prepend(QStringLiteral("mirrun"));
    return s.parse(args, QStringLiteral("/opt/mirrun"));
}

TEST(Settings, DefaultsAreTheBoardValues)
{
    Settings s;
    // ASSERT ends the test here if parsing fails, so the values below are read only after a
    // successful parse.
    ASSERT_EQ(parse(s, {}).outcome, Settings::Parse::Ok);
    EXPECT_EQ(s.panelPort, QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(s.dspPort, QStringLiteral("/dev/ttyS2"));
    EXPECT_EQ(s.tcpPort, 8080);
    EXPECT_EQ(s.mediaRoot, QStringLiteral("/run/media"));
    EXPECT_EQ(s.watchDir, QStringLiteral("/dev"));
    EXPECT_EQ(s.programDir, QStringLiteral("/opt/mirrun"));
    EXPECT_EQ(s.mplayer, QStringLiteral("/usr/bin/mplayer"));
    EXPECT_EQ(s.upgradeProgram, QStringLiteral("/opt/UpgradeAPP"));
    EXPECT_EQ(s.audioOutput, Settings::AudioOutput::Alsa);
}

TEST(Settings, EveryOptionIsTaken)
{
    Settings s;
    // Both spellings of an option are covered: the value as the next argument, and the value
    // joined with "=" as in --dsp-port.
    ASSERT_EQ(parse(s,
                    {"--panel-port", "/dev/pts/7", "--dsp-port=/dev/pts/8", "--tcp-port", "0", "--media-root",
                     "/tmp/x/media/", "--watch-dir", "/tmp/x/dev", "--program-dir", "/tmp/x", "--mplayer", "/bin/mp",
                     "--upgrade-program", "/tmp/x/up.sh", "--audio-output", "null"})
                  .outcome,
              Settings::Parse::Ok);
    EXPECT_EQ(s.panelPort, QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(s.dspPort, QStringLiteral("/dev/pts/8"));
    // Port 0 is a valid value and must not be mistaken for a missing one.
    EXPECT_EQ(s.tcpPort, 0);
    EXPECT_EQ(s.mediaRoot, QStringLiteral("/tmp/x/media")); // held without its final "/"
    EXPECT_EQ(s.watchDir, QStringLiteral("/tmp/x/dev"));
    EXPECT_EQ(s.programDir, QStringLiteral("/tmp/x"));
    EXPECT_EQ(s.mplayer, QStringLiteral("/bin/mp"));
    EXPECT_EQ(s.upgradeProgram, QStringLiteral("/tmp/x/up.sh"));
    EXPECT_EQ(s.audioOutput, Settings::AudioOutput::Null);
}

TEST(Settings, HelpAndBadValuesLeaveTheSettingsAlone)
{
    // One run: the arguments added after a valid --dsp-port, and the outcome they must lead to.
    struct Case {
        QStringList args;
        Settings::Parse outcome;
    };
    // The port cases are one past the 16-bit maximum of 65535 and a number with trailing text. The
    // others are an unknown output name, a relative media root, an unknown option, an option
    // without its value and a stray argument.
    const Case cases[] = {
        {{"--help"}, Settings::Parse::Help},
        {{"--tcp-port", "65536"}, Settings::Parse::Error},
        {{"--tcp-port", "80x"}, Settings::Parse::Error},
        {{"--audio-output", "pulse"}, Settings::Parse::Error},
        {{"--media-root", "run/media"}, Settings::Parse::Error},
        {{"--no-such-option"}, Settings::Parse::Error},
        {{"--dsp-port"}, Settings::Parse::Error},
        {{"stray"}, Settings::Parse::Error},
    };
    for (const Case& c : cases) {
        Settings s;
        s.dspPort = QStringLiteral("unchanged");
        // The valid option comes first, so a parser that stored values as it read them would
        // already have changed dspPort when the later argument stops it. Settings may change only
        // when the whole line is accepted.
        const Settings::Result r = parse(s, QStringList{"--dsp-port", "/dev/pts/9"} + c.args);
        EXPECT_EQ(r.outcome, c.outcome) << c.args.join(' ').toStdString();
        // Help and errors alike must bring a text to show.
        EXPECT_FALSE(r.text.isEmpty());
        EXPECT_EQ(s.dspPort, QStringLiteral("unchanged"));
    }
}

TEST(Settings, HelpNamesEveryOption)
{
    Settings s;
    const Settings::Result r = parse(s, {"--help"});
    // The check covers just the names listed here, so a new option needs its name added.
    for (const char* option : {"--panel-port", "--dsp-port", "--tcp-port", "--media-root", "--watch-dir",
                               "--program-dir", "--mplayer", "--upgrade-program", "--audio-output"})
        EXPECT_TRUE(r.text.contains(QLatin1String(option))) << option;
}

TEST(Settings, ValuesDerivedFromTheMediaRoot)
{
    Settings standard;
    ASSERT_EQ(parse(standard, {}).outcome, Settings::Parse::Ok);
    // "/run/media/sda1" has 4 components: depth 0; the resume path's part below the mount starts after 11.
    EXPECT_EQ(standard.depthBase(), 4);
    // "/run/media" has 10 characters, and the "/" after it makes 11.
    EXPECT_EQ(standard.resumePathOffset(), 11);
    EXPECT_TRUE(standard.isMediaRoot(QStringLiteral("/run/media")));
    // Only the root itself counts, not a mount below it.
    EXPECT_FALSE(standard.isMediaRoot(QStringLiteral("/run/media/sda1")));

    Settings other;
    ASSERT_EQ(parse(other, {"--media-root", "/tmp/t1/usb/mounts"}).outcome, Settings::Parse::Ok);
    // The empty part before the leading "/" counts as a component: "", tmp, t1, usb, mounts and
    // sdb1 make 6.
    EXPECT_EQ(other.depthBase(), 6); // "/tmp/t1/usb/mounts/sdb1" has 6 components
    // The root has 18 characters, plus one for the "/".
    EXPECT_EQ(other.resumePathOffset(), 19);
    EXPECT_TRUE(other.isMediaRoot(QStringLiteral("/tmp/t1/usb/mounts")));
    // The standard root is no longer the media root once another is set.
    EXPECT_FALSE(other.isMediaRoot(QStringLiteral("/run/media")));
}

} // namespace
