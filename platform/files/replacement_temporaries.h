// The temporaries of the write-beside helper (platform/file_replacement.h): the one name form they
// take, the lock a writer holds on its temporary while that name may exist, and the removal of
// those a killed writer left behind.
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

// A fresh host name for a temporary of this process: ".~skt" + the process id in decimal + "-" +
// 12 lower-case hexadecimal digits + ".tmp". The dot keeps a leftover out of the file lists.
std::string NewTemporaryHostName();

// The writer's process id when `hostName` has exactly the form above; 0 otherwise.
pid_t WriterOfTemporary(const char* hostName);

// A writer of this process owns the host path from before it exists until its name is gone.
void StartWriting(const std::string& hostPath);
void StopWriting(const std::string& hostPath);

// Takes the lock a writer holds on its temporary (a shared one, so that it never keeps a reader
// that locks the finished file out).
void HoldAsWriter(int fd);

// Removes the temporaries in `hostFolder` whose writers are provably gone.
void RemoveLeftoverTemporaries(const std::string& hostFolder);

// Whether replacements may write into a file that has no name until it is complete, where the
// file system offers one (true as the layer starts).
std::atomic<bool>& UnnamedTemporariesAllowed();

// Called by a replacement when its temporary holds the complete new content under its name, just
// before that name replaces the target; null as the layer starts.
std::atomic<void (*)()>& TemporaryNamedHook();

} // namespace platform
