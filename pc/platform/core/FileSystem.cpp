#include "FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

bool SyncFile(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

bool ReplaceFileWith(const char* target, const std::function<bool(const char* temporary)>& write)
{
    if (!target || !*target) return false;
    const std::filesystem::path path(target);
    std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    ::close(fd);
    bool written = false;
    try {
        written = write(temporary.c_str());
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    struct stat old {};
    // mkstemp made the file private; it gets what the file it replaces had.
    const mode_t mode = ::stat(target, &old) == 0 ? old.st_mode & 07777 : NewFileMode();
    if (!written || !SyncFile(temporary.c_str()) || ::chmod(temporary.c_str(), mode) != 0 ||
        std::rename(temporary.c_str(), target) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
