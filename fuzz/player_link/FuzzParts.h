#pragma once
// Pieces shared by the link fuzz targets: the fuzz input read as a stream of values, a timer that never
// fires and a line that hands out the bytes the target chooses.

#include "PollTimer.h"
#include "SerialLine.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace fuzzparts {

class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    quint16 word() { return quint16(byte() | byte() << 8); }
    QByteArray bytes(std::size_t n)
    {
        n = std::min(n, size_ - std::min(at_, size_));
        QByteArray out(reinterpret_cast<const char *>(data_ + at_), int(n));
        at_ += n;
        return out;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class NoTimer final : public mirrun::PollTimer {
public:
    void start(int ms) override { interval_ = ms; }
    void stop() override {}
    bool isActive() const override { return interval_ != 0; }
    int interval() const override { return interval_; }

private:
    int interval_ = 0;
};

class FuzzLine final : public mirrun::SerialLine {
public:
    bool open(const QString &) override { return true; }
    bool isOpen() const override { return true; }
    void close() override {}
    void write(const QByteArray &bytes) override { lastWrite = bytes; }
    QByteArray readAll() override { return std::exchange(next, QByteArray()); }
    qint64 bytesWaiting() const override { return next.size(); }
    bool hasError() const override { return error; }
    bool isLost() const override { return false; }
    void clearError() override { error = false; }

    QByteArray next;
    QByteArray lastWrite;
    bool error = false;
};

} // namespace fuzzparts
