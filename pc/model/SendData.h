// One framed command on its way to the device: the sealed frame bytes it owns and the few flags
// that say what must happen when the device answers it. Built by the frame builders, queued and
// sent by the link.
#pragma once

#include "Object.h"
#include "WinTypes.h"

constexpr int kHidReportBytes = 65; // report id 0, then 64 frame bytes
constexpr int kHidReportData = 64;

// The next USB output report of the frame in flight. Only the thread that owns the current
// exchange fills it.
extern BYTE HidOutputReport[kHidReportBytes];

class CSendData : public CObject {
public:
    CSendData() = default;
    ~CSendData() override { delete[] buffer_; }
    CSendData(const CSendData&) = delete;
    CSendData& operator=(const CSendData&) = delete;

    // Takes ownership of a buffer made with new BYTE[]; a buffer held before is freed.
    void SetBuffer(BYTE* buffer);
    BYTE* GetBuffer() const { return buffer_; }
    // The length is held to 0.. and the send position to 0..length.
    void SetLength(int length);
    int GetLength() const { return length_; }

    void SetRetryCount(int n) { retryCount_ = n; }
    int GetRetryCount() const { return retryCount_; }
    void SetProgressFlag(int f) { progressFlag_ = f; }
    int GetProgressFlag() const { return progressFlag_; }
    void SetProgressIndex(int i) { progressIndex_ = i; }
    int GetProgressIndex() const { return progressIndex_; }
    void SetReadEnd(int f) { readEnd_ = f; }
    void SetWriteEnd(int f) { writeEnd_ = f; }
    // The end-of-batch flags count only once the frame has been sent whole.
    int ReadEndDue() const { return sendPosition_ == length_ ? readEnd_ : 0; }
    int WriteEndDue() const { return sendPosition_ >= length_ ? writeEnd_ : 0; }
    void SetAckNotify(int f) { ackNotify_ = f; }
    int GetAckNotify() const { return ackNotify_; }
    void SetCommand(int c) { command_ = c; }
    int GetCommand() const { return command_; }
    int GetSendPosition() const { return sendPosition_; }

    // Fills HidOutputReport with the next 64 bytes of the frame (zero-padded, report id 0) and
    // returns 1; returns 0 when the frame was already sent whole.
    int NextReportChunk() { return NextReportChunk(HidOutputReport); }
    // The same into a report buffer of the caller's (kHidReportBytes bytes).
    int NextReportChunk(BYTE* report);
    // The next exchange sends the frame again from its first byte.
    void Rewind() { sendPosition_ = 0; }

private:
    BYTE* buffer_ = nullptr;
    int length_ = 0;
    int retryCount_ = 0;
    int progressFlag_ = 0;
    int progressIndex_ = 0;
    int readEnd_ = 0;
    int writeEnd_ = 0;
    int sendPosition_ = 0;
    int command_ = 0;
    int ackNotify_ = 0;
};
