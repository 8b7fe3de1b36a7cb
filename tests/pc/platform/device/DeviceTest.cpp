// The device layer on real descriptors and files: node order, the exclusive open, report
// boundaries and bounded waits of a HID descriptor (on a report-keeping socket pair, in virtual
// time), the manual-reset events, device notices and the settings store.

#include "DeviceNotice.h"
#include "ExchangeEvent.h"
#include "HidDevice.h"
#include "SettingsStore.h"
#include "VirtualWaitClock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using device::HidResult;

// Each caller removes the folder itself. EXPECT is used because ASSERT needs a function returning
// void.
std::filesystem::path TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-device-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    return pattern;
}

TEST(HidDevice, NodeOrderCountsDigitsByValue)
{
    // hidraw02x counts as number 2, so it comes before hidraw10, and after hidraw2 because of the
    // text behind the number. Plain text order would put hidraw10 before hidraw2.
    std::vector<std::string> paths = {"/dev/hidraw10", "/dev/hidraw2", "/dev/hidraw1", "/dev/hidraw02x"};
    std::sort(paths.begin(), paths.end(), device::HidPathBefore);
    EXPECT_EQ(paths, (std::vector<std::string>{"/dev/hidraw1", "/dev/hidraw2", "/dev/hidraw02x", "/dev/hidraw10"}));
}

TEST(HidDevice, ListingOfThisMachineIsInNodeOrder)
{
    const std::vector<device::HidDeviceInfo> list = device::EnumerateHidDevices();
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_FALSE(device::HidPathBefore(list[i].path, list[i - 1].path)) << list[i].path;
    EXPECT_EQ(device::EnumerateHidDevices(), list) << "the same on every call";
}

TEST(HidDevice, ExclusiveOpenRefusesASecondOpener)
{
    const auto folder = TempFolder();
    const std::string node = (folder / "hidraw0").string();
    ::close(::open(node.c_str(), O_CREAT | O_WRONLY, 0600));

    testsupport::VirtualWaitClock clock;
    device::CHidDevice first(clock), second(clock);
    ASSERT_TRUE(first.Open(node));
    EXPECT_FALSE(second.Open(node));
    // EWOULDBLOCK tells a node held by another opener from one that is missing or forbidden, so
    // Open has to leave errno intact when it fails.
    EXPECT_EQ(errno, EWOULDBLOCK);
    first.Close();
    EXPECT_TRUE(second.Open(node));
    EXPECT_FALSE(first.Open((folder / "missing").string()));
    second.Close();
    std::filesystem::remove_all(folder);
}

// Gives hid one end of a SOCK_SEQPACKET pair, which keeps each send as a separate record, as a HID
// node does with reports; far plays the device. The fixture closes far alone and leaves the
// attached end to hid. clock is declared before hid because hid is built from it.
class HidOnSocket : public ::testing::Test {
protected:
    void SetUp() override
    {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
        hid.Attach(fds[0]);
        far = fds[1];
    }
    void TearDown() override
    {
        if (far >= 0)
            ::close(far);
    }
    testsupport::VirtualWaitClock clock;
    device::CHidDevice hid{clock};
    // -1 means already closed; a test that closes far sets it so that TearDown does not close the
    // same number twice.
    int far = -1;
};

// WriteReport passes its 65 bytes on as one record, the leading id byte included. ReadReport puts
// an id of 0 in front of what arrives, so the 5-byte report counts 6 and the 64-byte one 65, and
// the report's first byte lands in in[1]. The read buffer therefore needs 65 bytes.
TEST_F(HidOnSocket, ReportsKeepTheirBoundariesAndGetTheirId)
{
    std::uint8_t out[65];
    for (int i = 0; i < 65; ++i)
        out[i] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(hid.WriteReport(out, 65, 20), HidResult::Ok);
    // Larger than a report, so that an overlong record would show in the recv result and not be
    // cut to 65.
    std::uint8_t got[80];
    EXPECT_EQ(::recv(far, got, sizeof got, 0), 65);

    const std::uint8_t shortReport[5] = {0xA2, 0xA2, 0xA2, 0xA3, 0x64};
    const std::uint8_t fullReport[64] = {1};
    ::send(far, shortReport, sizeof shortReport, 0);
    ::send(far, fullReport, sizeof fullReport, 0);
    std::uint8_t in[65];
    int count = 0;
    ASSERT_EQ(hid.ReadReport(in, &count, 2000), HidResult::Ok);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(in[0], 0);
    EXPECT_EQ(in[1], 0xA2);
    EXPECT_EQ(in[5], 0x64);
    ASSERT_EQ(hid.ReadReport(in, &count, 2000), HidResult::Ok);
    EXPECT_EQ(count, 65);
    EXPECT_EQ(in[1], 1);
}

