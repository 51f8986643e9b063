/*
 * Offers POSIX-style file calls on top of the Win32 API, with the handle itself, cast to int,
 * serving as the descriptor. The UTF-8 variants convert their text and call the wide ones.
 * PosixErrno is set by only some of the failures and is not cleared on success, so it means
 * something only right after a failed unlink, read or write. The error texts and the default
 * temporary name live in static buffers that the next call overwrites.
 */
#include "lib/posix_shim.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "lib/utf8_convert.h"

int PosixErrno = 0;

namespace {

constexpr int kEnoent = 2;
constexpr int kEbadf = 9;
constexpr int kEacces = 13;

// The index is the error number, so the "Unknown error" entries hold the places of unused numbers
// and must stay.
const wchar_t* const kErrorTexts[] = {
    L"No error",
    L"Operation not permitted",
    L"No such file or directory",
    L"No such process",
    L"Interrupted function call",
    L"Input/output error",
    L"No such device or address",
    L"Arg list too long",
    L"Exec format error",
    L"Bad file descriptor",
    L"No child processes",
    L"Resource temporarily unavailable",
    L"Not enough space",
    L"Permission denied",
    L"Bad address",
    L"Unknown error",
    L"Resource device",
    L"File exists",
    L"Improper link",
    L"No such device",
    L"Not a directory",
    L"Is a directory",
    L"Invalid argument",
    L"Too many open files in system",
    L"Too many open files",
    L"Inappropriate I/O control operation",
    L"Unknown error",
    L"File too large",
    L"No space left on device",
    L"Invalid seek",
    L"Read-only file system",
    L"Too many links",
    L"Broken pipe",
    L"Domain error",
    L"Result too large",
    L"Unknown error",
    L"Resource deadlock avoided",
    L"Unknown error",
    L"Filename too long",
    L"No locks available",
    L"Function not implemented",
    L"Directory not empty",
    L"Illegal byte sequence",
    L"Unknown error",
};
constexpr int kLastErrorText = 43;
static_assert(sizeof kErrorTexts / sizeof kErrorTexts[0] == kLastErrorText + 1);

wchar_t g_wideError[256];
char g_narrowError[256];
wchar_t g_tempName[256];

// Win32 handles carry only 32 significant bits, so the trip through int and back by sign extension
// loses nothing.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd)); }

} // namespace

