// The remote client's text-command server. The client writes one command text (no framing, no line
// terminator: one read is one command); the server acts on it and answers the three "Get" commands with
// one text reply. There is no login: the board serves its own network.
//
// Commands (case-sensitive; the first match decides; others are ignored without reply):
//   "/Q9/Get/Currentdata"            exactly: state reply "/Q9/Get/Currentdata " + indented JSON object
//   ".../Q9/Get/Folder/<path>/"      list the folder: "[[[" + indented JSON array + "]]]"
//   ".../Q9/Get/Search/<text>"       SendSearchFileName(text); the media library answers through
//                                     sendsearchresult() with "/Q9/Get/Search/[[[" + array + "]]]"
//   ".../Q9/Set/File/<path>"         SetPlayerFile("/<path>")
//   ".../Q9/Set/Systemvolume/?<n>"   22..28 characters; Systemvolume = n & 0xFF; SetSysVol
//   ".../Q9/Set/Playbackstatus/<t>"  SetPlaybackStatus(t)
//   ".../Q9/Set/Soundsource/<n>"     20..25 characters; Soundsource = n & 0xFF; SetPlaysource
//   ".../Q9/Set/Playbackmode/<n>"    Setbackmode(n & 0xFF)
//   ".../Q9/Set/Mute/"               SetMute
// Arguments are taken at fixed positions of the whole text (14, 15, 12, 22, 23, 20, 21), wherever the
// prefix stands; numbers that do not parse read as 0.
//
// Safety: only folders that resolve (links and ".." followed) under the media root are listed; any other
// folder command gets no reply. One client connection at a time: a new one replaces the old, which is
// closed and freed; a reply only goes to the connection that asked. A read is capped at
// kMaxCommandBytes; a longer request is dropped whole, up to where the socket runs dry. Replies are dropped while more than
// kMaxPendingReplyBytes wait to be sent to a client that does not read.
#pragma once

#include "Deviceinformation.h"
#include "MediaObjectInfo.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <optional>
#include <tuple>

class QTcpServer;

namespace mirrun {

class ClientConnection;

class QHttpServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxCommandBytes = 8192;
    static constexpr qint64 kMaxPendingReplyBytes = 4 * 1024 * 1024;

    // `mediaRoot` is the folder under which storage devices are mounted (the setting, "/run/media").
    explicit QHttpServer(const QString& mediaRoot, QObject* parent = nullptr);

    // Listens on `address` and `port`; false (and no TCP server) when that fails.
    bool listen(const QHostAddress& address, quint16 port);
    // Writes to the current client; the number of bytes queued, 0 when nothing was written.
    qint64 sendData(const QByteArray& data);
    // Answers the client's last search with `searchResults`; called by the media library.
    void sendsearchresult();
    // Executes one command as read from the client: the bytes up to the first NUL, as UTF-8.
    void executeCommand(const QByteArray& bytes) { executeCommand(bytes.constData(), bytes.size()); }
    void executeCommand(const char* bytes, qint64 size);

    // State reported to the client; the media library and the application object keep it current.
    int Playbacktime = 0;
    int Totaltime = 0;
    QString Currentlypath;
    QString Currentlyname;
    QString Albumname;
    QString Artistname;
    QString Currentlydecoder;
    QString ListPath;
    quint16 Systemvolume = 0;
    quint8 Playbackmode = 0;
    bool IsHiFi = false;
    QString Currentdevicename;
    quint8 Soundsource = 0;
    bool SysMute = false;
    int CurrentlyID = 0;
    int TotalID = 0;
    QList<Deviceinformation> deviceList;
    QVector<MediaObjectInfo> searchResults;
    QTcpServer* tcpServer = nullptr;
    ClientConnection* clientSocket = nullptr;

signals:
    void SetPlayerFile(QString path);
    void SetSysVol(quint8 volume);
    void SetPlaybackStatus(QString status);
    void SetPlaysource(quint8 source);
    void Setbackmode(quint8 mode);
    void GetSysData();
    void SetMute();
    void SendSearchFileName(QString text);

private slots:
    void disConnect();
    void on_readyRead();

private:
    struct Command;
    static const Command kCommands[];

    // The fields the state reply shows, in one place; a reply is built again only when one of them changed.
    auto stateFields() const
    {
        return std::tie(Playbacktime, Totaltime, Currentlypath, Currentlyname, Albumname, Artistname, Currentlydecoder,
                        ListPath, Systemvolume, Playbackmode, IsHiFi, Currentdevicename, Soundsource, SysMute,
                        CurrentlyID, TotalID);
    }
    using StateFields = std::tuple<int, int, QString, QString, QString, QString, QString, QString, quint16, quint8,
                                   bool, QString, quint8, bool, int, int>;

    const QByteArray& stateReply();
    void listFolderCommand(const QString& path);
    void newConnection(qintptr fd);
    void dropClient(ClientConnection* socket);

    QString mediaRoot;
    QPointer<ClientConnection> searchClient; // the connection whose search is being answered
    bool discarding = false; // inside an oversized request
    std::optional<StateFields> replyFields; // what stateBytes shows
    QByteArray stateBytes;
};

} // namespace mirrun
