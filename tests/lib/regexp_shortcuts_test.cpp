// The matcher's shortcuts (one attempt for a leading ".*", repeats that skip lengths the next node
// cannot start after) must leave every result as the exhaustive search gives it: the same answer
// and the same capture slots, for a table of patterns over a table of names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/regexp.h"
#include "platform/message_box/message_box_script.h"
#include "tests/lib/regexp_test_support.h"

namespace {

constexpr const wchar_t* kBrowserFilter = L".*[Bb][Mm][Pp]$|.*[Jj][Pp][Gg]|.*[Jj][Pp][Ee][Gg]|.*[Pp][Nn][Gg]$";

class RegExpShortcuts : public ::testing::Test {
protected:
    void SetUp() override { platform::ClearRecordedMessageBoxes(); }
    void TearDown() override { platform::ClearRecordedMessageBoxes(); }
};

TEST_F(RegExpShortcuts, LeadingRunOfAnyCharacterNeedsItInEveryAlternative)
{
    struct Row {
        const wchar_t* pattern;
        int leadingAnyRun;
    } rows[] = {
        {kBrowserFilter, 1},
        {L".*", 1},
        {L".+x", 1},
        {L".*a|.+b", 1},
        {L".*a|b", 0},  // the second alternative may start anywhere
        {L"(.*)a", 0},  // the run is inside a group: not looked into
        {L"x.*", 0},    // not leading
        {L"[^x]*a", 0}, // a run of a set, not of any character
        {L".?a", 0},    // at most one character: later starts reach further
        {L"", 0},
    };
    for (const Row& row : rows) {
        ProgramPtr program = CompileOrNull(row.pattern);
        ASSERT_TRUE(program);
        EXPECT_EQ(program->leadingAnyRun, row.leadingAnyRun) << testing::PrintToString(std::wstring(row.pattern));
    }
}

// Patterns chosen to reach each shortcut and the places where it must not apply: a leading run
// followed by each kind of node that a repeat looks ahead at, anchors and word boundaries after a
// run (whose outcome depends on where the run ends, not where it starts), groups whose slots must
// come out the same, and patterns without a leading run, whose repeats still skip.
const wchar_t* const kPatterns[] = {
    kBrowserFilter, L".*",       L".+",       L".*$",     L".*a",         L".+a",    L".*ab",
    L".*[ab]c",     L".*[^ab]$", L".*\\d",    L".*.x",    L".*^a",        L".*\\<b", L".*a\\>",
    L".*(a|b)c",    L".*(.)x",   L".*a|.+b$", L"x|.*y",   L"(.*)y",       L"a*b",    L"[ab]*c$",
    L"[^x]+x",      L"b*[bc]",   L"(a)*b",    L"(a|b)*c", L"\\w+\\.png$", L"x*$",    L"a.*z",
};

const wchar_t* const kNames[] = {
    L"",
    L"a",
    L"x",
    L"ab",
    L"abc",
    L"cab",
    L"aab",
    L"xy",
    L"yy",
    L"b a",
    L"ba b",
    L"photo.JPG",
    L"photo.jpg.txt",
    L"a.png",
    L"a.png.txt",
    L"PICTURE.BMP",
    L"scan.JpEg",
    L"readme.txt",
    L"bmp",
    L"Xjpgjpgjpg",
    L"12 files.x",
    L"abcabcz",
    L"zzzzazzzzbzzzzc",
    L"shot_01.png",
    L"n\u00e4me \u8349\u7a3f.png",
};

TEST_F(RegExpShortcuts, ResultsAndSlotsAreThoseOfTheExhaustiveSearch)
{
    int matched = 0;
    for (const wchar_t* pattern : kPatterns) {
        ProgramPtr program = CompileOrNull(pattern);
        ASSERT_TRUE(program) << testing::PrintToString(std::wstring(pattern));
        const int count = program->slotCount;
        for (const wchar_t* name : kNames) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(pattern)) + " on " +
                         testing::PrintToString(std::wstring(name)));
            std::vector<RegExpMatch> fast(count), exhaustive(count);
            int a = regexec(program.get(), name, count, fast.data());
            int b = regexec_exhaustive(program.get(), name, count, exhaustive.data(), REGEXP_MAX_STEPS);
            ASSERT_EQ(a, b);
            matched += a == 1;
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(fast[i].start, exhaustive[i].start) << "slot " << i;
                EXPECT_EQ(fast[i].end, exhaustive[i].end) << "slot " << i;
            }
        }
    }
    // The table is worth something only if it holds matches and misses alike.
    EXPECT_GT(matched, 100);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

// The shortcuts make the work linear where the exhaustive search is quadratic: a leading run over
// a long name that does not match is tried once, not once per position.
TEST_F(RegExpShortcuts, LeadingRunOverALongMissIsOneAttempt)
{
    ProgramPtr program = CompileOrNull(kBrowserFilter);
    ASSERT_TRUE(program);
    std::wstring name(3000, L'x');
    name += L".txt";
    // The exhaustive search needs about a name's length squared in steps; this budget is far less.
    constexpr long long kBudget = 200000;
    EXPECT_EQ(regexec_budget(program.get(), name.c_str(), 0, nullptr, kBudget), 0);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    EXPECT_EQ(regexec_exhaustive(program.get(), name.c_str(), 0, nullptr, kBudget), REGEXP_TOO_COMPLEX);
}

} // namespace
