// The write-beside-then-replace of platform/file_replacement.h.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/host_files.h"
#include "platform/files/replacement_temporaries.h"

namespace platform {
namespace {

// Refuses a target the rename could not replace, before anything is written and again just before
// the rename. A link is replaced, never followed.
bool CheckReplaceable(const std::string& host)
{
    struct stat existing {};
    if (::lstat(host.c_str(), &existing) != 0)
        return true;
    if (S_ISDIR(existing.st_mode) || IsHostReadOnly(existing))
        return FailWith(ERROR_ACCESS_DENIED);
    if (IsOpenWithoutDeleteShare(existing))
        return FailWith(ERROR_SHARING_VIOLATION);
    return true;
}

std::string ProcPathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// An unnamed file can be given a name through the process's view of its descriptors; where that
// view is missing, a name would have to come from a right the program does not have.
bool CanNameLater(int fd)
{
    char target[16];
    return ::readlink(ProcPathOf(fd).c_str(), target, sizeof target) > 0;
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

} // namespace

FileReplacement::FileReplacement(const wchar_t* target) : m_target(target ? target : L"")
{
    m_hostTarget = HostFilePath(m_target.c_str());
    if (m_hostTarget.empty() || !CheckReplaceable(m_hostTarget))
        return;
    std::size_t slash = m_hostTarget.rfind('/');
    m_hostFolder = slash == 0 ? std::string("/") : m_hostTarget.substr(0, slash);
    RemoveLeftoverTemporaries(m_hostFolder);
    int fd = OpenTemporary(m_hostFolder);
    if (fd < 0)
        return;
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

int FileReplacement::OpenTemporary(const std::string& hostFolder)
{
    if (UnnamedTemporariesAllowed().load()) {
        int fd = ::open(hostFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0 && CanNameLater(fd))
            return fd;
        if (fd >= 0)
            ::close(fd);
    }
    // File systems without unnamed files (a FAT card) take a named temporary, as does any failure
    // above: the named create then says why it cannot be made.
    int fd = -1;
    m_hostTemporary = CreateUnderFreshName(hostFolder, [&fd](const std::string& temporary) {
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Locked before anything else happens: until then only the writer's id vouches for it.
        if (fd >= 0)
            HoldAsWriter(fd);
        return fd >= 0;
    });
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
    if (error == ERROR_SUCCESS && ::fsync(m_held) != 0 && errno != EINVAL)
        error = ErrorFromErrno(errno);
    int closed = std::fclose(m_stream);
    m_stream = nullptr;
    if (error == ERROR_SUCCESS && closed != 0)
        error = ErrorFromErrno(m_writeError ? m_writeError : EIO);
    // The target may have changed while the content was written.
    if (error == ERROR_SUCCESS && !CheckReplaceable(m_hostTarget))
        error = GetLastError();
    if (error == ERROR_SUCCESS && m_hostTemporary.empty() && !NameTemporary())
        error = GetLastError();
    if (error == ERROR_SUCCESS) {
        if (void (*hook)() = TemporaryNamedHook().load())
            hook();
    }
    // Asked after the sync, which may take long on a busy card, so that a file saved over the
    // target meanwhile is seen rather than replaced.
    const bool stale = error == ERROR_SUCCESS && stillCurrent && !stillCurrent();
    if (error == ERROR_SUCCESS && !stale) {
        if (::rename(m_hostTemporary.c_str(), m_hostTarget.c_str()) != 0)
            error = ErrorFromErrno(errno, m_hostTarget);
    }
    if (error == ERROR_SUCCESS && !stale)
        SyncFolder(m_hostFolder);
    else if (!m_hostTemporary.empty())
        ::unlink(m_hostTemporary.c_str());
    Release();
    SetLastError(error);
    if (error != ERROR_SUCCESS)
        return Outcome::Failed;
    return stale ? Outcome::Stale : Outcome::Replaced;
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

// Lets go of the temporary once its name is gone, taken by the target or removed.
void FileReplacement::Release()
{
    if (m_held >= 0)
        ::close(m_held);
    m_held = -1;
    if (!m_hostTemporary.empty())
        StopWriting(m_hostTemporary);
    m_hostTemporary.clear();
}

bool ReplaceFileContents(const wchar_t* target, const void* bytes, std::size_t size)
{
    FileReplacement replacement(target);
    if (!replacement.Stream())
        return false;
    std::fwrite(bytes, 1, size, replacement.Stream());
    return replacement.Commit();
}

} // namespace platform
