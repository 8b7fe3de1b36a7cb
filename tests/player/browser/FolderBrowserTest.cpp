// The folder browser on real folders under a temporary media root: listings, paging and the bytes of a
// page in both panels' forms, choosing, going up and opening at the playing file, and the browser behind
// the front-panel link and the DSP link on stand-in lines.

#include "DSPSerial.h"
#include "EventPump.h"
#include "FolderBrowser.h"
#include "LinkRecords.h"
#include "LinkTestDoubles.h"
#include "Serial.h"
#include "SimulatedDsp.h"
#include "SimulatedPanel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace mirrun;
using testsupport::Bytes;
using testsupport::toBytes;
using testsupport::toQByteArray;
using Side = FolderBrowser::Side;

namespace {

// A media root with two sticks:
//   sda1/ Music/ (a.mp3, b.mp3, c.wav)   Zebra/ (empty)   apple/ (readme.txt only)   .hidden/
//         song.MP3 song.mp3 song.Mp3 song.FLAC .secret.mp3 notes.txt
//         seven/ (t1..t7.mp3)   eight/ (t1..t8.mp3)   bytes/ (Dir/, 雨.mp3)   long/ (a 41-unit name)
//   sdb1/ x.mp3
struct Media {
    Media()
    {
        root = dir.path() + QStringLiteral("/media");
        for (const char* file :
             {"sda1/Music/a.mp3", "sda1/Music/b.mp3", "sda1/Music/c.wav", "sda1/apple/readme.txt", "sda1/.hidden/h.mp3",
              "sda1/song.MP3", "sda1/song.mp3", "sda1/song.Mp3", "sda1/song.FLAC", "sda1/.secret.mp3", "sda1/notes.txt",
              "sda1/bytes/雨.mp3", "sdb1/x.mp3"})
            touch(QString::fromUtf8(file));
        QDir().mkpath(root + QStringLiteral("/sda1/Zebra"));
        QDir().mkpath(root + QStringLiteral("/sda1/bytes/Dir"));
        for (int i = 1; i <= 7; ++i)
            touch(QStringLiteral("sda1/seven/t%1.mp3").arg(i));
        for (int i = 1; i <= 8; ++i)
            touch(QStringLiteral("sda1/eight/t%1.mp3").arg(i));
        touch(QStringLiteral("sda1/long/") + QString(37, QLatin1Char('n')) + QStringLiteral(".mp3"));
        settings.mediaRoot = root;
        devices = {{QStringLiteral("sda1"), QStringLiteral("vfat"), QStringLiteral("Disk1"), QStringLiteral("U-1"),
                    root + QStringLiteral("/sda1")},
                   {QStringLiteral("sdb1"), QStringLiteral("vfat"), QStringLiteral("Disk2"), QStringLiteral("U-2"),
                    root + QStringLiteral("/sdb1")}};
    }
    void touch(const QString& relative)
    {
        const QString path = root + QLatin1Char('/') + relative;
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString at(const QString& relative) const { return root + QLatin1Char('/') + relative; }
    FolderBrowser browser(Side side) const
    {
        FolderBrowser b(settings, side);
        b.setDevices(devices);
        return b;
    }
    MediaObjectInfo track(const QString& relative) const
    {
        const QString path = at(relative);
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        return {name, path, name.mid(name.lastIndexOf(QLatin1Char('.')) + 1), QStringLiteral("U-1")};
    }

    QTemporaryDir dir;
    QString root;
    Settings settings;
    QList<Deviceinformation> devices;
};

QStringList names(const FolderBrowser& b)
{
    QStringList out;
    for (const BriwserFileInfo& e : b.browseList)
        out << e.name;
    return out;
}

QStringList rowNames(const FolderBrowser& b)
{
    QStringList out;
    for (int r = 0; r < b.browsePage.rowCount; ++r) {
        const BriwserSend::Row& row = b.browsePage.rows[std::size_t(r)];
        out << QString::fromUtf16(reinterpret_cast<const char16_t*>(row.name.data()), row.nameLength);
    }
    return out;
}

TEST(FolderBrowser, ListsFoldersFirstThenAudioFilesByCodeUnits)
{
    Media m;
    FolderBrowser b = m.browser(Side::Panel);
    EXPECT_EQ(b.ScanFileDier(m.at(QStringLiteral("sda1/"))), 1);
    EXPECT_EQ(names(b),
              (QStringList{"Music", "Zebra", "apple", "bytes", "eight", "long", "seven", "song.MP3", "song.mp3"}));
    EXPECT_EQ(b.browseList[0].type, 0);
    EXPECT_EQ(b.browseList[0].path, m.at(QStringLiteral("sda1/Music")));
    EXPECT_EQ(b.browseList[8].type, 1);
    EXPECT_EQ(b.browseList[8].path, m.at(QStringLiteral("sda1/song.mp3")));

    // A file's path lists its folder; missing, empty and nothing-to-show folders keep the listing.
    EXPECT_EQ(b.ScanFileDier(m.at(QStringLiteral("sda1/Music/a.mp3"))), 1);
    EXPECT_EQ(names(b), (QStringList{"a.mp3", "b.mp3", "c.wav"}));
    EXPECT_EQ(b.ScanFileDier(m.at(QStringLiteral("sda1/gone/"))), -1);
    EXPECT_EQ(b.ScanFileDier(m.at(QStringLiteral("sda1/Zebra/"))), -1);
    EXPECT_EQ(b.ScanFileDier(m.at(QStringLiteral("sda1/apple/"))), 1);
    EXPECT_EQ(names(b), (QStringList{"a.mp3", "b.mp3", "c.wav"}));
}

TEST(FolderBrowser, PagesOfSevenRows)
{
    Media m;
    struct Case {
        const char* folder;
        quint32 page;
        quint32 lastPage;
        int rowCount;
        QStringList rows;
    };
    const Case cases[] = {
        {"seven", 0, 0, 7, {"t1.mp3", "t2.mp3", "t3.mp3", "t4.mp3", "t5.mp3", "t6.mp3", "t7.mp3"}},
        {"eight", 0, 1, 7, {"t1.mp3", "t2.mp3", "t3.mp3", "t4.mp3", "t5.mp3", "t6.mp3", "t7.mp3"}},
        {"eight", 1, 1, 1, {"t8.mp3"}},
        {"Music", 0, 0, 3, {"a.mp3", "b.mp3", "c.wav"}},
    };
    for (const Case& c : cases) {
        FolderBrowser b = m.browser(Side::Panel);
        b.ScanFileDier(m.at(QStringLiteral("sda1/") + QString::fromUtf8(c.folder) + QLatin1Char('/')));
        b.ShowGroupdata(c.page, 4);
        EXPECT_EQ(b.browsePage.page, c.page) << c.folder;
        EXPECT_EQ(b.browsePage.lastPage, c.lastPage) << c.folder;
        EXPECT_EQ(b.browsePage.rowCount, c.rowCount) << c.folder;
        EXPECT_EQ(b.browsePage.selectedRow, 4) << c.folder;
        EXPECT_EQ(b.browsePage.depth, 2) << c.folder;
        EXPECT_EQ(rowNames(b), c.rows) << c.folder << " page " << c.page;
    }

    // A page past the last stores its index; the rest is the earlier page's, and that is what is sent.
    FolderBrowser b = m.browser(Side::Panel);
    b.ScanFileDier(m.at(QStringLiteral("sda1/eight/")));
    b.ShowGroupdata(1, 3);
    b.ShowGroupdata(5, 0);
    EXPECT_EQ(b.browsePage.page, 5u);
    EXPECT_EQ(b.browsePage.lastPage, 1u);
    EXPECT_EQ(b.browsePage.selectedRow, 3);
    EXPECT_EQ(rowNames(b), QStringList{"t8.mp3"});
    EXPECT_EQ(toBytes(b.panelPage()).size(), 11u + 3u + 12u);

    // The DSP's page steps: back shows row 9 (also on the first page), forward stops at the last page.
    b.ShowGroupdata(0, 2);
    b.previousPage();
    EXPECT_EQ(b.browsePage.page, 0u);
    EXPECT_EQ(b.browsePage.selectedRow, 9);
    b.nextPage();
    EXPECT_EQ(b.browsePage.page, 1u);
    EXPECT_EQ(b.browsePage.selectedRow, 0);
    b.nextPage();
    EXPECT_EQ(b.browsePage.page, 1u);
    b.previousPage();
    EXPECT_EQ(b.browsePage.page, 0u);
    EXPECT_EQ(b.browsePage.selectedRow, 9);

    // An empty browser shows nothing: its page is the 11 header bytes, all zero.
    FolderBrowser empty = m.browser(Side::Dsp);
    empty.ShowGroupdata(0, 3);
    EXPECT_EQ(toBytes(empty.panelPage()), Bytes(11, 0));
    EXPECT_EQ(toBytes(empty.dspPage()), Bytes(11, 0));
}

TEST(FolderBrowser, PageBytesInBothPanelsForms)
{
    Media m;
    FolderBrowser b = m.browser(Side::Panel);
    b.ScanFileDier(m.at(QStringLiteral("sda1/bytes/")));
    b.ShowGroupdata(0, 1);
    // Header: last page and page (32-bit little-endian), selected row, row count, depth (a folder below a
    // device's top folder: 2). Rows: type, name byte count, the name's units big-endian.
    const Bytes header = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2};
    Bytes panel = header;
    for (unsigned char c : {0x00, 0x06, 0x00, 0x00, 0x44, 0x00, 0x69, 0x00, 0x72})
        panel.push_back(c); // "Dir": folder, 6 bytes (16-bit little-endian)
    for (unsigned char c : {0x01, 0x0A, 0x00, 0x96, 0xE8, 0x00, 0x2E, 0x00, 0x6D, 0x00, 0x70, 0x00, 0x33})
        panel.push_back(c); // "雨.mp3": file, 10 bytes
    Bytes dsp = header;
    for (unsigned char c : {0x00, 0x06, 0x00, 0x44, 0x00, 0x69, 0x00, 0x72})
        dsp.push_back(c); // one byte of count on the DSP link
    for (unsigned char c : {0x01, 0x0A, 0x96, 0xE8, 0x00, 0x2E, 0x00, 0x6D, 0x00, 0x70, 0x00, 0x33})
        dsp.push_back(c);
    EXPECT_EQ(toBytes(b.panelPage()), panel);
    EXPECT_EQ(toBytes(b.dspPage()), dsp);

