// Arbitrary bytes through the UTF-8 codec: no crash, no read past the input; as text, what comes
// out converts back to the same wide text; as a file name, back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lib/utf8_convert.h"
#include "platform/text/utf8.h"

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

    std::string hostName;
    if (!platform::HostNameFromWide(platform::WideFromHostName(bytes), hostName) || hostName != bytes)
        std::abort();
    return 0;
}
