// The write-beside-then-replace of platform/file_replacement.h.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files/host_files.h"
#include "platform/files/replacement_target.h"
#include "platform/files/replacement_temporaries.h"

namespace platform {
namespace {

std::string ProcPathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// An unnamed file can be given a name through the process's view of its descriptors; where that
// view is missing, a name would have to come from a right the program does not have.
bool CanNameLater(int fd)
{
    char target[16];
    return ::readlink(ProcPathOf(fd).c_str(), target, sizeof target) > 0;
}

// The target as it is now must be the one the replacement was made for: a name that has come to
// lead elsewhere since (a link changed) is not written through.
bool ResolvesAsBefore(const std::string& hostName, SymbolicLinks links, const std::string& hostTarget,
                      ReplacementTarget& target)
{
    if (!ResolveReplacementTarget(hostName, links, target))
        return false;
    return target.hostPath == hostTarget || FailWith(ERROR_ACCESS_DENIED);
}

void SyncFolder(const std::string& hostFolder)
{
    int fd = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Makes a temporary under a fresh name of the helper's form in `hostFolder`: `create` makes the
// file under the name it is given, or fails leaving errno set. A name someone took meanwhile is
// tried afresh, up to 16 times. Returns the name, or an empty string with the last error set.
template <typename Create>
std::string CreateUnderFreshName(const std::string& hostFolder, Create create)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string temporary = hostFolder + "/" + NewTemporaryHostName();
        StartWriting(temporary);
        if (create(temporary))
            return temporary;
        int error = errno;
        StopWriting(temporary);
        if (error != EEXIST) {
            SetLastError(ErrorFromErrno(error, temporary));
            return {};
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return {};
}

// The create of a temporary refused for lack of permission in the folder (or a folder on a
// read-only mount), as opposed to a full card or no file handle left.
bool FolderTakesNoNewFile(DWORD createError)
{
    return createError == ERROR_ACCESS_DENIED || createError == ERROR_WRITE_PROTECT;
}

} // namespace

FileReplacement::FileReplacement(const wchar_t* target, SymbolicLinks links)
    : m_target(target ? target : L""), m_links(links)
{
    m_hostName = HostFilePath(m_target.c_str());
    ReplacementTarget resolved;
    if (m_hostName.empty() || !ResolveReplacementTarget(m_hostName, m_links, resolved))
        return;
    m_hostTarget = resolved.hostPath;
    std::size_t slash = m_hostTarget.rfind('/');
    m_hostFolder = slash == 0 ? std::string("/") : m_hostTarget.substr(0, slash);
    RemoveLeftoverTemporaries(m_hostFolder);
    int fd = OpenTemporary(m_hostFolder, TemporaryCreationMode(resolved));
    if (fd < 0) {
        if (resolved.exists && FolderTakesNoNewFile(GetLastError()))
            OpenInPlace(resolved);
        return;
    }
    // The stream closes its descriptor; the held one keeps the file, and its lock, to the replace.
    HoldAsWriter(fd);
    m_held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (m_held >= 0)
        m_stream = StreamOnHostFile(fd, "w", &m_writeError);
    if (!m_stream) {
        DWORD error = m_held < 0 ? ErrorFromErrno(errno) : ERROR_NOT_ENOUGH_MEMORY;
        ::close(fd);
        if (!m_hostTemporary.empty())
            ::unlink(m_hostTemporary.c_str());
        Release();
        SetLastError(error);
        return;
    }
    SetLastError(ERROR_SUCCESS);
}

// The folder takes no temporary, but the file may still be written: it is opened now, so that
// a file the process may not write fails here as it would without the folder's refusal, and its
// new content goes into memory until the commit. What is opened must be the very file resolved
// (no link put in its place since, no other file renamed over it): anything else is refused.
void FileReplacement::OpenInPlace(const ReplacementTarget& resolved)
{
    int fd = OpenRegularFileForWriting(m_hostTarget, O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) {
        SetLastError(errno == ELOOP ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno, m_hostTarget));
        return;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != resolved.info.st_dev || opened.st_ino != resolved.info.st_ino) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return;
    }
    m_stream = open_memstream(&m_memory, &m_memorySize);
    if (!m_stream) {
        ::close(fd);
        Release();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return;
    }
    m_inPlace = fd;
    SetLastError(ERROR_SUCCESS);
}

int FileReplacement::OpenTemporary(const std::string& hostFolder, unsigned mode)
{
    if (UnnamedTemporariesAllowed().load()) {
        int fd = ::open(hostFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0 && CanNameLater(fd))
            return fd;
        if (fd >= 0)
            ::close(fd);
    }
    // File systems without unnamed files (a FAT card) take a named temporary, as does any failure
    // above: the named create then says why it cannot be made.
    int fd = CreateNamedTemporary(hostFolder, kReplacementTemporaries, mode, &m_hostTemporary);
    if (fd < 0)
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno, hostFolder + "/"));
    return fd;
}

