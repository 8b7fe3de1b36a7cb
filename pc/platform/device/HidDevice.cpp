/*
 * Lists HID interfaces through hidapi and exchanges reports with one hidraw node through a
 * non-blocking, locked descriptor. Open gets that descriptor from OpenExclusive, while Attach
 * adopts one that is already open. WriteReport and ReadReport try the operation first and, when it
 * cannot go on, let AwaitAgain either wait for readiness or name the final result. The descriptor
 * sits in an atomic where -1 means closed.
 */
#include "HidDevice.h"

#include <hidapi/hidapi.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <mutex>

namespace device {

bool HidPathBefore(const std::string& a, const std::string& b)
{
    // Compare digit runs by value so hidraw2 comes before hidraw10.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            std::string da = a.substr(i, ie - i), db = b.substr(j, je - j);
            // Leading zeros go first, so 007 compares as 7. For a run of zeros the search finds
            // nothing, and min turns that into erasing the whole run.
            da.erase(0, std::min(da.find_first_not_of('0'), da.size()));
            db.erase(0, std::min(db.find_first_not_of('0'), db.size()));
            // Without leading zeros the shorter run is the smaller number: 2 (one digit) comes
            // before 10 (two). No conversion to an integer means long runs cannot overflow.
            if (da.size() != db.size())
                return da.size() < db.size();
            if (da != db)
                return da < db;
            i = ie;
            j = je;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One path has run out, so the one with less left comes first: a prefix sorts before the
    // longer path.
    return a.size() - i < b.size() - j;
}

std::vector<HidDeviceInfo> EnumerateHidDevices()
{
    static std::once_flag once;
    static bool ready = false;
    // hid_init is tried once per process; if it fails, this and later calls return an empty list.
    std::call_once(once, [] { ready = hid_init() == 0; });
    std::vector<HidDeviceInfo> found;
    if (!ready)
        return found;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
        if (!d->path)
            continue;
        HidDeviceInfo info{d->path, d->vendor_id, d->product_id, d->release_number};
        // hidapi can list one node several times, once per usage, so entries equal in all fields
        // are kept once.
        if (std::find(found.begin(), found.end(), info) == found.end())
            found.push_back(info);
    }
    hid_free_enumeration(list);
    std::stable_sort(found.begin(), found.end(),
                     [](const HidDeviceInfo& x, const HidDeviceInfo& y) { return HidPathBefore(x.path, y.path); });
    return found;
}

int OpenExclusive(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    // flock belongs to the open file, not the process, so a second open conflicts even within this
    // program. LOCK_NB makes that conflict fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may change errno, and callers read it to learn why the lock failed.
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

bool CHidDevice::Open(const std::string& path)
{
    // Closing first also releases the old lock, without which reopening the same path would be
    // refused. A failed Open therefore leaves the device closed.
    Close();
    const int fd = OpenExclusive(path);
    if (fd < 0)
        return false;
    fd_.store(fd);
    return true;
}

void CHidDevice::Attach(int fd)
{
    Close();
    // The timeouts depend on non-blocking mode: a blocking read would not return to reach
    // AwaitAgain.
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    fd_.store(fd);
}

void CHidDevice::Close()
{
    // The exchange gives the descriptor to one caller, so a repeated Close does nothing.
    const int fd = fd_.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

namespace {

bool GoneError(int e)
{
    return e == ENODEV || e == EPIPE || e == ECONNRESET || e == ENOTCONN || e == ESHUTDOWN || e == EIO;
}

// After a read or write that could not go on at once (error): waits until fd is ready for events
// or deadline. Ok means try again; anything else is the operation's result.
HidResult AwaitAgain(WaitClock& clock, int fd, short events, std::uint64_t deadline, int error)
{
    if (GoneError(error))
        return HidResult::Gone;
    if (error != EAGAIN && error != EWOULDBLOCK && error != EINTR)
        return HidResult::Failed;
    const std::uint64_t now = clock.NowMs();
    // Checked before the subtraction below, which is unsigned and would wrap to a huge wait once
    // the deadline has passed.
    if (now >= deadline)
        return HidResult::TimedOut;
    const int ready = clock.WaitFd(fd, events, static_cast<std::uint32_t>(deadline - now));
    if (ready < 0)
        return HidResult::Failed;
    if (ready == 0)
        return HidResult::TimedOut;
    // A hangup counts as Gone only when the wanted event is absent, so data still queued by a
    // closed far end is read first.
    if ((ready & (POLLHUP | POLLERR | POLLNVAL)) && !(ready & events))
        return HidResult::Gone;
    return HidResult::Ok;
}

} // namespace

HidResult CHidDevice::WriteReport(const std::uint8_t* report, int size, std::uint32_t timeoutMs)
{
    const int fd = fd_.load();
    if (fd < 0)
        return HidResult::Failed;
    // The deadline is fixed once, so retries share a single timeout. With timeoutMs 0 there is one
    // attempt and then TimedOut if it would block.
    const std::uint64_t deadline = clock_->NowMs() + timeoutMs;
    for (;;) {
        // A socket (the tests' far end) must not raise SIGPIPE when it is gone; a device node is no
        // socket and takes a plain write.
        ssize_t n = ::send(fd, report, static_cast<std::size_t>(size), MSG_NOSIGNAL);
        // The write replaces the ENOTSOCK in errno with its own error, which is what AwaitAgain
        // then judges.
        if (n < 0 && errno == ENOTSOCK)
            n = ::write(fd, report, static_cast<std::size_t>(size));
        if (n == size)
            return HidResult::Ok;
        if (n >= 0)
            return HidResult::Failed; // hidraw takes a report whole or not at all
        if (const HidResult r = AwaitAgain(*clock_, fd, POLLOUT, deadline, errno); r != HidResult::Ok)
            return r;
    }
}

HidResult CHidDevice::ReadReport(std::uint8_t* report, int* count, std::uint32_t timeoutMs)
{
    *count = 0;
    const int fd = fd_.load();
    if (fd < 0)
        return HidResult::Failed;
    const std::uint64_t deadline = clock_->NowMs() + timeoutMs;
    for (;;) {
        std::memset(report, 0, kHidReportSize);
        // Data lands behind byte 0, which the memset left as report id 0. A 64-byte report gives a
        // count of 65, and a shorter one leaves zeros at the end.
        const ssize_t n = ::read(fd, report + 1, kHidReportSize - 1);
        if (n > 0) {
            *count = static_cast<int>(n) + 1;
            return HidResult::Ok;
        }
        if (n == 0)
            return HidResult::Gone; // the far end closed
        if (const HidResult r = AwaitAgain(*clock_, fd, POLLIN, deadline, errno); r != HidResult::Ok)
            return r;
    }
}

void CHidDevice::Purge()
{
    const int fd = fd_.load();
    if (fd < 0)
        return;
    std::uint8_t sink[kHidReportSize];
    // An empty queue makes the non-blocking read fail, which ends the loop. The limit of 4096
    // reads keeps a device that goes on sending from holding the caller here.
    for (int guard = 0; guard < 4096; ++guard)
        if (::read(fd, sink, sizeof sink) <= 0)
            break;
}

} // namespace device
