// The temporaries of the write-beside helper (platform/file_replacement.h), and of the camera's
// shots, which follow the same rules under a name form of their own: the name form, the lock a
// writer holds on its temporary while that name may exist, and the removal of those a killed
// writer left behind.
//
// A folder holds the user's files beside the program's, and a name alone proves nothing: a user
// may call a file anything. So a temporary is removed only when all of these prove it a leftover:
// its name has the form below, it is a regular file with no other name, no writer of this process
// owns it, and the lock every writer holds on its temporary while it has a name can be taken, so
// no writer here or on another machine sharing the folder still writes it. Its writer's process id
// is never a proof on its own: a process of that id running here keeps the file (it may be the
// writer, between its create and its lock), and one that is not running here says nothing about
// another machine.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>

namespace platform {

// The form of a temporary's name: `prefix` + the writer's process id in decimal + "-" + 12
// lower-case hexadecimal digits + `suffix`. A prefix that starts with a dot keeps a leftover out of
// the file lists.
struct TemporaryNameForm {
    const char* prefix;
    const char* suffix;
};

// The replacements' temporaries: ".~skt1234-0123456789ab.tmp".
inline constexpr TemporaryNameForm kReplacementTemporaries{".~skt", ".tmp"};

// A fresh host name of that form for a temporary of this process.
std::string NewTemporaryHostName(const TemporaryNameForm& form = kReplacementTemporaries);

// The writer's process id when `hostName` has exactly that form; 0 otherwise.
pid_t WriterOfTemporary(const char* hostName, const TemporaryNameForm& form = kReplacementTemporaries);

// A writer of this process owns the host path from before it exists until its name is gone.
void StartWriting(const std::string& hostPath);
void StopWriting(const std::string& hostPath);

// Takes the lock a writer holds on its temporary (a shared one, so that it never keeps a reader
// that locks the finished file out).
void HoldAsWriter(int fd);

// Whether the name `hostPath` still leads to the file open on `fd` (not a link, not another file
// put in its place).
bool StillNamedBy(int fd, const std::string& hostPath);

// Makes a fresh named temporary of `form` in `hostFolder` (an exclusive create, never through a
// link) for a writer of this process, which owns its name from before it exists and holds its lock
// from before anything else happens. A name another writer took meanwhile, or that a sweep
// elsewhere took before the lock was held, is given up for a fresh one, up to 16 times. The
// descriptor (locked, close-on-exec) with *hostPath set to the name; or -1 with errno set, owning
// nothing. The writer calls StopWriting once the name is gone.
int CreateNamedTemporary(const std::string& hostFolder, const TemporaryNameForm& form, mode_t mode,
                         std::string* hostPath);

// Removes the temporaries of that form in `hostFolder` whose writers are provably gone.
void RemoveLeftoverTemporaries(const std::string& hostFolder,
                               const TemporaryNameForm& form = kReplacementTemporaries);

// Whether replacements may write into a file that has no name until it is complete, where the
// file system offers one (true as the layer starts).
std::atomic<bool>& UnnamedTemporariesAllowed();

// Called by a replacement when its temporary holds the complete new content under its name, just
// before that name replaces the target; null as the layer starts.
std::atomic<void (*)()>& TemporaryNamedHook();

} // namespace platform
