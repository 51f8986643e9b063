// Texts and names inside compiled resources. The binary resource format keeps its texts in UTF-16
// little-endian units; the program's wchar_t is a whole code point, so every text is converted
// here, at the edge of the format. Readers of templates (menus, dialogs) use the same helpers.
// Internal to the platform layer.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "platform/win32_text.h" // WideFromUtf16, the one UTF-16 decoder
#include "platform/win32_types.h"

namespace platform {

// The layer's one reader of the binary resource format and the blocks made of it (resources,
// dialog and menu templates, version blocks): bounded and little-endian, as the format is. Every
// read checks what is left, and a failed read leaves the reader where it was.
class ResourceReader {
public:
    ResourceReader(const void* data, size_t size) : m_data(static_cast<const BYTE*>(data)), m_size(size) {}

    size_t Offset() const { return m_offset; }
    size_t Left() const { return m_size - m_offset; }
    bool AtEnd() const { return m_offset == m_size; }

    bool ReadByte(BYTE& value);
    bool ReadWord(WORD& value);
    bool ReadShort(short& value);
    bool ReadDword(DWORD& value);
    // The next word without moving past it.
    bool PeekWord(WORD& value) const;
    bool ReadBytes(size_t count, const BYTE*& bytes);
    bool Skip(size_t count);
    // Moves to the next multiple of four from the start of the data, or to the end when the
    // padding is cut off there.
    void AlignToDword();
    // The same, but false (and no move) when the padding is cut off: templates whose next item
    // must start on that boundary.
    bool SkipToDword();
    // A UTF-16 text up to its 0 unit, which is consumed. False when the data ends first.
    bool ReadText(std::wstring& text);
    // `count` UTF-16 units without a terminator (string tables count their texts).
    bool ReadCountedText(size_t count, std::wstring& text);

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

// A resource's type or name: a number, or a text (compared without regard to case).
struct ResourceId {
    bool isOrdinal = true;
    WORD ordinal = 0;
    std::wstring name;

    static ResourceId Ordinal(WORD value) { return {true, value, {}}; }
    static ResourceId Named(std::wstring text) { return {false, 0, std::move(text)}; }
    // From an API argument: MAKEINTRESOURCE values, "#123" texts and names. False for null.
    static bool FromArgument(LPCWSTR argument, ResourceId& id);
    bool Matches(const ResourceId& other) const;
};

// A type or name field as the format writes it: 0xFFFF and an ordinal, or a text with its 0 unit.
bool ReadResourceId(ResourceReader& reader, ResourceId& id);

} // namespace platform
