#pragma once
// A simulated front panel (the LCD/MCU board) on the master side of a pseudo-terminal, for tests of the
// daemon's front-panel link. On this link the panel is the master: it sends reads (B4) and writes (B3) and
// the daemon answers with replies (66) and acknowledgements (64), or sends relay and page frames of its own
// accord. The frames go through the simulated boards' own codec (SerialFrame.h).

#include "PtyPair.h"
#include "SerialFrame.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct PanelFrame : SerialFrame {
    PanelFrame() = default;
    explicit PanelFrame(SerialFrame frame) : SerialFrame(std::move(frame)) {}
    // "type group/command", hexadecimal, e.g. "66 4/03".
    std::string key() const;
};

// One frame as the panel sends it.
Bytes panelFrame(std::uint8_t type, std::uint8_t group, std::uint8_t command, std::uint8_t sub, const Bytes& data,
                 std::uint8_t slot = 0, std::uint8_t device = 1);

// Gathers the daemon's frames from a byte stream; bytes before a sync are skipped.
class PanelFrameReader {
public:
    void add(const Bytes& bytes) { reader_.add(bytes); }
    std::optional<PanelFrame> take();
    // Every whole frame in bytes.
    static std::vector<PanelFrame> all(const Bytes& bytes);

private:
    SerialFrameReader reader_;
};

class SimulatedPanel {
public:
    explicit SimulatedPanel(PtyPair& pty) : pty_(pty) {}

    // A read request: type B4 with one data byte that carries nothing.
    void read(std::uint8_t group, std::uint8_t command, std::uint8_t sub = 0, std::uint8_t slot = 0);
    // A write request: type B3.
    void write(std::uint8_t group, std::uint8_t command, std::uint8_t sub, const Bytes& data);
    void send(const Bytes& bytes) { pty_.write(bytes); }

    // The next frame the daemon sent, waiting up to timeout for it.
    std::optional<PanelFrame> receive(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // True when no frame arrives within the given time (for requests that must go unanswered).
    bool quietFor(std::chrono::milliseconds time);

private:
    PtyPair& pty_;
    PanelFrameReader reader_;
};

} // namespace testsupport
