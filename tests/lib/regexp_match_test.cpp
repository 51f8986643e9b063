// The matcher and the RegExp object: where a search finds its match, what the capture slots say,
// the start optimisations, the errors at match time and the bounds on a search.
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/regexp.h"
#include "platform/message_box/message_box_script.h"
#include "platform/program_locale.h"
#include "tests/lib/regexp_test_support.h"

namespace {

class RegExpMatching : public ::testing::Test {
protected:
    void SetUp() override { platform::ClearRecordedMessageBoxes(); }
    void TearDown() override { platform::ClearRecordedMessageBoxes(); }
};

constexpr const wchar_t* kBrowserFilter = L".*[Bb][Mm][Pp]$|.*[Jj][Pp][Gg]|.*[Jj][Pp][Ee][Gg]|.*[Pp][Nn][Gg]$";

struct Search {
    const wchar_t* pattern;
    const wchar_t* subject;
    int result;
    int start; // slot 0 when the result is 1
    int end;
};

const Search kSearches[] = {
    // Unanchored search; "^" and "$" pin the ends.
    {L"a", L"cat", 1, 1, 2},
    {L"^a", L"cat", 0},
    {L"t$", L"cat", 1, 2, 3},
    {L"$", L"cat", 1, 3, 3},
    {L"^$", L"", 1, 0, 0},
    {L"^$", L"x", 0},
    // "^" inside a group or an alternative still means the subject's start.
    {L"(^a)", L"ba", 0},
    {L"b|^a", L"ca", 0},
    // The browser's filter: JPG and JPEG need no "$", BMP and PNG do.
    {kBrowserFilter, L"photo.JPG", 1, 0, 9},
    {kBrowserFilter, L"a.png", 1, 0, 5},
    {kBrowserFilter, L"photo.jpg.txt", 1, 0, 9},
    {kBrowserFilter, L"a.png.txt", 0},
    {kBrowserFilter, L"readme.txt", 0},
    {kBrowserFilter, L"PICTURE.BMP", 1, 0, 11},
    {kBrowserFilter, L"scan.JpEg", 1, 0, 9},
    // Empty matches, at the start or, failing that, at the terminating 0.
    {L"", L"", 1, 0, 0},
    {L"x*", L"", 1, 0, 0},
    {L"", L"abc", 1, 0, 0},
    {L"x*", L"abc", 1, 0, 0},
    {L"a|$", L"bc", 1, 2, 2},
    // Greedy repeats, backtracking into the run when the rest fails.
    {L"a*", L"aaa", 1, 0, 3},
    {L"a*ab", L"aaab", 1, 0, 4},
    {L"a.*b", L"axbyb", 1, 0, 5},
    {L"x+y", L"axxxy", 1, 1, 5},
    {L"x+", L"y", 0},
    {L"[ab]+c", L"zbabac", 1, 1, 6},
    {L"[^x]*x", L"abx", 1, 0, 3},
    // The look-ahead literal after a repeat.
    {L"a*b", L"aaac", 0},
    {L"a*bc", L"aabbc", 1, 3, 5},
    // A repeated group and a repeated alternative.
    {L"(ab)+c", L"abababc", 1, 0, 7},
    {L"(a|b)*c", L"abbac", 1, 0, 5},
    {L"(a|ab)c", L"abc", 1, 0, 3},
    {L"a?b", L"b", 1, 0, 1},
    {L"colou?r", L"my color", 1, 3, 8},
    // First-character starts: the attempt at each occurrence.
    {L"bc", L"abcbc", 1, 1, 3},
    {L"ba", L"bbba", 1, 2, 4},
    {L"xy", L"", 0},
    // Sets never match the end.
    {L"[^a]", L"", 0},
    {L".", L"", 0},
    {L"[^-a]", L"-ab", 1, 2, 3},
    {L"[]x]", L"a]", 1, 1, 2},
    // Classes: "\n" is punctuation and "\b" a blank, not a line feed and not a boundary.
    {L"\\n", L"a,b", 1, 1, 2},
    {L"\\n", L"a\nb", 0},
    {L"\\b", L"a\tb", 1, 1, 2},
    {L"\\b", L"ab", 0},
    {L"\\d+", L"ab123c", 1, 2, 5},
    {L"\\D+", L"12ab3", 1, 2, 4},
    {L"\\w+", L"  a_1 ", 1, 2, 5},
    {L"\\u\\l", L"aBc", 1, 1, 3},
    {L"\\x+", L"zz0fG", 1, 2, 4},
    {L"\\s", L"a b", 1, 1, 2},
    // The run of a class stops at the subject's end.
    {L"\\c*", L"\x01\x02\x03", 1, 0, 3},
    {L"\\c+$", L"\x01\x1f", 1, 0, 2},
    // Escaped and ordinary punctuation.
    {L"\\.txt$", L"a.txt", 1, 1, 5},
    {L"\\.txt$", L"atxt", 0},
    {L"x{2}", L"xx", 0},
    {L"x{2}", L"ax{2}", 1, 1, 5},
    {L"\\t", L"t", 1, 0, 1},
    // Word boundaries.
    {L"\\<b", L"a b", 1, 2, 3},
    {L"\\<b", L"ab", 0},
    {L"\\<b", L"b", 1, 0, 1},
    {L"a\\>", L"ab a", 1, 3, 4},
    {L"a\\>", L"a.", 1, 0, 1},
    {L"\\<\\w+\\>", L"..word..", 1, 2, 6},
};

template <std::size_t N>
void ExpectSearches(const Search (&searches)[N])
{
    for (const Search& s : searches) {
        SCOPED_TRACE(testing::Message() << "row #" << (&s - searches));
        ProgramPtr program = CompileOrNull(s.pattern);
        ASSERT_TRUE(program);
        std::vector<RegExpMatch> slots(program->slotCount, RegExpMatch{7, 7});
        EXPECT_EQ(regexec(program.get(), s.subject, program->slotCount, slots.data()), s.result);
        if (s.result == 1) {
            EXPECT_EQ(slots[0].start, s.start);
            EXPECT_EQ(slots[0].end, s.end);
        }
    }
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

TEST_F(RegExpMatching, SearchResultAndWholeMatch) { ExpectSearches(kSearches); }

// The device's character tests know Unicode, and so do the program's once it has set its locale.
TEST_F(RegExpMatching, ClassesKnowLettersBeyondAscii)
{
    ASSERT_TRUE(platform::UseProgramLocale());
    const Search searches[] = {
        {L"^\\a+$", L"caf\u00e9", 1, 0, 4},
        {L"^\\l+$", L"\u00df", 1, 0, 1},
        {L"^\\w+$", L"stra\u00dfe", 1, 0, 6},
        {L"\\u", L"\u00e9\u00c9", 1, 1, 2},
        {L"\\A", L"caf\u00e9!", 1, 4, 5},
        {L"^\\L", L"\u00df", 0},
        // The accented letter belongs to the word, so the word neither ends before it nor starts at it.
        {L"caf\\>", L"caf\u00e9", 0},
        {L"\\<\u00e9", L"caf\u00e9", 0},
        {L"\\<\\w+\\>", L"..\u00dfe..", 1, 2, 4},
    };
    ExpectSearches(searches);
}

TEST_F(RegExpMatching, RegExpObjectFilterListsOnlyPictureNames)
{
    RegExp filter(kBrowserFilter);
    struct Name {
        const wchar_t* name;
        int result;
    } names[] = {
        {L"photo.JPG", 1}, {L"a.png", 1}, {L"photo.jpg.txt", 1}, {L"a.png.txt", 0}, {L"readme.txt", 0}, {L"x.bmp", 1},
        {L"x.bmp.bak", 0}, {L"", 0},      {L"jpg", 1},           {L"png", 1},
    };
    for (const Name& n : names)
        EXPECT_EQ(filter.Match(n.name), n.result) << "name '" << std::wstring(n.name).size() << "'";
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

// ---- Capture slots ---------------------------------------------------------------------------

struct Captures {
    const wchar_t* pattern;
    const wchar_t* subject;
    std::vector<RegExpMatch> slots; // slot 0 first
};

const std::vector<Captures>& CaptureCases()
{
    static const std::vector<Captures> cases = {
        // A repeated group reports its last turn.
        {L"(a)*b", L"aab", {{0, 3}, {1, 2}}},
        {L"(a+)+b", L"aab", {{0, 3}, {0, 2}}},
        {L"(ab|c)*", L"abcab", {{0, 5}, {3, 5}}},
        // A group that took no part in the match stays unset.
        {L"(a)|b", L"b", {{0, 1}, {-1, -1}}},
        {L"(a)*b", L"b", {{0, 1}, {-1, -1}}},
        // A group left unset by the last turn keeps what an earlier turn gave it.
        {L"((a)|b)+", L"ab", {{0, 2}, {1, 2}, {0, 1}}},
        // Nested groups, numbered by their "(".
        {L"((a)(b))", L"xab", {{1, 3}, {1, 3}, {1, 2}, {2, 3}}},
        {L"(x*)", L"", {{0, 0}, {0, 0}}},
        // Ten groups: group 10 uses the operand form of OPEN and CLOSE.
        {L"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)",
         L"-abcdefghij",
         {{1, 11}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}}},
    };
    return cases;
}

TEST_F(RegExpMatching, CaptureSlots)
{
    for (const Captures& c : CaptureCases()) {
        SCOPED_TRACE(testing::Message() << "row #" << (&c - CaptureCases().data()));
        ProgramPtr program = CompileOrNull(c.pattern);
        ASSERT_TRUE(program);
        ASSERT_EQ(program->slotCount, static_cast<int>(c.slots.size()));
        std::vector<RegExpMatch> slots(c.slots.size(), RegExpMatch{7, 7});
        ASSERT_EQ(regexec(program.get(), c.subject, program->slotCount, slots.data()), 1);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i].start, c.slots[i].start) << "slot " << i;
            EXPECT_EQ(slots[i].end, c.slots[i].end) << "slot " << i;
        }
    }
}

