/*
 * Compiles patterns for the tests and turns the node code of a compiled program into one line of
 * text that a test can compare. ListProgram walks the code in memory order, asks KindName for the
 * name of a node and Narrow for its text operand, and moves on by the size of each node instead of
 * following its next link.
 */
#include "tests/lib/regexp_test_support.h"

#include <cwchar>

ProgramPtr CompileOrNull(const wchar_t* pattern)
{
    RegExpProgram* program = nullptr;
    // Failure comes back as an empty handle, not as a failed assertion, so the test has to check
    // for it.
    if (regcomp(&program, pattern) != 0)
        return nullptr;
    return ProgramPtr(program);
}

namespace {

// Null means the kind has no fixed name; ListProgram then tries the numbered OPEN and CLOSE
// ranges.
const char* KindName(wchar_t op)
{
    using namespace RegExpOpcode;
    switch (op) {
    case END:
        return "END";
    case BOL:
        return "BOL";
    case EOL:
        return "EOL";
    case ANY:
        return "ANY";
    case ANYOF:
        return "ANYOF";
    case ANYBUT:
        return "ANYBUT";
    case BRANCH:
        return "BRANCH";
    case BACK:
        return "BACK";
    case EXACTLY:
        return "EXACTLY";
    case NOTHING:
        return "NOTHING";
    case STAR:
        return "STAR";
    case PLUS:
        return "PLUS";
    case CLASS:
        return "CLASS";
    case WORDSTART:
        return "WORDSTART";
    case WORDEND:
        return "WORDEND";
    default:
        return nullptr;
    }
}

std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

} // namespace

std::string ListProgram(const RegExpProgram* program)
{
    using namespace RegExpOpcode;
    const wchar_t* code = RegExpCode(program);
    std::string out;
    // The code ends with the END node of the whole pattern, the only END there is.
    for (int at = 1;;) {
        const wchar_t* node = code + at;
        wchar_t op = RegExpOp(node);
        if (!out.empty())
            out += ' ';
        out += std::to_string(at) + ':';
        int operandUnits = 0;
        if (const char* name = KindName(op)) {
            out += name;
        } else if (op >= OPEN && op < OPEN + 10) {
            out += "OPEN" + std::to_string(op);
        } else if (op >= CLOSE && op < CLOSE + 10) {
            out += "CLOSE" + std::to_string(op);
        } else {
            out += "?" + std::to_string(op);
            // The operand size of an unknown kind cannot be told, so the walk stops with this word
            // as the last.
            return out;
        }
        const wchar_t* operand = RegExpOperand(node);
        if (op == EXACTLY || op == ANYOF || op == ANYBUT) {
            out += "'" + Narrow(operand) + "'";
            operandUnits = static_cast<int>(std::wcslen(operand)) + 1;
        } else if (op == CLASS || op == OPEN || op == CLOSE) {
            out += "(" + std::to_string(*operand) + ")";
            operandUnits = 1;
        }
        if (const wchar_t* next = RegExpNext(node))
            out += ">" + std::to_string(next - code);
        if (op == END)
            return out;
        // A text operand takes its length plus the terminator: with three units per node,
        // EXACTLY'a' at 4 is followed by the node at 4 + 3 + 2 = 9.
        at += RegExpNodeUnits + operandUnits;
    }
}