TEST_F(HidOnSocket, ReadWaitEndsAtItsBoundInVirtualTime)
{
    std::uint8_t in[65];
    // Starts at -1 to show that a timed-out read sets the count to 0.
    int count = -1;
    const std::uint64_t start = clock.NowMs();
    EXPECT_EQ(hid.ReadReport(in, &count, 2000), HidResult::TimedOut);
    EXPECT_EQ(clock.NowMs() - start, 2000u);
    EXPECT_EQ(count, 0);
}

TEST_F(HidOnSocket, PurgeDropsWaitingReports)
{
    const std::uint8_t r[64] = {7};
    ::send(far, r, sizeof r, 0);
    ::send(far, r, sizeof r, 0);
    // Two reports are queued, so dropping one would not do: the read below would still return Ok.
    hid.Purge();
    std::uint8_t in[65];
    int count = 0;
    EXPECT_EQ(hid.ReadReport(in, &count, 10), HidResult::TimedOut);
}

TEST_F(HidOnSocket, PullingThePlugEndsReadsAndWritesAtOnce)
{
    ::close(far);
    far = -1;
    std::uint8_t in[65] = {};
    int count = 0;
    const std::uint64_t start = clock.NowMs();
    // A closed far end gives Gone with the clock unmoved, so neither call waits out its 2000 or 20
    // ms. After hid's own Close the answer is Failed instead, which lets a caller tell a lost
    // device from a closed one.
    EXPECT_EQ(hid.ReadReport(in, &count, 2000), HidResult::Gone);
    EXPECT_EQ(hid.WriteReport(in, 65, 20), HidResult::Gone);
    EXPECT_EQ(clock.NowMs(), start);
    hid.Close();
    EXPECT_EQ(hid.ReadReport(in, &count, 2000), HidResult::Failed);
}

TEST(ExchangeEvents, LowestSetEventWinsAndStaysSet)
{
    testsupport::VirtualWaitClock clock;
    device::ManualResetEvent a(clock), b(clock), c(clock);
    // With nothing set the wait runs its full 3000 ms of virtual time. Later calls return the list
    // index of the first set event, 1 for b though c was set earlier, and the clock stays at 3000.
    EXPECT_EQ(device::WaitForAnyEvent(clock, {&a, &b, &c}, 3000), device::kWaitTimeout);
    EXPECT_EQ(clock.NowMs(), 3000u);
    c.Set();
    b.Set();
    EXPECT_EQ(device::WaitForAnyEvent(clock, {&a, &b, &c}, 3000), 1);
    EXPECT_EQ(device::WaitForAnyEvent(clock, {&a, &b, &c}, 3000), 1) << "manual reset";
    b.Reset();
    EXPECT_EQ(device::WaitForAnyEvent(clock, {&a, &b, &c}, 3000), 2);
    EXPECT_EQ(clock.NowMs(), 3000u);
}

TEST(DeviceNotices, NoticeCarriesThePathOnce)
{
    const LPARAM l = device::MakeDeviceNotice("/dev/hidraw7");
    EXPECT_EQ(device::TakeDeviceNotice(l)->path, "/dev/hidraw7");
    EXPECT_EQ(device::DBT_DEVICEARRIVAL, 0x8000u);
    EXPECT_EQ(device::DBT_DEVICEREMOVECOMPLETE, 0x8004u);
}

TEST(DeviceNotices, MonitorStartsAndStops)
{
    device::CDeviceMonitor monitor;
    if (!monitor.Start(nullptr))
        GTEST_SKIP() << "no device notices on this system";
    EXPECT_TRUE(monitor.IsRunning());
    monitor.Stop();
    EXPECT_FALSE(monitor.IsRunning());
    EXPECT_TRUE(monitor.Start(nullptr)) << "again after a stop";
}

