/*
 * Drives a QHttpServer over real loopback sockets and compares raw reply bytes, recorded signals
 * and server fields with expected values. Each test gets a fresh FolderTree as media root and a
 * ServerThread that runs the server on another thread; the tests touch its fields only inside
 * onServer, which blocks until the work has run there. A command that must be ignored gives no
 * answer to wait for, so a test sends it, lets the server settle and then asks for the state: a
 * stray reply would stand in front of the state header and be noticed.
 */
#include "QHttpServer.h"
#include "ClientConnection.h"
#include "RemoteTestKit.h"
#include "ScanTestKit.h"

#include <gtest/gtest.h>

#include <QTcpSocket>

#include <functional>
#include <optional>
#include <random>

using namespace mirrun;
using namespace mirrun::test;

namespace {

// Sent without any terminator, so the server can only tell commands apart by its separate reads.
// That is why the tests settle between a command and the next request.
const QByteArray kStateRequest = "/Q9/Get/Currentdata";
const QByteArray kStateHeader = "/Q9/Get/Currentdata {\n";

// The full reply of a server whose fields were never set. Keys stand in byte order, which puts
// "CurrentlyID" before "Currentlydecoder" and "SysMute" before "Systemvolume", because capitals
// sort before small letters.
const char kDefaultState[] = R"(/Q9/Get/Currentdata {
    "Albumname": "",
    "Artistname": "",
    "Currentdevicename": "",
    "CurrentlyID": 0,
    "Currentlydecoder": "",
    "Currentlyname": "",
    "Currentlypath": "",
    "IsHiFi": false,
    "ListPath": "",
    "Playbackmode": 0,
    "Playbacktime": 0,
    "Soundsource": 0,
    "SysMute": false,
    "Systemvolume": 0,
    "TotalID": 0,
    "Totaltime": 0
}
)";

class CommandServerTest : public ::testing::Test {
protected:
    CommandServerTest() : server(tree.root()) {}

    // The next reply on `client` must be the state reply: nothing else was sent before it.
    QByteArray stateAfter(TcpClient& client)
    {
        // The earlier command must have been read before the state request goes out; otherwise
        // both could arrive in one read and be taken as a single command.
        EXPECT_TRUE(server.settle(client));
        const QByteArray reply = client.ask(kStateRequest, kStateEnd);
        // ask collects everything up to the end mark, so an unexpected earlier reply would be at
        // the front of these bytes and the header check would fail.
        EXPECT_TRUE(reply.startsWith(kStateHeader)) << reply.left(200).toStdString();
        return reply;
    }

    QString listPath()
    {
        QString path;
        // The field is copied on the server's thread; capturing path by reference works because
        // onServer returns only after the lambda has run.
        server.onServer([&](QHttpServer& s) { path = s.ListPath; });
        return path;
    }

    // The tree must be declared before the server: the constructor passes tree.root() on, and
    // destruction in reverse order stops the server before the folders go away.
    FolderTree tree;
    ServerThread server;
};

} // namespace

