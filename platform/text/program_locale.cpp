// The process-wide character locale of the program (see platform/program_locale.h).
#include "platform/program_locale.h"

#include <clocale>
#include <cstring>

#include <langinfo.h>

namespace platform {

namespace {

bool CharactersAreUtf8()
{
    const char* codeSet = ::nl_langinfo(CODESET);
    return codeSet != nullptr && (std::strcmp(codeSet, "UTF-8") == 0 || std::strcmp(codeSet, "utf8") == 0);
}

} // namespace

bool UseProgramLocale()
{
    if (std::setlocale(LC_CTYPE, "") != nullptr && CharactersAreUtf8())
        return true;
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && CharactersAreUtf8();
}

} // namespace platform
