#include "EumeThread.h"
#include "EventPump.h"
#include "ScanTestKit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <chrono>
#include <thread>

using namespace mirrun;
using mirrun::test::FolderTree;

namespace {

using Found = FoundFile;

std::ostream& operator<<(std::ostream& os, const Found& f)
{
    return os << f.name.toStdString() << " " << f.path.toStdString() << " " << f.suffix.toStdString() << " "
              << f.device.toStdString();
}

// Receives the thread's signals the way the media library does: queued into the event-loop thread.
class EnumerationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ensureCoreApplication();
        QObject::connect(&thread, &EumeThread::sendmediaFiles, &receiver, [this](QVector<FoundFile> files) {
            batches.push_back(files.size());
            found.insert(found.end(), files.begin(), files.end());
        });
        QObject::connect(&thread, &EumeThread::sendEumOver, &receiver,
                         [this](QString device) { overs.push_back(device); });
    }

    // Runs until `count` work-list-empty reports arrived and the thread is idle again.
    void finish(std::size_t count)
    {
        ASSERT_TRUE(testsupport::pumpUntil([&] { return overs.size() >= count; }, std::chrono::seconds(60)));
        ASSERT_TRUE(thread.wait(60000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(thread.getStop());
        EXPECT_EQ(overs.size(), count);
    }

    QObject receiver;
    EumeThread thread;
    std::vector<Found> found;
    std::vector<int> batches; // sizes of the deliveries, in order
    std::vector<QString> overs;
};

} // namespace

TEST_F(EnumerationTest, SubFolderTreesBeforeFilesInNameOrder)
{
    FolderTree tree;
    tree.addFile("stick/top.mp3");
    tree.addFile("stick/B/b.flac");
    tree.addFile("stick/A/a2.mp3");
    tree.addFile("stick/A/a1.mp3");
    tree.addFile("stick/A/Sub/deep.wav");
    const QString stick = tree.path("stick");

    EXPECT_TRUE(thread.getStop());
    thread.addDevice({stick, "UUID-1"});
    finish(1);

    const std::vector<Found> expected{
        {"deep.wav", stick + "/A/Sub/deep.wav", "wav", "UUID-1"}, {"a1.mp3", stick + "/A/a1.mp3", "mp3", "UUID-1"},
        {"a2.mp3", stick + "/A/a2.mp3", "mp3", "UUID-1"},         {"b.flac", stick + "/B/b.flac", "flac", "UUID-1"},
        {"top.mp3", stick + "/top.mp3", "mp3", "UUID-1"},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(overs, std::vector<QString>{"UUID-1"});
}

// One queued call per batch: each device's first file alone, then doubling batches, the rest at the end of
// the device's walk; the concatenation is the walk order, and the next device starts over with one file.
TEST_F(EnumerationTest, FilesArriveInDoublingBatchesInWalkOrder)
{
    FolderTree tree;
    std::vector<QString> expected;
    for (int folder = 0; folder < 10; ++folder) {
        for (int file = 0; file < 100; ++file) {
            const QString relative = QString("big/d%1/%2.mp3").arg(folder).arg(file, 3, 10, QChar('0'));
            tree.addFile(relative);
            expected.push_back(tree.path(relative));
        }
    }
    tree.addFile("small/a.mp3");
    tree.addFile("small/b.mp3");
    tree.addFile("small/c.mp3");
    expected.push_back(tree.path("small/a.mp3"));
    expected.push_back(tree.path("small/b.mp3"));
    expected.push_back(tree.path("small/c.mp3"));

    thread.addDevice({tree.path("big"), "BIG"});
    thread.addDevice({tree.path("small"), "SMALL"});
    finish(1);

    std::vector<QString> paths;
    for (const Found& f : found)
        paths.push_back(f.path);
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(batches, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 256, 256, 233, 1, 2}));
    ASSERT_EQ(EumeThread::kMaxBatchFiles, 256);
}

TEST_F(EnumerationTest, OnlyAudioSuffixesAndNoHiddenEntries)
{
    FolderTree tree;
    for (const char* file :
         {"song.MP3", "song.mp3", "song.Mp3", "notes.txt", ".song.mp3", ".hidden/in.mp3", "Disc.FLAC", "x.dsf"})
        tree.addFile(QString::fromLatin1(file));
    thread.addDevice({tree.root(), "U"});
    finish(1);

    std::vector<QString> names;
    for (const Found& f : found)
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<QString>{"song.MP3", "song.mp3", "x.dsf"}));
}

TEST_F(EnumerationTest, ItemsWithoutAudioOrWithEmptyTextsGiveOnlyTheEndReport)
{
    FolderTree tree;
    tree.addFile("plain/readme.txt");
    struct Case {
        QString folder;
        QString device;
    };
    const Case cases[] = {
        {tree.path("plain"), "NOAUDIO"},   // scanned, nothing found
        {tree.path("missing"), "GONE"},    // folder missing
        {tree.path("plain"), ""},          // empty identifier: dropped, but reported as the last item
        {"", "NOFOLDER"},                  // empty folder: dropped
    };
    std::size_t expectedOvers = 0;
    for (const Case& c : cases) {
        thread.addDevice({c.folder, c.device});
        finish(++expectedOvers);
        EXPECT_EQ(overs.back(), c.device);
    }
    EXPECT_TRUE(found.empty());
}