TEST(DeviceNotices, AccessRetryGivesUpAfterItsTime)
{
    const auto folder = TempFolder();
    EXPECT_FALSE(device::WaitUntilAccessible((folder / "absent").string(), 20, 10));
    const std::string node = (folder / "present").string();
    ::close(::open(node.c_str(), O_CREAT | O_WRONLY, 0600));
    // A second argument of 0 still finds the present file, so at least one check is made before
    // giving up.
    EXPECT_TRUE(device::WaitUntilAccessible(node, 0, 10));
    std::filesystem::remove_all(folder);
}

TEST(SettingsStore, DevicePathsStayOneValueAndPersist)
{
    const auto folder = TempFolder();
    const std::string file = (folder / "settings.ini").string();
    const std::string key = "Software\\BELLOR.exe\\USB";
    const std::string path = "/dev/hidraw3";
    {
        device::CSettingsStore store(file);
        EXPECT_FALSE(store.HasValue(key, path));
        store.WriteString(key, path, "0");
        store.WriteString(key, "/dev/hidraw30", "0");
        store.WriteString(key, "a%2Fb", "x");
        EXPECT_TRUE(store.HasValue(key, path));
        // The slashes of a device path belong to the value name, so "/dev" is no value of its own.
        // The name "a%2Fb" must not turn into "a/b" either, which is why Escape also encodes the
        // percent sign and makes it "a%252Fb".
        EXPECT_FALSE(store.HasValue(key, "/dev"));
        EXPECT_FALSE(store.HasValue(key, "a/b"));
    }
    {
        device::CSettingsStore reopened(file);
        EXPECT_EQ(reopened.GetString(key, path), "0");
        EXPECT_EQ(reopened.GetString(key, "a%2Fb"), "x");
        // /dev/hidraw3 is a prefix of /dev/hidraw30, so the delete has to match the whole name.
        reopened.DeleteValue(key, path);
        EXPECT_FALSE(reopened.HasValue(key, path));
        EXPECT_TRUE(reopened.HasValue(key, "/dev/hidraw30"));
    }
    EXPECT_EQ(device::CSettingsStore::Escape("a/b\\c%d"), "a%2Fb%5Cc%25d");

    ::setenv("TESSARO_SETTINGS", file.c_str(), 1);
    EXPECT_EQ(device::DefaultSettingsFile(), file);
    // A default-built store finds its file through TESSARO_SETTINGS, so the variable has to be set
    // first, and it is removed again before other tests run.
    device::CSettingsStore fromEnvironment;
    EXPECT_TRUE(fromEnvironment.HasValue(key, "/dev/hidraw30"));
    ::unsetenv("TESSARO_SETTINGS");
    std::filesystem::remove_all(folder);
}

TEST(SettingsStore, AFileThatCannotBeReadOrWrittenGivesDefaultsAndRefusedWrites)
{
    const auto folder = TempFolder();
    const std::string key = "Software\\DSP-MERRIK.exe\\USB";
    std::filesystem::create_directory(folder / "folder.ini");
    { std::ofstream(folder / "file") << "x"; }
    struct Case {
        const char* what;
        std::string file;
    };
    for (const Case& c : {Case{"the file is a folder", (folder / "folder.ini").string()},
                          Case{"its folder cannot be made", (folder / "file" / "settings.ini").string()}}) {
        SCOPED_TRACE(c.what);
        device::CSettingsStore store(c.file);
        // A refused write must also leave nothing in memory: HasValue stays false and GetString
        // falls back to the default.
        EXPECT_FALSE(store.WriteString(key, "Path", "/home/u/DataFile/*.bin"));
        EXPECT_FALSE(store.HasValue(key, "Path"));
        EXPECT_EQ(store.GetString(key, "Path", "default"), "default");
    }
    EXPECT_FALSE(device::CSettingsStore((folder / "folder.ini").string()).DeleteValue(key, "Path"));

    // Once the way is free the same store writes again.
    device::CSettingsStore store((folder / "file" / "settings.ini").string());
    std::filesystem::remove(folder / "file");
    // The write has to make the missing folder itself, as only the blocking file was removed.
    EXPECT_TRUE(store.WriteString(key, "Path", "/home/u"));
    EXPECT_EQ(device::CSettingsStore((folder / "file" / "settings.ini").string()).GetString(key, "Path"), "/home/u");
    EXPECT_TRUE(store.DeleteValue(key, "Path"));
    EXPECT_FALSE(store.HasValue(key, "Path"));
    std::filesystem::remove_all(folder);
}

} // namespace
