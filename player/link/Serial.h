#pragma once
// The daemon's link to the front panel (the LCD/MCU board). The panel is the master: it reads the DSP's and
// the player's state, which the link answers from its own mirror, and writes system values, output-channel
// units, keys and folder-browser commands, which the link acknowledges and hands on through signals. Nothing
// is answered until the DSP link's first full synchronisation opens the gate. Of its own accord the link
// sends only folder-browser pages and the frames of the firmware relay.
//
// Serial frames are outside input: a frame split across polls is kept and completed, every copy from a frame
// into the mirror is bounded by its target, and a write too short for the positions its handler reads is
// ignored like an unknown write (no effect, no acknowledgement).

#include "FrameParser.h"
#include "LinkRecords.h"
#include "PanelBrowser.h"
#include "PollTimer.h"
#include "PortRecovery.h"
#include "SerialLine.h"
#include "TransmitBuffer.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

namespace mirrun {

// The link's own copy of the DSP state and of the player state that the panel reads.
struct PanelMirror {
    System system;
    TftdataBuf tft;
    std::array<output, kOutputChannels> outputs{};
    CurfileInfo fileInfo;
    Heartbeat heartbeat;
    McuSundry sundry;
    Controlstructure control;
    // The last operation code and argument from the DSP heartbeat reply (status bytes 57 and 56).
    quint8 operationCode = 0;
    quint8 operationArgument = 0;
    // The last key message of group 8, command 0x87 (kept, not used further).
    quint8 keyKind = 0;
    quint8 keyDirection = 0;
    quint32 keyValue = 0;
};

class Serial : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 10;
    static constexpr std::size_t kStatusSize = 58;

    // A link on a real serial port, paced by a Qt timer.
    explicit Serial(QObject* parent = nullptr);
    Serial(std::unique_ptr<SerialLine> line, std::unique_ptr<PollTimer> timer, QObject* parent = nullptr);
    ~Serial() override;

    // Opens the port and polls every 10 ms. A missing path leaves the link silent. A port that does not open
    // (not there yet, locked by another program) is tried again once a second until it does, as is a port
    // lost later (the panel's end hung up), which is closed first.
    void SerialInit(const QString& path);
    bool portLost() const { return port_.isLost(); }
    // The program that the panel's upgrade command (8/0xAA) runs. It is started directly, by its path, with
    // no arguments and no shell, and waited for; the event loop is blocked meanwhile.
    void setUpgradeProgram(const QString& program) { upgradeProgram_ = program; }

    PanelMirror& mirror() { return mirror_; }
    const PanelMirror& mirror() const { return mirror_; }
    void setHeartbeat(const Heartbeat& heartbeat) { mirror_.heartbeat = heartbeat; }
    void setCurFileInfo(const CurfileInfo& info) { mirror_.fileInfo = info; }
    // Without a browser the page is empty (no rows) and browser commands change nothing.
    void setBrowser(PanelBrowser* browser) { browser_ = browser; }

    // The gate: set once by the DSP link's first full synchronisation, never cleared.
    bool dspDataComplete() const { return dspDataComplete_; }
    void setDspDataComplete() { dspDataComplete_ = true; }
    // Makes the next status reply carry 1 in byte 5 (after the full re-read of the DSP).
    void forceStatusByte5() { forceStatusByte5_ = true; }
    bool statusByte5Forced() const { return forceStatusByte5_; }
    int pollInterval() const;

    // The folder browser's current page, sent unprompted (group 8, command 0x86).
    void UpadteTrackInformation();

    // The firmware relay towards the panel: commands 0xE0, 0xE1 and 0xE3 with one data byte, 0xE2 with the
    // 48 packet bytes, each as a reply frame of group 4. Afterwards the transmit buffer's command byte is
    // 0xFF, so the next acknowledgement carries 0xFF.
    void LCDUpgradeApply();
    void LCDUpgradeStart();
    void LCDUpgradeend();
    void IAPContr_data(const LcdUpgradeBuf& packet);

public slots:
    // One poll: read what has arrived and handle every complete frame.
    void readtimeout();
    // Feeds one chunk through the parser; a frame left incomplete is completed by the next chunk.
    void KelContrDataProcessing(const QByteArray& chunk);

signals:
    void KeyUpLeftShort();
    void KeyUpRightShort();
    void KeyUpLeftLong();
    void KeyUpRightLong();
    void sendSysconfig(mirrun::System strdata, quint8 command);
    void Outputdatasending(mirrun::output outputdata, quint8 ch_id, quint8 unit);
    void SendBtData(quint8 command);
    void sendFangControl(mirrun::Controlstructure control);
    void sendTackpath(QString path); // a file chosen in the folder browser
    // The panel's relay acknowledgements (writes 4/0xE5 to 4/0xE8).
    void LCD_IAP_Contr_PC_ACK();
    void LCD_IAP_Contr_PC_STR_ACK();
    void LCD_IAP_Contr_PC_DATA_ACK();
    void LCD_IAP_Contr_PC_OK_ACK();

private:
    void uartread();
    void SendPackage();
    void Read_Cmd_Process(const Frame& request);
    void Write_Cmd_Process(const Frame& request);
    void writeSystem(const Frame& request);
    void writeKey(quint8 code);
    void writeBrowser(const Frame& request);
    void sendReply(quint8 group, quint8 command, const QByteArray& data);
    void sendRelay(quint8 command, const QByteArray& data);
    void acknowledge();
    void runUpgradeProgram();

    QByteArray statusData();
    QByteArray fileInfoData() const;
    QByteArray factsData() const;
    QByteArray systemData() const;
    QByteArray pageData() const;

    std::unique_ptr<SerialLine> line_;
    std::unique_ptr<PollTimer> timer_;
    PortRecovery port_;
    TransmitBuffer tx_;
    FrameParser parser_;
    PanelMirror mirror_;
    PanelBrowser* browser_ = nullptr;
    QString upgradeProgram_ = QStringLiteral("/opt/UpgradeAPP");
    bool busy_ = false;
    bool dspDataComplete_ = false;
    bool forceStatusByte5_ = false;
};

} // namespace mirrun
