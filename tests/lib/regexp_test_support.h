// Shared helpers of the regular-expression tests: an owning handle for compiled programs and a
// readable listing of a program's nodes.
#pragma once

#include <memory>
#include <string>

#include "lib/regexp.h"

struct RegExpProgramFree {
    void operator()(RegExpProgram* program) const { regfree(program); }
};
using ProgramPtr = std::unique_ptr<RegExpProgram, RegExpProgramFree>;

// Compiles a pattern that must compile.
ProgramPtr CompileOrNull(const wchar_t* pattern);

// One node per word, in code order: "index:KIND" then the operand ('text' for literals and sets,
// a number for classes and long group numbers) and ">target" for the node that follows.
// Example: L"ab*" lists as "1:BRANCH>17 4:EXACTLY'a'>9 9:STAR>17 12:EXACTLY'b' 17:END".
std::string ListProgram(const RegExpProgram* program);
