#pragma once
// Stand-ins for the link's timer and port, so a test drives the poll step itself.

#include "PollTimer.h"
#include "SerialLine.h"

#include <QByteArray>
#include <QList>

// Never fires; records the period it was last started with.
class ManualPollTimer final : public mirrun::PollTimer {
public:
    void start(int ms) override
    {
        interval_ = ms;
        active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    int interval() const override { return interval_; }

private:
    int interval_ = 0;
    bool active_ = false;
};

// A line that records what is written and hands out scripted chunks, one per read.
class FakeSerialLine final : public mirrun::SerialLine {
public:
    bool open(const QString &) override { return opened = true; }
    bool isOpen() const override { return opened; }
    void write(const QByteArray &bytes) override { written.append(bytes); }
    QByteArray readAll() override
    {
        if (failNextRead) {
            failNextRead = false;
            error = true;
            return {};
        }
        return incoming.isEmpty() ? QByteArray() : incoming.takeFirst();
    }
    qint64 bytesWaiting() const override { return incoming.isEmpty() ? 0 : incoming.first().size(); }
    bool hasError() const override { return error; }
    void clearError() override { error = false; }

    bool opened = false;
    bool error = false;
    bool failNextRead = false;
    QList<QByteArray> written;
    QList<QByteArray> incoming;
};
