/*
 * Implements a string class over one std::wstring, m_text, with int counts and positions at its
 * surface. Null text is mostly treated as empty, and out-of-range positions are clamped or
 * answered with -1 before they reach std::wstring, which would throw. Narrow text is converted on
 * entry, and case, white space and formatting go through platform helpers. Editing methods change
 * m_text in place, while Left, Right and Mid return new strings. Writing directly into the text
 * takes a pair of calls: GetBuffer hands out the storage and ReleaseBuffer then settles the
 * length.
 */
#include "platform/afx_string.h"

#include <locale.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "platform/string/wide_format.h"
#include "platform/text/character_locale.h"
#include "platform/text/utf8.h"

namespace {

// Clamps a count of characters to [0, available].
size_t ClampCount(int count, size_t available)
{
    // Negative counts must be caught before the cast, which would turn -1 into a huge size.
    if (count <= 0)
        return 0;
    return std::min(static_cast<size_t>(count), available);
}

// Case and white space follow Unicode whatever locale the process runs in, as on the device.
wchar_t ToLower(wchar_t ch) { return platform::LowerCase(ch); }

wchar_t ToUpper(wchar_t ch) { return platform::UpperCase(ch); }

bool IsSpace(wchar_t ch) { return ::iswspace_l(static_cast<wint_t>(ch), platform::UnicodeCharacterLocale()) != 0; }

// wcschr also matches the set's terminator, so without the last test a zero character inside the
// string would belong to every set.
bool InSet(wchar_t ch, LPCWSTR set) { return set && std::wcschr(set, ch) != nullptr && ch != L'\0'; }

} // namespace

CString::CString(LPCWSTR text)
{
    if (text)
        m_text = text;
}

