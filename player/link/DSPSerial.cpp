/*
 * Runs the serial link to the DSP as a series of single exchanges paced by a timer: a tick either
 * sends one request or reads what has arrived. SerialInit starts the ticks, which first read the
 * DSP's state step by step and, once synchronised_ is set, send queued requests or else a
 * heartbeat. Replies update mirror_ and leave as signals. The queue holds no data; these are taken
 * from mirror_ at sending time, so a value must be in the mirror before its write is due. During a
 * firmware relay the ticks only read.
 */
#include "DSPSerial.h"

#include "QtPollTimer.h"
#include "QtSerialLine.h"
#include "SystemCommands.h"
#include "WireUnits.h"

#include <QDebug>

#include <algorithm>

namespace mirrun {

namespace {

using namespace frame;
using namespace command;

constexpr quint8 kCmdHeartbeat = 0x25;
constexpr quint8 kCmdFileInfo = 0x80;
constexpr quint8 kCmdBrowserPage = 0x82;
constexpr quint8 kCmdResumePosition = 0xA2;
constexpr quint8 kCmdResumeMinute = 0xA3;

constexpr std::size_t kSystemPartSize = 8;
// Eight leading status bytes and the 64 display bytes of TftdataBuf: 8 + 64 = 72.
constexpr std::size_t kHeartbeatReplySize = 72; // bytes 0..71
constexpr std::size_t kTftOffset = 8;

bool isSystemPartWrite(const SendQueue& entry)
{
    return entry.group == kGroupSystem && systemPartOffset(entry.command).has_value();
}

} // namespace

DSPSerial::DSPSerial(QObject* parent)
    : DSPSerial(std::make_unique<QtSerialLine>(), std::make_unique<QtPollTimer>(), parent)
{}

// port_ is built from *line_, so line_ must be initialised first; that order follows the member
// declarations in the class, not this list.
DSPSerial::DSPSerial(std::unique_ptr<SerialLine> line, std::unique_ptr<PollTimer> timer, QObject* parent)
    : QObject(parent), line_(std::move(line)), timer_(std::move(timer)), port_(*line_)
{
    timer_->setTick([this] { runtimeout(); });
}

DSPSerial::~DSPSerial() = default;

void DSPSerial::SerialInit(const QString& path)
{
    // With an empty path this call neither opens a port nor starts the timer, so it sets no
    // polling going.
    if (path.isEmpty()) {
        qDebug() << "devicePat is Null";
        return;
    }
    // A port that does not open now is tried again by the ticks, once a second, until it does.
    port_.open(path);
    timer_->start(kStartupPollMs);
    // Only fills tx_; nothing is written before a tick reaches SendPackage.
    InitializationPackage();
    outstanding_ = false;
    emptyTicks_ = 0;
    mirror_.system.bytes[System::kBusy] = 0;
}

// ---- the poll tick ----

void DSPSerial::runtimeout()
{
    // While the port is lost a tick does nothing but retry. Even a successful retry ends the tick,
    // so the first new request goes out one tick later.
    if (port_.isLost()) {
        if (port_.retry(timer_->interval()))
            portReopened();
        return;
    }
    // A new request goes out only when no reply is awaited and the DSP is not driving a relay; in
    // both other cases the tick falls through to reading.
    if (!outstanding_ && !relayMode_) {
        if (!synchronised_)
            InitializationPackage();
        else
            Comparedifferent();
        SendPackage();
        return;
    }
    uartread();
}

void DSPSerial::uartread()
{
    const QByteArray chunk = line_->readAll();
    const bool failed = line_->hasError();
    port_.afterRead();
    // Bytes that arrived before an error are still a reply and are handled as usual.
    if (chunk.isEmpty()) {
        // A failed read is not counted as silence from the DSP; outstanding_ stays set, and
        // portReopened clears it after a reopen.
        if (failed)
            return;
        // Gives up on a reply after kAbandonTicks empty ticks, so that one lost frame does not
        // stop the link. During start-up the same step is then asked for again, because its mark
        // is still unset.
        if (++emptyTicks_ >= kAbandonTicks) {
            emptyTicks_ = 0;
            outstanding_ = false;
        }
        return;
    }
    DspContrDataProcessing(chunk);
    outstanding_ = false;
}

void DSPSerial::SendPackage()
{
    // Polled requests and relay acknowledgements both leave through here, so each of them starts a
    // fresh wait for an answer.
    line_->write(tx_.finish());
    outstanding_ = true;
    emptyTicks_ = 0;
}

// ---- building requests ----

void DSPSerial::InitializationPackage()
{
    // Picks the first step whose mark is unset, in a fixed order: resume position, the two system
    // parts, the board facts, then the channels. A step without a usable reply is therefore
    // repeated by the next call. The facts must come before the channels because they give the
    // channel count.
    quint8 group = 0;
    quint8 command = 0;
    quint8 sub = 0;
    if (!positionMark_) {
        group = kGroupPlayer;
        command = kCmdResumePosition;
    } else if (!systemOneMark_) {
        group = kGroupSystem;
        command = kSystemOne;
    } else if (!systemTwoMark_) {
        group = kGroupSystem;
        command = kSystemTwo;
    } else if (!factsMark_) {
        group = kGroupSystem;
        command = kFacts;
    } else {
        // With a count of 4 and channels 0 and 1 marked, the search stops at 2 and channel 2 is
        // requested.
        const int count = mirror_.sundry.channelCount();
        int channel = 0;
        while (channel < count && channelMarks_[channel])
            ++channel;
        if (channel == count)
            return; // every step marked: the last request goes out again
        group = kGroupOutput;
        command = quint8(channel);
        // Start-up reads a channel in one request, whereas queueOutputWrite sends it in units of 8
        // bytes.
        sub = kWholeBlock;
    }
    tx_.setType(kRead);
    tx_.setDevice(kDeviceNumber);
    tx_.setSlot(0);
    tx_.setGroup(group);
    tx_.setCommand(command);
    tx_.setSub(sub);
    const quint8 nothing = 0;
    tx_.setData(&nothing, 1);
}

void DSPSerial::Comparedifferent()
{
    // Builds at most one request per call. An entry whose data cannot be supplied or do not fit is
    // dropped and the next one is tried, so it cannot block the queue. The heartbeat goes out only
    // when no entry is left to send.
    while (!queue_.isEmpty()) {
        const SendQueue entry = queue_.takeFirst();
        // The data are read from the mirror only now, so several waiting entries all send the latest value.
        const std::optional<QByteArray> data = requestData(entry);
        if (!data || !tx_.setData(*data))
            continue;
        tx_.setType(entry.type);
        tx_.setDevice(entry.device);
        tx_.setSlot(entry.slot);
        tx_.setGroup(entry.group);
        tx_.setCommand(entry.command);
        tx_.setSub(entry.sub);
        // The entry has already left the queue here, so afterSending sees only the writes still
        // waiting.
        afterSending(entry);
        return;
    }
    sendControlCMD();
}

// The heartbeat carries the player's state to the DSP, and its reply brings back display data,
// system values and an operation code; DSP keys and browser commands reach the daemon this way.
void DSPSerial::sendControlCMD()
{
    tx_.setType(kRead);
    tx_.setDevice(kDeviceNumber);
    tx_.setSlot(0);
    tx_.setGroup(kGroupSystem);
    tx_.setCommand(kCmdHeartbeat);
    tx_.setSub(0);
    const auto data = mirror_.heartbeat.toDspBytes();
    tx_.setData(data.data(), data.size());
}

void DSPSerial::afterSending(const SendQueue& entry)
{
    // Once the last waiting system write has gone out the DSP holds the daemon's values again, so the
    // heartbeat replies may update the mirror's system values.
    if (isSystemPartWrite(entry) && !systemWriteQueued())
        systemWritePending_ = false;
}

bool DSPSerial::systemWriteQueued() const
{
    return std::any_of(queue_.begin(), queue_.end(), isSystemPartWrite);
}

// Used twice for an entry: by queueRequest to check it and record its length, and by
// Comparedifferent to fetch the bytes to send. An empty result means that the request is not
// supported or its source is not available.
std::optional<QByteArray> DSPSerial::requestData(const SendQueue& entry) const
{
    switch (entry.group) {
    case kGroupOutput:
        // These limits keep the pointer below inside the arrays. Unit 5 of channel 2 gives bytes
        // 40 to 47 of that block; the last unit, 36, starts at byte 288 of 296.
        if (entry.type != kWrite || entry.command >= kOutputChannels || entry.sub >= output::kUnits)
            return std::nullopt;
        return bytesOf(mirror_.outputs[entry.command].bytes.data() + entry.sub * output::kUnitSize, output::kUnitSize);
    case kGroupSystem:
        if (const auto offset = systemPartOffset(entry.command))
            return bytesOf(mirror_.system.bytes.data() + *offset, kSystemPartSize);
        if (entry.command == kBtCommand)
            return bytesOf(&mirror_.btCommand, 1);
        if (entry.command == kFangControl)
            return bytesOf(mirror_.control.bytes.data(), 2);
        return std::nullopt;
    case kGroupPlayer:
        switch (entry.command) {
        case kCmdResumeMinute:
            return bytesOf(&mirror_.playFile.minute, 1);
        case kCmdResumePosition:
            return resumePositionData();
        case kCmdFileInfo:
            return fileInfoData();
        case kCmdBrowserPage:
            // Without a browser there is no page, so the request is refused when queued and
            // dropped when due.
            if (!browser_)
                return std::nullopt;
            return browser_->dspPage();
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

QByteArray DSPSerial::resumePositionData() const
{
    const PlayFileinfo& info = mirror_.playFile;
    // Halving and doubling again rounds an odd byte length down, so no half unit is sent.
    const std::size_t idUnits = std::min<std::size_t>(info.idLength, PlayFileinfo::kMaxIdBytes) / 2;
    const std::size_t pathUnits = std::min<std::size_t>(info.pathLength, PlayFileinfo::kMaxPathBytes) / 2;
    QByteArray data;
    data.append(char(idUnits * 2));
    appendUnitsBigEndian(data, info.id.data(), idUnits);
    // The path length goes low byte first, although the text itself is big-endian. A path of 200
    // units is 400 bytes, sent as 0x90, 0x01.
    data.append(char((pathUnits * 2) & 0xFF));
    data.append(char((pathUnits * 2) >> 8));
    appendUnitsBigEndian(data, info.path.data(), pathUnits);
    data.append('\0'); // the length counts one byte beyond the fields; it carries nothing
    return data;
}

QByteArray DSPSerial::fileInfoData() const
{
    // Six leading bytes, three of them lengths, are followed by the three texts without
    // separators, so the receiver needs the lengths to split them. The largest result is 6 + 128 +
    // 64 + 64 = 262 bytes.
    const DspFileInfo& info = mirror_.fileInfo;
    const std::size_t nameUnits = std::min<std::size_t>(info.nameBytes, DspFileInfo::kMaxNameBytes) / 2;
    const std::size_t albumUnits = std::min<std::size_t>(info.albumBytes, DspFileInfo::kMaxTagBytes) / 2;
    const std::size_t artistUnits = std::min<std::size_t>(info.artistBytes, DspFileInfo::kMaxTagBytes) / 2;
    QByteArray data;
    data.append(char(info.format));
    data.append(char(info.rateClass));
    data.append(char(info.hifi));
    data.append(char(nameUnits * 2));
    data.append(char(albumUnits * 2));
    data.append(char(artistUnits * 2));
    appendUnitsBigEndian(data, info.name.data(), nameUnits);
    appendUnitsBigEndian(data, info.album.data(), albumUnits);
    appendUnitsBigEndian(data, info.artist.data(), artistUnits);
    return data;
}

// ---- the queue ----

bool DSPSerial::FindthesameID(quint8 group, quint8 command, quint8 sub) const
{
    // True means that there is room for the request: fewer than kDuplicateCap waiting entries have
    // the same group, command and sub. The type is not compared.
    int same = 0;
    for (const SendQueue& entry : queue_) {
        if (entry.group == group && entry.command == command && entry.sub == sub && ++same >= kDuplicateCap)
            return false;
    }
    return true;
}

bool DSPSerial::queueRequest(const SendQueue& entry)
{
    // The data are built here only to check the request and measure it, then thrown away. The
    // measured length replaces whatever length the caller put in the entry.
    const std::optional<QByteArray> data = requestData(entry);
    if (!data || std::size_t(data->size()) > kMaxSendData)
        return false;
    SendQueue queued = entry;
    queued.length = quint16(data->size());
    queue_.append(queued);
    return true;
}

bool DSPSerial::queueOutputWrite(quint8 channel, quint8 unit)
{
    // The channel number travels as the command and the unit as the sub, so the cap applies to
    // each unit of each channel separately.
    if (!FindthesameID(kGroupOutput, channel, unit))
        return false;
    return queueRequest({kWrite, kDeviceNumber, 0, kGroupOutput, channel, unit, 8});
}

bool DSPSerial::queueSystemWrite(quint8 command)
{
    // Remote clients can send set commands faster than the link drains them; the data go out from the
    // mirror when the entry is sent, so identical writes beyond the cap would carry nothing new.
    if (!FindthesameID(kGroupSystem, command, 0))
        return false;
    return queueRequest({kWrite, kDeviceNumber, 0, kGroupSystem, command, 0, 0});
}

bool DSPSerial::queueResumeMinute()
{
    return queueRequest({kWrite, kDeviceNumber, 0, kGroupPlayer, kCmdResumeMinute, 0, 1});
}

bool DSPSerial::queueResumePosition()
{
    return queueRequest({kWrite, kDeviceNumber, 0, kGroupPlayer, kCmdResumePosition, 0, 0});
}

bool DSPSerial::queueFileInfo()
{
    return queueRequest({kWrite, kDeviceNumber, 0, kGroupPlayer, kCmdFileInfo, 0, 0});
}

bool DSPSerial::queueBrowserPage()
{
    // Sent with the read type although it carries the page as data; requestData accepts it because
    // it does not check the type for the player group.
    return queueRequest({kRead, kDeviceNumber, 0, kGroupPlayer, kCmdBrowserPage, 0, 0});
}

// ---- replies ----

void DSPSerial::DspContrDataProcessing(const QByteArray& chunk)
{
    // One chunk may complete several frames, and the handler then runs once for each of them.
    parser_.feed(
        reinterpret_cast<const quint8*>(chunk.constData()), std::size_t(chunk.size()),
        [this](const Frame& reply) {
            // An acknowledgement has already served its purpose by arriving, which ends the wait
            // in uartread.
            if (reply.type != kAck)
                Write_Cmd_Process(reply);
        },
        [](FrameParser::Drop drop) {
            if (drop == FrameParser::Drop::BadCheck)
                qDebug() << "CheckSum_Copmare";
        });
}

void DSPSerial::Write_Cmd_Process(const Frame& reply)
{
    // Frames are told apart by group and command alone, not by the request that was outstanding,
    // so one that the DSP sends on its own account is handled like a reply. Unknown ones are
    // ignored.
    switch (reply.group) {
    case kGroupOutput:
        handleChannel(reply);
        break;
    case kGroupSystem:
        switch (reply.command) {
        case kSystemOne:
            handleSystemPart(reply, true);
            break;
        case kSystemTwo:
            handleSystemPart(reply, false);
            break;
        case kFacts:
            // A short reply leaves factsMark_ unset, so start-up asks again and does not go on to
            // the channels with an unknown count.
            if (reply.length < McuSundry::kSize)
                break;
            std::copy_n(reply.data, McuSundry::kSize, mirror_.sundry.bytes.begin());
            emit DSPSundryData(mirror_.sundry);
            factsMark_ = true;
            break;
        case kCmdHeartbeat:
            handleHeartbeat(reply);
            break;
        case kRelayApply:
        case kRelayStart:
        case kRelayData:
        case kRelayEnd:
            handleRelay(reply);
            break;
        default:
            break;
        }
        break;
    case kGroupPlayer:
        if (reply.command == kCmdResumePosition)
            handleSavedPosition(reply);
        break;
    default:
        break;
    }
}

void DSPSerial::handleChannel(const Frame& reply)
{
    const int channel = reply.command;
    // The command byte comes from the wire and indexes both the output blocks and the marks, so it
    // is checked first.
    if (channel >= kOutputChannels)
        return;
    output& block = mirror_.outputs[channel];
    std::copy_n(reply.data, std::min<std::size_t>(reply.length, output::kSize), block.bytes.begin());
    channelMarks_[channel] = true;
    emit setOuputData(block, quint8(channel));
    qDebug() << "Read Out" << channel << "OK";
    // InitializationPackage asks for the channels in rising order, so the reply for the last one
    // completes the set: channel 3 when the count is 4. This also happens after every later
    // re-read, so receivers of DSPDataOk must expect it more than once.
    if (channel == mirror_.sundry.channelCount() - 1) {
        timer_->start(kSyncedPollMs);
        qDebug() << "KEL data synchronization succeeds!";
        synchronised_ = true;
        emit DSPDataOk();
    }
}

void DSPSerial::handleSystemPart(const Frame& reply, bool partOne)
{
    // Part two starts at byte 24 and can fill at most 56 - 24 = 32 bytes; the limit keeps a longer
    // reply inside the block.
    const std::size_t offset = partOne ? 0 : System::kPartTwo;
    std::copy_n(reply.data, std::min<std::size_t>(reply.length, System::kSize - offset),
                mirror_.system.bytes.begin() + offset);
    (partOne ? systemOneMark_ : systemTwoMark_) = true;
    emit setsystemconfig(mirror_.system);
}

void DSPSerial::handleHeartbeat(const Frame& reply)
{
    // A short reply is ignored as a whole, including its operation code.
    if (reply.length < kHeartbeatReplySize)
        return;
    const quint8* d = reply.data;
    std::copy_n(d + kTftOffset, TftdataBuf::kSize, mirror_.tft.bytes.begin());
    emit sendTftDataBuf(mirror_.tft);

    // While a system write of the daemon is pending, the reply may still hold the older values and
    // would overwrite the new ones in the mirror before they are sent. The display data and the
    // operation code are handled in either case.
    if (!systemWritePending_) {
        auto& sys = mirror_.system.bytes;
        sys[System::kSource] = d[1];
        sys[System::kVolume] = d[2];
        // The reply has only one byte for the volume, so the high byte is cleared. If it still
        // held 1, a reported 40 would read as 296.
        sys[System::kVolume + 1] = 0;
        sys[System::kSoundOn] = d[3];
        // The old value is saved before it is overwritten because only the change from busy to 0
        // starts a re-read; two replies in a row with 0 do not.
        const quint8 wasBusy = sys[System::kBusy];
        sys[System::kBusy] = d[4];
        sys[System::kStatus] = d[7];
        // The DSP finished a job that may have changed its state: read it all again.
        if (wasBusy != d[4] && d[4] == 0)
            clearStartupMarks();
        emit setsystemconfig(mirror_.system);
    }

    operationCode_ = d[5];
    operationArgument_ = d[6];
    handleOperation(operationCode_, operationArgument_);
}

void DSPSerial::handleOperation(quint8 code, quint8 argument)
{
    // Code 1 reports keys, 6 to 9 drive the browser, and codes from 16 up are passed on for others
    // to handle. The codes in between are ignored.
    switch (code) {
    case 1:
        if (argument == 0)
            emit KeyUpLeftShort();
        else if (argument == 1)
            emit KeyUpRightShort();
        return;
    case 6:
    case 7:
    case 8:
    case 9:
        if (!browser_)
            return;
        if (code == 6)
            browser_->openAtPlaying();
        else if (code == 7 && argument == 0)
            browser_->previousPage();
        else if (code == 7 && argument == 1)
            browser_->nextPage();
        else if (code == 7)
            return;
        else if (code == 8) {
            // The result is empty when no file was chosen, for instance when the row opened a
            // folder; the page is sent back in that case as well.
            const QString chosen = browser_->chooseRow(argument);
            if (!chosen.isEmpty())
                emit sendPathPlay(chosen);
        } else
            browser_->goUp(argument);
        // Reached after each browser action, so the DSP receives the resulting page. Code 7 with
        // an argument above 1 returns earlier and sends nothing.
        queueBrowserPage();
        return;
    default:
        if (code >= 16)
            emit sendOperationaldata(code, argument);
        return;
    }
}

void DSPSerial::handleSavedPosition(const Frame& reply)
{
    // minute, identifier length L, L identifier bytes, path length N (16-bit little-endian), N path bytes.
    if (reply.length < 2)
        return;
    const quint8* d = reply.data;
    const std::size_t idBytes = std::min<std::size_t>(d[1], PlayFileinfo::kMaxIdBytes);
    // The path length follows the identifier, so its place varies: with L = 4 it lies in bytes 6
    // and 7 and the path starts at byte 8. Each part is checked against the reply's length before
    // it is read.
    const std::size_t pathAt = 2 + idBytes;
    if (reply.length < pathAt + 2)
        return;
    const std::size_t pathBytes = std::min<std::size_t>(d[pathAt] | d[pathAt + 1] << 8, PlayFileinfo::kMaxPathBytes);
    if (reply.length < pathAt + 2 + pathBytes)
        return;

    // Filled as a new record, so that no text of the previous position remains, and copied to the
    // mirror only when complete. A refused reply leaves both the mirror and the start-up mark as
    // they were.
    PlayFileinfo info;
    info.minute = d[0];
    // Clears the lowest bit so that the length matches the whole units read: 5 bytes give 2 units
    // and a length of 4.
    info.idLength = quint8(idBytes & ~std::size_t(1));
    readUnitsBigEndian(d + 2, idBytes / 2, info.id.data());
    info.pathLength = quint16(pathBytes & ~std::size_t(1));
    readUnitsBigEndian(d + pathAt + 2, pathBytes / 2, info.path.data());
    mirror_.playFile = info;
    positionMark_ = true;
    emit DSPreadFeilInfo(info);
}

void DSPSerial::handleRelay(const Frame& reply)
{
    // Relay frames are only passed on by signals here. Their acknowledgements go out separately,
    // through the DSP_IAP_Contr_PC methods.
    switch (reply.command) {
    case kRelayApply:
        // Whatever request this answers, the DSP now drives the exchange: the tick only reads until the
        // panel's last acknowledgement has gone back.
        relayMode_ = true;
        emit LCDupgrade_Contr_Apply();
        break;
    case kRelayStart:
        emit LCDupgrade_Contr_START();
        break;
    case kRelayData:
        if (reply.length < LcdUpgradeBuf::kSize)
            return; // a short packet would reach the panel padded with an older one
        std::copy_n(reply.data, LcdUpgradeBuf::kSize, mirror_.lcdUpgrade.bytes.begin());
        emit LCDIAP_PROGAM_INFO(mirror_.lcdUpgrade);
        break;
    case kRelayEnd:
        emit LCDupgrade_Contr_END();
        break;
    default:
        break;
    }
}

// Writes at once and bypasses the queue, because the ticks only read during a relay and would not
// send a queued entry.
void DSPSerial::sendRelayAck(quint8 command)
{
    tx_.setType(kWrite);
    tx_.setDevice(kDeviceNumber);
    tx_.setSlot(0);
    tx_.setGroup(kGroupSystem);
    tx_.setCommand(command);
    tx_.setSub(0);
    const quint8 nothing = 0;
    tx_.setData(&nothing, 1);
    SendPackage();
}

void DSPSerial::DSP_IAP_Contr_PC_ACK()
{
    sendRelayAck(kRelayApplyAck);
}

void DSPSerial::DSP_IAP_Contr_PC_STR_ACK()
{
    sendRelayAck(kRelayStartAck);
}

void DSPSerial::DSP_IAP_Contr_PC_DATA_ACK()
{
    sendRelayAck(kRelayDataAck);
}

void DSPSerial::DSP_IAP_Contr_PC_OK_ACK()
{
    sendRelayAck(kRelayEndAck);
    // The next tick waits for the DSP's answer to this frame, then polls as before.
    relayMode_ = false;
}

// Makes the next free tick start reading the DSP again from the first system part. positionMark_
// is left alone, so a re-read does not ask for the resume position and mirror_.playFile keeps the
// daemon's own value.
void DSPSerial::clearStartupMarks()
{
    synchronised_ = false;
    systemOneMark_ = false;
    systemTwoMark_ = false;
    factsMark_ = false;
    channelMarks_.fill(false);
}

void DSPSerial::portReopened()
{
    // Whatever was under way went with the old port; the DSP may have restarted meanwhile.
    parser_.reset();
    // The reply to the old request can no longer come, so waiting for it would only delay the
    // first step of the re-read.
    outstanding_ = false;
    emptyTicks_ = 0;
    clearStartupMarks();
}

void DSPSerial::rereadDspState()
{
    // Unlike portReopened this leaves outstanding_ and the parser alone: the port is still open,
    // and a reply on its way is received before the re-read begins.
    clearStartupMarks();
    // Lets the heartbeat replies update the system values again, even if a system write is still
    // waiting.
    systemWritePending_ = false;
}

} // namespace mirrun