TEST_F(CommandServerTest, StateReplyBytes)
{
    TcpClient client(server.port());
    EXPECT_EQ(client.ask(kStateRequest, kStateEnd), QByteArray(kDefaultState));

    // The values are picked to test the formatting: a quote and a backslash need escaping, while
    // multi-byte UTF-8 goes out as it is. ListPath is not set here, yet the expected reply holds
    // the folder part of Currentlypath. A volume of 300 set directly is shown in full, unlike one
    // that arrives by command.
    server.onServer([](QHttpServer& s) {
        s.Playbacktime = 83;
        s.Totaltime = 245;
        s.Currentlypath = QString::fromUtf8("/run/media/UUID/Musik/\xE6\x99\xB4\xE5\xA4\xA9.flac");
        s.Currentlyname = QString::fromUtf8("\xE6\x99\xB4\xE5\xA4\xA9.flac");
        s.Albumname = "Ye \"Hui\"";
        s.Artistname = "Jay\\Chou";
        s.Currentlydecoder = "FLAC";
        s.Systemvolume = 300;
        s.Playbackmode = 3;
        s.IsHiFi = true;
        s.Soundsource = 5;
        s.SysMute = true;
        s.CurrentlyID = 7;
        s.TotalID = 120;
    });
    const char expected[] = "/Q9/Get/Currentdata {\n"
                            "    \"Albumname\": \"Ye \\\"Hui\\\"\",\n"
                            "    \"Artistname\": \"Jay\\\\Chou\",\n"
                            "    \"Currentdevicename\": \"\",\n"
                            "    \"CurrentlyID\": 7,\n"
                            "    \"Currentlydecoder\": \"FLAC\",\n"
                            "    \"Currentlyname\": \"\xE6\x99\xB4\xE5\xA4\xA9.flac\",\n"
                            "    \"Currentlypath\": \"/run/media/UUID/Musik/\xE6\x99\xB4\xE5\xA4\xA9.flac\",\n"
                            "    \"IsHiFi\": true,\n"
                            "    \"ListPath\": \"/run/media/UUID/Musik\",\n"
                            "    \"Playbackmode\": 3,\n"
                            "    \"Playbacktime\": 83,\n"
                            "    \"Soundsource\": 5,\n"
                            "    \"SysMute\": true,\n"
                            "    \"Systemvolume\": 300,\n"
                            "    \"TotalID\": 120,\n"
                            "    \"Totaltime\": 245\n"
                            "}\n";
    EXPECT_EQ(client.ask(kStateRequest, kStateEnd), QByteArray(expected));

    // The command ends at a NUL: what follows it does not change the command.
    EXPECT_EQ(client.ask(QByteArray("/Q9/Get/Currentdata\0junk", 24), kStateEnd), QByteArray(expected));

    // The folder of the current file is stored once and kept while the track changes.
    EXPECT_EQ(listPath(), "/run/media/UUID/Musik");
    // Only the current file moves to another folder. ListPath already holds a value, so it must
    // not follow to /run/media/other.
    server.onServer([](QHttpServer& s) { s.Currentlypath = "/run/media/other/x.mp3"; });
    EXPECT_NE(client.ask(kStateRequest, kStateEnd).indexOf("\"ListPath\": \"/run/media/UUID/Musik\""), -1);
}

// Repeated state requests reuse the reply while nothing changed; a change of any one field shows in the
// very next reply.
TEST_F(CommandServerTest, StateReplyFollowsEveryFieldChange)
{
    struct Case {
        std::function<void(QHttpServer&)> change;
        const char* line;
    };
    // The changes pile up on one server, so each row must give a value that differs from the
    // current one, or the comparison with the previous reply fails. Totaltime is the last key and
    // so ends in a newline instead of a comma. The last row changes Playbacktime a second time,
    // from 1 to 8, to show that a field is still watched after its first change.
    const Case cases[] = {
        {[](QHttpServer& s) { s.Playbacktime = 1; }, "\"Playbacktime\": 1,"},
        {[](QHttpServer& s) { s.Totaltime = 2; }, "\"Totaltime\": 2\n"},
        {[](QHttpServer& s) { s.Currentlyname = "n.mp3"; }, "\"Currentlyname\": \"n.mp3\","},
        {[](QHttpServer& s) { s.Albumname = "al"; }, "\"Albumname\": \"al\","},
        {[](QHttpServer& s) { s.Artistname = "ar"; }, "\"Artistname\": \"ar\","},
        {[](QHttpServer& s) { s.Currentlydecoder = "MP3"; }, "\"Currentlydecoder\": \"MP3\","},
        {[](QHttpServer& s) { s.ListPath = "/l"; }, "\"ListPath\": \"/l\","},
        {[](QHttpServer& s) { s.Currentlypath = "/p/q.mp3"; }, "\"Currentlypath\": \"/p/q.mp3\","},
        {[](QHttpServer& s) { s.Systemvolume = 3; }, "\"Systemvolume\": 3,"},
        {[](QHttpServer& s) { s.Playbackmode = 4; }, "\"Playbackmode\": 4,"},
        {[](QHttpServer& s) { s.IsHiFi = true; }, "\"IsHiFi\": true,"},
        {[](QHttpServer& s) { s.Currentdevicename = "dev"; }, "\"Currentdevicename\": \"dev\","},
        {[](QHttpServer& s) { s.Soundsource = 5; }, "\"Soundsource\": 5,"},
        {[](QHttpServer& s) { s.SysMute = true; }, "\"SysMute\": true,"},
        {[](QHttpServer& s) { s.CurrentlyID = 6; }, "\"CurrentlyID\": 6,"},
        {[](QHttpServer& s) { s.TotalID = 7; }, "\"TotalID\": 7,"},
        {[](QHttpServer& s) { s.Playbacktime = 8; }, "\"Playbacktime\": 8,"},
    };
    TcpClient client(server.port());
    QByteArray before = client.ask(kStateRequest, kStateEnd);
    EXPECT_EQ(before, QByteArray(kDefaultState));
    for (const Case& c : cases) {
        server.onServer(c.change);
        const QByteArray after = client.ask(kStateRequest, kStateEnd);
        EXPECT_NE(after.indexOf(c.line), -1) << c.line << "\n" << after.toStdString();
        // A stale reply that was kept too long would equal the previous one and fail here.
        EXPECT_NE(after, before) << c.line;
        // Asking again with nothing changed must give the same bytes, whether they were built anew
        // or reused.
        EXPECT_EQ(client.ask(kStateRequest, kStateEnd), after) << c.line;
        before = after;
    }
}

