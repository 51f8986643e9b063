// The pattern compiler: the programs it builds (node shapes, links, operands, header) and every
// error it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/regexp.h"
#include "platform/message_box.h"
#include "platform/message_box/message_box_script.h"
#include "tests/lib/regexp_test_support.h"

namespace {

class RegExpCompile : public ::testing::Test {
protected:
    void SetUp() override { platform::ClearRecordedMessageBoxes(); }
    void TearDown() override { platform::ClearRecordedMessageBoxes(); }
};

// ---- Errors ----------------------------------------------------------------------------------

struct CompileError {
    std::wstring pattern;
    int code;
    const wchar_t* message;
};

std::wstring Repeat(const std::wstring& part, int times)
{
    std::wstring out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

const std::vector<CompileError>& CompileErrors()
{
    static const std::vector<CompileError> cases = {
        // Program size: magic, BRANCH, EXACTLY with its 0, END = run + 11 units; 32767 is refused.
        {Repeat(L"a", 32756), -2, L"regexp too big"},
        // A huge range is counted, not walked, and never overflows the size.
        {L"[\x01-\x7FFFFFFF]", -2, L"regexp too big"},
        {L"(a", -4, L"unterminated ()"},
        {L"((a)", -4, L"unterminated ()"},
        {L"a)", -4, L"unmatched ()"},
        {L"(a))", -4, L"unmatched ()"},
        {L"[z-a]", -5, L"invalid [] range"},
        // The range after a range starts at the previous range's end.
        {L"[a-e-c]", -5, L"invalid [] range"},
        {L"[a", -6, L"unmatched []"},
        {L"[", -6, L"unmatched []"},
        // "]" right after "[" is a member, so this set is still open.
        {L"[]", -6, L"unmatched []"},
        {L"[^]", -6, L"unmatched []"},
        // "-" before the end of the pattern is a member, and the set is open.
        {L"[a-", -6, L"unmatched []"},
        {L"*a", -7, L"?+* follows nothing"},
        {L"a|+b", -7, L"?+* follows nothing"},
        {L"(?a)", -7, L"?+* follows nothing"},
        {L"(a*)*", -7, L"*+ operand could be empty"},
        {L"(\\<)*", -7, L"*+ operand could be empty"},
        {L"(a?)+", -7, L"*+ operand could be empty"},
        {L"^*", -7, L"*+ operand could be empty"},
        {L"()+", -7, L"*+ operand could be empty"},
        // One empty alternative makes the whole group possibly empty.
        {L"(a|)*", -7, L"*+ operand could be empty"},
        {L"a**", -7, L"nested *?+"},
        {L"a*?", -7, L"nested *?+"},
        {L"(ab)+*", -7, L"nested *?+"},
        {L"a\\", -8, L"trailing \\"},
        {L"\\", -8, L"trailing \\"},
        // Group numbers stop at 32766; the size limit would come later.
        {Repeat(L"()", 32767), -99, L"Too many ()"},
        {Repeat(L"()", 32766), -2, L"regexp too big"},
        // Nesting is bounded too, long before the stack would be at risk.
        {Repeat(L"(", 1001) + L"a" + Repeat(L")", 1001), -99, L"Too many ()"},
        {Repeat(L"(", 200000), -99, L"Too many ()"},
    };
    return cases;
}

TEST_F(RegExpCompile, EveryErrorReturnsItsCodeShowsItsMessageAndStoresNothing)
{
    for (const CompileError& c : CompileErrors()) {
        SCOPED_TRACE(c.message);
        platform::ClearRecordedMessageBoxes();
        RegExpProgram sentinel{};
        RegExpProgram* program = &sentinel;
        EXPECT_EQ(regcomp(&program, c.pattern.c_str()), c.code);
        EXPECT_EQ(program, &sentinel);
        const auto& boxes = platform::RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].request.text, c.message);
        EXPECT_EQ(boxes[0].request.caption, L"RegExp Error");
        EXPECT_EQ(boxes[0].request.owner, nullptr);
        EXPECT_EQ(boxes[0].request.type, static_cast<UINT>(MB_OK));
    }
}

