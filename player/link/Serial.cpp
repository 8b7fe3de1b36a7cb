/*
 * Answers the front panel's serial requests out of mirror_ and turns its writes into mirror
 * changes and signals. A timer tick runs readtimeout(), which reads through uartread() and feeds
 * the parser; complete read and write frames go to their handlers once dspDataComplete_ is set.
 * Replies and acknowledgements are built in the one buffer tx_, whose header bytes persist from
 * frame to frame, so the order of sends decides what a later acknowledgement carries. SerialInit()
 * has to run before the timer polls anything.
 */
#include "Serial.h"

#include "QtPollTimer.h"
#include "QtSerialLine.h"
#include "SystemCommands.h"
#include "WireUnits.h"

#include <QDebug>
#include <QProcess>

#include <algorithm>
#include <optional>

namespace mirrun {

namespace {

using namespace frame;
using namespace command;

constexpr quint8 kCmdStatus = 0x03;
constexpr quint8 kCmdKey = 0x05;
constexpr quint8 kCmdFileInfo = 0x0F;
constexpr quint8 kCmdBoardFacts = 0x10;

constexpr quint8 kCmdPage = 0x86;
constexpr quint8 kCmdKeyMessage = 0x87;
constexpr quint8 kCmdChoose = 0x8A;
constexpr quint8 kCmdOpenAtPlaying = 0xA0;
constexpr quint8 kCmdUpgrade = 0xAA;

constexpr quint8 kRelayDone = 0xFF; // command byte left in the transmit buffer after a relay frame

constexpr std::size_t kPageHeader = 11;
constexpr std::size_t kKeyMessageSize = 6; // kind, direction, 32-bit value
// The page and choose handlers read d[0] to d[4], so five bytes are the least they can accept.
constexpr std::size_t kBrowserCommandSize = 5;

// Overwrites four bytes of out, low byte first: 0x01020304 is stored as 04 03 02 01. The caller
// has already sized out to hold them.
void putLittleEndian32(QByteArray& out, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char(value >> (8 * i));
}

} // namespace

Serial::Serial(QObject* parent) : Serial(std::make_unique<QtSerialLine>(), std::make_unique<QtPollTimer>(), parent) {}

// port_ is built from *line_, so line_ must stay declared ahead of it in the class: members are
// initialised in declaration order, whatever the order of this list.
Serial::Serial(std::unique_ptr<SerialLine> line, std::unique_ptr<PollTimer> timer, QObject* parent)
    : QObject(parent), line_(std::move(line)), timer_(std::move(timer)), port_(*line_)
{
    timer_->setTick([this] { readtimeout(); });
}

Serial::~Serial() = default;

void Serial::SerialInit(const QString& path)
{
    // Returning before the timer starts means that no poll runs, so an empty path is not retried.
    if (path.isEmpty()) {
        qDebug() << "devicePat is Null";
        return;
    }
    // A port that does not open now is tried again by the polls, once a second, until it does.
    if (!port_.open(path))
        qDebug() << "devicePat is Null";
    timer_->start(kPollMs);
}

int Serial::pollInterval() const
{
    return timer_->interval();
}

// ---- polling ----

void Serial::readtimeout()
{
    // Handling a frame emits signals, and a slot that runs an event loop could let the timer tick
    // again in the middle of it. Skipping that tick keeps the parser and tx_ from being
    // re-entered; unread bytes wait for a later poll.
    if (busy_)
        return;
    // The tick ends here even when the retry succeeds; reading resumes with the next one.
    if (port_.isLost()) {
        // A frame begun on the old port never ends.
        if (port_.retry(timer_->interval()))
            parser_.reset();
        return;
    }
    uartread();
}

void Serial::uartread()
{
    const QByteArray chunk = line_->readAll();
    // Bytes that arrived before an error are still the panel's and are handled as usual.
    port_.afterRead();
    // Tested only after afterRead(), so a read that failed without bringing any bytes still
    // reaches port_.
    if (chunk.isEmpty())
        return;
    busy_ = true;
    KelContrDataProcessing(chunk);
    busy_ = false;
}

void Serial::KelContrDataProcessing(const QByteArray& chunk)
{
    // The gate sits inside the callback, so bytes are parsed even while it is closed. The parser
    // thus keeps its place in the stream, and the first request after opening is not picked up
    // halfway. Frames that are neither reads nor writes are dropped without an answer.
    parser_.feed(reinterpret_cast<const quint8*>(chunk.constData()), std::size_t(chunk.size()),
                 [this](const Frame& request) {
                     // Until the DSP data are complete the mirror holds nothing worth answering with.
                     if (!dspDataComplete_)
                         return;
                     if (request.type == kWrite)
                         Write_Cmd_Process(request);
                     else if (request.type == kRead)
                         Read_Cmd_Process(request);
                 });
}

// ---- sending ----

void Serial::SendPackage()
{
    // Only the device number is set for every frame; type, group, command, sub-item and length go
    // out as the callers left them.
    tx_.setDevice(kDeviceNumber);
    line_->write(tx_.finish());
}

void Serial::sendReply(quint8 group, quint8 command, const QByteArray& data)
{
    // The data go in first because they can be refused for length. Then nothing is sent and the
    // header bytes still describe the previous frame.
    if (!tx_.setData(data))
        return;
    tx_.setType(kReply);
    tx_.setGroup(group);
    tx_.setCommand(command);
    SendPackage();
}

void Serial::acknowledge()
{
    // The group and command stay those of the previous frame sent on the link; the panel expects that.
    tx_.setType(kAck);
    // The old data bytes are not wiped, but with length 0 finish() puts the check byte and end
    // byte where the data began.
    tx_.setLength(0);
    SendPackage();
}

void Serial::UpadteTrackInformation()
{
    sendReply(kGroupBrowser, kCmdPage, pageData());
}

void Serial::sendRelay(quint8 command, const QByteArray& data)
{
    sendReply(kGroupSystem, command, data);
    // Set after sending, so the relay frame itself still carries its own command. After 0xE0, for
    // example, the panel's 0xE5 write is acknowledged with 0xFF, and so are further writes until
    // something sets the command byte again.
    tx_.setCommand(kRelayDone);
}

void Serial::LCDUpgradeApply()
{
    sendRelay(kRelayApply, QByteArray(1, '\0'));
}

void Serial::LCDUpgradeStart()
{
    sendRelay(kRelayStart, QByteArray(1, '\0'));
}

void Serial::LCDUpgradeend()
{
    sendRelay(kRelayEnd, QByteArray(1, '\0'));
}

void Serial::IAPContr_data(const LcdUpgradeBuf& packet)
{
    sendRelay(kRelayData, bytesOf(packet.bytes.data(), packet.bytes.size()));
}

// ---- reads ----

void Serial::Read_Cmd_Process(const Frame& request)
{
    switch (request.group) {
    case kGroupOutput:
        // For this group the command byte is the channel number, so it must be range-checked
        // before it indexes outputs. A request that fails the test falls through to the repeated
        // reply at the end.
        if (request.sub == kWholeBlock && request.slot == 0 && request.command < kOutputChannels) {
            const output& block = mirror_.outputs[request.command];
            sendReply(kGroupOutput, request.command, bytesOf(block.bytes.data(), block.bytes.size()));
            return;
        }
        break;
    case kGroupSystem:
        switch (request.command) {
        case kCmdStatus:
            sendReply(kGroupSystem, kCmdStatus, statusData());
            return;
        case kCmdFileInfo:
            sendReply(kGroupSystem, kCmdFileInfo, fileInfoData());
            return;
        case kCmdBoardFacts:
            sendReply(kGroupSystem, kCmdBoardFacts, factsData());
            return;
        case kSystemOne:
            sendReply(kGroupSystem, kSystemOne, systemData());
            return;
        default:
            break;
        }
        break;
    case kGroupBrowser:
        if (request.command == kCmdPage) {
            UpadteTrackInformation();
            return;
        }
        break;
    default:
        return; // other groups get no reply
    }
    // Reads of these groups that the mirror has no answer for get the previous reply again under their
    // group, so the panel is not left waiting.
    tx_.setType(kReply);
    // Only type and group change; command, length and data stay from the last frame. An unknown
    // group 4 read straight after a status reply gets command 0x03 and the 58 status bytes again,
    // while after an acknowledgement the repeat has no data.
    tx_.setGroup(request.group);
    SendPackage();
}

// Layout of the 58 bytes: seven single bytes at 0 to 6, four 32-bit values at 7, 11, 15 and 19, 32
// tft bytes at 23 to 54, then three single bytes. Not const, because building the reply uses up
// the forced flag.
QByteArray Serial::statusData()
{
    const auto& sys = mirror_.system.bytes;
    const Heartbeat& hb = mirror_.heartbeat;
    QByteArray out(int(kStatusSize), '\0');
    out[0] = char(sys[System::kSource]);
    out[1] = char(sys[System::kVolume]);
    out[2] = char(sys[System::kSoundOn]);
    out[3] = char(hb.state);
    out[4] = char(hb.playmode);
    // After a full re-read the panel is told once that the DSP state changed.
    out[5] = char(forceStatusByte5_ ? 1 : sys[System::kBusy]);
    forceStatusByte5_ = false;
    out[6] = char(sys[System::kStatus]);
    putLittleEndian32(out, 7, hb.track);
    putLittleEndian32(out, 11, hb.tracks);
    putLittleEndian32(out, 15, hb.position);
    putLittleEndian32(out, 19, hb.length);
    std::copy_n(mirror_.tft.bytes.begin(), 32, out.begin() + 23);
    out[55] = 0; // reserved
    out[56] = char(mirror_.operationArgument);
    out[57] = char(mirror_.operationCode);
    return out;
}

QByteArray Serial::fileInfoData() const
{
    const CurfileInfo& info = mirror_.fileInfo;
    // The stored lengths are capped by the arrays, so a too large count cannot read past them.
    const std::size_t nameUnits = std::min<std::size_t>(info.nameLength, CurfileInfo::kNameUnits);
    const std::size_t albumUnits = std::min<std::size_t>(info.albumLength, CurfileInfo::kTagFilled);
    const std::size_t artistUnits = std::min<std::size_t>(info.artistLength, CurfileInfo::kTagFilled);
    QByteArray out;
    out.append(char(info.format));
    out.append(char(info.rateClass));
    out.append(char(info.hifi));
    // Lengths are sent in bytes, two per unit. The name's takes two bytes, high byte first: 200
    // units give 400, sent as 0x01 0x90. Album and artist have one byte each, so their cap must
    // not exceed 127 units.
    out.append(char((nameUnits * 2) >> 8));
    out.append(char((nameUnits * 2) & 0xFF));
    out.append(char(albumUnits * 2));
    out.append(char(artistUnits * 2));
    appendUnitsBigEndian(out, info.name.data(), nameUnits);
    appendUnitsBigEndian(out, info.album.data(), albumUnits);
    appendUnitsBigEndian(out, info.artist.data(), artistUnits);
    // The device name has no length field; the whole array is sent, and it has to stay last.
    appendUnitsBigEndian(out, info.deviceName.data(), info.deviceName.size());
    return out;
}

QByteArray Serial::factsData() const
{
    const auto& s = mirror_.sundry.bytes;
    // Three fixed bytes, then sundry bytes 5, 6, 7 and 1 in that order, which is not the record's
    // own.
    const quint8 facts[] = {1, 9, 5, s[5], s[6], s[7], s[1]};
    return bytesOf(facts, sizeof facts);
}

QByteArray Serial::systemData() const
{
    // The System block is 56 bytes, and the first 8 tft bytes bring the reply to 64.
    return bytesOf(mirror_.system.bytes.data(), System::kSize) + bytesOf(mirror_.tft.bytes.data(), 8);
}

QByteArray Serial::pageData() const
{
    // Without a browser there is nothing to list: an empty page.
    return browser_ ? browser_->panelPage() : QByteArray(int(kPageHeader), '\0');
}

// ---- writes ----

void Serial::Write_Cmd_Process(const Frame& request)
{
    switch (request.group) {
    case kGroupOutput: {
        const std::size_t from = std::size_t(request.sub) * output::kUnitSize;
        // The offset is checked before kSize - from is computed, since that subtraction is
        // unsigned and would wrap. Data may run on into the following units, but are cut at the
        // end of the block; the signal names only the first unit.
        if (request.command >= kOutputChannels || from >= output::kSize || request.length == 0)
            return;
        output& block = mirror_.outputs[request.command];
        std::copy_n(request.data, std::min<std::size_t>(request.length, output::kSize - from),
                    block.bytes.begin() + from);
        emit Outputdatasending(block, request.command, request.sub);
        acknowledge();
        return;
    }
    case kGroupSystem:
        switch (request.command) {
        case kCmdKey:
            // The key code travels in the sub-item byte, so this write needs no data. Codes that
            // writeKey() ignores are acknowledged too.
            writeKey(request.sub);
            acknowledge();
            return;
        case kSystemOne:
        case kSystemX95:
        case kPlayMode:
        case kSystemX97:
            writeSystem(request);
            return;
        case kFangControl:
            if (request.length < 2)
                return;
            std::copy_n(request.data, std::min<std::size_t>(request.length, Controlstructure::kSize),
                        mirror_.control.bytes.begin());
            emit sendFangControl(mirror_.control);
            acknowledge();
            return;
        case kBtCommand: {
            if (request.length < 1)
                return;
            // Here the acknowledgement goes out before the signal, the reverse of the other system
            // writes, so the panel has its answer before a directly connected slot runs.
            const quint8 command = request.data[0];
            acknowledge();
            emit SendBtData(command);
            return;
        }
        // The relay acknowledgements reach the DSP before the panel's write is acknowledged.
        case kRelayApplyAck:
            emit LCD_IAP_Contr_PC_ACK();
            acknowledge();
            return;
        case kRelayStartAck:
            emit LCD_IAP_Contr_PC_STR_ACK();
            acknowledge();
            return;
        case kRelayDataAck:
            emit LCD_IAP_Contr_PC_DATA_ACK();
            acknowledge();
            return;
        case kRelayEndAck:
            emit LCD_IAP_Contr_PC_OK_ACK();
            acknowledge();
            return;
        default:
            return;
        }
    case kGroupBrowser:
        writeBrowser(request);
        return;
    default:
        return;
    }
}

void Serial::writeSystem(const Frame& request)
{
    // Dereferenced without a test because Write_Cmd_Process() passes only the four commands that
    // systemPartOffset() knows. A new case label there needs an offset as well. Command 0x97, for
    // example, starts at 40 and leaves room for 16 of the 56 bytes.
    const std::size_t from = *systemPartOffset(request.command);
    if (request.length == 0)
        return;
    // The panel's own 0x90 read reply is 64 bytes long, so a write may carry more than the block holds.
    std::copy_n(request.data, std::min<std::size_t>(request.length, System::kSize - from),
                mirror_.system.bytes.begin() + from);
    emit sendSysconfig(mirror_.system, request.command);
    // Done after the signal, so a frame sent by a directly connected slot cannot replace the
    // command byte. The other three commands are acknowledged with whatever command tx_ held.
    if (request.command == kSystemOne)
        tx_.setCommand(kSystemOne);
    acknowledge();
}

void Serial::writeKey(quint8 code)
{
    switch (code) {
    case 0x14:
        emit KeyUpLeftShort();
        break;
    case 0x15:
        emit KeyUpLeftLong();
        break;
    case 0x16:
        emit KeyUpRightShort();
        break;
    case 0x17:
        emit KeyUpRightLong();
        break;
    default:
        break; // the panel's other keys need nothing from the player
    }
}

void Serial::writeBrowser(const Frame& request)
{
    // Only request.length bytes belong to the frame, so each case that indexes d tests the length
    // first.
    const quint8* d = request.data;
    switch (request.command) {
    case kCmdKeyMessage: {
        if (request.length < kKeyMessageSize)
            return;
        mirror_.keyKind = d[0];
        mirror_.keyDirection = d[1];
        // Low byte first: 10 27 00 00 gives 0x2710, or 10000. The casts keep the shift by 24 out
        // of a signed int.
        mirror_.keyValue = quint32(d[2]) | quint32(d[3]) << 8 | quint32(d[4]) << 16 | quint32(d[5]) << 24;
        // The first byte selects short (1) or long (2), the second left (0) or right (1). Other
        // pairs are just recorded and acknowledged.
        if (d[0] == 1 && d[1] == 0)
            emit KeyUpLeftShort();
        else if (d[0] == 1 && d[1] == 1)
            emit KeyUpRightShort();
        else if (d[0] == 2 && d[1] == 0)
            emit KeyUpLeftLong();
        else if (d[0] == 2 && d[1] == 1)
            emit KeyUpRightLong();
        acknowledge();
        return;
    }
    case kCmdPage:
        if (request.length < kBrowserCommandSize)
            return;
        // Any other first byte leaves the browser as it is and has the current page sent again.
        // The page is the answer, so no acknowledgement goes with it.
        if (d[0] == 2 && browser_)
            browser_->showPage(d[4], d[1] != 0 ? 6 : 0);
        UpadteTrackInformation();
        return;
    case kCmdChoose: {
        if (request.length < kBrowserCommandSize)
            return;
        const quint8 action = d[0];
        const quint8 argument = d[4];
        // Action 0 is acknowledged at once, and a page follows only if a folder was entered or
        // there is no browser. Action 1 is answered by the page alone; other actions get no
        // answer.
        if (action == 0) {
            acknowledge();
            if (browser_) {
                const QString chosen = browser_->chooseRow(argument);
                if (!chosen.isEmpty())
                    emit sendTackpath(chosen);
            }
            if (!browser_ || browser_->folderEntered())
                UpadteTrackInformation();
        } else if (action == 1) {
            if (browser_)
                browser_->goUp(argument);
            UpadteTrackInformation();
        }
        return;
    }
    case kCmdOpenAtPlaying:
        if (browser_)
            browser_->openAtPlaying();
        UpadteTrackInformation();
        return;
    case kCmdUpgrade:
        runUpgradeProgram();
        return;
    default:
        return;
    }
}

void Serial::runUpgradeProgram()
{
    // Started by its path alone: a path from a setting is never split or interpreted by a shell.
    QProcess upgrade;
    // Must be set before the start. The program's output then goes to the daemon's own output
    // channels instead of being collected in the QProcess.
    upgrade.setProcessChannelMode(QProcess::ForwardedChannels);
    upgrade.start(upgradeProgram_, QStringList());
    if (!upgrade.waitForStarted(-1)) {
        qDebug() << "upgrade program did not start:" << upgradeProgram_ << upgrade.errorString();
        return;
    }
    // -1 waits without a time limit. Returning earlier would destroy the local QProcess, and its
    // destructor kills a program that is still running.
    upgrade.waitForFinished(-1);
}

} // namespace mirrun
