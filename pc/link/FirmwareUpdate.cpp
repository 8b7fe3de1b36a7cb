/*
 * Turns a firmware file into numbered packets and sends them over the USB link, each waiting for
 * its answer. On the user-interface thread, Start loads the file, closes the normal connection,
 * searches for the device and starts the link worker. The worker runs UsbUpgradeExchange, which
 * refills the queue from the packet builder when it is empty, writes the head packet and reads
 * until it is answered. Progress and failures return as window messages to HandleMessage, which
 * updates the view and ends the update. The builder is loaded before the worker starts and is
 * drawn from only by the worker.
 */
#include "FirmwareUpdate.h"

#include "FailureReport.h"
#include "FrameBuilder.h"
#include "LinkMessages.h"
#include "LinkState.h"
#include "ParameterImage.h"
#include "UpgradeStatus.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::uint8_t kChecksumSeed = 0x12;
constexpr int kChecksumFrom = 4;
constexpr int kPrepareBytes = 16;
constexpr int kLoaderBytes = 4;
constexpr std::uint32_t kControllerCounterStep = 44;
constexpr std::uint32_t kReadSettleMs = 10;

// The two-element texts are indexed by LanguageFlag ? 1 : 0, English first.
const char* const kHexFileError[2] = {"Hex File error!", "Hex文件错误!"};
const char* const kWrongType = "升级文件类型错误！";
const char* const kControllerWarning =
    "          手控器升级之前请断开蓝牙、退出U盘，\n    并且升级过程中请勿触碰任何设备防止断电！！！";
const char* const kUpdated[2] = {"Update successfully!", "固件更新完成!"};

// Takes what follows the last dot of the whole path, without the dot. With no dot in the file name
// a folder's dot counts: "a.b/fw" gives "b/fw", which matches no known type.
std::string Extension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

// XOR of the bytes from the fifth on, starting at the seed. Fifth and sixth bytes 0x01 and 0x02
// give 0x12 ^ 0x01 ^ 0x02 = 0x11; an image of four bytes or fewer gives 0x12.
std::uint8_t ImageChecksum(const std::vector<std::uint8_t>& data)
{
    std::uint8_t sum = kChecksumSeed;
    for (std::size_t i = kChecksumFrom; i < data.size(); ++i)
        sum ^= data[i];
    return sum;
}

} // namespace

// The wait for a single input report of the step. UsbUpgradeRead applies it anew to each report;
// kUpgradeExchangeMs limits the exchange as a whole.
std::uint32_t UpgradeStepWaitMs(int step)
{
    switch (step) {
    case UpgradeStep::PrepareDsp: return 3000;
    case UpgradeStep::DspLoader:
    case UpgradeStep::ControllerChecksum: return 8000;
    case UpgradeStep::PrepareController:
    case UpgradeStep::CleanController: return 30000;
    case UpgradeStep::ControllerData: return 10000;
    default: return 2000; // 178, 179
    }
}

// ---------------------------------------------------------------------------------------------
// The file

int FirmwareFile::PacketCount() const
{
    // Data packets rounded up, plus the three that both kinds add: two opening packets and the
    // checksum. One byte more than two full packets gives 3 + 3 = 6. This has to agree with what
    // the builder hands out, because the bar moves one place per step message.
    return static_cast<int>((data.size() + kFirmwarePacketData - 1) / kFirmwarePacketData) + 3;
}

// Length decides first: from kLargeImageLength on, a file is a DSP image whatever its extension,
// and its trailer is left out of the payload. Below that the extension must be exactly "dsp" or
// "contr" in lower case. On WrongType neither output is written, so callers use them only after
// Ok.
FirmwareFileResult ClassifyFirmwareFile(const std::string& path, std::uint64_t length, FirmwareKind* kind,
                                        std::uint64_t* payload)
{
    const std::string extension = Extension(path);
    if (length >= kLargeImageLength) {
        *kind = FirmwareKind::Dsp;
        *payload = length >= kLargeImageTrailer ? length - kLargeImageTrailer : 0;
    } else if (extension == "dsp") {
        *kind = FirmwareKind::Dsp;
        *payload = length;
    } else if (extension == "contr") {
        *kind = FirmwareKind::Controller;
        *payload = length;
    } else {
        return FirmwareFileResult::WrongType;
    }
    // Nothing to send would leave an update that never ends; a huge file is no firmware.
    if (*payload == 0 || *payload > kFirmwareMaxPayload)
        return FirmwareFileResult::FileError;
    return FirmwareFileResult::Ok;
}

