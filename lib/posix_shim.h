// POSIX-style file functions over the platform's file API. A descriptor is the platform's file
// handle carried in an int; -1 means no file. The error-text and temporary-name functions return
// static buffers that the next call overwrites.
#pragma once

#include "platform/win32_file.h"

// The layer's error number, set by some functions on failure (2 no entry, 9 bad descriptor,
// 13 access denied).
extern int PosixErrno;

// Open flags as the C run time numbers them.
constexpr unsigned kPosixReadOnly = 0x0000;
constexpr unsigned kPosixWriteOnly = 0x0001;
constexpr unsigned kPosixReadWrite = 0x0002;
constexpr unsigned kPosixAppend = 0x0008;
constexpr unsigned kPosixCreate = 0x0100;
constexpr unsigned kPosixTruncate = 0x0200;
constexpr unsigned kPosixExclusive = 0x0400;

int PosixAccess(const wchar_t* path, int mode);
int PosixAccessUtf8(const char* path, int mode);
int PosixUnlink(const wchar_t* path);
int PosixUnlinkUtf8(const char* path);
int PosixOpen(const wchar_t* path, unsigned flags);
int PosixOpenUtf8(const char* path, unsigned flags, int permissions);
int PosixClose(int fd);
int PosixRead(int fd, void* buffer, int count);
int PosixWrite(int fd, const void* buffer, int count);
int PosixLseek(int fd, int offset, int whence);
wchar_t* PosixTmpnam(wchar_t* buffer);
const wchar_t* PosixStrerror(int errnum);
const char* PosixStrerrorUtf8(int errnum);
unsigned PosixDayOfYear(const SYSTEMTIME& date);
