/*
 * Plays the board's part of the link: serveOne() gathers bytes from the line until a whole request
 * is there, records it, builds the answer and writes it. The scripted settings change that path at
 * fixed points: silence stops it before an answer is built, setReply() and queued heartbeats
 * change the data, and a split holds back the end of the finished frame. Nothing runs in the
 * background, so a test must call serveOne() once for each request it wants answered.
 */
#include "SimulatedDsp.h"

#include <cstdio>

namespace testsupport {

namespace {

constexpr std::uint8_t kWriteType = 0xB3;
constexpr std::uint8_t kAckType = 0x64;
constexpr std::uint8_t kReplyType = 0x66;

void appendUtf16BigEndian(Bytes& out, const std::u16string& text)
{
    for (char16_t unit : text) {
        out.push_back(std::uint8_t(unit >> 8));
        out.push_back(std::uint8_t(unit & 0xFF));
    }
}

} // namespace

// The group is decimal and the other two have two hexadecimal digits: group 4, command 0x25, sub 0
// gives "4/25/00".
std::string DspRequest::key() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%u/%02X/%02X", unsigned(group), unsigned(command), unsigned(sub));
    return text;
}

SimulatedDsp::SimulatedDsp(PtyPair& pty) : pty_(pty) {}

Bytes SimulatedDsp::frame(std::uint8_t type, std::uint8_t device, std::uint8_t group, std::uint8_t command,
                          std::uint8_t sub, const Bytes& data)
{
    return encodeFrame(type, device, 0, group, command, sub, data);
}

Bytes SimulatedDsp::channelBlock(int channel)
{
    Bytes block(296);
    // Channels start at different values, so a mixed-up block shows. Channel 2 starts at 74 and
    // wraps to 0 at byte 182 (74 + 182 = 256).
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = std::uint8_t((37 * channel + int(i)) & 0xFF);
    return block;
}

Bytes SimulatedDsp::heartbeatReply(std::uint8_t source, std::uint8_t volume, std::uint8_t soundOn, std::uint8_t busy,
                                   std::uint8_t code, std::uint8_t argument, std::uint8_t status, std::uint8_t tftSeed)
{
    Bytes data(72, 0);
    data[1] = source;
    data[2] = volume;
    data[3] = soundOn;
    data[4] = busy;
    data[5] = code;
    data[6] = argument;
    data[7] = status;
    // The seed is added to the byte's index in the whole reply, so seed 0 gives 8 in byte 8 and 71
    // in the last byte. Byte 0 stays zero.
    for (std::size_t i = 8; i < data.size(); ++i)
        data[i] = std::uint8_t(tftSeed + i);
    return data;
}

void SimulatedDsp::setReply(std::uint8_t group, std::uint8_t command, Bytes data)
{
    replies_[{group, command}] = std::move(data);
}

void SimulatedDsp::send(const Bytes& bytes)
{
    pty_.write(bytes);
}

void SimulatedDsp::writeHeld()
{
    send(held_);
    held_.clear();
}

std::optional<DspRequest> SimulatedDsp::takeRequest()
{
    std::optional<SerialFrame> f = incoming_.take();
    if (!f)
        return std::nullopt;
    return DspRequest(std::move(*f));
}

std::optional<DspRequest> SimulatedDsp::serveOne(std::chrono::milliseconds timeout)
{
    std::optional<DspRequest> request = takeRequest();
    // The timeout applies to each wait for more bytes, not to the whole request. Bytes after the
    // first whole frame stay in incoming_, and the next call serves them before it reads the line.
    while (!request) {
        const Bytes more = pty_.readSome(timeout);
        if (more.empty())
            return std::nullopt;
        incoming_.add(more);
        request = takeRequest();
    }
    // Recorded before the checks below, so requests() also holds damaged requests and those met
    // with silence.
    requests_.push_back(*request);
    lastReplySize_ = 0;
    if (!request->sound)
        return request; // a board does not answer a frame whose check or end byte is wrong
    // Only a sound request uses up one count of silence, and a silent turn leaves a pending split
    // for the next answer.
    if (silent_ > 0) {
        --silent_;
        return request;
    }
    Bytes reply = answer(*request);
    // A 16-byte acknowledgement split at 10 sends 10 bytes and holds 6. A split at or past the end
    // sends the whole reply, but is used up all the same.
    if (splitAt_ && *splitAt_ < reply.size()) {
        held_.assign(reply.begin() + long(*splitAt_), reply.end());
        reply.resize(*splitAt_);
    }
    splitAt_.reset();
    lastReplySize_ = reply.size();
    send(reply);
    return request;
}

Bytes SimulatedDsp::answer(const DspRequest& request)
{
    auto reply = [&](const Bytes& data) {
        return frame(kReplyType, 1, request.group, request.command, request.sub, data);
    };
    // Writes are acknowledged before replies_ is looked at, so data from setReply() never answers
    // a write.
    if (request.type == kWriteType)
        return frame(kAckType, 1, request.group, request.command, request.sub, {});
    // Chosen data comes before the board's own, so a setReply() for the heartbeat command leaves
    // the queued heartbeats where they are.
    if (auto it = replies_.find({request.group, request.command}); it != replies_.end())
        return reply(it->second);

    switch (request.group) {
    case 3:
        return reply(channelBlock(request.command));
    case 4:
        switch (request.command) {
        case 0x90:
            return reply(Bytes(system.begin(), system.begin() + 24));
        case 0x92:
            return reply(Bytes(system.begin() + 24, system.end()));
        case 0x94: {
            Bytes data = facts;
            data[0] = std::uint8_t(channelCount);
            return reply(data);
        }
        case 0x25: {
            Bytes data = idleHeartbeat;
            if (!heartbeats_.empty()) {
                data = heartbeats_.front();
                heartbeats_.pop_front();
            }
            return reply(data);
        }
        default:
            break;
        }
        break;
    case 5:
        if (request.command == 0xA2) {
            // The device name's length is one byte and the path's is two, low byte first, while
            // the text itself is high byte first. Lengths count bytes, not characters: the default
            // 9-character name gives 18 and the 30-character path gives 3C 00.
            Bytes data = {resumeMinute, std::uint8_t(2 * resumeDevice.size())};
            appendUtf16BigEndian(data, resumeDevice);
            const std::size_t pathBytes = 2 * resumePath.size();
            data.push_back(std::uint8_t(pathBytes & 0xFF));
            data.push_back(std::uint8_t(pathBytes >> 8));
            appendUtf16BigEndian(data, resumePath);
            return reply(data);
        }
        break;
    default:
        break;
    }
    // A request the board has no data for still gets an acknowledgement, so the sender is not left
    // waiting.
    return frame(kAckType, 1, request.group, request.command, request.sub, {});
}

} // namespace testsupport
