// One remote client's TCP connection, read and written on its socket directly: a command costs one
// wake-up, one recv and one send, with no socket-object buffering between the kernel and the parser.
// Replies the kernel does not take at once wait in order and go out as the socket becomes writable.
#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace mirrun {

class ClientConnection : public QObject {
    Q_OBJECT
public:
    // Takes ownership of the accepted socket `fd`.
    ClientConnection(qintptr fd, QObject* parent = nullptr);
    ~ClientConnection() override;

    // Reads what has arrived, at most `capacity` bytes, into `buffer`: the number read, 0 when nothing
    // waits, -1 when the peer has gone (end of stream or a socket error).
    qint64 receive(char* buffer, qint64 capacity);
    // Bytes the kernel holds for this connection that have not been read.
    qint64 waitingBytes() const;
    // Sends `data` after whatever is still queued; false when the connection has failed.
    bool send(const char* data, qint64 size);
    // Stops watching and closes the socket; no signal follows.
    void close();

    qintptr socketDescriptor() const { return fd_; }
    quint16 peerPort() const { return peerPort_; }
    // Nothing is buffered on the read side: every byte not read is still the kernel's.
    qint64 bytesAvailable() const { return 0; }
    qint64 bytesToWrite() const { return pending_.size() - pendingSent_; }

signals:
    void readyRead();
    // The peer closed the connection or it failed; the owner drops it.
    void disconnected();

private:
    void flush();
    void fail();

    int fd_;
    quint16 peerPort_ = 0;
    QSocketNotifier* readNotifier_;
    QSocketNotifier* writeNotifier_;
    QByteArray pending_;
    qint64 pendingSent_ = 0;
    bool failed_ = false;
};

} // namespace mirrun
