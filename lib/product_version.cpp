/*
 * Loads the version resource of the running executable into a heap block, looks up ProductVersion
 * in two language tables and copies the text, character by character, into the returned string.
 */
#include "lib/product_version.h"

#include <cstdlib>

#include "platform/shell_folders.h"
#include "platform/win32_text.h"
#include "platform/win32_version.h"

CString GetProductVersion()
{
    CString result;
    wchar_t module[MAX_PATH];
    // A null module handle names the process's executable, even when the caller sits in a DLL.
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(module, &handle);
    if (size == 0)
        return result;
    void* block = std::calloc(size, 1);
    if (!block)
        return result;
    GetFileVersionInfoW(module, handle, size, block);
    // The Unicode table first, then the Western one, both US English.
    wchar_t query[64];
    void* text = nullptr;
    UINT length = 0;
    wsprintfW(query, L"\\StringFileInfo\\%04X%04X\\ProductVersion", 0x0409, 0x04B0);
    BOOL found = VerQueryValueW(block, query, &text, &length);
    if (!found) {
        wsprintfW(query, L"\\StringFileInfo\\%04X%04X\\ProductVersion", 0x0409, 0x04E4);
        found = VerQueryValueW(block, query, &text, &length);
    }
    if (found && text) {
        for (const auto* c = static_cast<const wchar_t*>(text); *c; ++c) {
            if (*c == L',')
                result += L'.';
            else if (*c != L' ')
                result += *c;
        }
    } else {
        result = L"???";
    }
    std::free(block);
    return result;
}
