#include "QtSerialLine.h"

#include <poll.h>

namespace mirrun {

bool QtSerialLine::open(const QString& path)
{
    port_.setPortName(path);
    if (!port_.open(QIODevice::ReadWrite))
        return false;
    port_.setBaudRate(QSerialPort::Baud115200);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

void QtSerialLine::write(const QByteArray& bytes)
{
    if (!port_.isOpen())
        return;
    port_.write(bytes);
    // QSerialPort otherwise waits for the event loop before writing; a request goes out as it is built.
    port_.flush();
}

QByteArray QtSerialLine::readAll()
{
    return port_.isOpen() ? port_.readAll() : QByteArray();
}

bool QtSerialLine::hasError() const
{
    switch (port_.error()) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError: // not a fault of the line: a wait that ran out
        return false;
    default:
        return true;
    }
}

bool QtSerialLine::isLost() const
{
    switch (port_.error()) {
    case QSerialPort::ResourceError:
        return true;
    case QSerialPort::ReadError: {
        // A read error alone may pass (a framing fault, say); with the far end hung up every read fails.
        pollfd fd{port_.handle(), POLLIN, 0};
        return ::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
    default:
        return false;
    }
}

} // namespace mirrun