TEST_F(RegExpCompile, NullArgumentsAreRefused)
{
    RegExpProgram* program = nullptr;
    EXPECT_EQ(regcomp(nullptr, L"a"), -1);
    EXPECT_EQ(regcomp(&program, nullptr), -1);
    EXPECT_EQ(program, nullptr);
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].request.text, L"Invalid out regexp pointer");
    EXPECT_EQ(boxes[1].request.text, L"Invalid expression");
}

TEST_F(RegExpCompile, DeepestNestingCompilesAndMatches)
{
    std::wstring pattern = Repeat(L"(", 1000) + L"a" + Repeat(L")", 1000);
    ProgramPtr program = CompileOrNull(pattern.c_str());
    ASSERT_TRUE(program);
    std::vector<RegExpMatch> slots(1001);
    EXPECT_EQ(regexec(program.get(), L"xa", 1001, slots.data()), 1);
    EXPECT_EQ(slots[1000].start, 1);
    EXPECT_EQ(slots[1000].end, 2);
}

TEST_F(RegExpCompile, SizeLimitLetsTheLargestProgramThrough)
{
    // 32755 characters make a program of 32766 units, the largest that compiles.
    std::wstring pattern = Repeat(L"a", 32755);
    ProgramPtr program = CompileOrNull(pattern.c_str());
    ASSERT_TRUE(program);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    // The last link spans nearly the whole program and must survive the 15-bit encoding.
    EXPECT_EQ(ListProgram(program.get()), "1:BRANCH>32763 4:EXACTLY'" + std::string(32755, 'a') + "'>32763 32763:END");
}

TEST_F(RegExpCompile, RegerrorConvertsTheMessageAndSkipsEmptyOnes)
{
    regerror("");
    regerror(nullptr);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    // The device's code page: a multi-byte sequence becomes one character.
    regerror("caf\xc3\xa9 text");
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, L"caf\u00e9 text");
}

// ---- Node shapes -----------------------------------------------------------------------------

struct Shape {
    const wchar_t* pattern;
    const char* listing;
};

const Shape kShapes[] = {
    // One BRANCH whose alternative is NOTHING, then END.
    {L"", "1:BRANCH>7 4:NOTHING>7 7:END"},
    // A literal run is one node.
    {L"abc", "1:BRANCH>11 4:EXACTLY'abc'>11 11:END"},
    // The star takes only the last character of a run; its operand has no next.
    {L"ab*", "1:BRANCH>17 4:EXACTLY'a'>9 9:STAR>17 12:EXACTLY'b' 17:END"},
    {L"abc*", "1:BRANCH>18 4:EXACTLY'ab'>10 10:STAR>18 13:EXACTLY'c' 18:END"},
    {L"a+", "1:BRANCH>12 4:PLUS>12 7:EXACTLY'a' 12:END"},
    {L".*", "1:BRANCH>10 4:STAR>10 7:ANY 10:END"},
    {L"a|b", "1:BRANCH>9 4:EXACTLY'a'>17 9:BRANCH>17 12:EXACTLY'b'>17 17:END"},
    {L"a|", "1:BRANCH>9 4:EXACTLY'a'>15 9:BRANCH>15 12:NOTHING>15 15:END"},
    // X or nothing: both alternatives go on at the NOTHING.
    {L"a?", "1:BRANCH>18 4:BRANCH>12 7:EXACTLY'a'>15 12:BRANCH>15 15:NOTHING>18 18:END"},
    // A loop over a group: BRANCH(group, BACK to the BRANCH) or BRANCH(NOTHING).
    {L"(a)*",
     "1:BRANCH>30 4:BRANCH>24 7:OPEN21>10 10:BRANCH>18 13:EXACTLY'a'>18 18:CLOSE31>21 21:BACK>4 "
     "24:BRANCH>27 27:NOTHING>30 30:END"},
    // The group, then BRANCH(BACK to the group) or BRANCH(NOTHING).
    {L"(a)+",
     "1:BRANCH>30 4:OPEN21>7 7:BRANCH>15 10:EXACTLY'a'>15 15:CLOSE31>18 18:BRANCH>24 21:BACK>4 "
     "24:BRANCH>27 27:NOTHING>30 30:END"},
    {L"^a$", "1:BRANCH>15 4:BOL>7 7:EXACTLY'a'>12 12:EOL>15 15:END"},
    {L"\\<a\\>", "1:BRANCH>15 4:WORDSTART>7 7:EXACTLY'a'>12 12:WORDEND>15 15:END"},
    // Class escapes carry their index; a capital carries 13 more. "\n" and "\b" are classes.
    {L"\\d\\D\\w", "1:BRANCH>16 4:CLASS(4)>8 8:CLASS(17)>12 12:CLASS(12)>16 16:END"},
    {L"\\n\\b\\M", "1:BRANCH>16 4:CLASS(8)>8 8:CLASS(2)>12 12:CLASS(13)>16 16:END"},
    // An escaped ordinary character is a one-character literal of its own.
    {L"\\.\\t", "1:BRANCH>14 4:EXACTLY'.'>9 9:EXACTLY't'>14 14:END"},
    // Braces are ordinary characters.
    {L"x{2}", "1:BRANCH>12 4:EXACTLY'x{2}'>12 12:END"},
};

