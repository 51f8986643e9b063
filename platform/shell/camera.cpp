// The camera: a still picture from the source the device registry names, stored as a numbered
// JPEG file in "\My Documents". The capture command is a host program started with an argument
// vector; nothing it is given passes through a shell. The shot is written into a file of its own
// beside the pictures and only takes a picture's name once it is complete, a name nobody holds:
// whatever appears under a name while a shot runs (up to its time limit) stays as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cwchar>
#include <functional>
#include <wchar.h>
#include <string>
#include <vector>

#include "platform/aygshell.h"
#include "platform/device.h"
#include "platform/files/host_files.h"
#include "platform/files/replacement_temporaries.h"
#include "platform/screen/host_screen.h"
#include "platform/shell/host_programs.h"
#include "platform/text/utf8.h"
#include "platform/win32_menu.h"
#include "platform/win32_registry.h"
#include "platform/win32_window.h"
#include "platform/window/modal_loop.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

constexpr const wchar_t* kCameraKey = L"\\Hardware\\Camera";
constexpr int kCommandTimeoutMs = 30000;
constexpr int kMaxPictureNumber = 9999;
// ".~shot1234-0123456789ab.jpg"
constexpr TemporaryNameForm kShotTemporaries{".~shot", ".jpg"};

std::wstring ReadSourceValue(const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCameraKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::wstring();
    std::wstring text;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size >= sizeof(wchar_t)) {
        // The value's bytes need not end in a terminator, nor hold whole characters: the text
        // ends at the first zero or at the last whole character, whichever comes first.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &got) ==
            ERROR_SUCCESS) {
            size_t count = got / sizeof(wchar_t);
            text.assign(buffer.data(), ::wcsnlen(buffer.data(), count));
        }
    }
    RegCloseKey(key);
    return text;
}

bool IsBlank(const std::wstring& text) { return text.find_first_not_of(L" \t\r\n") == std::wstring::npos; }

// The shot's own file while it is taken: a fresh hidden name in the folder the shot goes to, made
// by this shot (an exclusive create), so that neither the capture program nor the copy ever
// writes into a file that someone else put under a picture's name while the shot ran. It ends in
// ".jpg" for capture programs that choose their format by the name. A shot that fails removes it;
// a good one gives it the picture's name. It follows the rules of the replacements' temporaries:
// the shot owns and locks it from before it has its name until that name is gone, so that a shot
// whose process was killed leaves a file that the next shot can prove a leftover and remove.
class ShotTemporary {
public:
    explicit ShotTemporary(const std::string& hostFolder)
    {
        m_fd = CreateNamedTemporary(hostFolder, kShotTemporaries, 0666, &m_path);
        if (m_fd < 0)
            return;
        m_owned = m_path;
        // The lock stays with this second descriptor when the first is closed for the capture
        // program or after the copy.
        m_held = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (m_held < 0) {
            ::unlink(m_path.c_str());
            m_path.clear();
            Release();
        }
    }
    ~ShotTemporary()
    {
        CloseFile();
        if (!m_path.empty())
            ::unlink(m_path.c_str());
        Release();
    }
    ShotTemporary(const ShotTemporary&) = delete;
    ShotTemporary& operator=(const ShotTemporary&) = delete;

    bool Made() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    int File() const { return m_fd; }
    bool CloseFile()
    {
        bool closed = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return closed;
    }

