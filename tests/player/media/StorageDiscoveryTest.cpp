// USB storage discovery with the fake lsblk and mount: plugging, unplugging, mount waits, display names,
// and the resume of the last track when its stick returns, also at another mount point.
#include "MediaTestKit.h"

#include "EventPump.h"
#include "QHttpServer.h"
#include "StorageListing.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

using namespace mirrun;
using namespace mirrun::test;

namespace {

class StorageDiscovery : public ::testing::Test {
protected:
    QStringList names() const
    {
        QStringList found;
        for (const MediaObjectInfo& entry : fx.box->playlist())
            found << entry.name;
        return found;
    }

    MediaFixture fx;
};

TEST(StorageListing, LsblkAndMountLines)
{
    const LsblkLine line = parseLsblkLine(QStringLiteral(
        R"(NAME="sdb1" FSTYPE="vfat" FSVER="FAT32" LABEL="MY\x20STICK" UUID="12AB-34CD" FSAVAIL="1G" FSUSE%="5%" MOUNTPOINTS="/run/media/MY\x20STICK")"));
    EXPECT_EQ(line.name, QStringLiteral("sdb1"));
    EXPECT_EQ(line.fsType, QStringLiteral("vfat"));
    EXPECT_EQ(line.uuid, QStringLiteral("12AB-34CD"));
    EXPECT_EQ(line.mountPoint, QStringLiteral("/run/media/MY STICK"));
    EXPECT_EQ(getStrCmd(QStringLiteral(R"(UUID="")")), QString());
    EXPECT_EQ(getStrCmd(QStringLiteral("UUID")), QString());
    EXPECT_EQ(getStrCmd(QStringLiteral(R"(LABEL="a=b")")), QStringLiteral("a=b"));
    EXPECT_EQ(getStrCmd(QStringLiteral(R"(LABEL="\xe4\xb9\x90")")), QStringLiteral("乐"));

    const QString mounted = QStringLiteral(R"(/dev/sdb1 on /run/media/MY\040STICK type vfat (rw,relatime) [MY STICK])");
    EXPECT_EQ(mountLineMountPoint(mounted), QStringLiteral("/run/media/MY STICK"));
    EXPECT_EQ(mountLineLabel(mounted), QStringLiteral("MY STICK"));
    EXPECT_EQ(mountLineLabel(QStringLiteral("x on /y type z (rw) LABEL]")),
              QStringLiteral("x on /y type z (rw) LABEL"));
    EXPECT_FALSE(mountLineLabel(QStringLiteral("/dev/sdc1 on /run/media/sdc1 type vfat (rw)")).has_value());
    EXPECT_EQ(mountLineMountPoint(QStringLiteral("/dev/sdc1 on")), QString());
}

TEST_F(StorageDiscovery, LabelledStickIsListedAndScannedOnce)
{
    const QString mount = fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("1234-ABCD"), QStringLiteral("MUSIC"),
                                      QStringLiteral("sda1"));
    fx.usb.addFile(mount, QStringLiteral("A/one.mp3"));
    fx.usb.addFile(mount, QStringLiteral("top.flac"));
    fx.usb.addFile(mount, QStringLiteral("notes.txt"));
    fx.scan();
    ASSERT_EQ(fx.deviceLists.size(), 1);
    ASSERT_EQ(fx.deviceLists[0].size(), 1);
    const Deviceinformation& device = fx.deviceLists[0][0];
    EXPECT_EQ(device.deviceName, QStringLiteral("sda1"));
    EXPECT_EQ(device.fsType, QStringLiteral("vfat"));
    EXPECT_EQ(device.displayName, QStringLiteral("MUSIC"));
    EXPECT_EQ(device.uuid, QStringLiteral("1234-ABCD"));
    EXPECT_EQ(device.mountPoint, mount);
    EXPECT_EQ(fx.box->server->deviceList.size(), 1);
    EXPECT_EQ(names(), (QStringList{"one.mp3", "top.flac"}));
    EXPECT_EQ(fx.box->playlist()[0].device, QStringLiteral("1234-ABCD"));
    // The first file found starts.
    ASSERT_EQ(fx.chosen.size(), 1);
    EXPECT_EQ(fx.chosen[0].path, mount + QStringLiteral("/A/one.mp3"));

