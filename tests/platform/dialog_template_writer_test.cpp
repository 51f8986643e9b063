// Writing dialog templates: what the writer makes reads back as what was written, field for field,
// and a template in the resource compiler's form is written again byte for byte.
#include <gtest/gtest.h>

#include "platform/dialog/dialog_template.h"
#include "tests/platform/dialog_test_support.h"

using platform::DialogItemTemplate;
using platform::DialogTemplate;
using platform::TemplateName;

namespace {

TemplateName Ordinal(WORD value)
{
    TemplateName name;
    name.isOrdinal = true;
    name.ordinal = value;
    return name;
}

// Keeps an empty string as a text name, which is how these tests ask for "no menu" or for an item
// without a title.
TemplateName Text(const std::wstring& text)
{
    TemplateName name;
    name.text = text;
    return name;
}

// Compares both halves of a name whichever is in use, so a text name that reads back with a stray
// ordinal fails too. The label tells the four kinds of name apart in the failure message.
void ExpectSameName(const TemplateName& read, const TemplateName& written, const char* what)
{
    EXPECT_EQ(read.isOrdinal, written.isOrdinal) << what;
    EXPECT_EQ(read.ordinal, written.ordinal) << what;
    EXPECT_EQ(read.text, written.text) << what;
}

void ExpectSame(const DialogTemplate& read, const DialogTemplate& written)
{
    EXPECT_EQ(read.extended, written.extended);
    EXPECT_EQ(read.style, written.style);
    EXPECT_EQ(read.exStyle, written.exStyle);
    EXPECT_EQ(read.helpId, written.helpId);
    // The four coordinates are compared as one vector, so a failure prints them together and a
    // swapped pair is easy to spot.
    EXPECT_EQ((std::vector<short>{read.x, read.y, read.cx, read.cy}),
              (std::vector<short>{written.x, written.y, written.cx, written.cy}));
    ExpectSameName(read.menu, written.menu, "menu");
    ExpectSameName(read.windowClass, written.windowClass, "class");
    EXPECT_EQ(read.title, written.title);
    EXPECT_EQ(read.hasFont, written.hasFont);
    EXPECT_EQ(read.pointSize, written.pointSize);
    EXPECT_EQ(read.weight, written.weight);
    EXPECT_EQ(read.italic, written.italic);
    EXPECT_EQ(read.charset, written.charset);
    EXPECT_EQ(read.typeface, written.typeface);
    // A different item count stops the comparison here, because the loop indexes both vectors with
    // the same i. The assertion leaves only this function; the calling test goes on with its next
    // check.
    ASSERT_EQ(read.items.size(), written.items.size());
    for (std::size_t i = 0; i < read.items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const DialogItemTemplate& r = read.items[i];
        const DialogItemTemplate& w = written.items[i];
        EXPECT_EQ(r.style, w.style);
        EXPECT_EQ(r.exStyle, w.exStyle);
        EXPECT_EQ(r.helpId, w.helpId);
        EXPECT_EQ((std::vector<short>{r.x, r.y, r.cx, r.cy}), (std::vector<short>{w.x, w.y, w.cx, w.cy}));
        EXPECT_EQ(r.id, w.id);
        ExpectSameName(r.windowClass, w.windowClass, "item class");
        ExpectSameName(r.title, w.title, "item title");
        EXPECT_EQ(r.creationData, w.creationData);
    }
}

// Creation data is given as the parser hands it out, behind a little-endian size word that counts
// itself: {3, 0, 0xAB} is a size of 3, made of two size bytes and one data byte. Each item is 40
// by 12; the help id is set later by Full.
DialogItemTemplate Item(DWORD style, short x, short y, int id, TemplateName windowClass, TemplateName title,
                        std::vector<BYTE> creationData = {})
{
    DialogItemTemplate item;
    item.style = style;
    item.x = x;
    item.y = y;
    item.cx = 40;
    item.cy = 12;
    item.id = id;
    item.windowClass = std::move(windowClass);
    item.title = std::move(title);
    item.creationData = std::move(creationData);
    return item;
}

// A template that sets every field the form it is written in keeps.
DialogTemplate Full(bool extended)
{
    // Fields that the standard form cannot carry are zero there, since ExpectSame compares them in
    // both forms and a nonzero value would be lost on the way.
    DialogTemplate t;
    t.extended = extended;
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.exStyle = WS_EX_TOPMOST;
    t.helpId = extended ? 77 : 0; // the standard form has no help ids
    t.x = -3;                     // coordinates are signed
    t.y = 5;
    t.cx = 140;
    t.cy = 48;
    t.menu = Ordinal(128);
    t.windowClass = Text(L"SheetClass");
    t.title = L"Save \U0001F58C"; // a code point beyond 16 bits goes out as a surrogate pair
    t.hasFont = true;
    t.pointSize = 9;
    t.weight = extended ? 700 : 0; // the standard form has only the size and the face
    t.italic = extended ? 1 : 0;
    t.charset = extended ? 2 : 0;
    t.typeface = L"MS Shell Dlg";
    t.items = {
        Item(WS_CHILD | WS_VISIBLE, 4, 6, 1001, Ordinal(0x82), Text(L"Name:")),
        // An odd length of creation data, so that the next item has padding to skip.
        Item(WS_CHILD | WS_TABSTOP, -2, 28, -1, Text(L"Custom"), Ordinal(5), {3, 0, 0xAB}),
        Item(WS_CHILD, 88, 28, 0x7FFF, Ordinal(0x80), Text(L""), {6, 0, 1, 2, 3, 4}),
    };
    for (DialogItemTemplate& item : t.items)
        item.helpId = extended ? 9 : 0;
    // 100000 is 0x186A0; cut to 16 bits it would come back as 0x86A0, so this id shows that all 32
    // bits are written. The standard form keeps 0x7FFF, which fits in its 16-bit field.
    if (extended)
        t.items[2].id = 100000; // only the extended form has 32-bit ids
    return t;
}

TEST(DialogTemplateWriter, WhatIsWrittenReadsBackFieldForField)
{
    struct Case {
        const char* why;
        DialogTemplate t;
    } cases[] = {
        {"standard, every field", Full(false)},
        {"extended, every field", Full(true)},
        {"no font, no items", [] {
             // The style bit and hasFont both have to go, because either one alone makes the
             // writer put out a font. The size and face are emptied as well, as nothing in the
             // bytes could bring them back; weight, italic and charset are already zero in
             // Full(false).
             DialogTemplate t = Full(false);
             t.style = WS_POPUP;
             t.hasFont = false;
             t.pointSize = 0;
             t.typeface.clear();
             t.items.clear();
             t.menu = Text(L"");
             return t;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<BYTE> bytes = platform::WriteDialogTemplate(c.t);
        DialogTemplate read;
        std::string error;
        // A template that does not parse ends the whole test, so the cases after it are not run.
        ASSERT_TRUE(platform::ParseDialogTemplate(bytes.data(), bytes.size(), &read, &error)) << error;
        ExpectSame(read, c.t);
        // Writing the parsed copy again must give the same bytes, which also covers details that
        // ExpectSame does not look at, such as padding.
        EXPECT_EQ(platform::WriteDialogTemplate(read), bytes);
    }
}

// A reader finds the font fields only through DS_SETFONT in the style, so the writer has to add
// that bit when just hasFont is set. Without it the size and face would be taken for the start of
// the first item.
TEST(DialogTemplateWriter, AFontAskedForEitherWayIsWrittenAndTheStyleSaysSo)
{
    DialogTemplate t = Full(false);
    t.style = WS_POPUP; // hasFont alone
    std::vector<BYTE> bytes = platform::WriteDialogTemplate(t);
    DialogTemplate read;
    ASSERT_TRUE(platform::ParseDialogTemplate(bytes.data(), bytes.size(), &read, nullptr));
    EXPECT_EQ(read.style, static_cast<DWORD>(WS_POPUP | DS_SETFONT));
    EXPECT_EQ(read.typeface, L"MS Shell Dlg");
}

// The bytes come from the test's own builders, not from the writer, so a mistake that the writer
// and the parser share cannot cancel itself out as it could in a round trip.
TEST(DialogTemplateWriter, ATemplateInTheResourceCompilersFormIsWrittenAgainByteForByte)
{
    dialog_test::Dialog d{};
    d.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    d.cx = 156;
    d.cy = 129;
    d.title = L"About";
    d.face = L"MS Shell Dlg";
    d.pointSize = 8;
    d.items = {
        {WS_CHILD | WS_VISIBLE, 52, 12, 93, 8, 823, L"", 0x82, L"Scrive-Lark", {}},
        {WS_CHILD | WS_TABSTOP, 26, 103, 36, 14, -1, L"Custom", 0, L"Close", {0xAB, 0xCD, 0xEF}},
    };
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "standard");
        // The second item's three data bytes have a size word of 5 in the standard form and 3 in
        // the extended one. The parser hands out 5 for both, so the writer must turn it back into
        // 3 for the extended form.
        std::vector<std::uint8_t> bytes =
            (extended ? dialog_test::ExtendedTemplate(d, 700, 1) : dialog_test::StandardTemplate(d)).bytes;
        DialogTemplate read;
        ASSERT_TRUE(platform::ParseDialogTemplate(bytes.data(), bytes.size(), &read, nullptr));
        EXPECT_EQ(platform::WriteDialogTemplate(read), bytes);
    }
}

} // namespace
