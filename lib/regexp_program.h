// The compiled form of a regular expression: the block that regcomp builds and regexec walks.
//
// A program is one CoTaskMemAlloc block: the header below, then the code, a run of wchar_t units
// that starts with the magic value and continues with the nodes. A node is three units (opcode, high
// and low bits of its next offset) followed by its operand, if its kind has one. Next offsets are
// 15-bit counts of units from the node to its successor (backwards for BACK), so the code is
// position-independent inside its block and never larger than RegExpMaxCodeUnits.
#pragma once

#include <cstdint>

struct RegExpProgram {
    std::int32_t slotCount;            // groups + 1; slot 0 is the whole match
    wchar_t firstChar;                 // every match starts with it; 0 when there is no such character
    std::uint16_t anchored;            // 1 when every match starts at the subject's first position
    const wchar_t* longestLiteral;     // into this block; the literal every match contains, or null
    std::int32_t longestLiteralLength; // in characters
    // 1 when every top-level alternative begins with ".*" or ".+". An attempt at the first position
    // then already reaches every place an attempt further on could, so the search makes only that one.
    std::uint16_t leadingAnyRun;
    // The code follows the header directly (see RegExpCode).
};

struct RegExpMatch {
    std::int32_t start; // characters from the subject's first character; -1 when unset
    std::int32_t end;
};

// The first unit of every program's code.
constexpr wchar_t RegExpMagic = 0234;
// Next offsets have 15 bits, so a program must stay below this many units.
constexpr int RegExpMaxCodeUnits = 32767;
// Group numbers are one operand unit of the OPEN and CLOSE nodes and stay in 15 bits.
constexpr int RegExpMaxGroups = 32766;
// How deep groups may nest. The compiler recurses once per open group, so the bound keeps a pattern
// of nothing but "(" from overflowing the stack.
constexpr int RegExpMaxNesting = 1000;
// Units in a node before its operand.
constexpr int RegExpNodeUnits = 3;

// Opcodes. OPEN + n and CLOSE + n (n = 1..9) are the short forms of groups 1 to 9; groups from 10 on
// use the bare OPEN and CLOSE with the group number as their operand.
namespace RegExpOpcode {
constexpr wchar_t END = 0;
constexpr wchar_t BOL = 1;
constexpr wchar_t EOL = 2;
constexpr wchar_t ANY = 3;
constexpr wchar_t ANYOF = 4;
constexpr wchar_t ANYBUT = 5;
constexpr wchar_t BRANCH = 6;
constexpr wchar_t BACK = 7;
constexpr wchar_t EXACTLY = 8;
constexpr wchar_t NOTHING = 9;
constexpr wchar_t STAR = 10;
constexpr wchar_t PLUS = 11;
constexpr wchar_t CLASS = 12;
constexpr wchar_t WORDSTART = 13;
constexpr wchar_t WORDEND = 14;
constexpr wchar_t OPEN = 20;
constexpr wchar_t CLOSE = 30;
} // namespace RegExpOpcode

// Flags that the parser carries upwards.
constexpr int FLAG_WIDTH = 1;        // always consumes at least one character
constexpr int FLAG_SIMPLE = 2;       // one node matching exactly one character
constexpr int FLAG_REPEAT_START = 4; // starts with a "*" or "+" piece

// The character classes of the class escapes, indexed by the escape letter's position in
// RegExpClassLetters. A CLASS operand of RegExpClassCount + i is the capital form of escape i and
// matches what class i does not.
constexpr int RegExpClassCount = 13;
inline constexpr wchar_t RegExpClassLetters[] = L"mabcdglpnsuxw";

struct RegExpClass {
    wchar_t escape;
    unsigned mask; // the run time's classification mask; 0 for the classes tested by hand
    bool (*test)(wchar_t c);
};
extern const RegExpClass RegExpClassTable[RegExpClassCount];

// True when the CLASS operand names a class and that class holds for c.
bool RegExpClassMatches(wchar_t operand, wchar_t c);
// Alphanumeric or underscore: the characters the word boundaries look at.
bool RegExpIsWordChar(wchar_t c);

// Node access. These read only the node's own units.
inline wchar_t* RegExpCode(RegExpProgram* program) { return reinterpret_cast<wchar_t*>(program + 1); }
inline const wchar_t* RegExpCode(const RegExpProgram* program) { return reinterpret_cast<const wchar_t*>(program + 1); }
inline wchar_t RegExpOp(const wchar_t* node) { return node[0]; }
inline const wchar_t* RegExpOperand(const wchar_t* node) { return node + RegExpNodeUnits; }
inline int RegExpNextOffset(const wchar_t* node) { return ((node[1] & 0x7F) << 8) | (node[2] & 0xFF); }
// The node that follows in the match, or null for END and for the node a STAR or PLUS repeats.
inline const wchar_t* RegExpNext(const wchar_t* node)
{
    int offset = RegExpNextOffset(node);
    if (offset == 0)
        return nullptr;
    return RegExpOp(node) == RegExpOpcode::BACK ? node - offset : node + offset;
}
// Group number of an OPEN or CLOSE node in either form.
inline int RegExpGroupNumber(const wchar_t* node, wchar_t base)
{
    wchar_t op = RegExpOp(node);
    return op == base ? static_cast<int>(*RegExpOperand(node)) : static_cast<int>(op - base);
}
