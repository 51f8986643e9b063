/*
 * Checks a Bifid cipher over a square of characters. Encoding writes all the row numbers of the
 * text, then all its column numbers, and reads that sequence in pairs as new positions; decoding
 * reverses this. A square must be loaded or generated first, and loading another replaces it. Both
 * directions return false for a character outside the square.
 */
#include <gtest/gtest.h>

#include <string>

#include "lib/polybius_scrambler.h"

namespace {

// 5 x 5 without J, the classic layout: easy to check by hand.
const wchar_t kSquare[] = L"ABCDEFGHIKLMNOPQRSTUVWXYZ";

TEST(PolybiusScrambler, RoundTripAtEveryLength)
{
    PolybiusScrambler scrambler;
    scrambler.LoadSquare(kSquare, 5);
    const std::wstring plain = L"THEQUICKBROWNFOXLEAPS";
    // Odd and even lengths differ: with an odd length the middle pair joins the last row number to
    // the first column number. Length 0 must succeed as well.
    for (size_t length = 0; length <= plain.size(); ++length) {
        std::wstring text = plain.substr(0, length), scrambled, back;
        ASSERT_TRUE(scrambler.Encode(scrambled, text)) << length;
        EXPECT_EQ(scrambled.size(), length);
        ASSERT_TRUE(scrambler.Decode(back, scrambled)) << length;
        EXPECT_EQ(back, text) << length;
    }
}

TEST(PolybiusScrambler, KnownBifidResult)
{
    PolybiusScrambler scrambler;
    scrambler.LoadSquare(kSquare, 5);
    // F(1,0) L(2,0) E(0,4): rows 1 2 0, columns 0 0 4 -> pairs (1,2) (0,0) (0,4) -> H A E.
    std::wstring out;
    ASSERT_TRUE(scrambler.Encode(out, L"FLE"));
    EXPECT_EQ(out, L"HAE");
    // Backwards, H(1,2) A(0,0) E(0,4) give 1 2 0 0 0 4; the first half holds the rows and the
    // second the columns, so F L E returns.
    ASSERT_TRUE(scrambler.Decode(out, L"HAE"));
    EXPECT_EQ(out, L"FLE");
}

TEST(PolybiusScrambler, CharactersOutsideTheSquareLeaveTheOutputAlone)
{
    PolybiusScrambler scrambler;
    scrambler.LoadSquare(kSquare, 5);
    std::wstring out = L"kept";
    // A and B are in the square and only J is missing, so the output must not be touched before
    // the whole text has been looked up.
    EXPECT_FALSE(scrambler.Encode(out, L"ABJ"));
    EXPECT_EQ(out, L"kept");
    EXPECT_FALSE(scrambler.Decode(out, L"a"));
    EXPECT_EQ(out, L"kept");
}

TEST(PolybiusScrambler, SquareAccessAndReloading)
{
    PolybiusScrambler scrambler;
    scrambler.LoadSquare(kSquare, 5);
    EXPECT_EQ(scrambler.CharAt(0, 0), L'A');
    EXPECT_EQ(scrambler.CharAt(4, 4), L'Z');
    // 1 x 5 - 1 is index 4, which is E. The next two calls give indexes -1 and 25, both outside
    // the 25 cells, and return NUL.
    EXPECT_EQ(scrambler.CharAt(1, -1), L'E'); // row x n + column is what counts
    EXPECT_EQ(scrambler.CharAt(0, -1), L'\0');
    EXPECT_EQ(scrambler.CharAt(5, 0), L'\0');

    scrambler.LoadSquare(L"wxyz", 2);
    EXPECT_EQ(scrambler.CharAt(1, 1), L'z');
    EXPECT_EQ(scrambler.CharAt(2, 0), L'\0');
    std::wstring out;
    EXPECT_FALSE(scrambler.Encode(out, L"A")); // the first square is gone
    // In the new square z(1,1) w(0,0) x(0,1) are all present, so encoding works with side 2.
    EXPECT_TRUE(scrambler.Encode(out, L"zwx"));
}

TEST(PolybiusScrambler, DuplicateCharacterKeepsItsFirstPosition)
{
    PolybiusScrambler scrambler;
    scrambler.LoadSquare(L"abca", 2);
    std::wstring out;
    // 'a' is (0,0); a second 'a' at (1,1) is not in the map, so "a" encodes to itself.
    ASSERT_TRUE(scrambler.Encode(out, L"a"));
    EXPECT_EQ(out, L"a");
}

TEST(PolybiusScrambler, AboutLinkDecodes)
{
    PolybiusScrambler scrambler;
    scrambler.LoadSquare(scrambled::kAboutLinkSquare, scrambled::kAboutLinkSide);
    std::wstring link;
    ASSERT_TRUE(scrambler.Decode(link, scrambled::kAboutLinkText));
    EXPECT_EQ(link, L"https://scrivelark.example.org/");
}

TEST(PolybiusScrambler, GeneratedSquareHoldsTheSetAndRoundTrips)
{
    PolybiusScrambler scrambler;
    scrambler.AddChars(L"hello world");
    // GenerateSquare prints to standard output, so the capture has to surround the call.
    testing::internal::CaptureStdout();
    scrambler.GenerateSquare();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("n = 3\n"), std::string::npos); // 8 distinct characters: a 3 x 3 square
    std::wstring out, back;
    // Only the round trip is compared, so this test does not depend on how the generated square is
    // arranged.
    ASSERT_TRUE(scrambler.Encode(out, L"hello world"));
    ASSERT_TRUE(scrambler.Decode(back, out));
    EXPECT_EQ(back, L"hello world");
}

} // namespace
