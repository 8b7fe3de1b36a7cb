// A command server running in a thread of its own with its own event loop (as in the daemon), listening
// on 127.0.0.1 at a free port, and a plain blocking TCP client to talk to it the way a remote client
// does. Shared by the server's tests and the load run.
#pragma once

#include "QHttpServer.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <functional>
#include <mutex>
#include <sys/types.h>
#include <string>
#include <vector>

namespace mirrun::test {

class TcpClient;

class ServerThread {
public:
    explicit ServerThread(const QString& mediaRoot);
    ~ServerThread();
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    quint16 port() const { return port_; }

    // Runs `work` on the server's thread with the server and waits for it.
    void onServer(const std::function<void(QHttpServer&)>& work);

    // Every signal the server emitted, oldest first, as "Name" or "Name:argument".
    std::vector<std::string> emitted() const;
    void clearEmitted();

    // Waits until the server has taken `client` as its connection and has read and acted on everything
    // the client sent. False only when that never happens (a hung server).
    bool settle(const TcpClient& client);

private:
    void record(std::string entry);

    QThread thread_;
    QObject* context_ = nullptr; // lives in the server's thread
    QHttpServer* server_ = nullptr;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> emitted_;
};

class TcpClient {
public:
    explicit TcpClient(quint16 port); // connects to 127.0.0.1
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    quint16 localPort() const { return localPort_; }
    void send(const QByteArray& bytes);
    // Reads until what arrived ends with `end`; returns it (short when the peer closed or time ran out).
    QByteArray readUntil(const QByteArray& end);
    // Sends `request` and reads its reply up to `end`.
    QByteArray ask(const QByteArray& request, const QByteArray& end);
    // True once the peer has closed the connection (end of stream).
    bool waitClosedByPeer();
    // True when the server has acknowledged every byte sent.
    bool allAcknowledged() const;
    void close();

private:
    // Waits briefly for bytes and appends them: the count, 0 at the end of the stream, -1 when none came.
    ssize_t receiveSome(QByteArray& into);

    int fd_ = -1;
    quint16 localPort_ = 0;
};

// The state reply ends with the JSON object's closing brace and a new line; the arrays with "]]]".
inline const QByteArray kStateEnd = "}\n";
inline const QByteArray kArrayEnd = "]]]";

// Open file descriptors of this process.
int openFileCount();

} // namespace mirrun::test
