/*
 * Gives the running program's own device path, cut to fit the caller's buffer, and the path of the
 * documents folder.
 */
#include "platform/shell_folders.h"

#include <sys/stat.h>

#include <cwchar>

#include "platform/device.h"
#include "platform/program_module.h"

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    if (module != nullptr || buffer == nullptr || size == 0)
        return 0;
    std::wstring file = platform::InstalledProgramModule().fileName;
    const wchar_t* path = file.c_str();
    DWORD length = static_cast<DWORD>(file.size());
    // Equality is already too small, because the terminator needs a place: a 10-character path
    // with size 10 yields 9 characters and a terminator.
    if (length >= size) {
        std::wmemcpy(buffer, path, size - 1);
        buffer[size - 1] = L'\0';
        return size;
    }
    std::wmemcpy(buffer, path, length + 1);
    return length;
}

BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create)
{
    if (path == nullptr || folder != CSIDL_PERSONAL)
        return FALSE;
    std::wcscpy(path, platform::kMyDocumentsFolder);
    if (create)
        ::mkdir(platform::HostPathFromDevicePath(path).c_str(), 0777);
    return TRUE;
}
