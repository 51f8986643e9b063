// Resources of the program's module: the compiled resource script that the build embeds, found
// and loaded as the platform finds and loads them.
//
// The module is the program's own (the null instance handle, or any instance the framework
// gives). Its resources are the program's resource script, compiled into the binary resource
// format; tests install a block of their own in its place with platform::InstallResources. Texts
// in that format are UTF-16 and come out of these calls as wide text.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32_types.h"
#include "platform/win32_window.h"

// Resource names and types: a number carried in the pointer, or a text.
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
// The framework's own types: initial contents of dialog controls, and toolbar button lists.
#define RT_DLGINIT MAKEINTRESOURCE(240)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

#define MAKELANGID(primary, sub) ((WORD)((((WORD)(sub)) << 10) | (WORD)(primary)))
#define PRIMARYLANGID(language) ((WORD)(language)&0x3ff)
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01

#define ERROR_INVALID_DATA 13L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L

using HGLOBAL = HANDLE;
struct HACCEL__;
using HACCEL = HACCEL__*;

// Finds a resource by name and type. A resource of the neutral language is preferred, then one of
// the device's language (US English), then any. Null when there is none (GetLastError says
// whether the type, the name or the language was missing).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// Finds a resource of exactly that language; LANG_NEUTRAL finds as FindResourceW does.
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
// The resource's data handle. Its data stays valid until the module's resources are replaced.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Copies string `id` into `buffer` (at most capacity - 1 characters and a terminator) and returns
// the characters copied; 0 when there is no such string. With a capacity of 0 the buffer receives
// a read-only pointer to the whole string (terminated here, valid until the module's resources
// are replaced) and the result is its length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int capacity);
// A bitmap resource as a DIB section of the bitmap's own depth, or null.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
// An accelerator table resource; loading the same table again gives the same handle, which stays
// valid while the module's resources do.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
// When a key message matches an entry of the table, sends WM_COMMAND (the entry's command, 1 in the
// high word) to `window` and returns nonzero.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message);

#define FindResource FindResourceW
#define FindResourceEx FindResourceExW
#define LoadString LoadStringW
#define LoadBitmap LoadBitmapW
#define LoadAccelerators LoadAcceleratorsW
#define TranslateAccelerator TranslateAcceleratorW

namespace platform {

// A compiled resource block in memory.
struct ResourceBlock {
    const BYTE* data;
    size_t size;
};

// Declares a block that the build embedded with scrivelark_embed_resources (cmake/).
#define SCRIVELARK_EMBEDDED_RESOURCES(name) platform::ResourceBlock name()

// Makes a copy of `bytes` the module's resources, in place of the ones it had (whose handles and
// data go with them, as a library's go when it is unloaded). A block that does
// not read whole (cut short, sizes past its end, a name without its end) is refused: the result is
// false, `problem` (when given) says why, GetLastError gives ERROR_INVALID_DATA and the module
// keeps its resources.
bool InstallResources(const void* bytes, size_t size, std::string* problem = nullptr);
// Brings back the program's own resources (platform/program_module.h).
void ResetResources();

} // namespace platform
