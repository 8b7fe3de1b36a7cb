/*
 * Works byte by byte: feed hunts for the sync bytes, stores what follows until the declared length
 * is reached, then finishFrame checks the stored bytes and calls one of the two sinks. The state
 * is cleared before either sink runs, so the next byte starts a new sync search. The frame handed
 * on points into the parser's own buffer, which the next frame overwrites.
 */
#include "FrameParser.h"

namespace mirrun {

namespace {
// Offsets within the stored body, which starts at frame byte 4.
constexpr std::size_t at(std::size_t frameByte)
{
    return frameByte - frame::kType;
}
} // namespace

void FrameParser::reset()
{
    syncCount_ = 0;
    inFrame_ = false;
    gathered_ = 0;
}

void FrameParser::feed(const quint8* bytes, std::size_t count, const FrameSink& onFrame, const DropSink& onDrop)
{
    for (std::size_t i = 0; i < count; ++i) {
        const quint8 b = bytes[i];
        if (!inFrame_) {
            if (b == frame::kSync) {
                ++syncCount_;
            } else if (b == frame::kSyncLast && syncCount_ == 3) {
                inFrame_ = true;
                gathered_ = 0;
                syncCount_ = 0;
            } else {
                syncCount_ = 0;
            }
            continue;
        }
        body_[gathered_++] = b;
        if (gathered_ < kHeaderBytes)
            continue;
        const std::size_t length = body_[at(frame::kLength)] | body_[at(frame::kLength) + 1] << 8;
        // Refusing here, as soon as the ten header bytes are in, keeps gathered_ inside body_,
        // which has room for 10 + 2046 + 2 bytes.
        if (length > frame::kMaxReceiveData) {
            reset();
            if (onDrop)
                onDrop(Drop::TooLong);
            continue;
        }
        // With 8 data bytes the frame is complete at 8 + 10 + 2 = 20 stored bytes.
        if (gathered_ == length + kHeaderBytes + 2)
            finishFrame(onFrame, onDrop);
    }
}

void FrameParser::finishFrame(const FrameSink& onFrame, const DropSink& onDrop)
{
    Frame f;
    f.type = body_[at(frame::kType)];
    f.device = body_[at(frame::kDevice)];
    f.slot = body_[at(frame::kSlot)];
    f.group = body_[at(frame::kGroup)];
    f.command = body_[at(frame::kCommand)];
    f.sub = body_[at(frame::kSub)];
    f.length = quint16(body_[at(frame::kLength)] | body_[at(frame::kLength) + 1] << 8);
    f.data = body_.data() + kHeaderBytes;

    quint8 check = 0;
    for (std::size_t i = 0; i < kHeaderBytes + f.length; ++i)
        check ^= body_[i];
    const quint8 receivedCheck = body_[kHeaderBytes + f.length];
    const quint8 receivedEnd = body_[kHeaderBytes + f.length + 1];
    // Clears only the counters; body_ keeps its bytes, so f.data still holds for onFrame.
    reset();

    Drop drop;
    if (f.device != frame::kDeviceNumber)
        drop = Drop::BadDevice;
    else if (check != receivedCheck)
        drop = Drop::BadCheck;
    else if (receivedEnd != frame::kEnd)
        drop = Drop::BadEnd;
    else {
        onFrame(f);
        return;
    }
    if (onDrop)
        onDrop(drop);
}

} // namespace mirrun
