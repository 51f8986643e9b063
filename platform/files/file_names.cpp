// Operations on files and folders by name: delete, move, copy, folders, attributes, temporary names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/files/host_files.h"

using platform::FailWith;

namespace {

// Carries out name operations by turning device paths into host paths with HostFilePath, testing
// the host file's state and then making a POSIX call. Rules the host does not enforce itself, such
// as read-only files and files open without delete sharing, are tested before the call that would
// break them. Failures return FALSE, 0 or INVALID_FILE_ATTRIBUTES, with the reason in the last
// error; an empty host path returns at once, without setting another error. Moves between file
// systems and plain copies share CopyHostFile, and temporary names are claimed by creating the
// file through CreateFileW.
bool StatPath(const std::string& host, struct stat& info)
{
    if (::stat(host.c_str(), &info) == 0)
        return true;
    SetLastError(platform::ErrorFromErrno(errno, host));
    return false;
}

// Pushes a file's content to storage; a read-only descriptor is enough for fsync. False means only
// that the file could not be opened.
bool SyncFile(const std::string& host)
{
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fsync(fd);
    ::close(fd);
    return true;
}

// A rename changes the folder, not the file, so the folder itself must be synced for the new name
// to outlast a power loss. This is best effort: a folder that cannot be opened is passed over.
void SyncFolderOf(const std::string& host)
{
    size_t slash = host.rfind('/');
    if (slash == std::string::npos)
        return;
    int fd = ::open(host.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Copies content and permission bits in 64 KB pieces. Callers do their own checks for read-only
// and existing targets first, since an open without O_EXCL empties whatever file is there.
BOOL CopyHostFile(const std::string& from, const std::string& to, bool failIfExists)
{
    int in = platform::OpenRegularFileForReading(from);
    if (in < 0)
        return FailWith(platform::ErrorFromErrno(errno, from));
    struct stat info {};
    ::fstat(in, &info);
    int out = platform::OpenRegularFileForWriting(
        to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0), info.st_mode & 0777);
    if (out < 0) {
        // Kept before the close, which may overwrite errno.
        int error = errno;
        ::close(in);
        return FailWith(error == EEXIST ? ERROR_FILE_EXISTS : platform::ErrorFromErrno(error, to));
    }
    char buffer[65536];
    DWORD failure = ERROR_SUCCESS;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        // A read broken off by a signal has moved no data, so it is simply repeated; 0 is the end
        // of the file and leaves failure at ERROR_SUCCESS.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                failure = platform::ErrorFromErrno(errno);
            break;
        }
        // The write budget stands in for free space: if it grants less than the piece just read,
        // the piece is not written at all and the copy ends as on a full disk.
        size_t allowed = platform::TakeWriteBudget(static_cast<size_t>(n));
        if (allowed < static_cast<size_t>(n) || ::write(out, buffer, allowed) != static_cast<ssize_t>(allowed)) {
            failure = allowed < static_cast<size_t>(n) ? ERROR_DISK_FULL : platform::ErrorFromErrno(errno);
            break;
        }
    }
    ::close(in);
    ::close(out);
    // An incomplete copy is removed, so that it cannot be taken for a whole file.
    if (failure != ERROR_SUCCESS) {
        ::unlink(to.c_str());
        return FailWith(failure);
    }
    return TRUE;
}

} // namespace

BOOL DeleteFileW(LPCWSTR path)
{
    std::string host = platform::HostFilePath(path);
    struct stat info {};
    if (host.empty() || !StatPath(host, info))
        return FALSE;
    // unlink asks for rights on the folder, not on the file, so without this test a read-only file
    // would be deleted.
    if (S_ISDIR(info.st_mode) || platform::IsHostReadOnly(info))
        return FailWith(ERROR_ACCESS_DENIED);
    // The host lets an open file be unlinked, so the sharing rule has to be applied here.
    if (platform::IsOpenWithoutDeleteShare(info))
        return FailWith(ERROR_SHARING_VIOLATION);
    if (::unlink(host.c_str()) != 0)
        return FailWith(platform::ErrorFromErrno(errno, host));
    return TRUE;
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    std::string source = platform::HostFilePath(from);
    if (source.empty())
        return FALSE;
    std::string target = platform::HostFilePath(to);
    if (target.empty())
        return FALSE;
    struct stat info {};
    if (!StatPath(source, info))
        return FALSE;
    if (platform::IsOpenWithoutDeleteShare(info))
        return FailWith(ERROR_SHARING_VIOLATION);
    struct stat existing {};
    // lstat rather than stat, so that a link leading nowhere still counts as a taken name.
    bool targetExists = ::lstat(target.c_str(), &existing) == 0;
    // Moving a file onto its own name is no conflict and needs no replace flag; the rename below
    // then changes nothing.
    if (targetExists && !(source == target)) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING))
            return FailWith(ERROR_ALREADY_EXISTS);
        // Only a file may replace a file: a folder on either side is refused even with
        // MOVEFILE_REPLACE_EXISTING.
        if (S_ISDIR(existing.st_mode) || S_ISDIR(info.st_mode) || platform::IsHostReadOnly(existing))
            return FailWith(ERROR_ACCESS_DENIED);
        if (platform::IsOpenWithoutDeleteShare(existing))
            return FailWith(ERROR_SHARING_VIOLATION);
    }
    // The data of the new file reaches the card before its name replaces the old one, so that a
    // power loss leaves one whole file or the other.
    if (targetExists && S_ISREG(info.st_mode))
        SyncFile(source);
    // When no target was seen and replacing is not allowed, RENAME_NOREPLACE makes the kernel
    // refuse a name that appeared after the lstat, which comes back as EEXIST.
    int result = (targetExists || (flags & MOVEFILE_REPLACE_EXISTING))
        ? ::rename(source.c_str(), target.c_str())
        : ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    // File systems that do not know RENAME_NOREPLACE answer EINVAL, so the plain rename is tried.
    if (result != 0 && errno == EINVAL && !targetExists)
        result = ::rename(source.c_str(), target.c_str());
    // rename cannot cross file systems. With MOVEFILE_COPY_ALLOWED a regular file is copied
    // instead, and its source is removed only after the whole copy succeeded; a folder keeps the
    // EXDEV failure.
    if (result != 0 && errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(info.st_mode)) {
        if (!CopyHostFile(source, target, false))
            return FALSE;
        ::unlink(source.c_str());
        result = 0;
    }
    if (result != 0)
        return FailWith(errno == EEXIST ? ERROR_ALREADY_EXISTS : platform::ErrorFromErrno(errno, target));
    if (flags & MOVEFILE_WRITE_THROUGH || targetExists)
        SyncFolderOf(target);
    return TRUE;
}

