/*
 * Implements a bifid cipher over a square of characters. `square` maps a position to a character
 * and `map` does the reverse, so the two must describe the same layout with side n. LoadSquare
 * sets them from a table, after which Encode and Decode undo each other as long as the characters
 * are distinct. The character set feeds GenerateSquare, which builds and prints a random square.
 */
#include "lib/polybius_scrambler.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "lib/utf8_convert.h"
#include "platform/win32_text.h"
#include "platform/win32_window.h"

namespace {

// wprintf in the platform's convention ("%c" takes a wide character), written as UTF-8 so that
// the console's narrow stream is not switched to wide orientation.
void Print(const wchar_t* format, ...)
{
    wchar_t line[256];
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(line, 255, format, args);
    va_end(args);
    line[n >= 0 ? n : 255] = L'\0';
    std::fputs(WideToUtf8(line).GetString(), stdout);
}

} // namespace

PolybiusScrambler::PolybiusScrambler() : n(0) {}

PolybiusScrambler::~PolybiusScrambler() = default;

// Reads exactly side x side characters without looking for a terminator, so `table` must be at
// least that long.
void PolybiusScrambler::LoadSquare(const wchar_t* table, int side)
{
    _charset.clear();
    square.clear();
    map.clear();
    n = side;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            wchar_t ch = *table++;
            _charset.insert(ch);
            square.push_back(ch);
            map.emplace(ch, CPoint(i, j));
        }
    }
}

// Inverse of Encode: the coordinates of each character are laid out in pairs, then the first half
// is read as rows and the second as columns. With the square "AB/CD", "BB" gives 0 1 0 1, hence
// (0,0) and (1,1), which is "AD".
bool PolybiusScrambler::Decode(std::wstring& out, const std::wstring& in)
{
    size_t length = in.size();
    std::vector<int> v;
    v.reserve(length * 2);
    for (wchar_t ch : in) {
        auto found = map.find(ch);
        // An unknown character fails before `out` is touched.
        if (found == map.end())
            return false;
        v.push_back(found->second.x);
        v.push_back(found->second.y);
    }
    out.clear();
    for (size_t i = 0; i < length; ++i) {
        long long index = static_cast<long long>(v[i]) * n + v[i + length];
        if (index < 0 || index >= static_cast<long long>(square.size()))
            return false;
        out += square[static_cast<size_t>(index)];
    }
    return true;
}

// Writes all rows, then all columns, and reads the list in pairs. With the square "AB/CD", "AD"
// has rows 0 1 and columns 0 1, so the pairs (0,1) and (0,1) give "BB".
bool PolybiusScrambler::Encode(std::wstring& out, const std::wstring& in)
{
    size_t length = in.size();
    std::vector<int> v(length * 2);
    for (size_t i = 0; i < length; ++i) {
        auto found = map.find(in[i]);
        if (found == map.end())
            return false;
        v[i] = found->second.x;
        v[i + length] = found->second.y;
    }
    out.clear();
    for (size_t k = 0; k < length; ++k) {
        long long index = static_cast<long long>(v[2 * k]) * n + v[2 * k + 1];
        if (index < 0 || index >= static_cast<long long>(square.size()))
            return false;
        out += square[static_cast<size_t>(index)];
    }
    return true;
}

// Only the combined index is checked: with side 9, row 0 and column 9 give the first element of
// row 1.
wchar_t PolybiusScrambler::CharAt(int row, int col) const
{
    long long index = static_cast<long long>(row) * n + col;
    if (index < 0 || index >= static_cast<long long>(square.size()))
        return L'\0';
    return square[static_cast<size_t>(index)];
}

// Changes the set alone; the square and the map do not follow until GenerateSquare runs.
void PolybiusScrambler::AddChar(wchar_t ch) { _charset.insert(ch); }

void PolybiusScrambler::AddChars(const wchar_t* text)
{
    while (*text)
        _charset.insert(*text++);
}

void PolybiusScrambler::GenerateSquare()
{
    Print(L"Dumping _charset:\n\t");
    for (wchar_t ch : _charset)
        Print(L"%c ", ch);
    Print(L"\n");

    // The smallest side that holds the set: 10 characters give 3, then 4, and the loop below adds
    // 6 more from code 32 upwards, skipping those already present.
    n = static_cast<int>(std::sqrt(static_cast<double>(static_cast<float>(_charset.size()))));
    if (static_cast<size_t>(n) * n < _charset.size())
        ++n;
    Print(L"n = %d\n", n);

    size_t wanted = static_cast<size_t>(n) * n;
    for (unsigned code = 32; code < 0xFFFF && _charset.size() < wanted; ++code)
        _charset.insert(static_cast<wchar_t>(code));

    // Seeded from the clock, so each run can give another square and the printout is the record of
    // it.
    std::srand(GetTickCount());
    std::vector<wchar_t> pool(_charset.begin(), _charset.end());
    int row = 0, col = 0;
    while (!pool.empty()) {
        // Draws without replacement, so each character lands in the square once.
        size_t k = static_cast<size_t>(std::rand()) % pool.size();
        square.push_back(pool[k]);
        map.emplace(pool[k], CPoint(row, col));
        if (++col == n) {
            col = 0;
            ++row;
        }
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }

    Print(L"Polybius square:\n\t");
    for (size_t i = 0; i < square.size(); ++i) {
        Print(L"%c ", square[i]);
        if ((i + 1) % static_cast<size_t>(n) == 0)
            Print(L"\n\t");
    }
    Print(L"\n");
    Print(L"Polybius map:\n");
    for (const auto& [ch, at] : map)
        Print(L"\t%c -> %d,%d\n", ch, static_cast<int>(at.x), static_cast<int>(at.y));
}
