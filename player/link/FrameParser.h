#pragma once
// Finds device frames in a serial byte stream. The state lives in the object, so a frame may arrive in
// several chunks. Every complete frame is handed on as soon as its end byte is seen; a frame is accepted only
// with device number 1, a matching check byte and the end byte AA. A frame that declares more data than the
// receive buffer holds is refused at once and the sync search resumes with the next byte.

#include "FrameFormat.h"

#include <array>
#include <functional>

namespace mirrun {

struct Frame {
    quint8 type = 0;
    quint8 device = 0;
    quint8 slot = 0;
    quint8 group = 0;
    quint8 command = 0;
    quint8 sub = 0;
    quint16 length = 0;
    const quint8* data = nullptr; // length bytes, valid only during the call that hands the frame on
};

class FrameParser {
public:
    enum class Drop { BadCheck, BadEnd, BadDevice, TooLong };
    using FrameSink = std::function<void(const Frame&)>;
    using DropSink = std::function<void(Drop)>;

    // Feeds one chunk; onFrame runs for every valid frame, onDrop (if set) for every refused one, in order.
    void feed(const quint8* bytes, std::size_t count, const FrameSink& onFrame, const DropSink& onDrop = {});
    // Forgets a partly gathered frame.
    void reset();

private:
    static constexpr std::size_t kHeaderBytes = frame::kData - frame::kType; // stored bytes 4..13

    void finishFrame(const FrameSink& onFrame, const DropSink& onDrop);

    int syncCount_ = 0;
    bool inFrame_ = false;
    std::size_t gathered_ = 0;
    std::array<quint8, kHeaderBytes + frame::kMaxReceiveData + 2> body_{}; // frame bytes 4 onwards
};

} // namespace mirrun
