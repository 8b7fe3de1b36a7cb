#include "SimulatedPanel.h"

#include <cstdio>

namespace testsupport {

namespace {

constexpr std::uint8_t kSync = 0xA2;
constexpr std::uint8_t kSyncLast = 0xA3;
constexpr std::uint8_t kEnd = 0xAA;
constexpr std::size_t kOverhead = 16;

} // namespace

std::string PanelFrame::key() const
{
    char text[24];
    std::snprintf(text, sizeof text, "%02X %u/%02X", unsigned(type), unsigned(group), unsigned(command));
    return text;
}

Bytes panelFrame(std::uint8_t type, std::uint8_t group, std::uint8_t command, std::uint8_t sub, const Bytes &data,
                 std::uint8_t slot, std::uint8_t device)
{
    Bytes out = {kSync, kSync, kSync, kSyncLast, type, device, slot, group, command, sub, 0, 0,
                 std::uint8_t(data.size() & 0xFF), std::uint8_t(data.size() >> 8)};
    out.insert(out.end(), data.begin(), data.end());
    std::uint8_t check = 0;
    for (std::size_t i = 4; i < out.size(); ++i)
        check ^= out[i];
    out.push_back(check);
    out.push_back(kEnd);
    return out;
}

std::optional<PanelFrame> PanelFrameReader::take()
{
    std::size_t i = 0;
    while (i + 4 <= pending_.size()
           && !(pending_[i] == kSync && pending_[i + 1] == kSync && pending_[i + 2] == kSync
                && pending_[i + 3] == kSyncLast))
        ++i;
    pending_.erase(pending_.begin(), pending_.begin() + long(i));
    if (pending_.size() < 14)
        return std::nullopt;
    const std::size_t length = pending_[12] | pending_[13] << 8;
    if (pending_.size() < length + kOverhead)
        return std::nullopt;

    PanelFrame f;
    f.raw.assign(pending_.begin(), pending_.begin() + long(length + kOverhead));
    pending_.erase(pending_.begin(), pending_.begin() + long(length + kOverhead));
    f.type = f.raw[4];
    f.device = f.raw[5];
    f.slot = f.raw[6];
    f.group = f.raw[7];
    f.command = f.raw[8];
    f.sub = f.raw[9];
    f.data.assign(f.raw.begin() + 14, f.raw.begin() + 14 + long(length));
    std::uint8_t check = 0;
    for (std::size_t k = 4; k < 14 + length; ++k)
        check ^= f.raw[k];
    f.sound = check == f.raw[14 + length] && f.raw[15 + length] == kEnd;
    return f;
}

std::vector<PanelFrame> PanelFrameReader::all(const Bytes &bytes)
{
    PanelFrameReader reader;
    reader.add(bytes);
    std::vector<PanelFrame> frames;
    while (std::optional<PanelFrame> f = reader.take())
        frames.push_back(std::move(*f));
    return frames;
}

void SimulatedPanel::read(std::uint8_t group, std::uint8_t command, std::uint8_t sub, std::uint8_t slot)
{
    pty_.write(panelFrame(0xB4, group, command, sub, {0}, slot));
}

void SimulatedPanel::write(std::uint8_t group, std::uint8_t command, std::uint8_t sub, const Bytes &data)
{
    pty_.write(panelFrame(0xB3, group, command, sub, data));
}

std::optional<PanelFrame> SimulatedPanel::receive(std::chrono::milliseconds timeout)
{
    std::optional<PanelFrame> f = reader_.take();
    while (!f) {
        const Bytes more = pty_.readSome(timeout);
        if (more.empty())
            return std::nullopt;
        reader_.add(more);
        f = reader_.take();
    }
    return f;
}

bool SimulatedPanel::quietFor(std::chrono::milliseconds time)
{
    return !receive(time).has_value();
}

} // namespace testsupport