TEST_F(RegExpMatching, FewerSlotsThanGroupsWritesOnlyThoseGiven)
{
    ProgramPtr program = CompileOrNull(L"(a)(b)");
    ASSERT_TRUE(program);
    // An exact-size array: a write past it would be caught by the sanitizer build.
    auto slots = std::make_unique<RegExpMatch[]>(2);
    ASSERT_EQ(regexec(program.get(), L"ab", 2, slots.get()), 1);
    EXPECT_EQ(slots[1].start, 0);
    EXPECT_EQ(slots[1].end, 1);
    EXPECT_EQ(regexec(program.get(), L"ab", 0, nullptr), 1);
}

TEST_F(RegExpMatching, FailedMatchLeavesSlotsUnsetButLiteralRejectionTouchesNothing)
{
    ProgramPtr program = CompileOrNull(L"(a)x");
    ASSERT_TRUE(program);
    std::vector<RegExpMatch> slots(2, RegExpMatch{7, 7});
    EXPECT_EQ(regexec(program.get(), L"aay", 2, slots.data()), 0);
    for (const RegExpMatch& slot : slots) {
        EXPECT_EQ(slot.start, -1);
        EXPECT_EQ(slot.end, -1);
    }

    // 'a*bcd' needs 'bcd': the subject is turned down before any attempt, so no slot is reset.
    ProgramPtr literal = CompileOrNull(L"a*bcd");
    ASSERT_TRUE(literal);
    RegExpMatch whole{7, 7};
    EXPECT_EQ(regexec(literal.get(), L"aaaxyz", 1, &whole), 0);
    EXPECT_EQ(whole.start, 7);
    EXPECT_EQ(whole.end, 7);
    EXPECT_EQ(regexec(literal.get(), L"xaabcd", 1, &whole), 1);
    EXPECT_EQ(whole.start, 1);
    EXPECT_EQ(whole.end, 6);
}

