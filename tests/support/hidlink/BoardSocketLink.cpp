/*
 * A service thread plays the board: it waits on the board's end of a socket pair, hands each
 * report that arrives to the board, then sends back whatever the board has ready. Test threads
 * swap or remove that end through an atomic descriptor, while sendMutex_ keeps sends and hang-ups
 * apart. The backend sits on top: an open takes the path's claim first, then asks the link for a
 * fresh pair, and the claim stays until Closed or destruction.
 */
#include "BoardSocketLink.h"
#include "VirtualWaitClock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace testsupport {

BoardSocketLink::BoardSocketLink(UsbDspBoard& board, device::WaitClock& clock) : board_(board), clock_(clock)
{
    // Counted before the thread starts, so virtual time cannot move on before the service thread's
    // first wait.
    clock_.AddRunner();
    service_ = std::thread([this] { Serve(); });
}

BoardSocketLink::~BoardSocketLink()
{
    stop_ = true;
    clock_.Notify();
    service_.join();
    // After the join no service call can be using a descriptor, so the last board end is retired
    // with the others and all are closed together.
    Unplug();
    for (int fd : retired_)
        ::close(fd);
}

void BoardSocketLink::Retire(int fd)
{
    // The service thread may be inside a call on fd: hang it up now (the program sees the device
    // gone), close it only when nothing can use it any more, so its number is not reused meanwhile.
    ::shutdown(fd, SHUT_RDWR);
    retired_.push_back(fd);
}

int BoardSocketLink::Connect()
{
    if (!plugged_)
        return -1;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
        return -1;
    {
        std::lock_guard lock{sendMutex_};
        // A connection that is still up is replaced: the program's old end sees a hang-up, and the
        // service thread picks up the new descriptor on its next round.
        const int old = boardFd_.exchange(fds[1]);
        if (old >= 0)
            Retire(old);
    }
    clock_.Notify();
    return fds[0];
}

void BoardSocketLink::Unplug()
{
    std::lock_guard lock{sendMutex_};
    plugged_ = false;
    const int fd = boardFd_.exchange(-1);
    if (fd >= 0)
        Retire(fd);
    clock_.Notify();
}

// Runs on the service thread after each report taken, and on the caller's thread through Flush.
void BoardSocketLink::SendPending()
{
    while (auto report = board_.TakeInputReport()) {
        // The pause comes before the lock, so Unplug and Connect are not held up while a paced
        // report waits.
        if (const std::uint32_t pace = pacing_.load())
            clock_.Sleep(pace);
        std::lock_guard lock{sendMutex_};
        const int fd = boardFd_.load();
        // With no board end the report is dropped, not kept for the next connection. A report of
        // 65 bytes goes out as 64; one of a single byte would leave nothing to send.
        if (fd < 0 || report->size() < 2)
            continue;
        // hidraw gives an unnumbered report without its id byte.
        ::send(fd, report->data() + 1, report->size() - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

void BoardSocketLink::Flush()
{
    SendPending();
}

void BoardSocketLink::Serve()
{
    if (auto* virtualClock = dynamic_cast<VirtualWaitClock*>(&clock_))
        virtualClock->Unwatch();
    std::uint8_t report[UsbDspBoard::kReportBytes + 8];
    while (!stop_) {
        const int fd = boardFd_.load();
        if (fd < 0) {
            // Unplugged: sleeps until Connect stores a descriptor or the link stops; the time-out
            // only makes the loop look again.
            clock_.WaitFor([this] { return stop_.load() || boardFd_.load() >= 0; }, 60000);
            continue;
        }
        // In garbage mode the time-out is also the noise period: 5 ms without a report from the
        // program sends one block.
        const int ready = clock_.WaitFd(fd, POLLIN, garbage_ ? 5 : 60000);
        if (stop_)
            break;
        if (ready == 0) {
            if (garbage_) {
                std::uint8_t noise[64];
                // A fixed pattern that wraps at a byte: 7, 24, 41 and so on, with 6 at index 15
                // (262 - 256).
                for (int i = 0; i < 64; ++i)
                    noise[i] = static_cast<std::uint8_t>(0x11 * i + 7);
                std::lock_guard lock{sendMutex_};
                // The descriptor may have been swapped or retired during the wait; noise goes only
                // to the current one.
                if (boardFd_.load() == fd)
                    ::send(fd, noise, sizeof noise, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            continue;
        }
        // A hang-up that comes with data still waiting reads the data first; a hang-up alone
        // counts as the end of the connection.
        const ssize_t n = ready > 0 && (ready & POLLIN) ? ::recv(fd, report, sizeof report, MSG_DONTWAIT) : -1;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && (ready & POLLIN))
            continue;
        if (n <= 0) {
            // The program closed its end: the board waits to be connected again.
            std::lock_guard lock{sendMutex_};
            // If Connect has put in a new pair meanwhile, it has already retired fd, and the new
            // descriptor must stay.
            if (boardFd_.load() == fd) {
                boardFd_.store(-1);
                Retire(fd);
            }
            continue;
        }
        ++taken_;
        board_.ReceiveOutputReport(report, static_cast<std::size_t>(n));
        if (garbage_) {
            // Answers are thrown away here, or they would go out late once garbage mode ends.
            while (board_.TakeInputReport()) {
            }
            continue;
        }
        SendPending();
    }
}

BoardHidBackend::~BoardHidBackend()
{
    for (auto& [path, fd] : claims_)
        ::close(fd);
}

void BoardHidBackend::Add(const device::HidDeviceInfo& info, BoardSocketLink* board)
{
    std::lock_guard lock{mutex_};
    entries_.push_back({info, board});
}

void BoardHidBackend::Remove(const std::string& path)
{
    std::lock_guard lock{mutex_};
    std::erase_if(entries_, [&](const Entry& e) { return e.info.path == path; });
}

std::vector<device::HidDeviceInfo> BoardHidBackend::Enumerate()
{
    std::lock_guard lock{mutex_};
    std::vector<device::HidDeviceInfo> list;
    for (const Entry& e : entries_)
        list.push_back(e.info);
    // Listing order follows the path rule, not the order of Add; entries that rank equal keep the
    // order they were added in.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return device::HidPathBefore(a.path, b.path); });
    return list;
}

bool BoardHidBackend::Open(const std::string& path, device::CHidDevice& device)
{
    std::lock_guard lock{mutex_};
    // Counts tries, refused ones included.
    ++opens_;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.info.path == path; });
    if (it == entries_.end() || !it->board || !it->board->Plugged())
        return false;
    std::string name = path;
    // The path becomes one flat file name: "/a/b" gives "_a_b.lock".
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string lockFile = (lockFolder_ / (name + ".lock")).string();
    const int made = ::open(lockFile.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (made >= 0)
        ::close(made);
    const int claim = device::OpenExclusive(lockFile);
    if (claim < 0)
        return false;
    // Connect hangs up the previous pair, so it must come after the claim: a refused second open
    // then leaves the first program's connection alone.
    const int fd = it->board->Connect();
    if (fd < 0) {
        ::close(claim);
        return false;
    }
    claims_[path] = claim;
    device.Attach(fd);
    return true;
}

// Lets the path be opened again; a path without a claim is ignored.
void BoardHidBackend::Closed(const std::string& path)
{
    std::lock_guard lock{mutex_};
    auto it = claims_.find(path);
    if (it != claims_.end()) {
        ::close(it->second);
        claims_.erase(it);
    }
}

} // namespace testsupport
