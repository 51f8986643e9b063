/*
 * Each constructor asks the system for the converted size, allocates zeroed memory and converts in
 * a second call. A failure at any stage leaves m_text null, which GetString turns into the empty
 * text. The object owns the buffer, so a pointer from GetString must not outlive the converter.
 */
#include "lib/utf8_convert.h"

#include <cstdlib>

#include "platform/win32_text.h"

Utf8ToWide::Utf8ToWide(const char* utf8, int length) : m_text(nullptr)
{
    if (!utf8)
        return;
    int needed = MultiByteToWideChar(CP_UTF8, 0, utf8, length, nullptr, 0);
    if (needed == 0)
        return;
    // One spare character terminates the copy when an explicit length carries no terminator.
    m_text = static_cast<wchar_t*>(std::calloc(static_cast<size_t>(needed) + 1, sizeof(wchar_t)));
    if (!m_text)
        return;
    if (MultiByteToWideChar(CP_UTF8, 0, utf8, length, m_text, needed) == 0) {
        std::free(m_text);
        m_text = nullptr;
    }
}

Utf8ToWide::~Utf8ToWide()
{
    std::free(m_text);
    m_text = nullptr;
}

const wchar_t* Utf8ToWide::GetString() const { return m_text ? m_text : L""; }

WideToUtf8::WideToUtf8(const wchar_t* text) : m_text(nullptr)
{
    if (!text)
        return;
    // A length of -1 makes the count include the terminator, so no spare byte is added.
    int needed = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed == 0)
        return;
    m_text = static_cast<char*>(std::calloc(static_cast<size_t>(needed), 1));
    if (!m_text)
        return;
    // A failed second call drops the buffer, so half-converted text is never handed out.
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, m_text, needed, nullptr, nullptr) == 0) {
        std::free(m_text);
        m_text = nullptr;
    }
}

WideToUtf8::~WideToUtf8()
{
    std::free(m_text);
    m_text = nullptr;
}

const char* WideToUtf8::GetString() const { return m_text ? m_text : ""; }
