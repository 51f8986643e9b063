// The matcher: a backtracking walk over a compiled program (lib/regexp_program.h). regexec picks
// the positions to try, regtry makes one attempt, regmatch walks the nodes and recurses at every
// choice it may have to undo, regrepeat counts the run of one simple node.
//
// Shortcuts: besides the header's start optimisations, a search tries only the first position
// when every alternative leads with ".*" or ".+", and a repeat skips the lengths after which the
// next node cannot match its first character. Both only leave out attempts that would fail, so
// results are those of the exhaustive search (regexec_exhaustive), which tests compare against.
//
// Bounds: a search nests at most REGEXP_MAX_DEPTH choices, never closer than a reserve to the end
// of the stack of the thread it runs on, and does at most its budget of steps. Past any of them it
// is given up with REGEXP_TOO_COMPLEX, so that no subject and no pattern can overflow the stack or
// hold the caller for long. The one message box for that is shown after the walk has unwound, so
// that the box's own work never runs at the bottom of a nearly full stack.
#include "lib/regexp.h"

#include <cstdint>
#include <cwchar>

#include "platform/com.h"
#include "platform/thread_stack.h"

namespace {

using namespace RegExpOpcode;

struct MatchState {
    const wchar_t* input; // the current position
    const wchar_t* bol;   // the subject's first character
    RegExpMatch* slots;
    int slotCount;
    int depth;
    long long steps;
    long long maxSteps;
    std::uintptr_t stackFloor; // no choice is nested with its frame below this address
    const char* givenUp;       // why the search was given up, shown once it has unwound
    bool shortcuts;            // false for the exhaustive search
};

// Stack kept free below the deepest choice: the matcher's own last frames and the C library
// calls they make. A thread with a tiny stack keeps a quarter of it instead.
constexpr std::uintptr_t kStackReserve = 32 * 1024;

std::uintptr_t StackFloor()
{
    std::uintptr_t lowest = platform::ThreadStackLowest();
    if (lowest == 0)
        return 0;
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::uintptr_t room = here > lowest ? here - lowest : 0;
    return lowest + (room / 4 < kStackReserve ? room / 4 : kStackReserve);
}

// Charges work to the search; false once the budget is spent.
bool Spend(MatchState& state, long long work)
{
    state.steps += work;
    if (state.steps <= state.maxSteps)
        return true;
    state.givenUp = "regexp too complex: step limit";
    return false;
}

int regrepeat(MatchState& state, const wchar_t* node)
{
    const wchar_t* scan = state.input;
    const wchar_t* operand = RegExpOperand(node);
    switch (RegExpOp(node)) {
    case ANY:
        return static_cast<int>(std::wcslen(scan));
    case ANYOF:
        return static_cast<int>(std::wcsspn(scan, operand));
    case ANYBUT:
        return static_cast<int>(std::wcscspn(scan, operand));
    case EXACTLY:
        while (*scan != 0 && *scan == *operand)
            ++scan;
        return static_cast<int>(scan - state.input);
    case CLASS:
        while (*scan != 0 && RegExpClassMatches(*operand, *scan))
            ++scan;
        return static_cast<int>(scan - state.input);
    default:
        regerror("internal error: bad call of regrepeat");
        return 0;
    }
}

int regmatch(MatchState& state, const wchar_t* node);

// False when the node cannot match at a position whose character is c: a repeat need not try the
// rest of the match there. With the shortcuts off only a literal's first character is looked at.
bool MayStartWith(const MatchState& state, const wchar_t* node, wchar_t c)
{
    if (!node)
        return true; // a damaged program: the walk reports it
    const wchar_t* operand = RegExpOperand(node);
    switch (RegExpOp(node)) {
    case EXACTLY:
        return c == *operand;
    case ANY:
        return !state.shortcuts || c != 0;
    case ANYOF:
        return !state.shortcuts || (c != 0 && std::wcschr(operand, c));
    case ANYBUT:
        return !state.shortcuts || (c != 0 && !std::wcschr(operand, c));
    case EOL:
        return !state.shortcuts || c == 0;
    default:
        return true;
    }
}

// One choice: the nested walk, with the depth it adds.
int Try(MatchState& state, const wchar_t* node)
{
    if (state.depth >= REGEXP_MAX_DEPTH ||
        reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < state.stackFloor) {
        state.givenUp = "regexp too complex: recursion too deep";
        return REGEXP_TOO_COMPLEX;
    }
    ++state.depth;
    int result = regmatch(state, node);
    --state.depth;
    return result;
}

int regmatch(MatchState& state, const wchar_t* node)
{
    const wchar_t* scan = node;
    while (scan) {
        if (!Spend(state, 1))
            return REGEXP_TOO_COMPLEX;
        const wchar_t* next = RegExpNext(scan);
        const wchar_t* operand = RegExpOperand(scan);
        wchar_t c = *state.input;
        wchar_t op = RegExpOp(scan);
        switch (op) {
        case END:
            return 1;
        case BOL:
            if (state.input != state.bol)
                return 0;
            break;
        case EOL:
            if (c != 0)
                return 0;
            break;
        case ANY:
            if (c == 0)
                return 0;
            ++state.input;
            break;
        case ANYOF:
            if (c == 0 || !std::wcschr(operand, c))
                return 0;
            ++state.input;
            break;
        case ANYBUT:
            if (c == 0 || std::wcschr(operand, c))
                return 0;
            ++state.input;
            break;
        case CLASS:
            if (*operand < 0 || *operand >= 2 * RegExpClassCount) {
                regerror("regexp corruption");
                return REGEXP_INTERNAL;
            }
            if (c == 0 || !RegExpClassMatches(*operand, c))
                return 0;
            ++state.input;
            break;
        case EXACTLY: {
            if (*operand != c)
                return 0;
            std::size_t length = std::wcslen(operand);
            if (length > 1 && std::wcsncmp(operand, state.input, length) != 0)
                return 0;
            state.input += length;
            break;
        }
        case NOTHING:
        case BACK:
            break;
        case WORDSTART:
            if (!RegExpIsWordChar(c))
                return 0;
            if (state.input != state.bol && RegExpIsWordChar(state.input[-1]))
                return 0;
            break;
        case WORDEND:
            if (RegExpIsWordChar(c))
                return 0;
            break;
        case BRANCH: {
            if (!next || RegExpOp(next) != BRANCH) {
                next = operand; // a single alternative: no choice to remember
                break;
            }
            // A failed or damaged alternative only ends that path; the next one is tried.
            do {
                const wchar_t* save = state.input;
                int result = Try(state, RegExpOperand(scan));
                if (result > 0)
                    return 1;
                if (result == REGEXP_TOO_COMPLEX)
                    return result;
                state.input = save;
                scan = RegExpNext(scan);
            } while (scan && RegExpOp(scan) == BRANCH);
            return 0;
        }
        case STAR:
        case PLUS: {
            // Greedy: the longest run first, skipping lengths after which the next node cannot
            // start.
            int minimum = op == STAR ? 0 : 1;
            const wchar_t* start = state.input;
            int count = regrepeat(state, operand);
            if (!Spend(state, count))
                return REGEXP_TOO_COMPLEX;
            for (; count >= minimum; --count) {
                state.input = start + count;
                if (MayStartWith(state, next, *state.input)) {
                    int result = Try(state, next);
                    if (result > 0)
                        return 1;
                    if (result == REGEXP_TOO_COMPLEX)
                        return result;
                }
            }
            return 0;
        }
        default:
            if (op >= OPEN && op < OPEN + 10) {
                int group = RegExpGroupNumber(scan, OPEN);
                const wchar_t* save = state.input;
                int result = Try(state, next);
                if (result <= 0)
                    return result == REGEXP_TOO_COMPLEX ? result : 0;
                // Set on the way back from the rest of the match, and only when still unset: so a
                // group that matched several times reports its last turn.
                if (state.slots && group < state.slotCount && state.slots[group].start == -1)
                    state.slots[group].start = static_cast<int>(save - state.bol);
                return 1;
            }
            if (op >= CLOSE && op < CLOSE + 10) {
                int group = RegExpGroupNumber(scan, CLOSE);
                const wchar_t* save = state.input;
                int result = Try(state, next);
                if (result <= 0)
                    return result == REGEXP_TOO_COMPLEX ? result : 0;
                if (state.slots && group < state.slotCount && state.slots[group].end == -1)
                    state.slots[group].end = static_cast<int>(save - state.bol);
                return 1;
            }
            regerror("regexp corruption");
            return REGEXP_INTERNAL;
        }
        scan = next;
    }
    regerror("corrupted pointers");
    return REGEXP_INTERNAL;
}

int regtry(MatchState& state, const RegExpProgram* program, const wchar_t* position)
{
    state.input = position;
    if (state.slots) {
        for (int i = 0; i < state.slotCount; ++i)
            state.slots[i].start = state.slots[i].end = -1;
    }
    int result = Try(state, RegExpCode(program) + 1);
    if (result <= 0)
        return result;
    if (state.slots && state.slotCount > 0) {
        state.slots[0].start = static_cast<int>(position - state.bol);
        state.slots[0].end = static_cast<int>(state.input - state.bol);
    }
    return 1;
}

int Search(MatchState& state, const RegExpProgram* program, const wchar_t* subject)
{
    if (program->anchored || (state.shortcuts && program->leadingAnyRun))
        return regtry(state, program, subject);

    if (program->firstChar != 0) {
        // The start, then every later place where the first character occurs.
        const wchar_t* position = subject;
        for (;;) {
            int result = regtry(state, program, position);
            if (result > 0)
                return 1;
            if (result == REGEXP_TOO_COMPLEX)
                return result;
            if (*position == 0)
                return 0;
            position = std::wcschr(position + 1, program->firstChar);
            if (!position)
                return 0;
        }
    }

    // Every position, the terminating 0 included, so that patterns matching the empty string match
    // at the end too.
    for (const wchar_t* position = subject;; ++position) {
        int result = regtry(state, program, position);
        if (result != 0)
            return result;
        if (*position == 0)
            return 0;
    }
}

int Execute(const RegExpProgram* program, const wchar_t* subject, int slotCount, RegExpMatch* slots, long long maxSteps,
            bool shortcuts)
{
    if (!program || !subject) {
        regerror("NULL argument to regexec");
        return -1;
    }
    if (RegExpCode(program)[0] != RegExpMagic) {
        regerror("corrupted regexp");
        return -1;
    }
    if (program->longestLiteral && !std::wcsstr(subject, program->longestLiteral))
        return 0;

    MatchState state{subject, subject, slots, slots ? slotCount : 0, 0, 0, maxSteps, StackFloor(), nullptr, shortcuts};
    int result = Search(state, program, subject);
    if (result == REGEXP_TOO_COMPLEX && state.givenUp)
        regerror(state.givenUp);
    return result;
}

} // namespace

int regexec(const RegExpProgram* program, const wchar_t* subject, int slotCount, RegExpMatch* slots)
{
    return regexec_budget(program, subject, slotCount, slots, REGEXP_MAX_STEPS);
}

int regexec_budget(const RegExpProgram* program, const wchar_t* subject, int slotCount, RegExpMatch* slots,
                   long long maxSteps)
{
    return Execute(program, subject, slotCount, slots, maxSteps, true);
}

int regexec_exhaustive(const RegExpProgram* program, const wchar_t* subject, int slotCount, RegExpMatch* slots,
                       long long maxSteps)
{
    return Execute(program, subject, slotCount, slots, maxSteps, false);
}

int re_nsubexp(const RegExpProgram* program)
{
    if (!program) {
        regerror("NULL argument to re_nsubexp");
        return -1;
    }
    if (RegExpCode(program)[0] != RegExpMagic) {
        regerror("corrupted regexp");
        return -1;
    }
    return program->slotCount;
}

void regfree(RegExpProgram* program) { CoTaskMemFree(program); }
