/*
 * Translates between the host's files and the device's view of them: paths, error numbers,
 * attributes and times. Errors travel in two ways: HostFilePath and FailWith set a last error kept
 * per thread, while the functions that open, resolve or read host files leave errno, which
 * ErrorFromErrno translates but does not store. HostFilePath checks a device path before mapping
 * it to a host path. The two open functions judge the opened descriptor as well as the name, and
 * ReadRegularFile builds on the one for reading.
 */
#include "platform/files/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "platform/device.h"
#include "platform/files/storage_cards.h"
#include "platform/text/utf8.h"

namespace {

// One value per thread, so a failure on one thread cannot replace the error another is about to
// read. Reading it does not reset it.
thread_local DWORD t_lastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }

namespace platform {

DWORD ErrorFromErrno(int error, const std::string& hostPath)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT: {
        if (hostPath.empty())
            return ERROR_FILE_NOT_FOUND;
        // For "/a/b/c.txt" the folder tested is "/a/b"; a name without a slash is tested against
        // the current folder. "/c.txt" leaves an empty folder, which means the host root and
        // counts as existing without a stat.
        size_t slash = hostPath.rfind('/');
        std::string folder = slash == std::string::npos ? std::string(".") : hostPath.substr(0, slash);
        struct stat info {};
        if (folder.empty() || (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
            return ERROR_FILE_NOT_FOUND;
        return ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

BOOL FailWith(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

bool IsDeviceFileName(const std::wstring& name)
{
    // The separator is tested apart from the shared set, which leaves it out so that HostFilePath
    // can apply the same set to whole paths.
    return name.find(L'\\') == std::wstring::npos && name.find_first_of(kCharactersNotInNames) == std::wstring::npos;
}

std::string HostFilePath(LPCWSTR devicePath)
{
    if (!devicePath || !*devicePath) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return {};
    }
    std::string hostForm;
    // The conversion serves only as a check here: hostForm is dropped, and the path returned comes
    // from HostPathFromDevicePath.
    if (std::wcspbrk(devicePath, kCharactersNotInNames) || !HostNameFromWide(devicePath, hostForm)) {
        SetLastError(ERROR_INVALID_NAME);
        return {};
    }
    // MAX_PATH counts the terminating null, so the longest path accepted has MAX_PATH - 1
    // characters.
    if (std::wcslen(devicePath) >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return {};
    }
    return HostPathFromDevicePath(devicePath);
}

int OpenRegularFileForReading(const std::string& hostPath)
{
    // Without O_NONBLOCK the open of a named pipe waits for a writer that may never come.
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    // Asking the descriptor rather than the path ties the answer to the file actually opened, even
    // if the name has since moved. errno is set after the close, which may change it.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::string RealHostPath(const std::string& hostPath)
{
    char* resolved = ::realpath(hostPath.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string real = resolved;
    std::free(resolved);
    return real;
}

int OpenRegularFileForWriting(const std::string& hostPath, int flags, mode_t mode)
{
    // Without O_NONBLOCK the open of a named pipe waits for a reader that may never come; the
    // emptying waits until the file is known to be a regular one.
    const bool truncates = (flags & O_TRUNC) != 0;
    // This comes before the open because O_CREAT could otherwise make a file before the descriptor
    // can be checked.
    if (!StaysOnItsCard(hostPath)) {
        errno = EACCES;
        return -1;
    }
    int fd = ::open(hostPath.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) {
        if (errno == ENXIO) // a pipe that no one reads
            errno = EACCES;
        return -1;
    }
    struct stat info {};
    // Holds the first failure; each later step runs only while it is 0, so the file is emptied
    // last, after every check has passed.
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode) || !OpenedOnItsCard(hostPath, fd))
        error = EACCES;
    int status = error == 0 ? ::fcntl(fd, F_GETFL) : -1;
    if (error == 0 && (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0))
        error = errno;
    if (error == 0 && truncates && ::ftruncate(fd, 0) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool ReadRegularFile(const std::string& hostPath, std::string& bytes)
{
    // Old contents go even if the open fails. After a failed read, the bytes read up to then
    // remain.
    bytes.clear();
    int fd = OpenRegularFileForReading(hostPath);
    if (fd < 0)
        return false;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is repeated; a short read is simply appended, and only 0
        // ends the loop.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// One write bit for anyone is enough to make this false: mode 0444 is read-only, 0464 is not.
// Whether this process may write is not asked.
bool IsHostReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

FILETIME FileTimeFromTimespec(const struct timespec& time)
{
    // 1601-01-01 to 1970-01-01 in 100-nanosecond steps.
    constexpr long long kEpochDifference = 116444736000000000LL;
    // One second and 250 nanoseconds after 1970 gives 10000000 + 2 + 116444736000000000 =
    // 116444736010000002. Times before 1601 come out negative and are held at 0.
    long long ticks = static_cast<long long>(time.tv_sec) * 10000000LL + time.tv_nsec / 100 + kEpochDifference;
    if (ticks < 0)
        ticks = 0;
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
    result.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
    return result;
}

DWORD AttributesFromStat(const std::string& hostPath, const struct stat& info)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode)) {
        attributes = FILE_ATTRIBUTE_DIRECTORY;
        if (IsStorageCardFolder(hostPath))
            attributes |= FILE_ATTRIBUTE_TEMPORARY;
    } else {
        attributes = FILE_ATTRIBUTE_ARCHIVE;
    }
    if (IsHostReadOnly(info))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // A dot-name is hidden on the host; the device says so in its own words. The device root
    // itself is never hidden, whatever its host name.
    std::string_view path = std::string_view(hostPath).substr(0, hostPath.find_last_not_of('/') + 1);
    // Trailing slashes are already cut, so "/a/.b/" is judged by ".b" and is hidden. A path of
    // slashes alone becomes empty, has no slash to find and is not hidden.
    size_t slash = path.rfind('/');
    if (path != DeviceRoot() && slash != std::string_view::npos && path.compare(slash + 1, 1, ".") == 0)
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

} // namespace platform
