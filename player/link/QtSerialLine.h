/*
 * Puts a QSerialPort behind the SerialLine interface, so a link can drive a real device without
 * naming Qt's class. The inline overrides pass straight to port_, which keeps the open state,
 * unread bytes and last error between calls.
 */
#pragma once
// A serial device through QSerialPort.

#include "SerialLine.h"

#include <QSerialPort>

namespace mirrun {

class QtSerialLine final : public SerialLine {
public:
    bool open(const QString& path) override;
    bool isOpen() const override { return port_.isOpen(); }
    void close() override { port_.close(); }
    void write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 bytesWaiting() const override { return port_.bytesAvailable(); }
    bool hasError() const override;
    bool isLost() const override;
    void clearError() override { port_.clearError(); }
    QString errorText() const override { return port_.errorString(); }

private:
    QSerialPort port_;
};

} // namespace mirrun
