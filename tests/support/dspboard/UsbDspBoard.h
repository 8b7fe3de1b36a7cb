#pragma once
// A simulated DSP board on the far side of the tuning application's USB link. It takes 65-byte output
// reports (report id, then 64 frame bytes) and yields input reports, as the HID device does. It has its
// own small frame codec and its own idea of the device's memory (written apart from the application's
// model, so a mistake cannot hide on both sides), filled with a position-dependent pattern so that data
// stored in the wrong place shows. It answers every read the application issues, acknowledges and
// applies every write, records firmware-update steps, and can be scripted with faults, one per request.
// Every member is safe to call from any thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// One frame the board received.
struct BoardRequest {
    std::uint8_t type = 0;
    std::uint8_t device = 0;
    std::uint8_t slot = 0;
    std::uint8_t block = 0;
    std::uint8_t channel = 0; // or item
    std::uint8_t unit = 0;
    std::uint8_t link = 0;
    Bytes data;
    Bytes raw;        // the whole frame as it arrived
    bool checkOk = true; // check byte and end byte right
};

// What the board does to its answer to one request. Several changes may be combined.
struct ReplyFault {
    bool drop = false;           // no answer at all
    bool hold = false;           // the answer waits for releaseHeld()
    bool sendAgain = false;      // a send-again answer in place of the real one
    bool corruptCheck = false;   // wrong check byte
    bool corruptEnd = false;     // wrong end byte
    Bytes noise;                 // bytes sent before the frame, in the same report
    std::vector<int> split;      // frame bytes per report for the first reports (short reports)
    std::optional<int> declaredLength; // length field that differs from the data sent
    std::optional<int> dataLength;     // cut the answer's data to this many bytes (0: none)
    std::optional<std::uint8_t> type, block, slot, channel; // header fields replaced

    static ReplyFault Drop() { ReplyFault f; f.drop = true; return f; }
    static ReplyFault Hold() { ReplyFault f; f.hold = true; return f; }
    static ReplyFault SendAgain() { ReplyFault f; f.sendAgain = true; return f; }
};

class UsbDspBoard {
public:
    static constexpr int kReportBytes = 65;
    static constexpr std::uint8_t kWrite = 0xB3, kRead = 0xB4, kAck = 0x64, kAgain = 0x65, kReply = 0x66;

    // The board's memory, by region. Stored preset k (1..20) is preset region k, the working data 0;
    // effect preset k (21..40) is its own region.
    enum Region { System = 1, Aux, Info, Limiter, Status, Preset0 = 10, EffectPreset21 = 40 };
    static constexpr int kPresetBytes = 3960, kEffectPresetBytes = 168;
    static constexpr int kEffectAt = 32, kMicAt = 184, kMusicAt = 296, kOutputsAt = 408;
    static constexpr int kOutputBytes = 296, kInputBytes = 112, kEffectBytes = 152, kEffectFrameBytes = 96;

    // The fill of a fresh board: byte offset of region. Never 0.
    static std::uint8_t Pattern(int region, int offset);
    // Encodes one frame with the board's own codec: A2 A2 A2 A3, type, device, slot, block, channel,
    // unit, link, 0, 16-bit length, data, XOR of type .. last data byte, AA.
    static Bytes Frame(std::uint8_t type, std::uint8_t slot, std::uint8_t block, std::uint8_t channel,
                       std::uint8_t unit, const Bytes& data, std::uint8_t device = 1);

    UsbDspBoard();

    // ---- the USB side ----
    // One output report: report id, then frame bytes (a frame may span reports; the padding after
    // a frame's last byte is ignored). A complete request is answered at once.
    void ReceiveOutputReport(const std::uint8_t* report, std::size_t size = kReportBytes);
    // The next input report the board has to give (65 bytes, or shorter when a fault splits an
    // answer), or nothing.
    std::optional<Bytes> TakeInputReport();
    std::size_t PendingReports() const;
    // Sends a frame of the board's own accord (an unsolicited reply).
    void SendUnsolicited(const Bytes& frame, const Bytes& noise = {});

    // ---- scripting ----
    // The next `times` requests get this fault (one each, in order).
    void Script(const ReplyFault& fault, int times = 1);
    std::size_t ScriptedFaults() const;
    // Answers held back by a hold fault are given now.
    void ReleaseHeld();
    // Firmware-update steps are acknowledged without echoing the request's header (as the loader
    // does) unless this is set.
    void SetFirmwareAckEchoesHeader(bool echo);
    void SetIdentity(const std::string& text);
    void SetStatus(std::uint8_t volume, std::uint8_t mute, std::uint8_t source);

    // ---- what the board holds and saw ----
    Bytes Memory(int region) const;          // a whole region
    Bytes PresetBytes(int slot, int offset, int count) const; // slot 0..20
    std::vector<BoardRequest> Requests() const;
    // Data of every firmware-update step the board received, in order: (step, data).
    std::vector<std::pair<int, Bytes>> FirmwareSteps() const;

private:
    Bytes* RegionBytes(int region);
    void Reset();
    void Answer(const BoardRequest& request);
    void HandleWrite(const BoardRequest& request);
    bool ReadData(const BoardRequest& request, Bytes& data);
    // Where block data of a request lie in the board's memory; null when nowhere.
    std::uint8_t* BlockAt(int slot, int block, int channel, int* size);
    void Emit(Bytes frame, const ReplyFault& fault);
    void PushReports(const Bytes& stream, const std::vector<int>& split, std::deque<Bytes>& into);

    mutable std::mutex mutex_;
    Bytes system_, aux_, info_, limiter_, status_;
    std::vector<Bytes> presets_;       // slots 0..20
    std::vector<Bytes> effectPresets_; // slots 21..40
    std::string identity_ = "DSP-KORV-31EQ-V2.0";
    bool firmwareAckEchoes_ = false;

    Bytes incoming_;
    int syncRun_ = 0;
    bool open_ = false;
    std::vector<BoardRequest> requests_;
    std::vector<std::pair<int, Bytes>> firmware_;
    std::deque<ReplyFault> faults_;
    std::deque<Bytes> reports_;
    std::deque<Bytes> held_;
};

} // namespace testsupport