TEST_F(RegExpCompile, NodeShapesAndLinks)
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(testing::Message() << "pattern #" << (&s - kShapes));
        ProgramPtr program = CompileOrNull(s.pattern);
        ASSERT_TRUE(program);
        EXPECT_EQ(RegExpCode(program.get())[0], 0234);
        EXPECT_EQ(ListProgram(program.get()), s.listing);
    }
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

struct SetForm {
    const wchar_t* pattern;
    const char* kind;
    const char* members;
};

const SetForm kSets[] = {
    {L"[]a]", "ANYOF", "]a"},   // "]" first is a member
    {L"[^]a]", "ANYBUT", "]a"}, // also right after "[^"
    {L"[a-]", "ANYOF", "a-"},   // "-" last is a member
    {L"[-a]", "ANYOF", "-a"},   // and "-" first
    {L"[^-a]", "ANYBUT", "-a"},
    {L"[a-c-e]", "ANYOF", "abcde"},  // a range starts at the character just before its "-"
    {L"[x0-3y]", "ANYOF", "x0123y"}, // members stay in pattern order
    {L"[]-a]", "ANYOF", "]^_`a"},    // a range may start at the leading "]"
    {L"[a-a]", "ANYOF", "a"},
    {L"[\\d]", "ANYOF", "\\d"},   // no escapes inside a set
    {L"[.*|(]", "ANYOF", ".*|("}, // nor operators
};

TEST_F(RegExpCompile, SetMembers)
{
    for (const SetForm& s : kSets) {
        SCOPED_TRACE(s.members);
        ProgramPtr program = CompileOrNull(s.pattern);
        ASSERT_TRUE(program);
        std::string end = std::to_string(8 + std::string(s.members).size());
        EXPECT_EQ(ListProgram(program.get()),
                  "1:BRANCH>" + end + " 4:" + s.kind + "'" + s.members + "'>" + end + " " + end + ":END");
    }
}