    // A name of 41 units goes as its first 40, 80 bytes.
    b.ScanFileDier(m.at(QStringLiteral("sda1/long/")));
    b.ShowGroupdata(0, 0);
    const Bytes longPanel = toBytes(b.panelPage());
    ASSERT_EQ(longPanel.size(), 11u + 3u + 80u);
    EXPECT_EQ(longPanel[11], 1);
    EXPECT_EQ(longPanel[12], 80);
    EXPECT_EQ(longPanel[13], 0);
    EXPECT_EQ(longPanel[14 + 78], 0x00);
    EXPECT_EQ(longPanel[14 + 79], 'p'); // the 41st unit, the "3" of ".mp3", is cut off
    const Bytes longDsp = toBytes(b.dspPage());
    ASSERT_EQ(longDsp.size(), 11u + 2u + 80u);
    EXPECT_EQ(longDsp[12], 80);

    // A full page of the longest names stays within the panels' bounds.
    FolderBrowser full = m.browser(Side::Panel);
    full.ScanFileDier(m.at(QStringLiteral("sda1/seven/")));
    full.ShowGroupdata(0, 0);
    EXPECT_EQ(toBytes(full.panelPage()).size(), 11u + 7u * (3u + 12u));
    EXPECT_EQ(toBytes(full.dspPage()).size(), 11u + 7u * (2u + 12u));
}

TEST(FolderBrowser, FrontPanelWalksDevicesFoldersAndBackUp)
{
    Media m;
    FolderBrowser b = m.browser(Side::Panel);

    // Before anything has played: the device list, in its order, the last device selected, depth 0.
    b.openAtPlaying();
    EXPECT_EQ(names(b), (QStringList{"Disk1", "Disk2"}));
    EXPECT_EQ(b.browsePage.selectedRow, 1);
    EXPECT_EQ(b.browsePage.depth, 0);
    EXPECT_EQ(b.browsePath, m.root + QLatin1Char('/'));

    // A device opens at its top folder (depth 1); a folder one deeper.
    EXPECT_EQ(b.chooseRow(0), QString());
    EXPECT_TRUE(b.folderEntered());
    EXPECT_EQ(b.browsePath, m.at(QStringLiteral("sda1/")));
    EXPECT_EQ(b.browsePage.depth, 1);
    EXPECT_EQ(b.browsePage.rowCount, 7);
    EXPECT_EQ(b.chooseRow(0), QString());
    EXPECT_EQ(names(b), (QStringList{"a.mp3", "b.mp3", "c.wav"}));
    EXPECT_EQ(b.browsePath, m.at(QStringLiteral("sda1/Music/")));
    EXPECT_EQ(b.browsePage.depth, 2);

    // Choosing a file hands its path on and leaves the position.
    EXPECT_EQ(b.chooseRow(1), m.at(QStringLiteral("sda1/Music/b.mp3")));
    EXPECT_FALSE(b.folderEntered());
    EXPECT_EQ(b.browsePath, m.at(QStringLiteral("sda1/Music/")));
    // Rows past the page's rows are ignored and change nothing.
    EXPECT_EQ(b.chooseRow(3), QString());
    EXPECT_FALSE(b.folderEntered());

    // One level up selects the folder that was left.
    b.goUp(1);
    EXPECT_EQ(b.browsePath, m.at(QStringLiteral("sda1/")));
    EXPECT_EQ(b.browsePage.depth, 1);
    EXPECT_EQ(b.browsePage.page, 0u);
    EXPECT_EQ(b.browsePage.selectedRow, 0);
    b.chooseRow(5); // long
    b.goUp(1);
    EXPECT_EQ(b.browsePage.selectedRow, 5);

    // A folder with nothing to show (only a text file), or none at all: page 0 of the previous listing.
    b.ShowGroupdata(1, 0);
    b.ShowGroupdata(0, 2);
    EXPECT_EQ(b.chooseRow(2), QString()); // apple
    EXPECT_TRUE(b.folderEntered());
    EXPECT_EQ(b.browsePath, m.at(QStringLiteral("sda1/apple/")));
    EXPECT_EQ(names(b).first(), QStringLiteral("Music"));
    EXPECT_EQ(b.browsePage.selectedRow, 0);

    // Up to the device list from deep down selects the last device.
    b.goUp(0);
    EXPECT_EQ(names(b), (QStringList{"Disk1", "Disk2"}));
    EXPECT_EQ(b.browsePage.selectedRow, 1);
    EXPECT_EQ(b.browsePath, m.root + QLatin1Char('/'));
}

TEST(FolderBrowser, GoingUpTooFarOrWithoutAPositionStopsAtWhatThereIs)
{
    Media m;
    // Without any position the device list is shown, whatever the level.
    for (Side side : {Side::Panel, Side::Dsp}) {
        FolderBrowser b = m.browser(side);
        b.goUp(9);
        EXPECT_EQ(names(b), (QStringList{"Disk1", "Disk2"}));
        EXPECT_EQ(b.browsePage.depth, 0);
    }

    // A level beyond the position is held to the deepest folder the position names.
    FolderBrowser panel = m.browser(Side::Panel);
    panel.browsePath = m.at(QStringLiteral("sda1/Music/"));
    panel.goUp(255);
    EXPECT_EQ(names(panel), (QStringList{"a.mp3", "b.mp3", "c.wav"}));
    EXPECT_EQ(panel.browsePath, m.at(QStringLiteral("sda1/Music/")));

    // The DSP goes up from the playing file.
    FolderBrowser dsp = m.browser(Side::Dsp);
    dsp.setPlaying(m.track(QStringLiteral("sda1/Music/b.mp3")));
    EXPECT_EQ(dsp.browsePath, QString()); // a track change leaves the DSP's position alone
    dsp.goUp(2);
    EXPECT_EQ(names(dsp), (QStringList{"a.mp3", "b.mp3", "c.wav"}));
    EXPECT_EQ(dsp.browsePath, m.at(QStringLiteral("sda1/Music")));
    dsp.goUp(1);
    EXPECT_EQ(names(dsp).size(), 9);
    EXPECT_EQ(dsp.browsePath, m.at(QStringLiteral("sda1")));
    dsp.goUp(0);
    EXPECT_EQ(names(dsp), (QStringList{"Disk1", "Disk2"}));
    EXPECT_EQ(dsp.browsePath, m.root);
    dsp.goUp(200);
    EXPECT_EQ(dsp.browsePath, m.at(QStringLiteral("sda1/Music/b.mp3")));
}

TEST(FolderBrowser, OpensAtThePlayingFile)
{
    Media m;
    for (Side side : {Side::Panel, Side::Dsp}) {
        FolderBrowser b = m.browser(side);
        b.setPlaying(m.track(QStringLiteral("sda1/eight/t8.mp3")));
        if (side == Side::Panel)
            EXPECT_EQ(b.browsePath, m.at(QStringLiteral("sda1/eight")));
        b.openAtPlaying();
        EXPECT_EQ(b.browsePage.page, 1u);
        EXPECT_EQ(b.browsePage.selectedRow, 0);
        EXPECT_EQ(rowNames(b), QStringList{"t8.mp3"});
        EXPECT_EQ(b.browsePath, m.at(QStringLiteral("sda1/eight/t8.mp3")));
    }
}

TEST(FolderBrowser, DspPositionFollowsItsChoices)
{
    Media m;
    FolderBrowser b = m.browser(Side::Dsp);
    b.goUp(0);
    EXPECT_EQ(b.chooseRow(0), QString());
    EXPECT_EQ(b.browsePath, m.at(QStringLiteral("sda1/Music"))); // the first entry of the new listing
    EXPECT_EQ(b.chooseRow(8), QString());                         // past the rows: nothing
    b.ShowGroupdata(1, 0);
    EXPECT_EQ(b.chooseRow(1), m.at(QStringLiteral("sda1/song.mp3")));
    EXPECT_EQ(b.browsePath, m.at(QStringLiteral("sda1/song.mp3")));
    EXPECT_TRUE(b.folderEntered()); // only the front panel keeps this flag
}

TEST(FolderBrowser, AnySequenceOfPanelCommandsKeepsThePageWithinItsBounds)
{
    // Rows, levels and pages come from serial frames: every byte value, in any order, on both sides.
    Media m;
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return quint8(seed >> 16);
    };
    for (Side side : {Side::Panel, Side::Dsp}) {
        FolderBrowser b = m.browser(side);
        for (int i = 0; i < 3000; ++i) {
            const quint8 argument = next();
            switch (next() % 8) {
            case 0:
                b.showPage(argument, argument & 1 ? 6 : 0);
                break;
            case 1:
            case 2:
                b.chooseRow(argument % 10);
                break;
            case 3:
                b.goUp(argument % 6);
                break;
            case 4:
                b.openAtPlaying();
                break;
            case 5:
                b.previousPage();
                break;
            case 6:
                b.nextPage();
                break;
            case 7:
                b.setPlaying(
                    m.track(argument & 1 ? QStringLiteral("sda1/eight/t3.mp3") : QStringLiteral("sdb1/x.mp3")));
            }
            ASSERT_LE(b.browsePage.rowCount, BriwserSend::kRows);
            ASSERT_LE(b.panelPage().size(), 592);
            ASSERT_LE(b.dspPage().size(), 585);
            ASSERT_TRUE(b.browsePath.isEmpty() || b.browsePath.startsWith(m.root)) << b.browsePath.toStdString();
        }
    }
}