// Without the replace flag, an existing target fails with ERROR_ALREADY_EXISTS.
BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED); }

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists)
{
    std::string source = platform::HostFilePath(from);
    if (source.empty())
        return FALSE;
    std::string target = platform::HostFilePath(to);
    if (target.empty())
        return FALSE;
    struct stat existing {};
    // A target that cannot be examined, usually because it does not exist yet, skips both
    // refusals.
    if (::stat(target.c_str(), &existing) == 0) {
        if (failIfExists)
            return FailWith(ERROR_FILE_EXISTS);
        if (S_ISDIR(existing.st_mode) || platform::IsHostReadOnly(existing))
            return FailWith(ERROR_ACCESS_DENIED);
    }
    return CopyHostFile(source, target, false);
}

// The security attributes are ignored; the new folder gets mode 0777 less the process's umask.
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES)
{
    std::string host = platform::HostFilePath(path);
    if (host.empty())
        return FALSE;
    if (::mkdir(host.c_str(), 0777) != 0)
        return FailWith(platform::ErrorFromErrno(errno, host));
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path)
{
    std::string host = platform::HostFilePath(path);
    if (host.empty())
        return FALSE;
    // The device's root is refused even when empty. Host paths are compared, so any spelling that
    // HostFilePath maps to the same string is caught.
    if (host == platform::HostFilePath(L"\\"))
        return FailWith(ERROR_ACCESS_DENIED);
    struct stat info {};
    if (!StatPath(host, info))
        return FALSE;
    if (!S_ISDIR(info.st_mode))
        return FailWith(ERROR_DIRECTORY);
    // POSIX lets rmdir report a folder with entries as either EEXIST or ENOTEMPTY; EEXIST is
    // translated here because elsewhere it means a name already taken.
    if (::rmdir(host.c_str()) != 0)
        return FailWith(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : platform::ErrorFromErrno(errno, host));
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    std::string host = platform::HostFilePath(path);
    struct stat info {};
    if (host.empty() || !StatPath(host, info))
        return INVALID_FILE_ATTRIBUTES;
    return platform::AttributesFromStat(host, info);
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes)
{
    std::string host = platform::HostFilePath(path);
    struct stat info {};
    if (host.empty() || !StatPath(host, info))
        return FALSE;
    // Read-only is kept in the write bits: setting it turns 0644 into 0444, and clearing it gives
    // write back to the owner alone, 0444 to 0644. Other attributes are not stored.
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (platform::IsHostReadOnly(info))
        mode |= S_IWUSR;
    if (::chmod(host.c_str(), mode) != 0)
        return FailWith(platform::ErrorFromErrno(errno, host));
    return TRUE;
}

UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR tempFileName)
{
    if (!path || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = platform::HostFilePath(path);
    struct stat info {};
    if (folder.empty() || !StatPath(folder, info))
        return 0;
    if (!S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    std::wstring base = path;
    if (!base.empty() && base.back() != L'\\')
        base += L'\\';
    if (prefix)
        base += std::wstring(prefix).substr(0, 3);
    // Only the low 16 bits enter the name: folder \Temp, prefix "abcd" and number 0x12345 give
    // \Temp\abc2345.tmp.
    auto nameFor = [&](UINT number) {
        wchar_t digits[16];
        std::swprintf(digits, 16, L"%X.tmp", number & 0xFFFF);
        return base + digits;
    };
    auto store = [&](const std::wstring& name) {
        // The caller's buffer is taken to hold MAX_PATH characters, the last of them for the
        // terminator.
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        std::wmemcpy(tempFileName, name.c_str(), name.size() + 1);
        return true;
    };
    // A number chosen by the caller only forms the name: no file is created and none is looked
    // for.
    if (unique != 0)
        return store(nameFor(unique)) ? (unique & 0xFFFF) : 0;
    // Starts from the process id and runs on between calls, so a later call goes on after the last
    // number tried.
    static UINT counter = static_cast<UINT>(::getpid()) * 7919u;
    for (int attempt = 0; attempt < 0xFFFF; ++attempt) {
        UINT number = (++counter & 0xFFFF);
        // Zero is skipped because returning it would mean failure.
        if (number == 0)
            continue;
        std::wstring name = nameFor(number);
        // CREATE_NEW tests and takes the name in one step, so two callers cannot both get it. The
        // empty file stays behind to hold the name.
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // Only a taken name is worth another number; any other error would recur, and is left
            // for the caller.
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return 0;
        }
        CloseHandle(file);
        if (!store(name)) {
            // The name does not fit the caller's buffer, so the file just made would be left with
            // nobody knowing of it.
            DeleteFileW(name.c_str());
            return 0;
        }
        return number;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
