#pragma once
// The daemon's application object: it opens the front-panel link and the DSP link, connects them, and runs
// the start-up timer that starts the media library once the DSP has returned the saved play position (two
// start-up ticks after it, and not before the fourth tick). Most of its slots are relays: they copy a record
// from one link's mirror into the other's or queue a request on the DSP link. A front-panel play-mode write
// that changes System byte 0x26 starts a single 10 s timer, after which the DSP state is read again.
//
// Once the media library exists the application object also carries the system state of both links to
// the media library, its command server and the playback engine (playback follows the DSP's input source
// and sound switch: it plays while the source is the player board, 5, and the sound is on), hands keys
// and chosen files to the media library, and carries the library's track, heartbeat, resume and
// device-list records back to both links and their folder browsers.

#include "DSPSerial.h"
#include "Deviceinformation.h"
#include "FolderBrowser.h"
#include "LinkRecords.h"
#include "MediaObjectInfo.h"
#include "PollTimer.h"
#include "Serial.h"
#include "Settings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace mirrun {

class MusicBox;

// Decodes a run of six-character escapes, each "u/" and four hexadecimal digits, into the UTF-16 units they
// name. Decoding stops at the first piece that is not such an escape.
QString unicodebuftostr(const QString& escapes);

class appinit : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartupTickMs = 1000;
    static constexpr int kReReadMs = 10000;

    // What the application object is built from; tests hand in links on stand-in lines and virtual timers.
    struct Parts {
        std::unique_ptr<Serial> panel;
        std::unique_ptr<DSPSerial> dsp;
        std::unique_ptr<PollTimer> startupTimer;
        std::unique_ptr<PollTimer> rereadTimer;
        // Makes the media library when the resume data are in; empty: the real one (PlayerEngine, Qt timers).
        std::function<std::unique_ptr<MusicBox>(const Settings&)> makeMediaLibrary;
    };

    // Both links on real serial ports, Qt timers.
    explicit appinit(const Settings& settings, QObject* parent = nullptr);
    appinit(const Settings& settings, Parts parts, QObject* parent = nullptr);
    ~appinit() override;

    Serial& panel() { return *panel_; }
    DSPSerial& dsp() { return *dsp_; }
    // The resume data from the DSP, kept until the media library exists.
    const PlayerInit& playerInit() const { return playerInit_; }
    bool mediaLibraryStarted() const { return mediaLibraryStarted_; }
    // Empty until the media library has started.
    MusicBox* mediaLibrary() { return box_.get(); }
    FolderBrowser& panelBrowser() { return panelBrowser_; }
    FolderBrowser& dspBrowser() { return dspBrowser_; }

private slots:
    void Inittimerout();
    void CallMcuTimerout();

    // From the DSP link.
    void Receivesystemconfig(const mirrun::System& strdata);
    void ReceiveTftDataBuf(const mirrun::TftdataBuf& data);
    void GetSeralDspDataOk();
    void GetDspSundry(const mirrun::McuSundry& sundry);
    void GetSeralOuputData(const mirrun::output& outputdata, quint8 ch_id);
    void ReceDSPReadTimerdata(const mirrun::PlayFileinfo& info);
    void GetLCDupgrade_Contr_Apply();
    void GetLCDupgrade_Contr_START();
    void GetLCDupgrade_Contr_END();
    void GetLCDIAP_PROGAM_INFO(const mirrun::LcdUpgradeBuf& packet);
    void GetOperationaldata(quint8 code, quint8 argument);

    // From the front-panel link.
    void ReceiveSysconfig(const mirrun::System& strdata, quint8 command);
    void OutputdataGeting(const mirrun::output& outputdata, quint8 ch_id, quint8 unit);
    void GetSerialBtCmdData(quint8 command);
    void GetFangControl(const mirrun::Controlstructure& control);
    void GetLCD_IAP_Contr_PC_ACK();
    void GetLCD_IAP_Contr_PC_STR_ACK();
    void GetLCD_IAP_Contr_PC_DATA_ACK();
    void GetLCD_IAP_Contr_PC_OK_ACK();

    // From both links: keys and files chosen in a folder browser, for the media library.
    void ReceiveLeftUpkeyshort();
    void ReceiveLeftRightshort();
    void ReceiveLeftUpkeyLong();
    void ReceiveLeftRightLong();
    void ReceiveTackpath(const QString& path);

    // From the media library.
    void ReceiveFileInfo(const mirrun::CurfileInfo& info);
    void Receiveheartbeat(const mirrun::Heartbeat& heartbeat);
    void ReceivePlayerInfor(const mirrun::MediaObjectInfo& track);
    void ReceDSPSaveTimerdata(const mirrun::PlayFileinfo& record);
    void ReceDSPReadFeildata(const mirrun::PlayFileinfo& record);
    void GetSeralDeviceinfor(const QList<mirrun::Deviceinformation>& devices);

    // From the media library's command server.
    void GetHttpSeverSetSysVol(quint8 volume);
    void GetHttpSeverSetPlaysource(quint8 source);
    void GetHttpSeverSetbackmode(quint8 mode);
    void SenfHttpSeverData();
    void GetHttpSeverSetMute();

private:
    void connectLinks();
    void startMediaLibrary();
    void connectMediaLibrary();
    // Playback follows the system block: it plays while the source is the player board and the sound is on.
    void applyPlayRule(const System& system);
    // Plays when `play` and the engine is paused, pauses when not `play` and it plays.
    void playWhen(bool play);
    // The command server's view of the system block.
    void reportSystemToServer(const System& system);

    Settings settings_;
    // Declared before the links, which hold them, so they outlive the links.
    FolderBrowser panelBrowser_;
    FolderBrowser dspBrowser_;
    std::function<std::unique_ptr<MusicBox>(const Settings&)> makeMediaLibrary_;
    std::unique_ptr<PollTimer> startupTimer_;
    std::unique_ptr<PollTimer> rereadTimer_;
    std::unique_ptr<Serial> panel_;
    std::unique_ptr<DSPSerial> dsp_;

    quint32 startupTicks_ = 0; // for the log line only
    bool firstPhaseDone_ = false;
    quint16 firstPhaseTicks_ = 0;
    bool positionReceived_ = false;
    quint16 positionTicks_ = 0;
    PlayerInit playerInit_;
    bool mediaLibraryStarted_ = false;
    std::unique_ptr<MusicBox> box_; // created once, never replaced
};

} // namespace mirrun
