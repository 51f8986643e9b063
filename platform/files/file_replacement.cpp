// The write-beside-then-replace of platform/file_replacement.h.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <set>

#include "platform/files/host_files.h"
#include "platform/text/character_locale.h"

namespace platform {
namespace {

// Temporaries this process is writing, so that clearing a folder's leftovers never takes one that
// another thread is still writing.
struct InFlight {
    std::mutex lock;
    std::set<std::string> hostPaths;
};

InFlight& Writing()
{
    static InFlight writing;
    return writing;
}

void StartWriting(const std::string& host)
{
    std::lock_guard guard(Writing().lock);
    Writing().hostPaths.insert(host);
}

void StopWriting(const std::string& host)
{
    std::lock_guard guard(Writing().lock);
    Writing().hostPaths.erase(host);
}

bool IsBeingWritten(const std::string& host)
{
    std::lock_guard guard(Writing().lock);
    return Writing().hostPaths.count(host) != 0;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = LowerCase(c);
    return text;
}

// Whether `text` from `at` holds `fewest` to 4 hexadecimal digits and then `rest`.
bool HexDigitsThen(const std::wstring& text, std::size_t at, const wchar_t* rest, std::size_t fewest)
{
    std::size_t digits = 0;
    while (at + digits < text.size() && digits < 4 && std::iswxdigit(static_cast<wint_t>(text[at + digits])))
        ++digits;
    return digits >= fewest && text.compare(at + digits, std::wstring::npos, rest) == 0;
}

// The names this program gives, or gave, its temporaries, without regard to case: "skt1A2B.tmp"
// (and the picture writers' "skt1A2B.tmp.new" beside it, from earlier versions), "~1A2B" where a
// folder has little room left, and "<target>.new" of the earlier writers.
bool IsOwnTemporaryName(const std::wstring& fileName, const std::wstring& targetName)
{
    const std::wstring name = Lower(fileName);
    if (name == Lower(targetName) + L".new")
        return true;
    if (name.compare(0, 3, L"skt") == 0)
        return HexDigitsThen(name, 3, L".tmp", 1) || HexDigitsThen(name, 3, L".tmp.new", 1);
    return !name.empty() && name[0] == L'~' && HexDigitsThen(name, 1, L"", 0);
}

// Removes what writes that never finished left in the folder.
void RemoveLeftovers(const std::wstring& folder, const std::wstring& targetName)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsOwnTemporaryName(found.cFileName, targetName))
            continue;
        std::wstring path = folder + found.cFileName;
        if (!IsBeingWritten(HostFilePath(path.c_str())))
            DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The digits of a temporary's name, and how many names that many digits give.
std::size_t DigitsFor(std::size_t room) { return room >= 11 ? 4 : (room - 1 < 4 ? room - 1 : 4); }

// A temporary name for a folder with `room` characters left under MAX_PATH: "skt1A2B.tmp", or
// "~" with as many of the number's last hexadecimal digits as fit.
std::wstring TemporaryName(unsigned number, std::size_t room)
{
    wchar_t hex[8];
    std::swprintf(hex, 8, L"%04X", number & 0xFFFF);
    if (room >= 11)
        return L"skt" + std::wstring(hex) + L".tmp";
    return L"~" + std::wstring(hex).substr(4 - DigitsFor(room));
}

// Refuses a target the rename could not replace, before anything is written.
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

} // namespace

FileReplacement::FileReplacement(const wchar_t* target) : m_target(target ? target : L"")
{
    std::string host = HostFilePath(m_target.c_str());
    if (host.empty() || !CheckReplaceable(host))
        return;
    std::size_t slash = m_target.rfind(L'\\');
    std::wstring folder = slash == std::wstring::npos ? std::wstring(L"\\") : m_target.substr(0, slash + 1);
    std::wstring targetName = slash == std::wstring::npos ? m_target : m_target.substr(slash + 1);
    RemoveLeftovers(folder, targetName);

    // The target fits under MAX_PATH, so its folder leaves room for a name of at least one character.
    const std::size_t room = MAX_PATH - 1 - folder.size();
    const unsigned names = 1u << (4 * DigitsFor(room));
    static std::atomic<unsigned> counter{static_cast<unsigned>(::getpid()) * 7919u};
    for (unsigned attempt = 0; attempt < names; ++attempt) {
        std::wstring temporary = folder + TemporaryName(++counter, room);
        std::string hostTemporary = HostFilePath(temporary.c_str());
        if (hostTemporary.empty())
            return;
        int fd = ::open(hostTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            SetLastError(ErrorFromErrno(errno, hostTemporary));
            return;
        }
        m_stream = StreamOnHostFile(fd, "w", &m_writeError);
        if (!m_stream) {
            ::close(fd);
            ::unlink(hostTemporary.c_str());
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return;
        }
        m_fd = fd;
        m_temporary = temporary;
        m_hostTemporary = hostTemporary;
        StartWriting(m_hostTemporary);
        SetLastError(ERROR_SUCCESS);
        return;
    }
    SetLastError(ERROR_FILE_EXISTS);
}

FileReplacement::~FileReplacement()
{
    if (m_stream)
        Abandon();
}

bool FileReplacement::Commit()
{
    if (!m_stream) {
        if (GetLastError() == ERROR_SUCCESS)
            SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    DWORD error = ERROR_SUCCESS;
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
        error = ErrorFromErrno(m_writeError ? m_writeError : EIO);
    if (error == ERROR_SUCCESS && ::fsync(m_fd) != 0 && errno != EINVAL)
        error = ErrorFromErrno(errno);
    int closed = std::fclose(m_stream);
    m_stream = nullptr;
    m_fd = -1;
    if (error == ERROR_SUCCESS && closed != 0)
        error = ErrorFromErrno(m_writeError ? m_writeError : EIO);
    if (error == ERROR_SUCCESS &&
        !MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != ERROR_SUCCESS)
        ::unlink(m_hostTemporary.c_str());
    StopWriting(m_hostTemporary);
    SetLastError(error);
    return error == ERROR_SUCCESS;
}

void FileReplacement::Abandon()
{
    if (!m_stream)
        return;
    DWORD error = GetLastError();
    std::fclose(m_stream);
    m_stream = nullptr;
    m_fd = -1;
    ::unlink(m_hostTemporary.c_str());
    StopWriting(m_hostTemporary);
    SetLastError(m_writeError ? ErrorFromErrno(m_writeError) : error);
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
