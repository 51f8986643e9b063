// The camera: a still picture from the source the device registry names, stored as a numbered
// JPEG file in "\My Documents". The capture command is a host program started with an argument
// vector; nothing it is given passes through a shell.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <wchar.h>
#include <string>
#include <vector>

#include "platform/aygshell.h"
#include "platform/device.h"
#include "platform/files/host_files.h"
#include "platform/screen/host_screen.h"
#include "platform/shell/host_programs.h"
#include "platform/text/utf8.h"
#include "platform/win32_menu.h"
#include "platform/win32_registry.h"
#include "platform/win32_window.h"
#include "platform/window/modal_loop.h"

namespace platform {
namespace {

constexpr const wchar_t* kCameraKey = L"\\Hardware\\Camera";
constexpr int kCommandTimeoutMs = 30000;
constexpr int kMaxPictureNumber = 9999;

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

// Any entry takes a name, a link included, whether or not it leads anywhere: a shot is never
// written through a link it did not make.
bool HostNameTaken(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool HostFileHasData(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// The device path of the picture to write: the named file in the folder, or the first free
// numbered name. Empty when every number is taken.
std::wstring PicturePath(const SHCAMERACAPTURE& info)
{
    std::wstring folder = info.pszInitialDir && info.pszInitialDir[0] ? info.pszInitialDir : kMyDocumentsFolder;
    if (folder.back() != L'\\')
        folder += L'\\';
    ::mkdir(HostPathFromDevicePath(folder).c_str(), 0777);
    if (info.pszDefaultFileName && info.pszDefaultFileName[0])
        return folder + info.pszDefaultFileName;
    for (int number = 1; number <= kMaxPictureNumber; ++number) {
        wchar_t name[16];
        std::swprintf(name, 16, L"IMG_%04d.jpg", number);
        std::wstring path = folder + name;
        if (!HostNameTaken(HostPathFromDevicePath(path)))
            return path;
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
    bool ran = RunHostProgram(
        arguments, kCommandTimeoutMs,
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

HRESULT RunCaptureCommand(const std::wstring& command, const std::string& target, DWORD width, DWORD height)
{
    std::vector<std::wstring> words = SplitCommandLine(command);
    if (words.empty())
        return E_FAIL;
    std::vector<std::string> arguments;
    for (const std::wstring& word : words) {
        std::string argument = Substitute(NarrowFromWide(word), "{file}", target);
        argument = Substitute(argument, "{width}", std::to_string(width));
        arguments.push_back(Substitute(argument, "{height}", std::to_string(height)));
    }
    if (!RunWhileTheScreenPaints(arguments) || !HostFileHasData(target))
        return E_FAIL;
    return S_OK;
}

HRESULT CopyPicture(const std::wstring& source, const std::string& target)
{
    int fd = OpenRegularFileForReading(HostPathFromDevicePath(source));
    FILE* in = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (in == nullptr) {
        if (fd >= 0)
            ::close(fd);
        return E_FAIL;
    }
    // Never through a link that took the name after it was chosen.
    int outFd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    FILE* out = outFd < 0 ? nullptr : ::fdopen(outFd, "wb");
    if (out == nullptr) {
        if (outFd >= 0)
            ::close(outFd);
        std::fclose(in);
        return E_OUTOFMEMORY;
    }
    char buffer[65536];
    size_t total = 0;
    bool readFailed = false, writeFailed = false;
    for (;;) {
        size_t got = std::fread(buffer, 1, sizeof buffer, in);
        if (got > 0 && std::fwrite(buffer, 1, got, out) != got) {
            writeFailed = true;
            break;
        }
        total += got;
        if (got < sizeof buffer) {
            readFailed = std::ferror(in) != 0;
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0)
        writeFailed = true;
    if (writeFailed)
        return E_OUTOFMEMORY;
    return readFailed || total == 0 ? E_FAIL : S_OK;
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
    const std::wstring path = PicturePath(*info);
    if (path.empty() || path.size() >= MAX_PATH)
        return E_OUTOFMEMORY;
    const std::string target = HostPathFromDevicePath(path);
    const bool existed = HostNameTaken(target);

    HRESULT result =
        !IsBlank(command) ? RunCaptureCommand(command, target, width, height) : CopyPicture(picture, target);
    if (result != S_OK) {
        if (!existed)
            ::unlink(target.c_str()); // whatever a failed shot left
        return result;
    }
    std::wcsncpy(info->szFile, path.c_str(), MAX_PATH - 1);
    info->szFile[MAX_PATH - 1] = L'\0';
    return S_OK;
}
