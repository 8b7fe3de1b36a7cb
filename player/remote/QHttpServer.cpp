#include "QHttpServer.h"

#include "AudioSuffix.h"
#include "ClientConnection.h"
#include "FileNames.h"
#include "FolderListing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <climits>
#include <cstring>
#include <functional>

#include <sys/stat.h>

namespace mirrun {

namespace {

const QString kStateCommand = QStringLiteral("/Q9/Get/Currentdata");
const QByteArray kStateCommandBytes = QByteArrayLiteral("/Q9/Get/Currentdata");

// Values of the set commands: a decimal number, 0 when it is none, cut to its low 8 bits.
quint8 lowByte(const QString& text)
{
    return static_cast<quint8>(text.toInt());
}

QByteArray indented(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QJsonObject entry(bool isFile, const QString& name, const QString& path)
{
    return {
        {QStringLiteral("FileType"), isFile}, {QStringLiteral("FileName"), name}, {QStringLiteral("FilaPath"), path}};
}

bool isFolder(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Hands each accepted socket straight to the server, which reads and writes it itself.
class CommandListener : public QTcpServer {
public:
    CommandListener(std::function<void(qintptr)> accepted, QObject* parent)
        : QTcpServer(parent), accepted_(std::move(accepted))
    {}

protected:
    void incomingConnection(qintptr fd) override { accepted_(fd); }

private:
    std::function<void(qintptr)> accepted_;
};

} // namespace

// One command found anywhere in the text: its argument starts at a fixed position of the whole text,
// and the whole text's length must lie in [minLength, maxLength].
struct QHttpServer::Command {
    const char16_t* prefix;
    int argumentAt;
    int minLength;
    int maxLength;
    void (*run)(QHttpServer& server, const QString& argument);
};

const QHttpServer::Command QHttpServer::kCommands[] = {
    {u"/Q9/Get/Folder/", 14, 14, INT_MAX, [](QHttpServer& s, const QString& path) { s.listFolderCommand(path); }},
    {u"/Q9/Get/Search/", 15, 0, INT_MAX,
     [](QHttpServer& s, const QString& text) {
         s.searchClient = s.clientSocket;
         emit s.SendSearchFileName(text);
     }},
    {u"/Q9/Set/File/", 12, 12, INT_MAX, [](QHttpServer& s, const QString& path) { emit s.SetPlayerFile(path); }},
    // The value starts one character after the prefix: clients send a separator there.
    {u"/Q9/Set/Systemvolume/", 22, 22, 28,
     [](QHttpServer& s, const QString& value) {
         const quint8 volume = lowByte(value);
         s.Systemvolume = volume;
         emit s.SetSysVol(volume);
     }},
    {u"/Q9/Set/Playbackstatus/", 23, 23, INT_MAX,
     [](QHttpServer& s, const QString& status) { emit s.SetPlaybackStatus(status); }},
    {u"/Q9/Set/Soundsource/", 20, 20, 25,
     [](QHttpServer& s, const QString& value) {
         const quint8 source = lowByte(value);
         s.Soundsource = source;
         emit s.SetPlaysource(source);
     }},
    {u"/Q9/Set/Playbackmode/", 21, 21, INT_MAX,
     [](QHttpServer& s, const QString& value) { emit s.Setbackmode(lowByte(value)); }},
    {u"/Q9/Set/Mute/", 0, 0, INT_MAX, [](QHttpServer& s, const QString&) { emit s.SetMute(); }},
};

QHttpServer::QHttpServer(const QString& mediaRoot, QObject* parent) : QObject(parent), mediaRoot(mediaRoot)
{
    while (this->mediaRoot.size() > 1 && this->mediaRoot.endsWith(QLatin1Char('/')))
        this->mediaRoot.chop(1);
}

bool QHttpServer::listen(const QHostAddress& address, quint16 port)
{
    if (tcpServer != nullptr) {
        delete tcpServer;
        if (clientSocket != nullptr)
            dropClient(clientSocket);
    }
    tcpServer = new CommandListener([this](qintptr fd) { newConnection(fd); }, this);
    if (!tcpServer->listen(address, port)) {
        delete tcpServer;
        tcpServer = nullptr;
        return false;
    }
    return true;
}

void QHttpServer::newConnection(qintptr fd)
{
    if (clientSocket != nullptr)
        dropClient(clientSocket);
    auto* socket = new ClientConnection(fd, this);
    clientSocket = socket;
    discarding = false;
    connect(socket, &ClientConnection::disconnected, this, &QHttpServer::disConnect);
    // Only the current client is read; a replaced one was closed and disconnected when it was dropped.
    connect(socket, &ClientConnection::readyRead, this, [this, socket] {
        if (socket == clientSocket)
            on_readyRead();
    });
    emit GetSysData();
}

void QHttpServer::dropClient(ClientConnection* socket)
{
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
    if (socket == clientSocket)
        clientSocket = nullptr;
}

void QHttpServer::disConnect()
{
    // Only the current client is connected to this slot; earlier ones were dropped when replaced.
    if (auto* socket = qobject_cast<ClientConnection*>(sender()))
        dropClient(socket);
}

void QHttpServer::on_readyRead()
{
    if (clientSocket == nullptr)
        return;
    char buffer[kMaxCommandBytes];
    const qint64 n = clientSocket->receive(buffer, kMaxCommandBytes);
    if (n <= 0)
        return; // nothing yet, or the connection went and its notice follows
    // A read fills the buffer only for a request longer than a command may be: drop it. One read is
    // one command, so the request ends where the socket runs dry: it goes on only while more of it is
    // already waiting, and a read after a pause is the client's next command.
    if (n >= kMaxCommandBytes || discarding) {
        discarding = clientSocket->waitingBytes() > 0;
        return;
    }
    executeCommand(buffer, n);
}

void QHttpServer::executeCommand(const char* bytes, qint64 size)
{
    const auto* nul = static_cast<const char*>(std::memchr(bytes, '\0', std::size_t(size)));
    const qint64 length = nul != nullptr ? nul - bytes : size;
    // The state command is ASCII, so its bytes compare as its text does, without decoding them.
    if (length == kStateCommandBytes.size() && std::memcmp(bytes, kStateCommandBytes.constData(), length) == 0) {
        sendData(stateReply());
        return;
    }
    const QString text = QString::fromUtf8(bytes, int(length));
    for (const Command& command : kCommands) {
        if (!text.contains(QStringView(command.prefix)))
            continue;
        if (text.size() >= command.minLength && text.size() <= command.maxLength)
            command.run(*this, text.mid(command.argumentAt));
        return;
    }
}

qint64 QHttpServer::sendData(const QByteArray& data)
{
    if (clientSocket == nullptr || clientSocket->bytesToWrite() > kMaxPendingReplyBytes)
        return 0;
    return clientSocket->send(data.constData(), data.size()) ? data.size() : 0;
}

const QByteArray& QHttpServer::stateReply()
{
    if (ListPath.isEmpty())
        ListPath = Currentlypath.left(Currentlypath.lastIndexOf(QLatin1Char('/')));
    if (replyFields == stateFields())
        return stateBytes;
    const QJsonObject state{
        {QStringLiteral("Playbacktime"), Playbacktime},
        {QStringLiteral("Totaltime"), Totaltime},
        {QStringLiteral("Currentlypath"), Currentlypath},
        {QStringLiteral("Currentlyname"), Currentlyname},
        {QStringLiteral("Albumname"), Albumname},
        {QStringLiteral("Artistname"), Artistname},
        {QStringLiteral("Currentlydecoder"), Currentlydecoder},
        {QStringLiteral("Systemvolume"), int(Systemvolume)},
        {QStringLiteral("Playbackmode"), int(Playbackmode)},
        {QStringLiteral("IsHiFi"), IsHiFi},
        {QStringLiteral("Currentdevicename"), Currentdevicename},
        {QStringLiteral("Soundsource"), int(Soundsource)},
        {QStringLiteral("SysMute"), SysMute},
        {QStringLiteral("CurrentlyID"), CurrentlyID},
        {QStringLiteral("TotalID"), TotalID},
        {QStringLiteral("ListPath"), ListPath},
    };
    stateBytes = kStateCommand.toUtf8() + ' ' + QJsonDocument(state).toJson(QJsonDocument::Indented);
    replyFields = stateFields();
    return stateBytes;
}

void QHttpServer::listFolderCommand(const QString& path)
{
    // Only folders that resolve under the media root are listed; others are answered like a missing one.
    const QByteArray root = canonicalPath(mediaRoot.toUtf8());
    const QByteArray resolved = canonicalPath(path.toUtf8());
    if (root.isEmpty() || resolved.isEmpty() || !liesWithin(resolved, root) || !isFolder(resolved))
        return;

    QString listPath = path;
    if (listPath.endsWith(QLatin1Char('/')))
        listPath.chop(1);
    QJsonArray entries;
    if (listPath == mediaRoot) {
        for (const Deviceinformation& device : deviceList)
            entries.append(entry(false, device.displayName, device.mountPoint));
    } else {
        const auto listing = listFolder(path, root);
        if (!listing)
            return;
        for (const FolderEntry& item : *listing) {
            if (item.isFolder || isAudioSuffix(fileSuffix(item.name)))
                entries.append(
                    entry(!item.isFolder, shownName(item.name), shownName(listPath + QLatin1Char('/') + item.name)));
        }
    }
    ListPath = listPath;
    sendData("[[[" + indented(entries) + "]]]");
}

void QHttpServer::sendsearchresult()
{
    // A replaced connection never gets the answer meant for its successor, nor the other way round.
    if (searchClient == nullptr || searchClient != clientSocket)
        return;
    QJsonArray entries;
    for (const MediaObjectInfo& track : searchResults)
        entries.append(entry(true, shownName(track.name), shownName(track.path)));
    sendData("/Q9/Get/Search/[[[" + indented(entries) + "]]]");
}

} // namespace mirrun