TEST_F(CommandServerTest, SetCommandsAndIgnoredCommands)
{
    struct Case {
        QByteArray command;
        std::vector<std::string> emitted;
        const char* inState; // a line the following state reply must hold, or nullptr
    };
    // Numbers are cut to 8 bits: 300 - 256 = 44, 260 - 256 = 4, and 12345 - 48 * 256 = 57. The
    // volume command drops one character after its prefix, so "x35" gives 35 but "35" gives 5; the
    // sound source command drops none. Mute is found even in the middle of other text, whereas the
    // state request must match exactly, so a leading space, a trailing newline or other letter
    // case makes it ignored. The row with the NUL passes its length of 38, since a plain literal
    // would end at the NUL.
    const Case cases[] = {
        {"/Q9/Set/Systemvolume/x35", {"SetSysVol:35"}, "\"Systemvolume\": 35,"},
        {"/Q9/Set/Systemvolume/35", {"SetSysVol:5"}, "\"Systemvolume\": 5,"},     // digit after the prefix skipped
        {"/Q9/Set/Systemvolume/x300", {"SetSysVol:44"}, "\"Systemvolume\": 44,"}, // low 8 bits
        {"/Q9/Set/Systemvolume/xab", {"SetSysVol:0"}, "\"Systemvolume\": 0,"},
        {"/Q9/Set/Systemvolume/", {}, nullptr},                                    // 21 characters
        {"/Q9/Set/Systemvolume/x1234567", {}, nullptr},                            // 29 characters
        {"/Q9/Set/Soundsource/5", {"SetPlaysource:5"}, "\"Soundsource\": 5,"},
        {"/Q9/Set/Soundsource/12345", {"SetPlaysource:57"}, "\"Soundsource\": 57,"}, // 25 characters
        {"/Q9/Set/Soundsource/123456", {}, nullptr},                                // 26 characters
        {"/Q9/Set/Playbackstatus/2", {"SetPlaybackStatus:2"}, nullptr},
        {"/Q9/Set/Playbackmode/3", {"Setbackmode:3"}, "\"Playbackmode\": 0,"}, // the field is not set here
        {"/Q9/Set/Playbackmode/260", {"Setbackmode:4"}, nullptr},
        {"/Q9/Set/Mute/", {"SetMute"}, nullptr},
        {"xx/Q9/Set/Mute/yy", {"SetMute"}, nullptr},
        {"/Q9/Set/File/run/media/U/a b.mp3", {"SetPlayerFile:/run/media/U/a b.mp3"}, nullptr},
        {"/Q9/Get/Search/ab", {"SendSearchFileName:ab"}, nullptr}, // no hit: no reply
        {QByteArray("/Q9/Set/Mute/\0/Q9/Set/Playbackstatus/1", 38), {"SetMute"}, nullptr}, // up to the NUL
        {"/Q9/Get/Currentdata\n", {}, nullptr},
        {" /Q9/Get/Currentdata", {}, nullptr},
        {"/Q9/get/currentdata", {}, nullptr},
        {"/Q9/Set/Volume/3", {}, nullptr},
        {"\xFF\xFE/Q9/Set/\x80", {}, nullptr},
    };
    TcpClient client(server.port());
    // Accepting a client emits GetSysData. Waiting for that here keeps it from landing after the
    // first clearEmitted and showing up in the first case.
    ASSERT_TRUE(server.settle(client));
    for (const Case& c : cases) {
        server.clearEmitted();
        client.send(c.command);
        // By the time the state reply is back, the command has been handled and its signals are
        // recorded, so the list can be compared right after. The state request itself adds no
        // entry.
        const QByteArray state = stateAfter(client);
        EXPECT_EQ(server.emitted(), c.emitted) << c.command.toStdString();
        if (c.inState != nullptr) {
            EXPECT_NE(state.indexOf(c.inState), -1) << c.command.toStdString() << "\n" << state.toStdString();
        }
    }
}

