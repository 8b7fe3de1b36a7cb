#include "FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

DWORD GetCurrentDirectory(DWORD size, LPTSTR buffer)
{
    std::string folder(256, '\0');
    while (!::getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE) return 0;
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    const auto length = static_cast<DWORD>(folder.size());
    if (!buffer || size <= length) return length + 1;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return length;
}

BOOL SetCurrentDirectory(LPCTSTR path)
{
    return path && *path && ::chdir(path) == 0;
}

BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES)
{
    return path && *path && ::mkdir(path, 0777) == 0;
}

BOOL DeleteFile(LPCTSTR path)
{
    if (!path || !*path) return FALSE;
    struct stat st {};
    // A folder is refused; a symbolic link is removed itself, whatever it points to.
    if (::lstat(path, &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
    return ::unlink(path) == 0;
}

namespace {

// The permissions a newly created file gets.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view content)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadWhole(const char* path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    content.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// The kernel's own answer, and the permission bits besides: a file nobody may write is read-only
// also for a process the kernel would let write it anyway (root).
bool MayWrite(const char* path, const struct stat& st)
{
    return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// The names of a file's extended attributes (none on a file system without them); nothing when
// they cannot be read.
std::optional<std::vector<std::string>> AttributeNames(const std::function<ssize_t(char*, std::size_t)>& list)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
        std::string buffer(static_cast<std::size_t>(size), '\0');
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE) continue; // one was added meanwhile
        if (got < 0) return std::nullopt;
        std::vector<std::string> names;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got); at = buffer.find('\0', at) + 1)
            names.emplace_back(buffer.c_str() + at);
        return names;
    }
}

// The new file gets the old one's extended attributes (its access list among them) and loses
// those it had from its folder only.
bool CopyAttributes(int fd, const char* from)
{
    const auto wanted = AttributeNames([&](char* b, std::size_t n) { return ::listxattr(from, b, n); });
    const auto present = AttributeNames([&](char* b, std::size_t n) { return ::flistxattr(fd, b, n); });
    if (!wanted || !present) return false;
    for (const std::string& name : *present)
        if (std::find(wanted->begin(), wanted->end(), name) == wanted->end() && ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    for (const std::string& name : *wanted) {
        const ssize_t size = ::getxattr(from, name.c_str(), nullptr, 0);
        if (size < 0) return false;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::getxattr(from, name.c_str(), value.data(), value.size());
        if (got < 0 || ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

// Owner and group first (the new file may have its folder's group): a change of owner clears the
// set-id bits the mode then gives back.
bool TakeOver(int fd, const char* old, const struct stat& st)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    if ((st.st_uid != made.st_uid || st.st_gid != made.st_gid) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        return false;
    return ::fchmod(fd, st.st_mode & 07777) == 0 && CopyAttributes(fd, old);
}

// A dot, the target's name and a dot with six random characters; the name is shortened (never
// inside a character) where the whole would be longer than a folder entry may be.
std::string TemporaryBeside(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(start);
    constexpr std::size_t kAdded = 8;
    if (name.size() + kAdded > NAME_MAX) {
        std::size_t cut = NAME_MAX - kAdded;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return path.substr(0, start) + "." + name + ".XXXXXX";
}

void SyncFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

enum class Beside { Saved, Failed, Unsuitable };

// Unsuitable: the new file could not be made or be given what the old one has; nothing was
// written and the caller may write in place. Failed: the target is as it was.
Beside SaveBeside(const std::string& path, std::string_view content, const struct stat* old)
{
    std::string temporary = TemporaryBeside(path);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Beside::Unsuitable;
    if (!(old ? TakeOver(fd, path.c_str(), *old) : ::fchmod(fd, NewFileMode()) == 0)) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return Beside::Unsuitable;
    }
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return Beside::Failed;
    }
    SyncFolderOf(path);
    return Beside::Saved;
}

// Room for the whole content is reserved first, so that a full disk is found while the file is
// still the old one; then the content, then the length.
bool WriteInPlace(const char* path, std::string_view content)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const auto size = static_cast<off_t>(content.size());
    const bool roomy = size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 ||
                       (errno != ENOSPC && errno != EDQUOT && errno != EFBIG);
    const bool written = roomy && WriteAll(fd, content) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

} // namespace

bool ReplaceFileContents(const char* target, std::string_view content)
{
    if (!target || !*target) return false;
    std::string path = target;
    struct stat st {};
    if (::lstat(target, &st) == 0 && S_ISLNK(st.st_mode)) {
        // The link stays; the file it names is saved (made, when it names none yet).
        char* resolved = ::realpath(target, nullptr);
        if (!resolved) return errno == ENOENT && WriteInPlace(target, content);
        path = resolved;
        std::free(resolved);
    }
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT && SaveBeside(path, content, nullptr) == Beside::Saved;
    if (!S_ISREG(st.st_mode) || !MayWrite(path.c_str(), st)) return false;
    if (st.st_nlink == 1) {
        const Beside beside = SaveBeside(path, content, &st);
        if (beside != Beside::Unsuitable) return beside == Beside::Saved;
    }
    return WriteInPlace(path.c_str(), content);
}

bool ReplaceFileWith(const char* target, const std::function<bool(const char* temporary)>& write)
{
    if (!target || !*target) return false;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    std::string temporary = ((error ? std::filesystem::path("/tmp") : folder) / "tessaro-save-XXXXXX").string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    std::string content;
    bool written = false;
    try {
        written = write(temporary.c_str()) && ReadWhole(temporary.c_str(), content);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    ::unlink(temporary.c_str());
    return written && ReplaceFileContents(target, content);
}
