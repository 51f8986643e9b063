// Reading dialog templates: both forms, names by ordinal and by text, fonts, creation data, and
// malformed templates refused without reading past their block.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "platform/dialog/dialog_template.h"
#include "tests/platform/dialog_test_support.h"

using namespace dialog_test;
using platform::DialogTemplate;
using platform::ParseDialogTemplate;

namespace {

Dialog SampleDialog()
{
    Dialog d{};
    d.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    d.x = 1;
    d.y = 2;
    d.cx = 156;
    d.cy = 129;
    d.title = L"About \U0001F58C"; // a code point beyond 16 bits travels as a surrogate pair
    d.face = L"MS Shell Dlg";
    d.pointSize = 8;
    d.items = {
        {WS_CHILD | WS_VISIBLE, 52, 12, 93, 8, 823, L"", 0x82, L"Scrive-Lark", {}},
        {WS_CHILD | WS_TABSTOP, 26, 103, 36, 14, -1, L"Custom", 0, L"Close", {0xAB, 0xCD, 0xEF}},
    };
    return d;
}

// Copies the bytes into a block of exactly their size, so the sanitizer catches any read past it.
std::unique_ptr<std::uint8_t[]> ExactBlock(const std::vector<std::uint8_t>& bytes)
{
    auto block = std::make_unique<std::uint8_t[]>(bytes.size() ? bytes.size() : 1);
    if (!bytes.empty())
        std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

TEST(DialogTemplate, BothFormsReadAlike)
{
    Dialog d = SampleDialog();
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "standard");
        TemplateBytes bytes = extended ? ExtendedTemplate(d, 700, 1) : StandardTemplate(d);
        auto block = ExactBlock(bytes.bytes);
        DialogTemplate t;
        std::string error;
        ASSERT_TRUE(ParseDialogTemplate(block.get(), bytes.bytes.size(), &t, &error)) << error;
        EXPECT_EQ(t.extended, extended);
        EXPECT_EQ(t.style, d.style);
        EXPECT_EQ(t.x, 1);
        EXPECT_EQ(t.cy, 129);
        EXPECT_EQ(t.title, d.title);
        EXPECT_TRUE(t.menu.Empty());
        EXPECT_TRUE(t.windowClass.Empty());
        EXPECT_TRUE(t.hasFont);
        EXPECT_EQ(t.pointSize, 8);
        EXPECT_EQ(t.typeface, L"MS Shell Dlg");
        EXPECT_EQ(t.weight, extended ? 700 : 0);
        EXPECT_EQ(t.italic, extended ? 1 : 0);
        ASSERT_EQ(t.items.size(), 2u);
        EXPECT_TRUE(t.items[0].windowClass.isOrdinal);
        EXPECT_EQ(t.items[0].windowClass.ordinal, 0x82);
        EXPECT_EQ(t.items[0].id, 823);
        EXPECT_EQ(t.items[0].title.text, L"Scrive-Lark");
        EXPECT_TRUE(t.items[0].creationData.empty());
        EXPECT_EQ(t.items[1].windowClass.text, L"Custom");
        EXPECT_EQ(t.items[1].id, -1); // 0xFFFF in a standard template, 0xFFFFFFFF in an extended one
        EXPECT_EQ(t.items[1].style, static_cast<DWORD>(WS_CHILD | WS_TABSTOP));
        // The control receives its data behind a size word that counts itself.
        EXPECT_EQ(t.items[1].creationData, (std::vector<BYTE>{5, 0, 0xAB, 0xCD, 0xEF}));
    }
}

TEST(DialogTemplate, TheSmallestTemplateIsItsHeader)
{
    // The in-memory template a file picker builds: 24 bytes, no controls, no font, all names empty.
    std::vector<std::uint8_t> bytes(24, 0);
    const std::uint32_t style = 0x82810000;
    std::memcpy(bytes.data(), &style, 4);
    bytes[14] = 128; // cx
    bytes[16] = 64;  // cy
    auto block = ExactBlock(bytes);
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(block.get(), bytes.size(), &t, nullptr));
    EXPECT_EQ(t.style, style);
    EXPECT_EQ(t.cx, 128);
    EXPECT_EQ(t.cy, 64);
    EXPECT_TRUE(t.items.empty());
    EXPECT_TRUE(t.title.empty());
    EXPECT_FALSE(t.hasFont);
}

