// The application object on stand-in lines, with its start-up and re-read timers in virtual time: when the
// media library may start, the single 10 s re-read after a play-mode change, and the relays between the two
// links' mirrors and the DSP link's queue; once the media library exists (on fake USB tools, a scripted
// engine and virtual timers), the play rule, the system state for the command server, keys and chosen files,
// and the library's records on their way to both links.

#include "EventPump.h"
#include "LinkTestDoubles.h"
#include "MediaTestKit.h"
#include "QHttpServer.h"
#include "SimulatedDsp.h"
#include "SimulatedPanel.h"
#include "appinit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mirrun;
using testsupport::Bytes;
using testsupport::PanelFrame;
using testsupport::PanelFrameReader;
using testsupport::SimulatedDsp;
using testsupport::toBytes;
using testsupport::toQByteArray;

namespace {

// The application object with both links on stand-in lines.
struct Rig {
    Rig()
    {
        testsupport::ensureCoreApplication();
        registerLinkRecords();
        auto pl = std::make_unique<FakeSerialLine>();
        auto dl = std::make_unique<FakeSerialLine>();
        auto st = std::make_unique<VirtualTimer>(clock);
        auto rt = std::make_unique<VirtualTimer>(clock);
        panelLine = pl.get();
        dspLine = dl.get();
        startup = st.get();
        reread = rt.get();
        Settings settings;
        settings.panelPort = QStringLiteral("panel");
        settings.dspPort = QStringLiteral("dsp");
        settings.mediaRoot = usb.mediaRoot();
        settings.watchDir = usb.watchDir();
        settings.programDir = usb.programDir();
        settings.tcpPort = 0;
        auto makeMediaLibrary = [this](const Settings& s) {
            auto e = std::make_unique<test::FakeEngine>();
            engine = e.get();
            return std::make_unique<MusicBox>(s, std::move(e),
                                              MusicBoxSeams{mediaTimers.factory(), QHostAddress::LocalHost});
        };
        app = std::make_unique<appinit>(
            settings,
            appinit::Parts{std::make_unique<Serial>(std::move(pl), std::make_unique<ManualPollTimer>()),
                           std::make_unique<DSPSerial>(std::move(dl), std::make_unique<ManualPollTimer>()),
                           std::move(st), std::move(rt), makeMediaLibrary});
    }

    // The position, the synchronisation and four start-up ticks: the media library exists.
    void startMediaLibrary()
    {
        position();
        synchronise();
        clock.advance(4000);
        ASSERT_NE(app->mediaLibrary(), nullptr);
        box = app->mediaLibrary();
    }
    // Runs the media library's scan and waits until the enumeration thread has reported `files` files.
    void scan(int files)
    {
        mediaTimers.advance(1000);
        ASSERT_TRUE(testsupport::pumpUntil([&] { return box->playlist().size() == files && box->enumerationIdle(); }));
    }
    void heartbeat(quint8 source, quint8 soundOn, quint8 code = 0, quint8 argument = 0)
    {
        dspReply(4, 0x25, SimulatedDsp::heartbeatReply(source, 20, soundOn, 0, code, argument, 0, 0));
    }
    int queued(quint8 group, quint8 command) const
    {
        int n = 0;
        for (const SendQueue& e : app->dsp().queue())
            n += e.group == group && e.command == command ? 1 : 0;
        return n;
    }

    void dspReply(quint8 group, quint8 command, const Bytes& data, quint8 sub = 0)
    {
        app->dsp().DspContrDataProcessing(toQByteArray(SimulatedDsp::frame(0x66, 1, group, command, sub, data)));
    }
    void position() { dspReply(5, 0xA2, {7, 4, 0x00, 0x41, 0x6F, 0x60, 4, 0, 0x00, 0x2F, 0x00, 0x62}); }
    // The rest of the start-up reads, for a board with one channel.
    void synchronise()
    {
        dspReply(4, 0x90, Bytes(24, 0));
        dspReply(4, 0x92, Bytes(32, 0));
        dspReply(4, 0x94, {1, 0, 0, 0, 0, 0, 0, 0});
        dspReply(3, 0, Bytes(296, 0x33), 0xAB);
    }

