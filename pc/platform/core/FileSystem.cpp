#include "FileSystem.h"

#include <cerrno>
#include <cstring>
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
