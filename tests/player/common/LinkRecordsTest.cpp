// Byte forms of the link records.

#include "LinkRecords.h"

#include <gtest/gtest.h>

using namespace mirrun;

namespace {

// The sizes are those of the raw byte arrays, not of the records around them. The 296 bytes and 37
// units of output agree at 8 bytes to a unit, so the two must change together.
TEST(LinkRecords, DeviceImagesHaveTheBoardSizes)
{
    EXPECT_EQ(sizeof(System{}.bytes), 56u);
    EXPECT_EQ(sizeof(output{}.bytes), 296u);
    EXPECT_EQ(output::kUnits, 37u);
    EXPECT_EQ(sizeof(TftdataBuf{}.bytes), 64u);
    EXPECT_EQ(sizeof(McuSundry{}.bytes), 8u);
    EXPECT_EQ(sizeof(LcdUpgradeBuf{}.bytes), 48u);
    EXPECT_EQ(sizeof(Controlstructure{}.bytes), 8u);
}

TEST(LinkRecords, HeartbeatGoesToTheDspBigEndian)
{
    Heartbeat h;
    h.state = 0x09;
    h.playmode = 3;
    // All four bytes differ, so a swapped byte order would show in the comparison.
    h.track = 0x01020304;
    h.tracks = 0x0A0B0C0D;
    h.position = 61;
    h.length = 300;
    // Two single bytes come first, then four 32-bit numbers with the high byte first: 2 + 4 * 4 =
    // 18. The position 61 ends in 0x3D, and the length 300 is 0x012C.
    const std::array<quint8, 18> expected = {0x09, 0x03, 0x01, 0x02, 0x03, 0x04, 0x0A, 0x0B, 0x0C,
                                             0x0D, 0x00, 0x00, 0x00, 0x3D, 0x00, 0x00, 0x01, 0x2C};
    EXPECT_EQ(h.toDspBytes(), expected);
}

TEST(LinkRecords, FileInformationIsCutToTheDspForm)
{
    CurfileInfo info;
    info.format = 2;
    info.rateClass = 1;
    info.hifi = 1;
    // Lengths here count 16-bit units, while the DSP form counts bytes, so the 5 units of the
    // artist become 10.
    info.nameLength = 70;
    info.albumLength = 40;
    info.artistLength = 5;
    for (int i = 0; i < 70; ++i)
        info.name[i] = quint16(0x4E00 + i);
    for (int i = 0; i < 40; ++i)
        info.album[i] = quint16('a' + i % 26);
    for (int i = 0; i < 5; ++i)
        info.artist[i] = quint16('A' + i);

    const DspFileInfo dsp = DspFileInfo::fromCurfileInfo(info);
    EXPECT_EQ(dsp.format, 2);
    EXPECT_EQ(dsp.rateClass, 1);
    EXPECT_EQ(dsp.hifi, 1);
    EXPECT_EQ(dsp.nameBytes, 128); // 70 units: 64 go
    EXPECT_EQ(dsp.albumBytes, 64); // 40 units: 32 go
    EXPECT_EQ(dsp.artistBytes, 10);
    EXPECT_EQ(dsp.name[63], 0x4E00 + 63);
    EXPECT_EQ(dsp.album[31], quint16('a' + 31 % 26));

    // Lengths that overstate the record are held to it.
    info.nameLength = 0xFFFF;
    info.albumLength = 0xFF;
    EXPECT_EQ(DspFileInfo::fromCurfileInfo(info).nameBytes, 128);
    EXPECT_EQ(DspFileInfo::fromCurfileInfo(info).albumBytes, 64);
}

TEST(LinkRecords, ResumeTextsAreCutToTheRecord)
{
    PlayFileinfo info;
    // The stored lengths are bytes at two per character: 9 characters give 18, and 21 give 42.
    info.setTexts(QStringLiteral("1234-ABCD"), QStringLiteral("/run/media/sda1/a.mp3"));
    EXPECT_EQ(info.idLength, 18);
    EXPECT_EQ(info.pathLength, 42);
    EXPECT_EQ(info.idText(), QStringLiteral("1234-ABCD"));
    EXPECT_EQ(info.pathText(), QStringLiteral("/run/media/sda1/a.mp3"));

    // The limits are 127 and 255 characters, hence 254 and 510 bytes. Reusing the record also
    // shows that a second call replaces the earlier texts.
    info.setTexts(QString(200, QLatin1Char('d')), QString(300, QLatin1Char('p')));
    EXPECT_EQ(info.idLength, 254);
    EXPECT_EQ(info.pathLength, 510);
    EXPECT_EQ(info.idText(), QString(127, QLatin1Char('d')));
    EXPECT_EQ(info.pathText(), QString(255, QLatin1Char('p')));
}

TEST(LinkRecords, ChannelCountIsHeldToTheTwelveBlocks)
{
    McuSundry facts;
    facts.bytes[0] = 4;
    EXPECT_EQ(facts.channelCount(), 4);
    // A count above the limit is lowered to 12, not refused.
    facts.bytes[0] = 40;
    EXPECT_EQ(facts.channelCount(), 12);
}

} // namespace
