// Dialog templates written byte by byte for the dialog tests, in the form the resource compiler
// writes them (little-endian, UTF-16 texts, items on 4-byte boundaries), and a few small window
// classes that stand in for controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace dialog_test {

// Builds a template by appending to one buffer. Align4 counts from the start of that buffer, so a
// template has to be written whole, from its first byte, into a single object.
class TemplateBytes {
public:
    void Word(std::uint16_t w)
    {
        // The low byte goes first: 0x1234 is stored as 34 12.
        bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    void Dword(std::uint32_t d)
    {
        Word(static_cast<std::uint16_t>(d & 0xFFFF));
        Word(static_cast<std::uint16_t>(d >> 16));
    }
    // A text as UTF-16 with its terminator; code points above U+FFFF become surrogate pairs.
    void Text(const std::wstring& text)
    {
        for (wchar_t ch : text) {
            auto cp = static_cast<std::uint32_t>(ch);
            if (cp >= 0x10000) {
                // U+1F58C leaves 0xF58C; its upper bits 0x3D give 0xD83D and its lower ten bits
                // 0x18C give 0xDD8C. Where wchar_t has 16 bits the text already holds such pairs,
                // and they pass through the other branch unchanged.
                cp -= 0x10000;
                Word(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
                Word(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
            } else {
                Word(static_cast<std::uint16_t>(cp));
            }
        }
        Word(0);
    }
    // The word 0xFFFF in place of a first character says that a number follows instead of a text:
    // 0x80 becomes FF FF 80 00.
    void Ordinal(std::uint16_t ordinal)
    {
        Word(0xFFFF);
        Word(ordinal);
    }
    void Align4()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
    // Points into bytes, so it holds only while this object lives and nothing more is appended.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes.data()); }

    std::vector<std::uint8_t> bytes;
};

// The tests fill this by position in braces, so the order of the members matters. The creation
// data is bare, without a size word; each builder adds the one its form needs.
struct Item {
    std::uint32_t style;
    short x, y, cx, cy;
    int id;
    std::wstring className; // empty: use `ordinal`
    std::uint16_t ordinal;
    std::wstring title;
    std::vector<std::uint8_t> creationData;
};

struct Dialog {
    std::uint32_t style;
    short x, y, cx, cy;
    std::wstring title;
    std::wstring face; // used with DS_SETFONT
    std::uint16_t pointSize;
    std::vector<Item> items;
    std::wstring className; // empty: the default dialog class
};

// The standard form (DLGTEMPLATE).
inline TemplateBytes StandardTemplate(const Dialog& d)
{
    TemplateBytes t;
    t.Dword(d.style);
    t.Dword(0);
    // The item count lies at offset 8 here and at 16 in the extended form; the tests that damage
    // the count write to these offsets directly.
    t.Word(static_cast<std::uint16_t>(d.items.size()));
    t.Word(static_cast<std::uint16_t>(d.x));
    t.Word(static_cast<std::uint16_t>(d.y));
    t.Word(static_cast<std::uint16_t>(d.cx));
    t.Word(static_cast<std::uint16_t>(d.cy));
    t.Word(0); // no menu
    if (d.className.empty())
        t.Word(0);
    else
        t.Text(d.className);
    t.Text(d.title);
    // The font fields exist only when the style has DS_SETFONT; otherwise the items follow the
    // title.
    if (d.style & DS_SETFONT) {
        t.Word(d.pointSize);
        t.Text(d.face);
    }
    for (const Item& item : d.items) {
        // Padding goes before an item and never after the last one, so the block ends exactly with
        // the last item's data. The test that removes the last byte depends on this.
        t.Align4();
        t.Dword(item.style);
        t.Dword(0);
        t.Word(static_cast<std::uint16_t>(item.x));
        t.Word(static_cast<std::uint16_t>(item.y));
        t.Word(static_cast<std::uint16_t>(item.cx));
        t.Word(static_cast<std::uint16_t>(item.cy));
        // Only the low 16 bits are kept, so -1 is stored as 0xFFFF.
        t.Word(static_cast<std::uint16_t>(item.id));
        if (item.className.empty())
            t.Ordinal(item.ordinal);
        else
            t.Text(item.className);
        t.Text(item.title);
        if (item.creationData.empty()) {
            t.Word(0);
        } else {
            // The size word counts its own two bytes, so three data bytes give 5, while no data
            // gives 0 and not 2.
            t.Word(static_cast<std::uint16_t>(item.creationData.size() + 2));
            t.bytes.insert(t.bytes.end(), item.creationData.begin(), item.creationData.end());
        }
    }
    return t;
}

// The extended form (DLGTEMPLATEEX), as the resource compiler writes DIALOGEX.
inline TemplateBytes ExtendedTemplate(const Dialog& d, std::uint16_t weight = 400, std::uint8_t italic = 0)
{
    TemplateBytes t;
    // Version 1 and then 0xFFFF, in the place where the standard form has its style, tell a reader
    // which form this is.
    t.Word(1);
    t.Word(0xFFFF);
    t.Dword(0); // help id
    t.Dword(0); // extended style
    t.Dword(d.style);
    t.Word(static_cast<std::uint16_t>(d.items.size()));
    t.Word(static_cast<std::uint16_t>(d.x));
    t.Word(static_cast<std::uint16_t>(d.y));
    t.Word(static_cast<std::uint16_t>(d.cx));
    t.Word(static_cast<std::uint16_t>(d.cy));
    t.Word(0);
    if (d.className.empty())
        t.Word(0);
    else
        t.Text(d.className);
    t.Text(d.title);
    if (d.style & DS_SETFONT) {
        t.Word(d.pointSize);
        t.Word(weight);
        // Italic and charset take one byte each and together fill a word, so the face name still
        // starts at an even offset.
        t.bytes.push_back(italic);
        t.bytes.push_back(1); // charset
        t.Text(d.face);
    }
    for (const Item& item : d.items) {
        t.Align4();
        // The order differs from the standard form: help id and extended style come before the
        // style, and the id below takes 32 bits.
        t.Dword(0); // help id
        t.Dword(0);
        t.Dword(item.style);
        t.Word(static_cast<std::uint16_t>(item.x));
        t.Word(static_cast<std::uint16_t>(item.y));
        t.Word(static_cast<std::uint16_t>(item.cx));
        t.Word(static_cast<std::uint16_t>(item.cy));
        t.Dword(static_cast<std::uint32_t>(item.id));
        if (item.className.empty())
            t.Ordinal(item.ordinal);
        else
            t.Text(item.className);
        t.Text(item.title);
        // Here the size counts the data alone, so three bytes give 3 where the standard form
        // writes 5.
        t.Word(static_cast<std::uint16_t>(item.creationData.size()));
        t.bytes.insert(t.bytes.end(), item.creationData.begin(), item.creationData.end());
    }
    return t;
}

} // namespace dialog_test
