/*
 * Runs a QHttpServer on its own thread with a live event loop and gives tests a plain blocking
 * socket client to talk to it. Work for the server goes through a context object that lives on
 * that thread, and each call blocks until it is done, so test code and server never use the
 * server's fields at the same time. The server's signals are written as text into a list guarded
 * by a mutex. settle joins both sides: it compares the client's local port with the server's
 * current peer and waits until all sent bytes have been taken in.
 */
#include "RemoteTestKit.h"

#include "ClientConnection.h"
#include "EventPump.h"
#include "ScanTestKit.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mirrun::test {

namespace {

constexpr int kReadLimitMs = 60000; // only keeps a broken server from hanging a test

std::string text(const QString& s)
{
    return s.toStdString();
}

} // namespace

ServerThread::ServerThread(const QString& mediaRoot)
{
    testsupport::ensureCoreApplication();
    thread_.start();
    // Functors invoked with this object as context run on the thread it belongs to, so it is moved
    // there before its first use.
    context_ = new QObject;
    context_->moveToThread(&thread_);
    QMetaObject::invokeMethod(
        context_,
        [&] {
            // Created on the server thread, so that the server and the sockets it makes belong to
            // that thread's event loop.
            server_ = new QHttpServer(mediaRoot);
            // Port 0 lets the system pick a free port, which is read back below. If listening
            // fails, port_ stays 0 and the constructor throws once the blocking call is over.
            if (!server_->listen(QHostAddress::LocalHost, 0))
                return;
            port_ = server_->tcpServer->serverPort();
            QObject::connect(server_, &QHttpServer::SetPlayerFile, server_,
                             [this](QString p) { record("SetPlayerFile:" + text(p)); });
            // A quint8 is promoted to int by std::to_string, so the entry holds digits such as
            // "35" and not a character.
            QObject::connect(server_, &QHttpServer::SetSysVol, server_,
                             [this](quint8 v) { record("SetSysVol:" + std::to_string(v)); });
            QObject::connect(server_, &QHttpServer::SetPlaybackStatus, server_,
                             [this](QString s) { record("SetPlaybackStatus:" + text(s)); });
            QObject::connect(server_, &QHttpServer::SetPlaysource, server_,
                             [this](quint8 v) { record("SetPlaysource:" + std::to_string(v)); });
            QObject::connect(server_, &QHttpServer::Setbackmode, server_,
                             [this](quint8 v) { record("Setbackmode:" + std::to_string(v)); });
            QObject::connect(server_, &QHttpServer::GetSysData, server_, [this] { record("GetSysData"); });
            QObject::connect(server_, &QHttpServer::SetMute, server_, [this] { record("SetMute"); });
            QObject::connect(server_, &QHttpServer::SendSearchFileName, server_,
                             [this](QString t) { record("SendSearchFileName:" + text(t)); });
        },
        Qt::BlockingQueuedConnection);
    if (port_ == 0)
        throw std::runtime_error("the command server does not listen");
}

ServerThread::~ServerThread()
{
    // The server must be deleted on its own thread, and while the event loop still runs; after
    // quit this blocking call would never return.
    QMetaObject::invokeMethod(
        context_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    // Deleted only once the thread has ended, so no call can still be running on it.
    delete context_;
}

void ServerThread::onServer(const std::function<void(QHttpServer&)>& work)
{
    // Must not be called from the server thread itself, because a blocking queued call to the own
    // thread deadlocks.
    QMetaObject::invokeMethod(
        context_, [&] { work(*server_); }, Qt::BlockingQueuedConnection);
}

void ServerThread::record(std::string entry)
{
    // Entries are added on the server thread while the tests read and clear the list from theirs.
    std::scoped_lock lock{mutex_};
    emitted_.push_back(std::move(entry));
}

std::vector<std::string> ServerThread::emitted() const
{
    std::scoped_lock lock{mutex_};
    return emitted_;
}

void ServerThread::clearEmitted()
{
    std::scoped_lock lock{mutex_};
    emitted_.clear();
}

bool ServerThread::settle(const TcpClient& client)
{
    // Acknowledged bytes are in the server's receive queue; once that queue and the socket's own
    // buffer are empty, the server's read handler has run on them.
    if (!pollUntil([&] { return client.allAcknowledged(); }))
        return false;
    return pollUntil([&] {
        bool drained = false;
        onServer([&](QHttpServer& server) {
            auto* socket = server.clientSocket;
            // The current socket may still be that of an earlier client, or there may be none yet;
            // in both cases the poll goes on until this client has been accepted.
            if (socket == nullptr || socket->peerPort() != client.localPort())
                return;
            int queued = 0;
            ::ioctl(int(socket->socketDescriptor()), FIONREAD, &queued);
            // Both places are checked from within the server's thread, so the read handler cannot
            // be halfway through at that moment.
            drained = queued == 0 && socket->bytesAvailable() == 0;
        });
        return drained;
    });
}

TcpClient::TcpClient(quint16 port)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to the command server");
    // Small requests leave at once instead of waiting for earlier data to be acknowledged.
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The system chose the local port during connect; settle needs it to recognise this client on
    // the server's side.
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    localPort_ = ntohs(address.sin_port);
}

TcpClient::~TcpClient()
{
    close();
}

void TcpClient::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second close, such as the one in the destructor, do nothing.
    fd_ = -1;
}

void TcpClient::send(const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a signal that would end the test process.
        const ssize_t n = ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            throw std::runtime_error("cannot send to the command server");
        sent += n;
    }
}

// Returns -1 when nothing arrived within 100 ms, 0 when the connection is over, and otherwise the
// number of bytes appended.
ssize_t TcpClient::receiveSome(QByteArray& into)
{
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0)
        return -1;
    char buffer[65536];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0)
        into.append(buffer, int(n));
    // A receive error such as a reset connection counts as closed, so callers stop waiting.
    return n < 0 ? 0 : n;
}

QByteArray TcpClient::readUntil(const QByteArray& end)
{
    QByteArray received;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadLimitMs);
    // Looks at the end of all bytes so far, so replies that arrive together come back in one
    // piece. On a close or a timeout the partial data is returned, and the caller's comparison
    // fails on it.
    while (!received.endsWith(end) && std::chrono::steady_clock::now() < limit) {
        if (receiveSome(received) == 0)
            break;
    }
    return received;
}

QByteArray TcpClient::ask(const QByteArray& request, const QByteArray& end)
{
    send(request);
    return readUntil(end);
}

bool TcpClient::waitClosedByPeer()
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadLimitMs);
    QByteArray ignored;
    while (std::chrono::steady_clock::now() < limit) {
        // Replies still under way are read and thrown away, because the close is seen only after
        // the data before it.
        if (receiveSome(ignored) == 0)
            return true;
        ignored.clear();
    }
    return false;
}

bool TcpClient::allAcknowledged() const
{
    int unacknowledged = 0;
    // TIOCOUTQ gives the bytes the peer has not acknowledged yet. A failing call counts as not
    // done, so that settle does not report success by mistake.
    return ::ioctl(fd_, TIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
}

int openFileCount()
{
    // QDir::System is needed because descriptors of sockets and pipes do not lead to regular files
    // and would otherwise not be counted.
    return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

} // namespace mirrun::test
