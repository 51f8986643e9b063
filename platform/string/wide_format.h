// The device's wide printf convention on top of the host C library. On the device "%s" and "%c"
// in a wide format take wide arguments and "%hs"/"%hc" narrow ones; glibc reads "%s" as narrow.
// These helpers rewrite a device format into glibc's spelling and format without a size limit.
#pragma once

#include <cstdarg>
#include <string>

namespace platform {

// "%s" -> "%ls", "%c" -> "%lc", "%hs" -> "%s", "%hc" -> "%c", "%S" -> "%s", "%C" -> "%c",
// "%I64d" -> "%lld"; everything else, flags, widths and precisions included, is kept.
std::wstring RewriteWideFormatForHost(const wchar_t* deviceFormat);

// Formats a device-convention wide format. Returns false (and leaves `out` empty) when the C
// library refuses the format or an argument.
bool FormatDeviceWide(std::wstring& out, const wchar_t* deviceFormat, va_list args);

} // namespace platform
