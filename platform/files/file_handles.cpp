// CreateFileW and the calls on an open file handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>

#include "platform/files/host_files.h"
#include "platform/files/kernel_handles.h"

namespace platform {
namespace {

// Gives the program Win32 file handles on top of host descriptors. CreateFileW checks the host
// file and the share modes, opens a descriptor, wraps it in a FileObject and enters it in the
// Open() registry before the handle goes out. The other calls on a file turn the handle back into
// its FileObject through FileFromHandle, check the access it was opened with where they read or
// write data, and report failure through the last error. The registry is shared by all threads and
// is used only under its lock; it knows this process's handles alone. The object's destructor
// takes it off the registry and closes the descriptor.
class FileObject : public KernelObject {
public:
    ~FileObject() override;

    int m_fd = -1;
    // Access and share mode as the caller asked for them, which can be narrower than the
    // descriptor's: a read handle that empties its file has an O_RDWR descriptor, yet WriteFile
    // refuses it.
    DWORD m_access = 0;
    DWORD m_share = 0;
    // Device and inode identify the file for the share checks, so two names of one file count as
    // the same file.
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::string m_hostPath;
};

// Every open file of the process, for the share-mode checks.
struct OpenFiles {
    std::mutex lock;
    // Plain pointers that own nothing; each stays valid because the destructor removes it under
    // the lock.
    std::set<FileObject*> files;
};

OpenFiles& Open()
{
    static OpenFiles open;
    return open;
}

// The entry goes first, so a share check running in another thread cannot meet an object whose
// members are already gone. The lock is released before the close, which needs no registry.
FileObject::~FileObject()
{
    {
        std::lock_guard guard(Open().lock);
        Open().files.erase(this);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

// Only the generic bits are looked at, and GENERIC_ALL counts both as reading and as writing. A
// handle opened with access 0 is thus valid but can neither read nor write.
bool Reads(DWORD access) { return (access & (GENERIC_READ | GENERIC_ALL)) != 0; }

bool Writes(DWORD access) { return (access & (GENERIC_WRITE | GENERIC_ALL)) != 0; }

// Whether a new handle (access, share) may join the handles already open on the file.
bool SharingAllows(const struct stat& info, DWORD access, DWORD share)
{
    // The test runs both ways: the new access must be shared by each handle already open on the
    // file, and their access must be shared by the new one. With a reader open that shares only
    // FILE_SHARE_READ, a new writer is refused by the second test; a new reader with share 0
    // passes the first two and is refused by the third.
    std::lock_guard guard(Open().lock);
    for (const FileObject* other : Open().files) {
        if (other->m_device != info.st_dev || other->m_inode != info.st_ino)
            continue;
        if (Reads(access) && !(other->m_share & FILE_SHARE_READ))
            return false;
        if (Writes(access) && !(other->m_share & FILE_SHARE_WRITE))
            return false;
        if (Reads(other->m_access) && !(share & FILE_SHARE_READ))
            return false;
        if (Writes(other->m_access) && !(share & FILE_SHARE_WRITE))
            return false;
    }
    return true;
}

// Null with ERROR_INVALID_HANDLE set when the handle names no open file. The returned pointer
// keeps the object, and so its descriptor, alive for the length of the calling function even if
// another thread closes the handle meanwhile.
std::shared_ptr<FileObject> FileFromHandle(HANDLE handle)
{
    auto file = FindKernelObjectOf<FileObject>(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

// Bytes WriteFile may still write, over all handles together; negative means no limit.
std::atomic<long long> g_writeBudget{-1};

} // namespace

// A single handle without FILE_SHARE_DELETE is enough for true, whatever the others share.
bool IsOpenWithoutDeleteShare(const struct stat& info)
{
    std::lock_guard guard(Open().lock);
    for (const FileObject* other : Open().files) {
        if (other->m_device == info.st_dev && other->m_inode == info.st_ino && !(other->m_share & FILE_SHARE_DELETE))
            return true;
    }
    return false;
}

std::atomic<long long>& WriteBudget() { return g_writeBudget; }

size_t TakeWriteBudget(size_t bytes)
{
    // Grants what is left, at most `bytes`, and deducts it in one atomic step. With 10 left, a
    // request for 16 gets 10 and the next gets 0. When another thread changed the budget first,
    // the failed exchange reloads `budget` and the grant is worked out again.
    long long budget = g_writeBudget.load();
    while (budget >= 0) {
        long long granted = static_cast<long long>(bytes) < budget ? static_cast<long long>(bytes) : budget;
        if (g_writeBudget.compare_exchange_weak(budget, budget - granted))
            return static_cast<size_t>(granted);
    }
    return bytes;
}

} // namespace platform

using platform::FailWith;

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile)
{
    // The range test relies on the dispositions being consecutive numbers from CREATE_NEW to
    // TRUNCATE_EXISTING.
    if (templateFile != nullptr || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string host = platform::HostFilePath(path);
    if (host.empty())
        return INVALID_HANDLE_VALUE;

    struct stat info {};
    bool exists = ::stat(host.c_str(), &info) == 0;
    // What is no regular file (a folder, a named pipe, a device) is never opened as one.
    if (exists && !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (exists && disposition == CREATE_NEW) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    if (!exists && (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING)) {
        SetLastError(platform::ErrorFromErrno(ENOENT, host));
        return INVALID_HANDLE_VALUE;
    }
    bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    if (exists) {
        if ((platform::Writes(access) || truncates) && platform::IsHostReadOnly(info)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        // Emptying counts as writing here, so CREATE_ALWAYS with read access alone is still
        // refused while another handle does not share writing.
        if (!platform::SharingAllows(info, access | (truncates ? GENERIC_WRITE : 0), shareMode)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return INVALID_HANDLE_VALUE;
        }
    }

    int flags = O_CLOEXEC;
    if (platform::Reads(access) && platform::Writes(access))
        flags |= O_RDWR;
    else if (platform::Writes(access))
        flags |= O_WRONLY;
    else if (truncates)
        flags |= O_RDWR; // emptying needs write access on the host even for a read handle
    else
        flags |= O_RDONLY;
    // O_EXCL covers a file that appears after the stat above: the open then fails with EEXIST,
    // reported below as ERROR_FILE_EXISTS.
    if (!exists)
        flags |= O_CREAT | (disposition == CREATE_NEW ? O_EXCL : 0);
    if (truncates)
        flags |= O_TRUNC;
    mode_t permissions = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    bool readsOnly = (flags & (O_WRONLY | O_RDWR)) == 0;
    // A missing file opened for reading alone still has to be created, so it takes the second
    // call, which is given the flags and permissions.
    int fd = exists && readsOnly ? platform::OpenRegularFileForReading(host)
                                 : platform::OpenRegularFileForWriting(host, flags, permissions);
    if (fd < 0) {
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : platform::ErrorFromErrno(errno, host));
        return INVALID_HANDLE_VALUE;
    }
    auto file = std::make_shared<platform::FileObject>();
    file->m_fd = fd;
    file->m_access = access;
    file->m_share = shareMode;
    file->m_hostPath = host;
    // Identity is read from the descriptor, since `info` is empty for a file just created and the
    // name may have come to mean another file since the stat.
    struct stat opened {};
    ::fstat(fd, &opened);
    file->m_device = opened.st_dev;
    file->m_inode = opened.st_ino;
    {
        std::lock_guard guard(platform::Open().lock);
        platform::Open().files.insert(file.get());
    }
    // The platform reports ERROR_ALREADY_EXISTS on success when an "always" disposition met a file.
    SetLastError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                        : ERROR_SUCCESS);
    return platform::AddKernelObject(file);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped)
{
    if (read)
        *read = 0;
    auto file = platform::FileFromHandle(handle);
    if (!file)
        return FALSE;
    // A null buffer is accepted only for a request of zero bytes.
    if (overlapped || (!buffer && toRead))
        return FailWith(ERROR_INVALID_PARAMETER);
    if (!platform::Reads(file->m_access))
        return FailWith(ERROR_ACCESS_DENIED);
    size_t done = 0;
    auto bytes = static_cast<char*>(buffer);
    while (done < toRead) {
        ssize_t n = ::read(file->m_fd, bytes + done, toRead - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Bytes read before the error are still reported.
            if (read)
                *read = static_cast<DWORD>(done);
            return FailWith(platform::ErrorFromErrno(errno));
        }
        // End of file is success with a short count: asking for 16 bytes of a 10-byte file returns
        // TRUE with 10, and the next call TRUE with 0.
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    if (read)
        *read = static_cast<DWORD>(done);
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped)
{
    if (written)
        *written = 0;
    auto file = platform::FileFromHandle(handle);
    if (!file)
        return FALSE;
    if (overlapped || (!buffer && toWrite))
        return FailWith(ERROR_INVALID_PARAMETER);
    if (!platform::Writes(file->m_access))
        return FailWith(ERROR_ACCESS_DENIED);
    // What the budget does not cover is left unwritten: of 16 bytes with 10 allowed, 10 reach the
    // file, `written` says 10 and the call fails with ERROR_DISK_FULL.
    size_t allowed = platform::TakeWriteBudget(toWrite);
    size_t done = 0;
    auto bytes = static_cast<const char*>(buffer);
    while (done < allowed) {
        ssize_t n = ::write(file->m_fd, bytes + done, allowed - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (written)
                *written = static_cast<DWORD>(done);
            return FailWith(platform::ErrorFromErrno(errno));
        }
        done += static_cast<size_t>(n);
    }
    if (written)
        *written = static_cast<DWORD>(done);
    if (done < toWrite)
        return FailWith(ERROR_DISK_FULL);
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method)
{
    auto file = platform::FileFromHandle(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    int whence = method == FILE_BEGIN ? SEEK_SET
        : method == FILE_CURRENT      ? SEEK_CUR
        : method == FILE_END          ? SEEK_END
                                      : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // The low half goes through DWORD so that its sign does not spread over the high half: high -1
    // with low -10 gives -10, and high 1 with low 0 gives 4 GiB. Without a high half, `distance`
    // is signed by itself.
    long long offset = distanceHigh ? (static_cast<long long>(*distanceHigh) << 32) | static_cast<DWORD>(distance)
                                    : static_cast<long long>(distance);
    off_t base = whence == SEEK_SET ? 0 : ::lseek(file->m_fd, 0, whence);
    // From position 5, a move by -10 would land at -5 and gets its own error number here; lseek
    // would report only EINVAL.
    if (base + offset < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    off_t position = ::lseek(file->m_fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        SetLastError(platform::ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<unsigned long long>(position) >> 32);
    // A position whose low word looks like the failure value is told apart by the error number.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position & 0xFFFFFFFF);
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh)
{
    auto file = platform::FileFromHandle(handle);
    struct stat info {};
    if (!file || ::fstat(file->m_fd, &info) != 0) {
        // For a bad handle FileFromHandle has already set the error.
        if (file)
            SetLastError(platform::ErrorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<unsigned long long>(info.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    // A low word of 0xFFFFFFFF is also INVALID_FILE_SIZE; the cleared error marks it as a real
    // size.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE handle)
{
    auto file = platform::FileFromHandle(handle);
    if (!file)
        return FALSE;
    if (!platform::Writes(file->m_access))
        return FailWith(ERROR_ACCESS_DENIED);
    // The file is cut at the handle's current position, or grown with zeros when that lies past
    // the end: position 100 in a 40-byte file adds 60 zero bytes.
    off_t position = ::lseek(file->m_fd, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(file->m_fd, position) != 0)
        return FailWith(platform::ErrorFromErrno(errno));
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    auto file = platform::FileFromHandle(handle);
    if (!file)
        return FALSE;
    // EINVAL means the descriptor's file does not support syncing, which counts as success.
    if (::fsync(file->m_fd) != 0 && errno != EINVAL)
        return FailWith(platform::ErrorFromErrno(errno));
    return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION info)
{
    auto file = platform::FileFromHandle(handle);
    if (!file)
        return FALSE;
    if (!info)
        return FailWith(ERROR_INVALID_PARAMETER);
    struct stat status {};
    if (::fstat(file->m_fd, &status) != 0)
        return FailWith(platform::ErrorFromErrno(errno));
    *info = {};
    info->dwFileAttributes = platform::AttributesFromStat(file->m_hostPath, status);
    // The host status has no creation time, so the last write time stands in for it.
    info->ftCreationTime = platform::FileTimeFromTimespec(status.st_mtim);
    info->ftLastAccessTime = platform::FileTimeFromTimespec(status.st_atim);
    info->ftLastWriteTime = platform::FileTimeFromTimespec(status.st_mtim);
    info->dwVolumeSerialNumber = static_cast<DWORD>(status.st_dev);
    auto size = static_cast<unsigned long long>(status.st_size);
    info->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    info->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    info->nNumberOfLinks = static_cast<DWORD>(status.st_nlink);
    auto index = static_cast<unsigned long long>(status.st_ino);
    info->nFileIndexHigh = static_cast<DWORD>(index >> 32);
    info->nFileIndexLow = static_cast<DWORD>(index & 0xFFFFFFFF);
    info->dwOID = info->nFileIndexLow;
    return TRUE;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info))
        return FALSE;
    if (creation)
        *creation = info.ftCreationTime;
    if (lastAccess)
        *lastAccess = info.ftLastAccessTime;
    if (lastWrite)
        *lastWrite = info.ftLastWriteTime;
    return TRUE;
}

BOOL CloseHandle(HANDLE object)
{
    // Takes handles of other kernel objects too, so it does not go through FileFromHandle.
    if (!platform::RemoveKernelObject(object))
        return FailWith(ERROR_INVALID_HANDLE);
    return TRUE;
}