// Does for bytes in memory what LoadUpgradeFile does for a file on disk. On refusal the caller's
// file is left untouched; on success a trailer is neither copied nor part of the checksum.
FirmwareFileResult ReadFirmwareFile(const std::string& path, const std::uint8_t* bytes, std::size_t length,
                                    FirmwareFile& file)
{
    FirmwareKind kind;
    std::uint64_t payload = 0;
    const FirmwareFileResult result = ClassifyFirmwareFile(path, length, &kind, &payload);
    if (result != FirmwareFileResult::Ok)
        return result;
    file.kind = kind;
    file.data.assign(bytes, bytes + payload);
    file.checksum = ImageChecksum(file.data);
    return FirmwareFileResult::Ok;
}

// ---------------------------------------------------------------------------------------------
// The packets

void FirmwarePacketBuilder::Load(FirmwareFile file)
{
    file_ = std::move(file);
    stage_ = kPrepare;
    offset_ = 0;
    packetCounter_ = 0;
    number_ = 0;
}

// FinishFrame gets the completed buffer, so the device byte and the payload go in before it. The
// step is also stored as the frame's command, which UsbUpgradeWrite reads back; it must not be 0,
// since 0 means an empty queue there. Progress numbers start at 1 after each Load.
CSendData* FirmwarePacketBuilder::Packet(int step, const std::uint8_t* data, int length)
{
    CSendData* frame = NewFrame(FrameType::Write, 0, BlockType::System, step, 0, 0, length);
    frame->GetBuffer()[kFrameDevice] = 1;
    if (length > 0)
        std::memcpy(FrameData(frame), data, static_cast<std::size_t>(length));
    FinishFrame(frame->GetBuffer(), frame->GetLength());
    frame->SetCommand(step);
    frame->SetProgressFlag(1);
    frame->SetProgressIndex(++number_);
    return frame;
}

std::vector<CSendData*> FirmwarePacketBuilder::Next()
{
    if (stage_ == kDone)
        return {};
    return file_.kind == FirmwareKind::Dsp ? NextDsp() : NextController();
}

std::vector<CSendData*> FirmwarePacketBuilder::NextDsp()
{
    const std::uint8_t zeros[kPrepareBytes] = {};
    switch (stage_) {
    case kPrepare:
        stage_ = kLoader;
        return {Packet(UpgradeStep::PrepareDsp, zeros, kPrepareBytes)};
    case kLoader: {
        // The loader takes four copies of the image's first byte; the image itself is not consumed.
        std::uint8_t loader[kLoaderBytes];
        std::fill(loader, loader + kLoaderBytes, file_.data.empty() ? 0 : file_.data[0]);
        stage_ = kData;
        return {Packet(UpgradeStep::DspLoader, loader, kLoaderBytes)};
    }
    case kData: {
        std::uint8_t chunk[kFirmwarePacketData];
        // Data packets have a fixed size, so what a short last chunk leaves free stays 0xFF.
        std::fill(chunk, chunk + kFirmwarePacketData, 0xFF);
        const std::size_t left = file_.data.size() - offset_;
        const std::size_t count = std::min<std::size_t>(left, kFirmwarePacketData);
        std::copy_n(file_.data.begin() + static_cast<std::ptrdiff_t>(offset_), count, chunk);
        offset_ += count;
        // The stage moves on with the packet that takes the last byte, so an image that fills its
        // packets exactly gets no extra packet of padding.
        if (offset_ >= file_.data.size())
            stage_ = kChecksum;
        return {Packet(UpgradeStep::DspData, chunk, kFirmwarePacketData)};
    }
    case kChecksum:
        stage_ = kDone;
        return {Packet(UpgradeStep::DspChecksum, &file_.checksum, 1)};
    default:
        return {};
    }
}

