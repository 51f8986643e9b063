// The layer's one copy of a text into a caller's buffer of fixed size, as WM_GETTEXT, the list
// view's items and columns and the header's items hand text out: as much as fits, always ended.
// Internal to the platform layer.
#pragma once

#include <string_view>

namespace platform {

// Copies what fits of `text` into `out`, which holds `capacity` characters, and ends it with a
// terminator; returns the characters copied, the terminator not counted. Without a buffer or room
// for the terminator (capacity 0 or less) nothing is written and 0 comes back.
int CopyText(std::wstring_view text, wchar_t* out, int capacity);

} // namespace platform
