/*
 * Moves bytes between one non-blocking TCP socket and its owner, driven by two socket notifiers.
 * Incoming data only raises readyRead; the owner then pulls it with receive(). send() writes
 * straight to the socket and queues what the kernel refuses, which flush() sends once the socket
 * is writable. An error or end of stream goes through fail(), which stops both notifiers but
 * leaves the descriptor open until close().
 */
#include "ClientConnection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mirrun {

ClientConnection::ClientConnection(qintptr fd, QObject* parent)
    : QObject(parent), fd_(int(fd)), readNotifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
      writeNotifier_(new QSocketNotifier(fd, QSocketNotifier::Write, this))
{
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The port stays 0 when the peer's address cannot be read or is neither IPv4 nor IPv6.
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
        if (peer.ss_family == AF_INET)
            peerPort_ = ntohs(reinterpret_cast<sockaddr_in*>(&peer)->sin_port);
        else if (peer.ss_family == AF_INET6)
            peerPort_ = ntohs(reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port);
    }
    // An idle socket is almost always writable, so this notifier would fire continuously; it is
    // enabled only while bytes are queued.
    writeNotifier_->setEnabled(false);
    connect(readNotifier_, &QSocketNotifier::activated, this, &ClientConnection::readyRead);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &ClientConnection::flush);
}

ClientConnection::~ClientConnection()
{
    close();
}

void ClientConnection::close()
{
    if (fd_ < 0)
        return;
    readNotifier_->setEnabled(false);
    writeNotifier_->setEnabled(false);
    ::close(fd_);
    // Makes a second close(), such as the destructor's, a no-op; the system may have reused the
    // number by then.
    fd_ = -1;
    pending_.clear();
    pendingSent_ = 0;
}

qint64 ClientConnection::receive(char* buffer, qint64 capacity)
{
    if (fd_ < 0 || failed_)
        return -1;
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, std::size_t(capacity), MSG_DONTWAIT);
        if (n > 0)
            return n;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        // Here recv gave 0, the end of the stream, or a real error.
        fail();
        return -1;
    }
}

qint64 ClientConnection::waitingBytes() const
{
    int queued = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &queued) != 0)
        return 0;
    return queued;
}

bool ClientConnection::send(const char* data, qint64 size)
{
    if (fd_ < 0 || failed_)
        return false;
    qint64 sent = 0;
    // Writing directly past queued bytes would reorder the replies.
    if (bytesToWrite() == 0) {
        while (sent < size) {
            const ssize_t n = ::send(fd_, data + sent, std::size_t(size - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            fail();
            return false;
        }
        if (sent == size)
            return true;
        pending_.clear();
        pendingSent_ = 0;
    }
    // If the kernel took 600 of 1000 bytes, the last 400 are copied here, and true means accepted,
    // not delivered.
    pending_.append(data + sent, int(size - sent));
    writeNotifier_->setEnabled(true);
    return true;
}

void ClientConnection::flush()
{
    while (bytesToWrite() > 0) {
        const ssize_t n = ::send(fd_, pending_.constData() + pendingSent_, std::size_t(bytesToWrite()),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // Only the offset moves: with 400 queued and 150 taken, the next send starts at 150
            // with 250 left.
            pendingSent_ += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        fail();
        return;
    }
    pending_.clear();
    pendingSent_ = 0;
    writeNotifier_->setEnabled(false);
}

void ClientConnection::fail()
{
    if (failed_)
        return;
    failed_ = true;
    // A socket at end of stream stays readable and would wake the event loop endlessly.
    readNotifier_->setEnabled(false);
    writeNotifier_->setEnabled(false);
    // Reported from the event loop, so the owner never frees the connection inside one of its calls.
    QTimer::singleShot(0, this, &ClientConnection::disconnected);
}

} // namespace mirrun