std::vector<CSendData*> FirmwarePacketBuilder::NextController()
{
    const std::uint8_t zeros[kPrepareBytes] = {};
    switch (stage_) {
    case kPrepare:
    case kLoader: {
        stage_ = kData;
        // Preparing is built first, so it takes progress number 1 and cleaning number 2. Both are
        // queued at once, yet each is written and answered in its own exchange.
        CSendData* prepare = Packet(UpgradeStep::PrepareController, zeros, kPrepareBytes);
        return {prepare, Packet(UpgradeStep::CleanController, zeros, kPrepareBytes)};
    }
    case kData: {
        std::uint8_t chunk[kFirmwarePacketData];
        const std::size_t left = file_.data.size() - offset_;
        // The comparison is strict, so the final chunk always takes the path below, even when it
        // fills a packet: an image of exactly two packets sends one here and one there.
        if (left > static_cast<std::size_t>(kFirmwarePacketData)) {
            std::copy_n(file_.data.begin() + static_cast<std::ptrdiff_t>(offset_), kFirmwarePacketData, chunk);
            offset_ += kFirmwarePacketData;
            packetCounter_ += kControllerCounterStep;
            return {Packet(UpgradeStep::ControllerData, chunk, kFirmwarePacketData)};
        }
        // Set before the call below, which therefore lands in the checksum stage and cannot come
        // back here.
        stage_ = kChecksum;
        if (left == 0)
            return NextController();
        // The last packet: 0xFF, the packet counter in its first four bytes, and the remaining
        // bytes over both from byte 0.
        std::fill(chunk, chunk + kFirmwarePacketData, 0xFF);
        // Low byte first: after two full packets the counter is 88 and goes in as 58 00 00 00. A
        // remainder of four bytes or more covers it completely.
        for (int i = 0; i < 4; ++i)
            chunk[i] = static_cast<std::uint8_t>(packetCounter_ >> (8 * i));
        std::copy_n(file_.data.begin() + static_cast<std::ptrdiff_t>(offset_), left, chunk);
        offset_ += left;
        return {Packet(UpgradeStep::ControllerData, chunk, kFirmwarePacketData)};
    }
    case kChecksum:
        stage_ = kDone;
        return {Packet(UpgradeStep::ControllerChecksum, &file_.checksum, 1)};
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------------------------
// The engine: user-interface thread

CFirmwareUpdate::CFirmwareUpdate(CUsbLink& link, CKTVCommand& channel, device::WaitClock& clock)
    : link_(link), channel_(channel), clock_(clock)
{
    // The callback holds a bare pointer to this engine and runs on the worker, which is why the
    // destructor closes a running link before it clears the callback.
    link_.SetFirmwareExchange([this] { UsbUpgradeExchange(); });
}

CFirmwareUpdate::~CFirmwareUpdate()
{
    // The worker must not run the exchange of an engine that is gone.
    if (running_) {
        link_.CloseLinkQuietly();
        Finish();
    }
    link_.SetFirmwareExchange({});
}

// Returns 1 once the worker has been started, and 0 when an update already runs, the file is
// refused or no device turns up. The file is loaded first, so a bad one leaves the existing
// connection alone.
int CFirmwareUpdate::Start()
{
    if (running_)
        return 0;
    if (!LoadUpgradeFile())
        return 0;
    PrepareForUpdate();
    if (!FindUpgradeDevice())
        return 0;
    if (view_) {
        view_->SetUpgradeRange(progressMaximum_);
        view_->SetUpgradePosition(0);
    }
    return 1;
}

int CFirmwareUpdate::LoadUpgradeFile()
{
    DspImageLoaded = 0;
    UpgradeFinished = 0;
    progressMaximum_ = 0;
    progressPosition_ = 0;
    // Drops the previous image and its position, so a refused file cannot leave an old one ready
    // to send.
    packets_.Load(FirmwareFile{});

    // Clears the remembered path as well, whereas a wrong type below only reports and keeps it.
    const auto fileError = [this] {
        ReportFailure(kHexFileError[LanguageFlag ? 1 : 0]);
        upgradeFilePath_.clear();
        return 0;
    };
    std::error_code ec;
    const std::filesystem::path path(upgradeFilePath_);
    if (upgradeFilePath_.empty() || !std::filesystem::is_regular_file(path, ec))
        return fileError();
    const std::uint64_t length = std::filesystem::file_size(path, ec);
    if (ec)
        return fileError();

    FirmwareKind kind;
    std::uint64_t payload = 0;
    switch (ClassifyFirmwareFile(upgradeFilePath_, length, &kind, &payload)) {
    case FirmwareFileResult::FileError: return fileError();
    case FirmwareFileResult::WrongType: ReportFailure(kWrongType); return 0;
    case FirmwareFileResult::Ok: break;
    }
    if (kind == FirmwareKind::Controller)
        ReportFailure(kControllerWarning);

    FirmwareFile file;
    file.kind = kind;
    // Only the payload is read; a large image's trailer stays in the file. A file that turns out
    // shorter than its reported size fails the read and is refused.
    file.data.resize(payload);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(file.data.data()), static_cast<std::streamsize>(payload)))
        return fileError();
    file.checksum = ImageChecksum(file.data);

    DspImageLoaded = kind == FirmwareKind::Dsp ? 1 : 0;
    progressMaximum_ = file.PacketCount();
    packets_.Load(std::move(file));
    // The bar takes the file's range as soon as it is loaded, before the device is looked for.
    if (view_)
        view_->SetUpgradeRange(progressMaximum_);
    return 1;
}