TEST_F(CommandServerTest, FolderReplyBytes)
{
    tree.addFolder("stick1/Music");
    tree.addFolder("stick1/album");
    tree.addFolder("stick1/Zed");
    tree.addFolder("stick1/.hidden");
    // Only three of these six files may appear in the reply: c.txt has another extension,
    // .hidden.mp3 is hidden, and song.Mp3 is left out because of its mixed-case extension.
    for (const char* file : {"B.mp3", "a.flac", "song.Mp3", "c.txt", ".hidden.mp3", "\xE5\x91\xA8.wav"})
        tree.addFile(QString::fromUtf8("stick1/") + QString::fromUtf8(file));
    // This folder lies one level deeper, so it must be missing from the listing of stick1, and it
    // serves below as the empty folder.
    tree.addFolder("stick1/Zed/empty");
    const QByteArray root = tree.root().toUtf8();

    TcpClient client(server.port());
    // Folders come first, then files, each group in byte order: "Zed" stands before "album" and
    // "B.mp3" before "a.flac". The reply is a JSON array wrapped in three extra brackets on both
    // sides, which is why it opens with four. ROOT is replaced by the real path of the temporary
    // tree.
    const QByteArray expected = QByteArray("[[[[\n"
                                           "    {\n"
                                           "        \"FilaPath\": \"ROOT/stick1/Music\",\n"
                                           "        \"FileName\": \"Music\",\n"
                                           "        \"FileType\": false\n"
                                           "    },\n"
                                           "    {\n"
                                           "        \"FilaPath\": \"ROOT/stick1/Zed\",\n"
                                           "        \"FileName\": \"Zed\",\n"
                                           "        \"FileType\": false\n"
                                           "    },\n"
                                           "    {\n"
                                           "        \"FilaPath\": \"ROOT/stick1/album\",\n"
                                           "        \"FileName\": \"album\",\n"
                                           "        \"FileType\": false\n"
                                           "    },\n"
                                           "    {\n"
                                           "        \"FilaPath\": \"ROOT/stick1/B.mp3\",\n"
                                           "        \"FileName\": \"B.mp3\",\n"
                                           "        \"FileType\": true\n"
                                           "    },\n"
                                           "    {\n"
                                           "        \"FilaPath\": \"ROOT/stick1/a.flac\",\n"
                                           "        \"FileName\": \"a.flac\",\n"
                                           "        \"FileType\": true\n"
                                           "    },\n"
                                           "    {\n"
                                           "        \"FilaPath\": \"ROOT/stick1/\xE5\x91\xA8.wav\",\n"
                                           "        \"FileName\": \"\xE5\x91\xA8.wav\",\n"
                                           "        \"FileType\": true\n"
                                           "    }\n"
                                           "]\n"
                                           "]]]")
                                    .replace("ROOT", root);
    EXPECT_EQ(client.ask("/Q9/Get/Folder" + root + "/stick1/", kArrayEnd), expected);
    // A folder request that is answered also moves ListPath to that folder.
    EXPECT_EQ(listPath(), tree.path("stick1"));

    // An existing folder without entries still gets a reply, an empty array in the same wrapping.
    // This differs from a refused or missing folder, which gets none.
    EXPECT_EQ(client.ask("/Q9/Get/Folder" + root + "/stick1/Zed/empty/", kArrayEnd), QByteArray("[[[[\n]\n]]]"));
    EXPECT_EQ(listPath(), tree.path("stick1/Zed/empty"));
}

