// The framework's wide string, CString: a growable text of wchar_t (one code point per unit) that
// passes wherever an LPCTSTR is expected. Positions and counts are in characters; out-of-range
// arguments are clamped as the framework clamps them instead of failing.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/win32.h"

// The framework's string that names the application.
#define AFX_IDS_APP_TITLE 57344

class CString {
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    CString(LPCWSTR text);
    CString(LPCWSTR text, int length);
    // Narrow text is taken as UTF-8; bytes that are not become U+FFFD.
    CString(LPCSTR utf8);
    CString(wchar_t ch, int repeat = 1);
    CString(const std::wstring& text);
    ~CString() = default;

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(LPCWSTR text);
    CString& operator=(LPCSTR utf8);
    CString& operator=(wchar_t ch);

    operator LPCTSTR() const { return m_text.c_str(); }
    LPCTSTR GetString() const { return m_text.c_str(); }
    const std::wstring& Str() const { return m_text; }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    // Character access; the index must lie inside the text.
    wchar_t GetAt(int index) const { return m_text[static_cast<size_t>(index)]; }
    wchar_t operator[](int index) const { return GetAt(index); }
    void SetAt(int index, wchar_t ch) { m_text[static_cast<size_t>(index)] = ch; }

    CString& operator+=(const CString& text);
    CString& operator+=(LPCWSTR text);
    CString& operator+=(wchar_t ch);
    CString& Append(LPCWSTR text, int length);

    // Ordinal comparisons: <0, 0, >0. CompareNoCase folds case character by character.
    int Compare(LPCWSTR text) const;
    int CompareNoCase(LPCWSTR text) const;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    // Searches give the position found or -1.
    int Find(wchar_t ch, int start = 0) const;
    int Find(LPCWSTR text, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(LPCWSTR characters) const;

    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();

    // Without an argument white space (iswspace) goes; otherwise the given character or set.
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(LPCWSTR characters);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(LPCWSTR characters);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(LPCWSTR characters);

    // Each returns how many replacements or removals were made.
    int Replace(wchar_t from, wchar_t to);
    int Replace(LPCWSTR from, LPCWSTR to);
    int Remove(wchar_t ch);
    // Each returns the new length.
    int Insert(int index, wchar_t ch);
    int Insert(int index, LPCWSTR text);
    int Delete(int index, int count = 1);

    // printf-style formatting with the device's wide convention: "%s" and "%c" take wide
    // arguments, "%hs" and "%hc" narrow ones. No length limit. A format that cannot be produced
    // leaves the text empty.
    void Format(LPCWSTR format, ...);
    void FormatV(LPCWSTR format, va_list args);
    void AppendFormat(LPCWSTR format, ...);
    void AppendFormatV(LPCWSTR format, va_list args);

    // A writable buffer of at least minLength characters plus the terminator, holding the current
    // text. ReleaseBuffer(-1) takes the length up to the first terminator, otherwise `newLength`
    // characters; the buffer is invalid after any other change to the string.
    LPWSTR GetBuffer(int minLength = 0);
    LPWSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Replaces the text with string `id` of the module's string table, whole; FALSE, and the text
    // unchanged, when there is no such string.
    BOOL LoadString(UINT id);
    BOOL LoadString(HINSTANCE instance, UINT id);

private:
    std::wstring m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCWSTR b);
CString operator+(LPCWSTR a, const CString& b);
CString operator+(const CString& a, wchar_t b);
CString operator+(wchar_t a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCWSTR b);
bool operator<(const CString& a, const CString& b);
