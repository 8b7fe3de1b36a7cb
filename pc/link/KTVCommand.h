// The command channel: the queue of framed commands paced by the device's answers, and the reply
// parser that reads those answers. The head of the queue is the one frame in flight; it leaves only
// when the device has answered it, and a send-again answer makes it go out again from its first byte.
//
// SendLock guards the queue. Every queue operation takes it (it is re-entrant), and whoever holds a
// head pointer across calls (the link worker for one exchange, a producer queueing a batch) holds
// SendLock for as long, so nothing is appended or popped in between.
#pragma once

#include "Lock.h"
#include "Object.h"
#include "SendData.h"
#include "WinTypes.h"

#include <functional>

// Shared by the user-interface thread (producers) and the link worker (the consumer).
extern CCriticalSection SendLock;

// The queued frames; index 0 is the head. Owns them: removing one deletes it.
class CSendDataQueue : public CObArray {
public:
    CSendData* At(INT_PTR i) const { return static_cast<CSendData*>(GetAt(i)); }
};

// Reply frame as the parser holds it: r[0] the start byte (the byte after A2 A2 A2, or a lone EE),
// r[1] type, r[2] device, r[3] slot, r[4] block type, r[5] channel or item, r[6] unit, r[9..10] data
// length n, r[11..10+n] data, r[11+n] XOR of r[1..10+n], r[12+n] AA. A frame is n + 13 bytes.
constexpr int kReplyBufferBytes = 400;
constexpr int kReplyHeaderBytes = 11;
constexpr int kReplyOverhead = 13;

// What the reply parser keeps between reports.
struct ReplyParserState {
    BYTE frame[kReplyBufferBytes] = {}; // the frame being gathered, from its start byte
    BYTE chunk[kReplyBufferBytes] = {}; // bytes handed in by the link, zeroed as they are gathered
    int a2Run = 0;     // consecutive A2 bytes while no frame is open; carries over between chunks
    int frameOpen = 0;
    int gathered = 0;  // bytes in frame
    int total = 0;     // length of the open frame, known once its header is in
    // The last verified frame.
    int type = 0;
    int slot = 0;
    int blockType = 0;
    int channel = 0; // channel, or item code for block type 4
    int unit = 0;
    int dataLength = 0;
    int programmingShown = 0; // the update dialog shows the data-transfer text
};

// How the channel posts to its owner window; any thread may call it. The window system's
// PostMessage unless a test puts a recorder in its place (SetPoster).
using LinkPoster = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;

class CKTVCommand : public CObject {
public:
    CKTVCommand();
    ~CKTVCommand() override;
    CKTVCommand(const CKTVCommand&) = delete;
    CKTVCommand& operator=(const CKTVCommand&) = delete;

    // The window that receives the channel's notifications (LinkMessages.h); without one they are
    // dropped. Any class-library window (CWnd and its kin) will do; taking it by its own type keeps
    // the link below the class library.
    template <class Window>
    void SetOwner(Window* owner)
    {
        owner_ = owner ? owner->GetSafeHwnd() : nullptr;
    }
    void SetOwner(HWND owner) { owner_ = owner; }
    HWND GetOwner() const { return owner_; }
    void SetPoster(LinkPoster poster) { poster_ = std::move(poster); }
    // Posts to the owner window the way the channel's own notifications go (the USB worker's
    // link-failed message takes this road too). FALSE without an owner.
    BOOL Post(UINT message, WPARAM wParam, LPARAM lParam) const;

    // Appends the frame at the tail; the queue owns it from here. A null frame (a builder's
    // refusal) is ignored. A frame queued again after more than 10 retries is reported and queued
    // all the same.
    void AddFrame(CSendData* frame);
    int GetCount() const;
    // The head frame, or null when the queue is empty.
    CSendData* GetHead() const;
    // Frame index of the queue (0 is the head), or null past the tail.
    CSendData* GetAt(int index) const;
    // Deletes the head; 1 when there was one, 0 (nothing changed) on an empty queue.
    int PopHead();
    // The head goes out again from its first byte on the next exchange.
    void RewindHead();
    // Deletes every queued frame and resets the parser state.
    void ClearQueue();

    // ---- reply side; runs on the link thread (inside the exchange that holds SendLock, or an
    // update exchange) ----

    // Hands one USB input report of count bytes (report id first, at most kHidReportBytes) to the
    // parser; its data bytes are zeroed as they are taken. The first form reads HidInputReport.
    // Returns 1 when the exchange is complete (a verified frame was handled, or count is 0), else 0:
    // no frame complete yet, or a frame was rejected.
    int ReceiveHidReport(int count);
    int ReceiveHidReport(BYTE* report, int count);
    // Gathers count bytes of the chunk buffer: from the start of a frame (A2 A2 A2 and any byte, or
    // a lone EE) up to its declared length. 0 while no frame is complete, else ParseReplyFrame's
    // result. A frame longer than the frame buffer is dropped and gathering starts again.
    int GatherReply(int count);
    // Verifies the gathered frame (end byte, XOR check byte) and acts on it: an acknowledge or a
    // data reply ends the frame in flight, a send-again reply rewinds it, a data reply is stored into
    // the parameter image and announced to the owner. 1 for a verified frame, 0 for a rejected one.
    int ParseReplyFrame();
    // Forgets the frame being gathered; the A2 run is kept.
    void ResetParser();
    const ReplyParserState& ParserState() const { return parser_; }

private:
    void EndGathering();
    void OnFrameReplied();
    void DispatchData();
    void StoreBlock(const BYTE* data, int n);
    void StoreEffect(const BYTE* data, int n);
    void StoreItem(const BYTE* data, int n);

    HWND owner_ = nullptr;
    LinkPoster poster_;
    CSendDataQueue queue_;
    ReplyParserState parser_;
};
