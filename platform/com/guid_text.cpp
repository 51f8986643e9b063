// GUIDs as text, both ways: the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" is the only
// one the layer writes or reads, so every store, account and service id is written and read alike.
#include <cstdint>
#include <cwchar>

#include "platform/win32_com.h"
#include "platform/win32_text.h"

namespace {

constexpr wchar_t kShape[] = L"{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
constexpr int kLength = 38; // without the terminator

} // namespace

int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity)
{
    if (!text || capacity < kLength + 1)
        return 0;
    std::swprintf(text, kLength + 1, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return kLength + 1;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    *clsid = GUID{};
    if (!text)
        return CO_E_CLASSSTRING;
    // The digits in order; the text is read one character at a time, so a shorter text stops at its
    // terminator, which matches no place of the shape.
    std::uint8_t digits[32];
    int count = 0;
    for (int i = 0; i < kLength; ++i) {
        if (kShape[i] != L'X') {
            if (text[i] != kShape[i])
                return CO_E_CLASSSTRING;
            continue;
        }
        int value = platform::HexDigitValue(text[i]);
        if (value < 0)
            return CO_E_CLASSSTRING;
        digits[count++] = static_cast<std::uint8_t>(value);
    }
    if (text[kLength] != L'\0')
        return CO_E_CLASSSTRING;
    auto field = [&](int at, int length) {
        std::uint32_t value = 0;
        for (int i = at; i < at + length; ++i)
            value = (value << 4) | digits[i];
        return value;
    };
    clsid->Data1 = field(0, 8);
    clsid->Data2 = static_cast<WORD>(field(8, 4));
    clsid->Data3 = static_cast<WORD>(field(12, 4));
    for (int i = 0; i < 8; ++i)
        clsid->Data4[i] = static_cast<BYTE>(field(16 + i * 2, 2));
    return S_OK;
}
