// Where the program lives on the device and the shell's special folders.
#pragma once

#include "platform/win32_types.h"

#define CSIDL_PERSONAL 0x0005

// The program's path on the device, as its entry installed it (platform/program_module.h). The
// module handle must be null (the program itself). Returns the characters copied, without the terminator; a
// buffer too small gets the truncated, terminated path and the return value equals `size`.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
#define GetModuleFileName GetModuleFileNameW

// CSIDL_PERSONAL gives "\My Documents"; `path` holds at least MAX_PATH characters. With `create`
// the folder is made when missing. Other folders are not known here and give FALSE.
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);
