#pragma once
// A simulated DSP board on the master side of a pseudo-terminal, for tests of the daemon's DSP link. It has
// the simulated boards' frame codec (SerialFrame.h, written apart from the daemon's), keeps
// a record of every request, answers each with what a board would send, and can be scripted: chosen reply
// data, heartbeat replies in turn, silence, and replies split in two.

#include "PtyPair.h"
#include "SerialFrame.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct DspRequest : SerialFrame {
    DspRequest() = default;
    explicit DspRequest(SerialFrame frame) : SerialFrame(std::move(frame)) {}
    // "group/command/sub-item", the last two in hexadecimal, e.g. "3/01/AB".
    std::string key() const;
};

class SimulatedDsp {
public:
    explicit SimulatedDsp(PtyPair& pty);

    // Encodes one frame as the board sends it.
    static Bytes frame(std::uint8_t type, std::uint8_t device, std::uint8_t group, std::uint8_t command,
                       std::uint8_t sub, const Bytes& data);

    // ---- the board's state, as its replies carry it ----
    int channelCount = 4;
    Bytes system = Bytes(56, 0);             // 0x90 replies carry bytes 0..23, 0x92 replies bytes 24..55
    Bytes facts = {4, 7, 0, 0, 0, 1, 2, 3};  // byte 0 is replaced by channelCount
    std::uint8_t resumeMinute = 3;
    std::u16string resumeDevice = u"1234-ABCD";
    std::u16string resumePath = u"/run/media/sda1/Music/song.mp3";
    // The block of a channel: byte i is (37 x channel + i) mod 256.
    static Bytes channelBlock(int channel);
    // A 72-byte heartbeat reply.
    static Bytes heartbeatReply(std::uint8_t source, std::uint8_t volume, std::uint8_t soundOn, std::uint8_t busy,
                                std::uint8_t code, std::uint8_t argument, std::uint8_t status, std::uint8_t tftSeed);

    // ---- scripting ----
    // Data for the reply to requests of this group and command (instead of the board's own).
    void setReply(std::uint8_t group, std::uint8_t command, Bytes data);
    // Heartbeat replies to send in turn; when none waits the board answers idleHeartbeat.
    void queueHeartbeat(Bytes data) { heartbeats_.push_back(std::move(data)); }
    // The board's own state in a heartbeat reply: the player's source, sound on.
    Bytes idleHeartbeat = heartbeatReply(5, 20, 1, 0, 0, 0, 0, 0);
    // The next count requests get no answer.
    void silence(int count) { silent_ += count; }
    // The next reply is written only up to byte at; the rest waits for writeHeld().
    void splitNextReply(std::size_t at) { splitAt_ = at; }
    void writeHeld();

    // ---- serving ----
    // Waits for one request, records it and answers it. Returns the request, or nothing when none came.
    std::optional<DspRequest> serveOne(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Bytes written to the line by the last answer (0 when silent).
    std::size_t lastReplySize() const { return lastReplySize_; }
    const std::vector<DspRequest>& requests() const { return requests_; }
    // Sends a frame of the board's own accord.
    void send(const Bytes& bytes);

private:
    std::optional<DspRequest> takeRequest();
    Bytes answer(const DspRequest& request);

    PtyPair& pty_;
    SerialFrameReader incoming_;
    std::vector<DspRequest> requests_;
    std::map<std::pair<std::uint8_t, std::uint8_t>, Bytes> replies_;
    std::deque<Bytes> heartbeats_;
    int silent_ = 0;
    std::optional<std::size_t> splitAt_;
    Bytes held_;
    std::size_t lastReplySize_ = 0;
};

} // namespace testsupport
