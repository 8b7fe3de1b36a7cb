#pragma once
// The daemon's link to the DSP board. The daemon is the master: one request is outstanding at a time. At
// start-up the link reads the saved play position, the system block in two parts, the board facts and every
// output channel's block; once it holds them all it is synchronised, polls every 20 ms instead of 50 ms and
// sends the queued writes, or a heartbeat with the player's state when the queue is empty.
//
// Serial frames are outside input: every copy from a frame into the mirror is bounded by its target, replies
// too short for the positions their handler reads are dropped, and a port error is cleared so the link goes
// on polling.

#include "DspBrowser.h"
#include "FrameParser.h"
#include "LinkRecords.h"
#include "PollTimer.h"
#include "PortRecovery.h"
#include "SerialLine.h"
#include "TransmitBuffer.h"

#include <QObject>
#include <QVector>

#include <array>
#include <memory>
#include <optional>

namespace mirrun {

// The link's own copy of the DSP state and of the player state it sends.
struct DspMirror {
    System system;
    std::array<output, kOutputChannels> outputs{};
    TftdataBuf tft;
    McuSundry sundry;
    Heartbeat heartbeat;
    PlayFileinfo playFile;
    DspFileInfo fileInfo;
    Controlstructure control;
    quint8 btCommand = 0;
    LcdUpgradeBuf lcdUpgrade;
};

class DSPSerial : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartupPollMs = 50;
    static constexpr int kSyncedPollMs = 20;
    static constexpr quint16 kAbandonTicks = 301; // empty ticks before an unanswered request is given up
    static constexpr int kDuplicateCap = 5;       // identical output or system writes allowed in the queue

    // A link on a real serial port, paced by a Qt timer.
    explicit DSPSerial(QObject* parent = nullptr);
    DSPSerial(std::unique_ptr<SerialLine> line, std::unique_ptr<PollTimer> timer, QObject* parent = nullptr);
    ~DSPSerial() override;

    // Opens the port, starts polling every 50 ms and prepares the first start-up request. An empty path leaves
    // the link silent. A port that does not open (not there yet, locked by another program) is logged once
    // and tried again once a second; the start-up reads begin once it opens. A port lost later (the DSP's end
    // hung up) is closed and opened again the same way; meanwhile no queued request is taken, and once it is
    // open again the DSP is read again as after a falling busy byte.
    void SerialInit(const QString& path);
    bool portLost() const { return port_.isLost(); }

    DspMirror& mirror() { return mirror_; }
    const DspMirror& mirror() const { return mirror_; }
    void setHeartbeat(const Heartbeat& heartbeat) { mirror_.heartbeat = heartbeat; }
    void Mainsetsystemconfig(const System& strdata) { mirror_.system = strdata; }
    void setBrowser(DspBrowser* browser) { browser_ = browser; }

    // The request queue, in order of arrival.
    const QVector<SendQueue>& queue() const { return queue_; }
    // True while fewer than five queued entries have this group, command and sub-item.
    bool FindthesameID(quint8 group, quint8 command, quint8 sub) const;
    // Appends an entry whose data the link can take from its mirror; any other entry is refused.
    bool queueRequest(const SendQueue& entry);
    // Queues the write of one 8-byte unit of a channel block, unless five identical writes already wait.
    bool queueOutputWrite(quint8 channel, quint8 unit);
    // Queues a system write: 0x90, 0x95, 0x96 or 0x97 (8 bytes), 0x93 (Bt command), 0x99 (Fang control).
    bool queueSystemWrite(quint8 command);
    bool queueResumeMinute();
    bool queueResumePosition();
    bool queueFileInfo();
    bool queueBrowserPage();

    bool isSynchronised() const { return synchronised_; }
    bool isOutstanding() const { return outstanding_; }
    quint16 emptyTicks() const { return emptyTicks_; }
    int pollInterval() const { return timer_->interval(); }