// Copies exactly `length` characters, zeros included, so `text` must have that many to read.
CString::CString(LPCWSTR text, int length)
{
    if (text && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(LPCSTR utf8)
{
    if (utf8)
        m_text = platform::WideFromNarrow(utf8);
}

CString::CString(wchar_t ch, int repeat)
{
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(const std::wstring& text) : m_text(text) {}

CString& CString::operator=(LPCWSTR text)
{
    // The source may point into this string.
    m_text = text ? std::wstring(text) : std::wstring();
    return *this;
}

CString& CString::operator=(LPCSTR utf8)
{
    m_text = utf8 ? platform::WideFromNarrow(utf8) : std::wstring();
    return *this;
}

CString& CString::operator=(wchar_t ch)
{
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCWSTR text)
{
    // The temporary copy lets `text` point into this string.
    if (text)
        m_text += std::wstring(text);
    return *this;
}

CString& CString::operator+=(wchar_t ch)
{
    m_text += ch;
    return *this;
}

CString& CString::Append(LPCWSTR text, int length)
{
    if (text && length > 0)
        m_text += std::wstring(text, static_cast<size_t>(length));
    return *this;
}

// Compares by character value up to the first zero character; null counts as empty.
int CString::Compare(LPCWSTR text) const { return std::wcscmp(m_text.c_str(), text ? text : L""); }

int CString::CompareNoCase(LPCWSTR text) const
{
    const wchar_t* a = m_text.c_str();
    const wchar_t* b = text ? text : L"";
    // The terminators take part in the comparison, so a prefix sorts first: "ab" against "ABC"
    // reaches 0 against 'c' and gives -1.
    for (;; ++a, ++b) {
        wchar_t ca = ToLower(*a);
        wchar_t cb = ToLower(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CString CString::Left(int count) const { return CString(m_text.substr(0, ClampCount(count, m_text.size()))); }

CString CString::Right(int count) const
{
    // Right(3) of "hello" starts at 5 - 3 = 2 and gives "llo"; Right(9) is clamped to 5 and gives
    // the whole string.
    size_t n = ClampCount(count, m_text.size());
    return CString(m_text.substr(m_text.size() - n));
}

// The full length is more than enough as a count, because the other overload cuts it to what
// remains after `first`.
CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    // The start is clamped first and the count then to the rest: Mid(3, 10) of "hello" gives "lo",
    // and Mid(9, 1) gives an empty string. A negative start becomes 0 without shortening the
    // count, so Mid(-2, 3) gives "hel".
    size_t start = first < 0 ? 0 : std::min(static_cast<size_t>(first), m_text.size());
    return CString(m_text.substr(start, ClampCount(count, m_text.size() - start)));
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || static_cast<size_t>(start) >= m_text.size())
        return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR text, int start) const
{
    // Unlike the search for one character, a start equal to the length is allowed, so an empty
    // text is found there: Find(L"", 5) on "hello" returns 5.
    if (!text || start < 0 || static_cast<size_t>(start) > m_text.size())
        return -1;
    size_t at = m_text.find(text, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
    size_t at = m_text.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

// Returns the position in this string of the first character that belongs to the set, or -1; a
// null or empty set matches nothing.
int CString::FindOneOf(LPCWSTR characters) const
{
    if (!characters || !*characters)
        return -1;
    size_t at = m_text.find_first_of(characters);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeLower()
{
    for (wchar_t& ch : m_text)
        ch = ToLower(ch);
    return *this;
}

CString& CString::MakeUpper()
{
    for (wchar_t& ch : m_text)
        ch = ToUpper(ch);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

// The right end goes first, so that the erase at the front has less text to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::Trim(wchar_t ch) { return TrimRight(ch).TrimLeft(ch); }

CString& CString::Trim(LPCWSTR characters) { return TrimRight(characters).TrimLeft(characters); }

CString& CString::TrimLeft()
{
    // The run is counted first and erased in one call, so the remaining text moves only once.
    size_t n = 0;
    while (n < m_text.size() && IsSpace(m_text[n]))
        ++n;
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(wchar_t ch)
{
    size_t n = 0;
    while (n < m_text.size() && m_text[n] == ch)
        ++n;
    m_text.erase(0, n);
    return *this;
}

// A null set contains nothing, so the text stays as it is.
CString& CString::TrimLeft(LPCWSTR characters)
{
    size_t n = 0;
    while (n < m_text.size() && InSet(m_text[n], characters))
        ++n;
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    // `n` is the number of characters to keep: for "ab  " it falls from 4 to 2, and everything
    // from position 2 is erased.
    size_t n = m_text.size();
    while (n > 0 && IsSpace(m_text[n - 1]))
        --n;
    m_text.erase(n);
    return *this;
}

CString& CString::TrimRight(wchar_t ch)
{
    size_t n = m_text.size();
    while (n > 0 && m_text[n - 1] == ch)
        --n;
    m_text.erase(n);
    return *this;
}

CString& CString::TrimRight(LPCWSTR characters)
{
    size_t n = m_text.size();
    while (n > 0 && InSet(m_text[n - 1], characters))
        --n;
    m_text.erase(n);
    return *this;
}

int CString::Replace(wchar_t from, wchar_t to)
{
    int count = 0;
    // Replacing a character by itself reports 0, even when the character occurs.
    if (from == to)
        return 0;
    for (wchar_t& ch : m_text) {
        if (ch == from) {
            ch = to;
            ++count;
        }
    }
    return count;
}

// Works from left to right without overlaps and does not search the replacement again: in "aaa",
// replacing "aa" by "b" matches at 0, goes on at 2, adds the rest "a" and gives "ba" with a count
// of 1. Null `to` deletes the matches.
int CString::Replace(LPCWSTR from, LPCWSTR to)
{
    if (!from || !*from)
        return 0;
    std::wstring needle(from);
    std::wstring replacement(to ? to : L"");
    std::wstring result;
    int count = 0;
    size_t start = 0;
    for (;;) {
        size_t at = m_text.find(needle, start);
        if (at == std::wstring::npos)
            break;
        result.append(m_text, start, at - start);
        result += replacement;
        start = at + needle.size();
        ++count;
    }
    // The text after the last match is still to be added; without a match m_text is left
    // untouched.
    if (count > 0) {
        result.append(m_text, start, std::wstring::npos);
        m_text = std::move(result);
    }
    return count;
}

int CString::Remove(wchar_t ch)
{
    size_t before = m_text.size();
    // std::remove only moves the kept characters forward; the erase cuts off the leftover tail.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, wchar_t ch)
{
    // A negative index inserts at the front, and one past the end appends.
    size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), m_text.size());
    m_text.insert(at, 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCWSTR text)
{
    if (text) {
        size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), m_text.size());
        m_text.insert(at, std::wstring(text));
    }
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // The count is not reduced when a negative index becomes 0: Delete(-2, 3) on "hello" leaves
    // "lo". An index at or past the end deletes nothing.
    if (index < 0)
        index = 0;
    if (static_cast<size_t>(index) < m_text.size())
        m_text.erase(static_cast<size_t>(index), ClampCount(count, m_text.size() - index));
    return GetLength();
}

void CString::Format(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCWSTR format, va_list args)
{
    // Formatting goes into a separate string, so arguments may point into the current text, which
    // is replaced only afterwards.
    std::wstring text;
    platform::FormatDeviceWide(text, format, args);
    m_text = std::move(text);
}

void CString::AppendFormat(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormatV(LPCWSTR format, va_list args)
{
    std::wstring text;
    platform::FormatDeviceWide(text, format, args);
    m_text += text;
}

// Grows the text but does not shrink it. After GetBuffer(10) on "abc" the string holds 10
// characters, the last seven zero, until ReleaseBuffer sets the length. The pointer is valid only
// until a call that changes the string's storage.
LPWSTR CString::GetBuffer(int minLength)
{
    if (minLength > 0 && static_cast<size_t>(minLength) > m_text.size())
        m_text.resize(static_cast<size_t>(minLength), L'\0');
    return m_text.data();
}

LPWSTR CString::GetBufferSetLength(int length)
{
    // Sets the exact length, cutting longer text and filling shorter text with zeros.
    m_text.resize(length > 0 ? static_cast<size_t>(length) : 0, L'\0');
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first zero, or the whole text if there is none; after
    // GetBuffer(10) and writing "hello" with its terminator, that is 5. Other lengths are capped
    // at the current size, so this call cannot grow the text.
    size_t length = newLength < 0 ? static_cast<size_t>(std::find(m_text.begin(), m_text.end(), L'\0') - m_text.begin())
                                  : std::min(static_cast<size_t>(newLength), m_text.size());
    m_text.resize(length);
}

BOOL CString::LoadString(UINT id) { return LoadString(nullptr, id); }

BOOL CString::LoadString(HINSTANCE instance, UINT id)
{
    const wchar_t* text = nullptr;
    // With a size of 0, LoadStringW stores a pointer to the resource text in `text` instead of
    // copying. That text need not be terminated, so the returned length decides how much is taken.
    int length = ::LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    // On failure the string keeps its previous contents.
    if (length <= 0 || text == nullptr)
        return FALSE;
    m_text.assign(text, static_cast<size_t>(length));
    return TRUE;
}

CString operator+(const CString& a, const CString& b)
{
    // The operator+ forms build a new string from the left operand and append the right one, so
    // neither operand changes.
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, LPCWSTR b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(LPCWSTR a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, wchar_t b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(wchar_t a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

bool operator==(const CString& a, const CString& b) { return a.Str() == b.Str(); }

// Goes through Compare, so a null `b` equals an empty string.
bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }

bool operator<(const CString& a, const CString& b) { return a.Str() < b.Str(); }
