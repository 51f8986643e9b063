// Case and character classes in the layer follow Unicode whatever the user's language, as on the
// device. The process adopts the user's locale for its character set (platform/program_locale.h),
// and there the C library's own calls follow the language: under a Turkish locale towlower(L'I') is
// a dotless i, so "FILE.TXT" would stop matching "file.txt" in one place while another still
// matched it. Every case fold and character class of the layer goes through here instead.
// Internal to the platform layer.
#pragma once

#include <locale.h>

#include <string>

namespace platform {

// The character locale of those rules: C.UTF-8 (a UTF-8 locale of the host's when that is missing).
locale_t UnicodeCharacterLocale();

wchar_t LowerCase(wchar_t ch);
wchar_t UpperCase(wchar_t ch);
std::wstring LowerCaseText(std::wstring text);
std::wstring UpperCaseText(std::wstring text);

} // namespace platform
