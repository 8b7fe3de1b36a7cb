// The firmware update of the DSP board (".dsp" images, and any file of 262,148 bytes or more) and of
// its hand controller (".contr" files) over the USB link. The engine reads and classifies the file,
// takes the board from the link, waits for it to appear, and then feeds the link worker's update
// exchanges one packet at a time: each packet is a group-4 write whose item is its step code, and
// each answer moves the dialog's bar one step (the reply parser posts WM_UPGRADE_STEP). The update
// succeeds only on the board's acknowledgement of the closing packet (179, or 227 for the hand
// controller); a send-again, a time-out or an unplug is never success. Either way it ends once:
// the link is closed and one message box says how it went.
//
// Threads: loading, the device search and every handler run on the user-interface thread; packets
// are built and sent by the link worker (the exchange hook). No window here: the dialog sees the
// update through UpgradeView, which the engine calls on the user-interface thread only.
#pragma once

#include "UsbLink.h"

#include <cstdint>
#include <string>
#include <vector>

// File layout.
constexpr std::uint64_t kLargeImageLength = 262148;  // from here on a DSP image, whatever the name
constexpr std::uint64_t kLargeImageTrailer = 262152; // bytes after the image in such a file
constexpr std::uint64_t kFirmwareMaxPayload = 16u << 20; // a larger image is no firmware of this board
constexpr int kFirmwarePacketData = 48;

// Step codes (the item byte of each update packet).
namespace UpgradeStep {
constexpr int PrepareDsp = 176;
constexpr int DspLoader = 177;
constexpr int DspData = 178;
constexpr int DspChecksum = 179;
constexpr int PrepareController = 224;
constexpr int CleanController = 225;
constexpr int ControllerData = 226;
constexpr int ControllerChecksum = 227;
} // namespace UpgradeStep

// Time bounds of the update, in milliseconds.
constexpr std::uint32_t kUpgradeSearchMs = 10000;    // the blocking search for the device
constexpr std::uint32_t kUpgradeSearchPollMs = 50;
constexpr std::uint32_t kUpgradeIdleMs = 50;         // an exchange with nothing to send
constexpr std::uint32_t kUpgradeWriteMs = 1000;      // one output report
constexpr std::uint32_t kUpgradeExchangeMs = 10000;  // answer reports that never complete a frame
constexpr std::uint32_t kUpgradeRestartMs = 3000;    // the board restarts into its loader after 176
constexpr int kUpgradeMaxAttempts = 2;               // a packet goes out at most twice

// The wait for each answer report of a step.
std::uint32_t UpgradeStepWaitMs(int step);

enum class FirmwareKind { Dsp, Controller };
enum class FirmwareFileResult {
    Ok,
    FileError, // cannot be read, or no payload, or a payload beyond kFirmwareMaxPayload
    WrongType, // neither a DSP image nor a hand-controller file
};

// A loaded firmware file.
struct FirmwareFile {
    FirmwareKind kind = FirmwareKind::Dsp;
    std::vector<std::uint8_t> data; // the DSP image, or the whole hand-controller file
    std::uint8_t checksum = 0x12;   // 0x12 XOR every data byte from index 4 on
    // Packets the file gives: 176, 177, the data, 179; or 224, 225, the data, 227.
    int PacketCount() const;
};

// Which kind a file of this name and length is, and how many bytes from its start are the payload.
// The extension is the text after the last '.', compared case-sensitively.
FirmwareFileResult ClassifyFirmwareFile(const std::string& path, std::uint64_t length, FirmwareKind* kind,
                                        std::uint64_t* payload);
// The same over the file's bytes, filling file (checksum included) on Ok.
FirmwareFileResult ReadFirmwareFile(const std::string& path, const std::uint8_t* bytes, std::size_t length,
                                    FirmwareFile& file);

// The packet sequence of one loaded file, driven by the step reached (so the closing packet always
// follows the data). Each packet is a sealed write frame: device 1, slot 0, block 4, item = step,
// unit 0; its command is the step and its progress index its number from 1.
class FirmwarePacketBuilder {
public:
    void Load(FirmwareFile file);
    // The next packets (224 and 225 come together), which the caller owns; none when the sequence
    // has ended.
    std::vector<CSendData*> Next();
    bool Finished() const { return stage_ == kDone; }
    int PacketCount() const { return file_.PacketCount(); }

private:
    enum Stage { kPrepare, kLoader, kData, kChecksum, kDone };
    CSendData* Packet(int step, const std::uint8_t* data, int length);
    std::vector<CSendData*> NextDsp();
    std::vector<CSendData*> NextController();

    FirmwareFile file_;
    Stage stage_ = kDone;
    std::size_t offset_ = 0;           // data bytes already sent
    std::uint32_t packetCounter_ = 0;  // grows by 44 with every full hand-controller data packet
    int number_ = 0;
};

// What the update shows in its dialog. Every call comes on the user-interface thread.
class UpgradeView {
public:
    virtual ~UpgradeView() = default;
    virtual void SetUpgradeRange(int maximum) {}
    virtual void SetUpgradePosition(int position) {}
    // UTF-8 text in the current language.
    virtual void ShowUpgradeStatus(const char* text) {}
};

class CFirmwareUpdate {
public:
    // Plugs itself into the link's update exchange; the link must outlive the engine.
    CFirmwareUpdate(CUsbLink& link, CKTVCommand& channel, device::WaitClock& clock = device::SystemWaitClock());
    ~CFirmwareUpdate();
    CFirmwareUpdate(const CFirmwareUpdate&) = delete;
    CFirmwareUpdate& operator=(const CFirmwareUpdate&) = delete;

    // The dialog's bar and status text; null when the dialog goes, so nothing writes to it later.
    void SetView(UpgradeView* view) { view_ = view; }
    void SetUpgradeFilePath(const std::string& path) { upgradeFilePath_ = path; }
    const std::string& UpgradeFilePath() const { return upgradeFilePath_; }

    // The dialog's start: loads UpgradeFilePath, takes the board from the link and searches it (up
    // to 10 s, blocking); 1 when the update runs. A refused file or a failed search is reported
    // here with its message, and nothing was sent.
    int Start();
    int LoadUpgradeFile();
    void PrepareForUpdate();
    int FindUpgradeDevice();

    // The view hands every message to the engine, which handles the update's own (steps, status,
    // done, and a link failure or unplug while the update runs) and passes the rest to the link.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    bool IsRunning() const { return running_; }
    // Bar range 0..maximum: the number of packets of the loaded file; the position counts answers.
    int ProgressMaximum() const { return progressMaximum_; }
    int ProgressPosition() const { return progressPosition_; }

    // ---- the update exchange, run by the link worker ----
    void UsbUpgradeExchange();

private:
    void OnUpgradeDone();
    // The update ended: the link is closed already; UpgradeState back to 0.
    void Finish();
    void ShowStatus(int status);
    // Returns the step written, or 0.
    int UsbUpgradeWrite();
    int UsbUpgradeRead(int step);
    void BuildNextUpgradePacket();
    void Fail();

    CUsbLink& link_;
    CKTVCommand& channel_;
    device::WaitClock& clock_;
    UpgradeView* view_ = nullptr;
    std::string upgradeFilePath_;

    // User-interface thread.
    bool running_ = false;
    int progressMaximum_ = 0;
    int progressPosition_ = 0;

    // The worker's while the update runs; the user-interface thread loads it before.
    FirmwarePacketBuilder packets_;
    std::uint64_t exchangeStart_ = 0;
};