// ---- Errors at match time --------------------------------------------------------------------

TEST_F(RegExpMatching, BadArgumentsAndDamagedPrograms)
{
    // "1:BRANCH>17 4:ANYOF'a'>9 9:STAR>17 12:EXACTLY'b' 17:END": no start optimisation, so a
    // damaged program ends the search at the first attempt.
    ProgramPtr program = CompileOrNull(L"[a]b*");
    ASSERT_TRUE(program);
    wchar_t* code = RegExpCode(program.get());
    struct Row {
        const char* what;
        std::function<int()> run;
        int result;
        const wchar_t* message;
    } rows[] = {
        {"null program", [] { return regexec(nullptr, L"a", 0, nullptr); }, -1, L"NULL argument to regexec"},
        {"null subject", [&] { return regexec(program.get(), nullptr, 0, nullptr); }, -1, L"NULL argument to regexec"},
        {"wrong magic",
         [&] {
             code[0] = 0233;
             int r = regexec(program.get(), L"a", 0, nullptr);
             code[0] = 0234;
             return r;
         },
         -1, L"corrupted regexp"},
        // An unknown opcode in place of the set.
        {"unknown opcode",
         [&] {
             code[4] = 17;
             int r = regexec(program.get(), L"a", 0, nullptr);
             code[4] = RegExpOpcode::ANYOF;
             return r;
         },
         -99, L"regexp corruption"},
        // Its link cut: the walk runs out of nodes.
        {"cut link",
         [&] {
             wchar_t low = code[6];
             code[6] = 0;
             int r = regexec(program.get(), L"a", 0, nullptr);
             code[6] = low;
             return r;
         },
         -99, L"corrupted pointers"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::ClearRecordedMessageBoxes();
        EXPECT_EQ(row.run(), row.result);
        const auto& boxes = platform::RecordedMessageBoxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].request.text, row.message);
        EXPECT_EQ(boxes[0].request.caption, L"RegExp Error");
    }
    // Repaired, the program matches again.
    platform::ClearRecordedMessageBoxes();
    EXPECT_EQ(regexec(program.get(), L"abb", 0, nullptr), 1);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

