// Version resources of the program's module.
//
// A version block is laid out as the platform lays it out (VS_VERSIONINFO): nodes of a length, a
// value length, a type, a key and a value, children after the value, every part on a 4-byte
// boundary; texts are in wchar_t units (4 bytes here). VerQueryValueW walks that structure.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32_types.h"

using PUINT = UINT*;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature; // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// Only the program's own module has a version block; other files give 0.
DWORD GetFileVersionInfoSizeW(LPCWSTR file, LPDWORD handle);
// `size` must hold the whole block (GetFileVersionInfoSizeW); a smaller buffer fails with
// ERROR_INSUFFICIENT_BUFFER instead of receiving a block cut short.
BOOL GetFileVersionInfoW(LPCWSTR file, DWORD handle, DWORD size, LPVOID data);
// "\" gives the VS_FIXEDFILEINFO, "\VarFileInfo\Translation" the language and code-page pairs,
// "\StringFileInfo\<table>\<name>" a text (length in characters, terminator included).
BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, PUINT length);

#define GetFileVersionInfoSize GetFileVersionInfoSizeW
#define GetFileVersionInfo GetFileVersionInfoW
#define VerQueryValue VerQueryValueW
