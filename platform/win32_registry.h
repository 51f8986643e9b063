// The registry, kept in one text file of the device root ("\Windows\Registry.txt"). A missing
// file is created with the keys the program reads: the messaging transports under
// HKLM\SOFTWARE\Microsoft\Inbox\Svc and the mailto command under HKCR. The file is the user's to
// edit: every call reads it again when it changed on disk, and a change rewrites only the lines it
// touches. A file that exists but cannot be read, or nests keys too deep, is never written; the
// registry then lives in memory (on the defaults when that was so from the start).
//
// Sizes are in bytes, as on the device. Strings are stored in wchar_t units, which are 4 bytes
// here: a REG_SZ value of n characters occupies (n + 1) * sizeof(wchar_t) bytes, and that is the
// size RegQueryValueExW reports. Key paths may start and end with a backslash.
#pragma once

#include "platform/win32_file.h"
#include "platform/win32_types.h"

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000UL)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001UL)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002UL)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003UL)

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

using REGSAM = DWORD;
using PHKEY = HKEY*;

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LONG RegCloseKey(HKEY key);
// `nameLength` is the name buffer's capacity in characters on the way in and the name's length
// without the terminator on the way out. ERROR_NO_MORE_ITEMS past the last sub-key.
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classLength, LPFILETIME lastWrite);
// The value at an index: its name (nameLength as for RegEnumKeyExW; "" is the default value), type
// and data (size in bytes as for RegQueryValueExW). ERROR_NO_MORE_ITEMS past the last value.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD size);
// A null or empty name reads the default value. ERROR_MORE_DATA (with *size set to the bytes
// needed) when the buffer is too small; ERROR_FILE_NOT_FOUND for a missing value.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
// Deletes the sub-key with everything below it, as the device does.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);

#define RegOpenKeyEx RegOpenKeyExW
#define RegCreateKeyEx RegCreateKeyExW
#define RegEnumKeyEx RegEnumKeyExW
#define RegEnumValue RegEnumValueW
#define RegQueryValueEx RegQueryValueExW
#define RegSetValueEx RegSetValueExW
#define RegDeleteValue RegDeleteValueW
#define RegDeleteKey RegDeleteKeyW

namespace platform {

// The registry file's device path.
constexpr const wchar_t* kRegistryFile = L"\\Windows\\Registry.txt";

} // namespace platform