TEST_F(RegExpMatching, DamagedAttemptsMoveOnWhenThereIsAFirstCharacter)
{
    // "1:BRANCH>17 4:EXACTLY'a'>9 ...": the attempt at each 'a' fails as damaged and the search
    // goes on to the next 'a', then ends without a match.
    ProgramPtr program = CompileOrNull(L"ab*");
    ASSERT_TRUE(program);
    RegExpCode(program.get())[4] = 17;
    EXPECT_EQ(regexec(program.get(), L"xaya", 0, nullptr), 0);
    EXPECT_EQ(platform::RecordedMessageBoxes().size(), 3u); // at the start and at both 'a's
}

TEST_F(RegExpMatching, DamagedAlternativeCountsAsAFailedPath)
{
    ProgramPtr program = CompileOrNull(L"x|a");
    ASSERT_TRUE(program);
    // "1:BRANCH>9 4:EXACTLY'x'>17 9:BRANCH>17 12:EXACTLY'a'>17 17:END": spoil the first alternative.
    RegExpCode(program.get())[4] = 17;
    RegExpMatch whole{};
    EXPECT_EQ(regexec(program.get(), L"a", 1, &whole), 1);
    EXPECT_EQ(whole.start, 0);
    EXPECT_EQ(whole.end, 1);
    ASSERT_FALSE(platform::RecordedMessageBoxes().empty());
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, L"regexp corruption");
}

TEST_F(RegExpMatching, RegExpWithABrokenPatternMatchesNothing)
{
    RegExp broken(L"(a");
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(broken.Match(L"a"), -1);
    EXPECT_EQ(broken.Match(L"(a"), -1);
    // The compiler's box only: matching a broken filter is silent.
    EXPECT_EQ(platform::RecordedMessageBoxes().size(), 1u);
}

// ---- Bounds on a search ----------------------------------------------------------------------