    // While set, heartbeat replies leave the system values alone. The application object sets it whenever it
    // changes the mirror's system block; sending the last queued system write clears it.
    bool systemWritePending() const { return systemWritePending_; }
    void setSystemWritePending(bool pending) { systemWritePending_ = pending; }

    // While the front panel's firmware relay runs the tick only reads. A DSP frame 4/0xE0 starts it; sending
    // the panel's last acknowledgement (DSP_IAP_Contr_PC_OK_ACK) ends it.
    bool relayMode() const { return relayMode_; }
    void setRelayMode(bool on) { relayMode_ = on; }

    // The panel's relay acknowledgements, passed to the DSP at once, outside the queue: a write of group 4
    // with command 0xE5, 0xE6, 0xE7 or 0xE8 and one data byte. Each leaves a request outstanding.
    void DSP_IAP_Contr_PC_ACK();
    void DSP_IAP_Contr_PC_STR_ACK();
    void DSP_IAP_Contr_PC_DATA_ACK();
    void DSP_IAP_Contr_PC_OK_ACK();

    // Reads the system block, the board facts and every channel again (not the saved play position) and
    // forgets a pending system write.
    void rereadDspState();

public slots:
    // One poll tick: send the next request when none is outstanding, otherwise read what has arrived.
    void runtimeout();
    // Feeds one chunk of received bytes through the parser; every valid frame is handled at once.
    void DspContrDataProcessing(const QByteArray& chunk);

signals:
    void setsystemconfig(mirrun::System strdata);
    void sendTftDataBuf(mirrun::TftdataBuf data);
    void setOuputData(mirrun::output outputdata, quint8 ch_id);
    void DSPreadFeilInfo(mirrun::PlayFileinfo info);
    void DSPDataOk();
    void DSPSundryData(mirrun::McuSundry sundry);
    void KeyUpLeftShort();
    void KeyUpRightShort();
    void sendPathPlay(QString path); // a file chosen in the folder browser (heartbeat code 8)
    void sendOperationaldata(quint8 code, quint8 argument);
    // The firmware relay, from the DSP's frames 4/0xE0 to 4/0xE3.
    void LCDupgrade_Contr_Apply();
    void LCDupgrade_Contr_START();
    void LCDIAP_PROGAM_INFO(mirrun::LcdUpgradeBuf packet);
    void LCDupgrade_Contr_END();

private:
    void InitializationPackage();
    void Comparedifferent();
    void sendControlCMD();
    void SendPackage();
    void Write_Cmd_Process(const Frame& reply);
    void uartread();

    std::optional<QByteArray> requestData(const SendQueue& entry) const;
    QByteArray resumePositionData() const;
    QByteArray fileInfoData() const;
    void afterSending(const SendQueue& entry);
    bool systemWriteQueued() const;

    void handleChannel(const Frame& reply);
    void handleSystemPart(const Frame& reply, bool partOne);
    void handleHeartbeat(const Frame& reply);
    void handleOperation(quint8 code, quint8 argument);
    void handleSavedPosition(const Frame& reply);
    void handleRelay(const Frame& reply);
    void sendRelayAck(quint8 command);
    void clearStartupMarks();
    void portReopened();

    std::unique_ptr<SerialLine> line_;
    std::unique_ptr<PollTimer> timer_;
    PortRecovery port_;
    TransmitBuffer tx_;
    FrameParser parser_;
    DspMirror mirror_;
    QVector<SendQueue> queue_;
    DspBrowser* browser_ = nullptr;

    // Start-up marks.
    bool positionMark_ = false;
    bool systemOneMark_ = false;
    bool systemTwoMark_ = false;
    bool factsMark_ = false;
    std::array<bool, kOutputChannels> channelMarks_{};

    bool synchronised_ = false;
    bool outstanding_ = false;
    bool relayMode_ = false;
    bool systemWritePending_ = false;
    quint16 emptyTicks_ = 0;
    quint8 operationCode_ = 0;
    quint8 operationArgument_ = 0;
};

} // namespace mirrun