// ---- behind the links ----

struct PanelLink {
    PanelLink(FolderBrowser& browser)
    {
        testsupport::ensureCoreApplication();
        registerLinkRecords();
        auto l = std::make_unique<FakeSerialLine>();
        line = l.get();
        link = std::make_unique<Serial>(std::move(l), std::make_unique<ManualPollTimer>());
        link->setDspDataComplete();
        link->setBrowser(&browser);
        QObject::connect(link.get(), &Serial::sendTackpath, [this](const QString& p) { chosen << p; });
    }
    std::vector<testsupport::PanelFrame> write(quint8 command, const Bytes& data)
    {
        line->incoming.append(toQByteArray(testsupport::panelFrame(0xB3, 8, command, 0, data)));
        const int before = line->written.size();
        link->readtimeout();
        Bytes out;
        for (int i = before; i < line->written.size(); ++i)
            out.insert(out.end(), line->written[i].begin(), line->written[i].end());
        return testsupport::PanelFrameReader::all(out);
    }
    FakeSerialLine* line = nullptr;
    std::unique_ptr<Serial> link;
    QStringList chosen;
};

std::vector<std::string> keys(const std::vector<testsupport::PanelFrame>& frames)
{
    std::vector<std::string> out;
    for (const auto& f : frames)
        out.push_back(f.key());
    return out;
}