// Links the complete unnamed temporary into its folder under a name of the helper's form, for the
// rename that follows at once.
bool FileReplacement::NameTemporary()
{
    m_hostTemporary = CreateUnderFreshName(m_hostFolder, [this](const std::string& temporary) {
        if (::linkat(AT_FDCWD, ProcPathOf(m_held).c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        return errno != EEXIST && ::linkat(m_held, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) == 0;
    });
    return !m_hostTemporary.empty();
}

FileReplacement::~FileReplacement()
{
    if (m_stream)
        Abandon();
}

bool FileReplacement::Commit() { return CommitIfCurrent(nullptr) == Outcome::Replaced; }

FileReplacement::Outcome FileReplacement::CommitIfCurrent(const std::function<bool()>& stillCurrent)
{
    if (!m_stream) {
        if (GetLastError() == ERROR_SUCCESS)
            SetLastError(ERROR_INVALID_HANDLE);
        return Outcome::Failed;
    }
    DWORD error = ERROR_SUCCESS;
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
        error = ErrorFromErrno(m_writeError ? m_writeError : EIO);
    int closed = std::fclose(m_stream);
    m_stream = nullptr;
    if (error == ERROR_SUCCESS && closed != 0)
        error = ErrorFromErrno(m_writeError ? m_writeError : EIO);
    // The target may have changed while the content was written; the new file takes what the user
    // has set on it by now, and the sync that follows puts that on the card with the content.
    ReplacementTarget target;
    if (error == ERROR_SUCCESS && !ResolvesAsBefore(m_hostName, m_links, m_hostTarget, target))
        error = GetLastError();
    bool stale = false;
    if (error == ERROR_SUCCESS)
        error = InPlace() ? WriteInPlace(stillCurrent, stale) : RenameOverTarget(target, stillCurrent, stale);
    if ((error != ERROR_SUCCESS || stale) && !m_hostTemporary.empty())
        ::unlink(m_hostTemporary.c_str());
    Release();
    SetLastError(error);
    if (error != ERROR_SUCCESS)
        return Outcome::Failed;
    return stale ? Outcome::Stale : Outcome::Replaced;
}

// The complete temporary takes the target's place.
DWORD FileReplacement::RenameOverTarget(const ReplacementTarget& target, const std::function<bool()>& stillCurrent,
                                        bool& stale)
{
    KeepWhatTheUserSet(m_held, target);
    if (::fsync(m_held) != 0 && errno != EINVAL)
        return ErrorFromErrno(errno);
    if (m_hostTemporary.empty() && !NameTemporary())
        return GetLastError();
    if (void (*hook)() = TemporaryNamedHook().load())
        hook();
    // Asked after the sync, which may take long on a busy card, so that a file saved over the
    // target meanwhile is seen rather than replaced.
    stale = stillCurrent && !stillCurrent();
    if (stale)
        return ERROR_SUCCESS;
    if (::rename(m_hostTemporary.c_str(), m_hostTarget.c_str()) != 0)
        return ErrorFromErrno(errno, m_hostTarget);
    SyncFolder(m_hostFolder);
    return ERROR_SUCCESS;
}

// The new content, complete in memory, goes over the old from the file's start, and the file is
// cut to the new length only once all of it is there: until then the file is never shorter than
// the old one, and what the new content has not reached yet is still the old file's.
DWORD FileReplacement::WriteInPlace(const std::function<bool()>& stillCurrent, bool& stale)
{
    // A file renamed over the target since it was opened is not written: the content is for the
    // name, and writing into a file that lost it would drop the content unseen.
    if (!StillNamedBy(m_inPlace, m_hostTarget))
        return ERROR_ACCESS_DENIED;
    stale = stillCurrent && !stillCurrent();
    if (stale)
        return ERROR_SUCCESS;
    // Room for the whole new content is taken before its first byte is written, so that a full
    // card fails with the old file whole. A file system that cannot reserve room says nothing here.
    const std::size_t size = m_memorySize;
    if (TakeWriteBudget(size) < size)
        return ERROR_DISK_FULL;
    if (size > 0 && ::fallocate(m_inPlace, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        return ERROR_DISK_FULL;
    for (std::size_t written = 0; written < size;) {
        ssize_t n = ::pwrite(m_inPlace, m_memory + written, size - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ErrorFromErrno(n < 0 ? errno : ENOSPC);
        written += static_cast<std::size_t>(n);
    }
    if (::ftruncate(m_inPlace, static_cast<off_t>(size)) != 0)
        return ErrorFromErrno(errno);
    if (::fsync(m_inPlace) != 0 && errno != EINVAL)
        return ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

void FileReplacement::Abandon()
{
    if (!m_stream)
        return;
    DWORD error = GetLastError();
    std::fclose(m_stream);
    m_stream = nullptr;
    if (!m_hostTemporary.empty())
        ::unlink(m_hostTemporary.c_str());
    Release();
    SetLastError(m_writeError ? ErrorFromErrno(m_writeError) : error);
}

// Lets go of the temporary once its name is gone, taken by the target or removed, or of the
// target written in place and the content kept for it.
void FileReplacement::Release()
{
    if (m_held >= 0)
        ::close(m_held);
    m_held = -1;
    if (m_inPlace >= 0)
        ::close(m_inPlace);
    m_inPlace = -1;
    std::free(m_memory);
    m_memory = nullptr;
    m_memorySize = 0;
    if (!m_hostTemporary.empty())
        StopWriting(m_hostTemporary);
    m_hostTemporary.clear();
}

bool ReplaceFileContents(const wchar_t* target, const void* bytes, std::size_t size, SymbolicLinks links)
{
    FileReplacement replacement(target, links);
    if (!replacement.Stream())
        return false;
    std::fwrite(bytes, 1, size, replacement.Stream());
    return replacement.Commit();
}

std::string DescribeReplacementError(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return "access denied: the file is read-only or no regular file, or its folder may not be written";
    case ERROR_WRITE_PROTECT:
        return "the storage is read-only";
    case ERROR_DISK_FULL:
        return "the storage is full";
    case ERROR_SHARING_VIOLATION:
        return "the file is open without sharing";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "no file handle is left";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "not enough memory";
    case ERROR_FILE_NOT_FOUND:
        return "the file is gone";
    case ERROR_PATH_NOT_FOUND:
        return "its folder does not exist";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the name is too long";
    case ERROR_INVALID_NAME:
        return "the name is not valid";
    default:
        return "error " + std::to_string(error);
    }
}

} // namespace platform
