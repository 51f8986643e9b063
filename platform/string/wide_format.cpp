#include "platform/string/wide_format.h"

#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "platform/text/character_locale.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

// Narrow arguments are UTF-8 on the device, whatever locale the host process runs in.
class Utf8CharacterTypes {
public:
    Utf8CharacterTypes()
    {
        locale_t utf8 = UnicodeCharacterLocale();
        m_previous = utf8 ? ::uselocale(utf8) : static_cast<locale_t>(0);
    }
    ~Utf8CharacterTypes()
    {
        if (m_previous)
            ::uselocale(m_previous);
    }
    Utf8CharacterTypes(const Utf8CharacterTypes&) = delete;
    Utf8CharacterTypes& operator=(const Utf8CharacterTypes&) = delete;

private:
    locale_t m_previous;
};

} // namespace

bool FormatDeviceWide(std::wstring& out, const wchar_t* deviceFormat, va_list args)
{
    out.clear();
    if (!deviceFormat)
        return false;
    std::wstring format = HostWideFormat(deviceFormat);
    Utf8CharacterTypes utf8;
    {
        // Most texts are short: written into a buffer on the stack, they cost no stream. A text
        // that does not fit (or a conversion that fails) takes the stream below, which tells the two apart.
        wchar_t shortText[256];
        va_list copy;
        va_copy(copy, args);
        int written = std::vswprintf(shortText, sizeof shortText / sizeof shortText[0], format.c_str(), copy);
        va_end(copy);
        if (written >= 0) {
            out.assign(shortText, static_cast<size_t>(written));
            return true;
        }
    }
    // A memory stream grows with the text, so no size has to be guessed and retried.
    wchar_t* buffer = nullptr;
    size_t size = 0;
    FILE* stream = ::open_wmemstream(&buffer, &size);
    if (!stream)
        return false;
    va_list copy;
    va_copy(copy, args);
    int written = std::vfwprintf(stream, format.c_str(), copy);
    va_end(copy);
    std::fclose(stream);
    bool ok = written >= 0 && buffer;
    if (ok)
        out.assign(buffer, size);
    std::free(buffer);
    return ok;
}

} // namespace platform