// Judges by the directory entry, not by opening the file. A directory passes for every mode, modes
// 0 and 4 need only existence, and 2 and 6 fail on the read-only attribute. Other modes give -1
// for a file.
int PosixAccess(const wchar_t* path, int mode)
{
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(path, &data);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    FindClose(search);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0;
    switch (mode) {
    case 0:
    case 4:
        return 0;
    case 2:
    case 6:
        return (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? -1 : 0;
    default:
        return -1;
    }
}

int PosixAccessUtf8(const char* path, int mode) { return PosixAccess(Utf8ToWide(path).GetString(), mode); }

int PosixUnlink(const wchar_t* path)
{
    if (DeleteFileW(path))
        return 0;
    DWORD error = GetLastError();
    // Every cause other than a missing file or path is reported as access denied.
    PosixErrno = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? kEnoent : kEacces;
    return -1;
}

int PosixUnlinkUtf8(const char* path) { return PosixUnlink(Utf8ToWide(path).GetString()); }

int PosixOpen(const wchar_t* path, unsigned flags)
{
    DWORD access = GENERIC_READ;
    if (flags & kPosixWriteOnly)
        access = GENERIC_WRITE;
    else if (flags & kPosixReadWrite)
        access = GENERIC_READ | GENERIC_WRITE;
    // Without the exclusive flag others may still read the file, but not open it for writing.
    DWORD share = (flags & kPosixExclusive) ? 0 : FILE_SHARE_READ;
    DWORD disposition;
    if ((flags & kPosixCreate) && (flags & kPosixExclusive)) {
        // CREATE_NEW fails if the file exists. The truncate flag needs no look here, as a new file
        // is empty.
        disposition = CREATE_NEW;
    } else {
        // Create without exclusive opens an existing file and makes a missing one, as POSIX does.
        disposition = (flags & kPosixCreate) ? OPEN_ALWAYS : OPEN_EXISTING;
        if (flags & kPosixTruncate)
            disposition = CREATE_ALWAYS;
    }
    HANDLE file = CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    // The position moves to the end once, at opening; later writes continue from the current
    // position.
    if (flags & kPosixAppend)
        SetFilePointer(file, 0, nullptr, FILE_END);
    return static_cast<int>(reinterpret_cast<std::intptr_t>(file));
}

int PosixOpenUtf8(const char* path, unsigned flags, int) { return PosixOpen(Utf8ToWide(path).GetString(), flags); }

int PosixClose(int fd)
{
    if (fd == -1)
        return -1;
    return CloseHandle(HandleOf(fd)) ? 0 : -1;
}

int PosixRead(int fd, void* buffer, int count)
{
    DWORD read = 0;
    // A negative count is refused, since as a DWORD it would become a huge length. At the end of
    // the file the call succeeds and returns 0.
    if (fd == -1 || count < 0 || !ReadFile(HandleOf(fd), buffer, static_cast<DWORD>(count), &read, nullptr)) {
        PosixErrno = kEbadf;
        return -1;
    }
    return static_cast<int>(read);
}

int PosixWrite(int fd, const void* buffer, int count)
{
    DWORD written = 0;
    if (fd == -1 || count < 0 || !WriteFile(HandleOf(fd), buffer, static_cast<DWORD>(count), &written, nullptr)) {
        PosixErrno = kEbadf;
        return -1;
    }
    return static_cast<int>(written);
}

int PosixLseek(int fd, int offset, int whence)
{
    if (fd == -1) {
        PosixErrno = kEbadf;
        return -1;
    }
    // Values other than 0 and 1 count from the end.
    DWORD method = whence == 0 ? FILE_BEGIN : whence == 1 ? FILE_CURRENT : FILE_END;
    DWORD position = SetFilePointer(HandleOf(fd), offset, nullptr, method);
    // The marker value can also be a real position, so only the last error settles whether the
    // call failed.
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
        return -1;
    return static_cast<int>(position);
}

// `buffer` is input and output: it brings the name prefix and receives the path. It needs room for
// 255 characters, because wcsncpy pads with zeros up to 254 and the terminator follows.
wchar_t* PosixTmpnam(wchar_t* buffer)
{
    if (!buffer) {
        buffer = g_tempName;
        // Set again on each call, because the previous result has replaced the prefix.
        std::wcscpy(buffer, L"TMP");
    }
    wchar_t name[MAX_PATH];
    // With 0 as the number the platform picks a free name and also creates the file, so the caller
    // has to delete it.
    if (GetTempFileNameW(L".", buffer, 0, name) == 0)
        return nullptr;
    std::wcsncpy(buffer, name, 254);
    buffer[254] = L'\0';
    return buffer;
}

const wchar_t* PosixStrerror(int errnum)
{
    const wchar_t* text = (errnum >= 0 && errnum <= kLastErrorText) ? kErrorTexts[errnum] : L"Unknown Error";
    std::wcsncpy(g_wideError, text, 255);
    g_wideError[255] = L'\0';
    return g_wideError;
}

const char* PosixStrerrorUtf8(int errnum)
{
    // This goes through PosixStrerror, so the wide text returned earlier is overwritten as well.
    WideToUtf8 text(PosixStrerror(errnum));
    std::strncpy(g_narrowError, text.GetString(), 255);
    g_narrowError[255] = '\0';
    return g_narrowError;
}

// Counts from 0 for 1 January. In a leap year 1 March gives 59 + 0 + 1 = 60, while 29 February is
// 31 + 28 = 59 with no extra day. A month out of range counts as January and day 0 as day 1.
unsigned PosixDayOfYear(const SYSTEMTIME& date)
{
    static const unsigned kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    unsigned month = date.wMonth >= 1 && date.wMonth <= 12 ? date.wMonth : 1;
    unsigned year = date.wYear;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    unsigned day = kDaysBefore[month - 1] + (date.wDay > 0 ? date.wDay - 1u : 0u);
    if (leap && month > 2)
        ++day;
    return day;
}
