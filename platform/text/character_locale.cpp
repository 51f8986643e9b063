/*
 * Folds case one wchar_t at a time through a single shared locale object, so a folded text keeps
 * its length.
 */
#include "platform/text/character_locale.h"

#include <cwctype>

namespace platform {

locale_t UnicodeCharacterLocale()
{
    // Made on the first call, once even when threads race, and kept for the life of the process.
    static locale_t locale = [] {
        // The first name the host can load wins.
        for (const char* name : {"C.UTF-8", "en_US.UTF-8", "C"}) {
            if (locale_t made = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0)))
                return made;
        }
        return static_cast<locale_t>(0);
    }();
    return locale;
}

wchar_t LowerCase(wchar_t ch)
{
    locale_t locale = UnicodeCharacterLocale();
    // Without a locale the character comes back unchanged.
    return static_cast<wchar_t>(locale ? ::towlower_l(static_cast<wint_t>(ch), locale) : ch);
}

wchar_t UpperCase(wchar_t ch)
{
    locale_t locale = UnicodeCharacterLocale();
    return static_cast<wchar_t>(locale ? ::towupper_l(static_cast<wint_t>(ch), locale) : ch);
}

std::wstring LowerCaseText(std::wstring text)
{
    for (wchar_t& c : text)
        c = LowerCase(c);
    return text;
}

std::wstring UpperCaseText(std::wstring text)
{
    for (wchar_t& c : text)
        c = UpperCase(c);
    return text;
}

} // namespace platform
