// Bounded reads of the binary resource format and its UTF-16 texts.
#include "platform/resources/resource_text.h"

#include <cstdint>

#include "platform/text/character_locale.h"

namespace platform {

bool ResourceReader::ReadByte(BYTE& value)
{
    if (Left() < 1)
        return false;
    value = m_data[m_offset++];
    return true;
}

bool ResourceReader::PeekWord(WORD& value) const
{
    if (Left() < 2)
        return false;
    // The low byte comes first: bytes 0x34 0x12 give 0x1234.
    value = static_cast<WORD>(m_data[m_offset] | (m_data[m_offset + 1] << 8));
    return true;
}

bool ResourceReader::ReadWord(WORD& value)
{
    if (!PeekWord(value))
        return false;
    m_offset += 2;
    return true;
}

bool ResourceReader::ReadShort(short& value)
{
    WORD word;
    if (!ReadWord(word))
        return false;
    value = static_cast<short>(word);
    return true;
}

bool ResourceReader::ReadDword(DWORD& value)
{
    if (Left() < 4)
        return false;
    const BYTE* at = m_data + m_offset;
    // Each byte is widened to DWORD before its shift, since a BYTE would be promoted to a signed
    // int and a top byte of 0x80 or more would reach the sign bit.
    value = static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) | (static_cast<DWORD>(at[2]) << 16) |
        (static_cast<DWORD>(at[3]) << 24);
    m_offset += 4;
    return true;
}

bool ResourceReader::ReadBytes(size_t count, const BYTE*& bytes)
{
    if (Left() < count)
        return false;
    // Hands out a pointer into the reader's own data, not a copy, so it is valid only as long as
    // that data.
    bytes = m_data + m_offset;
    m_offset += count;
    return true;
}

bool ResourceReader::Skip(size_t count)
{
    if (Left() < count)
        return false;
    m_offset += count;
    return true;
}

void ResourceReader::AlignToDword()
{
    // Rounds up to a multiple of four: offset 5 becomes 8, and 8 stays 8. With only 6 bytes of
    // data, offset 5 stops at 6.
    size_t aligned = (m_offset + 3) & ~size_t(3);
    m_offset = aligned < m_size ? aligned : m_size;
}

// The outer remainder turns a padding of 4 into 0 when the offset is already aligned; offset 6
// skips 2.
bool ResourceReader::SkipToDword() { return Skip((4 - m_offset % 4) % 4); }

bool ResourceReader::ReadText(std::wstring& text)
{
    size_t start = m_offset;
    // Steps by whole units from the start, so two zero bytes that belong to neighbouring units are
    // not taken for the terminator.
    for (size_t at = start; at + 2 <= m_size; at += 2) {
        if (m_data[at] == 0 && m_data[at + 1] == 0) {
            text = WideFromUtf16(m_data + start, (at - start) / 2);
            m_offset = at + 2;
            return true;
        }
    }
    return false;
}

bool ResourceReader::ReadCountedText(size_t count, std::wstring& text)
{
    // Halving what is left, rather than doubling the count, keeps a huge count from overflowing
    // the check.
    if (Left() / 2 < count)
        return false;
    text = WideFromUtf16(m_data + m_offset, count);
    m_offset += count * 2;
    return true;
}

bool ReadResourceId(ResourceReader& reader, ResourceId& id)
{
    // Works on a copy, so a failure after the first word still leaves the caller's reader unmoved.
    ResourceReader probe = reader;
    WORD first;
    if (!probe.ReadWord(first))
        return false;
    if (first == 0xFFFF) {
        WORD ordinal;
        if (!probe.ReadWord(ordinal))
            return false;
        id = ResourceId::Ordinal(ordinal);
    } else {
        std::wstring text;
        // The word just read was the text's first unit, so the text is read again from the start.
        probe = reader;
        if (!probe.ReadText(text))
            return false;
        id = ResourceId::Named(std::move(text));
    }
    reader = probe;
    return true;
}

bool ResourceId::FromArgument(LPCWSTR argument, ResourceId& id)
{
    auto value = reinterpret_cast<std::uintptr_t>(argument);
    if (value == 0)
        return false;
    // Such a value is a number carried in the pointer, so this test must come before anything
    // reads through the argument.
    if (value < 0x10000) {
        id = Ordinal(static_cast<WORD>(value));
        return true;
    }
    // "#123" names the number 123, as the platform documents.
    if (argument[0] == L'#') {
        unsigned long number = 0;
        const wchar_t* digit = argument + 1;
        if (*digit == L'\0')
            return false;
        for (; *digit; ++digit) {
            if (*digit < L'0' || *digit > L'9')
                return false;
            number = number * 10 + static_cast<unsigned long>(*digit - L'0');
            // Checking after each digit keeps the number small enough that the next multiplication
            // cannot overflow: "#65535" passes, "#65536" fails on its last digit.
            if (number > 0xFFFF)
                return false;
        }
        id = Ordinal(static_cast<WORD>(number));
        return true;
    }
    id = Named(argument);
    return true;
}

bool ResourceId::Matches(const ResourceId& other) const
{
    if (isOrdinal != other.isOrdinal)
        return false;
    if (isOrdinal)
        return ordinal == other.ordinal;
    // Equal lengths are what makes indexing both names in the loop valid.
    if (name.size() != other.name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (UpperCase(name[i]) != UpperCase(other.name[i]))
            return false;
    }
    return true;
}

} // namespace platform