TEST(FolderBrowser, FrontPanelCommandsAndTheirAnswers)
{
    Media m;
    FolderBrowser b = m.browser(Side::Panel);
    PanelLink panel(b);

    // Open at the playing file before anything played: the device list's page.
    auto frames = panel.write(0xA0, {});
    ASSERT_EQ(keys(frames), std::vector<std::string>{"66 8/86"});
    EXPECT_EQ(frames[0].data.size(), 11u + 2u * 3u + 2u * 2u * 5u);
    EXPECT_EQ(frames[0].data[8], 1); // Disk2 selected
    EXPECT_EQ(frames[0].data[9], 2);

    // Choosing a folder: acknowledge, then the new page.
    frames = panel.write(0x8A, {0, 0, 0, 0, 0});
    ASSERT_EQ(keys(frames), (std::vector<std::string>{"64 8/86", "66 8/86"}));
    EXPECT_EQ(frames[1].data[9], 7);
    EXPECT_EQ(frames[1].data[10], 1);

    // Page 1 with byte 1 set selects row 6.
    frames = panel.write(0x86, {2, 1, 0, 0, 1});
    ASSERT_EQ(keys(frames), std::vector<std::string>{"66 8/86"});
    EXPECT_EQ(Bytes(frames[0].data.begin(), frames[0].data.begin() + 11), (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 6, 2, 1}));

    // Choosing a file: the acknowledge only, and the file goes to the application object.
    frames = panel.write(0x8A, {0, 0, 0, 0, 1});
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, 0x64);
    EXPECT_EQ(panel.chosen, QStringList{m.at(QStringLiteral("sda1/song.mp3"))});

    // Up to level 0: the device list.
    frames = panel.write(0x8A, {1, 0, 0, 0, 0});
    ASSERT_EQ(keys(frames), std::vector<std::string>{"66 8/86"});
    EXPECT_EQ(frames[0].data[10], 0);
}