void CFirmwareUpdate::PrepareForUpdate()
{
    // The exchange is stopped before the device is closed, so the worker is not left using a
    // closed device.
    if (link_.IsConnected()) {
        link_.StopExchange(TRUE);
        link_.CloseUsbDevice();
    }
}

// Tries at once and then after every kUpgradeSearchPollMs until kUpgradeSearchMs has passed,
// blocking the user-interface thread meanwhile. The searching status appears once, after the first
// failed try.
int CFirmwareUpdate::FindUpgradeDevice()
{
    const std::uint64_t begin = clock_.NowMs();
    bool searching = false;
    while (!link_.OpenUsbDevice()) {
        if (clock_.NowMs() - begin > kUpgradeSearchMs) {
            link_.SetUpgradeRunning(0);
            link_.ReportConnectFailure();
            channel_.ClearQueue();
            return 0;
        }
        clock_.Sleep(kUpgradeSearchPollMs);
        if (!searching)
            ShowStatus(UpgradeStatusSearching);
        searching = true;
    }
    // Frames left from normal operation would otherwise go out ahead of the first update packet.
    channel_.ClearQueue();
    link_.SetUpgradeState(0);
    link_.SetUpgradeRunning(1);
    running_ = true;
    progressPosition_ = 0;
    // With the update running the worker starts on the update event: only update exchanges run.
    link_.StartExchange();
    return 1;
}

// Consumes the three update messages even when no update runs, so one posted late by the worker
// changes nothing. Everything else goes to the link.
bool CFirmwareUpdate::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_UPGRADE_STEP:
        if (running_) {
            ++progressPosition_;
            if (view_)
                view_->SetUpgradePosition(progressPosition_);
            ShowStatus(static_cast<int>(wParam));
        }
        return true;
    case WM_UPGRADE_STATUS:
        if (running_)
            ShowStatus(static_cast<int>(wParam));
        return true;
    case WM_UPGRADE_DONE:
        if (running_ && lParam == UpgradeStep::DspChecksum)
            OnUpgradeDone();
        return true;
    default: {
        // A link failure or an unplug during the update closes the link and says so (the link's
        // own handling); the update ends with it.
        const bool handled = link_.HandleMessage(message, wParam, lParam);
        // Tested after the link has handled the message, because that handling may be what clears
        // its update flag.
        if (running_ && (message == WM_LINK_FAILED || !link_.UpgradeRunning()))
            Finish();
        return handled;
    }
    }
}

void CFirmwareUpdate::OnUpgradeDone()
{
    // The worker stops before the device closes, and Finish comes before the report, so the engine
    // no longer counts as running while the text is shown.
    link_.StopExchange(TRUE);
    link_.SetUpgradeRunning(0);
    link_.CloseUsbDevice();
    Finish();
    ReportFailure(kUpdated[LanguageFlag ? 1 : 0]);
}

void CFirmwareUpdate::Finish()
{
    running_ = false;
    link_.SetUpgradeRunning(0);
    link_.SetUpgradeState(0);
}

void CFirmwareUpdate::ShowStatus(int status)
{
    // A status without a text leaves the previous one on show.
    const char* text = UpgradeStatusText(status, LanguageFlag);
    if (text && view_)
        view_->ShowUpgradeStatus(text);
}

