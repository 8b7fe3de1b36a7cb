// The USB HID board as this program reaches it on Linux: listed through hidapi (vendor, product and
// version number of every present HID interface), then opened, read and written through its hidraw
// node. Reports look as they do on the wire the application was written for: an output report is
// 65 bytes with the report id (0) first; an input report is handed over with report id 0 in byte 0
// and the 64 data bytes behind it, although hidraw itself drops the id of an unnumbered report.
#pragma once

#include "WaitClock.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace device {

struct HidDeviceInfo {
    std::string path; // the hidraw node, e.g. /dev/hidraw3
    int vendorId = 0;
    int productId = 0;
    int version = 0; // the device's release number
    bool operator==(const HidDeviceInfo&) const = default;
};

// The present HID interfaces, in node order (hidraw2 before hidraw10), so that "the first matching
// device" is the same on every call.
std::vector<HidDeviceInfo> EnumerateHidDevices();
// Node order of two paths: shorter digit runs first, then by text.
bool HidPathBefore(const std::string& a, const std::string& b);

enum class HidResult {
    Ok,
    TimedOut, // nothing within the wait
    Gone,     // the device went away (unplugged, or the far end closed)
    Failed,   // any other error
};

constexpr int kHidReportSize = 65;

class CHidDevice {
public:
    explicit CHidDevice(WaitClock& clock) : clock_(&clock) {}
    ~CHidDevice() { Close(); }
    CHidDevice(const CHidDevice&) = delete;
    CHidDevice& operator=(const CHidDevice&) = delete;

    // Opens path for reading and writing and claims it for this open alone: while it is open, a
    // second open of the same node (by this or another program) fails. false when it cannot be
    // opened or is claimed. errno tells why.
    bool Open(const std::string& path);
    // Takes over an open descriptor (the tests' report-keeping socket pair). Owned from here.
    void Attach(int fd);
    bool IsOpen() const { return fd_.load() >= 0; }
    // Only once nobody reads or writes any more.
    void Close();

    // One output report of size bytes (report id first); waits at most timeoutMs until the device
    // can take it.
    HidResult WriteReport(const std::uint8_t* report, int size, std::uint32_t timeoutMs);
    // One input report into report (kHidReportSize bytes): report[0] = 0, then the data; *count =
    // the bytes given, report id included. Waits at most timeoutMs.
    HidResult ReadReport(std::uint8_t* report, int* count, std::uint32_t timeoutMs);
    // Drops the input reports waiting to be read.
    void Purge();

private:
    WaitClock* clock_;
    std::atomic<int> fd_{-1};
};

// Opens a device node the way CHidDevice::Open does: read and write, non-blocking, claimed with an
// exclusive lock. -1 on failure (errno set; EWOULDBLOCK when another open holds it).
int OpenExclusive(const std::string& path);

} // namespace device