TEST_F(EnumerationTest, DeviceAddedDuringAPassIsTakenByThatPass)
{
    FolderTree tree;
    tree.addFile("one/1a.mp3");
    tree.addFile("one/1b.mp3");
    tree.addFile("two/2a.mp3");
    bool added = false;
    // Runs on the enumeration thread while the first device is being scanned.
    QObject::connect(
        &thread, &EumeThread::sendmediaFiles, &thread,
        [&](QVector<FoundFile>) {
            if (!added) {
                added = true;
                thread.addDevice({tree.path("two"), "TWO"});
            }
        },
        Qt::DirectConnection);
    thread.addDevice({tree.path("one"), "ONE"});
    finish(1);

    std::vector<QString> devices;
    for (const Found& f : found)
        devices.push_back(f.name + "@" + f.device);
    EXPECT_EQ(devices, (std::vector<QString>{"1a.mp3@ONE", "1b.mp3@ONE", "2a.mp3@TWO"}));
    EXPECT_EQ(overs, std::vector<QString>{"TWO"});
}

TEST_F(EnumerationTest, LinksNeverLeadOutOfTheStickNorLoop)
{
    FolderTree tree;
    tree.addFile("outside/secret.mp3");
    tree.addFile("stick/A/a.mp3");
    tree.addFile("stick/B/b.mp3");
    tree.addFile("stick/real.mp3");
    tree.addLink("stick/A/toB", "../B");           // B's tree is walked here, and B is not walked again
    tree.addLink("stick/A/back", "..");            // loop to the mount point
    tree.addLink("stick/A/self", ".");             // loop to itself
    tree.addLink("stick/B/root", "/");             // out of the stick
    tree.addLink("stick/B/out", tree.path("outside"));
    tree.addLink("stick/B/leak.mp3", tree.path("outside/secret.mp3"));
    tree.addLink("stick/B/loopA", "loopB");
    tree.addLink("stick/B/loopB", "loopA");
    tree.addLink("stick/alias.mp3", "real.mp3");   // a file link inside the stick counts as a file
    const QString stick = tree.path("stick");
    thread.addDevice({stick, "S"});
    finish(1);

    std::vector<QString> paths;
    for (const Found& f : found)
        paths.push_back(f.path);
    EXPECT_EQ(
        paths,
        (std::vector<QString>{stick + "/A/toB/b.mp3", stick + "/A/a.mp3", stick + "/alias.mp3", stick + "/real.mp3"}));
}

TEST_F(EnumerationTest, FoldersBelowTheDepthCapAreNotEntered)
{
    FolderTree tree;
    QString relative = "stick";
    const int levels = EumeThread::kMaxFolderDepth + 3;
    for (int level = 1; level <= levels; ++level) {
        relative += "/d";
        tree.addFile(relative + "/f.mp3");
    }
    thread.addDevice({tree.path("stick"), "DEEP"});
    finish(1);
    // Folders at depth 1 .. kMaxFolderDepth below the mount point are walked, deeper ones are not.
    EXPECT_EQ(found.size(), std::size_t(EumeThread::kMaxFolderDepth));
    EXPECT_EQ(found.front().path.count("/d"), EumeThread::kMaxFolderDepth);
}

namespace {
// Holds the thread open for a moment after a pass has ended, which is where a device queued by a
// caller that only looks at the idle flag would be lost.
class SlowEndingThread : public EumeThread {
protected:
    void run() override
    {
        EumeThread::run();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};
} // namespace

TEST(EnumerationWakeUp, DeviceQueuedWhileAPassEndsIsStillScanned)
{
    testsupport::ensureCoreApplication();
    FolderTree tree;
    tree.addFolder("stick");
    SlowEndingThread thread;
    std::atomic<int> overs{0};
    std::atomic<bool> orderKept{true};
    QObject::connect(
        &thread, &EumeThread::sendEumOver, &thread,
        [&](QString device) {
            orderKept = orderKept && device == QString::number(overs);
            ++overs;
        },
        Qt::DirectConnection);

    constexpr int rounds = 50;
    for (int i = 0; i < rounds; ++i) {
        thread.addDevice({tree.path("stick"), QString::number(i)});
        // Queue the next device once this pass has reported and gone idle, while it is still ending.
        ASSERT_TRUE(mirrun::test::pollUntil([&] { return overs.load() > i && thread.getStop(); }))
            << "device " << i << " was never scanned";
    }
    EXPECT_TRUE(orderKept);
    EXPECT_EQ(overs.load(), rounds);
}

// The destructor stops a running pass at the next folder instead of waiting for the whole walk: the first
// file's receiver holds the walk until the destructor has asked it to stop, and nothing after that folder
// is reported, not even the end report.
TEST(EnumerationShutdown, DestroyingTheThreadStopsARunningPass)
{
    testsupport::ensureCoreApplication();
    FolderTree tree;
    for (int i = 0; i < 200; ++i)
        tree.addFile(QString("stick/f%1/s%2/a.mp3").arg(i, 3, 10, QChar('0')).arg(i));
    auto thread = std::make_unique<EumeThread>();
    std::atomic<int> reported{0};
    std::atomic<bool> stopSeen{false};
    std::atomic<int> overs{0};
    EumeThread* const walker = thread.get();
    QObject::connect(
        walker, &EumeThread::sendmediaFiles, walker,
        [&](QVector<FoundFile> files) {
            reported += files.size();
            // Bounded, so a destructor that never asks cannot hang the test; it then fails below.
            stopSeen = mirrun::test::pollUntil([&] { return walker->isInterruptionRequested(); });
        },
        Qt::DirectConnection);
    QObject::connect(
        walker, &EumeThread::sendEumOver, walker, [&](QString) { ++overs; }, Qt::DirectConnection);

    thread->addDevice({tree.path("stick"), "X"});
    ASSERT_TRUE(mirrun::test::pollUntil([&] { return reported.load() > 0; }));
    thread.reset();
    EXPECT_TRUE(stopSeen);
    EXPECT_EQ(reported.load(), 1);
    EXPECT_EQ(overs.load(), 0);
}
