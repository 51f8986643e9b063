// ShellExecuteEx on the host: documents and URLs go to the desktop's opener (xdg-open), programs are
// started directly, and the device's mail program turns its switches into the desktop composer's
// (xdg-email). Every program gets an argument vector; nothing passes through a command interpreter.
#include <cerrno>
#include <cwctype>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device.h"
#include "platform/shell/host_programs.h"
#include "platform/text/character_locale.h"
#include "platform/text/utf8.h"
#include "platform/win32_file.h"
#include "platform/win32_shell.h"

namespace platform {
namespace {

// The device's mail program, as the registry's mailto command names it.
constexpr const wchar_t* kMailProgramName = L"xdg-email.exe";
// The device's size of SHELLEXECUTEINFO.
constexpr DWORD kDeviceInfoSize = 60;

// "scheme:" with a scheme of a letter and then letters, digits, '+', '-' or '.'.
bool IsUrl(const std::wstring& file)
{
    std::size_t colon = file.find(L':');
    if (colon == std::wstring::npos || colon < 2 || !std::iswalpha(static_cast<wint_t>(file[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        wchar_t c = file[i];
        if (!(c < 128 && (std::iswalnum(static_cast<wint_t>(c)) || c == L'+' || c == L'-' || c == L'.')))
            return false;
    }
    return true;
}

bool NamesMailProgram(const std::wstring& file)
{
    std::size_t slash = file.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? file : file.substr(slash + 1);
    return LowerCaseText(name) == kMailProgramName;
}

// The mail program's switches: -to, -cc, -bcc, -subject and -body take a text, -attach a device
// file; a "mailto:" URL is handed on. Other arguments mean nothing to it and are left out, as are
// empty texts, which the composer would refuse.
std::vector<std::string> MailComposerArguments(const std::vector<std::wstring>& arguments)
{
    std::vector<std::string> argv{"xdg-email", "--utf8"};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::wstring name = LowerCaseText(arguments[i]);
        bool takesText = name == L"-to" || name == L"-cc" || name == L"-bcc" || name == L"-subject" || name == L"-body";
        if ((takesText || name == L"-attach") && i + 1 < arguments.size()) {
            const std::wstring& value = arguments[++i];
            if (value.empty())
                continue;
            argv.push_back("-" + NarrowFromWide(name));
            argv.push_back(takesText ? NarrowFromWide(value) : HostPathFromDevicePath(value));
        } else if (name.rfind(L"mailto:", 0) == 0) {
            argv.push_back(NarrowFromWide(arguments[i]));
        }
    }
    return argv;
}

BOOL Fail(LPSHELLEXECUTEINFOW info, DWORD error, int shellError)
{
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(shellError));
    SetLastError(error);
    return FALSE;
}

} // namespace
} // namespace platform

BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info)
{
    using namespace platform;
    if (info == nullptr || (info->cbSize != sizeof(SHELLEXECUTEINFOW) && info->cbSize != kDeviceInfoSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::wstring verb = info->lpVerb ? LowerCaseText(info->lpVerb) : L"";
    if (!verb.empty() && verb != L"open")
        return Fail(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
    std::wstring file = info->lpFile ? info->lpFile : L"";
    if (file.size() >= 2 && file.front() == L'"' && file.back() == L'"')
        file = file.substr(1, file.size() - 2);
    if (file.empty())
        return Fail(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
    std::vector<std::wstring> arguments = SplitCommandLine(info->lpParameters ? info->lpParameters : L"");

    std::vector<std::string> argv;
    const bool mail = !IsUrl(file) && NamesMailProgram(file);
    if (IsUrl(file)) {
        argv = {"xdg-open", NarrowFromWide(file)};
    } else if (mail) {
        argv = MailComposerArguments(arguments);
    } else {
        std::string host = HostPathFromDevicePath(file);
        struct stat status {};
        if (::stat(host.c_str(), &status) != 0)
            return Fail(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
        if (S_ISREG(status.st_mode) && ::access(host.c_str(), X_OK) == 0) {
            argv.push_back(host);
            for (const std::wstring& argument : arguments)
                argv.push_back(NarrowFromWide(argument));
        } else {
            argv = {"xdg-open", host};
        }
    }

    int failure = StartHostProgram(argv, mail ? kMailComposer : nullptr);
    if (failure == ENOENT)
        return Fail(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
    if (failure == EACCES)
        return Fail(info, ERROR_ACCESS_DENIED, SE_ERR_ACCESSDENIED);
    if (failure != 0)
        return Fail(info, ERROR_NOT_ENOUGH_MEMORY, SE_ERR_OOM);
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
