// Formatting for CString: the device's wide printf convention (platform/win32_text.h) without a
// length limit.
#pragma once

#include <cstdarg>
#include <string>

namespace platform {

// Formats a wide format written in the device's convention ("%s" wide, "%hs" narrow UTF-8).
// Returns false, leaving `out` empty, when the C library refuses the format or an argument.
bool FormatDeviceWide(std::wstring& out, const wchar_t* deviceFormat, va_list args);

} // namespace platform
