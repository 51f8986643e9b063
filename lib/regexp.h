// The program's regular-expression engine for wide text, and RegExp, the object that owns a
// compiled pattern. The file browser keeps one as its file-name filter.
//
// Syntax: alternatives with "|", pieces with "*", "+" and "?", groups "(...)", "^" and "$", ".",
// sets "[...]" and "[^...]", the class escapes "\m \a \b \c \d \g \l \p \n \s \u \x \w" (their
// capitals match the complement), the word boundaries "\<" and "\>", and "\" before any other
// character for that character itself. Every error is shown in a box captioned "RegExp Error".
#pragma once

#include "lib/regexp_program.h"

// Results of regcomp.
constexpr int REGEXP_BAD_ARGUMENT = -1;
constexpr int REGEXP_TOO_BIG = -2;
constexpr int REGEXP_OUT_OF_SPACE = -3;
constexpr int REGEXP_BAD_PARENTHESES = -4;
constexpr int REGEXP_BAD_RANGE = -5;
constexpr int REGEXP_BAD_SET = -6;
constexpr int REGEXP_BAD_REPEAT = -7;
constexpr int REGEXP_TRAILING_BACKSLASH = -8;
// Also from regexec: a damaged program.
constexpr int REGEXP_INTERNAL = -99;
// From regexec only: the match needed more nested choices (REGEXP_MAX_DEPTH) or more steps
// (REGEXP_MAX_STEPS) than one search may take, and was given up. The subject counts as not matched.
constexpr int REGEXP_TOO_COMPLEX = -98;

// How deep one search may nest its open choices (alternatives, loop turns, groups). Each level is
// one frame of the matcher on the stack, so a search also stops nesting where the stack of the
// thread it runs on nears its end: the bound holds on a thread of any stack size.
constexpr int REGEXP_MAX_DEPTH = 10000;
// How much work one search may do: nodes visited plus characters counted by the repeats.
constexpr long long REGEXP_MAX_STEPS = 5000000;

int regcomp(RegExpProgram** out, const wchar_t* pattern);
void regerror(const char* message);
int regexec(const RegExpProgram* program, const wchar_t* subject, int slotCount, RegExpMatch* slots);
// regexec with a step budget of the caller's instead of REGEXP_MAX_STEPS.
int regexec_budget(const RegExpProgram* program, const wchar_t* subject, int slotCount, RegExpMatch* slots,
                   long long maxSteps);
// regexec without the shortcuts that leave out attempts bound to fail (the leading ".*" and the
// look-ahead of repeats): every start position the header allows, every repeat length. Slower, and
// the same results except where one of them runs out of its budget; tests hold the two together.
int regexec_exhaustive(const RegExpProgram* program, const wchar_t* subject, int slotCount, RegExpMatch* slots,
                       long long maxSteps);
int re_nsubexp(const RegExpProgram* program);
void regfree(RegExpProgram* program);

class RegExp {
public:
    explicit RegExp(const wchar_t* pattern);
    ~RegExp();
    RegExp(const RegExp&) = delete;
    RegExp& operator=(const RegExp&) = delete;

    // 1 when the subject matches, 0 when not, negative when the pattern did not compile (-1) or
    // the search failed.
    int Match(const wchar_t* subject);

private:
    RegExpProgram* m_program = nullptr;
    RegExpMatch* m_slots = nullptr;
    int m_slotCount = 0;
};
