// The compiler: a pattern becomes a program (lib/regexp_program.h) in two passes of the same
// recursive-descent parser. The first pass only measures, so the block is allocated once at its
// final size and the second pass writes into it without ever growing it.
#include "lib/regexp.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

#include "platform/com.h"
#include "platform/message_box.h"
#include "platform/win32_text.h"

namespace {

using namespace RegExpOpcode;

// The characters that end a literal run.
constexpr wchar_t kMeta[] = L"^$.[()|?+*\\";

constexpr int kNone = -1;

bool IsRepeat(wchar_t c) { return c == L'*' || c == L'+' || c == L'?'; }

struct Compiler {
    const wchar_t* parse = nullptr; // the next pattern character; only ever moves forward
    int groupCount = 1;             // the number the next group gets
    int nesting = 0;                // groups open around the parse position
    bool emitting = false;
    std::int64_t size = 0;   // measuring pass: units the program will take
    wchar_t* code = nullptr; // emitting pass: the code being written
    int length = 0;          // emitting pass: where the next unit goes
    int capacity = 0;        // units the measuring pass found
    bool overflow = false;   // the passes disagreed; the program is refused
    int error = 0;           // the first error's code; nothing more happens after it

    bool Fail(int code, const char* message)
    {
        regerror(message);
        error = code;
        return false;
    }

    // The emitting pass writes exactly what the measuring pass counted; this only guards the block
    // should the two ever disagree.
    bool Room(int units)
    {
        if (length + units <= capacity)
            return true;
        overflow = true;
        return false;
    }

    // Emission. While measuring, these only count; the node index they return is then meaningless
    // and the linking helpers ignore it.
    int Node(wchar_t op)
    {
        if (!emitting) {
            size += RegExpNodeUnits;
            return 0;
        }
        if (!Room(RegExpNodeUnits))
            return 0;
        int node = length;
        code[length++] = op;
        code[length++] = 0;
        code[length++] = 0;
        return node;
    }
    void Unit(wchar_t unit)
    {
        if (!emitting) {
            size += 1;
            return;
        }
        if (Room(1))
            code[length++] = unit;
    }
    // Opens a gap of one node at `before` (the start of the operand just parsed) and puts a node
    // of kind op there. Offsets are relative, so the moved operand stays intact.
    void Insert(wchar_t op, int before)
    {
        if (!emitting) {
            size += RegExpNodeUnits;
            return;
        }
        if (!Room(RegExpNodeUnits))
            return;
        for (int i = length - 1; i >= before; --i)
            code[i + RegExpNodeUnits] = code[i];
        length += RegExpNodeUnits;
        code[before] = op;
        code[before + 1] = 0;
        code[before + 2] = 0;
    }
    // Points the last node of the chain that starts at `chain` at `target`.
    void Tail(int chain, int target)
    {
        if (!emitting)
            return;
        int last = chain;
        for (;;) {
            const wchar_t* next = RegExpNext(code + last);
            if (!next)
                break;
            last = static_cast<int>(next - code);
        }
        int offset = code[last] == BACK ? last - target : target - last;
        code[last + 1] = static_cast<wchar_t>((offset >> 8) & 0x7F);
        code[last + 2] = static_cast<wchar_t>(offset & 0xFF);
    }
    // Tail on the alternative of a BRANCH; nothing for any other kind.
    void OperandTail(int node, int target)
    {
        if (!emitting || code[node] != BRANCH)
            return;
        Tail(node + RegExpNodeUnits, target);
    }

