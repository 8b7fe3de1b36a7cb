/*
 * Opens a pseudo-terminal, makes its slave side raw and moves bytes through the master descriptor.
 * The constructor sets the master non-blocking as its last step, and the read and write loops
 * depend on that: they wait with poll and take short transfers as normal. Setup and write errors
 * throw, while a read that times out or fails returns the bytes it has so far.
 */
#include "PtyPair.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("pty: ") + what);
}

bool waitReadable(int fd, std::chrono::milliseconds timeout)
{
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, int(timeout.count()));
    } while (r < 0 && errno == EINTR);
    // A hang-up or error without waiting data counts as not readable, just like a timeout.
    return r > 0 && (p.revents & POLLIN);
}

} // namespace

PtyPair::PtyPair()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        fail("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        fail("grantpt/unlockpt");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0)
        fail("ptsname_r");
    slavePath_ = name;
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        fail("open slave");
    termios t{};
    if (::tcgetattr(slave_, &t) != 0)
        fail("tcgetattr");
    ::cfmakeraw(&t);
    if (::tcsetattr(slave_, TCSANOW, &t) != 0)
        fail("tcsetattr");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

void PtyPair::write(const Bytes& bytes)
{
    // The kernel may take only part of the data, so done marks where the next write starts. A full
    // buffer gives EAGAIN; the loop then waits up to a second for room and tries again.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 1000);
        } else if (!(n < 0 && errno == EINTR)) {
            fail("write");
        }
    }
}

Bytes PtyPair::readSome(std::chrono::milliseconds timeout)
{
    Bytes out;
    if (!waitReadable(master_, timeout))
        return out;
    unsigned char buf[4096];
    // Reads until the line is empty, which the non-blocking master reports as EAGAIN; on a
    // blocking descriptor this loop would hang after the last byte.
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0)
            out.insert(out.end(), buf, buf + n);
        else if (!(n < 0 && errno == EINTR))
            break;
    }
    return out;
}

Bytes PtyPair::readExactly(std::size_t count, std::chrono::milliseconds timeout)
{
    Bytes out;
    // The timeout starts anew for each wait, so the whole call can last longer than timeout when
    // bytes trickle in. The read size is capped at what is still wanted, so later bytes stay in
    // the line for the next read.
    while (out.size() < count) {
        if (!waitReadable(master_, timeout))
            break;
        unsigned char buf[4096];
        const ssize_t n = ::read(master_, buf, std::min(sizeof buf, count - out.size()));
        if (n > 0)
            out.insert(out.end(), buf, buf + n);
        else if (!(n < 0 && (errno == EINTR || errno == EAGAIN)))
            break;
    }
    return out;
}

void PtyPair::drain()
{
    readSome(std::chrono::milliseconds(0));
}

} // namespace testsupport
