// Feeds arbitrary bytes to the command server as one command read from its client, against a small
// media tree that holds links out of the tree, to the tree's root and in a loop. Whatever the bytes, the
// server must not crash, and a folder it accepts (ListPath) must resolve inside the media root.
// Every "@" of the input stands for the media root's path (which differs from run to run), so that the
// fuzzer can reach the tree's folders and links.
#include "FolderListing.h"
#include "QHttpServer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace {

struct MediaTree {
    std::filesystem::path base;
    QString root;

    MediaTree()
    {
        char pattern[] = "/tmp/mirrun-fuzz-remote-XXXXXX";
        base = ::mkdtemp(pattern);
        root = QString::fromStdString((base / "media").string());
        const QString stick = root + "/STICK";
        QDir().mkpath(stick + "/Music/Album");
        QDir().mkpath(QString::fromStdString((base / "outside").string()));
        for (const char* name : {"/a.mp3", "/b.txt", "/Music/c.flac", "/Music/Album/d.wav"})
            QFile(stick + name).open(QIODevice::WriteOnly);
        ::symlink("/", (stick + "/root").toUtf8().constData());
        ::symlink("../../outside", (stick + "/out").toUtf8().constData());
        ::symlink("..", (stick + "/Music/up").toUtf8().constData());
        ::symlink("loop", (stick + "/loop").toUtf8().constData());
    }
    ~MediaTree() { std::filesystem::remove_all(base); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MediaTree tree;
    static mirrun::QHttpServer server(tree.root);
    static const QByteArray root = mirrun::canonicalPath(tree.root.toUtf8());
    server.deviceList = {{"sda1", "vfat", "STICK", "UUID", tree.root + "/STICK"}};

    server.ListPath.clear();
    QByteArray command(reinterpret_cast<const char*>(data), int(size));
    command.replace('@', tree.root.toUtf8());
    server.executeCommand(command);
    if (!server.ListPath.isEmpty()) {
        const QByteArray listed = mirrun::canonicalPath(server.ListPath.toUtf8());
        if (!mirrun::liesWithin(listed, root) && server.ListPath != tree.root)
            std::abort();
    }
    return 0;
}
