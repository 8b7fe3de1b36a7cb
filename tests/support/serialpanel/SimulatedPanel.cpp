/*
 * Sends the panel's requests and collects the daemon's frames, using the shared frame codec
 * underneath. receive() hands out frames already gathered before it reads the line again, so
 * frames that arrive together come out one per call, in order.
 */
#include "SimulatedPanel.h"

#include <cstdio>

namespace testsupport {

std::string PanelFrame::key() const
{
    // The type comes first and the group is decimal: type 66, group 4, command 3 gives "66 4/03".
    char text[24];
    std::snprintf(text, sizeof text, "%02X %u/%02X", unsigned(type), unsigned(group), unsigned(command));
    return text;
}

Bytes panelFrame(std::uint8_t type, std::uint8_t group, std::uint8_t command, std::uint8_t sub, const Bytes& data,
                 std::uint8_t slot, std::uint8_t device)
{
    return encodeFrame(type, device, slot, group, command, sub, data);
}

std::optional<PanelFrame> PanelFrameReader::take()
{
    std::optional<SerialFrame> f = reader_.take();
    if (!f)
        return std::nullopt;
    return PanelFrame(std::move(*f));
}

std::vector<PanelFrame> PanelFrameReader::all(const Bytes& bytes)
{
    std::vector<PanelFrame> frames;
    for (SerialFrame& f : SerialFrameReader::all(bytes))
        frames.emplace_back(std::move(f));
    return frames;
}

void SimulatedPanel::read(std::uint8_t group, std::uint8_t command, std::uint8_t sub, std::uint8_t slot)
{
    pty_.write(panelFrame(0xB4, group, command, sub, {0}, slot));
}

void SimulatedPanel::write(std::uint8_t group, std::uint8_t command, std::uint8_t sub, const Bytes& data)
{
    pty_.write(panelFrame(0xB3, group, command, sub, data));
}

std::optional<PanelFrame> SimulatedPanel::receive(std::chrono::milliseconds timeout)
{
    std::optional<PanelFrame> f = reader_.take();
    // Each piece that arrives starts the timeout again, so a frame sent slowly is still received
    // whole.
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
    // A frame that breaks the quiet is taken and lost to later receive() calls. One already
    // waiting in the reader makes this false at once.
    return !receive(time).has_value();
}

} // namespace testsupport