TEST_F(CommandServerTest, MediaRootListsTheMountedDevices)
{
    tree.addFolder("1234-ABCD");
    // The second device is mounted outside the test tree, and yet it must be listed. The reply for
    // the root is therefore built from deviceList and not from the folders on disk, and it shows
    // the device's label as FileName instead of the name of its mount folder.
    server.onServer([&](QHttpServer& s) {
        s.deviceList = {{"sda1", "vfat", "KINGSTON", "1234-ABCD", tree.path("1234-ABCD")},
                        {"sdb1", "exfat", QString::fromUtf8("\xE7\xA7\xBB\xE5\x8A\xA8\xE7\xA3\x81\xE7\x9B\x98"), "5678",
                         "/run/media/5678"}};
    });
    const QByteArray root = tree.root().toUtf8();
    const QByteArray expected =
        QByteArray("[[[[\n"
                   "    {\n"
                   "        \"FilaPath\": \"ROOT/1234-ABCD\",\n"
                   "        \"FileName\": \"KINGSTON\",\n"
                   "        \"FileType\": false\n"
                   "    },\n"
                   "    {\n"
                   "        \"FilaPath\": \"/run/media/5678\",\n"
                   "        \"FileName\": \"\xE7\xA7\xBB\xE5\x8A\xA8\xE7\xA3\x81\xE7\x9B\x98\",\n"
                   "        \"FileType\": false\n"
                   "    }\n"
                   "]\n"
                   "]]]")
            .replace("ROOT", root);
    TcpClient client(server.port());
    EXPECT_EQ(client.ask("/Q9/Get/Folder" + root + "/", kArrayEnd), expected);
    EXPECT_EQ(listPath(), tree.root());
}

TEST_F(CommandServerTest, FoldersOutsideTheMediaRootGetNoReply)
{
    // A second tree next to the media root, used as the target of a link that leads out of it.
    FolderTree outside;
    outside.addFile("secret.mp3");
    tree.addFile("stick/song.mp3");
    tree.addLink("stick/toRoot", "/");
    tree.addLink("stick/out", outside.root());
    // This link points to itself, so resolving it can never arrive at a folder.
    tree.addLink("stick/loop", "loop");
    const QByteArray root = tree.root().toUtf8();

    TcpClient client(server.port());
    // One entry means that only song.mp3 is listed and the three links are left out. The request
    // also sets ListPath to a known folder, so that a refused request changing it would be seen.
    ASSERT_EQ(client.ask("/Q9/Get/Folder" + root + "/stick/", kArrayEnd).count("\"FileName\""), 1);
    const QString before = listPath();
    // The paths leave the root by "..", by an absolute path, by a relative path or through a link,
    // or they name something that is not a folder: a missing entry, a looping link or a plain
    // file.
    for (const QByteArray& path :
         {root + "/stick/../../", root + "/../", QByteArray("/etc/"), QByteArray("/"), root + "/stick/toRoot/",
          root + "/stick/toRoot/etc/", root + "/stick/out/", root + "/stick/loop/", root + "/stick/missing/",
          root + "/stick/song.mp3", QByteArray("etc/"), QByteArray("../../../../../../etc/"),
          outside.root().toUtf8() + "/"}) {
        client.send("/Q9/Get/Folder" + path);
        // Only the side effect matters here: stateAfter fails if the refused request produced any
        // reply.
        stateAfter(client);
        EXPECT_EQ(listPath(), before) << path.toStdString();
    }
    // A path that leaves a folder and comes back inside is still a folder under the root.
    EXPECT_EQ(client.ask("/Q9/Get/Folder" + root + "/stick/../stick/", kArrayEnd).count("\"FileName\""), 1);
}

