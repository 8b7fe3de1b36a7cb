/*
 * Joins the front-panel link, the DSP link and, later, the media library through signal
 * connections, and keeps little state beyond the start-up counters and the resume data. The
 * constructor opens both links and starts the start-up timer; the DSP's play-position record then
 * lets that timer's ticks create box_. A slot that relays a value normally stores it in the
 * receiving link's mirror first and then queues a write there. Slots fed by the links can run
 * before box_ exists and test for it. Slots connected in connectMediaLibrary use box_ untested,
 * because their senders belong to it.
 */
#include "appinit.h"

#include "MusicBox.h"
#include "PlayerEngine.h"
#include "QHttpServer.h"
#include "QtPollTimer.h"
#include "SystemCommands.h"

#include <QDebug>

#include <algorithm>

namespace mirrun {

namespace {

constexpr int kEscapeLength = 6; // "u/" and four hexadecimal digits

// Every unit takes exactly six characters, zero-padded, so 0x41 becomes "u/0041". unicodebuftostr
// steps through the text by that fixed width.
QString escaped(const quint16* units, std::size_t count)
{
    QString out;
    out.reserve(int(count) * kEscapeLength);
    for (std::size_t i = 0; i < count; ++i)
        out += QStringLiteral("u/%1").arg(units[i], 4, 16, QLatin1Char('0'));
    return out;
}

// Gives 0 to 15 for an ASCII hexadecimal digit of either case, and -1 for anything else, which
// ends the decoding in unicodebuftostr.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The empty last part makes the constructor fall back to realMediaLibrary.
appinit::Parts realParts()
{
    return {std::make_unique<Serial>(),
            std::make_unique<DSPSerial>(),
            std::make_unique<QtPollTimer>(),
            std::make_unique<QtPollTimer>(),
            {}};
}

std::unique_ptr<MusicBox> realMediaLibrary(const Settings& settings)
{
    return std::make_unique<MusicBox>(settings, std::make_unique<PlayerEngine>(settings));
}

// Play modes above folder random count as folder random.
quint8 playModeOf(quint8 value)
{
    // For example 3 stays 3, while 4 and 200 both give 4.
    return std::min<quint8>(value, 4);
}

// The volume is stored low byte first: bytes 0x2C, 0x01 give 0x012C, which is 300. The shift binds
// tighter than the bitwise or, so no parentheses are needed.
quint16 volumeOf(const System& system)
{
    return quint16(system.bytes[System::kVolume] | system.bytes[System::kVolume + 1] << 8);
}

} // namespace

QString unicodebuftostr(const QString& escapes)
{
    QString text;
    // A tail shorter than one whole escape is ignored, and an empty text gives an empty result.
    for (int at = 0; at + kEscapeLength <= escapes.size(); at += kEscapeLength) {
        if (escapes.at(at) != QLatin1Char('u') || escapes.at(at + 1) != QLatin1Char('/'))
            break;
        ushort unit = 0;
        for (int i = 2; i < kEscapeLength; ++i) {
            const int digit = hexDigit(escapes.at(at + i));
            // The units decoded so far are kept; the half-read one is dropped.
            if (digit < 0)
                return text;
            // Each digit moves the earlier ones up four bits: "u/4e2d" goes through 0x4, 0x4e and
            // 0x4e2 to 0x4e2d.
            unit = ushort(unit << 4 | digit);
        }
        // Units are appended as they come, zero included. A character outside the basic plane
        // arrives as two escapes, whose surrogates form a pair in the QString.
        text += QChar(unit);
    }
    return text;
}

appinit::appinit(const Settings& settings, QObject* parent) : appinit(settings, realParts(), parent) {}

// All four pointers in parts must be set, since the body and later slots dereference them
// untested. Only makeMediaLibrary may be empty.
appinit::appinit(const Settings& settings, Parts parts, QObject* parent)
    : QObject(parent),
      settings_(settings),
      panelBrowser_(settings, FolderBrowser::Side::Panel),
      dspBrowser_(settings, FolderBrowser::Side::Dsp),
      makeMediaLibrary_(parts.makeMediaLibrary ? std::move(parts.makeMediaLibrary) : realMediaLibrary),
      startupTimer_(std::move(parts.startupTimer)),
      rereadTimer_(std::move(parts.rereadTimer)),
      panel_(std::move(parts.panel)),
      dsp_(std::move(parts.dsp))
{
    startupTimer_->start(kStartupTickMs);
    // This timer only gets its handler here; ReceiveSysconfig starts it when a play-mode write
    // calls for it.
    rereadTimer_->setTick([this] { CallMcuTimerout(); });
    startupTimer_->setTick([this] { Inittimerout(); });

    panel_->setUpgradeProgram(settings_.upgradeProgram);
    panel_->setBrowser(&panelBrowser_);
    dsp_->setBrowser(&dspBrowser_);
    panel_->SerialInit(settings_.panelPort);
    dsp_->SerialInit(settings_.dspPort);
    connectLinks();
    qDebug() << "KEL-PRELK-2022";
}

// Defined here, where MusicBox is a complete type, because the header only declares it and the
// unique_ptr must be able to delete it. Members go in reverse order of declaration, so the media
// library is destroyed before the links.
appinit::~appinit() = default;

// Called once, from the constructor; a second call would make every slot run twice per signal. The
// short keys and the chosen path come from both links and share their slots, so the slots cannot
// tell which link sent them.
void appinit::connectLinks()
{
    DSPSerial* dsp = dsp_.get();
    connect(dsp, &DSPSerial::setsystemconfig, this, &appinit::Receivesystemconfig);
    connect(dsp, &DSPSerial::sendTftDataBuf, this, &appinit::ReceiveTftDataBuf);
    connect(dsp, &DSPSerial::DSPDataOk, this, &appinit::GetSeralDspDataOk);
    connect(dsp, &DSPSerial::DSPSundryData, this, &appinit::GetDspSundry);
    connect(dsp, &DSPSerial::setOuputData, this, &appinit::GetSeralOuputData);
    connect(dsp, &DSPSerial::DSPreadFeilInfo, this, &appinit::ReceDSPReadTimerdata);
    connect(dsp, &DSPSerial::LCDupgrade_Contr_Apply, this, &appinit::GetLCDupgrade_Contr_Apply);
    connect(dsp, &DSPSerial::LCDupgrade_Contr_START, this, &appinit::GetLCDupgrade_Contr_START);
    connect(dsp, &DSPSerial::LCDupgrade_Contr_END, this, &appinit::GetLCDupgrade_Contr_END);
    connect(dsp, &DSPSerial::LCDIAP_PROGAM_INFO, this, &appinit::GetLCDIAP_PROGAM_INFO);
    connect(dsp, &DSPSerial::KeyUpLeftShort, this, &appinit::ReceiveLeftUpkeyshort);
    connect(dsp, &DSPSerial::KeyUpRightShort, this, &appinit::ReceiveLeftRightshort);
    connect(dsp, &DSPSerial::sendPathPlay, this, &appinit::ReceiveTackpath);
    connect(dsp, &DSPSerial::sendOperationaldata, this, &appinit::GetOperationaldata);

    Serial* panel = panel_.get();
    connect(panel, &Serial::sendSysconfig, this, &appinit::ReceiveSysconfig);
    connect(panel, &Serial::KeyUpLeftShort, this, &appinit::ReceiveLeftUpkeyshort);
    connect(panel, &Serial::KeyUpRightShort, this, &appinit::ReceiveLeftRightshort);
    connect(panel, &Serial::KeyUpLeftLong, this, &appinit::ReceiveLeftUpkeyLong);
    connect(panel, &Serial::KeyUpRightLong, this, &appinit::ReceiveLeftRightLong);
    connect(panel, &Serial::sendTackpath, this, &appinit::ReceiveTackpath);
    connect(panel, &Serial::LCD_IAP_Contr_PC_ACK, this, &appinit::GetLCD_IAP_Contr_PC_ACK);
    connect(panel, &Serial::LCD_IAP_Contr_PC_STR_ACK, this, &appinit::GetLCD_IAP_Contr_PC_STR_ACK);
    connect(panel, &Serial::LCD_IAP_Contr_PC_OK_ACK, this, &appinit::GetLCD_IAP_Contr_PC_OK_ACK);
    connect(panel, &Serial::LCD_IAP_Contr_PC_DATA_ACK, this, &appinit::GetLCD_IAP_Contr_PC_DATA_ACK);
    connect(panel, &Serial::Outputdatasending, this, &appinit::OutputdataGeting);
    connect(panel, &Serial::SendBtData, this, &appinit::GetSerialBtCmdData);
    connect(panel, &Serial::sendFangControl, this, &appinit::GetFangControl);
}

// ---- start-up ----

void appinit::Inittimerout()
{
    ++startupTicks_;
    // The first two ticks only let the links settle.
    if (!firstPhaseDone_) {
        // Tick 1 brings the count to 1 and tick 2 brings it to 2, which ends the phase. Both
        // return here, so tick 3 is the first that can count towards the start.
        if (++firstPhaseTicks_ > 1)
            firstPhaseDone_ = true;
        return;
    }
    // positionTicks_ moves only once the position is in. A record that arrives before tick 3 is
    // counted on ticks 3 and 4 and starts the library on tick 4; one between ticks 10 and 11
    // starts it on tick 12. Stopping the timer keeps this from happening again.
    if (positionReceived_ && ++positionTicks_ == 2) {
        startupTimer_->stop();
        startMediaLibrary();
    }
}

void appinit::startMediaLibrary()
{
    mediaLibraryStarted_ = true;
    // Device and path go into one arg call, which fills both places in a single pass. With
    // separate calls, a "%4" inside the device name would be taken for a placeholder.
    qInfo().noquote() << QStringLiteral("Media library starts at start-up tick %1: resume minute %2, device \"%3\", "
                                        "file \"%4\"")
                             .arg(startupTicks_)
                             .arg(playerInit_.minute)
                             .arg(playerInit_.device, playerInit_.path);
    // From this assignment on, the slots that test box_ start passing keys, files and system state
    // on.
    box_ = makeMediaLibrary_(settings_);
    // Connected before the resume data are handed over, so that no signal raised by setResume is
    // lost.
    connectMediaLibrary();
    // The minute is capped before it is passed on: 300 becomes 255.
    box_->setResume(int(std::min<quint32>(playerInit_.minute, 255)), playerInit_.path, playerInit_.device);
}

void appinit::connectMediaLibrary()
{
    MusicBox* box = box_.get();
    connect(box, &MusicBox::UploadFeilInfo, this, &appinit::ReceiveFileInfo);
    connect(box, &MusicBox::Uploadheartbeat, this, &appinit::Receiveheartbeat);
    connect(box, &MusicBox::UpdatePlayerInfor, this, &appinit::ReceivePlayerInfor);
    connect(box, &MusicBox::DspsavesendTimerdata, this, &appinit::ReceDSPSaveTimerdata);
    connect(box, &MusicBox::DspsavesendFeildata, this, &appinit::ReceDSPReadFeildata);
    connect(box, &MusicBox::UpateSerialDeviceinfor, this, &appinit::GetSeralDeviceinfor);

    QHttpServer* server = box->server;
    connect(server, &QHttpServer::SetSysVol, this, &appinit::GetHttpSeverSetSysVol);
    connect(server, &QHttpServer::SetPlaysource, this, &appinit::GetHttpSeverSetPlaysource);
    connect(server, &QHttpServer::Setbackmode, this, &appinit::GetHttpSeverSetbackmode);
    connect(server, &QHttpServer::GetSysData, this, &appinit::SenfHttpSeverData);
    connect(server, &QHttpServer::SetMute, this, &appinit::GetHttpSeverSetMute);
}

// Play() both starts and pauses, so it is called only when the engine's state differs from the
// wanted one. Repeating the same request therefore changes nothing. box_ must exist.
void appinit::playWhen(bool play)
{
    if (box_->player->isPlaying() != play)
        box_->player->Play();
}

void appinit::applyPlayRule(const System& system)
{
    playWhen(system.bytes[System::kSource] == 5 && system.bytes[System::kSoundOn] == 1);
}

// Needs box_, which the callers have tested or which their signal implies.
void appinit::reportSystemToServer(const System& system)
{
    QHttpServer* server = box_->server;
    server->Soundsource = system.bytes[System::kSource];
    // SysMute is true while the sound is on.
    server->SysMute = system.bytes[System::kSoundOn] != 0;
    server->Systemvolume = volumeOf(system);
}

void appinit::ReceDSPReadTimerdata(const PlayFileinfo& info)
{
    playerInit_.minute = info.minute;
    // The lengths count bytes and the text is in 16-bit units, so a length of 8 gives 4 units and
    // an odd last byte is dropped. The limit keeps a too large length from the link within the
    // maximum record size.
    const std::size_t idUnits = std::min<std::size_t>(info.idLength, PlayFileinfo::kMaxIdBytes) / 2;
    const std::size_t pathUnits = std::min<std::size_t>(info.pathLength, PlayFileinfo::kMaxPathBytes) / 2;
    playerInit_.device = unicodebuftostr(escaped(info.id.data(), idUnits));
    playerInit_.path = unicodebuftostr(escaped(info.path.data(), pathUnits));
    qDebug() << playerInit_.device;
    qDebug() << playerInit_.path;
    // Set last, once playerInit_ is complete, since the start-up timer acts on it. A repeated
    // record replaces playerInit_ but does not restart the tick count, and after the library has
    // started it no longer changes the resume position.
    positionReceived_ = true;
}

void appinit::CallMcuTimerout()
{
    // Also forgets a pending system write, so the heartbeat replies update the system values again.
    dsp_->rereadDspState();
    // The timer repeats until stopped, so stopping it here makes the re-read happen once per
    // start.
    rereadTimer_->stop();
    panel_->forceStatusByte5();
}

// ---- from the DSP link ----

void appinit::Receivesystemconfig(const System& strdata)
{
    // The panel's copy is kept up to date even before the media library exists; only the steps
    // below need box_.
    panel_->mirror().system = strdata;
    if (!box_)
        return;
    reportSystemToServer(strdata);
    box_->displayLanguage = strdata.bytes[System::kLanguage];
    box_->playMode = playModeOf(strdata.bytes[System::kPlayMode]);
    // The DSP link reports after every heartbeat reply, so playback follows the DSP on every exchange.
    applyPlayRule(strdata);
}

void appinit::ReceiveTftDataBuf(const TftdataBuf& data)
{
    panel_->mirror().tft = data;
}

void appinit::GetSeralDspDataOk()
{
    panel_->setDspDataComplete();
}

void appinit::GetDspSundry(const McuSundry& sundry)
{
    panel_->mirror().sundry = sundry;
}

void appinit::GetSeralOuputData(const output& outputdata, quint8 ch_id)
{
    // The channel number is used as an array index, so one out of range is dropped.
    if (ch_id < kOutputChannels)
        panel_->mirror().outputs[ch_id] = outputdata;
}

void appinit::GetLCDupgrade_Contr_Apply()
{
    // The upgrade exchange passes straight through: requests and data packets go from the DSP link
    // to the panel, and the panel's acknowledgements go back through the four slots named after
    // them. No state is kept and no order is checked here.
    panel_->LCDUpgradeApply();
}

void appinit::GetLCDupgrade_Contr_START()
{
    panel_->LCDUpgradeStart();
}

void appinit::GetLCDupgrade_Contr_END()
{
    panel_->LCDUpgradeend();
}

void appinit::GetLCDIAP_PROGAM_INFO(const LcdUpgradeBuf& packet)
{
    panel_->IAPContr_data(packet);
}

void appinit::GetOperationaldata(quint8 code, quint8 argument)
{
    panel_->mirror().operationCode = code;
    panel_->mirror().operationArgument = argument;
}

// ---- from the front-panel link ----

void appinit::ReceiveSysconfig(const System& strdata, quint8 command)
{
    DspMirror& mirror = dsp_->mirror();
    // While a write is pending, heartbeat replies do not update the system values, so an older
    // state from the DSP cannot replace the values stored below.
    dsp_->setSystemWritePending(true);
    // Read before the mirror is overwritten; afterwards the comparison below would find no change.
    const quint8 before = mirror.system.bytes[System::kReReadByte];
    mirror.system = strdata;
    dsp_->queueSystemWrite(command);
    // A changed play mode may change the DSP's whole state: read it again once it has settled.
    if (command == command::kPlayMode && strdata.bytes[System::kReReadByte] != before)
        rereadTimer_->start(kReReadMs);
    if (!box_)
        return;
    reportSystemToServer(strdata);
    const quint8 mode = playModeOf(strdata.bytes[System::kPlayMode]);
    box_->playMode = mode;
    if (command == command::kPlayMode)
        box_->server->Playbackmode = mode;
    // Of the front panel's writes, only this one can start or pause playback here. After others,
    // playback follows with the next DSP report, through Receivesystemconfig.
    if (command == command::kSystemOne)
        applyPlayRule(panel_->mirror().system);
}

void appinit::OutputdataGeting(const output& outputdata, quint8 ch_id, quint8 unit)
{
    if (ch_id >= kOutputChannels)
        return;
    // The mirror takes the new values even when the queue then refuses the write.
    dsp_->mirror().outputs[ch_id] = outputdata;
    dsp_->queueOutputWrite(ch_id, unit); // refused while five identical writes wait
}

void appinit::GetSerialBtCmdData(quint8 command)
{
    dsp_->mirror().btCommand = command;
    // The parameter does not hide the namespace of the same name, because a name before "::" is
    // looked up only among namespaces and types. The system block is unchanged, so no pending
    // write is marked.
    dsp_->queueSystemWrite(command::kBtCommand);
}

void appinit::GetFangControl(const Controlstructure& control)
{
    dsp_->mirror().control = control;
    dsp_->queueSystemWrite(command::kFangControl);
}

void appinit::GetLCD_IAP_Contr_PC_ACK()
{
    dsp_->DSP_IAP_Contr_PC_ACK();
}

void appinit::GetLCD_IAP_Contr_PC_STR_ACK()
{
    dsp_->DSP_IAP_Contr_PC_STR_ACK();
}

void appinit::GetLCD_IAP_Contr_PC_DATA_ACK()
{
    dsp_->DSP_IAP_Contr_PC_DATA_ACK();
}

void appinit::GetLCD_IAP_Contr_PC_OK_ACK()
{
    dsp_->DSP_IAP_Contr_PC_OK_ACK();
}

// ---- for the media library ----
// Keys and chosen files change nothing while the media library does not exist.

void appinit::ReceiveLeftUpkeyshort()
{
    if (box_)
        box_->LastSong();
}

void appinit::ReceiveLeftRightshort()
{
    if (box_)
        box_->NextSong();
}

void appinit::ReceiveLeftUpkeyLong()
{
    if (box_)
        box_->FastForWard();
}

void appinit::ReceiveLeftRightLong()
{
    if (box_)
        box_->FastForBack();
}

void appinit::ReceiveTackpath(const QString& path)
{
    if (box_)
        box_->SetplayTackPath(path);
}

// ---- from the media library ----

void appinit::ReceiveFileInfo(const CurfileInfo& info)
{
    panel_->setCurFileInfo(info);
    // The panel takes the record as it is, while the DSP link needs it converted to its own form.
    dsp_->mirror().fileInfo = DspFileInfo::fromCurfileInfo(info);
    dsp_->queueFileInfo();
}

void appinit::Receiveheartbeat(const Heartbeat& heartbeat)
{
    panel_->setHeartbeat(heartbeat);
    dsp_->setHeartbeat(heartbeat);
}

void appinit::ReceivePlayerInfor(const MediaObjectInfo& track)
{
    panelBrowser_.setPlaying(track);
    dspBrowser_.setPlaying(track);
}

void appinit::ReceDSPSaveTimerdata(const PlayFileinfo& record)
{
    // Only the minute is replaced; the rest of playFile stays as ReceDSPReadFeildata last stored
    // it.
    dsp_->mirror().playFile.minute = record.minute;
    dsp_->queueResumeMinute();
}

void appinit::ReceDSPReadFeildata(const PlayFileinfo& record)
{
    dsp_->mirror().playFile = record;
    dsp_->queueResumePosition();
}

void appinit::GetSeralDeviceinfor(const QList<Deviceinformation>& devices)
{
    panelBrowser_.setDevices(devices);
    dspBrowser_.setDevices(devices);
}

// ---- from the command server ----

void appinit::GetHttpSeverSetSysVol(quint8 volume)
{
    System& system = dsp_->mirror().system;
    system.bytes[System::kVolume] = volume;
    // The server's volume fits in one byte, so the high byte must be cleared. If 300 (0x2C, 0x01)
    // were followed by 50 without this, the result would read as 306.
    system.bytes[System::kVolume + 1] = 0;
    dsp_->setSystemWritePending(true);
    dsp_->queueSystemWrite(command::kSystemOne);
}

void appinit::GetHttpSeverSetPlaysource(quint8 source)
{
    dsp_->mirror().system.bytes[System::kSource] = source;
    dsp_->setSystemWritePending(true);
    dsp_->queueSystemWrite(command::kSystemOne);
    // Playback reacts at once instead of waiting for the next DSP report, which then applies the
    // full rule.
    playWhen(source == 5);
}

void appinit::GetHttpSeverSetbackmode(quint8 value)
{
    // Limited once, so the media library and the DSP receive the same mode.
    const quint8 mode = playModeOf(value);
    dsp_->setSystemWritePending(true);
    box_->playMode = mode;
    dsp_->mirror().system.bytes[System::kPlayMode] = mode;
    dsp_->queueSystemWrite(command::kPlayMode);
}

void appinit::SenfHttpSeverData()
{
    // The panel's mirror is read because each DSP report is copied into it, while the DSP link's
    // mirror may hold values still waiting to be written.
    const System& system = panel_->mirror().system;
    reportSystemToServer(system);
    box_->server->Playbackmode = system.bytes[System::kPlayMode];
}

void appinit::GetHttpSeverSetMute()
{
    dsp_->setSystemWritePending(true);
    // A reference into the mirror, so the assignment below changes the block that is queued, and
    // the last line tests the new value. Zero becomes 1 and any other value becomes 0.
    quint8& sound = dsp_->mirror().system.bytes[System::kSoundOn];
    sound = sound == 0 ? 1 : 0;
    dsp_->queueSystemWrite(command::kSystemOne);
    playWhen(sound == 1);
}

} // namespace mirrun