TEST_F(RegExpMatching, LongSubjectsStayInsideTheRecursionBound)
{
    // A loop over a group nests a few frames per turn; a few thousand turns fit.
    std::wstring subject(2000, L'a');
    ProgramPtr loop = CompileOrNull(L"(a)*$");
    ASSERT_TRUE(loop);
    RegExpMatch slots[2];
    EXPECT_EQ(regexec(loop.get(), subject.c_str(), 2, slots), 1);
    EXPECT_EQ(slots[0].end, 2000);
    EXPECT_EQ(slots[1].start, 1999);

    // Simple repeats and the browser's filter do not nest per character at all.
    std::wstring name(100000, L'x');
    RegExp filter(kBrowserFilter);
    EXPECT_EQ(filter.Match((name + L".png").c_str()), 1);
    ProgramPtr star = CompileOrNull(L"x*y?$");
    ASSERT_TRUE(star);
    EXPECT_EQ(regexec(star.get(), name.c_str(), 0, nullptr), 1);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

TEST_F(RegExpMatching, SearchesPastTheBoundsAreGivenUp)
{
    struct Row {
        const char* what;
        const wchar_t* pattern;
        std::wstring subject;
        const wchar_t* message;
    } rows[] = {
        // One nested choice per turn of the loop, far more turns than the bound allows.
        {"deep", L"(a)*$", std::wstring(200000, L'a'), L"regexp too complex: recursion too deep"},
        {"deep alternatives", L"(a|b)+c", std::wstring(100000, L'b') + L"c", L"regexp too complex: recursion too deep"},
        // Exponentially many ways to split the run before the missing 'b'.
        // (The leading 'b' gets the subject past the longest-literal test.)
        {"slow", L"(a+)+b", L"b" + std::wstring(40, L'a'), L"regexp too complex: step limit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::ClearRecordedMessageBoxes();
        ProgramPtr program = CompileOrNull(row.pattern);
        ASSERT_TRUE(program);
        std::vector<RegExpMatch> slots(program->slotCount);
        EXPECT_EQ(regexec(program.get(), row.subject.c_str(), program->slotCount, slots.data()), REGEXP_TOO_COMPLEX);
        // One box for the whole search, not one per abandoned path.
        const auto& boxes = platform::RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].request.text, row.message);
        EXPECT_EQ(boxes[0].request.caption, L"RegExp Error");
    }
    RegExp deep(L"(a)*$");
    EXPECT_EQ(deep.Match(std::wstring(200000, L'a').c_str()), REGEXP_TOO_COMPLEX);
}

TEST_F(RegExpMatching, ACallersBudgetGivesUpSooner)
{
    ProgramPtr program = CompileOrNull(L"(a+)+b");
    ASSERT_TRUE(program);
    std::wstring subject = L"b" + std::wstring(12, L'a');
    EXPECT_EQ(regexec(program.get(), subject.c_str(), 0, nullptr), 0);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    EXPECT_EQ(regexec_budget(program.get(), subject.c_str(), 0, nullptr, 1000), REGEXP_TOO_COMPLEX);
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, L"regexp too complex: step limit");
}

// Runs a search on a thread of its own with the given stack size.
int SearchOnThread(const wchar_t* pattern, const std::wstring& subject, std::size_t stackBytes)
{
    struct Work {
        const wchar_t* pattern;
        const std::wstring* subject;
        int result;
    } work{pattern, &subject, 0};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    int made = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            auto* w = static_cast<Work*>(argument);
            RegExp expression(w->pattern);
            w->result = expression.Match(w->subject->c_str());
            return nullptr;
        },
        &work);
    pthread_attr_destroy(&attributes);
    if (made != 0)
        return -1000;
    pthread_join(thread, nullptr);
    return work.result;
}

// A worker thread's stack is a fraction of the main thread's; the nesting bound must hold there too.
TEST_F(RegExpMatching, DeepSearchesOnASmallStackAreGivenUpNotCrashed)
{
    constexpr std::size_t kSmallStack = 256 * 1024;
    struct Row {
        const char* what;
        const wchar_t* pattern;
        std::wstring subject;
    } rows[] = {
        {"loop over a group", L"(a)*$", std::wstring(20000, L'a')},
        {"alternatives", L"(a|b)+c", std::wstring(20000, L'b') + L"c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::ClearRecordedMessageBoxes();
        EXPECT_EQ(SearchOnThread(row.pattern, row.subject, kSmallStack), REGEXP_TOO_COMPLEX);
        ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, L"regexp too complex: recursion too deep");
    }
    // A search that fits the small stack still finds its match there.
    platform::ClearRecordedMessageBoxes();
    EXPECT_EQ(SearchOnThread(L"(a)*$", std::wstring(100, L'a'), kSmallStack), 1);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

} // namespace