TEST(DialogTemplate, NamesByOrdinal)
{
    TemplateBytes t;
    t.Dword(WS_POPUP);
    t.Dword(0);
    t.Word(0);
    for (int i = 0; i < 4; ++i)
        t.Word(0);
    t.Ordinal(128); // menu 128
    t.Ordinal(7);   // class atom 7
    t.Word(0);      // no title
    auto block = ExactBlock(t.bytes);
    DialogTemplate parsed;
    ASSERT_TRUE(ParseDialogTemplate(block.get(), t.bytes.size(), &parsed, nullptr));
    EXPECT_TRUE(parsed.menu.isOrdinal);
    EXPECT_EQ(parsed.menu.ordinal, 128);
    EXPECT_TRUE(parsed.windowClass.isOrdinal);
    EXPECT_EQ(parsed.windowClass.ordinal, 7);
}

// Every way a template can be broken is refused with a reason, whatever its form.
TEST(DialogTemplate, MalformedTemplatesAreRefused)
{
    Dialog d = SampleDialog();
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"empty block", [](std::vector<std::uint8_t>) { return std::vector<std::uint8_t>{}; },
         "ends inside the header"},
        {"header cut short",
         [](std::vector<std::uint8_t> b) {
             b.resize(10);
             return b;
         },
         "ends inside the header"},
        // The last control's creation data stops one byte early.
        {"last byte missing",
         [](std::vector<std::uint8_t> b) {
             b.pop_back();
             return b;
         },
         "creation data"},
        {"count past the end",
         [](std::vector<std::uint8_t> b) {
             std::size_t at = b[2] == 0xFF && b[3] == 0xFF ? 16 : 8;
             b[at] = 0xFF;
             b[at + 1] = 0x7F;
             return b;
         },
         "more than its"},
        {"one control more than present",
         [](std::vector<std::uint8_t> b) {
             std::size_t at = b[2] == 0xFF && b[3] == 0xFF ? 16 : 8;
             b[at] = 3;
             return b;
         },
         "control"},
    };
    for (bool extended : {false, true}) {
        TemplateBytes whole = extended ? ExtendedTemplate(d) : StandardTemplate(d);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(extended ? "extended: " : "standard: ") + c.what);
            std::vector<std::uint8_t> bytes = c.damage(whole.bytes);
            auto block = ExactBlock(bytes);
            std::string error;
            EXPECT_FALSE(ParseDialogTemplate(block.get(), bytes.size(), nullptr, &error));
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(DialogTemplate, TextWithoutTerminatorIsRefused)
{
    // A header whose title runs to the very end of the block.
    TemplateBytes t;
    t.Dword(WS_POPUP);
    t.Dword(0);
    t.Word(0);
    for (int i = 0; i < 4; ++i)
        t.Word(0);
    t.Word(0);
    t.Word(0);
    for (wchar_t ch : std::wstring(L"Title"))
        t.Word(static_cast<std::uint16_t>(ch));
    auto block = ExactBlock(t.bytes);
    std::string error;
    EXPECT_FALSE(ParseDialogTemplate(block.get(), t.bytes.size(), nullptr, &error));
    EXPECT_NE(error.find("title has no terminator"), std::string::npos) << error;

    // An odd byte after a control's class name: half a terminator is no terminator.
    Dialog d{};
    d.style = WS_POPUP;
    d.items = {{WS_CHILD, 0, 0, 10, 10, 1, L"Custom", 0, L"", {}}};
    TemplateBytes withItem = StandardTemplate(d);
    std::size_t classEnd = withItem.bytes.size() - 4; // before the title's terminator and the data size
    withItem.bytes.resize(classEnd - 1);
    auto itemBlock = ExactBlock(withItem.bytes);
    EXPECT_FALSE(ParseDialogTemplate(itemBlock.get(), withItem.bytes.size(), nullptr, &error));
    EXPECT_NE(error.find("class has no terminator"), std::string::npos) << error;
}

} // namespace
