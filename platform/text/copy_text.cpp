// Text handed out into a caller's buffer of fixed size.
#include "platform/text/copy_text.h"

#include <algorithm>
#include <cstddef>

namespace platform {

int CopyText(std::wstring_view text, wchar_t* out, int capacity)
{
    if (out == nullptr || capacity <= 0)
        return 0;
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity) - 1);
    std::copy_n(text.begin(), count, out);
    out[count] = 0;
    return static_cast<int>(count);
}

} // namespace platform