    std::vector<PanelFrame> panelRequest(quint8 type, quint8 group, quint8 command, quint8 sub, const Bytes& data)
    {
        panelLine->incoming.append(toQByteArray(testsupport::panelFrame(type, group, command, sub, data)));
        const int before = panelLine->written.size();
        app->panel().readtimeout();
        Bytes out;
        for (int i = before; i < panelLine->written.size(); ++i)
            out.insert(out.end(), panelLine->written[i].begin(), panelLine->written[i].end());
        return PanelFrameReader::all(out);
    }
    std::vector<PanelFrame> panelWrite(quint8 group, quint8 command, quint8 sub, const Bytes& data)
    {
        return panelRequest(0xB3, group, command, sub, data);
    }
    // A play-mode write: System bytes 0x20.. with byte 0x26 as given.
    void playModeWrite(quint8 mode, quint8 byte26) { panelWrite(4, 0x96, 0, {mode, 0, 0, 0, 0, 0, byte26, 0}); }

    testsupport::FakeUsb usb;
    VirtualClock mediaTimers;
    test::FakeEngine* engine = nullptr;
    MusicBox* box = nullptr;
    VirtualClock clock;
    FakeSerialLine* panelLine = nullptr;
    FakeSerialLine* dspLine = nullptr;
    VirtualTimer* startup = nullptr;
    VirtualTimer* reread = nullptr;
    std::unique_ptr<appinit> app;
};

TEST(Appinit, MediaLibraryStartsTwoTicksAfterThePositionAndNotBeforeTheFourth)
{
    struct Case {
        long long arrives, starts;
    };
    for (const Case c : {Case{300, 4000}, Case{1500, 4000}, Case{2500, 4000}, Case{3500, 5000}, Case{10500, 12000}}) {
        Rig rig;
        EXPECT_TRUE(rig.startup->isActive());
        EXPECT_EQ(rig.startup->interval(), 1000);
        EXPECT_FALSE(rig.reread->isActive());
        rig.clock.advance(c.arrives);
        rig.position();
        rig.clock.advance(c.starts - 1 - c.arrives);
        EXPECT_FALSE(rig.app->mediaLibraryStarted()) << c.arrives;
        rig.clock.advance(1);
        EXPECT_TRUE(rig.app->mediaLibraryStarted()) << c.arrives;
        EXPECT_FALSE(rig.startup->isActive()) << c.arrives;
    }

    Rig rig;
    rig.clock.advance(1000);
    rig.position();
    const PlayerInit& init = rig.app->playerInit();
    EXPECT_EQ(init.minute, 7u);
    EXPECT_EQ(init.device, QString::fromUtf16(u"A\u6F60"));
    EXPECT_EQ(init.path, QStringLiteral("/b"));

    // Without the saved play position the media library never starts.
    Rig silent;
    silent.clock.advance(120000);
    EXPECT_FALSE(silent.app->mediaLibraryStarted());
    EXPECT_TRUE(silent.startup->isActive());
}

TEST(Appinit, EscapedUnitsDecode)
{
    EXPECT_EQ(unicodebuftostr(QString()), QString());
    EXPECT_EQ(unicodebuftostr(QStringLiteral("u/0041u/6f60u/002F")), QString::fromUtf16(u"A\u6F60/"));
    EXPECT_EQ(unicodebuftostr(QStringLiteral("u/0041u/00g1u/0042")), QStringLiteral("A")); // stops at a bad escape
    EXPECT_EQ(unicodebuftostr(QStringLiteral("u/0041u/00")), QStringLiteral("A"));
    EXPECT_EQ(unicodebuftostr(QStringLiteral("u/+041")), QString());
}

TEST(Appinit, GateOpensWithTheFirstFullSynchronisation)
{
    Rig rig;
    EXPECT_TRUE(rig.panelRequest(0xB4, 4, 0x03, 0, {0}).empty());
    rig.position();
    rig.synchronise();
    EXPECT_TRUE(rig.app->panel().dspDataComplete());
    EXPECT_EQ(rig.panelRequest(0xB4, 4, 0x03, 0, {0}).size(), 1u);

    // The gate stays open while the DSP is read again.
    rig.app->dsp().rereadDspState();
    EXPECT_EQ(rig.panelRequest(0xB4, 4, 0x03, 0, {0}).size(), 1u);
}

TEST(Appinit, PlayModeChangeStartsOneReReadTenSecondsAfterTheLastChange)
{
    Rig rig;
    rig.position();
    rig.synchronise();
    DSPSerial& dsp = rig.app->dsp();
    ASSERT_TRUE(dsp.isSynchronised());

    rig.playModeWrite(2, 0); // byte 0x26 unchanged
    EXPECT_FALSE(rig.reread->isActive());
    EXPECT_TRUE(dsp.systemWritePending());
    ASSERT_EQ(dsp.queue().size(), 1);
    EXPECT_EQ(dsp.queue().first(), (SendQueue{0xB3, 1, 0, 4, 0x96, 0, 8}));
    EXPECT_EQ(dsp.mirror().system.bytes[0x20], 2);

    // A 0x90 write that changes byte 0x26 starts nothing.
    Bytes whole(56, 0);
    whole[0x26] = 9;
    rig.panelWrite(4, 0x90, 0, whole);
    EXPECT_FALSE(rig.reread->isActive());
    rig.panelWrite(4, 0x90, 0, Bytes(56, 0));

    rig.clock.advance(1000);
    rig.playModeWrite(2, 1);
    EXPECT_TRUE(rig.reread->isActive());
    EXPECT_EQ(rig.reread->interval(), 10000);
    rig.clock.advance(4000);
    rig.playModeWrite(3, 2);
    EXPECT_EQ(rig.reread->starts(), 2);

    rig.clock.advance(9999);
    EXPECT_TRUE(dsp.isSynchronised());
    EXPECT_FALSE(rig.app->panel().statusByte5Forced());
    rig.clock.advance(1);
    EXPECT_FALSE(dsp.isSynchronised());
    EXPECT_FALSE(dsp.systemWritePending());
    EXPECT_TRUE(rig.app->panel().statusByte5Forced());
    EXPECT_FALSE(rig.reread->isActive());
    rig.clock.advance(30000);
    EXPECT_EQ(rig.reread->starts(), 2);

    // The next request reads the DSP's system block again, not the saved position.
    dsp.runtimeout();
    const auto* b = reinterpret_cast<const quint8*>(rig.dspLine->written.last().constData());
    EXPECT_EQ(b[4], 0xB4);
    EXPECT_EQ(b[7], 4);
    EXPECT_EQ(b[8], 0x90);
}

TEST(Appinit, PanelSystemWriteHoldsOffHeartbeatValuesUntilItHasGoneToTheDsp)
{
    for (quint8 command : {0x90, 0x95, 0x96, 0x97}) {
        Rig rig;
        rig.position();
        rig.synchronise();
        DSPSerial& dsp = rig.app->dsp();
        rig.panelWrite(4, command, 0, {1});
        EXPECT_TRUE(dsp.systemWritePending()) << int(command);
        rig.dspReply(4, 0x25, SimulatedDsp::heartbeatReply(3, 40, 0, 0, 0, 0, 0, 0));
        EXPECT_NE(dsp.mirror().system.bytes[2], 40) << int(command);

        dsp.runtimeout(); // sends the queued write
        const auto* b = reinterpret_cast<const quint8*>(rig.dspLine->written.last().constData());
        EXPECT_EQ(b[8], command);
        EXPECT_FALSE(dsp.systemWritePending()) << int(command);
        rig.dspReply(4, 0x25, SimulatedDsp::heartbeatReply(3, 40, 0, 0, 0, 0, 0, 0));
        EXPECT_EQ(dsp.mirror().system.bytes[2], 40) << int(command);
        EXPECT_EQ(rig.app->panel().mirror().system.bytes[2], 40) << int(command);
    }
}

TEST(Appinit, RelaysBetweenTheLinks)
{
    Rig rig;
    rig.position();
    rig.synchronise();
    DSPSerial& dsp = rig.app->dsp();
    PanelMirror& panel = rig.app->panel().mirror();

    // From the DSP into the panel's mirror.
    EXPECT_EQ(panel.sundry.bytes[0], 1);
    EXPECT_EQ(panel.outputs[0].bytes[100], 0x33);
    rig.dspReply(4, 0x90, {5, 0, 17, 0, 0, 1});
    EXPECT_EQ(panel.system.bytes[2], 17);
    rig.dspReply(4, 0x25, SimulatedDsp::heartbeatReply(5, 21, 1, 0, 0x30, 0x04, 0x55, 0x10));
    EXPECT_EQ(panel.system.bytes[2], 21);
    EXPECT_EQ(panel.system.bytes[0x31], 0x55);
    EXPECT_EQ(panel.tft.bytes[0], quint8(0x10 + 8));
    EXPECT_EQ(panel.operationCode, 0x30);
    EXPECT_EQ(panel.operationArgument, 0x04);

    // From the panel into the DSP's mirror and queue.
    rig.panelWrite(3, 0, 4, Bytes(8, 0x9C));
    EXPECT_EQ(dsp.mirror().outputs[0].bytes[32], 0x9C);
    EXPECT_EQ(dsp.mirror().outputs[0].bytes[100], 0x33);
    rig.panelWrite(4, 0x93, 0, {0x61});
    EXPECT_EQ(dsp.mirror().btCommand, 0x61);
    rig.panelWrite(4, 0x99, 0, {2, 3, 4});
    EXPECT_EQ(dsp.mirror().control.bytes[1], 3);
    for (int i = 0; i < 6; ++i)
        rig.panelWrite(3, 1, 2, Bytes(8, quint8(i)));
    EXPECT_EQ(dsp.mirror().outputs[1].bytes[16], 5);

    std::vector<std::string> keys;
    for (const SendQueue& e : dsp.queue())
        keys.push_back(std::to_string(e.group) + "/" + std::to_string(e.command) + "/" + std::to_string(e.sub));
    EXPECT_EQ(keys,
              (std::vector<std::string>{"3/0/4", "4/147/0", "4/153/0", "3/1/2", "3/1/2", "3/1/2", "3/1/2", "3/1/2"}));

    // Keys and chosen files before the media library exists change nothing and queue nothing.
    rig.panelWrite(4, 0x05, 0x16, {});
    rig.panelWrite(8, 0x87, 0, {2, 1, 0, 0, 0, 0});
    rig.dspReply(4, 0x25, SimulatedDsp::heartbeatReply(5, 21, 1, 0, 1, 1, 0, 0));
    EXPECT_EQ(dsp.queue().size(), 8);
    EXPECT_FALSE(rig.app->mediaLibraryStarted());
}

// ---- once the media library exists ----

TEST(MediaWiring, PlaybackFollowsTheDspSourceAndSoundSwitch)
{
    Rig rig;
    rig.startMediaLibrary();
    test::FakeEngine& engine = *rig.engine;
    struct Step {
        quint8 source, soundOn;
        bool playingBefore;
        bool toggles;
    };
    // Plays only while the source is the player board (5) and the sound is on (1).
    const Step steps[] = {{5, 1, false, true},  {5, 1, true, false}, {1, 1, true, true}, {1, 1, false, false},
                          {5, 0, false, false}, {5, 0, true, true},  {5, 2, true, true}, {5, 1, false, true}};
    for (const Step& step : steps) {
        engine.playing = step.playingBefore;
        engine.calls.clear();
        rig.heartbeat(step.source, step.soundOn);
        EXPECT_EQ(engine.callsOf(QStringLiteral("Play")).size(), step.toggles ? 1 : 0)
            << int(step.source) << "/" << int(step.soundOn) << " playing " << step.playingBefore;
    }

    // The command server and the media library see the DSP's system values.
    rig.dspReply(4, 0x92, [] {
        Bytes part(32, 0);
        part[0x20 - 0x18] = 9; // play mode
        part[0x24 - 0x18] = 1; // English
        return part;
    }());
    rig.heartbeat(3, 0);
    EXPECT_EQ(rig.box->playMode, 4);
    EXPECT_EQ(rig.box->displayLanguage, 1);
    EXPECT_EQ(rig.box->server->Soundsource, 3);
    EXPECT_FALSE(rig.box->server->SysMute);
    EXPECT_EQ(rig.box->server->Systemvolume, 20);
}

TEST(MediaWiring, FrontPanelSystemWrites)
{
    Rig rig;
    rig.startMediaLibrary();
    test::FakeEngine& engine = *rig.engine;

    // Source 5 with the sound on while paused starts playback; source 1 while playing pauses it.
    engine.playing = false;
    rig.panelWrite(4, 0x90, 0, {5, 0, 30, 0, 0, 1, 0, 0});
    EXPECT_TRUE(engine.playing);
    EXPECT_EQ(rig.box->server->Systemvolume, 30);
    EXPECT_TRUE(rig.box->server->SysMute); // byte 5 is the sound switch: 1 reads as "mute" to the client
    rig.panelWrite(4, 0x90, 0, {1, 0, 30, 0, 0, 1, 0, 0});
    EXPECT_FALSE(engine.playing);
    EXPECT_EQ(rig.box->server->Soundsource, 1);

    // Play mode 7 becomes 4 for the library and the client; the DSP gets the panel's 7.
    rig.playModeWrite(7, 0);
    EXPECT_EQ(rig.box->playMode, 4);
    EXPECT_EQ(rig.box->server->Playbackmode, 4);
    EXPECT_EQ(rig.app->dsp().mirror().system.bytes[0x20], 7);
    EXPECT_EQ(rig.app->dsp().queue().last(), (SendQueue{0xB3, 1, 0, 4, 0x96, 0, 8}));
    // Other parts change no play state.
    engine.calls.clear();
    rig.panelWrite(4, 0x97, 0, {1});
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST(MediaWiring, FrontPanelWriteBeforeTheMediaLibraryChangesNoPlayState)
{
    Rig rig;
    rig.position();
    rig.synchronise();
    rig.panelWrite(4, 0x90, 0, {5, 0, 30, 0, 0, 1, 0, 0});
    EXPECT_EQ(rig.app->dsp().mirror().system.bytes[2], 30);
    EXPECT_EQ(rig.app->dsp().queue().last(), (SendQueue{0xB3, 1, 0, 4, 0x90, 0, 8}));
    EXPECT_EQ(rig.engine, nullptr);
    EXPECT_EQ(rig.app->mediaLibrary(), nullptr);
}

TEST(MediaWiring, RemoteClientCommands)
{
    Rig rig;
    rig.startMediaLibrary();
    test::FakeEngine& engine = *rig.engine;
    QHttpServer& server = *rig.box->server;
    DSPSerial& dsp = rig.app->dsp();
    auto sendAll = [&] {
        while (!dsp.queue().isEmpty())
            dsp.runtimeout(), dsp.DspContrDataProcessing(toQByteArray(SimulatedDsp::frame(0x64, 1, 4, 0, 0, {0})));
    };
    sendAll();

    // Source 5 while paused starts playback and goes to the DSP.
    engine.playing = false;
    emit server.SetPlaysource(5);
    EXPECT_TRUE(engine.playing);
    EXPECT_EQ(dsp.mirror().system.bytes[0], 5);
    EXPECT_TRUE(dsp.systemWritePending());
    EXPECT_EQ(rig.queued(4, 0x90), 1);
    emit server.SetPlaysource(2);
    EXPECT_FALSE(engine.playing);

    // Mute toggles the sound switch: from 1 to 0 while playing pauses.
    dsp.mirror().system.bytes[5] = 1;
    engine.playing = true;
    emit server.SetMute();
    EXPECT_EQ(dsp.mirror().system.bytes[5], 0);
    EXPECT_FALSE(engine.playing);
    emit server.SetMute();
    EXPECT_EQ(dsp.mirror().system.bytes[5], 1);
    EXPECT_TRUE(engine.playing);

    emit server.SetSysVol(0xC8);
    EXPECT_EQ(dsp.mirror().system.bytes[2], 0xC8);
    EXPECT_EQ(dsp.mirror().system.bytes[3], 0);
    EXPECT_EQ(rig.queued(4, 0x90), 5);

    emit server.Setbackmode(200);
    EXPECT_EQ(rig.box->playMode, 4);
    EXPECT_EQ(dsp.mirror().system.bytes[0x20], 4);
    EXPECT_EQ(dsp.queue().last(), (SendQueue{0xB3, 1, 0, 4, 0x96, 0, 8}));

    // The client's state request reads the panel's copy of the system block.
    System& panelSystem = rig.app->panel().mirror().system;
    panelSystem.bytes[0] = 5;
    panelSystem.bytes[2] = 0x34;
    panelSystem.bytes[3] = 0x12;
    panelSystem.bytes[5] = 0;
    panelSystem.bytes[0x20] = 3;
    emit server.GetSysData();
    EXPECT_EQ(server.Soundsource, 5);
    EXPECT_EQ(server.Systemvolume, 0x1234);
    EXPECT_FALSE(server.SysMute);
    EXPECT_EQ(server.Playbackmode, 3);
}

TEST(MediaWiring, LibraryRecordsReachBothLinksAndTheirBrowsers)
{
    Rig rig;
    rig.startMediaLibrary();
    MusicBox& box = *rig.box;
    DSPSerial& dsp = rig.app->dsp();
    Serial& panel = rig.app->panel();

    CurfileInfo info;
    info.format = 3;
    info.nameLength = 70;
    info.albumLength = 40;
    info.name.fill(u'n');
    info.album.fill(u'a');
    emit box.UploadFeilInfo(info);
    EXPECT_EQ(panel.mirror().fileInfo.nameLength, 70);
    EXPECT_EQ(dsp.mirror().fileInfo.format, 3);
    EXPECT_EQ(dsp.mirror().fileInfo.nameBytes, 128);
    EXPECT_EQ(dsp.mirror().fileInfo.albumBytes, 64);
    EXPECT_EQ(rig.queued(5, 0x80), 1);

    Heartbeat beat;
    beat.track = 4;
    beat.position = 77;
    emit box.Uploadheartbeat(beat);
    EXPECT_EQ(dsp.mirror().heartbeat.position, 77u);
    EXPECT_EQ(panel.mirror().heartbeat.track, 4u);

    PlayFileinfo record;
    record.minute = 12;
    record.setTexts(QStringLiteral("U-1"), rig.usb.mediaRoot() + QStringLiteral("/sda1/a.mp3"));
    emit box.DspsavesendTimerdata(record);
    EXPECT_EQ(dsp.mirror().playFile.minute, 12);
    EXPECT_EQ(dsp.queue().last(), (SendQueue{0xB3, 1, 0, 5, 0xA3, 0, 1}));
    record.minute = 1;
    emit box.DspsavesendFeildata(record);
    EXPECT_EQ(dsp.mirror().playFile.pathText(), record.pathText());
    EXPECT_EQ(dsp.mirror().playFile.minute, 1);
    EXPECT_EQ(rig.queued(5, 0xA2), 1);

    const QString file = rig.usb.mediaRoot() + QStringLiteral("/sda1/Music/a.mp3");
    emit box.UpdatePlayerInfor({QStringLiteral("a.mp3"), file, QStringLiteral("mp3"), QStringLiteral("U-1")});
    for (FolderBrowser* b : {&rig.app->panelBrowser(), &rig.app->dspBrowser()}) {
        EXPECT_EQ(b->playingName, QStringLiteral("a.mp3"));
        EXPECT_EQ(b->playingPath, file);
        EXPECT_EQ(b->playingSuffix, QStringLiteral("mp3"));
        EXPECT_EQ(b->playingDevice, QStringLiteral("U-1"));
    }
    EXPECT_EQ(rig.app->panelBrowser().browsePath, rig.usb.mediaRoot() + QStringLiteral("/sda1/Music"));
    EXPECT_EQ(rig.app->dspBrowser().browsePath, QString());

    const QList<Deviceinformation> devices{{QStringLiteral("sda1"), QStringLiteral("vfat"), QStringLiteral("Disk1"),
                                            QStringLiteral("U-1"), rig.usb.mediaRoot() + QStringLiteral("/sda1")}};
    emit box.UpateSerialDeviceinfor(devices);
    EXPECT_EQ(rig.app->panelBrowser().deviceList.size(), 1);
    EXPECT_EQ(rig.app->dspBrowser().deviceList.first().displayName, QStringLiteral("Disk1"));
}

TEST(MediaWiring, KeysAndChosenFilesPlayTracks)
{
    Rig rig;
    const QString stick =
        rig.usb.plug(QStringLiteral("sda1"), QStringLiteral("UUID-1"), QStringLiteral("STICK"), QStringLiteral("sda1"));
    for (const char* f : {"Music/a.mp3", "Music/b.mp3", "Music/c.mp3"})
        rig.usb.addFile(stick, QString::fromUtf8(f));
    rig.startMediaLibrary();
    rig.scan(3);
    MusicBox& box = *rig.box;
    EXPECT_EQ(box.current().name, QStringLiteral("a.mp3"));
    EXPECT_EQ(rig.app->panelBrowser().deviceList.size(), 1);

    // The front panel opens at the playing file and chooses the next row's file.
    rig.panelWrite(8, 0xA0, 0, {});
    EXPECT_EQ(rig.app->panelBrowser().browsePage.rowCount, 3);
    rig.panelWrite(8, 0x8A, 0, {0, 0, 0, 0, 2});
    EXPECT_EQ(box.current().name, QStringLiteral("c.mp3"));

    // The DSP's keys: previous and next track.
    rig.heartbeat(5, 1, 1, 0);
    EXPECT_EQ(box.current().name, QStringLiteral("b.mp3"));
    rig.heartbeat(5, 1, 1, 1);
    EXPECT_EQ(box.current().name, QStringLiteral("c.mp3"));

    // The DSP's browser: up to the device list, into the stick, and a file chosen there.
    rig.heartbeat(5, 1, 9, 0);
    rig.heartbeat(5, 1, 8, 0); // the stick
    rig.heartbeat(5, 1, 8, 0); // Music
    rig.heartbeat(5, 1, 8, 0); // a.mp3
    EXPECT_EQ(box.current().name, QStringLiteral("a.mp3"));
    EXPECT_EQ(rig.queued(5, 0x82), 4);

    // The panel's seek keys reach the engine while it plays.
    rig.engine->playing = true;
    rig.engine->calls.clear();
    rig.panelWrite(8, 0x87, 0, {2, 0, 0, 0, 0, 0});
    EXPECT_EQ(rig.engine->callsOf(QStringLiteral("PlayeringProgress")).size(), 1);
}

} // namespace
