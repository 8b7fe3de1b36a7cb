// How the daemon reads one folder, shared by the enumeration thread, the command server and the folder
// browser: every sub-folder and file except "." and ".." and hidden entries (names beginning with "."),
// sub-folders first, then files, each group ascending by name compared as UTF-16 code units,
// case-sensitive (so "Zebra" precedes "apple"). Names are UTF-8 on disk; a name that is not keeps its bytes (FileNames.h).
//
// Links are followed, but only while their target stays inside a boundary folder (the stick's mount
// point, or the media root): a link that leads out of it, a dangling link and a link loop are left
// out. Entries that are neither folders nor regular files (sockets, pipes, devices) are left out.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

namespace mirrun {

struct FolderEntry {
    QString name;
    bool isFolder = false;
};

// The path with every link, "." and ".." resolved, as UTF-8 bytes; empty when it does not resolve.
QByteArray canonicalPath(const QByteArray& path);

// True when the canonical path `path` is `boundary` itself or lies below it (both canonical).
bool liesWithin(const QByteArray& path, const QByteArray& boundary);

// Lists `folder`; `boundary` is a canonical path. Empty optional when the folder cannot be opened.
std::optional<QVector<FolderEntry>> listFolder(const QString& folder, const QByteArray& boundary);

// The same for a folder already opened as `dirFd` (O_DIRECTORY), which the call takes over and
// closes; `folder` is its path, used to resolve links.
std::optional<QVector<FolderEntry>> listOpenedFolder(int dirFd, const QByteArray& folder, const QByteArray& boundary);

// `folder` + "/" + `name`, without doubling a trailing "/".
QString joinPath(const QString& folder, const QString& name);

} // namespace mirrun
