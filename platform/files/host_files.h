// Shared pieces of the file layer: host error numbers turned into the system's, the checks the
// layer makes itself (read-only files, share modes), and device-path helpers.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/win32_file.h"

namespace platform {

// The system's error number for a failed host call on `hostPath`. ENOENT becomes "file not found"
// when the folder exists and "path not found" when it does not.
DWORD ErrorFromErrno(int error, const std::string& hostPath = std::string());

// Sets the last error and returns FALSE, for the common failure exit.
BOOL FailWith(DWORD error);

// The characters that no device file name holds besides the separator: wildcards and the
// others the device's file system refuses in a name.
constexpr const wchar_t* kCharactersNotInNames = L"*?<>|\"";

// True when a host entry's name (decoded as a file name) can be a device name: a host name may
// hold the device's separator or characters the device refuses, and the layer never lists those.
bool IsDeviceFileName(const std::wstring& name);

// The host path of a device path; empty (with ERROR_INVALID_NAME set) when the path holds wildcard
// characters or a name that no host name decodes to, or is empty.
std::string HostFilePath(LPCWSTR devicePath);

bool IsHostReadOnly(const struct stat& info);

// `hostPath` with every link followed; empty, with errno set, when it leads nowhere.
std::string RealHostPath(const std::string& hostPath);
// The attribute word of a host file: directory or archive, a storage card's folder temporary,
// read-only without write permission, hidden for a dot-name.
DWORD AttributesFromStat(const std::string& hostPath, const struct stat& info);
FILETIME FileTimeFromTimespec(const struct timespec& time);

// True when an open handle of this process holds the file in a way that forbids deleting or
// renaming it (a handle without FILE_SHARE_DELETE).
bool IsOpenWithoutDeleteShare(const struct stat& info);

// Opens an existing host file for reading without waiting on it. What is not a regular file (a
// named pipe, a device, a socket, a folder) is refused with EACCES, as a file that cannot be read:
// opening or reading one could hold the program for ever. The descriptor (close-on-exec, blocking
// reads), or -1 with errno set.
int OpenRegularFileForReading(const std::string& hostPath);

// Opens a host file for writing with the open(2) `flags` (and `mode` for a file it creates), as
// long as it is a regular file: a named pipe, a device, a socket or a folder is refused with
// EACCES, never waited on and never emptied, as is a name on a storage card that leads out of the
// card (platform/files/storage_cards.h). The descriptor (blocking writes), or -1 with errno set.
int OpenRegularFileForWriting(const std::string& hostPath, int flags, mode_t mode);

// The whole of a regular file, opened as OpenRegularFileForReading opens it; false with errno set
// when it cannot be opened or read.
bool ReadRegularFile(const std::string& hostPath, std::string& bytes);

// A C stream over an open host file that writes through the write budget; fclose closes
// the descriptor. When `writeError` is given, a failed or short write leaves its errno there.
// Null when the stream cannot be made (the descriptor stays open then).
FILE* StreamOnHostFile(int fd, const char* hostMode, int* writeError);

// The bytes the device's storage still takes, negative when it has no limit (as it starts). Every
// write takes from it: past it WriteFile writes what still fits and fails with ERROR_DISK_FULL,
// and streams from _wfopen write short counts, as on a full storage card.
std::atomic<long long>& WriteBudget();

// Takes `bytes` from the write budget; returns how many may be written.
size_t TakeWriteBudget(size_t bytes);

} // namespace platform