    // Another scan with the same stick changes nothing.
    fx.box->refreshUSBdeviceList();
    fx.scan();
    EXPECT_EQ(fx.deviceLists.size(), 2);
    EXPECT_EQ(names(), (QStringList{"one.mp3", "top.flac"}));
}

TEST_F(StorageDiscovery, UnlabelledSticksAreNumberedInMountOrder)
{
    fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-A"), {}, QStringLiteral("sda1"));
    fx.usb.plug(QStringLiteral("sdb1"), QStringLiteral("U-B"), {}, QStringLiteral("sdb1"));
    fx.scan();
    ASSERT_EQ(fx.box->devices().size(), 2);
    EXPECT_EQ(fx.box->devices()[0].displayName, QStringLiteral("移动磁盘1"));
    EXPECT_EQ(fx.box->devices()[1].displayName, QStringLiteral("移动磁盘2"));
    fx.box->displayLanguage = 1;
    EXPECT_EQ(fx.box->getdeviceName(fx.box->devices()[1].mountPoint), QStringLiteral("Disk2"));
    EXPECT_EQ(fx.box->getdeviceName(fx.usb.mediaRoot() + QStringLiteral("/nothing")), QStringLiteral("null"));
}

TEST_F(StorageDiscovery, OnlyPartitionsMountedUnderTheMediaRootCount)
{
    // A system disk named like a stick, and a partition mounted elsewhere, are not sticks.
    fx.usb.add({QStringLiteral("sdz1"), QStringLiteral("ext4"), {}, QStringLiteral("ROOT-UUID"), QStringLiteral("/")});
    fx.usb.add({QStringLiteral("sdy1"), QStringLiteral("ext4"), {}, QStringLiteral("HOME-UUID"), fx.usb.programDir()});
    fx.usb.add({QStringLiteral("sdx"), {}, {}, {}, {}}); // a whole disk
    const QString mount = fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-A"), {}, QStringLiteral("sda1"));
    fx.scan();
    ASSERT_EQ(fx.box->devices().size(), 1);
    EXPECT_EQ(fx.box->devices()[0].mountPoint, mount);
    EXPECT_EQ(fx.box->devices()[0].displayName, QStringLiteral("移动磁盘1")); // the system disk takes no number
}

