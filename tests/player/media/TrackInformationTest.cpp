// The engine's track information: display record, labels and codes, remote state; and the search.
#include "MediaTestKit.h"

#include "EventPump.h"
#include "QHttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace mirrun;
using namespace mirrun::test;

namespace {

// QChar is a single 16-bit unit, so the array can be read as text without conversion. The count
// alone ends the text, with no terminator looked for, so it must stay within the array. The
// QString copies the units and does not depend on the record afterwards.
QString unitsText(const quint16* units, int count)
{
    return QString(reinterpret_cast<const QChar*>(units), count);
}

// gtest builds a new object for each test, so display records, engine calls and the play list
// start afresh and the tests can run in any order.
class TrackInformation : public ::testing::Test {
protected:
    MediaFixture fx;
};

// One listed track gets a series of engine reports. Decoder, suffix and rate come from the report,
// not from the listed file name, so a.flac entry can show as "MP3/48K". Each report is checked in
// both places it reaches: the display record and the remote server's state.
TEST_F(TrackInformation, CodesAndDecoderTextByFormatAndRate)
{
    const struct {
        const char* decoder;
        const char* suffix;
        const char* rate;
        int format, rateClass, hifi;
        const char* decoderText;
    } cases[] = {
        {"ffflac", "flac", "44100 Hz", 8, 1, 1, "FLAC/44.1K"}, {"ffmp3float", "mp3", "48000 Hz", 5, 6, 0, "MP3/48K"},
        {"mpg123", "mp3", "22050 Hz", 5, 0, 0, "MP3/22.05K"},  {"pcm", "wav", "192000 Hz", 0, 8, 1, "WAV/192K"},
        {"ffaac", "m4a", "96000 Hz", 13, 7, 1, "M4A/96K"},
    };
    fx.report(QStringLiteral("a/song.flac"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decoder);
        fx.engine->report(trackInfo(QStringLiteral("PTplayer"), QString::fromLatin1(c.decoder),
                                    QString::fromLatin1(c.rate), 200, QString::fromLatin1(c.suffix)));
        // Fatal, because last() must not be called on an empty list.
        ASSERT_FALSE(fx.displayRecords.isEmpty());
        const CurfileInfo& record = fx.displayRecords.last();
        EXPECT_EQ(record.format, c.format);
        EXPECT_EQ(record.rateClass, c.rateClass);
        EXPECT_EQ(record.hifi, c.hifi);
        EXPECT_EQ(fx.box->server->IsHiFi, c.hifi == 1);
        EXPECT_EQ(fx.box->server->Currentlydecoder, QString::fromLatin1(c.decoderText));
    }

    // Outside the tables: empty texts, the codes stay.
    fx.engine->report(trackInfo(QStringLiteral("Mplayer"), QStringLiteral("ffopus"), QStringLiteral("12345 Hz")));
    // The last table row left format 13 and rate class 7. The unknown decoder and rate empty both
    // halves of the text, leaving just the slash, but do not overwrite those two codes.
    EXPECT_EQ(fx.box->server->Currentlydecoder, QStringLiteral("/"));
    EXPECT_EQ(fx.displayRecords.last().format, 13);
    EXPECT_EQ(fx.displayRecords.last().rateClass, 7);
}

// The same report is sent three times while the engine's DSD facts change, which shows that the
// rate text, its code and the tags are taken from those facts.
TEST_F(TrackInformation, DsdStreamNamesItsRateAndTags)
{
    fx.report(QStringLiteral("d/track.dsf"));
    MediaEngine::DsdFacts dsd;
    // 64 * 44100 is 2822400 Hz, which is named DSD64 and has rate class 9.
    dsd.rate = 64 * 44100;
    dsd.artist = QByteArray("Ünsal");
    // The comment holds two colons on purpose: the expected album is the text after the last one,
    // "The Album", not "live: The Album".
    dsd.comment = QByteArray("Recorded: live: The Album");
    fx.engine->dsd = dsd;
    Songinformation info =
        trackInfo(QStringLiteral("PTplayer"), QStringLiteral("ffdsd"), QString(), 300, QStringLiteral("dsf"));
    // The report's own rate is an empty string, so "DSD64" can come from nowhere but the engine's
    // DSD facts.
    fx.engine->report(info);
    EXPECT_EQ(fx.box->server->Currentlydecoder, QStringLiteral("DSD/DSD64"));
    EXPECT_EQ(fx.displayRecords.last().format, 3);
    EXPECT_EQ(fx.displayRecords.last().rateClass, 9);
    EXPECT_EQ(fx.box->server->Artistname, QStringLiteral("Ünsal"));
    EXPECT_EQ(fx.box->server->Albumname, QStringLiteral("The Album"));

    // 1024 * 44100 is 45158400 Hz, rate class 13. With the artist tag gone and the display
    // language set to 1, the artist must become "Unknown" instead of keeping the one from the
    // previous report.
    dsd.rate = 1024 * 44100;
    dsd.artist.reset();
    dsd.comment.reset();
    fx.engine->dsd = dsd;
    fx.box->displayLanguage = 1;
    fx.engine->report(info);
    EXPECT_EQ(fx.box->server->Currentlydecoder, QStringLiteral("DSD/DSD1024"));
    EXPECT_EQ(fx.displayRecords.last().rateClass, 13);
    EXPECT_EQ(fx.box->server->Artistname, QStringLiteral("Unknown"));

    fx.engine->dsd.reset(); // not a DSD stream after all: no DSD rate text
    fx.engine->report(info);
    // The decoder still gives the format half; the rate half is empty because the report has no
    // rate of its own.
    EXPECT_EQ(fx.box->server->Currentlydecoder, QStringLiteral("DSD/"));
}

TEST_F(TrackInformation, DisplayRecordTextsAndRemoteState)
{
    fx.report(QStringLiteral("a/first.mp3"));
    fx.report(QStringLiteral("a/second.mp3"));
    fx.box->SetplayTackPath(fx.box->playlist()[1].path);
    Songinformation info = trackInfo(QStringLiteral("Mplayer"));
    fx.engine->report(info); // no tags, Chinese texts
    // This reference is for the checks up to the next report. After that the list has changed, so
    // the later checks call last() again.
    const CurfileInfo& record = fx.displayRecords.last();
    EXPECT_EQ(unitsText(record.name.data(), record.nameLength), QStringLiteral("second.mp3"));
    EXPECT_EQ(unitsText(record.album.data(), record.albumLength), QStringLiteral("未知"));
    EXPECT_EQ(unitsText(record.artist.data(), record.artistLength), QStringLiteral("未知"));
    EXPECT_EQ(fx.box->server->Currentlyname, QStringLiteral("second.mp3"));
    EXPECT_EQ(fx.box->server->Currentlypath, fx.box->playlist()[1].path);
    // The play list index is 1 here, while the remote state and the heartbeat count tracks from 1
    // and so give 2.
    EXPECT_EQ(fx.box->server->CurrentlyID, 2);
    EXPECT_EQ(fx.heartbeats.last().track, 2u);

    fx.box->displayLanguage = 1;
    info.album = QString(80, QLatin1Char('b'));
    fx.engine->report(info);
    // The display record holds 50 units of the 80-letter album, whereas the remote server below
    // gets the whole text.
    EXPECT_EQ(fx.displayRecords.last().albumLength, 50);
    EXPECT_EQ(unitsText(fx.displayRecords.last().artist.data(), fx.displayRecords.last().artistLength),
              QStringLiteral("Unknown"));
    EXPECT_EQ(fx.box->server->Albumname, QString(80, QLatin1Char('b')));

    // A name longer than the record shows its beginning.
    fx.report(QStringLiteral("a/") + QString(300, QChar(0x4E50)) + QStringLiteral(".mp3"));
    fx.box->SetplayTackPath(fx.box->playlist()[2].path);
    fx.engine->report(info);
    // The name has 300 characters plus ".mp3", 304 in all, and is cut to 256. The last unit kept,
    // at index 255, is therefore still one of the repeated characters and not part of the suffix.
    EXPECT_EQ(fx.displayRecords.last().nameLength, 256);
    EXPECT_EQ(fx.displayRecords.last().name[255], 0x4E50);
}

// The shown name fills exactly seven units. "MUSIC" gets two spaces, "SEVEN77" fits as it is, and
// anything longer keeps five letters followed by two dots, so "EIGHT888" becomes "EIGHT..".
TEST_F(TrackInformation, DeviceNamesArePaddedOrCut)
{
    const struct {
        const char* label;
        const char* shown;
    } cases[] = {{"MUSIC", "MUSIC  "}, {"MYMUSICSTICK", "MYMUS.."}, {"SEVEN77", "SEVEN77"}, {"EIGHT888", "EIGHT.."}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Passes use sda, sdb and so on, each with its own UUID, since the earlier sticks stay
        // plugged in.
        const QString name = QStringLiteral("sd%1").arg(QChar('a' + n));
        const QString uuid = QStringLiteral("UUID-%1").arg(n);
        const QString mount = fx.usb.plug(name + QLatin1Char('1'), uuid, QString::fromLatin1(c.label), name + "1");
        fx.usb.addFile(mount, QStringLiteral("t.mp3"));
        fx.box->refreshUSBdeviceList();
        fx.scan();
        // Each stick adds one track to those already listed, so the new one is present when the
        // list has n + 1 entries.
        ASSERT_EQ(fx.box->playlist().size(), n + 1);
        // The device name shown is that of the current track's stick, so the new stick's track has
        // to be made current before the report.
        fx.box->SetplayTackPath(mount + QStringLiteral("/t.mp3"));
        fx.engine->report(trackInfo(QStringLiteral("PTplayer")));
        EXPECT_EQ(unitsText(fx.displayRecords.last().deviceName.data(), 7), QString::fromLatin1(c.shown));
        ++n;
    }
}

TEST_F(TrackInformation, ResumeSeekFollowsTheEngine)
{
    // The seek waits for the track's information; the library stream jumps, mplayer gets an absolute
    // seek and a time query. Later tracks are not moved.
    fx.box->setResume(3, fx.usb.mediaRoot() + QStringLiteral("/sda1/a.mp3"), QStringLiteral("U-R"));
    const QString mount = fx.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-R"), QString(), QStringLiteral("sda1"));
    fx.usb.addFile(mount, QStringLiteral("a.mp3"));
    fx.scan();
    // Dropping the calls made up to here leaves just those caused by the report.
    fx.engine->calls.clear();
    fx.engine->report(trackInfo(QStringLiteral("PTplayer")));
    // Minute 3 of the resume data becomes 180 seconds.
    EXPECT_EQ(fx.engine->calls, QStringList{QStringLiteral("setStreamSeconds 180")});
    fx.engine->calls.clear();
    fx.engine->report(trackInfo(QStringLiteral("Mplayer")));
    // The resume position is used up by the first report. Were it kept, this second one would seek
    // again through mplayer.
    EXPECT_TRUE(fx.engine->calls.isEmpty());

    // A second fixture is needed for a fresh resume. It has its own media root, so its resume path
    // must be built from that root to match the stick plugged below.
    MediaFixture other;
    other.box->setResume(2, other.usb.mediaRoot() + QStringLiteral("/sda1/a.ogg"), QStringLiteral("U-R"));
    other.usb.addFile(other.usb.plug(QStringLiteral("sda1"), QStringLiteral("U-R"), {}, QStringLiteral("sda1")),
                      QStringLiteral("a.ogg"));
    other.scan();
    other.engine->calls.clear();
    other.engine->report(trackInfo(QStringLiteral("Mplayer"), QStringLiteral("ffvorbis")));
    EXPECT_EQ(other.engine->calls, (QStringList{QStringLiteral("Playing_Setpos 120"), QStringLiteral("Playing_pos")}));
}

// A remote client on loopback, read while the library's event loop runs.
QByteArray ask(QTcpSocket& socket, const QByteArray& request, const QByteArray& end)
{
    socket.write(request);
    QByteArray reply;
    // The reply may arrive in several pieces, so they are gathered until the end mark is the last
    // thing received. If it never comes, the partial text is returned and the caller's checks fail
    // on it.
    testsupport::pumpUntil([&] {
        reply += socket.readAll();
        return reply.endsWith(end);
    });
    return reply;
}

TEST_F(TrackInformation, RemoteClientSearchesAndChoosesTracks)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, fx.box->server->tcpServer->serverPort());
    ASSERT_TRUE(testsupport::pumpUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));

    int searches = 0;
    // A search without hits sends nothing back, so the test cannot wait for bytes. It counts the
    // server's signal instead.
    QObject::connect(fx.box->server, &QHttpServer::SendSearchFileName, fx.box.get(), [&] { ++searches; });
    // Sends a search and waits until the server has taken it.
    const auto search = [&](const QByteArray& text) {
        // TCP keeps no message boundaries. Waiting for the count to rise keeps this text from
        // running together with the next request.
        const int before = searches;
        socket.write("/Q9/Get/Search/" + text);
        ASSERT_TRUE(testsupport::pumpUntil([&] { return searches > before; }));
    };

    // An empty play list: no reply; the next request's reply comes first.
    search("love");
    // Replies arrive in order, so a reply to the search would stand in front of this one and the
    // startsWith check would fail.
    QByteArray reply = ask(socket, "/Q9/Get/Currentdata", "\n}\n");
    EXPECT_TRUE(reply.startsWith("/Q9/Get/Currentdata ")) << reply.constData();

    for (const char* track : {"a/love me.mp3", "a/Love you.mp3", "b/glove.flac", "b/other.mp3"})
        fx.report(QString::fromUtf8(track));
    reply = ask(socket, "/Q9/Get/Search/love", "]]]");
    EXPECT_TRUE(reply.startsWith("/Q9/Get/Search/[[[")) << reply.constData();
    EXPECT_TRUE(reply.contains("\"love me.mp3\""));
    EXPECT_TRUE(reply.contains("\"glove.flac\""));
    EXPECT_FALSE(reply.contains("Love you"));
    // The match is case-sensitive and may lie anywhere in the name: "love me.mp3" and "glove.flac"
    // match, "Love you.mp3" does not.
    EXPECT_EQ(fx.box->server->searchResults.size(), 2);

    // No hit: no reply.
    search("zzz");
    reply = ask(socket, "/Q9/Get/Currentdata", "\n}\n");
    EXPECT_TRUE(reply.startsWith("/Q9/Get/Currentdata ")) << reply.constData();

    // A file chosen by the remote client becomes the current track.
    const QString chosen = fx.box->playlist()[2].path;
    socket.write("/Q9/Set/File" + chosen.toUtf8());
    // The test watches the current track rather than waiting for a reply to this request.
    EXPECT_TRUE(testsupport::pumpUntil([&] { return fx.box->current().path == chosen; }));
    EXPECT_EQ(fx.box->currentPosition(), 2);

    // An empty text matches every entry.
    QMetaObject::invokeMethod(fx.box.get(), "GetHttpSearchFileName", Qt::DirectConnection, Q_ARG(QString, QString()));
    // The direct call has finished when it returns, so the results can be read without running the
    // event loop.
    EXPECT_EQ(fx.box->server->searchResults.size(), 4);
}

} // namespace
