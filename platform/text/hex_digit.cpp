// The layer's one reading of a hexadecimal digit, for narrow and wide text alike.
#include "platform/win32_text.h"

namespace platform {

int HexDigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

} // namespace platform
