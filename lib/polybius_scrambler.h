// Turns texts between plain and scrambled form with a Polybius square and the bifid
// transposition. The program keeps a few texts only scrambled, each with its own square.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/afx_types.h"

class PolybiusScrambler {
public:
    PolybiusScrambler();
    ~PolybiusScrambler();

    // n x n characters of `table`, row by row; a character seen twice keeps its first position.
    void LoadSquare(const wchar_t* table, int n);
    bool Decode(std::wstring& out, const std::wstring& in);
    bool Encode(std::wstring& out, const std::wstring& in);
    // The square's element row x n + col, or 0 outside the square.
    wchar_t CharAt(int row, int col) const;
    void AddChar(wchar_t ch);
    void AddChars(const wchar_t* text);
    // Debugging aid: fills the set up to a square, shuffles it and prints square and map.
    void GenerateSquare();

private:
    std::set<wchar_t> _charset;
    int n;
    std::vector<wchar_t> square;
    // x holds the row and y the column.
    std::map<wchar_t, CPoint> map;
};

// The About box's link text, kept scrambled with a square of its own.
namespace scrambled {
extern const wchar_t* const kAboutLinkSquare;
constexpr int kAboutLinkSide = 9;
extern const wchar_t* const kAboutLinkText;
} // namespace scrambled