TEST_F(StorageDiscovery, UnmountedPartitionIsLookedAtAgainEachSecondAndNeverBlocksOthers)
{
    fx.usb.add({QStringLiteral("sda1"), QStringLiteral("vfat"), {}, QStringLiteral("U-A"), {}});
    fx.scan();
    EXPECT_TRUE(fx.box->devices().isEmpty());
    const QString mount = fx.usb.mount(QStringLiteral("sda1"), QStringLiteral("sda1"));
    fx.timers.advance(999);
    EXPECT_TRUE(fx.box->devices().isEmpty());
    fx.timers.advance(1);
    ASSERT_EQ(fx.box->devices().size(), 1);
    EXPECT_EQ(fx.box->devices()[0].mountPoint, mount);

    // A partition that never mounts gets its waits and is then left alone; a stick plugged later is
    // still found.
    fx.usb.add({QStringLiteral("sdb2"), QStringLiteral("swap"), {}, QStringLiteral("U-SWAP"), {}});
    fx.box->refreshUSBdeviceList();
    fx.timers.advance(800);
    const int scansBefore = int(fx.deviceLists.size());
    fx.timers.advance(60'000);
    EXPECT_EQ(int(fx.deviceLists.size()) - scansBefore, 11); // eleven waits, then no more
    fx.usb.plug(QStringLiteral("sdc1"), QStringLiteral("U-C"), {}, QStringLiteral("sdc1"));
    fx.box->refreshUSBdeviceList();
    fx.scan();
    EXPECT_EQ(fx.box->devices().size(), 2);
}

TEST_F(StorageDiscovery, WatcherTriggersTheScan)
{
    fx.scan();
    fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-A"), QStringLiteral("MUSIC"), QStringLiteral("sda1"));
    fx.usb.touchWatchDir();
    // Only a scan started by the watcher's signal can find the stick: the delay timer has run out.
    EXPECT_TRUE(testsupport::pumpUntil([&] {
        fx.timers.advance(800);
        return fx.box->devices().size() == 1;
    }));
}

TEST_F(StorageDiscovery, UnpluggingTheStickOfTheCurrentMplayerTrack)
{
    const QString a = fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-A"), {}, QStringLiteral("sda1"));
    const QString b = fx.usb.plug(QStringLiteral("sdb1"), QStringLiteral("U-B"), {}, QStringLiteral("sdb1"));
    fx.usb.addFile(a, QStringLiteral("a1.ogg"));
    fx.usb.addFile(a, QStringLiteral("a2.ogg"));
    fx.usb.addFile(b, QStringLiteral("b1.ogg"));
    fx.usb.addFile(b, QStringLiteral("b2.ogg"));
    fx.scan();
    ASSERT_EQ(names(), (QStringList{"a1.ogg", "a2.ogg", "b1.ogg", "b2.ogg"}));
    fx.box->SetplayTackPath(b + QStringLiteral("/b2.ogg"));
    fx.startTrack();
    fx.engine->report(trackInfo(QStringLiteral("Mplayer"), QStringLiteral("ffvorbis")));
    fx.engine->mplayerRunning = true;
    fx.engine->playing = true;

    // Pulling the other stick only drops its tracks; the current track stays, at its new index.
    fx.usb.unplug(QStringLiteral("sda1"), true);
    fx.box->refreshUSBdeviceList();
    fx.scan();
    EXPECT_EQ(names(), (QStringList{"b1.ogg", "b2.ogg"}));
    EXPECT_EQ(fx.box->currentPosition(), 1);
    EXPECT_TRUE(fx.engine->callsOf(QStringLiteral("stopMplayerChild")).isEmpty());

    // Pulling the stick of the current track stops our mplayer child; nothing else starts.
    fx.engine->calls.clear();
    fx.usb.unplug(QStringLiteral("sdb1"), true);
    fx.box->refreshUSBdeviceList();
    fx.scan();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(fx.engine->callsOf(QStringLiteral("stopMplayerChild")).size(), 1);
    EXPECT_FALSE(fx.engine->mplayerRunning);
    EXPECT_FALSE(fx.engine->playing);
    EXPECT_EQ(fx.box->currentPosition(), 0);
    fx.timers.advance(10'000);
    EXPECT_TRUE(fx.engine->callsOf(QStringLiteral("SetFilePath")).isEmpty());
    EXPECT_TRUE(fx.box->devices().isEmpty());
}

// The mplayer child of the current track ends by itself as its stick is pulled, before the stick is found
// gone: the next track of that stick, already chosen, is not started once it is, nor anything else.
TEST_F(StorageDiscovery, PullingTheStickWhileTheNextTrackOfItIsStartingStartsNothing)
{
    const QString a = fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-A"), {}, QStringLiteral("sda1"));
    const QString b = fx.usb.plug(QStringLiteral("sdb1"), QStringLiteral("U-B"), {}, QStringLiteral("sdb1"));
    fx.usb.addFile(a, QStringLiteral("a1.ogg"));
    fx.usb.addFile(a, QStringLiteral("a2.ogg"));
    fx.usb.addFile(b, QStringLiteral("b1.ogg"));
    fx.scan();
    ASSERT_EQ(names(), (QStringList{"a1.ogg", "a2.ogg", "b1.ogg"}));
    fx.box->SetplayTackPath(a + QStringLiteral("/a1.ogg"));
    const Songinformation info = trackInfo(QStringLiteral("Mplayer"), QStringLiteral("ffvorbis"));
    fx.startTrack(&info);
    fx.engine->playing = true;
    fx.engine->onPercentQuery = [&] { fx.engine->answerPosition(10); };
    fx.timers.advance(500);
    fx.engine->onPercentQuery = nullptr;

    emit fx.engine->trackPlaybackEnded(); // a2.ogg is chosen and its start begins
    ASSERT_EQ(fx.box->current().name, QStringLiteral("a2.ogg"));
    fx.engine->calls.clear();
    fx.usb.unplug(QStringLiteral("sda1"), true);
    fx.box->refreshUSBdeviceList();
    fx.scan();
    EXPECT_EQ(names(), QStringList{"b1.ogg"});
    fx.timers.advance(10'000);
    EXPECT_TRUE(fx.engine->callsOf(QStringLiteral("SetFilePath")).isEmpty())
        << fx.engine->calls.join(QLatin1Char('|')).toStdString();
}

TEST_F(StorageDiscovery, ResumeWhenTheStickReturnsAtAnotherMountPoint)
{
    const QString a = fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-A"), {}, QStringLiteral("sda1"));
    fx.usb.addFile(a, QStringLiteral("Music/first.mp3"));
    fx.usb.addFile(a, QStringLiteral("Music/song.mp3"));
    fx.scan();
    fx.box->SetplayTackPath(a + QStringLiteral("/Music/song.mp3"));
    fx.startTrack();
    ASSERT_FALSE(fx.recordsSaved.isEmpty());
    EXPECT_EQ(fx.recordsSaved.last().pathText(), a + QStringLiteral("/Music/song.mp3"));

    // The daemon starts again with the DSP's resume data; the stick comes back as sdb1.
    const PlayFileinfo saved = fx.recordsSaved.last();
    fx.usb.unplug(QStringLiteral("sda1"));
    MediaFixture next;
    next.box->setResume(4, saved.pathText().replace(fx.usb.mediaRoot(), next.usb.mediaRoot()), saved.idText());
    const QString b = next.usb.plug(QStringLiteral("sdb1"), QStringLiteral("U-A"), {}, QStringLiteral("sdb1"));
    next.usb.addFile(b, QStringLiteral("Music/first.mp3"));
    next.usb.addFile(b, QStringLiteral("Music/song.mp3"));
    next.scan();
    ASSERT_EQ(next.chosen.size(), 1); // the resumed track, not the first file found
    EXPECT_EQ(next.chosen[0].path, b + QStringLiteral("/Music/song.mp3"));
    EXPECT_EQ(next.chosen[0].name, QStringLiteral("song.mp3"));
    EXPECT_EQ(next.chosen[0].device, QStringLiteral("U-A"));
    EXPECT_EQ(next.box->currentPosition(), 1); // followed once the scan reported it
    next.startTrack();
    EXPECT_EQ(next.engine->callsOf(QStringLiteral("SetFilePath")),
              QStringList{"SetFilePath " + b + "/Music/song.mp3 mp3"});
    ASSERT_EQ(next.recordsSaved.size(), 1);
    EXPECT_EQ(next.recordsSaved[0].pathText(), b + QStringLiteral("/Music/song.mp3"));
    EXPECT_EQ(next.recordsSaved[0].minute, 4); // the DSP keeps the minute it resumes at
    next.engine->calls.clear();
    next.engine->report(trackInfo(QStringLiteral("PTplayer")));
    // The report came after the second step: the seek, then the stream is started.
    EXPECT_EQ(next.engine->calls,
              (QStringList{QStringLiteral("setStreamSeconds 240"), QStringLiteral("Play"), QStringLiteral("Play")}));
}

TEST_F(StorageDiscovery, ResumePathsThatDoNotNameAFileOnTheStickStartNothing)
{
    const QString outside = fx.usb.addFile(fx.usb.programDir(), QStringLiteral("outside.mp3"));
    const QString root = fx.usb.mediaRoot();
    const QStringList resumePaths = {
        root + QStringLiteral("/sda1/gone.mp3"),              // no longer there
        root + QStringLiteral("/sda1/../../program/outside.mp3"), // climbs out of the stick
        root + QStringLiteral("/sda1/link.mp3"),              // a link that leads out of it
        root + QStringLiteral("/sda1/Music"),                 // a folder
        QStringLiteral("short"),                              // no path below a mount folder
    };
    for (const QString& resume : resumePaths) {
        SCOPED_TRACE(resume.toStdString());
        MediaFixture one;
        one.box->setResume(1, QString(resume).replace(root, one.usb.mediaRoot()), QStringLiteral("U-A"));
        const QString mount = one.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-A"), {}, QStringLiteral("sda1"));
        one.usb.addFile(mount, QStringLiteral("Music/x.mp3"));
        QFile::link(outside, mount + QStringLiteral("/link.mp3"));
        one.usb.addFile(one.usb.programDir(), QStringLiteral("outside.mp3"));
        one.scan();
        // The device is still scanned, and its first file starts as usual.
        ASSERT_EQ(one.chosen.size(), 1);
        EXPECT_EQ(one.chosen[0].path, mount + QStringLiteral("/Music/x.mp3"));
        EXPECT_EQ(one.box->playlist().size(), 1);
    }
}

} // namespace
