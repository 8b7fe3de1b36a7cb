// The application object on stand-in lines, with its start-up and re-read timers in virtual time: when the
// media library may start, the single 10 s re-read after a play-mode change, and the relays between the two
// links' mirrors and the DSP link's queue.

#include "EventPump.h"
#include "LinkTestDoubles.h"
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

namespace {

QByteArray qbytes(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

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
        app = std::make_unique<appinit>(
            settings, appinit::Parts{std::make_unique<Serial>(std::move(pl), std::make_unique<ManualPollTimer>()),
                                     std::make_unique<DSPSerial>(std::move(dl), std::make_unique<ManualPollTimer>()),
                                     std::move(st), std::move(rt)});
    }

    void dspReply(quint8 group, quint8 command, const Bytes &data, quint8 sub = 0)
    {
        app->dsp().DspContrDataProcessing(qbytes(SimulatedDsp::frame(0x66, 1, group, command, sub, data)));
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

    std::vector<PanelFrame> panelRequest(quint8 type, quint8 group, quint8 command, quint8 sub, const Bytes &data)
    {
        panelLine->incoming.append(qbytes(testsupport::panelFrame(type, group, command, sub, data)));
        const int before = panelLine->written.size();
        app->panel().readtimeout();
        Bytes out;
        for (int i = before; i < panelLine->written.size(); ++i)
            out.insert(out.end(), panelLine->written[i].begin(), panelLine->written[i].end());
        return PanelFrameReader::all(out);
    }
    std::vector<PanelFrame> panelWrite(quint8 group, quint8 command, quint8 sub, const Bytes &data)
    {
        return panelRequest(0xB3, group, command, sub, data);
    }
    // A play-mode write: System bytes 0x20.. with byte 0x26 as given.
    void playModeWrite(quint8 mode, quint8 byte26) { panelWrite(4, 0x96, 0, {mode, 0, 0, 0, 0, 0, byte26, 0}); }

    VirtualClock clock;
    FakeSerialLine *panelLine = nullptr;
    FakeSerialLine *dspLine = nullptr;
    VirtualTimer *startup = nullptr;
    VirtualTimer *reread = nullptr;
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
    const PlayerInit &init = rig.app->playerInit();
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
    DSPSerial &dsp = rig.app->dsp();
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
    const auto *b = reinterpret_cast<const quint8 *>(rig.dspLine->written.last().constData());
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
        DSPSerial &dsp = rig.app->dsp();
        rig.panelWrite(4, command, 0, {1});
        EXPECT_TRUE(dsp.systemWritePending()) << int(command);
        rig.dspReply(4, 0x25, SimulatedDsp::heartbeatReply(3, 40, 0, 0, 0, 0, 0, 0));
        EXPECT_NE(dsp.mirror().system.bytes[2], 40) << int(command);

        dsp.runtimeout(); // sends the queued write
        const auto *b = reinterpret_cast<const quint8 *>(rig.dspLine->written.last().constData());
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
    DSPSerial &dsp = rig.app->dsp();
    PanelMirror &panel = rig.app->panel().mirror();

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
    for (const SendQueue &e : dsp.queue())
        keys.push_back(std::to_string(e.group) + "/" + std::to_string(e.command) + "/" + std::to_string(e.sub));
    EXPECT_EQ(keys, (std::vector<std::string>{"3/0/4", "4/147/0", "4/153/0", "3/1/2", "3/1/2", "3/1/2", "3/1/2", "3/1/2"}));

    // Keys and chosen files before the media library exists change nothing and queue nothing.
    rig.panelWrite(4, 0x05, 0x16, {});
    rig.panelWrite(8, 0x87, 0, {2, 1, 0, 0, 0, 0});
    rig.dspReply(4, 0x25, SimulatedDsp::heartbeatReply(5, 21, 1, 0, 1, 1, 0, 0));
    EXPECT_EQ(dsp.queue().size(), 8);
    EXPECT_FALSE(rig.app->mediaLibraryStarted());
}

} // namespace
