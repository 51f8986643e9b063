// Names, ownership and the leftover sweep of the write-beside helper's temporaries.
#include "platform/files/replacement_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace platform {
namespace {

constexpr std::size_t kSerialDigits = 12;
constexpr std::size_t kLongestPid = 10; // a pid_t in decimal

// Host paths that writers of this process own, so that the sweep never takes one a thread of
// this process is still writing, whatever the lock says at that moment.
struct InFlight {
    std::mutex lock;
    std::set<std::string> hostPaths;
};

InFlight& Writing()
{
    static InFlight writing;
    return writing;
}

bool IsBeingWritten(const std::string& host)
{
    std::lock_guard guard(Writing().lock);
    return Writing().hostPaths.count(host) != 0;
}

// Serials start at a random point, so that a process that comes back with the id of a killed one
// does not try the names that one left first.
unsigned long long NextSerial()
{
    static std::atomic<unsigned long long> serial{[] {
        unsigned long long start = 0;
        if (::getrandom(&start, sizeof start, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof start))
            start = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        return start;
    }()};
    return serial.fetch_add(1) & ((1ULL << (4 * kSerialDigits)) - 1);
}

bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Whether the temporary open on `fd` is provably a leftover. Its writer held the lock from before
// the file had a name (or, for a named create, re-checked its name once it held it) and holds it
// until the name is gone, so a lock this sweep can take means no writer is left. The Linux clients
// of network shares carry flock locks to the server (NFS as whole-file locks, SMB as byte-range
// locks of the share), so a writer on another machine is seen as well as one here. A file system
// that keeps no locks at all proves nothing, and the file stays. What is left is a share mounted to
// keep its locks on each machine alone: there a sweep may take the name of a temporary another
// machine still writes, and that save fails at its rename and leaves its target as it was; no
// file of the user's is touched. Unnamed temporaries shrink that to the moment between naming and
// the rename. The writer's process id is only ever a reason to keep a file: a process of that id
// running here may be the writer, between its create and its lock; one that does not run here says
// nothing about other machines.
bool LeftByAGoneWriter(int fd, pid_t writer)
{
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (locked != 0)
        return false;
    return writer == ::getpid() || !IsRunning(writer);
}

} // namespace

std::string NewTemporaryHostName(const TemporaryNameForm& form)
{
    char middle[kLongestPid + 1 + kSerialDigits + 1];
    std::snprintf(middle, sizeof middle, "%ld-%012llx", static_cast<long>(::getpid()), NextSerial());
    return form.prefix + std::string(middle) + form.suffix;
}

pid_t WriterOfTemporary(const char* hostName, const TemporaryNameForm& form)
{
    const std::size_t prefix = std::strlen(form.prefix);
    if (std::strncmp(hostName, form.prefix, prefix) != 0)
        return 0;
    const char* at = hostName + prefix;
    // The form as written: no sign, no leading zero, no upper-case digit.
    long long pid = 0;
    std::size_t digits = 0;
    for (; at[digits] >= '0' && at[digits] <= '9'; ++digits) {
        if (digits == kLongestPid || (digits == 0 && at[0] == '0'))
            return 0;
        pid = pid * 10 + (at[digits] - '0');
    }
    if (digits == 0 || pid > 0x7FFFFFFF || at[digits] != '-')
        return 0;
    at += digits + 1;
    for (std::size_t i = 0; i < kSerialDigits; ++i) {
        if (!((at[i] >= '0' && at[i] <= '9') || (at[i] >= 'a' && at[i] <= 'f')))
            return 0;
    }
    return std::strcmp(at + kSerialDigits, form.suffix) == 0 ? static_cast<pid_t>(pid) : 0;
}

void StartWriting(const std::string& hostPath)
{
    std::lock_guard guard(Writing().lock);
    Writing().hostPaths.insert(hostPath);
}

void StopWriting(const std::string& hostPath)
{
    std::lock_guard guard(Writing().lock);
    Writing().hostPaths.erase(hostPath);
}

void HoldAsWriter(int fd)
{
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {}
}

bool StillNamedBy(int fd, const std::string& hostPath)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(hostPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino;
}

int CreateNamedTemporary(const std::string& hostFolder, const TemporaryNameForm& form, mode_t mode,
                         std::string* hostPath)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string path = hostFolder + "/" + NewTemporaryHostName(form);
        StartWriting(path);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            HoldAsWriter(fd);
            if (StillNamedBy(fd, path)) {
                *hostPath = path;
                return fd;
            }
            ::close(fd);
            errno = EEXIST;
        }
        const int error = errno;
        StopWriting(path);
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

void RemoveLeftoverTemporaries(const std::string& hostFolder, const TemporaryNameForm& form)
{
    DIR* dir = ::opendir(hostFolder.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        pid_t writer = WriterOfTemporary(entry->d_name, form);
        if (writer == 0)
            continue;
        const std::string path = hostFolder + "/" + entry->d_name;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        // A writer of this process names its path as its own before the file exists, so a file
        // that could be opened and is not named there is no temporary this process writes. A file
        // with a second name is someone's file whatever this name says (a user's hard link under
        // a name of this form), and removing the name would change what that file is.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_nlink == 1 && !IsBeingWritten(path) &&
            LeftByAGoneWriter(fd, writer)) {
            // Only the very file that was proved a leftover goes, should the name have moved on.
            struct stat named {};
            if (::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino &&
                named.st_nlink == 1)
                ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(dir);
}

std::atomic<bool>& UnnamedTemporariesAllowed()
{
    static std::atomic<bool> allowed{true};
    return allowed;
}

std::atomic<void (*)()>& TemporaryNamedHook()
{
    static std::atomic<void (*)()> hook{nullptr};
    return hook;
}

} // namespace platform