TEST_F(CommandServerTest, SearchReplyGoesOnlyToTheClientThatAsked)
{
    std::optional<QString> pending;
    server.onServer([&](QHttpServer& s) {
        // The media library's part: fill the results and answer only when something matched.
        QObject::connect(&s, &QHttpServer::SendSearchFileName, &s, [&s, &pending](QString text) {
            // Stands for a search that takes a while: the handler returns without an answer, and
            // the test sends one later by itself.
            if (text == "later") {
                pending = text;
                return;
            }
            s.searchResults.clear();
            if (text == "Bla")
                s.searchResults = {{"Blau.mp3", "/run/media/U/Blau.mp3", "mp3", "U"},
                                   {"Blame.flac", "/run/media/U/x/Blame.flac", "flac", "U"}};
            // Without a match nothing is sent, so the search for "nothing" must be followed
            // directly by the state reply.
            if (!s.searchResults.isEmpty())
                s.sendsearchresult();
        });
    });
    TcpClient client(server.port());
    const char expected[] = "/Q9/Get/Search/[[[[\n"
                            "    {\n"
                            "        \"FilaPath\": \"/run/media/U/Blau.mp3\",\n"
                            "        \"FileName\": \"Blau.mp3\",\n"
                            "        \"FileType\": true\n"
                            "    },\n"
                            "    {\n"
                            "        \"FilaPath\": \"/run/media/U/x/Blame.flac\",\n"
                            "        \"FileName\": \"Blame.flac\",\n"
                            "        \"FileType\": true\n"
                            "    }\n"
                            "]\n"
                            "]]]";
    EXPECT_EQ(client.ask("/Q9/Get/Search/Bla", kArrayEnd), QByteArray(expected));
    client.send("/Q9/Get/Search/nothing");
    stateAfter(client);

    // An answer that comes after its asker was replaced reaches nobody.
    client.send("/Q9/Get/Search/later");
    // The search has to reach the server while this client is still the current one; if the
    // successor connected first, the request could be lost with the old connection.
    ASSERT_TRUE(server.settle(client));
    TcpClient successor(server.port());
    ASSERT_TRUE(server.settle(successor));
    // The late answer is sent while the successor is connected. It did not ask for a search, so
    // the check below expects its first bytes to be the state reply.
    server.onServer([](QHttpServer& s) {
        s.searchResults = {{"Blau.mp3", "/run/media/U/Blau.mp3", "mp3", "U"}};
        s.sendsearchresult();
    });
    stateAfter(successor);
}

TEST_F(CommandServerTest, NewClientReplacesAndClosesTheOldOne)
{
    TcpClient first(server.port());
    EXPECT_TRUE(first.ask(kStateRequest, kStateEnd).startsWith(kStateHeader));
    TcpClient second(server.port());
    // Connecting the second client is enough to close the first; the second has not sent anything
    // yet.
    EXPECT_TRUE(first.waitClosedByPeer());
    EXPECT_TRUE(second.ask(kStateRequest, kStateEnd).startsWith(kStateHeader));
    // One GetSysData per accepted connection. Both replies have been read by now, so both entries
    // are recorded.
    EXPECT_EQ(server.emitted(), (std::vector<std::string>{"GetSysData", "GetSysData"}));
}

TEST_F(CommandServerTest, BadRequestsKeepItServingWithAFlatFileCount)
{
    const QByteArray root = tree.root().toUtf8();
    tree.addFile("stick/a.mp3");
    tree.addLink("stick/up", "..");
    tree.addLink("stick/root", "/");
    // A fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(13);
    auto garbage = [&](int size) {
        QByteArray bytes(size, '\0');
        for (char& b : bytes)
            b = char(random());
        return bytes;
    };
    // Begins with a valid mute command on purpose: if the server acted on the head of a request
    // that is too long, SetMute would appear in the recorded signals.
    const QByteArray oversized = "/Q9/Set/Mute/" + QByteArray(3 * QHttpServer::kMaxCommandBytes, 'A');
    // Taken before the first client connects. The count covers the whole process, so it includes
    // the descriptors of the client side as well as those of the server.
    const int baseline = openFileCount();

    // The five requests alternate with two ways of ending the connection, so over 1000 rounds each
    // pairing occurs 100 times.
    for (int i = 0; i < 1000; ++i) {
        TcpClient client(server.port());
        switch (i % 5) {
        case 0:
            EXPECT_TRUE(client.ask(kStateRequest, kStateEnd).startsWith(kStateHeader));
            break;
        case 1:
            // The length runs from 1 to 3000, so an empty send never happens.
            client.send(garbage(1 + int(random() % 3000)));
            break;
        case 2:
            client.send("/Q9/Get/Folder" + root + "/stick/up/../../../../etc/");
            break;
        case 3:
            client.send("/Q9/Get/Folder" + root + "/stick/root/");
            break;
        case 4:
            client.send(oversized);
            break;
        }
        // On even rounds the client may be gone before the server has accepted it or read its
        // bytes. On odd rounds the request has been read first, and the client's destructor closes
        // the socket as the round ends.
        if (i % 2 == 0)
            client.close(); // the others stay open until the next client replaces them
        else
            ASSERT_TRUE(server.settle(client));
    }
    // The server closes its sockets on its own thread some time after the clients have gone, so
    // the count is polled until it is back at the baseline.
    EXPECT_TRUE(pollUntil([&] { return openFileCount() == baseline; }))
        << openFileCount() << " files open, " << baseline << " before";

    // An oversized request is dropped whole, tail included, and the next command is served.
    TcpClient client(server.port());
    // Waits for the connection's GetSysData, so that clearEmitted removes it and the emptiness
    // check below sees only what the oversized request caused.
    ASSERT_TRUE(server.settle(client));
    server.clearEmitted();
    client.send(oversized);
    stateAfter(client);
    EXPECT_TRUE(server.emitted().empty());
    // The two entries are a.mp3 and the link "up", whose target is the media root itself and so
    // still inside. The link "root" leads out and is not listed.
    EXPECT_EQ(client.ask("/Q9/Get/Folder" + root + "/stick/", kArrayEnd).count("\"FileName\""), 2);
}

