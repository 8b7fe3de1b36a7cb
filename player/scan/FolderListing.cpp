/*
 * Turns an open directory into a sorted list of folders and files. Each entry is first classified,
 * from the type the directory reports where possible, otherwise by a stat call. Links go through
 * canonicalPath() and liesWithin() before they count as anything, so both the link's target and
 * the boundary are compared in resolved form. listFolder() merely opens the path and hands the
 * descriptor to listOpenedFolder().
 */
#include "FolderListing.h"

#include "FileNames.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirrun {

namespace {

enum class Kind { Folder, File, Other };

Kind kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISREG(mode))
        return Kind::File;
    return Kind::Other;
}

// A link counts as what it leads to, and only while that stays inside the boundary.
Kind followLink(const QByteArray& folder, const char* name, const QByteArray& boundary)
{
    QByteArray path = folder;
    if (!path.endsWith('/'))
        path += '/';
    path += name;
    // A dangling or looping link does not resolve, gives an empty path and is left out like one
    // that leads outside.
    const QByteArray target = canonicalPath(path);
    if (target.isEmpty() || !liesWithin(target, boundary))
        return Kind::Other;
    struct stat st {};
    if (::stat(target.constData(), &st) != 0)
        return Kind::Other;
    return kindOf(st.st_mode);
}

// For file systems that do not report entry types in the listing.
Kind statEntry(int dirFd, const QByteArray& folder, const char* name, const QByteArray& boundary)
{
    struct stat st {};
    // Without AT_SYMLINK_NOFOLLOW a link would be reported as its target and would skip the
    // boundary check in followLink().
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Other;
    if (S_ISLNK(st.st_mode))
        return followLink(folder, name, boundary);
    return kindOf(st.st_mode);
}

} // namespace

QByteArray canonicalPath(const QByteArray& path)
{
    if (path.isEmpty())
        return {};
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved) == nullptr)
        return {};
    return QByteArray(resolved);
}

bool liesWithin(const QByteArray& path, const QByteArray& boundary)
{
    // Every path starts with an empty prefix, so an empty boundary has to be refused explicitly.
    if (boundary.isEmpty() || !path.startsWith(boundary))
        return false;
    if (path.size() == boundary.size() || boundary.endsWith('/'))
        return true;
    // A shared prefix is not enough: with boundary "/run/media/a", the path "/run/media/ab" has
    // "b" at index 12 and fails, while "/run/media/a/x" has "/" there and passes.
    return path.at(boundary.size()) == '/';
}

std::optional<QVector<FolderEntry>> listOpenedFolder(int dirFd, const QByteArray& folder, const QByteArray& boundary)
{
    // On success the stream owns dirFd and closedir() closes it; on failure it is still open and
    // must be closed here.
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return std::nullopt;
    }
    QVector<FolderEntry> folders;
    QVector<FolderEntry> files;
    bool rawBytes = false;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue; // ".", ".." and hidden entries
        Kind kind = Kind::Other;
        switch (entry->d_type) {
        case DT_DIR:
            kind = Kind::Folder;
            break;
        case DT_REG:
            kind = Kind::File;
            break;
        case DT_LNK:
            kind = followLink(folder, name, boundary);
            break;
        case DT_UNKNOWN:
            kind = statEntry(dirFd, folder, name, boundary);
            break;
        default:
            break;
        }
        if (kind == Kind::Other)
            continue;
        const QString text = decodeFileName(QByteArray(name));
        // One such name in either group switches both sorts to the slower comparison, which
        // converts names each time it is called.
        rawBytes = rawBytes || hasRawBytes(text);
        (kind == Kind::Folder ? folders : files).append({text, kind == Kind::Folder});
    }
    ::closedir(dir);

    const auto byName = [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; };
    // Names that are not valid UTF-8 sort as they are shown; names shown alike keep their byte order.
    const auto byShownName = [](const FolderEntry& a, const FolderEntry& b) {
        // Names ending in the bytes FE and FF are both shown with U+FFFD and compare equal as
        // text; their encoded bytes then put FE first, so the order does not depend on how the
        // directory returned them.
        const QString shownA = shownName(a.name);
        const QString shownB = shownName(b.name);
        return shownA != shownB ? shownA < shownB : encodeFileName(a.name) < encodeFileName(b.name);
    };
    if (rawBytes) {
        std::sort(folders.begin(), folders.end(), byShownName);
        std::sort(files.begin(), files.end(), byShownName);
    } else {
        std::sort(folders.begin(), folders.end(), byName);
        std::sort(files.begin(), files.end(), byName);
    }
    // Folders stay in front, which is what makes the scan thread finish the sub-trees before a
    // folder's own files.
    folders.append(files);
    return folders;
}

std::optional<QVector<FolderEntry>> listFolder(const QString& folder, const QByteArray& boundary)
{
    const QByteArray path = encodeFileName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Ownership of fd passes on here, even if the listing fails, so it must not be closed again.
    return listOpenedFolder(fd, path, boundary);
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace mirrun