TEST_F(RegExpCompile, TenGroupsUseShortCodesThenTheOperandForm)
{
    ProgramPtr program = CompileOrNull(L"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)");
    ASSERT_TRUE(program);
    EXPECT_EQ(program->slotCount, 11);
    EXPECT_EQ(re_nsubexp(program.get()), 11);
    std::string groups;
    std::string listing = ListProgram(program.get());
    for (std::size_t at = 0; at < listing.size();) {
        std::size_t end = listing.find(' ', at);
        if (end == std::string::npos)
            end = listing.size();
        std::string word = listing.substr(at, end - at);
        word = word.substr(word.find(':') + 1);
        word = word.substr(0, word.find('>'));
        if (word.rfind("OPEN", 0) == 0 || word.rfind("CLOSE", 0) == 0)
            groups += (groups.empty() ? "" : " ") + word;
        at = end + 1;
    }
    EXPECT_EQ(groups,
              "OPEN21 CLOSE31 OPEN22 CLOSE32 OPEN23 CLOSE33 OPEN24 CLOSE34 OPEN25 CLOSE35 OPEN26 CLOSE36 "
              "OPEN27 CLOSE37 OPEN28 CLOSE38 OPEN29 CLOSE39 OPEN20(10) CLOSE30(10)");
}

// ---- Header ----------------------------------------------------------------------------------

struct HeaderCase {
    const wchar_t* pattern;
    wchar_t firstChar;
    int anchored;
    const wchar_t* literal; // null: none
    int slotCount;
};

const HeaderCase kHeaders[] = {
    {L"abc.*", L'a', 0, nullptr, 1},
    {L"^abc", 0, 1, nullptr, 1},
    {L"a*bcd", 0, 0, L"bcd", 1},
    // Equal lengths: the later literal.
    {L"a*bc*d", 0, 0, L"d", 1},
    {L"a+xy(z)", 0, 0, L"xy", 2},
    // A literal inside a group or an option is not on the main path.
    {L"a*b(cdef)x?", 0, 0, L"b", 2},
    // The literal is only searched for when the pattern starts with a repeat.
    {L"^a*bcd", 0, 1, nullptr, 1},
    {L"abc*", L'a', 0, nullptr, 1},
    {L"\\.txt", L'.', 0, nullptr, 1},
    {L"(ab)c", 0, 0, nullptr, 2},
    {L"", 0, 0, nullptr, 1},
    // Two top-level alternatives: no start optimisation at all.
    {L"abc|abd", 0, 0, nullptr, 1},
    {L".*[Bb][Mm][Pp]$|.*[Jj][Pp][Gg]|.*[Jj][Pp][Ee][Gg]|.*[Pp][Nn][Gg]$", 0, 0, nullptr, 1},
};

TEST_F(RegExpCompile, HeaderStartOptimisations)
{
    for (const HeaderCase& h : kHeaders) {
        SCOPED_TRACE(testing::Message() << "pattern #" << (&h - kHeaders));
        ProgramPtr program = CompileOrNull(h.pattern);
        ASSERT_TRUE(program);
        EXPECT_EQ(program->firstChar, h.firstChar);
        EXPECT_EQ(program->anchored, h.anchored);
        EXPECT_EQ(program->slotCount, h.slotCount);
        if (!h.literal) {
            EXPECT_EQ(program->longestLiteral, nullptr);
            EXPECT_EQ(program->longestLiteralLength, 0);
        } else {
            ASSERT_NE(program->longestLiteral, nullptr);
            EXPECT_EQ(std::wstring(program->longestLiteral), h.literal);
            EXPECT_EQ(program->longestLiteralLength, static_cast<int>(std::wcslen(h.literal)));
            // The literal lives inside the program's own block.
            const wchar_t* code = RegExpCode(program.get());
            EXPECT_GT(program->longestLiteral, code);
        }
    }
}

TEST_F(RegExpCompile, ReNsubexpChecksItsArgument)
{
    EXPECT_EQ(re_nsubexp(nullptr), -1);
    ProgramPtr program = CompileOrNull(L"(a)");
    ASSERT_TRUE(program);
    RegExpCode(program.get())[0] = 0;
    EXPECT_EQ(re_nsubexp(program.get()), -1);
    RegExpCode(program.get())[0] = RegExpMagic;
    EXPECT_EQ(re_nsubexp(program.get()), 2);
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].request.text, L"NULL argument to re_nsubexp");
    EXPECT_EQ(boxes[1].request.text, L"corrupted regexp");
}

} // namespace
