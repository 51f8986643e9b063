// Fuzz target of the regular-expression engine over (pattern, subject) pairs.
//
// Input: the pattern, a 0 byte, the subject (no 0 byte: the whole input is the pattern with an
// empty subject; later 0 bytes are dropped). Each byte is one character, except that 0xFE followed
// by four bytes is one character of that 32-bit value (little-endian; a value of 0 is dropped), so
// characters above the byte range and negative wchar_t values are reachable too.
//
// Both texts are copied into heap blocks of exactly their size, and programs are allocated at
// exactly their size, so the sanitizers catch any read past the subject or the program. Every
// result must be one the engine documents, and a match must lie inside the subject.
//
// Searches run on a step budget far below the program's own: a pattern that backtracks
// exponentially would otherwise spend seconds of the fuzzer's time on one input, and the paths
// past the budget are the same whatever its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "lib/regexp.h"
#include "platform/message_box/message_box_script.h"

namespace {

constexpr long long kFuzzStepBudget = 4000;

// Splits the input into pattern and subject, decoding the escapes on the way; a 0 byte inside an
// escape is part of its value, not the separator.
void Decode(const std::uint8_t* data, std::size_t size, std::vector<wchar_t>& pattern, std::vector<wchar_t>& subject)
{
    std::vector<wchar_t>* text = &pattern;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && text == &pattern) {
            text = &subject;
            continue;
        }
        if (data[i] == 0xFE && i + 4 < size) {
            std::uint32_t value = data[i + 1] | (data[i + 2] << 8) | (data[i + 3] << 16) |
                (static_cast<std::uint32_t>(data[i + 4]) << 24);
            i += 4;
            if (value != 0)
                text->push_back(static_cast<wchar_t>(value));
            continue;
        }
        if (data[i] != 0)
            text->push_back(static_cast<wchar_t>(data[i]));
    }
    pattern.push_back(0);
    subject.push_back(0);
}

// A copy in a block of exactly its size.
std::unique_ptr<wchar_t[]> Exact(const std::vector<wchar_t>& text)
{
    auto copy = std::make_unique<wchar_t[]>(text.size());
    std::memcpy(copy.get(), text.data(), text.size() * sizeof(wchar_t));
    return copy;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<wchar_t> patternText;
    std::vector<wchar_t> subjectText;
    Decode(data, size, patternText, subjectText);
    auto pattern = Exact(patternText);
    auto subject = Exact(subjectText);
    const int length = static_cast<int>(subjectText.size()) - 1;

    RegExpProgram* program = nullptr;
    int compiled = regcomp(&program, pattern.get());
    int result = -1;
    if (compiled != 0) {
        Check(compiled < 0 && program == nullptr);
    } else {
        int slotCount = re_nsubexp(program);
        Check(slotCount >= 1);
        auto slots = std::make_unique<RegExpMatch[]>(static_cast<std::size_t>(slotCount));
        result = regexec_budget(program, subject.get(), slotCount, slots.get(), kFuzzStepBudget);
        Check(result == 1 || result == 0 || result == REGEXP_TOO_COMPLEX);
        // The shortcuts only leave out attempts that would fail: where neither search gave up,
        // the exhaustive one gives the same answer and the same slots.
        auto exhaustive = std::make_unique<RegExpMatch[]>(static_cast<std::size_t>(slotCount));
        int reference = regexec_exhaustive(program, subject.get(), slotCount, exhaustive.get(), kFuzzStepBudget);
        if (result != REGEXP_TOO_COMPLEX && reference != REGEXP_TOO_COMPLEX) {
            Check(reference == result);
            for (int i = 0; result == 1 && i < slotCount; ++i)
                Check(slots[i].start == exhaustive[i].start && slots[i].end == exhaustive[i].end);
        }
        if (result == 1) {
            Check(0 <= slots[0].start && slots[0].start <= slots[0].end && slots[0].end <= length);
            for (int i = 1; i < slotCount; ++i) {
                const RegExpMatch& slot = slots[i];
                Check(slot.start >= -1 && slot.start <= length && slot.end >= -1 && slot.end <= length);
                if (slot.start >= 0 && slot.end >= 0)
                    Check(slot.start <= slot.end);
            }
        }
        regfree(program);
    }

    // The owning object gives the same answer: a search that stayed inside the small budget takes
    // the same steps under the program's own (a search given up is not run twice).
    RegExp object(pattern.get());
    if (result != REGEXP_TOO_COMPLEX)
        Check(object.Match(subject.get()) == result);

    platform::ClearRecordedMessageBoxes();
    return 0;
}