    // The grammar, one function per level. Each returns the node it starts with, or kNone after an
    // error, and reports its flags through `flags`.
    int Expression(bool group, int& flags);
    int Alternative(int& flags);
    int Piece(int& flags);
    int Atom(int& flags);
    int Set();
};

int Compiler::Expression(bool group, int& flags)
{
    flags = FLAG_WIDTH;
    int start = kNone;
    int number = 0;
    if (group) {
        // The parser recurses once per open group, so their nesting is bounded like their number.
        if (groupCount > RegExpMaxGroups || nesting > RegExpMaxNesting) {
            Fail(REGEXP_INTERNAL, "Too many ()");
            return kNone;
        }
        number = groupCount++;
        if (number < 10) {
            start = Node(static_cast<wchar_t>(OPEN + number));
        } else {
            start = Node(OPEN);
            Unit(static_cast<wchar_t>(number));
        }
    }

    int branchFlags = 0;
    int branch = Alternative(branchFlags);
    if (branch == kNone)
        return kNone;
    if (start != kNone)
        Tail(start, branch);
    else
        start = branch;
    if (!(branchFlags & FLAG_WIDTH))
        flags &= ~FLAG_WIDTH;
    flags |= branchFlags & FLAG_REPEAT_START;
    while (*parse == L'|') {
        ++parse;
        branch = Alternative(branchFlags);
        if (branch == kNone)
            return kNone;
        Tail(start, branch);
        if (!(branchFlags & FLAG_WIDTH))
            flags &= ~FLAG_WIDTH;
        flags |= branchFlags & FLAG_REPEAT_START;
    }

    int closing;
    if (!group) {
        closing = Node(END);
    } else if (number < 10) {
        closing = Node(static_cast<wchar_t>(CLOSE + number));
    } else {
        closing = Node(CLOSE);
        Unit(static_cast<wchar_t>(number));
    }
    Tail(start, closing);
    // Every alternative ends at the closing node too.
    if (emitting) {
        for (const wchar_t* node = code + start; node; node = RegExpNext(node))
            OperandTail(static_cast<int>(node - code), closing);
    }

    if (group) {
        if (*parse != L')') {
            Fail(REGEXP_BAD_PARENTHESES, "unterminated ()");
            return kNone;
        }
        ++parse;
    } else if (*parse != 0) {
        if (*parse == L')')
            Fail(REGEXP_BAD_PARENTHESES, "unmatched ()");
        else
            Fail(REGEXP_INTERNAL, "internal error: junk on end");
        return kNone;
    }
    return start;
}

int Compiler::Alternative(int& flags)
{
    flags = 0;
    int start = Node(BRANCH);
    int chain = kNone;
    while (*parse != 0 && *parse != L'|' && *parse != L')') {
        int pieceFlags = 0;
        int latest = Piece(pieceFlags);
        if (latest == kNone)
            return kNone;
        flags |= pieceFlags & FLAG_WIDTH;
        if (chain == kNone)
            flags |= pieceFlags & FLAG_REPEAT_START;
        else
            Tail(chain, latest);
        chain = latest;
    }
    if (chain == kNone)
        Node(NOTHING);
    return start;
}

int Compiler::Piece(int& flags)
{
    int atomFlags = 0;
    int atom = Atom(atomFlags);
    if (atom == kNone)
        return kNone;
    wchar_t op = *parse;
    if (!IsRepeat(op)) {
        flags = atomFlags;
        return atom;
    }
    if (!(atomFlags & FLAG_WIDTH) && op != L'?') {
        Fail(REGEXP_BAD_REPEAT, "*+ operand could be empty");
        return kNone;
    }
    flags = op == L'*' ? FLAG_REPEAT_START : op == L'+' ? FLAG_REPEAT_START | FLAG_WIDTH : 0;

    if (op == L'*' && (atomFlags & FLAG_SIMPLE)) {
        Insert(STAR, atom);
    } else if (op == L'*') {
        // Loop: BRANCH1(X, BACK to BRANCH1) then BRANCH2(NOTHING).
        Insert(BRANCH, atom);
        OperandTail(atom, Node(BACK));
        OperandTail(atom, atom);
        Tail(atom, Node(BRANCH));
        Tail(atom, Node(NOTHING));
    } else if (op == L'+' && (atomFlags & FLAG_SIMPLE)) {
        Insert(PLUS, atom);
    } else if (op == L'+') {
        // X then BRANCH(BACK to X) or BRANCH(NOTHING).
        int again = Node(BRANCH);
        Tail(atom, again);
        Tail(Node(BACK), atom);
        Tail(again, Node(BRANCH));
        Tail(atom, Node(NOTHING));
    } else {
        // BRANCH(X) or BRANCH(NOTHING); both go on after the NOTHING.
        Insert(BRANCH, atom);
        Tail(atom, Node(BRANCH));
        int nothing = Node(NOTHING);
        Tail(atom, nothing);
        OperandTail(atom, nothing);
    }
    ++parse;
    if (IsRepeat(*parse)) {
        Fail(REGEXP_BAD_REPEAT, "nested *?+");
        return kNone;
    }
    return atom;
}

int Compiler::Atom(int& flags)
{
    flags = 0;
    wchar_t c = *parse++;
    switch (c) {
    case L'^':
        return Node(BOL);
    case L'$':
        return Node(EOL);
    case L'.':
        flags = FLAG_WIDTH | FLAG_SIMPLE;
        return Node(ANY);
    case L'[':
        flags = FLAG_WIDTH | FLAG_SIMPLE;
        return Set();
    case L'(': {
        int groupFlags = 0;
        ++nesting;
        int node = Expression(true, groupFlags);
        --nesting;
        if (node == kNone)
            return kNone;
        flags = groupFlags & (FLAG_WIDTH | FLAG_REPEAT_START);
        return node;
    }
    case 0:
    case L'|':
    case L')':
        Fail(REGEXP_INTERNAL, "internal error: \\0|) unexpected");
        return kNone;
    case L'?':
    case L'+':
    case L'*':
        Fail(REGEXP_BAD_REPEAT, "?+* follows nothing");
        return kNone;
    case L'\\': {
        wchar_t escaped = *parse;
        if (escaped == 0) {
            Fail(REGEXP_TRAILING_BACKSLASH, "trailing \\");
            return kNone;
        }
        ++parse;
        if (escaped == L'<')
            return Node(WORDSTART);
        if (escaped == L'>')
            return Node(WORDEND);
        flags = FLAG_WIDTH | FLAG_SIMPLE;
        for (int i = 0; i < RegExpClassCount; ++i) {
            wchar_t letter = RegExpClassLetters[i];
            if (escaped == letter || escaped == letter - L'a' + L'A') {
                int node = Node(CLASS);
                Unit(static_cast<wchar_t>(escaped == letter ? i : RegExpClassCount + i));
                return node;
            }
        }
        int node = Node(EXACTLY);
        Unit(escaped);
        Unit(0);
        return node;
    }
    default: {
        --parse;
        std::size_t run = std::wcscspn(parse, kMeta);
        if (run == 0) {
            Fail(REGEXP_INTERNAL, "internal error: strcspn 0");
            return kNone;
        }
        // An operator after a run applies to its last character alone, which becomes the next atom.
        if (run > 1 && IsRepeat(parse[run]))
            --run;
        flags = FLAG_WIDTH;
        if (run == 1)
            flags |= FLAG_SIMPLE;
        int node = Node(EXACTLY);
        for (std::size_t i = 0; i < run; ++i)
            Unit(parse[i]);
        Unit(0);
        parse += run;
        return node;
    }
    }
}

// A set after its "[": members in pattern order, ranges expanded, closed by a 0 unit.
int Compiler::Set()
{
    int node;
    if (*parse == L'^') {
        node = Node(ANYBUT);
        ++parse;
    } else {
        node = Node(ANYOF);
    }
    if (*parse == L']' || *parse == L'-')
        Unit(*parse++);
    while (*parse != 0 && *parse != L']') {
        if (*parse != L'-') {
            Unit(*parse++);
            continue;
        }
        ++parse;
        if (*parse == L']' || *parse == 0) {
            Unit(L'-');
            continue;
        }
        // Characters compare as unsigned code units, so a range never reaches the 0 that closes
        // the member list, whatever the sign of wchar_t.
        std::uint32_t first = static_cast<std::uint32_t>(parse[-2]);
        std::uint32_t last = static_cast<std::uint32_t>(*parse);
        if (last < first) {
            Fail(REGEXP_BAD_RANGE, "invalid [] range");
            return kNone;
        }
        if (!emitting) {
            // Counted, not walked: a range can span millions of characters.
            size += last - first;
        } else {
            for (std::uint32_t member = first + 1; member <= last && member != 0; ++member)
                Unit(static_cast<wchar_t>(member));
        }
        ++parse;
    }
    Unit(0);
    if (*parse != L']') {
        Fail(REGEXP_BAD_SET, "unmatched []");
        return kNone;
    }
    ++parse;
    return node;
}

// True when every top-level alternative starts with a STAR or PLUS over ANY.
bool EveryAlternativeLeadsWithAnyRun(const wchar_t* branch)
{
    for (; branch && RegExpOp(branch) == BRANCH; branch = RegExpNext(branch)) {
        const wchar_t* first = RegExpOperand(branch);
        if ((RegExpOp(first) != STAR && RegExpOp(first) != PLUS) || RegExpOp(RegExpOperand(first)) != ANY)
            return false;
    }
    return true;
}

// The start optimisations. The first character, the anchor and the longest literal are worked out
// for a pattern of a single top-level alternative; the leading run of any characters for every
// pattern.
void FillHeader(RegExpProgram* program, int flags)
{
    program->firstChar = 0;
    program->anchored = 0;
    program->longestLiteral = nullptr;
    program->longestLiteralLength = 0;

    const wchar_t* branch = RegExpCode(program) + 1;
    program->leadingAnyRun = EveryAlternativeLeadsWithAnyRun(branch) ? 1 : 0;
    const wchar_t* after = RegExpNext(branch);
    if (!after || RegExpOp(after) != END)
        return;
    const wchar_t* first = RegExpOperand(branch);
    if (RegExpOp(first) == EXACTLY)
        program->firstChar = *RegExpOperand(first);
    else if (RegExpOp(first) == BOL)
        program->anchored = 1;

    if (!(flags & FLAG_REPEAT_START))
        return;
    for (const wchar_t* node = first; node; node = RegExpNext(node)) {
        if (RegExpOp(node) != EXACTLY)
            continue;
        std::size_t length = std::wcslen(RegExpOperand(node));
        if (static_cast<std::int32_t>(length) >= program->longestLiteralLength) {
            program->longestLiteral = RegExpOperand(node);
            program->longestLiteralLength = static_cast<std::int32_t>(length);
        }
    }
}

} // namespace