    // Whether the shot left a picture under the temporary's name: a regular file with data.
    bool HoldsData() const
    {
        struct stat info {};
        return ::lstat(m_path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    }

    // Gives the shot the host name `target` unless that name is taken. 0 once it has it, else the
    // errno: EEXIST when the name is taken by anything at all, a link that leads nowhere included.
    int TakeName(const std::string& target)
    {
        int failure = 0;
        if (::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            m_path.clear();
            Release();
            return 0;
        }
        failure = errno;
        if (failure != EINVAL && failure != ENOSYS && failure != ENOTSUP)
            return failure;
        // A file system without the no-replace rename: a second name, which is never made over
        // an existing one, and then the temporary's goes.
        if (::link(m_path.c_str(), target.c_str()) != 0)
            return errno;
        ::unlink(m_path.c_str());
        m_path.clear();
        Release();
        return 0;
    }

private:
    // Lets go of the file and its lock once its hidden name is gone.
    void Release()
    {
        CloseFile();
        if (m_held >= 0)
            ::close(m_held);
        m_held = -1;
        if (!m_owned.empty())
            StopWriting(m_owned);
        m_owned.clear();
    }

    std::string m_path;  // the hidden name while the file has it
    std::string m_owned; // the name this shot owns as a writer
    int m_fd = -1;       // for writing the copy
    int m_held = -1;     // holds the writer's lock
};

// Gives the shot its picture name in `folder` (a device folder ending in a backslash): the named
// file, or the first free numbered name, moving on past every name taken meanwhile. The device
// path, or empty when no name could be had.
std::wstring NameTheShot(ShotTemporary& shot, const std::wstring& folder, const SHCAMERACAPTURE& info)
{
    if (info.pszDefaultFileName && info.pszDefaultFileName[0]) {
        std::wstring path = folder + info.pszDefaultFileName;
        if (path.size() >= MAX_PATH || shot.TakeName(HostPathFromDevicePath(path)) != 0)
            return std::wstring();
        return path;
    }
    for (int number = 1; number <= kMaxPictureNumber; ++number) {
        wchar_t name[16];
        std::swprintf(name, 16, L"IMG_%04d.jpg", number);
        std::wstring path = folder + name;
        if (path.size() >= MAX_PATH)
            return std::wstring();
        int failure = shot.TakeName(HostPathFromDevicePath(path));
        if (failure == 0)
            return path;
        if (failure != EEXIST)
            return std::wstring();
    }
    return std::wstring();
}

// On the host's bytes: the target is a host path, which need not be text.
std::string Substitute(std::string argument, const std::string& token, const std::string& value)
{
    for (size_t at = argument.find(token); at != std::string::npos; at = argument.find(token, at + value.size()))
        argument.replace(at, token.size(), value);
    return argument;
}

// The capture program may take seconds (up to its time limit): meanwhile the screen keeps
// painting under the wait cursor, the user acts on nothing, and a close request waits for the
// shot to end.
bool RunWhileTheScreenPaints(const std::vector<std::string>& arguments)
{
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // With a screen, the limit runs on the clock of the device's timers (a test moves it);
    // without one, on the host's.
    LimitClock clock = [] {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    };
    if (ScreenStarted())
        clock = [] { return NowMs(); };
    bool ran = RunHostProgram(
        arguments, kCommandTimeoutMs, clock,
        [](const std::function<bool()>& hasEnded) {
            if (!ScreenStarted())
                return; // no screen to keep: the program is simply waited for
            ModalLoopOptions loop;
            loop.done = hasEnded;
            loop.waitsOutside = true;
            RunModalLoop(loop);
        },
        [] { PostMessageW(nullptr, WM_NULL, 0, 0); });
    SetCursor(previous);
    return ran;
}

HRESULT RunCaptureCommand(const std::wstring& command, ShotTemporary& shot, DWORD width, DWORD height)
{
    std::vector<std::wstring> words = SplitCommandLine(command);
    if (words.empty())
        return E_FAIL;
    std::vector<std::string> arguments;
    for (const std::wstring& word : words) {
        std::string argument = Substitute(NarrowFromWide(word), "{file}", shot.Path());
        argument = Substitute(argument, "{width}", std::to_string(width));
        arguments.push_back(Substitute(argument, "{height}", std::to_string(height)));
    }
    // The capture program opens the file by its name itself.
    shot.CloseFile();
    if (!RunWhileTheScreenPaints(arguments) || !shot.HoldsData())
        return E_FAIL;
    return S_OK;
}

// Copies the whole of `in` to `out`: in the kernel where it can (a copy on the same file system
// may even share the blocks), else through a buffer. The bytes copied, or -1 when a read failed;
// *writeFailed tells a failed write apart.
long long CopyFileData(int in, int out, bool* writeFailed)
{
    long long total = 0;
    for (;;) {
        ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (copied > 0) {
            total += copied;
            continue;
        }
        if (copied == 0 && total > 0)
            return total;
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
            errno != EBADF) {
            *writeFailed = errno == ENOSPC || errno == EFBIG || errno == EDQUOT || errno == EIO;
            return -1;
        }
        // The kernel cannot copy between these two, or a file system reported nothing to copy
        // where the buffer may still find data: the buffer goes on from where the copy stopped.
        break;
    }
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? -1 : total;
        for (ssize_t written = 0; written < got;) {
            ssize_t put = ::write(out, buffer + written, static_cast<size_t>(got - written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                *writeFailed = true;
                return -1;
            }
            written += put;
        }
        total += got;
    }
}

HRESULT CopyPicture(const std::wstring& source, ShotTemporary& shot)
{
    int in = OpenRegularFileForReading(HostPathFromDevicePath(source));
    if (in < 0)
        return E_FAIL;
    bool writeFailed = false;
    long long total = CopyFileData(in, shot.File(), &writeFailed);
    ::close(in);
    if (!shot.CloseFile())
        writeFailed = true;
    if (writeFailed)
        return E_OUTOFMEMORY;
    return total <= 0 ? E_FAIL : S_OK;
}

} // namespace
} // namespace platform

HRESULT SHCameraCapture(PSHCAMERACAPTURE info)
{
    using namespace platform;
    if (info == nullptr || (info->cbSize != sizeof(SHCAMERACAPTURE) && info->cbSize != kShCameraCaptureDeviceSize) ||
        info->Mode != CAMERACAPTURE_MODE_STILL)
        return E_INVALIDARG;
    info->szFile[0] = L'\0';

    const std::wstring command = ReadSourceValue(L"Command");
    const std::wstring picture = ReadSourceValue(L"Picture");
    if (IsBlank(command) && IsBlank(picture))
        return SHCAMERA_E_DISABLED;

    DWORD width = info->nResolutionWidth, height = info->nResolutionHeight;
    if (width == 0 || height == 0) {
        width = 640;
        height = 480;
    }
    std::wstring folder = info->pszInitialDir && info->pszInitialDir[0] ? info->pszInitialDir : kMyDocumentsFolder;
    if (folder.back() != L'\\')
        folder += L'\\';
    std::string hostFolder = HostPathFromDevicePath(folder);
    while (hostFolder.size() > 1 && hostFolder.back() == '/')
        hostFolder.pop_back();
    ::mkdir(hostFolder.c_str(), 0777);
    // What a shot killed midway left there, and only that.
    RemoveLeftoverTemporaries(hostFolder, kShotTemporaries);
    ShotTemporary shot(hostFolder);
    if (!shot.Made())
        return E_OUTOFMEMORY;

    HRESULT result =
        !IsBlank(command) ? RunCaptureCommand(command, shot, width, height) : CopyPicture(picture, shot);
    if (result != S_OK)
        return result; // the temporary goes with the shot: no other file was touched
    const std::wstring path = NameTheShot(shot, folder, *info);
    if (path.empty())
        return E_OUTOFMEMORY;
    std::wcsncpy(info->szFile, path.c_str(), MAX_PATH - 1);
    info->szFile[MAX_PATH - 1] = L'\0';
    return S_OK;
}