TEST(FolderBrowser, DspOperationsQueueAPageAfterEachOne)
{
    Media m;
    testsupport::ensureCoreApplication();
    registerLinkRecords();
    FolderBrowser b = m.browser(Side::Dsp);
    DSPSerial dsp(std::make_unique<FakeSerialLine>(), std::make_unique<ManualPollTimer>());
    dsp.setBrowser(&b);
    QStringList chosen;
    QObject::connect(&dsp, &DSPSerial::sendPathPlay, [&](const QString& p) { chosen << p; });
    auto operation = [&](quint8 code, quint8 argument) {
        dsp.DspContrDataProcessing(toQByteArray(testsupport::SimulatedDsp::frame(
            0x66, 1, 4, 0x25, 0, testsupport::SimulatedDsp::heartbeatReply(5, 20, 1, 0, code, argument, 0, 0))));
    };
    auto pages = [&] {
        int n = 0;
        for (const SendQueue& e : dsp.queue())
            n += e.type == 0xB4 && e.group == 5 && e.command == 0x82 ? 1 : 0;
        return n;
    };

    operation(9, 0); // up to the device list
    operation(8, 0); // open Disk1
    operation(7, 1); // next page
    operation(7, 5); // nothing, no page
    operation(8, 1); // song.mp3 on page 1
    EXPECT_EQ(chosen, QStringList{m.at(QStringLiteral("sda1/song.mp3"))});
    EXPECT_EQ(dsp.queue().size(), 4);
    EXPECT_EQ(pages(), 4);
    EXPECT_EQ(b.browsePage.page, 1u);
    operation(6, 0); // open at the playing file: none played yet, so the device list
    EXPECT_EQ(names(b), (QStringList{"Disk1", "Disk2"}));
    EXPECT_EQ(pages(), 5);
}

} // namespace