void regerror(const char* message)
{
    if (!message || !*message)
        return;
    int length = MultiByteToWideChar(CP_ACP, 0, message, -1, nullptr, 0);
    if (length <= 1)
        return;
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, message, -1, text.data(), length) <= 1)
        return;
    MessageBoxW(nullptr, text.c_str(), L"RegExp Error", MB_OK);
}

int regcomp(RegExpProgram** out, const wchar_t* pattern)
{
    if (!out) {
        regerror("Invalid out regexp pointer");
        return REGEXP_BAD_ARGUMENT;
    }
    if (!pattern) {
        regerror("Invalid expression");
        return REGEXP_BAD_ARGUMENT;
    }

    Compiler measure;
    measure.parse = pattern;
    measure.size = 1; // the magic
    int flags = 0;
    if (measure.Expression(false, flags) == kNone)
        return measure.error;
    if (measure.size >= RegExpMaxCodeUnits) {
        regerror("regexp too big");
        return REGEXP_TOO_BIG;
    }

    std::size_t bytes = sizeof(RegExpProgram) + static_cast<std::size_t>(measure.size) * sizeof(wchar_t);
    auto* program = static_cast<RegExpProgram*>(CoTaskMemAlloc(bytes));
    if (!program) {
        regerror("out of space");
        return REGEXP_OUT_OF_SPACE;
    }

    Compiler emit;
    emit.parse = pattern;
    emit.emitting = true;
    emit.code = RegExpCode(program);
    emit.capacity = static_cast<int>(measure.size);
    emit.code[emit.length++] = RegExpMagic;
    if (emit.Expression(false, flags) == kNone) {
        CoTaskMemFree(program);
        return emit.error;
    }
    if (emit.overflow || emit.length != emit.capacity) {
        CoTaskMemFree(program);
        regerror("internal error: program size changed");
        return REGEXP_INTERNAL;
    }

    program->slotCount = emit.groupCount;
    FillHeader(program, flags);
    *out = program;
    return 0;
}
