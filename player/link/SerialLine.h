#pragma once
// The byte line a link talks over. The daemon uses QtSerialLine (a real serial device); the interface lets a
// test or a fuzz target stand in for the port.

#include <QByteArray>
#include <QString>

namespace mirrun {

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Opens the device for reading and writing at 115200 baud, 8N1, no flow control.
    virtual bool open(const QString& path) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Writes the bytes in one write and pushes them out without blocking.
    virtual void write(const QByteArray& bytes) = 0;
    // Every byte that has arrived so far.
    virtual QByteArray readAll() = 0;
    virtual qint64 bytesWaiting() const = 0;
    // An error of the port (a failed read above all) stays reported until it is cleared.
    virtual bool hasError() const = 0;
    // True when the reported error means the device is gone: the port can no longer be used (a USB-serial
    // adapter pulled), or a read failed because the far end hung up. Such a port stays readable and fails
    // every read, so the link closes it and opens it again later.
    virtual bool isLost() const = 0;
    virtual void clearError() = 0;
    // Why the last open or read failed, for the log; empty when the line cannot tell.
    virtual QString errorText() const { return {}; }
};

} // namespace mirrun
