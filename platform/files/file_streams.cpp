// The C run time's wide-path calls on device paths. Streams are host FILE objects over the host
// file, made with fopencookie so that the storage-card budget of the tests applies to them too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>

#include "platform/files/host_files.h"

namespace {

struct StreamCookie {
    int fd;
    int* writeError; // where a failed write leaves its errno, or null
};

ssize_t CookieRead(void* cookie, char* buffer, size_t size)
{
    return ::read(static_cast<StreamCookie*>(cookie)->fd, buffer, size);
}

ssize_t CookieWrite(void* cookie, const char* buffer, size_t size)
{
    auto* stream = static_cast<StreamCookie*>(cookie);
    size_t allowed = platform::TakeWriteBudget(size);
    ssize_t n = -1;
    if (allowed == 0 && size > 0)
        errno = ENOSPC;
    else
        n = ::write(stream->fd, buffer, allowed);
    // glibc treats a short count as an error of the stream; the card is full.
    if (n >= 0 && static_cast<size_t>(n) < size)
        errno = ENOSPC;
    if ((n < 0 || static_cast<size_t>(n) < size) && stream->writeError)
        *stream->writeError = errno;
    return n;
}

int CookieSeek(void* cookie, off64_t* offset, int whence)
{
    off_t position = ::lseek(static_cast<StreamCookie*>(cookie)->fd, *offset, whence);
    if (position < 0)
        return -1;
    *offset = position;
    return 0;
}

int CookieClose(void* cookie)
{
    auto* stream = static_cast<StreamCookie*>(cookie);
    int result = ::close(stream->fd);
    delete stream;
    return result;
}

// errno for a failed name operation, from the system error the file layer set.
int ErrnoFromLastError()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_DISK_FULL:
        return ENOSPC;
    default:
        return EINVAL;
    }
}

int CrtResult(BOOL ok)
{
    if (ok)
        return 0;
    errno = ErrnoFromLastError();
    return -1;
}

} // namespace

FILE* _wfopen(const wchar_t* path, const wchar_t* mode)
{
    if (!path || !mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    int flags = O_CLOEXEC;
    bool plus = std::wcschr(mode, L'+') != nullptr;
    switch (mode[0]) {
    case L'r':
        flags |= plus ? O_RDWR : O_RDONLY;
        break;
    case L'w':
        flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case L'a':
        flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        errno = EINVAL;
        return nullptr;
    }
    std::string host = platform::HostFilePath(path);
    if (host.empty()) {
        errno = GetLastError() == ERROR_INVALID_NAME ? EINVAL : ENOENT;
        return nullptr;
    }
    struct stat info {};
    if (::stat(host.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) || ((flags & (O_WRONLY | O_RDWR)) && platform::IsHostReadOnly(info))) {
            errno = EACCES;
            return nullptr;
        }
    }
    int fd = (flags & (O_WRONLY | O_RDWR)) == 0 ? platform::OpenRegularFileForReading(host)
                                                 : platform::OpenRegularFileForWriting(host, flags, 0666);
    if (fd < 0)
        return nullptr;
    const char* hostMode = mode[0] == L'r' ? (plus ? "r+" : "r")
        : mode[0] == L'w'                  ? (plus ? "w+" : "w")
                                           : (plus ? "a+" : "a");
    FILE* stream = platform::StreamOnHostFile(fd, hostMode, nullptr);
    if (!stream)
        ::close(fd);
    return stream;
}

namespace platform {

FILE* StreamOnHostFile(int fd, const char* hostMode, int* writeError)
{
    auto* cookie = new StreamCookie{fd, writeError};
    cookie_io_functions_t functions{CookieRead, CookieWrite, CookieSeek, CookieClose};
    FILE* stream = ::fopencookie(cookie, hostMode, functions);
    if (!stream) {
        delete cookie;
        return nullptr;
    }
    // With a budget in force every fwrite reaches the card at once, so its count tells the truth.
    if (WriteBudget().load() >= 0)
        std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

} // namespace platform

int _wremove(const wchar_t* path) { return CrtResult(DeleteFileW(path)); }

int _wunlink(const wchar_t* path) { return CrtResult(DeleteFileW(path)); }

int _wrename(const wchar_t* from, const wchar_t* to) { return CrtResult(MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED)); }

int _wmkdir(const wchar_t* path) { return CrtResult(CreateDirectoryW(path, nullptr)); }

int _wrmdir(const wchar_t* path) { return CrtResult(RemoveDirectoryW(path)); }
