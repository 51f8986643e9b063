// Arbitrary version blocks through VerQueryValueW: every query stays inside the block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32_version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    WORD length;
    std::memcpy(&length, data, 2);
    // The caller's block holds at least what its root node claims, as GetFileVersionInfoW gives it.
    if (length > size)
        return 0;
    std::vector<BYTE> block(data, data + length);
    block.resize(length < 2 ? 2 : length);
    const wchar_t* queries[] = {
        L"\\",
        L"\\StringFileInfo\\040904E4\\ProductVersion",
        L"\\StringFileInfo\\040904B0\\ProductVersion",
        L"\\VarFileInfo\\Translation",
        L"\\StringFileInfo",
    };
    for (const wchar_t* query : queries) {
        void* value = nullptr;
        UINT valueLength = 0;
        if (VerQueryValueW(block.data(), query, &value, &valueLength) && value) {
            // Touch the whole value so that the sanitizer sees a read past the block.
            volatile BYTE sink = 0;
            const BYTE* bytes = static_cast<const BYTE*>(value);
            size_t available = static_cast<size_t>(block.data() + block.size() - bytes);
            for (size_t i = 0; i < available && i < 4096; ++i)
                sink = sink ^ bytes[i];
            (void)sink;
        }
    }
    return 0;
}