TEST_F(CommandServerTest, OverlongJunkEndsWhereTheSocketRunsDry)
{
    // Lengths around whole multiples of the read cap: the read that takes the end of the junk may fill
    // the buffer exactly, and the client's next command must still be its own read.
    const qint64 cap = QHttpServer::kMaxCommandBytes;
    // With exactly cap or 2 * cap bytes the last read may fill the buffer and look as if more were
    // to follow. The neighbours cap - 1 and cap + 1 and the uneven 3 * cap + 13 cover the reads
    // that end short.
    for (const qint64 size : {cap, 2 * cap, cap - 1, cap + 1, 3 * cap + 13}) {
        SCOPED_TRACE(size);
        TcpClient client(server.port());
        ASSERT_TRUE(server.settle(client));
        server.clearEmitted();
        client.send(QByteArray(int(size), 'A'));
        ASSERT_TRUE(server.settle(client)); // the server has read all of the junk
        // A server that still waited for the rest of the junk would swallow this request, and no
        // state reply would come.
        EXPECT_TRUE(client.ask(kStateRequest, kStateEnd).startsWith(kStateHeader));
        client.send("/Q9/Set/Mute/");
        ASSERT_TRUE(server.settle(client));
        // Exactly one SetMute shows that the command was neither dropped with the junk nor handled
        // twice.
        EXPECT_EQ(server.emitted(), std::vector<std::string>{"SetMute"});
    }
}

TEST_F(CommandServerTest, RepliesToAClientThatDoesNotReadAreCapped)
{
    // The numbers are padded to four digits, 0000 to 0999, so all names have the same length. The
    // many long names make a single listing large.
    for (int i = 0; i < 1000; ++i)
        tree.addFile(QString("stick/track-%1-with-a-rather-long-name-for-the-listing.mp3").arg(i, 4, 10, QChar('0')));
    const QByteArray request = "/Q9/Get/Folder" + tree.root().toUtf8() + "/stick/";
    TcpClient reader(server.port());
    // Measured by a client that does read, because the limit below depends on the size of one
    // whole reply.
    const qint64 replySize = reader.ask(request, kArrayEnd).size();
    ASSERT_GT(replySize, 100000);

    TcpClient idle(server.port());
    qint64 pending = 0;
    // With more than 100000 bytes per reply, 120 requests ask for over 12 million bytes. Settling
    // after each one keeps the requests in separate reads; it looks only at the bytes going to the
    // server, so it works although this client never reads.
    for (int i = 0; i < 120; ++i) { // far more than the socket buffers hold
        idle.send(request);
        ASSERT_TRUE(server.settle(idle));
    }
    server.onServer([&](QHttpServer& s) { pending = s.clientSocket->bytesToWrite(); });
    // One whole reply is allowed on top of the cap, since a reply added while the pending bytes
    // are still within the cap may go past it.
    EXPECT_LE(pending, QHttpServer::kMaxPendingReplyBytes + replySize);
    // Proves that the socket buffers were really full; with nothing pending, the upper limit would
    // hold without testing anything.
    EXPECT_GT(pending, 0);

    // A client stuck with unread replies must not keep the next one from being accepted and
    // served.
    TcpClient next(server.port());
    EXPECT_TRUE(next.ask(kStateRequest, kStateEnd).startsWith(kStateHeader));
}
