// The character classes of the class escapes, shared by the compiler (which knows the letters)
// and the matcher (which runs the tests). The masks are the run time's classification bits
// (0x1 upper, 0x2 lower, 0x4 digit, 0x8 space, 0x10 punctuation, 0x20 control, 0x40 blank,
// 0x80 hexadecimal, 0x100 alphabetic); each masked class is the standard wide classification
// those bits stand for.
#include "lib/regexp_program.h"

#include <cwctype>

namespace {

bool IsAlnum(wchar_t c) { return std::iswalnum(static_cast<std::wint_t>(c)) != 0; }
bool IsAlpha(wchar_t c) { return std::iswalpha(static_cast<std::wint_t>(c)) != 0; }
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsCntrl(wchar_t c) { return std::iswcntrl(static_cast<std::wint_t>(c)) != 0; }
bool IsDigit(wchar_t c) { return std::iswdigit(static_cast<std::wint_t>(c)) != 0; }
bool IsGraph(wchar_t c) { return std::iswgraph(static_cast<std::wint_t>(c)) != 0; }
bool IsLower(wchar_t c) { return std::iswlower(static_cast<std::wint_t>(c)) != 0; }
bool IsPrint(wchar_t c) { return std::iswprint(static_cast<std::wint_t>(c)) != 0; }
bool IsPunct(wchar_t c) { return std::iswpunct(static_cast<std::wint_t>(c)) != 0; }
bool IsSpace(wchar_t c) { return std::iswspace(static_cast<std::wint_t>(c)) != 0; }
bool IsUpper(wchar_t c) { return std::iswupper(static_cast<std::wint_t>(c)) != 0; }
bool IsXDigit(wchar_t c) { return std::iswxdigit(static_cast<std::wint_t>(c)) != 0; }
bool IsWord(wchar_t c) { return IsAlnum(c) || c == L'_'; }

} // namespace

const RegExpClass RegExpClassTable[RegExpClassCount] = {
    {L'm', 0x107, IsAlnum}, {L'a', 0x103, IsAlpha}, {L'b', 0, IsBlank},     {L'c', 0x20, IsCntrl}, {L'd', 0x4, IsDigit},
    {L'g', 0x117, IsGraph}, {L'l', 0x2, IsLower},   {L'p', 0x157, IsPrint}, {L'n', 0x10, IsPunct}, {L's', 0x8, IsSpace},
    {L'u', 0x1, IsUpper},   {L'x', 0x80, IsXDigit}, {L'w', 0, IsWord},
};

bool RegExpClassMatches(wchar_t operand, wchar_t c)
{
    if (operand < 0 || operand >= 2 * RegExpClassCount)
        return false;
    if (operand < RegExpClassCount)
        return RegExpClassTable[operand].test(c);
    return !RegExpClassTable[operand - RegExpClassCount].test(c);
}

bool RegExpIsWordChar(wchar_t c) { return IsWord(c); }