// ---------------------------------------------------------------------------------------------
// The engine: link worker

void CFirmwareUpdate::Fail()
{
    // Worker side only: running_ is not touched here, as the user-interface thread clears it
    // through Finish.
    link_.PostUpgradeFailure();
    link_.EndUpgradeExchanges();
}

void CFirmwareUpdate::BuildNextUpgradePacket()
{
    for (CSendData* packet : packets_.Next())
        channel_.AddFrame(packet);
}

// One pass sends the head packet and waits for its answer. A packet still in the queue afterwards
// is written again by the next pass, with its retry count raised.
void CFirmwareUpdate::UsbUpgradeExchange()
{
    if (link_.LinkFailurePosted()) {
        link_.EndUpgradeExchanges();
        return;
    }
    // Taken before the write, so the exchange limit in UsbUpgradeRead covers writing and reading
    // together.
    exchangeStart_ = clock_.NowMs();
    if (const int step = UsbUpgradeWrite())
        UsbUpgradeRead(step);
}

// Returns the step whose answer is to be read, or 0 when there is nothing to wait for.
int CFirmwareUpdate::UsbUpgradeWrite()
{
    if (!link_.IsHidOpen()) {
        clock_.Sleep(kUpgradeIdleMs);
        return 0;
    }
    // Refilling only an empty queue keeps the steps in order: the builder is not asked for more
    // until the earlier packets have left.
    if (channel_.GetCount() == 0)
        BuildNextUpgradePacket();
    int step = 0;
    int attempt = 0;
    {
        // The lock covers only the look at the head frame and its count; it is released before the
        // slow write.
        std::lock_guard lock{SendLock};
        if (CSendData* head = channel_.GetHead()) {
            step = head->GetCommand();
            // Counted before the write, so a write that fails uses up an attempt too.
            attempt = head->GetRetryCount() + 1;
            head->SetRetryCount(attempt);
        }
    }
    if (step == 0) {
        // The closing packet was answered: nothing more to send.
        if (packets_.Finished())
            link_.EndUpgradeExchanges();
        else
            clock_.Sleep(kUpgradeIdleMs);
        return 0;
    }
    link_.SetUpgradeState(step);
    if (attempt > kUpgradeMaxAttempts) {
        Fail();
        return 0;
    }
    // Posted before the write, because this step may then keep the user waiting up to 30 seconds
    // for an answer.
    if (step == UpgradeStep::CleanController)
        channel_.Post(WM_UPGRADE_STATUS, UpgradeStatusCleaning, 0);
    if (!link_.WriteHeadReports(kUpgradeWriteMs)) {
        if (link_.LinkFailurePosted())
            link_.EndUpgradeExchanges();
        return 0;
    }
    return step;
}

// Reads reports until the channel accepts them as a complete answer. A failed or timed-out read
// ends the whole update instead of repeating the packet.
int CFirmwareUpdate::UsbUpgradeRead(int step)
{
    const std::uint32_t wait = UpgradeStepWaitMs(step);
    // Remembered so that, after the answer, a shorter queue shows that the packet was accepted and
    // removed.
    const int queued = channel_.GetCount();
    int done = 0;
    while (!done) {
        if (!link_.IsHidOpen())
            return 0;
        int count = 0;
        const device::HidResult r = link_.ReadInputReport(&count, wait);
        if (r != device::HidResult::Ok) {
            if (r == device::HidResult::TimedOut)
                link_.PurgeDevice();
            Fail();
            return 0;
        }
        done = channel_.ReceiveHidReport(count);
        // Reports keep coming but never make a valid answer.
        if (!done && clock_.NowMs() - exchangeStart_ > kUpgradeExchangeMs) {
            clock_.Sleep(kReadSettleMs);
            Fail();
            return 0;
        }
    }
    // Step 176 answered (not sent again): the board restarts into its loader.
    if (step == UpgradeStep::PrepareDsp && channel_.GetCount() < queued) {
        // The worker waits out the restart and reopens the device here, because the loader packet
        // comes next and needs the new connection.
        clock_.Sleep(kUpgradeRestartMs);
        if (!link_.ReopenAfterRestart()) {
            Fail();
            return 0;
        }
    }
    return 1;
}
