// Arbitrary bytes through the UTF-8 converters: no crash, no read past the input, and what comes
// out converts back to the same wide text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lib/utf8_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // With an explicit length the converter must not look past it (no terminator in the input).
    Utf8ToWide counted(size ? reinterpret_cast<const char*>(data) : "", static_cast<int>(size ? size : -1));
    Utf8ToWide terminated(bytes.c_str());
    WideToUtf8 narrow(terminated.GetString());
    Utf8ToWide again(narrow.GetString());
    if (std::wstring(again.GetString()) != terminated.GetString())
        std::abort();
    return 0;
}
