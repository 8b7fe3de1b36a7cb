// The command channel: the queue of framed commands paced by the device's answers. The head of the
// queue is the one frame in flight; it leaves only when the device has answered it, and a
// send-again answer makes it go out again from its first byte.
//
// SendLock guards the queue. Every queue operation takes it (it is re-entrant), and whoever holds a
// head pointer across calls (the link worker for one exchange, a producer queueing a batch) holds
// SendLock for as long, so nothing is appended or popped in between.
#pragma once

#include "Lock.h"
#include "Object.h"
#include "SendData.h"

class CWnd;

// Shared by the user-interface thread (producers) and the link worker (the consumer).
extern CCriticalSection SendLock;

// The queued frames; index 0 is the head. Owns them: removing one deletes it.
class CSendDataQueue : public CObArray {
public:
    CSendData* At(INT_PTR i) const { return static_cast<CSendData*>(GetAt(i)); }
};

// What the reply parser keeps between reports; the parser's own step fills it in.
struct ReplyParserState {
};

class CKTVCommand : public CObject {
public:
    CKTVCommand();
    ~CKTVCommand() override;
    CKTVCommand(const CKTVCommand&) = delete;
    CKTVCommand& operator=(const CKTVCommand&) = delete;

    // The window that receives the channel's notifications.
    void SetOwner(CWnd* owner) { owner_ = owner; }
    CWnd* GetOwner() const { return owner_; }

    // Appends the frame at the tail; the queue owns it from here. A null frame (a builder's
    // refusal) is ignored. A frame queued again after more than 10 retries is reported and queued
    // all the same.
    void AddFrame(CSendData* frame);
    int GetCount() const;
    // The head frame, or null when the queue is empty.
    CSendData* GetHead() const;
    // Deletes the head; 1 when there was one, 0 (nothing changed) on an empty queue.
    int PopHead();
    // The head goes out again from its first byte on the next exchange.
    void RewindHead();
    // Deletes every queued frame and resets the parser state.
    void ClearQueue();
    void ResetParser();

private:
    CWnd* owner_ = nullptr;
    CSendDataQueue queue_;
    ReplyParserState parser_;
};
